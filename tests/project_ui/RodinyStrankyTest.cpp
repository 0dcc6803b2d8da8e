// What each standard family adds to the escape-route and distance pages, and
// the print descriptors of the routes, distances and smoke venting.
#include "ProjektOknoTest.h"

#include "ControlBinding.h"
#include "EditNew.h"
#include "StrankyVypoctu.h"
#include "Vypocet02.h"
#include "Vypocet04.h"
#include "markup/Tisk.h"
#include "items/Seznam.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QTabWidget>

namespace {

// Section of the compartment in the fixtures, under which its computed values lie. The Tau e test
// writes its inputs here and reads the result back from the same place.
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// Keeps the order of the descriptors, because the tests compare the order of the columns as well
// as their names. A null list gives an empty result and so fails the comparison instead of
// crashing.
QStringList jmena(const tPrintObjects *po)
{
    QStringList r;
    for (int i = 0; po && i < po->Count(); ++i)
        r << po->Names(i);
    return r;
}

QString hodnota(const tPrintObjects *po, const QString &name, tPol *pol)
{
    // A descriptor that is not in the list gives "(chybí)", not an empty string: several columns
    // are expected to print nothing, and the two cases must not look alike.
    const int i = po ? po->IndexOf(name) : -1;
    if (i < 0)
        return QStringLiteral("(chybí)");
    // The callback's own text, before the protocol words it.
    const tPrintObj *o = po->Items(i);
    return o->cPrint ? o->cPrint(pol) : o->Value(pol, QString());
}

// Drives the pages through the list boxes by number. As the tests use them, 3 is the list of route
// variants and 4 the routes in it, 6 the distance variants and 7 the distances in them. The outer
// list has to be selected before the inner one.
class StrankyRodin : public ProjektOknoTest
{
protected:
    TStrankyVypoctu &s() { return *v()->Stranky(); }
    void klik(int id, int i)
    {
        // Setting the index alone only marks the row; Vyber() then makes it the current item, as
        // the tests need before they use Akt() or the controls of the page.
        s().lb(id)->SetItemIndex(i);
        s().Vyber(id);
    }
    // Asks whether the control itself was hidden. isVisible() would be false for every control
    // here, because most tests never show the window.
    bool shown(const char *name) { return !ctl(name)->isHidden(); }
    bool tab(const char *page)
    {
        // A page of a tab widget is also hidden when another tab is in front, so the test asks for
        // the visibility of the tab and not of the page.
        auto *pc = ctl<QTabWidget>("pcCestyExt");
        return pc->isTabVisible(pc->indexOf(ctl(page)));
    }
};

} // namespace

// --- escape routes ------------------------------------------------------------------------

TEST_F(StrankyRodin, CapacityChangeOffersTheAssemblySpaceReductionOnlyWithCsn730831)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(3, 0);
    auto *zmena = ctl<QComboBox>("ZmenitO25");
    auto *csn31 = ctl<QCheckBox>("CSN31");
    // Switched on and then off, so that the box really changes whatever the fixture holds. Setting
    // a state it already has would emit no signal, and the list would not be rebuilt.
    csn31->setChecked(true);
    csn31->setChecked(false);
    EXPECT_EQ(zmena->count(), 3);
    EXPECT_FALSE(ctl("ShromProst")->isEnabled());
    csn31->setChecked(true);
    // Stops the test here if the fourth entry is missing, since the next check reads the item at
    // index 3.
    ASSERT_EQ(zmena->count(), 4);
    EXPECT_EQ(zmena->itemText(3), QStringLiteral("snížení Vu/3 (čl.5.3.5.1b)"));
    EXPECT_TRUE(ctl("ShromProst")->isEnabled());
    // A kept choice survives, the removed one falls back to "beze změny".
    zmena->setCurrentIndex(2);
    // Each switch changes the number of entries, 4 to 3 and back to 4. Index 2 exists in both
    // lists and must stay chosen, while index 3 exists only in the longer one.
    csn31->setChecked(false);
    csn31->setChecked(true);
    EXPECT_EQ(zmena->currentIndex(), 2);
    zmena->setCurrentIndex(3);
    csn31->setChecked(false);
    EXPECT_EQ(zmena->count(), 3);
    EXPECT_EQ(zmena->currentText(), QStringLiteral("beze změny"));
}

