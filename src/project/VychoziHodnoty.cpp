#include "VychoziHodnoty.h"

#include "CommaText.h"
#include "ControlTable.h"
#include "Common.h"
#include "Numbers.h"
#include "RoomRules.h"
#include "TiskovePopisy.h"

#include <QHash>

#include <cmath>

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace {

// The panels a window reads an item of each kind into, as the items name
// them when they are made.
const QHash<QString, QStringList> &panelyDruhu()
{
    static const QHash<QString, QStringList> panely{
        {QStringLiteral("\\Úsek"), {QStringLiteral("pnZadani")}},
        {QStringLiteral("\\Místnost"), {QStringLiteral("sxMistnost")}},
        {QStringLiteral("\\Varianta cesty"), {QStringLiteral("pnVarCesty"), QStringLiteral("pnVarCesty2")}},
        {QStringLiteral("\\Cesta"), {QStringLiteral("pnUnikCesta"), QStringLiteral("pcCestyExt")}},
        {QStringLiteral("\\Úsek cesty"), {QStringLiteral("pnCesta")}},
        {QStringLiteral("\\Varinata odstupu"), {QStringLiteral("pnVarOdstupu")}},
        {QStringLiteral("\\Odstup"), {QStringLiteral("pcOdstupy")}},
        {QStringLiteral("\\Varianty větrani"), {QStringLiteral("pnVarVetrani")}},
        {QStringLiteral("\\Větrání"), {QStringLiteral("pnDataCelehoKU"), QStringLiteral("pcVetrani")}},
        {QStringLiteral("\\Plocha kouř.úseku"), {QStringLiteral("pnDataPlochyKU")}},
    };
    return panely;
}

// An input that holds one value of its item, with the default the table
// gives it (empty for none).
struct Vstup
{
    QString name;
    QString kind;
    QString def;
    // The panel it sits in: the radio buttons of one panel are one choice.
    QString container;
};

// A number is written back in the window's form, a radio button tells
// whether its panel's choice was made; a text or a box only matters where
// the table gives it a default.
bool jeHodnota(const ControlSpec &c)
{
    static const QStringList cisla{QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("radiogroup"),
                                   QStringLiteral("radio")};
    // A list without a default stays without a choice: a route's type
    // without one is the project's.
    static const QStringList ostatni{QStringLiteral("text"), QStringLiteral("check"), QStringLiteral("combo"),
                                     QStringLiteral("hintcombo")};
    return cisla.contains(c.kind) || (ostatni.contains(c.kind) && !c.def.trimmed().isEmpty());
}

// The inputs a window binds when it reads an item into Panels: what sits in
// them, leaving out every control and panel of a negative tag together with
// what that panel holds, as the binding does.
QList<Vstup> vstupyPanelu(const ControlTable &table, const QStringList &panely, const QStringList &vybrane)
{
    QHash<QString, QList<const ControlSpec *>> deti;
    for (const ControlSpec &c : table.controls)
        deti[c.container].append(&c);
    QList<Vstup> vstupy;
    QStringList fronta = panely + vybrane;
    while (!fronta.isEmpty()) {
        const QString panel = fronta.takeFirst();
        for (const ControlSpec *c : std::as_const(deti[panel])) {
            if (c->tag < 0)
                continue;
            fronta.append(c->name);
            if (jeHodnota(*c))
                vstupy.append({c->name, c->kind, c->def.trimmed(), c->container});
        }
    }
    return vstupy;
}

// A distance's inputs are those of the page its purpose chooses (the
// variant's "OdstupPro"): the window shows that page alone and binds it.
// Open technical equipment lends the free storage's panel onto its page.
QStringList vybraneStranky(const ControlTable &table, const QString &kind, int stranka)
{
    if (kind != QLatin1String("\\Odstup") || stranka < 0)
        return {};
    int i = 0;
    for (const ControlSpec &c : table.controls)
        if (c.container == QLatin1String("pcOdstupy") && c.kind == QLatin1String("page") && i++ == stranka) {
            if (c.name == QLatin1String("tsTechZar") && table.find(QStringLiteral("pnSklad")))
                return {c.name, QStringLiteral("pnSklad")};
            return {c.name};
        }
    return {};
}

const QList<Vstup> &vstupyDruhu(const ControlTable &table, const QString &kind, int stranka)
{
    static std::mutex lock;
    static std::map<std::tuple<const ControlTable *, QString, int>, QList<Vstup>> cache;
    const std::lock_guard guard(lock);
    const auto key = std::make_tuple(&table, kind, stranka);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, vstupyPanelu(table, panelyDruhu().value(kind), vybraneStranky(table, kind, stranka)))
                 .first;
    return it->second;
}

