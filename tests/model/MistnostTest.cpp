/*
 * Exercises a room (tMistnost) inside a fake project: its derived report fields, its printed table
 * row, the inputs of its calculation, copying, openings and its link to a compartment (tUsek). The
 * fixture builds one room and one compartment over a shared tDataFile, so a value written through
 * one object can be read by another, and several tests open a second room under the same GUID to
 * check what was really stored. Openings also travel through the project's otvory list, which a
 * shown room uses instead of its own. The calculation refuses to run until the room has been given
 * a compartment.
 */
#include "ModelFakes.h"

#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "RichDocument.h"

#include <gtest/gtest.h>

namespace {

// The order of the members matters. They are destroyed from the last to the first, so the room and
// the compartment go while the project, the data file and the installed binder still exist.
struct Rooms : ::testing::Test
{
    void SetUp() override
    {
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(&f);
        usek.reset(NewPol<tUsek>(QStringLiteral("Úsek"), project.get()));
        room.reset(NewPol<tMistnost>(QStringLiteral("Sklad"), project.get()));
    }

    // A persons entry: name, persons, area, area per person, projected
    // persons, coefficient, mode and the table row.
    static QString osoba(const QString &row)
    {
        // Seven fixed fields come first, each closed by a backslash, and the table row is the
        // eighth. The row may hold the control characters 1 and 2 as column marks, so it is masked
        // before it joins the text.
        return QStringLiteral("Kanceláře\\5\\50\\10\\0\\1\\0\\") + MaskControlChars(row);
    }

    FakeBinder binder;
    tDataFile f;
    std::unique_ptr<FakeProject> project;
    std::unique_ptr<tUsek> usek;
    std::unique_ptr<tMistnost> room;
};

} // namespace

