/*
 * Checks the calculation of escape routes by building a small tree in memory, a compartment, a
 * variant, its routes and their sections, and comparing results with figures worked out by hand.
 * The tests set inputs as named fields, run Vypocet on a route and then read both C++ members and
 * the starred result fields. A route's run also computes its sections, so section values are read
 * after the route has run. The compartment, the variant and their settings are shared within a
 * test, so an input stays in force until it is written again. Expected error texts are compared
 * literally, including the closing exclamation mark.
 */
#include "VariantFixture.h"

#include "csn0804/Cesty04.h"
#include "CalcRun.h"
#include "Common.h"

#include <cmath>

namespace {

struct Routes04 : VariantFixture
{
    void SetUp() override
    {
        // The base fixture must run first, because the next lines already use its compartment usek
        // and the object f.
        VariantFixture::SetUp();
        usek->Norma = 4;
        var.reset(NewPol<tVarCesty04>(QStringLiteral("V1"), QStringLiteral("\\Varianta cesty"), &f, nullptr,
                                      usek.get(), QList<QObject *>()));
    }
    void TearDown() override
    {
        // The variant was built with pointers to usek and f, so it goes before the base fixture
        // tears those down.
        var.reset();
        VariantFixture::TearDown();
    }

    // The route type is a field of the variant, not of a route, so it applies to all routes in it.
    // Nothing is recomputed here; the change shows only after the next Vypocet.
    void typ(int t) { var->WriteInteger(QStringLiteral("TypCesty"), t); }
    tCesta04 *route(const QString &name, int persons)
    {
        auto *c = add<tCesta04>(var.get(), name);
        c->WriteInteger(QStringLiteral("PocOsobSamPoh"), persons);
        return c;
    }
    // Lengths and widths are in metres and the pitch in degrees. UnikPo 0 is the level and 1 is
    // down; the pitch has an effect only off the level.
    tUsekCesty04 *section(tCesta04 *c, const QString &name, double delka, double sirka, int unikPo = 0,
                          double sklon = 0)
    {
        auto *u = add<tUsekCesty04>(c, name);
        u->WriteFloat(QStringLiteral("DelkaCesty"), delka);
        u->WriteFloat(QStringLiteral("SirkaCesty"), sirka);
        u->WriteInteger(QStringLiteral("UnikPo"), unikPo);
        u->WriteFloat(QStringLiteral("SklonSchodu"), sklon);
        return u;
    }
    // Falls back to an empty string, so a comparison with QString() checks that a run has left no
    // text under the key.
    static QString str(tPol *p, const char *key) { return p->ReadStr(QString::fromUtf8(key), QString()); }

    std::unique_ptr<tVarCesty04> var;
};

} // namespace

