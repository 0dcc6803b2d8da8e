#include "Usek04Fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kNelze = QStringLiteral("\rNelze počítat podle 5.1a!\rMusíte počítat podle 5.1b");

struct Sklad : Projekt04
{
    // A warehouse of code 45 with its rooms; solid substances unless the
    // edits say otherwise.
    void warehouse(const QList<Room04> &rooms, const std::function<void()> &edits = {})
    {
        build(rooms, 45);
        open([&] {
            setU("Tuhe", true);
            setU("dC1x", true);
            for (const Room04 &r : rooms)
                setR(r.name, "Q45vyp", 0.08);
            if (edits)
                edits();
        });
    }

    // The simplified method: no rooms, τe from the table.
    void simplified(double hsc, double q, double plocha, const std::function<void()> &edits = {})
    {
        warehouse({}, [&] {
            setU("TauE45", true);
            setU("Skupina45", 1);
            setU("Hsc", hsc);
            setU("Q45", q);
            setU("PlochaPU45", plocha);
            if (edits)
                edits();
        });
        u->Vypocet();
    }
};

} // namespace

TEST_F(Sklad, OperationGroupOfTheStoredSubstances)
{
    const struct
    {
        const char *flags;
        double Q, pn;
        int group;
    } cases[] = {
        {"", 0.3, 200, 0},        {"Tuhe", 0.3, 200, 4},   {"Tuhe", 0.05, 90, 1},  {"Tuhe", 0.8, -1, 6},
        {"Tuhe", 0, -1, 0},       {"Tuhe", 0, 271, 4},     {"K1", 0.45, -1, 5},    {"K1", 0.5, 20, 6},
        {"K1", 0, 30, 5},         {"K2", 0.01, 10, 6},     {"K2 K3", 0.01, 10, 7}, {"P1", 0.1, -1, 6},
        {"P1", 0, 40, 7},         {"P1", 0, 30, 6},        {"P2", 0, -1, 7},       {"Tuhe K1", 0.1, 20, 5},
    };
    for (const auto &c : cases) {
        build({{QStringLiteral("A")}}, 45);
        open([&] {
            for (const QString &flag : QString::fromUtf8(c.flags).split(u' ', Qt::SkipEmptyParts))
                f.WriteBool(kUsek, flag, true);
        });
        EXPECT_EQ(u->SkupinaProvozuSkladu(c.Q, c.pn), c.group) << c.flags << " " << c.Q << " " << c.pn;
    }
}

TEST_F(Sklad, SimplifiedMethodTakesTauEFromTheTable)
{
    const struct
    {
        double hsc, Q;
        double taue;
        int degree;
        const char *name;
    } cases[] = {
        // τe · k8 (k8 = √2 / 2.4) against the limits 25, 50, 80, 120 of two
        // floors; a warehouse is at least of degree IV.
        {3, 0.04, 25, 4, "IV"},    // 14.7: I, raised
        {4, 0.15, 120, 4, "IV"},   // 70.7: III, raised
        {6, 0.6, 200, 4, "IV"},    // 117.9
        {6.5, 0.1, 120, 4, "IV"},  // 70.7: III, raised
        {9, 0.3, 240, 5, "V"},     // 141.4
    };
    for (const auto &c : cases) {
        simplified(c.hsc, c.Q, 500);
        ASSERT_EQ(u->ErrorStr(), QString()) << c.hsc << " " << c.Q;
        EXPECT_DOUBLE_EQ(u->Taue, c.taue) << c.hsc << " " << c.Q;
        EXPECT_DOUBLE_EQ(u->CelyUsek.S, 500);
        EXPECT_NEAR(u->K8, 0.589256, 1e-6); // √2 / 2.4
        EXPECT_EQ(u->StupenPozBezpecnosti, c.degree) << c.hsc << " " << c.Q;
        EXPECT_EQ(u->SPB, QString::fromUtf8(c.name)) << c.hsc << " " << c.Q;
    }
}

