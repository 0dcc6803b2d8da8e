// Details of the program's windows as the user meets them after a normal
// start: the hints, the progress of a long run, the new-file wizard's picture
// and glyphs, the busy window's animation, the program's own input boxes and
// texts without slips.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "HromadnePrejmenovani.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "Pracuji.h"
#include "PrintOptions.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "Wizard.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <QToolButton>
#include <QToolTip>

namespace {

class WindowDetails : public ProgramTest
{
protected:
    // Clicks "sk.2" of the garage's group in W, where the window shows it:
    // the test garage of group 2 is then too large without sprinklers, and
    // its results turn red.
    void failTheGarage(T_MainVyp *w);
};

// Every text of a window a user can read: captions, hints, placeholders,
// group titles, command and menu names.
QStringList readableTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        texts << w->toolTip() << w->windowTitle();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            texts << e->placeholderText();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        if (auto *m = qobject_cast<QMenu *>(w))
            texts << m->title();
    }
    for (QAction *a : window->findChildren<QAction *>())
        texts << a->text() << a->toolTip() << a->statusTip();
    texts.removeAll(QString());
    return texts;
}

// Slips once copied into texts a user reads, each with what it should say.
const QStringList kSlips = {QStringLiteral("Strorno"),    QStringLiteral("definc"),  QStringLiteral("POZOR|"),
                            QStringLiteral("múžete"),     QStringLiteral("konstruci "), QStringLiteral("kontrukce"),
                            QStringLiteral("Souhrné"),    QStringLiteral("šabonu"),  QStringLiteral("Databáza"),
                            QStringLiteral("Ostranit"),   QStringLiteral("chete "),  QStringLiteral("Hvezdička")};

QStringList slipsIn(const QStringList &texts)
{
    QStringList found;
    for (const QString &t : texts)
        for (const QString &slip : kSlips)
            if (t.contains(slip))
                found << t;
    return found;
}

// Notes the frames the busy window's animation draws while it is up.
class AnimationFrames : public QObject
{
public:
    QSet<int> frames;
    bool shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto *ani = qobject_cast<TBusyAnimation *>(watched)) {
                frames << ani->Frame();
                shown = shown || ani->isVisible();
            }
        return false;
    }
};

TEST_F(WindowDetails, AHintShowsTheInformationIconAndTheProgramsNameAboveItsText)
{
    ASSERT_TRUE(startProgram());
    QToolButton *button = nullptr;
    for (QToolButton *b : mainWindow()->findChildren<QToolButton *>())
        if (b->isVisible() && !b->toolTip().isEmpty() && !button)
            button = b;
    ASSERT_NE(button, nullptr) << "no tool button with a hint";
    // The mouse rests on the button.
    const QPoint at = button->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString hint = QToolTip::text();
    EXPECT_TRUE(hint.contains(QStringLiteral("<b>Velodan Office</b>"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(button->toolTip().toHtmlEscaped())) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("<img src=\"data:image/png;base64,"))) << "no information icon";
    QToolTip::hideText();
}

TEST_F(WindowDetails, TheProgressBarFollowsTheReportsCompartmentsAndGoesAfterwards)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    QProgressBar *bar = mainWindow()->Proc;
    ASSERT_NE(bar, nullptr);
    QList<QPair<int, int>> steps;
    bool shownWhileRunning = false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        steps.append({value, bar->maximum()});
        shownWhileRunning = shownWhileRunning || bar->isVisible();
    });
    ASSERT_FALSE(generateReport(w).isEmpty());
    ASSERT_FALSE(steps.isEmpty()) << "the status bar's progress bar never moved";
    EXPECT_TRUE(shownWhileRunning);
    // One step a compartment, up to their count.
    EXPECT_TRUE(steps.contains(qMakePair(useky->count(), useky->count())))
        << "last step " << steps.last().first << " of " << steps.last().second;
    EXPECT_FALSE(bar->isVisible()) << "the progress bar stays after the report";
}

