#include "DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// An Exec line becomes the argument vector the program is started with:
// quoted arguments stay whole, the field codes take the file, the entry's
// name or its path, and a line that names no file gets it at its end.
TEST(DesktopApps, AnExecLineBecomesTheProgramsArguments)
{
    const QString file = QStringLiteral("/tmp/Zpráva o PBŘ.odt");
    const QString url = QStringLiteral("file:///tmp/Zpr%C3%A1va%20o%20PB%C5%98.odt");
    struct Case
    {
        const char *exec;
        QStringList args;
    };
    const Case cases[] = {
        {"soffice --writer %U", {"soffice", "--writer", url}},
        {"soffice %f", {"soffice", file}},
        {"\"/opt/kancelář/bin/soffice\" -o %F", {"/opt/kancelář/bin/soffice", "-o", file}},
        {"viewer", {"viewer", file}},
        {"viewer %i --name=%c %k", {"viewer", "--name=Prohlížeč", "/apps/viewer.desktop", file}},
        {"sh -c \"echo \\\"100%%\\\" \\$HOME\" %u", {"sh", "-c", "echo \"100%\" $HOME", url}},
        {"  editor   --new-window   %f  ", {"editor", "--new-window", file}},
        {"viewer \"unclosed %f", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopEntryCommand(QString::fromUtf8(c.exec), file, QStringLiteral("Prohlížeč"),
                                      QStringLiteral("/apps/viewer.desktop")),
                  c.args)
            << c.exec;
}

class InstalledApplications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = qgetenv("XDG_DATA_HOME");
        m_dirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        // The kinds of files as the desktop knows them, without its programs.
        QDir().mkpath(m_root.filePath(QStringLiteral("typy")));
        QFile::link(QStringLiteral("/usr/share/mime"), m_root.filePath(QStringLiteral("typy/mime")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("system")) + u':'
                                                   + m_root.filePath(QStringLiteral("typy"))));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_home);
        qputenv("XDG_DATA_DIRS", m_dirs);
    }
    QString write(const QString &relative, const QString &text)
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QString entry(const QString &folder, const QString &name, const QString &keys)
    {
        return write(folder + QStringLiteral("/applications/") + name,
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n%2\n").arg(name, keys));
    }

    QTemporaryDir m_root;
    QByteArray m_home, m_dirs;
};

// Without a default the programs listed for the type are found in the
// desktop's order: the user's folder first, then the system's; an entry
// that is hidden, runs in a terminal or lacks its program is passed over,
// and the user's own entry of an ID hides the system's.
TEST_F(InstalledApplications, AreFoundInTheDesktopsOrder)
{
    entry(QStringLiteral("system"), QStringLiteral("office-writer.desktop"),
          QStringLiteral("Exec=sh %U\nMimeType=application/vnd.oasis.opendocument.text;"));
    entry(QStringLiteral("system"), QStringLiteral("terminal.desktop"),
          QStringLiteral("Exec=sh %f\nTerminal=true"));
    entry(QStringLiteral("system"), QStringLiteral("missing.desktop"),
          QStringLiteral("Exec=sh %f\nTryExec=no-such-program-here"));
    entry(QStringLiteral("system"), QStringLiteral("hidden.desktop"), QStringLiteral("Exec=sh %f\nHidden=true"));
    write(QStringLiteral("system/applications/mimeinfo.cache"),
          QStringLiteral("[MIME Cache]\napplication/vnd.oasis.opendocument.text="
                         "terminal.desktop;missing.desktop;hidden.desktop;office-writer.desktop;\n"
                         "application/pdf=pdf.desktop;\n"));
    // The user's folder has no cache: its entries say what they open.
    const QString own = entry(QStringLiteral("home"), QStringLiteral("own.desktop"),
                              QStringLiteral("Exec=sh %f\nMimeType=text/plain;application/vnd.oasis.opendocument.text;"));
    const QStringList found = InstalledApplicationsFor(QStringLiteral("application/vnd.oasis.opendocument.text"));
    EXPECT_EQ(found, (QStringList{own, m_root.filePath(QStringLiteral("system/applications/office-writer.desktop"))}));
    EXPECT_TRUE(InstalledApplicationsFor(QStringLiteral("application/pdf")).isEmpty()) << "listed, but not installed";

    // The user's entry of the same ID takes the system's place.
    entry(QStringLiteral("home"), QStringLiteral("office-writer.desktop"), QStringLiteral("Exec=sh %f\nHidden=true"));
    EXPECT_EQ(InstalledApplicationsFor(QStringLiteral("application/vnd.oasis.opendocument.text")), QStringList{own});
}

// The program is started with the file, without a shell between.
TEST_F(InstalledApplications, TheFirstStartsWithTheFile)
{
    const QString record = m_root.filePath(QStringLiteral("record.txt"));
    const QString program = write(QStringLiteral("bin/zapis"),
                                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                                      .arg(record));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    entry(QStringLiteral("system"), QStringLiteral("zapis.desktop"),
          QStringLiteral("Exec=\"%1\" --open %f\nMimeType=application/rtf;").arg(program));
    const QString file = write(QStringLiteral("Zpráva; rm -rf $HOME.rtf"), QStringLiteral("{\\rtf1}"));
    ASSERT_TRUE(OpenWithInstalledApplication(file));
    // The program runs on its own; its record is moved into place whole.
    for (int i = 0; i < 1000 && !QFile::exists(record); ++i)
        QThread::msleep(10);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("--open\n") + file + u'\n');

    EXPECT_FALSE(OpenWithInstalledApplication(write(QStringLiteral("obrazek.png"), QStringLiteral("x"))));
}

} // namespace
