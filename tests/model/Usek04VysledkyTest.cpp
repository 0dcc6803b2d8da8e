/*
 * Checks how a calculated compartment is turned into the short text on screen and the long
 * protocol. Apart from the last test no calculation runs: the fixture fills the result fields by
 * hand, each test changes a few of them and compares lines. GetLongResult does more than return
 * text, since it also stores results in the data file, so stored keys are read after it has been
 * called. The global _Ini and the print options are shared state, set up and put back around every
 * test. The last test closes the circle with a real calculation and an escape route that depends
 * on it.
 */
#include "TablesFixture.h"
#include "Usek04Fixture.h"

#include "csn0804/Cesty04.h"

#include "CommaText.h"
#include "Common.h"
#include "Ini.h"
#include "csn0804/Objekty04.h"
#include "PrintOptions.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include "SettingsHive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A ČSN 73 0804 compartment whose calculated fields the tests set directly,
// with the program's print options in a private settings store.
struct Results04 : ::testing::Test
{
    // The tables are built once for the whole suite and released after it, so the tests share them
    // and must not alter them.
    static void SetUpTestSuite() { ShippedTablesOnce::Build(); }
    static void TearDownTestSuite() { ShippedTablesOnce::Release(); }

    // The numbers are chosen to be recognisable in the text and need not agree with one another: p
    // · S would be 45 · 200 = 9000, while PxS is set to 900. A line computed from other fields
    // instead of the right one would show.
    void SetUp() override
    {
        program = std::make_unique<T_Ini>();
        // _Ini only borrows the object; program owns it, and TearDown clears the pointer before
        // destroying it.
        _Ini = program.get();
        options(false, false, false);
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(&f);
        u.reset(NewPol<tUsek04>(QStringLiteral("Úsek"), project.get()));
        u->Norma = 4;
        // An ordinary compartment after its calculation.
        u->CelyUsek.p = 40;
        u->CelyUsek.pvoda = 45;
        u->CelyUsek.pn = 20;
        u->CelyUsek.S = 200;
        u->CelyUsek.So = 12;
        u->CelyUsek.Ho = 1.5;
        u->CelyUsek.Hs = 3;
        u->CelyUsek.Sk = 500;
        u->Tau = 30;
        u->Taue = 25;
        u->Smax = 800;
        u->Te = 3.5;
        u->SPB = QStringLiteral("II");
        u->PxS = 900;
        u->VnejsiVoda = 1;
        // A list of restrictions left from an earlier calculation.
        u->WriteResult(QStringLiteral("OMEZENI"), QStringLiteral("zastaralé"));
        u->P1 = 0.5;
        u->P2 = 120;
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the compartment was created on the project, and the project on
        // the data file, so each goes before what it was given.
        u.reset();
        project.reset();
        options(false, false, false);
        _Ini = nullptr;
        program.reset();
    }

    // Sets all three print options at once, so a test never inherits one from another. They switch
    // intermediate values, TiskEx and TiskPnAn.
    void options(bool mezi, bool tiskEx, bool tiskPnAn)
    {
        PrintOptions().SetMezivysledky(mezi);
        PrintOptions().SetTiskEx(tiskEx);
        PrintOptions().SetTiskPnAn(tiskPnAn);
    }
    // Lines are split at CR LF, and empty ones are kept because the tests compare positions and
    // spacing too.
    QStringList shortLines() { return u->GetResult().split(QStringLiteral("\r\n")); }
    QStringList longLines() { return u->GetLongResult().split(QStringLiteral("\r\n")); }
    // A missing key and a stored empty text both come back empty here. Where the difference
    // matters, the tests ask hasValue or DataType.
    QString result(const char *key) { return u->ReadStr(ResultKey(QString::fromUtf8(key)), QString()); }
    bool hasValue(const QString &key)
    {
        // The default is a text no result would contain, so getting it back means that the key
        // does not exist.
        return f.ReadString(u->Section(), key, QStringLiteral("<absent>")) != QStringLiteral("<absent>");
    }


