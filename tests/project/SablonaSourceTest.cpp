/*
 * Builds small templates from source text, in which lines with a leading dot are commands and
 * braces mark variables and section bounds, and checks the resulting RichDocument. Each test hands
 * BuildTemplateSource() an empty document and an error string. The result is then examined through
 * the lists of sections and variables, or block by block, also after a round trip through
 * NativeFormat. Bad source makes the call return false with a message.
 */
#include "NativeFormat.h"
#include "RichDocument.h"
#include "RichStyles.h"
#include "TemplateFormat.h"
#include "TemplateSource.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

namespace {

TEST(SablonaSource, SectionsVariablesAndTablesBecomeLabels)
{
    RichDocument doc;
    QString error;
    ASSERT_TRUE(BuildTemplateSource(doc,
                                    ".section Useky TypeS=1; TypeVD=3; Podminka=Pocet > 0\n"
                                    ".var S TypeV=1; FormV=%.2n\n"
                                    ".h1 Úseky\n"
                                    "{>Useky}\n"
                                    ".table Hlav=1\n"
                                    "| Úsek | S |\n"
                                    "| {$Name} | {$S} |\n"
                                    ".end\n"
                                    "{<Useky}\n",
                                    &error))
        << error.toStdString();
    tDefineList sections, variables;
    // The predicate parses each definition to learn its section type, which the list needs to tell
    // sections from other labels.
    GetSectionsList(ItemList(doc, RichPart::Body), sections, [](const QString &d) { return tDefine(d).TypeSection(); });
    GetVariablesList(ItemList(doc, RichPart::Body), variables);
    ASSERT_EQ(sections.Count(), 1);
    EXPECT_EQ(sections.DefName(0), "Useky");
    // The condition holds blanks and a '>' and must come through whole, up to the end of its line.
    EXPECT_EQ(sections.StringList(0)->Podminka(), "Pocet > 0");
    EXPECT_EQ(sections.StringList(0)->TypeSection(), tsRepeat);
    // A missing name gives a negative index, so this must hold before the index is used on the
    // next line.
    ASSERT_GE(variables.IndexOf("S"), 0);
    EXPECT_EQ(variables.StringList(variables.IndexOf("S"))->OutFormat(), "%.2n");
    // Name has no .var line; its use in a table cell is enough to list it.
    EXPECT_GE(variables.IndexOf("Name"), 0);
    EXPECT_TRUE(doc.body()->toPlainText().contains("Úseky"));
}

// A caption of the source (a table's title that ends in no colon) stays on
// the page of what follows it, in the built template and in the file it is
// saved to; the paragraphs around it and the table's cells go with the page.
TEST(SablonaSource, ACaptionStaysWithWhatFollowsIt)
{
    RichDocument doc;
    QString error;
    ASSERT_TRUE(BuildTemplateSource(doc,
                                    "Požární odolnost konstrukcí se stanoví podle stupně.\n"
                                    ".caption **Požární úsek {$Name}** – stavební konstrukce\n"
                                    ".table Hlav=1\n"
                                    "| Konstrukce | Odolnost |\n"
                                    "| {$FullNazev} | {$FullOdolnost} |\n"
                                    ".end\n"
                                    "Závěr kapitoly\n",
                                    &error))
        << error.toStdString();
    RichDocument saved;
    // Saving and loading again shows that the file format carries the block property too.
    ASSERT_EQ(NativeFormat::Load(saved, NativeFormat::Save(doc)), LoadStatus::Ok);
    for (const RichDocument *d : {&doc, &saved}) {
        QStringList kept, left;
        // Walks the blocks of the whole body, including those inside table cells, and sorts them
        // by the property. Exactly one, the caption, may end up in kept.
        for (QTextBlock b = d->body()->begin(); b.isValid(); b = b.next())
            (b.blockFormat().boolProperty(RichProperty::KeepWithNext) ? kept : left) << b.text();
        ASSERT_EQ(kept.size(), 1) << kept.join(u'|').toStdString();
        EXPECT_TRUE(kept.first().endsWith(QStringLiteral("– stavební konstrukce"))) << kept.first().toStdString();
        EXPECT_TRUE(left.contains(QStringLiteral("Závěr kapitoly")));
        EXPECT_TRUE(left.contains(QStringLiteral("Konstrukce")));
    }
}

TEST(SablonaSource, MalformedSourcesNameTheLine)
{
    struct Case
    {
        const char *source;
        const char *message;
    };
    // Lines are counted from 1. An unclosed table is reported at the line that opened it, here 2,
    // and not at the end of the source where the ".end" is missed.
    const Case cases[] = {
        {"text\n.table\n| a |\n", "Řádek 2: tabulka bez \".end\""},
        {"text\n.nadpis X\n", "Řádek 2: neznámý příkaz \".nadpis\""},
    };
    for (const Case &c : cases) {
        RichDocument doc;
        QString error;
        EXPECT_FALSE(BuildTemplateSource(doc, QString::fromUtf8(c.source), &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
}

} // namespace