// A text no stored line holds, to tell a missing value apart.
const QString &chybi()
{
    static const QString c = QStringLiteral("\x01\x02");
    return c;
}

// A count, or the index of a choice.
bool jeCelyPocet(const QString &kind)
{
    return kind == QLatin1String("int") || kind == QLatin1String("radiogroup") || kind == QLatin1String("combo")
           || kind == QLatin1String("hintcombo");
}

// A list the user must choose from: its new items have no choice (-1).
bool bezVolby(const Vstup &v)
{
    return (v.kind == QLatin1String("combo") || v.kind == QLatin1String("hintcombo")) && v.def == QLatin1String("-1");
}

// Written as the window writes the input back: a box as a truth value, a
// radio group as its index, a number as a number.
void zapis(tDataFile &data, const QString &section, const Vstup &v)
{
    if (v.kind == QLatin1String("check") || v.kind == QLatin1String("radio")) {
        int i = 0;
        data.WriteBool(section, v.name, TryStrToInt(v.def, i) && (i & 0xFF) != 0);
    } else if (jeCelyPocet(v.kind)) {
        int i = 0;
        // A list whose new items start without a choice began on its first
        // entry before: a file that lacks the key was written then, and was
        // computed and shown with that entry.
        if (TryStrToInt(v.def, i))
            data.WriteInteger(section, v.name, bezVolby(v) ? 0 : i);
    } else if (v.kind == QLatin1String("float")) {
        double d = 0;
        if (TryStrToFloat(v.def, d))
            data.WriteFloat(section, v.name, d);
    } else {
        data.WriteString(section, v.name, v.def, wsString);
    }
}

// "\\Cesta\\{úsek}\\{varianta}\\{cesta}\\" → "\\Cesta" and "{úsek}".
std::pair<QString, QString> druhASekce(const QString &section)
{
    const QStringList casti = section.split(u'\\');
    if (casti.size() < 3 || !casti[0].isEmpty())
        return {};
    return {u'\\' + casti[1], casti[2]};
}

} // namespace

// A stored number in the form the window writes it back: a count as a whole
// number ("1,0" of another tool is 1), a number as the program writes
// numbers. A text that is no number, or an empty number ("INF"), stays.
void prepis(tDataFile &data, const QString &section, const Vstup &v, const QString &stored)
{
    const QString text = stored.trimmed();
    double d = 0;
    if (!TryStrToFloat(RemoveBlanks(text), d) || !std::isfinite(d))
        return;
    if (jeCelyPocet(v.kind)) {
        if (d == std::trunc(d) && std::fabs(d) < 2147483647.0 && data.DataType(section, v.name) != dtInteger)
            data.WriteInteger(section, v.name, int(d));
    } else if (v.kind == QLatin1String("float")) {
        if (FloatToStr(d) != text || data.DataType(section, v.name) != dtFloat)
            data.WriteFloat(section, v.name, d);
    }
}

