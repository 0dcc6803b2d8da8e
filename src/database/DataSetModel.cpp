/*
 * Presents a dataset as a Qt table, reading cells straight from it and turning a cell edit into a
 * posted row. The dataset is held by a QPointer, so once it is destroyed the model reports no rows
 * and no columns. A rowsChanged signal resets the whole model.
 */
#include "DataSetModel.h"

#include "DisplayDates.h"
#include "Errors.h"
#include "LiteDataSet.h"

#include <QSet>

tDataSetModel::tDataSetModel(tLiteDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), fDataSet(dataSet)
{
    // While the dataset has its controls disabled no reset happens, so a run of changes does not
    // make the views reload again and again.
    connect(dataSet, &tLiteDataSet::rowsChanged, this, [this] {
        if (!fDataSet || !fDataSet->ControlsDisabled()) {
            beginResetModel();
            endResetModel();
        }
    });
}

int tDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !fDataSet ? 0 : fDataSet->RecordCount();
}

int tDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !fDataSet ? 0 : int(fDataSet->FieldNames().size());
}

QVariant tDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!fDataSet || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = fDataSet->Value(index.row(), index.column());
    // Dates are reformatted for display alone; an editor gets the stored value, which setData
    // writes back.
    return role == Qt::DisplayRole ? CzechDateDisplay(v) : v;
}

QVariant tDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !fDataSet)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString field = fDataSet->FieldNames().value(section);
    return fCaptions.value(field, field);
}

Qt::ItemFlags tDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A dataset without an update table is read-only as a whole. Field names are lowered because
    // SetReadOnly stores them so.
    if (fDataSet && index.isValid() && !fDataSet->UpdateTable().isEmpty()
        && !fReadOnly.contains(fDataSet->FieldNames().value(index.column()).toLower()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool tDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!fDataSet || !index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    fLastError.clear();
    try {
        fDataSet->MoveTo(index.row());
        fDataSet->Edit();
        fDataSet->SetValue(fDataSet->FieldNames().value(index.column()), value);
        fDataSet->Post();
    } catch (const Exception &e) {
        // Cancel ends the edit that the failed step left open; the text then waits in LastError.
        fDataSet->Cancel();
        fLastError = e.message();
        return false;
    }
    return true;
}
