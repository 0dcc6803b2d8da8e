#include "PageSetupDialog.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

QPageLayout PageLayoutOf(const PageSetup &page)
{
    // Qt's page size is the portrait one; the orientation turns it.
    const double w = qMin(page.widthMm, page.heightMm);
    const double h = qMax(page.widthMm, page.heightMm);
    const QPageSize size(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.leftMm, page.topMm, page.rightMm, page.bottomMm), QPageLayout::Millimeter);
}

void ApplyPageLayout(const QPageLayout &layout, PageSetup &page)
{
    // The page renderer lays out width by height as given: a landscape
    // page is the wider one.
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    page.widthMm = size.width();
    page.heightMm = size.height();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.leftMm = m.left();
    page.topMm = m.top();
    page.rightMm = m.right();
    page.bottomMm = m.bottom();
}

bool EditPageSetup(PageSetup &page, QWidget *parent)
{
    QPrinter printer;
    printer.setPageLayout(PageLayoutOf(page));
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyPageLayout(printer.pageLayout(), page);
    return true;
}
