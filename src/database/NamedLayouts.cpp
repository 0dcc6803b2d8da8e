/*
 * Keeps named grid views and named filters in the tables Pohledy and Filtry through one set of
 * methods, where fKind picks the table, the data column and the extra condition on the grid. A
 * name given by the caller is first turned by Find() into the spelling stored in the table, and
 * the SQL then uses that spelling. The second half holds a fixed list of shipped views, builds
 * their layouts from the fields a grid really has, and stores them in rows that have no data yet.
 */
#include "NamedLayouts.h"

#include "GridLayout.h"

#include "Errors.h"
#include "Tdm.h"

#include <QCollator>
#include <QSqlError>
#include <QSqlQuery>

tNamedLayouts::tNamedLayouts(Tdm &db, tKind kind, const QString &gridView)
    : fDb(db), fKind(kind), fGridView(gridView)
{
}

QString tNamedLayouts::table() const
{
    return fKind == Views ? QStringLiteral("Pohledy") : QStringLiteral("Filtry");
}

QString tNamedLayouts::dataColumn() const
{
    return fKind == Views ? QStringLiteral("Data") : QStringLiteral("Filter");
}

// Views belong to one grid, while filters have no such condition. The text starts with AND, so it
// must follow another condition; Names() has none of its own and puts 1=1 there.
QString tNamedLayouts::scope() const
{
    return fKind == Views ? QStringLiteral(" AND GridView = ?") : QString();
}

// Must match the placeholders in scope(). These come last in the SQL, so callers append the values
// after their own.
QVariantList tNamedLayouts::scopeValues() const
{
    return fKind == Views ? QVariantList{fGridView} : QVariantList{};
}

