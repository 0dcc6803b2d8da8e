/*
 * Builds the lists of print descriptors from which the inputs and results of a project are
 * printed. A tTiskovePopisy reads captions, units and choices from the control table of its
 * family, and each CreatePrint method fills one list for one kind of item. A descriptor either
 * names a stored key or carries a function that makes the text from the item at print time. Within
 * a list the order of calls counts, because descriptors are moved by position and numeric fields
 * are converted at the end. tTiskoveSeznamy holds one list of each kind, and tVypocetRodiny pairs
 * them with a project so that a family can be computed without a window.
 */
#include "TiskovePopisy.h"

#include "CommaText.h"
#include "Common.h"
#include "Format.h"
#include "Numbers.h"
#include "VariantyRules.h"
#include "items/Projekt.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Usek.h"

#include <cmath>
#include <map>
#include <mutex>

namespace {

// The key holds the chosen table rows as comma text with masked control characters, so unmasking
// has to come before parsing. Each row gives its first column, or with sloupce above 1 its first
// two joined by a blank; rows are joined by a comma and a blank.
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

// A null route or one without a variant gives -1, which matches none of the types the callers test
// for, so they need no null check of their own.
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
    // An item that is no route section, such as the route itself, leaves c null and reads its own
    // key. A route with two or more sections also leaves each section to its own value.
    return c && c->PocetUseku() == 1 ? c->ReadStr(key, QString()) : pol->ReadStr(key, QString());
}

// Gives -1 for an item that is not a distance, so the switches below reach their default and print
// nothing.
int ucel(tPol *pol)
{
    auto *o = qobject_cast<tOdstup *>(pol);
    return o ? o->OdstupPro() : -1;
}

} // namespace

QString SDesetinami(const QString &text, int desetiny)
{
    const QString t = text.trimmed();
    double v = 0;
    // Empty text, words and non-finite numbers come back merely trimmed, so a note typed into a
    // number field still prints. Blanks are dropped only for the parse.
    if (t.isEmpty() || !TryStrToFloat(RemoveBlanks(t), v) || !std::isfinite(v))
        return t;
    // The decimals go into the format first: 2 gives "%.2n", which prints a stored 3 as 3,00. The
    // count must not be negative; vstupD catches the -1 of a field without decimals before it gets
    // here.
    return Format(QStringLiteral("%.%1n").arg(desetiny), {v});
}

namespace {

QString cisloN(tPol *pol, const QString &key)
{
    // Reads the value as a number, so no stored wording survives here, unlike in cisloD, which
    // starts from the text.
    return Format(QStringLiteral("%n"), {pol->ReadFloat(key)});
}

// A number of a table with the decimals of its quantity, typed or computed
// alike ("1,1" beside "1,65" reads as a misprint).
QString cisloD(tPol *pol, const QString &key, int desetiny)
{
    return SDesetinami(pol->ReadStr(key, QString()), desetiny);
}

// A typed input with the decimals of its field; as typed where the field
// has none.
QString vstupD(tPol *pol, const QString &key, int desetiny)
{
    return desetiny < 0 ? pol->ReadStr(key, QString()) : cisloD(pol, key, desetiny);
}

// A length, width or time of a routes' or distances' table, with the two
// decimals of the computed columns.
QString delkaN(tPol *pol, const QString &key)
{
    return cisloD(pol, key, 2);
}

// A descriptor of a typed length prints it as delkaN does.
void jakoDelka(tPrintObj *o)
{
    // AddPO returns null for a control the table does not print, and its result is passed in here
    // unchecked.
    if (!o)
        return;
    o->Typ = pcCustom;
    // The key is copied into the function, which therefore does not depend on the descriptor
    // object staying at its address.
    o->cPrint = [key = o->Name](tPol *pol) { return delkaN(pol, key); };
}

tPrintCtrl druhPrvku(const QString &kind)
{
    if (kind == QLatin1String("check"))
        return pcCheckBox;
    if (kind == QLatin1String("radio"))
        return pcRadioButton;
    if (kind == QLatin1String("radiogroup"))
        return pcRadioGroup;
    if (kind == QLatin1String("combo") || kind == QLatin1String("hintcombo"))
        return pcComboBox;
    // Every other kind, "float" included, prints as an edit. jakoVeliciny relies on this, since it
    // looks for number fields among the pcEdit descriptors.
    return pcEdit;
}

} // namespace

tTiskovePopisy::tTiskovePopisy(const ControlTable &table, int mainNorma)
    : MojeNormy(NormyRodiny(mainNorma)), m_table(table), m_mainNorma(mainNorma)
{
}

tNormy tTiskovePopisy::NormyRodiny(int mainNorma)
{
    // Any number other than 4 falls to the 02 family. Code 34 belongs to both families, 45 only to
    // the first set and 33 and 35 only to the second.
    return mainNorma == 4 ? Normy({4, 34, 45}) : Normy({2, 33, 34, 35});
}

QString tTiskovePopisy::caption(const QString &name) const
{
    // A name the table does not have gives an empty caption rather than an error.
    const ControlSpec *s = m_table.find(name);
    return s ? s->caption : QString();
}

QStringList tTiskovePopisy::items(const QString &name) const
{
    const ControlSpec *s = m_table.find(name);
    return s ? s->items : QStringList();
}

bool tTiskovePopisy::skrytoVeZjednodusenem(const QString &name) const
{
    // Only the 02 family hides inputs this way; in the other family every descriptor keeps the
    // flag false.
    if (m_mainNorma != 2)
        return false;
    const QStringList &skryte = SkryteVeZjednodusenemVypoctu();
    // The input itself or a panel it sits in.
    QString n = name;
    // Climbs from the control through its containers. An input placed directly in "gbKoefC" is
    // found on the second pass. The climb ends at an empty container or a name the table does not
    // know, and the limit of 64 ends it if containers ever refer to each other in a circle.
    for (int depth = 0; !n.isEmpty() && depth < 64; ++depth) {
        if (skryte.contains(n))
            return true;
        const ControlSpec *s = m_table.find(n);
        n = s ? s->container : QString();
    }
    return false;
}

