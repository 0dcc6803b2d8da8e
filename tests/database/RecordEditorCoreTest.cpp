// The construction record editor's logic on a real database: saving with
// the long description, the closure and type rules, the automatic long
// description, copies, read-only authors and the catalogues.

#include "DbFixture.h"
#include "EditDBPromptScript.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "RecordEditorCore.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// The author this installation writes as. Records, descriptions and manufacturers made through the
// core are expected to carry it in Zdroj.
const int kOwn = 150;
const int kForeign = 300; // an author whose records this installation may not change

// Gives each test a database with a second, protected author and three descriptions, and a core
// that edits dm->qrEditKonstrukce. A test scripts the answers in prompt first, then acts on the
// core, and checks both the core's state and the stored rows.
class RecordEditorCoreTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(kOwn);
        sql("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (?, 'Cizí autor', 5, 1, 0, 0)",
            {kForeign});
        sql("INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('Zeď vnitřní', ?)", {kOwn});
        sql("INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('ŽB stěna podle ČSN', ?)", {kOwn});
        sql("INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('žb strop', ?)", {kOwn});
        // The rows above were inserted by plain SQL, so the data sets are refreshed to see them.
        // The access list is built after the foreign author exists, as the read-only rules depend
        // on that row.
        dm->RefreshAll();
        dm->BuildAccessList();
        ds = dm->qrEditKonstrukce;
        core = std::make_unique<tEditDBCore>(*dm, ds, prompt);
    }

    // A construction straight into the table; its ID.
    qint64 insert(const QString &nazev, int zdroj, int kratkyPopis = 4, qint64 mask = 3, int dlouhyPopis = 1)
    {
        // The defaults describe an ordinary record: type 4, description 1, which is the empty row,
        // and mask 3, which stands for the uses 02.1.a and 02.1.b. Resistance 60 and limit states
        // REI are the same for all rows made here, so two rows with one name and one author would
        // break the unique key.
        sql("INSERT INTO Konstrukce (Nazev, Odolnost, MezniStavy, KratkyPopis, DlouhyPopis, Zdroj, LzePouzitPro, GUID) "
            "VALUES (?, 60, 'REI', ?, ?, ?, ?, ?)",
            {nazev, kratkyPopis, dlouhyPopis, zdroj, mask, Tdm::NewGUID()});
        dm->RefreshAll();
        // The ID is looked up by name, so a name that is already in the table could give back the
        // other row.
        return value("SELECT ID FROM Konstrukce WHERE Nazev = ?", {nazev}).toLongLong();
    }
    // A failed assertion leaves only this helper, not the test: Edit is then skipped and the test
    // runs on with whatever record is current.
    void go(qint64 id)
    {
        ASSERT_TRUE(ds->Locate("ID", id));
        core->Edit();
    }
    qint64 popisId(const QString &name)
    {
        return value("SELECT ID FROM Popisy WHERE Identifikator = ?", {name}).toLongLong();
    }
    // Inserting through a cursor changes the document alone. SetLPChanged tells the core that
    // there is text to store, and without it Save would have no reason to write the description.
    void typeIntoDescription(const QString &text)
    {
        QTextCursor c(core->Document().body());
        c.insertText(text);
        core->SetLPChanged(true);
    }

    // The core asks this very object and not a copy, so answers put in after SetUp are used. It is
    // declared before core and therefore destroyed after it.
    tScriptedPrompt prompt;
    tLiteDataSet *ds = nullptr;
    std::unique_ptr<tEditDBCore> core;
};

} // namespace

TEST_F(RecordEditorCoreTest, ANewRecordIsSavedOnceTheRuleAllows)
{
    core->NewRecord();
    EXPECT_TRUE(core->Editing());
    EXPECT_FALSE(core->CanSave());
    core->LeaveField("Nazev", "Deska");
    core->LeaveField("Odolnost", "45");
    // Each use is one bit of the mask: 02.1.a and 02.1.b give 1 + 2 = 3, the number read from the
    // table below.
    core->SetUseText("02.1.a,02.1.b");
    EXPECT_FALSE(core->CanSave()) << "the empty type row 1 blocks saving";
    core->SetField("KratkyPopis", 4);
    EXPECT_TRUE(core->CanSave());
    EXPECT_TRUE(core->Save());
    EXPECT_FALSE(core->Editing());
    EXPECT_EQ(value("SELECT LzePouzitPro FROM Konstrukce WHERE Nazev = 'Deska'").toLongLong(), 3);
    // The test never sets the author; a new record takes the installation's own.
    EXPECT_EQ(value("SELECT Zdroj FROM Konstrukce WHERE Nazev = 'Deska'").toInt(), kOwn);
    // The browsing set stands on the saved record.
    EXPECT_EQ(dm->LiteKonstrukce->Value("Nazev").toString(), "Deska");
}

