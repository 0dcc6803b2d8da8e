/*
 * Calculates a fire compartment, prints it as markup and compares the text with golden files,
 * along with the results kept under their keys. The fixture fills a data file, builds a project on
 * it and looks up one compartment; a test then sets inputs, calls Vypocet and prints through a
 * mask. Data must be in the file before the project is built and read, and Vypocet comes before
 * the print. The mask is written later, to the same file, just before each print.
 */
#include "UsekFixture.h"

#include "Common.h"
#include "RichDocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// With VELODAN_UPDATE_FIXTURES set, the text is written to the golden file first and then read
// back, so the comparison is with itself. The ASSERT checks return from this helper only; the
// calling test goes on.
void expectGolden(const QStringList &lines, const QString &name)
{
    const QString path = testDataPath(QStringLiteral("model/usek/") + name);
    if (qEnvironmentVariableIsSet("VELODAN_UPDATE_FIXTURES")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    // A markup line may hold line breaks of its own: the text is compared.
    const QString golden = QString::fromUtf8(readFileBytes(path));
    ASSERT_FALSE(golden.isEmpty()) << "missing golden file " << name.toStdString();
    EXPECT_EQ(lines.join(u'\n') + u'\n', golden) << name.toStdString();
}

struct Protocol : ::testing::Test
{
    void SetUp() override
    {
        f = fixture(QStringLiteral("zmena-stavby.vdn"));
        // Written before the project is built and read. PHP.Rows 2 goes with the two rows PHP.0
        // and PHP.1.
        f.WriteBool(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("PocitatPHP"), true);
        f.WriteInteger(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("PHP.Rows"), 2);
        f.WriteString(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("PHP.0"), QStringLiteral("2,PG6,6,21A"));
        f.WriteString(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("PHP.1"), QStringLiteral("0,PG2,2,13A"));
        p = std::make_unique<UsekProject>(f);
        p->read();
        novy = p->usek(QStringLiteral("Novy"));
        ASSERT_NE(novy, nullptr);
    }

    // Clear drops the lines of an earlier print; without it a second call in one test would return
    // both.
    QStringList print(tUsek *u, int mask)
    {
        f.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), mask);
        tisk.Clear();
        u->Print(&tisk);
        return tisk.Markup();
    }

    QString result(const QString &keys) { return novy->ReadStr(ResultKey(keys), QString()); }

    tDataFile f;
    std::unique_ptr<UsekProject> p;
    // Looked up in p, so it must be looked up again whenever a test builds another project.
    TestUsek *novy = nullptr;
    RichDocument doc;
    // Points to doc, which is therefore declared first and destroyed last.
    tTisk tisk{&doc};
};

} // namespace

TEST_F(Protocol, FullProtocolWithResultLinesAndExtinguisherTable)
{
    const QString dlouhy = QStringLiteral("x").repeated(300);
    // A result line reads key|label=value. The others are edge cases: a double equals sign, no
    // bar, a mark for the extinguisher table and a value of 300 characters.
    novy->longResult = QStringLiteral("pvyp|Požární zatížení výpočtové pvyp=45,30 [kg/m2]\r\n"
                                      "SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=II (I)\r\n"
                                      "Dvoji|Součin p*S==9000\r\n"
                                      "Bez svislítka=hodnota\r\n"
                                      "<<TabPHP>>\r\n"
                                      "Dlouhy|Dlouhý text=")
                       + dlouhy;
    novy->WriteInteger(QStringLiteral("Skupina34"), 2);
    novy->Vypocet();
    EXPECT_EQ(novy->Skupina34(), 2);
    expectGolden(print(novy, 1 | 2 | 4 | 8 | 256), QStringLiteral("plny-protokol.golden"));
    // The stored value leaves out the unit: "45,30 [kg/m2]" is kept as 45,30.
    EXPECT_EQ(result(QStringLiteral("pvyp")), QStringLiteral("45,30"));
    EXPECT_EQ(result(QStringLiteral("SPB,SPBext")), QStringLiteral("II (I)"));
    // With "==" no value is kept, so the read falls back to its default.
    EXPECT_EQ(result(QStringLiteral("Dvoji")), QString());
    EXPECT_EQ(result(QStringLiteral("Dlouhy")), dlouhy);
    EXPECT_EQ(result(QStringLiteral("RIZIKO")), QStringLiteral("1"));
    EXPECT_EQ(result(QStringLiteral("MISTNOSTI")), QStringLiteral("1"));
    EXPECT_EQ(result(QStringLiteral("CESTY")), QStringLiteral("1"));
    EXPECT_EQ(result(QStringLiteral("ODSTUPY")), QStringLiteral("0"));
}

