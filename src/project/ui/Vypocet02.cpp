// The calculation window of the ČSN 73 0802 family.
#include "Vypocet02.h"

#include "Common.h"
#include "ControlBinding.h"
#include "EditNew.h"
#include "Errors.h"
#include "Format.h"
#include "Koeficienty.h"
#include "VypocetInterni.h"
#include "RadioGroup.h"
#include "CommaText.h"
#include "StrankyVypoctu.h"
#include "TiskovePopisy.h"
#include "csn0802/Objekty02.h"
#include "items/VyberZTabulky.h"
#include "tables/Tabulky04.h"
#include "ui/VyberZTabulkyDlg.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "items/Budova.h"
#include "tables/Tabulky02.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QThread>

using namespace vypocet;

namespace {

// Hint that CuChange puts on "Cu" once a number is typed while "CzTab" is unticked; until then the
// field carries the hint of the coefficient dialog.
const QString kZadanaC = QStringLiteral("Zadaná hodnota c");

} // namespace

// Sets up the window so that the handlers further down can work by name: they find a control
// through Ctl, change it, and report the change with SetZmena. UpdatePage brings a tab in line
// with the current compartment, and stranka0 does the same for the risk page.
T_Vypocet02::T_Vypocet02(IProjektOkno *okno, QWidget *parent)
    : T_Vypocet(okno, 2, QStringLiteral("T_Vypocet02"), parent)
{
    // The standards this window prints for; 34 stands for the combinations
    // with ČSN 73 0834.
    MojeNormy = Normy({2, 33, 34, 35});
    // MojeNormy is filled before this call and the named controls are looked up after it; setup
    // added later has to keep to that order.
    create();
    setWindowTitle(QStringLiteral("Výpočet 02"));
    // skupina passes the tag of the ticked radio button as the second argument, so both group
    // panels start in the state of the button tagged 1.
    OnOff(Ctl(QStringLiteral("pn33")), 1);
    OnOff(Ctl(QStringLiteral("pn35")), 1);
    if (auto *pn = Ctl(QStringLiteral("pnOBdo20")))
        pn->setEnabled(false);
}

tUsek02 *T_Vypocet02::Usek02()
{
    // Null when there is no compartment or when it is of another class, so the result has to be
    // tested.
    return qobject_cast<tUsek02 *>(Usek());
}

tMistnost02 *T_Vypocet02::Mistnost02()
{
    return qobject_cast<tMistnost02 *>(Mistnost());
}

void T_Vypocet02::SetNorma(int iNorma)
{
    // The base class takes the code first, then the two group panels follow it. Codes 2 and 342
    // hide both, 33 and 35 show their own, and another code leaves them as they were. The
    // visibility set here is also state: stranka0 reads whether pn33 is hidden to decide what the
    // risk page offers.
    T_Vypocet::SetNorma(iNorma);
    QWidget *pn33 = Ctl(QStringLiteral("pn33"));
    QWidget *pn35 = Ctl(QStringLiteral("pn35"));
    if (pn33 && pn35) {
        switch (iNorma) {
        case 2:
        case 342:
            pn33->setVisible(false);
            pn35->setVisible(false);
            break;
        case 33:
            pn33->setVisible(true);
            pn35->setVisible(false);
            break;
        case 35:
            pn33->setVisible(false);
            pn35->setVisible(true);
            break;
        default:
            break;
        }
    }
}

tUsek *T_Vypocet02::CreateUsek(const QString &iName)
{
    // A tUsek02 gets a callback through which its computed c reaches SetC; another class is
    // returned without one. The callback holds the bare window pointer, so it must not be called
    // after the window is gone.
    tUsek *u = T_Vypocet::CreateUsek(iName);
    if (auto *u02 = qobject_cast<tUsek02 *>(u))
        u02->OnSetC = [this](double c) { SetC(c); };
    return u;
}

tMistnost *T_Vypocet02::CreateMistnost(const QString &iName)
{
    return T_Vypocet::CreateMistnost(iName);
}

int T_Vypocet02::TypObjektuStavby()
{
    // The compartment's own answer comes first, and the project's data are read when there is no
    // compartment. The default 0 differs from 2, so stranka0 then treats the building as no family
    // house.
    if (tUsek *u = Usek())
        return u->TypObjektuStavby();
    return Data()->ReadInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 0);
}

