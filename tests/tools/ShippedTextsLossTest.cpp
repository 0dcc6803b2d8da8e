#include "ShippedTables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

// The table texts were once converted through a code page that lost Czech
// letters: "podle SN 73 6059", "dětské seda ky", "demontovaných díl ,". The
// texts are shown in the pick-lists and printed into protocols, so every
// shipped text is checked for the traces such a loss leaves.

namespace {

// Words of one letter that Czech has, and the symbols and units the tables
// use (heights h and hs, fire loads pn and pv, item letters, metres, litres).
bool allowedWithoutVowel(const QString &word)
{
    static const QSet<QString> allowed{
        "k", "s", "v", "z", "b", "c", "d", "e", "f", "g", "h", "l", "m", "n",
        "hs", "pn", "pv", "kg", "kw", "mm", "cm", "km", "ks",
    };
    return allowed.contains(word.toLower());
}

bool hasVowel(const QString &word)
{
    static const QString vowels = QStringLiteral("aeiouyáéěíóúůý");
    for (const QChar c : word)
        if (vowels.contains(c.toLower()))
            return true;
    return false;
}

// What in one line looks like a lost letter; empty when nothing does.
QStringList traces(const QString &line)
{
    QStringList found;
    // The name of the Czech standards without its first letter.
    // Letters and word characters of any script, not ASCII only.
    constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression standard(QStringLiteral("(?<![Č\\w])C?SN\\s*\\d"), unicode);
    if (standard.match(line).hasMatch())
        found << QStringLiteral("ČSN without Č");
    // A letter lost at the end of a word leaves a blank before the comma.
    static const QRegularExpression blank(QStringLiteral("\\w [,.)]"), unicode);
    if (const auto m = blank.match(line); m.hasMatch())
        found << QStringLiteral("blank before \"%1\"").arg(m.captured().right(1));
    // A letter lost inside a word leaves pieces, often without a vowel
    // ("výstavních sk ín k"); Czech words have one or a syllabic r or l.
    static const QRegularExpression word(QStringLiteral("(?<![\\w.])([^\\W\\d_]+)(?![\\w.)])"), unicode);
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QString w = it.next().captured(1);
        if (w == w.toLower() && !hasVowel(w) && !w.contains(u'r') && !w.contains(u'l')
            && !allowedWithoutVowel(w))
            found << QStringLiteral("no vowel in \"%1\"").arg(w);
    }
    // Text decoded in the wrong code page.
    for (const QString &mark : {QStringLiteral("\uFFFD"), QStringLiteral("Ã"), QStringLiteral("Ä")})
        if (line.contains(mark))
            found << QStringLiteral("wrongly decoded \"%1\"").arg(mark);
    return found;
}

TEST(ShippedTextsLoss, TheCheckSeesEachKindOfLoss)
{
    const struct {
        const char *line;
        bool lost;
    } cases[] = {
        {"jednostopá vozidla (skupina 1 podle SN 73 6059)", true},
        {"jednostopých vozidel (skupina 1 podle CSN 73 6059)", true},
        {"Sklad náhradních dílů, demontovaných díl , sklad", true},
        {"skladovací výška zboží (nap . v regálech)", true},
        {"výstavních sk ín k, regálů", true},
        {"skladovací výška zboží (např. v regálech) p es 2,5 m", true},
        {"Ä\u008Dást", true},
        // Kept: the standard's own words, units and symbols.
        {"jednostopá vozidla (skupina 1 podle ČSN 73 6059): garáže", false},
        {"kapalné s provozní nádrží do 2,0 m3", false},
        {"dieselagregáty - s provozní nádrží od 100 l do 500 l", false},
        {"více než 100 kg hořlavých plynů, přičemž", false},
        {"15.10 b 1)\tKotelny na palivo: kapalné bez provozní nádrže", false},
        {"hs=3,60\t10,8", false},
        {"prst, krk, vlk a smrk", false},
        {"výpravna balíkových a listovních závěrů : výpravna", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!traces(QString::fromUtf8(c.line)).isEmpty(), c.lost) << c.line;
}

TEST(ShippedTextsLoss, NoShippedTableTextHasLostLetters)
{
    const QDir dir(QStringLiteral(VELODAN_SOURCE_ROOT "/resources/tables"));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const QStringList sources{QStringLiteral("tools/tabpnan/csn730802-table-a1-pn-an.tsv")};
    QStringList all;
    for (const QString &f : files)
        all << QStringLiteral("resources/tables/") + f;
    all << sources;
    for (const QString &file : all) {
        const QStringList lines = sourceFileLines(file);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList found = traces(lines[i]);
            EXPECT_TRUE(found.isEmpty()) << file.toStdString() << ":" << i + 1 << ": "
                                         << found.join(QStringLiteral("; ")).toStdString() << "\n  "
                                         << lines[i].toStdString();
        }
    }
}

} // namespace
