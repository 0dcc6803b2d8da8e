// The calculation window of the ČSN 73 0802 family.
#include "Vypocet02.h"

#include "Common.h"
#include "ControlBinding.h"
#include "EditNew.h"
#include "Errors.h"
#include "Format.h"
#include "Koeficienty.h"
#include "RadioGroup.h"
#include "csn0802/Objekty02.h"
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

namespace {

const QString kZadanaC = QStringLiteral("Zadaná hodnota c");

// The hint of an edit with its range message kept.
void nastavHint(QWidget *w, const QString &hint)
{
    if (auto *e = qobject_cast<TEditN *>(w)) {
        const QString old = e->Hint();
        e->SetHint(old.contains(u'|') ? hint + u'|' + old.section(u'|', 1) : hint);
    } else if (w) {
        w->setToolTip(hint);
    }
}

bool zaskrtnuto(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    return b && b->isChecked();
}

// The value of a stored key that the compartment may not have.
int celeCislo(tPol *pol, const QString &key, int def)
{
    return pol ? pol->Data->ReadInteger(pol->Section(), key, def) : def;
}


// The label the table put before an input, wherever its panel is lent.
QLabel *popisek(T_Vypocet *v, const QString &name)
{
    for (QObject *o : {v->pnZadani(), v->sxMistnost()})
        if (auto *w = qobject_cast<QWidget *>(o))
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lb") + name))
                return l;
    return v->findChild<QLabel *>(QStringLiteral("lb") + name);
}

} // namespace

T_Vypocet02::T_Vypocet02(IProjektOkno *okno, QWidget *parent)
    : T_Vypocet(okno, 2, QStringLiteral("T_Vypocet02"), parent)
{
    // The standards this window prints for; 34 stands for the combinations
    // with ČSN 73 0834.
    MojeNormy = Normy({2, 33, 34, 35});
    create();
    setWindowTitle(QStringLiteral("Výpočet 02"));
    OnOff(Ctl(QStringLiteral("pn33")), 1);
    OnOff(Ctl(QStringLiteral("pn35")), 1);
    if (auto *pn = Ctl(QStringLiteral("pnOBdo20")))
        pn->setEnabled(false);
}

tUsek02 *T_Vypocet02::Usek02()
{
    return qobject_cast<tUsek02 *>(Usek());
}

tMistnost02 *T_Vypocet02::Mistnost02()
{
    return qobject_cast<tMistnost02 *>(Mistnost());
}

void T_Vypocet02::SetNorma(int iNorma)
{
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
    tDataFile &data = *Data();
    const QString key = QStringLiteral("TypObjektuStavby");
    const int objekt = data.ReadInteger(kObjekt, key, 0);
    // The compartment's building when it has one, else the project's.
    tBudova *b = nullptr;
    if (tUsek *u = Usek())
        b = Project()->ViceObjektu() ? u->Budova()
                                     : (Project()->Budovy().isEmpty() ? nullptr : Project()->Budovy().first());
    return b ? data.ReadInteger(b->Section(), key, objekt) : objekt;
}

