/*
 * Tests the risk calculation of a tMistnost02 room, its selection as a candidate and its printed
 * table of contents. The fixture writes a small project into a tDataFile, lets fake project lists
 * read it, and keeps a pointer to the single room. Calculation tests change the stored inputs with
 * zadej and run Vypocet, which takes them from the data file again. The candidate test sets the
 * Riziko results directly instead.
 */
#include "ModelFakes.h"
#include "QtPrinters.h"

#include "CommaText.h"
#include "Common.h"
#include "csn0802/Objekty02.h"
#include "RichDocument.h"

#include <gtest/gtest.h>

namespace {

// One compartment after ČSN 73 0802 with the room "Sklad" in a project of
// version 1.
class Mistnost02 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), QStringLiteral("Sklad"));
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Hala"));
        f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Name"), QStringLiteral("Hala"));
        f.WriteInteger(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Norma"), 2);
        // The compartment refers to the room by name. This is the link behind the Usek02 check at
        // the end of SetUp.
        f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Místnosti"), QStringLiteral("Sklad"));
        f.WriteString(kSklad, QStringLiteral("Name"), QStringLiteral("Sklad"));
        zadej(40, 30, 1.0, 0, 0.9);
        f.WriteFloat(kSklad, QStringLiteral("VyskaM"), 3);

        project = std::make_unique<FakeProject>(&f);
        // The factories have to be in place before Read, which uses them to create the rooms and
        // compartments. They also decide the concrete type of these objects.
        project->Mistnosti()->NewPol = [this](const QString &n) -> tPol * {
            return NewPol<tMistnost02>(n, project.get());
        };
        project->Useky()->NewPol = [this](const QString &n) -> tPol * {
            return NewPol<tUsek02>(n, project.get());
        };
        project->Mistnosti()->Read();
        project->Useky()->Read();
        // The unchecked cast holds only because the factory above makes tMistnost02 objects.
        m = static_cast<tMistnost02 *>(project->Mistnosti()->rMistnost(0));
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->Usek02(), nullptr);
    }

    // Changes stored inputs only. Riziko keeps its old values until Vypocet runs again.
    void zadej(double S, double pn, double an, double ps, double as)
    {
        f.WriteFloat(kSklad, QStringLiteral("PlochaM"), S);
        f.WriteFloat(kSklad, QStringLiteral("PNM"), pn);
        f.WriteFloat(kSklad, QStringLiteral("ANM"), an);
        f.WriteFloat(kSklad, QStringLiteral("StalePsM"), ps);
        f.WriteFloat(kSklad, QStringLiteral("DodatkoveAsM"), as);
    }

    const QString kSklad = QStringLiteral("\\Místnost\\Sklad\\");
    FakePrompt prompt;
    tDataFile f;
    // Declared after f and therefore destroyed before it, because the project was given a pointer
    // to f.
    std::unique_ptr<FakeProject> project;
    // Points to the room held in the project's list. The fixture does not delete it.
    tMistnost02 *m = nullptr;
};

// Turns a refused calculation into its message, so a test can compare text: an empty string means
// success. Exceptions other than EAbort pass through and fail the test.
QString vypocet(tMistnost02 *m)
{
    try {
        m->Vypocet();
        return QString();
    } catch (const EAbort &e) {
        return e.message();
    }
}

} // namespace

TEST_F(Mistnost02, RandomAndPermanentLoadsMixIntoPAndA)
{
    // p is pn + ps, and a is the mean of an and as weighted by the loads. For 30 at 1.2 and 10 at
    // 0.6 that is 42 / 40 = 1.05. In the last row the sum is 0, so a must come out as 0 and not as
    // a division by zero.
    const struct
    {
        double pn, an, ps, as;
        double p, a;
    } cases[] = {
        {30, 1.0, 0, 0.9, 30, 1.0},
        {30, 1.2, 10, 0.6, 40, (30 * 1.2 + 0.6 * 10) / 40.0},
        {20, 0.8, 20, 1.0, 40, 0.9},
        // Loads that cancel each other leave a room without load.
        {10, 1.0, -10, 0.9, 0, 0},
    };
    for (const auto &t : cases) {
        zadej(40, t.pn, t.an, t.ps, t.as);
        ASSERT_EQ(vypocet(m), QString()) << t.pn << " " << t.ps;
        EXPECT_DOUBLE_EQ(m->Riziko.p, t.p);
        EXPECT_DOUBLE_EQ(m->Riziko.a, t.a);
        EXPECT_DOUBLE_EQ(m->Riziko.pa, t.a * t.p);
        EXPECT_DOUBLE_EQ(m->Riziko.a_s, t.as);
    }
}

TEST_F(Mistnost02, CoefficientsOutsideTheirRangeAreRefused)
{
    // Both limits of an are inclusive: 0.2 and 1.5 pass, 0.19 and 1.51 do not. For as only exactly
    // zero is refused, even though ps is 0 in these rows, and -0.5 passes.
    const struct
    {
        double pn, an, as;
        QString error;
    } cases[] = {
        {30, 0.2, 0.9, QString()},
        {30, 1.5, 0.9, QString()},
        {30, 0.19, 0.9, QStringLiteral("\"an\" je mimo rozsah (0,20 až 1,50) !")},
        {30, 1.51, 0.9, QStringLiteral("\"an\" je mimo rozsah (0,20 až 1,50) !")},
        {30, 1.0, 0, QStringLiteral("\"as\" je rovno 0,00 !")},
        {30, 1.0, -0.5, QString()},
        // The room of either family refuses a random load of zero first.
        {0, 0, 0, QStringLiteral("\"pn\" je rovno 0,00 !")},
    };
    for (const auto &t : cases) {
        zadej(40, t.pn, t.an, 0, t.as);
        EXPECT_EQ(vypocet(m), t.error) << t.pn << " " << t.an << " " << t.as;
    }
}

