#include "T_PreviewForm.h"

#include "DocumentExport.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PagedDocument.h"
#include "ProtocolFile.h"
#include "RichEditor.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct PreviewFixture : ::testing::Test
{
    QTemporaryDir dir;
    T_PreviewForm form;
    QStringList opened, messages;

    void SetUp() override
    {
        form.OpenInApplication = [this](const QString &p) {
            opened << p;
            return true;
        };
        form.ShowMessage = [this](const QString &caption, const QString &text) { messages << caption + ": " + text; };
        form.ReadDataString = [] { return QByteArray("[Objekt]\r\nNazev=Byt\r\n"); };
        QTextCursor c(form.Document().body());
        form.Document().insertText(c, QStringLiteral("Požárně bezpečnostní řešení"), 0);
        form.SetActiveFile(dir.filePath("Byt.vdn"));
    }
    QByteArray read(const QString &name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(PreviewFixture, RtfIsChosenFirstAndASaveOpensTheFile)
{
    EXPECT_EQ(form.cbExport->currentText(), "RichText soubor");
    EXPECT_FALSE(form.actions["acOpenReport"]->isEnabled());
    form.actions["acSave"]->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Byt.rtf")));
    EXPECT_EQ(opened, QStringList{dir.filePath("Byt.rtf")});
    EXPECT_TRUE(form.actions["acOpenReport"]->isEnabled());
    // Another format: the state follows that format's file.
    form.SetFormatIndex(2);
    EXPECT_FALSE(form.actions["acOpenReport"]->isEnabled());
    form.SetFormatIndex(1);
    EXPECT_TRUE(form.actions["acOpenReport"]->isEnabled());
}

TEST_F(PreviewFixture, AProtocolCarriesTheProjectAndIsNotOpened)
{
    form.Document().setProperty("Autor", "Jana");
    form.SetFormatIndex(0);
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_TRUE(opened.isEmpty());
    RichDocument back;
    QByteArray project;
    QString error;
    ASSERT_TRUE(ProtocolFile::Read(read("Byt.vdp"), back, project, &error)) << error.toStdString();
    EXPECT_EQ(project, "[Objekt]\r\nNazev=Byt\r\n");
    EXPECT_TRUE(ProtocolFile::ReadInfoText(back).contains("File=Byt.vdn\r\n"));
    EXPECT_EQ(back.property("Autor"), "Jana");
    // Saved again: newer data, the other property as it was.
    form.ReadDataString = [] { return QByteArray("[Objekt]\r\nNazev=Byt 2\r\n"); };
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    ASSERT_TRUE(ProtocolFile::Read(read("Byt.vdp"), back, project, &error));
    EXPECT_EQ(project, "[Objekt]\r\nNazev=Byt 2\r\n");
    EXPECT_EQ(back.property("Autor"), "Jana");
}

TEST_F(PreviewFixture, EveryFormatIsWrittenAndTheRtfReopens)
{
    for (int i = 0; i < form.cbExport->count(); ++i) {
        form.SetFormatIndex(i);
        ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open)) << i;
        const auto format = ExportFormats().at(i);
        EXPECT_FALSE(read("Byt" + format.extension).isEmpty()) << i;
    }
    EXPECT_TRUE(read("Byt.pdf").startsWith("%PDF"));
    EXPECT_TRUE(read("Byt.docx").startsWith("PK"));
    form.SetFormatIndex(1);
    form.Editor->clear();
    ASSERT_TRUE(form.actions["acOpenReport"]->isEnabled());
    form.actions["acOpenReport"]->trigger();
    EXPECT_TRUE(form.Editor->toPlainText().contains("Požárně bezpečnostní řešení"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(PreviewFixture, AnExportSaysWhereTheFileWentAlsoWhenNothingOpensIt)
{
    // The form in a main window, as the program shows it: the status bar
    // names the file after every export.
    QMainWindow window;
    auto *host = new QWidget;
    window.setCentralWidget(host);
    window.statusBar();
    form.DockTo(host);
    const QString rtf = QDir::toNativeSeparators(dir.filePath("Byt.rtf"));
    const QString said = "Zpráva je uložena do souboru \"" + rtf + "\".";
    form.SetFormatIndex(1);
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_EQ(window.statusBar()->currentMessage(), said);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // No program takes the file: a message tells where it is.
    window.statusBar()->clearMessage();
    form.OpenInApplication = [](const QString &) { return false; };
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_EQ(window.statusBar()->currentMessage(), said);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Informace: " + said + "\nŽádný program jej nyní nemůže otevřít.");
    // Back home before the window goes, which would delete it.
    form.DockTo(nullptr);
}

TEST_F(PreviewFixture, AFailedSaveSaysSoAndChangesNothing)
{
    form.SetActiveFile(dir.filePath("chybi/Byt.vdn"));
    form.SetFormatIndex(1);
    EXPECT_FALSE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Mail));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Chyba: Chyba při uložení souboru \"" + dir.filePath("chybi/Byt.rtf") + "\""));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(form.actions["acOpenReport"]->isEnabled());
}

TEST_F(PreviewFixture, MailHandsTheReportToXdgEmail)
{
    // A fake mail program on the path records what it was given.
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString record = dir.filePath("mail.txt");
    {
        QFile f(bin + "/xdg-email");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                    .arg(record)
                    .toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    form.SetFormatIndex(1);
    form.actions["acMail"]->trigger();
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(record) && t.elapsed() < 10000)
        QThread::msleep(20);
    qputenv("PATH", path);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args, QStringList({"--utf8", "--subject", "Požární zpráva z programu Velodan Office.", "--attach",
                                 dir.filePath("Byt.rtf")}));
    EXPECT_TRUE(opened.isEmpty()) << "mailing does not open the file";
}

TEST_F(PreviewFixture, StartPageSetsTheOffset)
{
    int told = -1;
    form.PosunChanged = [&](int p) { told = p; };
    form.edStartPage->setValue(3);
    EXPECT_EQ(form.Posun(), 2);
    EXPECT_EQ(form.Paged().pageOffset(), 2);
    EXPECT_EQ(told, 2);
}

TEST_F(PreviewFixture, DockingMovesTheWorkingParts)
{
    QWidget page;
    EXPECT_FALSE(form.Docked());
    form.DockTo(&page);
    EXPECT_TRUE(form.Docked());
    EXPECT_EQ(form.Editor->window(), &page);
    form.DockTo(nullptr);
    EXPECT_FALSE(form.Docked());
}