void T_Vypocet02::stranka0()
{
    QWidget *pn33 = Ctl(QStringLiteral("pn33"));
    const bool vidim33 = pn33 && !pn33->isHidden();
    const bool rd = TypObjektuStavby() == 2;
    for (const char *n : {"OB2", "OB3", "OB4"})
        if (QWidget *w = Ctl(QLatin1String(n)))
            w->setEnabled(vidim33 && !rd);
    auto *zv = Ctl<QCheckBox>(QStringLiteral("ZjednodusenyVypocet"));
    if (zv) {
        zv->setVisible(vidim33 && rd);
        if (!rd && zv->isChecked()) {
            const QSignalBlocker b(zv);
            zv->setChecked(false);
        }
    }
    const bool cesty = !(zv && !zv->isHidden() && zv->isChecked());
    if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
        pc->setTabVisible(kCesty, cesty);
    // In the simplified calculation only the built-up area and the fire load
    // are entered.
    for (const char *n : {"gb0873", "Podzemi", "gbKoefC", "CRozmery", "Hpu", "PocPodl", "gbCelyUsek", "PocitatTu",
                          "SnizitTeO40", "pnMistnostiU"}) {
        if (QWidget *w = Ctl(QLatin1String(n)))
            w->setVisible(cesty);
        if (QLabel *l = popisek(this, QLatin1String(n)))
            l->setVisible(cesty);
    }
    if (QWidget *rd = Ctl(QStringLiteral("gbRD")))
        rd->setVisible(!cesty);
    // The state that follows "z tabulky" also after a compartment was loaded.
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    tUsek *u = Usek();
    if (cz) {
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
    if (page < 0)
        if (auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            page = pc->currentIndex();
    if (page == kRiziko)
        stranka0();
    T_Vypocet::UpdatePage(page);
}

void T_Vypocet02::UpdateDataZBudovy()
{
    T_Vypocet::UpdateDataZBudovy();
    NastavPodleObjektu(QStringLiteral("H"), Ctl(QStringLiteral("Hu")));
}

void T_Vypocet02::SetC(double V)
{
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
    if (!cz || !tu || !cz->isChecked())
        return;
    cz->setEnabled(true);
    // Fast-response sprinklers ("c3 - sprinklerové rychlé SHZ").
    if (celeCislo(Usek(), QStringLiteral("Cx"), -1) == 3) {
        tu->setChecked(true);
        tu->setEnabled(false);
        SetControlTag(tu, -1);
    } else {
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
    const bool enable = !(cz->isChecked() && celeCislo(u, QStringLiteral("Cx"), -1) <= 0);
    if (QWidget *w = Ctl(QStringLiteral("Criziko")))
        w->setEnabled(enable);
    if (QLabel *l = popisek(this, QStringLiteral("Criziko")))
        l->setEnabled(enable);
    cu->SetReadOnly(cz->isChecked());
    if (cz->isChecked()) {
        VypocetC();
    } else {
        if (u)
            u->WriteInteger(QStringLiteral("Cx"), -1);
        if (auto *tu = Ctl<QCheckBox>(QStringLiteral("PocitatTu"))) {
            tu->setEnabled(true);
            SetControlTag(tu, 0);
        }
        if (inEdit())
            cu->SetFloat(1);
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
    if (!RunForm(&d, u))
        return;
    auto *cz = Ctl<QCheckBox>(QStringLiteral("CzTab"));
    if (cz) {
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
    auto *r = qobject_cast<QRadioButton *>(sender);
    if (r && r->isChecked())
        OnOff(panel, ControlTag(r));
    if (update)
        UpdatePage(kRiziko);
    SetZmena();
}

void T_Vypocet02::VytvorRD()
{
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
    if (gTabulky02)
        PrintTabXY(prn, stupne, gTabulky02->Tab12, 12);
}

void T_Vypocet02::CreatePrintUsek(tPrintObjects &po)
{
    T_Vypocet::CreatePrintUsek(po);
    AddPO(po, QStringLiteral("Hu"), 1, MojeNormy, QStringLiteral("Výška|objektu"));
    MovePO(po, QStringLiteral("Hu"), 1);
    AddPO(po, QStringLiteral("PocPodl"), 1, MojeNormy, QStringLiteral("Počet|podl."));
    AddPO(po, QStringLiteral("Hpu"), 1, MojeNormy, QStringLiteral("Výšk.|pol."));
    AddPO(po, QStringLiteral("Podzemi"), 1, MojeNormy, QStringLiteral("Podz.|podl."));
    AddPrintCust(
        po, QStringLiteral("KoeficientC"), QStringLiteral("Koeficient c"), QStringLiteral("Koef.|c"), QString(), kPrintTab,
        [](tPol *pol) -> QString {
            QString s = pol->ReadStr(QStringLiteral("Cu"), QString());
            if (pol->ReadBool(QStringLiteral("CzTab")))
                s += QStringLiteral(" (")
                    + pol->Data->ReadString(pol->Section(), QStringLiteral("Hint Cu"), QString()).section(u'|', 0, 0)
                    + u')';
            if (pol->ReadBool(QStringLiteral("Criziko")))
                s += QStringLiteral(", použít pro riziko");
            if (pol->ReadBool(QStringLiteral("CRozmery")))
                s += QStringLiteral(", použít pro mez.rozměry");
            return s;
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("SM"), QStringLiteral("SM"), QStringLiteral("SM"), QString(), kPrintTab,
        [](tPol *pol) -> QString {
            return pol->ReadBool(QStringLiteral("zSMu")) ? QStringLiteral("automaticky")
                                                           : pol->ReadStr(QStringLiteral("SMu"), QString());
        },
        MojeNormy, tbaCenter);
    auto *podzemi = Ctl<TRadioGroup>(QStringLiteral("Podzemi"));
    const QStringList polohy = podzemi ? podzemi->Items() : QStringList();
    AddPrintCust(
        po, QStringLiteral("PolohaUseku"), QStringLiteral("PolohaUseku"), QStringLiteral("PolohaUseku"), QString(),
        kPrintTab,
        [polohy](tPol *pol) -> QString {
            const int i = pol->Data->ReadInteger(pol->Section(), QStringLiteral("Podzemi"), 0);
            return i < 0 ? QStringLiteral("?") : polohy.value(i);
        },
        MojeNormy, tbaCenter);
}

void T_Vypocet02::CreatePrintMistnost(tPrintObjects &po)
{
    T_Vypocet::CreatePrintMistnost(po);
    if (tPrintObj *p = AddPO(po, QStringLiteral("ANM"), 1, MojeNormy, QStringLiteral("Nahod.|an")))
        p->LongPopis = QStringLiteral("Náhodilé an:");
    if (tPrintObj *p = AddPO(po, QStringLiteral("DodatkoveAsM"), 1, MojeNormy, QStringLiteral("Stálé.|as")))
        p->LongPopis = QStringLiteral("Stálé as:");
    MovePO(po, QStringLiteral("StalePsM"), 4);
    MovePO(po, QStringLiteral("DodatkovePsM"), 5);
    MovePO(po, QStringLiteral("ANM"), 6);
    MovePO(po, QStringLiteral("DodatkoveAsM"), 7);
}

// --- the handlers by name -------------------------------------------------------------

void RegisterVypocet02Handlers(T_Vypocet *w, HandlerRegistry &r)
{
    auto *v = qobject_cast<T_Vypocet02 *>(w);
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
    on("Click33", [](T_Vypocet02 *v, QWidget *s) { v->skupina(v->Ctl(QStringLiteral("pn33")), s, true); });
    on("Click35", [](T_Vypocet02 *v, QWidget *s) { v->skupina(v->Ctl(QStringLiteral("pn35")), s, false); });
    on("OBdo20Click", [](T_Vypocet02 *v, QWidget *) {
        if (QWidget *pn = v->Ctl(QStringLiteral("pnOBdo20")))
            pn->setEnabled(zaskrtnuto(v->Ctl(QStringLiteral("OBdo20"))));
        v->SetZmena();
    });
}
