/*
 * Tests the tMistnost04 room: its load coefficients, enclosing area and opening factor, candidate
 * rules, the MSZ mark and its printed texts. The fixture builds on Projekt04: build sets up the
 * project, edits passed to open adjust the stored inputs, room(0) gives the room and Vypocet
 * computes it. Most tests take this path through computed, while those that expect errors or need
 * no calculation call the steps themselves.
 */
#include "Usek04Fixture.h"

#include "CommaText.h"
#include "RichDocument.h"
#include "markup/Tisk.h"

#include <gtest/gtest.h>

namespace {

struct Mistnost04 : Projekt04
{
    // One room "A" in the compartment, computed alone.
    tMistnost04 *computed(const std::function<void()> &edits = {}, int norma = 4)
    {
        build({{QStringLiteral("A")}}, norma);
        open(edits);
        tMistnost04 *m = room(0);
        // An EAbort is not caught here, so a refused input fails the test that called computed.
        m->Vypocet();
        return m;
    }

    // With overloads for double and bool, an integer argument would be ambiguous. Callers
    // therefore write 0.0 and not 0.
    void setA(const char *key, double v) { setR(QStringLiteral("A"), key, v); }
    void setA(const char *key, bool v) { setR(QStringLiteral("A"), key, v); }
    // The whole list is packed into the single value PnAn, so another call replaces the earlier
    // items.
    void contents(const QStringList &items)
    {
        f.WriteString(roomSection(QStringLiteral("A")), QStringLiteral("PnAn"), CommaTextOf(items), wsCommaSep);
    }
};

} // namespace

TEST_F(Mistnost04, CoefficientsK1ByKindOfSubstance)
{
    // K1 is kp1 · kp2, as in 0.7 · 2 = 1.4. With byDefault the entered kp1 is ignored: solids take
    // 0.85 for ps and 0.9 for pn, other substances take 1. The last row is therefore 1 · 1.5 =
    // 1.5, although 0.7 was entered.
    const struct
    {
        const char *what;
        bool byDefault, solid, liquid;
        double kp1, kp2;
        double k1s, k1n;
    } cases[] = {
        {"solid by default", true, true, false, 0.5, 1, 0.85, 0.9},
        {"liquid by default", true, false, true, 0.5, 1, 1, 1},
        {"gas by default", true, false, false, 0.5, 1, 1, 1},
        {"solid wins over liquid", true, true, true, 0.5, 1, 0.85, 0.9},
        {"entered", false, true, false, 0.7, 2, 1.4, 1.4},
        {"entered with kp2 of liquids", true, false, true, 0.7, 1.5, 1.5, 1.5},
    };
    for (const auto &c : cases) {
        tMistnost04 *m = computed([&] {
            setA("Kp1Default", c.byDefault);
            setA("Pevne", c.solid);
            setA("Kapalne", c.liquid);
            setA("KP1M", c.kp1);
            setA("KP2M", c.kp2);
        });
        ASSERT_EQ(m->ErrorStr(), QString()) << c.what;
        EXPECT_DOUBLE_EQ(m->Riziko.K1S, c.k1s) << c.what;
        EXPECT_DOUBLE_EQ(m->Riziko.K1N, c.k1n) << c.what;
        // p = ps · K1S + pn · K1N with ps = 10, pn = 50.
        EXPECT_DOUBLE_EQ(m->Riziko.p, 10 * c.k1s + 50 * c.k1n) << c.what;
        // pvoda is the plain sum 10 + 50, whatever the coefficients are.
        EXPECT_DOUBLE_EQ(m->Riziko.pvoda, 60) << c.what;
    }
}

