// The main window's constructions commands as a user meets them on any page
// of a compartment: whatever the choice, the compartment's constructions page
// is in front afterwards, where the rows are.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QTabWidget>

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

} // namespace