void T_Vypocet02::stranka0()
{
    QWidget *pn33 = Ctl(QStringLiteral("pn33"));
    // isHidden tells the panel's own flag. isVisible would also be false while the window or the
    // tab around it is not shown, and the page would then be set up wrongly.
    const bool vidim33 = pn33 && !pn33->isHidden();
    const bool rd = TypObjektuStavby() == 2;
    // For building type 2, or with pn33 hidden, these three buttons are closed; OB1 is left alone,
    // and VytvorRD relies on it.
    for (const char *n : {"OB2", "OB3", "OB4"})
        if (QWidget *w = Ctl(QLatin1String(n)))
            w->setEnabled(vidim33 && !rd);
    auto *zv = Ctl<QCheckBox>(QStringLiteral("ZjednodusenyVypocet"));
    // The visibility of the box has to be settled here, because cesty is worked out from it below.
    if (zv) {
        zv->setVisible(vidim33 && rd);
        if (!rd && zv->isChecked()) {
            // Unticking with signals on could run ZjednodusenyVypocetClick, which comes back to
            // this method through UpdatePage.
            const QSignalBlocker b(zv);
            zv->setChecked(false);
        }
    }
    // A tick counts while its box is not hidden. With pn33 shown, type 2 and the box ticked, cesty
    // is false: the routes tab and the listed inputs disappear and gbRD appears. With pn33 hidden
    // the tick of a type 2 building may remain, but cesty is true.
    const bool cesty = !(zv && !zv->isHidden() && zv->isChecked());
    if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
        pc->setTabVisible(kCesty, cesty);
    // In the simplified calculation only the built-up area and the fire load
    // are entered.
    for (const QString &n : SkryteVeZjednodusenemVypoctu())
        ukazSPopiskem(this, n, cesty);
    // Inside this if, rd is the group box and no longer the flag declared above.
    if (QWidget *rd = Ctl(QStringLiteral("gbRD")))
        rd->setVisible(!cesty);
    // The state that follows "z tabulky" also after a compartment was loaded.
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    tUsek *u = Usek();
    if (cz) {
        // With "CzTab" ticked, Cx 0 or a missing Cx (read as -1) closes "Criziko", while Cx 2
        // opens it; unticked, it is open whatever Cx holds. CzTabClick uses the same condition, so
        // the two have to be changed together.
        const bool enable = !(cz->isChecked() && celeCislo(u, QStringLiteral("Cx"), -1) <= 0);
        if (QWidget *w = Ctl(QStringLiteral("Criziko")))
            w->setEnabled(enable);
        if (QLabel *l = popisek(this, QStringLiteral("Criziko")))
            l->setEnabled(enable);
        if (auto *cu = Ctl<TEditN>(QStringLiteral("Cu")))
            cu->SetReadOnly(cz->isChecked());
    }
}

void T_Vypocet02::UpdatePage(int page)
{
    // A negative page stands for the open tab. If the tab widget is missing, page stays negative,
    // no branch below applies and just the base class is called.
    if (page < 0)
        if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            page = pc->currentIndex();
    tUsek *u = Usek();
    if (page == kRiziko) {
        stranka0();
    } else if (page == kCesty && u && Stranky() && Stranky()->Seznam(3)) {
        // The routes are computed from the compartment's inputs as they are now.
        u->Write();
        // The compartment has been written by now, so the route calculation meets the current
        // inputs; Seznam(3) in the condition guards the selection of that list.
        Stranky()->Vyber(3);
        VypocetCesty();
    } else if (page == kOdstupy && u && Stranky() && Stranky()->Seznam(6)) {
        // Both fire loads are brought up to date before the distances are computed. The null
        // sender tells PvypCClick that nobody clicked, so the focus stays where it is.
        PvypCClick(false, nullptr);
        PvypCClick(true, nullptr);
        if (!zaskrtnuto(Ctl(QStringLiteral("zadanoIzcela"))))
            TepelnyTokZVstupu();
        VypocetOdstupu();
    }
    // The base class comes last and gets the page number already resolved from a negative one.
    T_Vypocet::UpdatePage(page);
}

// --- routes -------------------------------------------------------------------------------

namespace {

// The order matters, because CSN31Click keeps the selection by index and appends its extra item
// behind these three, at index 3.
const QStringList kZmenyKapacity{QStringLiteral("beze změny"), QStringLiteral("snížit o 25 % (čl. 9.11.5 a)"),
                                 QStringLiteral("zvýšit o 25 % (čl. 9.11.5 b)")};

} // namespace