TEST_F(WindowDetails, TheNewFileWizardShowsItsPictureAndItsButtonsGlyphs)
{
    ASSERT_TRUE(startProgram());
    bool checked = false;
    onModal([&](QWidget *wizard) {
        auto *image = wizard->findChild<QLabel *>(QStringLiteral("Image1"));
        ASSERT_NE(image, nullptr) << "no picture in the wizard";
        EXPECT_TRUE(image->isVisible());
        EXPECT_GE(image->pixmap().width(), 100);
        // The picture stands left of the page.
        auto *page = wizard->findChild<QWidget *>(QStringLiteral("pnlEmbed"));
        ASSERT_NE(page, nullptr);
        EXPECT_LE(image->geometry().right(), page->geometry().left());
        auto *next = wizard->findChild<QPushButton *>(QStringLiteral("BtnNext"));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->text(), QStringLiteral("Hotovo"));
        ASSERT_FALSE(next->icon().isNull()) << "\"Hotovo\" has no glyph";
        EXPECT_EQ(next->icon().pixmap(16, 16).toImage(), TkorWizardClass::ButtonGlyph(5).pixmap(16, 16).toImage());
        EXPECT_NE(TkorWizardClass::ButtonGlyph(0).pixmap(16, 16).toImage(),
                  TkorWizardClass::ButtonGlyph(5).pixmap(16, 16).toImage());
        checked = true;
        pressButton(wizard, QStringLiteral("Hotovo"));
    });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000));
    EXPECT_TRUE(checked);
}

TEST_F(WindowDetails, TheBusyWindowAnimatesWhileAProjectOpens)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("kancelar.vdn"));
    AnimationFrames seen;
    qApp->installEventFilter(&seen);
    T_MainVyp *w = openProject(file);
    qApp->removeEventFilter(&seen);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(seen.shown) << "the busy window has no animation";
    // Each step of the opening moves it on.
    EXPECT_GE(seen.frames.size(), 3) << seen.frames.size() << " frames drawn";
}

TEST_F(WindowDetails, TheDatabaseWindowsInputBoxSaysOkAndStorno)
{
    ASSERT_TRUE(startProgram());
    QStringList buttons;
    QString caption;
    onModal([&](QWidget *window) {
        auto *db = qobject_cast<T_MainDB *>(window);
        ASSERT_NE(db, nullptr) << window->metaObject()->className();
        ASSERT_TRUE(db->Action4->isEnabled());
        db->Action4->trigger();
        waitFor([&] { return modalsDone(); }, 5000);
        db->reject();
    });
    onModal([&](QWidget *box) {
        caption = box->windowTitle();
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            if (b->isVisible())
                buttons << b->text().remove(u'&');
        QAbstractButton *cancel = nullptr;
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text().remove(u'&') != QStringLiteral("OK"))
                cancel = b;
        if (cancel)
            click(cancel);
        else
            box->close();
    });
    trigger(QStringLiteral("acEditDB"));
    EXPECT_TRUE(modalsDone());
    EXPECT_EQ(caption, QStringLiteral("Nový pohled"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"OK", "Storno"}));
}

