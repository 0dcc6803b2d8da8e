// The calculation windows of the two standard families: their inputs, the
// standard switch, the coefficient flows and the print descriptors.
#include "ProjektOknoTest.h"
#include "ControlBinding.h"
#include "PanelHost.h"
#include "ShowDialog.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "Koeficienty.h"
#include "Ini.h"
#include "PrintOptions.h"
#include "SettingsHive.h"
#include "RichDocument.h"
#include "ProjectPages.h"
#include "RadioGroup.h"
#include "ShowDialog.h"
#include "TestMain.h"
#include "Vypocet02.h"
#include "Vypocet04.h"
#include "csn0804/Objekty04.h"
#include "items/Budova.h"
#include "items/ModelStartup.h"
#include "items/Seznam.h"
#include "markup/Tisk.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Sections of the room and the compartment in the data file. Both fixtures use these same ids, so
// the tests can share the constants.
const QString kRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// Clicks the i-th button as a user would, so clicked is emitted, even when that button is already
// checked. The index follows the order of the child buttons, and the assertion ends this helper,
// not the calling test.
void klik(TRadioGroup *g, int i)
{
    const QList<QRadioButton *> b = g->findChildren<QRadioButton *>();
    ASSERT_LT(i, b.size());
    b.at(i)->click();
}

// Tells whether a key is stored at all. The odd default keeps a key stored with an empty value
// apart from a missing one, which an empty default would not do.
bool ma(tDataFile &d, const QString &section, const QString &key)
{
    return d.ReadString(section, key, QStringLiteral("\x01")) != QStringLiteral("\x01");
}

// The names in list order, so that a comparison catches a moved descriptor as well as a missing or
// added one.
QStringList jmena(const tPrintObjects &po)
{
    QStringList r;
    for (int i = 0; i < po.Count(); ++i)
        r << po.Names(i);
    return r;
}

// Returns null for an unknown name; the pointer belongs to the list and must not outlive it.
const tPrintObj *popis(const tPrintObjects &po, const QString &name)
{
    const int i = po.IndexOf(name);
    return i < 0 ? nullptr : po.Items(i);
}

class Rodina : public ProjektOknoTest
{
protected:
    // The change callback edits the data file of the fixture, and the tests rely on the window
    // starting from those values. The window is asked for once here and kept in okno.
    void open(const QString &fixture, const std::function<void(tDataFile &)> &change = {})
    {
        ProjektOknoTest::open(fixture, change);
        okno = p->Vypocet();
    }

    // The window of the selected compartment (asking the project window
    // again would set its code again).
    T_Vypocet *v() { return okno; }
    template<class T = QWidget> T *ctl(const char *name) { return v()->Ctl<T>(QLatin1String(name)); }
    // Asks for the control's own hidden flag instead of isVisible(), which is also false when a
    // parent is hidden or the window was never shown. A control that is not found counts as not
    // shown.
    bool shown(const char *name) { return ctl(name) && !ctl(name)->isHidden(); }

    // A QPointer turns null by itself when the window is destroyed, so it cannot dangle after a
    // project is closed.
    QPointer<T_Vypocet> okno;
};

} // namespace

// --- the standard switch -----------------------------------------------------------------

TEST_F(Rodina, Code0802ShowsTheGroupPanelOfItsStandard)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    struct Case
    {
        int code;
        bool pn33, pn35;
    };
    // Code 33 returns at the end to show that a panel hidden by the other codes comes back. Code
    // 342 brings up pn34 while pn33 and pn35 stay hidden.
    for (const Case &c : {Case{33, true, false}, Case{35, false, true}, Case{2, false, false}, Case{342, false, false},
                          Case{33, true, false}}) {
        v()->SetNorma(c.code);
        EXPECT_EQ(shown("pn33"), c.pn33) << c.code;
        EXPECT_EQ(shown("pn35"), c.pn35) << c.code;
        EXPECT_EQ(shown("pn34"), c.code == 342) << c.code;
    }
    // A code outside the family leaves the panels as they are.
    v()->SetNorma(7);
    EXPECT_TRUE(shown("pn33"));
    // The health-care panel shows the options of its checked group only.
    v()->SetNorma(35);
    EXPECT_TRUE(shown("SamObjektAZ1"));
    EXPECT_FALSE(shown("VyssiPodlaziAZ2"));
    EXPECT_FALSE(shown("UrceniLZ2"));
    // Moving the check from one group to another must both show the new options, with their label,
    // and hide the old ones. Jesle then has no options of its own among those checked.
    ctl<QRadioButton>("LZ2")->click();
    EXPECT_TRUE(shown("UrceniLZ2"));
    EXPECT_TRUE(shown("lbUrceniLZ2"));
    EXPECT_FALSE(shown("SamObjektAZ1"));
    ctl<QRadioButton>("Jesle")->click();
    EXPECT_FALSE(shown("UrceniLZ2"));
    EXPECT_FALSE(shown("VyssiPodlaziLZ1"));
    // The residential groups: each shows its own options.
    v()->SetNorma(33);
    v()->UpdatePage(T_Vypocet::kRiziko);
    struct Skupina
    {
        const char *button;
        bool sklad, bunky, pu;
    };
    // OB1 comes last because it shows none of the options, so each step has to hide what the group
    // before it showed.
    for (const Skupina &c : {Skupina{"OB3", false, true, false}, Skupina{"OB2", true, false, false},
                             Skupina{"OB4", false, false, true}, Skupina{"OB1", false, false, false}}) {
        ctl<QRadioButton>(c.button)->click();
        EXPECT_EQ(shown("UsekProSklad"), c.sklad) << c.button;
        EXPECT_EQ(shown("OBdo20"), c.bunky) << c.button;
        EXPECT_EQ(shown("pnOBdo20"), c.bunky) << c.button;
        EXPECT_EQ(shown("PUobBunky"), c.pu) << c.button;
    }
    // "sklad" / "obytná buňka" only with cells of up to 20 persons.
    EXPECT_FALSE(ctl("pnOBdo20")->isEnabled());
    // OB1 is still checked, so OBdo20 is hidden here. QAbstractButton::click() needs an enabled
    // button, not a visible one, and the panel's enabled state can be followed while it is hidden.
    ctl<QCheckBox>("OBdo20")->click();
    EXPECT_TRUE(ctl("pnOBdo20")->isEnabled());
}