TEST_F(RecordEditorCoreTest, EmptyClassificationsAreStoredAsNull)
{
    go(insert("Deska", kOwn));
    core->LeaveField("ReakceNaPozar", "B");
    core->LeaveField("IndexSireniPlamene", "7");
    ASSERT_TRUE(core->Save());
    EXPECT_EQ(value("SELECT ReakceNaPozar FROM Konstrukce WHERE Nazev = 'Deska'").toString(), "B");
    // An empty text and a zero index both mean no classification. The columns held real values
    // after the first save, so this save has to clear them to NULL and may not just leave them
    // out.
    core->LeaveField("ReakceNaPozar", "");
    core->LeaveField("IndexSireniPlamene", "0");
    ASSERT_TRUE(core->Save());
    EXPECT_TRUE(value("SELECT ReakceNaPozar FROM Konstrukce WHERE Nazev = 'Deska'").isNull());
    EXPECT_TRUE(value("SELECT IndexSireniPlamene FROM Konstrukce WHERE Nazev = 'Deska'").isNull());
}

TEST_F(RecordEditorCoreTest, TheClosureBoxClearsUsesAndLimitStates)
{
    go(insert("Deska", kOwn));
    EXPECT_EQ(core->UseText(), "02.1.a,02.1.b");
    // Setting the flag puts a record that was only being viewed into edit. It drops the mask 3 and
    // the REI that insert stored, and as uses are required, saving is blocked until some are
    // chosen.
    core->SetUzaver(true);
    EXPECT_TRUE(core->Editing());
    EXPECT_TRUE(core->Value("LzePouzitPro").isNull());
    EXPECT_TRUE(core->Value("MezniStavy").isNull());
    EXPECT_TRUE(core->Uzaver());
    EXPECT_FALSE(core->CanSave()) << "without uses the record cannot be saved";
}

TEST_F(RecordEditorCoreTest, ChoosingATypeTakesItsClosureFlagAndUses)
{
    go(insert("Deska", kOwn));
    core->ChooseType(2); // "požární uzávěr": a closure with its own uses
    EXPECT_TRUE(core->Uzaver());
    EXPECT_EQ(core->Value("KratkyPopis").toInt(), 2);
    // This mask does not fit a double exactly, so any step that passed it through floating point
    // would change its last digits.
    EXPECT_EQ(core->Value("LzePouzitPro").toLongLong(), 2846275205649662064LL);
    EXPECT_TRUE(core->Value("MezniStavy").isNull());
    // Moving from a closure to a type without uses must also drop the mask of the previous type,
    // so the result is 0 and not the old number.
    core->ChooseType(6); // "podhled": no uses stored, taken as 0
    EXPECT_FALSE(core->Uzaver());
    EXPECT_EQ(core->Value("LzePouzitPro").toLongLong(), 0);
}

TEST_F(RecordEditorCoreTest, LeavingTheNameFindsTheFirstDescriptionStartingWithItInAnyCase)
{
    // Rows made here are numbered downwards, so the last one made comes first.
    core->NewRecord();
    core->LeaveField("Nazev", "ŽB ST");
    core->LeaveName();
    // Two descriptions begin with this text when case is ignored. The rows get falling IDs, so žb
    // strop, inserted last, has the lowest one and is found first.
    EXPECT_EQ(core->RefOf("DlouhyPopis"), popisId("žb strop"));
    core->Cancel();
    core->NewRecord();
    // The longer text rules out žb strop and leaves the older row. The letters Ž and ě must be
    // folded too, which a comparison that folds only ASCII letters would miss.
    core->LeaveField("Nazev", "žb stě");
    core->LeaveName();
    EXPECT_EQ(core->RefOf("DlouhyPopis"), popisId("ŽB stěna podle ČSN"));
    // A record that has a description keeps it.
    core->LeaveField("Nazev", "Zeď");
    core->LeaveName();
    EXPECT_EQ(core->RefOf("DlouhyPopis"), popisId("ŽB stěna podle ČSN"));
    // No match, no change.
    core->Cancel();
    core->NewRecord();
    core->LeaveField("Nazev", "Okno");
    core->LeaveName();
    // Row 1 is the empty description, with which a new record starts.
    EXPECT_EQ(core->RefOf("DlouhyPopis"), 1);
}