    // Declared first and therefore destroyed last: the private settings store outlives everything
    // below it.
    SettingsHive hive;
    std::unique_ptr<T_Ini> program;
    tDataFile f;
    std::unique_ptr<FakeProject> project;
    std::unique_ptr<tUsek04> u;
};

} // namespace

TEST_F(Results04, ErrorReplacesBothResults)
{
    // With an error set, the warning in ErrorStrEx appears in neither text.
    u->SetErrorStr(QStringLiteral("Chybí zadání obvodu v místnosti \"A\"!"));
    u->ErrorStrEx = QStringLiteral("varování");
    EXPECT_EQ(u->GetResult(), QStringLiteral("Chybí zadání obvodu v místnosti \"A\"!"));
    // Stored as true beforehand, so the false read afterwards proves that GetLongResult wrote it.
    u->WriteResult(QStringLiteral("OkVypocet"), true);
    EXPECT_EQ(u->GetLongResult(), QStringLiteral("^E! ! ! ! !  Chybí zadání obvodu v místnosti \"A\"!"));
    EXPECT_FALSE(u->ReadBool(ResultKey(QStringLiteral("OkVypocet"))));
    EXPECT_EQ(result("Error"), u->ErrorStr());
    // On the error path the list of restrictions is not touched, and the old text survives.
    // Without an error it would be rewritten, even when empty.
    EXPECT_EQ(result("OMEZENI"), QStringLiteral("zastaralé"));
}

TEST_F(Results04, ShortResultOfAnOrdinaryCompartment)
{
    const QStringList expected = {
        QStringLiteral("p_=40,00"),
        QStringLiteral("p=45,00"),
        QStringLiteral("pn=20,00"),
        QStringLiteral("Tau=30,00"),
        QStringLiteral("Tau e=25,00"),
        QStringLiteral("Smax=800,00"),
        QString(),
        QString(),
        QStringLiteral("te=3,50 [min]"),
        QString(),
        QStringLiteral("SPB=II"),
        QString(),
        QStringLiteral("Dodávka pož.vody min. 30 min,"),
        QStringLiteral("viz. čl. 4.2 ČSN 730873!"),
        QStringLiteral("p*S=900,00"),
    };
    // The whole list is compared, so an additional, missing or moved line fails the test. The
    // label p_ shows CelyUsek.p, while p shows CelyUsek.pvoda.
    EXPECT_EQ(shortLines(), expected);

    // A warning comes first; the floor check changes the τ line.
    u->ErrorStrEx = QStringLiteral("Hodnota P1 přesahuje povolený rozsah (0,10<0,11).");
    // The three changes act on separate places: the warning moves everything down by one line, the
    // floor check alters the τ label, and the exemption adds a line below Smax.
    u->OkPodlazi = false;
    u->NemusiSmax = true;
    const QStringList lines = shortLines();
    EXPECT_EQ(lines.value(0), u->ErrorStrEx);
    EXPECT_EQ(lines.value(1), QStringLiteral("p_=40,00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Tau (na 1.podlaží)=30,00")));
    EXPECT_EQ(lines.value(lines.indexOf(QStringLiteral("Smax=800,00")) + 1),
              QStringLiteral("Lze použít bez omezení (viz. článek 7.1.7/8)"));
}

