// The drop-down that explains its entries and the page control without tabs.

#include "MaleOvladace.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(TMyComboBox, ReportsTheHighlightedEntryAndItsHint)
{
    TMyComboBox c;
    c.addItems({QStringLiteral("práškový"), QStringLiteral("pěnový"), QStringLiteral("CO2")});
    QList<int> reported;
    // The handler stores the hint itself, so the tooltip holds whatever the last reported index
    // wrote: after 2 and then 0 it reads "Typ 0".
    c.OnSelChage = [&](QObject *sender, int i) {
        EXPECT_EQ(sender, &c);
        reported << i;
        c.setToolTip(QStringLiteral("Typ %1").arg(i));
    };
    int closed = 0;
    c.fOnCloseUp = [&] { ++closed; };
    c.show();
    c.showPopup();
    EXPECT_TRUE(c.inDrop());
    // Opening highlights the current entry first.
    reported.clear();
    emit c.highlighted(2);
    emit c.highlighted(0);
    EXPECT_EQ(reported, (QList<int>{2, 0}));
    EXPECT_EQ(c.toolTip(), QStringLiteral("Typ 0"));
    c.hidePopup();
    EXPECT_FALSE(c.inDrop());
    EXPECT_EQ(closed, 1);
    // Without the handler the entries are plain.
    c.OnSelChage = nullptr;
    // The list still holds the 2 and the 0 from above, so an unchanged size of 2 shows that this
    // third signal reached no handler.
    emit c.highlighted(1);
    EXPECT_EQ(reported.size(), 2);
}

TEST(TPageControlEx, ShowsNoTabsAndTurnsPagesByCode)
{
    TPageControlEx pc;
    pc.addTab(new QLabel(QStringLiteral("první")), QStringLiteral("1"));
    pc.addTab(new QLabel(QStringLiteral("druhá")), QStringLiteral("2"));
    pc.show();
    EXPECT_TRUE(pc.tabBar()->isHidden());
    pc.setCurrentIndex(1);
    EXPECT_EQ(pc.currentIndex(), 1);
    // A child counts as visible only when its parents are shown, so without the show() above this
    // would fail even with the right page current.
    EXPECT_TRUE(pc.widget(1)->isVisible());
}
