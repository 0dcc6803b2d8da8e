/*
 * Checks the venting calculation of a smoke section: design groups, areas, flap counts, error
 * messages, result lines and printing. The fixture swaps the global tables for small ones with
 * round values, so that expected areas can be worked out by hand, and builds a variant with one
 * section and one part. TypVetrani on the variant selects the method, the inputs lie on the
 * section and its part, and Vypocet on either one leaves the results in the section. The global
 * tables must be put back after each test, because the replacements belong to the fixture.
 */
#include "VariantFixture.h"

#include "Common.h"
#include "Errors.h"
#include "Numbers.h"
#include "tables/Tabulky02.h"
#include "usek/Vetrani.h"

#include <cmath>
#include <limits>

namespace {

// Venting tables whose value is the same at every height and layer, so the
// areas follow from the group alone: DIN 10 × group, the others the group in per cent.
const QStringList kDin = {"tabulek=2", "sloupcu=7", "radku=1", "h=3", "1,0\t5\t10\t20\t30\t40\t50",
                          "radku=1", "h=20", "1,0\t5\t10\t20\t30\t40\t50"};
// The column count includes the leading 1,0, so four columns hold the values of groups 1 to 3.
const QStringList kAlfa1 = {"tabulek=1", "sloupcu=4", "radku=1", "h=3", "1,0\t1\t2\t3"};
// Eight columns reach up to group 7, which the storage cases need.
const QStringList kAlfa2 = {"tabulek=1", "sloupcu=8", "radku=1", "h=3", "1,0\t1\t2\t3\t4\t5\t6\t7"};

// Holds one valid section, which the tests then change one input at a time or a few together.
struct Venting : VariantFixture
{
    void SetUp() override
    {
        VariantFixture::SetUp();
        // Must come before the three assignments below, or the fixture's own tables would be saved
        // and later restored.
        saved = {gTabAlfaDin, gTabAlfa1, gTabAlfa2};
        gTabAlfaDin = &din;
        gTabAlfa1 = &alfa1;
        gTabAlfa2 = &alfa2;
        var.reset(NewPol<tVarVetrani>(QStringLiteral("V1"), QStringLiteral("\\Varianty větrani"), &f, nullptr,
                                      usek.get(), QList<QObject *>()));
        ku = add<tVetrani>(var.get(), QStringLiteral("KU1"));
        part = add<tPlochaKU>(ku, QStringLiteral("P1"));
        // A valid DIN section: h 6, z 3, screen 4, group 1.
        set(ku, {{"Hcku", 6}, {"Dcku", 2.5}, {"Z", 3}, {"HschCKU", 4}, {"Sklapky", 1}, {"Ct", 1},
                 {"Cprivod", 2}, {"kCz", 1}, {"kCv", 1}});
        set(part, {{"Scku", 1000}, {"Lcku", 40}});
    }
    void TearDown() override
    {
        // The variant goes before the base TearDown destroys the compartment it was built on.
        var.reset();
        // Without this the globals would point to members of a destroyed fixture when the next
        // test runs.
        gTabAlfaDin = std::get<0>(saved);
        gTabAlfa1 = std::get<1>(saved);
        gTabAlfa2 = std::get<2>(saved);
        VariantFixture::TearDown();
    }
    // Writes whole numbers and switches as floats too. The keys are read as Latin-1, so they must
    // not hold UTF-8 letters.
    static void set(tPol *p, std::initializer_list<std::pair<const char *, double>> values)
    {
        for (const auto &[k, v] : values)
            p->WriteFloat(QString::fromLatin1(k), v);
    }
    // SetUp leaves TypVetrani unset, which gives the DIN method; 1 selects the NFS method and 2
    // the one that only checks.
    void metoda(int m) { var->WriteInteger(QStringLiteral("TypVetrani"), m); }

    tTabAlfaDin din{kDin};
    tTabAlfa1 alfa1{kAlfa1};
    tTabAlfa2 alfa2{kAlfa2};
    std::tuple<tTabAlfaDin *, tTabAlfa1 *, tTabAlfa2 *> saved;
    std::unique_ptr<tVarVetrani> var;
    // These two sit in the lists of var and must not be used after it is reset.
    tVetrani *ku = nullptr;
    tPlochaKU *part = nullptr;
};

} // namespace

