// The main window's constructions commands as a user meets them on any page
// of a compartment: whatever the choice, the compartment's constructions page
// is in front afterwards, where the rows are.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "KonstrukceTable.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "StrankaKonstrukce.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

namespace {

using ConstructionCommands = ProgramTest;

TEST_F(ConstructionCommands, EndOnTheCompartmentsConstructionsPage)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    for (const char *command : {"acAddKonstrukce", "acAddDvere"}) {
        showPage(pcUseky, QStringLiteral("Odstupy"));
        // The choice of use is declined: nothing is added, and still the
        // page the command works on is shown.
        QString asked;
        onModal([&asked](QWidget *modal) {
            asked = modal->windowTitle();
            pressButton(modal, QStringLiteral("Storno"));
        });
        trigger(QLatin1String(command));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); })) << command << ": no choice offered";
        EXPECT_FALSE(asked.isEmpty()) << command;
        EXPECT_EQ(pcUseky->tabText(pcUseky->currentIndex()), QStringLiteral("Konstrukce")) << command;
    }
}

// On a 1600 pixel screen the verdict of a compartment's constructions and
// closures is in sight beside the rooms, every caption before it whole.
TEST_F(ConstructionCommands, TheVerdictIsInSightOnTheCompartmentsConstructionsPage)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    TStrankaKonstrukce *stranka = showCompartmentConstructions(w);
    ASSERT_NE(stranka, nullptr);
    settleLayouts();
    const int verdikt = tKonstrukceTable::ColumnOf(QStringLiteral("Vyhodnoceni"));
    for (TKonstrukceGrid *g : {stranka->grMaterial, stranka->grUzavery}) {
        SCOPED_TRACE(g->objectName().toStdString());
        QHeaderView *h = g->View->horizontalHeader();
        ASSERT_FALSE(h->isSectionHidden(verdikt));
        const auto konec = [&] { return h->sectionViewportPosition(verdikt) + h->sectionSize(verdikt); };
        EXPECT_TRUE(waitFor([&] { return konec() <= g->View->viewport()->width(); }, 3000))
            << "the verdict ends at " << konec() << " of " << g->View->viewport()->width();
        for (int v = 0; v <= h->visualIndex(verdikt); ++v) {
            const int c = h->logicalIndex(v);
            if (h->isSectionHidden(c))
                continue;
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c))
                << g->View->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    }
}

} // namespace
