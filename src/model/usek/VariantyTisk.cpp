/*
 * Builds table columns from several descriptor lists and reads or empties sub-item lists tied to a
 * list box, passing over null lists and boxes.
 */
#include "usek/VariantyTisk.h"

#include "Errors.h"
#include "items/Seznam.h"

#include <memory>

void CreatePrintTableOf(tPol *pol, std::initializer_list<const tPrintObjects *> lists, tTisk *Prn)
{
    // The descriptors are copied because this temporary list owns its members, while the source
    // lists keep theirs.
    tPrintObjects all;
    for (const tPrintObjects *PO : lists)
        if (PO)
            for (int i = 0; i < PO->Count(); ++i)
                all.Add(std::make_unique<tPrintObj>(*PO->Items(i)));
    pol->CreatePrintTable(&all, Prn);
}

QList<const tPrintObj *> TableColumns(const tPrintObjects *PO)
{
    QList<const tPrintObj *> r;
    if (PO)
        for (int i = 0; i < PO->Count(); ++i)
            if (!PO->Items(i)->ShortPopis.isEmpty())
                r << PO->Items(i);
    return r;
}

void EmptyListBox(IListBox *box)
{
    if (!box)
        return;
    // Has to come before the box is detached and emptied below.
    if (tSeznam *shown = box->MySeznam())
        shown->Lines();
    box->SetMySeznam(nullptr);
    box->Assign({});
}

tPol *SelectedPol(tSeznam *list)
{
    if (!list)
        return nullptr;
    // AktPol() is asked only while the box shows this very list.
    if (list->JLB && list->JLB->MySeznam() == list)
        return list->AktPol();
    return list->rPol(list->Data->ReadInteger(list->aSC, list->N2, -1));
}

void VypocetProTisk(tPol *pol)
{
    CalculateStoringError(pol, [pol] { pol->Vypocet(); });
}
