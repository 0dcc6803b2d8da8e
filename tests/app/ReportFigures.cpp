#include "ReportFigures.h"

#include "CommaText.h"
#include "Common.h"
#include "DataFile.h"
#include "KonstrukceProjektu.h"
#include "ReportData.h"
#include "RichDocument.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/NormaFactory.h"
#include "items/Projekt.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "usek/Cesta.h"
#include "usek/Usek.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <optional>
#include <tuple>
#include <map>
#include <set>

namespace {

// ------------------------------------------------------------ reading the report

QString clean(QString text)
{
    // Labels left in the text (page numbers) and line breaks inside a cell.
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, u' ');
    text.replace(QChar::ParagraphSeparator, u' ');
    return text.simplified();
}

QString frameText(QTextFrame *frame);

// A paragraph's text with its raised characters as the reader sees them
// ("kg.m" with a raised "-2" reads "kg.m⁻²"), so that a unit a protocol
// raises and one a chapter writes with superscript characters compare.
QString blockText(const QTextBlock &block)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid())
            continue;
        QString t = f.text();
        if (f.charFormat().baselineOffset() > 0 || f.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
            for (QChar &c : t) {
                if (c.isDigit() && c.digitValue() >= 0 && c.digitValue() <= 9)
                    c = digits[c.digitValue()];
                else if (c == u'-')
                    c = QChar(0x207B);
            }
        out += t;
    }
    return out;
}

QString tableText(QTextTable *table)
{
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c)
                continue; // a cell spanning columns counts once
            QStringList parts;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame *f = it.currentFrame())
                    parts << frameText(f);
                else if (it.currentBlock().isValid())
                    parts << clean(blockText(it.currentBlock()));
            }
            parts.removeAll(QString());
            cells << parts.join(u' ');
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral(" / "));
}

QString frameText(QTextFrame *frame)
{
    if (auto *t = qobject_cast<QTextTable *>(frame))
        return tableText(t);
    QStringList parts;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame())
            parts << frameText(f);
        else if (it.currentBlock().isValid())
            parts << clean(blockText(it.currentBlock()));
    }
    parts.removeAll(QString());
    return parts.join(u' ');
}

void walk(QTextFrame *frame, QStringList &out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(f)) {
                for (int r = 0; r < t->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell cell = t->cellAt(r, c);
                        if (cell.column() != c)
                            continue;
                        QStringList parts;
                        for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                            if (QTextFrame *inner = ci.currentFrame())
                                parts << frameText(inner);
                            else if (ci.currentBlock().isValid())
                                parts << clean(blockText(ci.currentBlock()));
                        }
                        parts.removeAll(QString());
                        cells << parts.join(u' ');
                    }
                    out << cells.join(QStringLiteral(" | "));
                }
            } else {
                walk(f, out);
            }
        } else if (it.currentBlock().isValid()) {
            const QString line = clean(blockText(it.currentBlock()));
            if (!line.isEmpty())
                out << line;
        }
    }
}

// The running head, as ReportLines gives it before the body.
const QString kZahlavi = QStringLiteral("Záhlaví: ");

// ------------------------------------------------------------ numbers

