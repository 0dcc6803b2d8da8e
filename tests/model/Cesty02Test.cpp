/*
 * Checks the escape routes of the ČSN 73 0802 family: limit lengths, strip capacity and need,
 * escape times, assembly spaces, verdicts and result texts. The fixture stacks a data file, a
 * project, a compartment and a variant, and the tests hang routes and sections below them. Input
 * is written as keyed values at whichever level owns it, then Vypocet of the route computes its
 * sections too and leaves public fields and stored results. Failures are kept as an error text on
 * the object and not thrown, so tests of values first assert that this text is empty. The number
 * of routes in the variant is itself an input, so sibling routes often exist just to be counted.
 */
#include "TablesFixture.h"
#include "VariantFixture.h"

#include "csn0802/Cesty02.h"
#include "Common.h"
#include "Errors.h"
#include "QtPrinters.h"

#include <cmath>

namespace {

// A compartment of the ČSN 73 0802 family as its routes see it: the values
// it writes, with shipped tables behind them.
struct Routes02 : ShippedTables
{
    // Begins with TearDown because RouteErrors calls it again inside one test. Without that,
    // assigning data would destroy the old file while the old project, compartment and variant
    // were still built on it. On the first call the pointers are null and the resets do nothing.
    void SetUp() override
    {
        TearDown();
        data = std::make_unique<tDataFile>();
        data->WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(data.get());
        usek.reset(NewPol<tUsek>(QStringLiteral("Úsek"), project.get()));
        usek->Norma = 2;
        // These defaults carry many expected numbers below: a 0.6 with one route gives a 40 m
        // limit and 100 persons per strip on the level, and *TeUsek* is the smoke time 3 that the
        // te results repeat. The low hpu makes an assembly space use its VP1 value.
        usek->WriteFloat(QStringLiteral("a"), 0.6);
        usek->WriteFloat(QStringLiteral("hpu"), 5);
        usek->WriteFloat(QStringLiteral("*TeUsek*"), 3);
        newVariant(0);
    }
    // Reverse order of building: each object was given the next one as its parent or data, so
    // children go first.
    void TearDown() override
    {
        var.reset();
        usek.reset();
        project.reset();
        data.reset();
    }

    // Replaces only the variant. Routes and sections obtained before belong to the old one, so
    // their pointers must not be used after this call. The compartment stays, with every key
    // written to it, so a table of cases has to rewrite each compartment key it varies.
    void newVariant(int typCesty)
    {
        var.reset(NewPol<tVarCesty02>(QStringLiteral("V1"), QStringLiteral("\\Varianta cesty"), data.get(), nullptr,
                                      usek.get(), QList<QObject *>()));
        var->WriteInteger(QStringLiteral("TypCesty"), typCesty);
    }
    // Writes only the persons who move on their own; the other two groups are added by the tests
    // that need them. Several routes in one variant are given different names by the callers.
    tCesta02 *route(int persons, const QString &name = QStringLiteral("C1"))
    {
        auto *c = VariantFixture::add<tCesta02>(var.get(), name);
        c->WriteInteger(QStringLiteral("PocOsobSamPoh"), persons);
        return c;
    }
    // unikPo selects the walking speed and capacity: 0 is on the level, 1 down the stairs, and 2
    // the slowest case. sklon matters only on stairs. The arguments after the width may be left
    // out for a level section.
    tUsekCesty02 *section(tCesta02 *c, double delka, double sirka, int unikPo = 0, double sklon = 0,
                          const QString &name = QStringLiteral("U1"))
    {
        auto *u = VariantFixture::add<tUsekCesty02>(c, name);
        u->WriteFloat(QStringLiteral("DelkaCesty"), delka);
        u->WriteFloat(QStringLiteral("SirkaCesty"), sirka);
        u->WriteInteger(QStringLiteral("UnikPo"), unikPo);
        u->WriteFloat(QStringLiteral("SklonSchodu"), sklon);
        return u;
    }
    // Sets the compartment's equipment and height keys of one case.
    void compartment(double a, double hpu, int podzemi = 0)
    {
        usek->WriteFloat(QStringLiteral("a"), a);
        usek->WriteFloat(QStringLiteral("hpu"), hpu);
        usek->WriteInteger(QStringLiteral("Podzemi"), podzemi);
    }
    // Makes the variant an assembly space after ČSN 73 0831.
    void assembly(const QString &vp1, const QString &vp2 = QString(), const QString &vp3 = QString())
    {
        // The values are passed as text, since the calculation parses them itself: "2,5" with a
        // decimal comma is a valid number and "x" ends in an error. All three keys are written on
        // each call, so a value from an earlier call does not linger. Which one counts depends on
        // where the compartment lies.
        var->WriteBool(QStringLiteral("CSN31"), true);
        var->WriteStr(QStringLiteral("shr.VP1"), vp1);
        var->WriteStr(QStringLiteral("shr.VP2"), vp2);
        var->WriteStr(QStringLiteral("shr.VP3"), vp3);
    }

