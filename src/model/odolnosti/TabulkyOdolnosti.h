#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Required fire resistance of building constructions after the ČSN 73 0802
// and ČSN 73 0804 tables, the stable row IDs and the 64-bit use masks that
// construction records carry (one bit per row; bit 63 never belongs to a row).

class tDefiniceOdolnosti;
class tVyberOdolnosti;

// Selection mode of the requirement tables.
enum tZadani { tzNormaAll, tzNorma02, tzNorma04, tzPouziti, tzSetFilter };

// A mask carrier: a group's rows while the table is built, a saved definition.
class tMaska
{
public:
    explicit tMaska(quint64 iMaska = 0) : fMaska(iMaska) {}
    quint64 Maska() const { return fMaska; }
    void setMaska(quint64 value) { fMaska = value; }
    void Add(quint64 iMaska) { fMaska |= iMaska; }

private:
    quint64 fMaska;
};

// One record of the row table.
struct tRadekOdolnosti
{
    int Polozka = 0;
    QString ID;
    QString Popis;
    QString Umisteni;
    QString SPB[7];
    QString k9;
    quint64 Maska = 0;
    QString PolID;
    bool Uzaver = false;
    quint64 PolMaska = 0;
    qint16 Norma = 0;
};

// A header line of a table with the rows that follow it.
struct tSkupinaOdolnosti
{
    int Norma = 0;       // 2 or 4
    int Polozka = 0;
    QString ID;          // header ID, e.g. "02.3.a"
    QString Text;        // text of the group's tree node
    QList<int> Radky;    // indexes into the row table
    QStringList Texty;   // texts of the rows' tree nodes: whole placements, trimmed
};

// Where the requirement tables meet the rest of the program. The windows and
// the database layer implement these; the model only calls them.
class tOdolnostiHost
{
public:
    virtual ~tOdolnostiHost() = default;
    // True while the construction database is open and usable.
    virtual bool DatabaseEnabled() const = 0;
    // Shows the prepared selection modally; true when the user confirmed.
    virtual bool RunSelection(tVyberOdolnosti &vyber) = 0;
};

// The two settings the tables keep: the saved definitions (database settings,
// section "TabulkyOdolnosti") and the linking switch (program settings).
class tOdolnostiStorage
{
public:
    virtual ~tOdolnostiStorage() = default;
    // False while the database settings store does not exist.
    virtual bool HasDefinitionStore() const = 0;
    virtual QString ReadDefinitions() = 0;
    virtual void WriteDefinitions(const QString &commaText) = 0;
    virtual bool ReadPropojitNormy(bool defaultValue) = 0;
    virtual void WritePropojitNormy(bool value) = 0;
};

// Both tables, built once from the texts, with the compatible pairs and the
// saved definitions. One instance lives in gTabulkyOdolnosti.
class T_TabulkyOdolnosti
{
public:
    T_TabulkyOdolnosti();
    ~T_TabulkyOdolnosti();

    // The source texts, one line of the printed table per item.
    static const QStringList &Tabulka02();
    static const QStringList &Tabulka04();
    static const QStringList &TabShody();
    // The table as the protocol prints it (ČSN 73 0802 table 12 for norma 2,
    // ČSN 73 0804 table 10 for norma 4): a heading line, then each item's
    // line marked by a leading "\\" and its rows, all from the source texts.
    static QStringList TiskovaTabulka(int norma);
    // The letter of a text: its part before the first ")", trimmed; empty
    // when the text has no ")".
    static QString Letter(const QString &text);
    // True when the row ID is one of a fire closure.
    static bool JeUzaver(const QString &id);

    const std::vector<tRadekOdolnosti> &Radky() const { return fRadky; }
    const std::vector<tSkupinaOdolnosti> &Skupiny() const { return fSkupiny; }
    // Index of the row with exactly this ID, -1 when none.
    int IndexOfID(const QString &id) const;

    QString MaskaNaID(quint64 maska) const;
    quint64 IDNaMasku(const QString &ids) const;

    bool DejData(const QString &iID, const QString &FldID, QString &Popis,
                 QString &Umisteni, QString &FldValue) const;
    bool DejOdolnost(const QString &iID, int SPB, QString &FldValue) const;
    QString ConvertID(const QString &id) const;

    // The selection dialog; true and iData replaced when confirmed.
    bool VyberPouziti(QString &iData, tZadani iTypZadani, bool MultiEdit, bool Uzavery);

    // The pairs as "a=b" lines, both directions.
    const QStringList &Shody() const { return fShody; }
    tDefiniceOdolnosti &Definice() { return *fMasky; }
    // The linking switch as the last dialog left it.
    bool Propojit() const { return fPropojit; }

private:
    void ParseResistanceTable(const QStringList &lines, const QString &tabID, int norma);

    std::vector<tRadekOdolnosti> fRadky;
    std::vector<tSkupinaOdolnosti> fSkupiny;
    QStringList fShody;
    std::unique_ptr<tDefiniceOdolnosti> fMasky;
    bool fPropojit = true;
};

extern std::unique_ptr<T_TabulkyOdolnosti> gTabulkyOdolnosti;

// The host and storage are not owned; either may be null (no database, no
// dialog, no settings). Set them before the first use of the tables.
void SetOdolnostiHost(tOdolnostiHost *host);
tOdolnostiHost *OdolnostiHost();
void SetOdolnostiStorage(tOdolnostiStorage *storage);
tOdolnostiStorage *OdolnostiStorage();

// Module routines; each creates the tables on first use.
void VytvorTabulkyOdolnosti();
// Frees gTabulkyOdolnosti; called once at program end.
void FreeTabulkyOdolnosti();
QString MaskaNaID(quint64 Maska);
quint64 IDNaMasku(const QString &IDs);
// The following four do nothing and return false while the database is closed.
bool VyberPouzitiOdolnosti(QString &iData, tZadani iTypZadani, bool MultiEdit, bool Uzavery);
bool EditUseMask(quint64 &Maska, tZadani iTypZadani, bool MultiEdit, bool Uzavery);
bool DejDataOdolnosti(const QString &iID, const QString &FldID, QString &Popis,
                      QString &Umisteni, QString &FldValue);
bool DejPozadovanouOdolnost(const QString &iID, int SPB, QString &FldValue);
int NormaZID(const QString &ID);
int PolozkaZID(const QString &ID);

