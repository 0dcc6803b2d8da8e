/*
 * Checks RegisterFileType by what it leaves on disk. The fixture points XDG_DATA_HOME at a
 * temporary folder, so the MIME package and the desktop entry land there and are read back as
 * text. The tests cover the contents of the two files, the quoting of the program path in the Exec
 * line, arguments that must be refused, and a target folder that cannot be made.
 */
#include "FileTypes.h"

#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileTypesTest : public ::testing::Test
{
protected:
    // The variable has to be set before a test registers anything, since the folders written to
    // are found through it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous); }

    QString text(const QString &relative) const
    {
        return QString::fromUtf8(readFileBytes(dir.filePath(relative)));
    }

    QTemporaryDir dir;
    QByteArray previous;
};

TEST_F(FileTypesTest, WritesTheMimeTypeAndTheDesktopEntry)
{
    // The type name comes back in lower case, both in the file names and in the MIME type:
    // Velodan.Projekt gives velodan-velodan.projekt.xml and application/x-velodan.projekt.
    ASSERT_TRUE(RegisterFileType(QStringLiteral(".vdn"), QStringLiteral("Velodan.Projekt"),
                                 QStringLiteral("Projekt <PBŘ> & výpočet"), false, 0,
                                 QStringLiteral("/opt/velodan/bin/velodan")));
    const QString mime = text(QStringLiteral("mime/packages/velodan-velodan.projekt.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("type=\"application/x-velodan.projekt\""))) << mime.toStdString();
    EXPECT_TRUE(mime.contains(QStringLiteral("pattern=\"*.vdn\"")));
    EXPECT_TRUE(mime.contains(QStringLiteral("Projekt &lt;PBŘ&gt; &amp; výpočet")));

    const QString desktop = text(QStringLiteral("applications/velodan-velodan.projekt.desktop"));
    // The line breaks on both sides make the match cover a whole line, so extra text before or
    // after it would fail.
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=\"/opt/velodan/bin/velodan\" %f\n"))) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-velodan.projekt;\n")));
}

TEST_F(FileTypesTest, ProgramPathIsQuotedAsOneArgument)
{
    struct Case { const char *path; const char *exec; };
    // Two layers of escaping meet here. A quote, dollar, backtick or backslash first gets a
    // backslash for the quoted argument, then every backslash is doubled for the file format. So
    // one backslash in the path becomes two and then four, while a percent sign is doubled to keep
    // it apart from field codes such as %f.
    const Case cases[] = {
        {"/opt/Velodan Office/velodan", "Exec=\"/opt/Velodan Office/velodan\" %f"},
        {"/opt/a\"b/velodan", "Exec=\"/opt/a\\\\\"b/velodan\" %f"},
        {"/opt/$HOME/`x`", "Exec=\"/opt/\\\\$HOME/\\\\`x\\\\`\" %f"},
        {"/opt/100%/velodan", "Exec=\"/opt/100%%/velodan\" %f"},
        {"/opt/back\\slash", "Exec=\"/opt/back\\\\\\\\slash\" %f"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(RegisterFileType(QStringLiteral(".vdn"), QStringLiteral("T"), QStringLiteral("D"), false, 0,
                                     QString::fromUtf8(c.path)))
            << c.path;
        // Every round registers type T again, so the same file must be overwritten with the new
        // path.
        const QString desktop = text(QStringLiteral("applications/velodan-t.desktop"));
        EXPECT_TRUE(desktop.contains(QString::fromUtf8(c.exec) + u'\n')) << c.path << "\n" << desktop.toStdString();
    }
}

TEST_F(FileTypesTest, UnusableArgumentsFail)
{
    struct Case { const char *ext, *type, *exe; };
    const Case cases[] = {
        {"vdn", "T", "/bin/velodan"},       // no dot
        {".", "T", "/bin/velodan"},         // dot alone
        {".v/n", "T", "/bin/velodan"},      // a folder in the extension
        {".v*", "T", "/bin/velodan"},       // a pattern
        {".vdn", " ", "/bin/velodan"},      // no type name
        {".vdn", "T", "velodan"},           // relative program
        {".vdn", "T", ""},                  // no program
    };
    for (const Case &c : cases)
        EXPECT_FALSE(RegisterFileType(QString::fromUtf8(c.ext), QString::fromUtf8(c.type), QStringLiteral("D"),
                                      false, 0, QString::fromUtf8(c.exe)))
            << c.ext << " " << c.type << " " << c.exe;
}

TEST_F(FileTypesTest, FolderThatCannotBeWrittenFails)
{
    // A plain file takes the name of the applications folder, so the desktop entry has nowhere to
    // go and the whole call must report failure.
    QFile blocker(dir.filePath(QStringLiteral("applications")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(RegisterFileType(QStringLiteral(".vdn"), QStringLiteral("T"), QStringLiteral("D"), false, 0,
                                  QStringLiteral("/bin/velodan")));
}

} // namespace
