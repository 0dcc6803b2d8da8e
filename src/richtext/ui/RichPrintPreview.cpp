/*
 * Shows a document's pages in a dialog with page buttons, a zoom slider and a page scroll bar
 * around a PageView, and prints them. The view holds the current page and zoom: the controls send
 * it requests and are brought up to date from its signals, with Page as the form's copy of the
 * page number. As both directions meet in the same controls, inRezoom and the comparison with Page
 * keep an update from being taken for a new request. prepare has to fill the form before it is
 * shown; print asks for the printer and range, and printJob then paints.
 */
#include "RichPrintPreview.h"

#include "PageView.h"
#include "PagedDocument.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hints come as "short|long": the short one is the tool tip.
QToolButton *speedButton(QWidget *parent, const QString &caption, const QString &hint,
                         QStyle::StandardPixmap icon = QStyle::StandardPixmap(-1))
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setText(caption);
    const QString shortHint = hint.section(u'|', 0, 0);
    b->setToolTip(shortHint);
    // "100 %|Zobrazit 100 % velikost" gives the tool tip "100 %" and the rest as status tip; a
    // hint without a bar serves as both.
    b->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : shortHint);
    // The default icon of -1 stands for none, and such a button shows its caption.
    if (int(icon) >= 0) {
        // The caption decides the style, so a change of these two captions where the buttons are
        // made must be repeated here, or they lose their text.
        b->setIcon(parent->style()->standardIcon(icon));
        // Page moves show their pictures only, their names as tool tips.
        b->setToolButtonStyle(caption == u"Hotovo" || caption == u"Vytisknout" ? Qt::ToolButtonTextBesideIcon
                                                                              : Qt::ToolButtonIconOnly);
    }
    return b;
}

} // namespace