TEST_F(Results04, ShortResultWithIntermediateValuesAndLocalLoad)
{
    // Intermediate values are added in between the usual lines, indented by two spaces, and most
    // carry three decimals or more instead of two.
    options(true, false, false);
    u->MistniZatizeni = true;
    u->Pm = 300;
    u->Taum = 50;
    u->Tauem = 60;
    u->vvm = 1.5;
    u->vpm = 2;
    u->SPBm = QStringLiteral("IV");
    // Extinguishers are rounded up to whole pieces and the exact number follows in brackets: 1.2
    // is printed as 2 (1,20).
    u->PocetHPSZ = 1.2;
    u->VnitrniVodaSZ = true;
    u->c = 0.65;
    // A refused reduction of c keeps its reason in ErrorC, which is printed among the parts of c,
    // indented by four spaces.
    u->dC2 = 0.35;
    u->ErrorC = QStringLiteral("Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 a)");
    u->F0 = 0.0512;
    u->K8 = 0.416;
    u->Norma = 344;
    // The group is set both as a stored input and in the object, since no calculation carries one
    // over to the other here.
    u->WriteInteger(QStringLiteral("Skupina34"), 1);
    u->SetSkupina34(1);

    const QStringList lines = shortLines();
    // Gives the line n places below a known one. If that line is missing, indexOf returns −1 and
    // value yields an unrelated or empty line, so the expectation fails without reading out of
    // range.
    const auto after = [&](const QString &line, int n) { return lines.value(lines.indexOf(line) + n); };
    EXPECT_EQ(after(QStringLiteral("pn=20,00"), 1), QStringLiteral("pm=300,00"));
    EXPECT_EQ(after(QStringLiteral("Tau=30,00"), 1), QStringLiteral("Taum=50,00"));
    EXPECT_EQ(after(QStringLiteral("Tau e=25,00"), 1), QStringLiteral("Tau em=60,00"));
    EXPECT_EQ(after(QStringLiteral("Tau e=25,00"), 2), QStringLiteral("  vvm=1,50"));
    EXPECT_EQ(after(QStringLiteral("Tau e=25,00"), 3), QStringLiteral("  vpm=2,00"));
    EXPECT_EQ(after(QStringLiteral("Změna staveb skupiny I"), 1), QStringLiteral("  průměrné p=40,00"));
    EXPECT_EQ(after(QStringLiteral("  C=0,650"), 2), QStringLiteral("    dC2=0,350"));
    EXPECT_EQ(after(QStringLiteral("  C=0,650"), 4), QStringLiteral("    ") + u->ErrorC);
    EXPECT_EQ(after(QStringLiteral("  C=0,650"), 5), QStringLiteral("  F0=0,051"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  K8=0,416")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  So=12,00000")));
    EXPECT_EQ(after(QStringLiteral("SPB=II"), 1), QStringLiteral("SPBm=IV"));
    // The heading fixes the place: the ordinary part could have lines of the same wording, so
    // extinguishers and water are looked up relative to it.
    EXPECT_EQ(after(QStringLiteral("Pro místní soustředěné zatížení:"), 1), QStringLiteral("hasicí přístroje=2 (1,20)"));
    EXPECT_EQ(after(QStringLiteral("Pro místní soustředěné zatížení:"), 2), QStringLiteral("rozvody vnitřní vody ANO"));
    EXPECT_EQ(lines.last(), QStringLiteral("p*S=900,00"));
}