tPrintObj *tTiskovePopisy::AddPO(tPrintObjects &po, const QString &name, int align, tNormy normy,
                                 const QString &shortPopis, int tab) const
{
    // A control that is missing or has a negative tag gets no descriptor. Callers that change the
    // result must test it for null, and the position of later descriptors shifts by one when this
    // happens.
    const ControlSpec *spec = m_table.find(name);
    if (!spec || spec->tag < 0)
        return nullptr;
    // The labels the table gives, joined; a control without labels is
    // described by its own caption.
    QString popis = spec->labels.isEmpty() ? spec->caption : spec->labels.join(u' ');
    // A control alone in a row with a table button is labelled by its row.
    if (popis.isEmpty())
        if (const ControlSpec *row = m_table.find(spec->container); row && row->kind == QLatin1String("row"))
            popis = row->labels.join(u' ');
    const tPrintCtrl kind = druhPrvku(spec->kind);
    QStringList polozky;
    // Only these two kinds store an index that stands for one of several texts, so only they carry
    // the choices along.
    if (kind == pcRadioGroup || kind == pcComboBox)
        polozky = spec->items;
    // The unit is taken from the bracketed part of the description; a description without one is
    // marked "[-]". For this reason a unit changed in the control table changes in print as well.
    QString rozmer = BracketedPart(popis);
    if (rozmer.isEmpty())
        rozmer = QStringLiteral("[-]");
    tPrintObj *p = AddPrintCtrl(po, name, popis, shortPopis, rozmer, tab, nullptr, kind, polozky, normy,
                                TTabAlignment(align));
    // Marks descriptors of inputs that the simplified calculation hides, found by the input's own
    // name or by a panel around it.
    p->JenPlnyVypocet = skrytoVeZjednodusenem(name);
    return p;
}

void tTiskovePopisy::MovePO(tPrintObjects &po, const QString &name, int newPos)
{
    // A descriptor that was never added is passed over, so the calls need not repeat the
    // conditions under which AddPO adds one.
    const int i = po.IndexOf(name);
    if (i < 0)
        return;
    // A negative position means the end of the list. Positions count the list as it stands at the
    // moment of the call, after all earlier moves.
    po.Move(i, newPos < 0 ? po.Count() - 1 : newPos);
}

