/*
 * Keeps the editor's settings: the pick lists of its boxes, the named presets of use sets, and the
 * order and visibility of its fields. Pick lists and presets live in an ini-style store, and both
 * work without one, on defaults or in memory. Pick lists change in memory until Save is called,
 * whereas presets write their IDs and kind at once and their list of names through SaveNames. A
 * field layout travels as lines of text, kept per dialog in the user's registry or, packed as hex,
 * as a default in the store.
 */
#include "RecordEditorStore.h"

#include "CommaText.h"
#include "IniFiles.h"
#include "Packing.h"
#include "RecordEditorRules.h"
#include "Registry.h"

namespace {

const QString kEditDB = QStringLiteral("EditDB");
const QString kDefinice = QStringLiteral("Definice");
const QString kDefiniceU = QStringLiteral("DefiniceU");

// Splits stored text into lines, accepting both line endings. One final line break is dropped, so
// "15\r\n30\r\n" gives two items and not a third, empty one. An empty text still gives one empty
// line, which callers must allow for.
QStringList linesOf(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

} // namespace

// --- tPickLists -----------------------------------------------------------------

void tPickLists::Load(TCustomIniFile *store)
{
    for (const QString &name : RecordRules::StoredPickLists()) {
        // A stored but empty value means the user emptied the list, and it stays empty; the
        // defaults apply when the value does not exist or there is no store.
        if (store && store->ValueExists(kEditDB, name)) {
            const QString text = store->ReadString(kEditDB, name, QString());
            fLists.insert(name, text.isEmpty() ? QStringList() : linesOf(text));
        } else {
            fLists.insert(name, RecordRules::DefaultPickList(name));
        }
    }
}

void tPickLists::Save(TCustomIniFile *store) const
{
    if (!store)
        return;
    // Going through Items means that a list not loaded or changed yet is written with its default
    // items.
    for (const QString &name : RecordRules::StoredPickLists())
        store->WriteString(kEditDB, name, Items(name).join(QStringLiteral("\r\n")));
}

QStringList tPickLists::Items(const QString &component) const
{
    // Covers boxes Load does not fill, such as edPodlaha, and calls made before Load.
    const auto it = fLists.constFind(component);
    return it != fLists.constEnd() ? *it : RecordRules::DefaultPickList(component);
}

// Refuses an empty text and an exact duplicate, compared with regard to case. The change stays in
// memory until Save.
bool tPickLists::Add(const QString &component, const QString &text)
{
    QStringList items = Items(component);
    if (text.isEmpty() || items.contains(text))
        return false;
    items << text;
    // Resistances stay in numeric order, so adding "20" to the defaults puts it between "15" and
    // "30". Other lists grow at the end.
    if (component == QLatin1String("edOdolnost"))
        RecordRules::SortNumerically(items);
    fLists.insert(component, items);
    return true;
}

bool tPickLists::Remove(const QString &component, const QString &text)
{
    // Items returns a copy, possibly of the defaults; inserting the shortened copy makes it the
    // box's own list, which from then on replaces the defaults.
    QStringList items = Items(component);
    if (!items.removeOne(text))
        return false;
    fLists.insert(component, items);
    return true;
}

// --- tUsePresets -----------------------------------------------------------------

void tUsePresets::Load()
{
    fEntries.clear();
    if (!fStore)
        return;
    // The names sit in one comma list, while IDs and kind are looked up by name in two sections of
    // their own.
    QStringList names = ParseCommaText(fStore->ReadString(kEditDB, kDefinice, QString()));
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        const QString ids = fStore->ReadString(kDefinice, name, QString());
        // Add drops a name that has no stored IDs. It puts each new preset at the front, so the
        // names A and B end up as B, A. A missing kind is read as a construction.
        Add(name, ids, fStore->ReadInteger(kDefiniceU, name, kConstruction) == kClosure);
    }
}

