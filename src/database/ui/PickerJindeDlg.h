#pragma once

#include "HelpDialog.h"
#include "PickerJindeCore.h"

#include <QAbstractTableModel>
#include <QPair>
#include <QSortFilterProxyModel>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeView;
class QToolBar;

// One table of the picker as a grid model: the mark, then the
// compartment, the name, the table item and the resistance, then columns
// the user may show from the header's menu.
class tPickerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString Field;
        QString Caption;
        bool Visible;
    };

    tPickerModel(tPickerTable &table, bool uzavery, QObject *parent = nullptr);
    static QList<Column> Columns(bool uzavery);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The marks changed (one row or many).
    void MarksChanged();
    tPickerTable &Table() { return fTable; }

private:
    tPickerTable &fTable;
    QList<Column> fColumns;
};

// Sorted by compartment, name and table item; the filter row matches any
// shown column.
class tPickerProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFilterText(const QString &text);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString fText;
};

// The rows of a grid grouped by compartment: a node per compartment (in the
// order the sorted rows meet them) with its rows below, for "Strom".
class tPickerGroupModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit tPickerGroupModel(QSortFilterProxyModel *rows, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The row of the sorted, filtered rows behind an index; -1 for a node.
    int RowOf(const QModelIndex &index) const;

private:
    struct Group
    {
        QString Name;
        QList<int> Rows;
    };
    void rebuild();
    QSortFilterProxyModel *fRows;
    QList<Group> fGroups;
};

// The picker of constructions and closures that other fire compartments of
// the project use: the user marks rows, OK returns their local IDs.
class T_VyberKonstrukce : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_VyberKonstrukce(QWidget *parent = nullptr);
    ~T_VyberKonstrukce() override;

    // Prepares the grids from the project's data (without showing them).
    void Prepare(const tProjectConstructions &source);
    // Runs the prepared dialog; on OK both lists take the marked IDs.
    bool RunVyber(QStringList &idsMaterial, QStringList &idsUzavery);
    tPickerJinde *Picker() const { return fPicker.get(); }

    // A click in a grid, as the mouse handling sees it (row of the table).
    void ClickRow(bool uzavery, int tableRow, Qt::KeyboardModifiers modifiers, bool doubleClick);
    // The table row shown at a grid row (after sorting and filtering).
    int TableRow(bool uzavery, int viewRow) const;
    // The table row behind an index of a grid (flat or grouped); -1 for a
    // compartment node.
    int TableRowOf(bool uzavery, const QModelIndex &index) const;
    // Groups both grids by compartment, or shows them flat again.
    void SetStrom(bool on);
    bool Strom() const { return fStrom; }

    QTreeView *grMaterial, *grUzavery;
    QLineEdit *edFiltrMaterial, *edFiltrUzavery;
    QLabel *lbNavMaterial, *lbNavUzavery, *lbHint;
    QWidget *pnMaterial, *pnUzavery;
    QSplitter *spSplitter;
    QToolBar *barVyber;
    QAction *acVyberK, *acOdeberK, *acVyberDverePU, *acOdeberDverePU, *acStrom, *acOK, *acStorno;
    QPushButton *btOK, *btStorno;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeGrid(bool uzavery, QTreeView *&view, QLineEdit *&filter, QLabel *&nav);
    void markFocused(bool uzavery, bool mark);
    void refresh();
    void saveLayouts();

    std::unique_ptr<tPickerJinde> fPicker;
    std::unique_ptr<tPickerModel> fModelMaterial, fModelUzavery;
    tPickerProxy *fProxyMaterial, *fProxyUzavery;
    tPickerGroupModel *fGroupMaterial = nullptr, *fGroupUzavery = nullptr;
    bool fStrom = false;
    // The row a plain click last chose (closures?, table row; -1: none).
    QPair<bool, int> fClicked{false, -1};
};

// Runs the picker; true on OK with the lists filled.
bool RunVyberKonstrukce(const QString &caption, const tProjectConstructions &source, QStringList &idsUzavery,
                        QStringList &idsMaterial, QWidget *parent = nullptr);
