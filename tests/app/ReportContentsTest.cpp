// The table of contents of the complete report as the user meets it on the
// page "Kompletní PBŘ": its page numbers are the numbers the footers print,
// counted from "Číslovat od strany", which the project keeps; "Generovat
// výstup z šablony" generates the report anew wherever the user stands.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "ItemList.h"
#include "MainWindow.h"
#include "PagedDocument.h"
#include "ProjectWindow.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "T_PreviewForm.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTextDocument>

namespace {

struct Entry
{
    QString title;
    int page = 0;
};

class ReportContents : public ProgramTest
{
protected:
    T_MainVyp *openFixture()
    {
        m_file = copyFixture(QStringLiteral("vdcalc/projekt.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                             QStringLiteral("projekt.vdn"));
        return m_file.isEmpty() ? nullptr : openProject(m_file);
    }

    static T_PreviewForm *reportWindow(T_MainVyp *w)
    {
        return w ? w->tsZprava->findChild<T_PreviewForm *>() : nullptr;
    }

    // The body's top-level paragraphs as the reader sees them (labels by
    // their captions), each with its position.
    struct Paragraph
    {
        QString text;
        int position = 0;
    };
    static QList<Paragraph> paragraphs(T_PreviewForm *form)
    {
        QList<Paragraph> result;
        const ItemList body(form->Document(), RichPart::Body);
        for (int i = 0; i < body.count(); ++i) {
            if (result.isEmpty() || body.item(i).startsParagraph || body.kind(i) == ItemKind::Table)
                result << Paragraph{QString(), body.item(i).start};
            result.last().text += body.text(i);
        }
        return result;
    }

    // The entries of the contents: the first run of paragraphs
    // "title<TAB>number", and the index of the paragraph after it.
    static QList<Entry> contents(T_PreviewForm *form, int *after = nullptr)
    {
        static const QRegularExpression entry(QStringLiteral("^(.+)\t(\\d+)$"));
        QList<Entry> entries;
        const QList<Paragraph> all = paragraphs(form);
        for (int k = 0; k < all.size(); ++k) {
            const auto m = entry.match(all[k].text);
            if (m.hasMatch()) {
                entries << Entry{m.captured(1).simplified(), m.captured(2).toInt()};
                if (after)
                    *after = k + 1;
            } else if (!entries.isEmpty()) {
                break;
            }
        }
        return entries;
    }

    // The footer of page Page as the report window paints it.
    static QString footerOf(T_PreviewForm *form, int page)
    {
        PagedDocument &paged = form->Paged();
        QImage image(paged.pageSize().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        paged.paintPage(painter, page);
        painter.end();
        const ItemList footer(form->Document(), RichPart::Footer);
        QString text;
        for (int i = 0; i < footer.count(); ++i)
            text += footer.text(i);
        return text.simplified();
    }

    // Every entry's number is the number in the footer of its heading's
    // page.
    static void expectContentsMatchFooters(T_PreviewForm *form)
    {
        int after = 0;
        const QList<Entry> entries = contents(form, &after);
        ASSERT_GE(entries.size(), 5) << "no contents in the report";
        const QList<Paragraph> all = paragraphs(form);
        int checked = 0;
        // Headings follow in the order of their entries; a title can repeat
        // (a compartment in two chapters).
        int from = after;
        for (const Entry &e : entries) {
            int page = 0;
            for (int k = from; k < all.size() && page == 0; ++k)
                if (all[k].text.simplified() == e.title) {
                    page = form->Paged().pageOfPosition(all[k].position);
                    from = k + 1;
                }
            if (page == 0)
                continue; // the contents' own heading stands before its entries
            ++checked;
            const QString footer = footerOf(form, page);
            EXPECT_TRUE(footer.startsWith(QStringLiteral("Strana %1 z").arg(e.page)))
                << e.title.toStdString() << ": the contents say " << e.page << ", its page's footer \""
                << footer.toStdString() << '"';
        }
        EXPECT_GE(checked, entries.size() - 1) << "headings of the entries not found";
    }

    QString m_file;
};

} // namespace

TEST_F(ReportContents, NumbersAreTheFootersPagesFromTheChosenFirstPageAndTheChoiceIsKept)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    expectContentsMatchFooters(form);
    const int plain = contents(form).first().page;

    // "Číslovat od strany" 3: the contents change at once...
    typeInto(form->edStartPage, QStringLiteral("3"));
    ASSERT_EQ(form->edStartPage->value(), 3);
    EXPECT_TRUE(w->rZmena()) << "the project keeps the first page number: a change to save";
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);
    // ...and stay so when the report is generated again.
    trigger(QStringLiteral("acsbRPT"));
    generateReport(w);
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);

