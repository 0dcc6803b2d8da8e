/*
 * Drives the data sets of a Tdm module against a freshly made database and checks what a caller
 * sees after posting, filtering, saving state, deleting and editing through a Qt item model. The
 * fixture opens the database under author number 150 before the test body runs, so row counts and
 * numbers such as 12 or 5 are those of the rows a new database already holds. Results are read
 * back through the data set, to check where its cursor stands, or by SQL on the module's
 * connection, to check what reached the tables.
 */
#include "DbFixture.h"

#include "DataSetModel.h"

namespace {

class DataSets : public DbFixture
{
protected:
    // The base SetUp comes first because it makes the dm that createAndOpen uses. A fatal
    // assertion in these helpers only returns from the helper, but GoogleTest then skips the test
    // body.
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
    }
    // Adds a construction through the data set and leaves the cursor wherever Post puts it; the
    // tests read values right afterwards without locating the row.
    void newKonstrukce(tLiteDataSet *ds, const QString &name, int odolnost, const QString &stavy)
    {
        ds->Append();
        ds->SetValue(QStringLiteral("Nazev"), name);
        ds->SetValue(QStringLiteral("Odolnost"), odolnost);
        ds->SetValue(QStringLiteral("MezniStavy"), stavy);
        ds->Post();
    }
};

TEST_F(DataSets, NewConstructionIsFoundAgainUnderItsLocalNumber)
{
    tLiteDataSet *ds = dm->LiteKonstrukce;
    newKonstrukce(ds, QStringLiteral("Stěna A"), 60, QStringLiteral("REI"));
    // New rows are numbered downwards, -1 and then -2. Reading straight after Post also requires
    // the cursor to stand on the row just stored.
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), -1);
    EXPECT_EQ(ds->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("Stěna A"));
    newKonstrukce(ds, QStringLiteral("Stěna B"), 90, QStringLiteral("EI"));
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), -2);
    EXPECT_EQ(ds->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("Stěna B"));
    EXPECT_EQ(ds->RecordCount(), 2);
    // What the new-record hook filled in.
    EXPECT_EQ(ds->Value(QStringLiteral("Zdroj")).toInt(), 150);
    EXPECT_EQ(ds->Value(QStringLiteral("ZdrojNazev")).toString(),
              gDBIni->ReadString(QStringLiteral("UserConfig"), QStringLiteral("Admin"), QString()));
    // A null value would also read as an empty string here, so the isNull check on the next line
    // is what proves that Typ was filled in.
    EXPECT_EQ(ds->Value(QStringLiteral("Typ")).toString(), QString(""));
    EXPECT_FALSE(ds->Value(QStringLiteral("Typ")).isNull());
    EXPECT_TRUE(ds->Value(QStringLiteral("GUID")).toString().startsWith(u'{'));
    EXPECT_FALSE(ds->Value(QStringLiteral("DatumVytvoreni")).isNull());
    // Calculated fields.
    EXPECT_EQ(ds->Value(QStringLiteral("FullOdolnost")).toString(), QStringLiteral("EI 90"));
    EXPECT_EQ(ds->Value(QStringLiteral("FullNazev")).toString(), QStringLiteral("Stěna B"));
    // The flags follow the letters of MezniStavy: "EI" holds an E but no R.
    EXPECT_TRUE(ds->Value(QStringLiteral("E")).toBool());
    EXPECT_FALSE(ds->Value(QStringLiteral("R")).toBool());
    // The editing query follows the browsed row.
    ds->First();
    EXPECT_EQ(dm->qrEditKonstrukce->Value(QStringLiteral("ID")), ds->Value(QStringLiteral("ID")));
}

TEST_F(DataSets, CatalogueRowWithoutGuidIsFoundByItsUniqueName)
{
    tLiteDataSet *ds = dm->LiteKratkePopisy;
    ds->Append();
    ds->SetValue(QStringLiteral("Popis"), QStringLiteral("akustický podhled"));
    ds->Post();
    // Nothing but Popis was given to recognise the row by, so the number -1 together with that
    // text shows that the cursor found the stored row.
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), -1);
    EXPECT_EQ(ds->Value(QStringLiteral("Popis")).toString(), QStringLiteral("akustický podhled"));
}

