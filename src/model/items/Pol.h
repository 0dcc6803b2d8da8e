#pragma once

#include "DataFile.h"
#include "Errors.h"
#include "Format.h"
#include "items/ModelContext.h"
#include "markup/Tisk.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class tPol;

// Raised when a running calculation sees that its run was asked to stop
// (CalcRun): the calculation ends without a result and without an error text,
// and whoever runs it drops the data it worked on.
class EVypocetZastaven : public Exception
{
public:
    EVypocetZastaven() : Exception(QStringLiteral("Výpočet byl přerušen")) {}
};

// --- Model globals ---------------------------------------------------------

// The current version of project files.
constexpr int kVerzeSouboru = 5;

// The largest magnitude of a number an item reads. Inputs of the standards
// (areas, loads, lengths, counts) stay far below it, and products of a few
// of them stay far from overflowing, so a calculation on numbers up to it
// never makes an infinite result. Above it the data file would write the
// number in exponent form.
constexpr double kMaxCislo = 1e15;

// True while the calling thread reads a project file: items of a file without
// a version key then count as version 0. Each thread has its own, so a worker
// building its copy of a project and the window loading another never see
// each other's.
extern thread_local bool gLoadingProject;
// One paste command inserts further items without the name dialog.
extern bool gAutoPaste;

// --- Print descriptors -----------------------------------------------------

enum tPrintCtrl {
    pcNone,
    pcEdit,
    pcCheckBox,
    pcRadioButton,
    pcRadioGroup,
    pcComboBox,
    pcCustom,
    pcName,
    pcResult
};

// A set of standard codes 0..47; larger codes are never members.
using tNormy = quint64;
tNormy Normy(std::initializer_list<int> codes);
bool JeVNormach(tNormy normy, int code);

// The display text of a value that no single control holds.
using tPrintCust = std::function<QString(tPol *pol)>;

// One printable input of an item kind. The calculation window fills the
// descriptors (kind and choice texts of the control included) and owns them;
// items only read them.
class tPrintObj
{
public:
    // Kind is the control's kind when a control or its kind is given;
    // without either the kind follows from the callback and the name.
    tPrintObj(const QString &name, const QString &longPopis, const QString &shortPopis,
              const QString &rozmer, int tab, QObject *ctrl, tPrintCtrl ctrlKind,
              const QStringList &items, const tPrintCust &cPrint, tNormy proNormy,
              TTabAlignment align);

    QString Value(tPol *pol, const QString &aFormat) const;

    tNormy ProNormy = 0;
    QObject *Ctrl = nullptr;
    QString Rozmer;
    QString LongPopis;
    QString ShortPopis;
    QString Name;
    tPrintCtrl Typ = pcNone;
    int Tab = 0;
    TTabAlignment Align = tbaLeft;
    tPrintCust cPrint;
    // Captions of a radio group's buttons or a combo box's items; the window
    // keeps them up to date when it changes the control's items.
    QStringList Items;
    // The input is one the simplified calculation of a family house does
    // without: its protocol leaves it out.
    bool JenPlnyVypocet = false;
    // The value holds names the user typed: printed as typed, never lowered
    // like a caption.
    bool Doslovne = false;
    // The format a computed value prints with when the caller gives none
    // ("%n" for a measure, "%d" for a count): the file keeps every digit of
    // a result, and a float's last digits are nothing a protocol may show.
    QString Tvar;
};

// A list of print descriptors in print order, owning them.
class tPrintObjects
{
public:
    int Count() const { return int(m_items.size()); }
    tPrintObj *Items(int i) const { return m_items[size_t(i)].get(); }
    QString Names(int i) const { return m_items[size_t(i)]->Name; }
    void Add(std::unique_ptr<tPrintObj> obj) { m_items.push_back(std::move(obj)); }
    void Clear() { m_items.clear(); }
    // The first descriptor of that name in any letter case, or -1.
    int IndexOf(const QString &name) const;
    // The descriptor at From moves to To (clamped to the list).
    void Move(int from, int to);

private:
    std::vector<std::unique_ptr<tPrintObj>> m_items;
};

// A descriptor of a control's value (or, without a control, of the item's
// name or of a result key in angle brackets) added under Name.
tPrintObj *AddPrintCtrl(tPrintObjects &PO, const QString &Name, const QString &LongPopis,
                        const QString &ShortPopis, const QString &Rozmer, int Tab, QObject *Ctrl,
                        tPrintCtrl CtrlKind, const QStringList &Items, tNormy ProNormy,
                        TTabAlignment Align = tbaLeft);
