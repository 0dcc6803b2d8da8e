#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class T_IniMain;

// Portable fire extinguishers ("PHP"): the table of extinguisher types offered
// to the user, and the tally of the extinguishers entered for one compartment.

// Fire class served by the table's cursor.
enum tTypPozaru : quint8 { tpA, tpB, tpAB };

// Capability text of a type, at most this many characters.
constexpr int kMaxHaSchop = 20;
// Type names handed out by the cursor are cut to this many characters.
constexpr int kMaxNazevRadku = 10;

// One row of the cursor.
struct rLinePHP
{
    QString Nazev;
    int PocetHJ = 0;
    QString HaSchop;
};

// The fire classes and kinds of building a compartment's extinguishers are
// counted for, by their stored index ("TypPozaruPHP"); indexes 3 and above
// are kinds of building. The names are those the compartment's window offers,
// in its order; the name of an index outside the list is empty.
QStringList TypyPozaruPHP();
QString NazevTypuPozaruPHP(int index);
// The stored index of a compartment whose user has chosen neither a class
// nor a kind of building: its extinguishers cannot be counted.
constexpr int kBezTypuPozaruPHP = -1;

// The class-A and class-B numbers of a capability text ("13A,55B" gives 13
// and 55, "21B" gives 0 and 21, "8A" gives 8 and 0).
void CislaHaSchop(const QString &s, int &hsA, int &hsB);

// One extinguisher type.
class tPHP
{
public:
    // From a text line: name, class-A units, class-B units and capability,
    // separated by tabs; further fields are ignored, a units field that is no
    // integer counts 0. An empty line gives an empty type.
    explicit tPHP(const QString &iLine = QString());

    // The text line of the type, as the settings keep it.
    QString AsString() const;
    // True when the type has units for the class.
    bool MaData(tTypPozaru Typ) const;
    // The row of the type for the class.
    rLinePHP Get(tTypPozaru Typ) const;
    // Sets the capability, cut to its length, and its numbers.
    void SetHaSchop(const QString &text);

    QString Nazev;
    int PocetHJA = 0;
    int PocetHJB = 0;
    int hsA = 0;
    int hsB = 0;
    QString HaSchop;
};

// What the table needs from the windows: the edit dialog of one type and the
// confirmation of a deletion. The user interface sets it at start-up.
class tTabulkaPHP;

class tPHPHost
{
public:
    virtual ~tPHPHost() = default;
    // Shows the edit dialog on the type, whose name must stay unique in
    // Tabulka; true when the user confirmed a change (the type then holds
    // it), false with the type unchanged.
    virtual bool UpravPHP(tPHP &PHP, const tTabulkaPHP &Tabulka) = 0;
    // The same for a type made anew from the values PHP holds: confirming
    // them unchanged makes the type too.
    virtual bool NovyPHP(tPHP &PHP, const tTabulkaPHP &Tabulka) { return UpravPHP(PHP, Tabulka); }
    // Asks the question; true on Yes.
    virtual bool PotvrdSmazani(const QString &Otazka) = 0;
};

// Not owned; null means no dialogs (adding, editing and deleting user types
// then return false).
void SetPHPHost(tPHPHost *host);
tPHPHost *PHPHost();

// The table of extinguisher types: the built-in list, the rows of "PHP.txt"
// beside the program and the user's own types, in this order. Names are the
// keys (compared without regard to case); the table owns its types.
class tTabulkaPHP
{
public:
    // Builds the table from text lines: the first line gives the column
    // captions and is removed from S2, the rest become types.
    explicit tTabulkaPHP(QStringList &S2);
    ~tTabulkaPHP();
    tTabulkaPHP(const tTabulkaPHP &) = delete;
    tTabulkaPHP &operator=(const tTabulkaPHP &) = delete;

    // The stream's lines followed by those of ExtraFile (the "PHP.txt" beside
    // the program unless another is named; a missing file adds nothing).
    static std::unique_ptr<tTabulkaPHP> CreateFromStream(QIODevice &S2, const QString &ExtraFile = PHPFileName());
    static std::unique_ptr<tTabulkaPHP> CreateFromFile(const QString &iFileName, const QString &ExtraFile = PHPFileName());
    // From a built-in resource; its name is matched without regard to case.
    static std::unique_ptr<tTabulkaPHP> CreateFromRes(const QString &ResName, const QString &ExtraFile = PHPFileName());

    // The "PHP.txt" of the program's folder (the name matched without regard
    // to case, as on the platform the files come from).
    static QString PHPFileName();

