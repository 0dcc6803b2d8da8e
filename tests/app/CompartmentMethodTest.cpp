// The compartment's calculation methods as the started program offers them:
// "Metoda2" on the compartment's title, and the hidden "Metoda3" that takes
// its place, each kept through the calculation, the save and the reopening.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "ProjectWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

namespace {

const QString kKancelar = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

class CompartmentMethod : public ProgramTest
{
protected:
    // The checks of the title's popup as it opens: method 2, method 3.
    static std::pair<bool, bool> shownMethods(T_MainVyp *w)
    {
        auto *menu = w->findChild<QMenu *>(QStringLiteral("mnMetoda2"));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return {false, false};
        emit menu->aboutToShow();
        return {w->findChild<QAction *>(QStringLiteral("acMetoda21"))->isChecked(),
                w->findChild<QAction *>(QStringLiteral("acMetoda31"))->isChecked()};
    }
};

TEST_F(CompartmentMethod, TheHiddenMethodThreeReplacesMethodTwoAndIsKept)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openOfficeExample(&file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));

    // Method 2 is chosen as the user does: the title's popup.
    auto *title = control<QLabel>(w, QStringLiteral("pnNUseku"));
    ASSERT_NE(title, nullptr);
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Metoda2")); });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), title->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(title, &click);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    waitRecalculation();
    EXPECT_EQ(shownMethods(w), std::make_pair(true, false));

    // The hidden action switches method 3 on, which turns method 2 off, and
    // the calculation it starts leaves both as they are.
    auto *metoda3 = w->findChild<QAction *>(QStringLiteral("acMetoda31"));
    ASSERT_NE(metoda3, nullptr);
    EXPECT_FALSE(metoda3->isVisible());
    w->Document().SetZmena(false);
    metoda3->trigger();
    EXPECT_TRUE(w->rZmena());
    waitRecalculation();
    EXPECT_EQ(shownMethods(w), std::make_pair(false, true));

    saveProject();
    tDataFile saved = tDataFile::CreateFromFile(file);
    EXPECT_TRUE(saved.ReadBool(kKancelar, QStringLiteral("<Metoda3>"), false));
    EXPECT_FALSE(saved.ReadBool(kKancelar, QStringLiteral("<Metoda2>"), true));
    w = reopenProject(file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    waitRecalculation();
    EXPECT_EQ(shownMethods(w), std::make_pair(false, true));

    // Triggered again, it is off and the compartment computes the usual way.
    w->findChild<QAction *>(QStringLiteral("acMetoda31"))->trigger();
    waitRecalculation();
    EXPECT_EQ(shownMethods(w), std::make_pair(false, false));
}

} // namespace
