#include "DocumentFixtures.h"

#include "KonstrukceProjektu.h"
#include "ReportData.h"
#include "items/Budova.h"
#include "items/Projekt.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <memory>

namespace {

// The two buildings of the report fixture ("Sál" in "Objekt A", "Sklad" in
// "Objekt B") with construction rows of both compartments and a sample row.
class KonstrukceReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tabulky02 = std::make_unique<T_Tabulky02>();
        tabulky04 = std::make_unique<T_Tabulky04>();
        doc = std::make_unique<ProjectDocument>(&prompt, testSettings());
        doc->Open(testDataPath(QStringLiteral("report/dve_budovy.vdn")), ProjectDocument::OpenMode::Read);
        ASSERT_FALSE(doc->Partial());
        konstrukce = std::make_unique<tKonstrukceProjektu>(doc.get());
        add("Stěna sálu", usek(0)->GUID(), "02.1.a", 2);
        add("Vzorová příčka", kVzor, "02.1.b", 2);
        add("Strop skladu", usek(1)->GUID(), "04.3.a.1", 4);
        add("Stěna sálu 2", usek(0)->GUID(), "02.1.a", 2);
        source = std::make_unique<tReportSource>(*doc, doc->FileName());
        source->Konstrukce = konstrukce.get();
        source->UpdateBudovy();
        root = source->OpenSection(QString(), nullptr);
        root->Open();
    }
    void add(const char *name, const QString &pu, const char *id, int norma)
    {
        tKonstrukceTable &t = konstrukce->tbKonstrukce;
        const int r = t.Append();
        t.SetValue(r, "FullNazev", QString::fromUtf8(name));
        t.SetValue(r, "PU", pu);
        t.SetValue(r, "TabID", id);
        t.SetValue(r, "TabNorma", norma);
        t.SetValue(r, "TabPopis", QStringLiteral("Popis %1").arg(id));
        t.SetValue(r, "TabUmisteni", QStringLiteral("v objektu"));
        t.Post();
    }
    tUsek *usek(int i) { return static_cast<tUsek *>(doc->Useky()->rPol(i)); }
    static QString define(const QString &name, const QString &keys) { return name + u'\t' + keys; }
    tDataSectionPtr open(const QString &name, const QString &keys, const tDataSectionPtr &owner)
    {
        tDataSectionPtr s = source->OpenSection(define(name, keys), owner);
        s->Open();
        return s;
    }
    QStringList names(const tDataSectionPtr &s, const QString &var = QStringLiteral("FullNazev"))
    {
        QStringList out;
        for (s->First(); !s->eof(); s->Next())
            out << s->GetVariable(var, define(var, QString())).asString;
        return out;
    }

    FakeDocumentPrompt prompt;
    std::unique_ptr<T_Tabulky02> tabulky02;
    std::unique_ptr<T_Tabulky04> tabulky04;
    std::unique_ptr<ProjectDocument> doc;
    std::unique_ptr<tKonstrukceProjektu> konstrukce;
    std::unique_ptr<tReportSource> source;
    tDataSectionPtr root;
};

const QString kTab = QStringLiteral("TypeS=2\r\nTypeVD=10\r\n");
const QString kUseky = QStringLiteral("TypeS=1\r\nTypeVD=3\r\n");
const QString kBudovy = QStringLiteral("TypeS=1\r\nTypeVD=1\r\n");

TEST_F(KonstrukceReport, PostingFilledTheBuildingOfEachRow)
{
    const tKonstrukceTable &t = konstrukce->tbKonstrukce;
    EXPECT_EQ(t.Value(0, "Objekt").toString(), doc->Budovy().at(0)->GUID());
    EXPECT_EQ(t.Value(2, "Objekt").toString(), doc->Budovy().at(1)->GUID());
    EXPECT_EQ(t.Value(0, "NazevPU").toString(), "Sál");
    EXPECT_EQ(t.Value(2, "NazevObjektu").toString(), doc->Budovy().at(1)->Name);
}

TEST_F(KonstrukceReport, TopLevelTableShowsEveryRow)
{
    EXPECT_EQ(names(open("Tab", kTab, root)),
              (QStringList{"Stěna sálu", "Vzorová příčka", "Strop skladu", "Stěna sálu 2"}));
}

TEST_F(KonstrukceReport, CompartmentSectionShowsItsRowsWithoutSamples)
{
    tDataSectionPtr useky = open("Useky", kUseky, root);
    QStringList perUsek;
    for (useky->First(); !useky->eof(); useky->Next())
        perUsek << names(open("Tab", kTab, useky)).join(u'+');
    EXPECT_EQ(perUsek, (QStringList{"Stěna sálu+Stěna sálu 2", "Strop skladu"}));
}

TEST_F(KonstrukceReport, BuildingSectionOfSeveralShowsItsRows)
{
    doc->Data()->WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), 1);
    source->UpdateBudovy();
    tDataSectionPtr budovy = open("Budovy", kBudovy, root);
    QStringList perBudova;
    for (budovy->First(); !budovy->eof(); budovy->Next())
        perBudova << names(open("Tab", kTab, budovy)).join(u'+');
    EXPECT_EQ(perBudova, (QStringList{"Stěna sálu+Stěna sálu 2", "Strop skladu"}));
}

TEST_F(KonstrukceReport, ConditionsSeeWhetherTheProjectHasConstructions)
{
    const QString keys = QStringLiteral("TypeS=0\r\nPodminka=DbKonstrukci\r\n");
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
    // Whatever filter the table has.
    konstrukce->tbKonstrukce.SetFilterPU(QStringLiteral("{nikde}"));
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
    konstrukce->tbKonstrukce.Clear();
    EXPECT_FALSE(root->PrintSection(define("Ok", keys)));
    konstrukce->tbUzavery.Append();
    konstrukce->tbUzavery.Post();
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
}

TEST_F(KonstrukceReport, TableItemsCollectTheRequirementRowsWalked)
{
    tDataSectionPtr tab = open("Tab", kTab, root);
    EXPECT_EQ(names(tab, "TabCSN"), (QStringList{"02/12/1.a", "02/12/1.b", "04/10/3.a.1", "02/12/1.a"}));
    EXPECT_EQ(tab->GetVariable("TabItems", define("TabItems", QString())).asString.toStdString(),
              "02/12/1.a - Popis 02.1.a v objektu\r\n02/12/1.b - Popis 02.1.b v objektu\r\n"
              "04/10/3.a.1 - Popis 04.3.a.1 v objektu");
    EXPECT_TRUE(tab->GetVariableList().contains("TabNazev"));
}

} // namespace
