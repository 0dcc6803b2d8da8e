/*
 * Converts the text tables of an old database into new project files, one for each row of the
 * Objekty table. tOldFile holds a table as rows of raw cells, and tConvert holds the rules that
 * say under which name and in what form an old column is written. tImport loads the rules first,
 * because the tables point to them, then the tables, and takes the object names as its own list.
 * Execute starts each object from a fresh copy of the template file and lets convertObject gather
 * the fire sections, distances, routes and rooms that belong to it. Rows are linked by the texts
 * of their objekt, usek and mistnost columns, and the lists of names written beside the sections
 * tie the result together.
 */
#include "ImportFile.h"

#include "CommaText.h"
#include "Errors.h"
#include "Format.h"
#include "Numbers.h"
#include "TextCodec.h"
#include "items/Otvory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Scratch section in which cesty converts a row before the name of its final section is known.
const QString kTemp = QStringLiteral("TEMP");

// Puts a backslash after each part: "\Úsek" and "P1" give "\Úsek\P1\", which CollapseSectionPath
// then normalises.
QString section(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString &p : parts) {
        s += p;
        s += u'\\';
    }
    return CollapseSectionPath(s);
}

bool containsName(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// Copies a value with its text as it stands; a value the source does not
// hold is not copied, so that no empty type line is left behind.
void copyValue(tDataFile &D, const QString &from, const QString &to, const QString &name)
{
    // The lines are searched first because a plain read could not tell a missing value from an
    // empty one.
    for (const QString &line : D.FindSection(from))
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0) {
            D.WriteString(to, name, D.ReadString(from, name));
            return;
        }
}

} // namespace

// --- tConvert ----------------------------------------------------------------------------

tConvert tConvert::FromFile(const QString &fileName)
{
    // Without its rules every old column would land under ">>> " and no
    // number reach its place: each object would fail on its first opening,
    // with a message that does not say why.
    const QString shown = QDir::toNativeSeparators(fileName);
    if (!QFileInfo::exists(fileName))
        throw Exception(QStringLiteral("Převodní tabulka importu \"%1\" chybí, bez ní nelze stará data převést. "
                                       "Nic nebylo importováno.")
                            .arg(shown));
    tConvert c;
    c.AppendFrom(LinesOfFile(fileName));
    // A file that exists but yields no lines is refused for the same reason as a missing one.
    if (c.Count() == 0)
        throw Exception(QStringLiteral("Převodní tabulka importu \"%1\" neobsahuje žádná pravidla, bez nich nelze "
                                       "stará data převést. Nic nebylo importováno.")
                            .arg(shown));
    return c;
}

// Takes the rules from a text and, unlike FromFile, accepts an empty one.
tConvert tConvert::FromString(const QString &text)
{
    tConvert c;
    c.AppendFrom(SplitTextLines(text));
    return c;
}

// Splits a rule at its commas, while "<,>" stands for a comma inside a field. "a,b<,>c" gives the
// fields "a" and "b,c": at the second comma the "<" already taken is removed, a comma is put in
// its place and the ">" is skipped. Missing fields are filled up as empty, and fields after the
// third are dropped.
tConvert::Rule tConvert::ParseRule(const QString &text)
{
    QStringList fields{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u',') {
            if (i > 0 && text[i - 1] == u'<' && i + 1 < text.size() && text[i + 1] == u'>') {
                fields.last().chop(1); // the "<"
                fields.last() += u',';
                ++i; // the ">"
                continue;
            }
            fields << QString();
            continue;
        }
        fields.last() += ch;
    }
    while (fields.size() < 3)
        fields << QString();
    return {fields[0], fields[1], fields[2]};
}

