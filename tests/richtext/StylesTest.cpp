#include "RichStyles.h"

#include <gtest/gtest.h>

TEST(RichStyles, EqualStyleIsFoundInsteadOfAdded)
{
    RichStyleSheet sheet;
    TextStyle bold = sheet.textStyle(0);
    bold.bold = true;
    const int first = sheet.findOrAddTextStyle(bold);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(sheet.textStyle(first).standard) << "added styles are not standard";
    TextStyle renamed = bold;
    renamed.name = "Jiné jméno";
    EXPECT_EQ(sheet.findOrAddTextStyle(renamed), first) << "the name does not count";
    TextStyle protectedBold = bold;
    protectedBold.protectStyle = true;
    EXPECT_EQ(sheet.findOrAddTextStyle(protectedBold), 2) << "protection counts";

    ParaStyle centre = sheet.paraStyle(0);
    centre.alignment = Qt::AlignHCenter;
    EXPECT_EQ(sheet.findOrAddParaStyle(centre), 1);
    EXPECT_EQ(sheet.findOrAddParaStyle(centre), 1);
    ParaStyle tabbed = centre;
    tabbed.tabs = {{500, TabAlign::Right, TabLeader::Dotted}};
    EXPECT_EQ(sheet.findOrAddParaStyle(tabbed), 2);
}

TEST(RichStyles, SymbolLettersBecomeGreek)
{
    struct Case { const char *in; const char *out; };
    const Case cases[] = {
        {"t", "τ"}, {"g", "γ"}, {"a", "α"}, {"D", "Δ"}, {"W", "Ω"}, {"p", "π"},
        {"1 + t", "1 + τ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SymbolToUnicode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(RichStyles, NumbersTravelInTheFormats)
{
    RichStyleSheet sheet;
    TextStyle raised = sheet.textStyle(0);
    raised.size = 6;
    raised.vShift = 15;
    const int no = sheet.findOrAddTextStyle(raised);
    const QTextCharFormat f = sheet.charFormat(no);
    EXPECT_EQ(f.property(RichProperty::TextStyleNo).toInt(), no);
    EXPECT_EQ(f.fontPointSize(), 6);
    EXPECT_EQ(f.baselineOffset(), 15);
    EXPECT_EQ(sheet.charFormat(99).property(RichProperty::TextStyleNo).toInt(), 0)
        << "an unknown number falls back to style 0";
}