    std::unique_ptr<tDataFile> data;
    std::unique_ptr<FakeProject> project;
    std::unique_ptr<tUsek> usek;
    std::unique_ptr<tVarCesty02> var;
};

const QString kAno = QStringLiteral("ano");
const QString kNe = QStringLiteral("ne!");

} // namespace

// --- coefficients of the persons ----------------------------------------------------------

TEST_F(Routes02, CoefficientsOfThePersonsByRouteAndEscape)
{
    const struct
    {
        int typ, zpusob;
        double s1, s2, s3;
    } cases[] = {
        {0, 0, 1.0, 1.5, 2.0}, {1, 1, 1.0, 1.5, 2.0},
        // A simultaneous escape on any protected route.
        {3, 0, 1.0, 1.4, 1.8}, {4, 0, 1.0, 1.4, 1.8}, {5, 0, 1.0, 1.4, 1.8},
        {3, 1, 0.8, 1.2, 1.4}, {4, 1, 0.7, 1.1, 1.3}, {5, 1, 0.6, 1.0, 1.2},
        // A gradual escape on a partly protected route keeps what it had.
        {2, 1, 0.0, 0.0, 0.0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << "/" << k.zpusob);
        // A fresh route per case matters for the last row: its coefficients must still be 0, where
        // a reused route would show 0.6, 1.0 and 1.2 from the row before.
        newVariant(k.typ);
        auto *c = route(10);
        c->WriteInteger(QStringLiteral("ZpusobUniku"), k.zpusob);
        c->InitS1S2S3();
        EXPECT_DOUBLE_EQ(c->S1, k.s1);
        EXPECT_DOUBLE_EQ(c->S2, k.s2);
        EXPECT_DOUBLE_EQ(c->S3, k.s3);
    }
}

// --- number of routes and the coefficient a -----------------------------------------------

TEST_F(Routes02, NumberOfRoutesByGallery)
{
    // For TypPavlace 0 and 2 the number of routes in the variant is expected. For 1 the count
    // comes from Unik2 alone: two routes without it give 1, and a single route with it gives 2.
    const struct
    {
        int pavlac;
        bool unik2;
        int cest, expected;
    } cases[] = {
        {0, false, 1, 1}, {0, true, 2, 2}, {1, false, 2, 1}, {1, true, 1, 2}, {2, false, 1, 1}, {2, false, 3, 3},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.pavlac << " " << k.unik2 << " " << k.cest);
        newVariant(0);
        tCesta02 *c = nullptr;
        for (int i = 0; i < k.cest; ++i)
            c = route(10, QStringLiteral("C%1").arg(i));
        // Only the last route is set up and asked; the earlier ones are there for the count.
        c->WriteInteger(QStringLiteral("TypPavlace"), k.pavlac);
        c->WriteBool(QStringLiteral("Unik2"), k.unik2);
        EXPECT_EQ(c->PocetCest(), k.expected);
    }
    // A gallery route of a variant without routes still counts two.
    newVariant(0);
    // Made by CreatePol directly and not added to the variant, so the variant still counts no
    // routes and the test has to own the object. The local pointer ends before TearDown destroys
    // var.
    std::unique_ptr<tPol> lone(var->CreatePol(QStringLiteral("X")));
    auto *c = static_cast<tCesta02 *>(lone.get());
    c->WriteInteger(QStringLiteral("TypPavlace"), 2);
    EXPECT_EQ(c->PocetCest(), 2);
}

TEST_F(Routes02, CoefficientAOfCompartmentOrGallery)
{
    auto *c = route(10);
    // Three different values show which source wins. Without a gallery it is the compartment's a,
    // 0.9, or its typed Au, 0.7, once zAu is set; the route's own A, 1.2, counts only after
    // TypPavlace turns it into a gallery.
    usek->WriteFloat(QStringLiteral("a"), 0.9);
    usek->WriteFloat(QStringLiteral("Au"), 0.7);
    c->WriteFloat(QStringLiteral("A"), 1.2);
    EXPECT_DOUBLE_EQ(c->A(), 0.9);
    usek->WriteBool(QStringLiteral("zAu"), true);
    EXPECT_DOUBLE_EQ(c->A(), 0.7);
    c->WriteInteger(QStringLiteral("TypPavlace"), 1);
    EXPECT_DOUBLE_EQ(c->A(), 1.2);
}

// A gallery's a "z výpočtu" is the compartment's computed a, typed or not,
// never the a the route keeps for when the box is unticked.
TEST_F(Routes02, GalleryAFromTheCalculationIsTheCompartments)
{
    // Each value of AzVypoctu is paired with both values of zAu, to show that zAu has no say for a
    // gallery. Au is 0.7 in all rows and must never come out.
    const struct
    {
        bool zVypoctu, zAu;
        double a;
    } cases[] = {{true, false, 0.9}, {true, true, 0.9}, {false, false, 1.2}, {false, true, 1.2}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "z výpočtu " << k.zVypoctu << ", a zadáno " << k.zAu);
        newVariant(0);
        auto *c = route(10);
        c->WriteInteger(QStringLiteral("TypPavlace"), 2);
        c->WriteBool(QStringLiteral("AzVypoctu"), k.zVypoctu);
        c->WriteFloat(QStringLiteral("A"), 1.2);
        usek->WriteBool(QStringLiteral("zAu"), k.zAu);
        usek->WriteFloat(QStringLiteral("Au"), 0.7);
        // The compartment's computed a: its typed one after the limits.
        usek->WriteFloat(QStringLiteral("a"), 0.9);
        EXPECT_DOUBLE_EQ(c->A(), k.a);
    }
}

