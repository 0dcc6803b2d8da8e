/*
 * Drives the print preview form over documents that are really laid out, and checks that its page
 * buttons, label, scroll bar and zoom controls agree with each other and with the page view. It
 * also prints through the form to PDF files and reads the footers back with pdftotext. All tests
 * but the last build a job, create a form and pass the job's layout to prepare before they use the
 * controls. The form is given a pointer to that layout, so the job is created first and outlives
 * it. The last test lets ShowPreview open the form modally and answers it from a callback.
 */
#include "ModalStep.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "RichPrintPreview.h"
#include "TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: paged is constructed from doc, so doc must be declared, and
// thereby built, before it.
struct Job
{
    RichDocument doc;
    PagedDocument paged{doc};
};

// The three-page report of the fixtures, or a one-line document.
std::unique_ptr<Job> makeJob(bool threePages)
{
    auto job = std::make_unique<Job>();
    if (threePages) {
        NativeFormat::Load(job->doc, readFileBytes(testDataPath(QStringLiteral("richtext/report-3-pages.vrt"))));
    } else {
        job->doc.page = ReportPageSetup();
        QTextCursor c(job->doc.body());
        job->doc.insertText(c, QStringLiteral("Jediná strana"), 0);
    }
    // Layout comes after the content and page setup are in place, because the tests hand paged to
    // the form without laying it out again.
    job->paged.layout();
    return job;
}

// The enabled states of the four page buttons as one value, so that a single comparison checks
// them all.
struct Buttons
{
    bool first, previous, next, last;
    bool operator==(const Buttons &) const = default;
};

Buttons buttonsOf(const TRichPreviewForm &f)
{
    return {f.sbFirst->isEnabled(), f.sbPrevious->isEnabled(), f.sbNext->isEnabled(), f.sbLast->isEnabled()};
}

// The final "-" sends the text to standard output instead of a file. Form feeds divide the pages
// in it, and PrintRangesPrintTheirPages relies on them to split the result.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(RichPrintPreview, OnePageJobOpensWithThePageButtonsDisabled)
{
    auto job = makeJob(false);
    TRichPreviewForm form;
    form.prepare(QStringLiteral("Protokol"), &job->paged);
    EXPECT_EQ(form.windowTitle(), u"Zobrazení před tiskem");
    EXPECT_EQ(form.lbPage->text(), u"Stránka 1 z 1");
    EXPECT_EQ(buttonsOf(form), (Buttons{false, false, false, false}));
    EXPECT_TRUE(form.sbFullPage->isChecked());
    EXPECT_EQ(form.rvpp->zoomMode(), PageView::ZoomMode::FullPage);
}

TEST(RichPrintPreview, PageMovesKeepLabelButtonsAndScrollBarInStep)
{
    auto job = makeJob(true);
    TRichPreviewForm form;
    form.resize(900, 700);
    form.show();
    form.prepare(QStringLiteral("Zpráva"), &job->paged);
    EXPECT_EQ(form.SBP->minimum(), 1);
    EXPECT_EQ(form.SBP->maximum(), 3);

    struct Step
    {
        // A pointer to member lets the table name a button without having a form; the loop applies
        // it to the form under test.
        QToolButton *TRichPreviewForm::*button;
        int page;
        Buttons buttons;
    };
    // The steps depend on their order, as each starts where the previous one ended: 1, 2, 3, 2, 1.
    // The middle page enables all four buttons, and either end disables the two that would lead
    // beyond it.
    const Step steps[] = {
        {&TRichPreviewForm::sbNext, 2, {true, true, true, true}},
        {&TRichPreviewForm::sbLast, 3, {true, true, false, false}},
        {&TRichPreviewForm::sbPrevious, 2, {true, true, true, true}},
        {&TRichPreviewForm::sbFirst, 1, {false, false, true, true}},
    };
    for (const Step &s : steps) {
        (form.*s.button)->click();
        SCOPED_TRACE(s.page);
        EXPECT_EQ(form.Page, s.page);
        EXPECT_EQ(form.lbPage->text(), QStringLiteral("Stránka %1 z 3").arg(s.page));
        EXPECT_EQ(buttonsOf(form), s.buttons);
        EXPECT_EQ(form.SBP->value(), s.page);
    }
    // Now the other way round: the scroll bar leads and the page follows from 1 to 3. Its value is
    // the page number itself, counted from 1.
    form.SBP->setValue(3);
    EXPECT_EQ(form.Page, 3);
    EXPECT_EQ(form.lbPage->text(), u"Stránka 3 z 3");
}

