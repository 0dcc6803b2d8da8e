/*
 * Drives the program's help lookup, message boxes, remembered answers, exception guard and info
 * window through real Qt widgets, and compares captions, texts, results and geometry with tables
 * of expected values. A call that opens a modal dialog returns only when the dialog closes, so a
 * test first hands whenModal a callback that reads the dialog and then answers it, and checks the
 * collected values afterwards. Child widgets are found by object name, which makes names such as
 * btn3, lbText and ForAll part of what is tested. Several tests change program-wide state, such as
 * the URL opener, the exception display, the settings file or the hint pause, and put it back or
 * clear it so that the next test starts from a known point.
 */
#include "Dialogs.h"
#include "HelpDialog.h"
#include "HintPause.h"
#include "IniFiles.h"
#include "JustListBox.h"
#include "MdMessageDialog.h"
#include "ShowDialog.h"
#include "ShowInfo.h"
#include "SlotGuard.h"
#include "WidgetTestUtil.h"

#include "Errors.h"
#include "ProgressInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Gives the captions of the dialog's buttons in the order of their object names, with a star after
// the default one, so a whole button row compares as one string list.
QStringList visibleButtons(QDialog *d)
{
    QList<QPushButton *> shown;
    // isHidden() asks about the button's own state, so this also works on a dialog that was never
    // shown; isVisible() would be false for its buttons then.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (!b->isHidden())
            shown << b;
    // findChildren() follows the order of creation, not of the row, so the names decide the order.
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) {
        return a->objectName() < b->objectName();
    });
    QStringList r;
    for (QPushButton *b : shown)
        r << b->text() + (b->isDefault() ? QStringLiteral("*") : QString());
    return r;
}

// Builds the expected address independently of HelpUrl. The percent-encoded title is pure ASCII,
// so fromLatin1 loses nothing: "š" becomes "%C5%A1", while an underscore stays as it is.
QString page(const QString &title)
{
    return kHelpWikiPage.arg(QString::fromLatin1(QUrl::toPercentEncoding(title)));
}

// Adds no behaviour, only the inherited constructors, so what a test sees on F1 comes from
// T_HelpDialog itself.
class HelpProbe : public T_HelpDialog
{
public:
    using T_HelpDialog::T_HelpDialog;
};

} // namespace

// --- Help -----------------------------------------------------------------

TEST(Help, KeywordsAndCaptionsGiveWikiPages)
{
    struct Case { QString keyword; QString caption; QString url; };
    // A keyword with a page of its own wins over the caption ("lbUseky" ignores "Cokoli"). The
    // page of T_VyberKonstrukce equals its caption with underscores for spaces, an unknown keyword
    // without a caption becomes the title itself, and an empty keyword leads to the start page
    // even when a caption is given.
    const Case cases[] = {
        {"tsUseky", "", page(QStringLiteral("Karta_\"Požární_úseky\""))},
        {"lbUseky", "Cokoli", page(QStringLiteral("Seznam_požárních_úseků"))},
        {"tsHasicaky", "", page(QStringLiteral("Hasicí_přístroje_"))},
        {"T_VyberKonstrukce", "Výběr konstrukce pro použití v PU",
         page(QStringLiteral("Výběr_konstrukce_pro_použití_v_PU"))},
        {"T_Neznamy", "", page(QStringLiteral("T_Neznamy"))},
        {"", "Cokoli", kHelpWikiStart},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpUrl(c.keyword, c.caption), c.url) << c.keyword.toStdString();
}

TEST(Help, TitleFromCaption)
{
    struct Case { QString caption; QString title; };
    // Closed brackets and quoted names drop out of the title together with the spare spaces around
    // them, so two words never end up with a double space between them. Empty quotes and a bracket
    // that is never closed stay as text.
    const Case cases[] = {
        {"Výběr (nový) položky \"A\" pro úsek", "Výběr položky pro úsek"},
        {"  Koeficient \"c\" \"c\"  ", "Koeficient"},
        {"Prázdné \"\" uvozovky", "Prázdné \"\" uvozovky"},
        {"Neuzavřená (závorka", "Neuzavřená (závorka"},
        {"Velká (A) a malá (a) písmena", "Velká a malá písmena"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTitleFromCaption(c.caption), c.title) << c.caption.toStdString();
}

TEST(Help, F1InADialogOpensItsPage)
{
    QList<QUrl> opened;
    // Stands in for the real handler, so the test records the address and no browser starts.
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    HelpProbe dialog;
    // The bracketed word must vanish on the way from caption to page: "Zkouška (nápovědy)" asks
    // for the page "Zkouška".
    dialog.setWindowTitle(QStringLiteral("Zkouška (nápovědy)"));
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1);
    // FullyEncoded keeps the percent escapes that page() produces; the default form of toString()
    // would decode the accented letters and the comparison would fail.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), page(QStringLiteral("Zkouška")));
    SetUrlOpener({});
}

