/*
 * Checks the calculations that supplement a compartment's main one: the fire water supply, the
 * portable extinguishers and the comparison of a changed building with its previous state. The
 * fixture loads a project file, reads it into a model and hands the tests two of its compartments,
 * the new and the previous one. A test writes inputs as stored keys or members, runs a
 * calculation, then compares stored results, report lines and error texts. Inputs have to be in
 * place before the calculation runs. Tests that loop over cases either load the project afresh for
 * a case or overwrite what the preceding case left behind.
 */
#include "TablesFixture.h"
#include "UsekFixture.h"

#include "Common.h"
#include "RichDocument.h"
#include "markup/Tisk.h"
#include "tables/TabulkaPHP.h"

#include <gtest/gtest.h>

namespace {

// The project is declared after the data file it is built from, so it is destroyed first. The two
// compartment pointers come from the project and have to be fetched again whenever it is replaced.
struct Supplements : ShippedTables
{
    // Besides gtest, several tests call this at the start of a loop pass. It reloads the file,
    // rebuilds the project and refetches both compartments, so keys written by an earlier case are
    // gone. A pointer taken before such a call must not be used after it.
    void SetUp() override
    {
        f = fixture(QStringLiteral("zmena-stavby.vdn"));
        p = std::make_unique<UsekProject>(f);
        p->read();
        novy = p->usek(QStringLiteral("Novy"));
        puvodni = p->usek(QStringLiteral("Puvodni"));
        ASSERT_NE(novy, nullptr);
        ASSERT_NE(puvodni, nullptr);
    }

    // The message of the extinguisher check; empty when it passes.
    // What the check finds lacking, left as a warning beside the results:
    // the check never stops the calculation (an exception fails the test).
    QString phpError()
    {
        // Messages are cleared first so that the returned text belongs to this run and not to an
        // earlier case on the same compartment.
        novy->ErrorStrEx.clear();
        novy->VypocetPHP();
        return novy->ErrorStrEx;
    }

    // Stores the row count under PHP.Rows and row i under PHP.i, counting from 0. A row holds the
    // number of pieces, the type, the units of one piece and the capability, so "2,PG6,6,21A" is
    // two pieces of six units. Rows of a longer earlier list are not deleted, they merely fall
    // outside the new count.
    void setRows(const QStringList &rows)
    {
        novy->WriteInteger(QStringLiteral("PHP.Rows"), int(rows.size()));
        for (int i = 0; i < rows.size(); ++i)
            novy->WriteStr(QStringLiteral("PHP.%1").arg(i), rows.at(i));
    }

    // Walks down by position: first route entry, its first item, then that item's first section.
    // The fixture's first item must be a tVarianta, since qobject_cast gives null for another
    // type.
    tPol *newSection()
    {
        auto *route = qobject_cast<tVarianta *>(novy->rVarCesty(0)->Polozky->rPol(0));
        return route->Polozky->rPol(0);
    }

    tDataFile f;
    std::unique_ptr<UsekProject> p;
    TestUsek *novy = nullptr;
    TestUsek *puvodni = nullptr;
};

} // namespace

// --- fire water --------------------------------------------------------------------------------

