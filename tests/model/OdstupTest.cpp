/*
 * Checks the separation distance between buildings (tOdstup) and the variant that holds such
 * distances. The path runs from a fire load through a heat flux and a mean flux over the openings
 * to a search for the distance at which the flux falls to a limit, and ends in a result line. The
 * variant's OdstupPro value selects the kind of calculation and of result line. Inputs are written
 * by name into the distance itself, so later steps of a test build on what earlier ones left
 * there.
 */
#include "VariantFixture.h"

#include "CalcRun.h"
#include "Common.h"
#include "Errors.h"
#include "usek/Odstup.h"

#include <cmath>

namespace {

// Replaces the load that would come from the compartment by a plain number, so the flux can be
// tested without calculating a compartment.
class TestOdstup : public tOdstup
{
public:
    using tOdstup::tOdstup;
    double GetPvyp() override { return pvyp; }
    double pvyp = 0;
};

// Makes the variant create TestOdstup items, so the distances in it have the replaced load.
class TestVarOdstupu : public tVarOdstupu
{
public:
    using tVarOdstupu::tVarOdstupu;
    tPol *CreatePol(const QString &iName) override
    {
        return NewPol<TestOdstup>(iName, QStringLiteral("\\Odstup"), Data, nullptr, this, QList<QObject *>());
    }
};

struct Distances : VariantFixture
{
    void SetUp() override
    {
        // The base fixture comes first, because the variant is built on its compartment.
        VariantFixture::SetUp();
        var.reset(NewPol<TestVarOdstupu>(QStringLiteral("V1"), QStringLiteral("\\Varinata odstupu"), &f, nullptr,
                                         usek.get(), QList<QObject *>()));
        o = add<TestOdstup>(var.get(), QStringLiteral("O1"));
    }
    void TearDown() override
    {
        // The variant goes before the base fixture clears what it was built on. After this, o must
        // not be used; it is a plain pointer that this fixture does not delete.
        var.reset();
        VariantFixture::TearDown();
    }
    void pro(int v) { var->WriteInteger(QStringLiteral("OdstupPro"), v); }
    // Returns the message of an Exception, or an empty text when the call succeeds, so tables can
    // list "" for the good cases. Exceptions of other types pass through.
    QString errorOf(const std::function<void()> &fn)
    {
        try {
            fn();
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    }

    std::unique_ptr<TestVarOdstupu> var;
    TestOdstup *o = nullptr;
};

} // namespace

TEST_F(Distances, HeatFluxAndCorrectedLoad)
{
    // With no load the temperature stays at 293 K (20 °C), and the flux is the Stefan-Boltzmann
    // law in kW/m²: 5,67e-11 × 293^4 is about 0,418. Half the emissivity gives half the flux.
    EXPECT_NEAR(o->TepelnyTok(1, 0), 5.67e-11 * std::pow(293.0, 4), 1e-12);
    EXPECT_NEAR(o->TepelnyTok(1, 0), 0.418, 0.001);
    EXPECT_NEAR(o->TepelnyTok(0.5, 0), 0.209, 0.001);
    const struct
    {
        int material;
        double pvyp, r;
    } cases[] = {{0, 40, 40}, {1, 40, 45}, {2, 40, 50}, {3, 40, 55}, {4, 40, 40}};
    for (const auto &k : cases) {
        usek->WriteInteger(QStringLiteral("materialU"), k.material);
        EXPECT_DOUBLE_EQ(o->KorekcePvyp(k.pvyp), k.r) << k.material;
        EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Pvyp*")), k.r);
    }
    // A negative load is refused with an error and is not treated as zero.
    EXPECT_TRUE(errorOf([&] { o->TepelnyTok(1, -1); }).startsWith(QStringLiteral("Neplatné požární zatížení")));
}

TEST_F(Distances, MeanHeatFlux)
{
    // With no open area there is nothing to average over, so an error replaces the division by
    // zero.
    EXPECT_EQ(errorOf([&] { o->Iprum(); }), QStringLiteral("Není zadána žádná plocha !"));
    o->WriteBool(QStringLiteral("ZadanoIZcela"), true);
    o->WriteFloat(QStringLiteral("Izcela"), 90);
    o->WriteFloat(QStringLiteral("Icastecny"), 30);
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 10);
    o->WriteFloat(QStringLiteral("_CastOPlocha"), 20);
    // The mean is weighted by area: (90 × 10 + 30 × 20) / (10 + 20) = 50. Ssum is the divisor, 30.
    EXPECT_DOUBLE_EQ(o->Iprum(), 50);
    EXPECT_DOUBLE_EQ(o->ReadFloat(QStringLiteral("*Iprum*")), 50);
    EXPECT_DOUBLE_EQ(o->Ssum(), 30);
    // Computed from the compartment's load when not given.
    o->WriteBool(QStringLiteral("ZadanoIZcela"), false);
    o->WriteFloat(QStringLiteral("emisivita"), 1);
    // With the partly open area at zero only the fully open part is left, so the mean must equal
    // its computed flux. The 30 still stored for the other part has no weight.
    o->WriteFloat(QStringLiteral("_CastOPlocha"), 0);
    o->pvyp = 0;
    EXPECT_NEAR(o->Iprum(), o->TepelnyTok(1, 0), 1e-12);
}

