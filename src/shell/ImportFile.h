#pragma once

#include "DataFile.h"

#include <QStringList>

#include <functional>
#include <memory>

// The conversion map "Convert.txt": one section per old table (named like the
// table without its extension, e.g. Mist), one value per old column holding
// its rules "new name,condition,value".
class tConvert : public tDataFile
{
public:
    tConvert() = default;
    // A missing file, or one without a section, raises Exception saying so:
    // nothing could be converted by it.
    static tConvert FromFile(const QString &fileName);
    static tConvert FromString(const QString &text);

    struct Rule
    {
        QString name, condition, value;
    };
    // The rules of a column of a table; empty when the map has none.
    QList<Rule> Rules(const QString &table, const QString &column);
    // One rule's three fields: split at the commas, except a comma with "<"
    // right before it and ">" right after it, which belongs to the field.
    static Rule ParseRule(const QString &text);
};

// One tab-separated table of the old data: the first line names the columns,
// every further line is a row. Texts are read as UTF-8 when they are valid
// UTF-8, else as Windows-1250.
class tOldFile
{
public:
    tOldFile(const QString &fileName, tConvert *convert);

    // Nothing when the file does not exist.
    void LoadFromFile(const QString &fileName);
    void LoadFromText(const QString &name, const QString &text);

    int Count() const { return int(m_rows.size()); }
    // The cleaned field of column iName (any letter case) in row idx; empty
    // for a missing column.
    QString Pol(const QString &iName, int idx) const;
    // Converts row Line into the section iName of D by the map's rules.
    void WriteToSection(tDataFile &D, const QString &iName, int Line) const;

    // Trimmed, a quote at each end dropped, every other quote made "”".
    static QString Clean(const QString &field);
    // The text written under a name: a number with the decimal comma as its
    // float text, anything else as it is.
    static QString ValueText(const QString &text);

    QString Name; // the table's name followed by "\", e.g. "Mist\"
    QStringList Struktura;

private:
    tConvert *m_convert;
    QList<QStringList> m_rows;
};

// Turns the old tables into project files, one per object (building).
class tImport : public QStringList
{
public:
    // AddFile is called first with the number of objects (name empty), then
    // with each object's name (count -1) before it is converted.
    using TAddFile = std::function<void(int count, const QString &name)>;

    // ImplicFileName: the project every file starts from; Ext with its dot;
    // Norma the two-digit code ("02", "04", "35", "45"); Kam the folder of
    // the new files (made with its parents); Odkud the folder of the tables;
    // ConvertFile the conversion map.
    tImport(const QString &ImplicFileName, const QString &Ext, const QString &Norma, const QString &Kam,
            const QString &Odkud, const QString &ConvertFile);
    ~tImport();

    // Converts every object; the number of files written. A failing object
    // leaves no file and raises Exception naming it; the files written
    // before it stay.
    int Execute(const TAddFile &AddFile = {});

    // The files written, in order.
    QStringList Written;
    bool Stop = false;

    // The file name of an object: characters a file name cannot hold become
    // blanks, "<" and ">" become "(" and ")".
    static QString CleanFileName(const QString &objekt);

private:
    void convertObject(tDataFile &D, const QString &o);
    void odstupy(tDataFile &D, const QString &o, const QString &u);
    void cesty(tDataFile &D, const QString &o, const QString &u);
    QStringList mistnosti(tDataFile &D, const QString &o, const QString &u, QStringList &objectRooms);
    QString freeFileName(const QString &base) const;

    QString ImplicFileName, Ext, Norma, ZdrojDir, CilDir;
    std::unique_ptr<tConvert> Convert;
    std::unique_ptr<tOldFile> Bydleni, Cesty, Mistnosti, Objekty, Odstupy, Otvory, Pomoc, Useky, Vyhr;
};

// The file of a table in a folder, found in any letter case ("Mist.Txt",
// "mist.txt", …); the name with ".Txt" when there is none.
QString OldTableFile(const QString &folder, const QString &table);