TEST_F(DataSets, EditingStampsTheEditor)
{
    // The name has to be in the settings before the row is made, because Vytvoril is filled from
    // it on creation and Upravil on a later edit.
    gDBIni->WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QStringLiteral("Ing. Nováková"));
    tLiteDataSet *ds = dm->qrEditKonstrukce;
    newKonstrukce(ds, QStringLiteral("Strop"), 30, QString());
    EXPECT_EQ(ds->Value(QStringLiteral("Vytvoril")).toString(), QStringLiteral("Ing. Nováková"));
    // Creation leaves Upravil null, which keeps a new row distinguishable from an edited one.
    EXPECT_TRUE(ds->Value(QStringLiteral("Upravil")).isNull());
    ds->Edit();
    ds->SetValue(QStringLiteral("Velikost"), QStringLiteral("250 mm"));
    // The GUID is emptied on purpose: the last check expects Post to put one in rather than store
    // the row without it.
    ds->SetValue(QStringLiteral("GUID"), QVariant());
    ds->Post();
    EXPECT_EQ(ds->Value(QStringLiteral("Velikost")).toString(), QStringLiteral("250 mm"));
    EXPECT_EQ(ds->Value(QStringLiteral("Upravil")).toString(), QStringLiteral("Ing. Nováková"));
    EXPECT_FALSE(ds->Value(QStringLiteral("DatumUpravy")).isNull());
    EXPECT_FALSE(ds->Value(QStringLiteral("GUID")).toString().isEmpty());
}

TEST_F(DataSets, FiltersIgnoreLetterCaseAndBookmarksSurviveThem)
{
    tLiteDataSet *ds = dm->LiteKratkePopisy;
    ASSERT_TRUE(ds->Locate(QStringLiteral("Popis"), QStringLiteral("strop")));
    const tBookmark strop = ds->GetBookmark();
    // The value is in capitals and has a letter outside ASCII, yet must find row 4. SQLite's
    // built-in NOCASE folds ASCII letters only, so it would not be enough for such a comparison.
    ds->SetFilter(tDataFilter::Equal(QStringLiteral("Popis"), QStringLiteral("STĚNA")));
    ds->SetFiltered(true);
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), 4);
    // "strop" is hidden by the filter, so going to its bookmark fails and must leave the cursor on
    // row 4.
    EXPECT_FALSE(ds->GotoBookmark(strop));
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), 4);
    // None() lets no row through; it does not mean "no filter". While filtering is on the count
    // drops to 0, and the 12 rows return only once SetFiltered(false) turns it off.
    ds->SetFilter(tDataFilter::None());
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 12);
    EXPECT_TRUE(ds->GotoBookmark(strop));
    EXPECT_EQ(ds->Value(QStringLiteral("Popis")).toString(), QStringLiteral("strop"));
}

TEST_F(DataSets, SavedStateComesBack)
{
    tLiteDataSet *ds = dm->LitePodklady;
    ds->SetFilter(tDataFilter::Equal(QStringLiteral("Podklad"), QStringLiteral("literatura")));
    ds->SetFiltered(true);
    const tDataFilter other = tDataFilter::Equal(QStringLiteral("ID"), 5);
    // Saving also switches to the other filter at once: Podklad reads "certifikát", from the row
    // with ID 5, and the controls stay disabled until RestoreDataSet.
    const tDataBackup backup = Tdm::SaveDataSet(ds, &other);
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_EQ(ds->Value(QStringLiteral("Podklad")).toString(), QStringLiteral("certifikát"));
    Tdm::RestoreDataSet(backup);
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->Filter(), tDataFilter::Equal(QStringLiteral("Podklad"), QStringLiteral("literatura")));
    // Row 3 is the "literatura" row, so the cursor is back as well as the filter.
    EXPECT_EQ(ds->Value(QStringLiteral("ID")).toInt(), 3);
}