TEST_F(Rodina, Code0804ShowsGaragesOrWarehouses)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    struct Case
    {
        int code;
        bool garaze, sklad, p1p2;
    };
    // Code 45 opens and closes the list, so the garage controls must vanish again after 344. Code
    // 42 shows P1M and P2M with neither garage nor warehouse, which separates the two conditions.
    for (const Case &c : {Case{45, false, true, false}, Case{4, true, false, true}, Case{42, false, false, true},
                          Case{344, true, false, true}, Case{45, false, true, false}}) {
        v()->SetNorma(c.code);
        EXPECT_EQ(shown("Garaze"), c.garaze) << c.code;
        EXPECT_EQ(shown("pnGaraze"), c.garaze) << c.code;
        EXPECT_EQ(shown("pn45_1"), c.sklad) << c.code;
        EXPECT_EQ(shown("pn45_2"), c.sklad) << c.code;
        EXPECT_EQ(shown("K7_snizit_dle_6_3"), c.sklad) << c.code;
        EXPECT_EQ(shown("lb45"), c.sklad) << c.code;
        EXPECT_EQ(shown("P1M"), c.p1p2) << c.code;
        EXPECT_EQ(shown("P2M"), c.p1p2) << c.code;
        EXPECT_EQ(!root->findChild<QLabel *>(QStringLiteral("lbP1M"))->isHidden(), c.p1p2) << c.code;
        // With code 45, K7 is both read-only and disabled; leaving that code must undo both.
        EXPECT_EQ(ctl<TEditN>("K7")->isReadOnly(), c.sklad) << c.code;
        EXPECT_EQ(ctl("K7")->isEnabled(), !c.sklad) << c.code;
    }
    // The warehouse lines print for code 45 only.
    const tPrintObj *sk = popis(v()->PrintUsekList(), QStringLiteral("Skupina45"));
    ASSERT_NE(sk, nullptr);
    EXPECT_TRUE(JeVNormach(sk->ProNormy, 45));
    EXPECT_FALSE(JeVNormach(sk->ProNormy, 4));
}

TEST_F(Rodina, EachFamilyWritesItsOwnKeys)
{
    struct Case
    {
        const char *fixture;
        QStringList usek, mistnost, cizi;
    };
    // Three lists per family: keys the compartment must write, keys the room must write, and keys
    // of the other family that may appear in neither section.
    const QList<Case> cases{
        {"vdcalc/02/kancelar.vdn",
         {"Cu", "CzTab", "Criziko", "Czmensit", "Podzemi", "zHsu", "Hsu", "zPu", "Pu", "zAu", "zBu", "zSMu", "Srd", "Prd",
          "OB1", "OBdo20", "AZ1", "UrceniLZ2", "PocitatTu", "SnizitTeO40", "ZjednodusenyVypocet"},
         {"DodatkoveAsM", "ANM"},
         {"K4", "K7", "Garaze", "Hsc", "PolohaUseku"}},
        {"vdcalc/04/garaz.vdn",
         {"C", "CzTab", "K4", "K7", "K7_snizit_dle_6_3", "PolohaUseku", "SkupinaPV", "VznikVybuchu", "AproxSk",
          "VolnySklad", "Garaze", "SkupinaGarazi", "TypGarazi", "PocetStani", "VolneStojici", "Oddeleni", "Plyn",
          "Zakladac", "TypZakladace", "ZaklSamocinny", "zHsu", "Hsu", "SnizitTeO40", "Hsc", "Hsp", "Tuhe", "K3",
          "taue45", "Q45", "PlochaPU45", "Skupina45"},
         {"P1M", "P2M", "Obvod", "Pevne", "KP1M", "Kp1Default", "KP2M", "Kp2Default"},
         {"Cu", "Podzemi", "Srd", "OB1", "DodatkoveAsM"}},
    };
    for (const Case &c : cases) {
        open(QString::fromLatin1(c.fixture));
        tUsek *u = p->Useky()->AktUsek();
        ASSERT_NE(u, nullptr);
        // The keys are looked up in the data file, so the compartment and the room have to be
        // written out first.
        u->Write();
        p->Mistnosti()->rMistnost(0)->Write();
        for (const QString &k : c.usek)
            EXPECT_TRUE(ma(data, kUsek, k)) << c.fixture << " " << qPrintable(k);
        for (const QString &k : c.mistnost)
            EXPECT_TRUE(ma(data, kRoom, k)) << c.fixture << " " << qPrintable(k);
        for (const QString &k : c.cizi) {
            EXPECT_FALSE(ma(data, kUsek, k)) << c.fixture << " " << qPrintable(k);
            EXPECT_FALSE(ma(data, kRoom, k)) << c.fixture << " " << qPrintable(k);
        }
        // This test opens two projects in turn, so the first is taken down by hand. The project
        // window goes before root, and root is nulled so that it does not point at a deleted
        // widget when the next fixture opens.
        p.reset();
        delete root;
        root = nullptr;
    }
}

