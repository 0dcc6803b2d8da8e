/*
 * Holds the result of one select in memory and edits it row by row, writing each change to one
 * table and then reading the select again. load() fills fRows, applyFilter() lists in fVisible the
 * indexes of the rows that pass, and fCurrent is a position in fVisible, so the current row is
 * fRows[fVisible[fCurrent]]. Edit() or Append() opens fBuffer, SetValue() changes it and marks
 * fModified, and Post() turns those marks into an UPDATE or INSERT. Positions can shift with every
 * reload, so Post() and Refresh() find their row again by its key values.
 */
#include "LiteDataSet.h"

#include "Errors.h"
#include "SqlErrors.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace {

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    // Both texts go in with one arg() call, so a "%1" inside the database's message is not taken
    // for a placeholder.
    throw Exception(QStringLiteral("%1: %2").arg(what, SqlErrorText(error)));
}

// Two nulls are equal, but a null never equals a value, not even an empty text. The rest is
// compared as text, so the number 5 equals "5" and "abc" equals "ABC". Filters, bookmarks and
// Locate() share this rule.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool tLiteDataSet::IsNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    // In Qt 6 a variant holding a null QString or QByteArray is not null itself, so the content is
    // asked as well. An empty but non-null text counts as a value.
    if (v.typeId() == QMetaType::QString)
        return v.toString().isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isNull();
    return false;
}

tLiteDataSet::tLiteDataSet(tConnection connection, const QString &select, const QStringList &keyFields,
                           const QString &updateTable, QObject *parent)
    : QObject(parent), fConnection(std::move(connection)), fSelect(select), fKeyFields(keyFields),
      fUpdateTable(updateTable)
{
}

// Asks for the connection on each call instead of keeping it, so the dataset follows whatever
// database the function gives at that moment.
QSqlDatabase tLiteDataSet::db() const
{
    QSqlDatabase d = fConnection();
    if (!d.isOpen())
        throw Exception(QStringLiteral("Databáze není otevřena."));
    return d;
}

// The old rows are dropped before the select changes, and an edit in progress goes with them
// unposted. A closed dataset stays closed and uses the new select at its next Open().
void tLiteDataSet::SetSource(const QString &select, const QString &updateTable)
{
    const bool wasActive = Active();
    if (wasActive)
        Close();
    fSelect = select;
    fUpdateTable = updateTable;
    if (wasActive)
        Open();
}

// Letter case is ignored; when the select returns a name twice, the first column wins.
int tLiteDataSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < fFields.size(); ++i)
        if (fFields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void tLiteDataSet::Open()
{
    if (Active())
        return;
    // A failing select throws here, before the state changes, so the dataset stays inactive.
    load();
    fState = dsBrowse;
    fCurrent = fVisible.isEmpty() ? -1 : 0;
    fEof = fVisible.isEmpty();
    emit rowsChanged();
    scrolled();
}

void tLiteDataSet::Close()
{
    fRows.clear();
    fVisible.clear();
    fCurrent = -1;
    fEof = true;
    fState = dsInactive;
    emit rowsChanged();
}

// Replaces the rows and the field list but leaves fCurrent, fEof and the signals to the caller,
// which must set the position anew because fVisible is rebuilt. The old rows are cleared only once
// the select has run, so a failed one leaves them in place.
void tLiteDataSet::load()
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.exec(fSelect))
        fail(QStringLiteral("Data nelze načíst"), q.lastError());
    const QSqlRecord rec = q.record();
    fFields.clear();
    fDbFieldCount = rec.count();
    for (int i = 0; i < rec.count(); ++i)
        fFields << rec.fieldName(i);
    // Calculated fields follow the select's columns: with five columns and two calculated fields,
    // fDbFieldCount is 5 and the calculated ones have indexes 5 and 6.
    fFields << fCalcFields;
    fRows.clear();
    while (q.next()) {
        QVariantList row;
        row.reserve(fFields.size());
        for (int i = 0; i < fDbFieldCount; ++i)
            row << q.value(i);
        for (int i = 0; i < fCalcFields.size(); ++i)
            row << QVariant();
        calc(row);
        fRows << row;
    }
    applyFilter();
}

