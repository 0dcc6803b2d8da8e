#pragma once

#include "DefineVD.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the section and variable definition dialogs, without widgets:
// which iteration kinds a section may choose, which fields a type enables,
// how a name is written, when OK may be pressed, and what is stored.

// A name becomes the first field of the definition text, so a TAB, a line
// break or "=" in it would break the text.
bool IsValidDefineName(const QString &name);

// Section dialog ("Editor sekce").

// The type list: index to section kind and back (-1: no type, as for a new
// section, whose empty definition is of kind tsFile).
QStringList SectionTypeCaptions();
tTypeSection SectionKindOfType(int typeIndex);
int SectionTypeOfKind(tTypeSection kind);

// The iteration kinds a section may choose inside its enclosing section
// (empty ownerDefine: top level). A new section at the top level may iterate
// buildings; an existing one keeps its own kind only.
QList<tOpakovani> AllowedOpakovani(const QString &ownerDefine, bool newSection, tOpakovani current);

struct tSectionEnables
{
    bool iteration = false;
    bool headerFooter = false;
    bool recordCondition = false;
    bool condition = false;
    bool newPage = false;
};
tSectionEnables SectionTypeEnables(int typeIndex);

// The name as the type wants it: blanks become "_" for every type but
// "text pro vložení" (and with no type), "_" become blanks for that one.
QString SectionNameForType(const QString &name, int typeIndex);
// The character a key enters into the name: for types 1 and above a blank
// gives "_", "(" gives "[" and ")" gives "]".
QChar SectionNameKey(QChar typed, int typeIndex);

// OK needs a valid name and a chosen type; "volitelný text" also needs a
// description or a condition.
bool SectionOkEnabled(const QString &name, int typeIndex, const QString &popis, const QString &podminka);
// What is wrong with the written form of a condition ("Podmínka sekce",
// "Podmínka opakování"), as the generator would say it; empty when it reads
// as an expression or is empty. Names are checked only when a report runs.
QString ConditionSyntaxError(const QString &condition);

// What the section dialog shows and stores.
struct tSectionFields
{
    QString name;
    int typeIndex = -1;
    QString popis, podminka, podminkaRec;
    int hlav = 1, pata = 0;
    bool newPage = false;
    int opakovani = -1;     // the chosen kind; -1 none

    static tSectionFields Load(const tDefineVD &data);
    // Writes the fields into data; with no iteration "TypeVD" is 0 and
    // "TypeVDs" goes.
    void Store(tDefineVD &data) const;
};

// Variable dialog ("Zadání proměnných").

QStringList ValueTypeCaptions();
QStringList MergeCaptions();
QStringList SumaceCaptions();

// Table mode: the innermost enclosing section (the first line of the owner
// path) is a table.
bool IsTableMode(const QString &ownerPath);

struct tVariableEnables
{
    bool merge = true;
    bool sum = true;
    bool sumText = false;
};
// hasOwner: the variable has enclosing sections.
tVariableEnables VariableEnables(bool hasOwner, bool tableMode, int valueType, int sumace);

struct tVariableFields
{
    QString name;
    int valueType = 0;
    QString popis, format, textSum;
    int sirka = 0;
    bool formEx = false;
    int sumace = 0;
    int merge = 0;

    static tVariableFields Load(const tDefineVD &data);
    void Store(tDefineVD &data) const;
};
