// The calculation window of the ČSN 73 0804 family.
#include "Vypocet04.h"

#include "CommaText.h"
#include "Common.h"
#include "ControlBinding.h"
#include "EditNew.h"
#include "Errors.h"
#include "Format.h"
#include "Koeficienty.h"
#include "VypocetInterni.h"
#include "RadioGroup.h"
#include "StrankyVypoctu.h"
#include "csn0804/Objekty04.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "items/VyberZTabulky.h"
#include "tables/Tabulky04.h"
#include "ui/Obsah45.h"
#include "ui/VyberZTabulkyDlg.h"
#include "usek/Usek.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>

using namespace vypocet;

namespace {

// Hint for a coefficient the user typed; it replaces the one left by a dialog.
const QString kZadana = QStringLiteral("Zadaná hodnota");
// Hint for kp1 and kp2 while their default box is ticked.
const QString kVychozi = QStringLiteral("Výchozí hodnota");

} // namespace

// Prepares the window whose handlers fall into three groups. The coefficient buttons run a dialog
// and put its result and hint into a field, the garage handlers show nested panels one after
// another, and the distance handlers take values over from the compartment. UpdatePage joins them
// by bringing a tab up to date before it computes.
T_Vypocet04::T_Vypocet04(IProjektOkno *okno, QWidget *parent)
    : T_Vypocet(okno, 4, QStringLiteral("T_Vypocet04"), parent)
{
    // The codes are set before create, and the named controls are looked up after it.
    MojeNormy = Normy({4, 34, 45});
    create();
    setWindowTitle(QStringLiteral("Výpočet 04"));
    // "VznikVybuchu" and "Hsu" start closed; UpdatePage opens them according to "SkupinaPV" and
    // "zHsu" once the risk page is shown.
    if (QWidget *w = Ctl(QStringLiteral("VznikVybuchu")))
        w->setEnabled(false);
    if (QWidget *w = Ctl(QStringLiteral("Hsu")))
        w->setEnabled(false);
    // These two calls set the whole garage part: TypGaraziClick goes on to ZakladacClick, and that
    // to TypZakladaceClick.
    GarazeClick();
    TypGaraziClick();
    // The area per person has long entries ("deset a více m2 na osobu"):
    // its field is never narrower than the longest, which the route's panel
    // would otherwise cut.
    if (auto *plocha = Ctl<QComboBox>(QStringLiteral("PlochaNaOs")))
        plocha->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The inputs keep their width; the room beside them takes what the
    // page grows by.
    for (const char *n : {"spSklad", "spTechZar"})
        if (auto *sp = Ctl<QSplitter>(QLatin1String(n))) {
            // OdstupProRodiny moves pnSklad between the two splitters, so one of them may hold a
            // single widget. With two widgets the factors are 0 and 1; with one, index 0 is also
            // the last and gets 1.
            sp->setStretchFactor(0, sp->count() > 1 ? 0 : 1);
            sp->setStretchFactor(sp->count() - 1, 1);
        }
    // The room list's own item for a local concentrated fire load.
    if (auto *mn = findChild<QMenu *>(QStringLiteral("mnMistnosti"))) {
        // The action is kept in m_msz because mnMSZClick reads the tick from it.
        QAction *msz = mn->addAction(QStringLiteral("Místní soustředěné zatížení"));
        m_msz = msz;
        msz->setObjectName(QStringLiteral("mnMSZ"));
        msz->setCheckable(true);
        // triggered comes from the user's choice and not from setChecked, so bringing the tick up
        // to date below does not start mnMSZClick.
        connect(msz, &QAction::triggered, this, [this] { mnMSZClick(); });
        // One action serves the whole room list, so its state is taken from the current room just
        // before the menu opens. It is offered for a room that JeKandidat accepts; without a room
        // it is disabled and unticked.
        connect(mn, &QMenu::aboutToShow, this, [this, msz] {
            tMistnost *m = AktMistnost();
            msz->setEnabled(m && m->JeKandidat());
            const QSignalBlocker b(msz);
            msz->setChecked(m && Data()->ReadBool(m->Section(), QStringLiteral("MSZ"), false));
        });
    }
}

tUsek04 *T_Vypocet04::Usek04()
{
    // Null without a compartment or for one of another class; CBtnClick stops on that.
    return qobject_cast<tUsek04 *>(Usek());
}

tMistnost04 *T_Vypocet04::Mistnost04()
{
    // Null on the same terms as Usek04.
    return qobject_cast<tMistnost04 *>(Mistnost());
}

