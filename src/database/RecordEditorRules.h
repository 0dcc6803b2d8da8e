#pragma once

#include <QRegularExpression>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// The field rules of the construction record editor that need no window:
// when a record may be saved, what the masked boxes accept while typing,
// which fields store an empty text as NULL, and the order of the resistance
// pick list.
namespace RecordRules {

// A reference to a catalogue row that is not the empty row 1. Rows made
// here are numbered below zero until a synchronisation renumbers them, so
// "chosen" is anything but 1 (and no value), not a number above 1.
bool IsChosen(const QVariant &ref);

// A record may be saved while it is being edited or inserted, its name,
// resistance and use set are given and a construction type (not the empty
// catalogue row 1) is chosen.
bool CanSave(bool editing, const QSqlRecord &record);
// What a record being edited still lacks before it may be saved, by the
// names the editor shows ("název", "odolnost", "použití", "typ konstrukce");
// empty when nothing is missing.
QStringList MissingForSave(const QSqlRecord &record);
// "Pro uložení chybí: …" of those, or empty.
QString MissingText(const QStringList &missing);

// How far a typed text satisfies a mask.
enum class tMaskState { Invalid, Intermediate, Acceptable };

// The input mask of a field ("" when it has none); the limit states take the
// closures' mask when the record is a closure.
QString MaskOf(const QString &field, bool uzaver = false);
// Checks a text against a mask as the box does while the user types: a text
// that could still grow into a match is Intermediate, one that cannot is
// Invalid. An empty text always passes (the boxes may be left empty).
tMaskState CheckMask(const QString &mask, const QString &text);

// The boxes whose empty text is stored as NULL when they are left.
const QStringList &NullWhenEmptyFields();
// The value a box stores when it is left: NULL for an empty text of those
// boxes, and for a flame-spread index of 0; otherwise the text itself.
QVariant StoredValue(const QString &field, const QString &text);

// The nine pick lists that are stored, by the component name of their box,
// and the field each of them edits.
const QStringList &StoredPickLists();
QString PickListField(const QString &component);
// The items a pick list has before anything is stored.
QStringList DefaultPickList(const QString &component);
// Sorts the resistance list by the numeric value of its items (a text that
// is no number counts as 0).
void SortNumerically(QStringList &items);

} // namespace RecordRules