// The simplified method has no rooms, yet its routes are judged by the
// smoke-filling time and its extinguishers are counted: te from p1 of the
// warehouse group and the clear height (the compartment's own when typed,
// else the storage height), the extinguishers from the area and p1.
TEST_F(Sklad, SimplifiedMethodGivesTeAndExtinguishers)
{
    const struct
    {
        const char *what;
        double hsc;
        double Q;
        double hsu; // 0: not typed
        double p1v;
    } cases[] = {
        {"group III, storage height 4 m", 4, 0.15, 0, 0.7},
        {"group III, clear height 6 m typed", 4, 0.15, 6, 0.7},
        {"group I, storage height 3 m", 3, 0.04, 0, 0.15},
    };
    for (const auto &c : cases) {
        simplified(c.hsc, c.Q, 500, [&] {
            setU("zHsu", c.hsu > 0);
            setU("HSu", c.hsu);
        });
        ASSERT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_DOUBLE_EQ(u->P1v, c.p1v) << c.what;
        const double hs = c.hsu > 0 ? c.hsu : c.hsc;
        EXPECT_NEAR(u->Te, 1.25 * std::sqrt(hs / c.p1v), 1e-9) << c.what;
        EXPECT_NEAR(u->ReadFloat(QStringLiteral("*Te*")), u->Te, 1e-12) << c.what;
        EXPECT_GT(u->c, 0) << c.what;
        EXPECT_NEAR(u->PocetHP, 0.2 * std::sqrt(500 * u->c * c.p1v), 1e-9) << c.what;
        EXPECT_GT(u->PocetHJ, 0) << c.what;
        // The short result names the degree, te and the extinguishers as the
        // full method's does.
        const QString vysledek = u->GetResult();
        EXPECT_TRUE(vysledek.contains(QStringLiteral("SPB=") + u->SPB)) << vysledek.toStdString();
        EXPECT_TRUE(vysledek.contains(QStringLiteral("te="))) << vysledek.toStdString();
        // A second calculation keeps what the first gave.
        const double te = u->Te, php = u->PocetHP;
        u->Vypocet();
        EXPECT_DOUBLE_EQ(u->Te, te) << c.what;
        EXPECT_DOUBLE_EQ(u->PocetHP, php) << c.what;
    }
}

// Extinguishers counted but not entered, or their class not chosen yet, are
// a finding beside the results: the smoke-filling time the routes are judged
// by and the degree are there, the count required once a class tells it,
// and the finding tells what the extinguishers lack, also beside a warning
// the warehouse's later steps give. (The check stopped the calculation
// before te, so every unprotected route failed against te = 0.)
TEST_F(Sklad, MissingExtinguishersAreAFindingBesideTheResults)
{
    const QString eps = QStringLiteral("Dle normy ČSN 730845 bodu 6.6 musí být použita EPS!");
    const struct
    {
        const char *what;
        int trida;
        bool bezEps;
        const char *nalez;
        // The units required are stated: a class not chosen may yet be a
        // kind of building that counts none.
        bool pocet;
    } cases[] = {
        {"no class chosen", -1, false, "Není vybrána třída požáru nebo stavby pro hasicí přístroje", false},
        {"class A, none entered", 0, false, "Nedostatečný počet hasicích jednotek (0 < ", true},
        {"class A, none entered, no alarm", 0, true, "Nedostatečný počet hasicích jednotek (0 < ", true},
    };
    for (const auto &c : cases) {
        simplified(4, 0.15, 500, [&] {
            setU("PocitatPHP", true);
            setU("TypPozaruPHP", c.trida);
            setU("dC1x", !c.bezEps);
        });
        EXPECT_EQ(u->ErrorStrEx.contains(eps), c.bezEps) << c.what << ": " << u->ErrorStrEx.toStdString();
        EXPECT_EQ(u->ErrorStr(), QString()) << c.what;
        EXPECT_FALSE(u->OkVypocet()) << c.what;
        EXPECT_NEAR(u->ReadFloat(QStringLiteral("*Te*")), 1.25 * std::sqrt(4 / 0.7), 1e-9) << c.what;
        EXPECT_GT(u->PocetHJ, 0) << c.what;
        const QString vysledek = u->GetResult();
        EXPECT_TRUE(vysledek.startsWith(QString::fromUtf8(c.nalez))) << vysledek.toStdString();
        for (const QString &radek : {QStringLiteral("SPB=") + u->SPB, QStringLiteral("te=")})
            EXPECT_TRUE(vysledek.contains(radek)) << c.what << ": " << vysledek.toStdString();
        EXPECT_EQ(vysledek.contains(QStringLiteral("pož. hasicí jednotky=%1").arg(u->PocetHJ)), c.pocet)
            << c.what << ": " << vysledek.toStdString();
    }
}