// Two unprotected routes of a compartment of the first group with te = 2 min;
// the first with 100 persons on one level section of 20 m and 1,7 m.
TEST_F(Routes04, WorkedExampleComesOutAsPublished)
{
    typ(0);
    usek->WriteInteger(QStringLiteral("SkupinaPV"), 0);
    // The limit te is planted directly under its result key, so no fire calculation has to run
    // before the route's.
    usek->WriteFloat(QStringLiteral("*Te*"), 2);
    auto *c = route(QStringLiteral("C1"), 100);
    c->WriteInteger(QStringLiteral("PlochaNaOs"), 1);
    auto *s = section(c, QStringLiteral("U1"), 20, 1.7);
    route(QStringLiteral("C2"), 50);

    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->Es(), 100);
    EXPECT_DOUBLE_EQ(s->vu, 30);
    EXPECT_DOUBLE_EQ(s->Ku, 40);
    // 1,7 m / 0,55 m per unit is 3,09, which counts as 3 units.
    EXPECT_DOUBLE_EQ(s->Usk, 3);
    // Walking time: 0,75 × 20 m / 30 m/min = 0,5 min. The other part of Tu, 100 / (40 × 3) = 0,83
    // min, is the time the persons need to pass through.
    EXPECT_DOUBLE_EQ(s->tu1, 0.5);
    EXPECT_DOUBLE_EQ(c->Tu, 100.0 / 120 + 0.5);
    EXPECT_DOUBLE_EQ(c->tumax, 5);
    // The computed need is 100 / ((5 − 0,5) × 40) = 0,56 units, but an unprotected route gets at
    // least one, hence the 0,55 m below.
    EXPECT_DOUBLE_EQ(c->umin, 1);
    EXPECT_DOUBLE_EQ(c->Te, 2);
    EXPECT_TRUE(c->OkVypocet());
    EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*MinSirka*")), 0.55);
    EXPECT_EQ(str(c, "*Vyhovuje*"), QStringLiteral("ano"));
    EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*Tumax*")), 5);
    EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("SirkaCesty")), 1.7);
    EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("DelkaCesty")), 20);
    // The limit length belongs to a section; the route's own field stays empty.
    EXPECT_EQ(str(c, "*MaxDelka*"), QString());
    EXPECT_EQ(str(s, "*Vyhovuje*"), QStringLiteral("ano"));
    EXPECT_DOUBLE_EQ(s->ReadFloat(QStringLiteral("*MinSirka*")), 0.55);
    EXPECT_DOUBLE_EQ(s->ReadFloat(QStringLiteral("*te*")), 2);
    // The limit length is what the walking time may use up: (5 − 0,83) × 30 / 0,75 = 166,67 m.
    // Numbers in the text carry a decimal comma and two places.
    EXPECT_EQ(s->GetResult(), QStringLiteral("Vyp.čas úniku tu = 1,33.  Max.čas úniku tumax= 5,00. Min.šířka UC = "
                                             "0,55m. te=2,00. Maximální délka = 166,67m."));
    // The route shows the line of its selected section.
    c->WriteInteger(QStringLiteral("Cesta"), 0);
    EXPECT_EQ(c->GetResult(), s->GetResult());
}

TEST_F(Routes04, WeightedPersons)
{
    // The factors are written as double(1.45f) because a float constant widened to double differs
    // from the double 1.45 by far more than EXPECT_DOUBLE_EQ tolerates. Writing plain doubles here
    // would make these rows fail.
    const struct
    {
        int typ, castecne, zpusob, e1, e2, e3;
        double e;
    } cases[] = {
        {0, 0, 0, 5, 0, 0, 10},           // fewer than ten count as ten
        {0, 0, 0, 10, 10, 10, 45},        // 10 + 15 + 20
        {0, 0, 1, 100, 50, 20, 10},       // gradual escape on an unprotected route
        {2, 0, 0, 10, 10, 10, 10 + double(1.45f) * 10 + double(1.9f) * 10},
        {2, 0, 1, 10, 10, 10, double(0.9f) * 10 + double(1.3f) * 10 + double(1.6f) * 10},
        {2, 1, 1, 100, 0, 0, 10},
        {3, 0, 1, 10, 10, 10, double(0.8f) * 10 + double(1.2f) * 10 + double(1.4f) * 10},
        {4, 0, 0, 10, 10, 10, 10 + double(1.4f) * 10 + double(1.8f) * 10},
        {5, 0, 1, 100, 0, 0, double(0.6f) * 100},
    };
    auto *c = route(QStringLiteral("C1"), 1);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << "/" << k.castecne << "/" << k.zpusob);
        typ(k.typ);
        c->WriteInteger(QStringLiteral("TypCastecne"), k.castecne);
        c->WriteInteger(QStringLiteral("ZpusobUniku"), k.zpusob);
        // The three groups of persons are set as members and weighted by InitS1S2S3 alone, so no
        // section and no full run is needed.
        c->E1 = k.e1;
        c->E2 = k.e2;
        c->E3 = k.e3;
        c->InitS1S2S3();
        EXPECT_DOUBLE_EQ(c->Es(), k.e);
    }
}