TEST_F(WindowDetails, TheDatabaseWindowsAndTheRecordEditorsTextsHaveNoSlips)
{
    ASSERT_TRUE(startProgram());
    QStringList databaseTexts, editorTexts;
    onModal([&](QWidget *window) {
        auto *db = qobject_cast<T_MainDB *>(window);
        ASSERT_NE(db, nullptr) << window->metaObject()->className();
        databaseTexts = readableTexts(db);
        db->acNewKonstrukce->trigger();
        waitFor([&] { return modalsDone(); }, 5000);
        db->reject();
    });
    onModal([&](QWidget *dialog) {
        editorTexts = readableTexts(dialog);
        // Its menus stand apart from it (the presets under the use box).
        for (QWidget *w : QApplication::allWidgets())
            if (auto *m = qobject_cast<QMenu *>(w))
                editorTexts << m->title();
        if (auto *rec = qobject_cast<T_EditRec *>(dialog))
            rec->reject();
        else
            dialog->close();
    });
    answerMessage(QStringLiteral("zahodit"), QStringLiteral("Ano"));
    trigger(QStringLiteral("acEditDB"));
    EXPECT_TRUE(modalsDone());
    ASSERT_FALSE(databaseTexts.isEmpty());
    ASSERT_FALSE(editorTexts.isEmpty());
    EXPECT_EQ(slipsIn(databaseTexts), QStringList()) << "in the database window";
    EXPECT_EQ(slipsIn(editorTexts), QStringList()) << "in the record editor";
    // The mended words are there.
    EXPECT_TRUE(databaseTexts.contains(QStringLiteral("Souhrnné informace")));
    EXPECT_TRUE(editorTexts.contains(QStringLiteral("Storno")));
    // The main window's own menus too.
    EXPECT_EQ(slipsIn(readableTexts(mainWindow())), QStringList()) << "in the main window";
}

TEST_F(WindowDetails, TheAreaPerPersonOfARouteShowsItsEntriesWhole)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/04/cesty_odstupy.vdn"),
                                     dataFile(QStringLiteral("Výpočty"), {}), QStringLiteral("cesty04.vdn"));
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    mainWindow()->resize(1600, 1000);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    auto *plocha = control<QComboBox>(w, QStringLiteral("PlochaNaOs"));
    ASSERT_NE(plocha, nullptr);
    ASSERT_TRUE(waitFor([&] { return plocha->isVisible(); }, 5000)) << "no unprotected route shown";
    QApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(plocha);
    option.editable = plocha->isEditable();
    const QRect field = plocha->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, plocha);
    for (int i = 0; i < plocha->count(); ++i)
        EXPECT_LE(plocha->fontMetrics().horizontalAdvance(plocha->itemText(i)), field.width())
            << "\"" << plocha->itemText(i).toStdString() << "\" is cut to " << field.width() << " pixels";
}

// The compartment's results beside its lists keep each line inside the
// panel: a line longer than the panel is wide goes on over the next line,
// also where the lines are so many that the panel scrolls.
TEST_F(WindowDetails, TheResultLinesStayInsideTheirPanel)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/vyroba.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    QListWidget *lines = w->VysledkyPR;
    ASSERT_TRUE(waitFor([&] { return lines->isVisible() && lines->count() > 5; })) << lines->count();
    // The user narrowed the panel and made the window low.
    const QList<int> sizes = w->spUseky->sizes();
    ASSERT_EQ(sizes.size(), 2);
    w->spUseky->setSizes({sizes[0] + sizes[1] - 150, 150});
    lines->setFixedHeight(lines->sizeHintForRow(0) * 4);
    QApplication::processEvents();
    ASSERT_TRUE(lines->verticalScrollBar()->isVisible());
    QString longest;
    for (int i = 0; i < lines->count(); ++i)
        if (lines->item(i)->text().size() > longest.size())
            longest = lines->item(i)->text();
    ASSERT_GT(lines->fontMetrics().horizontalAdvance(longest), lines->viewport()->width()) << longest.toStdString();
    for (int i = 0; i < lines->count(); ++i) {
        QListWidgetItem *item = lines->item(i);
        const QRect r = lines->visualItemRect(item);
        EXPECT_LE(r.right(), lines->viewport()->width()) << item->text().toStdString();
        // Each word of the line inside the item's room, on as many lines as
        // the line takes.
        const int margin = lines->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lines) + 1;
        const QRect needed = lines->fontMetrics().boundingRect(QRect(0, 0, r.width() - 2 * margin, 10000),
                                                               Qt::TextWordWrap, item->text());
        EXPECT_LE(needed.height(), r.height()) << item->text().toStdString();
    }
}

