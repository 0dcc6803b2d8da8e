// A protocol written by the started program says in the status bar how long
// writing it took.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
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
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tisknout úsek")); });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Všechno")); });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, useky->viewport()->mapToGlobal(at));
    QApplication::sendEvent(useky->viewport(), &click);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    const QString prefix = QStringLiteral("Výstup vytvořen za ");
    EXPECT_TRUE(waitFor([&] { return panel->text().startsWith(prefix); }, 60000)) << panel->text().toStdString();
    // Hours, minutes and seconds of the run.
    EXPECT_EQ(panel->text().size(), prefix.size() + QStringLiteral("0:00:00").size()) << panel->text().toStdString();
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