TEST(RichPrintPreview, DraggingTheTrackBarPressesThePercentButton)
{
    auto job = makeJob(true);
    TRichPreviewForm form;
    form.resize(900, 700);
    form.show();
    form.prepare(QStringLiteral("Zpráva"), &job->paged);
    form.tbZoom->setValue(150);
    EXPECT_TRUE(form.sbZoomPercent->isChecked());
    EXPECT_FALSE(form.sbFullPage->isChecked());
    EXPECT_EQ(form.rvpp->zoomMode(), PageView::ZoomMode::Percent);
    EXPECT_EQ(form.rvpp->zoomPercent(), 150);
    // The 100 % button sets the zoom and the track bar follows.
    form.sbZoom100->click();
    EXPECT_EQ(form.rvpp->zoomPercent(), 100);
    EXPECT_EQ(form.tbZoom->value(), 100);
    EXPECT_TRUE(form.sbZoom100->isChecked());
    // Page width: the track bar shows what the view chose.
    form.sbPageWidth->click();
    EXPECT_EQ(form.rvpp->zoomMode(), PageView::ZoomMode::PageWidth);
    // The view works out the percentage from the page width, and the result may lie outside the
    // track bar's range of 25 to 250. A view at 300 % would show as 250 here.
    EXPECT_EQ(form.tbZoom->value(), qBound(25, form.rvpp->zoomPercent(), 250));
    EXPECT_TRUE(form.sbPageWidth->isChecked());
}

TEST(RichPrintPreview, PrintRangesPrintTheirPages)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "run scripts/setup";
    auto job = makeJob(true);
    TRichPreviewForm form;
    form.resize(900, 700);
    form.show();
    form.prepare(QStringLiteral("Zpráva"), &job->paged);
    form.sbNext->click(); // page 2 shown

    {
        QPrinter printer;
        QPrintDialog dialog(&printer, &form);
        form.setUpPrintDialog(dialog);
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.maxPage(), 3);
        // The dialog is offered the whole job, 1 to 3, although page 2 is the one shown.
        EXPECT_EQ(printer.fromPage(), 1);
        EXPECT_EQ(printer.toPage(), 3);
    }
    struct Case
    {
        QPrinter::PrintRange range;
        int from, to;
        QStringList pages;  // the footers printed, in order
    };
    // The from and to values are used only by the PageRange case; the zeros elsewhere are never
    // passed to the printer. The last two cases expect page 2 because of the click on sbNext
    // above.
    const Case cases[] = {
        {QPrinter::AllPages, 0, 0, {"str. 1 z 3", "str. 2 z 3", "str. 3 z 3"}},
        {QPrinter::PageRange, 2, 3, {"str. 2 z 3", "str. 3 z 3"}},
        // The selection prints exactly the page shown.
        {QPrinter::Selection, 0, 0, {"str. 2 z 3"}},
        {QPrinter::CurrentPage, 0, 0, {"str. 2 z 3"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets a file of its own, so it cannot read the output of an earlier one. The
        // trace was taken before the increment: trace 0 belongs to tisk1.pdf.
        const QString path = dir.filePath(QStringLiteral("tisk%1.pdf").arg(++n));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(c.range);
        if (c.range == QPrinter::PageRange)
            printer.setFromTo(c.from, c.to);
        ASSERT_TRUE(form.printJob(printer));
        // pdftotext also ends the last page with a form feed, and skipping empty parts drops the
        // empty piece behind it.
        const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
        QStringList footers;
        for (const QString &page : pages) {
            const int at = int(page.indexOf(u"str. "));
            // A footer such as "str. 2 z 3" is exactly 10 characters long, which holds while both
            // numbers have one digit. A page without a footer adds nothing and so shows up as a
            // mismatch with the expected list.
            if (at >= 0)
                footers << page.mid(at, 10);
        }
        EXPECT_EQ(footers, c.pages);
    }
}

TEST(RichPrintPreview, ShowPreviewReturnsFalseForHotovoAndFreesItself)
{
    auto job = makeJob(true);
    const int before = int(QApplication::topLevelWidgets().size());
    bool sawTitle = false;
    // The answer is arranged before ShowPreview is called, because the modal form holds that call
    // until it is closed.
    AnswerModal<TRichPreviewForm>([&](TRichPreviewForm *form) {
        sawTitle = form->PrintTitle == u"Požární zpráva ze souboru \"Byt.vdn\"";
        EXPECT_EQ(form->lbPage->text(), u"Stránka 1 z 3");
        form->sbDone->click();
    });
    EXPECT_FALSE(TRichPreviewForm::ShowPreview(QStringLiteral("Požární zpráva ze souboru \"Byt.vdn\""), &job->paged));
    EXPECT_TRUE(sawTitle);
    // Qt holds back deleteLater until control returns to an event loop, and none runs here.
    // Sending the deferred deletions by hand frees the form before the widgets are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}
