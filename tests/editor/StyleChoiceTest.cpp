/*
 * Checks where the editor takes its style templates from and what loading them changes.
 * StyleSourceFor picks the source, and LoadStyleTemplates then fills a style sheet from the
 * introduction page or from a template file. The tests put a recognisable spacing into a heading
 * with documentWithHeading and look for it afterwards with headingSpace. The file tests share the
 * global configuration, which the fixture points at a temporary directory.
 */
#include "StyleChoice.h"

#include "IniFiles.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "T_EditorFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StyleChoice, TheIntroductionPageOnlyWhenChosenAndTheDatabaseIsUsable)
{
    struct Case { int volba; bool database; tStyleSource source; };
    const Case cases[] = {
        {0, true, tStyleSource::Uvod},
        {0, false, tStyleSource::Template},
        {1, true, tStyleSource::Template},
        {-1, true, tStyleSource::Template},   // no choice made yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(StyleSourceFor(c.volba, c.database), c.source) << c.volba << " " << c.database;
}

// A document whose heading template has its own space before.
QByteArray documentWithHeading(int spaceBefore)
{
    RichDocument doc;
    doc.styles().paraStyles[doc.headingParaStyle(1)].spaceBefore = spaceBefore;
    return NativeFormat::Save(doc);
}

// Finds the heading by its name in the loaded sheet; -1 means it is missing, which differs from
// the spacings 7 and 30 used below.
int headingSpace(const RichStyleSheet &sheet)
{
    for (const ParaStyle &p : sheet.paraStyles)
        if (p.name == QStringLiteral("Nadpis 1"))
            return p.spaceBefore;
    return -1;
}

class StyleChoiceFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Any configuration still open is ended first, so that the settings come from this test's
        // own directory.
        DoneConfig();
        InitConfig(dir.filePath(QStringLiteral("settings.ini")));
    }
    // Runs before the member dir is destroyed, so the configuration ends while its directory still
    // exists.
    void TearDown() override { DoneConfig(); }
    QTemporaryDir dir;
};

TEST_F(StyleChoiceFiles, TheIntroductionPageGivesItsTemplatesWithTheStoredTextStyles)
{
    RichStyleSheet stored;
    stored.textStyles[0].size = 14;
    SaveStyle(stored, UvodStyleName());
    RichStyleSheet out;
    // The heading's spacing can only come from the page and the size 14 only from the stored
    // style, so the two checks show which source supplied which part.
    ASSERT_TRUE(LoadStyleTemplates(out, tStyleSource::Uvod, documentWithHeading(30), QString()));
    EXPECT_EQ(headingSpace(out), 30);
    EXPECT_EQ(out.textStyle(0).size, 14) << "the stored text styles win";
}

TEST_F(StyleChoiceFiles, TheTemplateFileGivesItsOwnTemplates)
{
    const QString file = dir.filePath(QStringLiteral("Šablona.vdt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(documentWithHeading(7));
    f.close();
    RichStyleSheet out;
    // The page with spacing 30 is passed too, so a result of 7 proves that the file was used.
    ASSERT_TRUE(LoadStyleTemplates(out, tStyleSource::Template, documentWithHeading(30), file));
    EXPECT_EQ(headingSpace(out), 7);
}

TEST_F(StyleChoiceFiles, NothingToLoadLeavesTheStylesAsTheyWere)
{
    RichStyleSheet out;
    // The size 22 is a marker that a failed load must leave in place.
    out.textStyles[0].size = 22;
    EXPECT_FALSE(LoadStyleTemplates(out, tStyleSource::Template, {}, dir.filePath(QStringLiteral("chybí.vdt"))));
    EXPECT_FALSE(LoadStyleTemplates(out, tStyleSource::Template, {}, QString()));
    // Each test gets a new fixture and directory, so the style saved by the earlier test is not
    // found here.
    EXPECT_FALSE(LoadStyleTemplates(out, tStyleSource::Uvod, {}, QString())) << "no page and no stored styles";
    EXPECT_EQ(out.textStyle(0).size, 22);
}

} // namespace