TEST_F(Rooms, PersonsComputedForReports)
{
    // The value is the total less the limited and the immobile persons: 10 - 2 - 1 = 7. An empty
    // format gives the plain number, while "%3d" pads 10 to three places.
    const struct
    {
        int celkem, omezene, nepohyblive;
        const char *format;
        QString expected;
    } cases[] = {
        {10, 2, 1, "", QStringLiteral("7")},
        {10, 0, 0, "%3d", QStringLiteral(" 10")},
        {0, 0, 0, "", QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        room->WriteInteger(QStringLiteral("PocetOsob"), c.celkem);
        room->WriteInteger(QStringLiteral("PocetOsobO"), c.omezene);
        room->WriteInteger(QStringLiteral("PocetOsobN"), c.nepohyblive);
        EXPECT_EQ(room->ReadStr(QStringLiteral("pocetosobp"), QString::fromLatin1(c.format)), c.expected);
    }

    // Each entry contributes the part of its table row before the first character 1, so "3.1",
    // mark, "kanceláře" gives "3.1". An entry with an empty row gives "konst.", an empty list
    // gives "-", and the parts are joined in the order of the entries.
    const struct
    {
        QStringList entries;
        QString expected;
    } tables[] = {
        {{}, QStringLiteral("-")},
        {{osoba(QString())}, QStringLiteral("konst.")},
        {{osoba(QStringLiteral("3.1") + QChar(1) + QStringLiteral("kanceláře") + QChar(2)),
          osoba(QString()), osoba(QStringLiteral("7.2") + QChar(1) + QStringLiteral("sklady"))},
         QStringLiteral("3.1, konst., 7.2")},
    };
    for (const auto &t : tables) {
        room->WriteStr(QStringLiteral("Osoby"), CommaTextOf(t.entries), true);
        EXPECT_EQ(room->ReadStr(QStringLiteral("PolTabOsob"), QString()), t.expected);
        // The format wraps the finished text, not each entry, so even the empty list comes out as
        // "(-)".
        EXPECT_EQ(room->ReadStr(QStringLiteral("PolTabOsob"), QStringLiteral("(%s)")), u'(' + t.expected + u')');
    }
    EXPECT_TRUE(room->ReadStr(QStringLiteral("Nic"), QString()).isEmpty());
}

TEST_F(Rooms, PersonsTableRow)
{
    room->WriteInteger(QStringLiteral("PocetOsob"), 10);
    room->WriteInteger(QStringLiteral("PocetOsobO"), 2);
    room->WriteInteger(QStringLiteral("PocetOsobN"), 1);
    RichDocument doc;
    tTisk tisk(&doc);
    tisk.BeginDoc();
    room->PrintHeadTabOsob(&tisk);
    room->PrintTabOsob(&tisk);
    tisk.CloseTable();
    EXPECT_EQ(tisk.Markup().first(), QStringLiteral("^1Tabulka osob v místnostech:"));
    // After the name come the remaining persons (10 - 2 - 1 = 7), the limited, the immobile and
    // the total. The last column is "-" because no persons entry was written.
    EXPECT_TRUE(tisk.Markup().contains(QStringLiteral("^3Sklad\t7\t2\t1\t10\t-")));
}

TEST_F(Rooms, CalculationReadsInputsAndRefusesZeros)
{
    // The fields hs and schodiste are compared only in rows that expect no error, so their values
    // in the other rows have no effect.
    struct Case
    {
        bool inUsek;
        QMap<QString, QString> inputs;
        QString error;
        double hs;
        bool schodiste;
    };
    const QMap<QString, QString> ok = {{"PlochaM", "20"}, {"VyskaM", "3"}, {"PNM", "15"}};
    // Starts from a copy of the valid inputs and overrides or adds the given ones, so that each
    // row differs from a working room only in what it tests.
    auto with = [&](std::initializer_list<std::pair<QString, QString>> more) {
        QMap<QString, QString> m = ok;
        for (const auto &[k, v] : more)
            m[k] = v;
        return m;
    };
    // A zero and an empty input are both refused as zero, but a negative area of -5 passes,
    // because the check is for zero and not for sign. The staircase flag alone does not make the
    // room a staircase; it takes effect only together with OtvorM.
    const Case cases[] = {
        {false, ok, QStringLiteral("Místnost \"Sklad\" není v žádném úseku! !"), 0, false},
        {true, ok, QString(), 3, false},
        {true, with({{"PlochaM", "0"}}), QStringLiteral("\"Plocha místnosti\" je rovno 0,00 !"), 3, false},
        {true, with({{"VyskaM", ""}}), QStringLiteral("\"Výška místnosti\" je rovno 0,00 !"), 0, false},
        {true, with({{"PNM", "0"}}), QStringLiteral("\"pn\" je rovno 0,00 !"), 3, false},
        {true, with({{"PlochaM", "-5"}}), QString(), 3, false},
        {true, with({{"Schodiste", "1"}}), QString(), 3, false},
        {true, with({{"Schodiste", "1"}, {"OtvorM", "2"}}), QString(), 3, true},
    };
    for (const Case &c : cases) {
        // The room object is reused, so the inputs of the previous row must go first. Otherwise
        // the staircase flag, for example, would carry over into later rows.
        f.DeleteSection(room->Section());
        room->SetUsek(c.inUsek ? usek.get() : nullptr);
        for (auto it = c.inputs.begin(); it != c.inputs.end(); ++it)
            room->WriteStr(it.key(), it.value());
        QString error;
        try {
            room->Vypocet();
        } catch (const EAbort &e) {
            // Only EAbort counts as a refused calculation; an exception not derived from it would
            // escape and fail the test.
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
        if (c.error.isEmpty()) {
            EXPECT_DOUBLE_EQ(room->Riziko.Hs, c.hs);
            EXPECT_EQ(room->Riziko.JeSchodiste, c.schodiste);
        }
    }
}

TEST_F(Rooms, HeightOfTheCompartmentWhenItSaysSo)
{
    room->SetUsek(usek.get());
    // The first element names std::pair so that the type of the list can be deduced; the bare
    // braces after it are converted to that type. The values use a decimal comma, as the stored
    // texts do.
    for (const auto &[k, v] : {std::pair{"PlochaM", "20"}, {"VyskaM", "3"}, {"PNM", "15"}, {"StalePsM", "2"},
                                {"DodatkovePsM", "1,5"}, {"SOtvory", "0"}, {"So", "4"}, {"Ho", "2"}})
        room->WriteStr(QString::fromUtf8(k), QString::fromUtf8(v));
    // With zHsu set, the compartment's 6,5 m replaces the room's own height of 3 m. The load ps is
    // the sum of both inputs, 2 + 1,5 = 3,5.
    usek->WriteFloat(QStringLiteral("HSu"), 6.5);
    usek->WriteBool(QStringLiteral("zHsu"), true);
    room->Vypocet();
    EXPECT_DOUBLE_EQ(room->Riziko.Hs, 6.5);
    EXPECT_DOUBLE_EQ(room->Riziko.ps, 3.5);
    EXPECT_DOUBLE_EQ(room->Riziko.So, 0) << "wall openings count only when the room has them";
    // Both switches are turned round and the same room is calculated again, which shows that the
    // second run drops the compartment's height and picks up the openings that were stored all
    // along.
    room->WriteBool(QStringLiteral("SOtvory"), true);
    usek->WriteBool(QStringLiteral("zHsu"), false);
    room->Vypocet();
    EXPECT_DOUBLE_EQ(room->Riziko.Hs, 3);
    EXPECT_DOUBLE_EQ(room->Riziko.So, 4);
    EXPECT_DOUBLE_EQ(room->Riziko.Ho, 2);
}

TEST_F(Rooms, CopyCarriesANewIdentity)
{
    room->Write();
    // The target already holds a compartment that lists the room, in lower case on purpose. CopyTo
    // has to renew that reference as well as append the room's section.
    QStringList S = {QStringLiteral("[\\Úsek\\x\\]"), QStringLiteral("Místnosti=") + room->GUID().toLower()};
    room->CopyTo(S);
    const QString text = S.join(u'\n');
    EXPECT_FALSE(text.contains(room->GUID(), Qt::CaseInsensitive));
    EXPECT_TRUE(S[2].startsWith(QStringLiteral("[\\Místnost\\{")));
    // "Místnosti=" is 10 characters long and "[\Místnost\" is 11; a GUID with its braces takes 38.
    // The reference in the list and the new section header must carry the same new identity, apart
    // from letter case.
    EXPECT_EQ(S[1].mid(10).toUpper(), S[2].mid(11, 38));
}

TEST_F(Rooms, OpeningsTravelThroughTheWindowsList)
{
    // The room must be shown before it is written, since Write then takes the openings from the
    // project's list, which is filled only afterwards.
    room->Show();
    project->otvory = {tOtvor(QStringLiteral("okno\\1,50\\1,20\\2\\1,25\\0")), tOtvor(QStringLiteral("vrata\\1000,00\\4,00\\1\\250,00\\0"))};
    tOtvor imported;
    // This opening has neither a name nor an area. Its name "kruh 2,00", checked below, is made
    // from the type and the height.
    imported.Import({{"Typ", "Kruh"}, {"Vyska", "2"}, {"Sirka", "0"}, {"Plocha", "0"}, {"Pocet", "1"}});
    project->otvory << imported;
    room->Write();
    EXPECT_EQ(f.DataType(room->Section(), QStringLiteral("Otvory")), dtCommaString);

    // Emptying the shared list proves that the second room gets its three openings from the file.
    // Its Read then puts them back into the shared list.
    project->otvory.clear();
    std::unique_ptr<tMistnost> again(NewPol<tMistnost>(room->GUID(), project.get()));
    ASSERT_EQ(again->Otvory.size(), 3);
    EXPECT_EQ(again->Otvory[1].nPlocha, 1000.0);
    EXPECT_EQ(again->Otvory[2].nNazev, QStringLiteral("kruh 2,00")) << "an imported opening is not lost";
    again->Read();
    EXPECT_EQ(project->otvory.size(), 3);

    // A room written while another is shown keeps its own openings.
    project->otvory.clear();
    // With Active off, Write must ignore the shared list. It is empty here, so taking it would
    // wipe the stored openings, which the third room would reveal.
    again->Active = false;
    again->Write();
    std::unique_ptr<tMistnost> third(NewPol<tMistnost>(room->GUID(), project.get()));
    EXPECT_EQ(third->Otvory.size(), 3);
}

TEST_F(Rooms, RepresentativeMarkAndCompartmentName)
{
    // A room without the mark is bold and struck out; setting the mark leaves only bold.
    EXPECT_EQ(room->StylZastupce(), fsBold | fsStrikeOut);
    room->SetZastupce(true);
    EXPECT_EQ(f.ReadString(room->Section(), QStringLiteral("Zástupce")), QStringLiteral("1"));
    EXPECT_EQ(room->StylZastupce(), int(fsBold));
    // The second object under the same GUID sees the mark, so it was stored in the file and not
    // only kept in the first object.
    std::unique_ptr<tMistnost> again(NewPol<tMistnost>(room->GUID(), project.get()));
    EXPECT_TRUE(again->JeZastupce());
    again->NulujZastupce();
    EXPECT_FALSE(again->JeZastupce());

    // Joining a compartment also stores its name in the room's own section, and releasing the room
    // empties that entry again.
    usek->ApendMistnost(room.get());
    EXPECT_EQ(f.ReadString(room->Section(), QStringLiteral("NazevUseku")), QStringLiteral("Úsek"));
    // The surrounding spaces are trimmed, and the compartment's list must show the new name
    // without the room being added again.
    room->Rename(QStringLiteral("  Archiv "));
    EXPECT_EQ(usek->MojeMistnosti().first().text, QStringLiteral("Archiv"));
    usek->ReleaseMistnost(room.get());
    EXPECT_EQ(room->Usek(), nullptr);
    EXPECT_TRUE(f.ReadString(room->Section(), QStringLiteral("NazevUseku")).isEmpty());
    // The released room was the only one, so index 0 is already out of range and throws instead of
    // returning null.
    EXPECT_THROW(usek->rMistnostI(0), Exception);
}