void T_Vypocet04::SetNorma(int iNorma)
{
    // The base class takes the code first. Then 4 and 344 show the garages, 45 shows the warehouse
    // panels, and 42 hides both and keeps P1M and P2M. A code outside these four leaves the
    // controls as they were.
    T_Vypocet::SetNorma(iNorma);
    auto show = [this](const char *name, bool on) { ukazSPopiskem(this, QLatin1String(name), on); };
    const bool garaze = iNorma == 4 || iNorma == 344;
    const bool sklad = iNorma == 45;
    if (garaze || sklad || iNorma == 42) {
        show("Garaze", garaze);
        show("pnGaraze", garaze);
        show("pn45_1", sklad);
        show("pn45_2", sklad);
        show("P1M", !sklad);
        show("P2M", !sklad);
        show("K7_snizit_dle_6_3", sklad);
        show("lb45", sklad);
        // With code 45 the field K7 is closed and "K7_snizit_dle_6_3" is shown; the other three
        // codes open it again.
        if (auto *k7 = Ctl<TEditN>(QStringLiteral("K7"))) {
            k7->SetReadOnly(sklad);
            k7->setEnabled(!sklad);
        }
    }
    // Done for every code, also for one that changed nothing above.
    CreatePrintUsek(PrintUsekList());
}

tUsek *T_Vypocet04::CreateUsek(const QString &iName)
{
    return T_Vypocet::CreateUsek(iName);
}

tMistnost *T_Vypocet04::CreateMistnost(const QString &iName)
{
    return T_Vypocet::CreateMistnost(iName);
}

void T_Vypocet04::UpdatePage(int page)
{
    // The combo box must not stay without a selection, because its index decides about
    // "VznikVybuchu" below. This happens before the page is known, so it holds for every page.
    if (auto *pv = Ctl<QComboBox>(QStringLiteral("SkupinaPV")); pv && pv->currentIndex() < 0)
        pv->setCurrentIndex(0);
    // A negative page stands for the open tab; without the tab widget it stays negative and no
    // branch below applies.
    if (page < 0)
        if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            page = pc->currentIndex();
    if (page == kRiziko) {
        // An open storage has no routes tab. VolnySkladClick does the same at the click; here it
        // is restored, for example after another compartment was chosen.
        if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            pc->setTabVisible(kCesty, !zaskrtnuto(Ctl(QStringLiteral("VolnySklad"))));
        // Index 6 is the seventh group, the one for which "VznikVybuchu" can be ticked.
        if (auto *pv = Ctl<QComboBox>(QStringLiteral("SkupinaPV")))
            if (QWidget *vv = Ctl(QStringLiteral("VznikVybuchu")))
                vv->setEnabled(pv->currentIndex() == 6);
        // From here on the fields follow their boxes, since setting a box from stored data need
        // not have run its click handler.
        if (QWidget *hsu = Ctl(QStringLiteral("Hsu")))
            hsu->setEnabled(zaskrtnuto(Ctl(QStringLiteral("zHsu"))));
        if (auto *c = Ctl<TEditN>(QStringLiteral("C")))
            c->SetReadOnly(zaskrtnuto(Ctl(QStringLiteral("CzTab"))));
        // Both warehouse inputs belong to "taue45" and are closed without it, as in taue45Click.
        const bool taue = zaskrtnuto(Ctl(QStringLiteral("taue45")));
        for (const char *n : {"Q45", "PlochaPU45"})
            if (QWidget *w = Ctl(QLatin1String(n)))
                w->setEnabled(taue);
        // TypGaraziClick runs the rest of the chain, so the nested garage panels need no call of
        // their own.
        GarazeClick();
        TypGaraziClick();
        latky();
    } else if (page == kCesty && Usek() && Stranky() && Stranky()->Seznam(3)) {
        // The routes are computed from the compartment's inputs as they are now.
        Usek()->Write();
        // The compartment has been written before this step; list 3 is then selected and the
        // routes computed from it.
        Stranky()->Vyber(3);
        VypocetCesty();
    } else if (page == kOdstupy && Usek() && Stranky() && Stranky()->Seznam(6)) {
        // The three inputs are refreshed with a null sender, so the focus does not move. The
        // heat-flux one, "_", is left out when "zadanoIzcela" is ticked, because then its data are
        // the user's own. The flux is worked out after its input and before the distances.
        TauCClick(QString(), nullptr);
        TauCClick(QStringLiteral("S"), nullptr);
        if (!zaskrtnuto(Ctl(QStringLiteral("zadanoIzcela")))) {
            TauCClick(QStringLiteral("_"), nullptr);
            TepelnyTokZVstupu();
        }
        VypocetOdstupu();
    } else if (page == kHasicaky && Usek() && Stranky()) {
        // A garage's kind and places, as typed on the risk page.
        Usek()->Write();
        // The compartment is written first, so that this step does not work with older garage
        // data.
        Stranky()->PHPZGaraze();
    }
    T_Vypocet::UpdatePage(page);
}

// --- routes and distances ------------------------------------------------------------------