TEST(VentingGroups, DesignGroupTable)
{
    // Each step in either index raises the group by one up to 5: row 3, column 2 would give 6 and
    // stays at 5.
    const int expected[5][3] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 5}, {5, 5, 5}};
    for (int d = 0; d < 5; ++d)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(SkupinaDimenzovani(d, r), expected[d][r]);
    // An index outside the table gives 0, which is no valid group.
    EXPECT_EQ(SkupinaDimenzovani(5, 0), 0);
    EXPECT_EQ(SkupinaDimenzovani(0, -1), 0);
}

TEST_F(Venting, DinAreaScalesWithTheSectionSize)
{
    // Up to 1600 m2 the area is the table's 10. Above that each started 100 m2 adds a tenth: 2050
    // is 450 over, which makes five steps and 15. The least number of flaps is one for each
    // started 200 m2, so 1650 needs 9.
    const struct
    {
        double sku;
        double sodvod;
        int minKlapek;
        const char *error;
    } cases[] = {
        {1000, 10, 5, ""},
        {1600, 10, 8, ""},
        {1650, 11, 9, ""},
        {2050, 15, 11, ""},
        {2600, 20, 13, ""},
        {3000, 0, 0, "Maximimální velikost kouřové sekce je 2600 m2 !"},
        {4000, 0, 0, "Maximimální velikost kouřové sekce je 2600 m2 !"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sku);
        part->WriteFloat(QStringLiteral("Scku"), k.sku);
        // Calculating the part calculates its section, so the error and the results are read from
        // ku.
        part->Vypocet();
        EXPECT_EQ(ku->ErrorStr(), QString::fromUtf8(k.error));
        EXPECT_EQ(part->GetResult(), ku->GetResult());
        if (*k.error)
            continue;
        EXPECT_NEAR(ku->Sodvod, k.sodvod, 1e-9);
        // The factor is the Cprivod of 2 from SetUp.
        EXPECT_NEAR(ku->Sprivod, 2 * k.sodvod, 1e-9);
        EXPECT_EQ(ku->MinPocKlapek, k.minKlapek);
        // With flaps of 1 m2 and Ct 1 the count is the area rounded up. The small subtraction
        // keeps an 11 that carries a rounding error from becoming 12.
        EXPECT_EQ(ku->PocKlapek, int(std::ceil(k.sodvod - 1e-9)));
        EXPECT_DOUBLE_EQ(ku->ReadFloat(QStringLiteral("<Sodvod>")), ku->Sodvod);
        // The DIN method has no alfa, and its stored result is the text of infinity.
        EXPECT_EQ(ku->ReadStr(QStringLiteral("<Alfa>"), QString()), FloatToStr(std::numeric_limits<double>::infinity()));
    }
    part->WriteFloat(QStringLiteral("Scku"), 4000);
    ku->Vypocet();
    // Sku is set even when the calculation ends in an error.
    EXPECT_DOUBLE_EQ(ku->Sku, 3200);
}

