/*
 * Checks the style sheet that hands out numbers for text and paragraph styles and turns a number
 * into a Qt format. A style goes in through findOrAddTextStyle or findOrAddParaStyle, which return
 * its index in the sheet's list, and charFormat or blockFormat build the look for that index. The
 * lists are also open to direct changes, and the formats have to follow those as well.
 */
#include "RichStyles.h"

#include <QFont>

#include <gtest/gtest.h>

TEST(RichStyles, EqualStyleIsFoundInsteadOfAdded)
{
    RichStyleSheet sheet;
    TextStyle bold = sheet.textStyle(0);
    bold.bold = true;
    const int first = sheet.findOrAddTextStyle(bold);
    // A new sheet already holds style 0, so the first style added gets number 1.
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
    // Paragraph styles are counted in a list of their own: this is 1 again although text styles 1
    // and 2 exist.
    EXPECT_EQ(sheet.findOrAddParaStyle(centre), 1);
    EXPECT_EQ(sheet.findOrAddParaStyle(centre), 1);
    ParaStyle tabbed = centre;
    tabbed.tabs = {{500, TabAlign::Right, TabLeader::Dotted}};
    // The tab stop is the only difference from the centred style, so tabs take part in the
    // comparison.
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

// Formats are kept per style; a style changed in place, a sheet assigned
// over it or a list emptied and refilled must never hand out the old look.
TEST(RichStyles, FormatsFollowTheStylesAsTheyChange)
{
    RichStyleSheet sheet;
    TextStyle big = sheet.textStyle(0);
    big.size = 20;
    const int no = sheet.findOrAddTextStyle(big);
    ParaStyle centre = sheet.paraStyle(0);
    centre.alignment = Qt::AlignHCenter;
    const int para = sheet.findOrAddParaStyle(centre);
    // These reads come before the changes on purpose: once a format has been handed out, a stale
    // kept copy would show in the checks below.
    ASSERT_EQ(sheet.charFormat(no).fontPointSize(), 20);
    ASSERT_EQ(sheet.blockFormat(para).alignment(), Qt::AlignHCenter);

    // Written straight into the list, with no call that could tell the sheet about it.
    sheet.textStyles[no].bold = true;
    sheet.textStyles[no].color = Qt::red;
    sheet.paraStyles[para].leftIndent = 30;
    EXPECT_EQ(sheet.charFormat(no).fontWeight(), QFont::Bold);
    EXPECT_EQ(sheet.charFormat(no).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(sheet.blockFormat(para).leftMargin(), 30);

    RichStyleSheet other;
    other.textStyles[0].size = 7;
    // The new sheet has only style 0 in each list, so both no and para, each 1 until now, point
    // past the end.
    sheet = other;
    EXPECT_EQ(sheet.charFormat(0).fontPointSize(), 7);
    EXPECT_EQ(sheet.charFormat(no).property(RichProperty::TextStyleNo).toInt(), 0)
        << "a number the new sheet lacks falls back to style 0";
    EXPECT_EQ(sheet.blockFormat(para).alignment(), Qt::AlignLeft);

    // The refilled list again has one entry at index 0, so neither its length nor the number
    // reveals that the style is a different one.
    sheet.textStyles.clear();
    TextStyle symbol;
    symbol.fontName = QStringLiteral("Symbol");
    symbol.charset = TextCharset::Symbol;
    sheet.textStyles << symbol;
    EXPECT_TRUE(sheet.charFormat(0).fontFamilies().toStringList().contains(QStringLiteral("DejaVu Sans")));
}