    // The first page number is the project's: saved, closed and opened
    // again, the report counts from it.
    saveProject();
    w = reopenProject(m_file);
    ASSERT_NE(w, nullptr);
    form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    generateReport(w);
    EXPECT_EQ(form->edStartPage->value(), 3);
    EXPECT_EQ(contents(form).first().page, plain + 2);
    expectContentsMatchFooters(form);
}

TEST_F(ReportContents, GenerateOnTheReportPageReplacesTheReportShown)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    const QString generated = generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    // The user writes into the report; showing the page again keeps that.
    typeKeys(form->Editor, QStringLiteral("Poznamka zpracovatele"));
    ASSERT_TRUE(form->Editor->toPlainText().contains(QStringLiteral("Poznamka zpracovatele")));
    // "Generovat výstup z šablony" on the report page: a report anew.
    trigger(QStringLiteral("acsbRPT"));
    EXPECT_TRUE(waitFor([&] { return !form->Editor->toPlainText().contains(QStringLiteral("Poznamka zpracovatele")); }))
        << "the command left the report as it was";
    EXPECT_EQ(generateReport(w), generated);
    EXPECT_EQ(w->pcMain->currentIndex(), int(T_MainVyp::kZprava));
}

// The status bar's second panel tells how long the run took, in seconds
// with decimals, until the user moves on to another control.
TEST_F(ReportContents, TheStatusBarSaysHowLongTheReportTook)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    const QRegularExpression sekundy(QStringLiteral("^\\d+,\\d\\d s$"));
    generateReport(w);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
    // "Generovat výstup z šablony" ends in the report, which takes the focus.
    mainWindow()->StatusPanel1->clear();
    trigger(QStringLiteral("acsbRPT"));
    EXPECT_TRUE(waitFor([&] { return sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch(); }))
        << mainWindow()->StatusPanel1->text().toStdString();
    QTest::qWait(100);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
}

// On a desktop the program's window is active again only some time after
// the busy window of the run has gone, and only then does the report take
// the focus it was given: the duration stays for that move.
TEST_F(ReportContents, TheDurationStaysWhenTheWindowIsActivatedAfterTheRun)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    // Another window is active while the run ends, as the busy window is.
    QWidget jine;
    auto *pole = new QLineEdit(&jine);
    pole->setObjectName(QStringLiteral("Pole"));
    jine.show();
    jine.activateWindow();
    ASSERT_TRUE(waitFor([&] { return jine.isActiveWindow(); }));
    pole->setFocus();
    mainWindow()->StatusPanel1->clear();
    trigger(QStringLiteral("acsbRPT"));
    const QRegularExpression sekundy(QStringLiteral("^\\d+,\\d\\d s$"));
    ASSERT_TRUE(waitFor([&] { return sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch(); }))
        << mainWindow()->StatusPanel1->text().toStdString();
    jine.hide();
    mainWindow()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return mainWindow()->isActiveWindow(); }));
    QTest::qWait(100);
    EXPECT_TRUE(sekundy.match(mainWindow()->StatusPanel1->text()).hasMatch())
        << mainWindow()->StatusPanel1->text().toStdString();
}

TEST_F(ReportContents, EveryCommandOfTheReportWindowIsInSightAtTheProjectWindowsFirstSize)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    generateReport(w);
    T_PreviewForm *form = reportWindow(w);
    ASSERT_NE(form, nullptr);
    const QList<QToolBar *> bars = w->tsZprava->findChildren<QToolBar *>();
    ASSERT_GE(bars.size(), 2);
    for (QToolBar *bar : bars)
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget *shown = bar->widgetForAction(a);
            EXPECT_TRUE(shown && shown->isVisible())
                << bar->objectName().toStdString() << ": \"" << a->text().toStdString()
                << "\" is behind the overflow arrow at " << w->width() << " pixels";
        }
}