void T_Vypocet04::TypCestyRodiny()
{
    // Without the combo box or a selection the index is -1, which counts as neither of the first
    // two kinds.
    auto *typ = Ctl<QComboBox>(QStringLiteral("TypCesty"));
    const int t = typ ? typ->currentIndex() : -1;
    const bool nechranena = t == 0 || t == 1;
    ukazSPopiskem(this, QStringLiteral("Zrychleni"), nechranena);
    ukazSPopiskem(this, QStringLiteral("PlochaNaOs"), nechranena);
    // These two inputs are hidden for every kind of route in this window, as are the two tabs
    // below.
    ukazSPopiskem(this, QStringLiteral("SkupinaProvozu"), false);
    ukazSPopiskem(this, QStringLiteral("TypPavlace"), false);
    if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcCestyExt"))) {
        for (const char *n : {"tsPavlace", "tsProdlouzeni"})
            if (QWidget *page = Ctl(QLatin1String(n)))
                pc->setTabVisible(pc->indexOf(page), false);
    }
    // The picture is set after the inputs have been shown or hidden for the chosen kind.
    if (Stranky())
        Stranky()->SetObrCesty();
}

void T_Vypocet04::OdstupProRodiny(int ucel)
{
    // Free storage and open technical equipment share one panel; each page
    // has its splitter, and the panel keeps the width the user gave it on
    // the other page.
    QWidget *pn = Ctl(QStringLiteral("pnSklad"));
    // Purpose 4 belongs to one splitter and 5 to the other. For another purpose sp is null and the
    // panel stays where it is, as it does when it already sits in the right one.
    auto *sp = ucel == 4 ? Ctl<QSplitter>(QStringLiteral("spSklad"))
             : ucel == 5 ? Ctl<QSplitter>(QStringLiteral("spTechZar"))
                         : nullptr;
    if (!pn || !sp || pn->parentWidget() == sp)
        return;
    // The widths have to be read before insertWidget, which takes the panel out of its old
    // splitter and so changes the list of sizes.
    auto *stary = qobject_cast<QSplitter *>(pn->parentWidget());
    const QList<int> sirky = stary ? stary->sizes() : QList<int>();
    sp->insertWidget(0, pn);
    // The panel comes in at index 0 and keeps its width, while the widget beside it takes the
    // growth. The constructor set the factors for the earlier arrangement, so they are set again.
    sp->setStretchFactor(0, 0);
    sp->setStretchFactor(1, 1);
    pn->show();
    // Widths are carried over if there are two and both are positive: 300 and 500 are, but 0 and
    // 800, a collapsed panel, would make it vanish on the new page too.
    if (sirky.size() == 2 && sirky[0] > 0 && sirky[1] > 0)
        sp->setSizes(sirky);
}

// Serves three pages through the text in stranka. Empty gives "TauC" and "TauE", "S" is put behind
// the names as in "TauCS" and "TauES", and "_" in front of them as in "_TauC" and "_TauE".
void T_Vypocet04::TauCClick(const QString &stranka, QWidget *sender)
{
    const bool sklad = stranka == QLatin1String("S");
    const QString pre = sklad ? QString() : stranka;
    const QString suf = sklad ? QStringLiteral("S") : QString();
    auto *box = Ctl<QCheckBox>(pre + QStringLiteral("TauC") + suf);
    auto *e = Ctl<TEditN>(pre + QStringLiteral("TauE") + suf);
    // The list is named after its field with an added x, as in "TauESx" or "_TauEx". The empty
    // page is the exception: its list is "tauEx" with a small t, so it cannot be built by the same
    // rule.
    auto *seznam = Ctl<QComboBox>(stranka.isEmpty() ? QStringLiteral("tauEx") : pre + QStringLiteral("TauE") + suf + u'x');
    if (!box || !e)
        return;
    const bool zVypoctu = box->isChecked();
    // A value taken from the calculation cannot be edited; the tag is set together with this, so
    // both follow the box.
    e->SetReadOnly(zVypoctu);
    // A value from the calculation belongs to the compartment, not to the distance.
    SetControlTag(e, zVypoctu ? -1 : 0);
    if (zVypoctu) {
        tUsek *u = Usek();
        // Both times are read from what the last calculation stored with the compartment; a value
        // that is not there counts as 0.
        const double taue = ulozene(u, QStringLiteral("*Taue*"), 0);
        const double tauem = ulozene(u, QStringLiteral("*Tauem*"), 0);
        const bool mistni = u && u->ReadBool(QStringLiteral("*MistniZatizeni*"));
        double v = taue;
        if (seznam) {
            const QSignalBlocker b(seznam);
            // The choice between the two times makes sense just with a local load. Otherwise the
            // list is hidden and taue is used, even if the list still stands on its second item.
            seznam->setVisible(mistni);
            if (mistni) {
                // Without a selection the longer time is offered: taue 40 and tauem 65 give index
                // 1, taue 40 and tauem 30 give index 0, and so do equal times. A selection already
                // made is respected.
                if (seznam->currentIndex() < 0)
                    seznam->setCurrentIndex(std::max(taue, tauem) != taue ? 1 : 0);
                if (seznam->currentIndex() == 1)
                    v = tauem;
            }
        }
        {
            // Signals are held so that showing the value does not run a change handler such as
            // _TauEChange.
            const QSignalBlocker b(e);
            e->SetFloat(v);
        }
        // The value used is also kept with the compartment under the name of the field, for
        // example "TauESproOdstup", so the three pages do not overwrite one another.
        if (u)
            u->WriteFloat(e->objectName() + QStringLiteral("proOdstup"), v);
    } else {
        // Going back to a typed value puts the cursor into the field after a click, but not on a
        // refresh. The list has no meaning then and is hidden.
        if (sender && inEdit())
            e->setFocus();
        if (seznam)
            seznam->setVisible(false);
    }
    SetZmena();
}