// Returns the rules of one column, or an empty list when the table has no section or the column no
// entry; WriteToSection then keeps the value under ">>> ". For the table "Mist\" the sections
// "Mist\", "Mist" and "\Mist\" are tried in that order, and the first that exists is the only one
// read.
QList<tConvert::Rule> tConvert::Rules(const QString &table, const QString &column)
{
    // The section is named like the table, with or without the closing
    // backslash of the table's Name.
    QString bare = table;
    while (bare.endsWith(u'\\'))
        bare.chop(1);
    QString sec;
    for (const QString &candidate : {bare + u'\\', bare, u'\\' + bare + u'\\'})
        if (SectionExists(candidate)) {
            sec = candidate;
            break;
        }
    QList<Rule> rules;
    if (sec.isEmpty())
        return rules;
    const QString value = ReadString(sec, column);
    // A quote marks a list of several quoted rules. Without one the whole value is a single rule,
    // whose own commas separate its fields and must not be taken for a list.
    const QStringList texts = value.contains(u'"') ? ParseCommaText(value) : QStringList{value};
    for (const QString &t : texts)
        if (!t.isEmpty())
            rules << ParseRule(t);
    return rules;
}

// --- tOldFile ----------------------------------------------------------------------------

tOldFile::tOldFile(const QString &fileName, tConvert *convert) : m_convert(convert)
{
    LoadFromFile(fileName);
}

// A missing file is no error: the call returns before loading, so a table just constructed stays
// empty and the loops over it do nothing. A file that exists but cannot be opened does throw.
void tOldFile::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze číst.").arg(QDir::toNativeSeparators(fileName)));
    // The file name without its extension becomes the table's name, by which the rules are found:
    // "Mist.txt" looks under "Mist".
    LoadFromText(QFileInfo(fileName).completeBaseName(), DecodeUtf8OrCp1250(f.readAll()));
}

// The first line holds the column names, and each further line that is not blank is a row. Cells
// are kept raw here and go through Clean when they are read.
void tOldFile::LoadFromText(const QString &name, const QString &text)
{
    Name = name + u'\\';
    Struktura.clear();
    m_rows.clear();
    const QStringList lines = SplitTextLines(text);
    if (lines.isEmpty())
        return;
    for (const QString &c : lines.first().split(u'\t'))
        Struktura << Clean(c);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            m_rows << lines[i].split(u'\t');
}

// Removes one quote at each end and turns those left inside into a typographic quote, so no plain
// quote reaches the new file: "okno 3"" with its outer quotes around it keeps just the inner one,
// as ”. Spaces inside the outer quotes survive, which is why callers trim section and room names
// again.
QString tOldFile::Clean(const QString &field)
{
    QString t = field.trimmed();
    if (t.startsWith(u'"'))
        t.remove(0, 1);
    if (t.endsWith(u'"'))
        t.chop(1);
    t.replace(u'"', QChar(0x201D));
    return t;
}

// A row out of range, an unknown column and a row too short to have the cell all give an empty
// text. Column names are compared without regard to case.
QString tOldFile::Pol(const QString &iName, int idx) const
{
    if (idx < 0 || idx >= Count())
        return QString();
    for (qsizetype c = 0; c < Struktura.size(); ++c)
        if (Struktura[c].compare(iName, Qt::CaseInsensitive) == 0)
            return Clean(m_rows[idx].value(c));
    return QString();
}

// Rewrites a number with a decimal comma in the form FloatToStr gives. Text without a comma is
// left alone, and so is "2,5 m", as the space and the letter rule it out. What passes the
// character test but does not parse is returned unchanged.
QString tOldFile::ValueText(const QString &text)
{
    if (!text.contains(u','))
        return text;
    for (const QChar ch : text)
        if (!ch.isDigit() && ch != u'+' && ch != u'-' && ch != u'E' && ch != u'e' && ch != u',')
            return text;
    double v;
    if (!TryStrToFloat(text, v))
        return text;
    return FloatToStr(v);
}

