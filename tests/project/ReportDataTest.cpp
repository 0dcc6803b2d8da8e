/*
 * Tests the report's data source against a project of two buildings: which records a template
 * section walks, what its variables answer, which summary keys reach the project file, and what
 * finished reports and results pages print. The tests change the project through doc, open
 * sections from root inwards and read them from source. A section answers from its current record
 * and from its owners, so an outer section has to stand on a record before an inner one is opened
 * under it. Tests of whole documents run templates from VELODAN_TEMPLATE_DIR or build one in a
 * temporary folder.
 */
#include "TwoBuildingsProject.h"

#include "Common.h"
#include "Define.h"
#include "DocumentExport.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "RunTool.h"
#include "ReportData.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "StyleChoice.h"
#include "T_EditorFiles.h"
#include "TemplateSource.h"
#include "items/Budova.h"
#include "items/Projekt.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

namespace {

// Two buildings ("Objekt A" with the compartment "Sál" after ČSN 73 0802,
// "Objekt B" with "Sklad" of code 342); Sál has a route of three segments
// and two of one, two separation-distance variants and an extinguisher row
// of count 0 beside one of count 2.
class ReportProject : public TwoBuildingsProject
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside openProject returns from openProject alone. The wrapper ends
        // SetUp as well, so openReport does not run on a project that failed to open.
        ASSERT_NO_FATAL_FAILURE(openProject(true));
        openReport();
    }

    tBudova *budova(int i) { return doc->Budovy().at(i); }
    QString key(int b, const QString &name) { return doc->Data()->ReadString(budova(b)->Section(), name); }
    // A key that was never written reads as false too, so EXPECT_FALSE on a flag cannot tell a
    // missing key from one stored as false.
    bool flag(int b, const QString &name) { return doc->Data()->ReadBool(budova(b)->Section(), name, false); }
    // The degree the calculation stored for compartment U.
    void setSPB(int u, const char *spb)
    {
        // Writing under ResultKey puts the degree where the report looks for a result, so a test
        // can pick degrees without running a calculation.
        doc->Data()->WriteString(usek(u)->Section(), ResultKey(QStringLiteral("SPB")), QString::fromLatin1(spb));
    }
    // The report is already open when a test calls this, so the stored value alone is not enough:
    // UpdateBudovy makes the source take up the new arrangement of buildings.
    void setSingle(bool single)
    {
        doc->Data()->WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("TypVypoctu"), single ? 0 : 1);
        source->UpdateBudovy();
    }

    // Collects one variable over the whole section, with varKeys giving its format or sum keys.
    // The walk leaves the section past its last record, so a caller that needs a current record
    // afterwards must call First again.
    QStringList names(const tDataSectionPtr &s, const QString &var = QStringLiteral("Name"),
                      const QString &varKeys = QString())
    {
        QStringList out;
        for (s->First(); !s->eof(); s->Next())
            out << s->GetVariable(var, define(var, varKeys)).asString;
        return out;
    }
};

// TypeVD selects the records a section walks: here 3 for compartments, 1 for buildings, 2 for
// rooms, 4 for routes and 9 for extinguishers. Each text ends with CR LF so that a test can append
// further keys, such as a condition, directly.
const QString kUseky = QStringLiteral("TypeS=1\r\nTypeVD=3\r\n");
const QString kBudovy = QStringLiteral("TypeS=1\r\nTypeVD=1\r\n");
const QString kMistnosti = QStringLiteral("TypeS=1\r\nTypeVD=2\r\n");
const QString kCesty = QStringLiteral("TypeS=2\r\nTypeVD=4\r\n");
const QString kPHP = QStringLiteral("TypeS=2\r\nTypeVD=9\r\n");

TEST_F(ReportProject, TheTemplateEditorGetsTheProgramsOptionsAndTheInsertStreamOfRoomsAndInputCompartments)
{
    QStringList options;
    source->SetOptions(options);
    tEditorOptions applied;
    // Both fields start with values that differ from the expected ones, so the checks pass only if
    // Apply really overwrites them from the options.
    applied.HideSections = true;
    applied.MainExt = QStringLiteral("rtf");
    applied.Apply(options);
    EXPECT_EQ(applied.MainExt, "vdt");
    EXPECT_EQ(applied.MainFilter, "Velodan Templates (*.vdt)|*.vdt;*.vdp;*.vdi");
    EXPECT_FALSE(applied.HideSections) << "a project shows the section commands";

    // Without a room and a compartment in the project an empty stream could come from missing
    // records instead of from the kind of variable, so the cases below need both.
    ASSERT_GT(doc->Mistnosti()->Count(), 0);
    ASSERT_GT(doc->Useky()->Count(), 0);
    RichDocument editor;
    struct Case { QString typeVD; bool document; };
    const Case cases[] = {
        {QStringLiteral("2"), true},              // rooms
        {QString::number(3 + 256), true},         // compartments of the input kind
        {QStringLiteral("3"), false},             // compartments of no kind
        {QString::number(3 + 512), false},        // compartments of the output kind
        {QString(), false},                       // an ordinary variable
    };
    for (const Case &c : cases) {
        // A definition is the name, a tab and then key=value lines. For the ordinary variable the
        // TypeVD line is left out altogether instead of being written with an empty value.
        const QString def = QStringLiteral("Text\tTypeV=5\r\n")
            + (c.typeVD.isEmpty() ? QString() : QStringLiteral("TypeVD=%1\r\n").arg(c.typeVD));
        const QByteArray bytes = source->GetInsertStream(def, &editor);
        EXPECT_EQ(!bytes.isEmpty(), c.document) << def.toStdString();
        if (bytes.isEmpty())
            continue;
        // Bytes alone prove little: they must load as a native document. That document has no text
        // yet, which is why emptiness is judged on the bytes above and not on the text.
        RichDocument inserted;
        ASSERT_EQ(NativeFormat::Load(inserted, bytes), LoadStatus::Ok);
        EXPECT_TRUE(inserted.body()->toPlainText().isEmpty());
    }
}

