/*
 * Drives the report preview form through its actions, combo box, buttons and SaveDocument, and
 * checks what reaches the disk, the status bar and the caret. Every test gets a fresh form with
 * one line of text and an active file name in a temporary folder. The index in cbExport decides
 * the format, SaveDocument writes beside the active file, and read() loads the result back.
 * Callbacks put into the form stand in for other programs and message boxes, and record their
 * calls in opened and messages. They must be in place before a save, and a docked form must be
 * undocked before its host goes.
 */
#include "T_PreviewForm.h"

#include "DocumentExport.h"
#include "FindReplaceDialog.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ProtocolFile.h"
#include "RichEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The folder is declared before the form, so it is destroyed after it: the form never outlives the
// files it works with.
struct PreviewFixture : ::testing::Test
{
    QTemporaryDir dir;
    T_PreviewForm form;
    QStringList opened, messages;

    void SetUp() override
    {
        // Returning true tells the form that a program took the file. A test that needs a refusal
        // puts in its own callback.
        form.OpenInApplication = [this](const QString &p) {
            opened << p;
            return true;
        };
        // Caption and text are joined into one string, so a box "Informace" with the text "Text
        // ..." is compared as "Informace: Text ...".
        form.ShowMessage = [this](const QString &caption, const QString &text) { messages << caption + ": " + text; };
        // Stands for the project data that a protocol file carries. The protocol test expects
        // these bytes back unchanged, CRLF line ends included.
        form.ReadDataString = [] { return QByteArray("[Objekt]\r\nNazev=Byt\r\n"); };
        QTextCursor c(form.Document().body());
        // The accented letters matter: the same text is looked for after the RTF has been written
        // and read again, so a wrong encoding would show.
        form.Document().insertText(c, QStringLiteral("Požárně bezpečnostní řešení"), 0);
        // Byt.vdn itself is not created. Only its folder and base name count: an RTF export
        // becomes Byt.rtf in the same folder.
        form.SetActiveFile(dir.filePath("Byt.vdn"));
    }
    // Gives an empty array for a file that cannot be opened as well as for an empty one, so one
    // isEmpty() check covers both.
    QByteArray read(const QString &name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(PreviewFixture, EveryCommandOfTheReportWindowIsNamedInCzech)
{
    // Words of English captions that once stood in the report's tool bar.
    const QStringList anglicky = {"Save", "Open", "Print", "Export", "Find", "Edit", "Cancel", "File", "View"};
    // The caption is split into words after its & marks are removed, and whole words are compared:
    // "&Save as" would fail on "Save", while "Editor" would not match "Edit".
    for (const QAction *a : std::as_const(form.actions))
        // "Export" is the window's own caption of the format list, a Czech word too.
        for (const QString &slovo : QString(a->text()).remove(u'&').split(u' ', Qt::SkipEmptyParts)) {
            if (a->objectName() == u"acExport" && slovo == u"Export")
                continue;
            EXPECT_FALSE(anglicky.contains(slovo, Qt::CaseInsensitive)) << a->objectName().toStdString();
        }
}

TEST_F(PreviewFixture, RtfIsChosenFirstAndASaveOpensTheFile)
{
    // RTF is entry 1 of the list, with the protocol at 0 and PDF at 2. The tests below choose
    // formats by these indexes.
    EXPECT_EQ(form.cbExport->currentText(), "RichText soubor");
    // Nothing has been exported to the new folder yet, so there is no report to open.
    EXPECT_FALSE(form.actions["acOpenReport"]->isEnabled());
    form.actions["acSave"]->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Byt.rtf")));
    // The save action also opens the result. The exact list shows that this happened once and with
    // the full path.
    EXPECT_EQ(opened, QStringList{dir.filePath("Byt.rtf")});
    EXPECT_TRUE(form.actions["acOpenReport"]->isEnabled());
    // Another format: the state follows that format's file.
    form.cbExport->setCurrentIndex(2);
    // Only Byt.rtf exists at this point, so choosing PDF disables the command, and going back to
    // entry 1 enables it without another save.
    EXPECT_FALSE(form.actions["acOpenReport"]->isEnabled());
    form.cbExport->setCurrentIndex(1);
    EXPECT_TRUE(form.actions["acOpenReport"]->isEnabled());
}

TEST_F(PreviewFixture, AProtocolCarriesTheProjectAndIsNotOpened)
{
    // A property set on the document has to travel inside the protocol file, next to the text and
    // the project data.
    form.Document().setProperty("Autor", "Jana");
    form.cbExport->setCurrentIndex(0);
    // The mode asks for opening, yet opened stays empty below: for the protocol format the form
    // leaves that step out.
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_TRUE(opened.isEmpty());
    RichDocument back;
    QByteArray project;
    QString error;
    ASSERT_TRUE(ProtocolFile::Read(read("Byt.vdp"), back, project, &error)) << error.toStdString();
    EXPECT_EQ(project, "[Objekt]\r\nNazev=Byt\r\n");
    // The information text names the active file without its folder, so the protocol does not
    // depend on where the project lies.
    EXPECT_TRUE(ProtocolFile::ReadInfoText(back).contains("File=Byt.vdn\r\n"));
    EXPECT_EQ(back.property("Autor"), "Jana");
    // Saved again: newer data, the other property as it was.
    form.ReadDataString = [] { return QByteArray("[Objekt]\r\nNazev=Byt 2\r\n"); };
    // The second save overwrites Byt.vdp. The project data is asked for again at each save, so the
    // new callback's "Byt 2" has to replace the old value.
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    ASSERT_TRUE(ProtocolFile::Read(read("Byt.vdp"), back, project, &error));
    EXPECT_EQ(project, "[Objekt]\r\nNazev=Byt 2\r\n");
    EXPECT_EQ(back.property("Autor"), "Jana");
}

TEST_F(PreviewFixture, EveryFormatIsWrittenAndTheRtfReopens)
{
    // Walks the list by index because the combo box and ExportFormats() must keep the same order:
    // the file looked for at step i takes its extension from entry i.
    for (int i = 0; i < form.cbExport->count(); ++i) {
        form.cbExport->setCurrentIndex(i);
        ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open)) << i;
        const auto format = ExportFormats().at(i);
        // The extension is appended directly to "Byt", so it has to bring its own dot.
        EXPECT_FALSE(read("Byt" + format.extension).isEmpty()) << i;
    }
    // A PDF file starts with "%PDF", and a DOCX is a ZIP archive, which starts with "PK". This
    // catches a file that has the right name but the wrong content.
    EXPECT_TRUE(read("Byt.pdf").startsWith("%PDF"));
    EXPECT_TRUE(read("Byt.docx").startsWith("PK"));
    // The loop left the last format chosen, and the open command follows the chosen format, so RTF
    // is selected again first.
    form.cbExport->setCurrentIndex(1);
    // The editor is emptied so that the text found below can only have come from the file.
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
    // The main window takes ownership of its central widget, so host is not deleted here.
    auto *host = new QWidget;
    window.setCentralWidget(host);
    // The first call creates the status bar, so it exists before the form is docked and has
    // something to report to.
    window.statusBar();
    form.DockTo(host);
    // The message shows the path with the platform's separators, so the expected text is built the
    // same way.
    const QString rtf = QDir::toNativeSeparators(dir.filePath("Byt.rtf"));
    const QString said = "Zpráva je uložena do souboru \"" + rtf + "\".";
    form.cbExport->setCurrentIndex(1);
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_EQ(window.statusBar()->currentMessage(), said);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // No program takes the file: the status bar says so beside where it
    // is, and no box stops the user after every export.
    window.statusBar()->clearMessage();
    form.OpenInApplication = [](const QString &) { return false; };
    // The result is still true: it tells whether the file was saved, not whether a program opened
    // it.
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    EXPECT_EQ(window.statusBar()->currentMessage(), said + " Žádný program jej nyní nemůže otevřít.");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // Back home before the window goes, which would delete it.
    form.DockTo(nullptr);
}