void tLiteDataSet::calc(QVariantList &row)
{
    if (!OnCalcFields || fCalcFields.isEmpty())
        return;
    // The hook reads and writes the row through the buffer of a browsing set.
    const QVariantList saved = fBuffer;
    const tState savedState = fState;
    fBuffer = row;
    // SetValue() refuses to work outside editing, and Value() reads fBuffer only in an editing
    // state, so the hook needs this state for both. The caller's own buffer and state come back
    // afterwards.
    fState = dsEdit;
    try {
        OnCalcFields(*this);
    } catch (...) {
        // A field that cannot be computed stays empty, like the rest after it.
    }
    // Runs after an exception too, so the fields the hook had set before it failed are kept and
    // the load goes on.
    row = fBuffer;
    fBuffer = saved;
    fState = savedState;
}

// Every named row test must pass, whether the filter is on or not. The filter's own conditions are
// then joined by AND.
bool tLiteDataSet::matches(const QVariantList &row) const
{
    for (const tRowTest &test : fRowTests)
        if (!test(*this, row))
            return false;
    if (!fFiltered)
        return true;
    if (fFilter.matchNone)
        return false;
    for (const auto &[field, value] : fFilter.equals) {
        const int i = FieldIndex(field);
        // A condition on a field the select does not return hides every row.
        if (i < 0 || !sameValue(row.value(i), value))
            return false;
    }
    return true;
}

// Stores indexes, not copies: if rows 1 and 3 of four pass, fVisible is {1, 3} and visible
// position 1 means fRows[3]. The order of the select is kept.
void tLiteDataSet::applyFilter()
{
    fVisible.clear();
    for (int i = 0; i < fRows.size(); ++i)
        if (matches(fRows[i]))
            fVisible << i;
}

void tLiteDataSet::Refresh()
{
    if (!Active())
        return;
    if (BeforeRefresh)
        BeforeRefresh(*this);
    // The keys must be read before load() replaces the rows they come from.
    const tBookmark bm = GetBookmark();
    const int oldRecNo = fCurrent;
    load();
    fState = dsBrowse;
    fCurrent = fVisible.isEmpty() ? -1 : 0;
    // When the row is gone, the old position is kept as nearly as possible: position 7 with five
    // rows left becomes 4.
    if (!bm.isEmpty() && !GotoBookmark(bm) && !fVisible.isEmpty())
        fCurrent = qBound(0, oldRecNo, int(fVisible.size()) - 1);
    fEof = fVisible.isEmpty();
    emit rowsChanged();
    if (AfterRefresh)
        AfterRefresh(*this);
    scrolled();
}

// Disabled controls hold back only the AfterScroll hook; the signal is still sent.
// EnableControls() calls this again to make up for the hook.
void tLiteDataSet::scrolled()
{
    emit currentChanged();
    if (AfterScroll && fDisabled == 0)
        AfterScroll(*this);
}

void tLiteDataSet::First()
{
    MoveTo(0);
    fEof = fVisible.isEmpty();
}

void tLiteDataSet::Last()
{
    MoveTo(int(fVisible.size()) - 1);
}

void tLiteDataSet::Next()
{
    // On the last row only fEof changes and the position stays, so a loop that runs until Eof()
    // handles the last row once and then ends.
    if (fCurrent + 1 >= fVisible.size()) {
        fEof = true;
        return;
    }
    MoveTo(fCurrent + 1);
}

void tLiteDataSet::Prior()
{
    if (fCurrent > 0)
        MoveTo(fCurrent - 1);
}

void tLiteDataSet::MoveTo(int visibleRow)
{
    // Posting comes first because it reloads the rows: the range below must be that of the new
    // list. If Post() throws, the position does not move and the row stays open.
    if (fState == dsEdit || fState == dsInsert)
        Post();
    if (fVisible.isEmpty()) {
        fCurrent = -1;
        fEof = true;
        return;
    }
    // A position outside the list is pulled to its nearest end, so -1 gives the first row.
    fCurrent = qBound(0, visibleRow, int(fVisible.size()) - 1);
    fEof = false;
    scrolled();
}

