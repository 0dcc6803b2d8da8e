/*
 * Checks how the project carried inside a protocol document is taken out into a file of its own.
 * The project is a tDataFile, packed to hex text and kept in the document property VelodanData.
 * The tests write such protocols into a temporary directory, call ExtractProtocolProject and read
 * the result back, or check that a failed extraction leaves no target file.
 */
#include "Protocol.h"

#include "CommandLine.h"
#include "DataFile.h"
#include "Errors.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "ProtocolFile.h"
#include "RichDocument.h"
#include "WidgetTestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Goes the opposite way to the extraction: the data is saved to a memory buffer, packed to hex,
// set as the property and written with the document. The file is closed when f goes out of scope,
// so the returned path can be read at once.
QString writeProtocol(const QString &path, const QString &nazev)
{
    tDataFile data;
    data.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), nazev);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    data.SaveToStream(buffer);
    RichDocument doc;
    doc.setProperty(QStringLiteral("VelodanData"), PackStreamToHex(buffer.data()));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(NativeFormat::Save(doc));
    return path;
}

TEST(ProtocolProject, IsExtractedFromTheProtocolsDocumentProperty)
{
    QTemporaryDir dir;
    const QString protocol = writeProtocol(dir.filePath(QStringLiteral("Zpráva.vdp")), QStringLiteral("Škola"));
    const QString target = ProtocolProjectPath(dir.path(), protocol);
    ExtractProtocolProject(protocol, target);
    tDataFile data = tDataFile::CreateFromFile(target);
    EXPECT_EQ(data.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev")), QStringLiteral("Škola"));
}

// A project extracted earlier may have been edited since; extracting again
// keeps that version in the history.
TEST(ProtocolProject, ReextractingKeepsTheEditedProjectInTheHistory)
{
    QTemporaryDir dir;
    const QString protocol = writeProtocol(dir.filePath(QStringLiteral("Zpráva.vdp")), QStringLiteral("Škola"));
    const QString target = ProtocolProjectPath(dir.path(), protocol);
    ExtractProtocolProject(protocol, target);
    tDataFile edited = tDataFile::CreateFromFile(target);
    edited.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), QStringLiteral("Upravená škola"));
    edited.SaveToFile(target);

    // The second extraction overwrites the target with the name from the protocol, so the edited
    // name can survive only in a history copy.
    ExtractProtocolProject(protocol, target);
    const QDir history(QFileInfo(target).dir().filePath(QStringLiteral("__historie")));
    const QStringList copies = history.entryList(QDir::Files);
    ASSERT_FALSE(copies.isEmpty());
    bool found = false;
    // Other copies may be there too, so it is enough that one copy of the project holds the edited
    // name. The copies are named after the target, which ends in .vdn although the protocol ends
    // in .vdp.
    for (const QString &c : copies)
        if (c.startsWith(QStringLiteral("Zpráva.vdn.~")))
            found |= tDataFile::CreateFromFile(history.filePath(c)).ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"))
                     == QStringLiteral("Upravená škola");
    EXPECT_TRUE(found);
}

TEST(ProtocolProject, AProtocolWithoutProjectDataRaisesAndWritesNothing)
{
    QTemporaryDir dir;
    const QString protocol = dir.filePath(QStringLiteral("prázdný.vdp"));
    QFile f(protocol);
    f.open(QIODevice::WriteOnly);
    RichDocument doc;
    f.write(NativeFormat::Save(doc));
    // Closing flushes the document to disk before the extraction opens it.
    f.close();
    const QString target = dir.filePath(QStringLiteral("out/prázdný.vdn"));
    EXPECT_THROW(ExtractProtocolProject(protocol, target), Exception);
    EXPECT_FALSE(QFileInfo::exists(target));
    // A protocol file that does not exist raises as well.
    EXPECT_THROW(ExtractProtocolProject(dir.filePath(QStringLiteral("chybí.vdp")), target), Exception);
}

} // namespace

// A protocol comes by mail: the project it carries is unpacked only up to the
// protocol's bound, and a larger one is refused before anything is written.
TEST(ProtocolProject, AProjectThatUnpacksPastTheBoundRaisesAndWritesNothing)
{
    QTemporaryDir dir;
    // The packed text of a project a little over 64 MiB (as UTF-16).
    const QByteArray bomb = PackBytes(QByteArray(2 * ProtocolFile::kMaxProjectBytes + 2, '\0'));
    RichDocument doc;
    // UTF-16 takes two bytes per unit, so the 2 * kMaxProjectBytes + 2 bytes packed above are
    // kMaxProjectBytes + 1 units, one past the bound.
    doc.setProperty(QStringLiteral("VelodanData"), QString::fromLatin1(bomb.toHex().toUpper()));
    const QString protocol = dir.filePath(QStringLiteral("bomba.vdp"));
    QFile f(protocol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NativeFormat::Save(doc));
    f.close();
    const QString target = dir.filePath(QStringLiteral("out/bomba.vdn"));
    // The message is checked as well as the type, because an Exception raised for some other
    // reason, such as unreadable data, would otherwise pass for the refusal by size.
    try {
        ExtractProtocolProject(protocol, target);
        ADD_FAILURE() << "the project was extracted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("příliš velká"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target));
}