// --- limit length -----------------------------------------------------------------------

TEST_F(Routes02, LimitLength)
{
    // With one route the base length falls by 5 m per 0.1 of a: 45 at 0.5, 25 at 1.0, 20 at 1.1.
    // Extension b multiplies by 1.5, so 70 gives 105 and 25 gives 37.5, but at a 1.1 the length
    // stays at 20. Extension c adds the neighbour's 12 m: 45 + 12 = 57 and 70 + 12 = 82. Caps
    // apply last: b and d together stop at 75, and 120 * 1.5 = 180 on a protected route stops at
    // 150.
    const struct
    {
        const char *what;
        int typ, cest;
        double a, hpu;
        int podzemi;
        QStringList extensions;
        double expected;
    } cases[] = {
        {"two routes, a 0,5, 10 m", 0, 2, 0.5, 10, 0, {}, 70},
        {"extension b", 0, 2, 0.5, 10, 0, {"ProdlouzeniB"}, 105},
        {"one route", 0, 1, 0.5, 10, 0, {}, 45},
        {"extensions b and d hit the cap", 0, 1, 0.5, 10, 0, {"ProdlouzeniB", "ProdlouzeniD"}, 75},
        {"a 1,0 extended", 0, 1, 1.0, 10, 0, {"ProdlouzeniB"}, 37.5},
        {"a 1,1 counts above 1,1", 0, 1, 1.1, 10, 0, {"ProdlouzeniB"}, 20.0000012},
        {"extension c without a neighbour's risk", 0, 1, 0.5, 10, 0, {"ProdlouzeniC"}, 45},
        {"extension c, neighbour without risk", 0, 1, 0.5, 10, 0, {"ProdlouzeniC", "NeSousedniRiziko"}, 57},
        {"extension c, two routes", 0, 2, 0.5, 10, 0, {"ProdlouzeniC"}, 82},
        {"underground storey", 0, 2, 0.5, 10, 1, {}, 45},
        {"underground cap", 0, 2, 0.5, 10, 1, {"ProdlouzeniB"}, 67.5},
        {"high above ground", 0, 2, 0.5, 50, 0, {}, 45},
        {"high above ground, cap", 0, 1, 0.5, 50, 0, {"ProdlouzeniB"}, 45},
        {"protected route", 3, 2, 0.5, 10, 0, {}, 120},
        {"protected route, cap", 4, 2, 0.5, 10, 0, {"ProdlouzeniB"}, 150},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        newVariant(k.typ);
        compartment(k.a, k.hpu, k.podzemi);
        tCesta02 *c = nullptr;
        for (int i = 0; i < k.cest; ++i)
            c = route(10, QStringLiteral("C%1").arg(i));
        // Written in every case, but it lengthens the route only when ProdlouzeniC is set, and
        // with a single route only if NeSousedniRiziko is set as well.
        c->WriteFloat(QStringLiteral("SousedniUsek"), 12);
        // The strings in the table are the keys of the flags themselves, so a mistyped one would
        // silently leave the extension off.
        for (const QString &e : k.extensions)
            c->WriteBool(e, true);
        EXPECT_NEAR(c->MezDelka(), k.expected, 1e-6);
    }
}

TEST_F(Routes02, LimitLengthExtendedByCoefficientC)
{
    // The length is divided by the coefficient: 45 / 0.8 = 56.25, which is 45 * 1.25. Cu 0.5 would
    // double it, but the factor stops at 1.5. Nothing is added when CzTab is off, when Cx is 2, or
    // when Cu is 0, where a plain division would fail.
    const struct
    {
        double cu;
        bool czTab;
        int cx;
        double expected;
    } cases[] = {
        {0.8, true, 0, 45 * 1.25}, {0.5, true, 7, 45 * 1.5}, {0.8, true, 2, 45}, {0.8, false, 0, 45}, {0, true, 0, 45},
    };
    compartment(0.5, 10);
    auto *c = route(10);
    c->WriteBool(QStringLiteral("ProdlouzeniA"), true);
    // The route and its ProdlouzeniA flag are shared by all cases, so each case writes all three
    // compartment keys.
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.cu << " " << k.czTab << " " << k.cx);
        usek->WriteFloat(QStringLiteral("Cu"), k.cu);
        usek->WriteBool(QStringLiteral("CzTab"), k.czTab);
        usek->WriteInteger(QStringLiteral("Cx"), k.cx);
        EXPECT_NEAR(c->MezDelka(), k.expected, 1e-9);
    }
}

