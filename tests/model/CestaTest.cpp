/*
 * Checks the route arithmetic shared between standards, through small subclasses that fill in the
 * parts the generic code leaves open. A variant makes its routes and a route its sections through
 * CreatePol, so the test classes hand the print tables down along the same path. The tests write
 * input under string keys, call Vypocet on a section or a route, and compare the public fields it
 * leaves. A route computes its sections itself and gathers minima and sums from them. At this
 * level missing input reaches the caller as an EAbort exception.
 */
#include "VariantFixture.h"

#include "usek/Cesta.h"
#include "Common.h"
#include "Errors.h"

namespace {

// The per-standard parts a route needs, reduced to what the generic start uses.
class TestUsekCesty : public tUsekCesty
{
public:
    using tUsekCesty::tUsekCesty;
    // The base call comes first: it checks length and width and throws when one is zero. Upoz and
    // Tu are then taken from stored values, so a test can pick them freely and compare the route's
    // minimum and sum with known numbers.
    void Vypocet() override
    {
        tUsekCesty::Vypocet();
        Upoz = ReadFloat(QStringLiteral("Upoz"));
        Tu = ReadFloat(QStringLiteral("Tu"));
    }
};

class TestCesta : public tCesta
{
public:
    using tCesta::tCesta;
    // Only counts its calls, which lets a test see that a route asks for the coefficients once,
    // and at which point. The version in tCesta throws, so without this override no route here
    // could be computed.
    void InitS1S2S3() override { ++inits; }
    tPol *CreatePol(const QString &iName) override
    {
        return NewPol<TestUsekCesty>(iName, QStringLiteral("\\Úsek cesty"), Data, printUseku, this,
                                     QList<QObject *>());
    }
    int inits = 0;
    const tPrintObjects *printUseku = nullptr;
};

class TestVarCesty : public tVarCesty
{
public:
    using tVarCesty::tVarCesty;
    // The section table is handed over after construction but before the route can make a section.
    // A route made while the variant's own pointers are still null would keep null ones, which is
    // why SetUp fills them before any call of route().
    tPol *CreatePol(const QString &iName) override
    {
        auto *c = NewPol<TestCesta>(iName, QStringLiteral("\\Cesta"), Data, printCesta, this, QList<QObject *>());
        c->printUseku = printUseku;
        return c;
    }
    const tPrintObjects *printCesta = nullptr;
    const tPrintObjects *printUseku = nullptr;
};

struct Routes : VariantFixture
{
    void SetUp() override
    {
        VariantFixture::SetUp();
        var.reset(NewPol<TestVarCesty>(QStringLiteral("V1"), QStringLiteral("\\Varianta cesty"), &f, &printVar,
                                       usek.get(), QList<QObject *>()));
        var->printCesta = &printCesta;
        var->printUseku = &printUseku;
    }
    void TearDown() override
    {
        // var was built on usek and f of the base fixture, so it has to go while both still exist.
        var.reset();
        VariantFixture::TearDown();
    }

    TestCesta *route(const QString &name, int persons)
    {
        auto *c = add<TestCesta>(var.get(), name);
        c->WriteInteger(QStringLiteral("PocOsobSamPoh"), persons);
        return c;
    }
    TestUsekCesty *section(tCesta *c, const QString &name, double delka, double sirka, double upoz = 1,
                           double tu = 0)
    {
        auto *u = add<TestUsekCesty>(c, name);
        u->WriteFloat(QStringLiteral("DelkaCesty"), delka);
        u->WriteFloat(QStringLiteral("SirkaCesty"), sirka);
        u->WriteFloat(QStringLiteral("Upoz"), upoz);
        u->WriteFloat(QStringLiteral("Tu"), tu);
        return u;
    }

    tPrintObjects printVar, printCesta, printUseku;
    std::unique_ptr<TestVarCesty> var;
};

} // namespace

// --- escape units of a section ------------------------------------------------------------

