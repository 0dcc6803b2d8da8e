#include "TwoBuildingsProject.h"

#include "ReportData.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <memory>

// A template from outside whose section condition is built to exhaust the
// stack: the report run answers "not printed" with a Czech message for that
// section, as for any other bad condition, and goes on.

namespace {

class HostileCondition : public TwoBuildingsProject
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openProject(false));
        openReport();
    }
};

TEST_F(HostileCondition, IsNotPrintedAndReportedNotACrash)
{
    const QString conditions[] = {
        QStringLiteral("(").repeated(200000) + u'1' + QStringLiteral(")").repeated(200000) + QStringLiteral(" = 1"),
        QStringLiteral("not ").repeated(300000) + QStringLiteral("true"),
        QStringLiteral("1+").repeated(300000) + QStringLiteral("1 > 0"),
    };
    for (const QString &condition : conditions) {
        source->Messages.clear();
        source->ResetMessages();
        const QString section = QStringLiteral("Hluboka\tTypeS=0\r\nPodminka=") + condition + QStringLiteral("\r\n");
        EXPECT_FALSE(root->PrintSection(section)) << condition.left(20).toStdString();
        ASSERT_EQ(source->Messages.size(), 1);
        EXPECT_TRUE(source->Messages.first().startsWith(QStringLiteral("Sekce: Hluboka\r\n")));
        EXPECT_TRUE(source->Messages.first().endsWith(QStringLiteral("\r\nChyba: Podmínka je příliš složitá")));
    }
    // A sound condition in the same run still prints.
    EXPECT_TRUE(root->PrintSection(QStringLiteral("Dobra\tTypeS=0\r\nPodminka=1 + 1 = 2\r\n")));
}

TEST_F(HostileCondition, TheMessageShowsTheStartOfALongConditionNotAllOfIt)
{
    // A whole megabyte on one line, and an unknown name just within what a
    // condition may hold: the author learns which condition and why, in a
    // message one can read.
    const QString conditions[] = {
        QStringLiteral("Pocet > 1 and ") + QString(1 << 20, u'x'),
        QStringLiteral("Neznamy") + QString(60000, u'y') + QStringLiteral(" > 0"),
    };
    for (const QString &condition : conditions) {
        source->Messages.clear();
        source->ResetMessages();
        const QString section = QStringLiteral("Dlouha\tTypeS=0\r\nPodminka=") + condition + QStringLiteral("\r\n");
        EXPECT_FALSE(root->PrintSection(section));
        ASSERT_EQ(source->Messages.size(), 1);
        const QString &message = source->Messages.first();
        EXPECT_LT(message.size(), 1000) << message.left(300).toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sekce: Dlouha\r\nPodmínka: ") + condition.left(100)))
            << message.left(300).toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\r\nChyba: "))) << message.left(300).toStdString();
    }
}

} // namespace
