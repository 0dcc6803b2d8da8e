/*
 * Checks the distances computed under ČSN 73 0804, where the fire duration takes the place of the
 * fire load, and the minimum distances of ČSN 73 0845 warehouses. The helpers stena and sklad set
 * the kind on the variant and write the inputs to the distance; Vypocet then looks the result up
 * in tables that are built once for the whole suite. Switches for percentage input or for the
 * compartment's duration are not touched by the helpers, so they hold until the test ends.
 * Expected distances are worked out from table rows in the comments or read from the table itself.
 */
#include "TablesFixture.h"
#include "VariantFixture.h"

#include "Common.h"
#include "csn0804/Objekty04.h"
#include "csn0804/Odstupy04.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

struct Distances04 : VariantFixture
{
    // GoogleTest calls this once before the first test of the suite and its counterpart once after
    // the last, so the tests share one set of tables and must not change them.
    static void SetUpTestSuite() { ShippedTablesOnce::Build(); }
    static void TearDownTestSuite() { ShippedTablesOnce::Release(); }

    void SetUp() override
    {
        // Must come first: the project and the data file f used below belong to the base fixture.
        VariantFixture::SetUp();
        // Replaces the compartment of the base fixture with the 0804 type. The cast in usek04() is
        // unchecked and relies on this line.
        usek.reset(NewPol<tUsek04>(QStringLiteral("Úsek"), project.get()));
        usek->Norma = 4;
        var.reset(NewPol<tVarOdstupu04>(QStringLiteral("V1"), QStringLiteral("\\Varinata odstupu"), &f, nullptr,
                                        usek.get(), QList<QObject *>()));
        o = add<tOdstup04>(var.get(), QStringLiteral("O1"));
    }
    void TearDown() override
    {
        // The variant holds on to the compartment and the data file, so it goes before the base
        // fixture takes those down.
        var.reset();
        VariantFixture::TearDown();
    }

    tUsek04 *usek04() { return static_cast<tUsek04 *>(usek.get()); }
    void pro(int v) { var->WriteInteger(QStringLiteral("OdstupPro"), v); }
    // Writes areas, not a percentage; they count only while zProcentaPo is off.
    void stena(double vyska, double delka, double zcela, double castecne, double plast, double tauE)
    {
        pro(0);
        o->WriteFloat(QStringLiteral("VyskaOSteny"), vyska);
        o->WriteFloat(QStringLiteral("DelkaOSteny"), delka);
        o->WriteFloat(QStringLiteral("ZcelaOPlocha"), zcela);
        o->WriteFloat(QStringLiteral("CastOPlocha"), castecne);
        o->WriteFloat(QStringLiteral("POPStrPlaste"), plast);
        o->WriteFloat(QStringLiteral("TauE"), tauE);
    }
    // zvyseni and podil are choices, not amounts. The tests show zvyseni 0 adding 3 m and 1 adding
    // 4.5 m to hu1, and podil 1, 2 and 3 standing for an open share of 80, 60 and 0 %.
    void sklad(int kind, double hu1, int zvyseni, double l, int podil, double tau)
    {
        pro(kind);
        o->WriteFloat(QStringLiteral("HU1"), hu1);
        o->WriteInteger(QStringLiteral("ZvyseniHU"), zvyseni);
        o->WriteFloat(QStringLiteral("L1"), l);
        o->WriteInteger(QStringLiteral("PodilPo"), podil);
        o->WriteFloat(QStringLiteral("TauES"), tau);
    }
    QString str(const char *key) { return o->ReadStr(QString::fromUtf8(key), QString()); }


    std::unique_ptr<tVarOdstupu04> var;
    tOdstup04 *o = nullptr;
};

} // namespace