TEST_F(Routes, EscapeUnitsOfAWidth)
{
    // For Norma 2 the width is divided by 0.55 and cut down to halves: 1.40 / 0.55 = 2.55 gives
    // 2.5, and 1.45 / 0.55 = 2.64 gives 2.5 too. Widths 0.80 and 0.82 are exceptions, counting 1.5
    // although their quotients are 1.45 and 1.49. Norma 342 and 344 keep the plain quotient of
    // 1.45, while 1.35 under 342 (2.45) drops to 2.
    const struct
    {
        double sirka;
        int norma;
        double usk;
    } cases[] = {
        {0.82, 2, 1.5},  {0.80, 2, 1.5}, {0.825, 2, 1.5}, {0.83, 2, 1.5},   {1.40, 2, 2.5},
        {0.55, 2, 1.0},  {1.10, 4, 2.0}, {1.45, 342, 1.45 / 0.55}, {1.35, 342, 2.0},
        {1.45, 344, 1.45 / 0.55}, {1.45, 2, 2.5},
        // Whole units, whose quotient lies just below the whole number in binary.
        {1.65, 2, 3.0},  {3.30, 4, 6.0}, {3.025, 2, 5.5}, {1.65, 342, 3.0},
    };
    auto *c = route(QStringLiteral("C1"), 10);
    auto *u = section(c, QStringLiteral("U1"), 10, 1);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.sirka << " " << k.norma);
        usek->Norma = k.norma;
        u->WriteFloat(QStringLiteral("SirkaCesty"), k.sirka);
        u->Vypocet();
        EXPECT_DOUBLE_EQ(u->Usk, k.usk);
        EXPECT_DOUBLE_EQ(u->SirkaCesty, k.sirka);
    }
}

TEST_F(Routes, SectionWithoutLengthOrWidthFailsWithItsName)
{
    auto *c = route(QStringLiteral("C1"), 10);
    const struct
    {
        double delka, sirka;
        const char *msg;
    } cases[] = {
        {0, 1.2, "Není zadaná délka úseku únikové cesty (U1) !"},
        {5, 0, "Není zadaná šířka únikové cesty (U1) !"},
    };
    // Starts with both values zero; each case then writes both, so exactly one is missing when
    // Vypocet runs. The name U1 has to turn up in the message.
    auto *u = section(c, QStringLiteral("U1"), 0, 0);
    for (const auto &k : cases) {
        u->WriteFloat(QStringLiteral("DelkaCesty"), k.delka);
        u->WriteFloat(QStringLiteral("SirkaCesty"), k.sirka);
        try {
            u->Vypocet();
            ADD_FAILURE() << k.msg;
        } catch (const EAbort &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.msg));
        }
    }
}

// --- generic start of a route -------------------------------------------------------------

TEST_F(Routes, RouteTakesMinimaAndSumsOfItsSections)
{
    // Lengths add up, 12 + 8 = 20, and so do the times, 0.5 + 0.25 = 0.75, while widths and strips
    // take the smallest section. Width 0.9 gives 0.9 / 0.55 = 1.64, cut to 1.5 available strips;
    // the needed strips are the smaller Upoz, also 1.5. That need turns into a width of 0.8, not
    // 1.5 * 0.55 = 0.825.
    auto *c = route(QStringLiteral("C1"), 30);
    c->WriteInteger(QStringLiteral("PocOsobOmPoh"), 2);
    section(c, QStringLiteral("U1"), 12, 1.5, 2, 0.5);
    section(c, QStringLiteral("U2"), 8, 0.9, 1.5, 0.25);
    c->Vypocet();
    EXPECT_EQ(c->inits, 1);
    EXPECT_EQ(c->E1, 30);
    EXPECT_EQ(c->E2, 2);
    EXPECT_EQ(c->PocetOsob(), 32);
    EXPECT_DOUBLE_EQ(c->SkDelkaCesty, 20);
    EXPECT_DOUBLE_EQ(c->DelkaCesty(), 20);
    EXPECT_DOUBLE_EQ(c->skSirkaCesty, 0.9);
    EXPECT_DOUBLE_EQ(c->skPocetPruhu, 1.5);
    EXPECT_DOUBLE_EQ(c->MinPocetPruhu, 1.5);
    EXPECT_DOUBLE_EQ(c->MinSirkaCesty, 0.8);
    EXPECT_DOUBLE_EQ(c->Tu, 0.75);
    EXPECT_DOUBLE_EQ(c->MezDelkaCesty, 0);
    // The generic start stores a negative verdict, whatever the lengths and widths are.
    EXPECT_EQ(c->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), QStringLiteral("ne!"));
    EXPECT_EQ(var->PocetOsob(), 32);
}