TEST_F(Venting, DinChecksAndSupply)
{
    // The areas and groups of a failing case are not compared. At Cprivod 1.2 and 0.9 the outlet
    // is 1.5 times the table's 10: 1.2 × 15 gives 18, while 0.9 × 15 gives 13,50, less than the
    // outlet, and fails.
    const struct
    {
        std::initializer_list<std::pair<const char *, double>> inputs;
        const char *error;
        double sodvod, sprivod;
        int sk;
    } cases[] = {
        {{{"Cprivod", 1.2}}, "", 15, 18, 1},
        {{{"Cprivod", 0.9}}, "Plocha přívodu vzduchu (13,50) musí být větší než plocha odvodu vzduchu (15,00). !", 0, 0, 0},
        {{{"din_DobaRozvoje", 3}, {"din_RychlostPozaru", 2}, {"DIN_SHZ", 1}}, "", 30, 60, 3},
        {{{"din_DobaRozvoje", 3}, {"din_RychlostPozaru", 2}}, "", 50, 100, 5},
        {{{"Hcku", 5}, {"Z", 2}, {"HschCKU", 2.3}}, "Výška kouřové zástěny musí být minimálně 2,50 m !", 0, 0, 0},
        {{{"HschCKU", 6}}, "Výška kouřové zástěny nemůže být větší, než světlá výška !", 0, 0, 0},
        {{{"Sklapky", 9.5}}, "Maximální plocha klapky je 9 m2 (viz. čl. 7.2.2) !", 0, 0, 0},
        {{{"Sklapky", 5}}, "Změňte plochu klapky! Norma požaduje větší počet klapek (2<5) !", 0, 0, 0},
        {{{"Hcku", 2.4}}, "Výška musí být větší než 2.5m !", 0, 0, 0},
        {{{"Dcku", 2.4}}, "Výška pásma bez kouře musí být větší než 2.5m !", 0, 0, 0},
        {{{"Dcku", 6}}, "Výška prostoru musí být větší, než výška pásma bez kouře !", 0, 0, 0},
        {{{"Ct", 0}}, "Koeficient ct nesmí být nulový !", 0, 0, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.error);
        // Rebuilds the section so that inputs do not carry over. A DIN_SHZ left from the third
        // case would give the fourth group 3 and not 5.
        TearDown();
        SetUp();
        for (const auto &[key, v] : k.inputs)
            ku->WriteFloat(QString::fromLatin1(key), v);
        ku->Vypocet();
        EXPECT_EQ(ku->ErrorStr(), QString::fromUtf8(k.error));
        if (*k.error)
            continue;
        EXPECT_DOUBLE_EQ(ku->Sodvod, k.sodvod);
        EXPECT_DOUBLE_EQ(ku->Sprivod, k.sprivod);
        EXPECT_EQ(ku->Sk, k.sk);
    }
}

TEST_F(Venting, PartTooLongFailsForItsSection)
{
    // One metre over the limit of 60. The input lies on the part, but the error belongs to the
    // section, and the part reports the same text.
    part->WriteFloat(QStringLiteral("Lcku"), 61);
    part->Vypocet();
    EXPECT_EQ(ku->ErrorStr(), QStringLiteral("Délka kouřového úseku nesmí překročit 60 m !"));
    EXPECT_EQ(part->GetResult(), QStringLiteral("Délka kouřového úseku nesmí překročit 60 m !"));
    EXPECT_FALSE(ku->OkVypocet());
}

TEST_F(Venting, NfsStorageGroups)
{
    metoda(1);
    set(ku, {{"TypObjektu", 2}, {"SkupinaRizika", 7}, {"Dcku", 3}});
    // The group depends on the storage height within the risk: risk 7 gives 3 at 1.0 m and 7 at
    // 4.4 m. The limit itself is allowed, so 7.6 passes for risk 4 and 7.7 fails. Risk 2 accepts
    // even 99.
    const struct
    {
        int riziko;
        double vyska;
        int sk;
        const char *error;
    } cases[] = {
        {7, 4.5, 0, "Maximální skladová výška přesahuje povolený limit (4,50>4,40)"},
        {7, 4.4, 7, ""},
        {7, 1.0, 3, ""},
        {4, 7.6, 4, ""},
        {4, 7.7, 0, "Maximální skladová výška přesahuje povolený limit (7,70>7,60)"},
        {5, 5.0, 4, ""},
        {6, 6.3, 6, ""},
        {2, 99, 3, ""},
    };
    // The section is kept between cases, since each case overwrites both inputs and an error must
    // not outlast the next calculation.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.vyska);
        ku->WriteInteger(QStringLiteral("SkupinaRizika"), k.riziko);
        ku->WriteFloat(QStringLiteral("MaxVyskaSkl"), k.vyska);
        ku->Vypocet();
        EXPECT_EQ(ku->ErrorStr(), QString::fromUtf8(k.error));
        if (*k.error)
            continue;
        EXPECT_EQ(ku->Sk, k.sk);
        EXPECT_DOUBLE_EQ(ku->Alfa, k.sk);
        // Alfa is a percentage of the section: group 7 of 1000 m2 gives 70.
        EXPECT_DOUBLE_EQ(ku->Sodvod, 1000 * k.sk / 100.0);
        EXPECT_DOUBLE_EQ(ku->ReadFloat(QStringLiteral("<Alfa>")), k.sk);
    }
}