TEST_F(PreviewFixture, AFailedSaveSaysSoAndChangesNothing)
{
    // The folder "chybi" is never created, so the file cannot be opened for writing and the save
    // fails.
    form.SetActiveFile(dir.filePath("chybi/Byt.vdn"));
    form.cbExport->setCurrentIndex(1);
    // Mail mode is used on purpose: a failed save must stop before the report is handed on, and
    // exactly one message may appear.
    EXPECT_FALSE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Mail));
    ASSERT_EQ(messages.size(), 1);
    // Only the start is compared, up to the quoted path of the export file. What follows it in the
    // message is left open.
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
        // The inner block closes the file before the script is started, so its content is
        // completely written by then.
        QFile f(bin + "/xdg-email");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes one argument per line to a .tmp file and then renames it. The record
        // therefore appears under its final name only when complete, and the waiting loop cannot
        // read half of it. The single arg() call fills in all four %1 places and leaves %s to the
        // shell.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                    .arg(record)
                    .toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The folder with the fake program goes first, so it is found before an installed xdg-email.
    // The rest of the path stays, because the script needs mv.
    qputenv("PATH", bin.toUtf8() + ":" + path);
    form.cbExport->setCurrentIndex(1);
    form.actions["acMail"]->trigger();
    QElapsedTimer t;
    t.start();
    // The mail program is a separate process, so the record is polled every 20 ms. After 10
    // seconds the loop gives up and the open below fails the test instead of hanging.
    while (!QFile::exists(record) && t.elapsed() < 10000)
        QThread::msleep(20);
    // The environment belongs to the whole test process, so the old path is put back before the
    // first check that could leave the test.
    qputenv("PATH", path);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last line also ends with a newline, which would give an empty last entry; SkipEmptyParts
    // drops it.
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The subject is one entry although it contains spaces, so it must have been passed as a
    // single argument.
    EXPECT_EQ(args, QStringList({"--utf8", "--subject", "Požární zpráva z programu Velodan Office.", "--attach",
                                 dir.filePath("Byt.rtf")}));
    EXPECT_TRUE(opened.isEmpty()) << "mailing does not open the file";
}