TEST_F(DataSets, AuthorsCannotBeDeletedHere)
{
    tLiteDataSet *ds = dm->LiteZdroje;
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), 3));
    try {
        ds->Delete();
        // FAIL returns from the test at once. An exception of a type other than Exception is not
        // caught below and fails the test through GoogleTest.
        FAIL() << "an author was deleted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Autora nelze v programu odstranit!"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Zdroje WHERE ID = 3")), 1);
}

TEST_F(DataSets, WritesGoOnlyToTheTableAndItsWritableColumns)
{
    tLiteDataSet *ds = dm->LiteZakKon;
    // TriggerStatus is 0 only for the insert that brings its own number, 40, and is 1 again before
    // the data set writes, so the edit below runs under the usual setting.
    sql(QStringLiteral("UPDATE System SET TriggerStatus = 0"));
    sql(QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost, Aktivni) VALUES (40, 'skrytá', 30, 0)"));
    sql(QStringLiteral("UPDATE System SET TriggerStatus = 1"));
    ds->Refresh();
    ASSERT_EQ(ds->RecordCount(), 1);
    // Without MezniStavy the calculated text is the bare number, with no blank in front.
    EXPECT_EQ(ds->Value(QStringLiteral("FullOdolnost")).toString(), QStringLiteral("30"));
    ds->Edit();
    ds->SetValue(QStringLiteral("Nazev"), QStringLiteral("přejmenovaná"));
    ds->SetValue(QStringLiteral("Aktivni"), 1);
    ds->Post();
    // One query checks both columns: "skrytá" shows that the new Nazev was dropped without an
    // error, the 1 that Aktivni was written.
    EXPECT_EQ(value(QStringLiteral("SELECT Nazev || Aktivni FROM Konstrukce WHERE ID = 40")).toString(),
              QStringLiteral("skrytá1"));
    // The data set lists this row only while Aktivni is 0, so posting a 1 takes it out of view.
    EXPECT_EQ(ds->RecordCount(), 0);
}

TEST_F(DataSets, DeletingMovesToTheNeighbour)
{
    tLiteDataSet *ds = dm->LiteFiltry;
    for (const char *name : {"a", "b", "c"}) {
        ds->Append();
        ds->SetValue(QStringLiteral("Name"), QLatin1String(name));
        ds->Post();
    }
    ASSERT_TRUE(ds->Locate(QStringLiteral("Name"), QStringLiteral("b")));
    ds->Delete();
    EXPECT_EQ(ds->RecordCount(), 2);
    // After the middle row is gone the cursor stands on the following row, "c", not on the one
    // before.
    EXPECT_EQ(ds->Value(QStringLiteral("Name")).toString(), QStringLiteral("c"));
    EXPECT_EQ(ds->Value(QStringLiteral("RO")).toInt(), 0); // the table's default
}

TEST_F(DataSets, ModelShowsVisibleRowsAndSavesEdits)
{
    tDataSetModel model(dm->LitePodklady);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Podklad"));
    model.SetCaption(QStringLiteral("Podklad"), QStringLiteral("Druh podkladu"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Druh podkladu"));
    // Model rows count from 0, so row 4 is the fifth, which the SQL below reads as ID 5.
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("certifikát"));
    // One setData call both edits and posts: the SQL check sees the new text without a further
    // step.
    EXPECT_TRUE(model.setData(model.index(4, 1), QStringLiteral("osvědčení")));
    EXPECT_EQ(value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 5")).toString(), QStringLiteral("osvědčení"));
    // A value the table refuses comes back as an error, and nothing changes.
    EXPECT_FALSE(model.setData(model.index(4, 1), QStringLiteral("literatura")));
    // "literatura" already belongs to row 3, so the table's uniqueness refuses a second one.
    EXPECT_TRUE(model.LastError().contains(QStringLiteral("stejný záznam už existuje"))) << model.LastError().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Podklad FROM Podklady WHERE ID = 5")).toString(), QStringLiteral("osvědčení"));
    dm->LitePodklady->SetFilter(tDataFilter::Equal(QStringLiteral("ID"), 2));
    dm->LitePodklady->SetFiltered(true);
    // The filter was set on the data set, not on the model, and the row count follows it.
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
