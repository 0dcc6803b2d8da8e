/*
 * Checks the distances computed under ČSN 73 0802, from the inputs written by key to the final
 * line of text. A test picks the kind of distance on the variant, writes the inputs to the
 * distance o, runs Vypocet and compares the members, the values written back to the data and
 * GetResult. The kind, the compartment and the stored inputs are shared state: within a test they
 * stay in place between runs, so a later run still sees what was not overwritten. A refused
 * calculation shows in ErrorStr, while an input that merely makes no sense can leave it empty and
 * only turn OkVypocet false.
 */
#include "TablesFixture.h"
#include "VariantFixture.h"

#include "Common.h"
#include "Errors.h"
#include "csn0802/Odstupy02.h"
#include "QtPrinters.h"

#include <cmath>

namespace {

// The complete result line of kinds 4, 5 and 7, so it is compared for equality.
const QString kNeobsahuje = QStringLiteral("Norma ČSN 73 0802 tento výpočet neobsahuje!");
// Only the tail of a result line, present when the open share of a wall is below 40 %: at 30 % it
// is there, at exactly 40 % it is not.
const QString kPouzito40 = QStringLiteral(" (použito 40%) - použijte výpočet hustotou tep. toku.");

// Distances of a compartment of 500 m² with shipped tables behind them.
struct Distances02 : ShippedTables
{
    void SetUp() override
    {
        data.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(&data);
        usek.reset(NewPol<tUsek>(QStringLiteral("Úsek"), project.get()));
        usek->Norma = 2;
        // A wall whose Sp reaches the area of the compartment is refused, so this stands far above
        // the 27 m² walls of the tests.
        usek->CelyUsek.S = 500;
        var.reset(NewPol<tVarOdstupu02>(QStringLiteral("V1"), QStringLiteral("\\Varinata odstupu"), &data, nullptr,
                                        usek.get(), QList<QObject *>()));
        o = VariantFixture::add<tOdstup02>(var.get(), QStringLiteral("O1"));
    }
    void TearDown() override
    {
        // Reverse order of construction: var was built with a pointer to usek, and usek with one
        // to the project.
        var.reset();
        usek.reset();
        project.reset();
    }

    // The kind is stored on the variant, not on the distance, so switching it leaves all inputs of
    // o as they were.
    void pro(int v) { var->WriteInteger(QStringLiteral("OdstupPro"), v); }
    // A wall of hu × l with its own fire load and an open share in per cent.
    void wall(double hu, double l, double pvyp, double procenta)
    {
        pro(0);
        o->WriteFloat(QStringLiteral("VyskaOSteny"), hu);
        o->WriteFloat(QStringLiteral("DelkaOSteny"), l);
        o->WriteFloat(QStringLiteral("Pvyp"), pvyp);
        // Its own, not the compartment's, which a distance that does not
        // say takes.
        o->WriteBool(QStringLiteral("PVypC"), false);
        o->WriteBool(QStringLiteral("_PvypC"), false);
        o->WriteBool(QStringLiteral("zProcentaPo"), true);
        o->WriteFloat(QStringLiteral("ProcentaPo"), procenta);
    }
    // Reads the stored value rather than the member; the two are checked side by side because
    // Vypocet has to keep both in step.
    double value(const char *name) { return o->ReadFloat(QString::fromUtf8(name)); }

    tDataFile data;
    std::unique_ptr<FakeProject> project;
    std::unique_ptr<tUsek> usek;
    std::unique_ptr<tVarOdstupu02> var;
    tOdstup02 *o = nullptr;
};

} // namespace

// --- wall of a building: table F ----------------------------------------------------------