tPrintObj *AddPrintCust(tPrintObjects &PO, const QString &Name, const QString &LongPopis,
                        const QString &ShortPopis, const QString &Rozmer, int Tab,
                        const tPrintCust &cPrint, tNormy ProNormy, TTabAlignment Align = tbaLeft);

// A caption lowered for running text: abbreviations (two leading capitals or
// non-letters) and texts without a lower-case form stay; otherwise the first
// line in lower case.
QString LowerCaption(const QString &s);
QString LowerFirst(const QString &s);

// --- One argument of a result line ------------------------------------------

// A Format argument, or a Boolean that a result line stores without printing.
class VysArg
{
public:
    VysArg(int v) : m_arg(v) {}
    VysArg(qint64 v) : m_arg(v) {}
    VysArg(double v) : m_arg(v) {}
    VysArg(const QString &v) : m_arg(v) {}
    VysArg(const char *v) : m_arg(v) {}
    VysArg(bool v) : m_arg(int(v)), m_isBool(true), m_bool(v) {}

    const FormatArg &arg() const { return m_arg; }
    bool isBool() const { return m_isBool; }
    bool toBool() const { return m_bool; }

private:
    FormatArg m_arg;
    bool m_isBool = false;
    bool m_bool = false;
};

// --- The calculation item ----------------------------------------------------

// The root of every calculation item. Its inputs and results live in its own
// section of the project file; the object holds identity and binding.
//
// C++ does not dispatch to an override while a base constructor runs, so the
// steps of construction that call overridable operations (the section path,
// the identity keys, a variant's sub-item list) run in AfterConstruction:
// create items through NewPol.
class tPol : public QObject
{
    Q_OBJECT

public:
    tPol(const QString &iName, const QString &iID, tDataFile *iData,
         const tPrintObjects *iPrintObjects, const QList<QObject *> &iCtrl);
    ~tPol() override;

    // SetVerze(Verze) and WorkEx(false) with the overrides of the object's
    // class; subclasses add the steps of their own construction that need
    // overridable operations.
    virtual void AfterConstruction();

    // --- identity
    QString GUID();
    void SetGUID(const QString &value) { fGUID = value; }
    int Verze();
    QString ErrorStr() const { return fErrorStr; }
    void SetErrorStr(const QString &value);
    // A window marks its copy of an item with the outcome of a calculation
    // run on another copy: the item is drawn as failed, while the results
    // stored for it stay those the calculation wrote ("OkVypocet", "Error"),
    // as the report and the headless tools read them.
    void OznacChybu(const QString &value) { fErrorStr = value; }
    void SetSection(const QStringList &IDs);

    // Computed values for names the section does not hold.
    virtual QString ReadValue(const QString &iName, const QString &iFormat);

    // --- overridable operations, in their fixed order
    virtual void SetVerze(int Value);
    [[noreturn]] virtual void Error(const QString &Msg);
    virtual void ErrorEx(const QString &Msg);
    virtual void VymazVysledky();
    virtual QString Section() const;
    virtual void AddToStrings(QStringList &S);
    virtual void Read();
    virtual void PrevedVerzi(int oldVer, int NewVer);
    virtual void Write();
    virtual void MakeNew();
    virtual void Delete();
    virtual void Rename(const QString &iName);
    virtual void Show();
    virtual void Hide();
    virtual void CopyTo(QStringList &S);
    virtual void Work(bool Save);
    virtual void WorkEx(bool Save);
    virtual void Vypocet();
    virtual void SaveVypocet();
    virtual void Recalc();
    virtual QString GetResult();
    virtual QString GetLongResult();
    virtual void WriteVypocet();
    virtual bool OkVypocet();
    virtual void ShortPrint(tTisk *Prn);
    virtual void BeginShortPrint(tTisk *Prn);
    virtual void EndShortprint(tTisk *Prn);
    virtual bool Printed(int I);
    virtual void Print(tTisk *Prn);
    virtual void PrintEx(tTisk *Prn);
    virtual void BeginPrint(tTisk *Prn);
    virtual void EndPrint(tTisk *Prn);
    virtual void PrintInput(tTisk *Prn);
    virtual void PrintOutput(tTisk *Prn);
    virtual void SetPrintTabs(tTisk *Prn);
    virtual bool Tisknout();
    virtual QString VisibleName();

