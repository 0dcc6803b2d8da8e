// The calculation window on a 1366 × 768 screen, as the started program
// lays it out there: the room editor shows its values without scrolling
// sideways, the extinguisher page's further inputs are in sight and the
// constructions page shows both its grids.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <string>

namespace {

QScrollArea *scrollAreaOf(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p))
            return s;
    return nullptr;
}

class CalcWindowsSmallScreen : public ProgramTest
{
protected:
    // The office project open in a main window of the size its placement
    // gives on a 1366 × 768 screen (the screen less 20 pixels on each side);
    // the project window fills it.
    T_MainVyp *kancelarNaMaleObrazovce(const QString &projekt = QStringLiteral("kancelar.vdn"))
    {
        if (!startProgram())
            return nullptr;
        T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/02/") + projekt);
        if (!w)
            return nullptr;
        T_MainVelodan *m = mainWindow();
        m->setWindowState(Qt::WindowNoState);
        m->setGeometry(20, 20, 1366 - 40, 768 - 40);
        if (!waitFor([m] { return m->size() == QSize(1366 - 40, 768 - 40); }))
            return nullptr;
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        return w;
    }
};

TEST_F(CalcWindowsSmallScreen, TheRoomEditorShowsItsValuesWithoutScrollingSideways)
{
    T_MainVyp *w = kancelarNaMaleObrazovce();
    ASSERT_NE(w, nullptr);
    auto *host = control<QWidget>(w, QStringLiteral("pnMistnost"));
    ASSERT_NE(host, nullptr);
    QScrollArea *scroll = scrollAreaOf(host);
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitFor([host] { return host->isVisible() && host->findChild<QLineEdit *>() != nullptr; }));
    // The layout settles over a few passes of the event loop.
    waitFor([scroll] { return scroll->horizontalScrollBar()->maximum() == 0; }, 3000);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "editor " << scroll->viewport()->width() << " px wide, its inputs need "
        << host->minimumSizeHint().width();
    for (QLineEdit *e : host->findChildren<QLineEdit *>()) {
        if (!e->isVisibleTo(host))
            continue;
        const QRect r(e->mapTo(scroll->viewport(), QPoint(0, 0)), e->size());
        EXPECT_LE(r.right(), scroll->viewport()->width()) << e->objectName().toStdString() << " is cut off";
        EXPECT_GE(r.width(), e->fontMetrics().horizontalAdvance(QStringLiteral("00000,00")))
            << e->objectName().toStdString() << " is too narrow for its value";
    }
}

// A new user's project: the first room goes through "Úprava místnosti" and
// comes back into the project window, where its editor keeps the width its
// labels and values ask for; so does the next project opened. On a small
// screen the list goes above the editor, on a large one beside it.
class RoomEditorWidth : public CalcWindowsSmallScreen, public ::testing::WithParamInterface<QSize>
{
};