bool tUsePresets::Add(const QString &name, const QString &ids, bool uzaver)
{
    if (ids.isEmpty() || name.isEmpty())
        return false;
    // The settings store finds keys in any letter case, so two presets whose
    // names differ only in case would share their stored IDs and kind: a
    // name equal in any case is the same preset.
    for (const Entry &e : std::as_const(fEntries))
        if (e.Caption.compare(name, Qt::CaseInsensitive) == 0) {
            // Written under the caption already held, so the key keeps the spelling that the name
            // list uses.
            if (fStore)
                fStore->WriteString(kDefinice, e.Caption, ids);
            return true;
        }
    Entry e;
    e.Caption = name;
    e.Kind = uzaver ? kClosure : kConstruction;
    if (fStore) {
        fStore->WriteString(kDefinice, name, ids);
        fStore->WriteInteger(kDefiniceU, name, e.Kind);
    }
    // The new preset goes first. The list of names is not written here; until SaveNames runs, a
    // later Load will not find the preset.
    fEntries.prepend(e);
    return true;
}

bool tUsePresets::Remove(const QString &name)
{
    for (int i = 0; i < fEntries.size(); ++i)
        if (fEntries[i].Caption.compare(name, Qt::CaseInsensitive) == 0) {
            if (fStore) {
                fStore->DeleteKey(kDefinice, fEntries[i].Caption);
                fStore->DeleteKey(kDefiniceU, fEntries[i].Caption);
            }
            fEntries.removeAt(i);
            // Must follow the removal from fEntries, since SaveNames writes whatever names are
            // still there.
            SaveNames();
            return true;
        }
    return false;
}

void tUsePresets::SaveNames() const
{
    if (!fStore)
        return;
    QStringList names;
    for (const Entry &e : fEntries)
        names << e.Caption;
    fStore->WriteString(kEditDB, kDefinice, CommaTextOf(names));
}

// Reads the IDs from the store, as the entries hold just caption and kind. The result is empty for
// an unknown caption or without a store.
QString tUsePresets::Ids(const QString &caption) const
{
    return fStore ? fStore->ReadString(kDefinice, caption, QString()) : QString();
}

// --- tFieldLayout -----------------------------------------------------------------

tFieldLayout::tFieldLayout(const QStringList &fields) : fFixed(fields)
{
    Reset();
}

// The field names in their designed order. Load uses the order of the list a layout was built with
// to place fields that a stored layout lacks.
const QStringList &tFieldLayout::DesignedFields()
{
    static const QStringList f{
        "Nazev",          "Typ",         "Velikost",           "KratkyPopis",     "JeUzaver",
        "Odolnost",       "MezniStavy",  "DruhKonstrukce",     "ReakceNaPozar",   "VyvinKoure",
        "HoriciKapky",    "IndexSireniPlamene", "Kabely",      "StresniPlast",    "Podlaha",
        "LzePouzitPro",   "Vyrobce",     "Podklad",            "CisloCertifikatu", "PlatnostCertifikatu",
        "ZneplatneniCertifikatu", "UrlCertifikatu", "Poznamka", "DlouhyPopis"};
    return f;
}

// Hides nine of the 24 designed fields. They keep their positions, so showing one again puts it
// back where it was.
tFieldLayout tFieldLayout::CompactDefault()
{
    tFieldLayout l(DesignedFields());
    for (const char *f : {"IndexSireniPlamene", "Kabely", "StresniPlast", "Podlaha", "Podklad", "CisloCertifikatu",
                          "PlatnostCertifikatu", "ZneplatneniCertifikatu", "UrlCertifikatu"})
        l.SetVisible(QLatin1String(f), false);
    return l;
}

void tFieldLayout::Reset()
{
    fItems.clear();
    for (const QString &f : fFixed)
        fItems.append({f, true});
}

bool tFieldLayout::IsVisible(const QString &field) const
{
    for (const Item &i : fItems)
        if (i.Field == field)
            return i.Visible;
    return false;
}

void tFieldLayout::SetVisible(const QString &field, bool visible)
{
    for (Item &i : fItems)
        if (i.Field == field)
            i.Visible = visible;
}

// Shifts a field by a number of places. A target outside the list is ignored rather than clamped,
// so the first field moved by -1 stays put. Hidden fields take up places too, so a move past one
// may change nothing on screen.
void tFieldLayout::Move(const QString &field, int by)
{
    for (int i = 0; i < fItems.size(); ++i)
        if (fItems[i].Field == field) {
            const int to = i + by;
            if (to >= 0 && to < fItems.size())
                fItems.move(i, to);
            return;
        }
}