TEST_F(Results04, ShortResultOfWarehousesAndGarages)
{
    // The simplified method ends after τe with the degree, the smoke time
    // its routes are judged by and its extinguishers.
    u->Norma = 45;
    // Selects the simplified method, whose text is complete after nine lines; loads, Smax and p*S
    // do not appear although their fields are filled.
    u->TauE45 = true;
    u->SPS = QStringLiteral("III");
    u->Q = 0.1234;
    u->CelyUsek.S = 500;
    u->Taue = 120;
    u->SPB = QStringLiteral("IV");
    // This requirement is read from the stored results and not from a field, which is why the test
    // writes it to the data file.
    u->WriteResult(QStringLiteral("NutnoZDP"), true);
    options(true, false, false);
    EXPECT_EQ(shortLines(), (QStringList{QStringLiteral("Skupina provozu skladů=III"),
                                         QStringLiteral("Hsc max=bez omezení"), QStringLiteral("  Q=0,123"),
                                         QStringLiteral("  S=500,00"),
                                         QStringLiteral("Nutno použít zařízení dálkového přenosu EPS!"),
                                         QStringLiteral("Taue=120,00"), QString(), QStringLiteral("SPB=IV"),
                                         QStringLiteral("te=3,50 [min]")}));
    // The limit height has two special values: −1 forbids the storage altogether and 0 means no
    // limit. Any height shown as a number, such as 4.5, is a real limit.
    const struct
    {
        double hscMax;
        const char *line;
    } cases[] = {{-1, "Nesmí být použito!"}, {4.5, "Hsc max=4,50"}, {0, "Hsc max=bez omezení"}};
    for (const auto &k : cases) {
        u->SetHscMax(k.hscMax);
        EXPECT_EQ(shortLines().value(1), QString::fromUtf8(k.line));
    }

    // The full warehouse method goes on with the common lines.
    u->TauE45 = false;
    // The same object now takes the full method: the warehouse lines come first, pn replaces the
    // area, and the list continues with p_ as for an ordinary compartment.
    u->Norma45 = true;
    u->WriteResult(QStringLiteral("NutnoZDP"), false);
    QStringList lines = shortLines();
    EXPECT_EQ(lines.mid(0, 5), (QStringList{QStringLiteral("Skupina provozu skladů=III"),
                                            QStringLiteral("Hsc max=bez omezení"), QStringLiteral("  Q=0,123"),
                                            QStringLiteral("  Pn=20,000"), QStringLiteral("p_=40,00")}));

    // A collective garage in sections with gas fuel.
    options(false, false, false);
    // The warehouse switches are turned back before the garage is described, because the object
    // keeps everything set in the earlier parts of this test.
    u->Norma = 4;
    u->Norma45 = false;
    u->Garaze = true;
    u->TypGarazi = 2;
    u->OddeleniGarazi = true;
    u->MaxPocetStani = 659;
    u->MaxPocetStaniOdd = 60;
    u->NePHM = true;
    u->SetNutnoOsvetleni(true);
    // Gas fuel is an input stored in the data file, unlike the other garage values, which are
    // fields of the object.
    u->WriteBool(QStringLiteral("Plyn"), true);
    lines = shortLines();
    // The garage lines come before the ordinary ones and are closed by an empty line. Each of the
    // five depends on its own value, so none of them may hide another.
    EXPECT_EQ(lines.mid(0, 7),
              (QStringList{QStringLiteral("Maximální počet stání=659"), QStringLiteral("Max. počet stání v oddělení=60"),
                           QStringLiteral("Podle I.3.13 v PU nesmí být uloženy pohonné hmoty!"),
                           QStringLiteral("Hromadná garáž musí mít nouzové osvětlení (viz. I.6.4)"),
                           QStringLiteral("Nutno použít detektor(y) úniku plynu se zvukovou a světelnou signalizací a "
                                          "účinným větráním dle ČSN 736058 čl. 5.3, 5.4."),
                           QString(), QStringLiteral("p_=40,00")}));
}