TEST_F(Distances, RoofCoveringChecksAndFallingPartsDistance)
{
    pro(1);
    const struct
    {
        double delka, vyska;
        // An empty message marks the row that must pass. The limit is inclusive: 1,99 m is refused
        // and 2 m accepted. A height of 0 gets its own message, not the one about 2 m.
        const char *msg;
    } cases[] = {
        {0, 3, "Nulová délka průmětu střechy! !"},
        {5, 0, "Nulová výška průmětu střechy! !"},
        {5, 1.99, "Výška průmětu střechy nesmí být menší než 2m! !"},
        {5, 2, ""},
    };
    o->WriteFloat(QStringLiteral("SAs"), 27);
    for (const auto &k : cases) {
        o->WriteFloat(QStringLiteral("DelkaPrStrechy"), k.delka);
        o->WriteFloat(QStringLiteral("VyskaPrStrechy"), k.vyska);
        EXPECT_EQ(errorOf([&] { o->Vypocet(); }), QString::fromUtf8(k.msg)) << k.vyska;
    }
    // The last row succeeded, so these values come from its length of 5 and height of 2.
    EXPECT_DOUBLE_EQ(o->VysledekDs, 3);
    EXPECT_DOUBLE_EQ(o->fceH(), 2);
    EXPECT_DOUBLE_EQ(o->fceL(), 5);
    pro(0);
    o->Vypocet();
    // In mode 0 there is no distance for falling parts. The -1 marks that and also replaces the 3
    // left by the previous calculation.
    EXPECT_DOUBLE_EQ(o->VysledekDs, -1);
}

TEST_F(Distances, StepwiseSearch)
{
    o->WriteBool(QStringLiteral("ZadanoIZcela"), true);
    o->WriteFloat(QStringLiteral("Izcela"), 100);
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 10);
    o->WriteFloat(QStringLiteral("_DelkaOtvoru"), 4);
    o->WriteFloat(QStringLiteral("_VyskaOtvoru"), 2);

    // The limit is never reached: the distance is 0.
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 1000);
    // A flux of 100 is below the limit of 1000 even at the opening itself, so the search ends at
    // once. The areas Sp and Spo are set all the same.
    EXPECT_DOUBLE_EQ(o->VypocetExtra(10, 100), 0);
    EXPECT_DOUBLE_EQ(o->Sp, 10);
    EXPECT_DOUBLE_EQ(o->Spo, 10);

    // A reachable limit: the last hundredth at which the flux still reaches it.
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 12.5);
    const double d = o->VypocetExtra(10, 100);
    // The opening is 4 × 2 m and the point lies opposite its centre, so Phi is taken for one
    // quarter with sides 2 and 1 and multiplied by four. At d the flux still reaches the limit;
    // one hundredth further it no longer does.
    EXPECT_GE(100 * 4 * tOdstup::Phi(2 / d, 1 / d), 12.5);
    EXPECT_LT(100 * 4 * tOdstup::Phi(2 / (d + 0.01), 1 / (d + 0.01)), 12.5);
    // The result is a whole number of hundredths, the step of the search.
    EXPECT_NEAR(std::round(d * 100), d * 100, 1e-6);
    // The grid search lands within half a step of the same distance.
    EXPECT_NEAR(o->Vysledek, d, 0.05);

    // A limit of zero is never passed.
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 0);
    // The flux falls with distance but stays above zero, so only the limit of 1000 steps ends this
    // search, and it does so with an error.
    EXPECT_EQ(errorOf([&] { o->VypocetExtra(10, 100); }), QStringLiteral("Výpočet přesáhl 1000 kroků! !"));
}