TEST_F(RecordEditorCoreTest, ANewDescriptionTextIsSavedUnderANameAskedFor)
{
    go(insert("Deska", kOwn));
    // The record points at the empty description, which cannot take the text, so Save has to
    // create a row and needs a name for it.
    typeIntoDescription("Montáž podle listu výrobce.");
    // The first name belongs to a row made in SetUp. The check passed to the box refuses it, and
    // the scripted prompt then offers the second one within the same call.
    prompt.inputs = {{true, {"Zeď vnitřní"}}, {true, {"Deska – montáž"}}};
    EXPECT_TRUE(core->Save());
    EXPECT_EQ(prompt.inputCaptions.value(0), "Nový dlouhý popis");
    EXPECT_EQ(prompt.accepted, (QList<bool>{false, true})) << "a name already taken is refused";
    const qint64 id = popisId("Deska – montáž");
    ASSERT_LT(id, 0);
    EXPECT_EQ(value("SELECT DlouhyPopis FROM Konstrukce WHERE Nazev = 'Deska'").toLongLong(), id);
    EXPECT_EQ(value("SELECT Zdroj FROM Popisy WHERE ID = ?", {id}).toInt(), kOwn);
    // The text is read back from the database, because the document held by the core would show it
    // even if nothing had been stored.
    RichDocument doc;
    ASSERT_EQ(dm->LoadPopisDocument(id, doc), LoadStatus::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), "Montáž podle listu výrobce.");
    EXPECT_FALSE(core->LPChanged());
}

TEST_F(RecordEditorCoreTest, CancellingTheNameKeepsTheTextPendingAndSaysSo)
{
    go(insert("Deska", kOwn));
    core->LeaveField("Odolnost", "90");
    typeIntoDescription("Text, který se nesmí ztratit.");
    // A false ok stands for the user cancelling the box. The construction's own fields are written
    // before the name is asked for, so the 90 is stored although Save reports failure.
    prompt.inputs = {{false, {}}};
    EXPECT_FALSE(core->Save()) << "the caller must not close or move on";
    // The record itself is stored, the text is still waiting.
    EXPECT_EQ(value("SELECT Odolnost FROM Konstrukce WHERE Nazev = 'Deska'").toInt(), 90);
    EXPECT_TRUE(core->LPChanged());
    EXPECT_TRUE(core->InEdit());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].contains("nebyl zadán jeho název"));
    EXPECT_EQ(prompt.captions.last(), "Chyba při zápisu dat");
    // Closing without OK now asks about discarding.
    EXPECT_FALSE(core->CanClose(false));
    // No answer was scripted for this question, so the prompt fell back to its refusing default
    // and the editor had to stay open.
    EXPECT_TRUE(prompt.asked.last().startsWith("POZOR! Úpravy, které jste dělali nejdou uloženy!"));
}

TEST_F(RecordEditorCoreTest, AnExistingDescriptionIsRewritten)
{
    const qint64 id = popisId("Zeď vnitřní");
    // The record refers to a real description of its own author, so the text goes into that row
    // and no name is asked for.
    go(insert("Deska", kOwn, 4, 3, int(id)));
    typeIntoDescription("Nový text.");
    EXPECT_TRUE(core->Save());
    EXPECT_TRUE(prompt.inputCaptions.isEmpty());
    EXPECT_TRUE(core->RunRefresh() || !core->LPChanged());
    RichDocument doc;
    ASSERT_EQ(dm->LoadPopisDocument(id, doc), LoadStatus::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), "Nový text.");
}

