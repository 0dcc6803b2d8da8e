/*
 * Checks the conversion between a string list and one line of comma-separated text. CommaTextOf()
 * writes, ParseCommaText() reads back, and QuoteText() prepares a single text so that the reader
 * takes it as one item.
 */
#include "CommaText.h"
#include "Common.h"

#include <gtest/gtest.h>

TEST(CommaText, WritesQuotesOnlyWhereNeeded)
{
    struct Case { QStringList items; const char *text; };
    // A lone empty item needs quotes, because empty text already means an empty list; between
    // commas it needs none. Quotes inside an item are doubled.
    const Case cases[] = {
        {{}, ""},
        {{QString()}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"a", "", "b"}, "a,,b"},
        {{"{0F1E-AB}", "{22}"}, "{0F1E-AB},{22}"},
        {{"žluťoučký"}, "žluťoučký"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommaTextOf(c.items).toStdString(), c.text);
}

TEST(CommaText, ReadsItemsBack)
{
    struct Case { const char *text; QStringList items; };
    // The reader accepts more than the writer produces, such as blanks around commas. "a," ends
    // with an empty item, but the blank in "a, " prevents one.
    const Case cases[] = {
        {"", {}},
        {"\"\"", {QString()}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},                  // blanks separate unquoted items
        {"  a , b", {"a", "b"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,", {"a", ""}},                    // a comma at the very end adds an item
        {"a, ", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"open", {"open"}},                 // an unclosed quote takes the rest
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
}

TEST(CommaText, RoundTripsAwkwardItems)
{
    const QStringList items = {"", "plain", "with blank", "\"quoted\"", "a,b", "line\r\nbreak", ""};
    EXPECT_EQ(ParseCommaText(CommaTextOf(items)), items);
}

TEST(CommaText, QuoteTextKeepsAPlainTextOneItem)
{
    EXPECT_EQ(QuoteText("dvě slova"), "\"dvě slova\"");
    EXPECT_EQ(ParseCommaText(QuoteText("dvě slova")), QStringList{"dvě slova"});
    // Text that already holds a comma or its own quotes passes unchanged, and empty text gains no
    // quotes.
    EXPECT_EQ(QuoteText("a,b"), "a,b");
    EXPECT_EQ(QuoteText("\"x\""), "\"x\"");
    EXPECT_EQ(QuoteText(""), "");
}