TEST_F(Supplements, WaterSupplyClass)
{
    // Several rows sit beside a limit. Production space of 1500 m2 gives class 3 and 1600 m2 gives
    // 4. A load of 121 on 2501 m2 gives 5, while 120 on the larger 3000 m2 stays at 4, so the load
    // decides there and not the area. The filling station stays at 2 despite 5000 m2 and a load of
    // 200.
    const struct
    {
        const char *what;
        bool nevyrobni, vyrobni, technologie, rodDum, cerpStanice;
        double S, p;
        int trida;
    } cases[] = {
        {"family house of 150 m2", false, false, false, true, false, 150, 40, 1},
        {"family house of 250 m2 counts as non-production", false, false, false, true, false, 250, 40, 2},
        {"filling station", false, false, false, false, true, 5000, 200, 2},
        {"high load on a large area", true, false, false, false, false, 2501, 121, 5},
        {"non-production 3000 m2", true, false, false, false, false, 3000, 120, 4},
        {"production 1600 m2", false, true, false, false, false, 1600, 100, 4},
        {"production 1500 m2", false, true, false, false, false, 1500, 100, 3},
        {"technology 100 m2", false, false, true, false, false, 100, 100, 3},
        {"non-production 120 m2", true, false, false, false, false, 120, 50, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(novy->GetVV(c.nevyrobni, c.vyrobni, c.technologie, c.rodDum, c.cerpStanice, c.S, c.p), c.trida)
            << c.what;
        // The stored flag is expected to be true for every row, including those whose rodDum
        // argument is false, so it is not a copy of that argument.
        EXPECT_TRUE(novy->ReadBool(ResultKey(QStringLiteral("RodDumVoda")))) << c.what;
    }
    // An area of 0 is refused with an EAbort, and its message speaks of an exceeded maximum area.
    // FAIL is reached when GetVV returns normally; an exception of another type passes this
    // handler and gtest reports it as a failure.
    try {
        novy->GetVV(true, false, false, false, false, 0, 50);
        FAIL() << "no error";
    } catch (const EAbort &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Překročena maximální plocha PU dle ČSN 73 0873!"));
    }
}

TEST_F(Supplements, WaterLinesCapTheLoadAndExplainWhyNoWaterIsNeeded)
{
    // The load is capped at 150 before it is multiplied by the area. In the first row 200 becomes
    // 150 and 150 * 60 = 9000, which brings the ProcNeniVoda line; uncapped it would be 12000. The
    // second row gives 100 * 60 = 6000, below 9000, and brings the line citing čl.4.4 b1 with the
    // product in it. The third needs internal points and prints 150 * 1000 = 150000.
    const struct
    {
        const char *what;
        double p, S;
        bool vnitrni;
        // This must equal a whole line, because QStringList::contains compares complete strings.
        // The absent text below goes through filter and so matches any part of a line.
        QString expected;
        QString absent;
    } cases[] = {
        {"capped load reaches 9000", 200, 60, false,
         QStringLiteral("ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit, protože…"),
         QStringLiteral("čl.4.4 b1")},
        {"below 9000", 100, 60, false,
         QStringLiteral("vodaPxS|  Od zařízení pro zásobování požární vodou lze upustit, viz.čl.4.4 b1 ČSN 73 0873 "
                        "(p*S==%1).").arg(Format(QStringLiteral("%n"), {6000.0})),
         QStringLiteral("ProcNeniVoda")},
        {"internal points required", 150, 1000, true,
         QStringLiteral("vodaPxS|^B  Nutné vnitřní odběrné místo (p*S==%1)!^B").arg(Format(QStringLiteral("%n"), {150000.0})), QStringLiteral("ProcNeniVoda")},
    };
    for (const auto &c : cases) {
        // This text is expected at the tail of the ProcNeniVoda line of the first row, straight
        // after "lze upustit".
        novy->VysvetliProcNeniVoda = QStringLiteral(", protože…");
        QStringList lines;
        novy->DodejVodu(c.p, c.S, 2.5, c.vnitrni, c.vnitrni, 2, lines, QString());
        EXPECT_TRUE(lines.contains(c.expected)) << c.what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.filter(c.absent).isEmpty()) << c.what;
        // The capped load is what gets stored: 200 is read back as 150, while 100 and 150 come
        // back unchanged.
        EXPECT_DOUBLE_EQ(novy->ReadFloat(ResultKey(QStringLiteral("vodaP"))), qMin(c.p, 150.0)) << c.what;
        EXPECT_EQ(novy->ReadStr(ResultKey(QStringLiteral("VnitrniVodaStr")), QString()),
                  c.vnitrni ? QStringLiteral("vyžadováno") : QStringLiteral("není vyžadováno"))
            << c.what;
    }
    // Read after the loop, so it shows the state left by the last row, the one that requires
    // internal points. Reordering the rows would change what is tested here.
    EXPECT_EQ(novy->ReadStr(ResultKey(QStringLiteral("ZdolavaniPozaru")), QString()),
              QStringLiteral("Nutná analýza zdolávání požáru! Potrubí vnitřního hydrantu musí být z nehořlavého materiálu!"));
}

