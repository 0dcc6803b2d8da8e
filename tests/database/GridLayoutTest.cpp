/*
 * Checks how filter patterns with wildcards match cell values, and the byte form in which filters
 * and column layouts are stored. The storage tests save an object, load it back and compare the
 * two, then hand the loader damaged or foreign bytes, for which it must return an empty optional.
 * A layout can carry a filter inside it, yet the two byte forms are not interchangeable: each
 * loader refuses what the other type saved.
 */
#include "GridLayout.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

TEST(GridFilter, PatternsMatchLikeTheFilterRow)
{
    struct Case { const char *pattern; QVariant value; bool match; };
    // A question mark stands for exactly one character. In Stna the pattern st?na uses up the n
    // for the question mark, then finds an a where it needs an n.
    const QList<Case> cases{
        {"stě", QStringLiteral("Stěna"), true},          // a prefix, any letter case
        {"těna", QStringLiteral("Stěna"), false},        // no star: must begin so
        {"*těna", QStringLiteral("Stěna"), true},
        {"s*a", QStringLiteral("Stěna"), true},
        {"s*a", QStringLiteral("Stěnab"), false},         // a star ends the implicit prefix rule
        {"st?na", QStringLiteral("Stěna"), true},
        {"st?na", QStringLiteral("Stna"), false},
        {"EI (30)", QStringLiteral("EI (30) DP1"), true}, // brackets are plain characters
        {"a.b", QStringLiteral("axb"), false},
        {"6", 60, true},                                 // numbers as their text
        {"1", true, true},                               // yes/no as the stored digits
        {"0", true, false},
        {"t", true, false},
        {"*", QVariant(), true},
        {"a", QVariant(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tGridFilter::Matches(QString::fromUtf8(c.pattern), c.value), c.match) << c.pattern;
}

TEST(GridFilter, BytesRoundTripAndForeignBytesAreRefused)
{
    tGridFilter f;
    f.SetPattern(QStringLiteral("Nazev"), QStringLiteral("Stěna*"));
    f.SetPattern(QStringLiteral("Odolnost"), QStringLiteral("9?"));
    f.SetPattern(QStringLiteral("nazev"), QStringLiteral("Strop")); // same field, other case
    f.active = false;
    // Field names compare without case, so the third call replaced the first pattern and two
    // entries remain.
    ASSERT_EQ(f.patterns.size(), 2);
    const auto back = tGridFilter::Load(f.Save());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, f);
    EXPECT_EQ(back->Pattern(QStringLiteral("NAZEV")), QStringLiteral("Strop"));
    // Setting an empty pattern removes the field's entry instead of storing an empty one.
    f.SetPattern(QStringLiteral("Odolnost"), QString());
    EXPECT_EQ(f.patterns.size(), 1);

    // Cutting the end leaves the head intact, so the loader has to notice that the data run out.
    QByteArray truncated = f.Save();
    truncated.chop(3);
    for (const QByteArray &bad : {QByteArray(), QByteArray("VDGF"), QByteArray("XXXXXXXXXXXX"), truncated,
                                  tGridLayout().Save()})
        EXPECT_FALSE(tGridFilter::Load(bad).has_value());
}

TEST(GridLayout, BytesRoundTripWithAndWithoutFilter)
{
    tGridLayout l;
    l.columns = {{QStringLiteral("Odolnost"), 77, true}, {QStringLiteral("Nazev"), 200, true},
                 {QStringLiteral("Typ"), 50, false}};
    l.sortField = QStringLiteral("Odolnost");
    l.sortDescending = true;
    auto back = tGridLayout::Load(l.Save());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, l);
    EXPECT_FALSE(back->filter.has_value());

    tGridFilter f;
    f.SetPattern(QStringLiteral("Nazev"), QStringLiteral("a*"));
    l.filter = f;
    back = tGridLayout::Load(l.Save());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, l);
    // The documented head of the bytes.
    EXPECT_TRUE(l.Save().startsWith(QByteArray("VDGL\x00\x02", 6)));
    EXPECT_FALSE(tGridLayout::Load(f.Save()).has_value());
}

TEST(GridLayout, GroupingAndSummariesTravelAndOlderLayoutsStillRead)
{
    tGridLayout l;
    l.columns = {{QStringLiteral("Nazev"), 200, true}, {QStringLiteral("Odolnost"), 60, true}};
    // Grouping and summary fields need not be among the columns: ShortPopis and R are not, and the
    // layout still comes back equal.
    l.groupFields = {QStringLiteral("ShortPopis"), QStringLiteral("Odolnost")};
    l.summaries = {{QStringLiteral("Odolnost"), tGridSummary::skMax}, {QStringLiteral("R"), tGridSummary::skSum}};
    l.groupBox = true;
    const auto back = tGridLayout::Load(l.Save());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, l);

    // A layout stored before grouping existed (version 1): no grouping, no box.
    QByteArray old = QByteArray("VDGL\x00\x01", 6);
    // The count of columns, one, in the big-endian order that QDataStream uses by default.
    old += QByteArray::fromHex("00000001");
    {
        QByteArray column;
        QDataStream s(&column, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        // The casts fix how many bytes each item takes, four for qint32 and one for quint8, and
        // the order of the writes is the stored order.
        s << QStringLiteral("Nazev") << qint32(120) << quint8(1) << QString() << quint8(0) << quint8(0);
        old += column;
    }
    const auto older = tGridLayout::Load(old);
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->columns.value(0).width, 120);
    EXPECT_TRUE(older->groupFields.isEmpty());
    EXPECT_FALSE(older->groupBox);

    // An unknown summary kind is no layout.
    QByteArray bad = l.Save();
    // The kind of the last summary sits just before the final byte, so this is the byte to spoil.
    bad[bad.size() - 2] = char(9);
    EXPECT_FALSE(tGridLayout::Load(bad).has_value());
}

} // namespace