TRichPreviewForm::TRichPreviewForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zobrazení před tiskem"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);

    sbPrint = speedButton(this, QStringLiteral("Vytisknout"), QStringLiteral("Vytisknout"), QStyle::SP_DialogSaveButton);
    sbFirst = speedButton(this, QStringLiteral("Na začátek"), QStringLiteral("Na začátek"), QStyle::SP_MediaSkipBackward);
    sbPrevious = speedButton(this, QStringLiteral("Předchozí strana"), QStringLiteral("Předchozí strana"), QStyle::SP_MediaSeekBackward);
    sbNext = speedButton(this, QStringLiteral("Další strana"), QStringLiteral("Další strana"), QStyle::SP_MediaSeekForward);
    sbLast = speedButton(this, QStringLiteral("Na konec"), QStringLiteral("Na konec"), QStyle::SP_MediaSkipForward);
    sbZoom100 = speedButton(this, QStringLiteral("100 %"), QStringLiteral("100 %|Zobrazit 100 % velikost"));
    sbFullPage = speedButton(this, QStringLiteral("Celá stránka"), QStringLiteral("Celá stránka|Zobrazit celou stránku"));
    sbPageWidth = speedButton(this, QStringLiteral("Celá šířka"), QStringLiteral("Celá šířka|Zobrazit na celou šířku"));
    sbZoomPercent = speedButton(this, QStringLiteral("Zobrazit %"), QStringLiteral("Zobrazit %|Zobrazit  % velikost"));
    sbDone = speedButton(this, QStringLiteral("Hotovo"), QStringLiteral("Hotovo"), QStyle::SP_DialogCloseButton);
    // Without a document there is nowhere to go; updatePageState enables them once the page and
    // count are known.
    for (QToolButton *b : {sbFirst, sbPrevious, sbNext, sbLast})
        b->setEnabled(false);

    m_zoomGroup = new QButtonGroup(this);
    m_zoomGroup->setExclusive(true);
    for (QToolButton *b : {sbZoom100, sbFullPage, sbPageWidth, sbZoomPercent}) {
        b->setCheckable(true);
        m_zoomGroup->addButton(b);
    }
    sbFullPage->setChecked(true);

    tbZoom = new QSlider(Qt::Horizontal, this);
    tbZoom->setRange(25, 250);
    tbZoom->setPageStep(25);
    tbZoom->setSingleStep(25);
    tbZoom->setTickInterval(25);
    tbZoom->setTickPosition(QSlider::TicksBelow);
    tbZoom->setValue(100);
    tbZoom->setToolTip(QStringLiteral("Velikost"));
    tbZoom->setStatusTip(QStringLiteral("Pro manipulaci s velikostí zobrazení"));
    tbZoom->setMinimumWidth(160);

    lbPage = new QLabel(this);
    // Room for three-digit numbers is reserved at once, so the bar does not shift as the page
    // number grows.
    lbPage->setMinimumWidth(lbPage->fontMetrics().horizontalAdvance(QStringLiteral("Stránka 888 z 888")));
    lbPage->setToolTip(QStringLiteral("Aktuální stránka"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(sbPrint);
    bar->addSpacing(12);
    for (QToolButton *b : {sbFirst, sbPrevious, sbNext, sbLast})
        bar->addWidget(b);
    bar->addSpacing(12);
    for (QToolButton *b : {sbZoom100, sbFullPage, sbPageWidth, sbZoomPercent})
        bar->addWidget(b);
    // The marks under the track bar: 100 % lies a third of the way along.
    auto *zoomBox = new QVBoxLayout;
    zoomBox->setSpacing(0);
    zoomBox->addWidget(tbZoom);
    auto *marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("25%"), this));
    // The stretches of 1 and 2 match the slider's scale: from 25 to 100 are 75 units, from 100 to
    // 250 are 150.
    marks->addStretch(1);
    marks->addWidget(new QLabel(QStringLiteral("100%"), this));
    marks->addStretch(2);
    marks->addWidget(new QLabel(QStringLiteral("250%"), this));
    zoomBox->addLayout(marks);
    bar->addLayout(zoomBox);
    bar->addSpacing(12);
    bar->addWidget(lbPage);
    bar->addStretch(1);
    bar->addWidget(sbDone);

    rvpp = new PageView(this);
    SBP = new QScrollBar(Qt::Vertical, this);
    SBP->setToolTip(QStringLiteral("Pohyb po stránkách"));
    SBP->setRange(1, 1);
    SBP->setPageStep(1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(rvpp, 1);
    middle->addWidget(SBP);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(middle, 1);

    connect(sbFirst, &QToolButton::clicked, this, [this] { rvpp->setCurrentPage(1); });
    // Page may be stepped past either end here, as setCurrentPage limits it to the existing pages.
    connect(sbPrevious, &QToolButton::clicked, this, [this] { rvpp->setCurrentPage(Page - 1); });
    connect(sbNext, &QToolButton::clicked, this, [this] { rvpp->setCurrentPage(Page + 1); });
    connect(sbLast, &QToolButton::clicked, this, [this] { rvpp->setCurrentPage(rvpp->pageCount()); });
    connect(rvpp, &PageView::currentPageChanged, this, [this] { updatePageState(); });
    connect(SBP, &QScrollBar::valueChanged, this, [this](int value) {
        // A value equal to Page asks for nothing new; passing it on would scroll the view back to
        // the top of the page being read.
        if (value > 0 && value != Page)
            rvpp->setCurrentPage(value);
    });
    connect(m_zoomGroup, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) { applyZoom(b); });
    connect(tbZoom, &QSlider::valueChanged, this, [this] {
        // While inRezoom is set the slider is following the view, and before the form is shown its
        // value is being set up; neither is a request by the user.
        if (inRezoom || !isVisible())
            return;
        // Checking a button from code does not emit buttonClicked, so the zoom has to be applied
        // by a call of its own.
        sbZoomPercent->setChecked(true);
        applyZoom(sbZoomPercent);
    });
    connect(rvpp, &PageView::zoomChanged, this, [this](int percent) {
        // The track bar follows what the view shows, without moving it again.
        const bool was = inRezoom;
        // The signal can arrive in the middle of applyZoom, which has set the flag already.
        // Putting back the earlier value rather than false keeps that guard up until applyZoom is
        // done.
        inRezoom = true;
        tbZoom->setValue(qBound(25, percent, 250));
        inRezoom = was;
    });
    connect(sbPrint, &QToolButton::clicked, this, [this] { print(); });
    connect(sbDone, &QToolButton::clicked, this, [this] { reject(); });
}