// The prefix "sz" has to appear both in the report lines and in the keys of the stored results, so
// that results of different prefixes can stand side by side in one compartment.
TEST_F(Supplements, WaterLinesOfAPrefixAndTheExtinguisherMarker)
{
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 5);
    novy->WriteStr(QStringLiteral("TypPozaruPHP.Text"), QStringLiteral("Bytový dům"));
    novy->PocetHJ = 4;
    novy->ZadanHJ = 6;
    novy->SetPisPHJ(true);
    QStringList lines;
    novy->DodejVodu(50, 100, 2.2, false, false, 1, lines, QStringLiteral("sz"));
    // The first six lines are compared as a list, so their order counts as well as their text. The
    // exact 2.2 pieces are rounded up to 3, and the unrounded figure is printed beside it with a
    // decimal comma.
    EXPECT_EQ(lines.mid(0, 6), QStringList({QStringLiteral("\\/\\/VODA,-vodaz,-vodak"),
                                             QStringLiteral("^1^KPožadavky na zásobování požární vodou a na počet PHP^N"),
                                             QStringLiteral("szPocetHP,szPocetHPx|Počet PHP=3 (přesně 2,20)"),
                                             QStringLiteral("szPocetHJ|Počet hasicích jednotek=4"),
                                             QStringLiteral("szZadanHJ|Zadáno hasicích jednotek=6"),
                                             QStringLiteral("szTypPozaruPHPtxt|Typ stavby=Bytový dům")}));
    // The marker has to follow directly after the type line. It is compared without the prefix,
    // unlike the keys around it.
    EXPECT_EQ(lines.at(6), QStringLiteral("<<TabPHP>>"));
    EXPECT_EQ(novy->ReadInteger(ResultKey(QStringLiteral("szPocetHP"))), 3);
    EXPECT_DOUBLE_EQ(novy->ReadFloat(ResultKey(QStringLiteral("szvodaPxS"))), 5000);
}

// The name of the type the extinguishers are counted for: the one stored
// beside its index, or, where the file holds the index alone, the name the
// compartment's window gives that index (and stores when it saves).
TEST_F(Supplements, TheExtinguisherTypeIsNamedAlsoWithoutItsStoredName)
{
    // Indexes 0 to 2 are printed with the label for a fire class, 3 to 7 with the label for a kind
    // of building. Index 8 has no name, so its line ends at the equals sign.
    const struct
    {
        int typ;
        const char *ulozeno; // null: no name stored
        const char *radek;
    } cases[] = {
        {0, nullptr, "TypPozaruPHPtxt|Třída požáru=A"},
        {2, nullptr, "TypPozaruPHPtxt|Třída požáru=A+B"},
        {3, nullptr, "TypPozaruPHPtxt|Typ stavby=Prodejní stánek"},
        {7, nullptr, "TypPozaruPHPtxt|Typ stavby=Garáže"},
        {1, "B", "TypPozaruPHPtxt|Třída požáru=B"},
        {4, "Rodinný dům (RD)", "TypPozaruPHPtxt|Typ stavby=Rodinný dům (RD)"},
        {8, nullptr, "TypPozaruPHPtxt|Typ stavby="},
    };
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radek);
        novy->WriteInteger(QStringLiteral("TypPozaruPHP"), c.typ);
        // The compartment is shared by all passes here, so a name stored by an earlier row must be
        // removed. Without the deletion the last row, index 8, would still find the family house
        // name written by the row before it.
        if (c.ulozeno)
            novy->WriteStr(QStringLiteral("TypPozaruPHP.text"), QString::fromUtf8(c.ulozeno));
        else
            novy->DeleteValue(QStringLiteral("TypPozaruPHP.text"));
        QStringList lines;
        novy->DodejVodu(50, 100, 2.2, false, false, 1, lines, QString());
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.radek))) << lines.join(u'\n').toStdString();
        // The name is also stored on its own, without the label. section takes everything after
        // the first equals sign, which is "B" for the row of class B and an empty string for index
        // 8.
        EXPECT_EQ(novy->ReadStr(ResultKey(QStringLiteral("TypPozaruPHPtxt")), QString()),
                  QString::fromUtf8(c.radek).section(u'=', 1));
    }
}

// --- extinguishers --------------------------------------------------------------------------------

