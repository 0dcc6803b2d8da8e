#pragma once

#include "DataFile.h"

#include <QByteArray>
#include <QString>

class QWidget;

// What the binding needs of a rich-text editor: its document in the native
// format. An editor widget implements it beside its widget class.
class IBindableRichText
{
public:
    virtual ~IBindableRichText() = default;
    // No lines, or one line whose first item has no text.
    virtual bool IsDocumentEmpty() const = 0;
    virtual QByteArray SaveNative() const = 0;
    // An empty stream empties the document; a stream that cannot be decoded
    // raises Exception.
    virtual void LoadNative(const QByteArray &data) = 0;
};

// The Tag of a control: excludes it with everything inside when negative,
// binds its hint when 444, gives a string grid its key and value columns.
// Kept as the dynamic property "Tag"; 0 when unset.
int ControlTag(const QWidget *w);
void SetControlTag(QWidget *w, int tag);

// The number of header rows of a string grid (QTableWidget) that are part of
// its rows; kept as the dynamic property "FixedRows", 0 when unset.
int GridFixedRows(const QWidget *grid);

// Binds every named input control inside C to the values of the same names in
// Section of Data, in the direction Work. The classes bound, in the order they
// are tested: TEditN, TCheckListBox, QPlainTextEdit (memo), QCheckBox,
// QRadioButton, QComboBox (editable = plain drop-down; "NoChoice" keeps and
// stores -1), QTableWidget, TRadioGroup, IBindableRichText. Nothing for an empty section,
// nor for dwWrite into a read-only data file. In dwRead a value the section
// lacks gives the control its default from Data's Implic lines.
void WorkControlsEx(tDataFile &data, tDataWork work, QWidget *c, const QString &section);
void WorkControls(tDataFile &data, bool save, QWidget *c, const QString &section);
// The current values of all named controls in C, whatever their Tag, as the
// defaults of the data file (its Implic lines).
void AssignImplic(tDataFile &data, QWidget *c);