// Writes one row into a section, column by column. A column without rules is kept as ">>> " plus
// its name, so its data is not lost. Otherwise the rules are tried independently, so one column
// may fill several values; if two matching rules share a name, the later one is written last.
void tOldFile::WriteToSection(tDataFile &D, const QString &iName, int Line) const
{
    for (qsizetype c = 0; c < Struktura.size(); ++c) {
        const QString &column = Struktura[c];
        const QString t = Clean(m_rows.value(Line).value(c));
        const QList<tConvert::Rule> rules = m_convert ? m_convert->Rules(Name, column) : QList<tConvert::Rule>{};
        if (rules.isEmpty()) {
            D.WriteString(iName, QStringLiteral(">>> ") + column, t, wsString);
            continue;
        }
        for (const tConvert::Rule &r : rules) {
            // A rule without a target name writes nothing, yet its presence keeps the column from
            // being stored under ">>> ".
            if (r.name.isEmpty())
                continue;
            const QString &k = r.condition;
            const auto write = [&](const QString &text) { D.WriteString(iName, r.name, ValueText(text), wsString); };
            // "*x*" matches text containing x, "*x" text ending with it and "x*" text beginning
            // with it, in any letter case; a match writes the rule's value, not the old text. The
            // length test sends a lone "*" to the next branch, where nothing is left to compare
            // and any non-empty text matches.
            if (k.size() >= 2 && k.startsWith(u'*') && k.endsWith(u'*')) {
                if (t.contains(k.mid(1, k.size() - 2), Qt::CaseInsensitive)) {
                    write(r.value);
                    continue;
                }
            } else if (k.startsWith(u'*')) {
                if (t.endsWith(k.mid(1), Qt::CaseInsensitive)) {
                    write(r.value);
                    continue;
                }
            } else if (k.endsWith(u'*')) {
                if (t.startsWith(k.chopped(1), Qt::CaseInsensitive)) {
                    write(r.value);
                    continue;
                }
            }
            // Reached when no wildcard matched. The whole text is compared here, and letter case
            // counts. An empty condition copies the old text, but if that is empty too, the first
            // test holds and the rule's value is written: with the value "1", an old "3" stays "3"
            // and an empty cell becomes "1".
            if (k == t)
                write(r.value);
            else if (k.isEmpty())
                write(t);
        }
    }
}

// --- tImport -----------------------------------------------------------------------------

QString OldTableFile(const QString &folder, const QString &table)
{
    // The folder is searched by hand so that the table is found in any letter case even where the
    // file system distinguishes it. If nothing matches, the returned path names no existing file,
    // and tOldFile takes that as an empty table.
    const QDir dir(folder);
    const QString wanted = table + QStringLiteral(".txt");
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(table + QStringLiteral(".Txt"));
}

// The rules come first, since each table receives a pointer to them, and a missing rule file
// throws before the target folder is created.
tImport::tImport(const QString &ImplicFileName, const QString &Ext, const QString &Norma, const QString &Kam,
                 const QString &Odkud, const QString &ConvertFile)
    : ImplicFileName(ImplicFileName), Ext(Ext), Norma(Norma), ZdrojDir(Odkud), CilDir(Kam)
{
    Convert = std::make_unique<tConvert>(tConvert::FromFile(ConvertFile));
    const auto table = [this](const char *name) {
        return std::make_unique<tOldFile>(OldTableFile(ZdrojDir, QLatin1String(name)), Convert.get());
    };
    Bydleni = table("Bydleni");
    Cesty = table("Cesty");
    Mistnosti = table("Mist");
    Objekty = table("Objekty");
    Odstupy = table("Odstupy");
    Otvory = table("Otvory");
    Pomoc = table("Pomoc");
    Useky = table("Useky");
    Vyhr = table("Vyhr");
    if (!QDir().mkpath(CilDir))
        throw Exception(QStringLiteral("Adresář \"%1\" nelze vytvořit.").arg(QDir::toNativeSeparators(CilDir)));
    // Each row is appended, even one with an empty or repeated name, because Execute uses the
    // position in this list as the row number in Objekty.
    for (int i = 0; i < Objekty->Count(); ++i)
        append(Objekty->Pol(QStringLiteral("objekt"), i));
}

tImport::~tImport() = default;

// Replaces the characters a file name cannot hold: "Dům A/B <1>" becomes "Dům A B (1)". Different
// objects may end up with the same name, which freeFileName sorts out.
QString tImport::CleanFileName(const QString &objekt)
{
    QString s = objekt;
    for (const QChar ch : {u'"', u'*', u'/', u':', u'?', u'\\', u'|'})
        s.replace(ch, u' ');
    s.replace(u'<', u'(');
    s.replace(u'>', u')');
    // Control characters and a name of dots alone cannot stand as a file.
    for (QChar &ch : s)
        if (ch.unicode() < 0x20)
            ch = u' ';
    if (s.trimmed().isEmpty() || s.trimmed() == QLatin1String(".") || s.trimmed() == QLatin1String(".."))
        s = QStringLiteral("objekt");
    return s;
}