TEST_F(RecordEditorCoreTest, ADescriptionWrittenByTheOldProgramIsReadOnlyAndKeptByteForByte)
{
    // The zero byte and the 0xFF at the end would be lost or altered if the data were handled as a
    // C string or converted to text on the way.
    const QByteArray old = QByteArray("{\\rtf1\\ansi starý text \\'e9}") + char(0) + char(0xFF);
    sql("INSERT INTO Popisy (Identifikator, Popis, Zdroj) VALUES ('Starý', ?, ?)", {PackBytes(old), kOwn});
    dm->RefreshAll();
    const qint64 id = popisId("Starý");
    go(insert("Deska", kOwn, 4, 3, int(id)));
    EXPECT_TRUE(core->LPUnreadable());
    EXPECT_TRUE(core->LPReadOnly());
    core->SetLPChanged(true);
    EXPECT_FALSE(core->LPChanged()) << "a text shown read-only is never written back";
    // Another field is changed so that Save really writes the record while the unreadable
    // description is attached to it.
    core->LeaveField("Odolnost", "30");
    ASSERT_TRUE(core->Save());
    EXPECT_EQ(UnpackBytes(value("SELECT Popis FROM Popisy WHERE ID = ?", {id}).toByteArray()), old);
}

TEST_F(RecordEditorCoreTest, ACopyBelongsToThisInstallationWithANewGuid)
{
    const qint64 id = insert("Cizí deska", kForeign);
    go(id);
    // Taken before copying, as CopyCurrent moves the set to the new row and Text then reads that
    // one.
    const QString guid = core->Text("GUID");
    core->CopyCurrent();
    EXPECT_EQ(ds->State(), tLiteDataSet::dsInsert);
    EXPECT_EQ(core->Value("Zdroj").toInt(), kOwn);
    EXPECT_NE(core->Text("GUID"), guid);
    EXPECT_TRUE(core->Text("GUID").startsWith('{'));
    EXPECT_EQ(core->Text("Nazev"), "Cizí deska");
    EXPECT_EQ(core->Value("LzePouzitPro").toLongLong(), 3);
    // Whether a record is read-only depends on its own author, now 150, and not on the record it
    // was copied from.
    core->Edit();
    EXPECT_FALSE(core->ReadOnly());
    ASSERT_TRUE(core->Save());
    // Both rows agree in name, resistance and limit states. The unique key accepts them because
    // the author differs.
    EXPECT_EQ(count("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Cizí deska'"), 2);
}

TEST_F(RecordEditorCoreTest, AReadOnlyAuthorsRecordCannotBeChanged)
{
    go(insert("Cizí deska", kForeign));
    EXPECT_TRUE(core->ReadOnly());
    EXPECT_FALSE(core->CanDelete());
    EXPECT_FALSE(core->DeleteRecord());
    // The refusal comes as an exception raised before the set enters edit, which is why Editing is
    // still false afterwards.
    EXPECT_THROW(core->SetField("Nazev", "Moje"), Exception);
    EXPECT_THROW(core->SetUzaver(true), Exception);
    EXPECT_FALSE(core->Editing());
    EXPECT_EQ(count("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Cizí deska'"), 1);
}

TEST_F(RecordEditorCoreTest, PendingEditsAreAskedAbout)
{
    go(insert("Deska", kOwn));
    core->LeaveField("Odolnost", "15");
    // Cancel returns false and keeps the edit, No returns true and brings back the stored 60, Yes
    // returns true after writing 15. An answer is used up by one question, so the list is filled
    // again before each call.
    prompt.yesNoCancel = {tEditDBPrompt::Cancel};
    EXPECT_FALSE(core->CheckEdit(true));
    EXPECT_TRUE(core->Editing());
    prompt.yesNoCancel = {tEditDBPrompt::No};
    EXPECT_TRUE(core->CheckEdit(true));
    EXPECT_FALSE(core->Editing());
    EXPECT_EQ(value("SELECT Odolnost FROM Konstrukce WHERE Nazev = 'Deska'").toInt(), 60);
    core->LeaveField("Odolnost", "15");
    prompt.yesNoCancel = {tEditDBPrompt::Yes};
    EXPECT_TRUE(core->CheckEdit(true));
    EXPECT_EQ(value("SELECT Odolnost FROM Konstrukce WHERE Nazev = 'Deska'").toInt(), 15);
    EXPECT_EQ(prompt.captions.first(), "Pozor");
}

