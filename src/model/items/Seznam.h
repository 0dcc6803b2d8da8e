#pragma once

#include "items/ModelContext.h"
#include "items/Pol.h"

#include <QHash>
#include <QPointer>

class tUsek;
class tMistnost;

// The copy pattern of one paste of a compartment with its rooms: the name
// dialog fills Puvodni and Zmeneny from the first rename, and the further
// names are changed the same way.
struct TCopyFlag
{
    bool Active = false;
    QString Puvodni;
    QString Zmeneny;
    QString Navic;

    void StartCopy();
    void StopCopy();
    QString Oprav(const QString &iText) const;
};
extern TCopyFlag CopyFlag;

// A list of items tied to an editable list box: the box's lines are the
// items' visible names and its line objects the items. The list owns the
// items and keeps their order and the selection in the project file.
class tSeznam
{
public:
    tSeznam(const QString &iSection, const QString &iName1, const QString &iName2, tDataFile *iData,
            const tNewPol &iNewPol, IListBox *iJLB);
    virtual ~tSeznam();

    tSeznam(const tSeznam &) = delete;
    tSeznam &operator=(const tSeznam &) = delete;

    // What the lists of the project window and of the variants override.
    virtual int Count();
    virtual void AssignItems(IListBox *S);
    virtual QString Section();
    virtual QString NadpisNewPol();
    virtual QString PopisNewPol();
    virtual void Read();
    virtual void Write();
    virtual void Delete();
    virtual void Clear();
    virtual void Update();
    virtual void Recalc();
    virtual QString GetNameNewPol();
    virtual QString GetNamePastePol(const QString &iName);
    virtual void CreatePol();
    virtual void ReadPol();
    virtual void WritePol();
    virtual void ChangePol();
    virtual void RenamePol(const QString &NaCo);
    virtual void UpdatePol();
    virtual void DeletePol();
    virtual void PastePol(QStringList S);
    virtual void CopyTo(QStringList &S);
    virtual void UpdateVisible();
    virtual void PrevedVerzi(int oldVer, int NewVer, const QString &NewSection);

    // The item at I; null outside the lines.
    virtual tPol *rPol(int I);
    // The members as lines with their items.
    virtual tLines Lines();

    tPol *AktPol();
    // The selected item; a silent abort when none is selected.
    tPol *WorkPol();
    // The item the panel shows now: the one its inputs belong to. Null
    // when the panel shows none of this list's items.
    tPol *OldPol();
    int Index();
    void SetIndex(int value);
    void Load(IListBox *S);
    void LoadIndex();
    void ChangeName();
    QString EditName(const QString &iName);
    void DuplikPol();
    bool ErasePol();

    QString NewName;
    bool inPastePol = false;
    // The item shown last (ChangePol, UpdatePol), kept by identity: a drag
    // within the list, a sort or a removal above it moves its line, never
    // the binding of the panel to it. Cleared when the item is freed.
    QPointer<tPol> Old;
    IListBox *JLB = nullptr;
    tDataFile *Data = nullptr;
    QString aSC;
    QString N1;
    QString N2;
    tPol *WWpol = nullptr;
    tPol *WPol = nullptr;
    tNewPol NewPol;

protected:
    // The stored members, each made into its item by the factory.
    tLines LoadLines();
    // Refuses a clipboard text copied from another kind of list.
    void CheckClipboardList(const QStringList &S);
    // Whether the list box shows this list's items now.
    bool Shown() const;
};

// The lists of the project window.
class tSeznam1 : public tSeznam
{
public:
    tSeznam1(IProjectContext *AOwner, const QString &iSection, const QString &iName1,
             const QString &iName2, tDataFile *iData, const tNewPol &iNewPol, IListBox *iJLB);

    QString GetNameNewPol() override;
    QString GetNamePastePol(const QString &iName) override;

    QString NewItemName;
    IProjectContext *Owner = nullptr;
};

// The fire compartments of a project.
class tUseky : public tSeznam1
{
public:
    using tSeznam1::tSeznam1;

    QString NadpisNewPol() override;
    QString PopisNewPol() override;
    // The compartments resolve their rooms through one index, and what
    // their lists drop is said once for all of them.
    void Read() override;
    void Write() override;
    void PastePol(QStringList S) override;

    tUsek *AktUsek();
    tUsek *GetUsek(int I);
    tUsek *UsekByGUID(const QString &iGUID);
    int IndexOfGUID(const QString &iGUID);
    tUsek *UsekByName(const QString &iName);
    int MaxSPB(const QString &Usek1, const QString &Usek2);
    bool CopyMistnosti();
    tMistnosti *MistnostI();

private:
    // Positions by upper-case GUID: the calculation, the report and the
    // constructions look a compartment up by GUID for each compartment, and a
    // scan for each made a project of 5 000 compartments quadratic. A hit is
    // checked against the list as it is now; a GUID the index does not place
    // is scanned for, and found rebuilds it.
    QHash<QString, int> fPodleGUID;
};