TEST(Help, KeywordOfTheFocusedControl)
{
    // The window has named and unnamed controls at different depths, so the checks below show
    // where the search for a keyword stops on its way up through the parents.
    QWidget window;
    window.setObjectName(QStringLiteral("_MainVelodan"));
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget(&window);
    tabs->setObjectName(QStringLiteral("pcHlavni"));
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("tsUseky"));
    // The layout belongs to the sheet from here on; sheet->layout() below would be null without
    // it.
    new QVBoxLayout(sheet);
    auto *edit = new QLineEdit(sheet);
    sheet->layout()->addWidget(edit);
    auto *list = new TJustListBox(sheet);
    list->setObjectName(QStringLiteral("lbUseky"));
    sheet->layout()->addWidget(list);
    tabs->addTab(sheet, QStringLiteral("Úseky"));
    layout->addWidget(tabs);
    // The project window's item lists are plain lists with help pages of their own.
    auto *rooms = new QListWidget(sheet);
    rooms->setObjectName(QStringLiteral("lbMistnosti"));
    sheet->layout()->addWidget(rooms);
    auto *plain = new QListWidget(sheet);
    plain->setObjectName(QStringLiteral("lbBezStranky"));
    sheet->layout()->addWidget(plain);
    auto *outside = new QLineEdit(&window);
    layout->addWidget(outside);

    // The edit has no name of its own, so the search climbs to the tab sheet around it.
    EXPECT_EQ(HelpKeywordOf(edit), QStringLiteral("tsUseky"));
    EXPECT_EQ(HelpKeywordOf(list), QStringLiteral("lbUseky"));
    // A tab widget answers with its current page, not with its own name "pcHlavni".
    EXPECT_EQ(HelpKeywordOf(tabs), QStringLiteral("tsUseky"));
    EXPECT_EQ(HelpKeywordOf(rooms), QStringLiteral("lbMistnosti"));
    EXPECT_TRUE(HelpUrl(HelpKeywordOf(rooms), QString()).endsWith(QStringLiteral("title=V%C5%A1echny_m%C3%ADstnosti")))
        << HelpUrl(HelpKeywordOf(rooms), QString()).toStdString();
    // A name alone is not enough for a plain list: without a help page of its own it falls back to
    // the sheet, unlike lbMistnosti above.
    EXPECT_EQ(HelpKeywordOf(plain), QStringLiteral("tsUseky"));
    EXPECT_EQ(HelpKeywordOf(outside), QStringLiteral("_MainVelodan"));
    EXPECT_EQ(HelpKeywordOf(nullptr), QString());

    // A control of a project window, outside its tab sheets, gives the
    // project window's form, not the main window around it.
    QMdiArea area;
    // The area carries the main window's name on purpose: a search that climbed past the form
    // would return it and fail the check.
    area.setObjectName(QStringLiteral("_MainVelodan"));
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("T_MainVyp"));
    auto *inForm = new QLineEdit(form);
    area.addSubWindow(form);
    EXPECT_EQ(HelpKeywordOf(inForm), QStringLiteral("T_MainVyp"));
}

// --- Message dialog -------------------------------------------------------

TEST(ShowDialog, ButtonsAndDefaultByStyle)
{
    struct Case { unsigned style; QStringList buttons; };   // left to right, "*" default
    // MB_DEFBUTTON2 moves the star to the second button. MB_DEFBUTTON3 with only two buttons
    // leaves none as default, and MB_RETRYCANCEL puts Storno, starred, to the left of the retry
    // button.
    const Case cases[] = {
        {MB_OK, {"OK*"}},
        {MB_OKCANCEL, {"OK*", "Storno"}},
        {MB_ABORTRETRYIGNORE, {"Pře&rušit*", "&Opakovat", "Přeskoč&it"}},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"&Ano", "&Ne*", "Storno"}},
        {MB_YESNO | MB_DEFBUTTON3, {"&Ano", "&Ne"}},
        {MB_RETRYCANCEL, {"Storno*", "&Opakovat"}},
    };
    for (const Case &c : cases) {
        T_korShowInfo d;
        // FillButtons alone sets up the row, so the dialog need not be shown or run.
        d.FillButtons(c.style);
        EXPECT_EQ(visibleButtons(&d), c.buttons) << c.style;
    }
}

TEST(ShowDialog, ColourAndPictureByIcon)
{
    struct Case { unsigned style; QColor colour; QStyle::StandardPixmap icon; };
    // A question box has no colour of its own; its window is expected in the button colour of an
    // untouched dialog.
    const QColor face = T_korShowInfo().palette().color(QPalette::Button);
    const Case cases[] = {
        {MB_ICONHAND, QColor(255, 230, 230), QStyle::SP_MessageBoxCritical},
        {MB_ICONEXCLAMATION, QApplication::palette().color(QPalette::ToolTipBase), QStyle::SP_MessageBoxWarning},
        {MB_ICONASTERISK, QColor(255, 250, 250), QStyle::SP_MessageBoxInformation},
        {MB_ICONQUESTION, face, QStyle::SP_MessageBoxQuestion},
    };
    for (const Case &c : cases) {
        T_korShowInfo d;
        d.FillButtons(c.style);
        EXPECT_EQ(d.palette().color(QPalette::Window), c.colour) << c.style;
        // The dialog notes the number of the standard pixmap in the "icon" property, which spares
        // a comparison of pixels that would depend on the style.
        EXPECT_EQ(d.img1->property("icon").toInt(), int(c.icon)) << c.style;
    }
}