TEST_F(Venting, NfsAreaTooLargeAndUseGroups)
{
    metoda(1);
    set(ku, {{"TypObjektu", 0}, {"SkupinaUzivani", 1}, {"Ct", 2}, {"Sklapky", 1}});
    ku->Vypocet();
    EXPECT_EQ(ku->ErrorStr(), QString());
    // The group is SkupinaUzivani plus one, and 2 % of 1000 m2 gives the 20 below.
    EXPECT_EQ(ku->Sk, 2);
    EXPECT_DOUBLE_EQ(ku->Sodvod, 20);
    // The coefficient divides twice: 20 / 2 / (2 × 1).
    EXPECT_EQ(ku->PocKlapek, 5);
    // This method ends at 1600 m2, where the DIN method goes on to 2600 with a larger area.
    part->WriteFloat(QStringLiteral("Scku"), 1601);
    ku->Vypocet();
    EXPECT_EQ(ku->ErrorStr(), QStringLiteral("Maximimální velikost kouřové sekce je 1600 m2 !"));
}

TEST_F(Venting, FlapsAreCountedFromTheTableValueNotItsLastFloatDigit)
{
    // The table holds 4,8 m² for the section, which a single-precision
    // table keeps as 4,80000019…; flaps of 1,2 m² then need exactly 4.
    tTabAlfaDin tabulka{QStringList{"tabulek=2", "sloupcu=7", "radku=1", "h=3", "1,0\t5\t4,8\t20\t30\t40\t50",
                                    "radku=1", "h=20", "1,0\t5\t4,8\t20\t30\t40\t50"}};
    // Stands in the global only for this test; TearDown puts the saved pointer back.
    gTabAlfaDin = &tabulka;
    set(ku, {{"Sklapky", 1.2}, {"kCv", 0.5}});
    set(part, {{"Scku", 600}});
    ku->Vypocet();
    ASSERT_EQ(ku->ErrorStr(), QString());
    EXPECT_EQ(ku->MinPocKlapek, 3);
    // Dividing the stored float by 1,2 gives slightly more than 4, which plain rounding up would
    // turn into 5.
    EXPECT_EQ(ku->PocKlapek, 4);
    // The supply is twice the outlet, 9,60, and dividing it by the kCv of 0.5 gives 19,20.
    EXPECT_EQ(ku->GetResult(), QStringLiteral("S odvodu=4,80 m2. S přívodu=9,60 m2 (S*cz=19,20 m2). Klapek=4."));

    // The protocol prints each result with its format, not the digits the
    // file keeps of the float.
    tPrintObjects pk;
    AddPrintCtrl(pk, QStringLiteral("Name"), QStringLiteral("Název"), QString(), QString(), 0, nullptr, pcNone, {}, 0);
    AddPrintCtrl(pk, QStringLiteral("-"), QStringLiteral("-"), QString(), QString(), 0, nullptr, pcNone, {}, 0);
    for (const char *name : {"Sodvod", "SprivodKor", "PocKlapek"})
        AddPrintCtrl(pk, ResultKey(QLatin1String(name)), QLatin1String(name), QString(), QString(), 0, nullptr, pcNone, {},
                     0)
            ->Tvar = qstrcmp(name, "PocKlapek") == 0 ? QStringLiteral("%d") : QStringLiteral("%n");
    ku->PrintObjects = &pk;
    const QString all = printed([&](tTisk *t) { var->ShortPrint(t); }).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Sodvod\t^B4,80^B"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("SprivodKor\t^B19,20^B"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("PocKlapek\t^B4^B"))) << all.toStdString();
}

