#include "NamedLayouts.h"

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

QString tNamedLayouts::scope() const
{
    return fKind == Views ? QStringLiteral(" AND GridView = ?") : QString();
}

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
    QCollator c{QLocale(QLocale::Czech, QLocale::Czechia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
    return names;
}

std::optional<QString> tNamedLayouts::Find(const QString &name) const
{
    for (const QString &n : Names())
        if (n.compare(name, Qt::CaseInsensitive) == 0 || n.toCaseFolded() == name.toCaseFolded())
            return n;
    return std::nullopt;
}

bool tNamedLayouts::IsProtected(const QString &name) const
{
    const auto stored = Find(name);
    if (!stored)
        return false;
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT RO FROM %1 WHERE Name = ?%2").arg(table(), scope()),
                                QVariantList{*stored} + scopeValues());
    return q.next() && q.value(0).toBool();
}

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
    if (!stored || fKind == Views)
        return 0;
    QSqlQuery q = fDb.OpenQuery(QStringLiteral("SELECT Omezeni FROM Filtry WHERE Name = ?"), {*stored});
    return q.next() ? q.value(0).toLongLong() : 0;
}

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