// While a row is open this is the buffer, so hooks and readers see values not yet saved. Otherwise
// the pointer leads into fRows and holds only until the next load().
const QVariantList *tLiteDataSet::currentRowPtr() const
{
    if (fState == dsEdit || fState == dsInsert)
        return &fBuffer;
    if (fCurrent < 0 || fCurrent >= fVisible.size())
        return nullptr;
    return &fRows[fVisible[fCurrent]];
}

QVariant tLiteDataSet::Value(const QString &field) const
{
    const int i = FieldIndex(field);
    // An unknown field name throws, while a dataset with no current row gives an empty value.
    if (i < 0)
        throw Exception(QStringLiteral("Pole „%1“ neexistuje.").arg(field));
    const QVariantList *row = currentRowPtr();
    return row ? row->value(i) : QVariant();
}

// Reads the stored rows, not the buffer, so an unposted change does not show here. Positions or
// indexes out of range give an empty value.
QVariant tLiteDataSet::Value(int visibleRow, int fieldIndex) const
{
    if (visibleRow < 0 || visibleRow >= fVisible.size())
        return {};
    return fRows[fVisible[visibleRow]].value(fieldIndex);
}

QSqlRecord tLiteDataSet::Record() const
{
    QSqlRecord rec;
    const QVariantList *row = currentRowPtr();
    // The record has every field even when there is no current row; the values are then null.
    for (int i = 0; i < fFields.size(); ++i) {
        QSqlField f(fFields[i]);
        if (row)
            f.setValue(row->value(i));
        rec.append(f);
    }
    return rec;
}

void tLiteDataSet::SetValue(const QString &field, const QVariant &value)
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw Exception(QStringLiteral("Pole „%1“ neexistuje.").arg(field));
    if (fState != dsEdit && fState != dsInsert)
        throw Exception(QStringLiteral("Záznam není otevřen pro úpravy."));
    fBuffer[i] = value;
    // The mark tells Post() which columns to write. The size is checked because calc() can come
    // here during a load, before any edit has sized the list.
    if (i < fModified.size())
        fModified[i] = true;
}

tTableName tLiteDataSet::checkedTable() const
{
    if (fUpdateTable.isEmpty())
        throw Exception(QStringLiteral("Data jsou jen pro čtení."));
    const tTableName t = FindTable(db(), fUpdateTable);
    if (!t.isValid())
        throw Exception(QStringLiteral("Tabulka „%1“ v databázi neexistuje.").arg(fUpdateTable));
    return t;
}

// A column is written when the writable list allows it (an empty list allows all), it is not
// excluded, and the select returned it. An exclusion wins over the writable list.
QStringList tLiteDataSet::writableColumns(const tTableName &table) const
{
    const QStringList columns = TableColumns(db(), table);
    QStringList result;
    for (const QString &c : columns) {
        if (!fWritable.isEmpty()
            && !fWritable.contains(c, Qt::CaseInsensitive))
            continue;
        if (fExcluded.contains(c, Qt::CaseInsensitive))
            continue;
        // Indexes from fDbFieldCount up are calculated fields, which are not written even if the
        // table has a column of that name.
        if (FieldIndex(c) >= 0 && FieldIndex(c) < fDbFieldCount)
            result << c;
    }
    return result;
}

// Gives the keys in the order of fKeyFields. With no key fields the result is empty, and
// GotoBookmark() refuses that.
tBookmark tLiteDataSet::keysOf(const QVariantList &row) const
{
    tBookmark keys;
    for (const QString &k : fKeyFields)
        keys << row.value(FieldIndex(k));
    return keys;
}