TEST_F(Routes04, SpeedAndCapacityOfASection)
{
    // Off the level, each whole degree k above 35° takes 1 from the speed and 1,5 from the
    // capacity: 37,3° down gives k = 2, so 25 − 2 = 23 and 30 − 3 = 27. The two raises multiply by
    // 1,25 each: 30 × 1,25 × 1,25 = 46,875.
    const struct
    {
        int typ, plocha;
        bool zrychleni;
        int unikPo;
        double sklon, vu, ku;
    } cases[] = {
        {0, 1, false, 0, 0, 30, 40},
        {0, 0, false, 0, 0, 25, 35},     // crowded unprotected route
        {0, 0, false, 1, 0, 20, 25},
        {0, 0, false, 2, 0, 15, 20},
        {3, 0, false, 1, 0, 25, 30},     // a protected route is never crowded
        {0, 2, false, 0, 0, 37.5, 40},   // ten square metres a person
        {0, 2, true, 0, 0, 46.875, 40},  // both raises apply
        {1, 1, true, 0, 0, 30, 40},      // the raise is for type 0 only
        {0, 1, false, 1, 35, 25, 30},    // 35° leaves both
        {0, 1, false, 1, 37.3, 23, 27},  // k = 2
        {0, 1, false, 2, 36.4, 19, 23.5},
        {0, 1, false, 0, 60, 30, 40},    // a pitch on the level does not count
    };
    typ(0);
    auto *c = route(QStringLiteral("C1"), 10);
    auto *s = section(c, QStringLiteral("U1"), 10, 1.2);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << " " << k.plocha << " " << k.unikPo << " " << k.sklon);
        typ(k.typ);
        // Every row writes all its inputs anew, since the same route and section serve the whole
        // table and would otherwise keep the previous row's values.
        c->WriteInteger(QStringLiteral("PlochaNaOs"), k.plocha);
        c->WriteBool(QStringLiteral("Zrychleni"), k.zrychleni);
        s->WriteInteger(QStringLiteral("UnikPo"), k.unikPo);
        s->WriteFloat(QStringLiteral("SklonSchodu"), k.sklon);
        c->Vypocet();
        EXPECT_DOUBLE_EQ(s->vu, k.vu);
        EXPECT_DOUBLE_EQ(s->Ku, k.ku);
    }
}

TEST_F(Routes04, TimeOfARouteWeighsTheFlowByLength)
{
    // Type 3 is never crowded, so the plain speeds and capacities apply: 30 and 40 on the level,
    // 25 and 30 downwards.
    typ(3);
    auto *c = route(QStringLiteral("C1"), 120);
    auto *a = section(c, QStringLiteral("U1"), 30, 1.7);   // 3 units, level
    auto *b = section(c, QStringLiteral("U2"), 10, 1.2, 1); // 2 units, down
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    // The flow term is scaled by the section's share of the 40 m route: 120 / (40 × 3) × 30 / 40 =
    // 0,75, plus 0,75 for walking, makes 1,5 min. The second section gives 0,5 + 0,3 = 0,8 min.
    EXPECT_DOUBLE_EQ(a->Tu, 120.0 / (40 * 3) * 30 / 40 + 0.75 * 30 / 30);
    EXPECT_DOUBLE_EQ(b->Tu, 120.0 / (30 * 2) * 10 / 40 + 0.75 * 10 / 25);
    EXPECT_DOUBLE_EQ(c->Tu, a->Tu + b->Tu);
    // The route takes the smallest speed, capacity and number of units among its sections, here
    // all from the second one, while the lengths add up.
    EXPECT_DOUBLE_EQ(c->vu, 25);
    EXPECT_DOUBLE_EQ(c->Ku, 30);
    EXPECT_DOUBLE_EQ(c->u, 2);
    EXPECT_DOUBLE_EQ(c->lu, 40);
}