void WindowDetails::failTheGarage(T_MainVyp *w)
{
    auto *skupina = control(w, QStringLiteral("SkupinaGarazi"));
    ASSERT_NE(skupina, nullptr);
    QRadioButton *sk2 = nullptr;
    for (auto *b : skupina->findChildren<QRadioButton *>())
        if (b->text().trimmed() == QStringLiteral("sk.2"))
            sk2 = b;
    ASSERT_NE(sk2, nullptr);
    for (QWidget *p = sk2->parentWidget(); p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p)) {
            s->ensureWidgetVisible(sk2);
            break;
        }
    ASSERT_TRUE(sk2->isVisible() && sk2->isEnabled());
    QTest::mouseClick(sk2, Qt::LeftButton, {}, QPoint(8, sk2->height() / 2));
    waitRecalculation();
    ASSERT_TRUE(sk2->isChecked());
    QListWidget *lines = w->VysledkyPR;
    ASSERT_TRUE(waitFor([&] { return lines->count() > 5 && lines->item(0)->foreground().color() == QColor(Qt::red); }))
        << lines->item(0)->text().toStdString();
}

// The rows of List as it shows them.
QStringList rowsOf(QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// A garage whose calculation ends with a warning shows its results in red,
// wrapped to the narrow lines the program uses for failures: every line of
// the list is one line of text, none begins with the rest of a line break.
TEST_F(WindowDetails, AGaragesFailedResultListsOneLineOfTextPerRow)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/garaz.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    QListWidget *lines = w->VysledkyPR;
    ASSERT_TRUE(waitFor([&] { return lines->isVisible() && lines->count() > 5; })) << lines->count();
    ASSERT_EQ(lines->item(0)->text(), QStringLiteral("Maximální počet stání=176"));

    // Group 2 allows 40 places (52 in the open garage) where 50 are asked
    // for, without sprinklers: the user is warned.
    ASSERT_NO_FATAL_FAILURE(failTheGarage(w));
    const QStringList shown = rowsOf(lines);
    for (const QString &line : shown)
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << QString(line).replace(u'\n', u'|').toStdString();
    // Each line wrapped on its own: the warning over two, the count that
    // fits on one.
    const QStringList first{QStringLiteral("V garážích skupiny 2 musí být"), QStringLiteral("SHZ nebo DHZ!"),
                            QStringLiteral("Maximální počet stání=52")};
    EXPECT_EQ(shown.mid(0, first.size()), first) << shown.join(u'|').toStdString();
}

// With intermediate values shown, a failed garage's indented lines ("  X=…")
// keep their indent on a row of their own: no empty row before one, no
// value on a row without its name.
TEST_F(WindowDetails, AFailedResultKeepsItsIndentedLinesWhole)
{
    ASSERT_TRUE(startProgram());
    PrintOptions().SetMezivysledky(true);
    const auto zpet = qScopeGuard([] { PrintOptions().SetMezivysledky(false); });
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/garaz.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    QListWidget *lines = w->VysledkyPR;
    ASSERT_TRUE(waitFor([&] { return lines->isVisible() && lines->count() > 5; })) << lines->count();

    ASSERT_NO_FATAL_FAILURE(failTheGarage(w));
    const QStringList shown = rowsOf(lines);
    const QString all = shown.join(u'|');
    QStringList odsazene;
    for (const QString &line : std::as_const(shown)) {
        if (line.startsWith(QStringLiteral("  ")))
            odsazene << line;
        // A row holding only the rest of an indented line: its value, or
        // the line with one of its two blanks taken for the break.
        EXPECT_FALSE(line.startsWith(u'=') || (line.startsWith(u' ') && !line.startsWith(QStringLiteral("  "))))
            << all.toStdString();
    }
    for (const char *name : {"  Max=", "  X=", "  Y=", "  Z="})
        EXPECT_EQ(std::count_if(odsazene.cbegin(), odsazene.cend(),
                                [&](const QString &l) { return l.startsWith(QLatin1String(name)); }),
                  1)
            << name << " in " << all.toStdString();
}

} // namespace