// --- the family house -------------------------------------------------------------------

TEST_F(Rodina, FamilyHouseIsEnteredByAreaAndFireLoadOnly)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [](tDataFile &d) {
        d.WriteInteger(kUsek, QStringLiteral("Norma"), 33);
        d.WriteInteger(kRoom, QStringLiteral("Norma"), 33);
        d.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
    });
    // The building has its own copy of the type, and its section name is known only from the
    // opened project. It is therefore written after open(), and UpdatePage() makes the window read
    // it.
    const QString budova = p->Projekt().Budovy().first()->Section();
    data.WriteInteger(budova, QStringLiteral("TypObjektuStavby"), 2);
    v()->UpdatePage(T_Vypocet::kRiziko);
    ASSERT_EQ(v()->Norma(), 33);
    auto *pc = ctl<QTabWidget>("pcUseky");
    auto *zv = ctl<QCheckBox>("ZjednodusenyVypocet");
    EXPECT_TRUE(shown("ZjednodusenyVypocet"));
    // A family house offers group OB1 only.
    EXPECT_FALSE(ctl("OB2")->isEnabled());
    // Being a family house does not hide the routes page yet; the click on the simplified
    // calculation does.
    EXPECT_TRUE(pc->isTabVisible(T_Vypocet::kCesty));
    zv->click();
    EXPECT_FALSE(pc->isTabVisible(T_Vypocet::kCesty));
    for (const char *n : {"gbKoefC", "Podzemi", "gbCelyUsek", "gb0873", "pnMistnostiU", "PocitatTu"})
        EXPECT_FALSE(shown(n)) << n;
    EXPECT_TRUE(shown("gbRD"));
    // The labels go with their inputs.
    EXPECT_TRUE(root->findChild<QLabel *>(QStringLiteral("lbHpu"))->isHidden());
    EXPECT_GT(zmeny, 0);
    // Another building type: no simplified calculation, the routes are back.
    data.WriteInteger(budova, QStringLiteral("TypObjektuStavby"), 0);
    v()->UpdatePage(T_Vypocet::kRiziko);
    // The box must be unchecked and not merely hidden, otherwise the simplified mode would stay on
    // with no control to turn it off.
    EXPECT_FALSE(zv->isChecked());
    EXPECT_FALSE(shown("ZjednodusenyVypocet"));
    EXPECT_TRUE(pc->isTabVisible(T_Vypocet::kCesty));
    EXPECT_TRUE(shown("gbKoefC"));
    EXPECT_FALSE(shown("gbRD"));
    EXPECT_TRUE(ctl("OB2")->isEnabled());
}

// VytvorRD() has to bring the window into the simplified state by itself, with no click on the
// box.
TEST_F(Rodina, NewFamilyHouseStartsSimplified)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [](tDataFile &d) {
        d.WriteInteger(kUsek, QStringLiteral("Norma"), 33);
        d.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
    });
    data.WriteInteger(p->Projekt().Budovy().first()->Section(), QStringLiteral("TypObjektuStavby"), 2);
    auto *w = qobject_cast<T_Vypocet02 *>(v());
    ASSERT_NE(w, nullptr);
    // Starts from the wrong group, so the check of OB1 below passes only if VytvorRD() really
    // moves the selection.
    ctl<QRadioButton>("OB2")->setChecked(true);
    w->VytvorRD();
    EXPECT_TRUE(ctl<QRadioButton>("OB1")->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>("RodDum")->isChecked());
    EXPECT_DOUBLE_EQ(ctl<TEditN>("Prd")->GetFloat(), 45);
    EXPECT_TRUE(ctl<QCheckBox>("ZjednodusenyVypocet")->isChecked());
    EXPECT_FALSE(ctl<QTabWidget>("pcUseky")->isTabVisible(T_Vypocet::kCesty));
}

// --- coefficient c ------------------------------------------------------------------------------

TEST_F(Rodina, CoefficientC02FromTheTableAndBackToTyping)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *w = qobject_cast<T_Vypocet02 *>(v());
    ASSERT_NE(w, nullptr);
    // The dialog's steps are handed over before the button handler runs, because the handler does
    // not return until the modal dialog is closed. The steps must therefore end by closing it.
    withModal<T_KoeficientC02>([](T_KoeficientC02 *d) {
        klik(d->Cx, 3);
        klik(d->c2t, 1);
        d->btOK->click();
    });
    w->CuBtnClick();
    auto *cz = ctl<QCheckBox>("CzTab");
    auto *cu = ctl<TEditN>("Cu");
    auto *tu = ctl<QCheckBox>("PocitatTu");
    EXPECT_TRUE(cz->isChecked());
    EXPECT_TRUE(cu->isReadOnly());
    // The stored number is the index of the clicked button, and the hint starts with the same
    // "C3". The default -9 differs from both a valid index and the -1 used for no table choice, so
    // a missing key cannot pass.
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("Cx"), -9), 3);
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("c2t"), -9), 1);
    EXPECT_TRUE(cu->Hint().startsWith(QStringLiteral("C3 - sprinklerové rychlé SHZ|"))) << qPrintable(cu->Hint());
    // Fast-response sprinklers count tu, and the binding leaves the box alone.
    EXPECT_TRUE(tu->isChecked());
    EXPECT_FALSE(tu->isEnabled());
    // The tag is -1 as long as the table choice drives tu, and it goes back to 0 once c is freed
    // below.
    EXPECT_EQ(ControlTag(tu), -1);
    // The description is kept with c and with "z tabulky".
    p->Useky()->AktUsek()->Write();
    EXPECT_TRUE(data.ReadString(kUsek, QStringLiteral("Hint Cu")).startsWith(QStringLiteral("C3 - sprinklerové rychlé SHZ")));
    EXPECT_TRUE(data.ReadString(kUsek, QStringLiteral("Hint CzTab")).startsWith(QStringLiteral("C3 - sprinklerové rychlé SHZ")));
    // The steps above may already have counted changes, so the click is measured against this
    // value and not against zero.
    const int predtim = zmeny;
    // Unticking drops the table choice: Cx becomes -1, c falls back to 1 and can be typed, and the
    // box itself is disabled.
    cz->click();
    EXPECT_GT(zmeny, predtim);
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("Cx"), -9), -1);
    EXPECT_DOUBLE_EQ(cu->GetFloat(), 1);
    EXPECT_FALSE(cu->isReadOnly());
    EXPECT_FALSE(cz->isEnabled());
    EXPECT_TRUE(tu->isEnabled());
    EXPECT_EQ(ControlTag(tu), 0);
    // Typed by hand, c is described so.
    cu->clear();
    // Keys are sent instead of calling setText(), because QLineEdit emits textEdited for typed
    // input and not for values set by the program. The decimal separator is a comma.
    QTest::keyClicks(cu, QStringLiteral("0,8"));
    EXPECT_TRUE(cu->Hint().startsWith(QStringLiteral("Zadaná hodnota c|")));
}

