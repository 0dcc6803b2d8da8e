#pragma once

#include "DataFile.h"

#include <QString>
#include <QStringList>

struct ControlTable;

// A value an item's file lacks is the value its input starts with in the
// calculation window: files of earlier versions and files written by other
// tools lack keys a later version added. The window shows that default and
// writes it on the next save; the calculation must take the same value
// whether the item was ever shown or not, and in vdcalc and vdreport as in
// the program. So the defaults are written into the project's file as soon
// as it is read, from the control tables the windows are built from.

// The inputs of the item kind whose sections start with Kind ("\\Úsek",
// "\\Místnost", "\\Cesta", …) that a window of the table binds to the item,
// with the defaults the table gives them, written into Section where it
// lacks them, and the numbers it holds in the form the window writes them.
// A distance's inputs are those of the page of its purpose (Stranka, the
// index its variant chose; none for -1). An unknown kind writes nothing.
void DoplnVychoziHodnoty(tDataFile &data, const QString &section, const QString &kind, const ControlTable &table,
                         int stranka = -1);

// The names of those inputs.
QStringList VstupyDruhu(const ControlTable &table, const QString &kind, int stranka = -1);

// An item's section of a project with what its inputs are taken by: its
// kind ("\\Úsek", "\\Místnost", …), its compartment's standard family
// (2 or 4) and, for a distance, the page of its variant's purpose.
struct PolozkaProjektu
{
    QString section;
    QString druh;
    int rodina = 0;
    int stranka = -1;
};

// Every compartment's, room's, route's, distance's and smoke-venting
// section of the project whose compartment a window computes.
QList<PolozkaProjektu> PolozkyProjektu(tDataFile &data);

// The defaults of each of those, with the table of its family. True when a
// value was written.
bool DoplnVychoziHodnotyProjektu(tDataFile &data);
