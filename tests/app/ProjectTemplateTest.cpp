// Each project keeps the report template chosen for it: the main window's
// template list follows the project in front, and a project opened again
// comes with its own.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

const QString kOffice = QStringLiteral("Velodan Office");
const QString kStrucna = QStringLiteral("Stručná zpráva");

class ProjectTemplate : public ProgramTest
{
protected:
    // Brings W to the front by a click on its title bar, as the user does.
    void bringToFront(T_MainVyp *w)
    {
        ASSERT_NE(w, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 6));
        QTest::qWait(50);
        if (activeProject() != w) {
            // Where the title bar is not where the click went, the work area's
            // own activation does what the click would.
            mainWindow()->ClientArea->setActiveSubWindow(sub);
            QTest::qWait(50);
        }
        ASSERT_EQ(activeProject(), w);
    }
    QString shownTemplate() const { return mainWindow()->edTemplate->currentText(); }
};

TEST_F(ProjectTemplate, EachProjectKeepsItsTemplateWhenSwitchedAndReopened)
{
    ASSERT_TRUE(startProgram());
    // A second template beside the shipped one, taken into the list by
    // "Aktualizovat".
    const QString sablony = mainWindow()->TemplateDir();
    ASSERT_TRUE(QFile::copy(QDir(sablony).filePath(kOffice + QStringLiteral(".vdt")),
                            QDir(sablony).filePath(kStrucna + QStringLiteral(".vdt"))));
    trigger(QStringLiteral("acRefreshTemplate"));
    ASSERT_GE(mainWindow()->edTemplate->findText(kStrucna), 0);

    const QString vypocty = dataFile(QStringLiteral("Výpočty"), {});
    const QString kancelar = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), vypocty, QStringLiteral("kancelar.vdn"));
    const QString sklad = copyFixture(QStringLiteral("vdcalc/04/sklad.vdn"), vypocty, QStringLiteral("sklad.vdn"));
    ASSERT_FALSE(kancelar.isEmpty());
    ASSERT_FALSE(sklad.isEmpty());

    // The offices with the second template, the warehouse with the shipped
    // one: each a choice the user made while its window was in front.
    T_MainVyp *a = openProject(kancelar);
    ASSERT_NE(a, nullptr);
    choose(mainWindow()->edTemplate, kStrucna);
    EXPECT_TRUE(a->rZmena()) << "another template is a change of the project";
    T_MainVyp *b = openProject(sklad);
    ASSERT_NE(b, nullptr);
    choose(mainWindow()->edTemplate, kOffice);
    EXPECT_TRUE(b->rZmena()) << "another template is a change of the project";

    // Switching windows: the list shows the template of the one in front.
    for (int round = 0; round < 2; ++round) {
        bringToFront(a);
        EXPECT_EQ(shownTemplate(), kStrucna) << "round " << round;
        EXPECT_EQ(a->TemplateName(), kStrucna);
        bringToFront(b);
        EXPECT_EQ(shownTemplate(), kOffice) << "round " << round;
        EXPECT_EQ(b->TemplateName(), kOffice);
    }

    // Saved, closed and opened again, in the other order.
    bringToFront(a);
    saveProject();
    bringToFront(b);
    saveProject();
    closeProject();
    closeProject();
    ASSERT_TRUE(mainWindow()->ProjectWindows().isEmpty());
    b = openProject(sklad);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(shownTemplate(), kOffice);
    a = openProject(kancelar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(shownTemplate(), kStrucna);
    bringToFront(b);
    EXPECT_EQ(shownTemplate(), kOffice);
    bringToFront(a);
    EXPECT_EQ(shownTemplate(), kStrucna);
    EXPECT_FALSE(a->rZmena());
    EXPECT_FALSE(b->rZmena());

    // The program started anew opens the projects with theirs too.
    endProgram();
    ASSERT_TRUE(startProgram());
    // (the list starts with the shipped template; the offices bring theirs).
    a = openProject(kancelar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(shownTemplate(), kStrucna);
}

} // namespace