void T_Vypocet04::TauESBtnClick()
{
    auto *e = Ctl<TEditN>(QStringLiteral("TauES"));
    if (!e)
        return;
    double tau = cislo(e);
    // The dialog starts from the time in the field; if it is left without a choice, nothing
    // changes.
    if (!VyberSkladLatky(tau, this))
        return;
    // A value picked here is the distance's own, so the box that takes it from the compartment has
    // to go off. It does so before the value is set; otherwise the next refresh would put the
    // compartment's time over it.
    if (auto *c = Ctl<QCheckBox>(QStringLiteral("TauCS")); c && c->isChecked())
        c->setChecked(false);
    e->SetFloat(tau);
    SetZmena();
}

void T_Vypocet04::PrintTabSPB(tTisk *prn, const QSet<int> &stupne)
{
    // Prints nothing while the tables are not loaded.
    if (gTabulky04)
        PrintTabXY(prn, stupne, gTabulky04->Tab9, 10);
}

// --- coefficients of the compartment --------------------------------------------------

void T_Vypocet04::CBtnClick()
{
    // The specific class is needed here, because c is worked out by the compartment itself and not
    // by the dialog.
    tUsek04 *u = Usek04();
    if (!u)
        return;
    T_KoeficientC04 d(this);
    if (!RunForm(&d, u))
        return;
    auto *c = Ctl<TEditN>(QStringLiteral("C"));
    if (c) {
        const QSignalBlocker b(c);
        // c is computed after the dialog was confirmed, from the compartment as it is then.
        // Signals are held so that CChange does not take the number for a typed one and clear the
        // hint of "CzTab".
        c->SetFloat(u->VypoctiC());
    }
    if (auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"))) {
        // The tick is set silently, so CzTabClick may not run; what it would do, closing the
        // field, is done in the next step.
        const QSignalBlocker b(cz);
        cz->setChecked(true);
    }
    if (c)
        c->SetReadOnly(true);
    nastavHint(c, d.GetHint());
    nastavHint(Ctl(QStringLiteral("CzTab")), d.GetHint());
    SetZmena();
}

void T_Vypocet04::K4BtnClick()
{
    tUsek *u = Usek();
    if (!u)
        return;
    // Unlike c, the value of K4 is taken straight from the confirmed dialog.
    T_KoeficientK4 d(this);
    if (!RunForm(&d, u))
        return;
    SetZmena();
    if (auto *k = Ctl<TEditN>(QStringLiteral("K4"))) {
        // K4Change would label the number as typed by hand; it is held back and the dialog's own
        // explanation becomes the hint.
        const QSignalBlocker b(k);
        k->SetFloat(d.K4());
        nastavHint(k, d.GetHint());
    }
    SetZmena();
}

// Works like K4BtnClick: the confirmed dialog gives both number and hint, and K7Change is held
// back while they are set.
void T_Vypocet04::K7BtnClick()
{
    tUsek *u = Usek();
    if (!u)
        return;
    T_KoeficientK7 d(this);
    if (!RunForm(&d, u))
        return;
    if (auto *k = Ctl<TEditN>(QStringLiteral("K7"))) {
        const QSignalBlocker b(k);
        k->SetFloat(d.K7());
        nastavHint(k, d.GetHint());
    }
    SetZmena();
}

void T_Vypocet04::zHsuClick()
{
    auto *z = Ctl<QCheckBox>(QStringLiteral("zHsu"));
    auto *hsu = Ctl<TEditN>(QStringLiteral("Hsu"));
    if (hsu)
        hsu->setEnabled(z && z->isChecked());
    if (tUsek *u = Usek(); u && z && hsu) {
        // Editing is off during these steps because HsuChange calls this method again while inEdit
        // is true, and SetFloat below could set that off.
        Okno()->EditOff();
        Data()->WriteBool(u->Section(), QStringLiteral("zHsu"), z->isChecked());
        // Ticking the box over a field that reads 0 fills in 2.5; a field with 4 keeps 4, and with
        // the box unticked 0 stays 0. This comes before the write so that the stored height is the
        // one shown.
        if (z->isChecked() && cislo(hsu) == 0)
            hsu->SetFloat(2.5);
        Data()->WriteFloat(u->Section(), QStringLiteral("Hsu"), cislo(hsu));
        // Runs after both values are in the project's data, so it does not meet the old ones.
        NastavVyskuHs();
        Okno()->EditOn();
    }
    SetZmena();
}