TEST_F(Distances04, WallOpenAreaByK10AndK11)
{
    // The plain sum applies because it fits into the wall: 4 + 1.0 × 10 + 0 = 14 m² of 50 m². k11
    // is determined but does not enter Spo.
    stena(5, 10, 4, 10, 0, 15);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(o->k10, 1.0);
    // The coefficient is held in single precision, and 1.45f widened to double differs from 1.45
    // by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(o->k11, double(1.45f));
    EXPECT_DOUBLE_EQ(o->Sp, 50);
    EXPECT_DOUBLE_EQ(o->Spo, 14);
    EXPECT_DOUBLE_EQ(o->Pv, 15);
    // 28 % counts as 40 %; the rows (hu, l, po = 40) at pv 10 and 20, halved
    // for pv 15: (3, 9) 1.0, (3, 15) 1.05, (6, 9) 1.65, (6, 15) 1.9; l = 10 gives
    // 1.00833 and 1.69167, hu = 5 two thirds of the way between them.
    EXPECT_NEAR(o->Vysledek, 1.463889, 1e-6);
    EXPECT_GT(o->Vysledek, 0);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("spo")), 14);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("sp")), 50);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("pv")), 15);
    EXPECT_NEAR(o->ReadFloat(QStringLiteral("Vysledek")), o->Vysledek, 1e-12);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("VysledekDs")), -1);
    EXPECT_TRUE(o->OkVypocet());
    // The line shows the real share, 14 / 50 = 28 %, although the table was read at 40 %. Unlike
    // under 0802, no remark about the 40 % follows.
    EXPECT_TRUE(o->GetResult().endsWith(QStringLiteral(",  28,00% požárně otevřených ploch")))
        << o->GetResult().toStdString();
}

TEST_F(Distances04, OpenAreaAboveTheWallCountsAtThirtyMinutes)
{
    // The plain sum, 4 + 1.57 × 10 + 40 = 59.7 m², would exceed the wall of 50 m². The first two
    // areas are therefore divided by k11, giving 6.92 + 1.76 + 40 = 48.68 m², and the distance is
    // read at 30 minutes instead of the entered 7.5.
    stena(5, 10, 4, 10, 40, 7.5);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_NEAR(o->k10, 1.57, 1e-6);
    EXPECT_NEAR(o->k11, 2.27, 1e-6);
    const double spo = o->k10 * 10 / o->k11 + 4 / o->k11 + 40;
    EXPECT_NEAR(spo, 48.68, 0.01);
    EXPECT_DOUBLE_EQ(o->Spo, spo);
    EXPECT_DOUBLE_EQ(o->Pv, 30);
    // po = 48.678 / 50 = 97.357 % between the rows 80 and 100 at pv = 30:
    // (3, 9) 5.1943, (3, 15) 5.9678, (6, 9) 7.8546, (6, 15) 9.6150; l = 10 gives
    // 5.3232 and 8.1480, hu = 5 two thirds of the way between them.
    EXPECT_NEAR(o->Vysledek, 7.206412, 1e-5);
}

TEST_F(Distances04, FireDurationOfTheCompartmentAndMaterial)
{
    stena(5, 10, 4, 10, 0, 15);
    // The compartment's 20 replaces the 15 of the wall, and material 2 adds 10, which makes 30.
    o->WriteBool(QStringLiteral("TauC"), true);
    usek->WriteFloat(QStringLiteral("TauEproOdstup"), 20);
    usek->WriteInteger(QStringLiteral("materialU"), 2);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Pv, 30);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Pvyp*")), 30);

    // The open share entered as a percentage.
    o->WriteBool(QStringLiteral("zProcentaPo"), true);
    // The percentage overrides the areas written by stena: 30 % of 50 m² is 15 m², not 14.
    o->WriteFloat(QStringLiteral("ProcentaPo"), 30);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Spo, 15);
    // 30 % counts as 40 %, pv = 30: (3, 9) 2.3, (3, 15) 2.4, (6, 9) 3.8,
    // (6, 15) 4.4; l = 10 gives 2.31667 and 3.9, hu = 5 gives 3.37222.
    EXPECT_NEAR(o->Vysledek, 3.372222, 1e-6);
}

TEST_F(Distances04, CompartmentWithoutFireRiskNeedsNoDistance)
{
    // The open areas are those of the first wall test, so the zero comes from the duration of 5
    // alone.
    stena(5, 10, 4, 10, 0, 5);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(o->Vysledek, 0);
}