TEST_F(Distances02, WallByTableF)
{
    // The share is held between 40 and 100 % for the lookup, but Spo keeps what was entered: 30 %
    // of 27 m² stays 8.1 m² although the distance is that of 40 %, and 120 % gives 32.4 m² with
    // the distance of 100 %. In between, 50 % gives (2.30 + 3.50) / 2 = 2.90. Shares of 0 and 120
    // % still yield a distance and no error, only OkVypocet turns false. A load of 5 yields the
    // distance 0, which is a valid result.
    const struct
    {
        const char *what;
        double hu, l, pvyp, procenta;
        double vysledek;
        bool ok, pouzito40;
    } cases[] = {
        // hu 3, l 9, pv 30: 2,30 m at 40 %, 3,50 at 60 %, 5,30 at 100 %.
        {"30 % is read as 40 %", 3, 9, 30, 30, 2.30, true, true},
        {"40 %", 3, 9, 30, 40, 2.30, true, false},
        {"60 %", 3, 9, 30, 60, 3.50, true, false},
        {"100 %", 3, 9, 30, 100, 5.30, true, false},
        {"between the rows of po", 3, 9, 30, 50, (2.30 + 3.50) / 2, true, false},
        {"open area larger than the wall", 3, 9, 30, 120, 5.30, false, false},
        {"no open area", 3, 9, 30, 0, 2.30, false, true},
        {"a compartment without fire risk", 3, 9, 5, 50, 0, true, false},
    };
    // One distance serves all the cases, so each run has to replace the results of the run before.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        wall(k.hu, k.l, k.pvyp, k.procenta);
        o->Vypocet();
        ASSERT_EQ(o->ErrorStr(), QString());
        EXPECT_NEAR(o->Vysledek, k.vysledek, 1e-9);
        EXPECT_DOUBLE_EQ(o->Sp, k.hu * k.l);
        EXPECT_NEAR(o->Spo, k.procenta / 100 * k.hu * k.l, 1e-9);
        EXPECT_DOUBLE_EQ(o->Pv, k.pvyp);
        EXPECT_EQ(o->OkVypocet(), k.ok);
        EXPECT_EQ(o->GetResult().endsWith(kPouzito40), k.pouzito40) << o->GetResult().toStdString();
        EXPECT_NEAR(value("Vysledek"), k.vysledek, 1e-9);
        EXPECT_DOUBLE_EQ(value("sp"), k.hu * k.l);
        EXPECT_NEAR(value("spo"), o->Spo, 1e-9);
        EXPECT_DOUBLE_EQ(value("pv"), k.pvyp);
        // A wall has no second distance; -1 is stored where a roof stores its ds.
        EXPECT_DOUBLE_EQ(value("VysledekDs"), -1);
    }
}

TEST_F(Distances02, ResultLineOfAWall)
{
    // The line prints the entered share of 30,00 next to the distance read at 40 %, and the tail
    // explains the difference. At 60 % the share is looked up as it is and the line ends after the
    // percentage.
    wall(3, 9, 30, 30);
    o->Vypocet();
    EXPECT_EQ(o->GetResult(),
              QStringLiteral("Vypočtený odstup d = 2,30 [m],  30,00% požárně otevřených ploch") + kPouzito40);
    wall(3, 9, 30, 60);
    o->Vypocet();
    EXPECT_EQ(o->GetResult(), QStringLiteral("Vypočtený odstup d = 3,50 [m],  60,00% požárně otevřených ploch"));
}

TEST_F(Distances02, WallWithoutArea)
{
    // With no height both Sp and Spo are 0, so a share taken as Spo / Sp would be 0 / 0. The
    // missing area is reported in the result line and by OkVypocet, not as an error, and the
    // distance must remain a number.
    wall(0, 9, 30, 50);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(o->Sp, 0);
    EXPECT_FALSE(o->OkVypocet());
    EXPECT_TRUE(o->GetResult().endsWith(QStringLiteral(". Není zadána plocha!")));
    EXPECT_FALSE(std::isnan(o->Vysledek));
}

TEST_F(Distances02, OpenAreasWeightedByHeatFlux)
{
    wall(3, 9, 30, 0);
    // Has to follow wall(), which turns percentage input on. The open area now comes from the
    // three areas below, and the 0 % passed above plays no part.
    o->WriteBool(QStringLiteral("zProcentaPo"), false);
    o->WriteFloat(QStringLiteral("ZcelaOPlocha"), 5);
    o->WriteFloat(QStringLiteral("CastOPlocha"), 10);
    o->WriteFloat(QStringLiteral("POPStrPlaste"), 2);
    usek->WriteInteger(QStringLiteral("materialU"), 1);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    // Material 1 adds 5 kg/m² to the load before the flux is taken: at 35 kg/m²
    // T = 345 · log10(281) + 293 = 1137.80 K and σ · T⁴ = 95.0282 kW/m², so
    // Spo = 5 + (10 · 60 + 2 · 87) / 95.0282.
    EXPECT_NEAR(o->Spo, 13.144953, 1e-6);
    EXPECT_DOUBLE_EQ(o->Pv, 35);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Pvyp*")), 35);
}