TEST_F(ReportProject, MessagesNameAVariableByItsChapterTitle)
{
    // The reader gets each variable's name and returns what messages should call it. Names it does
    // not know, such as "Plocha", have to come back unchanged.
    source->NameReader = [](const QString &name) { return name == u"kap_uvod" ? QStringLiteral("1. Úvod") : name; };
    EXPECT_EQ(root->GetVariable(QStringLiteral("kap_uvod"), QString()).NameVar, "1. Úvod");
    EXPECT_EQ(root->GetVariable(QStringLiteral("Plocha"), QString()).NameVar, "Plocha");
    // An empty function is a valid state: the variable is then called by its plain name.
    source->NameReader = {};
    EXPECT_EQ(root->GetVariable(QStringLiteral("kap_uvod"), QString()).NameVar, "kap_uvod");
}

TEST_F(ReportProject, SummaryKeysOfOneBuildingCollectEveryCompartmentInListOrder)
{
    // With a single building both compartments are summed into building 0. Sklad's code 342 counts
    // with ČSN 73 0802, so its degree joins SPB02 while SPB04 and Norma04 stay unset.
    setSingle(true);
    setSPB(0, "III");
    setSPB(1, "II");
    ZapisSouhrny(*source);
    // The degrees as numbers in list order, each followed by a comma: a
    // template reads the n-th compartment's degree at the n-th place.
    EXPECT_EQ(key(0, "SPB02"), "3,2,");
    EXPECT_EQ(key(0, "SPB04"), "");
    EXPECT_TRUE(flag(0, "SPB02_III"));
    EXPECT_TRUE(flag(0, "SPB02_II"));
    EXPECT_FALSE(flag(0, "SPB02_I"));
    EXPECT_TRUE(flag(0, "Norma02"));
    EXPECT_FALSE(flag(0, "Norma04"));
    EXPECT_TRUE(flag(0, "Cesty02"));
    EXPECT_TRUE(flag(0, "Odstupy02"));
    // The default of -1 tells a missing key from a stored count of zero.
    EXPECT_EQ(doc->Data()->ReadInteger(budova(0)->Section(), "PocetOsob", -1), 200);
}

TEST_F(ReportProject, RepeatedDegreesAndACompartmentWithoutOneKeepTheirPlaces)
{
    setSingle(true);
    struct Case { const char *spb0; const char *error0; const char *spb1; const char *spb02; const char *key; };
    // Equal degrees are not merged: II and II give "2,2,", so the second place still belongs to
    // the second compartment. In the other case the stored error outweighs the leftover III, which
    // gives 0 in the first place, "0,4,", and sets the key with question marks.
    const Case cases[] = {
        {"II", "", "II", "2,2,", "SPB02_II"},
        // A compartment whose calculation cannot be finished has no degree,
        // whatever an earlier run left.
        {"III", "Nejsou zadány místnosti", "IV", "0,4,", "SPB02_?????"},
    };
    for (const Case &c : cases) {
        setSPB(0, c.spb0);
        // The cases share one project, so the error is written in each pass; the empty text of the
        // first case means that the calculation finished.
        doc->Data()->WriteString(usek(0)->Section(), ResultKey(QStringLiteral("Error")), QString::fromUtf8(c.error0));
        setSPB(1, c.spb1);
        ZapisSouhrny(*source);
        EXPECT_EQ(key(0, "SPB02"), QString::fromUtf8(c.spb02));
        EXPECT_TRUE(flag(0, QString::fromUtf8(c.key))) << c.key;
    }
}

// The report's own text names each degree with the standard its
// compartment is assessed by, in the building's section of chapter 2.
TEST_F(ReportProject, EachDegreeIsNamedWithTheStandardItComesFrom)
{
    setSingle(true);
    struct Case { const char *spb0; const char *spb1; int norma1; QStringList text; };
    // Compartments under different standards get a line each. Under the same standard they share
    // one line, with the degrees in rising order even if the list has III before II, and an equal
    // degree named once while the wording still speaks of several compartments. A compartment
    // without a degree adds nothing, not even its standard.
    const Case cases[] = {
        {"III", "II", 342,
         {"Stupeň požární bezpečnosti úseku dle ČSN 73 0802: III",
          "Stupeň požární bezpečnosti úseku dle ČSN 73 0834 + 73 0802: II"}},
        {"III", "II", 2, {"Stupně požární bezpečnosti úseků dle ČSN 73 0802: II, III"}},
        {"II", "II", 2, {"Stupeň požární bezpečnosti úseků dle ČSN 73 0802: II"}},
        {"II", "", 33, {"Stupeň požární bezpečnosti úseku dle ČSN 73 0802: II"}},
        {"", "", 2, {}},
    };
    for (const Case &c : cases) {
        setSPB(0, c.spb0);
        setSPB(1, c.spb1);
        usek(1)->Norma = c.norma1;
        // Norma is changed directly on the compartment object, so the source has to be updated
        // before the section is opened.
        source->UpdateBudovy();
        tDataSectionPtr budovy = open("Budovy", kBudovy, root);
        budovy->First();
        const QString text = budovy->GetVariable(QStringLiteral("StupneSPB"), define(QStringLiteral("StupneSPB"), QString())).asString;
        // Splitting an empty text would yield one empty string. Skipping empty parts turns it into
        // an empty list, which is what the case without degrees expects.
        EXPECT_EQ(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), c.text) << c.spb0 << " " << c.spb1;
        // The template asks whether there is a line at all.
        EXPECT_EQ(budovy->PrintSection(define(QStringLiteral("SPBObjektu"), QStringLiteral("TypeS=0\r\nPodminka=StupneSPB <> ''\r\n"))),
                  !c.text.isEmpty());
        budovy->Close();
    }
}