// A number as the report prints it: decimal comma, blanks between thousands.
std::optional<double> printed(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    text.replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int decimalsOf(const QString &text)
{
    const qsizetype comma = text.lastIndexOf(u',');
    return comma < 0 ? 0 : int(text.size() - comma - 1);
}

// The printed figure stands for the stored one at the precision it shows.
bool samePrinted(const QString &text, double stored)
{
    const auto v = printed(text);
    if (!v)
        return false;
    const double step = std::pow(10.0, -decimalsOf(text.trimmed()));
    return std::abs(*v - stored) <= step / 2 + 1e-9 * std::max(1.0, std::abs(stored));
}

// ------------------------------------------------------------ the project

struct Projekt
{
    explicit Projekt(const tDataFile &d) : data(d), projekt(&data)
    {
        projekt.ReadSeznamy();
        konstrukce.Read(data);
    }
    tDataFile data;
    tProjekt projekt;
    tKonstrukceProjektu konstrukce;

    QList<tUsek *> useky()
    {
        QList<tUsek *> out;
        tUseky *u = projekt.Useky();
        for (int i = 0; u && i < u->Count(); ++i)
            if (auto *x = static_cast<tUsek *>(u->rPol(i)))
                out << x;
        return out;
    }
    tUsek *usek(const QString &name)
    {
        for (tUsek *u : useky())
            if (u->Name == name)
                return u;
        return nullptr;
    }
    // The stored result of an item ("<name>"), or its value of that name.
    QString text(tPol *p, const QString &name)
    {
        const QString r = data.ReadString(p->Section(), ResultKey(name));
        return r.isEmpty() ? data.ReadString(p->Section(), name) : r;
    }
    bool has(tPol *p, const QString &key) { return data.DataType(p->Section(), key) != dtNone; }
    std::optional<double> number(tPol *p, const QString &name)
    {
        for (const QString &key : {ResultKey(name), name}) {
            const tDataType t = data.DataType(p->Section(), key);
            if (t == dtFloat || t == dtInteger) {
                const double v = data.ReadFloat(p->Section(), key, 0);
                if (!std::isfinite(v))
                    return std::nullopt;
                return v;
            }
            if (t == dtString) {
                // "40,00 [kg/m2]": the number before its unit.
                QString s = data.ReadString(p->Section(), key);
                const qsizetype unit = s.indexOf(u'[');
                if (unit >= 0)
                    s.truncate(unit);
                return printed(s);
            }
        }
        return std::nullopt;
    }
    QString error(tUsek *u) { return data.ReadString(u->Section(), ResultKey(QStringLiteral("Error"))); }
    bool zjednoduseny(tUsek *u) { return RodinaNormy(u->Norma) == 2 && u->ZjednodusenyVypocet(); }
    bool vysledekAno(tUsek *u, const char *name)
    {
        return data.ReadBool(u->Section(), ResultKey(QLatin1String(name)), false);
    }
    // The degree the calculation gave the compartment, empty without one.
    QString spb(tUsek *u)
    {
        if (!error(u).isEmpty())
            return QString();
        const QString s = data.ReadString(u->Section(), ResultKey(QStringLiteral("SPB"))).trimmed();
        for (int i = 1; i <= 10; ++i)
            if (s == gNazvySPB[i])
                return s;
        return QString();
    }
};

int romanValue(const QString &s)
{
    for (int i = 1; i <= 10; ++i)
        if (s == gNazvySPB[i])
            return i;
    return 0;
}

// ------------------------------------------------------------ the chapters

const char *const kChapters[] = {
    "2. Stručný popis stavby",
    "3. Rozdělení stavby do požárních úseků",
    "4. Požární riziko a stupeň požární bezpečnosti",
    "5. Stavební konstrukce a požární uzávěry",
    "6. Únikové cesty",
    "7. Odstupové vzdálenosti",
    "8. Zásobování požární vodou",
    "9. Přenosné hasicí přístroje",
    "10. Požárně bezpečnostní zařízení",
    "11. Závěr",
};

// The lines of chapter number n (2..10), without its heading.
QStringList chapter(const QStringList &lines, int n)
{
    const QString head = QString::fromUtf8(kChapters[n - 2]);
    const QString next = QString::fromUtf8(kChapters[n - 1]);
    const qsizetype from = lines.indexOf(head);
    if (from < 0)
        return {};
    qsizetype to = lines.indexOf(next, from + 1);
    if (to < 0)
        to = lines.size();
    return lines.mid(from + 1, to - from - 1);
}

bool isRow(const QString &line)
{
    return line.contains(QStringLiteral(" | ")) || line.startsWith(QStringLiteral("| "))
           || line.endsWith(QStringLiteral(" |"));
}

QStringList cells(const QString &row)
{
    QStringList c = row.split(QStringLiteral("|"));
    for (QString &x : c)
        x = x.trimmed();
    return c;
}

// The blocks of a chapter headed "Požární úsek NAME", by compartment name.
QList<QPair<QString, QStringList>> blocks(const QStringList &lines, const QString &prefix)
{
    QList<QPair<QString, QStringList>> out;
    for (const QString &l : lines) {
        if (l.startsWith(prefix) && !isRow(l))
            out.append({l.mid(prefix.size()).trimmed(), {}});
        else if (!out.isEmpty())
            out.last().second << l;
    }
    return out;
}

class Checker
{
public:
    Checker(const QStringList &lines, Projekt &p) : m_lines(lines), m_p(p) {}

    QStringList run()
    {
        spelling();
        chapter2();
        chapter4();
        chapter5();
        chapter6();
        chapter7();
        chapter9();
        chapter10();
        announcedTables();
        decimalsPerColumn();
        buildingValues();
        valuesThatExist();
        lengthsAlike();
        annexRooms();
        runningHead();
        protocolInputs();
        standardsListed();
        emptyChaptersSaySo();
        oneStatePerCompartment();
        chapter8();
        oneNotation();
        return m_faults;
    }

private:
    void fault(const QString &where, const QString &what) { m_faults << where + QStringLiteral(": ") + what; }

    // The standard's spelling, in the chapters and in the protocols.
    void spelling()
    {
        static const char *const wrong[][2] = {
            {"odběrní", "odběrná"}, {"hasící", "hasicí"}, {"plnící", "plnicí"}, {"Počet HJ", "Počet hasicích jednotek"},
        };
        const QStringList body = ReportChapters(m_lines);
        // The chapters, the protocols of the annex and the calculation's
        // messages quoted in them alike.
        for (const QString &l : m_lines) {
            for (const auto &w : wrong)
                if (l.contains(QString::fromUtf8(w[0])))
                    fault(QStringLiteral("Pravopis"),
                          QStringLiteral("\"%1\" místo \"%2\" v \"%3\"").arg(QString::fromUtf8(w[0]), QString::fromUtf8(w[1]), l));
        }
        // Areas and volumes as the report's tables write them, messages of
        // the calculation too ("pouze do 600 m2" printed bare).
        static const QRegularExpression bareUnit(QStringLiteral("(?<![\\p{L}\\d])m[23](?![\\p{L}\\d])"));
        for (const QString &l : body)
            if (bareUnit.match(l).hasMatch())
                fault(QStringLiteral("Jednotky"), QStringLiteral("\"m2\" nebo \"m3\" místo \"m²\", \"m³\" v \"%1\"").arg(l));
        // A route's prolongation note stands on its own line under the
        // route's name, in the annex too.
        static const QRegularExpression slepeno(QStringLiteral("\\S(Prodlouženo dle čl\\.)"));
        for (const QString &l : m_lines)
            if (slepeno.match(l).hasMatch())
                fault(QStringLiteral("Únikové cesty"), QStringLiteral("poznámka slepená se jménem cesty v \"%1\"").arg(l));
        // A list that ends in a comma or a sentence whose value is missing.
        static const QRegularExpression dangling(QStringLiteral("(,|:)\\s*\\.?$|:\\s*\\.$"));
        for (const QString &l : body)
            if (!isRow(l) && dangling.match(l).hasMatch() && !l.endsWith(QStringLiteral("):"))
                && !l.startsWith(QStringLiteral("Výpočet požárního rizika")) && !l.startsWith(QStringLiteral("Odstupy")))
                fault(QStringLiteral("Text"), QStringLiteral("věta bez hodnoty \"%1\"").arg(l));
        for (const QString &l : body)
            if (isRow(l)) {
                const QStringList c = cells(l);
                for (const QString &x : c)
                    if (x.isEmpty() && c.size() > 1) {
                        fault(QStringLiteral("Tabulka"), QStringLiteral("prázdná buňka v řádku \"%1\"").arg(l));
                        break;
                    }
            }
    }

    // Chapter 2: per building, the Roman degrees of its compartments, each
    // named with the standard its compartment is assessed by (a family house
    // after ČSN 73 0833 beside an office after ČSN 73 0802), each degree
    // once and lowest first; no line for a standard without a degree. A
    // compartment whose calculation cannot be finished says so by its name.
    void chapter2()
    {
        static const QRegularExpression radekSPB(
            QStringLiteral("^(?:Stupeň|Stupně) požární bezpečnosti úsek(?:u|ů) dle (ČSN [^:]+): (.*)$"));
        const QStringList ch = chapter(m_lines, 2);
        const bool single = !m_p.projekt.ViceObjektu();
        const QList<tBudova *> budovy = m_p.projekt.Budovy();
        for (int i = 0; i < budovy.size() && (!single || i == 0); ++i) {
            tBudova *b = budovy[i];
            std::map<QString, std::set<int>> spb;
            QStringList nedokoncene;
            bool ma = false;
            for (tUsek *u : m_p.useky()) {
                if (!single && u->Budova() != b)
                    continue;
                ma = true;
                if (const int st = romanValue(m_p.spb(u)))
                    spb[NormaTxt(u->Norma)].insert(st);
                if (!m_p.error(u).isEmpty())
                    nedokoncene << u->Name;
            }
            if (!ma)
                continue; // a building without compartments is not printed
            const QString head = QStringLiteral("Stavební objekt ") + b->Name;
            qsizetype at = ch.indexOf(head);
            if (at < 0) {
                fault(QStringLiteral("Kapitola 2"), QStringLiteral("chybí \"%1\"").arg(head));
                continue;
            }
            qsizetype end = at + 1;
            while (end < ch.size() && !ch[end].startsWith(QStringLiteral("Stavební objekt ")))
                ++end;
            const QStringList block = ch.mid(at + 1, end - at - 1);
            const QString where = QStringLiteral("Kapitola 2, %1").arg(b->Name);
            // The standards' lines of one building may stand as the lines of
            // one paragraph, read here as one line.
            static const QRegularExpression dalsiNorma(QStringLiteral(" (?=(?:Stupeň|Stupně) požární bezpečnosti úsek)"));
            QStringList radky;
            for (const QString &l : block)
                radky << l.split(dalsiNorma);
            std::map<QString, QString> vytisteno;
            for (const QString &l : std::as_const(radky))
                if (const auto m = radekSPB.match(l); m.hasMatch())
                    vytisteno[m.captured(1)] = m.captured(2);
                else if (l.contains(QStringLiteral("požární bezpečnosti")) && l.contains(QStringLiteral(" dle ČSN")))
                    fault(where, QStringLiteral("stupně bez normy, z níž pocházejí: \"%1\"").arg(l));
            for (const auto &[norma, stupne] : spb) {
                QStringList names;
                for (int st : stupne)
                    names << gNazvySPB[st];
                const QString expected = names.join(QStringLiteral(", "));
                const auto it = vytisteno.find(norma);
                if (it == vytisteno.end())
                    fault(where, QStringLiteral("chybí stupně dle %1: %2").arg(norma, expected));
                else if (it->second != expected)
                    fault(where, QStringLiteral("dle %1 \"%2\", vypočteno \"%3\"").arg(norma, it->second, expected));
            }
            for (const auto &[norma, text] : vytisteno)
                if (!spb.count(norma))
                    fault(where, QStringLiteral("stupně \"%1\" dle %2, kde žádný úsek stupeň nemá").arg(text, norma));
            for (const QString &u : nedokoncene) {
                bool receno = false;
                for (const QString &l : block)
                    receno = receno || (l.startsWith(QStringLiteral("Požární úsek %1:").arg(u)) && l.contains(QStringLiteral("nelze dokončit")));
                if (!receno)
                    fault(where, QStringLiteral("neříká, že stupeň úseku %1 nelze stanovit, jeho výpočet nelze dokončit").arg(u));
            }
        }
    }

    // What a row of chapter 4 claims to print: the result it names (by the
    // standard's symbol in its caption) and how.
    struct Quantity
    {
        const char *caption;
        const char *key;      // the stored result; empty: special
        bool text = false;    // printed as the stored text
    };
    static const Quantity *quantity(const QString &caption)
    {
        static const Quantity q[] = {
            {"Plocha požárního úseku S [m²]", "S"},
            {"Požární zatížení p [kg.m⁻²]", "p"},
            {"Průměrné požární zatížení p̄ [kg.m⁻²]", "p_"},
            // The caption names the fire load's variable part: pn.
            {"Nahodilé požární zatížení p [kg.m⁻²]", "pn"},
            {"Nahodilé požární zatížení pn [kg.m⁻²]", "pn"},
            {"Koeficient a", "a"},
            {"Koeficient b", "b"},
            {"Koeficient c", "c"},
            {"Výpočtové požární zatížení pv [kg.m⁻²]", "pvyp"},
            {"Stupeň požární bezpečnosti", "SPB", true},
            {"Mezní délka × šířka úseku [m]", ""},
            {"Mezní rozměry úseku (délka × šířka) [m]", ""},
            {"Počet osob v úseku", "PocetOsobPU"},
            {"Pravděpodobná doba trvání požáru τ [min]", "Tau"},
            {"Ekvivalentní doba trvání požáru τe [min]", "TauE"},
            {"Mezní plocha požárního úseku Smax [m²]", "Smax"},
            {"Skupina provozu skladů", "SPS", true},
            {"Průměrný tepelný výkon Q [MW/m²]", "Q"},
            {"Nejvyšší počet stání", "MaxPocetStani"},
        };
        for (const Quantity &x : q)
            if (caption == QString::fromUtf8(x.caption))
                return &x;
        return nullptr;
    }

    // The results every compartment of a kind must show.
    QStringList required(tUsek *u)
    {
        if (!m_p.error(u).isEmpty())
            return {};
        if (m_p.zjednoduseny(u))
            return {QStringLiteral("S"), QStringLiteral("pvyp"), QStringLiteral("SPB")};
        if (RodinaNormy(u->Norma) == 2)
            return {QStringLiteral("S"), QStringLiteral("p"), QStringLiteral("pn"), QStringLiteral("a"),
                    QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("pvyp"), QStringLiteral("SPB")};
        if (m_p.vysledekAno(u, "TauE45"))
            return {QStringLiteral("TauE"), QStringLiteral("SPB")};
        return {QStringLiteral("S"), QStringLiteral("p"), QStringLiteral("Tau"), QStringLiteral("TauE"),
                QStringLiteral("SPB")};
    }

    void chapter4()
    {
        const auto bl = blocks(chapter(m_lines, 4), QStringLiteral("Požární úsek "));
        for (tUsek *u : m_p.useky()) {
            const QString where = QStringLiteral("Kapitola 4, %1").arg(u->Name);
            const QStringList *block = nullptr;
            for (const auto &b : bl)
                if (b.first == u->Name)
                    block = &b.second;
            if (!block) {
                fault(where, QStringLiteral("úsek chybí"));
                continue;
            }
            const QString norma = QStringLiteral("Posouzení podle %1.").arg(NormaTxt(u->Norma));
            QStringList rooms;
            for (const tLine &m : u->MojeMistnosti())
                rooms << (m.obj ? m.obj->Name : m.text);
            bool normaSeen = false;
            const QString chyba = m_p.error(u);
            bool chybaSeen = chyba.isEmpty();
            bool zjednodusenySeen = !m_p.zjednoduseny(u) || !chyba.isEmpty();
            QStringList shown, tableRooms;
            for (const QString &l : *block) {
                if (l.startsWith(norma)) {
                    normaSeen = true;
                    // The rooms are named once, in their table below.
                    if (!l.mid(norma.size()).trimmed().isEmpty())
                        fault(where, QStringLiteral("\"%1\" pokračuje za normou").arg(l));
                    continue;
                }
                if (!chyba.isEmpty() && l.contains(chyba.left(30)))
                    chybaSeen = true;
                if (l.contains(QStringLiteral("zjednodušený výpočet"), Qt::CaseInsensitive))
                    zjednodusenySeen = true;
                if (l.startsWith(QStringLiteral("Počet osob v úseku: "))) {
                    const auto v = m_p.number(u, QStringLiteral("PocetOsobPU"));
                    if (!v || !samePrinted(l.mid(20), *v) || *v == 0)
                        fault(where, QStringLiteral("\"%1\", vypočteno %2").arg(l).arg(v ? *v : -1));
                    continue;
                }
                if (!isRow(l))
                    continue;
                const QStringList c = cells(l);
                if (c.size() != 2 || c[0] == u"Veličina" || c[0] == u"Místnost")
                    continue;
                if (rooms.contains(c[0])) {
                    tableRooms << c[0];
                    continue;
                }
                const Quantity *q = quantity(c[0]);
                if (!q) {
                    fault(where, QStringLiteral("řádek \"%1\" neodpovídá žádné vypočtené veličině").arg(l));
                    continue;
                }
                const QString key = QString::fromUtf8(q->key);
                shown << key;
                checkQuantity(where, u, *q, c[1], l);
            }
            if (!normaSeen)
                fault(where, QStringLiteral("chybí \"%1\"").arg(norma));
            // Each room of the compartment has one row of the rooms' table.
            QStringList listed = tableRooms, own = rooms;
            listed.sort();
            own.sort();
            if (listed != own)
                fault(where, QStringLiteral("místnosti v tabulce \"%1\", místnosti úseku \"%2\"")
                                 .arg(listed.join(u','), own.join(u',')));
            if (!chybaSeen)
                fault(where, QStringLiteral("chybí chyba výpočtu \"%1\"").arg(chyba));
            if (!zjednodusenySeen)
                fault(where, QStringLiteral("neuvádí, že jde o zjednodušený výpočet"));
            for (const QString &k : required(u))
                if (!shown.contains(k))
                    fault(where, QStringLiteral("chybí vypočtená veličina %1").arg(k));
            // A quantity that belongs to the other family or to the full
            // calculation is not printed for this compartment.
            const bool rodina04 = RodinaNormy(u->Norma) == 4;
            for (const QString &k : shown) {
                const bool jen02 = k == u"a" || k == u"b" || k == u"c" || k == u"pvyp" || k.isEmpty();
                const bool jen04 = k == u"Tau" || k == u"TauE" || k == u"Smax" || k == u"p_";
                if ((rodina04 && jen02) || (!rodina04 && jen04))
                    fault(where, QStringLiteral("veličina %1 nepatří k %2").arg(k.isEmpty() ? QStringLiteral("mezní rozměry") : k, NormaTxt(u->Norma)));
                if (m_p.zjednoduseny(u) && k != u"S" && k != u"pvyp" && k != u"SPB")
                    fault(where, QStringLiteral("veličina %1 zjednodušený výpočet nestanovuje").arg(k.isEmpty() ? QStringLiteral("mezní rozměry") : k));
            }
        }
    }

    void checkQuantity(const QString &where, tUsek *u, const Quantity &q, const QString &value, const QString &line)
    {
        if (value.isEmpty()) {
            fault(where, QStringLiteral("prázdný řádek \"%1\"").arg(line));
            return;
        }
        if (q.key[0] == 0) {
            // The limits of ČSN 73 0802: length × width, or none.
            const QString sirka = m_p.data.ReadString(u->Section(), ResultKey(QStringLiteral("MaxSirka")));
            if (m_p.data.DataType(u->Section(), ResultKey(QStringLiteral("MaxSirka"))) == dtString) {
                if (value != sirka)
                    fault(where, QStringLiteral("\"%1\", vypočteno \"%2\"").arg(line, sirka));
                return;
            }
            const auto d = m_p.number(u, QStringLiteral("MaxDelka"));
            const auto s = m_p.number(u, QStringLiteral("MaxSirka"));
            const QStringList parts = value.split(QStringLiteral("×"));
            if (!d || !s || parts.size() != 2 || !samePrinted(parts[0], *d) || !samePrinted(parts[1], *s))
                fault(where, QStringLiteral("\"%1\", vypočteno %2 × %3").arg(line).arg(d ? *d : -1).arg(s ? *s : -1));
            return;
        }
        const QString key = QString::fromUtf8(q.key);
        if (q.text) {
            const QString stored = m_p.text(u, key).trimmed();
            if (stored.isEmpty() || value != stored)
                fault(where, QStringLiteral("\"%1\", vypočteno \"%2\"").arg(line, stored));
            return;
        }
        if (!m_p.has(u, ResultKey(key))) {
            fault(where, QStringLiteral("\"%1\": úsek tuto veličinu nemá").arg(line));
            return;
        }
        const auto v = m_p.number(u, key);
        if (!v)
            fault(where, QStringLiteral("\"%1\": veličina nemá hodnotu").arg(line));
        else if (!samePrinted(value, *v))
            fault(where, QStringLiteral("\"%1\", vypočteno %2").arg(line).arg(*v, 0, 'g', 10));
    }

    // Chapter 5: each construction and closure row names its row of the
    // standard's table (the item and where the construction is) and the
    // requirement stored for it.
    void chapter5()
    {
        const QStringList ch = chapter(m_lines, 5);
        for (bool dvere : {false, true}) {
            const tKonstrukceTable &t = m_p.konstrukce.Tabulka(dvere);
            for (int r = 0; r < t.Count(); ++r) {
                const QString pu = t.Value(r, QStringLiteral("PU")).toString();
                if (pu == kVzor)
                    continue;
                const QString nazev = t.Value(r, QStringLiteral("FullNazev")).toString();
                const QString where = QStringLiteral("Kapitola 5, %1").arg(nazev);
                QString popis, umisteni, hodnota;
                VytvorTabulkyOdolnosti();
                gTabulkyOdolnosti->DejData(t.Value(r, QStringLiteral("TabID")).toString(), QString(), popis, umisteni,
                                           hodnota);
                const QString odolnost = t.Value(r, QStringLiteral("TabOdolnost")).toString();
                bool found = false;
                for (const QString &l : ch) {
                    if (!isRow(l))
                        continue;
                    const QStringList c = cells(l);
                    if (c.size() < 3 || c[0] != nazev || !c[1].contains(umisteni.trimmed()))
                        continue;
                    found = true;
                    if (!c[1].contains(popis.trimmed().left(20)))
                        fault(where, QStringLiteral("\"%1\" bez popisu řádku tabulky \"%2\"").arg(l, popis));
                    if (c[2] != odolnost)
                        fault(where, QStringLiteral("\"%1\", požadováno \"%2\"").arg(l, odolnost));
                }
                if (!found)
                    fault(where, QStringLiteral("chybí řádek s použitím \"%1 %2\"").arg(popis, umisteni));
            }
        }
    }

    // The rows of a chapter's tables by compartment, in their order.
    QList<QStringList> rowsOf(int n, const QString &usek, QStringList *headers = nullptr)
    {
        QList<QStringList> out;
        QString header;
        for (const QString &l : chapter(m_lines, n)) {
            if (!isRow(l))
                continue;
            const QStringList c = cells(l);
            if (c.value(0).startsWith(QStringLiteral("Požární úsek"))) {
                header = l;
                continue;
            }
            if (c.value(0) == usek) {
                out << c;
                if (headers)
                    *headers << header;
            }
        }
        return out;
    }

    // The verdict an item of the routes stored.
    QString verdiktOf(tPol *p) { return m_p.data.ReadString(p->Section(), QStringLiteral("*Vyhovuje*")); }

    // Chapter 6: each segment row of a compartment's routes, in order, with
    // its length, width, limit and verdict as computed, and after the
    // sections of a longer route the route's own row.
    void chapter6()
    {
        for (tUsek *u : m_p.useky()) {
            const QString where = QStringLiteral("Kapitola 6, %1").arg(u->Name);
            QList<QStringList> rows = rowsOf(6, u->Name);
            if (!m_p.error(u).isEmpty())
                continue; // oneStatePerCompartment
            int k = 0;
            for (int v = 0; u->VCesty && v < u->VCesty->Count(); ++v) {
                auto *var = qobject_cast<tVarCesty *>(u->VCesty->rPol(v));
                for (int c = 0; var && var->rCesty() && c < var->rCesty()->Count(); ++c) {
                    auto *cesta = qobject_cast<tCesta *>(var->rCesty()->rPol(c));
                    const int n = cesta && cesta->rUseky() ? cesta->rUseky()->Count() : 0;
                    double suma = 0;
                    for (int s = 0; s < n; ++s) {
                        tPol *seg = cesta->rUseky()->rPol(s);
                        if (k >= rows.size()) {
                            fault(where, QStringLiteral("chybí úsek cesty \"%1\"").arg(seg->Name));
                            return;
                        }
                        const QStringList &r = rows[k++];
                        if (r.value(1) != seg->Name)
                            fault(where, QStringLiteral("řádek \"%1\" místo úseku cesty \"%2\"").arg(r.join(u'|'), seg->Name));
                        // Inputs: one never entered counts as 0, as the
                        // calculation reads it.
                        const std::optional<double> d = m_p.number(seg, QStringLiteral("DelkaCesty")).value_or(0);
                        const std::optional<double> w = m_p.number(seg, QStringLiteral("SirkaCesty")).value_or(0);
                        if (d)
                            suma += *d;
                        if (!d || !samePrinted(r.value(2), *d))
                            fault(where, QStringLiteral("%1: délka \"%2\", zadáno %3").arg(seg->Name, r.value(2)).arg(d ? *d : -1));
                        if (!w || !samePrinted(r.value(3), *w))
                            fault(where, QStringLiteral("%1: šířka \"%2\", zadáno %3").arg(seg->Name, r.value(3)).arg(w ? *w : -1));
                        std::optional<double> mez;
                        for (tPol *p : {seg, static_cast<tPol *>(cesta), static_cast<tPol *>(var)})
                            if (!mez && m_p.has(p, QStringLiteral("*MaxDelka*")))
                                mez = m_p.number(p, QStringLiteral("*MaxDelka*"));
                        if (mez && !samePrinted(r.value(4), *mez))
                            fault(where, QStringLiteral("%1: mezní délka \"%2\", vypočteno %3").arg(seg->Name, r.value(4)).arg(*mez));
                        // A route of one section has one row, which stands
                        // for the route; each section of a longer route
                        // judges itself.
                        const QString verdikt = verdiktOf(n == 1 ? static_cast<tPol *>(cesta) : seg);
                        if (r.value(5) != verdikt)
                            fault(where, QStringLiteral("%1: vyhovuje \"%2\", vypočteno \"%3\"").arg(seg->Name, r.value(5), verdikt));
                    }
                    if (n > 1) {
                        if (k >= rows.size()) {
                            fault(where, QStringLiteral("chybí součet cesty"));
                            return;
                        }
                        const QStringList &r = rows[k++];
                        if (!samePrinted(r.value(2), suma))
                            fault(where, QStringLiteral("součet délek \"%1\", vypočteno %2").arg(r.value(2)).arg(suma));
                        // The sum row is the route's: its own verdict and
                        // its own limit, none where the route has none.
                        const QString verdikt = verdiktOf(cesta);
                        if (r.value(5) != verdikt)
                            fault(where, QStringLiteral("%1 celkem: vyhovuje \"%2\", vypočteno \"%3\"").arg(cesta->Name, r.value(5), verdikt));
                        std::optional<double> mez = m_p.number(cesta, QStringLiteral("*MaxDelka*"));
                        if (mez && std::fabs(*mez) < 1e-30)
                            mez.reset(); // no limit checked
                        if (mez ? !samePrinted(r.value(4), *mez) : printed(r.value(4)).has_value())
                            fault(where, QStringLiteral("%1 celkem: mezní délka \"%2\", vypočteno %3")
                                             .arg(cesta->Name, r.value(4), mez ? QString::number(*mez) : QStringLiteral("žádná")));
                    }
                }
            }
            if (k < rows.size())
                fault(where, QStringLiteral("řádek \"%1\" bez úseku cesty").arg(rows[k].join(u'|')));
        }
    }

    // Chapter 7: each distance with the fire load (ČSN 73 0802) or the
    // equivalent duration (ČSN 73 0804) it was computed from, and its d.
    void chapter7()
    {
        for (tUsek *u : m_p.useky()) {
            const QString where = QStringLiteral("Kapitola 7, %1").arg(u->Name);
            QStringList headers;
            const QList<QStringList> rows = rowsOf(7, u->Name, &headers);
            if (!m_p.error(u).isEmpty())
                continue; // oneStatePerCompartment
            const bool rodina04 = RodinaNormy(u->Norma) == 4;
            int k = 0;
            for (int v = 0; u->VOdstupu && v < u->VOdstupu->Count(); ++v) {
                auto *var = qobject_cast<tVarianta *>(u->VOdstupu->rPol(v));
                for (int d = 0; var && var->Polozky && d < var->Polozky->Count(); ++d) {
                    tPol *od = var->Polozky->rPol(d);
                    if (k >= rows.size()) {
                        fault(where, QStringLiteral("chybí odstup \"%1\"").arg(od->Name));
                        return;
                    }
                    const QString header = headers[k];
                    const QStringList &r = rows[k++];
                    if (r.value(1) != od->Name)
                        fault(where, QStringLiteral("řádek \"%1\" místo odstupu \"%2\"").arg(r.join(u'|'), od->Name));
                    const QString sloupec = rodina04 ? QStringLiteral("τe [min]") : QStringLiteral("pv [kg.m⁻²]");
                    if (!cells(header).contains(sloupec))
                        fault(where, QStringLiteral("%1: sloupec \"%2\" chybí v \"%3\"").arg(od->Name, sloupec, header));
                    const auto vysl = m_p.number(od, QStringLiteral("Vysledek"));
                    if (!vysl || !samePrinted(r.value(3), *vysl))
                        fault(where, QStringLiteral("%1: d \"%2\", vypočteno %3").arg(od->Name, r.value(3)).arg(vysl ? *vysl : -1));
                    if (m_p.data.DataType(od->Section(), QStringLiteral("*Pvyp*")) == dtFloat) {
                        const double pv = m_p.data.ReadFloat(od->Section(), QStringLiteral("*Pvyp*"), 0);
                        if (!samePrinted(r.value(2), pv))
                            fault(where, QStringLiteral("%1: %2 \"%3\", odstup vypočten z %4")
                                             .arg(od->Name, sloupec, r.value(2)).arg(pv));
                    } else if (r.value(2) != u"–") {
                        fault(where, QStringLiteral("%1: \"%2\" u odstupu, který se z požárního zatížení nepočítá")
                                         .arg(od->Name, r.value(2)));
                    }
                }
            }
            if (k < rows.size())
                fault(where, QStringLiteral("řádek \"%1\" bez odstupu").arg(rows[k].join(u'|')));
        }
    }

    // Chapter 9: for every compartment the report describes, what the
    // calculation requires of it (the numbers it stated, or why there are
    // none) beside what is designed, then the extinguisher rows it stored,
    // in order.
    void chapter9()
    {
        const QString pozadavky = QStringLiteral("Požadováno");
        for (tUsek *u : m_p.useky()) {
            const QString where = QStringLiteral("Kapitola 9, %1").arg(u->Name);
            QStringList headers;
            const QList<QStringList> all = rowsOf(9, u->Name, &headers);
            QList<QStringList> rows, pozadovano;
            for (qsizetype i = 0; i < all.size(); ++i)
                (cells(headers[i]).contains(pozadavky) ? pozadovano : rows) << all[i];
            QList<QStringList> expected;
            int kusu = 0, jednotek = 0;
            const int n = m_p.data.ReadInteger(u->Section(), QStringLiteral("PHP.Rows"), 0);
            for (int i = 0; i < n; ++i) {
                const QStringList f = ParseCommaText(m_p.data.ReadString(u->Section(), QStringLiteral("PHP.%1").arg(i)));
                if (f.value(0).toInt() > 0) {
                    expected << f;
                    kusu += f.value(0).toInt();
                    jednotek += f.value(0).toInt() * f.value(2).toInt();
                }
            }
            // A change of building outside group I has no place in the report.
            const bool vynechan = u->Norma / 10 == 34 && m_p.data.ReadInteger(u->Section(), QStringLiteral("Skupina34"), 0) == 0;
            if (vynechan) {
                if (!all.isEmpty())
                    fault(where, QStringLiteral("řádek \"%1\" úseku, který zpráva neuvádí").arg(all[0].join(u'|')));
                continue;
            }
            if (pozadovano.size() != 1) {
                fault(where, QStringLiteral("%1 řádků požadovaného a navrženého počtu PHP místo jednoho").arg(pozadovano.size()));
            } else {
                const QStringList &r = pozadovano[0];
                const auto nr = m_p.number(u, QStringLiteral("PocetHP"));
                const auto hj = m_p.number(u, QStringLiteral("PocetHJ"));
                static const QRegularExpression pocty(QStringLiteral("^(\\d+) PHP, (\\d+) HJ"));
                static const QRegularExpression nedostatek(QStringLiteral("^Nedostatečný počet hasicích jednotek \\((\\d+) < (\\d+)\\)"));
                if (nr) {
                    const auto m = pocty.match(r.value(1));
                    if (!m.hasMatch() || !samePrinted(m.captured(1), *nr) || !hj || !samePrinted(m.captured(2), *hj))
                        fault(where, QStringLiteral("požadováno \"%1\", vypočteno nr = %2, nHJ = %3").arg(r.value(1)).arg(*nr).arg(hj ? *hj : -1));
                } else if (const auto m = nedostatek.match(m_p.error(u)); m.hasMatch()) {
                    // The calculation stopped at too few extinguishing units
                    // after it counted what is required.
                    const int zadano = m.captured(1).toInt(), pozadovanoHJ = m.captured(2).toInt();
                    const auto p = pocty.match(r.value(1));
                    if (!p.hasMatch() || p.captured(2).toInt() != pozadovanoHJ)
                        fault(where, QStringLiteral("požadováno \"%1\", výpočet požaduje %2 HJ").arg(r.value(1)).arg(pozadovanoHJ));
                    if (zadano != jednotek || !r.value(2).contains(QStringLiteral("chybí %1 HJ").arg(pozadovanoHJ - zadano)))
                        fault(where, QStringLiteral("navrženo \"%1\", výpočet: %2 < %3 HJ").arg(r.value(2)).arg(zadano).arg(pozadovanoHJ));
                } else if (!m_p.error(u).isEmpty()) {
                    if (!r.value(1).contains(QStringLiteral("nelze dokončit")))
                        fault(where, QStringLiteral("požadováno \"%1\" u úseku, jehož výpočet nelze dokončit").arg(r.value(1)));
                } else if (pocty.match(r.value(1)).hasMatch()) {
                    fault(where, QStringLiteral("požadováno \"%1\", výpočet počet nestanovil").arg(r.value(1)));
                }
                const auto m = pocty.match(r.value(2));
                if (kusu == 0 ? m.hasMatch() : !m.hasMatch() || m.captured(1).toInt() != kusu || m.captured(2).toInt() != jednotek)
                    fault(where, QStringLiteral("navrženo \"%1\", v úseku %2 PHP, %3 HJ").arg(r.value(2)).arg(kusu).arg(jednotek));
                // The shortfall the calculation reports stands where it belongs.
                if (hj && m_p.data.ReadBool(u->Section(), QStringLiteral("PocitatPHP"), false) && jednotek < *hj
                    && !r.value(2).contains(QStringLiteral("chybí %1 HJ").arg(int(*hj) - jednotek)))
                    fault(where, QStringLiteral("navrženo \"%1\" bez chybějících %2 HJ").arg(r.value(2)).arg(int(*hj) - jednotek));
            }
            if (rows.size() != expected.size()) {
                fault(where, QStringLiteral("%1 řádků hasicích přístrojů, vypočteno %2").arg(rows.size()).arg(expected.size()));
                continue;
            }
            for (int i = 0; i < rows.size(); ++i)
                for (int c = 0; c < 4; ++c)
                    if (rows[i].value(c + 1) != expected[i].value(c).trimmed())
                        fault(where, QStringLiteral("řádek \"%1\", vypočteno \"%2\"").arg(rows[i].join(u'|'), expected[i].join(u',')));
        }
    }

    // Chapters 6, 7 and 9: a sentence that points to a table stands over
    // one, a table has rows under its head, and a chapter with nothing to
    // list says so in a sentence.
    void announcedTables()
    {
        for (int n : {6, 7, 9}) {
            const QStringList ch = chapter(m_lines, n);
            const QString where = QStringLiteral("Kapitola %1").arg(n);
            bool said = false;
            for (qsizetype i = 0; i < ch.size(); ++i) {
                if (isRow(ch[i]) || ch[i].trimmed().isEmpty())
                    continue;
                said = true;
                if (!ch[i].contains(QStringLiteral("tabul"), Qt::CaseInsensitive))
                    continue;
                qsizetype k = i + 1;
                while (k < ch.size() && ch[k].trimmed().isEmpty())
                    ++k;
                if (k >= ch.size() || !isRow(ch[k]))
                    fault(where, QStringLiteral("\"%1\" bez tabulky").arg(ch[i]));
            }
            if (!said)
                fault(where, QStringLiteral("kapitola bez jediné věty"));
            // A table's head stands over rows of its own.
            for (qsizetype i = 0; i < ch.size(); ++i)
                if (isRow(ch[i]) && cells(ch[i]).value(0).startsWith(QStringLiteral("Požární úsek"))
                    && (i + 1 >= ch.size() || !isRow(ch[i + 1])
                        || cells(ch[i + 1]).value(0).startsWith(QStringLiteral("Požární úsek"))))
                    fault(where, QStringLiteral("záhlaví tabulky bez řádků \"%1\"").arg(ch[i]));
        }
    }

    // Chapters 6 and 7: each column of a table prints its quantity with
    // one number of decimals in every row, the sum row too, and the lengths
    // of a row (the route's and its limit) alike.
    void decimalsPerColumn()
    {
        static const QRegularExpression cislo(QStringLiteral("^-?\\d[\\d \\x{00A0}]*(,\\d+)?$"));
        for (int n : {6, 7}) {
            QMap<QString, QMap<int, QMap<int, QString>>> sloupce; // header → column → decimals → a cell
            QString header;
            for (const QString &l : chapter(m_lines, n)) {
                if (!isRow(l))
                    continue;
                const QStringList c = cells(l);
                if (c.value(0).startsWith(QStringLiteral("Požární úsek"))) {
                    header = l;
                    continue;
                }
                // Lengths in metres, whatever column, alike in a row.
                std::set<int> delky;
                for (int k = 1; k < c.size(); ++k)
                    if (cislo.match(c[k]).hasMatch()) {
                        sloupce[header][k].insert(decimalsOf(c[k]), l);
                        if (cells(header).value(k).endsWith(QStringLiteral("[m]")))
                            delky.insert(decimalsOf(c[k]));
                    }
                if (delky.size() > 1)
                    fault(QStringLiteral("Kapitola %1").arg(n),
                          QStringLiteral("délky v řádku \"%1\" s různým počtem desetinných míst").arg(l));
            }
            for (auto h = sloupce.cbegin(); h != sloupce.cend(); ++h)
                for (auto k = h.value().cbegin(); k != h.value().cend(); ++k)
                    if (k.value().size() > 1)
                        fault(QStringLiteral("Kapitola %1").arg(n),
                              QStringLiteral("sloupec \"%1\" s různým počtem desetinných míst: \"%2\" a \"%3\"")
                                  .arg(cells(h.key()).value(k.key()), k.value().first(), k.value().last()));
        }
    }

    // The building's height and storeys of chapter 2 are the ones the
    // protocols of the annex print for the compartments, and only while the
    // building's box says it has them: with the box cleared the building
    // states none, whatever its compartments were computed with.
    void buildingValues()
    {
        static const char *const udaje[][3] = {
            {"Výška budovy h [m]:", "Výška budovy h", "Hu"},
            {"Počet užitných podlaží v budově:", "Počet užitných podlaží v budově", "UzPodlU"},
            {"Počet užitných nadzemních podlaží v budově:", "Počet užit. nadzem. podlaží v budově", "NadPodlU"},
        };
        for (const auto &u : udaje) {
            const QString prefix = QString::fromUtf8(u[0]);
            QString text;
            bool uvedeno = false;
            for (const QString &l : chapter(m_lines, 2))
                if (l.startsWith(prefix)) {
                    text = l.mid(prefix.size()).trimmed();
                    uvedeno = true;
                }
            if (!m_p.data.ReadBool(kObjekt, QLatin1String(u[2]), false)) {
                if (uvedeno)
                    fault(QStringLiteral("Kapitola 2"),
                          QStringLiteral("\"%1 %2\", ačkoli budova tento údaj nemá zaškrtnutý").arg(prefix, text));
                continue;
            }
            // The protocol's line "caption<tab>value<tab>[unit]", or its row.
            std::set<QString> annex;
            const QString popis = QString::fromUtf8(u[1]);
            // A compartment that cannot be computed and has no height prints
            // the 0 of its input: no height of the building.
            const bool jenSpoctene = popis.startsWith(QStringLiteral("Výška"));
            tUsek *protokol = nullptr;
            bool jmenoPozdeji = false;
            const auto usekJmenem = [this](const QString &name) -> tUsek * {
                for (tUsek *u : m_p.useky())
                    if (u->Name == name)
                        return u;
                return nullptr;
            };
            for (qsizetype i = priloha(); i >= 0 && i < m_lines.size(); ++i) {
                const QString &l = m_lines[i];
                if (l.startsWith(QStringLiteral("Požární úsek dle "))) {
                    const QString name = l.section(u':', 1).trimmed();
                    protokol = usekJmenem(name);
                    jmenoPozdeji = name.isEmpty();
                    continue;
                }
                if (jmenoPozdeji) {
                    protokol = usekJmenem(l.trimmed());
                    jmenoPozdeji = false;
                }
                if (jenSpoctene && protokol && !m_p.error(protokol).isEmpty()
                    && !m_p.data.ReadBool(kObjekt, QStringLiteral("Hu"), false)
                    && m_p.number(protokol, QStringLiteral("Hu")).value_or(0) == 0)
                    continue;
                if (isRow(l) && cells(l).value(0) == popis)
                    annex.insert(cells(l).value(1));
                else if (!isRow(l) && l.startsWith(popis + u' '))
                    annex.insert(l.mid(popis.size()).section(QStringLiteral(" ["), 0, 0).trimmed());
            }
            if (annex.size() == 1 && text != *annex.begin())
                fault(QStringLiteral("Kapitola 2"),
                      QStringLiteral("\"%1 %2\", protokoly úseků uvádějí %3").arg(prefix, text, *annex.begin()));
            for (const QString &h : annex)
                if (annex.size() > 1 && !text.contains(h))
                    fault(QStringLiteral("Kapitola 2"), QStringLiteral("\"%1 %2\" bez hodnoty %3 z protokolů").arg(prefix, text, h));
        }
    }

    // Chapter 2 prints a figure of the building only where it has one: no
    // placeholder, no height where no calculation used one and none was
    // given (a family house of the simplified calculation, a compartment
    // that cannot be computed), no sum of
    // persons where no compartment has any (chapter 4 leaves those out).
    void valuesThatExist()
    {
        static const char *const radky[] = {"Výška budovy h [m]:", "Počet užitných podlaží v budově:",
                                            "Počet užitných nadzemních podlaží v budově:",
                                            "Počet osob v objektu (součet požárních úseků):"};
        // Nor does a compartment that cannot be computed and has none.
        bool vyska = m_p.data.ReadBool(kObjekt, QStringLiteral("Hu"), false);
        for (tUsek *u : m_p.useky())
            if (RodinaNormy(u->Norma) == 2 && (m_p.error(u).isEmpty() || m_p.number(u, QStringLiteral("Hu")).value_or(0) > 0)
                && (!m_p.zjednoduseny(u) || m_p.number(u, QStringLiteral("Hu")).value_or(0) > 0))
                vyska = true;
        for (const QString &l : chapter(m_lines, 2))
            for (const char *r : radky) {
                const QString prefix = QString::fromUtf8(r);
                if (!l.startsWith(prefix))
                    continue;
                const QString value = l.mid(prefix.size()).trimmed();
                if (value.isEmpty() || value == u"-")
                    fault(QStringLiteral("Kapitola 2"), QStringLiteral("řádek bez hodnoty \"%1\"").arg(l));
                if (prefix.startsWith(QStringLiteral("Výška")) && !vyska)
                    fault(QStringLiteral("Kapitola 2"),
                          QStringLiteral("\"%1\": výšku žádný výpočet nepoužil a nebyla zadána").arg(l));
                // The height with the two decimals of its fields, each
                // compartment's where they differ ("Úsek: 3,00; …").
                static const QRegularExpression vyskaCislo(QStringLiteral("(?:^|: )(-?\\d[\\d \\x{00A0}]*(?:,\\d+)?)(?:;|$)"));
                if (prefix.startsWith(QStringLiteral("Výška")))
                    for (auto m = vyskaCislo.globalMatch(value); m.hasNext();)
                        if (const QString h = m.next().captured(1).trimmed(); decimalsOf(h) != 2)
                            fault(QStringLiteral("Kapitola 2"), QStringLiteral("\"%1\": výška bez dvou desetinných míst").arg(l));
                if (prefix.startsWith(QStringLiteral("Počet osob")) && printed(value).value_or(0) == 0)
                    fault(QStringLiteral("Kapitola 2"), QStringLiteral("\"%1\": objekt bez osob").arg(l));
            }
    }

    // The protocols' tables of rooms print each quantity with the decimals
    // it has wherever it is given, typed or computed alike ("20" beside
    // "2,00/3,00" reads as a misprint): two, the storey's number none.
    void annexRooms()
    {
        static const QRegularExpression cislo(QStringLiteral("^-?\\d[\\d \\x{00A0}]*(,\\d+)?$"));
        QStringList header;
        const qsizetype od = priloha();
        for (qsizetype i = od; od >= 0 && i < m_lines.size(); ++i) {
            const QString &l = m_lines[i];
            if (!isRow(l)) {
                header.clear();
                continue;
            }
            const QStringList c = cells(l);
            if (c.value(0).startsWith(QStringLiteral("Název místnosti"))) {
                header = c;
                continue;
            }
            if (header.isEmpty() || !header.value(1).startsWith(QStringLiteral("Plocha")))
                continue;
            for (qsizetype k = 1; k < c.size() && k < header.size(); ++k) {
                // The items of the table of loads are numbers of its rows.
                if (header[k].startsWith(QStringLiteral("Pol.")))
                    continue;
                const int desetiny = header[k].startsWith(QStringLiteral("Čís.")) ? 0 : 2;
                for (const QString &cast : c[k].split(u'/'))
                    if (cislo.match(cast).hasMatch() && decimalsOf(cast) != desetiny)
                        fault(QStringLiteral("Příloha, místnosti"),
                              QStringLiteral("\"%1\" ve sloupci \"%2\" místo %3 desetinných míst: \"%4\"")
                                  .arg(cast, header[k]).arg(desetiny).arg(l));
            }
        }
    }

    // The running head names the project by the name the engineer gave it,
    // or by none: a file's name is no name of a building.
    void runningHead()
    {
        QString nazev;
        for (const char *key : {"Nazev", "Stavba"})
            if (nazev.isEmpty())
                nazev = m_p.data.ReadString(kObjekt, QLatin1String(key)).trimmed();
        const QString expected =
            QStringLiteral("Požárně bezpečnostní řešení") + (nazev.isEmpty() ? QString() : QStringLiteral(" – ") + nazev);
        const QString head = m_lines.value(0).startsWith(kZahlavi) ? m_lines.value(0).mid(kZahlavi.size()) : QString();
        if (head != expected)
            fault(QStringLiteral("Záhlaví"), QStringLiteral("\"%1\", projekt %2").arg(head, nazev.isEmpty() ? QStringLiteral("bez názvu") : QStringLiteral("\"%1\"").arg(nazev)));
    }

    // The compartments' protocols of the annex, by compartment name: the
    // lines of their inputs, before the rooms and the results.
    QMap<QString, QStringList> protocolInputLines(QMap<QString, QStringList> *vysledky = nullptr) const
    {
        static const QRegularExpression hlava(QStringLiteral("^Požární úsek dle ČSN .* : (.+)$"));
        QMap<QString, QStringList> out;
        QString usek;
        bool vstupy = false;
        for (qsizetype i = priloha(); i >= 0 && i < m_lines.size(); ++i) {
            const QString &l = m_lines[i];
            if (const auto m = hlava.match(l); m.hasMatch() && !isRow(l)) {
                usek = m.captured(1).trimmed();
                vstupy = true;
                out[usek];
                continue;
            }
            if (l.startsWith(QStringLiteral("Místnosti požárního úseku")) || l.startsWith(QStringLiteral("Výsledky výpočtu")))
                vstupy = false;
            if (vstupy && !usek.isEmpty())
                out[usek] << l;
            if (vysledky && l.startsWith(QStringLiteral("Výsledky výpočtu")))
                (*vysledky)[usek];
            else if (vysledky && !vstupy && !usek.isEmpty() && vysledky->contains(usek))
                (*vysledky)[usek] << l;
        }
        return out;
    }

    // An input line of a protocol as caption, value and unit ("Výška budovy
    // h 3,00 [m]" or its row).
    static std::tuple<QString, QString, QString> inputParts(const QString &l)
    {
        if (isRow(l)) {
            const QStringList c = cells(l);
            return {c.value(0), c.value(1), c.value(2)};
        }
        static const QRegularExpression sJednotkou(QStringLiteral("^(.*\\S) (\\S+) (\\[[^\\]]*\\])$"));
        if (const auto m = sJednotkou.match(l); m.hasMatch())
            return {m.captured(1), m.captured(2), m.captured(3)};
        const qsizetype mezera = l.lastIndexOf(u' ');
        return {l.left(mezera), l.mid(mezera + 1), QString()};
    }

    // The inputs a compartment's protocol prints: none the simplified
    // calculation of a family house does without, whatever code of the
    // family the compartment has, and lengths in metres with the two
    // decimals of their fields, as its results print them ("3" beside
    // "3,00" reads as a misprint).
    void protocolInputs()
    {
        static const char *const nepouzite[] = {"Výšková poloha", "Koeficient c", "Poloha úseku", "Plocha největší místnosti",
                                                "Počet podlaží úseku"};
        static const QRegularExpression cislo(QStringLiteral("^-?\\d[\\d \\x{00A0}]*(,\\d+)?$"));
        QMap<QString, QStringList> vysledky;
        const QMap<QString, QStringList> protokoly = protocolInputLines(&vysledky);
        for (tUsek *u : m_p.useky()) {
            const auto it = protokoly.constFind(u->Name);
            if (it == protokoly.cend())
                continue;
            const QString where = QStringLiteral("Příloha, %1").arg(u->Name);
            for (const QString &l : it.value()) {
                const auto [popis, hodnota, jednotka] = inputParts(l);
                if (m_p.zjednoduseny(u))
                    for (const char *n : nepouzite)
                        if (popis.startsWith(QString::fromUtf8(n)))
                            fault(where, QStringLiteral("vstup \"%1\", který zjednodušený výpočet nepoužívá").arg(l));
                // The unit follows the value, as every row prints it, never
                // inside the caption ("Sm [m²] automaticky").
                if (popis.contains(u'['))
                    fault(where, QStringLiteral("\"%1\": jednotka v popisu místo za hodnotou").arg(l));
                if (l.contains(QStringLiteral("()")))
                    fault(where, QStringLiteral("\"%1\": prázdné závorky").arg(l));
                if (jednotka == u"[m]" && cislo.match(hodnota).hasMatch() && decimalsOf(hodnota) != 2)
                    fault(where, QStringLiteral("\"%1\": délka v metrech bez dvou desetinných míst").arg(l));
                // A quantity both given and computed ("Koeficient c") reads
                // with the same decimals among the inputs and the results.
                for (const QString &v : vysledky.value(u->Name)) {
                    const auto [vPopis, vHodnota, vJednotka] = inputParts(v);
                    if (vPopis.isEmpty() || !cislo.match(vHodnota).hasMatch() || !l.startsWith(vPopis + u' '))
                        continue;
                    QString zadano = l.mid(vPopis.size() + 1).section(u' ', 0, 0);
                    if (zadano.endsWith(u','))
                        zadano.chop(1);
                    if (cislo.match(zadano).hasMatch() && decimalsOf(zadano) != decimalsOf(vHodnota))
                        fault(where, QStringLiteral("vstup \"%1\" s jiným počtem desetinných míst než výsledek \"%2\"").arg(l, v));
                    // c read from its table is the calculation's, whatever
                    // the field kept from the last time the table was shown.
                    if (cislo.match(zadano).hasMatch() && !samePrinted(zadano, printed(vHodnota).value_or(-1)))
                        fault(where, QStringLiteral("vstup \"%1\", výsledek \"%2\"").arg(l, v));
                }
            }
            if (RodinaNormy(u->Norma) == 4)
                coefficientC(where, it.value());
        }
    }

    // c of ČSN 73 0804 chosen in its dialog is what its reductions Δc leave
    // of 1: the protocol prints the c the calculation used beside them, all
    // with one number of decimals.
    void coefficientC(const QString &where, const QStringList &lines)
    {
        static const QRegularExpression cRe(QStringLiteral("^Koeficient c(?: \\| | )(-?\\d+(?:,\\d+)?)\\b"));
        static const QRegularExpression dcRe(QStringLiteral("^Δc[123](?: \\| | )(-?\\d+(?:,\\d+)?)\\b"));
        QString c, radekC;
        QStringList redukce;
        double soucet = 0;
        for (const QString &l : lines) {
            if (const auto m = cRe.match(l); m.hasMatch()) {
                c = m.captured(1);
                radekC = l;
            } else if (const auto d = dcRe.match(l); d.hasMatch()) {
                redukce << l;
                soucet += printed(d.captured(1)).value_or(0);
                if (!c.isEmpty() && decimalsOf(d.captured(1)) != decimalsOf(c))
                    fault(where, QStringLiteral("\"%1\" s jiným počtem desetinných míst než \"%2\"").arg(l, radekC));
            }
        }
        if (!c.isEmpty() && !redukce.isEmpty() && !samePrinted(c, 1 - soucet))
            fault(where, QStringLiteral("\"%1\", ale snížení \"%2\" dávají c = %3").arg(radekC, redukce.join(QStringLiteral("\", \""))).arg(1 - soucet));
    }

    // Where the annex of the compartments' protocols begins, -1 without one.
    qsizetype priloha() const
    {
        // The heading, not its line in the contents.
        for (qsizetype i = m_lines.size() - 1; i >= 0; --i)
            if (m_lines[i].startsWith(QStringLiteral("Příloha: Protokoly výpočtu")))
                return i;
        return -1;
    }

    // Lengths in metres print with one number of decimals wherever the
    // chapters give them: the limits of chapter 4 as the routes' and
    // distances' lengths of chapters 6 and 7.
    void lengthsAlike()
    {
        static const QRegularExpression cislo(QStringLiteral("^-?\\d[\\d \\x{00A0}]*(,\\d+)?$"));
        QMap<int, QString> desetiny; // decimals → where
        const auto zapis = [&](const QString &value, const QString &line) {
            const QString v = value.trimmed();
            if (cislo.match(v).hasMatch())
                desetiny.insert(decimalsOf(v), line);
        };
        for (const QString &l : chapter(m_lines, 4))
            if (isRow(l) && cells(l).value(0).endsWith(QStringLiteral("[m]")))
                for (const QString &part : cells(l).value(1).split(QStringLiteral("×")))
                    zapis(part, l);
        for (int n : {6, 7}) {
            QStringList header;
            for (const QString &l : chapter(m_lines, n)) {
                if (!isRow(l))
                    continue;
                const QStringList c = cells(l);
                if (c.value(0).startsWith(QStringLiteral("Požární úsek"))) {
                    header = c;
                    continue;
                }
                for (qsizetype k = 1; k < c.size(); ++k)
                    if (header.value(k).endsWith(QStringLiteral("[m]")))
                        zapis(c[k], l);
            }
        }
        if (desetiny.size() > 1)
            fault(QStringLiteral("Délky"), QStringLiteral("různý počet desetinných míst: \"%1\" a \"%2\"")
                                                .arg(desetiny.first(), desetiny.last()));
    }

    // Chapter 10: the equipment the calculation required, under the
    // standard's names, what is not required in one wording; a simplified
    // calculation says what it leaves out.
    void chapter10()
    {
        static const char *const rows[][2] = {
            {"Elektrická požární signalizace", "NutnoEPSstr"},
            {"Samočinné hasicí zařízení", "NutnoSHZstr"},
            {"Samočinné odvětrávací zařízení", "NutnoSOZstr"},
            {"Vnitřní odběrná místa požární vody", "VnitrniVodaStr"},
            {"Vnitřní odběrní místa požární vody", "VnitrniVodaStr"},
        };
        const auto bl = blocks(chapter(m_lines, 10), QStringLiteral("Požární úsek "));
        for (tUsek *u : m_p.useky()) {
            const QString where = QStringLiteral("Kapitola 10, %1").arg(u->Name);
            const QStringList *block = nullptr;
            for (const auto &b : bl)
                if (b.first == u->Name)
                    block = &b.second;
            if (!block) {
                fault(where, QStringLiteral("úsek chybí"));
                continue;
            }
            for (const QString &l : *block) {
                if (!isRow(l))
                    continue;
                const QStringList c = cells(l);
                const char *key = nullptr;
                for (const auto &r : rows)
                    if (c.value(0) == QString::fromUtf8(r[0]))
                        key = r[1];
                if (!key) {
                    fault(where, QStringLiteral("neznámý řádek \"%1\"").arg(l));
                    continue;
                }
                const QString stored = m_p.data.ReadString(u->Section(), ResultKey(QLatin1String(key)));
                // What is not required reads in one wording in every row,
                // whichever words the calculation of a device stored.
                const QString expected = stored == u"není vyžadováno" ? QStringLiteral("nevyžadováno") : stored;
                if (stored.isEmpty() || c.value(1) != expected)
                    fault(where, QStringLiteral("\"%1\", vypočteno \"%2\"").arg(l, expected));
            }
        }
    }

    // The lines of chapter 1 (the standards and regulations the report is
    // based on), without its line in the contents.
    QStringList chapter1() const
    {
        const qsizetype from = m_lines.indexOf(QStringLiteral("1. Seznam použitých podkladů"));
        const qsizetype to = m_lines.indexOf(QString::fromUtf8(kChapters[0]), from + 1);
        if (from < 0 || to < 0)
            return {};
        return m_lines.mid(from + 1, to - from - 1);
    }

    // Every standard the report cites, in its chapters and in the
    // protocols of the annex, is one chapter 1 lists ("ČSN 73 0802",
    // "ČSN 730873", the second of "ČSN 73 0834 + 73 0802").
    void standardsListed()
    {
        static const QRegularExpression norma(QStringLiteral("(?:ČSN\\s*|\\+\\s*)73\\s?08(\\d\\d)"));
        const QStringList seznam = chapter1();
        std::set<QString> uvedeno;
        for (const QString &l : seznam)
            for (auto m = norma.globalMatch(l); m.hasNext();)
                uvedeno.insert(m.next().captured(1));
        if (uvedeno.empty()) {
            fault(QStringLiteral("Kapitola 1"), QStringLiteral("neuvádí žádnou normu"));
            return;
        }
        const qsizetype od = m_lines.indexOf(QString::fromUtf8(kChapters[0]));
        std::set<QString> hlaseno;
        for (qsizetype i = std::max<qsizetype>(od, 0); i < m_lines.size(); ++i)
            for (auto m = norma.globalMatch(m_lines[i]); m.hasNext();) {
                const QString c = m.next().captured(1);
                if (!uvedeno.count(c) && hlaseno.insert(c).second)
                    fault(QStringLiteral("Kapitola 1"),
                          QStringLiteral("zpráva cituje ČSN 73 08%1 (\"%2\"), kapitola 1 ji neuvádí").arg(c, m_lines[i]));
            }
    }

    // A chapter with nothing to list says so in a sentence, not by its
    // introduction alone.
    void emptyChaptersSaySo()
    {
        static const QRegularExpression zapor(QStringLiteral("\\bne\\p{Ll}{3,}"), QRegularExpression::UseUnicodePropertiesOption);
        for (int n : {5, 6, 7, 9}) {
            const QStringList ch = chapter(m_lines, n);
            bool radky = false, receno = false;
            for (const QString &l : ch) {
                radky = radky || (isRow(l) && !cells(l).value(0).startsWith(QStringLiteral("Požární úsek")));
                receno = receno || (!isRow(l) && zapor.match(l).hasMatch());
            }
            if (!radky && !receno)
                fault(QStringLiteral("Kapitola %1").arg(n), QStringLiteral("nic neuvádí a neříká to: \"%1\"").arg(ch.join(QStringLiteral(" / "))));
        }
    }

    // A compartment whose calculation cannot be finished reads so in every
    // chapter that names it: chapter 4 and 10 give the reason, chapters 6
    // and 7 print none of its figures and say why, chapter 9 says what its
    // calculation still states.
    void oneStatePerCompartment()
    {
        const QString nelze = QStringLiteral("nelze dokončit");
        for (tUsek *u : m_p.useky()) {
            if (m_p.error(u).isEmpty())
                continue;
            for (int n : {4, 10}) {
                bool receno = false;
                for (const auto &b : blocks(chapter(m_lines, n), QStringLiteral("Požární úsek ")))
                    if (b.first == u->Name)
                        for (const QString &l : b.second)
                            receno = receno || l.contains(nelze);
                if (!receno)
                    fault(QStringLiteral("Kapitola %1, %2").arg(n).arg(u->Name), QStringLiteral("neříká, že výpočet úseku nelze dokončit"));
            }
            const bool ma[] = {false, u->VCesty && u->VCesty->Count() > 0, u->VOdstupu && u->VOdstupu->Count() > 0};
            for (int k : {1, 2}) {
                const int n = k == 1 ? 6 : 7;
                const QString where = QStringLiteral("Kapitola %1, %2").arg(n).arg(u->Name);
                for (const QStringList &r : rowsOf(n, u->Name))
                    fault(where, QStringLiteral("řádek \"%1\" úseku, jehož výpočet nelze dokončit").arg(r.join(u'|')));
                bool receno = false;
                for (const QString &l : chapter(m_lines, n))
                    receno = receno || (l.startsWith(QStringLiteral("Požární úsek %1:").arg(u->Name)) && l.contains(nelze));
                bool polozky = false;
                if (k == 1) {
                    for (int v = 0; u->VCesty && v < u->VCesty->Count(); ++v)
                        if (auto *var = qobject_cast<tVarCesty *>(u->VCesty->rPol(v)); var && var->rCesty())
                            for (int c = 0; c < var->rCesty()->Count(); ++c)
                                if (auto *cesta = qobject_cast<tCesta *>(var->rCesty()->rPol(c)); cesta && cesta->rUseky())
                                    polozky = polozky || cesta->rUseky()->Count() > 0;
                } else {
                    for (int v = 0; u->VOdstupu && v < u->VOdstupu->Count(); ++v)
                        if (auto *var = qobject_cast<tVarianta *>(u->VOdstupu->rPol(v)); var && var->Polozky)
                            polozky = polozky || var->Polozky->Count() > 0;
                }
                if (ma[k] && polozky && !receno)
                    fault(where, QStringLiteral("neříká, že výpočet úseku nelze dokončit"));
                // Its routes or distances exist, unassessed: the chapter
                // does not say of the whole building that there are none.
                static const QRegularExpression zapor(QStringLiteral("\\bne\\p{Ll}{3,}"), QRegularExpression::UseUnicodePropertiesOption);
                const QString predmet = k == 1 ? QStringLiteral("Únikové cesty") : QStringLiteral("Odstupové vzdálenosti");
                if (polozky)
                    for (const QString &l : chapter(m_lines, n))
                        if (l.startsWith(predmet) && zapor.match(l).hasMatch())
                            fault(QStringLiteral("Kapitola %1").arg(n),
                                  QStringLiteral("\"%1\", ač úsek %2 je má, jen jeho výpočet nelze dokončit").arg(l, u->Name));
            }
        }
    }

    // Chapter 8 states the fire water of a building whose compartments
    // gave it, and says so of one whose compartments cannot be finished:
    // never a sentence of units without their values. The water a building
    // is given while one of its compartments cannot be finished is no
    // figure of that compartment: the chapter says it was left out.
    void chapter8()
    {
        static const QRegularExpression bezHodnoty(
            QStringLiteral("\\b(?:hydrant|stojan|místo|nádrž|DN|nádrže) (?:m|m³)?[,;.]|\\bvody (?:l\\.s⁻¹|l/s) "));
        const QStringList ch = chapter(m_lines, 8);
        for (const QString &l : ch)
            if (bezHodnoty.match(l).hasMatch())
                fault(QStringLiteral("Kapitola 8"), QStringLiteral("údaje o požární vodě bez hodnot: \"%1\"").arg(l));
        const bool single = !m_p.projekt.ViceObjektu();
        const QList<tBudova *> budovy = m_p.projekt.Budovy();
        for (tUsek *u : m_p.useky()) {
            if (m_p.error(u).isEmpty())
                continue;
            tBudova *b = single ? budovy.value(0) : u->Budova();
            bool voda = false;
            for (const QString &l : ch)
                voda = voda || (b && l.startsWith(b->Name + QStringLiteral(": ")) && l.contains(QStringLiteral("potrubí DN")));
            if (!voda)
                continue;
            bool receno = false;
            for (const QString &l : ch)
                receno = receno || (l.startsWith(QStringLiteral("Požární úsek %1:").arg(u->Name)) && l.contains(QStringLiteral("nelze dokončit")));
            if (!receno)
                fault(QStringLiteral("Kapitola 8, %1").arg(u->Name),
                      QStringLiteral("požární voda objektu uvedena, jako by výpočet úseku byl dokončen"));
        }
    }

    // One quantity, one way through the whole report, chapters and
    // protocols alike: the units of fire load, flow and speed, volumes and
    // areas raised, the coefficients a, b, c under one name and with one
    // number of decimals.
    void oneNotation()
    {
        struct Zapis
        {
            const char *velicina;
            const char *vzor;
        };
        static const Zapis zapisy[] = {
            {"kg na m²", "kg/m[2²]"},       {"kg na m²", "kg\\.m⁻²"},       {"l za s", "\\bl/s\\b"},
            {"l za s", "\\bl\\.s⁻¹"},         {"m za s", "(?<![\\p{L}/])m/s\\b"}, {"m za s", "(?<![\\p{L}])m\\.s⁻¹"},
            {"m³", "(?<![\\p{L}\\d])m3(?![\\p{L}\\d])"}, {"m³", "m³"},
            {"m²", "(?<![\\p{L}\\d/.])m2(?![\\p{L}\\d])"}, {"m²", "(?<![/.])m²"},
            {"koeficient a, b, c", "Součinitel [abc](?![\\p{L}\\d])(?! pro)"}, {"koeficient a, b, c", "Koeficient [abc](?![\\p{L}\\d])"},
        };
        QMap<QString, QMap<QString, QString>> videno; // quantity → notation → a line
        const qsizetype od = std::max<qsizetype>(m_lines.indexOf(QString::fromUtf8(kChapters[0])), 0);
        for (qsizetype i = od; i < m_lines.size(); ++i)
            for (const Zapis &z : zapisy) {
                const QRegularExpression re(QString::fromUtf8(z.vzor));
                if (const auto m = re.match(m_lines[i]); m.hasMatch())
                    videno[QString::fromUtf8(z.velicina)].insert(QString::fromUtf8(z.vzor), m_lines[i]);
            }
        for (auto v = videno.cbegin(); v != videno.cend(); ++v)
            if (v.value().size() > 1)
                fault(QStringLiteral("Zápis veličin"), QStringLiteral("%1 zapsáno různě: \"%2\" a \"%3\"")
                                                           .arg(v.key(), v.value().first(), v.value().last()));
        // The coefficients with one number of decimals, in chapter 4's rows
        // and the protocols' lines alike.
        static const QRegularExpression koeficient(QStringLiteral("^(?:Koeficient|Součinitel) ([abc])(?: \\| | )(-?\\d+(?:,\\d+)?)(?:\\s*\\|.*)?$"));
        QMap<QString, QMap<int, QString>> desetiny;
        for (qsizetype i = od; i < m_lines.size(); ++i)
            if (const auto m = koeficient.match(m_lines[i]); m.hasMatch())
                desetiny[m.captured(1)].insert(decimalsOf(m.captured(2)), m_lines[i]);
        for (auto d = desetiny.cbegin(); d != desetiny.cend(); ++d)
            if (d.value().size() > 1)
                fault(QStringLiteral("Zápis veličin"), QStringLiteral("koeficient %1 s různým počtem desetinných míst: \"%2\" a \"%3\"")
                                                           .arg(d.key(), d.value().first(), d.value().last()));
    }

    const QStringList &m_lines;
    Projekt &m_p;
    QStringList m_faults;
};

} // namespace