TEST_F(Results04, LongResultOfAnOrdinaryCompartment)
{
    // A compartment that complies starts directly with its values; a first line beginning with ^E
    // would announce an error.
    const QStringList lines = longLines();
    EXPECT_FALSE(lines.value(0).startsWith(QStringLiteral("^E")));
    // The part before the bar names the value or values shown on the line, separated by a comma as
    // in SPB,SPBExt. The text after it is what is printed, with ^ introducing formatting marks.
    const QStringList expected = {
        QStringLiteral("Tau|Pravděpodobná doba požáru Tau=30,00 [min]"),
        QStringLiteral("TauE|Ekvivalentní doba požáru Tau e=25,00 [min]"),
        QStringLiteral("SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=II"),
        QStringLiteral("S|Plocha požárního úseku S=200,00 [m2]"),
        QStringLiteral("So|Plocha otvorů pož.úseku So=12,00 [m2]"),
        QStringLiteral("Ho|Průměrná výška otvorů pož.úseku ho=1,50 [m]"),
        QStringLiteral("Hs|Průměrná světlá výška pož.úseku hs=3,00 [m]"),
        QStringLiteral("p_|Průměrné požární zatížení p^-s pruhem^#=40,00 [kg/m2]"),
        QStringLiteral("p|Požární zatížení p=45,00 [kg/m2]"),
        QStringLiteral("Smax|Maximální plocha pož.úseku =800,00 [m2]"),
        QStringLiteral("Te|Čas zakouření te=3,50 [min]"),
        QStringLiteral("P1|Pravděpodobnost vzniku a rozšíření požáru P_1 =0,50 [e.r.]"),
        QStringLiteral("P2|Pravděpodobnost rozsahu škod zp. požárem P_2 =120,00 [e.r.]"),
        QString(),
    };
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // The fire-water supplement follows the closing block.
    EXPECT_TRUE(lines.value(expected.size()).startsWith(QStringLiteral("\\/\\/VODA")));

    // The restrictions are written even when there are none.
    EXPECT_EQ(result("OMEZENI"), QString());
    // The fixture left an old text under this key. An empty result alone could also mean a missing
    // key, so the type shows that an empty text was really stored.
    EXPECT_EQ(u->DataType(ResultKey(QStringLiteral("OMEZENI"))), dtString);
    EXPECT_FALSE(lines.contains(QStringLiteral("^1^KOmezení:")));

    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("OkVypocet"))));
    EXPECT_EQ(result("NutnoEPSstr"), QStringLiteral("nevyžadováno"));
    EXPECT_EQ(result("NutnoSOZstr"), QStringLiteral("nevyžadováno"));
    EXPECT_EQ(result("NutnoSHZstr"), QStringLiteral("nevyžadováno"));
    // Some results are stored as finished text with their unit, others, such as Tau below, as
    // numbers that can be read back and calculated with.
    EXPECT_EQ(result("pn"), QStringLiteral("20,00 [kg/m2]"));
    EXPECT_DOUBLE_EQ(u->ReadFloat(ResultKey(QStringLiteral("Tau"))), 30);
    EXPECT_EQ(result("SPB"), QStringLiteral("II"));
    // Presence is checked before the value, so that a stored false is told from a key that was
    // never written.
    EXPECT_TRUE(hasValue(QStringLiteral("TiskEx")));
    EXPECT_FALSE(u->ReadBool(QStringLiteral("TiskEx")));
    EXPECT_FALSE(u->ReadBool(ResultKey(QStringLiteral("EPS"))));
    // No rooms: no representative line.
    EXPECT_FALSE(u->GetLongResult().contains(QStringLiteral("Zastupce|")));
}

TEST_F(Results04, LongResultOptionsAndLocalLoad)
{
    // TiskEx and TiskPnAn on, intermediate values off: the long text is to show the additional
    // lines without the short text's details.
    options(false, true, true);
    u->SetTG(812.5);
    u->NemusiSmax = true;
    u->MistniZatizeni = true;
    u->Taum = 50;
    u->Tauem = 60;
    u->SPBm = QStringLiteral("IV");
    u->SetTGM(900);
    u->K8 = 0.416;
    u->WriteBool(QStringLiteral("EPSano"), true);
    const QStringList lines = longLines();
    const auto after = [&](const QString &line, int n) { return lines.value(lines.indexOf(line) + n); };
    const QString spb = QStringLiteral("SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=II");
    // The order is fixed from the degree downwards: first the gas temperature, then the heading
    // and the values of the local load. Offset 4, the line between τm and the degree, is not
    // checked.
    EXPECT_EQ(after(spb, 1), QStringLiteral("TG|Teplota v hořícím prostoru=812,50 [°C]"));
    EXPECT_EQ(after(spb, 2), QStringLiteral("^U^KMístní soustředěné zatížení:^U"));
    EXPECT_EQ(after(spb, 3), QStringLiteral("TauM|Pravděpodobná doba požáru Tau m=50,00 [min]"));
    EXPECT_EQ(after(spb, 5), QStringLiteral("SPBM|Stupeň požární bezpečnosti=IV"));
    EXPECT_EQ(after(spb, 6), QStringLiteral("TGM|Teplota v hořícím prostoru=900,00 [°C]"));
    // The fixture sets pn = 20 for the ordinary protocol too, but there this line does not appear.
    EXPECT_TRUE(lines.contains(QStringLiteral("pn|Nahodilé požární zatížení pn=20,00 [kg/m2]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NemusiSmaxTxt|Lze použít bez omezení (viz. článek 7.1.7/8)")));
    // Two decimals in the long text turn 0.416 into 0,42, while the short one shows 0,416.
    EXPECT_TRUE(lines.contains(QStringLiteral("K8x|Koeficient k8=0,42")));
    EXPECT_TRUE(u->TiskPnAn());
    EXPECT_TRUE(u->ReadBool(QStringLiteral("TiskEx")));
    // The stored EPS result follows the input EPSano: it tells whether an alarm is provided,
    // whereas NutnoEPS tells whether one is required.
    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("EPS"))));
    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("MistniZatizeni"))));
}

