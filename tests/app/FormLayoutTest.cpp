// How the program's forms lay out what they show: the order of the new
// file's explanation and its list, a tool bar's name, radio groups in their
// columns, the room command of a compartment's room list and the record
// editor's fields that stay where they are.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RadioGroup.h"
#include "RecordEditorFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class FormLayout : public ProgramTest
{
};

// "Nový" through the wizard: its explanation ends with "Soubory vzorů se
// poté nabídnou v následujícím seznamu." and the list of patterns follows it.
TEST_F(FormLayout, TheNewFileWizardsListFollowsItsExplanation)
{
    ASSERT_TRUE(startProgram());
    onModal([](QWidget *wizard) {
        auto *vzor = wizard->findChild<QComboBox *>(QStringLiteral("cbVzor"));
        ASSERT_NE(vzor, nullptr);
        QLabel *vysvetleni = nullptr;
        for (QLabel *l : wizard->findChildren<QLabel *>())
            if (l->isVisible() && l->text().contains(QStringLiteral("v následujícím seznamu")))
                vysvetleni = l;
        ASSERT_NE(vysvetleni, nullptr) << textsOf(wizard).toStdString();
        EXPECT_GE(vzor->mapTo(wizard, QPoint()).y(), vysvetleni->mapTo(wizard, QPoint(0, vysvetleni->height())).y())
            << "the list stands above the text that says it follows";
        // Closed by its key: the page offers only "Hotovo".
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
}

// The tool bar of the drag targets, as the tool bars' menu names it.
TEST_F(FormLayout, TheDragTargetsToolBarIsNamedPresunoutDo)
{
    ASSERT_TRUE(startProgram());
    QStringList nazvy;
    for (QToolBar *bar : mainWindow()->findChildren<QToolBar *>())
        nazvy << bar->toggleViewAction()->text();
    EXPECT_TRUE(nazvy.contains(QStringLiteral("Přesunout do..."))) << nazvy.join(u'|').toStdString();
    EXPECT_FALSE(nazvy.contains(QStringLiteral("Přesunou do..."))) << nazvy.join(u'|').toStdString();
}

// The radio groups the compartment's page lays in two columns: the
// warehouse type of ČSN 73 0845 and the construction material.
TEST_F(FormLayout, TheWarehouseTypeAndTheMaterialStandInTwoColumns)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("report/hala_sklad_garaz.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    ASSERT_TRUE(useky->item(0)->text().trimmed().startsWith(QStringLiteral("Sklad")));
    QApplication::setActiveWindow(w->window());
    QTest::mouseClick(useky->viewport(), Qt::LeftButton, {}, useky->visualItemRect(useky->item(0)).center());
    waitRecalculation();
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Požární riziko"));
    settleLayouts();
    for (const char *name : {"Skupina45", "MaterialU"}) {
        auto *g = control<TRadioGroup>(w, QLatin1String(name));
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->isVisible()) << name;
        QSet<int> sloupce, radky;
        const QList<QRadioButton *> buttons = g->findChildren<QRadioButton *>();
        ASSERT_EQ(buttons.size(), 4) << name;
        for (QRadioButton *b : buttons) {
            sloupce.insert(b->x());
            radky.insert(b->y());
        }
        EXPECT_EQ(sloupce.size(), 2) << name;
        EXPECT_EQ(radky.size(), 2) << name;
        // Filled top to bottom: the second item under the first.
        EXPECT_EQ(buttons[0]->x(), buttons[1]->x()) << name;
        EXPECT_LT(buttons[0]->y(), buttons[1]->y()) << name;
    }
}

// "Upravit místnosti..." of a compartment's room list is there for the
// room chosen in it; with the rooms on the compartment's page it takes the
// user to the room's inputs there.
TEST_F(FormLayout, EditRoomsIsOfferedForTheChosenRoom)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *rooms = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(rooms, nullptr);
    ASSERT_GT(rooms->count(), 0);
    QApplication::setActiveWindow(w->window());
    QTest::mouseClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(0)).center());
    waitRecalculation();
    QAction *upravit = w->findChild<QAction *>(QStringLiteral("mnUpravitMistnosti"));
    ASSERT_NE(upravit, nullptr);
    bool enabled = false;
    onModal([&](QWidget *popup) {
        enabled = upravit->isEnabled();
        chooseMenuItem(popup, QStringLiteral("Upravit místnosti..."));
    });
    // The compartment's room list's own menu (the project's room list has
    // one of the same name).
    auto *menu = qobject_cast<QMenu *>(upravit->parent());
    ASSERT_NE(menu, nullptr);
    menu->popup(rooms->viewport()->mapToGlobal(rooms->visualItemRect(rooms->item(0)).center()));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    EXPECT_TRUE(enabled) << "\"Upravit místnosti...\" is grey with a room chosen";
    QWidget *plocha = control(w, QStringLiteral("PlochaM"));
    ASSERT_NE(plocha, nullptr);
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == plocha; }, 3000))
        << "the focus is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
}

// "Nová konstrukce" of the database window: while the record lacks what it
// needs, a line says so above the fields; when it is complete the line
// goes, and the fields stay where the user's next click is aimed.
TEST_F(FormLayout, TheNewConstructionsFieldsStayWhenTheMissingLineGoes)
{
    ASSERT_TRUE(startProgram());
    answerDatabaseWithNewConstruction();
    onModal([this](QWidget *dialog) {
        // The dialog goes whatever is found, or it would wait for ever; what
        // was typed is given up when it asks.
        const auto storno = qScopeGuard([this, dialog] {
            answerMessage(QStringLiteral("Opravdu chcete tyto úpravy zahodit?"), QStringLiteral("Ano"));
            if (auto *d = qobject_cast<QDialog *>(dialog))
                d->reject();
        });
        auto *rec = qobject_cast<T_EditRec *>(dialog);
        ASSERT_NE(rec, nullptr) << "not the construction dialog: " << dialog->metaObject()->className();
        TfrEditDB *f = rec->Frame();
        typeInto(f->edNazev, QStringLiteral("Příčka zkušební"));
        typeInto(f->edOdolnost, QStringLiteral("60"));
        settleLayouts();
        ASSERT_TRUE(f->lbMissing->isVisible());
        const int y = f->pnFields->mapTo(rec, QPoint()).y();
        choose(f->edKratkyPopis, QStringLiteral("stěna"));
        settleLayouts();
        ASSERT_FALSE(f->lbMissing->isVisible()) << f->lbMissing->text().toStdString();
        EXPECT_EQ(f->pnFields->mapTo(rec, QPoint()).y(), y) << "the fields moved when the line went";
    });
    trigger(QStringLiteral("acEditDB"));
    EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
}

} // namespace