TEST_F(PreviewFixture, StartPageSetsTheOffset)
{
    // The start value -1 differs from the expected offset, so a callback that never runs is
    // noticed.
    int told = -1;
    form.PosunChanged = [&](int p) { told = p; };
    // The offset is the start page less one: the report's first page is numbered 3, so 2 is added
    // to the page numbers.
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
    // The editor itself changes its window, so the page shows the same working widget and not a
    // copy.
    EXPECT_EQ(form.Editor->window(), &page);
    // Undocking comes before page is destroyed, since a widget deletes its children and would take
    // the form's parts with it.
    form.DockTo(nullptr);
    EXPECT_FALSE(form.Docked());
}

namespace {

// Two pages: text, a table, a page break and a second table.
void fillTwoPages(RichDocument &doc)
{
    doc.clear();
    QTextCursor c(doc.body());
    doc.insertText(c, QStringLiteral("Úvodní text"), 0);
    c.insertBlock();
    doc.insertTable(c, 1, 2, TableLook());
    // Goes to the end of the document, behind the table, so the next block is not put into one of
    // its cells.
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, QStringLiteral("Druhá strana"), 0);
    c.insertBlock();
    // A new block inherits the format of the block before it, page break included. Without
    // clearing it here, the second table would start a third page.
    RichDocument::setPageBreakBefore(c, false);
    doc.insertTable(c, 1, 1, TableLook());
}