TEST_F(Supplements, ExtinguisherChecksOfEveryChoice)
{
    // Fire classes compare units: 2 * 6 + 1 * 5 = 17 against 18, and the rows with 0 or x pieces
    // add nothing. Kinds of building look at pieces and capabilities instead. In the flats with
    // 450 m2 the switch room uses up the 21A piece, leaving two of the three pieces needed. For 31
    // garage places on 2 floors five pieces leave one missing and six are enough.
    const struct
    {
        const char *what;
        int typ;
        QStringList rows;
        QList<QPair<QString, QString>> values;
        QString error;
    } cases[] = {
        {"fire classes, units short", 0, {"2,PG6,6,21A", "1,PG5,5,13A", "0,PG9,9,34A", "x,PG9,9,34A"}, {},
         QStringLiteral("Nedostatečný počet hasicích jednotek (17 < 18)\r\nChybí 1 jednotek!")},
        {"fire classes, enough", 2, {"3,PG6,6,21A"}, {}, QString()},
        {"stand without any piece", 3, {"0,PG6,6,21A"}, {}, QStringLiteral("Musí být zadán alespoň jeden hasicí přístroj!")},
        {"family house with one piece", 4, {"1,PG6,6,21A"}, {}, QString()},
        {"flats: the switch room takes the 21A piece", 5, {"1,PG6,6,21A", "2,PG2,2,13A"},
         {{"PlochaBezBytuPHP", "450"}, {"RozvodnaPHP", "1"}},
         QStringLiteral("Nejsou zadány všechny potřebné PHP!\r\nChybí zadat 1 PHP s hasicí schopností 13A nebo 21A!")},
        {"flats: a lift machine room needs 55B", 5, {"3,PG2,2,13A"},
         {{"PlochaBezBytuPHP", "100"}, {"StrojovnaVytahuPHP", "1"}},
         QStringLiteral("Musí být zadán minimálně jeden PHP s hasicí schopností 55B!")},
        {"flats: no 21A for the switch room", 5, {"3,PG2,2,13A"}, {{"RozvodnaPHP", "1"}},
         QStringLiteral("Pro rozvodnu musí být zadán minimálně jeden PHP s hasicí schopností 21A!")},
        {"accommodation short of 21A", 6, {"1,PG6,6,21A"}, {{"OsobyPHP", "13"}},
         QStringLiteral("Chybí ještě zadat 1 PHP 21A!")},
        {"accommodation: storage needs 13A or 34A", 6, {"2,PG6,6,21A", "1,PG2,2,13A"},
         {{"OsobyPHP", "12"}, {"RozvodnaPHP", "1"}, {"PlochaSkladuPHP", "250"}},
         QStringLiteral("Chybí ještě zadat 2 PHP 13A nebo 34A!")},
        {"collective garages of 31 places on 2 floors", 7, {"5,PG6,6,183B"},
         {{"TypGarazePHP", "2"}, {"PocetStaniPHP", "31"}, {"PocPodlPHP", "2"}},
         QStringLiteral("Chybí ještě zadat 1 PHP 183B!")},
        {"collective garages satisfied", 7, {"6,PG6,6,183B"},
         {{"TypGarazePHP", "2"}, {"PocetStaniPHP", "31"}, {"PocPodlPHP", "2"}}, QString()},
        {"single garage of 4 places", 7, {"1,PG6,6,183B"}, {{"TypGarazePHP", "0"}, {"PocetStaniPHP", "4"}},
         QStringLiteral("Jednotlivé garáže mohou mít maximálně 3 stání")},
        {"row garages need a piece a place", 7, {"2,PG6,6,183B"}, {{"TypGarazePHP", "1"}, {"PocetStaniPHP", "3"}},
         QStringLiteral("Chybí ještě zadat 1 PHP 183B!")},
        {"no choice", -1, {}, {}, QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje")},
    };
    for (const auto &c : cases) {
        // A fresh project for each row, otherwise a key such as RozvodnaPHP from an earlier row
        // would add its demand to the later ones.
        SetUp();
        novy->WriteBool(QStringLiteral("PocitatPHP"), true);
        novy->WriteInteger(QStringLiteral("TypPozaruPHP"), c.typ);
        // The required 18 units matter to the fire classes alone: the family house passes with a
        // single piece of 6 units.
        novy->PocetHJ = 18;
        setRows(c.rows);
        // The extra inputs are numbers stored as text, and a row lists just the keys it needs. The
        // rest stay as the project file has them.
        for (const auto &v : c.values)
            novy->WriteStr(v.first, v.second);
        // The check has to run before PisPHJ is read below, because it is the check that sets that
        // flag according to the chosen type.
        EXPECT_EQ(phpError(), c.error) << c.what;
        // No count is stated for a class not chosen.
        EXPECT_EQ(novy->PisPHJ(), c.typ >= 0 && c.typ < 3) << c.what;
    }
    EXPECT_EQ(novy->ReadInteger(QStringLiteral("ZadanHJ")), 0);
}

// PocitatPHP is not written here, in contrast to the other extinguisher tests, so the missing
// choice of -1 brings no message. The flag is set to false beforehand to show that the calculation
// itself turns it back to true.
TEST_F(Supplements, WithoutExtinguishersNothingIsChecked)
{
    novy->SetPisPHJ(false);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), -1);
    EXPECT_EQ(phpError(), QString());
    EXPECT_TRUE(novy->PisPHJ());
}