// For "Dům" the names tried are "Dům", "Dům (2)", "Dům (3)" and so on, each with the extension.
// The list of written files is compared without regard to case, so names differing only in case
// are kept apart too.
QString tImport::freeFileName(const QString &base) const
{
    // Never over a file that exists: one written by this import for an
    // object whose name cleans to the same text, or the user's own.
    const QDir dir(CilDir);
    QString name = dir.filePath(base + Ext);
    for (int n = 2; QFileInfo::exists(name) || containsName(Written, name); ++n)
        name = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(Ext));
    return name;
}

// Reports the number of objects first, then -1 with the name before each one. Stop is looked at
// only between objects, so the object in work is still finished and saved. Returns the number of
// files saved.
int tImport::Execute(const TAddFile &AddFile)
{
    if (AddFile)
        AddFile(int(size()), QString());
    int count = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        if (Stop)
            break;
        const QString o = at(i);
        if (AddFile)
            AddFile(-1, o);
        // A new file for each object, so nothing of the previous one carries over.
        tDataFile D;
        try {
            D = tDataFile::CreateFromFile(ImplicFileName);
            // The file is written in the section layout of the older versions,
            // which the program converts when it opens it.
            D.DeleteValue(kDesktop, QStringLiteral("verze"), false);
            // The value's type is held under a name of its own and has to go with it.
            D.DeleteValue(kDesktop, tDataFile::NameDataType(QStringLiteral("verze")), false);
            Objekty->WriteToSection(D, kObjekt, int(i));
            convertObject(D, o);
        } catch (const Exception &e) {
            // Adds the object's name, as the inner message may not tell which of them failed.
            throw Exception(QStringLiteral("Objekt \"%1\" nelze importovat: %2").arg(o, e.message()));
        }
        // The name is chosen and the file saved only after the whole conversion succeeded, so an
        // object that fails in it leaves no file.
        const QString fileName = freeFileName(CleanFileName(o));
        D.SaveToFile(fileName);
        Written << fileName;
        ++count;
    }
    return count;
}

// Walks the fire sections of one object and lets the three helpers add what belongs to each. Rows
// with another object name or an empty section name are passed over. objectRooms is shared by all
// the sections of the object, so that a room is taken only once.
void tImport::convertObject(tDataFile &D, const QString &o)
{
    QStringList useky, objectRooms;
    for (int r = 0; r < Useky->Count(); ++r) {
        if (Useky->Pol(QStringLiteral("objekt"), r) != o)
            continue;
        const QString u = Useky->Pol(QStringLiteral("usek"), r).trimmed();
        if (u.isEmpty())
            continue;
        if (!containsName(useky, u))
            useky << u;
        const QString sec = section({QStringLiteral("\\Úsek"), u});
        Useky->WriteToSection(D, sec, r);
        // Written after the row, so the chosen standard replaces one the rules may have put there.
        D.WriteString(sec, QStringLiteral("Norma"), Norma);
        odstupy(D, o, u);
        cesty(D, o, u);
        QStringList rooms = mistnosti(D, o, u, objectRooms);
        // The section lists its rooms sorted, while the object's own list below keeps the order in
        // which they were found.
        rooms.sort(Qt::CaseInsensitive);
        D.WriteString(sec, QStringLiteral("Místnosti"), CommaTextOf(rooms), wsCommaSep);
    }
    D.WriteString(kObjekt, QStringLiteral("Úseky"), CommaTextOf(useky), wsCommaSep);
    D.WriteString(kObjekt, QStringLiteral("Místnosti"), CommaTextOf(objectRooms), wsCommaSep);
}

