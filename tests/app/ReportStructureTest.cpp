// The report structure window as the user opens it from the main window's
// "Definice šablony": the template built there is shown on its pages
// between a ruler over them and one at their left, which mark the page's
// margins in the unit of the template editor.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "EditorRuler.h"
#include "MainCommands.h"
#include "MainWindow.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ReportStructWindow.h"
#include "RichDocument.h"
#include "T_Editor.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>

#include <cmath>

namespace {

class ReportStructure : public ProgramTest
{
protected:
    TReportStruct *openStructure()
    {
        trigger(QStringLiteral("acTemplateDefine"));
        auto *window = qobject_cast<TReportStruct *>(mainWindow()->Commands->StructForm.data());
        EXPECT_NE(window, nullptr) << "\"Definice šablony\" showed no structure window";
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    // A command of the window's menu "Příkazy", as the user picks it there.
    static void menuCommand(QMainWindow *window, const QString &name)
    {
        for (QAction *menu : window->menuBar()->actions())
            if (menu->menu())
                for (QAction *a : menu->menu()->actions())
                    if (a->objectName() == name) {
                        ASSERT_TRUE(a->isEnabled()) << name.toStdString();
                        a->trigger();
                        return;
                    }
        ADD_FAILURE() << "no menu command " << name.toStdString();
    }
    // The ruler's painted colour at a place along it, near its outer edge
    // (clear of its numbers and marks).
    static QColor paintedAt(TPageRuler *ruler, double along)
    {
        const QImage image = ruler->grab().toImage();
        const double ratio = image.width() / double(ruler->width());
        const QPointF at = ruler->Orientation() == Qt::Horizontal ? QPointF(along, 5) : QPointF(5, along);
        return image.pixelColor((at * ratio).toPoint());
    }
};

// "Vytvořit šablonu", then the page "Šablona": the template just built, on
// A4 with the report's margins; the ruler over the pages stands over the
// paper and shades 3,5 cm at the left and 1,5 cm at the right, the one at
// their left shades 2,5 cm at the top and at the bottom; both count in
// centimetres, and in millimetres once the template editor does.
TEST_F(ReportStructure, TheBuiltTemplateIsShownBetweenRulersThatMarkItsMargins)
{
    ASSERT_TRUE(startProgram());
    TReportStruct *window = openStructure();
    ASSERT_NE(window, nullptr);
    menuCommand(window, QStringLiteral("acBuild"));
    showPage(control<QTabWidget>(window, QStringLiteral("pcStruct")), QStringLiteral("Šablona"));

    auto *view = control<PageView>(window, QStringLiteral("RVTemplate"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->document(), nullptr);
    ASSERT_GT(view->pageCount(), 0);
    // The text of the file just built.
    QFile built(window->SelectedTemplateFile());
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << window->SelectedTemplateFile().toStdString();
    RichDocument fromFile;
    ASSERT_EQ(NativeFormat::Load(fromFile, built.readAll()), LoadStatus::Ok);
    const QString text = view->document()->document().body()->toPlainText();
    EXPECT_FALSE(text.trimmed().isEmpty());
    EXPECT_EQ(text, fromFile.body()->toPlainText());

    auto *across = control<TPageRuler>(window, QStringLiteral("rlPageHorizontal"));
    auto *down = control<TPageRuler>(window, QStringLiteral("rlPageVertical"));
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(down->isVisible());
    // The first page as the view shows it, in each ruler's pixels.
    // Where the first page stands now, in a ruler's pixels along it.
    const auto paperStartIn = [view](TPageRuler *ruler) {
        const QPoint at = view->viewport()->mapToGlobal(view->pageRect(1).topLeft().toPoint())
                          - ruler->mapToGlobal(QPoint(0, 0));
        return ruler->Orientation() == Qt::Horizontal ? at.x() : at.y();
    };
    // An edge between a margin and the text as the ruler paints it: white
    // on the text's side (+1: after the edge), shaded on the margin's.
    const auto marked = [](TPageRuler *ruler, double edge, int textSide) {
        const QColor white = ruler->palette().color(QPalette::Base);
        EXPECT_EQ(paintedAt(ruler, edge + 3 * textSide), white) << "the text at " << edge;
        EXPECT_NE(paintedAt(ruler, edge - 3 * textSide), white) << "the margin at " << edge;
    };
    struct Case
    {
        TPageRuler *ruler;
        double paperMm, startMm, endMm;
    };
    for (const Case &c : {Case{across, 210, 35, 15}, Case{down, 297, 25, 25}}) {
        SCOPED_TRACE(c.ruler->objectName().toStdString());
        TPageRuler::Span span;
        ASSERT_TRUE(c.ruler->PageSpan(span));
        EXPECT_NEAR(span.paperStart, paperStartIn(c.ruler), 1.5);
        const QRectF page = view->pageRect(1);
        EXPECT_NEAR(span.paperEnd - span.paperStart, c.ruler->Orientation() == Qt::Horizontal ? page.width() : page.height(),
                    1.5);
        const double perMm = (span.paperEnd - span.paperStart) / c.paperMm;
        EXPECT_NEAR((span.textStart - span.paperStart) / perMm, c.startMm, 0.5);
        EXPECT_NEAR((span.paperEnd - span.textEnd) / perMm, c.endMm, 0.5);
        marked(c.ruler, span.textStart, +1);
        EXPECT_EQ(c.ruler->Unit(), RulerUnit::Centimetre);
    }
    // The right margin is in view; the bottom one once the user scrolls
    // down to the foot of the first page, and the ruler goes along.
    TPageRuler::Span span;
    ASSERT_TRUE(across->PageSpan(span));
    marked(across, span.textEnd, -1);
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->value() + int(view->pageRect(1).bottom() - view->viewport()->height() * 0.6));
    ASSERT_EQ(view->currentPage(), 1);
    ASSERT_TRUE(down->PageSpan(span));
    EXPECT_LT(span.paperStart, 0);
    EXPECT_NEAR(span.paperStart, paperStartIn(down), 1.5);
    ASSERT_LT(span.paperEnd, down->height());
    marked(down, span.textEnd, -1);

    // The unit chosen in the template editor holds here too.
    T_Editor *editor = T_Editor::EditorInstance();
    ASSERT_NE(editor, nullptr);
    editor->cbUnits->setCurrentIndex(int(RulerUnit::Millimetre));
    showPage(control<QTabWidget>(window, QStringLiteral("pcStruct")), QStringLiteral("Struktura PBŘ"));
    showPage(control<QTabWidget>(window, QStringLiteral("pcStruct")), QStringLiteral("Šablona"));
    EXPECT_EQ(across->Unit(), RulerUnit::Millimetre);
    EXPECT_EQ(down->Unit(), RulerUnit::Millimetre);
}

} // namespace