// --- garages ----------------------------------------------------------------------------

void T_Vypocet04::GarazeClick()
{
    // Just the panel's enabled state follows the box here; whether it is shown at all is decided
    // by SetNorma.
    const bool on = zaskrtnuto(Ctl(QStringLiteral("Garaze")));
    if (QWidget *pn = Ctl(QStringLiteral("pnGaraze")))
        pn->setEnabled(on);
    SetZmena();
}

void T_Vypocet04::TypGaraziClick()
{
    auto *typ = Ctl<TRadioGroup>(QStringLiteral("TypGarazi"));
    // A missing group counts as type 0, which hides the four controls below. Type 1 shows three of
    // them without "Oddeleni", and type 2 shows all four.
    const int t = typ ? typ->ItemIndex() : 0;
    auto show = [this](const char *n, bool on) {
        if (QWidget *w = Ctl(QLatin1String(n)))
            w->setVisible(on);
    };
    show("VolneStojici", t >= 1);
    show("Vestavena", t >= 1);
    show("Oddeleni", t == 2);
    show("Zakladac", t >= 1);
    SetZmena();
    // "pnZakladac" depends on the type as well as on its own box, so it has to be worked out again
    // after each change of type.
    ZakladacClick();
}

void T_Vypocet04::ZakladacClick()
{
    auto *typ = Ctl<TRadioGroup>(QStringLiteral("TypGarazi"));
    // The box is offered from type 1 on, but its panel needs type 2. A tick left from type 2
    // therefore opens nothing after a change to type 1.
    const bool on = zaskrtnuto(Ctl(QStringLiteral("Zakladac"))) && typ && typ->ItemIndex() == 2;
    if (QWidget *pn = Ctl(QStringLiteral("pnZakladac")))
        pn->setVisible(on);
    SetZmena();
    // The innermost panel reads the visibility just set, so this call must stay behind it.
    TypZakladaceClick();
}

void T_Vypocet04::TypZakladaceClick()
{
    auto *g = Ctl<TRadioGroup>(QStringLiteral("TypZakladace"));
    QWidget *pn = Ctl(QStringLiteral("pnZakladac"));
    // isHidden gives the panel's own flag as ZakladacClick set it. It is right even while the tab
    // is not on screen, when isVisible would be false, as in the call from the constructor.
    const bool on = g && pn && !pn->isHidden() && g->ItemIndex() == 1;
    if (QWidget *r = Ctl(QStringLiteral("pnZaklRezim")))
        r->setVisible(on);
    SetZmena();
}

// --- warehouses ---------------------------------------------------------------------------

void T_Vypocet04::Q45BtnClick()
{
    tUsek *u = Usek();
    auto *q = Ctl<TEditN>(QStringLiteral("Q45"));
    auto *plocha = Ctl<TEditN>(QStringLiteral("PlochaPU45"));
    if (!u || !q || !plocha)
        return;
    // Q goes into the dialog with the value of the field; Q, S and Os are read back after it is
    // confirmed.
    double Q = cislo(q), S = 0, Os = 0;
    if (!EditObsahy45(*Data(), Q, S, u->Section(), Os, this))
        return;
    q->SetFloat(Q);
    // An area entered by hand is kept.
    const double p = cislo(plocha);
    // The area follows the contents while it is 0 or still equal to Os. With Os 120 and S 150, a
    // field with 120 becomes 150, but a field with 100 was entered by hand and stays.
    if (p == 0 || p == Os)
        plocha->SetFloat(S);
    SetZmena();
}

// --- rooms ----------------------------------------------------------------------------------

// The combustibles are described only while the fire load is not given by
// the room's contents.
void T_Vypocet04::latky()
{
    // A non-empty "PnAn" means that the contents give the fire load, and the group is closed.
    // Without a room there is nothing to close it for, and it stays open.
    tMistnost *m = Mistnost();
    const bool obsah = m && !Data()->ReadString(m->Section(), QStringLiteral("PnAn"), QString()).isEmpty();
    if (QWidget *g = Ctl(QStringLiteral("gbLatky")))
        g->setEnabled(!obsah);
}

void T_Vypocet04::P1MBtnClick()
{
    tMistnost *m = Mistnost();
    if (!m || !gTabulky04)
        return;
    // The rows chosen last time are the starting selection. They are stored as comma text with
    // their column marks masked, so they are unmasked before being split.
    QStringList vybrano = ParseCommaText(UnmaskControlChars(Data()->ReadString(m->Section(), QStringLiteral("TabulkaP1P2"), QString())));
    RResult r;
    if (!VyberZTabulky(gTabulky04->TabP1P2.get(), r, vybrano, this))
        return;
    // Masks the rows one by one before joining them, the reverse of the reading above; the column
    // marks are control characters and must not get into the project as they are.
    QStringList masked;
    for (const QString &s : std::as_const(vybrano))
        masked << MaskControlChars(s);
    m->WriteStr(QStringLiteral("TabulkaP1P2"), CommaTextOf(masked));
    // value gives an empty string for an empty selection, so the hint then holds just its fixed
    // beginning.
    const QString hint = QStringLiteral("Skupina výrob a provozů: ") + RowColumnText(0, vybrano.value(0));
    if (auto *p1 = Ctl<TEditN>(QStringLiteral("P1M"))) {
        p1->SetFloat(r.P1());
        nastavHint(p1, hint);
    }
    if (auto *p2 = Ctl<TEditN>(QStringLiteral("P2M"))) {
        p2->SetFloat(r.P2());
        nastavHint(p2, hint);
    }
    SetZmena();
}