void T_Vypocet02::TypCestyRodiny()
{
    auto *typ = Ctl<QComboBox>(QStringLiteral("TypCesty"));
    const int t = typ ? typ->currentIndex() : -1;
    // The capacity change is offered for the first two kinds of route. A missing combo box or an
    // empty selection gives -1 and hides it.
    ukazSPopiskem(this, QStringLiteral("ZmenitO25"), t == 0 || t == 1);
}

void T_Vypocet02::CSN31Click()
{
    // ShromProstBtnClick tests whether the field is enabled, so this also decides whether its
    // table can be opened.
    const bool csn31 = zaskrtnuto(Ctl(QStringLiteral("CSN31")));
    if (QWidget *sp = Ctl(QStringLiteral("ShromProst")))
        sp->setEnabled(csn31);
    // The list is rebuilt because its length depends on "CSN31". Signals are held, since clear and
    // addItems move the index and would look like a choice by the user.
    if (auto *z = Ctl<QComboBox>(QStringLiteral("ZmenitO25"))) {
        const QSignalBlocker b(z);
        const int i = z->currentIndex();
        z->clear();
        z->addItems(kZmenyKapacity);
        if (csn31)
            z->addItem(QStringLiteral("snížení Vu/3 (čl.5.3.5.1b)"));
        // The old index is kept if the new list still has it. With "CSN31" unticked the list has 3
        // items: index 1 stays 1, but index 3 falls back to 0, no change.
        z->setCurrentIndex(i >= 0 && i < z->count() ? i : 0);
    }
    SetZmena();
}

void T_Vypocet02::ShromProstBtnClick()
{
    // The chosen row belongs to the current route variant of list 3; without one, or with the
    // field disabled, the table does not open.
    tPol *var = Stranky() ? Stranky()->Akt(3) : nullptr;
    auto *sp = Ctl<TEditN>(QStringLiteral("ShromProst"));
    if (!var || !sp || !sp->isEnabled() || !gTabulky04)
        return;
    // The key is built from the field's object name and is used again at the end to store the new
    // row, so the next opening starts from it.
    const QString klic = Format(QStringLiteral("Popis %s"), {sp->objectName()});
    QStringList vybrano{UnmaskControlChars(var->ReadStr(klic, QString()))};
    // When nothing was stored the list holds one empty string. It is dropped so that the dialog
    // starts with no row and the isEmpty test after it tells the truth.
    vybrano.removeAll(QString());
    RResult r;
    if (!VyberZTabulky(gTabulky04->TabA1.get(), r, vybrano, this) || vybrano.isEmpty())
        return;
    // Just the first row is used for the text and for what is stored.
    const QString radek = vybrano.first();
    sp->setText(RowColumnText(0, radek) + u' ' + RowColumnText(1, radek));
    // The item number and the kind's first words are what tells the row; a
    // long description shows from its start, not its last words.
    sp->setCursorPosition(0);
    // The three values are stored with the variant beside the description, so they stay together
    // with the row they came from.
    var->WriteStr(QStringLiteral("shr.VP1"), Format(QStringLiteral("%n"), {double(r.VP1())}));
    var->WriteStr(QStringLiteral("shr.VP2"), Format(QStringLiteral("%n"), {double(r.VP2())}));
    var->WriteStr(QStringLiteral("shr.VP3"), Format(QStringLiteral("%n"), {double(r.VP3())}));
    QString hint;
    WrapAtBlanks(RowColumnText(1, vybrano.join(u' ')), 80, hint);
    sp->SetHint(hint);
    // The row's column marks are control characters: stored as they are,
    // they would make the project a file that no longer opens as text.
    var->WriteStr(klic, MaskControlChars(radek));
    SetZmena();
}

void T_Vypocet02::ProdlouzeniCClick()
{
    const bool c = zaskrtnuto(Ctl(QStringLiteral("ProdlouzeniC")));
    // C and D exclude each other from this side: ticking C unticks D. Signals are not held here,
    // so a handler of D still learns of it.
    if (c)
        if (auto *d = Ctl<QCheckBox>(QStringLiteral("ProdlouzeniD")))
            d->setChecked(false);
    // The neighbouring compartment and its risk are inputs of prolongation C alone, hence open
    // just while C is ticked.
    if (QWidget *w = Ctl(QStringLiteral("SousedniUsek")))
        w->setEnabled(c);
    if (QLabel *l = popisek(this, QStringLiteral("SousedniUsek")))
        l->setEnabled(c);
    if (QWidget *w = Ctl(QStringLiteral("NeSousedniRiziko")))
        w->setEnabled(c);
    SetZmena();
}