TEST_F(ReportProject, SummaryKeysFollowTheFamilyOfTheCode)
{
    setSingle(true);
    // Code 42 belongs to the family of ČSN 73 0804, so Sklad's degree moves to the SPB04 keys. Sál
    // keeps its own standard, which is why Norma02 is still set.
    usek(1)->Norma = 42;
    setSPB(1, "IV");
    ZapisSouhrny(*source);
    EXPECT_TRUE(flag(0, "Norma04"));
    EXPECT_TRUE(flag(0, "SPB04_IV"));
    EXPECT_EQ(key(0, "SPB04"), "4,");
    EXPECT_TRUE(flag(0, "Norma02"));

    usek(1)->Norma = 99;
    // FAIL is reached only if nothing was thrown. The catch is written out because the message,
    // with the unknown number in it, is checked as well.
    try {
        ZapisSouhrny(*source);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Neznámá norma \"99\""));
    }
}

TEST_F(ReportProject, EachBuildingOfSeveralSumsOnlyItsOwnCompartments)
{
    // setSingle is not called here, so the project keeps its two buildings and each one gets a
    // list with a single place.
    setSPB(0, "III");
    setSPB(1, "II");
    ZapisSouhrny(*source);
    EXPECT_EQ(key(0, "SPB02"), "3,");
    EXPECT_EQ(key(1, "SPB02"), "2,");
    EXPECT_TRUE(flag(0, "Cesty02"));
    // The routes belong to Sál in the first building, so the second must not pick up the flag.
    EXPECT_FALSE(flag(1, "Cesty02"));
    // This key is kept once for the project, in the section \Objekt\, and not with the buildings.
    EXPECT_TRUE(doc->Data()->ReadBool(QStringLiteral("\\Objekt\\"), "TiskTechZarizeni", false));
}

TEST_F(ReportProject, RecordsOfBuildingAndCompartmentSections)
{
    // Several buildings: each building visits its own compartments; at the
    // top level, with no current building, every compartment.
    tDataSectionPtr budovy = open("Budovy", kBudovy, root);
    EXPECT_EQ(budovy->RecCount(), 2);
    QStringList perBuilding;
    // The compartments are opened anew for each building, with budovy as owner, because the
    // owner's current building decides which of them are visited.
    for (budovy->First(); !budovy->eof(); budovy->Next())
        perBuilding << names(open("Useky", kUseky, budovy)).join(u'+');
    EXPECT_EQ(perBuilding, (QStringList{"Sál", "Sklad"}));
    // Closing gives up the current building. The next line depends on that to see the compartments
    // of both.
    budovy->Close();
    EXPECT_EQ(names(open("Useky", kUseky, root)), (QStringList{"Sál", "Sklad"}));

    setSingle(true);
    EXPECT_EQ(open("Budovy", kBudovy, root)->RecCount(), 1);
}

TEST_F(ReportProject, OnlyOneCompartmentAndAnIndexBeyondTheList)
{
    // OnlyUsek is an index from zero, so 1 leaves Sklad, the second compartment.
    source->OnlyUsek = 1;
    tDataSectionPtr u = open("Useky", kUseky, root);
    EXPECT_EQ(names(u), QStringList{"Sklad"});
    u->First();
    EXPECT_EQ(u->RecNo(), 1);

    // With two compartments, index 2 lies just past the end. That is no error: the section opens
    // empty, stands at its end at once and is not printed.
    source->OnlyUsek = 2;
    tDataSectionPtr none = open("Useky", kUseky, root);
    EXPECT_TRUE(none->eof());
    EXPECT_EQ(names(none), QStringList());
    EXPECT_FALSE(root->PrintSection(define("Useky", kUseky)));
}

// A section hints its record each time it is positioned on it: opening and
// First both stand on the first record, which repeats the same status text
// and changes nothing the user sees, so repeats in a row count once here.
QStringList seen(const QStringList &hints)
{
    QStringList out;
    // Only neighbours are compared, so a record reached again later is kept: A, A, B, A becomes A,
    // B, A.
    for (const QString &h : hints)
        if (out.isEmpty() || out.last() != h)
            out << h;
    return out;
}

TEST_F(ReportProject, ReachingABuildingOrACompartmentIsReportedAsTheRunsProgress)
{
    QStringList hints;
    source->Progress = [&](const QString &hint) { hints << hint; };
    tDataSectionPtr budovy = open("Budovy", kBudovy, root);
    // The body is empty on purpose, since moving to a record is enough to report it.
    for (budovy->First(); !budovy->eof(); budovy->Next()) {
    }
    // A run closes the building section before the template goes on; the
    // compartments after it are every compartment of the project again.
    budovy->Close();
    names(open("Useky", kUseky, root));
    EXPECT_EQ(seen(hints), (QStringList{"Stavební objekt \"Objekt A\"...", "Stavební objekt \"Objekt B\"...",
                                        "Zpracovávám 1. úsek z 2 (\"Sál\")...", "Zpracovávám 2. úsek z 2 (\"Sklad\")..."}));

    // One compartment of a results page is not counted among the others.
    hints.clear();
    // The same compartment was announced above as the second of two; with the limit set, the text
    // has neither a number nor a total.
    source->OnlyUsek = 1;
    names(open("Useky", kUseky, root));
    EXPECT_EQ(seen(hints), QStringList{"Zpracovávám úsek \"Sklad\"..."});
}