// One route type of one family: the controls that must be shown, those that must be hidden, and
// whether the gallery and prolongation tabs are offered. Controls that matter to neither list are
// left unchecked.
struct CaseCesty
{
    const char *fixture;
    int typ;
    QStringList shown, hidden;
    bool pavlace, prodlouzeni;
};

TEST_F(StrankyRodin, RouteInputsOfEachFamilyFollowTheRouteType)
{
    // The types differ within a family as well. In family 02 type 0 offers the prolongation tab
    // and the capacity change, while type 3 offers neither; in family 04 types 0 and 1 share their
    // inputs and type 4 hides them.
    const QList<CaseCesty> cases{
        {"vdcalc/02/cesty_odstupy.vdn", 0, {"ZmenitO25", "TypPavlace"}, {}, false, true},
        {"vdcalc/02/cesty_odstupy.vdn", 3, {}, {"ZmenitO25"}, false, false},
        {"vdcalc/04/cesty_odstupy.vdn", 0, {"Zrychleni", "PlochaNaOs"}, {"SkupinaProvozu", "TypPavlace"}, false, false},
        {"vdcalc/04/cesty_odstupy.vdn", 1, {"Zrychleni", "PlochaNaOs"}, {"SkupinaProvozu", "TypPavlace"}, false, false},
        {"vdcalc/04/cesty_odstupy.vdn", 4, {}, {"Zrychleni", "PlochaNaOs", "SkupinaProvozu"}, false, false},
    };
    for (const CaseCesty &c : cases) {
        // Every case gets a new window, so no visibility left by the previous type or family can
        // satisfy the checks.
        open(QLatin1String(c.fixture));
        klik(3, 0);
        v()->SetVariantaC(c.typ);
        for (const QString &n : c.shown)
            EXPECT_TRUE(shown(n.toLatin1())) << c.fixture << " " << c.typ << " " << qPrintable(n);
        for (const QString &n : c.hidden)
            EXPECT_FALSE(shown(n.toLatin1())) << c.fixture << " " << c.typ << " " << qPrintable(n);
        EXPECT_EQ(tab("tsPavlace"), c.pavlace) << c.fixture << " " << c.typ;
        EXPECT_EQ(tab("tsProdlouzeni"), c.prodlouzeni) << c.fixture << " " << c.typ;
    }
}

TEST_F(StrankyRodin, ProlongationAfterCExcludesDAndEnablesTheNeighbour)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(3, 0);
    auto *c = ctl<QCheckBox>("ProdlouzeniC");
    auto *d = ctl<QCheckBox>("ProdlouzeniD");
    // The box is switched on and off to reach a known state with C off, whatever was stored. Only
    // then is D checked, so that the later change of C has something to undo.
    c->setChecked(true);
    c->setChecked(false);
    d->setChecked(true);
    EXPECT_FALSE(ctl("SousedniUsek")->isEnabled());
    EXPECT_FALSE(ctl("NeSousedniRiziko")->isEnabled());
    // One click has two effects to verify: D is unchecked, and the two inputs for the neighbouring
    // compartment, disabled a moment ago, become available.
    c->setChecked(true);
    EXPECT_FALSE(d->isChecked());
    EXPECT_TRUE(ctl("SousedniUsek")->isEnabled());
    EXPECT_TRUE(ctl("NeSousedniRiziko")->isEnabled());
}

// --- separation distances -------------------------------------------------------------------

TEST_F(StrankyRodin, FireLoadOfADistanceFromTheCompartmentIsNeitherEditedNorStored)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // The click handler belongs to the class of family 02, so the window's calculation is cast to
    // it. The assertion catches a fixture opened with the other family.
    auto *w = qobject_cast<T_Vypocet02 *>(v());
    ASSERT_NE(w, nullptr);
    klik(6, 0);
    auto *box = ctl<QCheckBox>("PvypC");
    auto *pvyp = ctl<TEditN>("Pvyp");
    // Goes through true, false and true again, so both directions of the switch are tried. A field
    // taken from the compartment is read-only and has a negative tag, which keeps it from being
    // stored; an entered one is editable.
    for (const bool zVypoctu : {true, false, true}) {
        box->setChecked(zVypoctu);
        w->PvypCClick(false, nullptr);
        EXPECT_EQ(pvyp->isReadOnly(), zVypoctu);
        EXPECT_EQ(ControlTag(pvyp) < 0, zVypoctu);
    }
    // The heat-flux page's fire load gives the total heat flux.
    ctl<QCheckBox>("zadanoIzcela")->setChecked(false);
    ctl<QCheckBox>("_PvypC")->setChecked(false);
    // With true the handler works on the underscored pair of controls on the heat-flux page
    // instead of the first pair. Both boxes are cleared beforehand, so the fire load there is
    // typed in and its tag must be 0.
    w->PvypCClick(true, nullptr);
    EXPECT_FALSE(ctl<TEditN>("_Pvyp")->isReadOnly());
    EXPECT_EQ(ControlTag(ctl("_Pvyp")), 0);
}