TEST_F(RecordEditorCoreTest, ASaveThatFailsKeepsTheRecordInEdit)
{
    insert("Deska", kOwn);
    core->NewRecord();
    // The same name, resistance, limit states and author: the unique key refuses it.
    core->LeaveField("Nazev", "Deska");
    // The 60 and REI equal what insert stored for the first Deska, so all four parts of the key
    // collide.
    core->LeaveField("Odolnost", "60");
    core->LeaveField("MezniStavy", "REI");
    core->SetUseText("02.1.a");
    core->SetField("KratkyPopis", 4);
    EXPECT_FALSE(core->Save());
    EXPECT_TRUE(core->Editing());
    EXPECT_EQ(prompt.captions.value(0), "Chyba při zápisu dat");
    // The failing path has to leave the refresh state as well, or it would outlast the failed
    // save.
    EXPECT_FALSE(dm->InRefresh());
}

TEST_F(RecordEditorCoreTest, ADuplicateManufacturerNameAsksAgain)
{
    go(insert("Deska", kOwn));
    // This name is checked after the box has closed, unlike that of a description. The duplicate
    // therefore gives a message and a second box, seen as two captions, instead of a refusal
    // inside the first one.
    prompt.inputs = {{true, {"LITERATURA", "", ""}}, {true, {"Nový výrobce, a.s.", "obchod", "https://example.com"}}};
    core->NewVyrobce();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0], "Výrobce / zdroj s názvem \"LITERATURA\" již existuje!");
    EXPECT_EQ(prompt.inputCaptions, (QStringList{"Nový výrobce / zdroj", "Nový výrobce / zdroj"}));
    const qint64 id = value("SELECT ID FROM Vyrobci WHERE Nazev = 'Nový výrobce, a.s.'").toLongLong();
    EXPECT_LT(id, 0) << "a local row is numbered below zero";
    EXPECT_EQ(core->RefOf("Vyrobce"), id);
    EXPECT_EQ(value("SELECT Zdroj FROM Vyrobci WHERE ID = ?", {id}).toInt(), kOwn);
    // Opening the address just entered shows that the record already refers to the new
    // manufacturer.
    core->WebVyrobce();
    EXPECT_EQ(prompt.opened, QStringList{"https://example.com"});
}

TEST_F(RecordEditorCoreTest, ADuplicateTypeTextAsksAgainAndTheNewTypeIsChosen)
{
    go(insert("Deska", kOwn));
    // A newly created type is only assigned to the record. Its mask 1 is not copied over the
    // record's 3, whereas ChooseType would take the type's uses.
    prompt.types = {{true, "STĚNA", false, 1}, {true, "příčka", false, 1}};
    core->NewTyp();
    EXPECT_EQ(prompt.messages.value(0), "Obecný popis \"STĚNA\" již existuje!");
    const qint64 id = value("SELECT ID FROM KratkePopisy WHERE Popis = 'příčka'").toLongLong();
    EXPECT_EQ(core->RefOf("KratkyPopis"), id);
    // The record's own closure flag and uses stay.
    EXPECT_EQ(core->Value("LzePouzitPro").toLongLong(), 3);
}

TEST_F(RecordEditorCoreTest, ProtectedCatalogueRowsAreNotEditedDeletedOrRenamed)
{
    sql("INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('Cizí popis', ?)", {kForeign});
    sql("INSERT INTO Vyrobci (Nazev, Zdroj) VALUES ('Cizí výrobce', ?)", {kForeign});
    dm->RefreshAll();
    const qint64 popis = popisId("Cizí popis");
    const qint64 vyrobce = value("SELECT ID FROM Vyrobci WHERE Nazev = 'Cizí výrobce'").toLongLong();
    go(insert("Deska", kOwn, 4, 3, int(popis)));
    // The construction itself belongs to this installation and can be changed; what is protected
    // are the two catalogue rows it refers to.
    core->SetField("Vyrobce", vyrobce);
    // These answers would let all four operations succeed. Rows left unchanged and no box opened
    // therefore prove that the author is checked before anything is asked.
    prompt.inputs = {{true, {"Můj popis"}}, {true, {"x", "y", "z"}}};
    prompt.yesNo = {true, true};
    core->RenameLP();
    core->DelLP();
    core->EditVyrobce();
    core->DelVyrobce();
    EXPECT_EQ(prompt.messages, QStringList(4, "Záznam je chráněn proti zápisu!"));
    EXPECT_TRUE(prompt.inputCaptions.isEmpty());
    EXPECT_EQ(value("SELECT Identifikator FROM Popisy WHERE ID = ?", {popis}).toString(), "Cizí popis");
    EXPECT_EQ(value("SELECT Zdroj FROM Popisy WHERE ID = ?", {popis}).toInt(), kForeign);
    EXPECT_EQ(count("SELECT count(*) FROM Vyrobci WHERE ID = ?", {vyrobce}), 1);
}