bool TRichPreviewForm::ShowPreview(const QString &iTitle, PagedDocument *iPrinter, QWidget *parent)
{
    auto *form = new TRichPreviewForm(parent);
    // With this attribute exec deletes the form when it returns, so the form must not be used
    // after that. The document has to live until then, as the form keeps a plain pointer to it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->prepare(iTitle, iPrinter);
    form->setWindowState(Qt::WindowMaximized);
    return form->exec() == QDialog::Accepted;
}

void TRichPreviewForm::prepare(const QString &title, PagedDocument *job)
{
    PrintTitle = title;
    MyPrinter = job;
    rvpp->setDocument(job);
    rvpp->setCurrentPage(1);
    // The range must be set before updatePageState puts the page into the bar, which would
    // otherwise limit it to the old range. A document without pages keeps the range 1 to 1.
    SBP->setRange(1, qMax(1, rvpp->pageCount()));
    sbFullPage->setChecked(true);
    // The view may not have its final size yet; in the full page mode it fits the page again when
    // it is resized on showing.
    applyZoom(sbFullPage);
    updatePageState();
}

void TRichPreviewForm::updatePageState()
{
    Page = rvpp->currentPage();
    const int count = rvpp->pageCount();
    // Blocked so that showing the page does not come back through valueChanged as a request to go
    // there.
    SBP->blockSignals(true);
    SBP->setValue(Page);
    SBP->blockSignals(false);
    // On page 1 of 1 all four buttons are off; on page 1 of 3 the two forward ones are on.
    sbFirst->setEnabled(Page > 1);
    sbPrevious->setEnabled(Page > 1);
    sbLast->setEnabled(Page < count);
    sbNext->setEnabled(Page < count);
    lbPage->setText(QStringLiteral("Stránka %1 z %2").arg(Page).arg(count));
}

void TRichPreviewForm::applyZoom(QAbstractButton *button)
{
    // Setting the zoom makes the view report it, which moves the slider; the flag stops that from
    // switching to the percent mode. As the slider follows, a full page shown at 62 % leaves it at
    // 62, and choosing the percent button next keeps that size.
    if (inRezoom)
        return;
    inRezoom = true;
    if (button == sbZoom100)
        rvpp->setZoomPercent(100);
    else if (button == sbFullPage)
        rvpp->setZoomMode(PageView::ZoomMode::FullPage);
    else if (button == sbPageWidth)
        rvpp->setZoomMode(PageView::ZoomMode::PageWidth);
    else if (button == sbZoomPercent)
        rvpp->setZoomPercent(tbZoom->value());
    inRezoom = false;
    updatePageState();
}

void TRichPreviewForm::setUpPrintDialog(QPrintDialog &dialog) const
{
    // At least 1, so that the dialog gets a valid range even for a document without pages.
    const int count = qMax(1, rvpp->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setMinMax(1, count);
    // Fills in the whole document as the range the user starts from.
    dialog.printer()->setFromTo(1, count);
}

bool TRichPreviewForm::printJob(QPrinter &printer)
{
    if (!MyPrinter)
        return false;
    printer.setDocName(PrintTitle);
    // Full page puts the origin at the corner of the paper instead of the printable area, so the
    // printer's margins do not shift the pages.
    printer.setFullPage(true);
    int first = 1, last = MyPrinter->pageCount();
    // The range comes from the user's choice in the dialog: pages 2 to 4 give first = 2 and last =
    // 4, and the whole document keeps the values set above.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        first = printer.fromPage();
        last = printer.toPage();
        break;
    case QPrinter::Selection:
    case QPrinter::CurrentPage:
        // The preview has no selection of its own, so a selection means the page being shown, like
        // the current page.
        first = last = Page;
        break;
    case QPrinter::AllPages:
        break;
    }
    return MyPrinter->paintPages(printer, first, last);
}

void TRichPreviewForm::print()
{
    // The wait cursor covers the setting up of the printer and dialog. Override cursors stack, so
    // each one set needs its own restore, and this one has to go before the dialog opens or the
    // user would choose under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    setUpPrintDialog(dialog);
    QApplication::restoreOverrideCursor();
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printJob(printer);
    QApplication::restoreOverrideCursor();
}