TEST(ShowDialog, ALongTextShowsEveryLineFromTheFirst)
{
    // The shape of "Informace o použitých normách": a heading, an empty
    // line and lines long enough to wrap.
    QString text = QStringLiteral("Program byl vytvořen s použitím následujících verzí norem:\r\r");
    // Two digits padded with zero give "73 0800" for i = 0 up to "73 0807" for i = 7, each line
    // ending in a carriage return like the heading.
    for (int i = 0; i < 8; ++i)
        text += QStringLiteral("ČSN 73 08%1 Požární bezpečnost staveb - Nevýrobní objekty, vydání květen 2009 "
                               "se změnou Z1 a s opravou z roku 2013\r").arg(i, 2, 10, QLatin1Char('0'));
    int height = 0, needed = 0;
    // The sizes have to be read while the dialog is on screen and laid out; after the click the
    // label may no longer exist.
    whenModal([&](QDialog *d) {
        auto *label = d->findChild<QLabel *>(QStringLiteral("lbText"));
        height = label->contentsRect().height();
        needed = label->heightForWidth(label->width());
        d->findChild<QPushButton *>(QStringLiteral("btn3"))->click();
    });
    ShowDialogMessage(QStringLiteral("Informace o použitých normách"), text, {}, MB_OK | MB_ICONASTERISK);
    // Guards the next check: heightForWidth() gives -1 for a label without text, and needed stays
    // 0 if the callback never ran. Either would let the comparison below pass without proving
    // anything.
    EXPECT_GT(needed, 0);
    EXPECT_GE(height, needed) << "the label is shorter than its wrapped lines: the first is cut";
}

TEST(ShowDialog, InputReturnsTheEditedTextOnOK)
{
    QStringList seen;
    // The buttons are noted before the click, since the dialog cannot be asked once the call has
    // returned.
    whenModal([&](QDialog *d) {
        seen = visibleButtons(d);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("Edit"));
        edit->setText(QStringLiteral("Sklad 2"));
        d->findChild<QPushButton *>(QStringLiteral("btn3"))->click();
    });
    // The variable serves both ways: it is passed in with the old name and holds the edited text
    // after OK.
    QString value = QStringLiteral("Sklad");
    // A style of 0 equals MB_OK, hence the single default button expected in seen.
    EXPECT_EQ(ShowDialogInput(value, QStringLiteral("Přejmenovat"), QStringLiteral("Nový název:"), 0, {}), mrOk);
    EXPECT_EQ(value, QStringLiteral("Sklad 2"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("OK*")});
}

// A box asked without a caption of its own carries the program's title, as
// the error boxes do; an empty title would have the window system show the
// program's file name ("velodan") instead.
TEST(ShowDialog, ABoxWithoutACaptionCarriesTheProgramsTitle)
{
    SetApplicationTitle(QStringLiteral("Výpočet požární bezpečnosti"));
    // Runs on every way out of the test, a failed assertion included, so the title does not leak
    // into later tests.
    const auto reset = qScopeGuard([] { SetApplicationTitle(QString()); });
    const struct
    {
        QString caption, shown;
    } cases[] = {
        {QString(), QStringLiteral("Výpočet požární bezpečnosti")},
        {QStringLiteral("Chyba"), QStringLiteral("Chyba")},
    };
    // The title is declared inside the loop, so a value left from the first case cannot satisfy
    // the second.
    for (const auto &c : cases) {
        QString title;
        whenModal([&title](QDialog *d) {
            title = d->windowTitle();
            d->findChild<QPushButton *>(QStringLiteral("btn3"))->click();
        });
        ShowDialogMessage(c.caption, QStringLiteral("Soubor nelze otevřít."), {}, MB_OK | MB_ICONHAND);
        EXPECT_EQ(title, c.shown);
    }
}