TEST_F(Results04, RestrictionsAreCollectedAndStored)
{
    // The second sprinkler requirement lives in the stored results, the other ones in the object,
    // the gas in the inputs. All three sources have to meet in one list.
    u->WriteResult(QStringLiteral("NutnoSHZ2"), true);
    u->SetNutnoEPS(true);
    u->NutnoSOZ = true;
    u->Garaze = true;
    u->NePHM = true;
    u->WriteBool(QStringLiteral("Plyn"), true);
    // The order belongs to the list and not to the order of setting: gas comes before the ban on
    // fuel, although the short text has them the other way round.
    const QStringList omezeni = {
        QStringLiteral("Nutno použít samočinné hasicí zařízení (SHZ)! Viz. ČSN 730804 čl. 7.2.7!"),
        QStringLiteral("Nutno použít elektrickou požární signalizaci (EPS)!"),
        QStringLiteral("Nutno použít samočinné odvětrací zařízení!"),
        QStringLiteral("Nutno použít detektor(y) úniku plynu se zvukovou a světelnou signalizací a účinným větráním "
                       "dle ČSN 736058 čl. 5.3, 5.4."),
        QStringLiteral("Podle I.3.13 v PU nesmí být uloženy pohonné hmoty!"),
    };
    const QStringList lines = longLines();
    // Searched for and not expected at a fixed place, since the number of lines above it may
    // change. The block ends with an empty line.
    const qsizetype i = lines.indexOf(QStringLiteral("^1^KOmezení:"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(lines.mid(i + 1, omezeni.size()), omezeni);
    EXPECT_EQ(lines.value(i + 1 + omezeni.size()), QString());
    // The list is stored as one comma text, so it has to be parsed back before comparing; some
    // items contain commas themselves and rely on the quoting.
    EXPECT_EQ(ParseCommaText(result("OMEZENI")), omezeni);
    EXPECT_EQ(result("NutnoEPSstr"), QStringLiteral("vyžadováno"));
    EXPECT_EQ(result("NutnoSOZstr"), QStringLiteral("vyžadováno"));
}

TEST_F(Results04, SprinklerTexts)
{
    // The printed status and the list of restrictions are decided separately. NutnoSHZ alone fills
    // both, a high group with a danger of explosion changes only the status, and NutnoSHZ2 adds a
    // restriction while the status stays at "nevyžadováno".
    const struct
    {
        bool shz, shz2;
        int skupinaPV;
        bool vybuch;
        const char *str, *omezeni;
    } cases[] = {
        {true, false, 0, false, "vyžadováno", "Nutno použít samořinné hasicí zařízení (SHZ)!"},
        {false, false, 6, true, "nevyžadováno (viz. čl. 7.2.7, adekvátní požární zařízení)", ""},
        {false, false, 6, false, "nevyžadováno", ""},
        {false, true, 5, true, "nevyžadováno",
         "Nutno použít samočinné hasicí zařízení (SHZ)! Viz. ČSN 730804 čl. 7.2.7!"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.str);
        // All four inputs are written in each round because the compartment is reused; a value
        // left out would keep the one from the row before.
        u->NutnoSHZ = k.shz;
        u->WriteResult(QStringLiteral("NutnoSHZ2"), k.shz2);
        u->WriteInteger(QStringLiteral("SkupinaPV"), k.skupinaPV);
        u->WriteBool(QStringLiteral("VznikVybuchu"), k.vybuch);
        // Called for what it stores; the returned text is not needed here.
        u->GetLongResult();
        EXPECT_EQ(result("NutnoSHZstr"), QString::fromUtf8(k.str));
        // A single restriction is stored as one quoted item, in the same form as in a longer list.
        EXPECT_EQ(result("OMEZENI"), QuoteText(QString::fromUtf8(k.omezeni)));
    }
}

TEST_F(Results04, LongResultOfWarehousesAndChangesOfBuildings)
{
    u->Norma = 45;
    u->TauE45 = true;
    u->SPS = QStringLiteral("II");
    u->Q = 0.08;
    // With −1 the method must not be used. The refusal takes the place of the limit height as a ^E
    // line inside the text, and the other values are still printed.
    u->SetHscMax(-1);
    u->Taue = 80;
    u->SPB = QStringLiteral("IV");
    u->Hsc = 4;
    EXPECT_EQ(longLines(),
              (QStringList{QStringLiteral("SPS|Skupina provozu skladů=II"),
                           QStringLiteral("Q|Průměrný tepelný výkon Q=0,08 [MW/m2]"),
                           QStringLiteral("^ENesmí být použito! Pro danou skupinu a typ skladů (viz 4.1 a-d a tabulku 1) "
                                          "nelze použít!"),
                           QStringLiteral("TauE|Ekvivalentní doba požáru Tau e=80,00 [min]"),
                           QStringLiteral("SPB|Stupeň požární bezpečnosti pož.úseku (SPB)=IV"),
                           QStringLiteral("Te|Čas zakouření te=3,50 [min]"), QString()}));
    EXPECT_DOUBLE_EQ(u->ReadFloat(ResultKey(QStringLiteral("HscMax"))), -1);
    EXPECT_EQ(result("SPS"), QStringLiteral("II"));
    EXPECT_EQ(result("OMEZENI"), QString());

    // A warehouse above its limit height does not comply.
    u->TauE45 = false;
    u->Norma45 = true;
    // The stored height of 4 is now above the limit of 3. The protocol opens with the line of
    // non-compliance, which moves the limit height to index 3, and OkVypocet is stored as false.
    u->SetHscMax(3);
    // An earlier degree makes the extension appear: II or IV alone becomes, as here, IV (I).
    u->SPBold = QStringLiteral("I");
    QStringList lines = longLines();
    EXPECT_EQ(lines.value(0), QStringLiteral("^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!"));
    EXPECT_EQ(lines.value(3), QStringLiteral("Mezní skladovací výška [m]=3,00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=IV (I)")));
    EXPECT_FALSE(u->ReadBool(ResultKey(QStringLiteral("OkVypocet"))));

    // A change of building names its group first.
    u->Norma = 344;
    // Hsc is still above HscMax, but without the warehouse method the comparison no longer counts
    // and the first line is the group of the change.
    u->Norma45 = false;
    u->SetSkupina34(2);
    // Cleared so that the bracket from the warehouse case does not carry over to the change of
    // building.
    u->SPBold.clear();
    lines = longLines();
    EXPECT_EQ(lines.value(0), QStringLiteral("Skupina34|Změna staveb skupiny=II"));
    EXPECT_EQ(result("Skupina34"), QStringLiteral("II"));
}

TEST_F(Results04, OpenAirStorePrintsNeitherInputsNorOutputs)
{
    // All parts of the protocol chosen ("Tisky" −1).
    const struct
    {
        int part;
        bool volnySklad, printed;
    } cases[] = {{1, false, true}, {2, false, true}, {4, false, true},
                 {1, true, false}, {2, true, false}, {3, true, false}, {4, true, true}};
    // An open-air store keeps part 4 alone. Parts 1 to 3 are refused although the protocol
    // settings choose them, so the kind of compartment overrides the choice.
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.part << " " << k.volnySklad);
        u->WriteBool(QStringLiteral("VolnySklad"), k.volnySklad);
        EXPECT_EQ(u->Printed(k.part), k.printed);
    }
    // The opposite case: an ordinary compartment, but a choice that leaves part 1 out. Both
    // conditions have to allow a part before it is printed.
    f.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), 4);
    u->WriteBool(QStringLiteral("VolnySklad"), false);
    EXPECT_FALSE(u->Printed(1));
}