void T_Vypocet04::KP2MBtnClick()
{
    tMistnost *m = Mistnost();
    if (!m || !gTabulky04)
        return;
    // Reads the rows as P1MBtnClick does, under a key of its own.
    QStringList vybrano = ParseCommaText(UnmaskControlChars(Data()->ReadString(m->Section(), QStringLiteral("TabulkaKP2"), QString())));
    RResult r;
    if (!VyberZTabulky(gTabulky04->TabKP2.get(), r, vybrano, this))
        return;
    QStringList masked;
    for (const QString &s : std::as_const(vybrano))
        masked << MaskControlChars(s);
    m->WriteStr(QStringLiteral("TabulkaKP2"), CommaTextOf(masked));
    // The row holds three values and the state of the substance picks one: liquid is tested first,
    // then gas, and the remaining case takes KP2T.
    const double v = zaskrtnuto(Ctl(QStringLiteral("Kapalne"))) ? r.KP2K()
        : zaskrtnuto(Ctl(QStringLiteral("Plynne")))            ? r.KP2P()
                                                                : r.KP2T();
    // The three values are stored, not just the one shown, so that PevneClick can change over when
    // another state is ticked without opening the table again.
    Data()->WriteFloat(m->Section(), QStringLiteral("KP2T"), r.KP2T());
    Data()->WriteFloat(m->Section(), QStringLiteral("KP2K"), r.KP2K());
    Data()->WriteFloat(m->Section(), QStringLiteral("KP2P"), r.KP2P());
    // The value is no longer the default. The box is unticked silently, because Kp2DefaultClick
    // would put the stored Kp2M over the new number.
    if (auto *d = Ctl<QCheckBox>(QStringLiteral("Kp2Default"))) {
        const QSignalBlocker b(d);
        d->setChecked(false);
    }
    if (auto *k = Ctl<TEditN>(QStringLiteral("KP2M"))) {
        // Holds back KP2MChange, which would mark the chosen value as typed.
        const QSignalBlocker b(k);
        k->SetFloat(v);
        QString wrapped;
        // The hint is made of the second column of the chosen rows, broken at blanks to lines of
        // 80.
        WrapAtBlanks(CaptionToText(RowColumnText(1, vybrano.join(u' '))), 80, wrapped);
        nastavHint(k, wrapped);
    }
    SetZmena();
}

void T_Vypocet04::KP1MBtnClick()
{
    tMistnost *m = Mistnost();
    if (!m)
        return;
    // This dialog works on the room, whereas those for c, K4 and K7 work on the compartment.
    T_KoeficientKp1 d(this);
    if (!RunForm(&d, m))
        return;
    if (auto *k = Ctl<TEditN>(QStringLiteral("KP1M"))) {
        const QSignalBlocker b(k);
        k->SetFloat(d.Kp1());
        nastavHint(k, d.GetHint());
    }
    // Unticked silently for the same reason as in KP2MBtnClick: Kp1DefaultClick would replace the
    // number from the dialog.
    if (auto *def = Ctl<QCheckBox>(QStringLiteral("Kp1Default"))) {
        const QSignalBlocker b(def);
        def->setChecked(false);
    }
    SetZmena();
}

void T_Vypocet04::Kp1DefaultClick()
{
    auto *k = Ctl<TEditN>(QStringLiteral("KP1M"));
    if (!k)
        return;
    // KP1MChange unticks "Kp1Default" and sets the hint for typed values while inEdit is true.
    // Editing is off here so that filling in the default does not cancel the default.
    Okno()->EditOff();
    double v;
    if (zaskrtnuto(Ctl(QStringLiteral("Kp1Default")))) {
        // The default depends on the state: 0.9 with "Pevne" ticked, otherwise 1. PevneClick
        // therefore calls this method.
        v = zaskrtnuto(Ctl(QStringLiteral("Pevne"))) ? 0.9 : 1;
        nastavHint(k, kVychozi);
    } else {
        // Unticked, the room's own stored value comes back, or 1 if there is none.
        v = ulozene(Mistnost(), QStringLiteral("Kp1M"), 1);
    }
    // A coefficient of 0 is taken as not entered and shown as 1.
    k->SetFloat(v == 0 ? 1 : v);
    Okno()->EditOn();
    SetZmena();
}

