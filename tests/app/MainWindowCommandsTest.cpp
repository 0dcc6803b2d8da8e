// The main window's own commands as a user gives them in the started
// program: the file history of the "Soubor" menu, "Uložit" on the tool bar
// beside the menu's, and the window arrangement of the "Okna" menu.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindowCommands : public ProgramTest
{
protected:

    static QMdiSubWindow *frameOf(QWidget *w)
    {
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *s = qobject_cast<QMdiSubWindow *>(p))
                return s;
        return nullptr;
    }

    // The captions of the submenu Item of the menu Menu, opened with the
    // keyboard as a user does: Alt and the menu's letter, then the item.
    QStringList submenuItems(int menuKey, const QString &item)
    {
        QStringList items;
        bool shown = false;
        onModal([item](QWidget *menu) { chooseMenuItem(menu, item); });
        onModal([&](QWidget *submenu) {
            shown = true;
            for (QAction *a : static_cast<QMenu *>(submenu)->actions())
                if (!a->isSeparator())
                    items << a->text();
            // Closes the submenu, then the menu.
            QTest::keyClick(submenu, Qt::Key_Escape);
            if (QWidget *menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        QApplication::setActiveWindow(mainWindow());
        QTest::keyClick(mainWindow(), Qt::Key(menuKey), Qt::AltModifier);
        waitFor([&] { return modalsDone() && !QApplication::activePopupWidget(); }, 5000);
        EXPECT_TRUE(shown) << "the submenu " << item.toStdString() << " never opened";
        return items;
    }
};

// A project saved and closed is in "Poslední soubory" at once, in the same
// session, not only after the next start; also when the user looked into
// the empty history first.
TEST_F(MainWindowCommands, ASavedAndClosedProjectIsInTheFileHistoryAtOnce)
{
    ASSERT_TRUE(startProgram());
    // The first start has no history: its submenu is there but disabled.
    bool looked = false;
    onModal([&](QWidget *popup) {
        auto *menu = static_cast<QMenu *>(popup);
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Poslední soubory")) {
                looked = true;
                EXPECT_FALSE(a->isEnabled()) << "an empty history offered";
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Right);
                QTest::qWait(50);
            }
        while (QWidget *open = QApplication::activePopupWidget())
            QTest::keyClick(open, Qt::Key_Escape);
    });
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(mainWindow(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return modalsDone() && !QApplication::activePopupWidget(); }, 5000));
    ASSERT_TRUE(looked);

    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"), &file);
    ASSERT_NE(w, nullptr);
    typeInto(control<QWidget>(w, QStringLiteral("Zakazka")), QStringLiteral("17/2024"));
    saveProject();
    ASSERT_FALSE(w->rZmena());
    closeProject();
    ASSERT_TRUE(mainWindow()->ProjectWindows().isEmpty());

    const QStringList items = submenuItems(Qt::Key_S, QStringLiteral("Poslední soubory"));
    ASSERT_FALSE(items.isEmpty()) << "the file history is empty";
    EXPECT_TRUE(items.first().contains(QStringLiteral("kancelar.vdn"))) << items.join(u'|').toStdString();
}

// "Uložit" is one command: on the tool bar it is as enabled as in the menu,
// also after the user went to another project window and came back.
TEST_F(MainWindowCommands, TheToolBarsSaveFollowsTheProjectInFront)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *a = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(a, nullptr);
    T_MainVyp *b = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(b, nullptr);
    QMdiArea *area = mainWindow()->ClientArea;
    QToolBar *bar = mainWindow()->findChild<QToolBar *>(QStringLiteral("tbSoubor"));
    ASSERT_NE(bar, nullptr);
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(mainWindow()->acFileSaveItem));
    ASSERT_NE(button, nullptr);

    // The first project changed, then the second brought to the front and
    // the first again, through the "Okna" menu's window list.
    area->setActiveSubWindow(frameOf(a));
    typeInto(control<QWidget>(a, QStringLiteral("Zakazka")), QStringLiteral("17/2024"));
    ASSERT_TRUE(a->rZmena());
    for (T_MainVyp *w : {b, a}) {
        QMdiSubWindow *frame = frameOf(w);
        ASSERT_NE(frame, nullptr);
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
        area->setActiveSubWindow(frame);
        QTest::qWait(20);
        ASSERT_EQ(activeProject(), w);
        const bool changed = w->rZmena();
        EXPECT_EQ(mainWindow()->acFileSaveItem->isEnabled(), changed) << w->FileName().toStdString();
        EXPECT_EQ(button->isEnabled(), changed) << w->FileName().toStdString();
    }

    // The tool bar's button saves what the menu's would.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !a->rZmena(); }, 5000));
    EXPECT_TRUE(waitFor([&] { return !button->isEnabled(); }, 5000));
}

// "Upravit ikony" lines the minimised windows up along the bottom of the
// work area; the windows the user laid out keep their place and size.
TEST_F(MainWindowCommands, ArrangeIconsMovesOnlyTheMinimisedWindows)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *a = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(a, nullptr);
    T_MainVyp *b = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(b, nullptr);
    T_MainVyp *c = openCopyOf(QStringLiteral("vdcalc/04/sklad.vdn"));
    ASSERT_NE(c, nullptr);
    QMdiArea *area = mainWindow()->ClientArea;
    QMdiSubWindow *fa = frameOf(a), *fb = frameOf(b), *fc = frameOf(c);
    ASSERT_TRUE(fa && fb && fc);
    for (QMdiSubWindow *s : {fa, fb, fc})
        s->showNormal();
    QTest::qWait(20);
    fa->setGeometry(40, 30, 700, 560);
    fb->showMinimized();
    fc->showMinimized();
    ASSERT_TRUE(waitFor([&] { return fb->isMinimized() && fc->isMinimized(); }, 5000));
    // The user dragged the icons somewhere in the middle.
    fb->move(300, 200);
    fc->move(500, 120);
    const QRect kept = fa->geometry();
    const QSize icon = fb->size();

    trigger(QStringLiteral("acWindowArrangeItem"));
    QTest::qWait(20);

    EXPECT_EQ(fa->geometry(), kept) << "a laid-out window moved";
    EXPECT_FALSE(fa->isMinimized());
    EXPECT_TRUE(fb->isMinimized());
    EXPECT_TRUE(fc->isMinimized());
    const int bottom = area->viewport()->height();
    EXPECT_EQ(fb->geometry().bottom() + 1, bottom);
    EXPECT_EQ(fc->geometry().bottom() + 1, bottom);
    // Side by side from the left, in the order the windows were opened.
    EXPECT_EQ(fb->x(), 0);
    EXPECT_EQ(fc->x(), icon.width());
}

} // namespace