TEST_P(RoomEditorWidth, TheRoomEditorKeepsItsWidthAfterTheFirstRoomAndInTheNextProject)
{
    ASSERT_TRUE(startProgram());
    T_MainVelodan *m = mainWindow();
    m->setWindowState(Qt::WindowNoState);
    // The screen less 20 pixels on each side.
    const QSize velikost = GetParam() - QSize(40, 40);
    m->setGeometry(QRect(QPoint(20, 20), velikost));
    ASSERT_TRUE(waitFor([m, velikost] { return m->size() == velikost; }));
    onModal([](QWidget *wizard) { pressButton(wizard, QStringLiteral("Hotovo")); });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000));
    T_MainVyp *w = activeProject();
    showPage(w->pcMain, QStringLiteral("Požární úseky"));

    auto *usek = control<QToolButton>(w, QStringLiteral("sbNewUsek"));
    ASSERT_NE(usek, nullptr);
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Nový úsek")); });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("ČSN 73 0802")); });
    answerName(QStringLiteral("Kanceláře"));
    usek->showMenu();
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    waitRecalculation();

    answerRoom(QStringLiteral("Kancelář 101"), {{QStringLiteral("PlochaM"), QStringLiteral("20")}},
               [](QWidget *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("Úprava místnosti")); });
    click(control(w, QStringLiteral("sbMiU")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    waitRecalculation();

    const auto celyEditor = [](T_MainVyp *okno, const char *kdy) {
        auto *host = control<QWidget>(okno, QStringLiteral("pnMistnost"));
        ASSERT_NE(host, nullptr) << kdy;
        QScrollArea *scroll = scrollAreaOf(host);
        ASSERT_NE(scroll, nullptr) << kdy;
        ASSERT_TRUE(waitFor([host] { return host->isVisible() && host->findChild<QLineEdit *>() != nullptr; })) << kdy;
        waitFor([scroll, host] { return scroll->viewport()->width() >= host->minimumSizeHint().width(); }, 3000);
        EXPECT_GE(scroll->viewport()->width(), host->minimumSizeHint().width())
            << kdy << ": the room editor is " << scroll->viewport()->width() << " px wide, its labels and values need "
            << host->minimumSizeHint().width();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << kdy;
    };
    celyEditor(w, "after the first room");

    // The next project, in the same program.
    T_MainVyp *dalsi = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(dalsi, nullptr);
    showPage(dalsi->pcMain, QStringLiteral("Požární úseky"));
    celyEditor(dalsi, "in the next project");
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorWidth, ::testing::Values(QSize(1366, 768), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize> &i) {
                             return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

TEST_F(CalcWindowsSmallScreen, FurtherExtinguisherInputsAreInSightBelowTheGrid)
{
    T_MainVyp *w = kancelarNaMaleObrazovce();
    ASSERT_NE(w, nullptr);
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Protipožární zásah"));
    auto *pocitat = control<QCheckBox>(w, QStringLiteral("PocitatPHP"));
    ASSERT_NE(pocitat, nullptr);
    if (!pocitat->isChecked())
        click(pocitat);
    choose(control<QComboBox>(w, QStringLiteral("TypPozaruPHP")), QStringLiteral("Garáže"));
    auto *dalsi = control<QGroupBox>(w, QStringLiteral("pnPHPex"));
    ASSERT_NE(dalsi, nullptr);
    ASSERT_TRUE(waitFor([dalsi] { return dalsi->isVisible(); }));
    EXPECT_EQ(dalsi->title().trimmed(), QStringLiteral("Další údaje"));
    QScrollArea *scroll = scrollAreaOf(dalsi);
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const int top = dalsi->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    // Its title and first inputs show on the page as it opens.
    EXPECT_GE(top, 0);
    EXPECT_LE(top + dalsi->height() / 2, scroll->viewport()->height())
        << "\"Další údaje\" starts at " << top << " px of a page " << scroll->viewport()->height() << " px high";
}

TEST_F(CalcWindowsSmallScreen, TheConstructionAndClosureGridsShareTheConstructionsPage)
{
    T_MainVyp *w = kancelarNaMaleObrazovce();
    ASSERT_NE(w, nullptr);
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Konstrukce"));
    for (const char *name : {"grMaterial", "grUzavery"}) {
        auto *grid = control<QWidget>(w, QString::fromLatin1(name));
        ASSERT_NE(grid, nullptr) << name;
        ASSERT_TRUE(waitFor([grid] { return grid->isVisible(); })) << name;
        // The page gives the grids their share of its height in posted layout
        // passes: a grid shown before they have run still has its own height.
        settleLayouts();
        QScrollArea *scroll = scrollAreaOf(grid);
        ASSERT_NE(scroll, nullptr) << name;
        const QRect r(grid->mapTo(scroll->viewport(), QPoint(0, 0)), grid->size());
        // Room for its header and a few rows, inside the page as it opens.
        EXPECT_GE(r.height(), 4 * grid->fontMetrics().height()) << name;
        EXPECT_GE(r.top(), 0) << name;
        EXPECT_LE(r.bottom(), scroll->viewport()->height()) << name;
    }
}

// The routes of a compartment: the lists, the route's inputs and the
// pages beside them fit the compartment side without scrolling sideways,
// and each label shows its whole text.
TEST_F(CalcWindowsSmallScreen, TheRoutePageShowsItsLabelsWholeWithoutScrollingSideways)
{
    T_MainVyp *w = kancelarNaMaleObrazovce(QStringLiteral("cesty_odstupy.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    auto *cesta = control<QWidget>(w, QStringLiteral("pnCesta"));
    ASSERT_NE(cesta, nullptr);
    ASSERT_TRUE(waitFor([cesta] { return cesta->isVisible(); }));
    QScrollArea *scroll = scrollAreaOf(cesta);
    ASSERT_NE(scroll, nullptr);
    waitFor([scroll] { return scroll->horizontalScrollBar()->maximum() == 0; }, 3000);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "page " << scroll->viewport()->width() << " px wide, its inputs need "
        << scroll->widget()->minimumSizeHint().width();
    const int sirka = scroll->viewport()->width();
    for (QLabel *l : scroll->widget()->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(scroll->widget()) || l->text().isEmpty() || l->width() == 0)
            continue;
        const QRect r(l->mapTo(scroll->viewport(), QPoint(0, 0)), l->size());
        const std::string jmeno = l->text().toStdString();
        EXPECT_LE(r.right(), sirka) << jmeno << " runs out of the page";
        const int potreba = l->wordWrap() ? l->minimumSizeHint().width() : l->sizeHint().width();
        EXPECT_GE(l->width(), potreba) << jmeno << " is cut";
    }
    for (const char *name : {"lbVariantyCesty", "lbCesty", "lbUsekyCesty"}) {
        auto *lb = control<QWidget>(w, QString::fromLatin1(name));
        ASSERT_NE(lb, nullptr) << name;
        const QRect r(lb->mapTo(scroll->viewport(), QPoint(0, 0)), lb->size());
        EXPECT_LE(r.right(), sirka) << name << " runs out of the page";
    }
}

} // namespace