void tLiteDataSet::Append()
{
    if (!Active())
        Open();
    if (fState == dsEdit || fState == dsInsert)
        Post();
    fBuffer = QVariantList();
    for (int i = 0; i < fFields.size(); ++i)
        fBuffer << QVariant();
    fModified = QList<bool>(fFields.size(), false);
    // Column 1 of table_info is the name and column 4 the default as SQL text. The SELECT
    // evaluates that text, so a default written as 'abc' arrives without its quotes. These values
    // are not marked modified, but the INSERT takes them because they are not null.
    if (fDefaultsOnInsert && !fUpdateTable.isEmpty()) {
        const tTableName t = checkedTable();
        QSqlQuery q(db());
        if (q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(QuoteName(t.schema), QuoteName(t.table)))) {
            QList<QPair<QString, QString>> defaults;
            while (q.next())
                if (!q.value(4).isNull())
                    defaults.append({q.value(1).toString(), q.value(4).toString()});
            for (const auto &[column, expression] : defaults) {
                // The expression is the schema's own default, not outside text.
                QSqlQuery d(db());
                const int i = FieldIndex(column);
                if (i >= 0 && d.exec(QStringLiteral("SELECT ") + expression) && d.next())
                    fBuffer[i] = d.value(0);
            }
        }
    }
    // The state is set before the hook so that OnNewRecord can call SetValue(). The new row is
    // only in the buffer; fCurrent still points at the row that was current before.
    fState = dsInsert;
    if (OnNewRecord)
        OnNewRecord(*this);
    emit currentChanged();
}

void tLiteDataSet::Edit()
{
    if (fState == dsEdit || fState == dsInsert)
        return;
    const QVariantList *row = currentRowPtr();
    if (!row)
        throw Exception(QStringLiteral("Není vybrán žádný záznam."));
    // The stored row stays untouched while the copy is edited, because Post() needs its original
    // keys.
    fBuffer = *row;
    fModified = QList<bool>(fFields.size(), false);
    fState = dsEdit;
}

// Append() did not move fCurrent, so dropping the buffer brings the previous row back.
void tLiteDataSet::Cancel()
{
    if (fState == dsEdit || fState == dsInsert) {
        fState = dsBrowse;
        fBuffer.clear();
        emit currentChanged();
    }
}

void tLiteDataSet::Post()
{
    if (fState != dsEdit && fState != dsInsert)
        return;
    // The row is still open here, so the hook may set more fields, or throw to stop the post and
    // leave the row in editing.
    if (BeforePost)
        BeforePost(*this);
    const tTableName table = checkedTable();
    const QStringList columns = writableColumns(table);
    QSqlDatabase d = db();
    tBookmark target;
    // The statements are wrapped in one function so that WriteScope can run them as a unit. It
    // also sets target, the keys of the row to return to.
    const auto write = [&] {
        if (fState == dsInsert) {
            QStringList names, marks;
            QVariantList values;
            for (const QString &c : columns) {
                const int i = FieldIndex(c);
                // A null field nobody set is left out, so the table's own default applies; a field
                // set to null on purpose is marked and is sent as NULL.
                if (!fModified.value(i) && IsNullValue(fBuffer[i]))
                    continue;
                names << QuoteName(c);
                marks << QStringLiteral("?");
                values << fBuffer[i];
            }
            QSqlQuery q(d);
            // SQLite does not accept an INSERT with an empty column list, hence the separate form.
            const QString sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.quoted())
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table.quoted(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            if (!q.prepare(sql))
                fail(QStringLiteral("Záznam nelze uložit"), q.lastError());
            for (const QVariant &v : values)
                q.addBindValue(v);
            if (!q.exec())
                fail(QStringLiteral("Záznam nelze uložit"), q.lastError());
            const QVariant rowid = q.lastInsertId();
            target = findInserted(table, rowid);
        } else {
            QStringList sets, where;
            QVariantList values;
            for (const QString &c : columns) {
                const int i = FieldIndex(c);
                if (!fModified.value(i))
                    continue;
                sets << QuoteName(c) + QStringLiteral(" = ?");
                values << fBuffer[i];
            }
            // The WHERE uses the keys as they were loaded. If key 5 was edited to 9, the statement
            // sets 9 where the key is 5, and target below becomes 9.
            const QVariantList &original = fRows[fVisible[fCurrent]];
            for (const QString &k : fKeyFields) {
                const QString column = FindColumn(d, table, k);
                if (column.isEmpty())
                    throw Exception(QStringLiteral("Klíč „%1“ v tabulce „%2“ neexistuje.").arg(k, table.table));
                where << QuoteName(column) + QStringLiteral(" = ?");
                values << original.value(FieldIndex(k));
            }
            // With nothing modified no UPDATE is sent, but the rows are still read again.
            if (!sets.isEmpty()) {
                QSqlQuery q(d);
                if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(table.quoted(), sets.join(QStringLiteral(", ")),
                                        where.join(QStringLiteral(" AND ")))))
                    fail(QStringLiteral("Záznam nelze uložit"), q.lastError());
                // The order must match the placeholders: first the new values, then the keys of
                // the WHERE.
                for (const QVariant &v : values)
                    q.addBindValue(v);
                if (!q.exec())
                    fail(QStringLiteral("Záznam nelze uložit"), q.lastError());
            }
            target = keysOf(fBuffer);
        }
    };
    if (WriteScope)
        WriteScope(write);
    else
        write();
    fState = dsBrowse;
    fBuffer.clear();
    load();
    fCurrent = fVisible.isEmpty() ? -1 : 0;
    // The saved row may no longer pass the filter; the first visible row then stays current.
    if (!target.isEmpty())
        GotoBookmark(target);
    fEof = fVisible.isEmpty();
    emit rowsChanged();
    if (AfterPost)
        AfterPost(*this);
    scrolled();
}

