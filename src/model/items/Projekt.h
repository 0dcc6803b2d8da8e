#pragma once

#include "items/ModelContext.h"
#include "items/Otvory.h"
#include "items/Pol.h"
#include "items/Seznam.h"

#include <QHash>
#include <QPair>

#include <memory>

class tUsek;
class tMistnost;

// An editable list box held in memory: its lines with their items, the
// selected index, the pattern of new names and the list's identifier. Its
// click selects the item of the line, as the windows' handlers do.
class tMemListBox : public IListBox
{
public:
    explicit tMemListBox(int tag = 1, const QString &pattern = QStringLiteral("Položka %d"))
        : tag(tag), pattern(pattern) {}

    int Count() const override { return int(lines.size()); }
    QString Text(int i) const override { return lines[i].text; }
    void SetText(int i, const QString &text) override { lines[i].text = text; }
    tPol *Object(int i) const override { return lines[i].obj; }
    void SetObject(int i, tPol *obj) override { lines[i].obj = obj; }
    int Add(const QString &text, tPol *obj) override;
    void Delete(int i) override;
    void Assign(const tLines &l) override;
    tLines Lines() const override { return lines; }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    int IndexOfText(const QString &text) const override;
    QString NewItemName() const override { return pattern; }
    int Tag() const override { return tag; }
    void Click() override;
    void AfterDelete() override {}
    tSeznam *MySeznam() const override { return seznam; }
    void SetMySeznam(tSeznam *s) override { seznam = s; }

    QStringList texts() const;

    tLines lines;
    int index = -1;
    int tag;
    QString pattern;
    tSeznam *seznam = nullptr;
};

// Who makes a project's rooms and compartments when a window shows it: the
// classes of its calculation windows, bound to their controls.
class ITovarnaPolozek
{
public:
    virtual ~ITovarnaPolozek() = default;
    virtual tUsek *VytvorUsek(int norma, const QString &name) = 0;
    virtual tMistnost *VytvorMistnost(int norma, const QString &name) = 0;
    // The construction and closure rows of a copied compartment; a project
    // without a window has none.
    virtual void KopirujKonstrukce(const QString &, tUsek *, const QString &) {}
    virtual void KopirujUzavery(const QString &, tUsek *, const QString &) {}
};

// A project without windows (`tProjekt`): the services of the project window
// and of its calculation window over list boxes held in memory, for the
// command-line tools, the benchmarks and the tests. It reads a project file
// as the project window does, creates its rooms and compartments through the
// classes of their standard codes and computes them. It shows nothing: it has
// no panels and no construction rows, and the variants' members are kept by
// their lists alone.
//
// The data file is the caller's and must outlive the project.
class tProjekt : public IProjectContext, public IVypocet
{
public:
    explicit tProjekt(tDataFile *data);
    ~tProjekt() override;

    tProjekt(const tProjekt &) = delete;
    tProjekt &operator=(const tProjekt &) = delete;

    // Reads the rooms and then the compartments of the file; a file older
    // than the current version is converted and marked current. Items of a
    // file without a version key count as version 0 meanwhile.
    void ReadData();
    // The buildings under "\Objekt\" "Budovy": GUIDs in current files,
    // names in older ones; "Hlavní budova" when none is stored.
    void ReadBudovy();
    // The buildings, the rooms and then the compartments, as the file stores
    // them; no conversion and no global state, so a worker's copy can be
    // read too.
    void ReadSeznamy();
    // Converts the whole project, one version at a time: the rooms, then the
    // compartments with their variants.
    virtual void PrevedVerzi(int oldVer, int newVer);
    // The version under "\Desktop\" "verze"; 0 when the key is missing.
    int VerzeDat();

    // The standard code stored with an item of type path ID whose list line
    // is Identity (a GUID, or a name in files of version 1 and lower); 0 when
    // it has none.
    int NormaPolozky(const QString &ID, const QString &Identity);
    // A room's own code; a room without one takes the code of the
    // compartment that lists it.
    int NormaMistnosti(const QString &Identity);
    // The item factories of the two lists: the classes of the standard code.
    virtual tUsek *NovyUsek(int norma, const QString &name);
    virtual tMistnost *NovaMistnost(int norma, const QString &name);
    // Items made by a window's factory from now on (none: the classes of
    // the standard codes, owned by OknoRodiny).
    void SetTovarna(ITovarnaPolozek *t) { m_tovarna = t; }
    // The owner of the items of a standard code made without a window's
    // factory; the project itself unless a derived project has one per
    // family.
    virtual IVypocet *OknoRodiny(int norma)
    {
        Q_UNUSED(norma);
        return this;
    }