// An option is chosen before the cancel, so the test would notice a dialog that stores its choice
// at the click instead of at OK.
TEST_F(Rodina, CancelledCoefficientDialogChangesNothing)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *w = qobject_cast<T_Vypocet02 *>(v());
    withModal<T_KoeficientC02>([](T_KoeficientC02 *d) {
        klik(d->Cx, 0);
        d->btStorno->click();
    });
    const int predtim = zmeny;
    w->CuBtnClick();
    EXPECT_FALSE(ctl<QCheckBox>("CzTab")->isChecked());
    // The key must be missing altogether; a stored -1 would already be a change to the project.
    EXPECT_FALSE(ma(data, kUsek, QStringLiteral("Cx")));
    EXPECT_EQ(zmeny, predtim);
}

TEST_F(Rodina, SetCShowsCWithoutMarkingAChange)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *w = qobject_cast<T_Vypocet02 *>(v());
    ASSERT_NE(w, nullptr);
    // Showing a computed c must neither count as an edit nor start TimerVypoctu, or each finished
    // calculation could ask for the next one.
    w->SetC(0.65);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("Cu")->GetFloat(), 0.65);
    EXPECT_EQ(zmeny, 0);
    EXPECT_FALSE(p->TimerVypoctu.isActive());
    // From a worker the value reaches the window on its own thread.
    std::thread t([w] { w->SetC(0.5); });
    // This thread is blocked here, so SetC() in the worker may not wait for it: a blocking call
    // into the window's thread would never return.
    t.join();
    // The old value is still there because the worker's 0.5 waits in the event queue;
    // processEvents() delivers it.
    EXPECT_DOUBLE_EQ(ctl<TEditN>("Cu")->GetFloat(), 0.65);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(ctl<TEditN>("Cu")->GetFloat(), 0.5);
    EXPECT_EQ(zmeny, 0);
}

TEST_F(Rodina, CoefficientCOfTheTableIsShownAfterTheWorkerComputedIt)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [](tDataFile &d) {
        // The project is stored with c already taken from the table, so the window opens without
        // the dialog and c has to come from the calculation.
        d.WriteBool(kUsek, QStringLiteral("CzTab"), true);
        d.WriteInteger(kUsek, QStringLiteral("Cx"), 7);
        d.WriteInteger(kUsek, QStringLiteral("CSHZ"), 0);
    });
    // The spy is connected before the run starts, so the finishing signal cannot be missed.
    QSignalSpy spy(p.get(), &TProjektVypocty::VypocetHotov);
    p->RunVypocet();
    // wait() runs the event loop, which the worker needs for handing its c to the window. The 20
    // seconds are an upper limit, not a delay.
    ASSERT_TRUE(spy.wait(20000));
    // The worker's c is in the edit, and its results are in the project.
    const double c = ctl<TEditN>("Cu")->GetFloat();
    // c is 1 when no table value applies, so any other number shows that the worker's result has
    // arrived.
    EXPECT_NE(c, 1.0);
    EXPECT_FALSE(data.ReadString(kUsek, QStringLiteral("<S>"), QString()).isEmpty());
    EXPECT_EQ(zmeny, 0);
}