// The keys of the row just inserted. The numbering triggers give a new row
// another ID right after the insert, so the row id SQLite reports may already
// belong to nobody: the row is found again by its GUID, else by the values of
// a unique index, and only as a last resort by that row id.
tBookmark tLiteDataSet::findInserted(const tTableName &table, const QVariant &rowid)
{
    QSqlDatabase d = db();
    QStringList keyColumns;
    for (const QString &k : fKeyFields) {
        const QString column = FindColumn(d, table, k);
        // Without a column for every key no bookmark can be built; Post() then stays on the first
        // visible row.
        if (column.isEmpty())
            return {};
        keyColumns << QuoteName(column);
    }
    const auto lookup = [&](const QStringList &columns, const QVariantList &values) -> tBookmark {
        QStringList where;
        for (const QString &c : columns)
            where << c + QStringLiteral(" = ?");
        QSqlQuery q(d);
        if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                           .arg(keyColumns.join(QStringLiteral(", ")), table.quoted(),
                                where.join(QStringLiteral(" AND ")))))
            return {};
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        tBookmark keys;
        for (int i = 0; i < keyColumns.size(); ++i)
            keys << q.value(i);
        // A second match means the values do not identify one row, so the result is empty, as it
        // is after an error, and the next way is tried.
        return q.next() ? tBookmark() : keys;
    };
    const QString guid = FindColumn(d, table, QStringLiteral("GUID"));
    const int gi = FieldIndex(QStringLiteral("GUID"));
    // Works only when the GUID was in the buffer before the insert; one filled in by the database
    // is not known here.
    if (!guid.isEmpty() && gi >= 0 && !fBuffer[gi].toString().isEmpty()) {
        const tBookmark keys = lookup({QuoteName(guid)}, {fBuffer[gi]});
        if (!keys.isEmpty())
            return keys;
    }
    for (const QStringList &set : UniqueColumnSets(d, table)) {
        QStringList columns;
        QVariantList values;
        for (const QString &c : set) {
            const int i = FieldIndex(c);
            // A null cannot identify a row: "= NULL" matches nothing in SQL, and a unique index in
            // SQLite admits several nulls.
            if (i < 0 || IsNullValue(fBuffer[i]))
                break;
            columns << QuoteName(c);
            values << fBuffer[i];
        }
        // Fewer columns than the set has means the loop above stopped early, so this index is
        // skipped.
        if (columns.size() != set.size())
            continue;
        const tBookmark keys = lookup(columns, values);
        if (!keys.isEmpty())
            return keys;
    }
    return lookup({QStringLiteral("rowid")}, {rowid});
}