// Writes one line per field in the current order, such as "Nazev=1" for a visible and "Typ=0" for
// a hidden one; Load reads this form back.
QByteArray tFieldLayout::Save() const
{
    QStringList lines;
    for (const Item &i : fItems)
        lines << i.Field + (i.Visible ? QStringLiteral("=1") : QStringLiteral("=0"));
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// Builds the new layout in a local list and assigns it at the end, so bytes without a single known
// field return false and leave the current layout untouched.
bool tFieldLayout::Load(const QByteArray &bytes)
{
    QList<Item> stored;
    for (const QString &line : linesOf(QString::fromUtf8(bytes))) {
        const int eq = line.indexOf(u'=');
        // Skips lines without an equals sign or with nothing before it.
        if (eq <= 0)
            continue;
        const QString field = line.left(eq).trimmed();
        // Names that are not in this layout's field list are dropped, so a stored layout cannot
        // add fields.
        if (!fFixed.contains(field))
            continue;
        bool known = false;
        for (const Item &i : std::as_const(stored))
            known = known || i.Field == field;
        // The first line for a field wins over later duplicates. Any value other than "0" makes
        // the field visible.
        if (!known)
            stored.append({field, line.mid(eq + 1).trimmed() != QLatin1String("0")});
    }
    if (stored.isEmpty())
        return false;
    // Fields the stored form lacks go in after their designed predecessor.
    for (int f = 0; f < fFixed.size(); ++f) {
        bool present = false;
        for (const Item &i : std::as_const(stored))
            present = present || i.Field == fFixed[f];
        if (present)
            continue;
        int at = 0;
        // Searches back for the nearest predecessor present, and stops once a place is found. With
        // "Typ" and "Nazev" stored in that order, the missing "Velikost" goes to index 1, right
        // after "Typ". A field with no predecessor goes first.
        for (int p = f - 1; p >= 0 && at == 0; --p)
            for (int s = 0; s < stored.size(); ++s)
                if (stored[s].Field == fFixed[p])
                    at = s + 1;
        // Added fields are visible, so a field unknown to an older stored layout still appears.
        // Later passes find it and can line up behind it.
        stored.insert(at, {fFixed[f], true});
    }
    fItems = stored;
    return true;
}

QString tFieldLayout::RegistryKey(const QString &dialogKey)
{
    return gSettingsPath + QStringLiteral("\\Layouts\\EditDB") + dialogKey;
}

bool tFieldLayout::LoadFromRegistry(const QString &dialogKey)
{
    const auto v = Registry(RegRoot::CurrentUser).value(RegistryKey(dialogKey), QStringLiteral("Layout"));
    // False when the value is absent or holds no usable line; the layout then stays as it was.
    return v && Load(v->data.toByteArray());
}

void tFieldLayout::SaveToRegistry(const QString &dialogKey) const
{
    Registry(RegRoot::CurrentUser).setValue(RegistryKey(dialogKey), RegValue::binary(QStringLiteral("Layout"), Save()));
}

bool tFieldLayout::LoadDefault(TCustomIniFile *store, const QString &dialogKey)
{
    if (!store)
        return false;
    QByteArray bytes;
    try {
        // The store holds text, so the layout bytes are kept there as packed hex, the form
        // SaveDefault writes.
        bytes = UnpackHexToStream(store->ReadString(DefaultSection(dialogKey), QStringLiteral("DefaultLayout"), QString()));
    } catch (const Exception &) {
        return false; // a default that cannot be read leaves the layout as it is
    }
    // An absent default reads as empty text; when no bytes come out of it, the current layout is
    // kept.
    return !bytes.isEmpty() && Load(bytes);
}

void tFieldLayout::SaveDefault(TCustomIniFile *store, const QString &dialogKey) const
{
    if (store)
        store->WriteString(DefaultSection(dialogKey), QStringLiteral("DefaultLayout"), PackStreamToHex(Save()));
}