void T_Vypocet02::AzVypoctuRodiny()
{
    tUsek *u = Usek();
    auto *a = Ctl<TEditN>(QStringLiteral("A"));
    if (!a)
        return;
    // The compartment's a is shown, as the route's calculation takes it, and
    // never stored with the route: its own a stays for when the box is
    // unticked.
    const bool zVypoctu = zaskrtnuto(Ctl(QStringLiteral("AzVypoctu")));
    // The tag -1 marks the field as showing a borrowed value, 0 gives it back to the route. It is
    // set before the value so that the number is already marked when it arrives.
    SetControlTag(a, zVypoctu ? -1 : 0);
    if (u && zVypoctu) {
        // Without the blocker the shown value could be taken for one typed by the user.
        const QSignalBlocker b(a);
        a->SetFloat(u->ReadFloat(QStringLiteral("a")));
    }
}

// --- distances ------------------------------------------------------------------------------

void T_Vypocet02::PvypCClick(bool teplo, QWidget *sender)
{
    // One method serves two pages: true works with "_PvypC" and "_Pvyp" of the heat flux, false
    // with "PvypC" and "Pvyp" of the distance.
    auto *box = Ctl<QCheckBox>(teplo ? QStringLiteral("_PvypC") : QStringLiteral("PvypC"));
    auto *e = Ctl<TEditN>(teplo ? QStringLiteral("_Pvyp") : QStringLiteral("Pvyp"));
    if (!box || !e)
        return;
    const bool zVypoctu = box->isChecked();
    e->SetReadOnly(zVypoctu);
    // The compartment's fire load is shown, never stored with the distance.
    SetControlTag(e, zVypoctu ? -1 : 0);
    // Ticked, the field shows the compartment's value, 0 if none was stored; without a compartment
    // it keeps its text.
    if (zVypoctu) {
        // The fire load the last calculation stored: the worker computes a
        // copy, so the item's own field may never have been filled.
        if (tUsek *u = Usek())
            e->SetFloat(u->Data->ReadFloat(u->Section(), QStringLiteral("PVyp"), 0));
    } else if (sender && inEdit()) {
        // The focus moves just after a real click during editing; a refresh from UpdatePage passes
        // null and must not pull the user away.
        e->setFocus();
    }
    // The heat flux depends on "_Pvyp" and has to follow it at once.
    if (teplo)
        TepelnyTokZVstupu();
    SetZmena();
}

void T_Vypocet02::SetC(double V)
{
    // Widgets may be touched just from their own thread, and the model can call this from a
    // worker. The queued call carries its own copy of V and returns at once. The window is its
    // context, so Qt drops the call if the window is destroyed first.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, V] { SetC(V); }, Qt::QueuedConnection);
        return;
    }
    auto *cu = Ctl<TEditN>(QStringLiteral("Cu"));
    if (!cu)
        return;
    // Showing what the model computed is no change of the project.
    const QSignalBlocker b(cu);
    cu->SetFloat(V);
}

void T_Vypocet02::VypocetC()
{
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    auto *tu = Ctl<QCheckBox>(QStringLiteral("PocitatTu"));
    // Unticked, there is nothing to do here: CzTabClick resets "PocitatTu" itself.
    if (!cz || !tu || !cz->isChecked())
        return;
    cz->setEnabled(true);
    // Fast-response sprinklers ("c3 - sprinklerové rychlé SHZ").
    if (celeCislo(Usek(), QStringLiteral("Cx"), -1) == 3) {
        // Choice 3 requires tu, so the box is ticked and locked, and the tag -1 marks the tick as
        // not the user's own.
        tu->setChecked(true);
        tu->setEnabled(false);
        SetControlTag(tu, -1);
    } else {
        // Another choice unlocks the box but leaves its tick as it was.
        tu->setEnabled(true);
        SetControlTag(tu, 0);
    }
}

