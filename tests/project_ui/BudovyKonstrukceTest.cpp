// What the buildings and the list commands of a project window do to its
// constructions and closures, the grids' stored layouts, and the list
// commands that reach the project window's own work.

#include "Budovy.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "HromadnePrejmenovani.h"
#include "IniFiles.h"
#include "KonstrukceOkna.h"
#include "ProjectPages.h"
#include "ProjektOknoTest.h"
#include "StrankaKonstrukce.h"
#include "Vypocet.h"
#include "items/Budova.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// vdcalc/projekt.vdn: the compartments "Kanceláře" and "Sklad".
const QString kKancelare = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
const QString kSklad = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");

// The project's pages with the buildings on "Informace o stavbě" and the
// constructions on the page "Konstrukce".
class ProjektoveOkno : public ProjektOknoTest
{
protected:
    void SetUp() override
    {
        ProjektOknoTest::SetUp();
        TDialogPrompt::instance().Input = [this](const QString &, const QString &, QString &name) {
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
    }

    void otevri(const std::function<void(ProjektOknoHost &)> &uprav = {})
    {
        open(QStringLiteral("vdcalc/projekt.vdn"), {}, [&](ProjektOknoHost &h, QVBoxLayout *l) {
            h.stavba = new QWidget;
            l->addWidget(h.stavba);
            pcStavba = new QTabWidget;
            l->addWidget(pcStavba);
            h.pcStavba = pcStavba;
            if (uprav)
                uprav(h);
        });
    }
    void zavri()
    {
        p.reset();
        delete root;
        root = nullptr;
    }
    void vyber(const QString &guid)
    {
        for (int i = 0; i < p->lbUsekyBox().Count(); ++i)
            if (p->lbUsekyBox().Object(i)->GUID() == guid)
                p->lbUsekyBox().SetItemIndex(i);
        p->lbUsekyClick();
    }
    // "stavba s více objekty" with a second building, which becomes current.
    tBudova *druhaBudova(const QString &name)
    {
        TBudovy *b = p->Budovy();
        b->TypVypoctu->setCurrentIndex(1);
        b->TypVypoctuClick();
        b->Pridat(name);
        return b->aBudova();
    }
    tKonstrukceProjektu &k() { return p->Konstrukce().Konstrukce(); }
    int radek(bool dvere, const QString &pu)
    {
        tKonstrukceTable &t = k().Tabulka(dvere);
        const int r = t.Append();
        t.SetValue(r, "FullNazev", pu);
        t.SetValue(r, "PU", pu);
        // A sample row's building is the sample one, as the database window puts it.
        if (pu == kVzor)
            t.SetValue(r, "Objekt", kVzor);
        t.Post();
        return r;
    }
    QString objekt(bool dvere, int row) { return k().Tabulka(dvere).Value(row, "Objekt").toString(); }

    QTabWidget *pcStavba = nullptr;
    QStringList names;
};

} // namespace

TEST_F(ProjektoveOkno, AssigningACompartmentToABuildingMovesItsConstructionRows)
{
    otevri();
    const QString prvni = p->Budovy()->Seznam().first()->GUID();
    struct Row { bool dvere; QString pu; int row = -1; };
    QList<Row> rows{{false, kSklad}, {true, kSklad}, {false, kKancelare}, {true, kVzor}};
    for (Row &r : rows)
        r.row = radek(r.dvere, r.pu);
    for (const Row &r : rows)
        ASSERT_EQ(objekt(r.dvere, r.row), r.pu == kVzor ? kVzor : prvni) << r.pu.toStdString();
    tBudova *pristavba = druhaBudova(QStringLiteral("Přístavba"));
    vyber(kSklad);
    const int predtim = zmeny;

    // As the user does it: a press on the compartment's title offers the
    // buildings, the compartment's own one checked.
    QTest::mousePress(p->pnNUseku, Qt::LeftButton);
    QMenu *menu = p->Budovy()->pmBudovy;
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger();
    menu->hide();

    EXPECT_EQ(p->Useky()->UsekByGUID(kSklad)->Budova(), pristavba);
    for (const Row &r : rows)
        EXPECT_EQ(objekt(r.dvere, r.row), r.pu == kSklad ? pristavba->GUID() : r.pu == kVzor ? kVzor : prvni)
            << r.pu.toStdString() << (r.dvere ? " closure" : " construction");
    EXPECT_GT(zmeny, predtim);

    // Removing the building gives the compartment to the first one, and its
    // rows with it: the report finds a building's rows by "Objekt".
    p->Budovy()->Odstranit();
    EXPECT_EQ(p->Useky()->UsekByGUID(kSklad)->Budova(), p->Budovy()->Seznam().first());
    for (const Row &r : rows)
        EXPECT_EQ(objekt(r.dvere, r.row), r.pu == kVzor ? kVzor : prvni) << r.pu.toStdString();
}