void DoplnVychoziHodnoty(tDataFile &data, const QString &section, const QString &kind, const ControlTable &table,
                         int stranka)
{
    // The DIN page's height is the section's height, which the window keeps
    // equal to it: a file with the height alone keeps that height rather
    // than taking the DIN page's default over it.
    if (kind == QStringLiteral("\\Větrání")) {
        const QString vyska = data.ReadString(section, QStringLiteral("HCKU"), chybi());
        if (vyska != chybi() && data.ReadString(section, QStringLiteral("DIN_HCKU"), chybi()) == chybi())
            data.WriteString(section, QStringLiteral("DIN_HCKU"), vyska, wsString);
    }
    const QList<Vstup> &vstupy = vstupyDruhu(table, kind, stranka);
    // A choice the file made stays made: the default button of a panel is
    // not pressed beside a button the file holds pressed.
    // Without a choice in the file, the panel's default button is the
    // choice; the other buttons of a panel with a choice are not pressed,
    // as the window writes them.
    QStringList zvoleno, vychozi;
    for (const Vstup &v : vstupy) {
        if (v.kind != QLatin1String("radio"))
            continue;
        const bool ulozeno = data.ReadString(section, v.name, chybi()) != chybi();
        if (ulozeno && data.ReadBool(section, v.name, false))
            zvoleno << v.container;
        else if (!ulozeno && v.def == QLatin1String("1"))
            vychozi << v.container;
    }
    for (const Vstup &v : vstupy) {
        const QString stored = data.ReadString(section, v.name, chybi());
        if (stored == chybi()) {
            if (v.kind == QLatin1String("radio")) {
                if (zvoleno.contains(v.container))
                    data.WriteBool(section, v.name, false);
                else if (vychozi.contains(v.container))
                    data.WriteBool(section, v.name, v.def == QLatin1String("1"));
            } else if (!v.def.isEmpty()) {
                zapis(data, section, v);
            }
        }
        else
            prepis(data, section, v, stored);
    }
}

QStringList VstupyDruhu(const ControlTable &table, const QString &kind, int stranka)
{
    QStringList names;
    for (const Vstup &v : vstupyDruhu(table, kind, stranka))
        names << v.name;
    return names;
}

QList<PolozkaProjektu> PolozkyProjektu(tDataFile &data)
{
    const QString usek = QStringLiteral("\\Úsek");
    const QString mistnost = QStringLiteral("\\Místnost");
    auto sekceUseku = [&usek](const QString &id) { return usek + u'\\' + id + u'\\'; };

    // The family of each compartment, and of each room by the compartment
    // that holds it.
    QHash<QString, int> rodinaUseku, rodinaMistnosti;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const auto [druh, id] = druhASekce(data.SectionName(i));
        if (druh != usek || id.isEmpty())
            continue;
        const int rodina = OknoNormy(data.ReadInteger(sekceUseku(id), QStringLiteral("Norma"), 0));
        if (rodina <= 0)
            continue;
        rodinaUseku.insert(id.toUpper(), rodina);
        for (const QString &m : ParseCommaText(data.ReadCommaString(sekceUseku(id), QStringLiteral("Místnosti"))))
            rodinaMistnosti.insert(m.trimmed().toUpper(), rodina);
    }

    QList<PolozkaProjektu> polozky;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QString section = data.SectionName(i);
        const auto [druh, id] = druhASekce(section);
        if (druh.isEmpty() || !panelyDruhu().contains(druh))
            continue;
        const int rodina = (druh == mistnost ? rodinaMistnosti : rodinaUseku).value(id.toUpper(), 0);
        if (rodina <= 0)
            continue;
        int stranka = -1;
        if (druh == QLatin1String("\\Odstup")) {
            // "\\Odstup\\{úsek}\\{varianta}\\{odstup}\\" belongs to that variant.
            const QStringList casti = section.split(u'\\');
            if (casti.size() > 3)
                stranka = data.ReadInteger(QStringLiteral("\\Varinata odstupu\\%1\\%2\\").arg(casti[2], casti[3]),
                                           QStringLiteral("OdstupPro"), -1);
        }
        polozky.append({section, druh, rodina, stranka});
    }
    return polozky;
}

bool DoplnVychoziHodnotyProjektu(tDataFile &data)
{
    bool zapsano = false;
    const tDataFile &cteni = data;
    for (const PolozkaProjektu &p : PolozkyProjektu(data)) {
        const qsizetype i = data.IndexOf(p.section);
        const qsizetype pred = cteni.SectionLines(i).size();
        DoplnVychoziHodnoty(data, p.section, p.druh, TabulkaVypoctu(p.rodina), p.stranka);
        zapsano = zapsano || cteni.SectionLines(i).size() != pred;
    }
    return zapsano;
}