// The compartment's two computed times, whether local load applies, and what must follow: whether
// the choice box is offered and which value is shown.
struct CaseTau
{
    bool mistni;
    double taue, tauem;
    bool seznam;
    double ukazano;
};

TEST_F(StrankyRodin, TauEOfTheCompartmentIsShownAndStoredForTheDistances)
{
    // Without local load the compartment's Taue is shown, 20, even though Tauem is 35. With it the
    // larger of the two wins: 35 out of 20 and 35, but 40 out of 40 and 35. The third case rules
    // out simply taking Tauem.
    const QList<CaseTau> cases{
        {false, 20, 35, false, 20},
        {true, 20, 35, true, 35},
        {true, 40, 35, true, 40},
    };
    for (const CaseTau &c : cases) {
        open(QStringLiteral("vdcalc/04/cesty_odstupy.vdn"));
        auto *w = qobject_cast<T_Vypocet04 *>(v());
        ASSERT_NE(w, nullptr);
        klik(6, 0);
        // The inputs are written straight into the compartment's data in place of a calculation,
        // and have to be there before TauCClick() reads them.
        data.WriteBool(kUsek, QStringLiteral("*MistniZatizeni*"), c.mistni);
        data.WriteFloat(kUsek, QStringLiteral("*Taue*"), c.taue);
        data.WriteFloat(kUsek, QStringLiteral("*Tauem*"), c.tauem);
        // Clears any choice left in the box, so that the value checked below is the one the
        // handler picks by itself.
        ctl<QComboBox>("tauEx")->setCurrentIndex(-1);
        ctl<QCheckBox>("TauC")->setChecked(true);
        w->TauCClick(QString(), nullptr);
        EXPECT_TRUE(ctl<TEditN>("TauE")->isReadOnly());
        EXPECT_LT(ControlTag(ctl("TauE")), 0);
        EXPECT_EQ(shown("tauEx"), c.seznam) << c.taue << " " << c.tauem;
        EXPECT_DOUBLE_EQ(ctl<TEditN>("TauE")->GetFloat(), c.ukazano);
        // The value goes to two places: the field on the page and the compartment's own
        // "TauEproOdstup". The default -1 exposes a value that was never written.
        EXPECT_DOUBLE_EQ(data.ReadFloat(kUsek, QStringLiteral("TauEproOdstup"), -1), c.ukazano);
        // Entered by hand: editable, stored with the distance, no choice.
        ctl<QCheckBox>("TauC")->setChecked(false);
        EXPECT_FALSE(ctl<TEditN>("TauE")->isReadOnly());
        EXPECT_EQ(ControlTag(ctl("TauE")), 0);
        EXPECT_FALSE(shown("tauEx"));
    }
}