TEST(ShowDialog, EscapeNeverSaysYes)
{
    struct Case { unsigned style; int result; };
    // Escape gives the most cautious answer the buttons offer: Cancel where there is one, No for a
    // plain yes/no question, and OK only where OK is the sole button.
    const Case cases[] = {
        {MB_YESNO, mrNo}, {MB_YESNOCANCEL, mrCancel}, {MB_OKCANCEL, mrCancel},
        {MB_RETRYCANCEL, mrCancel}, {MB_OK, mrOk},
    };
    for (const Case &c : cases) {
        whenModal([](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_EQ(ShowDialogMessage(QStringLiteral("Otázka"), QStringLiteral("Uložit?"), {}, c.style), c.result)
            << c.style;
    }
}

TEST(ShowDialog, InfoLinkOrPlainText)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    struct Case { QString info; QString shown; int opens; };
    // Only the web address turns into a link with a fixed caption. Other text is shown as given,
    // and an empty one hides the label.
    const Case cases[] = {
        {"https://example.org/navod", "Další informace...", 1},
        {"viz návod", "viz návod", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        // The list is shared by the cases, so an address opened in the first would otherwise be
        // counted in the second.
        opened.clear();
        QString shown;
        bool visible = false;
        whenModal([&](QDialog *d) {
            auto *info = d->findChild<QLabel *>(QStringLiteral("lbInfo"));
            shown = info->text();
            visible = !info->isHidden();
            // The click is sent in each case, also to plain text, to prove that it opens nothing
            // there. It must come before the button click that closes the dialog.
            QTest::mouseClick(info, Qt::LeftButton);
            d->findChild<QPushButton *>(QStringLiteral("btn3"))->click();
        });
        ShowDialogMessage(QStringLiteral("Info"), QStringLiteral("Text"), c.info, MB_OK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(visible, !c.shown.isEmpty());
        EXPECT_EQ(opened.size(), c.opens);
    }
    // The opener refers to the local list, so it is removed before the list goes out of scope.
    SetUrlOpener({});
}

TEST(Help, AFileThatIsNotThereIsReportedAndNotHandedOn)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("Historie.txt"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Only its existence matters here.
    QFile(there).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("Chybí.txt"));

    QString caption, text;
    // OpenUrl shows its error box modally, so the callback must be waiting before the call. It
    // reads the box and rejects it to let OpenUrl return.
    whenModal([&](QDialog *d) {
        caption = d->windowTitle();
        text = d->findChild<QLabel *>(QStringLiteral("lbText"))->text();
        d->reject();
    });
    OpenUrl(QUrl::fromLocalFile(missing));
    // The missing file must stop at the error box and not reach the handler as well.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(caption, QStringLiteral("Chyba"));
    EXPECT_EQ(text, QStringLiteral("Soubor \"") + missing + QStringLiteral("\" nebyl nalezen."));

    // A file that is there and an address of the web go to the handler.
    OpenUrl(QUrl::fromLocalFile(there));
    OpenUrl(QUrl(QStringLiteral("https://example.org/navod")));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(there), QUrl(QStringLiteral("https://example.org/navod"))}));
    SetUrlOpener({});
}

TEST(Help, AHintStaysForTheChosenPause)
{
    QWidget w;
    w.setToolTip(QStringLiteral("Počet HJ pro typ požáru A"));
    w.resize(200, 40);
    showActive(&w);
    SetHintHidePause(300);
    // A hand-made event replaces the hovering of a real mouse. It needs the position twice,
    // relative to the widget and on the screen, and sendEvent() delivers it at once, so the hint
    // can be checked on the next line.
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Počet HJ pro typ požáru A"))) << QToolTip::text().toStdString();
    // Qt alone would keep it ten seconds and more.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    // The pause is program-wide, so it goes back to 0 for the tests that follow.
    SetHintHidePause(0);
    EXPECT_EQ(HintHidePause(), 0);
}

// --- Message-dialog component ---------------------------------------------