TEST_F(Routes04, LimitTimeByRouteAndProduction)
{
    const struct
    {
        int typ, skupinaPV;
        bool garaze;
        int castecne, cest;
        double tumax;
    } cases[] = {
        {0, 0, false, 0, 1, 3},   {0, 1, false, 0, 2, 5},    {0, 2, false, 0, 1, 2.5}, {0, 3, false, 0, 2, 4},
        {0, 4, false, 0, 1, 1.5}, {0, 5, false, 0, 2, 2.5},  {0, 6, false, 0, 1, 0.75}, {0, 6, false, 0, 2, 1.5},
        {0, 0, true, 0, 1, 2.5},  {0, 6, true, 0, 2, 4},     {2, 0, false, 0, 1, 4},    {2, 0, false, 1, 2, 6},
        {2, 0, false, 2, 1, 3},   {2, 0, false, 2, 2, 4},    {3, 0, false, 0, 1, 6},    {3, 0, false, 0, 2, 10},
        {4, 0, false, 0, 1, 15},  {4, 0, false, 0, 2, 20},   {5, 0, false, 0, 2, 30},
    };
    auto *c = route(QStringLiteral("C1"), 10);
    section(c, QStringLiteral("U1"), 1, 1.2);
    // The limit depends on the number of routes in the variant. The second route is added once and
    // stays, so the rows for one route must all run before those for two.
    for (int cest = 1; cest <= 2; ++cest) {
        if (cest == 2)
            route(QStringLiteral("C2"), 1);
        for (const auto &k : cases) {
            if (k.cest != cest)
                continue;
            SCOPED_TRACE(testing::Message() << k.typ << " " << k.skupinaPV << " " << k.garaze << " " << k.cest);
            typ(k.typ);
            usek->WriteInteger(QStringLiteral("SkupinaPV"), k.skupinaPV);
            usek->WriteBool(QStringLiteral("Garaze"), k.garaze);
            // A te of 100 min is far above the times of this 1 m section, so smoke does not stop
            // the run of an unprotected route.
            usek->WriteFloat(QStringLiteral("*Te*"), 100);
            c->WriteInteger(QStringLiteral("TypCastecne"), k.castecne);
            c->Vypocet();
            EXPECT_DOUBLE_EQ(c->tumax, k.tumax);
            // A garage counts as production type 4 whatever its SkupinaPV. That is why the garage
            // row with group 6 and two routes has the same limit of 4 min as group 3.
            EXPECT_EQ(c->TypProvozu(), k.garaze ? 4 : k.skupinaPV + 1);
        }
    }
}

TEST_F(Routes04, EscapeUnitsRoundToHalvesAboveATenth)
{
    // Protected type A, one route: tumax 6; 140 m on the level take 3,5 min,
    // so a = E / (2,5 × 40) = E / 100.
    const struct
    {
        int persons;
        double umin;
    } cases[] = {
        {158, 1.5}, {165, 2}, {160, 2}, {155, 1.5}, {150, 1.5}, {10, 0.5}, {250, 2.5}, {259, 2.5}, {261, 3},
    };
    // The remainder above a half step decides: 155 persons give 1,55 and fall to 1,5, while 160
    // give 1,6 and already rise to 2. Likewise 259 fall to 2,5 and 261 rise to 3.
    typ(3);
    auto *c = route(QStringLiteral("C1"), 1);
    // A width of 5 m leaves far more units than any row needs, so neither the width nor the flow
    // time gets in the way of the rounding.
    section(c, QStringLiteral("U1"), 140, 5);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.persons);
        c->WriteInteger(QStringLiteral("PocOsobSamPoh"), k.persons);
        c->Vypocet();
        EXPECT_EQ(c->ErrorStr(), QString());
        EXPECT_DOUBLE_EQ(c->umin, k.umin);
        EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*MinSirka*")), SirkaPruhu(k.umin));
    }
}

TEST_F(Routes04, SmallestWidthsByRouteAndCompartment)
{
    const struct
    {
        int typ, norma;
        bool garaze;
        double umin;
    } cases[] = {
        {0, 4, false, 1},     // unprotected: at least one unit
        {3, 4, false, 0},     // protected: as computed
        {0, 4, true, 1.5},    // a garage route: one and a half
        {3, 4, true, 1.5},
        {3, 45, false, 1.5},  // a warehouse likewise
        {2, 4, false, 0},
        {2, 344, false, 1.5}, // partly protected under ČSN 73 0834
    };
    // Few persons on a short route keep the computed need near zero. For type 3 it is 10 / ((10 −
    // 0,25) × 40) = 0,03, which rounds to 0, so a nonzero umin in the table is the prescribed
    // minimum.
    auto *c = route(QStringLiteral("C1"), 10);
    section(c, QStringLiteral("U1"), 10, 2);
    route(QStringLiteral("C2"), 10);
    usek->WriteFloat(QStringLiteral("*Te*"), 100);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << " " << k.norma << " " << k.garaze);
        typ(k.typ);
        usek->Norma = k.norma;
        usek->WriteBool(QStringLiteral("Garaze"), k.garaze);
        c->Vypocet();
        EXPECT_EQ(c->ErrorStr(), QString());
        EXPECT_DOUBLE_EQ(c->umin, k.umin);
    }
}

