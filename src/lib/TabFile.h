#pragma once

#include "DataFile.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Where the user's column widths and list height of a pick-list table are
// remembered: a settings section named after the table.
class TTabFileSettings
{
public:
    virtual ~TTabFileSettings() = default;
    virtual int ReadInteger(const QString &section, const QString &name, int def) = 0;
    virtual void WriteInteger(const QString &section, const QString &name, int value) = 0;
};

// A pick-list table of the standards (fire-load items, occupancy items, …)
// built from its definition text:
//   [Definice]  Name, Typ tabulky, Počet sloupců, Nadpis, Multiselect,
//               Povinný, Hodnoty, captions "1", "2", …, default widths "W1", …
//   [Tabulka]   one row per line, columns separated by tabs; "\" starts a
//               jump target
//   [Poznámky]  "1)<TAB>text" per note
// The rows are prepared so that column k ends with the character k + 1 (read
// a column with RowColumnText); the tabs are gone.
class TTabFile : public tDataFile
{
public:
    // Without settings the widths and height are the defaults and changes to
    // them are not kept.
    explicit TTabFile(const QStringList &W, TTabFileSettings *settings = nullptr);
    TTabFile(const TTabFile &) = delete;
    TTabFile &operator=(const TTabFile &) = delete;

    int TypTab();
    int PocSloup();
    QString Nadpis();
    bool Multiselect();
    bool PovinneZadani();
    int PocPoznamek() const { return fPocPoznamek; }

    int VyskaTabulky();
    void setVyskaTabulky(int v);
    QString rPopisSloupce(int i);
    int rSirkaSloupce(int i);
    void wSirkaSloupce(int i, int V);

    // Notes by their index in Poznamky.
    QString rPoznamka(int i) const;
    QString IDPoznamky(int i) const;
    // The note code of an id: its first character plus 65536 times its second.
    static int CisloPoznamky(const QString &S);

    // Columns (from 0) that hold values; only the first six can.
    QSet<int> Hodnoty;
    // The rows of the table, prepared; the section "Tabulka" itself.
    QStringList *Tabulka = nullptr;
    // Jump targets: lower-case key and the index of its row.
    QList<QPair<QString, int>> Odkazy;
    // The note texts, the section "Poznámky" itself, and the code of each.
    QStringList *Poznamky = nullptr;
    QList<int> KodyPoznamek;

private:
    QString settingsSection();

    int fPocPoznamek = 0;
    TTabFileSettings *m_settings = nullptr;
};