// A new compartment stores its missing choice as -1 and its extinguishers
// are not counted for class A behind the user's back. A compartment of a file
// that lacks the key (written while the page started on "A", or by another
// tool) was computed as class A and stays so.
TEST_F(Supplements, AStoredNoChoiceIsNoneAndAFileWithoutTheKeyKeepsClassA)
{
    const QString chybi = QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje");
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    setRows({"2,PG6,6,21A"});
    // A missing key and an unusable value are kept apart: a blank or the text "A" counts as no
    // choice, although the absent key counts as class A. The stored row is worth 2 * 6 = 12 units,
    // which covers 6 but is 6 short of 18.
    const struct
    {
        const char *what;
        const char *stored; // nullptr: the file lacks the key
        int typ;
        int pocetHJ;
        QString error;
    } cases[] = {
        {"a file without the key", nullptr, 0, 6, QString()},
        {"without the key, too few units", nullptr, 0, 18,
         QStringLiteral("Nedostatečný počet hasicích jednotek (12 < 18)\r\nChybí 6 jednotek!")},
        {"no choice stored", "-1", kBezTypuPozaruPHP, 6, chybi},
        {"a blank", " ", kBezTypuPozaruPHP, 6, chybi},
        {"no number", "A", kBezTypuPozaruPHP, 6, chybi},
        {"class A stored", "0", 0, 6, QString()},
        {"a family house stored", "4", 4, 6, QString()},
    };
    // The project is not reloaded between passes, because the rows and PocitatPHP set above must
    // persist. Each pass therefore writes or deletes the type key and sets the required units
    // itself.
    for (const auto &c : cases) {
        if (c.stored)
            novy->WriteStr(QStringLiteral("TypPozaruPHP"), QString::fromUtf8(c.stored));
        else
            novy->DeleteValue(QStringLiteral("TypPozaruPHP"));
        novy->PocetHJ = c.pocetHJ;
        EXPECT_EQ(novy->TypPozaruPHP(), c.typ) << c.what;
        EXPECT_EQ(phpError(), c.error) << c.what;
    }
}

// With 2 * 6 + 1 * 5 = 17 units and 17 required, an exact match passes. The sum must land both in
// the member and under the stored key.
TEST_F(Supplements, FireClassUnitsAreStored)
{
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 0);
    setRows({"2,PG6,6,21A", "1,PG5,5,13A", "0,PG9,9,34A", "x,PG9,9,34A"});
    novy->PocetHJ = 17;
    EXPECT_EQ(phpError(), QString());
    EXPECT_EQ(novy->ZadanHJ, 17);
    EXPECT_EQ(novy->ReadInteger(QStringLiteral("ZadanHJ")), 17);
}

TEST_F(Supplements, ExtinguisherCountsBeyondAnIntegerAreAnError)
{
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits would leave a believable count of 2 and
    // hide the damage. In the last row the units are 0, which leaves the sum of the pieces, 4 000
    // 000 000, as the sole thing that can overflow.
    const struct
    {
        const char *what;
        QStringList rows;
        const char *error;
    } cases[] = {
        {"a count beyond 32 bits", {"4294967298,PG6,6,21A"},
         "Hodnota \"4294967298\" v tabulce hasicích přístrojů není celé číslo v rozsahu -2147483648 až 2147483647"},
        {"units beyond 32 bits", {"1,PG6,-99999999999,21A"},
         "Hodnota \"-99999999999\" v tabulce hasicích přístrojů není celé číslo v rozsahu -2147483648 až 2147483647"},
        // Each fits, their product does not: 2 · 2 000 000 000 units.
        {"units that overflow when multiplied", {"2,PG6,2000000000,21A"},
         "Počet hasicích přístrojů nebo jejich hasicích jednotek je mimo rozsah"},
        {"pieces that overflow when summed", {"2000000000,PG6,0,21A", "2000000000,PG6,0,21A"},
         "Počet hasicích přístrojů nebo jejich hasicích jednotek je mimo rozsah"},
    };
    for (const auto &c : cases) {
        SetUp();
        novy->WriteBool(QStringLiteral("PocitatPHP"), true);
        novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 0);
        setRows(c.rows);
        // The texts are compared as UTF-8 std::string, because the expected error is a plain char
        // pointer and comparing std::string with it compares the characters.
        EXPECT_EQ(phpError().toStdString(), c.error) << c.what;
    }
}