TEST_F(Routes04, ChangeOfBuildingLimits)
{
    usek->Norma = 342;
    // The tests for a change of building set this flag together with Norma; Norma then tells 342
    // from 344.
    usek->SetNorma34(true);
    usek->WriteFloat(QStringLiteral("*Te*"), 100);
    typ(3);
    auto *c = route(QStringLiteral("C1"), 20);
    auto *s = section(c, QStringLiteral("U1"), 10, 3);

    // Row b5 needs more routes.
    c->WriteInteger(QStringLiteral("Typ34"), 4);
    // C1 is still the only route of the variant here, which is what the row chosen by Typ34 = 4
    // does not allow.
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Podle 5.6.1 5b musí být zadáno více únikových cest. !"));
    EXPECT_EQ(str(c, "*Vyhovuje*"), QStringLiteral("ne!"));
    EXPECT_EQ(str(c, "*Error*"), c->ErrorStr());

    // The new route matters only by being there; it has no sections and is not computed itself.
    auto *c2 = route(QStringLiteral("C2"), 1);
    Q_UNUSED(c2);
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 150);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->tumax, 4.5);
    // This value means that the row sets no limit on the number of persons.
    EXPECT_EQ(c->maxosob, 100000);
    // Escape units above four count as four.
    EXPECT_DOUBLE_EQ(s->Usk, 3 / 0.55);
    // Only the route's u is capped. The section keeps 3 / 0,55 = 5,45 units, not rounded as in the
    // first test, and its time is computed with them.
    EXPECT_DOUBLE_EQ(c->u, 4);

    // Row b1 above ground admits 120 persons, underground 30.
    c->WriteInteger(QStringLiteral("Typ34"), 0);
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 121);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(),
              QStringLiteral("Počet osob přesahuje podmínku z ČSN 73 0834 čl. 5.6.11 tab.2! Maximum je 120 !"));
    usek->WriteInteger(QStringLiteral("Podzemi"), 2);
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 31);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(),
              QStringLiteral("Počet osob přesahuje podmínku z ČSN 73 0834 čl. 5.6.11 tab.2! Maximum je 30 !"));
    // Exactly 30 persons still pass, so the limit itself is allowed. The compartment stays
    // underground for the rest of the test.
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 30);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->tumax, 5);
    EXPECT_FALSE(c->Rozsirena34);

    // Sprinklers of a ČSN 73 0802 compartment raise the limit by half.
    usek->WriteInteger(QStringLiteral("Cx"), 2);
    c->Vypocet();
    EXPECT_TRUE(c->Rozsirena34);
    EXPECT_DOUBLE_EQ(c->tumax, 7.5);
    EXPECT_TRUE(s->GetResult().contains(QStringLiteral("tumax= 7,50 (koef. 1.5x)")));

    // A time beyond the limit of ČSN 73 0834.
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 20);
    // Walking takes 0,75 × 400 / 30 = 10 min and the flow 20 / (40 × 5,45) = 0,09 min, which gives
    // the 10,09 in the message. With the capped 4 units it would be 10,13.
    s->WriteFloat(QStringLiteral("DelkaCesty"), 400);
    c->Vypocet();
    EXPECT_TRUE(c->ErrorStr().startsWith(QStringLiteral("Tu (10,09) je větší než povoluje ČSN 73 0834 čl. 5.6.1 "
                                                        "tab.1! Maximum je 7,50")))
        << c->ErrorStr().toStdString();
}

TEST_F(Routes04, ChangeAfter0804TakesItsTableAndFlags)
{
    usek->Norma = 344;
    usek->SetNorma34(true);
    usek->WriteFloat(QStringLiteral("*Te*"), 100);
    typ(3);
    auto *c = route(QStringLiteral("C1"), 20);
    section(c, QStringLiteral("U1"), 10, 1.2);
    c->WriteInteger(QStringLiteral("Typ34"), 4); // not used under 344
    // Under 342 the same Typ34 with a single route ends in an error, so an empty error text shows
    // that the field is ignored here.
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->tumax, 6);
    usek->WriteBool(QStringLiteral("cbSamOdv"), true);
    c->Vypocet();
    // The same factor of 1,5 as for the sprinklers under 342, here switched on by cbSamOdv: 6 ×
    // 1,5 = 9.
    EXPECT_DOUBLE_EQ(c->tumax, 9);
    EXPECT_TRUE(c->Rozsirena34);
}

