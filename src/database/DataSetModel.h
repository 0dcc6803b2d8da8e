#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>

class tLiteDataSet;

// A table model over the visible rows of a dataset, for the grids of the
// database windows. Editing a cell edits and posts that row.
class tDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit tDataSetModel(tLiteDataSet *dataSet, QObject *parent = nullptr);

    // The column captions shown in the header; a field without one shows its name.
    void SetCaption(const QString &field, const QString &caption) { fCaptions.insert(field, caption); }
    // Fields that are never edited through the model.
    void SetReadOnly(const QString &field) { fReadOnly.insert(field.toLower()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The error text of the last edit that could not be saved.
    QString LastError() const { return fLastError; }

private:
    QPointer<tLiteDataSet> fDataSet;
    QHash<QString, QString> fCaptions;
    QSet<QString> fReadOnly;
    QString fLastError;
};