TEST(MdMessageDialog, ButtonSetRules)
{
    struct Case { TMsgDlgButtons buttons; int helpContext; TMdMsgDlgOptions options; QStringList shown; };
    // An empty set still gets an OK button, and so does Help alone, which could not close the
    // question by itself. With mdoAutoHelpBtn the help context decides about Help: 0 removes it
    // even when it was asked for, 5 adds it unasked. mdoInhibitCancel takes Cancel out of the set.
    const Case cases[] = {
        {0, 0, mdoAutoHelpBtn, {"OK"}},
        {Btn(mbYes) | Btn(mbHelp), 0, mdoAutoHelpBtn, {"&Ano"}},
        {Btn(mbYes), 5, mdoAutoHelpBtn, {"&Ano", "Nápověda"}},
        {Btn(mbOK) | Btn(mbCancel), 0, mdoInhibitCancel, {"OK"}},
        {Btn(mbHelp), 0, 0, {"Nápověda", "OK"}},
    };
    for (const Case &c : cases) {
        TMdVCLMsgDlg m;
        m.SetOptions(c.options);
        m.SetButtons(c.buttons);
        m.HelpContext = c.helpContext;
        // CreateDialog builds the dialog without running it, and the caller owns the result.
        std::unique_ptr<QDialog> d(m.CreateDialog());
        QStringList shown;
        for (QPushButton *b : d->findChildren<QPushButton *>())
            shown << b->text();
        // Both lists are sorted, so this test settles which buttons exist and not where they
        // stand.
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST(MdMessageDialog, DlgTypeAndGroups)
{
    TMdVCLMsgDlg m;
    // One number carries both parts: 0x3 selects the Yes/No/Cancel group and 0x20 the query kind.
    m.SetDlgType(0x23);
    EXPECT_EQ(m.ButtonGroup(), bgYesNoCancel);
    EXPECT_EQ(m.Kind, mkQuery);
    EXPECT_EQ(m.GetDlgType(), 0x23u);
    // A help context other than 0 adds 0x4000 to the style that is read back, so 0x23 becomes
    // 0x4023.
    m.HelpContext = 7;
    EXPECT_EQ(m.GetDlgType(), 0x4023u);

    m.SetButtons(Btn(mbRetry) | Btn(mbCancel));
    EXPECT_EQ(m.ButtonGroup(), bgRetryCancel);
    // Help spoils the match with the Yes/No group until mdoGroupIgnoresHelp leaves it out of the
    // comparison.
    m.SetButtons(Btn(mbYes) | Btn(mbNo) | Btn(mbHelp));
    EXPECT_EQ(m.ButtonGroup(), bgUnknown);
    m.SetOptions(m.Options() | mdoGroupIgnoresHelp);
    EXPECT_EQ(m.ButtonGroup(), bgYesNo);
    // The group can be set, but setting its own buttons again derives the group anew from the set,
    // and the abort/retry/ignore group is found instead.
    m.SetButtonGroup(bgCancelTryContinue);
    m.SetButtons(m.Buttons());
    EXPECT_EQ(m.ButtonGroup(), bgAbortRetryIgnore);   // never derived back
}

TEST(MdMessageDialog, TimeOutCountsDownAndCloses)
{
    TMdVCLMsgDlg m;
    m.Text = QStringLiteral("Pokračovat?");
    m.SetButtons(Btn(mbOK) | Btn(mbCancel));
    m.TimeOutTimer = 3;
    m.TimeOutResult = mrOk;
    QStringList captions;
    // OnShow gives the test a hold on the dialog while Execute is running; the caption noted here
    // is the one before the first tick.
    m.OnShow = [&](QDialog *d) {
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("OK"));
        captions << ok->text();
        // The zero timer puts the ticks off until OnShow has returned and events are handled
        // again. d and ok are captured by value because they are locals of OnShow and gone by
        // then.
        QTimer::singleShot(0, d, [&, d, ok] {
            // Calling the tick directly saves waiting for real seconds. The loop stops as soon as
            // a tick has closed the dialog.
            for (int i = 0; i < 3 && d->isVisible(); ++i) {
                m.TimeOutTick(d);
                captions << ok->text() + (d->isVisible() ? QString() : QStringLiteral(" closed"));
            }
        });
    };
    EXPECT_EQ(m.Execute(), mrOk);
    // The first entry comes from OnShow. The first tick still shows 3, the second shows 2, and the
    // third shows 1 and closes the dialog with TimeOutResult, leaving the counter at 0.
    EXPECT_EQ(captions, (QStringList{"OK (3)", "OK (3)", "OK (2)", "OK (1) closed"}));
    EXPECT_EQ(m.TimeOutTimer, 0);
}

TEST(MdMessageDialog, InhibitCancelIgnoresEscapeAndHasNoCloseBox)
{
    TMdVCLMsgDlg m;
    m.SetButtons(Btn(mbOK) | Btn(mbCancel));
    m.SetOptions(m.Options() | mdoInhibitCancel);
    // Both flags start with the value that fails, so a callback that never ran cannot pass the
    // test.
    bool stillOpen = false;
    bool closeBox = true;
    whenModal([&](QDialog *d) {
        // Escape and close() reach the dialog by different ways, and both have to be ignored; only
        // the OK button may end it.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        stillOpen = d->isVisible();
        closeBox = d->windowFlags() & Qt::WindowCloseButtonHint;
        d->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(m.Execute(), mrOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(closeBox);
}

TEST(MdMessageDialog, OffsetBeyondTheScreenIsClamped)
{
    TMdVCLMsgDlg m;
    m.Align = mdaScreenOffset;
    m.OffsetLeft = 100000;
    m.OffsetTop = 100000;
    std::unique_ptr<QDialog> d(m.CreateDialog());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside the area, so the edge is one further: an area from
    // 0 with a width of 1920 has right() 1919. The same holds for bottom() below.
    EXPECT_EQ(d->x() + d->width(), area.right() + 1);
    EXPECT_EQ(d->y() + d->height(), area.bottom() + 1);
}

TEST(MdMessageDialog, CheckBoxesKeepTheirStates)
{
    TMdVCLMsgDlg m;
    m.SetOptions(m.Options() | mdoNoAgain | mdoForAll);
    // The two boxes start differently, NoAgain clear and ForAll set, so one click on each proves
    // that the initial state is taken over and the final one handed back.
    m.ForAll = true;
    QString noAgainCaption, forAllCaption;
    whenModal([&](QDialog *d) {
        auto *noAgain = d->findChild<QCheckBox *>(QStringLiteral("NoAgain"));
        auto *forAll = d->findChild<QCheckBox *>(QStringLiteral("ForAll"));
        noAgainCaption = noAgain->text();
        forAllCaption = forAll->text();
        // click() toggles the box as a user would; the states are read from m after Execute.
        noAgain->click();
        forAll->click();
        d->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    m.Execute();
    EXPECT_EQ(noAgainCaption, QStringLiteral("Tuto zprávu již příště nezobrazovat"));
    EXPECT_EQ(forAllCaption, QStringLiteral("Platí pro všechny"));
    EXPECT_TRUE(m.NoAgain);
    EXPECT_FALSE(m.ForAll);
}

TEST(MdMessageDialog, CheckBoxesLieBelowTheButtonsNoAgainFirst)
{
    TMdVCLMsgDlg m;
    m.SetButtonGroup(bgYesNo);
    m.SetOptions(m.Options() | mdoNoAgain | mdoForAll);
    m.Text = QStringLiteral("Zpráva");
    std::unique_ptr<QDialog> d(m.CreateDialog());
    // The geometry is only meaningful after the layout has run, so the dialog is shown and its
    // pending events are handled before anything is measured.
    d->show();
    QApplication::processEvents();
    auto *noAgain = d->findChild<QCheckBox *>(QStringLiteral("NoAgain"));
    auto *forAll = d->findChild<QCheckBox *>(QStringLiteral("ForAll"));
    auto *yes = d->findChild<QPushButton *>(QStringLiteral("Yes"));
    ASSERT_TRUE(noAgain && forAll && yes);
    EXPECT_GE(noAgain->geometry().top(), yes->geometry().bottom());
    EXPECT_GE(forAll->geometry().top(), noAgain->geometry().bottom());
    d->hide();
}

// --- Remembered answers ---------------------------------------------------

TEST(KorMessageDlg, RemembersTheAnswerWhenAsked)
{
    InitConfig();
    // The answers live in the settings file, so one left there under the same key would keep the
    // dialog from appearing at all.
    gSettingsIni->EraseSection(QStringLiteral("Dialogs"));
    int shown = 0;
    whenModal([&](QDialog *d) {
        ++shown;
        d->findChild<QCheckBox *>(QStringLiteral("NoAgain"))->click();
        d->findChild<QPushButton *>(QStringLiteral("No"))->click();
    });
    const TMsgDlgButtons yesNo = Btn(mbYes) | Btn(mbNo);
    EXPECT_EQ(KorMessageDlg(QStringLiteral("Uložit"), QStringLiteral("Uložit změny?"), yesNo, mbYes,
                            kmoNoAgain | kmoNoSound | kmoQuery, 0, 0, QStringLiteral("UlozitZmeny")),
              mrNo);
    EXPECT_EQ(shown, 1);
    // The last argument of the call is the key: the answer is stored under it as a number, and the
    // question's text beside it with ".txt" added.
    EXPECT_EQ(gSettingsIni->ReadInteger(QStringLiteral("Dialogs"), QStringLiteral("UlozitZmeny"), -1), mrNo);
    EXPECT_EQ(gSettingsIni->ReadString(QStringLiteral("Dialogs"), QStringLiteral("UlozitZmeny.txt"), {}),
              QStringLiteral("Uložit změny?"));

    // Answered once for good: no dialog any more.
    EXPECT_EQ(KorMessageDlg(QStringLiteral("Uložit"), QStringLiteral("Uložit změny?"), yesNo, mbYes,
                            kmoNoAgain | kmoNoSound, 0, 0, QStringLiteral("UlozitZmeny")),
              mrNo);
    // Pending events are handled before the count is read, so a dialog that turned up late would
    // be noticed.
    settle();
    EXPECT_EQ(shown, 1);
}

TEST(KorMessageDlg, BarInTheTextGivesTheForAllBox)
{
    InitConfig();
    gSettingsIni->EraseSection(QStringLiteral("Dialogs"));
    QString message, forAll;
    bool firstState = true;
    // Kept in a variable because it answers both calls. It notes the state the box starts with,
    // then flips it, so the second call has a changed state to find.
    auto answer = [&](QDialog *d) {
        message = d->findChild<QLabel *>(QStringLiteral("Message"))->text();
        auto *box = d->findChild<QCheckBox *>(QStringLiteral("ForAll"));
        forAll = box->text();
        firstState = box->isChecked();
        box->setChecked(!box->isChecked());
        d->findChild<QPushButton *>(QStringLiteral("Yes"))->click();
    };
    const TMsgDlgButtons yesNo = Btn(mbYes) | Btn(mbNo);
    whenModal(answer);
    // The text splits at the bar: the part before it is the message, the part after it the caption
    // of the box. The box's state is kept under the key although kmoNoAgain is not given.
    KorMessageDlg(QStringLiteral("Smazat"), QStringLiteral("Smazat místnost?|Pro všechny místnosti"), yesNo,
                  mbNo, kmoNoSound, 0, 0, QStringLiteral("SmazatMistnost"));
    EXPECT_EQ(message, QStringLiteral("Smazat místnost?"));
    EXPECT_EQ(forAll, QStringLiteral("Pro všechny místnosti"));
    EXPECT_FALSE(firstState);
    // The box starts as it was left.
    whenModal(answer);
    KorMessageDlg(QStringLiteral("Smazat"), QStringLiteral("Smazat místnost?|Pro všechny místnosti"), yesNo,
                  mbNo, kmoNoSound, 0, 0, QStringLiteral("SmazatMistnost"));
    EXPECT_TRUE(firstState);
}

// The questions asked with message-box style bits: their buttons left to
// right, the default one, the icon; nothing remembered, a bar is text.
TEST(KorMessageDlg, StyleBitsGiveButtonsDefaultAndIcon)
{
    InitConfig();
    gSettingsIni->EraseSection(QStringLiteral("Dialogs"));
    // The expected icons come from the same style at 32 by 32 and are compared pixel by pixel, so
    // another size in the dialog would fail the check too.
    const QImage question = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage();
    const QImage warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage();
    const struct {
        unsigned style;
        QStringList buttons; // left to right, the default one starred
        QImage icon;
        const char *press;
        int answer;
    } cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Ano*", "&Ne", "Storno"}, question, "Cancel", mrCancel},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Ano*", "&Ne", "Storno"}, question, "No", mrNo},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {"&Ano", "&Ne*"}, warning, "Yes", mrYes},
        {MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {"OK", "Storno*"}, question, "OK", mrOk},
    };
    // The bar belongs to the file name here. KorMessageBox must show it as it stands and not make
    // a for-all box of the part behind it.
    const QString text = QStringLiteral("Soubor \"a|b.vdn\" není uložen, chcete jej uložit ?");
    for (const auto &c : cases) {
        QStringList buttons;
        QString message;
        QImage icon;
        // 0 is the expected count, so the start value has to differ for a callback that never ran
        // to show up.
        int boxes = -1;
        whenModal([&](QDialog *d) {
            QList<QPushButton *> shown;
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->isVisible())
                    shown << b;
            // The dialog is on screen here, so the real positions give the order, and the names
            // the buttons carry do not matter.
            std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
            for (QPushButton *b : shown)
                buttons << b->text() + (b->isDefault() ? QStringLiteral("*") : QString());
            message = d->findChild<QLabel *>(QStringLiteral("Message"))->text();
            icon = d->findChild<QLabel *>(QStringLiteral("Image"))->pixmap().toImage();
            boxes = int(d->findChildren<QCheckBox *>().size());
            d->findChild<QPushButton *>(QString::fromLatin1(c.press))->click();
        });
        EXPECT_EQ(KorMessageBox(QStringLiteral("Pozor"), text, c.style), c.answer) << c.press;
        EXPECT_EQ(buttons, c.buttons) << c.press;
        EXPECT_EQ(message, text);
        EXPECT_TRUE(icon == c.icon) << c.press;
        EXPECT_EQ(boxes, 0) << "nothing to remember, no for-all: " << c.press;
    }
    QStringList remembered;
    // Reads the keys of the section that was erased at the start; one entry would mean that an
    // answer or its text had been stored.
    gSettingsIni->ReadSection(QStringLiteral("Dialogs"), remembered);
    EXPECT_TRUE(remembered.isEmpty()) << remembered.join(u',').toStdString();
}

// --- Guard ----------------------------------------------------------------

TEST(SlotGuard, ShowsMessagesAndSwallowsTheSilentAbort)
{
    QStringList shown;
    SetExceptionDisplay([&](const QString &m) { shown << m; });
    // The result is true only when the function ran to its end; after an exception it is false,
    // whether or not a message was shown.
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_FALSE(RunGuarded([] { throw EAbort(QStringLiteral("tiše")); }));
    EXPECT_FALSE(RunGuarded([] { throw EConvertError(QStringLiteral("'x' není platné číslo")); }));
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("disk full"); }));
    // EAbort leaves no trace in the list. The other two appear in the order thrown, the standard
    // exception with the text of its what().
    EXPECT_EQ(shown, (QStringList{QStringLiteral("'x' není platné číslo"), QStringLiteral("disk full")}));
    // An empty display brings back the default one, which the next test relies on.
    SetExceptionDisplay({});
}