TEST_F(Rodina, CoefficientC04K4AndK7FromTheirDialogs)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    auto *w = qobject_cast<T_Vypocet04 *>(v());
    ASSERT_NE(w, nullptr);
    // Wall index 2 and floor index 3 together give 1.41. The wall index is then found in the data
    // under the name of its radio group.
    withModal<T_KoeficientK4>([](T_KoeficientK4 *d) {
        klik(d->rgTypSteny, 2);
        klik(d->rgTypPodlahyAStropu, 3);
        d->btOK->click();
    });
    w->K4BtnClick();
    EXPECT_DOUBLE_EQ(ctl<TEditN>("K4")->GetFloat(), 1.41);
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("rgTypSteny"), -1), 2);
    EXPECT_TRUE(ctl<TEditN>("K4")->Hint().startsWith(QStringLiteral(" Typ stěnových konstrukcí : [sendviče B]")));
    // Nothing is clicked but OK, so 1.8 comes from the state in which the dialog opens.
    withModal<T_KoeficientK7>([](T_KoeficientK7 *d) { d->btOK->click(); });
    w->K7BtnClick();
    EXPECT_DOUBLE_EQ(ctl<TEditN>("K7")->GetFloat(), 1.8);
    // Typed by hand, k4 is described so.
    ctl<TEditN>("K4")->clear();
    QTest::keyClicks(ctl<TEditN>("K4"), QStringLiteral("1"));
    EXPECT_TRUE(ctl<TEditN>("K4")->Hint().startsWith(QStringLiteral("Zadaná hodnota|")));

    withModal<T_KoeficientC04>([](T_KoeficientC04 *d) { d->btOK->click(); });
    w->CBtnClick();
    auto *c = ctl<TEditN>("C");
    EXPECT_TRUE(ctl<QCheckBox>("CzTab")->isChecked());
    EXPECT_TRUE(c->isReadOnly());
    // The fixture's brigade with EPS (c1 = 0,2 off c).
    EXPECT_NEAR(c->GetFloat(), w->Usek04()->VypoctiC(), 1e-9);
    // The comparison with VypoctiC() would also hold if both were 1; this line shows that the
    // dialog really lowered c.
    EXPECT_LT(c->GetFloat(), 1.0);
    EXPECT_TRUE(c->Hint().startsWith(QStringLiteral("Zásah požárních jednotek c1 + EPS(zásah do 7 min)|")))
        << qPrintable(c->Hint());
}

// --- the inputs of the ČSN 73 0804 family ---------------------------------------------------------

TEST_F(Rodina, GarageOptionsFollowItsType)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    struct Case
    {
        int typ;
        bool zakladac, hromadny;
        bool umisteni, oddeleni, pnZakladac, rezim;
    };
    // The first two cases have both stacker options set although the type does not show their
    // panels, so old choices must not bring panels up. For type 2, pnZakladac needs the checkbox,
    // and pnZaklRezim needs the second item of TypZakladace as well.
    for (const Case &c : {Case{0, true, true, false, false, false, false}, Case{1, true, true, true, false, false, false},
                          Case{2, false, false, true, true, false, false}, Case{2, true, false, true, true, true, false},
                          Case{2, true, true, true, true, true, true}}) {
        // The options are put in place first and the groups are clicked afterwards, so the
        // visibility is worked out from the complete combination.
        ctl<QCheckBox>("Zakladac")->setChecked(c.zakladac);
        ctl<TRadioGroup>("TypZakladace")->SetItemIndex(c.hromadny ? 1 : 0);
        klik(ctl<TRadioGroup>("TypGarazi"), c.typ);
        klik(ctl<TRadioGroup>("TypZakladace"), c.hromadny ? 1 : 0);
        EXPECT_EQ(shown("VolneStojici"), c.umisteni) << c.typ;
        EXPECT_EQ(shown("Vestavena"), c.umisteni) << c.typ;
        EXPECT_EQ(shown("Oddeleni"), c.oddeleni) << c.typ;
        EXPECT_EQ(shown("Zakladac"), c.typ > 0) << c.typ;
        EXPECT_EQ(shown("pnZakladac"), c.pnZakladac) << c.typ << c.zakladac;
        EXPECT_EQ(shown("pnZaklRezim"), c.rezim) << c.typ << c.hromadny;
    }
    // Garages turned off disable the panel; its visibility is a matter of the standard's code.
    ctl<QCheckBox>("Garaze")->setChecked(false);
    EXPECT_FALSE(ctl("pnGaraze")->isEnabled());
    ctl<QCheckBox>("Garaze")->setChecked(true);
    EXPECT_TRUE(ctl("pnGaraze")->isEnabled());
}

TEST_F(Rodina, ExplosionOnlyWithType7AndFreeStorageHidesTheRoutes)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    auto *pv = ctl<QComboBox>("SkupinaPV");
    for (int i = 0; i < 7; ++i) {
        // The combo counts from 0, so index 6 is type 7, the one entry that enables VznikVybuchu.
        pv->setCurrentIndex(i);
        EXPECT_EQ(ctl("VznikVybuchu")->isEnabled(), i == 6) << i;
    }
    auto *pc = ctl<QTabWidget>("pcUseky");
    // The first click ticks the box and hides the routes page, the second one unticks it and
    // brings the page back.
    ctl<QCheckBox>("VolnySklad")->click();
    EXPECT_FALSE(pc->isTabVisible(T_Vypocet::kCesty));
    ctl<QCheckBox>("VolnySklad")->click();
    EXPECT_TRUE(pc->isTabVisible(T_Vypocet::kCesty));
}

TEST_F(Rodina, UnknownKp1AndKp2FollowTheCombustibles)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"), [](tDataFile &d) {
        // The room keeps one kp2 for each kind of combustible: KP2K is shown with Kapalne and KP2T
        // with Pevne. The 0 in KP2T covers a value that was never entered.
        d.WriteFloat(kRoom, QStringLiteral("KP2K"), 0.7);
        d.WriteFloat(kRoom, QStringLiteral("KP2T"), 0);
    });
    auto *kp1 = ctl<TEditN>("KP1M");
    auto *kp2 = ctl<TEditN>("KP2M");
    auto *def = ctl<QCheckBox>("Kp1Default");
    def->setChecked(true);
    // With the default box ticked, kp1 follows the combustible, 1 for Kapalne and 0.9 for Pevne,
    // while kp2 switches between the two stored values.
    ctl<QRadioButton>("Kapalne")->click();
    EXPECT_DOUBLE_EQ(kp1->GetFloat(), 1);
    EXPECT_DOUBLE_EQ(kp2->GetFloat(), 0.7);
    ctl<QRadioButton>("Pevne")->click();
    EXPECT_DOUBLE_EQ(kp1->GetFloat(), 0.9);
    EXPECT_TRUE(kp1->Hint().startsWith(QStringLiteral("Výchozí hodnota")));
    // A stored 0 shows as 1.
    EXPECT_DOUBLE_EQ(kp2->GetFloat(), 1);
    // Typed by hand: no longer unknown.
    kp1->clear();
    QTest::keyClicks(kp1, QStringLiteral("0,5"));
    EXPECT_FALSE(def->isChecked());
    EXPECT_TRUE(kp1->Hint().startsWith(QStringLiteral("Zadaná hodnota|")));
}