TEST_F(Distances02, FireLoadOfTheCompartmentOrOwn)
{
    usek->WriteFloat(QStringLiteral("PVyp"), 40);
    usek->WriteFloat(QStringLiteral("pvyp"), 40);
    usek->WriteInteger(QStringLiteral("materialU"), 2);
    // Material 2 adds 10 to whichever load applies: the own 20 becomes 30, and after PVypC
    // switches to the compartment its 40 becomes 50.
    wall(3, 9, 20, 50);
    EXPECT_DOUBLE_EQ(o->ZatizeniPv(), 30);
    o->WriteBool(QStringLiteral("PVypC"), true);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Pv, 50);
    EXPECT_DOUBLE_EQ(value("pv"), 50);

    // The underscored keys are a separate pair of load and switch. GetPvyp returns the load
    // without the material addition: 12 and then 40, although material 2 is still set.
    o->WriteFloat(QStringLiteral("_pvyp"), 12);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 12);
    o->WriteBool(QStringLiteral("_PvypC"), true);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 40);
}

TEST_F(Distances02, WallAsLargeAsTheCompartmentFails)
{
    wall(3, 9, 30, 50);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    const double before = o->Vysledek;

    // Equality already fails, despite the > in the message: 3 × 9 = 27 m² against a compartment of
    // 27 m².
    usek->CelyUsek.S = 27;
    o->Vypocet();
    const QString msg = QStringLiteral("Plocha Sp (27,00) > plocha PU (27,00)! Viz. ČSN 730802 čl. 10.4.8 !");
    EXPECT_EQ(o->ErrorStr(), msg);
    EXPECT_EQ(o->GetResult(), msg);
    EXPECT_FALSE(o->OkVypocet());
    // The distance and its written values keep their former state.
    EXPECT_DOUBLE_EQ(o->Vysledek, before);
    EXPECT_DOUBLE_EQ(value("Vysledek"), before);

    // Without a computed area the compartment is computed first.
    usek->CelyUsek.S = 0;
    // The fixture gives the compartment no rooms, so its area is still 0 after it has been
    // computed and the message shows 0,00. The stored PocetOsobPU is the evidence that the
    // computation ran.
    usek->KontrolaMistnosti = false;
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QStringLiteral("Plocha Sp (27,00) > plocha PU (0,00)! Viz. ČSN 730802 čl. 10.4.8 !"));
    EXPECT_FALSE(usek->ReadStr(ResultKey(QStringLiteral("PocetOsobPU")), QString()).isEmpty());
}

// --- other kinds --------------------------------------------------------------------------

TEST_F(Distances02, CombustibleRoof)
{
    const struct
    {
        double hu, l, vysledek;
    } cases[] = {
        {3, 6, cell(4.45)},      // table 15
        {2, 3, cell(2.65)},
        {5, 35, cell(10.75)},
        {6, 9, 8.00},            // beyond table 15: table F at 100 % and 30 kg/m²
    };
    pro(1);
    // ds follows from SAs and not from the size of the roof: it is 3 in all four cases. The roof
    // counts as fully open, hence Spo equal to Sp.
    o->WriteFloat(QStringLiteral("SAs"), 27);
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.hu << " x " << k.l);
        o->WriteFloat(QStringLiteral("VyskaPrStrechy"), k.hu);
        o->WriteFloat(QStringLiteral("DelkaPrStrechy"), k.l);
        o->Vypocet();
        ASSERT_EQ(o->ErrorStr(), QString());
        EXPECT_NEAR(o->Vysledek, k.vysledek, 1e-9);
        EXPECT_DOUBLE_EQ(o->Sp, k.hu * k.l);
        EXPECT_DOUBLE_EQ(o->Spo, k.hu * k.l);
        EXPECT_NEAR(o->VysledekDs, 3, 1e-12);
        EXPECT_NEAR(value("VysledekDs"), 3, 1e-9);
        EXPECT_TRUE(o->OkVypocet());
        EXPECT_TRUE(o->GetResult().endsWith(QStringLiteral(", ds=3,00 [m]")));
    }
    // Just below the limit; the second case above passes with exactly 2 m.
    o->WriteFloat(QStringLiteral("VyskaPrStrechy"), 1.99);
    o->Vypocet();
    EXPECT_EQ(o->GetResult(), QStringLiteral("Výška průmětu střechy nesmí být menší než 2m! !"));
}

