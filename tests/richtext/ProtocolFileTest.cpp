/*
 * Tests that a protocol file carries a project and its info lines inside a report document, and
 * that damaged input is refused with a fixed Czech message. A sample project is turned into a
 * stream and packed as hex into a document property; reading must give back the same bytes, the
 * same document and the same info. The refusal tests plant bad data in that property, or pass
 * bytes that hold no project at all, and compare the whole error text. Fixed sample values let the
 * expected strings be written out in full.
 */
#include "DataFile.h"
#include "DocumentExport.h"
#include "ExportHelpers.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "ProtocolFile.h"
#include "ReportSample.h"
#include "TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

tDataFile sampleProject()
{
    // Accented text, a fraction and a negative number are the values a wrong encoding or number
    // format would most easily spoil on the round trip.
    tDataFile project;
    project.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), QStringLiteral("Bytový dům Křižíkova"));
    project.WriteFloat(QStringLiteral("\\Objekt\\"), QStringLiteral("Plocha"), 125.5);
    project.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), -17);
    return project;
}

ProtocolFile::Info fixedInfo()
{
    ProtocolFile::Info info;
    // One-digit parts pin the date format: day, month and hour stay unpadded while minutes and
    // seconds get two digits, so this prints as 7.3.2026 9:05:04.
    info.date = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4));
    info.file = QStringLiteral("Byt.vdn");
    info.editor = QStringLiteral("novak");
    info.computer = QStringLiteral("kancelar-1");
    return info;
}

// Hex of zlib data of the given bytes, as the protocol carries its project.
QString packedHex(const QByteArray &zlibInput)
{
    // compress2 reads size as the room in the buffer and overwrites it with the length written, so
    // the buffer starts at the worst case and is cut afterwards.
    uLongf size = compressBound(uLong(zlibInput.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(zlibInput.constData()), uLong(zlibInput.size()), 9);
    out.truncate(qsizetype(size));
    return QString::fromLatin1(out.toHex().toUpper());
}

} // namespace

TEST(ProtocolFile, InfoLinesInTheirOrderWithoutEmptyValues)
{
    ProtocolFile::Info info = fixedInfo();
    EXPECT_EQ(ProtocolFile::InfoText(info),
              u"Datum=7.3.2026 9:05:04\r\nFile=Byt.vdn\r\nEditor=novak\r\nComputer=kancelar-1\r\n");
    // An empty editor or an invalid date must drop its whole line, key included, not leave
    // "Editor=" behind.
    info.editor.clear();
    info.date = QDateTime();
    EXPECT_EQ(ProtocolFile::InfoText(info), u"File=Byt.vdn\r\nComputer=kancelar-1\r\n");
    EXPECT_EQ(ProtocolFile::CurrentInfo(QStringLiteral("/výsledky/Byt.vdn")).file, u"Byt.vdn");
}

TEST(ProtocolFile, ReadsBackWithItsProject)
{
    RichDocument doc;
    BuildReportDocument(doc);
    const QByteArray project = ProtocolFile::ProjectStream(sampleProject());
    QTemporaryDir dir;
    const QString path = PathWithExtension(dir.filePath(QStringLiteral("Byt.vdn")), ExportFormat::Protocol);
    ExportOptions options;
    options.projectStream = project;
    options.info = fixedInfo();
    QString error;
    ASSERT_TRUE(ExportDocument(doc, path, ExportFormat::Protocol, options, &error)) << error.toStdString();
    EXPECT_TRUE(path.endsWith(u"/Byt.vdp"));

    RichDocument again;
    QByteArray stream;
    ASSERT_TRUE(ProtocolFile::Read(readFileBytes(path), again, stream, &error)) << error.toStdString();
    // Comparing all bytes also covers Plocha, which is not read back by itself below.
    EXPECT_EQ(stream, project);
    // The buffer works on stream itself, not on a copy, so stream must outlive it and stay
    // unchanged while it is read.
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    tDataFile read = tDataFile::CreateFromStream(buffer);
    EXPECT_EQ(read.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev")), u"Bytový dům Křižíkova");
    EXPECT_EQ(read.ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), 0), -17);
    EXPECT_EQ(DescribeDocument(again), DescribeDocument(doc));
    // Splitting at the carriage return leaves the line feed of the first line at the start of the
    // second part, hence the leading \n.
    EXPECT_EQ(ProtocolFile::ReadInfoText(again).section(u'\r', 1, 1), u"\nFile=Byt.vdn");
    // The packed form is the shared one: the project's stream read as
    // Windows-1250 text, zlib over its UTF-16LE, upper-case hex.
    EXPECT_EQ(again.property(ProtocolFile::kDataProperty), PackStreamToHex(project));
    EXPECT_EQ(again.property(QStringLiteral("Autor")), u"Ing. Novák");
}