// --- print descriptors --------------------------------------------------------------------------

TEST_F(Rodina, DescriptorsInTheirOrderPerListAndFamily)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    // Both families' windows come from the same project, so each descriptor list can be checked
    // whatever the open compartment's code is.
    T_Vypocet *v04 = p->AktVypocet(4);
    T_Vypocet *v02 = p->AktVypocet(2);
    EXPECT_EQ(jmena(v02->PrintUsekList()),
              QStringList({"UzPodlU", "Hu", "NadPodlU", "MaterialU", "CSN730873", "PocPodl", "Hpu", "Podzemi",
                           "KoeficientC", "SM", "PolohaUseku"}));
    EXPECT_EQ(jmena(v02->PrintMistnostList()),
              QStringList({"Name", "PlochaM", "VyskaM", "PNM", "StalePsM", "DodatkovePsM", "ANM", "DodatkoveAsM",
                           "Otvory", "PodlUsekM", "OtvorM", "TabulkaPnAn", "TabulkaPnAnEx"}));
    EXPECT_EQ(jmena(v04->PrintUsekList()),
              QStringList({"UzPodlU", "NadPodlU", "MaterialU", "CSN730873", "K4", "K7", "SkupinaPV", "PolohaUseku",
                           "KoeficientC", "KoeficientDC1", "KoeficientDC2", "KoeficientDC3", "SkupinaGarazi",
                           "TypGarazi", "PocetStani", "Hsc", "Hsp", "Tuhe", "P1", "P2", "K1", "K2", "K3", "Skupina45"}));
    EXPECT_EQ(jmena(v04->PrintMistnostList()),
              QStringList({"Name", "PlochaM", "VyskaM", "PNM", "DodatkovePsM", "StalePsM", "P1M", "P2M", "Kp1", "Kp2",
                           "Otvory", "PodlUsekM", "OtvorM", "TabulkaPnAn", "TabulkaPnAnEx"}));
    // Captions: two labels joined, the unit the bracketed part.
    const tPrintObj *pn = popis(v04->PrintMistnostList(), QStringLiteral("PNM"));
    ASSERT_NE(pn, nullptr);
    // The expected unit goes through the same substitution as the real one, so the test does not
    // depend on how print writes a unit.
    EXPECT_EQ(pn->Rozmer, ApplyPrintSubst(QStringLiteral("[kg/m2]")));
    EXPECT_EQ(pn->ShortPopis, QStringLiteral("Nahod.|pn"));
    EXPECT_TRUE(pn->LongPopis.startsWith(QStringLiteral("Náhodilé pn"))) << qPrintable(pn->LongPopis);
    EXPECT_TRUE(JeVNormach(pn->ProNormy, 4));
    EXPECT_FALSE(JeVNormach(pn->ProNormy, 2));
    EXPECT_TRUE(JeVNormach(popis(v02->PrintMistnostList(), QStringLiteral("PNM"))->ProNormy, 33));
}