TEST_F(Sklad, SimplifiedMethodRefusals)
{
    const struct
    {
        double hsc, Q, plocha;
        int material;
        QString error;
    } cases[] = {
        {4, 0.8, 500, 0, QStringLiteral("VI. sk.provozů skladů!") + kNelze},
        {9.5, 0.1, 500, 0, QStringLiteral(" celk.skl.výška je větší než 9m!") + kNelze},
        {4, 0.1, 500, 1, QStringLiteral("Pozor nejsou nehořlavé konstukce!") + kNelze},
        {4, 0.1, 1501, 0, QStringLiteral("Pozor plocha PU je vyšší než povoluje 5.3b") + kNelze},
    };
    for (const auto &c : cases) {
        simplified(c.hsc, c.Q, c.plocha, [&] { setU("MaterialU", c.material); });
        EXPECT_EQ(u->ErrorStr(), c.error);
    }
}

TEST_F(Sklad, DegreeIsAtLeastIVWithTheComputedOneInBrackets)
{
    simplified(2, 0.04, 500);
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_EQ(u->iSPB, 3);
    EXPECT_EQ(u->SPB, QStringLiteral("IV"));
    EXPECT_EQ(u->SPBold, QStringLiteral("I"));
    EXPECT_EQ(u->SPBExt(), QStringLiteral(" (I)"));

    // A degree above III stays and shows nothing in brackets.
    simplified(9, 0.6, 500);
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_GT(u->iSPB, 3);
    EXPECT_EQ(u->SPBExt(), QString());
}

TEST_F(Sklad, CoefficientK7ByStorageHeight)
{
    const struct
    {
        const char *what;
        double hsc;
        const char *flag;
        bool reduce;
        double k7;
    } cases[] = {
        {"low", 2, "", false, 1.4},
        {"7.5 m", 7.5, "", false, 2.0},
        {"high", 13, "", false, 3.0},
        {"liquids of group 6 on the first calculation", 4, "K2", false, 2.7},
        {"group 7", 4, "K3", false, 3.2},
        {"reduced after 6.3", 7.5, "", true, 1.5},
    };
    for (const auto &c : cases) {
        warehouse({{QStringLiteral("A")}}, [&] {
            setU("Hsc", c.hsc);
            setU("K7_snizit_dle_6_3", c.reduce);
            if (*c.flag)
                f.WriteBool(kUsek, QString::fromUtf8(c.flag), true);
        });
        u->Vypocet();
        EXPECT_NEAR(u->K7, c.k7, 1e-12) << c.what;
    }
}

TEST_F(Sklad, ProductionCoefficientsByTheGroup)
{
    warehouse({{QStringLiteral("A"), 100, 50}, {QStringLiteral("B"), 300, 150}}, [&] {
        setU("Hsc", 4.0);
        setU("Skupina45", 3);
        setR(QStringLiteral("A"), "Q45vyp", 0.0);
        setR(QStringLiteral("B"), "Q45vyp", 0.15);
    });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->CelyUsek.pn, (50 * 100 + 150 * 300) / 400.0);
    EXPECT_DOUBLE_EQ(u->Q, 0.15);
    // Q 0,15 gives 3, pn 125 gives 2.
    EXPECT_EQ(u->iSPS, 3);
    EXPECT_EQ(u->SPS, QStringLiteral("III"));
    EXPECT_EQ(result(QStringLiteral("SPS")), QStringLiteral("III"));
    EXPECT_DOUBLE_EQ(u->P1v, 0.7);
    EXPECT_DOUBLE_EQ(u->P2v, 0.01 * 2 + 0.07);
}

TEST_F(Sklad, GroupCannotBeDetermined)
{
    warehouse({{QStringLiteral("A")}, {QStringLiteral("B")}}, [&] {
        setR(QStringLiteral("A"), "Q45vyp", 0.0);
        setR(QStringLiteral("B"), "Q45vyp", 0.0);
    });
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Nelze stanovit skupinu provozu skladů!\rV místnostech:\rA\r\nB\r\n"
                                            " nelze vypočíst Q!\rMusíte zadat odhořívání po povrchu alespoň v jedné "
                                            "místnosti!"));

    warehouse({{QStringLiteral("A")}}, [&] { setU("Tuhe", false); });
    u->Vypocet();
    EXPECT_EQ(u->ErrorStr(), QStringLiteral("Nejsou zadány žádné skladované látky!"));
}