TEST_F(ReportProject, ACompartmentSectionDoneSaysItsProtocolsAreBeingFormatted)
{
    QStringList hints;
    source->Hint = [&](const QString &hint) { hints << hint; };
    tDataSectionPtr useky = open("Useky", kUseky, root);
    // Walking the records must stay silent on this channel. The message comes on Close, when the
    // compartments are done, and the section of buildings closed below sends none.
    names(useky);
    EXPECT_TRUE(hints.isEmpty());
    useky->Close();
    EXPECT_EQ(hints, QStringList{QStringLiteral("Formátuji protokol...")});
    hints.clear();
    tDataSectionPtr budovy = open("Budovy", kBudovy, root);
    budovy->Close();
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(ReportProject, WhatAResultsPageSaidItWasDoingIsClearedWhenItEnds)
{
    QStringList hints;
    source->Hint = [&](const QString &hint) { hints << hint; };
    RichDocument page;
    // The index -1 sets no limit, so the page covers both compartments. The formatting message has
    // to appear first, otherwise the empty last hint would prove nothing.
    RunResultsPage(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/_BasicTemplate.vdt"), page, -1);
    ASSERT_TRUE(hints.contains(QStringLiteral("Formátuji protokol...")));
    EXPECT_EQ(hints.last(), QString()) << "the results page left its hint in the status bar";

    hints.clear();
    EXPECT_THROW(RunResultsPage(*source, QStringLiteral("/nikde/neni.vdt"), page, -1), Exception);
    // The list must hold exactly one empty text: the status is cleared on the way out of the
    // failure too, and nothing was announced before it.
    EXPECT_EQ(hints, QStringList{QString()}) << "a page that failed leaves no hint either";
}

TEST_F(ReportProject, RouteRowsEndEachRouteOfSeveralSegmentsWithASumRow)
{
    tDataSectionPtr u = open("Useky", kUseky, root);
    u->First();
    tDataSectionPtr c = open("Cesty", kCesty, u);
    // The format prints two decimals and TypeSum=1 asks for a numeric sum. The first route gives
    // 12.50 + 3.00 + 8.00 = 23.50 in a row of its own, while the routes of 20.00 and 15.00 have
    // one segment each and get no sum row.
    const QString delka = QStringLiteral("TypeV=1\r\nFormV=%.2n\r\nTypeSum=1\r\n");
    EXPECT_EQ(names(c, "DelkaCesty", delka),
              (QStringList{"12,50", "3,00", "8,00", "23,50", "20,00", "15,00"}));
    QList<bool> breaks;
    for (c->First(); !c->eof(); c->Next())
        breaks << c->BreakMergeRaw();
    // True marks the row where a new route starts, here rows 0, 4 and 5. The sum row 3 is false
    // because it still belongs to the route above it.
    EXPECT_EQ(breaks, (QList<bool>{true, false, false, false, true, true}));
    // For a text column the sum row shows TextSum instead of adding anything up.
    EXPECT_EQ(names(c, "Jmeno", "TypeV=3\r\nTypeSum=5\r\nTextSum=Celkem\r\n"),
              (QStringList{"Chodba", "Schodiště", "Východ", "Celkem", "Schody dolů", "Pavlač"}));
}

TEST_F(ReportProject, ExtinguisherRowsWithoutCountAreLeftOut)
{
    tDataSectionPtr u = open("Useky", kUseky, root);
    u->First();
    // Sál's row with count 0 is skipped, so one of its two rows remains.
    EXPECT_EQ(names(open("PHP", kPHP, u), "Typ"), QStringList{"PG6"});
    // Sklad has no extinguishers. Its section opens with no records, and PrintSection then leaves
    // it out of the report.
    u->Next();
    EXPECT_EQ(open("PHP", kPHP, u)->RecCount(), 0);
    EXPECT_FALSE(u->PrintSection(define("PHP", kPHP)));
}

TEST_F(ReportProject, RoomsOfACompartmentSeeTheirOwner)
{
    tDataSectionPtr u = open("Useky", kUseky, root);
    u->First();
    u->Next();
    tDataSectionPtr m = open("Mistnosti", kMistnosti, u);
    EXPECT_EQ(names(m), QStringList{"Sklad"});
    // names() ran to the end of the section, so it must return to the first room before single
    // variables are read.
    m->First();
    // The full number joins the owner's position with the room's own: second compartment, first
    // room.
    EXPECT_EQ(m->GetVariable("RecFull", "RecFull\t").asString, "2.1");
    // The leading dots send the question to the owner, so the room answers with the standard of
    // its compartment.
    EXPECT_EQ(m->GetVariable("..NORMATXT", "..NORMATXT\t").asString, "ČSN 73 0834 + 73 0802");
}

TEST_F(ReportProject, ConditionsInheritFromOwnersAndReportAnErrorOncePerRun)
{
    tDataSectionPtr u = open("Useky", kUseky, root);
    u->First();
    // PodmR is tested on a record once the section is open, here through print(). Pocet is 1 in it
    // because Sál has one room, and SPB is found only by going up to the owner.
    tDataSectionPtr m = open("Mistnosti", kMistnosti + "PodmR=(SPB = 'III') and (Pocet = 1)\r\n", u);
    m->First();
    // SPB is a result of the compartment, not of the room.
    EXPECT_TRUE(m->print());

    // An unknown identifier does not throw out of PrintSection: the section is left out and a
    // message is kept in source->Messages. The second call shows that the same failure is not
    // listed again.
    const QString bad = define("Chyba", kMistnosti + "Podminka=Neznamy > 0\r\n");
    EXPECT_FALSE(u->PrintSection(bad));
    EXPECT_FALSE(u->PrintSection(bad));
    ASSERT_EQ(source->Messages.size(), 1);
    EXPECT_EQ(source->Messages.first(), "Sekce: Chyba\r\nPodmínka: Neznamy > 0\r\nChyba: Neznámý identifikátor \"Neznamy\"");
    // "Pocet" is the record count of the section that asks.
    EXPECT_TRUE(u->PrintSection(define("Ok", "TypeS=0\r\nPodminka=Pocet > 1\r\n")));
    // The same kind of question asked from root fails, since root has no records to count, while
    // the compartment section above counts two.
    EXPECT_FALSE(root->PrintSection(define("Ok", "TypeS=0\r\nPodminka=Pocet > 0\r\n")));
}

TEST_F(ReportProject, ConstructionsTablesHaveNoRowsYet)
{
    for (const char *keys : {"TypeS=2\r\nTypeVD=10\r\n", "TypeS=2\r\nTypeVD=11\r\n"}) {
        EXPECT_EQ(open("Tab", keys, root)->RecCount(), 0);
        EXPECT_FALSE(root->PrintSection(define("Tab", keys)));
    }
}

TEST_F(ReportProject, RootVariables)
{
    source->UpdateNormy();
    const QString normy = source->RootVariable("NORMY");
    // Only the start is compared. The standards used by the compartments come first, and ČSN 73
    // 0802 appears once although both compartments use it. The entries are separated by a bare CR,
    // unlike the CR LF between the sentences of ROZDELENIUSEKU.
    EXPECT_TRUE(normy.startsWith("ČSN 73 0802 vydání únor 2020\rČSN 73 0834 vydání březen 2011\rČSN 73 0818"));
    EXPECT_EQ(source->RootVariable("H"), "12,50");
    // The building's storey boxes are cleared: it states no count, though
    // its compartments were computed with one of their own.
    EXPECT_EQ(source->RootVariable("UZPODL"), "-");
    EXPECT_EQ(source->RootVariable("ROZDELENIUSEKU"),
              "Požární úsek \"Objekt A: Sál\" obsahuje místnost \"Sál\".\r\n"
              "Požární úsek \"Objekt B: Sklad\" obsahuje místnost \"Sklad\".");
    EXPECT_EQ(source->FileVariable("SOUBOR"), "dve_budovy");
}

TEST_F(ReportProject, TheBuildingsHeightAndStoreysPrintOnlyWhileTheirBoxesAreTicked)
{
    // The compartments hold a height and storeys of their own (computed
    // with them); the building's box alone says whether the report states
    // one for the building.
    tDataFile *d = doc->Data();
    const QString objekt = QStringLiteral("\\Objekt\\");
    // The variables do not show these two stored texts as they stand: with the boxes ticked, the
    // expected values are 1 and 4.
    d->WriteString(objekt, QStringLiteral("UzPodl"), QStringLiteral("3"));
    d->WriteString(objekt, QStringLiteral("NadPodl"), QStringLiteral("2"));
    const struct
    {
        const char *variable, *box, *ticked, *cleared;
    } cases[] = {
        {"H", "Hu", "12,50", "-"},
        {"UZPODL", "UzPodlU", "1", "-"},
        {"NADPODL", "NadPodlU", "4", "-"},
    };
    // Each box is ticked first and then cleared while the value beside it stays the same, so the
    // dash can come from the box alone.
    for (const auto &c : cases) {
        d->WriteBool(objekt, QLatin1String(c.box), true);
        EXPECT_EQ(source->RootVariable(QLatin1String(c.variable)), QString::fromUtf8(c.ticked)) << c.variable;
        d->WriteBool(objekt, QLatin1String(c.box), false);
        EXPECT_EQ(source->RootVariable(QLatin1String(c.variable)), QString::fromUtf8(c.cleared)) << c.variable;
    }
}

TEST_F(ReportProject, TheEditorsDateAndTimeAnswerWhatNoRecordDoes)
{
    // A fixed clock makes the expected texts constant. Its day, hour, minute and second include
    // single digits, which shows where a format pads with zeros.
    source->Now = [] { return QDateTime(QDate(2026, 12, 4), QTime(7, 5, 9)); };
    tDataSectionPtr useky = open("Useky", kUseky, root);
    useky->First();
    tDataSectionPtr mistnosti = open("Mistnosti", kMistnosti, useky);
    mistnosti->First();
    const struct
    {
        const char *name;
        QString keys;
        const char *shown;
    } cases[] = {
        {"Date", QString(), "4.12.2026"},
        {"date", "FormV=dd.mm.yyyy\r\n", "04.12.2026"},
        {"Time", QString(), "7:05"},
        {"Čas", "FormV=hh:nn:ss\r\n", "07:05:09"},
    };
    // The same question is put to the root, a compartment and a room, because these variables must
    // answer at whatever depth a template uses them.
    for (const auto &c : cases)
        for (const tDataSectionPtr &section : {root, useky, mistnosti}) {
            const QString name = QString::fromUtf8(c.name);
            const tVarRecord v = section->GetVariable(name, define(name, c.keys));
            EXPECT_EQ(v.asString, QString::fromUtf8(c.shown)) << c.name << " in " << section->Name().toStdString();
            EXPECT_EQ(v.TypVal, tvString) << c.name;
        }
    // What the project answers stays the project's.
    EXPECT_EQ(useky->GetVariable("Name", define("Name", QString())).asString, "Sál");
    // A name that neither the project nor the built-in variables know gives tvNone and does not
    // throw.
    EXPECT_EQ(root->GetVariable("Neznama", define("Neznama", QString())).TypVal, tvNone);
}

TEST_F(ReportProject, TheTemplateEditorIsAskedWhatNoRecordAnswers)
{
    // The program's template editor answers with its own clock and pages.
    class Editor : public IEditor
    {
    public:
        QStringList asked;
        bool EditTemplate(const QString &) override { return false; }
        bool OpenFile() override { return false; }
        QByteArray GetSection(const tDefine &) override { return {}; }
        bool GetTemplateProperty(QStringList &) override { return true; }
        QWidget *DockDefineEditor(QWidget *) override { return nullptr; }
        void DefineEditorHided() override {}
        tVarRecord GetVariable(const QString &aName, const QString &aDefine) override
        {
            // Recording the names lets the test prove when the editor was not consulted, which the
            // answers alone would not show.
            asked << aName;
            return BuiltInVariable(aName, aDefine, 2, 7, 1, QDateTime(QDate(2027, 1, 31), QTime(12, 0)));
        }
    } editor;
    source->Editor = &editor;
    // This date differs from the editor's own, so "31.1.2027" below shows that a present editor is
    // asked in preference to Now.
    source->Now = [] { return QDateTime(QDate(2026, 12, 4), QTime(7, 5, 9)); };
    tDataSectionPtr useky = open("Useky", kUseky, root);
    useky->First();
    EXPECT_EQ(useky->GetVariable("Date", define("Date", QString())).asString, "31.1.2027");
    EXPECT_EQ(root->GetVariable("PocStr", define("PocStr", QString())).asString, "8");
    EXPECT_EQ(useky->GetVariable("Name", define("Name", QString())).asString, "Sál");
    EXPECT_EQ(editor.asked, QStringList({"Date", "PocStr"})) << "a record's own value is not asked for";
    // The editor is a local object and the source keeps only a pointer to it, so the pointer has
    // to be cleared before the object goes out of scope.
    source->Editor = nullptr;
}

TEST_F(ReportProject, TheEditorsPageVariablesNumberThePagesOfTheReport)
{
    // A footer of the editor's page variables over a report of three pages.
    QTemporaryDir dir;
    const QString templ = dir.filePath("strany.vdt");
    {
        QString body;
        // The paragraphs are there to fill several pages. Page numbers are proved only if the
        // report really breaks, which the check for at least three pages confirms.
        for (int i = 1; i <= 150; ++i)
            body += QStringLiteral("Odstavec %1 zprávy\n").arg(i);
        RichDocument t;
        QString error;
        ASSERT_TRUE(BuildTemplateSource(t, ".part footer\nStrana {$Str} z {$PocStr}, vytištěno {$Date}\n.part body\n" + body,
                                        &error))
            << error.toStdString();
        // The file object lives in this inner block, so it is closed and its data written out
        // before RunReport opens the template.
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(t));
    }
    source->Now = [] { return QDateTime(QDate(2026, 12, 4), QTime(7, 5, 9)); };
    RichDocument out;
    RunReport(*source, templ, out);
    // The numbers of pages depend on the layout, so they are checked in an exported PDF and not in
    // the report document.
    const QString pdf = dir.filePath("strany.pdf");
    QString error;
    ASSERT_TRUE(ExportDocument(out, pdf, ExportFormat::Pdf, ExportOptions(), &error)) << error.toStdString();
    // The test needs the pdftotext tool. The final "-" sends the text to standard output, and
    // -layout keeps the pieces of the footer on one line.
    const ToolResult r = runTool("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last one, so the size of the list is the number of pages.
    const QStringList pages = r.out.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 1; p <= pages.size(); ++p)
        EXPECT_TRUE(pages[p - 1].contains(QStringLiteral("Strana %1 z %2, vytištěno 4.12.2026").arg(p).arg(pages.size())))
            << pages[p - 1].toStdString();
}

TEST_F(ReportProject, TheTitlePageNamesTheBuildingWithItsFilledFields)
{
    tDataFile *d = doc->Data();
    const QString objekt = QStringLiteral("\\Objekt\\");
    // Nothing filled in: no name (the file's is none a building authority
    // reads), no empty fields, and a running head without a dash.
    for (const char *k : {"Nazev", "Stavba", "Misto", "Investor", "Zakazka", "Projektant", "Vypracoval", "Stupen"})
        d->WriteString(objekt, QLatin1String(k), QString());
    EXPECT_EQ(source->RootVariable("NAZEVSTAVBY"), "");
    EXPECT_EQ(source->RootVariable("INFOSTAVBY"), "");
    {
        RichDocument bezNazvu;
        RunReport(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), bezNazvu);
        const QString text = bezNazvu.body()->toPlainText();
        // The text before "Obsah" is the title page. If that word were missing, left(-1) would
        // return the whole text and the check would cover the entire report.
        EXPECT_FALSE(text.left(text.indexOf("Obsah")).contains("dve_budovy"));
        // An object embedded in the header shows up in plain text as a replacement character,
        // which has to go before the comparison.
        EXPECT_EQ(bezNazvu.header()->toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(),
                  "Požárně bezpečnostní řešení");
    }

    // With Nazev empty, Stavba serves as the title and is therefore dropped from the list of
    // fields. Once Nazev is filled below, Stavba returns to that list.
    d->WriteString(objekt, "Stavba", "Areál Pod Lesem");
    EXPECT_EQ(source->RootVariable("NAZEVSTAVBY"), "Areál Pod Lesem");
    EXPECT_EQ(source->RootVariable("INFOSTAVBY"), "") << "the title's own field is not repeated";

    d->WriteString(objekt, "Nazev", "Sklad nábytku");
    d->WriteString(objekt, "Investor", "Obec Lhota");
    d->WriteString(objekt, "Misto", "Lhota 12");
    // A field holding only spaces counts as empty, so no line for Vypracoval is expected.
    d->WriteString(objekt, "Vypracoval", "  ");
    EXPECT_EQ(source->RootVariable("NAZEVSTAVBY"), "Sklad nábytku");
    // The lines keep a fixed order: Misto comes before Investor although it was written after it.
    EXPECT_EQ(source->RootVariable("INFOSTAVBY"),
              "Stavba: Areál Pod Lesem\r\nMísto stavby: Lhota 12\r\nInvestor: Obec Lhota");

    RichDocument out;
    RunReport(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), out);
    const QString text = out.body()->toPlainText();
    const QString titul = text.left(text.indexOf("Obsah"));
    for (const char *line : {"Sklad nábytku", "Stavba: Areál Pod Lesem", "Místo stavby: Lhota 12", "Investor: Obec Lhota"})
        EXPECT_TRUE(titul.contains(QString::fromUtf8(line))) << line << "\n" << titul.toStdString();
    EXPECT_FALSE(titul.contains("dve_budovy")) << titul.toStdString();
    EXPECT_TRUE(out.header()->toPlainText().contains("Sklad nábytku"));
}