TEST_F(Protocol, MaskSelectsTheParts)
{
    novy->WriteInteger(QStringLiteral("Skupina34"), 2);
    novy->Vypocet();
    expectGolden(print(novy, 2), QStringLiteral("jen-cesty.golden"));
    // These bits print no part, yet the list still holds one empty line.
    EXPECT_EQ(print(novy, 16 | 256), QStringList({QString()}));
    EXPECT_EQ(result(QStringLiteral("RIZIKO")), QStringLiteral("0"));
}

TEST_F(Protocol, PartlyProtectedRoutesFormASecondTable)
{
    f.WriteString(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("Cesty"), QStringLiteral("VarA,VarB,VarC"));
    f.WriteString(QStringLiteral("\\Varianta cesty\\Novy\\VarB\\"), QStringLiteral("TypCesty"), QStringLiteral("2"));
    f.WriteString(QStringLiteral("\\Varianta cesty\\Novy\\VarC\\"), QStringLiteral("Netisknout"), QStringLiteral("1"));
    // The old project goes first; assignment alone would build the second one while the first
    // still existed on the same file.
    p.reset();
    p = std::make_unique<UsekProject>(f);
    p->read();
    novy = p->usek(QStringLiteral("Novy"));
    novy->WriteInteger(QStringLiteral("Skupina34"), 2);
    novy->Vypocet();
    expectGolden(print(novy, 2), QStringLiteral("castecne-chranene.golden"));
}

TEST_F(Protocol, GroupOneChangeOfBuildingPrintsTheComparison)
{
    for (int norma : {342, 344}) {
        // Starting from the fixture file again drops the previous round's Norma and what SetUp
        // added.
        f = fixture(QStringLiteral("zmena-stavby.vdn"));
        for (const char *u : {"\\Úsek\\Novy\\", "\\Úsek\\Puvodni\\"})
            f.WriteInteger(QString::fromUtf8(u), QStringLiteral("Norma"), norma);
        p = std::make_unique<UsekProject>(f);
        p->read();
        novy = p->usek(QStringLiteral("Novy"));
        novy->Vypocet();
        // Skupina34 is not written in this test, so the 1 comes from the calculation.
        ASSERT_EQ(novy->Skupina34(), 1) << novy->ErrorStr().toStdString();
        expectGolden(print(novy, 1), QStringLiteral("skupina-I-%1.golden").arg(norma));
        EXPECT_EQ(result(QStringLiteral("Skupina34")), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(novy->ReadFloat(ResultKey(QStringLiteral("rozdilP"))), 15);
        // The previous state is not printed by itself.
        EXPECT_TRUE(print(p->usek(QStringLiteral("Puvodni")), 1).isEmpty());
    }
}

TEST_F(Protocol, EveryLineOfATwoLineErrorPrintsAsAnError)
{
    // The model's two-line errors break with CR LF.
    novy->longResult = tPol::ErrorStrToPrint(
        QStringLiteral("Nedostatečný počet hasicích jednotek (2 < 5)\r\nChybí 3 jednotek!"));
    novy->WriteInteger(QStringLiteral("Skupina34"), 2);
    novy->Vypocet();
    const QStringList protokol = print(novy, 1);
    // Returns an empty string if no line matches; the check then fails and shows the whole
    // protocol.
    const auto radek = [&protokol](const QString &text) {
        for (const QString &l : protokol)
            if (l.contains(text))
                return l;
        return QString();
    };
    EXPECT_TRUE(radek(QStringLiteral("Nedostatečný počet")).contains(QStringLiteral("^E! ! ! ! !  Nedostatečný počet")))
        << protokol.join(u'\n').toStdString();
    EXPECT_TRUE(radek(QStringLiteral("Chybí 3 jednotek!")).contains(QStringLiteral("^E! ! ! ! !  Chybí 3 jednotek!")))
        << protokol.join(u'\n').toStdString();
    // A leftover CR, or an error mark with no text after it, would mean that CR LF was split
    // wrongly.
    for (const QString &l : protokol)
        EXPECT_FALSE(l.contains(u'\r') || l.trimmed().endsWith(QStringLiteral("! ! ! ! !"))) << l.toStdString();
}