TEST(ProtocolFile, ASecondSaveReplacesBothPropertiesAndKeepsTheOthers)
{
    RichDocument doc;
    BuildReportDocument(doc);
    // The result is dropped on purpose: whatever this call leaves in doc must not show up in the
    // second save.
    ProtocolFile::Write(doc, QByteArrayLiteral("[A]\r\n"), fixedInfo());
    ProtocolFile::Info later = fixedInfo();
    later.file = QStringLiteral("Jiný.vdn");
    const QByteArray bytes = ProtocolFile::Write(doc, QByteArrayLiteral("[B]\r\n"), later);
    RichDocument again;
    QByteArray stream;
    ASSERT_TRUE(ProtocolFile::Read(bytes, again, stream));
    EXPECT_EQ(stream, QByteArrayLiteral("[B]\r\n"));
    EXPECT_TRUE(ProtocolFile::ReadInfoText(again).contains(u"File=Jiný.vdn\r\n"));
    QStringList names;
    for (const auto &p : again.properties())
        names << p.first;
    // The full list is compared, so a property stored twice, lost or moved fails here.
    EXPECT_EQ(names, (QStringList{"Autor", "VelodanData", "VelodanInfo"}));
}

TEST(ProtocolFile, DamagedOrHostileProjectDataIsRefused)
{
    const QString good = PackStreamToHex(ProtocolFile::ProjectStream(sampleProject()));
    // Zeros that inflate to more than the cap: a few kilobytes of hex.
    const QString bomb = packedHex(QByteArray(2 * ProtocolFile::kMaxProjectBytes + 2, '\0'));
    struct Case
    {
        const char *name;
        QString packed;
        const char *message;
    };
    // Each packed text breaks a different step. "ZZ" replaces two digits and keeps the length, and
    // the ten bytes from 00 to 99 are valid hex without a zlib header. The oversized one inflates
    // to 2 * cap + 2 bytes, which as UTF-16 is one character past the cap.
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), "Data projektu v protokolu jsou neúplná."},
        {"not hexadecimal", good.left(10) + QStringLiteral("ZZ") + good.mid(12), "Data projektu v protokolu jsou poškozená."},
        {"not zlib", QStringLiteral("00112233445566778899"), "Data projektu v protokolu jsou poškozená."},
        {"inflated beyond the cap", bomb, "Data projektu v protokolu jsou příliš velká."},
        {"empty", QString(), "Protokol neobsahuje data projektu."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichDocument doc;
        BuildReportDocument(doc);
        // Only the property is bad; the file around it is a well-formed native document, so the
        // refusal must come from unpacking.
        doc.setProperty(ProtocolFile::kDataProperty, c.packed);
        RichDocument again;
        QByteArray stream;
        QString error;
        EXPECT_FALSE(ProtocolFile::Read(NativeFormat::Save(doc), again, stream, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_TRUE(stream.isEmpty());
    }
    // The hex of a packed text that cannot be under the cap is not even decoded.
    QByteArray stream;
    QString error;
    // With a cap of 1024 the length is 2 * (2048 + 4096) + 100 = 12388 digits. They are all valid
    // hex but no zlib data, so the "too large" message shows that the length is checked first.
    EXPECT_FALSE(ProtocolFile::UnpackProject(QString(2 * (2 * 1024 + 4096) + 100, u'A'), stream, &error, 1024));
    EXPECT_EQ(error, u"Data projektu v protokolu jsou příliš velká.");
}

TEST(ProtocolFile, AFileThatIsNoProtocolIsRefused)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    RichDocument plain;
    BuildReportDocument(plain);
    // The first two fail as documents, while the third loads and merely lacks the project, so it
    // gets the same message as an empty property.
    const Case cases[] = {
        {"RTF", QByteArrayLiteral("{\\rtf1 text}"), "Soubor není protokol programu Velodan Office."},
        {"damaged native", QByteArrayLiteral("VelodanRichText 1\n{\"kind\":"), "Soubor není protokol programu Velodan Office."},
        {"report without project", NativeFormat::Save(plain), "Protokol neobsahuje data projektu."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichDocument doc;
        QByteArray stream;
        QString error;
        EXPECT_FALSE(ProtocolFile::Read(c.bytes, doc, stream, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
}