    int Count() const { return int(fPHP.size()); }
    tPHP *rPHP(int i) const;
    tPHP *PHP(int i) const { return rPHP(i); }
    int IndexOf(const QString &iName) const;
    tPHP *FindPHP(const QString &iName) const;
    bool IsUserPHP(const QString &iNazev) const;
    // The type a compartment's row names: rows carry the name the cursor
    // gave, cut to kMaxNazevRadku characters, so a longer name is found by
    // its beginning too. Null when the table has no such type.
    tPHP *TypRadku(const QString &iNazev) const;
    bool IsUnique(const QString &iNazev, const tPHP *iPHP) const;
    int StartUserPHP() const { return fStartUserPHP; }
    const QStringList &UserLines() const { return fUSR; }

    // The settings store of the user's types; null means the program's _Ini.
    void SetSettings(T_IniMain *settings) { fSettings = settings; }
    T_IniMain *Settings() const;

    // Replaces the user's types by the settings list "PHP" (of ini, or of
    // Settings() when ini is null).
    void LoadUserPHP(T_IniMain *ini = nullptr);
    // Writes the user's types, in table order, as the settings list "PHP".
    void SaveUserPHP();
    bool AddUserPHP();
    // A new user type in the dialog filled from Vzor first (a type a project
    // still names after it was removed from the table).
    bool AddUserPHP(const tPHP &Vzor);
    bool EditUserPHP(const QString &iNazev);
    bool DelUserPHP(const QString &iNazev);

    // The caption of column 0 to 3.
    QString GetPopis(int Sloupec) const;

    // The cursor over the types that have units for a fire class.
    void SetType(tTypPozaru iTyp);
    int LineCount() const { return fCnt; }
    void First() { fIdx = 0; }
    bool eof() const;
    rLinePHP GetRadek();
    void Next();

private:
    void AddLines(const QStringList &lines);
    void Append(std::unique_ptr<tPHP> php);
    static void oznamZmenu(const QString &Stary, const QString &Novy);

    std::vector<std::unique_ptr<tPHP>> fPHP;
    QStringList fUSR;
    QString fHlava[4];
    int fTyp = 255;
    int fStartUserPHP = 0;
    int fCnt = 0;
    int fIdx = 0;
    T_IniMain *fSettings = nullptr;
};

// A user type was added, changed or removed: Stary is the name it had
// (empty for a new type), Novy the name it has now (empty once removed).
// Whoever stores rows naming types (the open projects) hears of it, so that
// the rows follow the table.
using tZmenaTypuPHP = std::function<void(const QString &Stary, const QString &Novy)>;
int SledujTypyPHP(tZmenaTypuPHP f);
void NesledujTypyPHP(int id);

// The class whose units a compartment's rows carry, by the compartment's
// stored index "TypPozaruPHP": A, B, or both (the kinds of building).
tTypPozaru TridaTypuPozaruPHP(int TypPozaruPHP);

// The program's one table; exists between VytvorTabulkuPHP and FreeTabulkaPHP.
// Only the windows read it (the pick-list of types, the settings dialog that
// replaces the user's types): a calculation counts the extinguishers a
// compartment lists in the project file and never reads this table. The
// windows keep those rows in step with it (tUsek::SrovnejRadkyPHP).
extern std::unique_ptr<tTabulkaPHP> gTabulkaPHP;

// Creates gTabulkaPHP from the built-in list and "PHP.txt" (called once at
// start, before the settings object is created, which then loads the user's
// types into it; when the settings object already exists they are loaded at
// once).
void VytvorTabulkuPHP();
// Frees gTabulkaPHP; called once at program end.
void FreeTabulkaPHP();

// The extinguishers entered for one compartment, counted by capability. Each
// key is the capability between two commas (",13A,55B,") with its count.
class tPHPtab
{
public:
    // From extinguisher lines: count, type, units, capability (the capability
    // possibly in double quotes and containing commas).
    explicit tPHPtab(const QStringList &S2);

    // True when some key holding HaSch has extinguishers left.
    bool JePHP(const QString &HaSch) const;
    // Takes Kolik extinguishers of a capability, or of any capability of a
    // comma list; what is taken stays taken, also when there are too few.
    bool VemPHP(const QString &iHaSch, int Kolik);
    // How many extinguishers carry the capability or any of a comma list.
    int PocetPHP(const QString &iHaSch) const;
    void Reset() {}

    int Count() const { return int(fKeys.size()); }
    QString Key(int i) const { return fKeys.at(i); }
    int Value(int i) const { return fCounts.at(i); }
    // The count of exactly this key; 0 when it is missing.
    int ValueOf(const QString &Key) const;

    QString Buff;

private:
    int IndexOf(const QString &Key) const;
    bool Vem(const QString &c, int &Kolik);

    QStringList fKeys;
    QList<int> fCounts;
};

// The four fields of an extinguisher row stored with a compartment: count,
// type, units per piece and capability; the capability is the rest of the row,
// may hold commas of its own and may stand in double quotes.
QStringList PoleRadkuPHP(const QString &row);