TEST_F(RecordEditorCoreTest, RenamingOwnDescriptionKeepsNamesUnique)
{
    const qint64 id = popisId("Zeď vnitřní");
    go(insert("Deska", kOwn, 4, 3, int(id)));
    // The first name differs from žb strop only in case and is refused, so uniqueness has to
    // ignore case here too.
    prompt.inputs = {{true, {"žb STROP"}}, {true, {"Zeď vnější"}}};
    core->RenameLP();
    EXPECT_EQ(prompt.accepted, (QList<bool>{false, true}));
    EXPECT_EQ(value("SELECT Identifikator FROM Popisy WHERE ID = ?", {id}).toString(), "Zeď vnější");
}

// Deleting a catalogue row would point every construction using it at the
// empty row and publish them, other authors' ones too.
struct CatalogueInUse
{
    // The column named by field is the one in Konstrukce that points at table. The texts in
    // refused and question are compared whole, including the count of other users.
    const char *table, *nameColumn, *field, *name, *refused, *question;
    void (tEditDBCore::*del)();
};

// Runs one scenario for each catalogue: the row is first used by two foreign constructions and
// must stay, then only by the edited record and may go.
class CatalogueInUseTest : public RecordEditorCoreTest, public ::testing::WithParamInterface<CatalogueInUse>
{
};

TEST_P(CatalogueInUseTest, ARowStillUsedByOtherConstructionsIsNotDeleted)
{
    const CatalogueInUse &c = GetParam();
    sql(QStringLiteral("INSERT INTO %1 (%2, Zdroj) VALUES (?, ?)").arg(c.table, c.nameColumn), {c.name, kOwn});
    dm->RefreshAll();
    const qint64 row =
        value(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(c.table, c.nameColumn), {c.name}).toLongLong();
    const qint64 foreign = insert("Cizí deska", kForeign);
    const qint64 second = insert("Cizí strop", kForeign);
    // As a synchronisation leaves them: published, stamped without the triggers.
    sql("UPDATE System SET TriggerStatus = 0");
    // The fixed old stamp acts as a seal. If the deletion touched these rows, the triggers would
    // put the current time into LastEdit and the count of 2 below would fail.
    sql(QStringLiteral("UPDATE Konstrukce SET %1 = ?, LastEdit = '2020-01-01 00:00:00', "
                       "LastPub = '2020-01-01 00:00:00' WHERE ID IN (?, ?)").arg(c.field),
        {row, foreign, second});
    // Triggers must run again before the core acts, otherwise an unwanted change would leave no
    // trace.
    sql("UPDATE System SET TriggerStatus = 1");
    const qint64 own = insert("Deska", kOwn);
    dm->RefreshAll();
    go(own);
    // The reference is set only in the editor and not saved. The edited record is not counted as
    // another user, so the message speaks of 2 and not 3.
    core->SetField(c.field, row);
    // A yes is kept ready, so a deletion that asked first and checked later would go through and
    // be noticed.
    prompt.yesNo = {true};
    (core.get()->*c.del)();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0], QString::fromUtf8(c.refused));
    EXPECT_TRUE(prompt.asked.isEmpty()) << "refused before asking";
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(c.table), {row}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Konstrukce WHERE %1 = ? AND LastEdit = '2020-01-01 00:00:00'")
                        .arg(c.field),
                    {row}),
              2)
        << "other authors' constructions keep the row and stay unstamped";

    // Once only the edited record uses it, it goes, and the record shows the empty row.
    sql("DELETE FROM Konstrukce WHERE ID IN (?, ?)", {foreign, second});
    dm->RefreshAll();
    go(own);
    core->SetField(c.field, row);
    prompt.messages.clear();
    prompt.yesNo = {true};
    (core.get()->*c.del)();
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.asked.value(0), QString::fromUtf8(c.question));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(c.table), {row}), 0);
    // The record falls back to row 1, so no reference to the deleted row is left behind.
    EXPECT_EQ(core->RefOf(c.field), 1);
    EXPECT_TRUE(core->RunRefresh());
}