TEST_F(Routes02, GalleryWithOneDirectionAndSprinklersIsTwentyMetres)
{
    compartment(0.5, 10);
    auto *c = route(10);
    c->WriteInteger(QStringLiteral("TypPavlace"), 1);
    c->WriteBool(QStringLiteral("Unik1"), true);
    c->WriteBool(QStringLiteral("VsechnySHZ"), true);
    // As a gallery the route uses its own A, not the compartment's a, so 0.5 is needed here to get
    // 45 m from the table once the sprinklers are gone. MezDelka alone still returns that length;
    // Vypocet of such a route ends in an error, as RouteErrors shows.
    c->WriteFloat(QStringLiteral("A"), 0.5);
    EXPECT_DOUBLE_EQ(c->MezDelka(), 20);
    c->WriteBool(QStringLiteral("VsechnySHZ"), false);
    EXPECT_DOUBLE_EQ(c->MezDelka(), 45);
}

// --- section: strips and time ---------------------------------------------------------------

TEST_F(Routes02, StairPitchReducesTheStripCapacity)
{
    // a 0,6, one route, down the stairs: 85 persons per strip.
    const struct
    {
        double sklon;
        int unikPo;
        double factor;
    } cases[] = {
        {35, 1, 1.0}, {35.4, 1, 1.0}, {35.5, 1, 0.985}, {40, 1, 0.85}, {60, 1, 0.25}, {61, 1, 0.25}, {61, 0, 1.0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.sklon << "° " << k.unikPo);
        newVariant(0);
        auto *c = route(10);
        auto *u = section(c, 10, 1.1, k.unikPo, k.sklon);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        const double base = k.unikPo == 1 ? 85 : 100;
        EXPECT_NEAR(u->K, base * k.factor, 1e-9);
    }
}

TEST_F(Routes02, StripsNeededRoundUpToHalves)
{
    // a 0,6, one route on the level: 100 persons per strip.
    const struct
    {
        int persons;
        double upoz;
    } cases[] = {{210, 2.5}, {40, 1}, {200, 2}, {100, 1}, {101, 1.5}, {1, 1}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.persons);
        newVariant(0);
        auto *c = route(k.persons);
        // The width of 2.2 m offers four strips, more than any case needs.
        auto *u = section(c, 10, 2.2);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        EXPECT_DOUBLE_EQ(u->K, 100);
        EXPECT_DOUBLE_EQ(u->Upoz, k.upoz);
        EXPECT_DOUBLE_EQ(c->MinPocetPruhu, k.upoz);
    }
}

TEST_F(Routes02, CapacityOfUnprotectedAndProtectedRoutes)
{
    // ZmenitO25 turns the 100 persons per strip into 75 for 1 and 125 for 2. A second route in the
    // variant raises the same 100 to 160. On protected routes the degree in SPB and the kind of
    // route decide instead.
    const struct
    {
        int typ, spb, unikPo, cest, zmena;
        double k;
    } cases[] = {
        {0, 0, 0, 1, 0, 100}, {0, 0, 2, 1, 0, 60}, {0, 0, 0, 2, 0, 160}, {0, 0, 0, 1, 1, 75}, {0, 0, 0, 1, 2, 125},
        {1, 0, 1, 1, 0, 85},
        // Protected: degree III, route B, on the level.
        {4, 2, 0, 1, 0, 400}, {3, 0, 0, 1, 0, 90}, {5, 6, 2, 1, 0, 750},
        // Changes by 25 % are for unprotected routes only.
        {4, 2, 0, 1, 1, 400},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << " " << k.spb << " " << k.unikPo << " " << k.cest << " " << k.zmena);
        newVariant(k.typ);
        tCesta02 *c = nullptr;
        for (int i = 0; i < k.cest; ++i)
            c = route(10, QStringLiteral("C%1").arg(i));
        c->WriteInteger(QStringLiteral("SPB"), k.spb);
        c->WriteInteger(QStringLiteral("ZmenitO25"), k.zmena);
        auto *u = section(c, 10, 1.1, k.unikPo);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        EXPECT_NEAR(u->K, k.k, 1e-4);
    }
}

TEST_F(Routes02, EscapeTime)
{
    // 100 persons, 20 m, two strips (1,1 m).
    const struct
    {
        int typ, unikPo, zmena;
        double tu;
    } cases[] = {
        {0, 0, 0, 0.75 * 20 / 35 + 100.0 / (50 * 2)},
        {0, 1, 0, 0.75 * 20 / 30 + 100.0 / (40 * 2)},
        {0, 2, 0, 0.75 * 20 / 25 + 100.0 / (30 * 2)},
        {0, 0, 1, 0.75 * 20 / 35 + 100.0 / (37.5 * 2)},
        {0, 0, 2, 0.75 * 20 / 35 + 100.0 / (62.5 * 2)},
        {0, 0, 3, 0.75 * 20 / (35.0 / 3) + 100.0 / (50 * 2)},
        // Protected, simultaneous escape: s = 1 for these persons.
        {4, 0, 3, 0.75 * 20 / 35 + 100.0 / (50 * 2)},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.typ << " " << k.unikPo << " " << k.zmena);
        newVariant(k.typ);
        auto *c = route(100);
        c->WriteInteger(QStringLiteral("ZmenitO25"), k.zmena);
        auto *u = section(c, 20, 1.1, k.unikPo);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        // With one section the route's sum equals the section's own time.
        EXPECT_NEAR(u->Tu, k.tu, 1e-12);
        EXPECT_NEAR(c->Tu, k.tu, 1e-12);
        EXPECT_NEAR(u->ReadFloat(QStringLiteral("*tu*")), k.tu, 1e-9);
    }
}

