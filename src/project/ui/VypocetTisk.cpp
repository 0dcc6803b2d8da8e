// The print descriptors of the calculation window and the standard's table
// of required fire resistance in the protocol.
#include "Vypocet.h"

#include "CommaText.h"
#include "Common.h"
#include "ControlBinding.h"
#include "Format.h"
#include "PrintOptions.h"
#include "RadioGroup.h"
#include "VariantyRules.h"
#include "markup/Tisk.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Usek.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

QString vybraneRadky(tPol *pol, int sloupce)
{
    const QStringList radky = ParseCommaText(UnmaskControlChars(pol->ReadStr(QStringLiteral("TabulkaPnAn"), QString())));
    QStringList texty;
    for (const QString &r : radky) {
        QString t = RowColumnText(0, r);
        if (sloupce > 1)
            t += u' ' + RowColumnText(1, r);
        texty << t;
    }
    return texty.join(QStringLiteral(", "));
}

} // namespace

tPrintObj *T_Vypocet::AddPO(tPrintObjects &po, const QString &name, int align, tNormy normy, const QString &shortPopis,
                            int tab)
{
    QWidget *w = Ctl(name);
    const ControlSpec *spec = m_table.find(name);
    if (!w || !spec || ControlTag(w) < 0 || spec->tag < 0)
        return nullptr;
    // The labels the table gives, joined; a control without labels is
    // described by its own caption.
    QString popis = spec->labels.isEmpty() ? spec->caption : spec->labels.join(u' ');
    // A control alone in a row with a table button is labelled by its row.
    if (popis.isEmpty())
        if (const ControlSpec *row = m_table.find(spec->container); row && row->kind == QLatin1String("row"))
            popis = row->labels.join(u' ');
    tPrintCtrl kind = pcEdit;
    QStringList items;
    if (auto *g = qobject_cast<TRadioGroup *>(w)) {
        kind = pcRadioGroup;
        items = g->Items();
        if (spec->labels.isEmpty())
            popis = g->title();
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        kind = pcComboBox;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    } else if (qobject_cast<QCheckBox *>(w)) {
        kind = pcCheckBox;
    } else if (qobject_cast<QRadioButton *>(w)) {
        kind = pcRadioButton;
    }
    QString rozmer = BracketedPart(popis);
    if (rozmer.isEmpty())
        rozmer = QStringLiteral("[-]");
    return AddPrintCtrl(po, name, popis, shortPopis, rozmer, tab, w, kind, items, normy, TTabAlignment(align));
}

void T_Vypocet::MovePO(tPrintObjects &po, const QString &name, int newPos)
{
    const int i = po.IndexOf(name);
    if (i < 0)
        return;
    po.Move(i, newPos < 0 ? po.Count() - 1 : newPos);
}

void T_Vypocet::CreatePrintUsek(tPrintObjects &po)
{
    po.Clear();
    AddPO(po, QStringLiteral("UzPodlU"), 1, MojeNormy, QStringLiteral("Poč.už.|podl."));
    AddPO(po, QStringLiteral("NadPodlU"), 1, MojeNormy, QStringLiteral("Poč.už.|nad.p."));
    AddPO(po, QStringLiteral("MaterialU"), 1, MojeNormy, QStringLiteral("Mater.u"));
    // The captions are the window's own, as its family words them.
    auto caption = [this](const char *name) {
        auto *b = Ctl<QAbstractButton>(QLatin1String(name));
        return b ? b->text() : QString();
    };
    AddPrintCust(
        po, QStringLiteral("CSN730873"), QStringLiteral("Zařazení dle ČSN 73 0873"), QStringLiteral("ČSN 73 0873"), QString(),
        kPrintTab,
        [this, caption](tPol *pol) -> QString {
            for (const char *n : {"RodDum", "CerpStanice", "Nevyrobni", "Vyrobni"})
                if (pol->ReadBool(QLatin1String(n)))
                    return caption(n);
            if (pol->ReadBool(QStringLiteral("Technologie")))
                return m_mainNorma == 2 ? QStringLiteral("otevřené technol. zařízení") : QStringLiteral("otevřené technol.");
            return QString();
        },
        MojeNormy, tbaCenter);
}