TEST_F(Supplements, ADamagedRowCountEndsWithAnErrorAndPrintsNoRows)
{
    // Counts no page can hold: reading that many rows would exhaust memory
    // in the calculation and freeze the protocol on the window's thread.
    for (int pocet : {-1, 1001, 2000000000}) {
        SCOPED_TRACE(pocet);
        SetUp();
        novy->WriteBool(QStringLiteral("PocitatPHP"), true);
        novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 0);
        // The row and the count are written by hand, as setRows would store a count that fits its
        // list. Row 0 is a good one on purpose: it gives the protocol something it could print if
        // the count were not checked.
        novy->WriteStr(QStringLiteral("PHP.0"), QStringLiteral("2,PG6,6,21A"));
        novy->WriteInteger(QStringLiteral("PHP.Rows"), pocet);
        ASSERT_TRUE(phpError().startsWith(
            QStringLiteral("Počet řádků hasicích přístrojů je poškozený (povoleno 0 až 1000)")))
            << phpError().toStdString();
        // The protocol is a second reader of the same rows, so it must refuse the damaged count
        // too. It has to show the message as an error line and leave out PG6, the type in row 0.
        RichDocument doc;
        tTisk tisk{&doc};
        novy->PrintPHP(&tisk);
        const QString protokol = tisk.Markup().join(u'\n');
        EXPECT_TRUE(protokol.contains(QStringLiteral("^E! ! ! ! !  Počet řádků hasicích přístrojů je poškozený")))
            << protokol.toStdString();
        EXPECT_FALSE(protokol.contains(QStringLiteral("PG6")));
    }
    // The largest count still reads its rows.
    SetUp();
    // 1000 rows means indexes 0 to 999, so the single row written sits at the very end. Its 1 * 6
    // units meet the required 6, which shows that reading goes as far as the last index and that
    // rows not written here add nothing.
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 0);
    novy->PocetHJ = 6;
    novy->WriteStr(QStringLiteral("PHP.999"), QStringLiteral("1,PG6,6,21A"));
    novy->WriteInteger(QStringLiteral("PHP.Rows"), 1000);
    EXPECT_EQ(phpError(), QString());
    EXPECT_EQ(novy->ZadanHJ, 6);
}