// Fills the compartment's list. The first five entries are common to both families; the 02 family
// then adds its own and returns, and everything below that return belongs to the 04 family.
void tTiskovePopisy::CreatePrintUsek(tPrintObjects &po) const
{
    po.Clear();
    AddPO(po, QStringLiteral("UzPodlU"), 1, MojeNormy, QStringLiteral("Poč.už.|podl."));
    AddPO(po, QStringLiteral("NadPodlU"), 1, MojeNormy, QStringLiteral("Poč.už.|nad.p."));
    AddPO(po, QStringLiteral("MaterialU"), 1, MojeNormy, QStringLiteral("Mater.u"));
    // The captions are the window's own, as its family words them.
    QHash<QString, QString> captions;
    // The captions are read now and copied into the function, so that printing needs neither the
    // table nor this object.
    for (const char *n : {"RodDum", "CerpStanice", "Nevyrobni", "Vyrobni"})
        captions.insert(QLatin1String(n), caption(QLatin1String(n)));
    const bool rodina02 = m_mainNorma == 2;
    AddPrintCust(
        po, QStringLiteral("CSN730873"), QStringLiteral("Zařazení dle ČSN 73 0873"), QStringLiteral("ČSN 73 0873"), QString(),
        kPrintTab,
        [captions, rodina02](tPol *pol) -> QString {
            // The first flag that is set wins, in the order written here, and "Technologie" counts
            // only when none of the four is set. With no flag the row stays empty.
            for (const char *n : {"RodDum", "CerpStanice", "Nevyrobni", "Vyrobni"})
                if (pol->ReadBool(QLatin1String(n)))
                    return captions.value(QLatin1String(n));
            if (pol->ReadBool(QStringLiteral("Technologie")))
                return rodina02 ? QStringLiteral("otevřené technol. zařízení") : QStringLiteral("otevřené technol.");
            return QString();
        },
        MojeNormy, tbaCenter);
    // The families also word the classification of open technology differently, which is why the
    // flag is captured above as well.
    if (rodina02) {
        // The height the calculation used, which the report's text prints
        // too, not a copy the compartment kept of the building's.
        if (tPrintObj *h = AddPO(po, QStringLiteral("Hu"), 1, MojeNormy, QStringLiteral("Výška|objektu"))) {
            // Besides switching to the function, the type pcCustom keeps jakoVeliciny at the end
            // from replacing it with a plain read of "Hu".
            h->Typ = pcCustom;
            h->cPrint = [](tPol *pol) { return VyskaBudovyUseku(pol); };
        }
        // Puts the height second, directly after "UzPodlU", while the other 02 entries are still
        // to come and will simply follow at the end.
        MovePO(po, QStringLiteral("Hu"), 1);
        AddPO(po, QStringLiteral("PocPodl"), 1, MojeNormy, QStringLiteral("Počet|podl."));
        AddPO(po, QStringLiteral("Hpu"), 1, MojeNormy, QStringLiteral("Výšk.|pol."));
        AddPO(po, QStringLiteral("Podzemi"), 1, MojeNormy, QStringLiteral("Podz.|podl."));
        AddPrintCust(
            po, QStringLiteral("KoeficientC"), QStringLiteral("Koeficient c"), QStringLiteral("Koef.|c"), QString(),
            kPrintTab,
            [desetiny = desetinyVstupu(QStringLiteral("Cu"))](tPol *pol) -> QString {
                // With the decimals of its field, as the results print c.
                // Read from its table, c is the calculation's: the field
                // keeps what the table gave when the window last showed it.
                const bool zTabulky = pol->ReadBool(QStringLiteral("CzTab"));
                // The computed c is printed only when "CzTab" is set and a result is stored;
                // before the first calculation the typed "Cu" is shown instead. A computed c falls
                // back to two decimals if the field declares none, whereas a typed one is then
                // left as typed.
                const QString vypocteno = ResultKey(QStringLiteral("c"));
                QString s = zTabulky && !pol->ReadStr(vypocteno, QString()).isEmpty()
                                ? cisloD(pol, vypocteno, desetiny < 0 ? 2 : desetiny)
                                : vstupD(pol, QStringLiteral("Cu"), desetiny);
                // Only the part of the hint before the first "|" is used, and only for a c from
                // the table: a hint "X|Y" adds " (X)" after the number. The two notes on what c is
                // used for follow it, each on its own flag.
                const QString popis =
                    pol->Data->ReadString(pol->Section(), QStringLiteral("Hint Cu"), QString()).section(u'|', 0, 0).trimmed();
                if (zTabulky && !popis.isEmpty())
                    s += QStringLiteral(" (") + popis + u')';
                if (pol->ReadBool(QStringLiteral("Criziko")))
                    s += QStringLiteral(", použít pro riziko");
                if (pol->ReadBool(QStringLiteral("CRozmery")))
                    s += QStringLiteral(", použít pro mez.rozměry");
                return s;
            },
            MojeNormy, tbaCenter);
        AddPrintCust(
            // Its unit after the value, as every other row prints one.
            po, QStringLiteral("SM"), QStringLiteral("Plocha největší místnosti Sm"), QStringLiteral("Sm"),
            QStringLiteral("[m2]"), kPrintTab,
            [desetiny = desetinyVstupu(QStringLiteral("SMu"))](tPol *pol) -> QString {
                // When the area is found automatically, the word is printed and the number in
                // "SMu" is ignored.
                if (pol->ReadBool(QStringLiteral("zSMu")))
                    return QStringLiteral("automaticky");
                return vstupD(pol, QStringLiteral("SMu"), desetiny);
            },
            MojeNormy, tbaCenter);
        const QStringList polohy = items(QStringLiteral("Podzemi"));
        // The protocol prints the position once, from "Podzemi" above; this
        // one, without a long caption, serves templates and short tables by
        // its name.
        AddPrintCust(
            po, QStringLiteral("PolohaUseku"), QString(), QStringLiteral("Poloha|úseku"), QString(), kPrintTab,
            [polohy](tPol *pol) -> QString {
                // A negative index means that no position was chosen and prints a question mark.
                // An index past the end of the choices prints nothing, since value then returns an
                // empty string.
                const int i = pol->Data->ReadInteger(pol->Section(), QStringLiteral("Podzemi"), 0);
                return i < 0 ? QStringLiteral("?") : polohy.value(i);
            },
            MojeNormy, tbaCenter);
        // Has to come after the last addition, as it converts only descriptors that are already in
        // the list.
        jakoVeliciny(po);
        return;
    }
    AddPO(po, QStringLiteral("K4"), 1, MojeNormy, QStringLiteral("K4"));
    // A warehouse's k7 follows from its storage height (ČSN 73 0845), not
    // from this field, which its window shows read-only: the protocol prints
    // the k7 it computed, not the field it did not use.
    AddPO(po, QStringLiteral("K7"), 1, MojeNormy & ~Normy({45}), QStringLiteral("K7"));
    AddPO(po, QStringLiteral("SkupinaPV"), 1, MojeNormy, QStringLiteral("SkPV"));
    AddPO(po, QStringLiteral("PolohaUseku"), 1, MojeNormy, QStringLiteral("Poloha|úseku."));
    // The c the calculation used, which the field holds only when it was
    // typed or the dialog closed with OK; the reductions it was made of with
    // its decimals, and only where the dialog made it.
    const int desetinyC = desetinyVstupu(QStringLiteral("C")) < 0 ? 2 : desetinyVstupu(QStringLiteral("C"));
    AddPrintCust(
        po, QStringLiteral("KoeficientC"), QStringLiteral("Koeficient c"), QStringLiteral("Koef.|c"), QString(), kPrintTab,
        [desetinyC](tPol *pol) -> QString {
            // The stored result "*C*" is preferred and the input "C" is read only while there is
            // none. Both go through the same decimals, so the look of the number does not reveal
            // which was used.
            const QString pouzite = QStringLiteral("*C*");
            QString s = cisloD(pol, pol->ReadStr(pouzite, QString()).isEmpty() ? QStringLiteral("C") : pouzite, desetinyC);
            if (pol->ReadBool(QStringLiteral("CRozmery")))
                s += QStringLiteral(", použít pro mez.rozměry");
            return s;
        },
        MojeNormy, tbaCenter);
    for (int i = 1; i <= 3; ++i) {
        // Each pass builds its own key, "*DC1*" to "*DC3*", and copies it into the function. The
        // three rows stay empty unless "CzTab" is set.
        const QString key = QStringLiteral("*DC%1*").arg(i);
        AddPrintCust(
            po, QStringLiteral("KoeficientDC%1").arg(i), QStringLiteral("^5D^0c^-%1^#").arg(i), QStringLiteral("Koef.|c"),
            QString(), kPrintTab,
            [key, desetinyC](tPol *pol) {
                return pol->ReadBool(QStringLiteral("CzTab")) ? cisloD(pol, key, desetinyC) : QString();
            },
            MojeNormy, tbaCenter);
    }
    const QStringList skupiny = items(QStringLiteral("SkupinaGarazi"));
    const QStringList typy = items(QStringLiteral("TypGarazi"));
    // Shared by the three garage rows below, which stay empty for a compartment that is no garage
    // even if garage values are still stored in its section. It captures nothing, so each of them
    // can hold a copy.
    auto garaz = [](tPol *pol) { return pol->Data->ReadBool(pol->Section(), QStringLiteral("Garaze"), false); };
    AddPrintCust(
        po, QStringLiteral("SkupinaGarazi"), QStringLiteral("Skupina garáží"), QStringLiteral("Skupina"), QString(), kPrintTab,
        [skupiny, garaz](tPol *pol) -> QString {
            return garaz(pol) ? skupiny.value(pol->Data->ReadInteger(pol->Section(), QStringLiteral("SkupinaGarazi"), 0))
                              : QString();
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("TypGarazi"), QStringLiteral("Typ garáží"), QStringLiteral("Typ"), QString(), kPrintTab,
        [typy, garaz](tPol *pol) -> QString {
            if (!garaz(pol))
                return QString();
            const int t = pol->Data->ReadInteger(pol->Section(), QStringLiteral("TypGarazi"), 0);
            QString s = typy.value(t);
            // Only types 1 and 2 state whether the garage stands alone, which is assumed when
            // nothing is stored. Type 2 may add its division: with "VolneStojici" off and
            // "Oddeleni" on, the text is the type followed by ", vestavěná, členěna na oddělení".
            if (t == 1 || t == 2)
                s += pol->Data->ReadBool(pol->Section(), QStringLiteral("VolneStojici"), true)
                    ? QStringLiteral(", volně stojící")
                    : QStringLiteral(", vestavěná");
            if (t == 2 && pol->Data->ReadBool(pol->Section(), QStringLiteral("Oddeleni"), false))
                s += QStringLiteral(", členěna na oddělení");
            return s;
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("PocetStani"), QStringLiteral("Požadovaný počet stání"), QStringLiteral("Stání"), QString(),
        kPrintTab,
        [garaz](tPol *pol) -> QString { return garaz(pol) ? pol->ReadStr(QStringLiteral("PocetStani"), QString()) : QString(); },
        MojeNormy, tbaCenter);
    // The warehouse inputs are limited to code 45, so compartments of the family's other codes do
    // not print them.
    const tNormy jen45 = Normy({45});
    AddPO(po, QStringLiteral("Hsc"), 1, jen45, QStringLiteral("Hsc"));
    AddPO(po, QStringLiteral("Hsp"), 1, jen45, QStringLiteral("Hsp"));
    AddPO(po, QStringLiteral("Tuhe"), 1, jen45, QStringLiteral("Tuhé"));
    for (const char *n : {"P1", "P2", "K1", "K2", "K3"})
        AddPO(po, QLatin1String(n), 1, jen45, QLatin1String(n));
    const QStringList sklady = items(QStringLiteral("Skupina45"));
    AddPrintCust(
        po, QStringLiteral("Skupina45"), QStringLiteral("Typ skladu"), QStringLiteral("Typ skladu"), QString(), kPrintTab,
        [sklady](tPol *pol) -> QString {
            // The choices end in "m2": the area is written with its raised
            // square on the line of the value, not broken before the "2".
            const QString s = sklady.value(pol->Data->ReadInteger(pol->Section(), QStringLiteral("Skupina45"), 0));
            // Only the last character is exchanged, so a choice ending in "500 m2" becomes "500
            // m²"; a choice with another ending is printed unchanged.
            return s.endsWith(QStringLiteral("m2")) ? s.left(s.size() - 1) + QStringLiteral("²") : s;
        },
        jen45, tbaCenter);
    jakoVeliciny(po);
}

// Fills the room's list: entries common to both families first, then those of one family, which
// are moved in beside the fire loads. The moves come after all common additions because they count
// positions from the start of the finished list.
void tTiskovePopisy::CreatePrintMistnost(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("Name"), QStringLiteral("^IMístnost"), QStringLiteral("Název|místnosti"), QString(), 12,
                 nullptr, pcNone, {}, MojeNormy, tbaLeft);
    // As wide as its caption: the many columns of ČSN 73 0804 left "Plocha"
    // broken over two lines.
    AddPO(po, QStringLiteral("PlochaM"), 1, MojeNormy, QStringLiteral("Plocha|S"), 7);
    AddPO(po, QStringLiteral("VyskaM"), 1, MojeNormy, QStringLiteral("Výš.|hs"), 4);
    // Inputs under a heading are described by both.
    auto dvojice = [&](const char *name, const char *nadpis, const char *kratky, int tab) {
        // The control's name is plain ASCII, but the heading and the short caption contain Czech
        // letters and therefore need fromUtf8. A control the table does not print is skipped.
        if (tPrintObj *p = AddPO(po, QLatin1String(name), 1, MojeNormy, QString::fromUtf8(kratky), tab)) {
            const ControlSpec *s = m_table.find(QLatin1String(name));
            // Replaces the description AddPO made from all labels by the heading and the last
            // label. With the heading "Náhodilé", the last label "pn [kg/m2]" and that unit, the
            // result is "Náhodilé pn".
            p->LongPopis = CaptionToText(QString::fromUtf8(nadpis) + u' '
                                         + (s && !s->labels.isEmpty() ? s->labels.last() : QString()));
            // The unit has a place of its own in the descriptor, so it is cut from the text to
            // keep it from printing twice.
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
            // Without the openings flag both numbers are replaced by dashes, so stored leftovers
            // of So and ho do not appear.
            if (!pol->ReadBool(QStringLiteral("SOtvory")))
                return QStringLiteral("-/-");
            return Format(QStringLiteral("%n/%n"), {pol->ReadFloat(QStringLiteral("So")), pol->ReadFloat(QStringLiteral("ho"))});
        },
        MojeNormy, tbaCenter);
    dvojice("PodlUsekM", "Číslo podlaží", "Čís.|pod.", 4);
    AddPO(po, QStringLiteral("OtvorM"), 1, MojeNormy, QStringLiteral("Otvor|v pod."), 5);
    // This entry and the next read the same stored rows. The first prints the first column only
    // and has a short caption; the second adds the second column and has none.
    AddPrintCust(po, QStringLiteral("TabulkaPnAn"), QStringLiteral("Položka z tabulky pnan"), QStringLiteral("Pol.|tab."),
                 QStringLiteral("[-]"), kPrintTab, [](tPol *pol) { return vybraneRadky(pol, 1); }, MojeNormy, tbaCenter);
    AddPrintCust(po, QStringLiteral("TabulkaPnAnEx"), QStringLiteral("Položka z tabulky pnan"), QString(),
                 QStringLiteral("[-]"), kPrintTab, [](tPol *pol) { return vybraneRadky(pol, 2); }, MojeNormy, tbaCenter);
    if (m_mainNorma == 2) {
        if (tPrintObj *p = AddPO(po, QStringLiteral("ANM"), 1, MojeNormy, QStringLiteral("Nahod.|an")))
            p->LongPopis = QStringLiteral("Náhodilé an:");
        if (tPrintObj *p = AddPO(po, QStringLiteral("DodatkoveAsM"), 1, MojeNormy, QStringLiteral("Stálé.|as")))
            p->LongPopis = QStringLiteral("Stálé as:");
        // The targets rise from 4 to 7, so a later move does not disturb an entry already placed.
        // With all controls present the order becomes name, area, height, pn, permanent ps,
        // additional ps, an, as, and then the openings.
        MovePO(po, QStringLiteral("StalePsM"), 4);
        MovePO(po, QStringLiteral("DodatkovePsM"), 5);
        MovePO(po, QStringLiteral("ANM"), 6);
        MovePO(po, QStringLiteral("DodatkoveAsM"), 7);
        jakoVeliciny(po);
        return;
    }
    if (tPrintObj *p = AddPO(po, QStringLiteral("P1M"), 1, MojeNormy, QStringLiteral("p_1"), 4))
        p->LongPopis = QStringLiteral("Koeficient p1");
    if (tPrintObj *p = AddPO(po, QStringLiteral("P2M"), 1, MojeNormy, QStringLiteral("p_2"), 4))
        p->LongPopis = QStringLiteral("Koeficient p2");
    // Puts the two coefficients right behind the three fire loads and ahead of the openings; the
    // kp factors added below follow them at 8 and 9.
    MovePO(po, QStringLiteral("P1M"), 6);
    MovePO(po, QStringLiteral("P2M"), 7);
    auto kp = [this](const char *key) {
        const QString k = QLatin1String(key);
        // The inner function takes the key and the decimals as values and leaves out this, because
        // it outlives both the helper and the object that builds the list.
        return [k, desetiny = desetinyVstupu(k)](tPol *pol) -> QString {
            // A room with a stored "PnAn" text prints neither kp factor, whatever numbers its
            // fields still hold.
            if (!pol->Data->ReadString(pol->Section(), QStringLiteral("PnAn"), QString()).isEmpty())
                return QString();
            return vstupD(pol, k, desetiny);
        };
    };
    AddPrintCust(po, QStringLiteral("Kp1"), QStringLiteral("Koeficient kp1"), QStringLiteral("Koef.|kp1"),
                 QStringLiteral("[-]"), kPrintTab, kp("KP1M"), MojeNormy, tbaCenter);
    AddPrintCust(po, QStringLiteral("Kp2"), QStringLiteral("Koeficient kp2"), QStringLiteral("Koef.|kp2"),
                 QStringLiteral("[-]"), kPrintTab, kp("KP2M"), MojeNormy, tbaCenter);
    MovePO(po, QStringLiteral("Kp1"), 8);
    MovePO(po, QStringLiteral("Kp2"), 9);
    jakoVeliciny(po);
}

int tTiskovePopisy::desetinyVstupu(const QString &name) const
{
    const ControlSpec *s = m_table.find(name);
    // The -1 covers both an unknown control and one that is not a number field. Callers read it
    // either as print as typed or as use two decimals.
    return s && s->kind == QLatin1String("float") ? s->decimals : -1;
}

void tTiskovePopisy::jakoVeliciny(tPrintObjects &po) const
{
    for (int i = 0; i < po.Count(); ++i) {
        tPrintObj *o = po.Items(i);
        // Only descriptors still of type pcEdit are looked at, so those given their own function
        // earlier, such as "Hu", keep it. Text inputs have no decimals and are left alone.
        const int desetiny = o->Typ == pcEdit ? desetinyVstupu(o->Name) : -1;
        if (desetiny < 0)
            continue;
        o->Typ = pcCustom;
        // The original name serves as the key to read, so the descriptor prints the same stored
        // value as before, now with the decimals of its field.
        o->cPrint = [key = o->Name, desetiny](tPol *pol) { return cisloD(pol, key, desetiny); };
    }
}

void tTiskovePopisy::CreatePrintVarCesty(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCust(
        po, QStringLiteral("NameVC"), QStringLiteral("^N^UVarianta únikové cesty"), QStringLiteral("Varianta"), QString(), 12,
        [](tPol *pol) -> QString {
            const QString shrom = pol->ReadStr(QStringLiteral("ShromProst"), QString());
            // The classification needs both the flag and a non-empty text. It is set off from the
            // variant's name by two carriage returns; otherwise the name stands alone.
            if (pol->ReadBool(QStringLiteral("CSN31")) && !shrom.isEmpty())
                return QStringLiteral("%1\r\rZařazení dle ČSN 730 831: %2.").arg(pol->Name, shrom);
            return pol->Name;
        },
        MojeNormy, tbaLeft)
        ->Doslovne = true;
}

// Takes the building's height when the project says it applies to all, else the compartment's own.
// In the simplified calculation an empty or zero own height gives an empty text, while in the full
// one both print as 0,00.
QString VyskaBudovyUseku(tPol *usek)
{
    // With the two decimals of the height's fields, as the window shows it
    // and the results print lengths ("3" beside "3,00" reads as a misprint).
    if (usek->Data->ReadBool(kObjekt, QStringLiteral("Hu"), false))
        return SDesetinami(usek->Data->ReadString(kObjekt, QStringLiteral("H"), QStringLiteral("0")), 2);
    const QString h = usek->ReadStr(QStringLiteral("Hu"), QString()).trimmed();
    // The simplified calculation of a family house does without a height:
    // a 0 there is the window's default, not a height the engineer gave.
    if (auto *u = qobject_cast<tUsek *>(usek); u && u->ZjednodusenyVypocet()) {
        double v = 0;
        // A text that is not a number fails the parse and does not count as zero, so it goes on to
        // be printed as typed.
        if (h.isEmpty() || (TryStrToFloat(RemoveBlanks(h), v) && v == 0))
            return QString();
    }
    // A height never typed is computed as 0.
    return SDesetinami(h.isEmpty() ? QStringLiteral("0") : h, 2);
}

QString PrintNazevCesty(tPol *pol, int mainNorma)
{
    QString pismena;
    // Collects the letters whose flags "ProdlouzeniA" to "ProdlouzeniD" are set. With A and C set
    // the text is " a, c,"; dropping the last comma and trimming leaves "a, c".
    for (const QChar p : QStringLiteral("ABCD"))
        if (pol->ReadBool(QStringLiteral("Prodlouzeni") + p))
            pismena += u' ' + p.toLower() + u',';
    QString name = pol->Name;
    if (!pismena.isEmpty()) {
        pismena.chop(1);
        name = QStringLiteral("%1\r\rProdlouženo dle čl. 9.10.3 %2.").arg(pol->Name, pismena.trimmed());
    }
    if (mainNorma != 2)
        return name;
    // A gallery after the standard's article 9.4.13.
    const int typ = typCesty(qobject_cast<tCesta *>(pol));
    // An item that is not a route gives type -1 and keeps its name. For types 0 and 1 the gallery
    // is added only when "TypPavlace" is above 0.
    if ((typ == 0 || typ == 1) && pol->ReadInteger(QStringLiteral("TypPavlace")) > 0) {
        // When a comes from the calculation only the word is added; otherwise the stored "A" is
        // printed with it. Either way the addition follows a prolongation note made above.
        if (pol->ReadBool(QStringLiteral("AzVypoctu")))
            name += QStringLiteral(" (pavlač)");
        else
            name = Format(QStringLiteral("%s (pavlač, a=%n)"), {name, pol->ReadFloat(QStringLiteral("A"))});
    }
    return name;
}

// Adds one result column to the sections' list. The name identifies the descriptor and the key
// says what is read, so the two may differ. With zCesty the value comes from the route, and cislo
// chooses between two decimals and the stored text.
tPrintObj *tTiskovePopisy::addSloupecUseku(tPrintObjects &po, const QString &name, const QString &popis,
                                           const QString &kratky, const QString &rozmer, const QString &key, bool zCesty,
                                           bool cislo) const
{
    return AddPrintCust(
        // Wide enough for "[min]" whole on its line.
        po, name, popis, kratky, rozmer, kPrintTab - 1,
        [key, zCesty, cislo](tPol *pol) -> QString {
            tPol *zdroj = pol;
            // A section prints its route's value when it is the route's
            // only one; the route's sum row prints its own.
            if (auto *u = qobject_cast<tUsekCesty *>(pol); zCesty && u) {
                tCesta *c = u->Cesta();
                if (!c || c->PocetUseku() != 1)
                    return QString();
                zdroj = c;
            }
            return cislo ? delkaN(zdroj, key) : zdroj->ReadStr(key, QString());
        },
        MojeNormy, tbaCenter);
}

// Adds the fire load or duration column of a distance; the family decides keys, unit and the
// purposes that print the stored "pv". The keys are copied into the function so that it needs
// neither the arguments nor this object at print time.
void tTiskovePopisy::addPozZatizeni(tPrintObjects &po, const QString &popis, const QString &kratky, const QString &rozmer,
                                    const QList<int> &pvUcely, const QString &box, const QString &usekKey,
                                    const QString &vlastni) const
{
    AddPrintCust(
        po, QStringLiteral("PozZatizeni"), popis, kratky, rozmer, 6,
        [pvUcely, box, usekKey, vlastni](tPol *pol) -> QString {
            auto *o = qobject_cast<tOdstup *>(pol);
            const int u = o ? o->OdstupPro() : -1;
            // Listed purposes print the distance's own "pv", purpose 1 a fixed 30 and purpose 6
            // the corrected input. The rest, items that are no distance included, print nothing.
            if (pvUcely.contains(u))
                return cisloN(pol, QStringLiteral("pv"));
            if (u == 1)
                return Format(QStringLiteral("%n"), {30.0});
            if (u != 6)
                return QString();
            // Only purpose 6 reaches this line, and a purpose other than -1 requires a successful
            // cast, so o is not null here.
            tUsek *usek = o->Usek();
            // A distance that does not say takes the compartment's, as its calculation does.
            const bool zUseku = pol->Data->ReadBool(pol->Section(), box, true);
            // A distance set to follow a compartment but having none counts with 0; one with its
            // own input reads the key in vlastni. KorekcePvyp is applied to the value from either
            // source.
            const double v = zUseku ? (usek ? usek->ReadFloat(usekKey) : 0) : pol->ReadFloat(vlastni);
            return Format(QStringLiteral("%n"), {o->KorekcePvyp(v)});
        },
        MojeNormy, tbaCenter);
    // Moves the column just added at the end to position 5, ahead of the results.
    MovePO(po, QStringLiteral("PozZatizeni"), 5);
}

void tTiskovePopisy::CreatePrintCesta(tPrintObjects &po) const
{
    po.Clear();
    // Copied into a local so that the function below captures the number and not this object.
    const int norma = m_mainNorma;
    AddPrintCust(po, QStringLiteral("NameC"), QStringLiteral("^N^UÚniková cesta"), QStringLiteral("Cesta"), QString(), 10,
                 [norma](tPol *pol) { return PrintNazevCesty(pol, norma); }, MojeNormy, tbaCenter)
        ->Doslovne = true;
    AddPrintCust(
        po, QStringLiteral("PocetOsob"), QStringLiteral("Počet osob (pohyblivost plná/omez./nepoh.)"),
        QStringLiteral("Počet|osob"), QString(), 8,
        [](tPol *pol) {
            // The three counts follow the caption: full mobility, limited mobility, none. With 20,
            // 3 and 1 persons the cell reads 20/3/1.
            return Format(QStringLiteral("%d/%d/%d"), {pol->ReadInteger(QStringLiteral("PocOsobSamPoh")),
                                                        pol->ReadInteger(QStringLiteral("PocOsobOmPoh")),
                                                        pol->ReadInteger(QStringLiteral("PocOsobNepoh"))});
        },
        MojeNormy, tbaCenter);
    // The escape mode prints for the route types that offer its input.
    const QStringList zpusoby = items(QStringLiteral("ZpusobUniku"));
    AddPrintCust(
        po, QStringLiteral("ZpusobUniku"), QStringLiteral("Způsob úniku"), QString(), QString(), 8,
        [zpusoby](tPol *pol) -> QString {
            auto *c = qobject_cast<tCesta *>(pol);
            tUsek *u = c ? c->UsekCesty() : nullptr;
            // Visibility follows the same rule as the window, by route type and standard. A route
            // without a compartment is judged by standard 2, and an item that is no route prints
            // nothing.
            if (!c || !ViditelnostCesty(typCesty(c), u ? u->Norma : 2).ZpusobUniku)
                return QString();
            return zpusoby.value(pol->ReadInteger(QStringLiteral("ZpusobUniku")));
        },
        MojeNormy, tbaCenter);
    const QStringList provedeni = items(QStringLiteral("ProvedeniUseku"));
    AddPrintCust(
        po, QStringLiteral("ProvedeniUseku"), QStringLiteral("Provedení úseku"), QString(), QString(), 7,
        [provedeni](tPol *pol) -> QString {
            // Only routes of type 1 have this input, so for the others a stored value is not
            // printed.
            if (typCesty(qobject_cast<tCesta *>(pol)) != 1)
                return QString();
            return provedeni.value(pol->ReadInteger(QStringLiteral("ProvedeniUseku")));
        },
        MojeNormy, tbaCenter);
}

// Fills the list of route sections. Common columns come first, then the time and length limits of
// the family, and the moves at the end bring the limits next to the measured values they are
// compared with.
void tTiskovePopisy::CreatePrintUsekCesty(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameUC"), QStringLiteral("^N^UÚsek cesty"), QStringLiteral("Úsek"), QString(), 10,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("SklonSchodu"), QStringLiteral("Únik po"), QStringLiteral("Typ|úniku"), QString(), 6,
        [](tPol *pol) -> QString {
            const QString sklon = pol->ReadStr(QStringLiteral("SklonSchodu"), QString());
            // The slope is added only to stairs: value 0 is level ground, 1 is down, and any other
            // value counts as up.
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
    // These two are converted one by one, since this list is not passed through jakoVeliciny; they
    // get two decimals whatever the table declares.
    jakoDelka(AddPO(po, QStringLiteral("DelkaCesty"), 1, MojeNormy, QStringLiteral("Skut.|délka"), 5));
    jakoDelka(AddPO(po, QStringLiteral("SirkaCesty"), 1, MojeNormy, QStringLiteral("Skut.|šířka"), 5));
    AddPO(po, QStringLiteral("UnikPo"), 1, MojeNormy, QString(), 5);
    AddPrintCust(po, QStringLiteral("*MinSirka*"), QStringLiteral("Minimální šířka únikové cesty"),
                 QStringLiteral("Min|šířka"), QStringLiteral("[m]"), 5,
                 [](tPol *pol) { return delkaN(pol, QStringLiteral("*MinSirka*")); }, MojeNormy, tbaCenter);
    // The verdict of a route with a single section is read from the route, so the section's line
    // and the route agree.
    AddPrintCust(po, QStringLiteral("*Vyhovuje*"), QStringLiteral("Vyhovuje"), QStringLiteral("Vyh."),
                 QStringLiteral("[A/N]"), 5, [](tPol *pol) { return zCestyJedineho(pol, QStringLiteral("*Vyhovuje*")); },
                 MojeNormy, tbaCenter);
    if (m_mainNorma == 2) {
        // The helper sets a width of one less than kPrintTab to hold "[min]"; this column is in
        // metres and gets the standard width back.
        if (tPrintObj *o = addSloupecUseku(po, QStringLiteral("*MaxDelka*"), QStringLiteral("Maximální délka únikové cesty"),
                                           QStringLiteral("Max|délka"), QStringLiteral("[m]"), QStringLiteral("*MaxDelka*"),
                                           true))
            o->Tab = kPrintTab;
        addSloupecUseku(po, QStringLiteral("*tu*"), QStringLiteral("Čas úniku"), QStringLiteral("-tu|"), QStringLiteral("[min]"),
                        QStringLiteral("*Tu*"), false);
        addSloupecUseku(po, QStringLiteral("*te*"), QStringLiteral("Čas zakouření"), QStringLiteral("-te"),
                        QStringLiteral("[min]"), QStringLiteral("*Te*"), false);
        // With all controls present the result is name, kind of escape, length, width, maximum
        // length, "UnikPo", minimum width, tu, te and the verdict last. Moving in rising order
        // keeps the entries already placed where they are.
        MovePO(po, QStringLiteral("*MaxDelka*"), 4);
        MovePO(po, QStringLiteral("*tu*"), 7);
        MovePO(po, QStringLiteral("*te*"), 8);
        return;
    }
    addSloupecUseku(po, QStringLiteral("*Tu*"), QStringLiteral("Vypočtená délka úniku"), QStringLiteral("-tu|vyp."),
                    QStringLiteral("[min]"), QStringLiteral("*Tu*"), false);
    addSloupecUseku(po, QStringLiteral("*Tumax*"), QStringLiteral("Maximální délka úniku"), QStringLiteral("-tu|max."),
                    QStringLiteral("[min]"), QStringLiteral("*Tumax*"), true);
    addSloupecUseku(po, QStringLiteral("*te*"), QStringLiteral("Čas zakouření"), QStringLiteral("-te"),
                    QStringLiteral("[min]"), QStringLiteral("*te*"), false);
    // Here the order becomes name, kind of escape, length, width, maximum tu, minimum width,
    // computed tu, te, "UnikPo" and the verdict. Changing the order of these calls would give
    // other positions, because each counts the list left by the one before.
    MovePO(po, QStringLiteral("*Tumax*"), 4);
    MovePO(po, QStringLiteral("*MinSirka*"), 5);
    MovePO(po, QStringLiteral("*Tu*"), 6);
    MovePO(po, QStringLiteral("*te*"), 7);
}

void tTiskovePopisy::CreatePrintVarOdstupu(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameVO"), QStringLiteral("^N^UVarianta odstupu"), QStringLiteral("Varianta"), QString(),
                 16, nullptr, pcNone, {}, MojeNormy, tbaLeft);
}

// Fills the list of distances. The purpose of the distance, read through ucel, decides in each
// column which stored key is printed or whether the cell stays empty, so a new purpose has to be
// considered in every column below.
void tTiskovePopisy::CreatePrintOdstup(tPrintObjects &po) const
{
    po.Clear();
    const bool rodina04 = m_mainNorma == 4;
    AddPrintCtrl(po, QStringLiteral("NameO"), QStringLiteral("^N^UOdstup"), QStringLiteral("Odstup"), QString(), 18,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Výška"), QStringLiteral("Výška"), QStringLiteral("Výška"), QStringLiteral("[m]"), 6,
        [rodina04](tPol *pol) -> QString {
            // Each purpose keeps its height under a key of its own. Purposes 4 and 5 have one only
            // in the 04 family, where it is the computed "*HU*".
            switch (ucel(pol)) {
            case 0:
                return delkaN(pol, QStringLiteral("VyskaOSteny"));
            case 1:
                return delkaN(pol, QStringLiteral("VyskaPrStrechy"));
            case 2:
                return delkaN(pol, QStringLiteral("Pad"));
            case 3:
                return delkaN(pol, QStringLiteral("VyskaHU"));
            case 4:
            case 5:
                return rodina04 ? delkaN(pol, QStringLiteral("*HU*")) : QString();
            case 6:
                return delkaN(pol, QStringLiteral("_VyskaOtvoru"));
            default:
                return QString();
            }
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Délka"), QStringLiteral("Délka"), QStringLiteral("Délka"), QStringLiteral("[m]"), 6,
        [rodina04](tPol *pol) -> QString {
            // The same choice for the length, except that purpose 2 has no case and so leaves the
            // cell empty.
            switch (ucel(pol)) {
            case 0:
                return delkaN(pol, QStringLiteral("DelkaOSteny"));
            case 1:
                return delkaN(pol, QStringLiteral("DelkaPrStrechy"));
            case 3:
                return delkaN(pol, QStringLiteral("DelkaHU"));
            case 4:
            case 5:
                return rodina04 ? delkaN(pol, QStringLiteral("L1")) : QString();
            case 6:
                return delkaN(pol, QStringLiteral("_DelkaOtvoru"));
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
            // Printing also refreshes the item: the stored value is written to Spo and then
            // printed from there.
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
            // Purposes 2 and 3 have no share of open areas. Unlike the area column above, this one
            // does print for 4 and 5.
            if (!o || u == 2 || u == 3 || u < 0)
                return QString();
            o->Spo = pol->ReadFloat(QStringLiteral("spo"));
            o->Sp = pol->ReadFloat(QStringLiteral("sp"));
            // Without a total area there is no share to give, and the division below would fail.
            if (o->Sp == 0)
                return QString();
            // With Spo 6 and Sp 20 the share is 30, printed as 40 with the 30 in brackets behind
            // it. The rounded share is what is compared, so one that rounds up to 40 prints
            // without brackets.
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
        po, QStringLiteral("Odstup d"), QStringLiteral("Odstup d"), QStringLiteral("Odst.| d"), QStringLiteral("[m]"), 5,
        [rodina04](tPol *pol) -> QString {
            const int u = ucel(pol);
            // The 04 family prints the result for each purpose, the 02 family for 0 to 3 and 6
            // only.
            if (rodina04 || u == 0 || u == 1 || u == 2 || u == 3 || u == 6)
                return cisloN(pol, QStringLiteral("Vysledek"));
            return QString();
        },
        MojeNormy, tbaCenter);
    AddPrintCust(
        po, QStringLiteral("Odstup ds"), QStringLiteral("Odstup ds"), QStringLiteral("Odst.| ds"), QStringLiteral("[m]"), 5,
        [](tPol *pol) -> QString {
            const int u = ucel(pol);
            // The second distance ds exists for purposes 1 and 6 alone.
            return u == 1 || u == 6 ? cisloN(pol, QStringLiteral("VysledekDs")) : QString();
        },
        MojeNormy, tbaCenter);
    // The column has the same name and place in both families but another quantity: a duration in
    // minutes here, a fire load in kg/m2 below.
    if (rodina04)
        addPozZatizeni(po, QStringLiteral("Pravděpodobná doba trvání požáru"), QStringLiteral("Doba p.|Tau e"),
                       QStringLiteral("[min]"), {0, 4, 5}, QStringLiteral("_TauC"), QStringLiteral("*TauE*"),
                       QStringLiteral("_TauE"));
    else
        addPozZatizeni(po, QStringLiteral("Požární zatížení"), QStringLiteral("Zatíž.|pvyp"), QStringLiteral("[kg/m2]"), {0},
                       QStringLiteral("_PvypC"), QStringLiteral("Pvyp"), QStringLiteral("_Pvyp"));
}

void tTiskovePopisy::CreatePrintVetrani(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameKU"), QStringLiteral("Kouřový úsek"), QStringLiteral("Úsek"), QString(), kPrintTab,
                 nullptr, pcNone, {}, MojeNormy, tbaCenter);
    // Pairs of control name and short caption, added in this order. AddPO passes over a control
    // that the family's table does not print.
    const QList<QPair<const char *, const char *>> sKratkym{{"HCKU", "H"},       {"Dcku", "D"},   {"Z", "Z"},
                                                            {"HschCKU", "Hsch"}, {"Sklapky", "Skl"}, {"Cprivod", "Cx"},
                                                            {"kCz", "Cz"},       {"kCv", "Cv"}};
    for (const auto &[name, kratky] : sKratkym)
        AddPO(po, QLatin1String(name), 1, MojeNormy, QLatin1String(kratky));
    AddPO(po, QStringLiteral("TypObjektu"), 1, MojeNormy, QString());
    for (const char *name : {"SkupinaRizika", "MaxVyskaSkl", "SkupinaUzivani", "din_DobaRozvoje", "din_RychlostPozaru"})
        AddPO(po, QLatin1String(name), 1, MojeNormy, QString());
    // Separates the inputs above from the computed values below.
    AddPrintCtrl(po, QStringLiteral("-"), QStringLiteral("-"), QString(), QString(), kPrintTab, nullptr, pcNone, {},
                 MojeNormy, tbaCenter);
    // Caption and unit share one string and are split at the "|" in the loop, since these results
    // have no control from which AddPO could take them.
    const QList<QPair<const char *, const char *>> vysledky{{"Alfa", "Koeficient alfa|[%]"},
                                                            {"Sodvod", "Plocha odvodu spalin|[m2]"},
                                                            {"Sprivod", "Plocha přívodu vzduchu|[m2]"},
                                                            {"SodvodKor", "Plocha odvodu spalin po korekci|[m2]"},
                                                            {"SprivodKor", "Plocha přívodu vzduchu po korekci|[m2]"},
                                                            {"PocKlapek", "Počet klapek|[ks]"}};
    for (const auto &[name, popis] : vysledky) {
        const QString p = QString::fromUtf8(popis);
        tPrintObj *v = AddPrintCtrl(po, ResultKey(QLatin1String(name)), p.section(u'|', 0, 0), QString(),
                                    p.section(u'|', 1), kPrintTab, nullptr, pcNone, {}, MojeNormy, tbaCenter);
        // The number of flaps is a whole number and needs "%d"; the other results print as
        // decimals. The name is a C string, so its text has to be compared, not its pointer.
        v->Tvar = qstrcmp(name, "PocKlapek") == 0 ? QStringLiteral("%d") : QStringLiteral("%n");
    }
}

void tTiskovePopisy::CreatePrintPlochaKU(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameSKU"), QStringLiteral("Sekce kouřového úseku"), QStringLiteral("Sekce"),
                 QString(), kPrintTab, nullptr, pcNone, {}, MojeNormy, tbaCenter);
    AddPO(po, QStringLiteral("LCKU"), 1, MojeNormy, QStringLiteral("Délka"));
    AddPO(po, QStringLiteral("SCKU"), 1, MojeNormy, QStringLiteral("Plocha"));
}

void tTiskovePopisy::CreatePrintVarVetrani(tPrintObjects &po) const
{
    po.Clear();
    AddPrintCtrl(po, QStringLiteral("NameVV"), QStringLiteral("Varianta odvětrání^N"), QStringLiteral("Varianta"),
                 QString(), 16, nullptr, pcNone, {}, MojeNormy, tbaLeft);
}

void tTiskoveSeznamy::Vytvor(const tTiskovePopisy &popisy)
{
    // Each method clears its list before filling it, so a second call rebuilds the lists instead
    // of doubling them.
    popisy.CreatePrintUsek(Usek);
    popisy.CreatePrintMistnost(Mistnost);
    popisy.CreatePrintVarCesty(VarCesty);
    popisy.CreatePrintCesta(Cesta);
    popisy.CreatePrintUsekCesty(UsekCesty);
    popisy.CreatePrintVarOdstupu(VarOdstupu);
    popisy.CreatePrintOdstup(Odstup);
    popisy.CreatePrintVarVetrani(VarVetrani);
    popisy.CreatePrintVetrani(Vetrani);
    popisy.CreatePrintPlochaKU(PlochaKU);
}

const ControlTable &TabulkaVypoctu(int mainNorma)
{
    // Parsed once per process: every project and window of a family reads
    // the same shipped table.
    static std::mutex lock;
    static std::map<int, std::unique_ptr<ControlTable>> tables;
    // Everything but 4 shares the table of the 02 family, so the map holds at most two entries.
    const int rodina = mainNorma == 4 ? 4 : 2;
    // The lock covers lookup and loading, because calculations on several threads may ask for the
    // table at once.
    const std::lock_guard guard(lock);
    auto &t = tables[rodina];
    // If loading throws, the entry stays null and the next call tries again. Once loaded, a table
    // is not replaced, so the returned reference remains valid after the lock is released.
    if (!t)
        t = std::make_unique<ControlTable>(
            LoadControlTable(QStringLiteral("T_Vypocet"), rodina == 4 ? QStringLiteral("T_Vypocet04") : QStringLiteral("T_Vypocet02")));
    return *t;
}

const QStringList &SkryteVeZjednodusenemVypoctu()
{
    // The names are inputs and whole panels mixed; skrytoVeZjednodusenem checks an input and each
    // container around it against them, so naming a panel hides what sits in it.
    static const QStringList skryte{QStringLiteral("gb0873"),      QStringLiteral("Podzemi"),  QStringLiteral("gbKoefC"),
                                    QStringLiteral("CRozmery"),    QStringLiteral("Hpu"),      QStringLiteral("PocPodl"),
                                    QStringLiteral("gbCelyUsek"),  QStringLiteral("PocitatTu"), QStringLiteral("SnizitTeO40"),
                                    QStringLiteral("pnMistnostiU")};
    return skryte;
}

// --- the family's calculation without a window ----------------------------------------------

tVypocetRodiny::tVypocetRodiny(tProjekt &projekt, int mainNorma) : m_projekt(projekt), m_mainNorma(mainNorma)
{
    // The describing object is a temporary that is gone after this statement, while the lists it
    // fills live on. The print functions must therefore hold copies of what they need and never
    // capture this.
    m_seznamy.Vytvor(tTiskovePopisy(TabulkaVypoctu(mainNorma), mainNorma));
}

// The accessors from here on ask the project at each call and keep no pointers of their own, so a
// list or data file the project exchanges is seen at once.
tDataFile *tVypocetRodiny::Data() { return m_projekt.Data(); }
IProjectContext *tVypocetRodiny::Project() { return m_projekt.Project(); }
tMistnosti *tVypocetRodiny::Mistnosti() { return m_projekt.Mistnosti(); }
tUseky *tVypocetRodiny::Useky() { return m_projekt.Useky(); }
bool tVypocetRodiny::CopyMistnosti() { return m_projekt.CopyMistnosti(); }
void tVypocetRodiny::SetZmenaFlag() { m_projekt.SetZmenaFlag(); }
IListBox *tVypocetRodiny::lbVariantyCesty() { return m_projekt.lbVariantyCesty(); }
IListBox *tVypocetRodiny::lbVariantyOdstupu() { return m_projekt.lbVariantyOdstupu(); }
IListBox *tVypocetRodiny::lbVarVetrani() { return m_projekt.lbVarVetrani(); }