void T_Vypocet::CreatePrintMistnost(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("Name"), QStringLiteral("^IMístnost"), QStringLiteral("Název|místnosti"), QString(), 12,
                 nullptr, pcNone, {}, MojeNormy, tbaLeft);
    AddPO(po, QStringLiteral("PlochaM"), 1, MojeNormy, QStringLiteral("Plocha|S"), 5);
    AddPO(po, QStringLiteral("VyskaM"), 1, MojeNormy, QStringLiteral("Výš.|hs"), 4);
    // Inputs under a heading are described by both.
    auto dvojice = [&](const char *name, const char *nadpis, const char *kratky, int tab) {
        if (tPrintObj *p = AddPO(po, QLatin1String(name), 1, MojeNormy, QString::fromUtf8(kratky), tab)) {
            const ControlSpec *s = m_table.find(QLatin1String(name));
            p->LongPopis = CaptionToText(QString::fromUtf8(nadpis) + u' '
                                         + (s && !s->labels.isEmpty() ? s->labels.last() : QString()));
            p->LongPopis.remove(p->Rozmer);
            p->LongPopis = p->LongPopis.trimmed();
        }
    };
    dvojice("PNM", "Náhodilé", "Nahod.|pn", 6);
    dvojice("DodatkovePsM", "Dodatkové", "Dodat.|ps", 6);
    dvojice("StalePsM", "Stálé", "Stálé|ps", 6);
    AddPrintCust(
        po, QStringLiteral("Otvory"), QStringLiteral("Otvory So/Ho"), QStringLiteral("Otvory|So/ho"),
        QStringLiteral("[m2/m]"), 8,
        [](tPol *pol) -> QString {
            if (!pol->ReadBool(QStringLiteral("SOtvory")))
                return QStringLiteral("-/-");
            return Format(QStringLiteral("%n/%n"), {pol->ReadFloat(QStringLiteral("So")), pol->ReadFloat(QStringLiteral("ho"))});
        },
        MojeNormy, tbaCenter);
    dvojice("PodlUsekM", "Číslo podlaží", "Čís.|pod.", 4);
    AddPO(po, QStringLiteral("OtvorM"), 1, MojeNormy, QStringLiteral("Otvor|v pod."), 5);
    AddPrintCust(po, QStringLiteral("TabulkaPnAn"), QStringLiteral("Položka z tabulky pnan"), QStringLiteral("Pol.|tab."),
                 QStringLiteral("[-]"), kPrintTab, [](tPol *pol) { return vybraneRadky(pol, 1); }, MojeNormy, tbaCenter);
    AddPrintCust(po, QStringLiteral("TabulkaPnAnEx"), QStringLiteral("Položka z tabulky pnan"), QString(),
                 QStringLiteral("[-]"), kPrintTab, [](tPol *pol) { return vybraneRadky(pol, 2); }, MojeNormy, tbaCenter);
}

void T_Vypocet::CreatePrintVarCesty(tPrintObjects &po)
{
    po.Clear();
    AddPrintCust(
        po, QStringLiteral("NameVC"), QStringLiteral("^N^UVarianta únikové cesty"), QStringLiteral("Varianta"), QString(), 12,
        [](tPol *pol) -> QString {
            const QString shrom = pol->ReadStr(QStringLiteral("ShromProst"), QString());
            if (pol->ReadBool(QStringLiteral("CSN31")) && !shrom.isEmpty())
                return QStringLiteral("%1\r\rZařazení dle ČSN 730 831: %2.").arg(pol->Name, shrom);
            return pol->Name;
        },
        MojeNormy, tbaLeft);
}