TEST(SlotGuard, DefaultDisplayIsTheMessageDialog)
{
    QString text;
    // No display is set here, so the guard falls back on a modal box, which needs someone to close
    // it before RunGuarded can return.
    whenModal([&](QDialog *d) {
        text = d->findChild<QLabel *>(QStringLiteral("lbText"))->text();
        d->findChild<QPushButton *>(QStringLiteral("btn3"))->click();
    });
    RunGuarded([] { throw Exception(QStringLiteral("Soubor nelze uložit")); });
    EXPECT_EQ(text, QStringLiteral("Soubor nelze uložit"));
}

// --- Info window ----------------------------------------------------------

TEST(InfoWindow, ShowUpdateAndHide)
{
    ShowInfoWindow(QStringLiteral("Počítám"));
    // Kept to prove below that a second text reuses the window instead of making a new one.
    tShowInfo *first = InfoWindow();
    ASSERT_NE(first, nullptr);
    // Five no-break spaces stand on either side of each line, and an empty line above and below
    // the text.
    const QString pad(5, QChar(0x00A0));
    EXPECT_EQ(first->text(), QStringLiteral("\n") + pad + QStringLiteral("Počítám") + pad + QStringLiteral("\n"));
    // The text stands with room on both sides.
    EXPECT_GE(first->width(), first->fontMetrics().horizontalAdvance(QStringLiteral("Počítám"))
                                  + 2 * first->fontMetrics().horizontalAdvance(QStringLiteral("    ")));
    EXPECT_EQ(first->palette().color(QPalette::Window), QColor(255, 245, 238));

    // The carriage return becomes a line feed, and each of the two lines gets padding of its own.
    ShowInfoWindow(QStringLiteral("Řádek 1\rŘádek 2"));
    EXPECT_EQ(InfoWindow(), first);   // only the text changes
    EXPECT_EQ(first->text(), QStringLiteral("\n") + pad + QStringLiteral("Řádek 1") + pad + QStringLiteral("\n") + pad
                                 + QStringLiteral("Řádek 2") + pad + QStringLiteral("\n"));

    // With a delay the new text waits for fTimer, so the timer must be running right after the
    // call; the wait below lets it fire.
    ShowInfoWindow(QStringLiteral("Později"), 20);
    ASSERT_NE(InfoWindow(), nullptr);
    EXPECT_TRUE(InfoWindow()->fTimer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([] { return InfoWindow()->fInfo == QStringLiteral("Později"); }));

    HideInfoWindow();
    EXPECT_EQ(InfoWindow(), nullptr);
}