TEST_F(ProjektoveOkno, ANewCompartmentBelongsToTheCurrentBuilding)
{
    otevri();
    tBudova *garaz = druhaBudova(QStringLiteral("Garáž"));
    names << QStringLiteral("Dílna");
    p->NewUsek(2);
    tUsek *u = p->Useky()->AktUsek();
    ASSERT_EQ(u->Name, QStringLiteral("Dílna"));
    EXPECT_EQ(u->Budova(), garaz);
    EXPECT_EQ(data.ReadString(u->Section(), QStringLiteral("Budova"), QString()), garaz->GUID());
    // Its constructions are the building's too.
    const int r = radek(false, u->GUID());
    EXPECT_EQ(objekt(false, r), garaz->GUID());

    // With the first building current, the next one goes there.
    p->Budovy()->BudovyChange(0);
    names << QStringLiteral("Kotelna");
    p->NewUsek(2);
    EXPECT_EQ(p->Useky()->AktUsek()->Budova(), p->Budovy()->Seznam().first());
}

TEST_F(ProjektoveOkno, GridLayoutsAreKeptInTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    InitConfig(dir.path() + QStringLiteral("/program.ini"));
    struct Done { ~Done() { DoneConfig(); } } done;

    otevri();
    vyber(kKancelare);
    TStrankaKonstrukce *all = p->Konstrukce().StrankaAll();
    TStrankaKonstrukce *page = p->Konstrukce().Stranka(2);
    ASSERT_TRUE(all && page);
    const int nazev = tKonstrukceTable::ColumnOf(QStringLiteral("FullNazev"));
    const int poznamka = tKonstrukceTable::ColumnOf(QStringLiteral("Poznamka"));
    const int spb = tKonstrukceTable::ColumnOf(QStringLiteral("TabSPB"));
    // Each grid changed its own way: a column hidden, one shown, one moved,
    // one narrowed.
    QHeaderView *hAll = all->grMaterial->View->horizontalHeader();
    QHeaderView *hPage = page->grUzavery->View->horizontalHeader();
    hAll->setSectionHidden(nazev, true);
    hAll->resizeSection(spb, 33);
    hPage->setSectionHidden(poznamka, false);
    hPage->moveSection(hPage->visualIndex(spb), 0);
    zavri();

    otevri();
    vyber(kKancelare);
    all = p->Konstrukce().StrankaAll();
    page = p->Konstrukce().Stranka(2);
    hAll = all->grMaterial->View->horizontalHeader();
    hPage = page->grUzavery->View->horizontalHeader();
    EXPECT_TRUE(hAll->isSectionHidden(nazev));
    EXPECT_EQ(hAll->sectionSize(spb), 33);
    EXPECT_FALSE(hPage->isSectionHidden(poznamka));
    EXPECT_EQ(hPage->logicalIndex(0), spb);
    // The other grids kept their defaults: the keys are per grid and window.
    EXPECT_FALSE(page->grMaterial->View->horizontalHeader()->isSectionHidden(nazev));
    EXPECT_TRUE(all->grUzavery->View->horizontalHeader()->isSectionHidden(poznamka));
    for (const char *key : {"Material", "Uzavery", "Material_T_Vypocet02", "Uzavery_T_Vypocet02"})
        EXPECT_TRUE(gSettingsIni->ValueExists(QStringLiteral("Grids"), QLatin1String(key))) << key;

    // A stored value that is no layout is ignored.
    gSettingsIni->WriteString(QStringLiteral("Grids"), QStringLiteral("Material"), QStringLiteral("00FF"));
    zavri();
    gSettingsIni->WriteString(QStringLiteral("Grids"), QStringLiteral("Material"), QStringLiteral("00FF"));
    otevri();
    EXPECT_FALSE(p->Konstrukce().StrankaAll()->grMaterial->View->horizontalHeader()->isSectionHidden(nazev));
}