QString T_Vypocet::PrintNazevCesty(tPol *pol)
{
    QString pismena;
    for (const QChar p : QStringLiteral("ABCD"))
        if (pol->ReadBool(QStringLiteral("Prodlouzeni") + p))
            pismena += u' ' + p.toLower() + u',';
    if (pismena.isEmpty())
        return pol->Name;
    pismena.chop(1);
    return QStringLiteral("%1\r\rProdlouženo dle čl. 9.10.3 %2.").arg(pol->Name, pismena.trimmed());
}

namespace {

// The item texts of a combo box of the window.
QStringList polozky(T_Vypocet *w, const char *name)
{
    QStringList r;
    if (auto *c = w->Ctl<QComboBox>(QLatin1String(name)))
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
    return r;
}

int typCesty(tCesta *c)
{
    return c && c->Varianta ? c->Varianta->ReadInteger(QStringLiteral("TypCesty")) : -1;
}

// The stored text of Key of a route section's route when the route has only
// that section, else of the section.
QString zCestyJedineho(tPol *pol, const QString &key)
{
    auto *u = qobject_cast<tUsekCesty *>(pol);
    tCesta *c = u ? u->Cesta() : nullptr;
    return c && c->PocetUseku() == 1 ? c->ReadStr(key, QString()) : pol->ReadStr(key, QString());
}

int ucel(tPol *pol)
{
    auto *o = qobject_cast<tOdstup *>(pol);
    return o ? o->OdstupPro() : -1;
}

QString cisloN(tPol *pol, const QString &key)
{
    return Format(QStringLiteral("%n"), {pol->ReadFloat(key)});
}

} // namespace

tPrintObj *T_Vypocet::AddSloupecUseku(tPrintObjects &po, const QString &name, const QString &popis, const QString &kratky,
                                      const QString &rozmer, const QString &key, bool zCesty, bool cislo)
{
    return AddPrintCust(
        po, name, popis, kratky, rozmer, kPrintTab - 2,
        [key, zCesty, cislo](tPol *pol) -> QString {
            tPol *zdroj = pol;
            if (zCesty) {
                auto *u = qobject_cast<tUsekCesty *>(pol);
                tCesta *c = u ? u->Cesta() : nullptr;
                if (!c || c->PocetUseku() != 1)
                    return QString();
                zdroj = c;
            }
            return cislo ? cisloN(zdroj, key) : zdroj->ReadStr(key, QString());
        },
        MojeNormy, tbaCenter);
}

void T_Vypocet::AddPozZatizeni(tPrintObjects &po, const QString &popis, const QString &kratky, const QString &rozmer,
                               const QList<int> &pvUcely, const QString &box, const QString &usekKey,
                               const QString &vlastni)
{
    AddPrintCust(
        po, QStringLiteral("PozZatizeni"), popis, kratky, rozmer, 6,
        [pvUcely, box, usekKey, vlastni](tPol *pol) -> QString {
            auto *o = qobject_cast<tOdstup *>(pol);
            const int u = o ? o->OdstupPro() : -1;
            if (pvUcely.contains(u))
                return cisloN(pol, QStringLiteral("pv"));
            if (u == 1)
                return Format(QStringLiteral("%n"), {30.0});
            if (u != 6)
                return QString();
            tUsek *usek = o->Usek();
            const double v = pol->ReadBool(box) ? (usek ? usek->ReadFloat(usekKey) : 0) : pol->ReadFloat(vlastni);
            return Format(QStringLiteral("%n"), {o->KorekcePvyp(v)});
        },
        MojeNormy, tbaCenter);
    MovePO(po, QStringLiteral("PozZatizeni"), 5);
}

