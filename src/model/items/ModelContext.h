#pragma once

#include "DataFile.h"

#include <QList>
#include <QString>

class QObject;
class tPol;
class tSeznam;
class tMistnosti;
class tUseky;
class tUsek;
class tBudova;
class tOtvor;
class tPrintObjects;

// The model has no widgets. What it needs of the windows it asks through the
// small interfaces below; the windows implement them. Input containers,
// panels and their places are opaque objects to the model.

// The binding of input controls to a section of the project file and the
// placing of editor panels. The widgets layer installs one for the process.
class IControlBinder
{
public:
    virtual ~IControlBinder() = default;

    // Every named input control inside Container read from (dwRead), written
    // to (dwWrite) or reset to its design-time default (dwImplic) in Section.
    virtual void WorkControlsEx(tDataFile &data, tDataWork work, QObject *container,
                                const QString &section) = 0;

    // Whether Panel sits in Parent and is visible.
    virtual bool IsShownIn(QObject *panel, QObject *parent) = 0;
    // Hides Panel, moves it into Parent and shows it.
    virtual void ShowIn(QObject *panel, QObject *parent) = 0;
    virtual void HidePanel(QObject *panel) = 0;
    // Whether the control itself was hidden (not merely on a page or in a
    // window not shown at the moment).
    virtual bool IsControlHidden(QObject *) { return false; }
};

// Null while no window layer is present (a calculation without windows):
// items then keep to their sections.
IControlBinder *ControlBinder();
void SetControlBinder(IControlBinder *binder);

// Questions to the user. Installed by the windows; without one every proposed
// name is taken and every question answered Yes.
class IPrompt
{
public:
    virtual ~IPrompt() = default;

    // The item-name dialog: Caption and Prompt, the proposed Name. While a
    // paste is under way (Auto true on entry) it offers "vložit bez
    // dotazování" and writes its state back into Auto. True on OK with the
    // final name in Name.
    virtual bool ZadejNazevPolozky(const QString &caption, const QString &prompt, QString &name,
                                   bool &autoPaste) = 0;
    // A Yes/No question with the stop icon, No preselected.
    virtual bool AskYesNo(const QString &question, const QString &caption) = 0;
    // An error message with the error icon.
    virtual void ShowError(const QString &message, const QString &caption) = 0;
};

IPrompt *Prompt();
void SetPrompt(IPrompt *prompt);

// A line of a list with the item it shows (a list box's line and object).
struct tLine
{
    QString text;
    tPol *obj = nullptr;
};
using tLines = QList<tLine>;

// The editable list box an item list is bound to. Lines are the items'
// visible names, line objects the items; the list box owns neither.
class IListBox
{
public:
    virtual ~IListBox() = default;

    virtual int Count() const = 0;
    virtual QString Text(int i) const = 0;
    virtual void SetText(int i, const QString &text) = 0;
    virtual tPol *Object(int i) const = 0;
    virtual void SetObject(int i, tPol *obj) = 0;
    // Appends a line and returns its index.
    virtual int Add(const QString &text, tPol *obj = nullptr) = 0;
    virtual void Delete(int i) = 0;
    // Replaces all lines in one batch.
    virtual void Assign(const tLines &lines) = 0;
    virtual tLines Lines() const = 0;

    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int i) = 0;
    // Index of the first line of exactly that text in any letter case, or -1.
    virtual int IndexOfText(const QString &text) const = 0;
    // The pattern of new items' names with one number placeholder.
    virtual QString NewItemName() const = 0;
    // The identifier of the list in the clipboard marker.
    virtual int Tag() const = 0;

    // The owner's click handler (it usually selects the item) and its
    // after-delete handler (it refreshes dependent controls).
    virtual void Click() = 0;
    virtual void AfterDelete() = 0;

    // The item list whose items the box shows now.
    virtual tSeznam *MySeznam() const = 0;
    virtual void SetMySeznam(tSeznam *seznam) = 0;
};

// The project window's services used by the model.
class IProjectContext
{
public:
    virtual ~IProjectContext() = default;

    virtual tMistnosti *Mistnosti() = 0;
    virtual tUseky *Useky() = 0;
    // Pasting a fire compartment also pastes its rooms.
    virtual bool CopyMistnosti() = 0;
    // Several buildings: a compartment shows its building's name first.
    virtual bool ViceObjektu() = 0;
    // The project's buildings; the first is the default.
    virtual QList<tBudova *> Budovy() = 0;
    virtual void UpdateNazvyUseku(bool nameOnly) = 0;
    // Construction and closure rows of the compartment FromID copied to ToUsek.
    virtual void CopyMaterial(const QString &fromID, tUsek *toUsek, const QString &omezeni) = 0;
    virtual void CopyUzavery(const QString &fromID, tUsek *toUsek, const QString &omezeni) = 0;
};