TEST_F(Distances02, FallingDebrisAndDistanceDPlus)
{
    pro(2);
    // The distance is 0.36 of the height of fall: 0.36 × 10 = 3.6.
    o->WriteFloat(QStringLiteral("Pad"), 10);
    o->Vypocet();
    EXPECT_NEAR(o->Vysledek, 3.6, 1e-12);
    EXPECT_EQ(o->GetResult(), QStringLiteral("Vypočtený odstup d = 3,60 [m]"));
    EXPECT_TRUE(o->OkVypocet());

    pro(3);
    o->WriteFloat(QStringLiteral("VyskaHu"), 2);
    o->WriteFloat(QStringLiteral("DelkaHu"), 2);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Vysledek, cell(2.10));
    EXPECT_DOUBLE_EQ(value("Vysledek"), cell(2.10));

    // Below the range of the table. The error text takes the place of the result line, while the
    // member keeps the 2.10 of the previous run.
    o->WriteFloat(QStringLiteral("VyskaHu"), 0.5);
    o->Vypocet();
    EXPECT_TRUE(o->ErrorStr().startsWith(QStringLiteral("Hodnota výšky je mimo rozsah tabulky"))) << o->ErrorStr().toStdString();
    EXPECT_EQ(o->GetResult(), o->ErrorStr());
    EXPECT_DOUBLE_EQ(o->Vysledek, cell(2.10));
}

TEST_F(Distances02, HeatFluxDensity)
{
    pro(6);
    // The flux is entered directly here. The only area given is the fully open 8 m², the whole 4 ×
    // 2 opening, and the average in the result line equals the entered 100. The distances
    // themselves are only checked to be positive.
    o->WriteBool(QStringLiteral("ZadanoIZcela"), true);
    o->WriteFloat(QStringLiteral("Izcela"), 100);
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 8);
    o->WriteFloat(QStringLiteral("_DelkaOtvoru"), 4);
    o->WriteFloat(QStringLiteral("_VyskaOtvoru"), 2);
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 18.5);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    EXPECT_GT(o->Vysledek, 0);
    EXPECT_GT(o->VysledekDs, 0);
    EXPECT_DOUBLE_EQ(o->Sp, 8);
    EXPECT_DOUBLE_EQ(o->Spo, 8);
    EXPECT_DOUBLE_EQ(value("Vysledek"), o->Vysledek);
    EXPECT_TRUE(o->GetResult().contains(QStringLiteral(". Iprum = 100,00 [kW/m2]. Spo=8,00[m2]")));
    EXPECT_TRUE(o->OkVypocet());
}

TEST_F(Distances02, KindsThisStandardDoesNotCompute)
{
    for (int kind : {4, 5, 7}) {
        SCOPED_TRACE(kind);
        // Kind 2 first leaves 3.6 behind, so the zeros below show that an unsupported kind clears
        // the old distance in the member and in the data.
        pro(2);
        o->WriteFloat(QStringLiteral("Pad"), 10);
        o->Vypocet();
        pro(kind);
        o->Vypocet();
        EXPECT_EQ(o->ErrorStr(), QString());
        EXPECT_DOUBLE_EQ(o->Vysledek, 0);
        EXPECT_DOUBLE_EQ(value("Vysledek"), 0);
        EXPECT_EQ(o->GetResult(), kNeobsahuje);
        EXPECT_FALSE(var->Tisknout());
    }
    // Nothing is computed in this loop: Tisknout and the message have to follow the kind as it is
    // set now, not the last run, which was of kind 7.
    for (int kind : {0, 1, 2, 3, 6}) {
        pro(kind);
        EXPECT_TRUE(var->Tisknout()) << kind;
        EXPECT_NE(o->GetResult(), kNeobsahuje);
    }
}

TEST_F(Distances02, VariantMakesDistancesOfItsFamily)
{
    // o was added in SetUp; the variant must list it as its first distance and o must point back
    // to the variant.
    EXPECT_EQ(o->ID, QStringLiteral("\\Odstup"));
    EXPECT_EQ(o->Varianta, var.get());
    EXPECT_EQ(var->rOdstup(0), o);
}