TEST_F(ReportProject, NormaTxtOfCombinedCodes)
{
    // In these examples 2 becomes 0802 and 45 becomes 0845, while 342 splits into 34 and 2 and
    // names two standards, the 0834 part first.
    EXPECT_EQ(NormaTxt(342), "ČSN 73 0834 + 73 0802");
    EXPECT_EQ(NormaTxt(2), "ČSN 73 0802");
    EXPECT_EQ(NormaTxt(45), "ČSN 73 0845");
}

// The project file as section -> key -> text.
QMap<QString, QMap<QString, QString>> snapshot(tDataFile *data)
{
    QStringList lines;
    data->SaveTo(lines);
    QMap<QString, QMap<QString, QString>> out;
    QString section;
    for (const QString &l : lines) {
        if (l.startsWith(u'[')) {
            section = l;
            continue;
        }
        // The key is the text before the first "=", and the value is everything after it, so a
        // value with further "=" signs stays whole: "k=a=b" gives "k" and "a=b".
        out[section][l.section(u'=', 0, 0)] = l.section(u'=', 1);
    }
    return out;
}

TEST_F(ReportProject, AReportRunChangesNothingButTheSummaryKeys)
{
    // The state is taken after openReport, so changes made while the report was being opened are
    // not counted against the run.
    const auto before = snapshot(doc->Data());
    RichDocument out;
    const tReportRunResult r =
        RunReport(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), out);
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(out.body()->toPlainText().contains("Sklad"));
    const auto after = snapshot(doc->Data());
    QStringList changed;
    // The default "\x01" stands for a key that was not there before. With an empty default, a new
    // key with an empty value would pass unnoticed.
    for (auto s = after.cbegin(); s != after.cend(); ++s)
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k)
            if (before.value(s.key()).value(k.key(), "\x01") != k.value())
                changed << s.key() + k.key();
    // The first loop sees only keys that exist afterwards, so removed ones need a pass of their
    // own. Their leading "-" matches none of the permitted names below, so a removal fails the
    // test even in a building's section.
    for (auto s = before.cbegin(); s != before.cend(); ++s)
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k)
            if (!after.value(s.key()).contains(k.key()))
                changed << "-" + s.key() + k.key();
    for (const QString &c : changed)
        EXPECT_TRUE(c.startsWith("[\\Budova\\") || c == "[\\Objekt\\]TiskTechZarizeni"
                    || c == "[\\Objekt\\]TiskTechZarizeni.type")
            << c.toStdString();
}