TEST_F(ProjektoveOkno, PrintingFromAListPrintsTheWholeObject)
{
    int tisky = 0;
    otevri([&](ProjektOknoHost &h) { h.tiskObjektu = [&] { ++tisky; }; });
    EXPECT_TRUE(p->RunCommand(16, p->lbUseky));
    EXPECT_TRUE(p->RunCommand(16, p->lbMistnosti));
    EXPECT_EQ(tisky, 2);
    // Not a list of the project: the main window prints as usual.
    QLabel other;
    EXPECT_FALSE(p->RunCommand(16, &other));
    EXPECT_EQ(tisky, 2);

    // Without a results page to print into, the command is not the lists'.
    otevri();
    EXPECT_FALSE(p->RunCommand(16, p->lbUseky));
}

TEST_F(ProjektoveOkno, ACompartmentMadeFromARoomTakesTheRoomAndTheConstructions)
{
    const QString kancelar2 = QStringLiteral("{A0000000-0000-4000-8000-000000000002}");
    otevri();
    const int stena = radek(false, kKancelare);
    for (int i = 0; i < p->lbMistnostiBox().Count(); ++i)
        if (p->lbMistnostiBox().Object(i)->GUID() == kancelar2)
            p->lbMistnostiBox().SetItemIndex(i);
    p->lbMistnostiClick();
    ASSERT_EQ(p->Mistnosti()->AktMistnost()->GUID(), kancelar2);
    const int pocet = p->Useky()->Count();
    names << QStringLiteral("Kancelář 2 samostatně");

    p->NovyUsekSMistnosti();

    ASSERT_EQ(p->Useky()->Count(), pocet + 1);
    tUsek *novy = p->Useky()->AktUsek();
    ASSERT_EQ(novy->Name, QStringLiteral("Kancelář 2 samostatně"));
    EXPECT_EQ(novy->Norma, 2);
    auto jmena = [](tUsek *u) {
        QStringList r;
        for (const tLine &l : u->MojeMistnosti())
            r << l.obj->Name;
        return r;
    };
    EXPECT_EQ(jmena(novy), QStringList{QStringLiteral("Kancelář 2")});
    EXPECT_EQ(jmena(p->Useky()->UsekByGUID(kKancelare)), QStringList{QStringLiteral("Kancelář 1")});
    // The room is no longer the representative of a floor of the old one.
    EXPECT_EQ(data.ReadInteger(p->Mistnosti()->NajdiPodleGUID(kancelar2)->Section(), QStringLiteral("PodlUsekM"), 0), 1);
    // The copy of the compartment has the original's constructions; the
    // original keeps its own.
    ASSERT_EQ(k().tbKonstrukce.RowsOfPU(novy->GUID()).size(), 1);
    EXPECT_EQ(k().tbKonstrukce.RowsOfPU(kKancelare), QList<int>{stena});
}