TEST_F(Routes02, PersonsWeightedByMobility)
{
    auto *c = route(10);
    c->WriteInteger(QStringLiteral("PocOsobOmPoh"), 4);
    c->WriteInteger(QStringLiteral("PocOsobNepoh"), 3);
    auto *u = section(c, 35, 0.55);
    c->Vypocet();
    ASSERT_EQ(c->ErrorStr(), QString());
    // 10 + 6 + 6 = 22 weighted persons. The width of 0.55 m is one strip, so the time is 0.75 * 35
    // / 35 + 22 / 50 = 0.75 + 0.44 = 1.19.
    const double E = 10 * 1.0 + 4 * 1.5 + 3 * 2.0;
    EXPECT_NEAR(u->Tu, 0.75 * 35 / 35 + E / 50, 1e-12);
}

TEST_F(Routes02, AssemblySpaceStrips)
{
    // Ground floor (hpu 10 → VP2): 300 persons / 100 = SP 3, three routes.
    compartment(0.6, 10);
    const struct
    {
        double sirka;
        double usk, upoz;
    } cases[] = {
        {4.4, 6, 1},     // eight strips count six
        {1.1, 2, 2},     // at least two needed
        {0.55, 1, 2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sirka);
        newVariant(0);
        // The 50 for VP1 must stay unused: with it the result would be SP 6 instead of 3.
        assembly(QStringLiteral("50"), QStringLiteral("100"));
        auto *c = route(100, QStringLiteral("C1"));
        // The two further routes have no sections and are not computed, yet their persons count
        // towards the 300 of the space. They also supply the three routes that a space above SP 2
        // may require; with fewer, the route would end in an error.
        route(100, QStringLiteral("C2"));
        route(100, QStringLiteral("C3"));
        auto *u = section(c, 20, k.sirka);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        EXPECT_EQ(c->VP, 2);
        EXPECT_DOUBLE_EQ(c->VPx, 100);
        EXPECT_DOUBLE_EQ(c->SHk, 3);
        EXPECT_TRUE(c->JeShrPr());
        EXPECT_DOUBLE_EQ(u->Usk, k.usk);
        EXPECT_DOUBLE_EQ(u->Upoz, k.upoz);
        // Half of the length is walked in an assembly space.
        EXPECT_NEAR(u->Tu, 0.5 * 20 / 35 + 100.0 / (50 * k.usk), 1e-12);
        EXPECT_TRUE(var->ReadBool(QStringLiteral("*CSN31*")));
    }
}