TEST_F(Distances04, WallShareMustLieWithinTheWall)
{
    const struct
    {
        double vyska, delka, procenta;
        bool ok;
    } cases[] = {
        {5, 10, 30, true}, {5, 10, 100, true}, {5, 10, 120, false}, {0, 10, 30, false}, {5, 10, 0, false},
    };
    // Set once for all cases, because stena leaves this switch alone.
    o->WriteBool(QStringLiteral("zProcentaPo"), true);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.vyska << " " << k.procenta);
        stena(k.vyska, k.delka, 0, 0, 0, 30);
        o->WriteFloat(QStringLiteral("ProcentaPo"), k.procenta);
        o->Vypocet();
        EXPECT_EQ(o->ErrorStr(), QString());
        // Impossible shares and a wall without height pass without an error text; OkVypocet is the
        // only sign. The upper limit is inclusive: 100 % is accepted, 120 % is not.
        EXPECT_EQ(o->OkVypocet(), k.ok);
    }
}

TEST_F(Distances04, RoofFallingPartsAndDPlus)
{
    pro(1);
    o->WriteFloat(QStringLiteral("VyskaPrStrechy"), 3);
    o->WriteFloat(QStringLiteral("DelkaPrStrechy"), 10);
    o->WriteFloat(QStringLiteral("SAs"), 27);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(o->VysledekDs, 3);
    // Table 15 holds hu = 3: between L 9 (5.30) and 12 (5.70) at L = 10.
    EXPECT_NEAR(o->Vysledek, 5.433333, 1e-6);
    EXPECT_TRUE(o->GetResult().endsWith(QStringLiteral(", ds=3,00 [m]")));

    pro(2);
    o->WriteFloat(QStringLiteral("Pad"), 10);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, 3.6);

    pro(3);
    // Above the range of the table; the message begins as it does for a height that is too small.
    o->WriteFloat(QStringLiteral("VyskaHu"), 1000);
    o->WriteFloat(QStringLiteral("DelkaHu"), 5);
    o->Vypocet();
    EXPECT_TRUE(o->ErrorStr().startsWith(QStringLiteral("Hodnota výšky je mimo rozsah tabulky")))
        << o->ErrorStr().toStdString();
    EXPECT_EQ(o->GetResult(), o->ErrorStr());
}

TEST_F(Distances04, OpenStorage)
{
    sklad(4, 2, 1, 10, 1, 15);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    // The text keeps the height and its addition apart, while the table is read with the sum of
    // 6.5.
    EXPECT_EQ(str("*HU*"), QStringLiteral("2,00+4,5"));
    // hu = 6.5 between the rows 6 and 12, po = 80, pv = 15. l = 10 lies
    // between the second and third l of hu 6 (9: 4.95, 15: 5.9 → 5.10833); hu 12
    // takes its own l at those positions (15: 9.15, 24: 10.95), which puts
    // l = 10 outside them (8.15). 5.10833 + (8.15 − 5.10833) / 12.
    EXPECT_NEAR(o->Vysledek, 5.361806, 1e-6);
    // Storage has no wall to measure, so a unit area stands in for it and Spo is simply the share,
    // 0.8 for 80 %.
    EXPECT_DOUBLE_EQ(o->Sp, 1);
    EXPECT_DOUBLE_EQ(o->Spo, 0.8);
    EXPECT_NEAR(o->ReadFloat(QStringLiteral("*Vysledek*")), o->Vysledek, 1e-12);
    // With no minimum distance in force, both stored results are the same and the line carries no
    // second value in brackets.
    EXPECT_NEAR(o->ReadFloat(QStringLiteral("*Vysledek2*")), o->Vysledek, 1e-12);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("pv")), 15);
    EXPECT_FALSE(o->GetResult().contains(QStringLiteral(" m)")));

    // The compartment's duration is taken as it stands, without correction.
    usek->WriteInteger(QStringLiteral("materialU"), 3);
    usek->WriteFloat(QStringLiteral("TauESproOdstup"), 40);
    o->WriteBool(QStringLiteral("TauCS"), true);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Pv, 40);
}