void tLiteDataSet::Delete()
{
    // An inserted row has not reached the database yet, so deleting it only drops the buffer.
    if (fState == dsInsert) {
        Cancel();
        return;
    }
    // Leaves editing first, so that the keys below come from the stored row and not from changed
    // values.
    if (fState == dsEdit)
        Cancel();
    const QVariantList *row = currentRowPtr();
    if (!row)
        return;
    if (BeforeDelete)
        BeforeDelete(*this);
    const tTableName table = checkedTable();
    QSqlDatabase d = db();
    QStringList where;
    QVariantList values;
    for (const QString &k : fKeyFields) {
        const QString column = FindColumn(d, table, k);
        if (column.isEmpty())
            throw Exception(QStringLiteral("Klíč „%1“ v tabulce „%2“ neexistuje.").arg(k, table.table));
        where << QuoteName(column) + QStringLiteral(" = ?");
        values << row->value(FieldIndex(k));
    }
    const auto write = [&] {
        QSqlQuery q(d);
        if (!q.prepare(
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.quoted(), where.join(QStringLiteral(" AND ")))))
            fail(QStringLiteral("Záznam nelze odstranit"), q.lastError());
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            fail(QStringLiteral("Záznam nelze odstranit"), q.lastError());
    };
    if (WriteScope)
        WriteScope(write);
    else
        write();
    const int old = fCurrent;
    load();
    // The position is kept, which puts the following row under it. After deleting the last of
    // three rows, position 2 becomes 1.
    fCurrent = fVisible.isEmpty() ? -1 : qBound(0, old, int(fVisible.size()) - 1);
    fEof = fVisible.isEmpty();
    emit rowsChanged();
    if (AfterDelete)
        AfterDelete(*this);
    scrolled();
}

// A filter set while filtering is off is only remembered and takes effect with SetFiltered(true).
void tLiteDataSet::SetFilter(const tDataFilter &filter)
{
    fFilter = filter;
    if (fFiltered)
        SetFiltered(true);
}

void tLiteDataSet::SetRowTest(const QString &name, tRowTest test)
{
    if (test)
        fRowTests.insert(name, std::move(test));
    else if (!fRowTests.remove(name))
        return;
    // Re-applies the tests the way switching the filter does.
    SetFiltered(fFiltered);
}

// Also called with an unchanged value to apply the filter and the row tests again. If the current
// row is no longer visible, the first visible one becomes current.
void tLiteDataSet::SetFiltered(bool on)
{
    // An open row is posted first, because the filter reads only stored rows.
    if (fState == dsEdit || fState == dsInsert)
        Post();
    const tBookmark bm = GetBookmark();
    fFiltered = on;
    applyFilter();
    fCurrent = fVisible.isEmpty() ? -1 : 0;
    if (!bm.isEmpty())
        GotoBookmark(bm);
    fEof = fVisible.isEmpty();
    emit rowsChanged();
    scrolled();
}

// Takes the keys from the stored row even during an edit; during an insert that is the row that
// was current before.
tBookmark tLiteDataSet::GetBookmark() const
{
    if (fCurrent < 0 || fCurrent >= fVisible.size())
        return {};
    return keysOf(fRows[fVisible[fCurrent]]);
}

// Only sets the position: it neither posts an open row nor sends signals, which is left to the
// callers.
bool tLiteDataSet::GotoBookmark(const tBookmark &bookmark)
{
    if (bookmark.isEmpty())
        return false;
    for (int v = 0; v < fVisible.size(); ++v) {
        const tBookmark keys = keysOf(fRows[fVisible[v]]);
        bool same = keys.size() == bookmark.size();
        for (int i = 0; same && i < keys.size(); ++i)
            same = sameValue(keys[i], bookmark[i]);
        if (same) {
            fCurrent = v;
            fEof = false;
            return true;
        }
    }
    return false;
}

bool tLiteDataSet::Locate(const QString &field, const QVariant &value)
{
    const int i = FieldIndex(field);
    if (i < 0)
        return false;
    // Searches the visible rows from the top and stops at the first match. Unlike GotoBookmark(),
    // it moves through MoveTo(), with its signals and hook.
    for (int v = 0; v < fVisible.size(); ++v)
        if (sameValue(fRows[fVisible[v]].value(i), value)) {
            MoveTo(v);
            return true;
        }
    return false;
}

void tLiteDataSet::EnableControls()
{
    // Calls nest, so only the one that brings the count back to zero updates the views. A call
    // without a matching DisableControls() does nothing.
    if (fDisabled > 0 && --fDisabled == 0) {
        emit rowsChanged();
        scrolled();
    }
}