QStringList ReportLines(const RichDocument &report)
{
    QStringList out;
    if (const QString head = clean(report.header()->toPlainText()); !head.isEmpty())
        out << kZahlavi + head;
    walk(report.body()->rootFrame(), out);
    return out;
}

QStringList ReportChapters(const QStringList &lines)
{
    const qsizetype from = lines.indexOf(QString::fromUtf8(kChapters[0]));
    if (from < 0)
        return {};
    qsizetype to = from;
    while (to < lines.size() && !lines[to].startsWith(QStringLiteral("11. Závěr")))
        ++to;
    return lines.mid(from, to - from);
}

namespace {

// The paragraphs of a frame in reading order, those of tables too.
void paragraphs(QTextFrame *frame, QList<QTextBlock> &out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(f)) {
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c)
                        if (const QTextTableCell cell = t->cellAt(r, c); cell.row() == r && cell.column() == c) {
                            for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                                if (QTextFrame *inner = ci.currentFrame())
                                    paragraphs(inner, out);
                                else if (ci.currentBlock().isValid())
                                    out << ci.currentBlock();
                            }
                        }
            } else {
                paragraphs(f, out);
            }
        } else if (it.currentBlock().isValid()) {
            out << it.currentBlock();
        }
    }
}

bool blank(const QTextBlock &b)
{
    return clean(b.text()).isEmpty();
}

} // namespace

QStringList CheckReportLayout(const RichDocument &report)
{
    QStringList faults;
    QList<QTextBlock> blocks;
    paragraphs(report.body()->rootFrame(), blocks);

    // The title page prints what the project has, without an empty line
    // where a name or a detail it lacks would stand.
    for (const QTextBlock &b : blocks) {
        if (b.text().trimmed() == u"Obsah")
            break;
        if (blank(b))
            faults << QStringLiteral("Titulní strana: prázdný řádek");
    }

    faults.removeDuplicates();
    return faults;
}

QStringList CheckReportFigures(const QStringList &lines, const tDataFile &project)
{
    Projekt p(project);
    if (chapter(lines, 2).isEmpty() && chapter(lines, 4).isEmpty())
        return {QStringLiteral("Zpráva nemá kapitoly 2 až 10")};
    return Checker(lines, p).run();
}