TEST_F(Routes02, AssemblySpaceDividesTheSmokeTimeByC)
{
    // 150 + 50 = 200 persons over 100 make SP 2, so it is an assembly space, and the compartment's
    // smoke time 3 becomes 3 / 0.5 = 6.
    usek->c = 0.5;
    assembly(QStringLiteral("100"));
    auto *c = route(150, QStringLiteral("C1"));
    route(50, QStringLiteral("C2"));
    section(c, 10, 1.1);
    c->Vypocet();
    ASSERT_EQ(c->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(c->Te, 6);
    // Not an assembly space once the persons fit one unit of it.
    var->WriteStr(QStringLiteral("shr.VP1"), QStringLiteral("300"));
    // The same route is computed again and again so that each run has to clear what the last one
    // left. Now 200 / 300 is below one unit, so the time falls back to 3 undivided and the stored
    // flag must turn false.
    c->Vypocet();
    EXPECT_DOUBLE_EQ(c->Te, 3);
    EXPECT_FALSE(var->ReadBool(QStringLiteral("*CSN31*")));
    // Unchecking the variant's box drops the remark of its print.
    var->WriteStr(QStringLiteral("shr.VP1"), QStringLiteral("100"));
    c->Vypocet();
    EXPECT_TRUE(var->ReadBool(QStringLiteral("*CSN31*")));
    var->WriteBool(QStringLiteral("CSN31"), false);
    c->Vypocet();
    EXPECT_FALSE(var->ReadBool(QStringLiteral("*CSN31*")));
}

// --- route errors -------------------------------------------------------------------------

TEST_F(Routes02, RouteErrors)
{
    // Each setup gets the fixture and a route that would compute without error, and spoils one
    // thing. The divisions behind the assembly-space rows use the 10 persons of that route: 10 / 1
    // = 10 exceeds 4, 10 / 2.5 = 4 exceeds 3, and 10 / 4 = 2.5 asks for three routes where one
    // exists.
    const struct
    {
        const char *what;
        std::function<void(Routes02 *, tCesta02 *)> setup;
        const char *msg;
    } cases[] = {
        {"no persons", [](Routes02 *, tCesta02 *c) { c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 0); },
         "Není zadán počet osob na únikové cestě !"},
        {"gallery, one direction without sprinklers",
         [](Routes02 *, tCesta02 *c) {
             c->WriteInteger(QStringLiteral("TypPavlace"), 1);
             c->WriteBool(QStringLiteral("Unik1"), true);
         },
         "Pro jeden směr úniku z pavlače musí být ve všech okolních PU SHZ (viz. 9.4.13 a2) !"},
        {"one route at a above 1,3",
         [](Routes02 *t, tCesta02 *c) {
             t->usek->WriteFloat(QStringLiteral("a"), 1.31);
             c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 11);
         },
         "Nelze použít jedna nechráněna UC (viz. pozn.1 v tabulce 19) !"},
        {"no assembly-space value", [](Routes02 *t, tCesta02 *) { t->assembly(QString()); },
         "Není zadán shromážďovací prostor! !"},
        {"assembly-space value 0", [](Routes02 *t, tCesta02 *) { t->assembly(QStringLiteral("0")); },
         "Vybraný shromážďovací prostor VP1 nejde použít! !"},
        {"assembly-space value no number", [](Routes02 *t, tCesta02 *) { t->assembly(QStringLiteral("x")); },
         "'x' není platné reálné číslo !"},
        {"VP2 above 4",
         [](Routes02 *t, tCesta02 *) {
             t->usek->WriteFloat(QStringLiteral("Hpu"), 20);
             t->assembly(QString(), QStringLiteral("1"));
         },
         "Pro VP2 je maximální hodnota SP=4! !"},
        {"VP3 above 3",
         [](Routes02 *t, tCesta02 *) {
             t->usek->WriteInteger(QStringLiteral("Podzemi"), 3);
             t->assembly(QString(), QString(), QStringLiteral("2,5"));
         },
         "Pro VP3 je maximální hodnota SP=3! !"},
        {"too few routes from an assembly space", [](Routes02 *t, tCesta02 *) { t->assembly(QStringLiteral("4")); },
         "Ze shromažďovacího prostoru SP=2,50 musí být minimálně 3 cesty! !"},
        {"escape time on route A",
         [](Routes02 *t, tCesta02 *c) {
             t->var->WriteInteger(QStringLiteral("TypCesty"), 3);
             c->WriteInteger(QStringLiteral("ZpusobUniku"), 1);
             c->rUsek(0)->WriteFloat(QStringLiteral("DelkaCesty"), 200);
         },
         "Nevyhovuje čas úniku na CHÚC A! !"},
        {"a section without strips", [](Routes02 *, tCesta02 *c) {
             c->rUsek(0)->WriteFloat(QStringLiteral("SirkaCesty"), 0.2);
         },
         "Není k dispozici žádný únikový pruh !"},
        {"a section without length", [](Routes02 *, tCesta02 *c) {
             c->rUsek(0)->WriteFloat(QStringLiteral("DelkaCesty"), 0);
         },
         "Není zadaná délka úseku únikové cesty (U1) !"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // A new variant would not be enough here, since several setups change the compartment and
        // those keys would leak into the next case.
        SetUp();
        auto *c = route(10, QStringLiteral("C1"));
        section(c, 10, 1.1);
        // Runs after the section exists, because some setups reach it through rUsek(0), and before
        // Vypocet, which reads the changed values.
        k.setup(this, c);
        c->Vypocet();
        const QString msg = QString::fromUtf8(k.msg);
        // Vypocet returns normally, and the same message shows up as the error text, the result
        // text and the stored *Error*. An error raised in a section ends up on the route too when
        // the route was the one computed.
        EXPECT_EQ(c->ErrorStr(), msg);
        EXPECT_EQ(c->GetResult(), msg);
        EXPECT_FALSE(c->OkVypocet());
        EXPECT_EQ(c->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), kNe);
        EXPECT_EQ(c->ReadStr(QStringLiteral("*Error*"), QString()), msg);
    }
}

TEST_F(Routes02, TenPersonsMayUseOneRouteAtHighA)
{
    // Only ten persons keep this from failing: the same a with eleven is an error in RouteErrors.
    usek->WriteFloat(QStringLiteral("a"), 1.31);
    auto *c = route(10);
    section(c, 5, 1.1);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    // 1,304 shows as 1,30 and is no more than 1,3.
    usek->WriteFloat(QStringLiteral("a"), 1.304);
    c->WriteInteger(QStringLiteral("PocOsobSamPoh"), 11);
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
}

TEST_F(Routes02, ASectionErrorStaysOnTheSectionWhenComputedAlone)
{
    auto *c = route(10);
    // 0.2 / 0.55 = 0.36 is less than half a strip, so nothing is left after cutting down to
    // halves.
    auto *u = section(c, 10, 0.2);
    c->Vypocet();
    // Called directly, the section keeps the message itself and does not throw it to the caller,
    // unlike the generic section.
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Není k dispozici žádný únikový pruh !"));
    EXPECT_EQ(u->GetResult(), u->ErrorStr());
    EXPECT_FALSE(u->OkVypocet());
}

