// The generated "Kompletní PBŘ" browsed with the buttons of the report's
// scroll bars: headings and tables one after another, the pages as printed.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ProjectWindow.h"
#include "RichEditor.h"
#include "T_PreviewForm.h"

#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QToolButton>

namespace {

// Drives one report window through a single continuous scenario, the fixture adding nothing to
// ProgramTest. The test leans on state shared by the window: the caret in the editor, the browse
// kind in VToolButtonIndex and the choice between editor and page view. Each stage starts from
// what the last one left, so the steps cannot be reordered freely.
class ReportBrowse : public ProgramTest
{
};

TEST_F(ReportBrowse, TheScrollBarButtonsMoveThroughHeadingsTablesAndPages)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(w, nullptr);
    T_PreviewForm *form = reportWindowOf(w);
    ASSERT_NE(form, nullptr);
    TRichEditor *editor = form->Editor;
    // The first half clicks the editor's own buttons, so the editor has to be showing, not the
    // page view.
    form->ShowPages(false);
    editor->moveCursor(QTextCursor::Start);

    // The middle button offers what to browse; headings are chosen.
    auto *choice = editor->findChild<QToolButton *>(QStringLiteral("btBrowseChoice"));
    auto *next = editor->findChild<QToolButton *>(QStringLiteral("btBrowseNext"));
    ASSERT_TRUE(choice && next);
    ASSERT_TRUE(choice->isVisible()) << "the buttons sit on the shown scroll bar";
    // Registered before the click, because the menu is modal and has to be answered while the
    // click is still being handled.
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Nadpis")); });
    QTest::mouseClick(choice, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return form->VToolButtonIndex == 3; }));
    // A block counts as a heading by its own level or by the outline level of its paragraph style.
    const auto heading = [form](const QTextBlock &b) {
        const QTextBlockFormat f = b.blockFormat();
        return f.headingLevel() > 0
            || form->Document().styles().paraStyle(f.property(RichProperty::ParaStyleNo).toInt()).outlineLevel > 0;
    };
    // Next has not been clicked yet: choosing headings must by itself put the caret on one.
    const QTextBlock first = editor->textCursor().block();
    EXPECT_TRUE(heading(first)) << first.text().toStdString();
    EXPECT_FALSE(first.text().trimmed().isEmpty());
    QTest::mouseClick(next, Qt::LeftButton);
    const QTextBlock second = editor->textCursor().block();
    EXPECT_GT(second.position(), first.position()) << "the next heading follows";
    EXPECT_TRUE(heading(second)) << second.text().toStdString();
    EXPECT_EQ(next->toolTip(), QStringLiteral("Další nadpis"));

    // Tables: the caret goes into the report's first table.
    editor->moveCursor(QTextCursor::Start);
    form->actions[QStringLiteral("acBrowse1")]->trigger();
    ASSERT_NE(editor->textCursor().currentTable(), nullptr);

    // The layout buttons show the pages as printed, at the caret's page.
    const int page = form->Paged().pageOfPosition(editor->textCursor().position());
    QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("btLayoutPrint")), Qt::LeftButton);
    EXPECT_TRUE(form->ShowingPages());
    // Both views name their buttons alike, so the search starts from pvPages.
    auto *pageNext = form->pvPages->findChild<QToolButton *>(QStringLiteral("btBrowseNext"));
    ASSERT_NE(pageNext, nullptr);
    // Drops the kind browsed so far; with -1 the button is expected to turn exactly one page.
    form->VToolButtonIndex = -1;
    const int before = form->pvPages->currentPage();
    QTest::mouseClick(pageNext, Qt::LeftButton);
    EXPECT_EQ(form->pvPages->currentPage(), before + 1);
    EXPECT_GE(page, 1);
    EXPECT_TRUE(modalsDone());
}

} // namespace
