#pragma once

#include "PickerJindeCore.h"

#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableView;
class QTimer;
class QToolBar;
class tKonstrukceTable;

// The rows a grid shows: a compartment's rows (or all), matched against the
// grid's filter row with the wildcards "*" and "?".
class TKonstrukceProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Empty shows every row.
    void SetPU(const QString &pu);
    QString PU() const { return fPU; }
    void SetText(const QString &text);
    // A caption of more words takes two lines.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString fPU, fText;
    bool fAll = true;
};

// The compartment columns pick from the project's compartments (the sample
// compartment "- vzor -" first); the cell keeps the compartment's GUID.
class TUsekDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TUsekDelegate(std::function<QList<tUsekInfo>()> useky, QObject *parent) : QStyledItemDelegate(parent), fUseky(std::move(useky)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QList<tUsekInfo>()> fUseky;
};

// One grid of constructions or closures with its navigator: the standard
// buttons, the custom buttons of the page and "[RecordIndex] z [RecordCount]".
class TKonstrukceGrid : public QWidget
{
    Q_OBJECT
public:
    TKonstrukceGrid(tKonstrukceTable &table, const QString &name, const QStringList &shownFields,
                    QWidget *parent = nullptr);

    tKonstrukceTable &Table() { return fTable; }
    TKonstrukceProxy *Proxy() { return fProxy; }
    // A custom navigator button; its number follows the standard ones.
    QAction *AddCustom(int number, const QString &hint, const QString &text);
    // The table row of the focused record, -1 when none.
    int CurrentRow() const;
    // The table rows the proxy shows, in table order.
    QList<int> ShownRows() const;
    // The columns' order, widths and visibility as the settings keep them.
    QByteArray SaveLayout() const;
    // Restores what SaveLayout gave; an empty or unreadable layout is
    // ignored (false). A restored grid keeps its widths: the columns are
    // no longer fitted to their values.
    bool LoadLayout(const QByteArray &layout);

    QTableView *View;
    QLineEdit *Filtr;
    QLabel *Info;
    QToolBar *Nav;
    // The compartment columns pick from these compartments.
    void SetUseky(std::function<QList<tUsekInfo>()> useky);
    // A cell was double-clicked (table row); a value was edited in the grid.
    std::function<void(int row)> onDoubleClick;
    std::function<void()> onEdited;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateInfo();
    void deleteSelected();
    void fitColumns(bool grow);
    void fitVerdict();

    tKonstrukceTable &fTable;
    TKonstrukceProxy *fProxy;
    QToolBar *fCustom = nullptr;
    QTimer *fFit = nullptr;
    bool fFitting = true;
};

// The constructions grid above the closures grid with a splitter between.
class TStrankaKonstrukce : public QWidget
{
    Q_OBJECT
public:
    // projekt: the page "Konstrukce" of the project window (all rows, two
    // custom buttons); otherwise the compartment's page of a calculation
    // window (four custom buttons).
    TStrankaKonstrukce(tKonstrukceTable &material, tKonstrukceTable &uzavery, bool projekt,
                       QWidget *parent = nullptr);

    TKonstrukceGrid *grMaterial, *grUzavery;
    QSplitter *spKonstrukce;
    // The custom buttons, by grid (0 constructions, 1 closures) and number.
    QAction *Tlacitko(int grid, int number) const;
    // Both grids' layouts in the program's settings, under "Material" and
    // "Uzavery" followed by the suffix.
    void LoadLayouts(const QString &suffix);
    void SaveLayouts(const QString &suffix) const;

private:
    QAction *fTlacitka[2][4] = {};
};