namespace {

// Adds nothing to the project fixture; its own name makes a separate suite, apart from the tests
// on hand-filled fields.
struct ComputedHall : Projekt04
{
};

} // namespace

// A hall computed from its room stores the keys of its long result, and its
// escape route reads the smoke-filling time it wrote.
TEST_F(ComputedHall, ResultsAndRoutesOfACalculatedCompartment)
{
    build({{QStringLiteral("A")}});
    open();
    // Has to come before anything else is read: the text, the stored keys and the escape route
    // below all draw on what this run produces.
    u->Vypocet();
    ASSERT_EQ(u->ErrorStr(), QString());

    // The default room gives ps + pn = 10 + 50 = 60 as the first line.
    EXPECT_EQ(u->GetResult().split(QStringLiteral("\r\n")).value(0), QStringLiteral("p_=60,00"));
    EXPECT_EQ(result(QStringLiteral("pn")), QStringLiteral("50,00 [kg/m2]"));
    EXPECT_NEAR(u->ReadFloat(ResultKey(QStringLiteral("TauE"))), u->Taue, 1e-9);
    EXPECT_EQ(result(QStringLiteral("SPB")), u->SPB);
    EXPECT_EQ(result(QStringLiteral("OMEZENI")), QString());
    EXPECT_TRUE(u->ReadBool(ResultKey(QStringLiteral("OkVypocet"))));
    // The expected line is formatted from the calculated field, so the test checks the wording and
    // rounding without repeating the number.
    EXPECT_TRUE(u->GetLongResult().contains(Format(QStringLiteral("Te|Čas zakouření te=%n [min]"), {u->Te})));
    EXPECT_TRUE(allFinite());

    // The variant shares the data file and the compartment with the fixture. Being local, it is
    // destroyed before both of them.
    std::unique_ptr<tVarCesty04> v(NewPol<tVarCesty04>(QStringLiteral("V"), QStringLiteral("\\Varianta cesty"), &f,
                                                       nullptr, u, QList<QObject *>()));
    tPol *c = v->CreatePol(QStringLiteral("C"));
    // CreatePol hands back the object, and the test itself enters it in the list of items, for the
    // route here and for its section below.
    v->Polozky->Obj.append({QStringLiteral("C"), c});
    // The cast is unchecked and relies on this variant creating routes of the type tCesta04.
    auto *cesta = static_cast<tCesta04 *>(c);
    cesta->WriteInteger(QStringLiteral("PocOsobSamPoh"), 20);
    cesta->WriteInteger(QStringLiteral("PlochaNaOs"), 1);
    tPol *s = cesta->CreatePol(QStringLiteral("U"));
    cesta->Polozky->Obj.append({QStringLiteral("U"), s});
    // One section 20 m long and 1.2 m wide, for the 20 persons entered on the route.
    s->WriteFloat(QStringLiteral("DelkaCesty"), 20);
    s->WriteFloat(QStringLiteral("SirkaCesty"), 1.2);
    cesta->Vypocet();
    EXPECT_EQ(cesta->ErrorStr(), QString());
    // The route must use the compartment's te as it is; for the default room that is 1.25 · √(3 /
    // 0.6) = 2.795 min.
    EXPECT_NEAR(cesta->Te, u->Te, 1e-12);
    // Group of productions 3: one route, 2,5 min.
    EXPECT_DOUBLE_EQ(cesta->tumax, 2.5);
    // Compliance of the route is stored as a word and not as a boolean, so it is read as text.
    EXPECT_EQ(cesta->ReadStr(QStringLiteral("*Vyhovuje*"), QString()), QStringLiteral("ano"));
}