// Writes the distances of one fire section on three levels: the section lists the types, each
// type's variant section lists its distances, and each distance has a section holding the
// converted row.
void tImport::odstupy(tDataFile &D, const QString &o, const QString &u)
{
    QStringList types;
    for (int r = 0; r < Odstupy->Count(); ++r) {
        if (Odstupy->Pol(QStringLiteral("objekt"), r) != o || Odstupy->Pol(QStringLiteral("usek"), r).trimmed() != u)
            continue;
        const QString typ = Odstupy->Pol(QStringLiteral("Typ"), r).trimmed();
        const QString V = section({QStringLiteral("\\Varinata odstupu"), u, typ});
        QStringList names;
        // For a type met before, the names are read back from the variant section, which carries
        // the list from row to row. A new type starts with none.
        if (containsName(types, typ))
            names = ParseCommaText(D.ReadCommaString(V, QStringLiteral("Odstupy")));
        else
            types << typ;
        QString base = Odstupy->Pol(QStringLiteral("Pozn"), r).trimmed();
        if (base.isEmpty())
            base = QStringLiteral("odstup");
        QString name = base;
        // Names must differ within a type because they form the section name. Three rows without a
        // note become "odstup", "odstup 1" and "odstup 2".
        for (int n = 1; containsName(names, name); ++n)
            name = Format(QStringLiteral("%s %d"), {base, n});
        names << name;
        const QString S = section({QStringLiteral("\\Odstup"), u, typ, name});
        Odstupy->WriteToSection(D, S, r);
        // The variant takes this value from its distances; a later row that has one overwrites it.
        copyValue(D, S, V, QStringLiteral("OdstupPro"));
        D.WriteString(V, QStringLiteral("Odstupy"), CommaTextOf(names), wsCommaSep);
    }
    D.WriteString(section({QStringLiteral("\\Úsek"), u}), QStringLiteral("Odstupy"), CommaTextOf(types), wsCommaSep);
}

// Builds four levels: the fire section lists route types, the variant lists routes, a route lists
// its parts, and each part has its own section. cis1 numbers the route and cis2 the part.
void tImport::cesty(tDataFile &D, const QString &o, const QString &u)
{
    QStringList types;
    for (int row = 0; row < Cesty->Count(); ++row) {
        if (Cesty->Pol(QStringLiteral("objekt"), row) != o || Cesty->Pol(QStringLiteral("usek"), row).trimmed() != u)
            continue;
        const QString typc = Cesty->Pol(QStringLiteral("typc"), row).trimmed();
        const int r = StrToInt(Cesty->Pol(QStringLiteral("cis1"), row));
        const int s = StrToInt(Cesty->Pol(QStringLiteral("cis2"), row));
        if (!containsName(types, typc))
            types << typc;
        const QString V = section({QStringLiteral("\\Varianta cesty"), u, typc});
        QStringList routes;
        if (D.SectionExists(V))
            routes = ParseCommaText(D.ReadCommaString(V, QStringLiteral("Cesty")));
        // Cleared first, so that no value from an earlier row is left among those of this one.
        D.DeleteSection(kTemp);
        Cesty->WriteToSection(D, kTemp, row);
        // The route's name depends on this value, which is known only after the rules have been
        // applied; hence the detour through the scratch section.
        const int typCesty = D.ReadInteger(kTemp, QStringLiteral("TypCesty"), 0);
        // With TypCesty 1, the numbers 2 and 3 give "cesta 2 - úsek 3", a route of its own. With a
        // second number of 1, or with another type, the name is "cesta 2", and rows sharing the
        // first number share the route.
        const QString name = typCesty == 1 && s > 1 ? Format(QStringLiteral("cesta %d - úsek %d"), {r, s})
                                                    : Format(QStringLiteral("cesta %d"), {r});
        const QString R = section({QStringLiteral("\\Cesta"), u, typc, name});
        D.RenameSection(kTemp, R);
        if (!containsName(routes, name)) {
            routes << name;
            D.WriteString(V, QStringLiteral("Cesty"), CommaTextOf(routes), wsCommaSep);
            copyValue(D, R, V, QStringLiteral("TypCesty"));
        }
        const QString usekCesty = Format(QStringLiteral("úsek %d"), {s});
        const QString S = section({QStringLiteral("\\Úsek cesty"), u, typc, name, usekCesty});
        QStringList sections = ParseCommaText(D.ReadCommaString(R, QStringLiteral("Cesty")));
        // The part is listed only once, even if several rows name it.
        if (!containsName(sections, usekCesty)) {
            sections << usekCesty;
            D.WriteString(R, QStringLiteral("Cesty"), CommaTextOf(sections), wsCommaSep);
        }
        // These values describe a single part, so they are copied from the route, where the row
        // was converted, to the part's section.
        for (const char *v : {"UnikPo", "SklonSchodu", "DelkaCesty", "SirkaCesty"})
            copyValue(D, R, S, QLatin1String(v));
        // Escape units into metres.
        const double sirka = D.ReadFloat(S, QStringLiteral("SirkaCesty"), 0);
        // A width of 3 becomes 1.65. Only the part's section gets metres; the route keeps its
        // figure as converted by the rules. A width found in neither section reads as 0 and is
        // written as 0.
        D.WriteFloat(S, QStringLiteral("SirkaCesty"), sirka * 0.55);
    }
    D.WriteString(section({QStringLiteral("\\Úsek"), u}), QStringLiteral("Cesty"), CommaTextOf(types), wsCommaSep);
}