TEST_F(ReportProject, AMissingTemplateIsAMessage)
{
    RichDocument out;
    // The exception's text is compared whole, because it has to name the path that was not found.
    try {
        RunReport(*source, QStringLiteral("/nikde/neni.vdt"), out);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Šablona \"/nikde/neni.vdt\" nenalezena!"));
    }
}

} // namespace

namespace {

TEST_F(ReportProject, ResultsPageOfOneCompartmentAndOfAll)
{
    RichDocument one;
    // The last argument is the compartment's index from zero, so 1 prints Sklad and must leave Sál
    // out.
    RunResultsPage(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/_Main.vdt"), one, 1);
    const QString text = one.body()->toPlainText();
    EXPECT_TRUE(text.contains("Požární úsek Sklad"));
    EXPECT_FALSE(text.contains("Požární úsek Sál"));
    EXPECT_TRUE(text.contains("ČSN 73 0834 + 73 0802"));
    // The limit holds for that page only.
    EXPECT_EQ(source->OnlyUsek, -1);

    RichDocument all;
    RunResultsPage(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/_BasicTemplate.vdt"), all, -1);
    const QString allText = all.body()->toPlainText();
    EXPECT_TRUE(allText.contains("Sál"));
    EXPECT_TRUE(allText.contains("Sklad"));
    EXPECT_TRUE(allText.contains("Celkem"));
}

TEST_F(ReportProject, AnOpenedTemplateTakesTheIntroductionsStylesOnlyWhenChosen)
{
    QTemporaryDir dir;
    // The settings already in use are closed first, so that InitConfig works with a fresh file in
    // the temporary folder and the test leaves the previous settings alone.
    DoneConfig();
    InitConfig(dir.filePath(QStringLiteral("settings.ini")));
    // The destructor closes the settings however the test ends. It is declared after dir, so it
    // runs first, while the folder still exists.
    struct Done {
        ~Done() { DoneConfig(); }
    } done;
    RichDocument uvod;
    // The spacing of 30 differs from the 0 that a new document has, which makes a copied style
    // recognisable.
    uvod.styles().paraStyles[uvod.headingParaStyle(1)].spaceBefore = 30;
    SaveStyle(uvod.styles(), UvodStyleName());
    // Only the choice 0 takes over the saved style. For -1 and 1, UpdateStyle returns false and
    // the heading keeps its spacing of 0.
    for (int volba : {-1, 1, 0}) {
        gSettingsIni->WriteInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), volba);
        // A new document in each pass keeps a style copied for one choice from showing up in the
        // check of another.
        RichDocument sablona;
        const int h = sablona.headingParaStyle(1);
        EXPECT_EQ(source->UpdateStyle(&sablona), volba == 0) << volba;
        EXPECT_EQ(sablona.styles().paraStyle(h).spaceBefore, volba == 0 ? 30 : 0) << volba;
    }
}

} // namespace

