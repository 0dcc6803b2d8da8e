/*
 * Checks that the properties of a QObject survive being written to a device and read into another
 * object. Two small QObject classes serve as data, and the helpers saved() and load() wrap the
 * stream functions around an in-memory buffer, so most tests handle plain byte arrays. Because the
 * classes are declared in a .cpp file, the moc output has to be included at its end. Damaged data
 * and null arguments are expected to end in exceptions.
 */
#include "Functions.h"

#include <QBuffer>
#include <QDateTime>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Has one property for each kind of value under test, plus two special ones: scratch is marked
// STORED false, and derived has no setter, so loading cannot assign it.
class Sample : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QStringList lines MEMBER lines)
    Q_PROPERTY(QDateTime created MEMBER created)
    Q_PROPERTY(int scratch MEMBER scratch STORED false)
    Q_PROPERTY(int derived READ derived)

public:
    // Q_ENUM registers the enumerators with the meta-object system, which lets generic code handle
    // the property by name or number.
    enum Kind { Room, Compartment, Building };
    Q_ENUM(Kind)

    int derived() const { return count * 2; }

    QString caption;
    int count = 0;
    double width = 0;
    bool visible = false;
    Kind kind = Room;
    QStringList lines;
    QDateTime created;
    int scratch = 0;
};

// Like Sample, with one property fewer: what an older reader knows.
class SmallSample : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count)

public:
    int count = 0;
};

QByteArray saved(const QObject &obj)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveObjectToStream(&buffer, &obj);
    return buffer.data();
}

// Takes the bytes by value because QBuffer needs a pointer to a modifiable array, and that copy
// has to outlive the buffer reading from it.
void load(QByteArray data, QObject &obj)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LoadObjectFromStream(&buffer, &obj);
}

} // namespace

TEST(ObjectStream, PropertiesRoundTrip)
{
    Sample source;
    // The values differ from the defaults of a fresh Sample, so a property that was silently left
    // out would show up as a mismatch. The list holds an empty string and one with a comma, which
    // would expose a format that merely joins the items.
    source.setObjectName("zdroj");
    source.caption = "Požární úsek P01.1";
    source.count = -42;
    source.width = 12.345;
    source.visible = true;
    source.kind = Sample::Building;
    source.lines = {"první", "", "třetí, s čárkou"};
    source.created = QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
    source.scratch = 99;

    Sample target;
    target.setObjectName("cíl");
    load(saved(source), target);
    EXPECT_EQ(target.caption, source.caption);
    EXPECT_EQ(target.count, source.count);
    EXPECT_EQ(target.width, source.width);
    EXPECT_EQ(target.visible, source.visible);
    EXPECT_EQ(target.kind, source.kind);
    EXPECT_EQ(target.lines, source.lines);
    EXPECT_EQ(target.created, source.created);
    EXPECT_EQ(target.scratch, 0);               // not stored
    EXPECT_EQ(target.objectName(), "cíl");      // the name is not the object's data
}

TEST(ObjectStream, ArgumentOrderVariantsAgree)
{
    Sample source;
    source.caption = "text";
    source.count = 7;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ObjectSaveToStream(&source, &buffer);
    EXPECT_EQ(buffer.data(), saved(source));

    // Writing left the position at the end of the buffer; without going back to the start the load
    // would find nothing to read.
    buffer.seek(0);
    Sample target;
    ObjectLoadFromStream(&target, &buffer);
    EXPECT_EQ(target.caption, "text");
    EXPECT_EQ(target.count, 7);
}

TEST(ObjectStream, ReaderSkipsPropertiesItDoesNotKnow)
{
    Sample source;
    source.count = 5;
    source.caption = "navíc";
    SmallSample target;
    load(saved(source), target);
    EXPECT_EQ(target.count, 5);
}

TEST(ObjectStream, DamagedStreamIsRefused)
{
    Sample source;
    source.caption = "dlouhý text, který se nevejde";
    const QByteArray good = saved(source);
    // In turn: no data, text that was never a stream, a stream cut in half, and one with just its
    // first byte changed.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("nesmysl, žádný objekt"),
        good.left(good.size() / 2),
        QByteArray(good).replace(0, 1, "X"),
    };
    for (const QByteArray &data : cases) {
        Sample target;
        EXPECT_THROW(load(data, target), Exception) << data.toHex().toStdString();
    }
}

TEST(ObjectStream, NullObjectIsAnAssertionFailure)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    Sample obj;
    EXPECT_THROW(SaveObjectToStream(&buffer, nullptr), EAssertionFailed);
    EXPECT_THROW(LoadObjectFromStream(&buffer, nullptr), EAssertionFailed);
    EXPECT_THROW(ObjectSaveToStream(nullptr, &buffer), EAssertionFailed);
    EXPECT_THROW(ObjectLoadFromStream(nullptr, &buffer), EAssertionFailed);
    // Here the object is valid and the device is null, the reverse of the calls above.
    EXPECT_THROW(SaveObjectToStream(nullptr, &obj), EAssertionFailed);
}

#include "ObjectStreamTest.moc"