TEST_F(Venting, ResultLines)
{
    ku->Vypocet();
    EXPECT_EQ(ku->GetResult(), QStringLiteral("S odvodu=10,00 m2. S přívodu=20,00 m2. Klapek=10."));
    // The corrected supply in brackets appears once kCv differs from 1: 20 / 0.5 = 40.
    ku->WriteFloat(QStringLiteral("kCv"), 0.5);
    ku->Vypocet();
    EXPECT_EQ(ku->GetResult(),
              QStringLiteral("S odvodu=10,00 m2. S přívodu=20,00 m2 (S*cz=40,00 m2). Klapek=10."));
    metoda(1);
    set(ku, {{"TypObjektu", 0}, {"SkupinaUzivani", 2}, {"kCv", 1}});
    ku->Vypocet();
    // The thousands are separated by a no-break space, so an ordinary space in the expected text
    // would not match.
    EXPECT_EQ(ku->GetResult().toStdString(), QStringLiteral("S odvodu=30,00 m2. S přívodu=60,00 m2. Klapek=30. "
                                              "(S=1\u00A0000,00,Sk=3,dkor=3,00,alfa=3,00)").toStdString());
    // Results belong to the sections; the variant has none of its own.
    EXPECT_EQ(var->GetResult(), QString());
}

TEST_F(Venting, ThirdMethodOnlyChecks)
{
    metoda(2);
    ku->Vypocet();
    EXPECT_EQ(ku->ErrorStr(), QString());
    // No area comes out of this method, but the size of the section is still summed up.
    EXPECT_DOUBLE_EQ(ku->Sodvod, 0);
    EXPECT_DOUBLE_EQ(ku->Sku, 1000);
}

TEST_F(Venting, PrintOfAVariant)
{
    tPrintObjects pk, pp;
    // The returned function keeps only the pointer to the key, which is enough because string
    // literals last for the whole run.
    const auto value = [](const char *key) {
        return [key](tPol *p) { return p->ReadStr(QString::fromLatin1(key), QStringLiteral("%n")); };
    };
    AddPrintCtrl(pk, QStringLiteral("Name"), QStringLiteral("Název"), QString(), QString(), 0, nullptr, pcNone, {}, 0);
    AddPrintCust(pk, QStringLiteral("Hcku"), QStringLiteral("Světlá výška"), QString(), QStringLiteral("[m]"), 0,
                 value("Hcku"), 0);
    AddPrintCust(pk, QStringLiteral("Dcku"), QStringLiteral("Výška bez kouře"), QString(), QStringLiteral("[m]"), 0,
                 value("Dcku"), 0);
    AddPrintCtrl(pk, QStringLiteral("-"), QStringLiteral("-"), QString(), QString(), 0, nullptr, pcNone, {}, 0);
    AddPrintCust(pk, QStringLiteral("<Sodvod>"), QStringLiteral("Plocha odvodu"), QString(), QStringLiteral("[m2]"),
                 0, value("<Sodvod>"), 0);
    AddPrintCtrl(pp, QStringLiteral("Name"), QStringLiteral("Název"), QString(), QString(), 0, nullptr, pcNone, {}, 0);
    AddPrintCust(pp, QStringLiteral("Scku"), QStringLiteral("Plocha"), QStringLiteral("S"), QStringLiteral("[m2]"), 0,
                 value("Scku"), 0);
    ku->PrintObjects = &pk;
    part->PrintObjects = &pp;
    // No Vypocet call comes before this, so the outlet area of 10,00 found below depends on the
    // print running the calculation itself.
    const QStringList lines = printed([&](tTisk *t) { var->ShortPrint(t); });
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Název kouřového úseku\t^BKU1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Světlá výška\t^B6,00^B"))) << all.toStdString();
    // The smoke-free height is not an input of the DIN method.
    EXPECT_FALSE(all.contains(QStringLiteral("Výška bez kouře"))) << all.toStdString();
    // The label joins the symbol S with the name of the part, so several parts can be told apart.
    EXPECT_TRUE(all.contains(QStringLiteral("S P1\t^B1\u00A0000,00^B"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Výsledky výpočtu"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Plocha odvodu\t^B10,00^B"))) << all.toStdString();

    part->WriteFloat(QStringLiteral("Lcku"), 61);
    // Section and part both report this error, but the print must show it once.
    EXPECT_EQ(printed([&](tTisk *t) { var->ShortPrint(t); }).join(u'\n').count(QStringLiteral("60 m")), 1);
}