TEST_F(ProjektoveOkno, CompartmentLinesNameTheirBuildingWhileThereAreSeveral)
{
    otevri();
    vyber(kSklad);
    auto radky = [this] {
        QStringList r;
        for (int i = 0; i < p->lbUseky->count(); ++i)
            r << p->lbUseky->item(i)->text().trimmed();
        return r;
    };
    ASSERT_TRUE(radky().contains(QStringLiteral("Sklad")));
    TBudovy *b = p->Budovy();
    b->TypVypoctu->setCurrentIndex(1);
    b->TypVypoctuClick();
    EXPECT_TRUE(radky().contains(QStringLiteral("Hlavní budova: Sklad"))) << radky().join(u'|').toStdString();
    EXPECT_EQ(p->pnNUseku->text().trimmed(), QStringLiteral("Hlavní budova: Sklad"));

    // Renaming, assigning and removing a building each rename the lines.
    b->Pridat(QStringLiteral("Hala"));
    b->BudovyChange(0);
    b->Prejmenovat(QStringLiteral("Administrativa"));
    EXPECT_TRUE(radky().contains(QStringLiteral("Administrativa: Kanceláře")));
    b->PriradUsek(1);
    EXPECT_TRUE(radky().contains(QStringLiteral("Hala: Sklad")));
    b->BudovyChange(1);
    b->Odstranit();
    EXPECT_TRUE(radky().contains(QStringLiteral("Administrativa: Sklad")));

    // One building: the plain names again.
    b->TypVypoctu->setCurrentIndex(0);
    b->TypVypoctuClick();
    EXPECT_TRUE(radky().contains(QStringLiteral("Sklad")));
    EXPECT_EQ(p->pnNUseku->text().trimmed(), QStringLiteral("Sklad"));
}

TEST_F(ProjektoveOkno, ClipboardKeysOnAListCopyAndPasteItsItems)
{
    otevri();
    vyber(kSklad);
    QApplication::clipboard()->clear();
    p->lbUseky->setFocus();
    QTest::keyClick(p->lbUseky, Qt::Key_C, Qt::ControlModifier);
    // The items, not the line's text.
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Velodan: SeznamID=00000002"))) << text.left(60).toStdString();
    const int pocet = p->Useky()->Count();
    names << QStringLiteral("Sklad B");
    QTest::keyClick(p->lbUseky, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(p->Useky()->Count(), pocet + 1);
    EXPECT_EQ(p->Useky()->AktUsek()->Name, QStringLiteral("Sklad B"));
    EXPECT_NE(p->Useky()->AktUsek()->GUID(), kSklad);
    // Cut copies and leaves the item.
    QApplication::clipboard()->clear();
    QTest::keyClick(p->lbUseky, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Velodan: SeznamID=")));
    EXPECT_EQ(p->Useky()->Count(), pocet + 1);
}

// The building's numbers keep their two decimals also on a page filled before
// any calculation window has switched the edits' default format: a height of
// 12,75 typed into a new project's building stays 12,75.
TEST_F(ProjektoveOkno, BuildingNumbersKeepTheirDecimalsBeforeAnyCalculationWindow)
{
    otevri();
    const QChar predtim = gEditFormatLetter;
    gEditFormatLetter = u'g';
    struct Zpet { QChar c; ~Zpet() { gEditFormatLetter = c; } } zpet{predtim};
    for (const char *jmeno : {"H", "PVyp"}) {
        auto *e = root->findChild<TEditN *>(QLatin1String(jmeno));
        ASSERT_NE(e, nullptr) << jmeno;
        e->SetFloat(12.75);
        EXPECT_EQ(e->text(), QStringLiteral("12,75")) << jmeno;
        e->SetFloat(9.5);
        EXPECT_EQ(e->text(), QStringLiteral("9,50")) << jmeno;
    }
}

TEST_F(ProjektoveOkno, BulkRenameShowsALongNewNameWhole)
{
    otevri();
    T_RenamePU d(&p->lbUsekyBox());
    d.resize(651, 495);
    d.show();
    QCoreApplication::processEvents();
    const QString dlouhe = QStringLiteral("Sklad a dílna v přízemí budovy");
    names << dlouhe;
    d.PrejmenujPolozku(1);
    d.edPrefix->setText(QStringLiteral("N 1.{PU} *"));
    d.Oznac(1);
    d.bt1->click();
    QCoreApplication::processEvents();
    for (int i = 0; i < d.chklst->count(); ++i) {
        QListWidgetItem *it = d.chklst->item(i);
        // The line is as wide as its text (and the check box), not the width
        // of the first name.
        EXPECT_GE(d.chklst->visualItemRect(it).width(), d.chklst->fontMetrics().horizontalAdvance(it->text()))
            << it->text().toStdString();
    }
    EXPECT_EQ(d.chklst->item(1)->text(), QStringLiteral("N 1.1 dílna v přízemí budovy"));
}