    // Computes every compartment (with its rooms) and then each of its
    // variants of escape routes, separation distances and smoke venting,
    // members before their owner. An error of one item becomes its error
    // text; the other items are computed all the same.
    void VypoctiVse();
    // One compartment as VypoctiVse computes it, with its variants.
    static void VypoctiUsek(tUsek *u);
    // One item; an error it lets out becomes its error text.
    static void Vypocti(tPol *p);
    // A variant's members (and theirs) first, then the item itself.
    static void VypoctiStrom(tPol *p);

    // Every item VypoctiVse computes, once each, in the order of the file:
    // each compartment, its rooms, then its variants of routes, distances
    // and venting, each followed by its members.
    QList<tPol *> PolozkyVypoctu();
    // The results of the item's section (result keys in angle brackets and
    // computed values in asterisks) with their stored texts, in the section's
    // order; one written empty, which the file keeps as its type line alone,
    // is listed with an empty text.
    static QList<QPair<QString, QString>> Vysledky(tPol *p);

    // IProjectContext
    tMistnosti *Mistnosti() override { return mistnosti.get(); }
    tUseky *Useky() override { return useky.get(); }
    bool CopyMistnosti() override { return copyMistnosti; }
    bool ViceObjektu() override;
    QList<tBudova *> Budovy() override { return m_budovy; }
    // The buildings in their order, owned by the project (the building
    // commands add, remove and move them).
    QList<tBudova *> &SeznamBudov() { return m_budovy; }
    void UpdateNazvyUseku(bool) override {}
    void CopyMaterial(const QString &fromID, tUsek *toUsek, const QString &omezeni) override
    {
        if (m_tovarna)
            m_tovarna->KopirujKonstrukce(fromID, toUsek, omezeni);
    }
    void CopyUzavery(const QString &fromID, tUsek *toUsek, const QString &omezeni) override
    {
        if (m_tovarna)
            m_tovarna->KopirujUzavery(fromID, toUsek, omezeni);
    }

    // IVypocet
    tDataFile *Data() override { return data; }
    IProjectContext *Project() override { return this; }
    void SetZmenaFlag() override { Zmena = true; }
    const tPrintObjects *PrintUsek() override { return &printUsek; }
    const tPrintObjects *PrintMistnost() override { return &printMistnost; }
    IListBox *lbVariantyCesty() override { return &cestyBox; }
    IListBox *lbVariantyOdstupu() override { return &odstupyBox; }
    IListBox *lbVarVetrani() override { return &vetraniBox; }
    const tPrintObjects *PrintVarCesty() override { return &printVarCesty; }
    const tPrintObjects *PrintVarOdstupu() override { return &printVarOdstupu; }
    const tPrintObjects *PrintVarVetrani() override { return &printVarVetrani; }

    tDataFile *data;
    tMemListBox roomBox{11, QStringLiteral("Místnost %d")};
    tMemListBox usekBox{12, QStringLiteral("Úsek %d")};
    tMemListBox cestyBox{21, QStringLiteral("Varianta %d")};
    tMemListBox odstupyBox{22, QStringLiteral("Varianta %d")};
    tMemListBox vetraniBox{23, QStringLiteral("Varianta %d")};
    tPrintObjects printUsek, printMistnost;
    tPrintObjects printVarCesty, printVarOdstupu, printVarVetrani;
    // Declared after the list boxes, so that the items go first.
    std::unique_ptr<tMistnosti> mistnosti;
    std::unique_ptr<tUseky> useky;
    // Pasting a compartment pastes its rooms too.
    bool copyMistnosti = true;
    // The project changed since it was read (a conversion, a dropped room).
    bool Zmena = false;
    // Reading its lists mended what the file held (a room that is gone): the
    // project differs from its file from the opening on, until it is saved.
    bool ZmenenPriCteni = false;

protected:
    // Converts what a file older than the current version keeps outside its
    // lists; called after the buildings and before the lists are read.
    virtual void PrevedProjekt(int verze) { Q_UNUSED(verze); }

private:
    void readLists();

    ITovarnaPolozek *m_tovarna = nullptr;

    QList<tBudova *> m_budovy;
    // The codes of the compartments by the identities of their rooms, in
    // upper case; made when the rooms are read.
    QHash<QString, int> m_normyMistnosti;
};