TEST_F(Routes, RouteWithoutSectionsKeepsTheHugeMinima)
{
    // The minima start at 1e100 and nothing lowers them without a section. The needed width is
    // strips times 0.55, so it becomes just as huge; only the length, being a sum, stays 0.
    auto *c = route(QStringLiteral("C1"), 5);
    c->Vypocet();
    EXPECT_DOUBLE_EQ(c->SkDelkaCesty, 0);
    EXPECT_DOUBLE_EQ(c->skSirkaCesty, 1e100);
    EXPECT_DOUBLE_EQ(c->MinPocetPruhu, 1e100);
    EXPECT_DOUBLE_EQ(c->MinSirkaCesty, 0.55 * 1e100);
}

TEST_F(Routes, RouteWithoutPersonsFails)
{
    auto *c = route(QStringLiteral("C1"), 0);
    section(c, QStringLiteral("U1"), 10, 1);
    try {
        c->Vypocet();
        ADD_FAILURE();
    } catch (const EAbort &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Není zadán počet osob na únikové cestě !"));
    }
    // The coefficients are asked for before the persons are checked, so the call is counted even
    // though the route fails.
    EXPECT_EQ(c->inits, 1);
}

TEST_F(Routes, AbstractLimitLengthIsAnError)
{
    auto *c = route(QStringLiteral("C1"), 1);
    EXPECT_THROW(c->MezDelka(), Exception);
    // TestCesta overrides InitS1S2S3, so a plain tCesta is needed to reach the version that
    // throws. It lives on the stack and ends before TearDown destroys its parent var.
    tCesta plain(QStringLiteral("P"), QStringLiteral("\\Cesta"), &f, nullptr, var.get(), {});
    EXPECT_THROW(plain.InitS1S2S3(), Exception);
}

TEST_F(Routes, NumberOfRoutesAndDividedSections)
{
    auto *c1 = route(QStringLiteral("C1"), 1);
    auto *c2 = route(QStringLiteral("C2"), 1);
    // Two routes exist throughout. Only TypCesty 1 together with ProvedeniUseku 1 makes the count
    // 1; either value alone leaves it at 2.
    const struct
    {
        int typ, provedeni, pocet;
    } cases[] = {{0, 0, 2}, {0, 1, 2}, {1, 0, 2}, {1, 1, 1}, {2, 1, 2}};
    for (const auto &k : cases) {
        var->WriteInteger(QStringLiteral("TypCesty"), k.typ);
        c1->WriteInteger(QStringLiteral("ProvedeniUseku"), k.provedeni);
        EXPECT_EQ(c1->PocetCest(), k.pocet) << k.typ << " " << k.provedeni;
        EXPECT_EQ(c1->Nechranena(), k.typ <= 1);
        EXPECT_EQ(c1->CastChranena(), k.typ == 2);
    }
    // c1 still holds 1 from the last case, so both routes are divided at this point. The call on
    // c1 has to clear its sibling c2 as well.
    c2->WriteInteger(QStringLiteral("ProvedeniUseku"), 1);
    c1->ZrusRozdelenou();
    EXPECT_EQ(c1->ProvedeniUseku(), 0);
    EXPECT_EQ(c2->ProvedeniUseku(), 0);
}