TEST_F(Routes04, UnprotectedRouteNeedsVentingWhenSmokeComesFirst)
{
    typ(0);
    usek->WriteFloat(QStringLiteral("*Te*"), 1);
    auto *c = route(QStringLiteral("C1"), 100);
    // Same section and persons as in the first test, so Tu is again 1,33 min, but te is only 1. A
    // single route lowers the limit to 3 min, which Tu would meet; only the comparison with te
    // fails.
    c->WriteInteger(QStringLiteral("PlochaNaOs"), 1);
    section(c, QStringLiteral("U1"), 20, 1.7);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Nutno řešit odvětrání únikových cest (1,33>1,00)! Viz. čl. 10.1.2 !"));
    EXPECT_FALSE(c->OkVypocet());
    // The values before the error stay.
    EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*Tumax*")), 3);

    // With this flag the same Tu and te no longer raise the error.
    usek->WriteBool(QStringLiteral("dC3x"), true);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_TRUE(c->OkVypocet());
}

// A section's limit length is computed from its route's limit time of the
// same calculation: the first calculation of a route that then fails for
// want of venting gives the limits every later one gives.
TEST_F(Routes04, SectionLimitsDoNotDependOnEarlierCalculations)
{
    typ(0);
    usek->WriteFloat(QStringLiteral("*Te*"), 1);
    auto *c = route(QStringLiteral("C1"), 100);
    c->WriteInteger(QStringLiteral("PlochaNaOs"), 1);
    auto *u1 = section(c, QStringLiteral("U1"), 20, 1.7);
    auto *u2 = section(c, QStringLiteral("U2"), 10, 1.1);
    c->Vypocet();
    // The test depends on the first run failing; if it passed, the values read below would not
    // cover the case.
    ASSERT_FALSE(c->ErrorStr().isEmpty());
    // Both limits are saved before any further run, so a section that used a limit time left over
    // from an earlier run would give a different number in the loop.
    const double prvni1 = u1->ReadFloat(QStringLiteral("*MaxDelka*"));
    const double prvni2 = u2->ReadFloat(QStringLiteral("*MaxDelka*"));
    // The 3 is the limit for a single route and tu2 the flow part of the section's time: 100 / (40
    // × 3) × 20 / 30 = 0,56 min, so the limit length is (3 − 0,56) × 30 / 0,75 = 97,8 m.
    EXPECT_NEAR(prvni1, std::abs((3 - u1->tu2) * u1->vu / 0.75), 1e-9);
    EXPECT_NEAR(prvni2, std::abs((3 - u2->tu2) * u2->vu / 0.75), 1e-9);
    for (int i = 0; i < 2; ++i) {
        c->Vypocet();
        EXPECT_DOUBLE_EQ(u1->ReadFloat(QStringLiteral("*MaxDelka*")), prvni1);
        EXPECT_DOUBLE_EQ(u2->ReadFloat(QStringLiteral("*MaxDelka*")), prvni2);
    }
}