TEST_F(Distances, DistanceBeyondTheSearchRangeIsAnError)
{
    o->WriteBool(QStringLiteral("ZadanoIZcela"), true);
    o->WriteFloat(QStringLiteral("Izcela"), 100);
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 10);
    // 0,1 kW/m² from a 100 × 100 m opening lies far beyond 60 m.
    o->WriteFloat(QStringLiteral("_DelkaOtvoru"), 100);
    o->WriteFloat(QStringLiteral("_VyskaOtvoru"), 100);
    o->WriteFloat(QStringLiteral("PoklesTepHustoty"), 5);
    const QString e = errorOf([&] { o->HledejOdstup(0.01, 4, 50, 50); });
    EXPECT_TRUE(e.startsWith(QStringLiteral("Odstupová vzdálenost přesahuje rozsah výpočtu 60"))) << e.toStdString();
    // The first argument is the value that quarter sides of 2 and 1 give at exactly 2 m, since 2 /
    // 2 = 1 and 1 / 2 = 0,5. The search returns 2,0001, and the tight tolerance fixes that small
    // excess too.
    EXPECT_NEAR(o->HledejOdstup(4 * tOdstup::Phi(1, 0.5), 4, 2, 1), 2.0001, 1e-9);
}

TEST_F(Distances, ResultLines)
{
    CalcSettings settings;
    // The format applies only while the scope below exists. It turns 7,25 into "7,3".
    settings.distanceFormat = QStringLiteral("%.1f");
    const CalcRun run({}, settings);
    const CalcRunScope scope(run);
    o->Vysledek = 7.25;
    const struct
    {
        int pro;
        double sp, spo, ds;
        // In mode 0 the share is Spo / Sp, so 25 of 100 gives 25,0%; zero areas get a sentence of
        // their own, which also avoids dividing by zero. A ds of -1 is left out of the line.
        const char *line;
    } cases[] = {
        {0, 100, 25, -1, "Vypočtený odstup d = 7,3 [m],  25,0% požárně otevřených ploch"},
        {0, 100, 0, -1, "Vypočtený odstup d = 7,3 [m]. Není zadána otevřená požární plocha!"},
        {0, 0, 0, -1, "Vypočtený odstup d = 7,3 [m]. Není zadána plocha!"},
        {1, 0, 0, 3, "Vypočtený odstup d = 7,3 [m], ds=3,00 [m]"},
        {2, 0, 0, -1, "Vypočtený odstup d = 7,3 [m]"},
    };
    for (const auto &k : cases) {
        pro(k.pro);
        o->Sp = k.sp;
        o->Spo = k.spo;
        o->VysledekDs = k.ds;
        EXPECT_EQ(o->GetResult(), QString::fromUtf8(k.line)) << k.pro;
    }
    pro(6);
    // In mode 6 the line needs the mean flux, so missing areas replace the whole line, although a
    // distance is already set.
    EXPECT_EQ(o->GetResult(), QStringLiteral("Není zadána žádná plocha !"));
    o->WriteFloat(QStringLiteral("_ZcelaOPlocha"), 10);
    o->WriteBool(QStringLiteral("ZadanoIZcela"), true);
    o->WriteFloat(QStringLiteral("Izcela"), 20);
    o->Spo = 10;
    o->VysledekDs = 1.5;
    EXPECT_EQ(o->GetResult(),
              QStringLiteral("Vypočtený odstup d = 7,3 [m]. Iprum = 20,00 [kW/m2]. Spo=10,00[m2], ds=1,50 [m]"));
    // A stored error takes the place of the result, even when all the values for the line are
    // there.
    o->SetErrorStr(QStringLiteral("Chyba !"));
    EXPECT_EQ(o->GetResult(), QStringLiteral("Chyba !"));
}

TEST_F(Distances, TableRowsOfAVariant)
{
    tPrintObjects pv;
    AddPrintCtrl(pv, QStringLiteral("Name"), QString(), QStringLiteral("Varianta"), QString(), 10, nullptr,
                 pcNone, {}, 0);
    var->PrintObjects = &pv;
    add<TestOdstup>(var.get(), QStringLiteral("O2"));
    // Without descriptors of the distances only the variant column prints.
    EXPECT_EQ(printed([&](tTisk *t) { var->ShortPrint(t); }),
              QStringList({QStringLiteral("^3V1"), QStringLiteral("^3")}));
}
