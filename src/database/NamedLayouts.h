#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Tdm;
struct tGridLayout;

// The named grid views (table Pohledy, one grid view's rows) or the named row
// filters (table Filtry) of the database window. Names are compared without
// regard to letter case, Czech letters included; a protected row (RO) is
// never overwritten. Every value is bound, never pasted into SQL.
class tNamedLayouts
{
public:
    enum tKind { Views, Filters };

    // gridView: the grid view the views belong to (unused for filters).
    tNamedLayouts(Tdm &db, tKind kind, const QString &gridView = QString());

    // The names in the order of the stored name.
    QStringList Names() const;
    // The stored spelling of a name given in any letter case.
    std::optional<QString> Find(const QString &name) const;
    bool IsProtected(const QString &name) const;
    // A view's layout or a filter's criteria; empty when there is none.
    QByteArray Data(const QString &name) const;
    // The restriction saved with a filter (0 for views).
    qint64 Omezeni(const QString &name) const;

    // Stores under the name: an existing row (any letter case) is
    // overwritten in place, else a row is added. False, with nothing
    // written, when the row is protected.
    bool Save(const QString &name, const QByteArray &data, qint64 omezeni = 0);
    // False, with nothing written, when another row has the new name.
    bool Rename(const QString &name, const QString &newName);
    void Delete(const QString &name);

private:
    QString table() const;
    QString dataColumn() const;
    QString scope() const;      // the extra condition of this kind's rows
    QVariantList scopeValues() const;

    Tdm &fDb;
    tKind fKind;
    QString fGridView;
};

// The layouts of the views the database ships ("Základní pohled *",
// "Úplný pohled *", "Zkrácený pohled *") over the construction grid's fields;
// nothing for another name. Every field is named, so choosing a view changes
// the whole grid.
std::optional<tGridLayout> ShippedViewLayout(const QString &name, const QStringList &fields);
QStringList ShippedViewNames();
// Fills the shipped views of the construction grid that hold no layout yet
// (a new file, or one made before they had layouts).
void FillShippedViews(Tdm &db, const QString &gridView, const QStringList &fields);