TEST_F(ReportProject, ShippedReportListsOnlyCompartmentsWithRowsAndEachCompartmentsProtocol)
{
    RichDocument out;
    const tReportRunResult r =
        RunReport(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), out);
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
    const QString text = out.body()->toPlainText();
    // The chapter between a heading and the next (the last occurrence: the
    // table of contents names them first).
    const auto chapter = [&](const char *from, const char *to) {
        const qsizetype a = text.lastIndexOf(QString::fromUtf8(from));
        const qsizetype b = text.lastIndexOf(QString::fromUtf8(to));
        // The lambda returns a value, so the fatal ASSERT macros, which return nothing, cannot be
        // used in it.
        EXPECT_GE(a, 0) << from;
        EXPECT_GT(b, a) << to;
        return text.mid(a, b - a);
    };
    // "Sklad" has no routes, distances or extinguishers: no heading, no row.
    for (const auto &[from, to] : {std::pair{"6. Únikové cesty", "7. Odstupové vzdálenosti"},
                                   std::pair{"7. Odstupové vzdálenosti", "8. Zásobování požární vodou"},
                                   std::pair{"9. Přenosné hasicí přístroje", "10. Požárně bezpečnostní zařízení"}}) {
        const QString c = chapter(from, to);
        EXPECT_TRUE(c.contains(QStringLiteral("Sál"))) << from;
        EXPECT_FALSE(c.contains(QStringLiteral("Sklad"))) << from;
    }
    // The protocol of "Sál" without its routes and distances, which the
    // chapters above hold; "Sklad", a change of building outside group I, has
    // no protocol and no trace.
    const QString prilohy = text.mid(text.lastIndexOf(QStringLiteral("Příloha: Protokoly výpočtu požárních úseků")));
    EXPECT_TRUE(prilohy.contains(QStringLiteral("Požární úsek dle ČSN 73 0802 : Sál")));
    EXPECT_TRUE(prilohy.contains(QStringLiteral("Výsledky výpočtu:")));
    // The routes are left out of the appendix although Sál has some, because the same document
    // already lists them in chapter 6.
    EXPECT_FALSE(prilohy.contains(QStringLiteral("Únikové cesty:")));
    EXPECT_FALSE(prilohy.contains(QStringLiteral("Sklad")));
}

