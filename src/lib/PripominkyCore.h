#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The user's notes about the program in their stored text form: for each note
// a title line "[title]" followed by its "name=value" lines ("Obsah",
// "Datum", "Hotovo", "KdyHotovo", "ActiveControl"). The same text is kept in
// the settings and in ".Pzn" files.
struct tPoznamka {
    QString Title;
    QStringList Lines; // name=value

    QString Value(const QString &name) const;
    void SetValue(const QString &name, const QString &value);
};

class tPoznamky
{
public:
    tPoznamky();

    // Item 0 is the new note "(Nová poznámka)"; the saved notes follow.
    QList<tPoznamka> Items;

    // Replacing starts from the new note alone; appending keeps the notes and
    // adds the file's notes whose titles are not there yet (solved ones at
    // the end, open ones right after the new note).
    void Load(const QStringList &stored, bool replace);
    // Every note but item 0 and notes without a title.
    QStringList Stored() const;

    int IndexOf(const QString &title) const;

    // A note's text kept as one value, and read back line for line.
    static QString ObsahOf(const QStringList &lines);
    static QStringList LinesOf(const QString &obsah);

    // Saves the edited note at Index (0 = the new note, inserted at 1) and
    // gives the index it ends at. A solved note gets "•" before its title and
    // moves to the end; an open one records the version and the time.
    int SaveNote(int Index, const QString &Title, const QStringList &Text, bool Hotovo, const QString &KdyHotovo,
                 const QString &ActiveControl, const QString &Verze, const QDateTime &Now);

    static QString DatumText(const QString &Verze, const QDateTime &t);
    static QString KdyHotovoText(const QString &Verze, const QDateTime &t);
};
