/*
 * Builds two check trees from the table rows, derives each group's state from its rows, and turns
 * the ticked rows into a comma list or a mask that can be stored under a name. Start has to run
 * first, because it decides which trees are shown and fills them. A user's change goes from Toggle
 * or SetEachChild through SetState to ApplyState and, with linking on, through Link to the other
 * tree. Choosing a definition skips linking and sets the shown trees straight from the stored
 * mask. The definition commands change the shared list in memory and then save the whole of it.
 */
#include "odolnosti/VyberOdolnosti.h"

#include "CommaText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

// --- Saved definitions ---

void tDefiniceOdolnosti::Load(tOdolnostiStorage *storage)
{
    if (!storage || !storage->HasDefinitionStore())
        return;
    // SetText replaces the list, so entries put in before loading are dropped, not merged.
    SetText(storage->ReadDefinitions());
    fLoaded = true;
}

void tDefiniceOdolnosti::Save(tOdolnostiStorage *storage) const
{
    if (!fLoaded || !storage || !storage->HasDefinitionStore())
        return;
    storage->WriteDefinitions(Text());
}

// Each mask is written as a decimal number: an entry A with bits 0 and 2 set becomes "A=5".
QString tDefiniceOdolnosti::Text() const
{
    QStringList items;
    for (const Entry &e : fEntries)
        items.append(e.Name + QLatin1Char('=') + QString::number(e.Maska.Maska()));
    return CommaTextOf(items);
}

void tDefiniceOdolnosti::SetText(const QString &text)
{
    fEntries.clear();
    for (const QString &item : ParseCommaText(text)) {
        // The split is at the first "=". An item without one becomes a name with an empty value,
        // which ends up as mask 0 below.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? item : item.left(eq);
        const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
        // A mask may come back signed from a store that keeps 64-bit integers.
        bool ok = false;
        quint64 maska = value.toULongLong(&ok);
        if (!ok) {
            // "-1" fails the unsigned read, is read here as signed, and the cast restores all 64
            // bits set. Text that is no number at all gives mask 0, so the name still stays in the
            // list.
            const qint64 signedMaska = value.toLongLong(&ok);
            maska = ok ? quint64(signedMaska) : 0;
        }
        fEntries.push_back(Entry{name, tMaska(maska)});
    }
    Sort();
}

QStringList tDefiniceOdolnosti::Names() const
{
    QStringList names;
    for (const Entry &e : fEntries)
        names.append(e.Name);
    return names;
}