// Which of the body's tables the caret is in (from 0), -1 outside them.
int tableIndexAtCaret(const T_PreviewForm &form)
{
    // Tables are frames too, so the table's index among the root frame's children is its number.
    // This holds while the body has no other frames; a table nested in a cell would give -1.
    QTextTable *table = form.Editor->textCursor().currentTable();
    const QList<QTextFrame *> frames = form.Editor->document()->rootFrame()->childFrames();
    return table ? int(frames.indexOf(table)) : -1;
}

} // namespace

TEST_F(PreviewFixture, TheScrollBarArrowsBrowseTheChosenObject)
{
    fillTwoPages(form.Document());
    // The arrows sit on the text's scroll bar; with nothing chosen they move by pages.
    auto *next = form.Editor->findChild<QToolButton *>("btBrowseNext");
    // The buttons are found by object name among the editor's children, so these names are part of
    // what the tests rely on.
    auto *previous = form.Editor->findChild<QToolButton *>("btBrowsePrevious");
    ASSERT_TRUE(next && previous);
    EXPECT_EQ(next->toolTip(), "Další stránka");
    form.Editor->moveCursor(QTextCursor::Start);
    next->click();
    // Pages count from 1 here, so 2 is the page that begins with the block carrying the page
    // break.
    EXPECT_EQ(form.Paged().pageOfPosition(form.Editor->textCursor().position()), 2);
    EXPECT_EQ(form.Editor->textCursor().block().text(), "Druhá strana");

    // Choosing tables moves to the next one at once; the arrows walk them.
    form.Editor->moveCursor(QTextCursor::Start);
    // One trigger does two things: it sets the chosen kind to 1 and moves the caret, which stood
    // at the start, into the first table.
    form.actions["acBrowse1"]->trigger();
    EXPECT_EQ(form.VToolButtonIndex, 1);
    EXPECT_EQ(next->toolTip(), "Další tabulka");
    EXPECT_EQ(tableIndexAtCaret(form), 0);
    next->click();
    EXPECT_EQ(tableIndexAtCaret(form), 1);
    next->click();
    EXPECT_EQ(tableIndexAtCaret(form), 1) << "past the last table the caret stays";
    previous->click();
    EXPECT_EQ(tableIndexAtCaret(form), 0);

    // The find text: the arrows select its occurrences, and say when there is none.
    form.Editor->moveCursor(QTextCursor::Start);
    // "strana" occurs once in the two pages, in "Druhá strana", so this first search already
    // selects the only occurrence.
    form.Find("strana");
    EXPECT_EQ(form.Editor->textCursor().selectedText(), "strana");
    // With 5 the arrows repeat the last search. Setting the field directly changes the choice
    // without moving the caret.
    form.VToolButtonIndex = 5;
    // The search goes on behind the selected word and does not wrap round to the start, so it ends
    // with one message.
    next->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Informace: Text \"strana\" nebyl nalezen.");
    form.Editor->moveCursor(QTextCursor::End);
    previous->click();
    EXPECT_EQ(form.Editor->textCursor().selectedText(), "strana");
    EXPECT_EQ(form.Editor->textCursor().block().text(), "Druhá strana");
}

TEST_F(PreviewFixture, InThePageViewTheArrowsTurnPagesAndObjectsShowTheirPage)
{
    fillTwoPages(form.Document());
    form.resize(700, 600);
    form.ShowPages(true);
    // The page view has its own buttons with the same object names as the editor's, so they are
    // looked up under pvPages.
    auto *next = form.pvPages->findChild<QToolButton *>("btBrowseNext");
    ASSERT_TRUE(next);
    EXPECT_EQ(form.pvPages->currentPage(), 1);
    next->click();
    EXPECT_EQ(form.pvPages->currentPage(), 2);
    form.pvPages->setCurrentPage(1);
    // Page and caret are separate positions. Both are set back, so the table search begins before
    // the first table.
    form.Editor->moveCursor(QTextCursor::Start);
    form.VToolButtonIndex = 1;
    // The first click reaches the table on page 1, the second the one on page 2. The page view has
    // to follow the caret there.
    next->click();
    next->click();
    EXPECT_EQ(tableIndexAtCaret(form), 1);
    EXPECT_EQ(form.pvPages->currentPage(), 2);
}