TEST(InfoWindow, ProgressHookShowsAndHides)
{
    // Connects the plain progress functions with the info window, so the next call opens it
    // without naming it.
    InstallInfoWindowHook();
    ShowProgressText(QStringLiteral("Načítám projekt"));
    ASSERT_NE(InfoWindow(), nullptr);
    EXPECT_EQ(InfoWindow()->fInfo, QStringLiteral("Načítám projekt"));
    HideProgressText();
    EXPECT_EQ(InfoWindow(), nullptr);
    // The hook is global; left in place, progress texts of later tests would open windows.
    ProgressHook = nullptr;
}

TEST(InfoWindow, CallersWindowIsFreedSafely)
{
    // A QPointer turns null when its object is deleted, which is how the test sees that the window
    // is gone.
    QPointer<tShowInfo> own;
    // The window goes into the caller's pointer, and the global one stays untouched. The first
    // colour is the text, the second the background.
    CreateInfoWindow(own, QStringLiteral("Export"), 0, Qt::darkBlue, Qt::white);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(Qt::darkBlue));
    SetInfoWindowText(own, QString());   // shows the last text again
    EXPECT_EQ(own->fInfo, QStringLiteral("Export"));
    FreeInfoWindow(own);
    EXPECT_FALSE(own);
    // The pointer is null by now, so a second call has nothing to free and must simply return.
    FreeInfoWindow(own);
    EXPECT_EQ(InfoWindow(), nullptr);   // the global one was never involved
}


TEST(ShowDialog, LinesBrokenWithCarriageReturnsShowOnLinesOfTheirOwn)
{
    // The question before a section is deleted: its explanations of the
    // answers each stand on a line of their own.
    QString shown;
    // The text is taken from the label after conversion, then the dialog is rejected, since the
    // answer does not matter here.
    whenModal([&](QDialog *d) {
        shown = d->findChild<QLabel *>(QStringLiteral("lbText"))->text();
        d->reject();
    });
    ShowDialogMessage(QStringLiteral("Potvrzení"),
                      QStringLiteral("Opravdu chcete odstranit CELOU vybranou část?\r\n\r\nSekce: Uvod\r\rANO - odstraní celou "
                                     "sekci\rNE - odstraní jen definici sekce."),
                      {}, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // A "\r\n" pair counts as one break and a lone "\r" as one too, so both "\r\n\r\n" and "\r\r"
    // leave exactly one empty line. Turning the two characters into breaks separately would give
    // extra empty entries.
    EXPECT_EQ(shown.split(u'\n'),
              (QStringList{"Opravdu chcete odstranit CELOU vybranou část?", "", "Sekce: Uvod", "",
                           "ANO - odstraní celou sekci", "NE - odstraní jen definici sekce."}));
}