// The view hooks a calculation window offers the items it creates: where the
// editor panels go, the list boxes and pages that show the members of a
// variant, and its visibility switch. Each hook does nothing (gives null)
// unless the window overrides it: a null list box binds nothing, a null
// panel is not shown. A project computed without windows has no view at all.
class IVypocetView
{
public:
    virtual ~IVypocetView() = default;

    // Containers and places of the editor panels.
    virtual QObject *pnZadani() { return nullptr; }
    virtual QObject *ParentU() { return nullptr; }
    virtual QObject *sxMistnost() { return nullptr; }
    virtual QObject *ParentM() { return nullptr; }

    // The rooms of the active compartment.
    virtual IListBox *MistnostiU() { return nullptr; }
    // The editable openings of the room shown.
    virtual QList<tOtvor> *lbOtvory() { return nullptr; }

    // The editor panels of a compartment's variants of escape routes,
    // separation distances and smoke venting.
    virtual QObject *pnVarCesty() { return nullptr; }
    virtual QObject *pnVarCesty2() { return nullptr; }
    virtual QObject *pnVarOdstupu() { return nullptr; }
    virtual QObject *pnVarVetrani() { return nullptr; }
    // Empty the list boxes that show the members of an empty variant list.
    virtual void ClearCesty() {}
    virtual void ClearOdstupy() {}
    virtual void ClearVetrani() {}

    // The members of the variants: list boxes of routes and their sections,
    // distances, smoke sections and their parts, and the panels they show.
    virtual IListBox *lbCesty() { return nullptr; }
    virtual IListBox *lbUsekyCesty() { return nullptr; }
    virtual IListBox *lbOdstupy() { return nullptr; }
    virtual IListBox *lbVetrani() { return nullptr; }
    virtual IListBox *lbPlochyKU() { return nullptr; }

    virtual QObject *pnCesta() { return nullptr; }
    virtual QObject *pnUnikCesta() { return nullptr; }
    virtual QObject *pcCestyExt() { return nullptr; }
    virtual QObject *pcOdstupy() { return nullptr; }
    virtual QObject *pnVetrani() { return nullptr; }
    virtual QObject *pnDataCelehoKU() { return nullptr; }
    virtual QObject *pnDataPlochyKU() { return nullptr; }
    virtual QObject *pcVetrani() { return nullptr; }

    // Shows or hides a panel or page control of the window.
    virtual void SetVisible(QObject *, bool) {}
};

// What a calculation needs of the window (or the window-free project) that
// owns its items: the project file and lists, the list boxes that hold the
// compartment's variants, and the print descriptors. A project computed on a
// worker thread implements only this.
class IVypocet
{
public:
    virtual ~IVypocet() = default;

    virtual tDataFile *Data() = 0;
    virtual IProjectContext *Project() = 0;
    virtual tMistnosti *Mistnosti() = 0;
    virtual tUseky *Useky() = 0;
    // False while a compartment is copied without its rooms.
    virtual bool CopyMistnosti() = 0;
    virtual void SetZmenaFlag() = 0;

    virtual const tPrintObjects *PrintUsek() = 0;
    virtual const tPrintObjects *PrintMistnost() = 0;

    // A compartment's lists of variants: escape routes, separation distances
    // and smoke venting, each held by its list box, with the print
    // descriptors of its variants.
    virtual IListBox *lbVariantyCesty() = 0;
    virtual IListBox *lbVariantyOdstupu() = 0;
    virtual IListBox *lbVarVetrani() = 0;
    virtual const tPrintObjects *PrintVarCesty() = 0;
    virtual const tPrintObjects *PrintVarOdstupu() = 0;
    virtual const tPrintObjects *PrintVarVetrani() = 0;

    // The print descriptors of the variants' members; a null list gives way
    // to the descriptors the members carry.
    virtual const tPrintObjects *PrintCesta() { return nullptr; }
    virtual const tPrintObjects *PrintUsekCesty() { return nullptr; }
    virtual const tPrintObjects *PrintOdstup() { return nullptr; }
    virtual const tPrintObjects *PrintVetrani() { return nullptr; }
    virtual const tPrintObjects *PrintPlochaKu() { return nullptr; }

    // The calculation window of the other standard family, or null.
    virtual IVypocet *Soused() { return nullptr; }

    // The window's view hooks; null for a project without windows.
    virtual IVypocetView *View() { return nullptr; }
};

// The view of Window, or a view that does nothing when Window is null or has
// none.
IVypocetView &ViewOf(IVypocet *window);