TEST_F(Mistnost04, LoadGivenByContentsTakesItsCoefficientK)
{
    tMistnost04 *m = computed([&] {
        setA("KP1M", 0.5);
        setA("K_", 1.3);
        contents({QStringLiteral("Dřevo\\0\\100\\1")});
    });
    // Contents switch the entered kp1 off, so K1N is 1 and not 0.5, and K_ applies instead: 1.3 ·
    // 100 m² = 130.
    EXPECT_DOUBLE_EQ(m->Riziko.K1N, 1);
    EXPECT_DOUBLE_EQ(m->K_, 1.3);
    EXPECT_DOUBLE_EQ(m->Riziko.sumaK_S, 130);

    m = computed([&] {
        setA("KP1M", 0.5);
        setA("K_", 1.3);
    });
    EXPECT_DOUBLE_EQ(m->Riziko.K1N, 0.5);
    // Without contents the stored 1.3 is not used and K_ falls back to 1.
    EXPECT_DOUBLE_EQ(m->K_, 1);
}

TEST_F(Mistnost04, ProductionCoefficientsMustNotBeZeroExceptInWarehouses)
{
    const struct
    {
        int norma;
        const char *key;
        const char *error;
    } cases[] = {
        {4, "P1M", "\"Koeficient P1\" je rovno 0,00 !"},
        {4, "P2M", "\"Koeficient P2\" je rovno 0,00 !"},
        {344, "P1M", "\"Koeficient P1\" je rovno 0,00 !"},
        {45, "P1M", ""},
        {45, "P2M", ""},
    };
    for (const auto &c : cases) {
        build({{QStringLiteral("A")}}, c.norma);
        open([&] { setA(c.key, 0.0); });
        tMistnost04 *m = room(0);
        try {
            m->Vypocet();
            // Reached only when nothing was thrown, so a row that expects a message fails here.
            EXPECT_STREQ(c.error, "") << c.norma << c.key;
            // With norma 45 the sum stays 0 in the P2M row too, where P1M was not cleared.
            EXPECT_EQ(m->Riziko.sumaP1S, 0) << c.norma;
        } catch (const EAbort &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error)) << c.norma << c.key;
        }
    }
}

TEST_F(Mistnost04, AreaOfEnclosingConstructions)
{
    // 100 m², 3 m high, perimeter 40 m, openings 4 m².
    tMistnost04 *m = computed();
    // Floor and ceiling plus walls less openings: 2 · 100 + 40 · 3 − 4 = 316.
    EXPECT_DOUBLE_EQ(m->Riziko.Sk, 316);
    EXPECT_DOUBLE_EQ(m->Fo, 4.0 / 316);

    m = computed([&] { setU("AproxSK", true); });
    // The approximation works from area and height alone, without the perimeter and the openings.
    EXPECT_DOUBLE_EQ(m->Riziko.Sk, VypoctiSk(100, 3));

    // Without a perimeter the room gives no opening factor at all.
    m = computed([&] {
        // These values bring the enclosing area to exactly zero: 2 · 2 + 0 · 2 − 4 = 0. Fo would
        // then divide by zero, so it must be given as 0.
        setA("Obvod", 0.0);
        setA("VyskaM", 2.0);
        setA("PlochaM", 2.0);
    });
    EXPECT_DOUBLE_EQ(m->Riziko.Sk, 0);
    EXPECT_EQ(m->Fo, 0);
}

TEST_F(Mistnost04, CandidatesAndRepresentatives)
{
    // Both limits of 50 are strict for JeVyssi. A candidate must also have p above twice the
    // compartment's p: 100 against 2 · 50 fails, 101 passes. A compartment p of 0 gives no
    // candidate.
    const struct
    {
        double S, p, usekP;
        bool vyssi, kandidat;
    } cases[] = {
        {51, 51, 20, true, true},   {50, 100, 20, false, false}, {100, 50, 20, false, false},
        {100, 100, 0, true, false}, {100, 100, 50, true, false}, {100, 101, 50, true, true},
    };
    tMistnost04 *m = computed();
    for (const auto &c : cases) {
        m->Riziko.S = c.S;
        m->Riziko.p = c.p;
        u->Riziko.p = c.usekP;
        EXPECT_EQ(m->JeVyssi(), c.vyssi) << c.S << " " << c.p;
        EXPECT_EQ(m->JeKandidat(), c.kandidat) << c.S << " " << c.p << " " << c.usekP;
    }
}

