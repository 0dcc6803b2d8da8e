/*
 * Checks that an update record, kept as Name=Value lines, survives the way to text and back, and
 * that the installer such a record names is found and recognised. The round-trip tests write into
 * one tBaseClass, take GetTextStr and build a second record from it; where the exact form matters
 * the raw line is compared. The typed readers, the debug log, the version comparison and the file
 * checks of tUpdateClass and tUpdateClassCLI are then tried on fixed inputs.
 */
#include "UpdateRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(UpdateRecords, ValuesStayOnOneLineAndComeBackWhole)
{
    const QString values[] = {
        QStringLiteral("prostý text"),
        QStringLiteral("řádek 1\r\nřádek 2"),
        QStringLiteral("tab\tuvozovka\"zpětné lomítko\\konec"),
        QStringLiteral("\\n není konec řádku"),
        QStringLiteral("Key=Value uvnitř"),
        QString(),
    };
    // Each value gets a record of its own, so Lines() must hold exactly one entry; a raw line
    // break left in the value would split it when the text is read back.
    for (const QString &v : values) {
        tBaseClass record;
        record.WriteString(QStringLiteral("Info"), v);
        // An ASSERT, because the next checks index Lines()[0], which must not be done on an empty
        // list.
        ASSERT_EQ(record.Lines().size(), 1);
        EXPECT_FALSE(record.Lines()[0].contains(u'\n'));
        EXPECT_FALSE(record.Lines()[0].contains(u'\r'));
        tBaseClass copy(record.GetTextStr());
        // QString compares null and empty as equal, so the QString() case passes whichever of the
        // two the reader returns.
        EXPECT_EQ(copy.ReadString(QStringLiteral("Info")), v) << v.toStdString();
    }
}

TEST(UpdateRecords, EscapesAsTheServiceWritesThem)
{
    tBaseClass record;
    record.WriteString(QStringLiteral("A"), QStringLiteral("a\tb\nc\rd\"e\\f"));
    EXPECT_EQ(record.Lines()[0], QStringLiteral("A=a\\tb\\nc\\rd\\\"e\\\\f"));
    // A backslash before any other character stays with it.
    tBaseClass read(QStringList{QStringLiteral("B=C:\\x\\y")});
    EXPECT_EQ(read.ReadString(QStringLiteral("B")), QStringLiteral("C:\\x\\y"));
}

TEST(UpdateRecords, TypedValues)
{
    tBaseClass record(QStringList{QStringLiteral("Verze=528"), QStringLiteral("FileLen=x12"),
                                  QStringLiteral("Velky=12345678901"), QStringLiteral("NovaVerze=1"),
                                  QStringLiteral("DEBUG=true")});
    EXPECT_EQ(record.ReadInteger(QStringLiteral("Verze")), 528);
    // Text that is no number reads as 0, the same as the missing name on the next line, so 0 alone
    // does not tell a caller that a number was stored.
    EXPECT_EQ(record.ReadInteger(QStringLiteral("FileLen")), 0);
    EXPECT_EQ(record.ReadInteger(QStringLiteral("Chybi")), 0);
    // The value is above 2147483647, the largest 32-bit int, so it needs the 64-bit reader.
    EXPECT_EQ(record.ReadInt64(QStringLiteral("Velky")), 12345678901LL);
    EXPECT_TRUE(record.ReadBool(QStringLiteral("NovaVerze")));
    // The word "true" does not count as true; the stored forms used here are "1" and, from
    // WriteBool below, "0".
    EXPECT_FALSE(record.ReadBool(QStringLiteral("DEBUG")));
    record.WriteBool(QStringLiteral("Odinstalovat"), false);
    EXPECT_EQ(record.ReadString(QStringLiteral("Odinstalovat")), QStringLiteral("0"));
}

TEST(UpdateRecords, DatesAreReadInTheFormatTheyAreWritten)
{
    tBaseClass record;
    // The time has no milliseconds, so the equality below does not depend on whether the text
    // keeps them.
    const QDateTime when(QDate(2026, 2, 28), QTime(23, 59, 7));
    record.WriteDateTime(QStringLiteral("DatumVerze"), when);
    tBaseClass copy(record.GetTextStr());
    EXPECT_EQ(copy.ReadDateTime(QStringLiteral("DatumVerze")), when);
    // Producing the text stamps it.
    EXPECT_TRUE(copy.ReadDateTime(QStringLiteral("Aktualizovano")).secsTo(QDateTime::currentDateTime()) < 60);
    // An unreadable date reads as now.
    tBaseClass bad(QStringList{QStringLiteral("DatumVerze=44999,5")});
    EXPECT_LT(qAbs(bad.ReadDateTime(QStringLiteral("DatumVerze")).secsTo(QDateTime::currentDateTime())), 60);
}

