// A protocol written by the started program says in the status bar how long
// writing it took.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "AppHint.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

using ProtocolHint = ProgramTest;

TEST_F(ProtocolHint, APrintedCompartmentSaysHowLongItsProtocolTook)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    ASSERT_GT(useky->count(), 0);
    const QPoint at = useky->visualItemRect(useky->item(0)).center();
    QTest::mouseClick(useky->viewport(), Qt::LeftButton, {}, at);
    waitRecalculation();

    QLabel *panel = mainWindow()->StatusPanel0;
    panel->clear();
    // The hint goes from the panel after a pause, and the page loads the
    // protocol after it: the panel is read as the hint reaches it.
    const QString prefix = QStringLiteral("Výstup vytvořen za ");
    QString shown;
    tHintHandler before;
    before = SetHintHandler([&](const QString &text) {
        if (before)
            before(text);
        if (text.startsWith(prefix))
            shown = panel->text();
    });
    const auto restore = qScopeGuard([&] { SetHintHandler(before); });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tisknout úsek")); });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Všechno")); });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, useky->viewport()->mapToGlobal(at));
    QApplication::sendEvent(useky->viewport(), &click);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 600000)) << "the protocol was never done";
    EXPECT_TRUE(shown.startsWith(prefix)) << shown.toStdString();
    // Hours, minutes and seconds of the run.
    EXPECT_EQ(shown.size(), prefix.size() + QStringLiteral("0:00:00").size()) << shown.toStdString();
    auto *rve = control<TRichEditor>(w, QStringLiteral("rve"));
    ASSERT_NE(rve, nullptr);
    EXPECT_TRUE(rve->toPlainText().contains(QStringLiteral("Kancelář"))) << rve->toPlainText().left(300).toStdString();
}

// What the busy window says while "Kompletní PBŘ" is written: each text as
// it was painted, so that a text replaced before the window showed it does
// not count.
class BusyTexts : public QObject
{
public:
    BusyTexts() { qApp->installEventFilter(this); }
    ~BusyTexts() override { qApp->removeEventFilter(this); }
    QStringList texts;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == u"Info")
            if (auto *l = qobject_cast<QLabel *>(o); l && l->window()->objectName() == u"T_Pracuji")
                if (texts.isEmpty() || texts.last() != l->text())
                    texts << l->text();
        return false;
    }
};

// Once the compartments are written the report is laid out, which takes a
// while on a large project: the busy window says so and it is its last word.
TEST_F(ProtocolHint, TheBusyWindowSaysTheReportIsBeingFormattedAfterTheCompartments)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    BusyTexts busy;
    ASSERT_FALSE(generateReport(w).isEmpty());
    const QString formatuji = QStringLiteral("Formátuji protokol...");
    ASSERT_TRUE(busy.texts.contains(formatuji)) << busy.texts.join(u'|').toStdString();
    EXPECT_EQ(busy.texts.last(), formatuji) << busy.texts.join(u'|').toStdString();
}

} // namespace