// Put and the name checks of the commands rely on this search to treat "Abc" and "abc" as one
// definition. SetText does not merge such duplicates; the first in sorted order is then the one
// found.
int tDefiniceOdolnosti::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < fEntries.size(); ++i) {
        if (fEntries[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Replacing keeps the entry's old spelling and place, so no sort is needed. A new entry is looked
// up again after sorting: adding C to B, D puts it at index 2, the sort moves it to 1, and 1 is
// returned.
int tDefiniceOdolnosti::Put(const QString &name, quint64 maska)
{
    const int index = IndexOf(name);
    if (index >= 0) {
        fEntries[index].Maska.setMaska(maska);
        return index;
    }
    fEntries.push_back(Entry{name, tMaska(maska)});
    Sort();
    return IndexOf(name);
}

// The index is not checked, and the new name must not belong to another entry, or the lookup after
// sorting could return that one instead.
int tDefiniceOdolnosti::Rename(int index, const QString &name)
{
    fEntries[index].Name = name;
    Sort();
    return IndexOf(name);
}

void tDefiniceOdolnosti::Remove(int index)
{
    // Later entries move down by one, so an index held by a caller may now name a different
    // definition. The index must be valid.
    fEntries.erase(fEntries.begin() + index);
}

void tDefiniceOdolnosti::Sort()
{
    // The user reads the list in the combo box: Czech alphabetical order,
    // whatever the machine's own locale.
    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort leaves names that the collator finds equal in their previous order.
    std::stable_sort(fEntries.begin(), fEntries.end(), [&collator](const Entry &a, const Entry &b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
}

// --- Selection ---

tVyberOdolnosti::tVyberOdolnosti(const T_TabulkyOdolnosti &tabulky,
                                 tDefiniceOdolnosti *definice)
    : fTabulky(tabulky), fDefinice(definice)
{
}

// Discards the previous run, including the chosen definition, and rebuilds both trees. The steps
// depend on each other: visibility decides what is filled, filtering decides which rows count, and
// the group states decide what is expanded.
void tVyberOdolnosti::Start(const QString &iData, tZadani iTypZadani, bool MultiEdit,
                            bool Uzavery, bool propojit)
{
    fMultiEdit = MultiEdit;
    fTypZadani = iTypZadani;
    fPropojit = propojit;
    fSelected = -1;

    if (iTypZadani == tzPouziti) {
        fCaption = Uzavery
            ? QStringLiteral("Výběr možného rozsahu použití požárních uzávěrů dle ČSN")
            : QStringLiteral("Výběr možného rozsahu použití požárních materiálů dle ČSN");
    } else if (iTypZadani == tzSetFilter) {
        fCaption = QStringLiteral("Výběr rozsahu zobrazení požárních materiálů dle ČSN");
    } else {
        fCaption = Uzavery ? QStringLiteral("Zadání použití požárních uzávěrů dle ČSN")
                           : QStringLiteral("Zadání použití požárních konstrukcí dle ČSN");
    }

    // tzNorma04 hides table 02 and tzNorma02 hides table 04. Other types show both and open on the
    // first.
    fShown[0] = iTypZadani != tzNorma04;
    fShown[1] = iTypZadani != tzNorma02;
    fActive = fShown[0] ? 0 : 1;

    const QStringList checked = ParseCommaText(iData);
    for (int tab = 0; tab < 2; ++tab) {
        fTrees[tab].clear();
        // A hidden tree stays empty, so loops over both trees and FindNode come upon nothing
        // there.
        if (!fShown[tab])
            continue;
        Fill(tab, checked);
        // A display filter keeps both kinds of rows; the other types keep just the kind that
        // Uzavery asks for.
        if (iTypZadani != tzSetFilter)
            Filter(tab, Uzavery);
    }
    // This must follow the filtering: if a group has two checked rows and its one unchecked row
    // was filtered out, it is Checked, not Partly.
    RecomputeAll();
    ExpandPartly();
}

bool tVyberOdolnosti::PropojVisible() const
{
    // Linking needs several rows to be selectable and both tables to be on show.
    return fMultiEdit && fTypZadani != tzNorma02 && fTypZadani != tzNorma04;
}

void tVyberOdolnosti::SetActivePage(int tab)
{
    // A hidden or out-of-range tab is ignored, so the buttons that work on the active page keep a
    // shown tree to act on.
    if (tab >= 0 && tab < 2 && fShown[tab])
        fActive = tab;
}

void tVyberOdolnosti::Fill(int tab, const QStringList &checkedIds)
{
    const int norma = tab == 0 ? 2 : 4;
    for (const tSkupinaOdolnosti &s : fTabulky.Skupiny()) {
        if (s.Norma != norma)
            continue;
        tUzelOdolnosti top;
        top.ID = s.ID;
        top.Text = s.Text;
        // Radky holds indexes into the common row table and Texty runs parallel to it, so position
        // i has to mean the same row in both. The row's text comes from the group, its ID from the
        // row table.
        for (int i = 0; i < s.Radky.size(); ++i) {
            const tRadekOdolnosti &r = fTabulky.Radky()[s.Radky.at(i)];
            tUzelOdolnosti child;
            child.ID = r.ID;
            child.Text = s.Texty.at(i);
            child.State = checkedIds.contains(r.ID, Qt::CaseInsensitive)
                ? tUzelOdolnosti::Checked : tUzelOdolnosti::Unchecked;
            top.Children.push_back(child);
        }
        fTrees[tab].push_back(top);
    }
}

void tVyberOdolnosti::Filter(int tab, bool uzavery)
{
    auto &tree = fTrees[tab];
    for (tUzelOdolnosti &top : tree) {
        auto &children = top.Children;
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [uzavery](const tUzelOdolnosti &c) {
                                          return T_TabulkyOdolnosti::JeUzaver(c.ID) != uzavery;
                                      }),
                       children.end());
    }
    // This comes after the row pass, because that pass is what empties groups. A group left
    // without rows would remain as a heading with nothing to pick.
    tree.erase(std::remove_if(tree.begin(), tree.end(),
                              [](const tUzelOdolnosti &t) { return t.Children.empty(); }),
               tree.end());
}

// The reference is not range-checked. It has to come from the current trees, and the returned node
// is valid only until Start rebuilds them.
const tUzelOdolnosti &tVyberOdolnosti::Node(const tUzelRef &ref) const
{
    const tUzelOdolnosti &top = fTrees[ref.Tab][ref.Top];
    return ref.IsTop() ? top : top.Children[ref.Child];
}

tUzelOdolnosti &tVyberOdolnosti::node(const tUzelRef &ref)
{
    tUzelOdolnosti &top = fTrees[ref.Tab][ref.Top];
    return ref.IsTop() ? top : top.Children[ref.Child];
}

// Each group is tested before its own rows, and the first match wins. When nothing matches, ref is
// left untouched.
bool tVyberOdolnosti::FindNode(int tab, const QString &id, tUzelRef &ref) const
{
    const auto &tree = fTrees[tab];
    for (int t = 0; t < int(tree.size()); ++t) {
        if (tree[t].ID.compare(id, Qt::CaseInsensitive) == 0) {
            ref = tUzelRef{tab, t, -1};
            return true;
        }
        const auto &children = tree[t].Children;
        for (int c = 0; c < int(children.size()); ++c) {
            if (children[c].ID.compare(id, Qt::CaseInsensitive) == 0) {
                ref = tUzelRef{tab, t, c};
                return true;
            }
        }
    }
    return false;
}

// With three rows, 3 checked gives Checked, 0 gives Unchecked, and 1 or 2 give Partly. A group
// without rows keeps the state it has.
void tVyberOdolnosti::RecomputeTop(int tab, int top)
{
    tUzelOdolnosti &t = fTrees[tab][top];
    if (t.Children.empty())
        return;
    int checked = 0;
    for (const tUzelOdolnosti &c : t.Children) {
        if (c.State == tUzelOdolnosti::Checked)
            ++checked;
    }
    if (checked == int(t.Children.size()))
        t.State = tUzelOdolnosti::Checked;
    else if (checked == 0)
        t.State = tUzelOdolnosti::Unchecked;
    else
        t.State = tUzelOdolnosti::Partly;
}

void tVyberOdolnosti::RecomputeAll()
{
    for (int tab = 0; tab < 2; ++tab) {
        for (int t = 0; t < int(fTrees[tab].size()); ++t)
            RecomputeTop(tab, t);
    }
}

void tVyberOdolnosti::ExpandPartly()
{
    // This assigns the flag either way, so fully checked and fully unchecked groups are closed
    // too.
    for (auto &tree : fTrees) {
        for (tUzelOdolnosti &t : tree)
            t.Expanded = t.State == tUzelOdolnosti::Partly;
    }
}

// Sets a node (a top node with all its children) and its parent's state.
void tVyberOdolnosti::ApplyState(const tUzelRef &ref, int state)
{
    tUzelOdolnosti &n = node(ref);
    n.State = state;
    if (ref.IsTop()) {
        for (tUzelOdolnosti &c : n.Children)
            c.State = state;
    }
    // For a row this updates its group: checking the second of two rows turns Partly into Checked.
    // For a group it confirms the state just given to its rows.
    RecomputeTop(ref.Tab, ref.Top);
}

// The user set a node: apply it and carry it over to the compatible nodes of
// the other table. A top node carries its children over one by one, so rows
// follow even where only the rows have a counterpart.
void tVyberOdolnosti::SetState(const tUzelRef &ref, int state)
{
    ApplyState(ref, state);
    // fPropojit alone is not enough, since it can be on while a single row is being picked or just
    // one table is shown.
    if (!PropojVisible() || !fPropojit)
        return;
    Link(ref, state);
    if (ref.IsTop()) {
        for (int c = 0; c < int(Node(ref).Children.size()); ++c)
            Link(tUzelRef{ref.Tab, ref.Top, c}, state);
    }
}

void tVyberOdolnosti::Link(const tUzelRef &ref, int state)
{
    // Link calls ApplyState, not SetState, so a change carried over is not sent back again. An
    // empty ID means there is no counterpart, and a counterpart that was filtered out is not
    // found; both leave the other tree alone.
    const QString other = fTabulky.ConvertID(Node(ref).ID);
    if (other.isEmpty())
        return;
    tUzelRef target;
    if (FindNode(1 - ref.Tab, other, target))
        ApplyState(target, state);
}

// Groups are set along with their rows, so no recompute is needed. Expansion is left as it is.
void tVyberOdolnosti::UncheckEverything()
{
    for (auto &tree : fTrees) {
        for (tUzelOdolnosti &t : tree) {
            t.State = tUzelOdolnosti::Unchecked;
            for (tUzelOdolnosti &c : t.Children)
                c.State = tUzelOdolnosti::Unchecked;
        }
    }
}

void tVyberOdolnosti::Toggle(const tUzelRef &ref)
{
    tUzelOdolnosti &n = node(ref);
    // A Partly group counts as not checked, so a click on it with multiple selection checks all
    // its rows.
    const bool checked = n.State == tUzelOdolnosti::Checked;
    if (fMultiEdit || checked) {
        SetState(ref, checked ? tUzelOdolnosti::Unchecked : tUzelOdolnosti::Checked);
        return;
    }
    // A group with one row stands for that row. Clearing both trees first means that a pick in one
    // table also removes the pick in the other.
    if (!ref.IsTop() || n.Children.size() == 1) {
        UncheckEverything();
        SetState(ref, tUzelOdolnosti::Checked);
        return;
    }
    // A group of several rows cannot be the one pick: open or close it instead.
    n.Expanded = !n.Expanded;
}

void tVyberOdolnosti::SetExpanded(const tUzelRef &ref, bool expanded)
{
    node(ref).Expanded = expanded;
}

void tVyberOdolnosti::ExpandAll()
{
    for (tUzelOdolnosti &t : fTrees[fActive])
        t.Expanded = true;
}

void tVyberOdolnosti::CollapseAll()
{
    for (tUzelOdolnosti &t : fTrees[fActive])
        t.Expanded = false;
}

// mode: 0 uncheck, 1 check, 2 invert.
void tVyberOdolnosti::SetEachChild(int mode)
{
    // Works row by row through SetState so that each row is linked on its own, and groups follow
    // from their rows.
    const int tab = fActive;
    for (int t = 0; t < int(fTrees[tab].size()); ++t) {
        for (int c = 0; c < int(fTrees[tab][t].Children.size()); ++c) {
            const tUzelRef ref{tab, t, c};
            int state = mode == 1 ? tUzelOdolnosti::Checked : tUzelOdolnosti::Unchecked;
            // The state is read when the row's turn comes. Linking writes only to the other tree,
            // so it cannot flip a row here that is still waiting to be inverted.
            if (mode == 2)
                state = Node(ref).State == tUzelOdolnosti::Checked ? tUzelOdolnosti::Unchecked
                                                                    : tUzelOdolnosti::Checked;
            SetState(ref, state);
        }
    }
    RecomputeAll();
}

void tVyberOdolnosti::CheckAll()
{
    SetEachChild(1);
}

void tVyberOdolnosti::UncheckAll()
{
    SetEachChild(0);
}

void tVyberOdolnosti::InvertAll()
{
    SetEachChild(2);
}

QString tVyberOdolnosti::Result() const
{
    // Group IDs are left out even when the whole group is checked; its rows stand for it.
    QStringList ids;
    for (int tab = 0; tab < 2; ++tab) {
        if (!fShown[tab])
            continue;
        for (const tUzelOdolnosti &t : fTrees[tab]) {
            for (const tUzelOdolnosti &c : t.Children) {
                if (c.State == tUzelOdolnosti::Checked)
                    ids.append(c.ID);
            }
        }
    }
    return CommaTextOf(ids);
}

quint64 tVyberOdolnosti::CurrentMask() const
{
    return fTabulky.IDNaMasku(Result());
}

QStringList tVyberOdolnosti::UnknownIds() const
{
    QStringList ids;
    for (const auto &tree : fTrees) {
        for (const tUzelOdolnosti &t : tree) {
            for (const tUzelOdolnosti &c : t.Children) {
                if (fTabulky.IndexOfID(c.ID) < 0)
                    ids.append(c.ID);
            }
        }
    }
    return ids;
}

QString tVyberOdolnosti::UnknownIdsMessage() const
{
    const QStringList ids = UnknownIds();
    if (ids.isEmpty())
        return QString();
    QString list;
    for (const QString &id : ids)
        list += id + QStringLiteral(", ");
    return QStringLiteral("Nanalezeny tyto ID!\r\n") + list;
}

// --- Definition commands ---

QStringList tVyberOdolnosti::DefinitionNames() const
{
    return fDefinice ? fDefinice->Names() : QStringList();
}

// Replaces the selection in the shown trees: what is not in ids becomes unchecked. Nothing is
// linked, so a stored selection comes back without extra rows from the other table.
void tVyberOdolnosti::CheckByIds(const QStringList &ids)
{
    for (int tab = 0; tab < 2; ++tab) {
        if (!fShown[tab])
            continue;
        for (tUzelOdolnosti &t : fTrees[tab]) {
            // This is provisional for a group with rows, because RecomputeAll below derives its
            // state from them.
            t.State = ids.contains(t.ID, Qt::CaseInsensitive) ? tUzelOdolnosti::Checked
                                                              : tUzelOdolnosti::Unchecked;
            for (tUzelOdolnosti &c : t.Children)
                c.State = ids.contains(c.ID, Qt::CaseInsensitive) ? tUzelOdolnosti::Checked
                                                                  : tUzelOdolnosti::Unchecked;
        }
    }
    RecomputeAll();
    // Unlike ExpandPartly, this only opens groups, so those the user has opened stay open.
    for (auto &tree : fTrees) {
        for (tUzelOdolnosti &t : tree) {
            if (t.State == tUzelOdolnosti::Partly)
                t.Expanded = true;
        }
    }
}

void tVyberOdolnosti::ChooseDefinition(int index)
{
    // An index of -1, meaning no choice, leaves both the checks and the chosen definition
    // unchanged.
    if (!fDefinice || index < 0 || index >= fDefinice->Count())
        return;
    fSelected = index;
    CheckByIds(ParseCommaText(fTabulky.MaskaNaID(fDefinice->At(index).Maska.Maska())));
}

// A name is stored as "name=mask" in a comma list: it cannot be empty and
// cannot hold "=", or it would not read back as the same definition.
bool tVyberOdolnosti::ValidName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('='));
}

namespace {
// This is a narrow string, so it goes through QString::fromUtf8 where it is shown, to keep the
// accented letters.
const char *const kBadName = "Název definice nesmí být prázdný ani obsahovat znak \"=\".";
}

// Asks until a usable name is given or the user cancels. The name is declared inside the loop, so
// each question starts empty.
void tVyberOdolnosti::NovaDefinice(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage)
{
    if (!fDefinice)
        return;
    for (;;) {
        QString name;
        if (!prompt.AskName(QStringLiteral("Nová definice"),
                            QStringLiteral("Zadejte název nové definice"), name))
            return;
        if (!ValidName(name)) {
            prompt.ShowMessage(QString::fromUtf8(kBadName), QStringLiteral("Chyba"),
                               tOdolnostiPrompt::Error);
            continue;
        }
        if (fDefinice->IndexOf(name) >= 0) {
            const QString question =
                QStringLiteral("Definice se názvem \"%1\" již existuje!\r\n\r\n"
                               "Chcete ji přepsat stávající definicí?").arg(name);
            // Answering No goes back to the name question and does not end the command.
            if (!prompt.Confirm(question, tOdolnostiPrompt::Question))
                continue;
        }
        fSelected = fDefinice->Put(name, CurrentMask());
        fDefinice->Save(storage);
        return;
    }
}

// Guards the commands that act on an existing definition, since At and Remove do not check the
// index.
bool tVyberOdolnosti::hasSelectedDefinition() const
{
    return fDefinice && fSelected >= 0 && fSelected < fDefinice->Count();
}

void tVyberOdolnosti::UlozitDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage)
{
    if (!hasSelectedDefinition())
        return;
    const QString name = fDefinice->At(fSelected).Name;
    if (!prompt.Confirm(QStringLiteral("Opravdu chcete přepsat definici \"%1\"?").arg(name),
                        tOdolnostiPrompt::Warning))
        return;
    // The name already exists, so Put replaces just the mask and the index stays the same.
    fSelected = fDefinice->Put(name, CurrentMask());
    fDefinice->Save(storage);
}

