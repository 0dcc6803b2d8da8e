#pragma once

#include "DataFile.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class T_IniMain;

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
    // The user's column widths and list height are kept in the settings
    // section named after the table: in `settings`, or without it in the
    // program's settings object. Before that exists the defaults are given
    // and changes are not kept.
    explicit TTabFile(const QStringList &W, T_IniMain *settings = nullptr);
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

    // The name of the text the table was read from ("Tab_1.txt"); empty for
    // a table built from lines of another origin.
    QString Soubor;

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
    T_IniMain *settings() const;

    int fPocPoznamek = 0;
    T_IniMain *m_settings = nullptr;
};