void T_Vypocet04::Kp2DefaultClick()
{
    auto *k = Ctl<TEditN>(QStringLiteral("KP2M"));
    if (!k)
        return;
    // Off for the same reason as in Kp1DefaultClick, here because of KP2MChange and "Kp2Default".
    Okno()->EditOff();
    double v;
    if (zaskrtnuto(Ctl(QStringLiteral("Kp2Default")))) {
        // Unlike kp1, this default is 1 whatever the state of the substance.
        v = 1;
        nastavHint(k, kVychozi);
    } else {
        // Brings back the room's stored value; as with kp1, a missing one and a 0 both end as 1.
        v = ulozene(Mistnost(), QStringLiteral("Kp2M"), 1);
    }
    k->SetFloat(v == 0 ? 1 : v);
    Okno()->EditOn();
    SetZmena();
}

void T_Vypocet04::PevneClick()
{
    if (auto *k = Ctl<TEditN>(QStringLiteral("KP2M"))) {
        // Picks among the three values stored by KP2MBtnClick in the same order as there: liquid,
        // gas, then the rest. A room without a stored value shows 1.
        const QString key = zaskrtnuto(Ctl(QStringLiteral("Kapalne"))) ? QStringLiteral("KP2K")
            : zaskrtnuto(Ctl(QStringLiteral("Plynne")))                 ? QStringLiteral("KP2P")
                                                                         : QStringLiteral("KP2T");
        const double v = ulozene(Mistnost(), key, 1);
        // The number changes with the state and not by typing, so KP2MChange must not untick the
        // default box.
        const QSignalBlocker b(k);
        k->SetFloat(v == 0 ? 1 : v);
    }
    // The default of kp1 also depends on the state and is worked out again last.
    Kp1DefaultClick();
}

void T_Vypocet04::mnMSZClick()
{
    QAction *msz = m_msz;
    // The same room that the menu asked about before it opened, so the tick and the data belong
    // together.
    tMistnost *m = AktMistnost();
    if (!m || !msz)
        return;
    // Comes before the new value is written; the action has already changed its tick when it
    // triggers, so isChecked is the state the user wants.
    m->NulujZastupce();
    Data()->WriteBool(m->Section(), QStringLiteral("MSZ"), msz->isChecked());
    // Asks the room list to repaint, since the flag of the room has changed.
    if (auto *lb = Ctl(QStringLiteral("MistnostiU")))
        lb->update();
    SetZmena();
}

// --- print descriptors -----------------------------------------------------------------------

// --- the handlers by name -------------------------------------------------------------