void tVyberOdolnosti::PrejmenovatDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage)
{
    if (!hasSelectedDefinition())
        return;
    // Declared outside the loop, so the question starts with the current name and, after a
    // rejected one, with what was last typed.
    QString name = fDefinice->At(fSelected).Name;
    for (;;) {
        if (!prompt.AskName(QStringLiteral("Přejmenování definice"),
                            QStringLiteral("Zadejte nový název definice"), name))
            return;
        if (!ValidName(name)) {
            prompt.ShowMessage(QString::fromUtf8(kBadName), QStringLiteral("Chyba"),
                               tOdolnostiPrompt::Error);
            continue;
        }
        // A taken name is refused here, not offered for overwriting, because Rename would leave
        // two entries under one name.
        if (fDefinice->IndexOf(name) >= 0) {
            prompt.ShowMessage(QStringLiteral("Definice se názvem \"%1\" již existuje!").arg(name),
                               QStringLiteral("Potvrzení"), tOdolnostiPrompt::Error);
            continue;
        }
        // Renaming sorts the list again, so the returned index is needed to keep the same
        // definition chosen.
        fSelected = fDefinice->Rename(fSelected, name);
        fDefinice->Save(storage);
        return;
    }
}

void tVyberOdolnosti::OdstranitDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage)
{
    if (!hasSelectedDefinition())
        return;
    const QString name = fDefinice->At(fSelected).Name;
    if (!prompt.Confirm(QStringLiteral("Opravdu chcete odstranit definici \"%1\"?").arg(name),
                        tOdolnostiPrompt::Error))
        return;
    fDefinice->Remove(fSelected);
    // With A, B, C and B removed, index 1 would now mean C, so the choice is cleared. The checked
    // rows stay as they are.
    fSelected = -1;
    fDefinice->Save(storage);
}
