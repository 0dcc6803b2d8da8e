// Acceptance of the ČSN 73 0802 calculation through the vdcalc tool: each
// small project under tests/data/vdcalc/02 is computed and the whole output
// compared with the golden file of the same name (.golden).
//
// To rewrite the golden files after an intended change of the results, run
//   VELODAN_UPDATE_GOLDEN=1 ctest --preset dev -R Vdcalc02Golden
// and review the difference. The hand-checked values below hold whatever the
// golden files say: a golden file rewritten with a wrong result still fails
// here.

#include "GoldenFile.h"
#include "TestMain.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString fixture(const QString &name)
{
    return testDataPath(QStringLiteral("vdcalc/02/") + name);
}

ToolResult vdcalc(const QString &name)
{
    return runTool(QStringLiteral(VDCALC_TOOL_PATH), {fixture(name + QStringLiteral(".vdn"))});
}

// The projects, each computed as a whole.
const char *const kProjects[] = {
    "kancelar",       // one office room, computed without error
    "bez_omezeni",    // pvyp ≤ 7,5 and a ≤ 1,1: dimensions not limited; a entered as 1,1
    "chyby",          // the storey error and the area error
    "zjednoduseny",   // simplified calculation, within and beyond 600 m2
    "cesty_odstupy",  // escape routes (one variant of type 2) and separation distances
    "zmena_stavby",   // code 342, change of building of group II
};

class Vdcalc02Golden : public ::testing::TestWithParam<const char *>
{
};

TEST_P(Vdcalc02Golden, OutputMatchesTheGoldenFile)
{
    const QString name = QLatin1String(GetParam());
    const ToolResult r = vdcalc(name);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(golden::matchesGoldenFile(r.out, fixture(name + QStringLiteral(".golden"))));
}

