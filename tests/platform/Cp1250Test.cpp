/*
 * Checks the conversion between Unicode text and bytes of Windows code page 1250 in both
 * directions, and the two ways to learn that a text does not fit: the ok flag and FitsCp1250.
 */
#include "Cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    bool ok = false;
    EXPECT_EQ(UnicodeToCp1250(Cp1250ToUnicode(all), &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp1250, UnassignedBytesMapToC1Controls)
{
    // The code page gives these five bytes no character. Mapping each to the code of the same
    // value lets all 256 bytes survive the round trip.
    for (const int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(Cp1250ByteToChar(uchar(b)).unicode(), b) << b;
}

TEST(Cp1250, CzechLettersUseTheirCodePagePlaces)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy ŠČŘŽÝÁÍÉŮÚĚŤĎŇ");
    bool ok = false;
    const QByteArray bytes = UnicodeToCp1250(czech, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(uchar(bytes[1]), 0xF8); // ř
    EXPECT_EQ(Cp1250ToUnicode(bytes), czech);
}

TEST(Cp1250, CharactersOutsideTheCodePageAreReported)
{
    for (const QString &text : {QStringLiteral("m²"), QStringLiteral("m³"), QStringLiteral("τ"),
                               QStringLiteral("€ a ő"), QStringLiteral("—")}) {
        const bool fits = FitsCp1250(text);
        bool ok = true;
        const QByteArray bytes = UnicodeToCp1250(text, &ok);
        EXPECT_EQ(ok, fits) << text.toStdString();
        // A character that does not fit still takes one byte, so "m²" gives two.
        EXPECT_EQ(bytes.size(), text.size());
    }
    EXPECT_FALSE(FitsCp1250(QStringLiteral("m²")));
    EXPECT_TRUE(FitsCp1250(QStringLiteral("€ a ő —")));
    bool ok = true;
    EXPECT_EQ(UnicodeToCp1250(QStringLiteral("τ=1"), &ok), QByteArray("?=1"));
    EXPECT_FALSE(ok);
}