TEST_F(Mistnost02, ShortResultShowsTheLoadOrTheError)
{
    zadej(40, 30, 1.2, 10, 0.6);
    m->Vypocet();
    // a = (30 · 1.2 + 10 · 0.6) / 40 = 1.05 and pa = 1.05 · 40 = 42. An error text set later
    // replaces the whole line, including the room name.
    EXPECT_EQ(m->GetResult(), QStringLiteral("Sklad: p=40,00 a=1,05 pa=42,00"));
    m->SetErrorStr(QStringLiteral("Chyba místnosti"));
    EXPECT_EQ(m->GetResult(), QStringLiteral("Chyba místnosti"));
}

TEST_F(Mistnost02, CandidatesAreLargeRoomsWithHighLoad)
{
    tUsek *u = m->Usek();
    // JeVyssi needs S above 25 and p above 50, both strictly. JeKandidat also needs pa above 150
    // or above twice the compartment's pa. A compartment pa of 0 rules the room out, even with a
    // room pa of 160.
    const struct
    {
        double S, p, a, paUseku;
        bool vyssi, kandidat;
    } cases[] = {
        {25, 60, 160 / 60.0, 10, false, false},
        {25.1, 60, 160 / 60.0, 10, true, true},
        {25.1, 60, 160 / 60.0, 1000, true, true},
        {25.1, 60, 160 / 60.0, 0, true, false},
        {25.1, 50, 1.0, 10, false, false},
        {100, 100, 1.0, 40, true, true},   // pa 100 above twice 40
        {100, 100, 1.0, 50, true, false},  // pa 100 equals twice 50
        {100, 100, 1.5, 60, true, true},   // pa 150 above twice 60
        {100, 100, 1.5, 80, true, false},  // pa 150 neither above 150 nor above twice 80
        {100, 100, 1.51, 200, true, true}, // pa above 150
    };
    for (const auto &t : cases) {
        // Vypocet must not run in this loop, as it would overwrite the values set by hand.
        m->Riziko.S = t.S;
        m->Riziko.p = t.p;
        m->Riziko.pa = t.p * t.a;
        u->Riziko.pa = t.paUseku;
        EXPECT_EQ(m->JeVyssi(), t.vyssi) << t.S << " " << t.p;
        EXPECT_EQ(m->JeKandidat(), t.kandidat) << t.S << " " << t.p << " " << t.paUseku;
    }
    // A room outside any compartment is never a candidate.
    u->ReleaseMistnost(m);
    // The last row left values that made the room a candidate, so only the missing compartment can
    // give false here.
    EXPECT_FALSE(m->JeKandidat());
}

TEST_F(Mistnost02, ContentsTableListsEachItemOfTheRoom)
{
    // Only the text before character 1 reaches the table, "6.1 Sklady". The part between the two
    // control characters is not printed.
    const QString radek = MaskControlChars(QStringLiteral("6.1 Sklady") + QChar(1) + QStringLiteral("popis")
                                           + QChar(2));
    // With 0 in the second field the mass is taken as entered, 500 for "Papír". With 1 it is
    // worked out from the fifth and sixth fields: 10 · 0,5 · 150 = 750 for "Nafta". Zeros in those
    // two fields print as blank cells. In "Vadný" reading stops at "x", so the 2 after it is not
    // used.
    const QStringList obsahy = {
        QStringLiteral("Papír\\0\\500\\1\\0\\0\\0,7\\") + radek,
        QStringLiteral("Nafta\\1\\0\\1,2\\10\\0,5\\1,1\\"),
        // An unreadable number ends the item: the rest stays zero.
        QStringLiteral("Vadný\\0\\x\\2"),
    };
    f.WriteString(kSklad, QStringLiteral("PnAn"), CommaTextOf(obsahy), wsCommaSep);
    RichDocument doc;
    tTisk tisk(&doc);
    m->PrintHeadTabObsahu(&tisk);
    m->PrintTabObsahu(&tisk);
    tisk.CloseTable();
    const QStringList lines = tisk.Markup();

    EXPECT_TRUE(lines.contains(QStringLiteral("^1Tabulka obsahu místností:")));
    // The room name stands only in the first row. The rows of further items begin with an empty
    // cell.
    EXPECT_TRUE(lines.contains(QStringLiteral("^3Sklad\tPapír\t500,00\t1,00\t\t\t0,70\t6.1 Sklady")));
    EXPECT_TRUE(lines.contains(QStringLiteral("^3\tNafta\t750,00\t1,20\t10,00\t0,50\t1,10\t")));
    EXPECT_TRUE(lines.contains(QStringLiteral("^3\tVadný\t0,00\t0,00\t\t\t0,00\t")));
}

TEST_F(Mistnost02, RoomWithoutContentsPrintsNoRows)
{
    RichDocument doc;
    tTisk tisk(&doc);
    m->PrintTabObsahu(&tisk);
    // No head was printed, so empty markup shows that PrintTabObsahu adds nothing of its own for a
    // room without items.
    EXPECT_TRUE(tisk.Markup().isEmpty());
}