TEST_F(StrankyRodin, FreeStoragePanelServesBothStorageAndTechnicalEquipment)
{
    open(QStringLiteral("vdcalc/04/cesty_odstupy.vdn"));
    klik(6, 0);
    // There is one panel for both purposes, moved between the pages as the purpose changes: 5 puts
    // it on the equipment page, 4 on the storage page. Its ancestor therefore tells which page
    // holds it at the moment.
    v()->SetVariantaO(5);
    EXPECT_TRUE(ctl("tsTechZar")->isAncestorOf(ctl("pnSklad")));
    EXPECT_EQ(ctl<QTabWidget>("pcOdstupy")->currentWidget(), ctl("tsTechZar"));
    v()->SetVariantaO(4);
    EXPECT_TRUE(ctl("tsSklad")->isAncestorOf(ctl("pnSklad")));
    // On either page its inputs are the distance's own.
    for (const int ucel : {5, 4}) {
        v()->SetVariantaO(ucel);
        ctl<TEditN>("HU1")->SetFloat(ucel + 0.5);
        s().Akt(7)->Write();
        EXPECT_DOUBLE_EQ(data.ReadFloat(s().Akt(7)->Section(), QStringLiteral("HU1"), 0), ucel + 0.5) << ucel;
    }
    // The freely stored substances' Tau e typed in is the distance's own.
    ctl<QCheckBox>("TauCS")->setChecked(true);
    EXPECT_TRUE(ctl<TEditN>("TauES")->isReadOnly());
    ctl<QCheckBox>("TauCS")->setChecked(false);
    EXPECT_FALSE(ctl<TEditN>("TauES")->isReadOnly());
    EXPECT_EQ(ControlTag(ctl("TauES")), 0);
}

// --- print descriptors -------------------------------------------------------------------------

TEST_F(StrankyRodin, DescriptorsOfRoutesDistancesAndVentingInTheirOrder)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // Both families are asked for over the same open project, whichever the fixture was made for.
    // Their descriptors can then be compared side by side: the route list is the same, while the
    // section list differs in the limit it prints and in where "UnikPo" stands.
    T_Vypocet *v02 = p->AktVypocet(2);
    T_Vypocet *v04 = p->AktVypocet(4);
    const QStringList cesta{"NameC", "PocetOsob", "ZpusobUniku", "ProvedeniUseku"};
    EXPECT_EQ(jmena(v02->PrintCesta()), cesta);
    EXPECT_EQ(jmena(v04->PrintCesta()), cesta);
    EXPECT_EQ(jmena(v02->PrintUsekCesty()),
              QStringList({"NameUC", "SklonSchodu", "DelkaCesty", "SirkaCesty", "*MaxDelka*", "UnikPo", "*MinSirka*",
                           "*tu*", "*te*", "*Vyhovuje*"}));
    EXPECT_EQ(jmena(v04->PrintUsekCesty()),
              QStringList({"NameUC", "SklonSchodu", "DelkaCesty", "SirkaCesty", "*Tumax*", "*MinSirka*", "*Tu*", "*te*",
                           "UnikPo", "*Vyhovuje*"}));
    const QStringList odstup{"NameO", "Výška", "Délka", "ZcelaOPlocha", "ProcPloch", "PozZatizeni", "IntTT", "Odstup d",
                             "Odstup ds"};
    EXPECT_EQ(jmena(v02->PrintOdstup()), odstup);
    EXPECT_EQ(jmena(v04->PrintOdstup()), odstup);
    EXPECT_EQ(jmena(v02->PrintVetrani()),
              QStringList({"NameKU", "HCKU", "Dcku", "Z", "HschCKU", "Sklapky", "Cprivod", "kCz", "kCv", "TypObjektu",
                           "SkupinaRizika", "MaxVyskaSkl", "SkupinaUzivani", "din_DobaRozvoje", "din_RychlostPozaru", "-",
                           "<Alfa>", "<Sodvod>", "<Sprivod>", "<SodvodKor>", "<SprivodKor>", "<PocKlapek>"}));
    EXPECT_EQ(jmena(v04->PrintPlochaKu()), QStringList({"NameSKU", "LCKU", "SCKU"}));
    // The groups of the smoke compartment are named by the rows they sit in.
    const tPrintObjects *ku = v02->PrintVetrani();
    EXPECT_EQ(ku->Items(ku->IndexOf(QStringLiteral("SkupinaRizika")))->LongPopis, QStringLiteral("Skupina rizika"));
    EXPECT_EQ(ku->Items(ku->IndexOf(QStringLiteral("SkupinaUzivani")))->LongPopis, QStringLiteral("Skupina užívání"));
    // Units and column heads of the bound and the computed columns.
    const tPrintObjects *uc = v02->PrintUsekCesty();
    const tPrintObj *delka = uc->Items(uc->IndexOf(QStringLiteral("DelkaCesty")));
    EXPECT_EQ(delka->ShortPopis, QStringLiteral("Skut.|délka"));
    // The expected unit goes through the same substitution as the descriptor's own, so the check
    // holds whatever characters that substitution puts in.
    EXPECT_EQ(delka->Rozmer, ApplyPrintSubst(QStringLiteral("[m]")));
    const tPrintObj *tu = uc->Items(uc->IndexOf(QStringLiteral("*tu*")));
    EXPECT_EQ(tu->Tab, T_Vypocet::kPrintTab - 1);
    EXPECT_TRUE(JeVNormach(tu->ProNormy, 33));
    EXPECT_FALSE(JeVNormach(v04->PrintOdstup()->Items(0)->ProNormy, 2));
    // The items take the window's lists.
    klik(3, 0);
    klik(4, 0);
    // Compares pointers, not contents: the item must refer to the very list the calculation
    // returns. Both lists have to be selected first, or there is no current route to ask.
    EXPECT_EQ(s().Akt(4)->PrintObjects, v02->PrintCesta());
}

