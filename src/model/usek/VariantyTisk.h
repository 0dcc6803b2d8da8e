#pragma once

#include "items/Pol.h"

#include <initializer_list>

class IListBox;
class tSeznam;

// Helpers shared by the tables of route, distance and venting variants.

// One table head over several descriptor lists, in their order (a variant's,
// then its items'), made as CreatePrintTable makes it for one list.
void CreatePrintTableOf(tPol *pol, std::initializer_list<const tPrintObjects *> lists, tTisk *Prn);

// The descriptors of a list that make table columns (with a short caption).
QList<const tPrintObj *> TableColumns(const tPrintObjects *PO);

// Empties a list box that may show the items of a sub-item list. The list
// first takes its members back from the box, so emptying the box loses none.
void EmptyListBox(IListBox *box);

// The selected member of a sub-item list: the box's selection while the box
// shows the list, else the stored index under the list's second key.
tPol *SelectedPol(tSeznam *list);

// Computes an item for a printed table: a calculation error becomes the
// item's error text instead of ending the print.
void VypocetProTisk(tPol *pol);