TEST(UpdateRecords, DebugInformationOnlyWhenSwitchedOn)
{
    tBaseClass record;
    record.AddDebugInfo(QStringLiteral("nic"));
    EXPECT_EQ(record.ReadString(QStringLiteral("DebugInfo")), QString());
    record.SetDebug(true);
    record.AddDebugInfo(QStringLiteral("krok 1"));
    const QString info = record.ReadString(QStringLiteral("DebugInfo"));
    EXPECT_TRUE(info.startsWith(QStringLiteral("Debug zapnut v ")));
    EXPECT_TRUE(info.endsWith(QStringLiteral("\r\nkrok 1")));

    // With a format: the arguments formatted as every number the user sees.
    record.AddDebugInfo(QStringLiteral("krok %d: %s, %.2f s"), {2, QStringLiteral("odesláno"), 1.5});
    // A new entry is appended to the same value after a CR LF, with the earlier ones kept. The
    // argument 1.5 under %.2f comes out as 1,50, with a decimal comma.
    EXPECT_TRUE(record.ReadString(QStringLiteral("DebugInfo")).endsWith(QStringLiteral("\r\nkrok 1\r\nkrok 2: odesláno, 1,50 s")));
    // Switched off, even a format that does not match its arguments is ignored.
    tBaseClass quiet;
    EXPECT_NO_THROW(quiet.AddDebugInfo(QStringLiteral("%d"), {QStringLiteral("text")}));
    EXPECT_EQ(quiet.ReadString(QStringLiteral("DebugInfo")), QString());
}

struct VersionCase
{
    const char *v1, *v2;
    int expected;
};

TEST(UpdateRecords, CompareVerzeExe)
{
    // INT_MAX marks a pair that cannot be ordered. The first differing number decides: 4.9.x
    // against 5.0.0 is -1 at 4 < 5, before the x is reached, while 5.x against 5.1 gets as far as
    // the x. A different number of parts, or 02 against 2, gives INT_MAX as well.
    const VersionCase cases[] = {
        {"5.0.6.528", "5.0.6.528", 0},   {"5.0.6.529", "5.0.6.528", 1}, {"5.0.6.528", "5.1.0.0", -1},
        {"10.0", "9.9", 1},              {"5.0", "5.0.1", INT_MAX},     {"5.0.1", "5.0", INT_MAX},
        {"5.02", "5.2", INT_MAX},        {"5.x", "5.1", INT_MAX},       {"4.9.x", "5.0.0", -1},
        {"", "1", INT_MAX},
    };
    for (const VersionCase &c : cases)
        EXPECT_EQ(tBaseClass::CompareVerzeExe(QLatin1String(c.v1), QLatin1String(c.v2)), c.expected)
            << c.v1 << " vs " << c.v2;
}

TEST(UpdateRecords, InstallerHashAndPresence)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/setup.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    // Closing flushes the buffered bytes; hashing before that could read an empty file.
    f.close();
    EXPECT_EQ(tUpdateClass::GetFileHash(path), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(tUpdateClass::GetFileHash(dir.path() + QStringLiteral("/none")), QString());

    tUpdateClassCLI cli(QStringList{QStringLiteral("URLverze=")});
    // A URLverze line with nothing after the = counts as no update, so the presence of the name
    // alone is not enough.
    EXPECT_FALSE(cli.UpdateExists());
    cli.WriteString(QStringLiteral("URLverze"), QStringLiteral("https://example.com/setup.bin"));
    EXPECT_TRUE(cli.UpdateExists());
    // The process id keeps parallel runs apart, since this file lands in the shared temporary
    // folder and not in dir.
    const QString name = QStringLiteral("velodan-update-test-%1.bin").arg(QCoreApplication::applicationPid());
    // The installer's name comes from the network: a path in it never leads
    // out of the temporary folder.
    for (const char *hostile : {"../../velodan-update-escape.bin", "/etc/velodan-update-escape.bin"}) {
        cli.WriteString(QStringLiteral("SouborVerze"), QString::fromLatin1(hostile));
        EXPECT_EQ(QFileInfo(cli.FileName()).absolutePath(), QDir::tempPath()) << hostile;
        EXPECT_EQ(QFileInfo(cli.FileName()).fileName(), QStringLiteral("velodan-update-escape.bin")) << hostile;
    }
    cli.WriteString(QStringLiteral("SouborVerze"), name);
    cli.WriteInteger(QStringLiteral("FileLen"), 3);
    // FileExists needs both the file and a size equal to FileLen: false while nothing is there,
    // true for the 3 bytes of "abc", false again once the record says 4.
    EXPECT_FALSE(cli.FileExists());
    ASSERT_TRUE(QFile::copy(path, cli.FileName()));
    EXPECT_TRUE(cli.FileExists());
    cli.WriteInteger(QStringLiteral("FileLen"), 4);
    EXPECT_FALSE(cli.FileExists());
    QFile::remove(cli.FileName());
}

TEST(UpdateRecords, FillInfoNamesTheProgram)
{
    tBaseClass record;
    record.FillInfo();
    EXPECT_FALSE(record.ReadString(QStringLiteral("Computer")).isEmpty());
    EXPECT_FALSE(record.ReadString(QStringLiteral("ExeFile")).isEmpty());
}

} // namespace
