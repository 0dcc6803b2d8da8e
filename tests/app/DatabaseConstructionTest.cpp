// A construction the user creates in the database window is stored, shown in
// the window's grid, picked into a compartment, evaluated against the
// required resistance and printed in the report's constructions table.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DbGrid.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "StrankaKonstrukce.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using DatabaseConstruction = ProgramTest;

TEST_F(DatabaseConstruction, NewConstructionIsShownPickedEvaluatedAndReported)
{
    ASSERT_TRUE(startProgram());
    const QString nazev = QStringLiteral("Stěna Porotherm zkušební 300");
    QStringList radky;
    bool ulozeno = false;

    // The database window; in it "Nová konstrukce", filled and finished.
    onModal([&](QWidget *window) {
        auto *db = qobject_cast<T_MainDB *>(window);
        ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
        ASSERT_TRUE(db->acNewKonstrukce->isEnabled()) << "\"Nová konstrukce\" is disabled";
        db->acNewKonstrukce->trigger();
        waitFor([&] { return modalsDone(); }, 5000);
        // The grid shows a finished construction once it has read it again.
        waitFor([&] { return !gridRows(db->cxGrid1->View()).filter(nazev).isEmpty(); }, 10000);
        radky = gridRows(db->cxGrid1->View());
        db->reject();
    });
    onModal([&](QWidget *dialog) {
        auto *rec = qobject_cast<T_EditRec *>(dialog);
        ASSERT_NE(rec, nullptr) << "not the construction dialog: " << dialog->metaObject()->className();
        TfrEditDB *f = rec->Frame();
        typeInto(f->edNazev, nazev);
        typeInto(f->edOdolnost, QStringLiteral("60"));
        // The type first: choosing it puts its own uses in the use box.
        ASSERT_GT(f->edKratkyPopis->count(), 2) << "no construction types to choose from";
        choose(f->edKratkyPopis, f->edKratkyPopis->itemText(f->edKratkyPopis->count() - 1));
        typeInto(f->edLzePouzitPro, QStringLiteral("02.1.b"));
        EXPECT_EQ(f->edLzePouzitPro->text(), QStringLiteral("02.1.b"));
        ASSERT_TRUE(f->acOK->isEnabled()) << "\"Hotovo\" stays disabled for a filled construction";
        f->acOK->trigger();
        ulozeno = true;
    });
    trigger(QStringLiteral("acEditDB"));
    ASSERT_TRUE(modalsDone());
    EXPECT_TRUE(ulozeno);
    ASSERT_EQ(radky.filter(nazev).size(), 1) << "the new construction is not in the grid; rows: "
                                             << radky.mid(0, 5).join(u'\n').toStdString();

    // Picked into the office compartment: "Přidat konstrukci z databáze",
    // the use (fire walls above ground), then the construction itself.
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    TStrankaKonstrukce *stranka = showCompartmentConstructions(w);
    ASSERT_NE(stranka, nullptr) << "no constructions page in the compartment";
    onModal([](QWidget *tabulky) { chooseUse(tabulky, QStringLiteral("02.1.b")); });
    onModal([nazev](QWidget *window) {
        auto *db = qobject_cast<T_MainDB *>(window);
        ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
        waitFor([&] { return clickRow(db->cxGrid1->View(), nazev); }, 5000);
        ASSERT_TRUE(clickRow(db->cxGrid1->View(), nazev, true)) << "the new construction is not offered: "
                                                          << gridRows(db->cxGrid1->View()).mid(0, 5).join(u'\n').toStdString();
        pressButton(db, QStringLiteral("OK"));
    });
    stranka->Tlacitko(0, 17)->trigger();
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000))
        << "\"Z databáze\" of the compartment's constructions offered no choice of use or construction";
    waitRecalculation();

    // Evaluated in the compartment's grid: the required resistance of its
    // degree of fire safety (fire walls above ground, 02.1.b, in SPB II:
    // 30 minutes and more), the declared 60 minutes and the verdict.
    const QStringList vybrane = gridRows(stranka->grMaterial->View);
    ASSERT_EQ(vybrane.filter(nazev).size(), 1) << vybrane.join(u'\n').toStdString();
    const QStringList bunky = vybrane.filter(nazev).first().split(u'|');
    const QString pozadovana = QStringLiteral("30+");
    for (const QString &cell : {QStringLiteral("II"), pozadovana, QStringLiteral("60"), QStringLiteral("vyhovuje")})
        EXPECT_TRUE(bunky.contains(cell)) << cell.toStdString() << " not in " << bunky.join(u'|').toStdString();
    EXPECT_TRUE(w->rZmena());

    // The report's constructions table holds the same row.
    const QString zprava = generateReport(w);
    // The chapter itself, after its line in the contents.
    const qsizetype kapitola = zprava.lastIndexOf(QStringLiteral("Stavební konstrukce a požární uzávěry"));
    ASSERT_GE(kapitola, 0);
    const QString tabulka = zprava.mid(kapitola, 3000);
    EXPECT_TRUE(tabulka.contains(QStringLiteral("Požadovaná odolnost"))) << tabulka.toStdString();
    // The row: the construction, its use, the required and the declared
    // resistance and the verdict, as the grid has them.
    const qsizetype radek = tabulka.indexOf(nazev);
    ASSERT_GE(radek, 0) << tabulka.toStdString();
    const QStringList bunkyZpravy = tabulka.mid(radek).split(u'\n');
    ASSERT_GE(bunkyZpravy.size(), 6) << tabulka.toStdString();
    EXPECT_TRUE(bunkyZpravy.mid(1, 5).contains(pozadovana)) << bunkyZpravy.mid(0, 6).join(u'|').toStdString();
    EXPECT_TRUE(bunkyZpravy.mid(1, 5).contains(QStringLiteral("60"))) << bunkyZpravy.mid(0, 6).join(u'|').toStdString();
    EXPECT_TRUE(bunkyZpravy.mid(1, 5).contains(QStringLiteral("vyhovuje"))) << bunkyZpravy.mid(0, 6).join(u'|').toStdString();
    EXPECT_FALSE(tabulka.contains(QStringLiteral("{$"))) << tabulka.toStdString();
}

} // namespace
