#include "RichDocument.h"
#include "TemplateFormat.h"
#include "TemplateSource.h"

#include <QTextDocument>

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
    GetSectionsList(ItemList(doc, RichPart::Body), sections, [](const QString &d) { return tDefine(d).TypeSection(); });
    GetVariablesList(ItemList(doc, RichPart::Body), variables);
    ASSERT_EQ(sections.Count(), 1);
    EXPECT_EQ(sections.DefName(0), "Useky");
    EXPECT_EQ(sections.StringList(0)->Podminka(), "Pocet > 0");
    EXPECT_EQ(sections.StringList(0)->TypeSection(), tsRepeat);
    ASSERT_GE(variables.IndexOf("S"), 0);
    EXPECT_EQ(variables.StringList(variables.IndexOf("S"))->OutFormat(), "%.2n");
    EXPECT_GE(variables.IndexOf("Name"), 0);
    EXPECT_TRUE(doc.body()->toPlainText().contains("Úseky"));
}

TEST(SablonaSource, MalformedSourcesNameTheLine)
{
    struct Case
    {
        const char *source;
        const char *message;
    };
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