// The %2 in the manufacturer's name guards the building of the messages: with chained arg calls
// the count would land inside the name and give Desky 100 2, s.r.o. The lambda names each case by
// its table, as gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, CatalogueInUseTest,
    ::testing::Values(
        CatalogueInUse{"KratkePopisy", "Popis", "KratkyPopis", "příčka",
                       "Typ konstrukce \"příčka\" nelze odstranit, protože ho používají jiné konstrukce (počet: 2).",
                       "Opravdu chcete vymazat obecný popis \"příčka\"?", &tEditDBCore::DelTyp},
        CatalogueInUse{"Vyrobci", "Nazev", "Vyrobce", "Desky 100 %2, s.r.o.",
                       "Výrobce / zdroj \"Desky 100 %2, s.r.o.\" nelze odstranit, protože ho používají jiné konstrukce "
                       "(počet: 2).",
                       "Opravdu chcete vymazat výrobce / zdroj s názvem \"Desky 100 %2, s.r.o.\"?",
                       &tEditDBCore::DelVyrobce},
        CatalogueInUse{"Popisy", "Identifikator", "DlouhyPopis",
                       "Sádrokarton dvojitý",
                       "Dlouhý popis \"Sádrokarton dvojitý\" nelze odstranit, protože ho používají jiné konstrukce "
                       "(počet: 2).",
                       "Opravdu chcete vymazat dlouhý popis \"Sádrokarton dvojitý\"?", &tEditDBCore::DelLP}),
    [](const ::testing::TestParamInfo<CatalogueInUse> &info) { return std::string(info.param.table); });

TEST_F(RecordEditorCoreTest, DeletingAskesFirstAndMovesOn)
{
    go(insert("Deska", kOwn));
    // After the No the same record must still be current, because the second call deletes it
    // without moving to it again.
    prompt.yesNo = {false};
    EXPECT_FALSE(core->DeleteRecord());
    EXPECT_EQ(prompt.asked.last(), "Opravdu chcete zobrazený záznam vymazat?");
    prompt.yesNo = {true};
    EXPECT_TRUE(core->DeleteRecord());
    EXPECT_EQ(count("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Deska'"), 0);
}

TEST_F(RecordEditorCoreTest, DeletingTheLastRecordLeavesNoTextOfItBehind)
{
    go(insert("Deska", kOwn, 4, 3, int(popisId("Zeď vnitřní"))));
    // The text is inserted without SetLPChanged, so it is no pending edit. The document has to be
    // emptied simply because no record is left to show.
    QTextCursor(core->Document().body()).insertText("text popisu");
    prompt.yesNo = {true};
    EXPECT_TRUE(core->DeleteRecord());
    EXPECT_FALSE(core->HasRecord());
    EXPECT_TRUE(core->Document().body()->toPlainText().isEmpty());
    EXPECT_TRUE(core->LPReadOnly());
}

TEST_F(RecordEditorCoreTest, MovingBetweenRecordsFollowsTheNavigator)
{
    insert("A", kOwn);
    insert("B", kOwn);
    tDataSetNavigator nav(ds);
    core->SetNavigator(&nav);
    ds->First();
    core->Edit();
    EXPECT_FALSE(core->CanPrior());
    EXPECT_TRUE(core->CanNext());
    // Which of the two names comes first is left open, so the test remembers it instead of
    // expecting A.
    const QString first = core->Text("Nazev");
    core->LeaveField("Odolnost", "120");
    prompt.yesNoCancel = {tEditDBPrompt::Cancel};
    EXPECT_FALSE(core->Next()) << "Storno stops the move";
    EXPECT_EQ(core->Text("Nazev"), first);
    prompt.yesNoCancel = {tEditDBPrompt::Yes};
    // Next settles the pending edit before it moves. After Yes the 120 is written to the first
    // record and the set stands on the second, which is also the last.
    EXPECT_TRUE(core->Next());
    EXPECT_NE(core->Text("Nazev"), first);
    EXPECT_FALSE(core->CanNext());
    EXPECT_EQ(value("SELECT Odolnost FROM Konstrukce WHERE Nazev = ?", {first}).toInt(), 120);
}