TEST_F(Routes04, ErrorsOfTheRouteAndItsSections)
{
    typ(3);
    auto *c = route(QStringLiteral("C1"), 10);
    // A width of 0,2 m is less than half a unit and counts as none.
    auto *s = section(c, QStringLiteral("U1"), 10, 0.2);

    // No escape units: the section's error, the route stops with umin 0.
    c->umin = 7;
    // umin was set to 7 just before so that the 0 expected below can only come from this run and
    // not from a fresh object.
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Nulový počet únikových pruhů! !"));
    // The section hands its error to the route and keeps no text of its own.
    EXPECT_EQ(s->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->umin, 0);
    // The run stopped before the limit time was written, yet the verdict is still set to a
    // failure.
    EXPECT_EQ(str(c, "*Tumax*"), QString());
    EXPECT_EQ(str(c, "*Vyhovuje*"), QStringLiteral("ne!"));

    // A negative width is no width either.
    s->WriteFloat(QStringLiteral("SirkaCesty"), -1.2);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Nulový počet únikových pruhů! !"));
    EXPECT_DOUBLE_EQ(c->umin, 0);
    s->WriteFloat(QStringLiteral("SirkaCesty"), 0.2);

    // A section computed on its own reports to its route as well.
    c->Vypocet();
    // The text from the route's own run is cleared, so what is read afterwards must come from the
    // section's run alone.
    c->SetErrorStr(QString());
    s->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Nulový počet únikových pruhů! !"));

    // Beyond the range of formula 9.13.1.
    s->WriteFloat(QStringLiteral("SirkaCesty"), 1.2);
    // Walking 300 m takes 7,5 min, more than the limit of 6, so the time left for the flow in the
    // divisor of the formula would be negative.
    s->WriteFloat(QStringLiteral("DelkaCesty"), 300);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Jste mimo rozsah platnosti vzorce 9.13.1 ČSN 73 0804 !"));

    // Lengths that cancel out leave no share of the route to a section.
    s->WriteFloat(QStringLiteral("DelkaCesty"), 10);
    // The total length is 10 − 10 = 0, and each section's share of the route is its length divided
    // by that total.
    auto *zpet = section(c, QStringLiteral("U2"), -10, 1.2);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Celková délka únikové cesty je nulová !"));
    // The list must drop the section before it is deleted, or later runs would reach a destroyed
    // object. removeLast fits only because this section was added last.
    c->Polozky->Obj.removeLast();
    delete zpet;

    // No persons: the generic error.
    s->WriteFloat(QStringLiteral("DelkaCesty"), 10);
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 0);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QStringLiteral("Není zadán počet osob na únikové cestě !"));
}

TEST_F(Routes04, StaircaseTooSteepIsAnErrorNotANegativeSpeed)
{
    typ(3);
    auto *c = route(QStringLiteral("C1"), 10);
    // At 55° k is 20, so the speed would be 20 − 20 = 0 and the capacity 25 − 30 = −5. The run has
    // to stop before dividing by them.
    section(c, QStringLiteral("U1"), 10, 1.2, 2, 55);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(),
              QStringLiteral("Sklon schodiště 55,00° je příliš velký pro výpočet únikové cesty (U1) !"));
    EXPECT_DOUBLE_EQ(c->umin, 0);
    // A division by zero speed would show up as INF or NAN in the stored texts, so these are
    // searched in any letter case.
    for (const char *key : {"*Tu*", "*Tumax*", "*MinSirka*"}) {
        const QString v = str(c, key);
        EXPECT_FALSE(v.contains(QStringLiteral("INF"), Qt::CaseInsensitive)) << key;
        EXPECT_FALSE(v.contains(QStringLiteral("NAN"), Qt::CaseInsensitive)) << key;
    }
}

TEST_F(Routes04, RouteWithoutSectionsNeedsNoUnitsUnlessUnprotected)
{
    typ(3);
    auto *c = route(QStringLiteral("C1"), 10);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    // With no section to lower them, the minima stay at this huge value. The computed need is then
    // practically 0, which is the umin for type 3, while type 0 still gets its minimum of one
    // unit.
    EXPECT_DOUBLE_EQ(c->vu, 1e100);
    EXPECT_DOUBLE_EQ(c->Ku, 1e100);
    EXPECT_DOUBLE_EQ(c->umin, 0);
    typ(0);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->umin, 1);
}

TEST_F(Routes04, SectionVerdictAgainstTheRoute)
{
    typ(3);
    usek->WriteFloat(QStringLiteral("*Te*"), 100);
    auto *c = route(QStringLiteral("C1"), 400);
    auto *wide = section(c, QStringLiteral("U1"), 10, 3);
    auto *narrow = section(c, QStringLiteral("U2"), 10, 1.2);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    // a = 400 / ((6 − 0,75 × 20 / 30) × 40) = 1,818… → 2 units
    EXPECT_DOUBLE_EQ(c->umin, 2);
    EXPECT_EQ(str(wide, "*Vyhovuje*"), QStringLiteral("ano"));
    // The narrow section has 1,2 / 0,55 → 2 units, exactly the required number, and that is
    // enough.
    EXPECT_EQ(str(narrow, "*Vyhovuje*"), QStringLiteral("ano"));
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 500);
    c->Vypocet();
    // 500 / (5,5 × 40) = 2,27 rounds up to 2,5. Now the narrow section is half a unit short, and
    // one failing section fails the whole route.
    EXPECT_DOUBLE_EQ(c->umin, 2.5);
    EXPECT_EQ(str(wide, "*Vyhovuje*"), QStringLiteral("ano"));
    EXPECT_EQ(str(narrow, "*Vyhovuje*"), QStringLiteral("ne!"));
    EXPECT_EQ(str(c, "*Vyhovuje*"), QStringLiteral("ne!"));
    EXPECT_FALSE(c->OkVypocet());
}