// A changed type's rows take its units (for the class the compartment counts)
// and capability; other rows, and rows of a type the table lacks, stay.
TEST_F(Supplements, StoredRowsOfAChangedTypeFollowTheTable)
{
    // After the header a table line holds the name, two unit figures and the capability, separated
    // by tabs. For MujPG11 the cases expect the first figure, 11, with types 2 and 5 and the
    // second, 10, with type 1.
    QStringList radky{QStringLiteral("Počet PHP\tTyp PHP\tPočet hasicích jednotek\tHasicí schopnost\t"),
                      QStringLiteral("PG6\t6\t6\t21A,113B"), QStringLiteral("MujPG11\t11\t10\t27A,144B"),
                      QStringLiteral("DlouhyNazevTypu\t0\t4\t55B")};
    const tTabulkaPHP tabulka(radky);
    // A name matches regardless of case and is then written as the table spells it, so mujpg11
    // becomes MujPG11. A name cut short matches too but stays cut: DlouhyNaze keeps its ten
    // letters while its units go from 2 to 4. The number of pieces at the start of a row is left
    // alone.
    const struct
    {
        const char *what;
        QString typ;
        int trida;
        QString row;
        QString after;
    } cases[] = {
        {"both classes", QStringLiteral("MujPG11"), 2, QStringLiteral("2,MujPG11,9,\"27A,144B\""),
         QStringLiteral("2,MujPG11,11,27A,144B")},
        {"class B takes the B units", QStringLiteral("MujPG11"), 1, QStringLiteral("2,MujPG11,9,\"27A,144B\""),
         QStringLiteral("2,MujPG11,10,27A,144B")},
        {"a kind of building counts both", QStringLiteral("MujPG11"), 5, QStringLiteral("1,mujpg11,9,27A"),
         QStringLiteral("1,MujPG11,11,27A,144B")},
        {"a name cut in the grid", QStringLiteral("DlouhyNazevTypu"), 1, QStringLiteral("3,DlouhyNaze,2,55B"),
         QStringLiteral("3,DlouhyNaze,4,55B")},
        {"another type's row stays", QStringLiteral("MujPG11"), 2, QStringLiteral("1,PG6,5,21A"),
         QStringLiteral("1,PG6,5,21A")},
        {"a type the table lacks", QStringLiteral("Zmizely"), 2, QStringLiteral("3,Zmizely,7,13A"),
         QStringLiteral("3,Zmizely,7,13A")},
        {"already as the table has it", QStringLiteral("PG6"), 2, QStringLiteral("2,PG6,6,\"21A,113B\""),
         QStringLiteral("2,PG6,6,21A,113B")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        novy->WriteInteger(QStringLiteral("TypPozaruPHP"), c.trida);
        setRows({c.row});
        // The empty second argument stands for no earlier name, so rows are matched by the current
        // type name alone.
        const bool zmena = novy->SrovnejRadkyPHP(tabulka, QString(), c.typ);
        // Rows are compared by their fields and not as text, so the expected rows can leave out
        // the quotes that stored rows put round a capability containing a comma.
        EXPECT_EQ(PoleRadkuPHP(novy->ReadStr(QStringLiteral("PHP.0"), QString())), PoleRadkuPHP(c.after));
        // The return value must tell whether a row really changed, so it is false for another
        // type's row, an unknown type and a row that already agrees with the table.
        EXPECT_EQ(zmena, PoleRadkuPHP(c.row) != PoleRadkuPHP(c.after));
        EXPECT_FALSE(novy->SrovnejRadkyPHP(tabulka, QString(), c.typ)) << "a second pass changes nothing";
    }
}

// The table knows the new name alone, while the stored row and the count key still carry the old
// one. The rename must therefore match by the old name and take the units from the new entry,
// turning 9 into 11. The count moves from PHP.MujPG9 to PHP.MujPG11 and the old key disappears.
TEST_F(Supplements, ARenamedTypeTakesItsRowsAndCountWithIt)
{
    QStringList radky{QStringLiteral("Počet PHP\tTyp PHP\tPočet hasicích jednotek\tHasicí schopnost\t"),
                      QStringLiteral("MujPG11\t11\t11\t27A,144B")};
    const tTabulkaPHP tabulka(radky);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 2);
    setRows({QStringLiteral("2,MujPG9,9,\"27A,144B\""), QStringLiteral("1,Jiny,3,13A")});
    novy->WriteStr(QStringLiteral("PHP.MujPG9"), QStringLiteral("2"));
    ASSERT_TRUE(novy->SrovnejRadkyPHP(tabulka, QStringLiteral("MujPG9"), QStringLiteral("MujPG11")));
    EXPECT_EQ(PoleRadkuPHP(novy->ReadStr(QStringLiteral("PHP.0"), QString())),
              PoleRadkuPHP(QStringLiteral("2,MujPG11,11,27A,144B")));
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PHP.1"), QString()), QStringLiteral("1,Jiny,3,13A"));
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PHP.MujPG11"), QString()), QStringLiteral("2"));
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PHP.MujPG9"), QString()), QString());
    // The calculation counts what the rows now say.
    novy->WriteBool(QStringLiteral("PocitatPHP"), true);
    novy->WriteInteger(QStringLiteral("TypPozaruPHP"), 0);
    // Requiring 0 units lets any count pass, so the test depends on the sum alone. It is 2 * 11 +
    // 1 * 3 = 25; with the old 9 units it would be 21.
    novy->PocetHJ = 0;
    EXPECT_EQ(phpError(), QString());
    EXPECT_EQ(novy->ZadanHJ, 25);
}

// --- change of building ---------------------------------------------------------------------