TEST_F(Routes, SectionsLiveUnderTheRouteAndVariantPath)
{
    auto *c = route(QStringLiteral("C1"), 1);
    auto *u = section(c, QStringLiteral("U1"), 1, 1);
    // Each level appends its own GUID to the path of its parent, so a section key holds
    // compartment, variant, route and section in that order, after a prefix of its own kind.
    const QString path = QStringLiteral("\\") + usek->GUID() + QStringLiteral("\\") + var->GUID() + QStringLiteral("\\");
    EXPECT_EQ(var->Section(), QStringLiteral("\\Varianta cesty") + path);
    EXPECT_EQ(c->Section(), QStringLiteral("\\Cesta") + path + c->GUID() + QStringLiteral("\\"));
    EXPECT_EQ(u->Section(), QStringLiteral("\\Úsek cesty") + path + c->GUID() + QStringLiteral("\\") + u->GUID() + QStringLiteral("\\"));
}

// --- table of a variant ---------------------------------------------------------------------

TEST_F(Routes, TableRowsWithTotalLineOnlyForSeveralSections)
{
    const auto value = [](const char *key) {
        return [key](tPol *p) { return p->ReadStr(QString::fromLatin1(key), QString()); };
    };
    AddPrintCtrl(printVar, QStringLiteral("Name"), QString(), QStringLiteral("Varianta"), QString(), 10,
                 nullptr, pcNone, {}, 0);
    // A column without title and width: the rows expected below have no cell for it.
    AddPrintCust(printVar, QStringLiteral("skryta"), QString(), QString(), QString(), 0, value("x"), 0);
    AddPrintCtrl(printCesta, QStringLiteral("Name"), QString(), QStringLiteral("Cesta"), QString(), 10,
                 nullptr, pcNone, {}, 0);
    AddPrintCtrl(printUseku, QStringLiteral("Name"), QString(), QStringLiteral("Úsek"), QString(), 10,
                 nullptr, pcNone, {}, 0);
    AddPrintCust(printUseku, QStringLiteral("DelkaCesty"), QString(), QStringLiteral("Délka|úseku"),
                 QStringLiteral("[m]"), 8, value("DelkaCesty"), 0);

    auto *c1 = route(QStringLiteral("C1"), 10);
    section(c1, QStringLiteral("U1"), 12, 1.2);
    section(c1, QStringLiteral("U2"), 8, 1.2);
    auto *c2 = route(QStringLiteral("C2"), 10);
    section(c2, QStringLiteral("U3"), 5, 1.2);
    var->WriteBool(QStringLiteral("*CSN31*"), true);

    // Variant and route names appear only on their first row, hence the C1 replaced by nothing in
    // the second. The suffix after V1 comes from the stored *CSN31* flag. C1 has two sections and
    // gets a total line, C2 has one and gets none. The total reads 0 and not 12 + 8 = 20, as no
    // Vypocet has run in this test.
    EXPECT_EQ(printed([&](tTisk *t) { var->ShortPrint(t); }),
              QStringList({QStringLiteral("^3V1 s ČSN 730831\tC1\tU1\t12"),
                           QStringLiteral("^3\tC1\tU2\t8").replace(QStringLiteral("C1"), QString()),
                           QStringLiteral("^3\t\tCelkem:\t0"),
                           QStringLiteral("^3\tC2\tU3\t5")}));
    const QStringList head = printed([&](tTisk *t) { var->BeginShortPrint(t); });
    ASSERT_FALSE(head.isEmpty());
    EXPECT_TRUE(head.join(u'\n').contains(QStringLiteral("Varianta\tCesta\tÚsek\tDélka")))
        << head.join(u'\n').toStdString();
}

TEST_F(Routes, ResultLineIsTheErrorOrTheSelectedSection)
{
    auto *c = route(QStringLiteral("C1"), 0);
    section(c, QStringLiteral("U1"), 1, 1);
    // Zero persons make no error by themselves: only Vypocet checks them, and it is not called
    // here. With no error and no section selected the text is empty.
    EXPECT_EQ(c->GetResult(), QString());
    c->SetErrorStr(QStringLiteral("Chyba !"));
    EXPECT_EQ(c->GetResult(), QStringLiteral("Chyba !"));
}