namespace {

// A window with descriptors of its own for routes and their sections.
struct OknoSPopisy : FakeProject
{
    using FakeProject::FakeProject;
    // The tPrintObjects members give each window descriptors with addresses of their own, so
    // comparing pointers tells which window an item was given its descriptor from.
    const tPrintObjects *PrintCesta() override { return &cesta; }
    const tPrintObjects *PrintUsekCesty() override { return &usekCesty; }
    tPrintObjects cesta, usekCesty;
};

} // namespace

TEST_F(Routes04, ChangeOfBuildingAfter0802PrintsWithTheOtherFamilysColumns)
{
    // Declared before the compartment and the variant that refer to them, so the windows are
    // destroyed last.
    OknoSPopisy okno02(&f), okno04(&f);
    // The compartment is created with okno02 alone; the other family's window can be reached only
    // through this link.
    okno02.soused = &okno04;
    std::unique_ptr<tUsek> u(NewPol<tUsek>(QStringLiteral("Ú2"), &okno02));
    std::unique_ptr<tVarCesty04> v(NewPol<tVarCesty04>(QStringLiteral("V"), QStringLiteral("\\Varianta cesty"), &f,
                                                        nullptr, u.get(), QList<QObject *>()));
    for (const int norma : {2, 342}) {
        SCOPED_TRACE(norma);
        // Norma must be set before CreatePol, because new items get their descriptors when they
        // are created. That is also why each pass creates a new route and section.
        u->Norma = norma;
        // Items from CreatePol are owned by the test here, and the section is destroyed before its
        // route.
        std::unique_ptr<tPol> c(v->CreatePol(QStringLiteral("C")));
        std::unique_ptr<tPol> s(static_cast<tCesta04 *>(c.get())->CreatePol(QStringLiteral("U")));
        OknoSPopisy &okno = norma == 342 ? okno04 : okno02;
        EXPECT_EQ(c->PrintObjects, &okno.cesta);
        EXPECT_EQ(s->PrintObjects, &okno.usekCesty);
        EXPECT_NE(qobject_cast<tUsekCesty04 *>(s.get()), nullptr);
    }
}

// A route used to turn the stop of its run into its error text; a stopped run
// must end without touching the route's result.
TEST_F(Routes04, AStoppedRunLeavesTheRouteWithoutAnError)
{
    typ(0);
    usek->WriteFloat(QStringLiteral("*Te*"), 2);
    auto *c = route(QStringLiteral("C1"), 100);
    auto *s = section(c, QStringLiteral("U1"), 20, 1.7);
    std::stop_source stop;
    // Stop is requested before the run begins, so the outcome does not depend on timing.
    stop.request_stop();
    const CalcRun run(stop.get_token());
    // The run applies to calculations within this scope, so Vypocet needs no extra argument. It is
    // declared after the run it refers to and therefore ends first.
    const CalcRunScope scope(run);
    // The section is computed on its own as well, since its errors also go to the route and a stop
    // must not be reported that way.
    for (tPol *p : {static_cast<tPol *>(c), static_cast<tPol *>(s)}) {
        EXPECT_THROW(p->Vypocet(), EVypocetZastaven) << p->Name.toStdString();
        EXPECT_EQ(p->ErrorStr(), QString()) << p->Name.toStdString();
    }
    // No earlier run has filled this field, so an empty text shows that the stopped run wrote no
    // verdict, not even a failing one.
    EXPECT_EQ(str(c, "*Vyhovuje*"), QString());
}
