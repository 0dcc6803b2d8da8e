// The mouse wheel over a compartment's page: it scrolls the page, and a list
// the mouse passes on the way keeps what the user chose in it.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "ProjectWindow.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

class PageWheel : public ProgramTest
{
protected:
    // A turn of the wheel one notch towards the user over Widget, as the
    // window system delivers it.
    static void wheelDown(QWidget *widget)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent e(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(widget, &e);
    }
};

TEST_F(PageWheel, TheWheelScrollsACompartmentsPageOverAListWithoutChangingIt)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/vyroba.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Požární riziko"));
    auto *skupina = control<QComboBox>(w, QStringLiteral("SkupinaPV"));
    ASSERT_NE(skupina, nullptr);
    ASSERT_TRUE(skupina->isVisible());
    QScrollArea *page = nullptr;
    for (QWidget *p = skupina->parentWidget(); p && !page; p = p->parentWidget())
        page = qobject_cast<QScrollArea *>(p);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page fits: nothing to scroll";

    // The mouse passes over the list while the focus is elsewhere.
    auto *useky = control<QWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    QApplication::setActiveWindow(w->window());
    useky->setFocus(Qt::MouseFocusReason);
    const int chosen = skupina->currentIndex();
    const int scrolled = page->verticalScrollBar()->value();
    wheelDown(skupina);
    waitRecalculation();
    EXPECT_EQ(skupina->currentIndex(), chosen) << "the wheel chose " << skupina->currentText().toStdString();
    EXPECT_FALSE(skupina->hasFocus());
    EXPECT_GT(page->verticalScrollBar()->value(), scrolled) << "the page did not scroll";

    // In the list the user has entered, the wheel turns the choice.
    skupina->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(skupina->hasFocus());
    wheelDown(skupina);
    waitRecalculation();
    EXPECT_EQ(skupina->currentIndex(), chosen + 1);
}

} // namespace