TEST_F(StrankyRodin, RouteNamesTellTheProlongationsAndTheGallery)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(3, 0);
    klik(4, 0);
    tPol *cesta = s().Akt(4);
    ASSERT_NE(cesta, nullptr);
    const tPrintObjects *po = v()->PrintCesta();
    struct Case
    {
        QStringList prodlouzeni;
        int pavlac;
        bool aZVypoctu;
        QString nazev;
    };
    // Each name starts with the route's own. Prolongations A and C add "a, c" in lower case after
    // the article; gallery type 1 adds "(pavlač)". The value a=0,70 appears only in the last case,
    // where it is entered and not calculated, although 0.7 is written in every case.
    const QList<Case> cases{
        {{}, 0, true, cesta->Name},
        {{"A", "C"}, 0, true, cesta->Name + QStringLiteral("\r\rProdlouženo dle čl. 9.10.3 a, c.")},
        {{"A", "B", "C", "D"}, 0, true, cesta->Name + QStringLiteral("\r\rProdlouženo dle čl. 9.10.3 a, b, c, d.")},
        {{}, 1, true, cesta->Name + QStringLiteral(" (pavlač)")},
        {{}, 2, false, cesta->Name + QStringLiteral(" (pavlač, a=0,70)")},
    };
    for (const Case &c : cases) {
        // All four flags are written in every pass, also as false, because the same route is
        // reused and a flag from the case before would otherwise lengthen the name.
        for (const char *p : {"A", "B", "C", "D"})
            cesta->WriteBool(QStringLiteral("Prodlouzeni") + QLatin1String(p), c.prodlouzeni.contains(QLatin1String(p)));
        cesta->WriteInteger(QStringLiteral("TypPavlace"), c.pavlac);
        cesta->WriteBool(QStringLiteral("AzVypoctu"), c.aZVypoctu);
        cesta->WriteFloat(QStringLiteral("A"), 0.7);
        EXPECT_EQ(hodnota(po, QStringLiteral("NameC"), cesta), c.nazev);
    }
    // The other family knows no galleries.
    EXPECT_EQ(hodnota(p->AktVypocet(4)->PrintCesta(), QStringLiteral("NameC"), cesta), cesta->Name);
    // The three counts are joined by slashes in this order, and three different numbers make a
    // swapped pair visible.
    cesta->WriteInteger(QStringLiteral("PocOsobSamPoh"), 30);
    cesta->WriteInteger(QStringLiteral("PocOsobOmPoh"), 2);
    cesta->WriteInteger(QStringLiteral("PocOsobNepoh"), 1);
    EXPECT_EQ(hodnota(po, QStringLiteral("PocetOsob"), cesta), QStringLiteral("30/2/1"));
}