TEST(LabelHints, ASectionsHintNamesItsTypeWhatItRepeatsAndItsCondition)
{
    struct Case { const char *define; const char *hint; };
    // TypeVDs goes in brackets after the type, and the brackets disappear when it is missing.
    // Popis and Podmínka keep their labels even without a value, so the second hint has an empty
    // description and an empty condition.
    const Case cases[] = {
        {"Mistnosti\tTypeS=2\r\nTextS=opakovaný text\r\nTypeVD=2\r\nTypeVDs=místnosti\r\nPopis=Každá místnost\r\n"
         "Podminka=Plocha > 20",
         "Sekce: Mistnosti\r\nPopis: Každá místnost\r\nTyp: opakovaný text (místnosti)\r\nPodmínka: Plocha > 20"},
        {"Uvod\tTypeS=0\r\nTextS=text pro vložení", "Sekce: Uvod\r\nPopis: \r\nTyp: text pro vložení\r\nPodmínka: "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SectionHint(QString::fromUtf8(c.define)), QString::fromUtf8(c.hint)) << c.define;
}

TEST(LabelHints, AVariablesHintAddsItsDescriptionAndFormatOnlyWhenItHasThem)
{
    struct Case { const char *define; const char *hint; };
    // Unlike a section's hint, this one drops the whole line when Popis or FormV is missing. The
    // third case has a format but no description, so the lines are independent of each other.
    const Case cases[] = {
        {"Plocha\tTypeV=1\r\nTextV=číslo\r\nPopis=Plocha úseku\r\nFormV=%.2f m²",
         "Jméno: Plocha\r\nTyp: číslo\r\nPopis: Plocha úseku\r\nFormát: %.2f m²"},
        {"Name\tTypeV=3\r\nTextV=text", "Jméno: Name\r\nTyp: text"},
        {"Name\tTypeV=3\r\nTextV=text\r\nFormV=%s", "Jméno: Name\r\nTyp: text\r\nFormát: %s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VariableHint(QString::fromUtf8(c.define)), QString::fromUtf8(c.hint)) << c.define;
}

// An attached file is found by its name among the templates (a template can
// arrive from another place, where the path stored with it leads nowhere);
// templates attached when the name was kept without its extension still find
// their template file.
TEST_F(ReportProject, AnAttachedFileIsFoundByItsNameAmongTheTemplates)
{
    QTemporaryDir templates;
    ASSERT_TRUE(templates.isValid());
    source->TemplateDir = templates.path();
    for (const char *name : {"Doplněk.vdt", "inc.txt"}) {
        QFile f(templates.filePath(QString::fromUtf8(name)));
        // Opening for writing creates an empty file, which is enough because the lookup needs only
        // the file's presence.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        const char *name;
        const char *stored;
        const char *found;
    };
    // The stored paths point to a folder that is not on the machine, so a match can come only from
    // the name. "Doplněk" finds "Doplněk.vdt" with or without such a path.
    const Case cases[] = {
        {"Doplněk.vdt", "/jinde/u kolegy/Doplněk.vdt", "Doplněk.vdt"},
        {"Doplněk", "", "Doplněk.vdt"},
        {"Doplněk", "/jinde/u kolegy/Doplněk.vdt", "Doplněk.vdt"},
        {"inc.txt", "", "inc.txt"},
        // Only a name without an extension is tried as a template.
        {"inc", "", nullptr},
        {"Chybí.vdt", "", nullptr},
    };
    for (const Case &c : cases) {
        tDefine d;
        d.Name = QString::fromUtf8(c.name);
        // An empty entry means that the definition has no File key at all, not a key with an empty
        // path.
        if (*c.stored)
            d.SetString(QStringLiteral("File"), QString::fromUtf8(c.stored));
        // The result is either the path found or a finished message in the same string, so a
        // caller gets no separate sign of failure.
        const QString got = source->GetIncludeFileName(d.AsText());
        if (c.found)
            EXPECT_EQ(got, templates.filePath(QString::fromUtf8(c.found))) << c.name;
        else
            EXPECT_EQ(got, QStringLiteral("Vložený soubor \"%1\" nenalezen!").arg(QString::fromUtf8(c.name))) << c.name;
    }
}
