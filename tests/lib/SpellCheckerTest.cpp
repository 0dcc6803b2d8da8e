/*
 * Exercises tSpellChecker in three ways: against the Czech dictionary installed on the system,
 * against a tiny dictionary written by the test, and through its word splitter, which needs no
 * dictionary. The tests that build a checker keep the user's words in a temporary directory, so
 * nothing added there reaches another test or the real user file.
 */
#include "SpellChecker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first path does not exist, so no dictionary lies beside the program and the installed Czech
// one has to answer.
std::unique_ptr<tSpellChecker> czech(const QString &userDic)
{
    return std::make_unique<tSpellChecker>(QStringLiteral("/nonexistent"), userDic);
}

TEST(SpellChecker, CzechWordsAreJudged)
{
    QTemporaryDir dir;
    auto s = czech(dir.filePath(QStringLiteral("UserSpell.dic")));
    ASSERT_TRUE(s->IsOpen()) << "cs_CZ is installed by scripts/setup";
    for (const char *good : {"požární", "úsek", "Únikové", "cesty", "budova"})
        EXPECT_TRUE(s->Check(QString::fromUtf8(good))) << good;
    for (const char *bad : {"pozarni", "úsekk", "budowa"})
        EXPECT_FALSE(s->Check(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(s->Suggest(QStringLiteral("budowa")).contains(QStringLiteral("budova")));
}

TEST(SpellChecker, UserWordsAreKeptInTheirFile)
{
    QTemporaryDir dir;
    // The directory db is not there yet, so the word can last only if saving it creates the
    // directory.
    const QString user = dir.filePath(QStringLiteral("db/UserSpell.dic"));
    {
        // The scope ends the first checker before the second is built, which can then know the
        // word from the file alone.
        auto s = czech(user);
        ASSERT_FALSE(s->Check(QStringLiteral("Velodanem")));
        ASSERT_TRUE(s->AddWord(QStringLiteral("Velodanem")));
        EXPECT_TRUE(s->Check(QStringLiteral("Velodanem")));
        s->IgnoreAll(QStringLiteral("xyzzy"));
        EXPECT_TRUE(s->Check(QStringLiteral("xyzzy")));
    }
    auto again = czech(user);
    EXPECT_TRUE(again->Check(QStringLiteral("Velodanem")));
    EXPECT_FALSE(again->Check(QStringLiteral("xyzzy"))); // ignoring lasts one session
}

TEST(SpellChecker, DictionaryBesideTheProgramComesFirst)
{
    QTemporaryDir dir;
    // The first line of a .dic file is its word count, here 1.
    for (const auto &[name, text] : {std::pair{"xx_XX.aff", "SET UTF-8\n"}, std::pair{"xx_XX.dic", "1\nslovo\n"}}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    tSpellChecker s(dir.path(), dir.filePath(QStringLiteral("UserSpell.dic")));
    EXPECT_TRUE(s.Check(QStringLiteral("slovo")));
    EXPECT_FALSE(s.Check(QStringLiteral("budova")));
}

TEST(SpellChecker, WordsOfAText)
{
    // Pairs are start and length in UTF-16 units, not bytes. In "  (S1) a 12m, b-c" the words with
    // digits drop out, leaving "a" at 7 and "b-c" at 14; a hyphen inside a word stays, one at its
    // end does not.
    struct Case {
        const char *text;
        QList<QPair<int, int>> words;
    } cases[] = {
        {"", {}},
        {"Požární úsek", {{0, 7}, {8, 4}}},
        {"  (S1) a 12m, b-c", {{7, 1}, {14, 3}}},
        {"rock'n'roll!", {{0, 11}}},
        {"konec-", {{0, 5}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tSpellChecker::Words(QString::fromUtf8(c.text)), c.words) << c.text;
}

} // namespace

namespace {

TEST(SpellChecker, NextMisspeltWordFromAPosition)
{
    QTemporaryDir dir;
    auto s = czech(dir.filePath(QStringLiteral("UserSpell.dic")));
    ASSERT_TRUE(s->IsOpen());
    const QString text = QStringLiteral("Požární úsek budowa a další pozarni stěna.");
    const int budowa = int(text.indexOf(QStringLiteral("budowa")));
    const int pozarni = int(text.indexOf(QStringLiteral("pozarni")));
    struct Case {
        int from;
        QPair<int, int> found;
    } cases[] = {
        {0, {budowa, 6}},
        {budowa, {budowa, 6}},      // a word starting at the position counts
        {budowa + 1, {pozarni, 7}}, // one begun before it does not
        {pozarni + 7, {-1, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s->NextMisspelt(text, c.from), c.found) << c.from;
    // With budowa at 13 ignored, the search from 0 runs on to pozarni at 28.
    s->IgnoreAll(QStringLiteral("budowa"));
    EXPECT_EQ(s->NextMisspelt(text, 0), qMakePair(pozarni, 7));
}

} // namespace
