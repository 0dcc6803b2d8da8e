#pragma once

#include "odolnosti/TabulkyOdolnosti.h"

#include <QString>
#include <QStringList>

#include <vector>

// The selection of requirement-table rows behind the tree dialog: two trees,
// single or multiple selection, linking of compatible rows, and the saved
// definitions. The dialog only shows this state and forwards the user's
// clicks and buttons.

// Questions the definition commands ask; the dialog implements them.
class tOdolnostiPrompt
{
public:
    enum Icon { Question, Warning, Error };
    virtual ~tOdolnostiPrompt() = default;
    // An input query; false when cancelled. Name holds the start text.
    virtual bool AskName(const QString &caption, const QString &prompt, QString &name) = 0;
    // A Yes/No question captioned "Potvrzení" with No preselected; true on Yes.
    virtual bool Confirm(const QString &text, Icon icon) = 0;
    // A message with only OK.
    virtual void ShowMessage(const QString &text, const QString &caption, Icon icon) = 0;
};

// Saved selections: name → mask, sorted by name without regard to case.
class tDefiniceOdolnosti
{
public:
    struct Entry
    {
        QString Name;
        tMaska Maska;
    };

    // Reads the list once the database settings store exists; until then
    // the list is empty and nothing is ever written back, so opening the
    // tables before the database cannot wipe the stored definitions.
    void Load(tOdolnostiStorage *storage);
    bool Loaded() const { return fLoaded; }
    // Writes the whole list back (only after a successful Load).
    void Save(tOdolnostiStorage *storage) const;

    // The comma text of "name=mask" entries, and back.
    QString Text() const;
    void SetText(const QString &text);

    int Count() const { return int(fEntries.size()); }
    const Entry &At(int index) const { return fEntries[index]; }
    QStringList Names() const;
    int IndexOf(const QString &name) const;
    // Adds or replaces; returns the entry's index after sorting.
    int Put(const QString &name, quint64 maska);
    int Rename(int index, const QString &name);
    void Remove(int index);

private:
    void Sort();

    std::vector<Entry> fEntries;
    bool fLoaded = false;
};

// A tree node: a group (top node) or a row (child).
struct tUzelOdolnosti
{
    enum State { Checked = 1, Unchecked = 2, Partly = 3 };

    QString ID;
    QString Text;
    int State = Unchecked;
    bool Expanded = false;
    std::vector<tUzelOdolnosti> Children;
};

// Address of a node: table (0 for 02, 1 for 04), top node, child or -1.
struct tUzelRef
{
    int Tab = 0;
    int Top = 0;
    int Child = -1;
    bool IsTop() const { return Child < 0; }
    bool operator==(const tUzelRef &) const = default;
};

class tVyberOdolnosti
{
public:
    explicit tVyberOdolnosti(const T_TabulkyOdolnosti &tabulky,
                             tDefiniceOdolnosti *definice = nullptr);

    // Prepares a run: caption, visible parts, both trees filled and filtered.
    void Start(const QString &iData, tZadani iTypZadani, bool MultiEdit, bool Uzavery,
               bool propojit);

    QString Caption() const { return fCaption; }
    bool MultiEdit() const { return fMultiEdit; }
    tZadani TypZadani() const { return fTypZadani; }
    bool DefinitionsVisible() const { return fMultiEdit; }
    bool CheckButtonsVisible() const { return fMultiEdit; }
    bool PropojVisible() const;
    bool Propojit() const { return fPropojit; }
    void SetPropojit(bool value) { fPropojit = value; }

    bool PageShown(int tab) const { return fShown[tab]; }
    int ActivePage() const { return fActive; }
    void SetActivePage(int tab);
    // "02" or "04", the standard of the active page.
    QString aTabID() const { return fActive == 0 ? QStringLiteral("02") : QStringLiteral("04"); }

    const std::vector<tUzelOdolnosti> &Tree(int tab) const { return fTrees[tab]; }
    const tUzelOdolnosti &Node(const tUzelRef &ref) const;
    // The node with this ID in a tree (without regard to case); false when none.
    bool FindNode(int tab, const QString &id, tUzelRef &ref) const;

    // A click on the state image or the space key.
    void Toggle(const tUzelRef &ref);
    void SetExpanded(const tUzelRef &ref, bool expanded);

    // The page-control header buttons; they act on the active page.
    void ExpandAll();
    void CollapseAll();
    void CheckAll();
    void UncheckAll();
    void InvertAll();

    // Comma list of the checked rows of the shown pages, table 02 first.
    QString Result() const;
    quint64 CurrentMask() const;

    // IDs of rows in the trees that match no row of the table, and the
    // message for them ("" when there are none).
    QStringList UnknownIds() const;
    QString UnknownIdsMessage() const;

    // Saved definitions (multiple selection only).
    QStringList DefinitionNames() const;
    int SelectedDefinition() const { return fSelected; }
    void ChooseDefinition(int index);
    void NovaDefinice(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage);
    void UlozitDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage);
    void PrejmenovatDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage);
    void OdstranitDefinici(tOdolnostiPrompt &prompt, tOdolnostiStorage *storage);

private:
    // A saved definition is chosen, so the definition commands have one to act on.
    bool hasSelectedDefinition() const;
    tUzelOdolnosti &node(const tUzelRef &ref);
    void Fill(int tab, const QStringList &checkedIds);
    void Filter(int tab, bool uzavery);
    void ApplyState(const tUzelRef &ref, int state);
    void SetState(const tUzelRef &ref, int state);
    void Link(const tUzelRef &ref, int state);
    void UncheckEverything();
    void RecomputeTop(int tab, int top);
    void RecomputeAll();
    void ExpandPartly();
    void CheckByIds(const QStringList &ids);
    void SetEachChild(int mode);
    static bool ValidName(const QString &name);

    const T_TabulkyOdolnosti &fTabulky;
    tDefiniceOdolnosti *fDefinice;
    std::vector<tUzelOdolnosti> fTrees[2];
    bool fShown[2] = {false, false};
    int fActive = 0;
    bool fMultiEdit = false;
    bool fPropojit = true;
    tZadani fTypZadani = tzNormaAll;
    QString fCaption;
    int fSelected = -1;
};
