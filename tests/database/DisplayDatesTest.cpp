/*
 * Feeds stored values to CzechDateDisplay and compares the text shown: ISO dates, with or without
 * a time, come out day first, and text that is no exact date comes back unchanged.
 */
#include "DisplayDates.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(DisplayDatesTest, SQLiteDatesShowTheCzechWay)
{
    struct Case { const char *stored, *shown; };
    // Day, month and hour lose their leading zero while minutes and seconds keep it, so 07:05:09
    // becomes 7:05:09. Missing seconds are shown as 00 and a fraction is dropped.
    for (const Case &c : {Case{"2024-03-05", "5.3.2024"}, Case{"2024-03-05 14:30:00", "5.3.2024 14:30:00"},
                          Case{"2024-12-31T07:05:09", "31.12.2024 7:05:09"},
                          Case{"2024-03-05 14:30", "5.3.2024 14:30:00"},
                          Case{"2024-03-05 14:30:00.123", "5.3.2024 14:30:00"},
                          // Not dates: shown as they are.
                          Case{"2024-02-30", "2024-02-30"}, Case{"2024-03-05 25:00:00", "2024-03-05 25:00:00"},
                          Case{"2024-3-5", "2024-3-5"}, Case{"REI 60 2024-03-05", "REI 60 2024-03-05"},
                          Case{"2024-03-05x", "2024-03-05x"}, Case{"", ""}}) {
        EXPECT_EQ(CzechDateDisplay(QString::fromUtf8(c.stored)).toString(), QString::fromUtf8(c.shown)) << c.stored;
    }
    EXPECT_EQ(CzechDateDisplay(QDate(2023, 1, 9)).toString(), QStringLiteral("9.1.2023"));
    EXPECT_EQ(CzechDateDisplay(42).toInt(), 42);
    EXPECT_TRUE(CzechDateDisplay(QVariant()).isNull());
}