TEST_F(StrankyRodin, DistanceColumnsByPurpose)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(6, 0);
    klik(7, 0);
    auto *o = qobject_cast<tOdstup *>(s().Akt(7));
    ASSERT_NE(o, nullptr);
    // The purpose belongs to the variant, the areas and the fire load to the distance under it.
    // The descriptors are called with the distance and must find the purpose through its variant.
    tPol *var = s().Akt(6);
    const tPrintObjects *po = v()->PrintOdstup();
    struct Case
    {
        int ucel;
        double spo, sp;
        QString procenta, zatizeni;
    };
    // For purpose 0, 3 of 10 is 30 %, printed as 40 with the real share in brackets, while 5 of 10
    // prints plain 50,00. A total area of 0 gives an empty share, not a division by zero. Purpose
    // 1 prints the load of 40 as 30,00, and purpose 2 prints neither column.
    const QList<Case> cases{
        {0, 3, 10, QStringLiteral("40 (30,00)"), QStringLiteral("40,00")},
        {0, 5, 10, QStringLiteral("50,00"), QStringLiteral("40,00")},
        {0, 5, 0, QString(), QStringLiteral("40,00")},
        {1, 5, 10, QStringLiteral("50,00"), QStringLiteral("30,00")},
        {2, 5, 10, QString(), QString()},
    };
    for (const Case &c : cases) {
        var->WriteInteger(QStringLiteral("OdstupPro"), c.ucel);
        o->WriteFloat(QStringLiteral("spo"), c.spo);
        o->WriteFloat(QStringLiteral("sp"), c.sp);
        o->WriteFloat(QStringLiteral("pv"), 40);
        EXPECT_EQ(hodnota(po, QStringLiteral("ProcPloch"), o), c.procenta) << c.ucel << " " << c.spo << " " << c.sp;
        EXPECT_EQ(hodnota(po, QStringLiteral("PozZatizeni"), o), c.zatizeni) << c.ucel;
    }
    // The distance of a fall prints its height and no length.
    o->WriteStr(QStringLiteral("Pad"), QStringLiteral("7,5"));
    EXPECT_EQ(hodnota(po, QStringLiteral("Výška"), o), QStringLiteral("7,50"));
    EXPECT_EQ(hodnota(po, QStringLiteral("Délka"), o), QString());
}

// The freely stored substances' inputs sit beside a splitter on both pages
// they serve: the width the user gives them on one page holds on the other,
// the project file keeps it, and a stored width comes back as the panel's
// share of the page.
TEST_F(StrankyRodin, FreeStorageInputsKeepTheWidthTheUserGivesThem)
{
    const QString kKlic = QStringLiteral("T_Vypocet04.pnSklad");
    open(QStringLiteral("vdcalc/04/cesty_odstupy.vdn"),
         [&](tDataFile &d) { d.WriteInteger(QStringLiteral("\\Desktop\\"), kKlic, 260); });
    // Unlike the other tests this one needs real sizes, and a splitter lays out its children only
    // in a shown window. The distances page must be in front as well, or the panel never becomes
    // visible.
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    ctl<QTabWidget>("pcUseky")->setCurrentIndex(T_Vypocet::kOdstupy);
    klik(6, 0);
    v()->SetVariantaO(4);
    QWidget *pn = ctl("pnSklad");
    QTRY_VERIFY(pn->isVisible() && pn->width() > 100);
    auto *split = qobject_cast<QSplitter *>(pn->parentWidget());
    ASSERT_TRUE(split) << "the free-storage inputs are in no splitter";
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    EXPECT_TRUE(ctl("tsSklad")->isAncestorOf(split));
    // A tolerance of 26 is a tenth of 260: the width is restored as a share of the page, so it
    // need not come back to the pixel.
    QTRY_VERIFY(qAbs(pn->width() - 260) <= 26);

    // The user widens the inputs; the equipment page shows them as wide.
    const QList<int> sizes = split->sizes();
    // Takes 60 pixels from the neighbour and gives them to the inputs, leaving the sum unchanged.
    // From about 260 the panel grows to about 320, well over the limit checked next.
    split->setSizes({sizes[0] + 60, sizes[1] - 60});
    const int sirka = pn->width();
    EXPECT_GT(sirka, 300);
    v()->SetVariantaO(5);
    // The parent is asked for again because the change of purpose has moved the panel into the
    // other page's splitter. The old pointer still refers to the storage page.
    auto *split5 = qobject_cast<QSplitter *>(pn->parentWidget());
    ASSERT_TRUE(split5);
    EXPECT_NE(split5, split);
    EXPECT_TRUE(ctl("tsTechZar")->isAncestorOf(split5));
    QTRY_VERIFY(pn->isVisible());
    QTRY_COMPARE(pn->width(), sirka);
    // The width reaches the project data with WriteData(). The value expected is the width
    // measured after the change, not the 260 the test began with.
    p->WriteData();
    EXPECT_EQ(data.ReadInteger(QStringLiteral("\\Desktop\\"), kKlic, -1), sirka);
}