void T_Vypocet02::CzTabClick()
{
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    auto *cu = Ctl<TEditN>(QStringLiteral("Cu"));
    if (!cz || !cu)
        return;
    tUsek *u = Usek();
    // Has to match the condition in stranka0, which restores this state when the page is shown.
    const bool enable = !(cz->isChecked() && celeCislo(u, QStringLiteral("Cx"), -1) <= 0);
    if (QWidget *w = Ctl(QStringLiteral("Criziko")))
        w->setEnabled(enable);
    if (QLabel *l = popisek(this, QStringLiteral("Criziko")))
        l->setEnabled(enable);
    cu->SetReadOnly(cz->isChecked());
    if (cz->isChecked()) {
        VypocetC();
    } else {
        // Unticking drops the choice made in the dialog: Cx goes back to -1, which celeCislo also
        // gives here when none is stored.
        if (u)
            u->WriteInteger(QStringLiteral("Cx"), -1);
        if (auto *tu = Ctl<QCheckBox>(QStringLiteral("PocitatTu"))) {
            tu->setEnabled(true);
            SetControlTag(tu, 0);
        }
        // c returns to 1 just while editing, so a value being loaded is not overwritten.
        if (inEdit())
            cu->SetFloat(1);
        // Once unticked, the box cannot be ticked by hand, as no choice stands behind it.
        // CuBtnClick ticks it again, and VypocetC then enables it.
        cz->setEnabled(false);
    }
    SetZmena();
}

void T_Vypocet02::CuBtnClick()
{
    tUsek *u = Usek();
    if (!u)
        return;
    T_KoeficientC02 d(this);
    // A dialog that was not confirmed leaves compartment and window untouched.
    if (!RunForm(&d, u))
        return;
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    if (cz) {
        // The tick is set silently because CzTabClick is called below, after "Criziko" has been
        // corrected; otherwise it could run twice.
        const QSignalBlocker b(cz);
        cz->setChecked(true);
    }
    // EPS alone is no measure against the fire risk.
    if (d.Cx->ItemIndex() == 0)
        if (auto *r = Ctl<QCheckBox>(QStringLiteral("Criziko")))
            r->setChecked(false);
    CzTabClick();
    const QString hint = d.GetHint();
    nastavHint(Ctl(QStringLiteral("Cu")), hint);
    nastavHint(cz, hint);
}

void T_Vypocet02::CuChange()
{
    // A value from the table keeps the dialog's hint, and so does one set while the window is not
    // in editing.
    if (inEdit() && !zaskrtnuto(Ctl(QStringLiteral("CzTab")))) {
        nastavHint(Ctl(QStringLiteral("Cu")), kZadanaC);
        nastavHint(Ctl(QStringLiteral("CzTab")), QString());
    }
    SetZmena();
}

void T_Vypocet02::zHsuClick()
{
    auto *z = Ctl<QCheckBox>(QStringLiteral("zHsu"));
    if (QWidget *hsu = Ctl(QStringLiteral("Hsu")))
        hsu->setEnabled(z && z->isChecked());
    if (tUsek *u = Usek(); u && z) {
        // Both values are written before NastavVyskuHs runs, with editing switched off for the
        // time. An empty field is stored as 0.
        Okno()->EditOff();
        Data()->WriteBool(u->Section(), QStringLiteral("zHsu"), z->isChecked());
        if (auto *hsu = Ctl<TEditN>(QStringLiteral("Hsu")))
            Data()->WriteFloat(u->Section(), QStringLiteral("Hsu"), hsu->text().trimmed().isEmpty() ? 0 : hsu->GetFloat());
        NastavVyskuHs();
        Okno()->EditOn();
    }
    SetZmena();
}

void T_Vypocet02::skupina(QWidget *panel, QWidget *sender, bool update)
{
    // A radio button also signals when it loses its tick, so just the ticked one sets the panel,
    // by its tag.
    auto *r = qobject_cast<QRadioButton *>(sender);
    if (r && r->isChecked())
        OnOff(panel, ControlTag(r));
    if (update)
        UpdatePage(kRiziko);
    SetZmena();
}

void T_Vypocet02::VytvorRD()
{
    // The simplified calculation is ticked last: stranka0 clears that tick as long as the building
    // type is not 2.
    if (auto *ob1 = Ctl<QRadioButton>(QStringLiteral("OB1")))
        ob1->setChecked(true);
    if (auto *rd = Ctl<QRadioButton>(QStringLiteral("RodDum")))
        rd->setChecked(true);
    if (auto *prd = Ctl<TEditN>(QStringLiteral("Prd")))
        prd->SetFloat(45);
    if (auto *zv = Ctl<QCheckBox>(QStringLiteral("ZjednodusenyVypocet")))
        zv->setChecked(true);
}

void T_Vypocet02::PrintTabSPB(tTisk *prn, const QSet<int> &stupne)
{
    // Prints nothing while the tables are not loaded.
    if (gTabulky02)
        PrintTabXY(prn, stupne, gTabulky02->Tab12, 12);
}