void T_Vypocet::CreatePrintCesta(tPrintObjects &po)
{
    po.Clear();
    AddPrintCust(po, QStringLiteral("NameC"), QStringLiteral("^N^UÚniková cesta"), QStringLiteral("Cesta"), QString(), 10,
                 [this](tPol *pol) { return PrintNazevCesty(pol); }, MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("PocetOsob"), QStringLiteral("Počet osob (pohyblivost plná/omez./nepoh.)"),
        QStringLiteral("Počet|osob"), QString(), 8,
        [](tPol *pol) {
            return Format(QStringLiteral("%d/%d/%d"), {pol->ReadInteger(QStringLiteral("PocOsobSamPoh")),
                                                        pol->ReadInteger(QStringLiteral("PocOsobOmPoh")),
                                                        pol->ReadInteger(QStringLiteral("PocOsobNepoh"))});
        },
        MojeNormy, tbaCenter);
    // The escape mode prints for the route types that offer its input.
    const QStringList zpusoby = polozky(this, "ZpusobUniku");
    AddPrintCust(
        po, QStringLiteral("ZpusobUniku"), QStringLiteral("Způsob úniku"), QString(), QString(), 8,
        [zpusoby](tPol *pol) -> QString {
            auto *c = qobject_cast<tCesta *>(pol);
            tUsek *u = c ? c->UsekCesty() : nullptr;
            if (!c || !ViditelnostCesty(typCesty(c), u ? u->Norma : 2).ZpusobUniku)
                return QString();
            return zpusoby.value(pol->ReadInteger(QStringLiteral("ZpusobUniku")));
        },
        MojeNormy, tbaCenter);
    const QStringList provedeni = polozky(this, "ProvedeniUseku");
    AddPrintCust(
        po, QStringLiteral("ProvedeniUseku"), QStringLiteral("Provedení úseku"), QString(), QString(), 7,
        [provedeni](tPol *pol) -> QString {
            if (typCesty(qobject_cast<tCesta *>(pol)) != 1)
                return QString();
            return provedeni.value(pol->ReadInteger(QStringLiteral("ProvedeniUseku")));
        },
        MojeNormy, tbaCenter);
}

void T_Vypocet::CreatePrintUsekCesty(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameUC"), QStringLiteral("^N^UÚsek cesty"), QStringLiteral("Úsek"), QString(), 10,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("SklonSchodu"), QStringLiteral("Únik po"), QStringLiteral("Typ|úniku"), QString(), 6,
        [](tPol *pol) -> QString {
            const QString sklon = pol->ReadStr(QStringLiteral("SklonSchodu"), QString());
            switch (pol->ReadInteger(QStringLiteral("UnikPo"))) {
            case 0:
                return QStringLiteral("rovina");
            case 1:
                return QStringLiteral("dolů ") + sklon;
            default:
                return QStringLiteral("nah. ") + sklon;
            }
        },
        MojeNormy, tbaCenter);
    AddPO(po, QStringLiteral("DelkaCesty"), 1, MojeNormy, QStringLiteral("Skut.|délka"), 5);
    AddPO(po, QStringLiteral("SirkaCesty"), 1, MojeNormy, QStringLiteral("Skut.|šířka"), 5);
    AddPO(po, QStringLiteral("UnikPo"), 1, MojeNormy, QString(), 5);
    AddPrintCust(po, QStringLiteral("*MinSirka*"), QStringLiteral("Minimální šířka únikové cesty"),
                 QStringLiteral("Min|šířka"), QStringLiteral("[m]"), 5,
                 [](tPol *pol) { return pol->ReadStr(QStringLiteral("*MinSirka*"), QString()); }, MojeNormy, tbaCenter);
    AddPrintCust(po, QStringLiteral("*Vyhovuje*"), QStringLiteral("Vyhovuje"), QStringLiteral("Vyh."),
                 QStringLiteral("[A/N]"), 4, [](tPol *pol) { return zCestyJedineho(pol, QStringLiteral("*Vyhovuje*")); },
                 MojeNormy, tbaCenter);
}