// The rooms of a project.
class tMistnosti : public tSeznam1
{
public:
    using tSeznam1::tSeznam1;

    QString NadpisNewPol() override;
    QString PopisNewPol() override;
    void PastePol(QStringList S) override;

    tMistnost *AktMistnost();
    tMistnost *rMistnost(int I);
    // The item whose GUID (in any letter case) is Text, else the first whose
    // line reads Text; null when there is none.
    tPol *NajdiPodleGUID(const QString &Text);

    // The rooms as they are now, to look many keys up in: a compartment
    // resolving its list. A key no room has costs a look-up, not a new index
    // (a list of 200 000 missing rooms took 41 s when each one did).
    class tRejstrik
    {
    public:
        // As NajdiPodleGUID finds it.
        tPol *Najdi(const QString &Text) const;

    private:
        friend class tMistnosti;
        QHash<QString, tPol *> fPodleGUID;
        QHash<QString, tPol *> fPodleTextu;
    };
    // While a project's compartments are read, the one index they all look
    // their rooms up in; otherwise one made for the caller.
    tRejstrik Rejstrik() const;

    // The entries of compartments' room lists that were dropped (rooms that
    // do not exist or belong to another compartment): the first few named,
    // the rest counted, in as many boxes as a short list would take however
    // long the lists are.
    class tVypusteni
    {
    public:
        // Whether the next entry dropped is to be named (its text given to Pridej).
        bool Pojmenovat() const { return fHlaseni.size() < kPojmenovanych; }
        void Pridej(const tUsek *usek, const QString &usekName, const QString &hlaseni = QString());
        void Ohlas(IPrompt *p) const;

    private:
        static constexpr qsizetype kPojmenovanych = 5;
        QStringList fHlaseni;
        qsizetype fPocet = 0;
        qsizetype fUseku = 0;
        const tUsek *fPosledni = nullptr;
        QString fPrvniUsek;
    };
    // Where the entries a compartment drops are said: the project's read
    // when one is under way, else null (the compartment says them itself).
    tVypusteni *Vypusteni() const { return fCteni ? &fCteni->vypusteni : nullptr; }

    // The reading of a project's compartments: one index of the rooms for
    // all of them (each compartment making its own index took time that grew
    // with compartments times rooms) and what they drop said once at the end.
    class tCteniUseku
    {
    public:
        explicit tCteniUseku(tMistnosti &mistnosti);
        ~tCteniUseku();
        tCteniUseku(const tCteniUseku &) = delete;
        tCteniUseku &operator=(const tCteniUseku &) = delete;
        // Ends the reading and says what was dropped (nothing when nothing was).
        void Ohlas(IPrompt *p);

    private:
        friend class tMistnosti;
        struct tStav
        {
            tRejstrik rejstrik;
            tVypusteni vypusteni;
        };
        tMistnosti &fMistnosti;
        tStav fStav;
    };

    // Rooms pasted as part of a compartment are not given to the selected one.
    bool NePriraditMistnost = false;

private:
    tRejstrik novyRejstrik() const;
    tCteniUseku::tStav *fCteni = nullptr;
    // Positions by upper-case GUID. Every compartment of a project looks its
    // rooms up here, so the index is kept between look-ups; a hit is checked
    // against the list as it is now and a miss rebuilds the index, so a
    // changed list can never give a wrong room.
    QHash<QString, int> fPodleGUID;
};

// The sub-items of a variant. A mirror keeps the members while the shared
// list box shows another variant's items.
class tSeznam2 : public tSeznam
{
public:
    tSeznam2(const QString &iSection, const QString &iName1, const QString &iName2, tDataFile *iData,
             const tNewPol &iNewPol, IListBox *iJLB);
    ~tSeznam2() override;

    int Count() override;
    void AssignItems(IListBox *S) override;
    void Write() override;
    void Clear() override;
    void CreatePol() override;
    void RenamePol(const QString &NaCo) override;
    void DeletePol() override;
    void PastePol(QStringList S) override;
    void CopyTo(QStringList &S) override;
    tPol *rPol(int I) override;
    tLines Lines() override;

    tLines Obj;

protected:
    void SyncMirror();
};

// A compartment's list of variants; the list box adds the new line itself.
class tSeznamVar : public tSeznam2
{
public:
    using tSeznam2::tSeznam2;

    QString GetNamePastePol(const QString &iName) override;
    void CreatePol() override;
};
