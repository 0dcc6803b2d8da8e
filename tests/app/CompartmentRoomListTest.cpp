// The item lists of the page "Požární úseky": the compartment's room list has
// "+" with its arrow to the list's menu as the other item lists have, every
// list's colour tells whether the user works in it, and a room's result is
// its hint.

#include "ProgramFixture.h"

#include "ListBoxAdapter.h"
#include "ProjectWindow.h"
#include "Vypocet.h"
#include "items/Pol.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

class CompartmentRoomList : public ProgramTest
{
protected:
    T_MainVyp *open()
    {
        if (!startProgram())
            return nullptr;
        T_MainVyp *w = openOfficeExample();
        if (!w)
            return nullptr;
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Požární riziko"));
        return w;
    }
    static QColor background(QWidget *list) { return list->palette().color(QPalette::Base); }
};

TEST_F(CompartmentRoomList, TheArrowOfItsNewRoomButtonOpensTheRoomsMenu)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    auto *plus = control<QToolButton>(w, QStringLiteral("sbMiU"));
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->isVisible());
    QStringList items;
    onModal([&items](QWidget *popup) {
        if (auto *menu = qobject_cast<QMenu *>(popup))
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    items << a->text().remove(u'&');
        popup->close();
    });
    // The arrow is the button's right end.
    QTest::mouseClick(plus, Qt::LeftButton, {}, QPoint(plus->width() - 3, plus->height() / 2));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000)) << "no menu came from the arrow";
    for (const char *item : {"Přidat místnost", "Odstranit místnost...", "Přejmenovat místnost...", "Vyřadit z úseku"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item << " not among " << items.join(u'|').toStdString();
}

// The compartments, the project's rooms and the compartment's rooms: the
// list clicked into shows the window colour, the others the info colour.
TEST_F(CompartmentRoomList, AListsColourSaysWhetherTheUserWorksInIt)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QStringList names{QStringLiteral("lbUseky"), QStringLiteral("lbMistnosti"), QStringLiteral("MistnostiU")};
    QApplication::setActiveWindow(w->window());
    for (const QString &name : names) {
        auto *list = control<QListWidget>(w, name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        ASSERT_TRUE(list->isVisible()) << name.toStdString();
        ASSERT_GT(list->count(), 0) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        waitRecalculation();
        ASSERT_TRUE(list->hasFocus()) << name.toStdString();
        for (const QString &other : names)
            EXPECT_EQ(background(control<QListWidget>(w, other)), other == name ? window : info)
                << other.toStdString() << " while " << name.toStdString() << " has the focus";
    }
}

TEST_F(CompartmentRoomList, ARoomShowsItsResultAsItsHint)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    auto *rooms = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(rooms, nullptr);
    ASSERT_GT(rooms->count(), 0);
    const QRect first = rooms->visualItemRect(rooms->item(0));

    // The hint over a room is its short result.
    T_Vypocet *v = nullptr;
    for (T_Vypocet *c : w->findChildren<T_Vypocet *>())
        if (c->MistnostiUBox().Box() == rooms)
            v = c;
    ASSERT_NE(v, nullptr);
    tPol *room = v->MistnostiUBox().Object(0);
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->GetResult().isEmpty());
    QHelpEvent over(QEvent::ToolTip, first.center(), rooms->viewport()->mapToGlobal(first.center()));
    QApplication::sendEvent(rooms->viewport(), &over);
    EXPECT_EQ(QToolTip::text(), room->GetResult());
    QToolTip::hideText();
}

} // namespace