QStringList tNamedLayouts::Names() const
{
    QStringList names;
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT Name FROM %1 WHERE 1=1%2").arg(table(), scope()), scopeValues());
    while (q.next())
        names << q.value(0).toString();
    // SQLite's built-in collations would put Č after Z, so the names are sorted here by Czech
    // rules.
    QCollator c{QLocale(QLocale::Czech, QLocale::Czechia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
    return names;
}

// Ignores letter case for accented letters too, so "MŮJ" finds "Můj", and returns the stored
// spelling because the queries compare Name exactly.
std::optional<QString> tNamedLayouts::Find(const QString &name) const
{
    for (const QString &n : Names())
        if (n.compare(name, Qt::CaseInsensitive) == 0 || n.toCaseFolded() == name.toCaseFolded())
            return n;
    return std::nullopt;
}

// An unknown name is not protected, and neither is a row whose RO is null.
bool tNamedLayouts::IsProtected(const QString &name) const
{
    const auto stored = Find(name);
    if (!stored)
        return false;
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT RO FROM %1 WHERE Name = ?%2").arg(table(), scope()),
                                QVariantList{*stored} + scopeValues());
    return q.next() && q.value(0).toBool();
}

// An empty result can mean an unknown name as well as a row without data.
QByteArray tNamedLayouts::Data(const QString &name) const
{
    const auto stored = Find(name);
    if (!stored)
        return {};
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE Name = ?%3").arg(dataColumn(), table(), scope()),
                                QVariantList{*stored} + scopeValues());
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

qint64 tNamedLayouts::Omezeni(const QString &name) const
{
    const auto stored = Find(name);
    // Views carry no such value, so they give 0 without a query, as does an unknown filter.
    if (!stored || fKind == Views)
        return 0;
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT Omezeni FROM Filtry WHERE Name = ?"), {*stored});
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Overwrites an entry whose name differs only in letter case and keeps its stored spelling;
// otherwise adds an unprotected one. False means the entry is protected and nothing was written.
// For views omezeni is ignored.
bool tNamedLayouts::Save(const QString &name, const QByteArray &data, qint64 omezeni)
{
    const auto stored = Find(name);
    if (stored && IsProtected(*stored))
        return false;
    if (stored) {
        if (fKind == Views)
            fDb.OpenQuery(QStringLiteral("UPDATE Pohledy SET Data = ? WHERE Name = ? AND GridView = ?"),
                          {data, *stored, fGridView});
        else
            fDb.OpenQuery(QStringLiteral("UPDATE Filtry SET Filter = ?, Omezeni = ? WHERE Name = ?"),
                          {data, omezeni, *stored});
    } else if (fKind == Views) {
        fDb.OpenQuery(QStringLiteral("INSERT INTO Pohledy (Name, GridView, RO, Data) VALUES (?, ?, 0, ?)"),
                      {name, fGridView, data});
    } else {
        fDb.OpenQuery(QStringLiteral("INSERT INTO Filtry (Name, RO, Filter, Omezeni) VALUES (?, 0, ?, ?)"),
                      {name, data, omezeni});
    }
    return true;
}

bool tNamedLayouts::Rename(const QString &name, const QString &newName)
{
    const auto stored = Find(name);
    if (!stored)
        return false;
    const auto other = Find(newName);
    // Finding the entry itself is no clash, so "abc" can be renamed to "Abc"; a name held by
    // another entry is refused.
    if (other && *other != *stored)
        return false;
    fDb.OpenQuery(QStringLiteral("UPDATE %1 SET Name = ? WHERE Name = ?%2").arg(table(), scope()),
                  QVariantList{newName, *stored} + scopeValues());
    return true;
}

void tNamedLayouts::Delete(const QString &name)
{
    const auto stored = Find(name);
    if (!stored)
        return;
    fDb.OpenQuery(QStringLiteral("DELETE FROM %1 WHERE Name = ?%2").arg(table(), scope()),
                  QVariantList{*stored} + scopeValues());
}

namespace {

// The columns each shipped view shows, in their order, with their widths;
// every other field of the grid is hidden.
struct tShippedView
{
    // Read as UTF-8 because of the Czech letters, while the field names below are plain ASCII and
    // read as Latin-1.
    const char *name;
    QList<QPair<const char *, int>> columns;
    const char *sort;
    QStringList groups;
    bool groupBox;
};

const QList<tShippedView> &shippedViews()
{
    // Built once, on the first call. The names, with their closing asterisk, must equal the Name
    // stored in Pohledy, since FillShippedViews() looks rows up by them.
    static const QList<tShippedView> views{
        {"Základní pohled *",
         {{"Nazev", 260}, {"Typ", 90}, {"Velikost", 80}, {"Odolnost", 70}, {"MezniStavy", 80},
          {"DruhKonstrukce", 80}, {"ReakceNaPozar", 80}, {"ShortPopis", 160}, {"Poznamka", 200}, {"VyrobceNazev", 180}},
         "PodkladText", {}, false},
        {"Úplný pohled *",
         {{"Nazev", 260}, {"Typ", 90}, {"Velikost", 80}, {"Odolnost", 70}, {"MezniStavy", 80},
          {"DruhKonstrukce", 80}, {"ReakceNaPozar", 80}, {"VyvinKoure", 60}, {"HoriciKapky", 60}, {"Podlaha", 60},
          {"StresniPlast", 60}, {"Kabely", 60}, {"IndexSireniPlamene", 80}, {"ShortPopis", 160}, {"R", 30}, {"E", 30},
          {"I", 30}, {"W", 30}, {"M", 30}, {"S", 30}, {"C", 30}, {"JeUzaver", 50}, {"Poznamka", 200},
          {"CisloCertifikatu", 110}, {"PlatnostCertifikatu", 90}, {"ZneplatneniCertifikatu", 90},
          {"UrlCertifikatu", 160}, {"VyrobceNazev", 180}, {"VyrobcePodklad", 140}, {"VyrobceURL", 160},
          {"PodkladText", 100}, {"ZdrojNazev", 120}, {"Vytvoril", 80}, {"DatumVytvoreni", 90}, {"Upravil", 80},
          {"DatumUpravy", 90}, {"FullNazev", 300}, {"FullVlastnosti", 100}, {"FullOdolnost", 100}, {"GUID", 260}},
         "PodkladText", {}, false},
        // A short list per kind of construction: the full name and resistance only.
        {"Zkrácený pohled *", {{"FullNazev", 380}, {"FullOdolnost", 110}, {"VyrobceNazev", 200}}, "FullNazev",
         {QStringLiteral("ShortPopis")}, true},
    };
    return views;
}

} // namespace

QStringList ShippedViewNames()
{
    QStringList names;
    for (const tShippedView &v : shippedViews())
        names << QString::fromUtf8(v.name);
    return names;
}

// Places the view's own columns first, in their order, then the grid's other fields as hidden.
// With the fields GUID and Nazev, "Základní pohled *" gives Nazev 260 wide and then GUID hidden.
// The name must match exactly; an unknown one gives nullopt.
std::optional<tGridLayout> ShippedViewLayout(const QString &name, const QStringList &fields)
{
    for (const tShippedView &v : shippedViews()) {
        if (QString::fromUtf8(v.name) != name)
            continue;
        tGridLayout l;
        QStringList shown;
        for (const auto &[field, width] : v.columns) {
            const QString f = QString::fromLatin1(field);
            // A column this grid does not have is left out, so one list can serve grids with
            // different fields.
            if (!fields.contains(f, Qt::CaseInsensitive))
                continue;
            l.columns << tGridLayout::Column{f, width, true};
            // Kept in lower case because the search below is exact, while field names may differ
            // in case.
            shown << f.toLower();
        }
        for (const QString &f : fields)
            if (!shown.contains(f.toLower()))
                l.columns << tGridLayout::Column{f, 0, false};
        l.sortField = QString::fromLatin1(v.sort);
        l.groupFields = v.groups;
        l.groupBox = v.groupBox;
        return l;
    }
    return std::nullopt;
}

void FillShippedViews(Tdm &db, const QString &gridView, const QStringList &fields)
{
    for (const QString &name : ShippedViewNames()) {
        const auto layout = ShippedViewLayout(name, fields);
        // Only rows without data are filled, so a layout saved by the user survives and a repeated
        // call does no harm. The rows must already exist, as an UPDATE adds none. The layout is
        // always found, because the names come from the same list.
        db.OpenQuery(QStringLiteral("UPDATE Pohledy SET Data = ? WHERE Name = ? AND GridView = ? "
                                    "AND (Data IS NULL OR length(Data) = 0)"),
                     {layout->Save(), name, gridView});
    }
}
