#pragma once

// The user's catalogue of typical openings: a text file with one opening's
// text form per line, kept sorted by name.

#include "items/Otvory.h"

#include <QList>
#include <QString>

class tDatabazeOtvoru
{
public:
    // The file of a database folder: named after the program file with the
    // extension ".DBO".
    static QString NazevSouboru(const QString &databaseDir, const QString &programFile);

    // Before the first use: a catalogue shipped beside the program is copied
    // to dbName when there is none there yet (never overwriting).
    static void PripravSoubor(const QString &dbName, const QString &vedleProgramu);

    // Reads the file: missing or unreadable gives an empty catalogue, a
    // failure part-way keeps what was read. Windows-1250, or UTF-8 after a
    // byte-order mark.
    void Nacti(const QString &dbName);
    // Writes every entry in list order, replacing the file whole. Windows-1250
    // when every character fits, else UTF-8 with a byte-order mark, so that no
    // name is lost. False (and the old file untouched) when it cannot write.
    bool Uloz(const QString &dbName) const;

    int Count() const { return int(m_polozky.size()); }
    const tOtvor &Otvor(int i) const { return m_polozky.at(i); }
    // The line an entry is written as: as read, unless it was replaced.
    QString Radek(int i) const { return m_polozky.at(i).nValue; }

    // The entry of that name, letter case ignored; -1 when none.
    int IndexOf(const QString &nazev) const;
    // Adds an entry in its sorted place; returns its index.
    int Pridej(const QString &value);
    // Replaces entry i by the opening of value (it may move); returns its index.
    int Nahrad(int i, const QString &value);
    void Odstran(int i);

private:
    QList<tOtvor> m_polozky;
};
