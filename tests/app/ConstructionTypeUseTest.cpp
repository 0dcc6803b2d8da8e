// A construction takes the uses of its type when the user creates it in the
// database window; a fire wall is offered where the requirement tables ask
// for fire walls ("Požární stěny a stropy").

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DbGrid.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "StrankaKonstrukce.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class ConstructionTypeUse : public ProgramTest
{
protected:
    // "Nová konstrukce" of the database window: Name, the type Type and a
    // resistance, the uses left as the type gives them. The uses shown.
    QString createConstruction(const QString &name, const QString &type)
    {
        QString uses;
        answerDatabaseWithNewConstruction();
        onModal([&](QWidget *dialog) {
            auto *rec = qobject_cast<T_EditRec *>(dialog);
            ASSERT_NE(rec, nullptr) << "not the construction dialog: " << dialog->metaObject()->className();
            TfrEditDB *f = rec->Frame();
            typeInto(f->edNazev, name);
            typeInto(f->edOdolnost, QStringLiteral("90"));
            choose(f->edKratkyPopis, type);
            uses = f->edLzePouzitPro->text();
            ASSERT_TRUE(f->acOK->isEnabled()) << "\"Hotovo\" stays disabled; uses: " << uses.toStdString();
            f->acOK->trigger();
        });
        trigger(QStringLiteral("acEditDB"));
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
        return uses;
    }

    // "Přidat konstrukci z databáze" of the office compartment's
    // constructions (Grid 0) or closures (Grid 1) with the use Use chosen in
    // the use tables: the rows the database window offers, once Expected is
    // among them (or time is up).
    QStringList offeredFor(int grid, const QString &use, const QString &expected)
    {
        QStringList offered;
        T_MainVyp *w = openOfficeExample();
        EXPECT_NE(w, nullptr);
        if (!w)
            return offered;
        TStrankaKonstrukce *stranka = showCompartmentConstructions(w);
        EXPECT_NE(stranka, nullptr) << "no constructions page in the compartment";
        if (!stranka)
            return offered;
        onModal([use](QWidget *tabulky) { chooseUse(tabulky, use); });
        onModal([&](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
            waitFor([&] { return !gridRows(db->cxGrid1->View()).filter(expected).isEmpty(); }, 5000);
            offered = gridRows(db->cxGrid1->View());
            db->reject();
        });
        stranka->Tlacitko(grid, 17)->trigger();
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
        return offered;
    }
};

TEST_F(ConstructionTypeUse, AFireWallIsOfferedForFireWallsAboveGround)
{
    ASSERT_TRUE(startProgram());
    const QString stena = QStringLiteral("Požární stěna zkušební 200");
    const QString uses = createConstruction(stena, QStringLiteral("stěna protipožární"));
    EXPECT_TRUE(uses.contains(QStringLiteral("02.1.b"))) << "the type's uses: " << uses.toStdString();
    EXPECT_TRUE(uses.contains(QStringLiteral("04.1.b"))) << "the type's uses: " << uses.toStdString();

    // "Přidat konstrukci z databáze" of the office compartment, the use
    // 02.1.b: the fire wall is among the offered constructions.
    const QStringList offered = offeredFor(0, QStringLiteral("02.1.b"), stena);
    EXPECT_EQ(offered.filter(stena).size(), 1) << "offered for 02.1.b: " << offered.join(u'\n').toStdString();
}

// A fire door is offered for the closures of openings in fire walls above
// ground (02.2.b), with the database window's restriction by use on.
TEST_F(ConstructionTypeUse, AFireDoorIsOfferedForClosuresInFireWalls)
{
    ASSERT_TRUE(startProgram());
    const QString dvere = QStringLiteral("Požární dveře zkušební EW 30");
    const QString uses = createConstruction(dvere, QStringLiteral("požární uzávěr"));
    for (const char *use : {"02.2.a", "02.2.b", "02.2.c", "04.2.b"})
        EXPECT_TRUE(uses.contains(QLatin1String(use))) << use << " not among the type's uses: " << uses.toStdString();
    const QStringList offered = offeredFor(1, QStringLiteral("02.2.b"), dvere);
    EXPECT_EQ(offered.filter(dvere).size(), 1) << "offered for 02.2.b: " << offered.join(u'\n').toStdString();
}

} // namespace