TEST_F(Mistnost04, LocalConcentratedLoadMark)
{
    build({{QStringLiteral("A")}});
    open([&] { setA("MSZ", true); });
    tMistnost04 *m = room(0);
    // Read when the room was loaded.
    EXPECT_TRUE(m->MSZ());
    EXPECT_TRUE(m->JeZastupce());
    EXPECT_EQ(m->StylZastupce(), tFontStyles(fsBold | fsItalic));
    m->NulujZastupce();
    EXPECT_FALSE(m->MSZ());
    EXPECT_FALSE(m->JeZastupce());
    // The default of true is the opposite of the expected value, so this passes only if
    // NulujZastupce stored false in the file. The check after SetMSZ uses the default false for
    // the same reason.
    EXPECT_FALSE(f.ReadBool(roomSection(QStringLiteral("A")), QStringLiteral("MSZ"), true));
    EXPECT_EQ(m->StylZastupce(), tFontStyles(fsBold | fsStrikeOut));
    m->SetMSZ(true);
    EXPECT_TRUE(f.ReadBool(roomSection(QStringLiteral("A")), QStringLiteral("MSZ"), false));
}

TEST_F(Mistnost04, ShortResult)
{
    tMistnost04 *m = computed([&] { setA("Vp", 1.5); });
    // Fo is 4 / 316 = 0.0127, shown with two decimals as 0,01.
    EXPECT_EQ(m->GetResult(), QStringLiteral("A: p=60,00, vp=1,50, Fo=0,01"));
    // The mark adds its suffix without a new Vypocet. The error text set afterwards replaces the
    // whole line, although the mark is still on.
    m->SetMSZ(true);
    EXPECT_EQ(m->GetResult(),
              QStringLiteral("A: p=60,00, vp=1,50, Fo=0,01 - místně soustředěné požární zatížení"));
    m->SetErrorStr(QStringLiteral("Chyba"));
    EXPECT_EQ(m->GetResult(), QStringLiteral("Chyba"));
}

TEST_F(Mistnost04, TableOfContents)
{
    build({{QStringLiteral("A")}});
    open([&] {
        contents({QStringLiteral("Papír\\1\\0\\1,2\\10\\0,5\\0\\\\\\\\0,8\\1,1\\\\0\\0\\0\\0\\1\\1"),
                  QStringLiteral("Benzín\\0\\40\\1,5\\0\\0\\0\\\\\\\\1\\1\\\\0\\0\\0\\1\\1\\1")});
    });
    RichDocument doc;
    tTisk tisk(&doc);
    tisk.BeginDoc();
    tMistnost04 *m = room(0);
    m->PrintHeadTabObsahu(&tisk);
    m->PrintTabObsahu(&tisk);
    const QStringList lines = tisk.Markup();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.contains(QStringLiteral("^1Tabulka obsahu místností:")));
    // Burning from the surface: mass = m · S · 150 = 0,5 · 10 · 150.
    EXPECT_TRUE(lines.contains(QStringLiteral("^3A\tPapír\t750,00\t1,20\t10,00\t0,50\t0,80\t1,10\tpevná")))
        << lines.join(u'\n').toStdString();
    // With 0 in its second field "Benzín" keeps the entered 40, and its zero fifth and sixth
    // fields print as blank cells.
    EXPECT_TRUE(lines.contains(QStringLiteral("^3\tBenzín\t40,00\t1,50\t\t\t1,00\t1,00\tkapalná")))
        << lines.join(u'\n').toStdString();

    // No contents, no rows.
    tTisk prazdny(&doc);
    prazdny.BeginDoc();
    // The room is already loaded, so this also shows that PrintTabObsahu reads PnAn from the data
    // file when printing.
    f.DeleteValue(roomSection(QStringLiteral("A")), QStringLiteral("PnAn"), false);
    m->PrintTabObsahu(&prazdny);
    // Looks for the row mark ^3 and not for empty markup, so lines written by BeginDoc would not
    // matter.
    EXPECT_FALSE(prazdny.Markup().join(u'\n').contains(QStringLiteral("^3")));
}