TEST_F(PreviewFixture, TheScrollBarButtonsStandInReadingOrder)
{
    form.resize(700, 500);
    // Without showing the form, isVisible() would be false and the buttons would not have their
    // final places.
    form.show();
    // Positions are converted to the form's coordinates, so buttons with different parents can be
    // compared. A button that is not found fails the check and gives (0, 0) instead of a crash.
    const auto at = [this](const char *name) {
        auto *b = form.Editor->findChild<QToolButton *>(name);
        EXPECT_TRUE(b && b->isVisible()) << name;
        return b ? b->mapTo(&form, QPoint()) : QPoint();
    };
    // Up, the choice, down; and draft, web, print from the left.
    EXPECT_LT(at("btBrowsePrevious").y(), at("btBrowseChoice").y());
    EXPECT_LT(at("btBrowseChoice").y(), at("btBrowseNext").y());
    EXPECT_LT(at("btLayoutDraft").x(), at("btLayoutWeb").x());
    EXPECT_LT(at("btLayoutWeb").x(), at("btLayoutPrint").x());
}

TEST_F(PreviewFixture, TheLayoutButtonsSwitchBetweenTextAndPages)
{
    auto *print = form.Editor->findChild<QToolButton *>("btLayoutPrint");
    ASSERT_TRUE(print);
    // Web is the layout a new form starts in.
    EXPECT_EQ(form.CurrentLayout(), T_PreviewForm::Layout::Web);
    print->click();
    EXPECT_TRUE(form.ShowingPages());
    EXPECT_TRUE(form.actions["acPages"]->isChecked());
    // While pages are shown the editor's buttons are out of use, so the click goes to the page
    // view's own copy.
    form.pvPages->findChild<QToolButton *>("btLayoutDraft")->click();
    EXPECT_FALSE(form.ShowingPages());
    EXPECT_EQ(form.CurrentLayout(), T_PreviewForm::Layout::Draft);
    // Draft wraps the text where the page does.
    EXPECT_EQ(form.Editor->lineWrapColumnOrWidth(), qRound(form.Paged().textRect().width()));
    // The tool bar's page switch and the layout buttons agree.
    form.actions["acPages"]->trigger();
    EXPECT_TRUE(form.actions["acLayoutPrint"]->isChecked());
    // Leaving the pages returns to Draft, the text layout used before them, and not to the
    // starting layout Web.
    form.actions["acPages"]->trigger();
    EXPECT_TRUE(form.actions["acLayoutDraft"]->isChecked());
    form.actions["acLayoutWeb"]->trigger();
    EXPECT_EQ(form.Editor->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(PreviewFixture, APdfExportCountsItsPagesAndSaysWhenItIsDone)
{
    fillTwoPages(form.Document());
    QStringList said;
    // Takes the status texts directly, so no main window is needed to check both the start and the
    // end message.
    form.ShowStatus = [&](const QString &text) { said << text; };
    QList<QPair<int, int>> bar;
    // Records each value with the maximum valid at that moment, so the page count must be set
    // before the first step. Values below 1, such as a reset to 0, are left out.
    QObject::connect(form.pb, &QProgressBar::valueChanged, [&](int value) {
        if (value >= 1)
            bar << qMakePair(value, form.pb->maximum());
    });
    form.cbExport->setCurrentIndex(2);
    ASSERT_TRUE(form.SaveDocument(form.ActiveFile(), T_PreviewForm::SaveMode::Open));
    const QString pdf = QDir::toNativeSeparators(dir.filePath("Byt.pdf"));
    EXPECT_EQ(said, QStringList({"Exportuji výstup do PDF...",
                                 "Export výstupu do PDF hotov. Zpráva je uložena do souboru \"" + pdf + "\"."}));
    // Two pages give the steps 1 of 2 and 2 of 2. The bar is then hidden and its maximum set back
    // to 100.
    EXPECT_EQ(bar, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_FALSE(form.pb->isVisible());
    EXPECT_EQ(form.pb->maximum(), 100);
}

TEST_F(PreviewFixture, FindSearchesWithCaseWholeWordsAndDirection)
{
    form.Document().clear();
    QTextCursor c(form.Document().body());
    form.Document().insertText(c, QStringLiteral("Strana stranami, strana. STRANA konec"), 0);
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Editor->moveCursor(QTextCursor::Start);
    // A box that asks for the text alone would wait here for an answer.
    // Tied to the form: if no box comes, the close must not outlive this
    // test and shut the next test's window.
    QTimer::singleShot(0, &form, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    form.actions["acFind"]->trigger();
    auto *fd = form.findChild<TFindReplaceDialog *>();
    ASSERT_NE(fd, nullptr) << "\"Najít\" opens no find dialog with options";
    ASSERT_TRUE(fd->isVisible());
    EXPECT_EQ(fd->windowTitle(), QStringLiteral("Najít"));
    // Finding only: the report's find has no replace field.
    EXPECT_FALSE(fd->findChild<QLineEdit *>("edReplace")->isVisible());
    EXPECT_FALSE(fd->findChild<QPushButton *>("btReplaceAll")->isVisible());
    auto *edFind = fd->findChild<QLineEdit *>("edFind");
    auto *matchCase = fd->findChild<QCheckBox *>("cbMatchCase");
    auto *words = fd->findChild<QCheckBox *>("cbWholeWords");
    auto *up = fd->findChild<QRadioButton *>("rbUp");
    auto *down = fd->findChild<QRadioButton *>("rbDown");
    auto *findNext = fd->findChild<QPushButton *>("btFindNext");
    ASSERT_TRUE(edFind && matchCase && words && up && down && findNext);
    // Clicks 8 pixels from the left edge, where check boxes and radio buttons have their
    // indicator. The middle of a wide one could lie beyond its clickable part.
    const auto click = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); };
    // Selects whatever the field already holds, so the typed word replaces it instead of being
    // added to it.
    edFind->selectAll();
    QTest::keyClicks(edFind, QStringLiteral("strana"));
    click(matchCase);
    click(words);
    ASSERT_TRUE(matchCase->isChecked() && words->isChecked());
    // In this text "Strana" starts at 0, "stranami" at 7, "strana." at 17 and "STRANA" at 25. The
    // expected position is looked up with the full stop because plain "strana" would already match
    // inside "stranami".
    const QString text = form.Editor->document()->toPlainText();
    const auto selection = [this] {
        const QTextCursor t = form.Editor->textCursor();
        return std::make_pair(t.selectionStart(), t.selectedText());
    };
    // Case and whole words: neither "Strana", "stranami" nor "STRANA".
    click(findNext);
    EXPECT_EQ(selection(), std::make_pair(int(text.indexOf(QStringLiteral("strana."))), QStringLiteral("strana")));
    // Without case, downwards: "STRANA" comes next.
    click(matchCase);
    // Whole words stays checked, and the search continues from the selection at 17, so the next
    // match is the one at 25.
    click(findNext);
    EXPECT_EQ(selection(), std::make_pair(int(text.indexOf(QStringLiteral("STRANA"))), QStringLiteral("STRANA")));
    // Upwards: back to "strana." before it.
    click(up);
    ASSERT_TRUE(up->isChecked());
    click(findNext);
    EXPECT_EQ(selection(), std::make_pair(int(text.indexOf(QStringLiteral("strana."))), QStringLiteral("strana")));
    // A text that is not there is said so, in the report's information box.
    messages.clear();
    edFind->selectAll();
    QTest::keyClicks(edFind, QStringLiteral("hasicak"));
    click(findNext);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Informace: Text \"hasicak\" nebyl nalezen.")});
    fd->close();
}
