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

#include <gtest/gtest.h>

namespace {

QString fixture(const QString &name)
{
    return testDataPath(QStringLiteral("vdcalc/02/") + name);
}

golden::ToolRun vdcalc(const QString &name)
{
    // With the short result texts, which carry the values of routes and
    // distances that are no result keys.
    return golden::runTool(QStringLiteral(VDCALC_TOOL_PATH),
                           {QStringLiteral("--texty"), fixture(name + QStringLiteral(".vdn"))});
}

// The projects, each computed as a whole.
const char *const kProjects[] = {
    "kancelar",       // one office room, computed without error
    "bez_omezeni",    // pvyp ≤ 7,5 and a ≤ 1,1: dimensions not limited
    "chyby",          // the storey error and the area error
    "zjednoduseny",   // simplified calculation, within and beyond 600 m2
    "cesty_odstupy",  // escape routes and separation distances of a computed compartment
    "zmena_stavby",   // code 342, change of building of group II
};

class Vdcalc02Golden : public ::testing::TestWithParam<const char *>
{
};

TEST_P(Vdcalc02Golden, OutputMatchesTheGoldenFile)
{
    const QString name = QLatin1String(GetParam());
    const golden::ToolRun r = vdcalc(name);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(golden::matchesGoldenFile(r.out, fixture(name + QStringLiteral(".golden"))));
}

INSTANTIATE_TEST_SUITE_P(Projects, Vdcalc02Golden, ::testing::ValuesIn(kProjects),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
