#pragma once

#include <QDialog>
#include <QList>

class PageView;
class PagedDocument;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPrinter;
class QPrintDialog;
class QScrollBar;
class QSlider;
class QToolButton;

// "Zobrazení před tiskem": a formatted print job page by page, with zoom,
// page moves and printing of all pages, a range or the page shown.
class TRichPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRichPreviewForm(QWidget *parent = nullptr);

    // Shows the job modally (the window frees itself when closed). True only
    // for the OK result; "Hotovo" and the window frame give false. The job
    // stays the caller's.
    static bool ShowPreview(const QString &iTitle, PagedDocument *iPrinter, QWidget *parent = nullptr);

    // What ShowPreview does before showing: keeps title and job, moves to
    // the first page, sets the page ranges and the full-page zoom.
    void prepare(const QString &title, PagedDocument *job);

    // Prints as the print dialog was confirmed: all pages, the pages from
    // fromPage to toPage, or (selection or current page) the page shown.
    // False when the printer could not be painted on.
    bool printJob(QPrinter &printer);
    // The print dialog's page limits as the job sets them.
    void setUpPrintDialog(QPrintDialog &dialog) const;

    int Page = 1;                   // the page shown, from 1
    QString PrintTitle;
    PagedDocument *MyPrinter = nullptr;

    PageView *rvpp = nullptr;
    QScrollBar *SBP = nullptr;
    QSlider *tbZoom = nullptr;
    QLabel *lbPage = nullptr;
    QToolButton *sbPrint = nullptr;
    QToolButton *sbFirst = nullptr;
    QToolButton *sbPrevious = nullptr;
    QToolButton *sbNext = nullptr;
    QToolButton *sbLast = nullptr;
    QToolButton *sbZoom100 = nullptr;
    QToolButton *sbFullPage = nullptr;
    QToolButton *sbPageWidth = nullptr;
    QToolButton *sbZoomPercent = nullptr;
    QToolButton *sbDone = nullptr;

private:
    void updatePageState();
    void applyZoom(QAbstractButton *button);
    void print();

    bool inRezoom = false;
    QButtonGroup *m_zoomGroup = nullptr;
};