// --- route verdict and values ---------------------------------------------------------------

TEST_F(Routes02, RouteVerdictAndValues)
{
    // The lengths of both sections are added before the comparison: 15 + 20 = 35 fits into 40 m,
    // 25 + 20 = 45 does not. In the third row the length is fine, but 250 persons need 2.5 strips
    // and the narrower section, 1.1 m, has two. Route B passes with 220 m and stores NoValue as
    // its limit, while route A is held to 75 m.
    const struct
    {
        const char *what;
        int typ, persons;
        double delka1, delka2;
        QString vyhovuje;
        double maxDelka;
    } cases[] = {
        // a 0,6, one route: 40 m.
        {"within the limit", 0, 50, 15, 20, kAno, 40},
        {"over the limit", 0, 50, 25, 20, kNe, 40},
        {"too many persons for the strips", 0, 250, 5, 5, kNe, 40},
        // Route B has its length unchecked.
        {"long protected route B", 4, 50, 200, 20, kAno, NoValue},
        {"long protected route A", 3, 50, 100, 20, kNe, 75},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        newVariant(k.typ);
        auto *c = route(k.persons);
        c->WriteInteger(QStringLiteral("ZpusobUniku"), 1);
        section(c, k.delka1, 1.1, 0, 0, QStringLiteral("U1"));
        section(c, k.delka2, 1.65, 0, 0, QStringLiteral("U2"));
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        EXPECT_EQ(c->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), k.vyhovuje);
        EXPECT_EQ(c->OkVypocet(), k.vyhovuje == kAno);
        EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*MaxDelka*")), k.maxDelka);
        // The route reports its narrowest section, 1.1 and not 1.65, but the total of the lengths.
        EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("SirkaCesty")), 1.1);
        EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("DelkaCesty")), k.delka1 + k.delka2);
        EXPECT_DOUBLE_EQ(c->ReadFloat(QStringLiteral("*MinSirka*")), c->MinSirkaCesty);
    }
}

TEST_F(Routes02, RouteWithoutSectionsPassesWithPersons)
{
    auto *c = route(10);
    // The total length is 0 and no section lowers the minima, so nothing speaks against the route
    // and the verdict is positive, unlike after the generic start alone. The needed width comes
    // from a huge placeholder minimum and must still be readable as a number.
    c->Vypocet();
    EXPECT_EQ(c->ErrorStr(), QString());
    EXPECT_TRUE(c->OkVypocet());
    EXPECT_EQ(c->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), kAno);
    EXPECT_FALSE(std::isnan(c->ReadFloat(QStringLiteral("*MinSirka*"))));
}

TEST_F(Routes02, SectionValues)
{
    compartment(0.5, 10);
    auto *c = route(130, QStringLiteral("C1"));
    // Without a section of its own, this route only makes the variant count two, which raises the
    // limit to 70 m and the capacity to 160. 130 / 160 = 0.81 then rounds up to one strip, 0.55 m.
    route(10, QStringLiteral("C2"));
    auto *u = section(c, 30, 1.1);
    c->Vypocet();
    ASSERT_EQ(c->ErrorStr(), QString());
    // a 0,5, two routes, on the level: 160 per strip, 130 persons need one.
    EXPECT_DOUBLE_EQ(u->Upoz, 1);
    EXPECT_DOUBLE_EQ(u->ReadFloat(QStringLiteral("*te*")), 3);
    EXPECT_DOUBLE_EQ(u->ReadFloat(QStringLiteral("*MaxDelka*")), 70);
    EXPECT_DOUBLE_EQ(u->ReadFloat(QStringLiteral("*MinSirka*")), 0.55);
    EXPECT_EQ(u->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), kAno);
    EXPECT_TRUE(u->OkVypocet());
    EXPECT_EQ(u->GetResult(), QStringLiteral("Max.délka = 70,00 m. Min.šířka = 0,55 m."));

    // The section is judged by the whole route's length.
    section(c, 45, 1.1, 0, 0, QStringLiteral("U2"));
    c->Vypocet();
    EXPECT_FALSE(u->OkVypocet());
}

