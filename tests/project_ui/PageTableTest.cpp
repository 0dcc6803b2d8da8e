/*
 * Checks how a window's table of controls is put together from the page tables it includes. The
 * window's JSON is parsed, ResolveIncludes appends the controls of the named tables, and
 * CheckControlTable then judges the merged list, so resolving has to come first. A reader over
 * texts in memory supplies the page tables, which lets a case leave one out or break it. The last
 * test loads a shipped table instead and looks at where each control came from.
 */
#include "ControlTable.h"
#include "Errors.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Page tables held in memory, read by name.
struct Soubory
{
    QHash<QString, QByteArray> texty;
    // Throws for an unknown name instead of returning an empty text; the refusal test below looks
    // for the words "nebyla nalezena" of this message.
    QByteArray operator()(const QString &name) const
    {
        if (!texty.contains(name))
            throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" nebyla nalezena").arg(name));
        return texty.value(name);
    }
};

// The containers s1 and s2 are declared here, while the page tables merely refer to them, so a
// page table can be checked only together with its window.
const QByteArray kOkno = R"({"window":"W","include":["P1","P2"],"controls":[
    {"name":"pc","kind":"page-set"},{"name":"s1","kind":"page","container":"pc"},{"name":"s2","kind":"page","container":"pc"}]})";

// With "H" as the one known handler, "Neni" is an error; a control that names no handler at all
// passes.
bool known(const QString &h)
{
    return h == QLatin1String("H");
}

} // namespace

TEST(PageTables, IncludedPagesFollowTheWindowsOwnControlsInOrder)
{
    Soubory f;
    f.texty["P1"] = R"({"window":"W","controls":[{"name":"a","kind":"int","container":"s1","handler":"H"}]})";
    f.texty["P2"] = R"({"window":"W","controls":[{"name":"b","kind":"check","container":"s2"},
                                                  {"name":"c","kind":"label","container":"s2"}]})";
    ControlTable t = ParseControlTable(kOkno, QStringLiteral("W"));
    ResolveIncludes(t, f);
    QStringList names;
    for (const ControlSpec &c : t.controls)
        names << c.name;
    // The window's own three come first, then "a" from P1, then "b" and "c" from P2, as the
    // include list orders them.
    EXPECT_EQ(names, (QStringList{"pc", "s1", "s2", "a", "b", "c"}));
    EXPECT_EQ(t.find(QStringLiteral("b"))->source, QStringLiteral("P2"));
    EXPECT_TRUE(CheckControlTable(t, known).isEmpty());
}

TEST(PageTables, ErrorsOfPageTablesAreFoundLikeTheWindowsOwn)
{
    // Each case breaks one rule and gives a fragment of the message it must cause, so the rest of
    // the wording may change freely.
    struct Case
    {
        QByteArray p1, p2;
        const char *error;
    } cases[] = {
        // the same name in two page tables: both files are named
        {R"({"window":"W","controls":[{"name":"a","kind":"int","container":"s1"}]})",
         R"({"window":"W","controls":[{"name":"a","kind":"int","container":"s2"}]})", "\"a\" je uveden dvakrát (P1, P2)"},
        // a page table repeating a control of the window
        {R"({"window":"W","controls":[{"name":"s2","kind":"panel","container":"s1"}]})",
         R"({"window":"W","controls":[]})", "\"s2\" je uveden dvakrát (W, P1)"},
        {R"({"window":"W","controls":[{"name":"a","kind":"int","container":"s1","handler":"Neni"}]})",
         R"({"window":"W","controls":[]})", "neznámou obsluhu \"Neni\""},
        {R"({"window":"W","controls":[{"name":"a","kind":"int","container":"sX"}]})",
         R"({"window":"W","controls":[]})", "neznámém kontejneru \"sX\""},
    };
    for (const Case &c : cases) {
        Soubory f;
        f.texty["P1"] = c.p1;
        f.texty["P2"] = c.p2;
        ControlTable t = ParseControlTable(kOkno, QStringLiteral("W"));
        ResolveIncludes(t, f);
        const QStringList errors = CheckControlTable(t, known);
        // The assertion ends the whole test, so the cases after a failing one are not tried.
        ASSERT_FALSE(errors.isEmpty()) << c.error;
        EXPECT_TRUE(errors.join(u'\n').contains(QString::fromUtf8(c.error))) << qPrintable(errors.join(u'\n'));
    }
}

TEST(PageTables, APageTableOfAnotherWindowOrAMissingOneIsRefused)
{
    const struct
    {
        const char *p1;
        const char *error;
    } cases[] = {
        {R"({"window":"X","controls":[]})", "patří oknu \"X\""},
        {R"({"window":"W","include":["P2"],"controls":[]})", "nesmí vkládat další tabulky"},
        {nullptr, "nebyla nalezena"},
    };
    for (const auto &c : cases) {
        Soubory f;
        // A null text leaves P1 out of the reader, so the reader's own exception has to come
        // through ResolveIncludes.
        if (c.p1)
            f.texty["P1"] = c.p1;
        // P2 is present and valid in each case, so what is refused must be P1.
        f.texty["P2"] = R"({"window":"W","controls":[]})";
        ControlTable t = ParseControlTable(kOkno, QStringLiteral("W"));
        try {
            ResolveIncludes(t, f);
            ADD_FAILURE() << c.error;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.error))) << qPrintable(e.message());
        }
    }
}

TEST(PageTables, TheShippedWindowHoldsEachPageFromItsOwnTable)
{
    const ControlTable t = LoadControlTable(QStringLiteral("T_Vypocet"), QStringLiteral("T_Vypocet02"));
    const struct
    {
        const char *control, *source;
    } cases[] = {
        {"TypCesty", "T_Vypocet_Cesty"},       {"DelkaCesty", "T_Vypocet_Cesty"},
        {"OdstupPro", "T_Vypocet_Odstupy"},    {"_ZcelaOPlocha", "T_Vypocet_Odstupy"},
        {"PHP", "T_Vypocet_Hasicaky"},         {"TypPozaruPHP", "T_Vypocet_Hasicaky"},
        {"TypVetrani", "T_Vypocet_Odvetrani"}, {"din_DobaRozvoje", "T_Vypocet_Odvetrani"},
        {"pcUseky", "T_Vypocet"},
    };
    for (const auto &c : cases) {
        // find() gives nullptr for a name it does not hold, hence the assertion before the source
        // is read.
        const ControlSpec *s = t.find(QLatin1String(c.control));
        ASSERT_NE(s, nullptr) << c.control;
        EXPECT_EQ(s->source, QLatin1String(c.source)) << c.control;
    }
}