    // --- values of the item's section
    QString ReadStr(const QString &iLine, const QString &aFormat);
    // A number of the section (or a computed value); 0 when there is none.
    // A text that is no finite number ("NaN", "INF", "1e309", "abc"), or an
    // input (a name not in asterisks or angle brackets) beyond kMaxCislo,
    // ends the calculation with an error naming the field and the text, so
    // that it never turns into 0 or into an infinite result.
    double ReadFloat(const QString &iLine);
    // An integer of the section; 0 when there is none. A text that is no
    // integer, or one that does not fit 32 bits, ends the calculation with an
    // error naming the field and the text.
    int ReadInteger(const QString &iLine);
    bool ReadBool(const QString &iLine);
    QVariant ReadVar(const QString &iLine);
    QString Reader(const QString &iLine);
    tDataType DataType(const QString &Line);
    void WriteStr(const QString &iLine, const QString &V, bool CommaSeparate = false);
    void WriteFloat(const QString &iLine, double V);
    void WriteInteger(const QString &iLine, int V);
    void WriteBool(const QString &iLine, bool V);
    void WriteResult(const QString &iName, int V);
    void WriteResult(const QString &iName, double V);
    void WriteResult(const QString &iName, const QString &V);
    void WriteResult(const QString &iName, const char *V) { WriteResult(iName, QString::fromUtf8(V)); }
    void WriteResult(const QString &iName, bool V);
    void DeleteValue(const QString &iLine);
    QString NamesList();
    void WriteProperty();

    // --- stopping
    // True when the runner of the run this thread computes for asked it to
    // stop. The token belongs to the run, not to the item: nothing in a
    // calculation can clear it.
    bool StopVypocet() const;
    // Raises EVypocetZastaven when StopVypocet holds.
    void TestStop() const;

    // --- checks
    void OverRozsah(double V, double Min, double Max, const QString &iName);
    // The zero check of OverRozsah for a count (rooms, storeys): the count
    // is named as the whole number it is, "0", not as the "0,00" of a
    // measure.
    void OverPocet(double V, const QString &iName);

    // --- printing
    QString FormatVys(const QString &FormatStr, const QList<VysArg> &Args);
    QString FormatPrint(const QString &iPopis, const QString &iValue, const QString &iRozmer);
    static QString ErrorStrToPrint(const QString &iStr);
    int PrintOption();
    void CreatePrintTable(const tPrintObjects *PO, tTisk *Prn);

    // --- standards
    int MainNorma() const;
    int NormaKontrukce() const;

    // The item's identity, its project file and the controls it binds.
    bool Active = false;
    QList<QObject *> Ctrl;
    tDataFile *Data = nullptr;
    QString ErrorStrEx;
    QString ID;
    QString Name;
    const tPrintObjects *PrintObjects = nullptr;
    int Norma = 0;

protected:
    QString fSection;
    int fVerze = 0;
    QString fErrorStr;
    QString fGUID;

private:
    QString readOnce(const QString &name, const QString &aFormat);
};

// Creates an item and completes its construction.
template <class T, class... Args>
T *NewPol(Args &&...args)
{
    T *p = new T(std::forward<Args>(args)...);
    try {
        p->AfterConstruction();
    } catch (...) {
        delete p;
        throw;
    }
    return p;
}

// Runs a step of a calculation whose error belongs to Item: a stop of the run
// (EVypocetZastaven), raised already or while the step runs, passes through;
// any other error, the program's own or the library's, becomes Item's error
// text. False when the step failed.
bool CalculateStoringError(tPol *item, const std::function<void()> &step);

// The item factory of a list: an item from a name or a GUID text.
using tNewPol = std::function<tPol *(const QString &iName)>;

// --- Routines used with items and lists ------------------------------------

bool JeGUID(const QString &s);
QString NovyGUID();
// The comma text of the lines: each item's GUID, or the line's text where
// the line has no item.
QString GUIDsCommaText(const tLines &lines);
// The lines with each item's GUID (or the line's text) and the same object.
tLines GUIDsList(const tLines &lines);
// Deletes every object of the lines and empties them.
void FreeObjectsList(tLines &lines);

// MainNorma and NormaKontrukce of a standard code.
int MainNormaOf(int norma);
int NormaKontrukceOf(int norma);