TEST_F(Routes02, SectionResultText)
{
    // The escape time is 0.75 * 10 / 35 + 10 / (50 * 2) = 0.31. A smoke time of 3 is later and
    // raises no remark, 0.25 is earlier and adds the one about ZOKT, unless Cx 7 stands for it.
    // With PocitatTu off neither the times nor the remark appear, and route B leaves out the limit
    // length.
    const struct
    {
        const char *what;
        int typ;
        bool pocitatTu;
        double teUsek;
        int cx;
        const char *text;
    } cases[] = {
        {"limit length checked", 0, false, 3, 0, "Max.délka = 40,00 m. Min.šířka = 0,55 m."},
        {"route B", 4, false, 3, 0, "Min.šířka = 0,55 m."},
        {"times, smoke later than escape", 0, true, 3, 0,
         "Max.délka = 40,00 m. Min.šířka = 0,55 m. Pravd.doba evak. tu = 0,31 min. Čas zakouř. te = 3,00."},
        {"times, smoke before escape", 0, true, 0.25, 0,
         "Max.délka = 40,00 m. Min.šířka = 0,55 m. Pravd.doba evak. tu = 0,31 min. Čas zakouř. te = 0,25."
         " Nutné ZOKT!"},
        {"smoke venting installed", 0, true, 0.25, 7,
         "Max.délka = 40,00 m. Min.šířka = 0,55 m. Pravd.doba evak. tu = 0,31 min. Čas zakouř. te = 0,25."},
        {"smoke before escape, not counted", 0, false, 0.25, 0, "Max.délka = 40,00 m. Min.šířka = 0,55 m."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        newVariant(k.typ);
        // All three keys live on the compartment, which newVariant keeps, so every case writes
        // them again.
        usek->WriteBool(QStringLiteral("PocitatTu"), k.pocitatTu);
        usek->WriteFloat(QStringLiteral("*TeUsek*"), k.teUsek);
        usek->WriteInteger(QStringLiteral("Cx"), k.cx);
        auto *c = route(10);
        auto *u = section(c, 10, 1.1);
        c->Vypocet();
        ASSERT_EQ(c->ErrorStr(), QString());
        EXPECT_EQ(u->GetResult(), QString::fromUtf8(k.text));
        EXPECT_EQ(c->GetResult(), QString()) << "no section selected";
        // A result text stores nothing in its compartment: the compartment's
        // calculation decides on the venting from its routes.
        EXPECT_FALSE(usek->ReadBool(ResultKey(QStringLiteral("NutnoSOZb"))));
    }
}

TEST_F(Routes02, SectionResultOfAnAssemblySpace)
{
    assembly(QStringLiteral("100"));
    // 150 + 50 = 200 persons over 100 give exactly SP 2, for which two routes are still accepted.
    // With 400 the quotient is 0.5, below one unit, and the text says that it is no assembly
    // space.
    auto *c = route(150, QStringLiteral("C1"));
    route(50, QStringLiteral("C2"));
    auto *u = section(c, 10, 1.1);
    c->Vypocet();
    ASSERT_EQ(c->ErrorStr(), QString());
    EXPECT_TRUE(u->GetResult().endsWith(QStringLiteral(" 200/100=2,00 SP (VP1)")));
    var->WriteStr(QStringLiteral("shr.VP1"), QStringLiteral("400"));
    c->Vypocet();
    EXPECT_TRUE(u->GetResult().endsWith(QStringLiteral(" Není shromažďovací prostor dle ČSN 730831.")));
}

// --- partly protected routes ---------------------------------------------------------------

TEST_F(Routes02, PartlyProtectedRouteBelongsToAChangeOfBuilding)
{
    // TypCesty 2 is refused under this standard: the route answers with a fixed text, the variant
    // is left out of the print, and the section keeps zeros for strips and time.
    newVariant(2);
    auto *c = route(10);
    auto *u = section(c, 10, 1.1);
    c->Vypocet();
    EXPECT_EQ(c->GetResult(), QStringLiteral("ČSN 73 0802 neobsahuje tento typ cesty"));
    EXPECT_FALSE(var->Tisknout());
    // The section is left to the other family.
    EXPECT_DOUBLE_EQ(u->Upoz, 0);
    EXPECT_DOUBLE_EQ(u->Tu, 0);

    // No Vypocet runs after the switch, so the text and the decision to print follow the current
    // standard of the compartment and not a value stored earlier.
    usek->SetNorma34(true);
    EXPECT_NE(c->GetResult(), QStringLiteral("ČSN 73 0802 neobsahuje tento typ cesty"));
    EXPECT_TRUE(var->Tisknout());
    // Every other kind of route is printed without the switch; type 2 is the only one that depends
    // on it.
    for (int typ : {0, 1, 3, 4, 5}) {
        usek->SetNorma34(false);
        var->WriteInteger(QStringLiteral("TypCesty"), typ);
        EXPECT_TRUE(var->Tisknout()) << typ;
    }
}

TEST_F(Routes02, VariantMakesRoutesAndRoutesMakeSections)
{
    auto *c = route(10);
    EXPECT_EQ(c->ID, QStringLiteral("\\Cesta"));
    EXPECT_EQ(c->Varianta, var.get());
    auto *u = section(c, 10, 1.1);
    EXPECT_EQ(u->ID, QStringLiteral("\\Úsek cesty"));
    EXPECT_EQ(u->Cesta02(), c);
    // An unprotected route has its length checked, while type 4 has not. That is why the limit is
    // missing from the stored values and the result text of a route B.
    EXPECT_TRUE(c->KontrolovatMezniDelku());
    var->WriteInteger(QStringLiteral("TypCesty"), 4);
    EXPECT_FALSE(c->KontrolovatMezniDelku());
}
