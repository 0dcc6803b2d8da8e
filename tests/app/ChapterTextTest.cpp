// Text the user types into a chapter of "Texty pro PBŘ" reaches the report
// generated next and is an unsaved change of the project.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>


namespace {

class ChapterText : public ProgramTest
{
protected:
    // Shows "Texty pro PBŘ" of W and clicks the chapter Name in its tree;
    // answers the chapter's editor.
    TRichEditor *openChapter(T_MainVyp *w, const QString &name)
    {
        showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Texty pro PBŘ"));
        auto *tree = control<QTreeWidget>(w, QStringLiteral("tvStruct"));
        if (!tree)
            return nullptr;
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            ADD_FAILURE() << "no chapter " << name.toStdString();
            return nullptr;
        }
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        QTest::qWait(50);
        EXPECT_EQ(tree->currentItem(), found.first()) << name.toStdString();
        auto *editor = control<TRichEditor>(w, QStringLiteral("RVEditor"));
        EXPECT_TRUE(editor && editor->isVisible()) << "the chapter " << name.toStdString() << " shows no editor";
        return editor;
    }
    // The program started with the office example, the chapter "Popis
    // stavby" in focus and the formatting tools bound to its editor;
    // answers "Tučné", null (and a failure) where that did not come about.
    QAction *toolsOnAChapter()
    {
        if (!startProgram()) {
            ADD_FAILURE() << "the program did not start";
            return nullptr;
        }
        T_MainVyp *w = openOfficeExample();
        TRichEditor *editor = w ? openChapter(w, QStringLiteral("Popis stavby")) : nullptr;
        if (!editor || !focusOn(editor)) {
            ADD_FAILURE() << "no chapter's editor in focus";
            return nullptr;
        }
        auto *tucne = mainWindow()->findChild<QAction *>(QStringLiteral("acBold"));
        if (!tucne || !waitFor([tucne] { return tucne->isEnabled(); })) {
            ADD_FAILURE() << "the chapter's editor took no tools";
            return nullptr;
        }
        return tucne;
    }
};

TEST_F(ChapterText, TypedTextIsInTheReportAtOnceAndIsKeptOnClosing)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openOfficeExample(&file);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->rZmena());

    // Typed into one chapter, and straight to the report: no other chapter
    // was chosen in between to hand the text over.
    const QString veta = QStringLiteral("Objekt je napojen na vodovod DN 150 v ulici Žižkova.");
    TRichEditor *editor = openChapter(w, QStringLiteral("Popis stavby"));
    ASSERT_NE(editor, nullptr);
    typeKeys(editor, veta);
    ASSERT_TRUE(editor->toPlainText().contains(veta)) << editor->toPlainText().toStdString();
    EXPECT_TRUE(w->rZmena()) << "typing into a chapter left the project unchanged";

    const QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(veta)) << zprava.left(3000).toStdString();

    // Closing offers the typed text for saving; saved, it comes back.
    answerMessage(QStringLiteral("není uložen"), QStringLiteral("Ano"));
    closeProject();
    EXPECT_TRUE(modalsDone()) << "closing asked nothing although a chapter was typed into";
    w = openProject(file);
    ASSERT_NE(w, nullptr);
    editor = openChapter(w, QStringLiteral("Popis stavby"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->toPlainText().contains(veta)) << editor->toPlainText().toStdString();
}

// The formatting tools serve the editor the user works in; once the last
// project window is closed there is none, and "Tučné" neither takes its key
// nor its click.
TEST_F(ChapterText, FormattingToolsAreOffOnceTheLastProjectIsClosed)
{
    QAction *tucne = toolsOnAChapter();
    ASSERT_NE(tucne, nullptr);

    closeProject();
    ASSERT_TRUE(mainWindow()->ProjectWindows().isEmpty());
    EXPECT_FALSE(tucne->isEnabled());
    const bool pred = tucne->isChecked();
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(mainWindow(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(tucne->isChecked(), pred) << "Ctrl+B";
    for (QToolBar *bar : mainWindow()->findChildren<QToolBar *>())
        if (QWidget *b = bar->widgetForAction(tucne); b && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(tucne->isChecked(), pred) << bar->windowTitle().toStdString();
        }
    // Every tool that changes the text is off, and its button on the tool
    // bars shows it.
    for (const char *name : {"acItalic", "acUnderline", "acClearFormat"}) {
        auto *a = mainWindow()->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
        for (QToolBar *bar : mainWindow()->findChildren<QToolBar *>())
            if (QWidget *b = bar->widgetForAction(a)) {
                EXPECT_FALSE(b->isEnabled()) << name << " on " << bar->windowTitle().toStdString();
            }
    }
}

} // namespace