// Writes the rooms of one fire section and returns those added. A room's section is named by the
// room alone, so a name already in objectRooms is skipped and the first row of that name counts
// for the whole object.
QStringList tImport::mistnosti(tDataFile &D, const QString &o, const QString &u, QStringList &objectRooms)
{
    QStringList rooms;
    for (int r = 0; r < Mistnosti->Count(); ++r) {
        if (Mistnosti->Pol(QStringLiteral("objekt"), r) != o || Mistnosti->Pol(QStringLiteral("usek"), r).trimmed() != u)
            continue;
        const QString m = Mistnosti->Pol(QStringLiteral("mistnost"), r).trimmed();
        if (containsName(objectRooms, m))
            continue;
        rooms << m;
        objectRooms << m;
        const QString sec = section({QStringLiteral("\\Místnost"), m});
        Mistnosti->WriteToSection(D, sec, r);
        D.WriteString(sec, QStringLiteral("Norma"), Norma);

        QStringList names, texts;
        // Openings belong to a room only if object, fire section and room all agree.
        for (int k = 0; k < Otvory->Count(); ++k) {
            if (Otvory->Pol(QStringLiteral("objekt"), k) != o || Otvory->Pol(QStringLiteral("usek"), k).trimmed() != u
                || Otvory->Pol(QStringLiteral("mistnost"), k).trimmed() != m)
                continue;
            QString name = Otvory->Pol(QStringLiteral("typ"), k).trimmed();
            if (name.isEmpty())
                continue;
            // Repeated types are told apart by dots: "okno", "okno.", "okno..".
            while (containsName(names, name))
                name += u'.';
            names << name;
            const QString os = section({QStringLiteral("\\Otvor"), m, name});
            // The opening's section is only a stopover: the rules write into it, the values are
            // read back below, and it is deleted once the opening has been turned into text.
            Otvory->WriteToSection(D, os, k);
            // The opening reads its values by name in any letter case.
            QHash<QString, QString> values;
            for (const QString &line : D.FindSection(os)) {
                const QString n = NameOfLine(line);
                if (n.isEmpty() || tDataFile::isNameDataType(n))
                    continue;
                // Files each value under the spelling used here, whatever the case in the section.
                // The value starts one separator after the name, so "Plocha=2.5" gives "2.5".
                for (const char *key : {"Typ", "Plocha", "Vyska", "Sirka", "Pocet"})
                    if (n.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                        values.insert(QLatin1String(key), line.mid(n.size() + 1));
            }
            tOtvor otvor;
            otvor.Import(values);
            texts << otvor.AsString();
            D.DeleteSection(os);
        }
        // The room keeps its openings as one list of texts, with no sections of their own; a room
        // without openings gets an empty list.
        D.WriteString(sec, QStringLiteral("Otvory"), CommaTextOf(texts), wsCommaSep);
    }
    return rooms;
}