void RegisterVypocet04Handlers(T_Vypocet *w, HandlerRegistry &r)
{
    // Cast once for the handlers below; for a window of another class they are registered but do
    // nothing.
    auto *v = qobject_cast<T_Vypocet04 *>(w);
    // The stored handler has its own copies of v and f. A cancelled step, signalled by EAbort,
    // ends in it, so what the step had not yet done is left undone; other exceptions go on to the
    // caller.
    auto on = [&r, v](const char *name, std::function<void(T_Vypocet04 *, QWidget *)> f) {
        r.add(QLatin1String(name), [v, f](QWidget *sender) {
            if (!v)
                return;
            try {
                f(v, sender);
            } catch (const EAbort &) {
                // A cancelled step ends quietly.
            }
        });
    };
    // A typed value replaces the description of the chosen one.
    auto zadano = [](T_Vypocet04 *v, QWidget *s, const QString &hint) {
        // Outside editing the number comes from loading or from a dialog, and its hint is left
        // alone.
        if (v->inEdit())
            nastavHint(s, hint);
        v->SetZmena();
    };
    on("CBtnClick", [](T_Vypocet04 *v, QWidget *) { v->CBtnClick(); });
    // The same rule as in UpdatePage: a c from the table cannot be typed over until the box is
    // unticked.
    on("CzTabClick", [](T_Vypocet04 *v, QWidget *) {
        if (auto *c = v->Ctl<TEditN>(QStringLiteral("C")))
            c->SetReadOnly(zaskrtnuto(v->Ctl(QStringLiteral("CzTab"))));
        v->SetZmena();
    });
    // A typed c needs its own text and also clears the hint of the box, which described the choice
    // in the dialog.
    on("CChange", [](T_Vypocet04 *v, QWidget *s) {
        if (v->inEdit()) {
            nastavHint(s, QStringLiteral("Zadaná hodnota c"));
            nastavHint(v->Ctl(QStringLiteral("CzTab")), QString());
        }
        v->SetZmena();
    });
    on("K4BtnClick", [](T_Vypocet04 *v, QWidget *) { v->K4BtnClick(); });
    on("K7BtnClick", [](T_Vypocet04 *v, QWidget *) { v->K7BtnClick(); });
    on("K4Change", [zadano](T_Vypocet04 *v, QWidget *s) { zadano(v, s, kZadana); });
    on("K7Change", [zadano](T_Vypocet04 *v, QWidget *s) { zadano(v, s, kZadana); });
    // Repeats the rule of UpdatePage at the moment of the choice: just index 6 opens
    // "VznikVybuchu".
    on("SkupinaPVChange", [](T_Vypocet04 *v, QWidget *s) {
        auto *pv = qobject_cast<QComboBox *>(s);
        if (QWidget *vv = v->Ctl(QStringLiteral("VznikVybuchu"))) {
            const bool typ7 = pv && pv->currentIndex() == 6;
            vv->setEnabled(typ7);
        }
        v->SetZmena();
    });
    // Hides the routes tab at once; UpdatePage repeats it when the risk page is shown.
    on("VolnySkladClick", [](T_Vypocet04 *v, QWidget *s) {
        if (auto *pc = v->Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            pc->setTabVisible(T_Vypocet::kCesty, !zaskrtnuto(s));
        v->SetZmena();
    });
    on("GarazeClick", [](T_Vypocet04 *v, QWidget *) { v->GarazeClick(); });
    on("TypGaraziClick", [](T_Vypocet04 *v, QWidget *) { v->TypGaraziClick(); });
    on("ZakladacClick", [](T_Vypocet04 *v, QWidget *) { v->ZakladacClick(); });
    on("TypZakladaceClick", [](T_Vypocet04 *v, QWidget *) { v->TypZakladaceClick(); });
    // Keeps the two inputs in step with the box, as UpdatePage does on the risk page.
    on("taue45Click", [](T_Vypocet04 *v, QWidget *) {
        const bool taue = zaskrtnuto(v->Ctl(QStringLiteral("taue45")));
        for (const char *n : {"Q45", "PlochaPU45"})
            if (QWidget *w = v->Ctl(QLatin1String(n)))
                w->setEnabled(taue);
        v->SetZmena();
    });
    on("Q45BtnClick", [](T_Vypocet04 *v, QWidget *) { v->Q45BtnClick(); });
    // The three boxes share one method and differ in the page text. They pass the clicked box on,
    // which lets the focus move into the field.
    on("TauCClick", [](T_Vypocet04 *v, QWidget *s) { v->TauCClick(QString(), s); });
    on("TauCSClick", [](T_Vypocet04 *v, QWidget *s) { v->TauCClick(QStringLiteral("S"), s); });
    on("_TauCClick", [](T_Vypocet04 *v, QWidget *s) { v->TauCClick(QStringLiteral("_"), s); });
    on("TauESBtnClick", [](T_Vypocet04 *v, QWidget *) { v->TauESBtnClick(); });
    // The heat flux is worked out again as the time is typed; TauCClick holds signals while it
    // fills the field, so UpdatePage makes this calculation itself.
    on("_TauEChange", [](T_Vypocet04 *v, QWidget *) {
        v->TepelnyTokZVstupu();
        v->SetZmena();
    });
    on("zHsuClick", [](T_Vypocet04 *v, QWidget *) { v->zHsuClick(); });
    // A height typed while "zHsu" is ticked is stored at once by zHsuClick; in the other cases
    // just the change is marked.
    on("HsuChange", [](T_Vypocet04 *v, QWidget *) {
        if (v->inEdit() && zaskrtnuto(v->Ctl(QStringLiteral("zHsu"))))
            v->zHsuClick();
        else
            v->SetZmena();
    });
    on("P1MBtnClick", [](T_Vypocet04 *v, QWidget *) { v->P1MBtnClick(); });
    on("KP1MBtnClick", [](T_Vypocet04 *v, QWidget *) { v->KP1MBtnClick(); });
    on("KP2MBtnClick", [](T_Vypocet04 *v, QWidget *) { v->KP2MBtnClick(); });
    // Typing a value ends the default. The box is unticked with signals held, because its click
    // handler would put the stored value back over what is being typed.
    auto neznamy = [](T_Vypocet04 *v, QWidget *s, const char *box) {
        if (v->inEdit()) {
            if (auto *b = v->Ctl<QCheckBox>(QLatin1String(box))) {
                const QSignalBlocker bl(b);
                b->setChecked(false);
            }
            nastavHint(s, kZadana);
        }
        v->SetZmena();
    };
    on("KP1MChange", [neznamy](T_Vypocet04 *v, QWidget *s) { neznamy(v, s, "Kp1Default"); });
    on("KP2MChange", [neznamy](T_Vypocet04 *v, QWidget *s) { neznamy(v, s, "Kp2Default"); });
    on("Kp1DefaultClick", [](T_Vypocet04 *v, QWidget *) { v->Kp1DefaultClick(); });
    on("Kp2DefaultClick", [](T_Vypocet04 *v, QWidget *) { v->Kp2DefaultClick(); });
    on("PevneClick", [](T_Vypocet04 *v, QWidget *) { v->PevneClick(); });
    // The fire load may just have changed between given and taken from the contents, so the group
    // of combustibles is checked again.
    on("PNMChange", [](T_Vypocet04 *v, QWidget *) {
        v->latky();
        v->SetZmena();
    });
}