// --- the handlers by name -------------------------------------------------------------

void RegisterVypocet02Handlers(T_Vypocet *w, HandlerRegistry &r)
{
    // The cast is done once; for a window of another class the names are still registered, but
    // their handlers do nothing.
    auto *v = qobject_cast<T_Vypocet02 *>(w);
    // Wraps a function for the registry. The stored handler keeps copies of v and f, while r is
    // needed just during registration. EAbort is swallowed, other exceptions pass on.
    auto on = [&r, v](const char *name, std::function<void(T_Vypocet02 *, QWidget *)> f) {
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
    // Opens the field when the state of the box equals kdyz. Ticked "zPu" with true opens "Pu";
    // "zSMu" is registered with false, so there it is the unticked box that opens "SMu".
    auto povol = [](T_Vypocet02 *v, const char *box, const char *edit, bool kdyz) {
        if (QWidget *e = v->Ctl(QLatin1String(edit)))
            e->setEnabled(zaskrtnuto(v->Ctl(QLatin1String(box))) == kdyz);
        v->SetZmena();
    };
    on("MaterialUClick", [](T_Vypocet02 *v, QWidget *) {
        v->SetZmena();
        v->NastavPodleObjektu(QStringLiteral("H"), v->Ctl(QStringLiteral("Hu")));
    });
    on("CuBtnClick", [](T_Vypocet02 *v, QWidget *) { v->CuBtnClick(); });
    on("CzTabClick", [](T_Vypocet02 *v, QWidget *) { v->CzTabClick(); });
    on("CuChange", [](T_Vypocet02 *v, QWidget *) { v->CuChange(); });
    on("zHsuClick", [](T_Vypocet02 *v, QWidget *) { v->zHsuClick(); });
    // While "zHsu" is ticked, a typed height is stored straight away through zHsuClick, which also
    // marks the change.
    on("HsuChange", [](T_Vypocet02 *v, QWidget *) {
        if (v->inEdit() && zaskrtnuto(v->Ctl(QStringLiteral("zHsu"))))
            v->zHsuClick();
        else
            v->SetZmena();
    });
    on("zPuClick", [povol](T_Vypocet02 *v, QWidget *) { povol(v, "zPu", "Pu", true); });
    on("zAuClick", [povol](T_Vypocet02 *v, QWidget *) { povol(v, "zAu", "Au", true); });
    on("zBuClick", [povol](T_Vypocet02 *v, QWidget *) { povol(v, "zBu", "Bu", true); });
    on("zSMuClick", [povol](T_Vypocet02 *v, QWidget *) { povol(v, "zSMu", "SMu", false); });
    on("ZjednodusenyVypocetClick", [](T_Vypocet02 *v, QWidget *) {
        v->UpdatePage(T_Vypocet::kRiziko);
        v->SetZmena();
    });
    // The 33 group refreshes the risk page after a choice; the 35 group below just sets its panel.
    on("Click33", [](T_Vypocet02 *v, QWidget *s) { v->skupina(v->Ctl(QStringLiteral("pn33")), s, true); });
    on("Click35", [](T_Vypocet02 *v, QWidget *s) { v->skupina(v->Ctl(QStringLiteral("pn35")), s, false); });
    on("CSN31Click", [](T_Vypocet02 *v, QWidget *) { v->CSN31Click(); });
    on("ShromProstBtnClick", [](T_Vypocet02 *v, QWidget *) { v->ShromProstBtnClick(); });
    on("ProdlouzeniCClick", [](T_Vypocet02 *v, QWidget *) { v->ProdlouzeniCClick(); });
    on("PvypCClick", [](T_Vypocet02 *v, QWidget *s) { v->PvypCClick(false, s); });
    on("_PvypCClick", [](T_Vypocet02 *v, QWidget *s) { v->PvypCClick(true, s); });
    on("_PvypChange", [](T_Vypocet02 *v, QWidget *) {
        v->TepelnyTokZVstupu();
        v->SetZmena();
    });
    // The panel starts disabled in the constructor and opens with this box.
    on("OBdo20Click", [](T_Vypocet02 *v, QWidget *) {
        if (QWidget *pn = v->Ctl(QStringLiteral("pnOBdo20")))
            pn->setEnabled(zaskrtnuto(v->Ctl(QStringLiteral("OBdo20"))));
        v->SetZmena();
    });
}