void T_Vypocet::CreatePrintVarOdstupu(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameVO"), QStringLiteral("^N^UVarianta odstupu"), QStringLiteral("Varianta"), QString(),
                 16, nullptr, pcNone, {}, MojeNormy, tbaLeft);
}

void T_Vypocet::CreatePrintOdstup(tPrintObjects &po)
{
    po.Clear();
    const bool rodina04 = m_mainNorma == 4;
    AddPrintCtrl(po, QStringLiteral("NameO"), QStringLiteral("^N^UOdstup"), QStringLiteral("Odstup"), QString(), 18,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Výška"), QStringLiteral("Výška"), QStringLiteral("Výška"), QStringLiteral("[m]"), 6,
        [rodina04](tPol *pol) -> QString {
            switch (ucel(pol)) {
            case 0:
                return pol->ReadStr(QStringLiteral("VyskaOSteny"), QString());
            case 1:
                return pol->ReadStr(QStringLiteral("VyskaPrStrechy"), QString());
            case 2:
                return pol->ReadStr(QStringLiteral("Pad"), QString());
            case 3:
                return pol->ReadStr(QStringLiteral("VyskaHU"), QString());
            case 4:
            case 5:
                return rodina04 ? pol->ReadStr(QStringLiteral("*HU*"), QString()) : QString();
            case 6:
                return pol->ReadStr(QStringLiteral("_VyskaOtvoru"), QString());
            default:
                return QString();
            }
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Délka"), QStringLiteral("Délka"), QStringLiteral("Délka"), QStringLiteral("[m]"), 6,
        [rodina04](tPol *pol) -> QString {
            switch (ucel(pol)) {
            case 0:
                return pol->ReadStr(QStringLiteral("DelkaOSteny"), QString());
            case 1:
                return pol->ReadStr(QStringLiteral("DelkaPrStrechy"), QString());
            case 3:
                return pol->ReadStr(QStringLiteral("DelkaHU"), QString());
            case 4:
            case 5:
                return rodina04 ? pol->ReadStr(QStringLiteral("L1"), QString()) : QString();
            case 6:
                return pol->ReadStr(QStringLiteral("_DelkaOtvoru"), QString());
            default:
                return QString();
            }
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("ZcelaOPlocha"), QStringLiteral("Zcela otevřená požární plocha"), QStringLiteral("Otevř.|plocha"),
        QStringLiteral("[m2]"), 6,
        [](tPol *pol) -> QString {
            auto *o = qobject_cast<tOdstup *>(pol);
            const int u = ucel(pol);
            if (!o || (u != 0 && u != 1 && u != 6))
                return QString();
            o->Spo = pol->ReadFloat(QStringLiteral("spo"));
            return Format(QStringLiteral("%n"), {o->Spo});
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("ProcPloch"), QStringLiteral("Procento požárně otevřených ploch"), QStringLiteral("% otev.|ploch"),
        QStringLiteral("[%]"), 6,
        [](tPol *pol) -> QString {
            auto *o = qobject_cast<tOdstup *>(pol);
            const int u = ucel(pol);
            if (!o || u == 2 || u == 3 || u < 0)
                return QString();
            o->Spo = pol->ReadFloat(QStringLiteral("spo"));
            o->Sp = pol->ReadFloat(QStringLiteral("sp"));
            if (o->Sp == 0)
                return QString();
            const double p = o->Spo / o->Sp * 100;
            const QString text = Format(QStringLiteral("%n"), {p});
            // Below 40 % the table of the standard counts with 40 %.
            return RoundByFormat(p) < 40 ? QStringLiteral("40 (%1)").arg(text) : text;
        },
        MojeNormy, tbaCenter);
    AddPrintCust(po, QStringLiteral("IntTT"), QStringLiteral("Intenzita tep. toku"), QStringLiteral("Pr.in.|t.toku"),
                 QStringLiteral("[kW/m2]"), 6,
                 [](tPol *pol) { return ucel(pol) == 6 ? cisloN(pol, QStringLiteral("*Iprum*")) : QString(); },
                 MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Odstup d"), QStringLiteral("Odstup d"), QStringLiteral("Odst.| d"), QStringLiteral("[m]"), 4,
        [rodina04](tPol *pol) -> QString {
            const int u = ucel(pol);
            if (rodina04 || u == 0 || u == 1 || u == 2 || u == 3 || u == 6)
                return cisloN(pol, QStringLiteral("Vysledek"));
            return QString();
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Odstup ds"), QStringLiteral("Odstup ds"), QStringLiteral("Odst.| ds"), QStringLiteral("[m]"), 4,
        [](tPol *pol) -> QString {
            const int u = ucel(pol);
            return u == 1 || u == 6 ? cisloN(pol, QStringLiteral("VysledekDs")) : QString();
        },
        MojeNormy, tbaCenter);
}

void T_Vypocet::CreatePrintVetrani(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameKU"), QStringLiteral("Kouřový úsek"), QStringLiteral("Úsek"), QString(), kPrintTab,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    const QList<QPair<const char *, const char *>> sKratkym{{"HCKU", "H"},       {"Dcku", "D"},   {"Z", "Z"},
                                                            {"HschCKU", "Hsch"}, {"Sklapky", "Skl"}, {"Cprivod", "Cx"},
                                                            {"kCz", "Cz"},       {"kCv", "Cv"}};
    for (const auto &[name, kratky] : sKratkym)
        AddPO(po, QLatin1String(name), 1, MojeNormy, QLatin1String(kratky));
    AddPO(po, QStringLiteral("TypObjektu"), 1, MojeNormy, QString());
    for (const char *name : {"SkupinaRizika", "MaxVyskaSkl", "SkupinaUzivani", "din_DobaRozvoje", "din_RychlostPozaru"})
        AddPO(po, QLatin1String(name), 1, MojeNormy, QString());
    AddPrintCtrl(po, QStringLiteral("-"), QStringLiteral("-"), QString(), QString(), kPrintTab, nullptr, pcNone, {},
                 MojeNormy, tbaCenter);
    const QList<QPair<const char *, const char *>> vysledky{{"Alfa", "Koeficient alfa|[%]"},
                                                            {"Sodvod", "Plocha odvodu spalin|[m2]"},
                                                            {"Sprivod", "Plocha přívodu vzduchu|[m2]"},
                                                            {"SodvodKor", "Plocha odvodu spalin po korekci|[m2]"},
                                                            {"SprivodKor", "Plocha přívodu vzduchu po korekci|[m2]"},
                                                            {"PocKlapek", "Počet klapek|[ks]"}};
    for (const auto &[name, popis] : vysledky) {
        const QString p = QString::fromUtf8(popis);
        AddPrintCtrl(po, ResultKey(QLatin1String(name)), p.section(u'|', 0, 0), QString(), p.section(u'|', 1),
                     kPrintTab, nullptr, pcNone, {}, MojeNormy, tbaCenter);
    }
}

void T_Vypocet::CreatePrintPlochaKU(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameSKU"), QStringLiteral("Sekce kouřového úseku"), QStringLiteral("Sekce"),
                 QString(), kPrintTab, nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPO(po, QStringLiteral("LCKU"), 1, MojeNormy, QStringLiteral("Délka"));
    AddPO(po, QStringLiteral("SCKU"), 1, MojeNormy, QStringLiteral("Plocha"));
}

void T_Vypocet::CreatePrintVarVetrani(tPrintObjects &po)
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameVV"), QStringLiteral("Varianta odvětrání^N"), QStringLiteral("Varianta"),
                 QString(), 16, nullptr, pcNone, {}, MojeNormy, tbaLeft);
}

void T_Vypocet::VytvorTisky()
{
    CreatePrintUsek(m_printUsek);
    CreatePrintMistnost(m_printMistnost);
    CreatePrintVarCesty(m_printVarCesty);
    CreatePrintCesta(m_printCesta);
    CreatePrintUsekCesty(m_printUsekCesty);
    CreatePrintVarOdstupu(m_printVarOdstupu);
    CreatePrintOdstup(m_printOdstup);
    CreatePrintVarVetrani(m_printVarVetrani);
    CreatePrintVetrani(m_printVetrani);
    CreatePrintPlochaKU(m_printPlochaKU);
}

int T_Vypocet::PrintOption()
{
    int o = m_okno->Data().ReadInteger(kObjekt, QStringLiteral("Tisky"), -17);
    if (PrintOptions().FullSPB())
        o |= 0x40;
    else
        o &= ~0x40;
    return o;
}

namespace {

// A line of the table with the columns of the degrees not in use removed
// (unless all are kept) and the kept ones wrapped in Insert.
QString formatujRadek(const QString &line, const QSet<int> &kept, bool vsechny, const QString &insert)
{
    if (line.startsWith(u'\\'))
        return line.mid(1);
    const QStringList parts = line.split(u'\t');
    QString out = parts.value(0);
    for (int k = 0; k + 1 < parts.size(); ++k) {
        // Tab k is followed by parts[k + 1]; tab 0 leads to the description.
        const QString &text = parts.at(k + 1);
        if (k == 0) {
            out += u'\t' + text;
        } else if (kept.contains(k)) {
            out += u'\t' + insert + text + insert;
        } else if (vsechny) {
            out += u'\t' + text;
        }
    }
    return QStringLiteral("^3") + out;
}

} // namespace

void T_Vypocet::PrintTabXY(tTisk *prn, const QSet<int> &stupne, const QStringList &tabXY, int idTab)
{
    if (!prn || tabXY.isEmpty())
        return;
    if (onHint)
        onHint(QStringLiteral("Generuji tabulku %1 pro ČSN 73 08%2").arg(idTab).arg(fNorma, 2, 10, QLatin1Char('0')));
    prn->AddLine(QStringLiteral("^7Tabulka %1 z ČSN 73 08%2^3").arg(idTab).arg(m_mainNorma, 2, 10, QLatin1Char('0')));
    QSet<int> kept = stupne;
    const QString &head = tabXY.first();
    if (head.count(u'\t') == 9)
        kept.insert(8);
    const bool vsechny = (PrintOption() & 0x40) != 0;
    const QString hlava = formatujRadek(head, kept, vsechny, QString());
    const int n = int(hlava.count(u'\t'));
    QList<rTabs> tabs{MakeTab(4, tbaCenter), MakeTab(42, tbaLeft)};
    for (int i = 2; i <= n; ++i)
        tabs << MakeTab(6, tbaCenter);
    int radku = 0;
    for (const QString &l : tabXY)
        if (l.contains(u'\t'))
            ++radku;
    prn->OpenHead(tabs, radku);
    prn->AddLine(hlava);
    prn->CloseHead();
    // The lines after the last empty one are notes, printed as they are.
    int posledniPrazdny = -1;
    for (int i = 1; i < tabXY.size(); ++i)
        if (tabXY.at(i).isEmpty())
            posledniPrazdny = i;
    const int konec = posledniPrazdny < 0 ? int(tabXY.size()) : posledniPrazdny + 1;
    for (int i = 1; i < konec; ++i) {
        const QString &l = tabXY.at(i);
        if (l.isEmpty())
            prn->CloseTable();
        else if (l.contains(u'\t'))
            prn->AddLine(formatujRadek(l, kept, vsechny, QStringLiteral("^B")));
    }
    if (posledniPrazdny >= 0)
        for (int i = posledniPrazdny + 1; i < tabXY.size(); ++i)
            prn->AddLine(tabXY.at(i));
    prn->NewLine();
}
