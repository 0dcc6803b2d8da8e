/*
 * Moves the grid view's current index one row up or down, so the record editor follows the rows as
 * displayed.
 */
#include "RecordEditorGridNav.h"

#include "DbGrid.h"

#include <QAbstractItemModel>
#include <QTableView>

tGridNavigator::tGridNavigator(TDbGrid *grid) : fGrid(grid)
{
}

bool tGridNavigator::IsFirst() const
{
    return !fGrid || fGrid->View()->currentIndex().row() <= 0;
}

bool tGridNavigator::IsLast() const
{
    if (!fGrid || !fGrid->View()->model())
        return true;
    const int row = fGrid->View()->currentIndex().row();
    // With no current row the row is -1, which counts as last here and first in IsFirst.
    return row < 0 || row >= fGrid->View()->model()->rowCount() - 1;
}

void tGridNavigator::Prior()
{
    moveBy(-1);
}

void tGridNavigator::Next()
{
    moveBy(1);
}

void tGridNavigator::moveBy(int by)
{
    if (!fGrid || !fGrid->View()->model())
        return;
    QTableView *view = fGrid->View();
    const QModelIndex current = view->currentIndex();
    const int row = current.row() + by;
    if (row < 0 || row >= view->model()->rowCount())
        return;
    // An invalid current index has column -1; column 0 replaces it so that the target index is
    // valid.
    view->setCurrentIndex(view->model()->index(row, qMax(0, current.column())));
}