TEST_F(Rodina, DescriptorValuesOfTheFamilies)
{
    // Each stored value shows up in an expected text below: type 2 gives "hromadná", VolneStojici
    // off gives "vestavěná", and Oddeleni on adds "členěna na oddělení".
    open(QStringLiteral("vdcalc/04/garaz.vdn"), [](tDataFile &d) {
        d.WriteInteger(kUsek, QStringLiteral("TypGarazi"), 2);
        d.WriteBool(kUsek, QStringLiteral("VolneStojici"), false);
        d.WriteBool(kUsek, QStringLiteral("Oddeleni"), true);
        d.WriteInteger(kUsek, QStringLiteral("Skupina45"), 3);
        d.WriteBool(kRoom, QStringLiteral("SOtvory"), false);
    });
    tUsek *u = p->Useky()->AktUsek();
    tPol *m = p->Mistnosti()->rMistnost(0);
    T_Vypocet *v04 = v();
    // A missing descriptor gives "(chybí)" and not an empty string, because an empty value is a
    // valid result checked further on.
    auto hodnota = [](const tPrintObjects &po, const char *name, tPol *pol) {
        const tPrintObj *o = popis(po, QLatin1String(name));
        return o ? o->Value(pol, QString()) : QStringLiteral("(chybí)");
    };
    EXPECT_EQ(hodnota(v04->PrintUsekList(), "TypGarazi", u), QStringLiteral("hromadná, vestavěná, členěna na oddělení"));
    EXPECT_EQ(hodnota(v04->PrintUsekList(), "PocetStani", u), QStringLiteral("50"));
    // The unit printed after the value, whole on its line.
    EXPECT_EQ(popis(v04->PrintUsekList(), QStringLiteral("Skupina45"))->cPrint(u), QStringLiteral("1000 m²"));
    EXPECT_EQ(hodnota(v04->PrintMistnostList(), "Otvory", m), QStringLiteral("-/-"));
    EXPECT_EQ(hodnota(v04->PrintMistnostList(), "Kp1", m), QStringLiteral("1,00"));
    // Once the room has a PnAn entry, Kp1 prints nothing; before that it printed "1,00".
    data.WriteString(kRoom, QStringLiteral("PnAn"), QStringLiteral("x"));
    EXPECT_EQ(hodnota(v04->PrintMistnostList(), "Kp1", m), QString());
    // Without garages the type is no longer printed, although TypGarazi still holds 2.
    data.WriteBool(kUsek, QStringLiteral("Garaze"), false);
    EXPECT_EQ(hodnota(v04->PrintUsekList(), "TypGarazi", u), QString());

    // The 0802 family's c with its description and uses (with the two
    // decimals of its field, as the results print c), and Sm.
    T_Vypocet *v02 = p->AktVypocet(2);
    // Traced into the text below: 0.7 prints as "0,70", the hint is cut at "|" and put in
    // brackets, and Criziko and CRozmery each add one "použít pro" part.
    data.WriteFloat(kUsek, QStringLiteral("Cu"), 0.7);
    data.WriteBool(kUsek, QStringLiteral("CzTab"), true);
    data.WriteString(kUsek, QStringLiteral("Hint Cu"), QStringLiteral("C1 - elektrická požární signalizace|rozsah"));
    data.WriteBool(kUsek, QStringLiteral("Criziko"), true);
    data.WriteBool(kUsek, QStringLiteral("CRozmery"), true);
    data.WriteBool(kUsek, QStringLiteral("zSMu"), true);
    data.WriteInteger(kUsek, QStringLiteral("Podzemi"), -1);
    EXPECT_EQ(hodnota(v02->PrintUsekList(), "KoeficientC", u),
              QStringLiteral("0,70 (C1 - elektrická požární signalizace), použít pro riziko, použít pro mez.rozměry"));
    EXPECT_EQ(hodnota(v02->PrintUsekList(), "SM", u), QStringLiteral("automaticky"));
    EXPECT_EQ(hodnota(v02->PrintUsekList(), "PolohaUseku", u), QStringLiteral("?"));
}

// MovePO() is tried on a small list of its own, so the lists of the window stay as they are.
TEST_F(Rodina, MovingAndAddingDescriptors)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    tPrintObjects po;
    for (const char *n : {"A", "B", "C"})
        AddPrintCust(po, QLatin1String(n), QString(), QLatin1String(n), QString(), 6, [](tPol *) { return QString(); }, 0);
    // The name is matched without regard to case. Position 0 moves the descriptor to the front,
    // and the others keep their order.
    T_Vypocet::MovePO(po, QStringLiteral("c"), 0);
    EXPECT_EQ(jmena(po), QStringList({"C", "A", "B"}));
    // Position -1 means the end of the list.
    T_Vypocet::MovePO(po, QStringLiteral("C"), -1);
    EXPECT_EQ(jmena(po), QStringList({"A", "B", "C"}));
    // An unknown name leaves the list untouched.
    T_Vypocet::MovePO(po, QStringLiteral("X"), 0);
    EXPECT_EQ(jmena(po), QStringList({"A", "B", "C"}));
    // A label, or an input with a negative tag, describes nothing.
    EXPECT_EQ(v()->AddPO(po, QStringLiteral("lbMistnostiU"), 1, 0, QStringLiteral("x")), nullptr);
    // PlochaM is an ordinary input that does have a descriptor; the tag alone must be enough to
    // turn it away.
    SetControlTag(ctl("PlochaM"), -1);
    EXPECT_EQ(v()->AddPO(po, QStringLiteral("PlochaM"), 1, 0, QStringLiteral("x")), nullptr);
    // A refused descriptor may not leave an empty entry behind, so the count is still that of A, B
    // and C.
    EXPECT_EQ(po.Count(), 3);
}

// --- the standard's table -----------------------------------------------------------------------