TEST_F(Sklad, LimitStorageHeight)
{
    const struct
    {
        int skupina45;
        double c;
        double hsc;
        double hscMax;
        bool ok;
    } cases[] = {
        {3, 0.4, 20, 0, true},     // without limit: hsc does not matter
        {3, 0.6, 11, 12, true},
        {0, 1, 4, 3, false},       // group 2, c above 0,8
        {0, 0.8, 4, 4.5, true},
        {2, 0.5, 13, 12, false},
    };
    for (const auto &c : cases) {
        warehouse({{QStringLiteral("A")}}, [&] {
            setU("Skupina45", c.skupina45);
            setU("C", c.c);
            setU("Hsc", c.hsc);
        });
        u->Vypocet();
        ASSERT_EQ(u->ErrorStr(), QString()) << c.skupina45 << " " << c.c;
        ASSERT_EQ(u->iSPS, 2);
        EXPECT_DOUBLE_EQ(u->HscMax(), c.hscMax) << c.skupina45 << " " << c.c;
        // Other warnings aside, only the height decides here.
        u->ErrorStrEx.clear();
        EXPECT_EQ(u->OkVypocet(), c.ok) << c.skupina45 << " " << c.c;
    }
}

TEST_F(Sklad, RequiredEquipmentAndItsMessages)
{
    // Type d) of 1000 m², group 3, 4500 m² without sprinklers.
    warehouse({{QStringLiteral("A"), 4500, 50, 10, 3, 272, 4}}, [&] {
        setU("Skupina45", 3);
        setU("Hsc", 8.0);
        setU("dC1x", false);
        setR(QStringLiteral("A"), "Q45vyp", 0.15);
    });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_TRUE(u->NutnoEPS());
    EXPECT_TRUE(u->NutnoSHZ);
    // 4500 m² is large for group 3, F0 below 0,015 and hsc 8 m.
    EXPECT_TRUE(u->NutnoSHZSOZ);
    EXPECT_TRUE(u->NutnoSOZ);
    // The last message stands.
    EXPECT_EQ(u->ErrorStrEx, QStringLiteral("Dle normy ČSN 730845 bodu 6.8 musí být použito ZOKT!"));
}

TEST_F(Sklad, WarehouseValuesDoNotSurviveAChangeOfCode)
{
    warehouse({{QStringLiteral("A")}}, [&] { setU("Skupina45", 0); setU("C", 1.0); });
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    ASSERT_EQ(u->HscMax(), 3);
    ASSERT_FALSE(u->SPS.isEmpty());

    u->Norma = 4;
    room(0)->Norma = 4;
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_EQ(u->HscMax(), 0);
    EXPECT_EQ(u->SPS, QString());
    EXPECT_EQ(u->iSPS, 0);
    EXPECT_EQ(u->Q, 0);
    EXPECT_EQ(u->SPBold, QString());
    EXPECT_FALSE(u->NutnoEPS());
    EXPECT_TRUE(u->OkVypocet());
}

TEST_F(Sklad, TypeOfWarehouse)
{
    warehouse({{QStringLiteral("A")}}, [&] { setU("Skupina45", 2); });
    EXPECT_FALSE(u->Podle41a());
    EXPECT_TRUE(u->Podle41c());
    EXPECT_TRUE(u->property("Podle41c").toBool());
    u->Norma = 4;
    EXPECT_FALSE(u->Podle41c());
}

TEST_F(Sklad, SimplifiedMethodChoosesTheLimitStorageHeightByItsOwnC)
{
    // Type 300 m2, group III: 9 m for c <= 0.5, 6 m up to 0.8, 3 m above.
    // The fire brigade with an alarm within 7 min gives c = 1 - 0.2 = 0.8;
    // an uncomputed c of 0 would give the laxest 9 m.
    simplified(4, 0.15, 500, [&] {
        setU("CzTab", true);
        setU("C2t", 0);
    });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(double(u->c), 0.8);
    EXPECT_DOUBLE_EQ(u->HscMax(), 6);

    // Without the dialog the entered value counts.
    simplified(4, 0.15, 500, [&] { setU("C", 1.0); });
    ASSERT_EQ(u->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u->HscMax(), 3);
}