INSTANTIATE_TEST_SUITE_P(Projects, Vdcalc02Golden, ::testing::ValuesIn(kProjects),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

QString guid(char kind, int n)
{
    return QStringLiteral("{") + QLatin1Char(kind) + QStringLiteral("0000000-0000-4000-8000-")
           + QStringLiteral("%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// The section of an item: its kind and the GUIDs of the path, written as
// kind letter and number ('B', 1 for the first compartment).
QString section(const char *kind, std::initializer_list<std::pair<char, int>> ids)
{
    QString s = u'\\' + QString::fromUtf8(kind);
    for (const auto &[k, n] : ids)
        s += u'\\' + guid(k, n);
    return s + u'\\';
}

// The printed value of a key, "(chybí)" when the item has no such line.
QString value(const QString &out, const QString &sec, const QString &key)
{
    for (const QString &line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 3 && f[0] == sec && f[1] == key)
            return f[2];
    }
    return QStringLiteral("(chybí)");
}

double number(const QString &text)
{
    bool ok = false;
    const double v = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? v : std::nan("");
}

const auto U1 = std::pair<char, int>{'B', 1};
const auto U2 = std::pair<char, int>{'B', 2};

} // namespace

// The values the golden files hold, worked out by hand from the inputs of
// each project and the tables of the standard:
//
// kancelar: one room of 20 m2, hs 3 m, pn 40, an 0,9, openings 2 m2 of 3 m.
//   Room: p = pn + ps = 40, a = pn·an/p = 0,9, pa = 36.
//   n = √(ho/hs)·So/S = 1·2/20 = 0,1; k = table E1 (Sm 20, n 0,1) = 0,140;
//   b = k·S/(So·√ho) = 0,14·20/(2·√3) = 0,80829; pvyp = p·a·b = 29,0985.
//   Sk = S·k3(20; 3,0) = 20·4,67 = 93,4; Fo = So·√ho/Sk = 0,037089.
//   Degree: row pv ≤ 30 of non-combustible structures, h = 3 > 0 → II.
//   Z = 180/pvyp = 6,1859; te = 1,25·√hs/a = 2,4056;
//   TN = 345·log(8·pvyp + 1) + 20 = 837,24; one-storey building, a 0,9:
//   100 × 70 m; PHP = 0,15·√(a·S) = 0,6364 → 1, units 6; p·S = 800.
// bez_omezeni: 30 m2, pn 5, an 0,9, no openings: n 0 → 0,003,
//   k = E1 (Sm 30, n ≤ 0,005) = 0,011, b = k/(0,005·√hs) = 1,27017,
//   pvyp = 5·0,9·1,27017 = 5,7158 ≤ 7,5 with a ≤ 1,1: not limited, degree I;
//   the dimensions of a = 0,9, h ≤ 22,5 in a two-storey building, 70 × 44,
//   give "bez omezení (vyp. 3 080,00 m2)". Sklep: a entered as 1,1, b 1:
//   pvyp = 5·1,1 = 5,5; the stored 1,1 counts as above 1,1 for the
//   dimensions (limited, a = 1,1: 55 × 36 = 1 980 m2) but as equal in the
//   rule of a compartment without fire risk (degree I). Chodba: p 7,5, a 1,
//   b 1: pvyp = 7,5 exactly is still not limited (62,5 × 40 = 2 500 m2).
// chyby: Sklad: p 100, a 1, b 1 (entered) → pvyp 100, combustible:
//   Z = 100/100 = 1 < 2 storeys. Hala: 700 m2, a 1,3, combustible, more
//   storeys: 30 × 20 = 600 m2 < 700.
// zjednoduseny: pvyp = Prd = 25, S = Srd = 300, two storeys → II, a family
//   house above 200 m2 counts as non-production: water class 2. 700 m2 is
//   beyond the simplified calculation.
// cesty_odstupy: 200 m2, pn 50, an 0,5, openings 20 m2 of 3 m: n = 0,1,
//   k = E1 (Sm 200, n 0,1) = 0,180 + 100/150·0,020 = 0,19333,
//   b = 0,19333·200/(20·√3) = 1,11621, pvyp = 50·0,5·b = 27,905, h 10 → II,
//   te = 1,25·√3/0,5 = 4,33, 100 × 60 m, p·S = 10 000 > 9 000: inner water.
//   Route "Chodba", one of two unprotected routes, a = 0,5, 336 persons:
//   limit length 70 (more routes, above ground); K = 160 (horizontal, more
//   routes, a ≤ 0,6), E/K = 2,1 → 2,5 strips = 1,375 m; 1,65 m = 3 strips;
//   tu = 0,75·30/35 + 336/(50·3) = 2,8829 min.
//   Route "Schodiště" with extension b) at a ≤ 1,1: 70·1,5 = 105 (below the
//   cap of 150); stairs down at 40° take 15 % off K = 120: 102; 40/102 → one
//   strip, 0,55 m; 1,1 m = 2 strips; tu = 0,75·20/30 + 40/(40·2) = 1,00 min.
//   Wall 3 × 4,5 m fully open: table F (hu 3, l 4,5, po 100) at pv 40 = 4,40;
//   at the compartment's pv 27,905: 3,50 + 0,7905·(4,00 − 3,50) = 3,90.
//   Falling debris from 10 m: 10·0,36 = 3,60 m.
//   A partly protected route (type 2) is no route of this standard.
// zmena_stavby: code 342, group II: p 50, a 1, b 1 → pvyp 50, h 20 →
//   IV by the table, one degree lower for the change: III "(IV)";
//   Z = 180/50 = 3,6; a = 1, h ≤ 22,5, six storeys: 62,5 × 40 = 2 500 m2.
TEST(Vdcalc02Values, KeyValuesMatchTheHandCalculation)
{
    struct Number
    {
        const char *project;
        QString section;
        const char *key;
        double expected;
        double tolerance;
    };
    const QString u1 = section("Úsek", {U1});
    const QString u2 = section("Úsek", {U2});
    const Number numbers[] = {
        {"kancelar", u1, "<S>", 20, 1e-9},
        {"kancelar", u1, "<p>", 40, 1e-9},
        {"kancelar", u1, "<a>", 0.9, 1e-9},
        {"kancelar", u1, "<n>", 0.1, 1e-7},
        {"kancelar", u1, "<k>", 0.14, 1e-7},
        {"kancelar", u1, "<b>", 0.14 * 20 / (2 * std::sqrt(3.0)), 1e-6},
        {"kancelar", u1, "<pvyp>", 40 * 0.9 * 0.14 * 20 / (2 * std::sqrt(3.0)), 1e-5},
        {"kancelar", u1, "<F0>", 2 * std::sqrt(3.0) / (20 * 4.67), 1e-6},
        {"kancelar", u1, "<Zmax>", 6.18590, 1e-4},
        {"kancelar", u1, "<Te>", 1.25 * std::sqrt(3.0) / 0.9, 1e-9},
        {"kancelar", u1, "<Tn>", 837.2434, 1e-3},
        {"kancelar", u1, "<MaxDelka>", 100, 1e-4},
        {"kancelar", u1, "<MaxSirka>", 70, 1e-4},
        {"kancelar", u1, "<PocetHPx>", 0.15 * std::sqrt(0.9 * 20), 1e-9},
        {"kancelar", u1, "<PocetHJx>", 6, 0},
        {"kancelar", u1, "<vodaPxS>", 800, 1e-9},
        {"bez_omezeni", u1, "<b>", 0.011 / (0.005 * std::sqrt(3.0)), 1e-6},
        {"bez_omezeni", u1, "<pvyp>", 5 * 0.9 * 0.011 / (0.005 * std::sqrt(3.0)), 1e-5},
        {"bez_omezeni", u1, "<MaxPlochaInfo>", 3080, 1e-3},
        {"bez_omezeni", u2, "<pvyp>", 5.5, 1e-9},
        {"bez_omezeni", u2, "<MaxPlocha>", 1980, 1e-3},
        {"bez_omezeni", u2, "<Te>", 1.25 * std::sqrt(3.0) / 1.1, 1e-9},
        {"zjednoduseny", u1, "<pvyp>", 25, 1e-9},
        {"zjednoduseny", u1, "<S>", 300, 1e-9},
        {"cesty_odstupy", u1, "<k>", 0.180 + 100.0 / 150 * 0.020, 1e-6},
        {"cesty_odstupy", u1, "<b>", 1.116211, 1e-5},
        {"cesty_odstupy", u1, "<pvyp>", 27.90526, 1e-4},
        {"cesty_odstupy", u1, "<Te>", 1.25 * std::sqrt(3.0) / 0.5, 1e-9},
        {"cesty_odstupy", u1, "<MaxPlocha>", 6000, 1e-3},
        {"zmena_stavby", u1, "<pvyp>", 50, 1e-9},
        {"zmena_stavby", u1, "<Zmax>", 3.6, 1e-9},
        {"zmena_stavby", u1, "<MaxPlocha>", 2500, 1e-3},
    };
    struct Text
    {
        const char *project;
        QString section;
        const char *key;
        QString expected;
    };
    const QString cesta1 = section("Úsek cesty", {U1, {'C', 1}, {'C', 2}, {'C', 4}});
    const QString cesta2 = section("Úsek cesty", {U1, {'C', 1}, {'C', 3}, {'C', 5}});
    const Text texts[] = {
        {"kancelar", section("Místnost", {{'A', 1}}), "GetResult", QStringLiteral("Kancelář: p=40,00 a=0,90 pa=36,00")},
        {"kancelar", u1, "<SPB>", QStringLiteral("II")},
        {"kancelar", u1, "<OkVypocet>", QStringLiteral("1")},
        {"kancelar", u1, "<vodaHydrant>", QStringLiteral("200/400(300/500)")},
        {"bez_omezeni", u1, "<SPB>", QStringLiteral("I")},
        {"bez_omezeni", u1, "<MaxPlocha>", QStringLiteral("bez omezení (vyp. 3\u00A0080,00 m2)")},
        {"bez_omezeni", u1, "<MaxSirka>", QStringLiteral("bez omezení")},
        {"bez_omezeni", u2, "<SPB>", QStringLiteral("I")},
        {"bez_omezeni", section("Úsek", {{'B', 3}}), "<MaxPlocha>",
         QStringLiteral("bez omezení (vyp. 2\u00A0500,00 m2)")},
        {"chyby", u1, "<Error>", QStringLiteral("Není možné použít vícepodlažní požární úsek")},
        {"chyby", u2, "<Error>",
         QStringLiteral("Plocha úseku je větší než vypočtená maximální plocha úseku 700,00>600,00()!")},
        {"chyby", section("Místnost", {{'A', 2}}), "GetResult", QStringLiteral("Hala: p=30,00 a=1,30 pa=39,00")},
        {"zjednoduseny", u1, "<SPB>", QStringLiteral("II")},
        {"zjednoduseny", u1, "<RodDumVoda>", QStringLiteral("1")},
        {"zjednoduseny", u1, "<vodaHydrant>", QStringLiteral("150/300(300/500)")},
        {"zjednoduseny", u2, "<Error>",
         QStringLiteral("Zjednodušený výpočet lze použít pouze do 600 m2 zastavěné plochy!")},
        {"cesty_odstupy", u1, "<SPB>", QStringLiteral("II")},
        {"cesty_odstupy", u1, "<VnitrniVoda>", QStringLiteral("1")},
        {"cesty_odstupy", cesta1, "GetResult",
         QStringLiteral("Max.délka = 70,00 m. Min.šířka = 1,38 m. Pravd.doba evak. tu = 2,88 min. Čas zakouř. te = 4,33.")},
        {"cesty_odstupy", cesta2, "GetResult",
         QStringLiteral("Max.délka = 105,00 m. Min.šířka = 0,55 m. Pravd.doba evak. tu = 1,00 min. Čas zakouř. te = 4,33.")},
        {"cesty_odstupy", section("Cesta", {U1, {'C', 6}, {'C', 7}}), "GetResult",
         QStringLiteral("ČSN 73 0802 neobsahuje tento typ cesty")},
        {"cesty_odstupy", section("Odstup", {U1, {'D', 1}, {'D', 2}}), "GetResult",
         QStringLiteral("Vypočtený odstup d = 4,40 [m],  100,00% požárně otevřených ploch")},
        {"cesty_odstupy", section("Odstup", {U1, {'D', 1}, {'D', 4}}), "GetResult",
         QStringLiteral("Vypočtený odstup d = 3,90 [m],  100,00% požárně otevřených ploch")},
        {"cesty_odstupy", section("Odstup", {U1, {'D', 3}, {'D', 5}}), "GetResult",
         QStringLiteral("Vypočtený odstup d = 3,60 [m]")},
        {"zmena_stavby", u1, "<Norma34>", QStringLiteral("1")},
        {"zmena_stavby", u1, "<Skupina34>", QStringLiteral("II")},
        {"zmena_stavby", u1, "<SPB>", QStringLiteral("III")},
        {"zmena_stavby", u1, "<SPBext>", QStringLiteral(" (IV)")},
    };

    QMap<QString, QString> outputs;
    for (const char *project : kProjects) {
        const ToolResult r = vdcalc(QLatin1String(project));
        ASSERT_EQ(r.exitCode, 0) << project << ": " << r.err.toStdString();
        outputs.insert(QLatin1String(project), r.out);
    }
    for (const Number &c : numbers) {
        const QString v = value(outputs.value(QLatin1String(c.project)), c.section, QString::fromUtf8(c.key));
        EXPECT_NEAR(number(v), c.expected, c.tolerance) << c.project << " " << c.key << " = " << v.toStdString();
    }
    for (const Text &c : texts)
        EXPECT_EQ(value(outputs.value(QLatin1String(c.project)), c.section, QString::fromUtf8(c.key)).toStdString(),
                  c.expected.toStdString())
            << c.project << " " << c.section.toStdString() << " " << c.key;
}