TEST_F(Distances04, OpenStorageRefusesZeroInputs)
{
    // The last case reaches zero through the addition: -3 + 3 = 0. In the third it is choice 3
    // that makes the share zero.
    const struct
    {
        double hu1, l, tau;
        int podil;
        const char *msg;
    } cases[] = {
        {2, 0, 15, 0, "\"L\" je rovno 0,00 !"},
        {2, 10, 0, 0, "\"Tau\" je rovno 0,00 !"},
        {2, 10, 15, 3, "\"Po\" je rovno 0,00 !"},
        {-3, 10, 15, 0, "\"Hu\" je rovno 0,00 !"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.msg);
        sklad(5, k.hu1, 0, k.l, k.podil, k.tau);
        o->Vypocet();
        EXPECT_EQ(o->ErrorStr(), QString::fromUtf8(k.msg));
        // The height text is stored even when the calculation is refused.
        EXPECT_FALSE(str("*HU*").isEmpty());
        EXPECT_EQ(o->GetResult(), o->ErrorStr());
    }
}

TEST_F(Distances04, WarehouseMinimumDistances)
{
    usek->Norma = 45;
    usek04()->Norma45 = true;
    sklad(4, 1, 0, 3, 2, 15);
    // The same lookup done directly: hu = 1 + 3 = 4, l = 3, choice 2 = 60 %, 15 minutes.
    const double table = gTabulkaF04->Odstup(4, 3, 60, 15);
    // Without this the minimum of 6.5 would not take effect and the checks below would prove
    // nothing.
    ASSERT_LT(table, 6.5);

    usek04()->iSPS = 3;
    // Vysledek is raised to the minimum of the group, while Vysledek2 keeps the table value, which
    // the result line shows in brackets.
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, 6.5);
    EXPECT_DOUBLE_EQ(o->Vysledek2, table);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Vysledek*")), 6.5);
    EXPECT_TRUE(o->GetResult().endsWith(Format(QStringLiteral("[m]  (%n m)"), {table})))
        << o->GetResult().toStdString();

    usek04()->iSPS = 6;
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, 10);

    // Group 0 has no minimum.
    usek04()->iSPS = 0;
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, table);

    // A wall raised the same way shows no addition.
    usek04()->iSPS = 3;
    stena(5, 10, 4, 10, 0, 15);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, 6.5);
    EXPECT_FALSE(o->GetResult().contains(QStringLiteral(" m)")));

    // Only a ČSN 73 0845 compartment has minimum distances.
    usek04()->Norma45 = false;
    sklad(4, 1, 0, 3, 2, 15);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, table);
}

TEST_F(Distances04, HeatFluxDistanceUsesItsOwnDuration)
{
    // The underscored duration and switch are separate from the TauE and TauC that walls use.
    o->WriteFloat(QStringLiteral("_TauE"), 25);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 25);
    usek->WriteFloat(QStringLiteral("_TauEproOdstup"), 35);
    o->WriteBool(QStringLiteral("_TauC"), true);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 35);

    pro(6);
    // No open area has been entered yet, and the calculation is refused rather than returning a
    // distance of 0.
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QStringLiteral("Není zadána žádná plocha !"));

    // The area matches the opening of 3 × 2 m entered below. No flux is entered, and the stored
    // *Pvyp* shows the compartment's 35 in use rather than the own 25.
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 6);
    o->WriteFloat(QStringLiteral("emisivita"), 1);
    o->WriteFloat(QStringLiteral("_DelkaOtvoru"), 3);
    o->WriteFloat(QStringLiteral("_VyskaOtvoru"), 2);
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 18.5);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_TRUE(std::isfinite(o->Vysledek));
    EXPECT_GT(o->Vysledek, 0);
    EXPECT_DOUBLE_EQ(o->Sp, 6);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Pvyp*")), 35);
}