TEST_F(Rodina, TableOfResistancePrintsTheDegreesInUse)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // One string per printed line with columns split by tabs. The leading backslash marks a
    // heading inside the table, and the empty string separates the table from its note.
    const QStringList tab{QStringLiteral("^BPol.\tKonstrukce\tI.\tII.\tIII."), QStringLiteral("1\tStěny\t15\t30\t45"),
                          QStringLiteral("\\Nadpis\tskupiny"), QStringLiteral("2\tStropy\t-\t15\t30"), QString(),
                          QStringLiteral("Pozn. 1")};
    // Degree 2 is the column "II.", the third after the two describing columns if counted from
    // "Pol." with "I." between them.
    const QSet<int> stupne{2};
    struct Case
    {
        bool vse;
        QString hlavicka, tabulka, radek1, radek2;
    };
    // With the full table off, a row keeps just the used column, so "15, 30, 45" becomes a bold
    // 30. With it on, all three stay and 30 is still the bold one. The table head gets one 6,1
    // width per printed degree: one in the first case, three in the second.
    const QList<Case> cases{
        {false, QStringLiteral("^3^BPol.\tKonstrukce\tII."), QStringLiteral("<CreateTable>\t4\t4,1\t42,0\t6,1\t"),
         QStringLiteral("^31\tStěny\t^B30^B"), QStringLiteral("^32\tStropy\t^B15^B")},
        {true, QStringLiteral("^3^BPol.\tKonstrukce\tI.\tII.\tIII."),
         QStringLiteral("<CreateTable>\t4\t4,1\t42,0\t6,1\t6,1\t6,1\t"), QStringLiteral("^31\tStěny\t15\t^B30^B\t45"),
         QStringLiteral("^32\tStropy\t-\t^B15^B\t30")},
    };
    SettingsHive hive;
    T_Ini program;
    // The global points to a local object, so it is set back to null at the end of the test;
    // otherwise it would dangle.
    _Ini = &program;
    for (const Case &c : cases) {
        PrintOptions().SetFullSPB(c.vse);
        RichDocument doc;
        tTisk prn(&doc);
        v()->PrintTabXY(&prn, stupne, tab, 12);
        const QStringList m = prn.Markup();
        // The whole markup is printed if it is too short. The lines are then read with value(),
        // which gives an empty string past the end instead of failing.
        ASSERT_GE(m.size(), 8) << m.join(u'\n').toStdString();
        EXPECT_EQ(m.value(0), QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3"));
        EXPECT_TRUE(m.value(1).startsWith(c.tabulka)) << qPrintable(m.value(1));
        EXPECT_EQ(m.value(2), c.hlavicka);
        EXPECT_TRUE(m.value(3).startsWith(QStringLiteral("<OpenTable>")));
        EXPECT_EQ(m.value(4), c.radek1);
        EXPECT_EQ(m.value(5), QStringLiteral("Nadpis\t^>skupiny"));
        // The backslash is dropped and the second part is moved by "^>"; a heading has no degree
        // columns to filter.
        EXPECT_EQ(m.value(6), c.radek2);
        EXPECT_TRUE(m.value(7).startsWith(QStringLiteral("<EndTable>"))) << qPrintable(m.value(7));
        EXPECT_EQ(m.value(8), QString());
        EXPECT_EQ(m.value(9), QStringLiteral("Pozn. 1"));
        EXPECT_EQ(m.last(), QString());
    }
    // The loop ended with the full table on, while the checks below expect just the degrees in
    // use.
    PrintOptions().SetFullSPB(false);
    // Each family prints its standard's own table.
    {
        RichDocument doc;
        tTisk prn(&doc);
        p->AktVypocet(2)->PrintTabSPB(&prn, {1, 3});
        ASSERT_FALSE(prn.Markup().isEmpty());
        EXPECT_EQ(prn.Markup().first(), QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3"));
    }
    RichDocument doc;
    tTisk prn(&doc);
    p->AktVypocet(4)->PrintTabSPB(&prn, {1, 3});
    const QStringList m = prn.Markup();
    ASSERT_GT(m.size(), 6);
    EXPECT_EQ(m.first(), QStringLiteral("^7^KTabulka 10 z ČSN 73 0804^3"));
    // The head of nine tabs keeps its last column (the coefficient) beside
    // the degrees I and III; the degrees in use print bold.
    EXPECT_EQ(m.at(2), QStringLiteral("^3^BPol.\tStavební konstrukce\tI.\tIII.\tSouč.k^-9^#"));
    // Degrees 1 and 3 leave two value columns and II. is dropped. The coefficient 1,3 is bold as
    // well, although it belongs to no degree.
    EXPECT_EQ(m.at(5), QStringLiteral("^3\ta) v podzemních podlažích\t^B30/DP1^B\t^B60/DP1^B\t^B1,3^B"));
    _Ini = nullptr;
}

TEST_F(Rodina, Kp1FromTheWaterContentOfTheRoom)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    auto *w = qobject_cast<T_Vypocet04 *>(v());
    ASSERT_NE(w, nullptr);
    withModal<T_KoeficientKp1>([](T_KoeficientKp1 *d) {
        // 80 lies above the 75 % limit, so kp1 must come out as exactly 0.
        d->SetProcento(80);
        d->btOK->click();
    });
    w->KP1MBtnClick();
    // Above 75 % of water nothing burns.
    EXPECT_DOUBLE_EQ(ctl<TEditN>("KP1M")->GetFloat(), 0);
    // The value now comes from the dialog, so the room no longer counts as having an unknown kp1.
    EXPECT_FALSE(ctl<QCheckBox>("Kp1Default")->isChecked());
    EXPECT_TRUE(ctl<TEditN>("KP1M")->Hint().startsWith(QStringLiteral("80"))) << qPrintable(ctl<TEditN>("KP1M")->Hint());
    // The choice is the room's.
    EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom, QStringLiteral("ProcentoVodyProKp1"), -1), 80);
}

TEST_F(Rodina, LocalConcentratedLoadOfARoom)
{
    open(QStringLiteral("vdcalc/04/garaz.vdn"));
    auto *w = qobject_cast<T_Vypocet04 *>(v());
    // Both families' room menus may be in the window; the item is the 0804 one's.
    QAction *msz = nullptr;
    // Menus of the same name may exist more than once, so all of them are searched and the item is
    // recognised by its object name.
    for (auto *menu : root->findChildren<QMenu *>(QStringLiteral("mnMistnosti")))
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("mnMSZ"))
                msz = a;
    ASSERT_NE(msz, nullptr);
    // The handler works on the room selected in this list, so a room has to be selected first.
    w->MistnostiUBox().SetItemIndex(0);
    // setChecked() puts the item in the state a user's click would leave; the handler called below
    // stores that state.
    msz->setChecked(true);
    const int predtim = zmeny;
    w->mnMSZClick();
    // The default passed here is the opposite of the expected value, as it is in the last check,
    // so a key that was never written fails both times.
    EXPECT_TRUE(data.ReadBool(kRoom, QStringLiteral("MSZ"), false));
    EXPECT_GT(zmeny, predtim);
    msz->setChecked(false);
    w->mnMSZClick();
    EXPECT_FALSE(data.ReadBool(kRoom, QStringLiteral("MSZ"), true));
}
