#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TCustomIniFile;

// What the construction record editor remembers between runs: the pick
// lists of its combo boxes, the named use presets and its field layout.

// The items of the combo boxes. The nine stored lists live in the database
// settings, section "EditDB", one item a line, under the box's component name.
class tPickLists
{
public:
    // Reads the nine lists; a list that is not stored keeps its default.
    void Load(TCustomIniFile *store);
    void Save(TCustomIniFile *store) const;

    QStringList Items(const QString &component) const;
    void SetItems(const QString &component, const QStringList &items) { fLists.insert(component, items); }
    // Adds a text that is not empty and not in the list yet (the resistance
    // list is then sorted by number); false when nothing changed.
    bool Add(const QString &component, const QString &text);
    bool Remove(const QString &component, const QString &text);

private:
    QHash<QString, QStringList> fLists;
};

// Named use sets in the database settings: "EditDB"/"Definice" lists the
// names, section "Definice" maps a name to its comma list of table-item IDs,
// section "DefiniceU" to its kind (1 constructions, 2 closures).
class tUsePresets
{
public:
    struct Entry
    {
        QString Caption;
        int Kind = 1;
    };
    enum tKind { kConstruction = 1, kClosure = 2 };

    explicit tUsePresets(TCustomIniFile *store = nullptr) : fStore(store) {}
    void SetStore(TCustomIniFile *store) { fStore = store; }

    // Reads the stored presets; the menu shows them in reverse alphabetical
    // order, as each is put on top of the one read before it.
    void Load();
    // Adds a preset (or gives an existing one of that caption, in any letter
    // case, new IDs); empty IDs add nothing. False when nothing was added or changed.
    bool Add(const QString &name, const QString &ids, bool uzaver);
    // Removes the first preset whose caption equals the name in any letter
    // case, with its stored keys; false when there is none.
    bool Remove(const QString &name);
    // Writes the list of names.
    void SaveNames() const;

    const QList<Entry> &Entries() const { return fEntries; }
    QString Ids(const QString &caption) const;
    // A preset can be chosen for a record of the same kind.
    static bool EnabledFor(const Entry &entry, bool uzaver) { return entry.Kind == (uzaver ? kClosure : kConstruction); }

private:
    TCustomIniFile *fStore;
    QList<Entry> fEntries;
};

// The field layout of the record editor: a fixed arrangement of the fields
// in which the user may change the order and hide fields. Kept under a
// registry key of the program's settings, and as a default in the database
// settings ("EditDB" + key / "DefaultLayout", packed hexadecimal text).
class tFieldLayout
{
public:
    struct Item
    {
        QString Field;
        bool Visible = true;
        bool operator==(const Item &) const = default;
    };

    // The fixed layout: every field in its designed order, all visible.
    explicit tFieldLayout(const QStringList &fields = {});
    // The record editor's fields in their designed order.
    static const QStringList &DesignedFields();
    // The compact editor's shipped default: what a pick run needs, the
    // certificate details and the rarer properties hidden.
    static tFieldLayout CompactDefault();

    const QList<Item> &Items() const { return fItems; }
    void SetItems(const QList<Item> &items) { fItems = items; }
    void Reset();
    bool IsVisible(const QString &field) const;
    void SetVisible(const QString &field, bool visible);
    // Moves a field by one place up (-1) or down (+1).
    void Move(const QString &field, int by);

    // Our own byte form: "field=0|1" lines. Reading keeps only the fields of
    // the fixed layout, and fields the stored form lacks follow at their
    // designed place, so an older layout still shows every field.
    QByteArray Save() const;
    bool Load(const QByteArray &bytes);

    // The registry key of the user's layout for a dialog key ("" or "mini").
    static QString RegistryKey(const QString &dialogKey);
    // True when a stored layout was found and restored.
    bool LoadFromRegistry(const QString &dialogKey);
    void SaveToRegistry(const QString &dialogKey) const;

    // The default layout in the database settings.
    static QString DefaultSection(const QString &dialogKey) { return QStringLiteral("EditDB") + dialogKey; }
    bool LoadDefault(TCustomIniFile *store, const QString &dialogKey);
    void SaveDefault(TCustomIniFile *store, const QString &dialogKey) const;

private:
    QStringList fFixed;
    QList<Item> fItems;
};
