// The frame codec, the cells and the one timestamp format of the
// synchronisation protocol.

#include "SyncProtocol.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QCborMap hello()
{
    return Sync::Request(QStringLiteral("hello"), QStringLiteral("abc"));
}

TEST(SyncFrameTest, FramesArriveWholeWhateverTheCuts)
{
    const QByteArray two = Sync::EncodeFrame(hello()) + Sync::EncodeFrame(Sync::ErrorAnswer(QStringLiteral("ř")));
    for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(7), two.size()}) {
        Sync::tFrameDecoder d;
        QList<QCborMap> got;
        for (qsizetype at = 0; at < two.size(); at += piece) {
            d.Feed(two.mid(at, piece));
            QCborMap m;
            QString error;
            Sync::tFrameDecoder::tResult r;
            while ((r = d.Next(m, error)) == Sync::tFrameDecoder::Message)
                got << m;
            ASSERT_NE(r, Sync::tFrameDecoder::Error) << error.toStdString();
        }
        ASSERT_EQ(got.size(), 2) << "pieces of " << piece;
        EXPECT_EQ(got[0], hello());
        EXPECT_EQ(got[1].value(Sync::Key::error).toString(), QStringLiteral("ř"));
    }
}

QByteArray frameOf(const QByteArray &body, quint32 length)
{
    QByteArray f(4, '\0');
    qToBigEndian<quint32>(length, f.data());
    return f + body;
}

TEST(SyncFrameTest, BrokenFramesAreErrorsThatStay)
{
    const QByteArray map = QCborValue(hello()).toCbor();
    struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"length beyond the limit", frameOf(QByteArray(), Sync::kMaxFrame + 1)},
        {"the largest length", QByteArray(4, '\xff')},
        {"not CBOR", frameOf("\xff\xff\xff", 3)},
        {"an array, no map", frameOf(QCborValue(QCborArray{1, 2}).toCbor(), 3)},
        {"bytes after the map", frameOf(map + '\x01', quint32(map.size() + 1))},
        {"cut inside the map", frameOf(map.left(map.size() - 2), quint32(map.size() - 2))},
    };
    for (const auto &c : cases) {
        Sync::tFrameDecoder d;
        d.Feed(c.bytes);
        QCborMap m;
        QString error;
        EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // A stream once broken gives nothing more, even a good frame.
        d.Feed(Sync::EncodeFrame(hello()));
        EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error) << c.name;
    }
}

TEST(SyncFrameTest, AnAnnouncedHugeFrameIsRefusedBeforeItArrives)
{
    Sync::tFrameDecoder d;
    d.Feed(frameOf(QByteArray(10, 'x'), 200u * 1024u * 1024u));
    QCborMap m;
    QString error;
    EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error);
    EXPECT_EQ(d.Buffered(), 0);
}

TEST(SyncCellTest, CellsRoundTripAndOtherKindsAreRefused)
{
    const QVariantList cells{QVariant(), QVariant(qint64(-9007199254740993LL)), QVariant(2846275205649661952LL),
                             QVariant(0.5), QVariant(QStringLiteral("d'Artagnan ř")), QVariant(QByteArray("\0\1", 2))};
    for (const QVariant &v : cells) {
        QVariant back;
        ASSERT_TRUE(Sync::FromCbor(QCborValue::fromCbor(Sync::ToCbor(v).toCbor()), back)) << v.toString().toStdString();
        EXPECT_EQ(back, v);
    }
    QVariant out;
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborArray{1}), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborMap{}), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(true), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborSimpleType(99)), out));
}

TEST(SyncCellTest, KeyListsTakeIntegersOnly)
{
    QList<qint64> ids;
    EXPECT_TRUE(Sync::ReadIds(QCborValue(QCborArray{1, -3, 815}), ids));
    EXPECT_EQ(ids, (QList<qint64>{1, -3, 815}));
    EXPECT_FALSE(Sync::ReadIds(QCborValue(QCborArray{1, QStringLiteral("2) OR 1=1")}), ids));
    EXPECT_FALSE(Sync::ReadIds(QCborValue(QStringLiteral("1,2")), ids));
}

TEST(SyncStampTest, OneFormatWhateverWroteTheStamp)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"2020-02-19 16:28:09.5", "2020-02-19 16:28:09.500"},
        {"2020-02-19 16:28:09", "2020-02-19 16:28:09.000"},
        {"2020-02-19T16:28:09.123", "2020-02-19 16:28:09.123"},
        {"2020-02-19 16:28", "2020-02-19 16:28:00.000"},
        {"2020-02-19", "2020-02-19 00:00:00.000"},
        {"2020-02-19 16:28:09.123456", "2020-02-19 16:28:09.123"},
        {"", ""},
        {"19.2.2020", ""},
        {"2020-02-19 16:28:09'; DROP TABLE x", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Sync::NormStamp(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Written with and without milliseconds, the same second sorts as one.
    EXPECT_EQ(Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09")), Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09.000")));
    EXPECT_LT(Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09")), Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09.001")));
}

TEST(SyncStampTest, TheClockIsUtcWithMilliseconds)
{
    const QDateTime t(QDate(2020, 2, 19), QTime(16, 28, 9, 500), Qt::UTC);
    EXPECT_EQ(Sync::FormatStamp(t), QStringLiteral("2020-02-19 16:28:09.500"));
    EXPECT_EQ(Sync::FormatStamp(t.toOffsetFromUtc(3600)), QStringLiteral("2020-02-19 16:28:09.500"));
    EXPECT_EQ(Sync::NowStamp().size(), 23);
}

TEST(SyncTableTest, OnlyTheKnownTablesTravelInTheirOrder)
{
    QStringList names;
    for (const Sync::tTableInfo &t : Sync::Tables())
        names << t.name;
    EXPECT_EQ(names, (QStringList{"Zdroje", "Vyrobci", "Popisy", "Podklady", "KratkePopisy", "Konstrukce"}));
    EXPECT_EQ(Sync::FindTable(QStringLiteral("Konstrukce"))->unique,
              (QStringList{"Nazev", "Typ", "Velikost", "Odolnost", "MezniStavy", "Zdroj"}));
    for (const char *bad : {"Config", "konstrukce", "Konstrukce; DROP TABLE System", "sqlite_master", ""})
        EXPECT_EQ(Sync::FindTable(QString::fromUtf8(bad)), nullptr) << bad;
}

} // namespace