TEST_F(Supplements, ChangeOfBuildingGroup)
{
    // The group changes just above a rise of 15. The load of 35,01 is named as a rise of 15,01,
    // which puts the previous load at 20; the unchanged project gives exactly 15 and stays in
    // group 1. The values are text with a decimal comma, as the file stores them.
    const struct
    {
        const char *what;
        QList<QPair<QString, QString>> novyValues;
        QList<QPair<QString, QString>> puvodniValues;
        int skupina;
        QString error;
    } cases[] = {
        {"rise of exactly 15", {}, {}, 1, QString()},
        {"rise of 15,01", {{"Zatizeni", "35,01"}}, {}, 2, QString()},
        {"a failing route section", {}, {}, 2, QString()},
        {"no previous state", {{"PredchoziStav", "(žádný)"}}, {}, 1, QStringLiteral("Původní stav nezadán!")},
        {"unknown previous state", {{"PredchoziStav", "Jiný"}}, {}, 1, QStringLiteral("Původní stav nenalezen (Jiný)!")},
        {"previous state of another standard", {}, {{"Norma", "344"}}, 1,
         QStringLiteral("Jiná norma původního stavu (Puvodni)!")},
        {"previous state is itself a new state", {}, {{"Skupina34", "1"}}, 1,
         QStringLiteral("Není nastaven původní stav (Puvodni)!")},
        {"routes of other names", {}, {{"Name@route", "Schody"}}, 1,
         QStringLiteral("Pro výpočet ČSN 73 0834 musí být shodná struktura únikových cest (Schody<>Chodba) !")},
    };
    for (const auto &c : cases) {
        f = fixture(QStringLiteral("zmena-stavby.vdn"));
        // This case is recognised by its description, so the two texts must stay identical or the
        // section is no longer marked as failing. QByteArray makes the comparison one of
        // characters and not of pointers.
        if (QByteArray(c.what) == "a failing route section")
            f.WriteBool(QStringLiteral("\\Úsek cesty\\Novy\\Chodba\\S1\\"), QStringLiteral("Nevyhovuje"), true);
        for (const auto &v : c.puvodniValues) {
            // Name@route is a marker of this table and not a stored key: it sends the value to the
            // name of the previous state's route. Other keys go to the previous compartment
            // itself.
            if (v.first == QLatin1String("Name@route"))
                f.WriteString(QStringLiteral("\\Cesta\\Puvodni\\Chodba\\"), QStringLiteral("Name"), v.second);
            else
                f.WriteString(QStringLiteral("\\Úsek\\Puvodni\\"), v.first, v.second);
        }
        for (const auto &v : c.novyValues)
            f.WriteString(QStringLiteral("\\Úsek\\Novy\\"), v.first, v.second);
        // The changes are written into the file, so the project has to be built and read after
        // them. Only novy is fetched again here, so puvodni must not be used in the rest of this
        // test.
        p = std::make_unique<UsekProject>(f);
        p->read();
        novy = p->usek(QStringLiteral("Novy"));
        ASSERT_NE(novy, nullptr) << c.what;
        novy->Vypocet();
        EXPECT_EQ(novy->ErrorStr(), c.error) << c.what;
        // With an error there is no group to compare, so the 1 given in those rows is not checked.
        if (c.error.isEmpty()) {
            EXPECT_EQ(novy->Skupina34(), c.skupina) << c.what;
        }
    }
}

TEST_F(Supplements, RouteSectionsKeepTheComparedPersons)
{
    // With 342, a Podzemi of 2 halves both limits, 10 to 5 and 150 to 75. With 344 the same
    // Podzemi leaves them at 10 and 150. The numbers of persons are the same in all three rows.
    const struct
    {
        int norma;
        int podzemi;
        int k1, k2;
    } cases[] = {{342, 0, 10, 150}, {342, 2, 5, 75}, {344, 2, 10, 150}};
    for (const auto &c : cases) {
        f = fixture(QStringLiteral("zmena-stavby.vdn"));
        // Both compartments get the same standard, because a previous state of another standard
        // ends the calculation with an error. Podzemi is set on the new compartment alone.
        for (const char *u : {"\\Úsek\\Novy\\", "\\Úsek\\Puvodni\\"})
            f.WriteInteger(QString::fromUtf8(u), QStringLiteral("Norma"), c.norma);
        f.WriteInteger(QStringLiteral("\\Úsek\\Novy\\"), QStringLiteral("Podzemi"), c.podzemi);
        p = std::make_unique<UsekProject>(f);
        p->read();
        novy = p->usek(QStringLiteral("Novy"));
        novy->Vypocet();
        // An error makes the section results meaningless, so the test stops here instead of
        // reporting a string of follow-on failures.
        ASSERT_EQ(novy->ErrorStr(), QString()) << c.norma;
        // The section is looked up in every pass, since the project it belongs to has just been
        // rebuilt.
        tPol *s = newSection();
        EXPECT_EQ(s->ReadInteger(QStringLiteral("*34 Osob")), 29);
        EXPECT_EQ(s->ReadInteger(QStringLiteral("*34 puOsob")), 22);
        EXPECT_EQ(s->ReadInteger(QStringLiteral("*34 ZmOmOsob")), 2);
        EXPECT_EQ(s->ReadInteger(QStringLiteral("*34 K1")), c.k1) << c.norma << " " << c.podzemi;
        EXPECT_EQ(s->ReadInteger(QStringLiteral("*34 K2")), c.k2) << c.norma << " " << c.podzemi;
    }
}
