/*
 * Runs the services of Tdm against a newly created database and checks what they return, what they
 * store and what they tell the user. Static helpers are tested without a database; the fixtures
 * build on DbFixture, and their tests read results back with its sql, value and count helpers, so
 * a stored row is checked apart from the service that wrote it. The ui object stands for the user:
 * its yesNo answers the questions, and its lists collect the errors, notices and questions shown.
 * Services and Documents open the database as author 150 before each test, while SchemaServices
 * leaves that to the test.
 */
#include "DbFixture.h"
#include "SqlErrors.h"

#include "IniFiles.h"
#include "NativeFormat.h"
#include "Packing.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextDocument>

namespace {

// Builds a row without any query, in the order given. A field left out of the list is absent from
// the record, which is a different input from a field holding an empty QVariant; the display texts
// have to cope with both.
QSqlRecord record(const QList<std::pair<const char *, QVariant>> &fields)
{
    QSqlRecord r;
    for (const auto &[name, value] : fields) {
        QSqlField f{QString::fromUtf8(name)};
        f.setValue(value);
        r.append(f);
    }
    return r;
}

struct TextCase
{
    QList<std::pair<const char *, QVariant>> fields;
    QString fullName, odolnost, vlastnosti;
};

// The expected texts follow a fixed order, not that of the record: in the last row StresniPlast
// stands before Podlaha, yet the result is "Cfl-s1, BROOF(t3)". JeMinOdolnost = 1 puts the ">"
// before the number, as in "REI > 60 DP1". A numeric 0 is a value and is kept, so
// IndexSireniPlamene ends "B, s1, d0, 0", while a Kabely of two quotes is dropped.
TEST(DisplayTexts, OfAConstructionRow)
{
    const TextCase cases[] = {
        {{{"Nazev", "Příčka"}, {"Typ", "SDK"}, {"Velikost", "100 mm"}, {"MezniStavy", "REI"}, {"JeMinOdolnost", 1},
          {"Odolnost", 60}, {"DruhKonstrukce", "DP1"}},
         "Příčka SDK 100 mm", "REI > 60 DP1", ""},
        // An empty type leaves one blank between name and size.
        {{{"Nazev", "Stěna"}, {"Typ", ""}, {"Velikost", "200"}, {"MezniStavy", ""}, {"JeMinOdolnost", 0},
          {"Odolnost", 30}, {"DruhKonstrukce", QVariant()}},
         "Stěna 200", "30", ""},
        {{{"Nazev", "Dveře"}, {"Typ", QVariant()}, {"Velikost", ""}, {"MezniStavy", "EW"}, {"JeMinOdolnost", 0},
          {"Odolnost", 45}, {"DruhKonstrukce", "DP3"}, {"ReakceNaPozar", "B"}, {"VyvinKoure", "s1"},
          {"HoriciKapky", "d0"}, {"IndexSireniPlamene", 0}},
         "Dveře", "EW 45 DP3", "B, s1, d0, 0"},
        {{{"Nazev", "Plášť"}, {"MezniStavy", "EI"}, {"Odolnost", 15}, {"StresniPlast", "BROOF(t3)"},
          {"Kabely", "\"\""}, {"Podlaha", "Cfl-s1"}},
         "Plášť", "EI 15", "Cfl-s1, BROOF(t3)"},
    };
    for (const TextCase &c : cases) {
        const QSqlRecord r = record(c.fields);
        EXPECT_EQ(Tdm::FullName(r), c.fullName);
        EXPECT_EQ(Tdm::Odolnost(r), c.odolnost);
        EXPECT_EQ(Tdm::Vlastnosti(r), c.vlastnosti);
    }
}

TEST(DisplayTexts, ConcatLeavesOutEmptyAndQuotePairs)
{
    // Only a string that is empty or exactly two quote marks is left out, and its separator goes
    // with it. Quoted text and a single quote mark stay, as the third case shows.
    EXPECT_EQ(Tdm::Concat({"EI", "", "\"\"", "15"}), QStringLiteral("EI, 15"));
    EXPECT_EQ(Tdm::Concat({"", "\"\""}), QString());
    EXPECT_EQ(Tdm::Concat({"\"x\"", "\""}), QStringLiteral("\"x\", \""));
    // The date is written day first without leading zeros, so 1 March 2027 gives "1.3.2027".
    EXPECT_EQ(Tdm::LittlePopis(record({{"ShortPopis", "stěna"}, {"CisloCertifikatu", "C-1"},
                                       {"PlatnostCertifikatu", QDate(2027, 3, 1)}})),
              QStringLiteral("stěna, C-1, 1.3.2027"));
}

class Services : public DbFixture
{
protected:
    // The base SetUp has to come first, because createAndOpen works with what it prepares.
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
    }
    // Writes the author straight into the table, past the data module. The tests therefore call
    // RefreshNastaveni and BuildAccessList before they ask about rights.
    void author(int id, int status, bool certified = false)
    {
        sql(QStringLiteral("INSERT INTO Zdroje (ID, Name, Status, Certifikovany) VALUES (?, ?, ?, ?)"),
            {id, QStringLiteral("Autor %1").arg(id), status, certified ? 1 : 0});
    }
};

TEST_F(Services, ReadOnlyByAuthorAndRights)
{
    author(300, 1);
    author(400, 2);
    author(500, 0);
    dm->RefreshNastaveni();
    dm->BuildAccessList();
    // 150 is the own author, and 0, 9998 and 9999 are writable without any row added here. Of the
    // three added authors only status 1 (300) is writable at first; 777 stands for a number this
    // test gives no row, and it is read-only.
    struct Case { int zdroj; bool readOnly; } cases[] = {
        {0, false}, {9998, false}, {9999, false}, {150, false}, {300, false}, {400, true}, {500, true}, {2, true},
        {1, true}, {777, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dm->isReadOnly(c.zdroj), c.readOnly) << c.zdroj;
    EXPECT_FALSE(dm->JsemCert());

    // Once the own author is certified, authors of status 2 open up.
    sql(QStringLiteral("UPDATE Zdroje SET Certifikovany = 1 WHERE ID = 150"));
    dm->RefreshNastaveni();
    dm->BuildAccessList();
    EXPECT_TRUE(dm->JsemCert());
    EXPECT_FALSE(dm->isReadOnly(400));
    // Being certified opens status 2 only: author 500 with status 0 stays read-only.
    EXPECT_TRUE(dm->isReadOnly(500));
}

TEST_F(Services, RunScriptGoesOnPastAFailingStatementAndReportsIt)
{
    // The bad statement stands in the middle, so the count of 2 below proves both that the first
    // insert was not rolled back and that the third still ran.
    const QList<tScriptError> errors = dm->RunScript(
        QStringLiteral("INSERT INTO Podklady (Podklad) VALUES ('první');\n"
                       "INSERT INTO Nikde VALUES (1);\n"
                       "INSERT INTO Podklady (Podklad) VALUES ('druhý');"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].statement.contains(QStringLiteral("Nikde")));
    EXPECT_TRUE(errors[0].detail.contains(QStringLiteral("no such table")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad IN ('první', 'druhý')")), 2);
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(dm->PrubehAktualizace.isEmpty());
    // The log keeps SQLite's own words for whoever helps the user.
    EXPECT_TRUE(dm->PrubehAktualizace.last().contains(errors[0].message));
    EXPECT_TRUE(dm->PrubehAktualizace.last().contains(QStringLiteral("no such table: Nikde")));
    // Only a failing last statement is shown to the user.
    EXPECT_TRUE(ui.errors.isEmpty());
    // The failing statement is the last one here, in contrast to the script above. The single
    // entry in ui.errors therefore comes from this run alone.
    dm->RunScript(QStringLiteral("SELECT 1; SELECT * FROM Nikde"));
    ASSERT_EQ(ui.errors.size(), 1);
    // Czech only: SQLite's English words stay in the log.
    EXPECT_TRUE(ui.errors[0].startsWith(QStringLiteral("Příkaz databáze se nepodařilo provést.")))
        << ui.errors[0].toStdString();
    EXPECT_FALSE(ui.errors[0].contains(QStringLiteral("no such table"))) << ui.errors[0].toStdString();
}

TEST_F(Services, DatabaseErrorsSayInCzechWhatFailed)
{
    struct Case { const char *statement; const char *czech; const char *english; };
    const Case cases[] = {
        {"SELECT * FROM Nikde", "Příkaz databáze je chybný", "no such table"},
        {"INSERT INTO Zdroje (ID, Name) VALUES (2, 'dvojník')", "Záznam porušuje pravidla databáze", "UNIQUE"},
        {"INSERT INTO Config (Uzivatel, Sekce, Identifikator) VALUES (NULL, 'a', 'b')",
         "Záznam porušuje pravidla databáze", "NOT NULL"},
    };
    // Each statement breaks in its own way: a missing table, a key already taken, and a NULL where
    // none is allowed. The last two share one Czech sentence, so only the detail tells them apart.
    for (const Case &c : cases) {
        QSqlQuery q(dm->Connection());
        ASSERT_FALSE(q.exec(QString::fromUtf8(c.statement))) << c.statement;
        const QString text = SqlErrorText(q.lastError());
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.czech))) << text.toStdString();
        // In Czech alone; SQLite's words are for the log.
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.english))) << text.toStdString();
        EXPECT_TRUE(SqlErrorDetail(q.lastError()).contains(QString::fromUtf8(c.english)));
    }
    // A file that is no database, as a damaged or wrong file gives.
    {
        const QString junk = dir.path() + QStringLiteral("/junk.db");
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        // SQLite does not read a file's header until it is first used, so the junk shows up in the
        // query below and not on opening.
        tRawDb raw(junk);
        QSqlQuery q(raw.db());
        ASSERT_FALSE(q.exec(QStringLiteral("SELECT * FROM sqlite_master")));
        EXPECT_EQ(SqlErrorText(q.lastError()), QStringLiteral("Soubor není databáze."));
        EXPECT_TRUE(SqlErrorDetail(q.lastError()).contains(QStringLiteral("file is not a database")));
    }
    // A trigger's own message is ours and stays as it is.
    sql(QStringLiteral("CREATE TRIGGER Hlidac BEFORE DELETE ON Podklady BEGIN "
                       "SELECT RAISE(ABORT, 'Podklad nelze odstranit.'); END"));
    QSqlQuery q(dm->Connection());
    // A row trigger fires only for rows that are there, so source document 2 must exist; with no
    // matching row the DELETE would succeed and raise nothing.
    ASSERT_FALSE(q.exec(QStringLiteral("DELETE FROM Podklady WHERE ID = 2")));
    EXPECT_EQ(SqlErrorText(q.lastError()), QStringLiteral("Podklad nelze odstranit."));

    // A record the user saves: one Czech sentence, then the detail.
    tLiteDataSet *ds = dm->LiteZdroje;
    // The same duplicate key as in the cases above, now through a data set. Post throws instead of
    // returning an error, and the message gets "Záznam nelze uložit: " in front of the Czech
    // sentence.
    ds->Append();
    ds->SetValue(QStringLiteral("ID"), 2);
    try {
        ds->Post();
        FAIL() << "a second author 2 was stored";
    } catch (const Exception &e) {
        // The refused row is still being edited after the failed Post; Cancel drops it so that the
        // data set is not left in the middle of an insert.
        ds->Cancel();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Záznam nelze uložit: Záznam porušuje pravidla databáze")))
            << e.message().toStdString();
    }
}

TEST_F(Services, AScriptWithFailedStatementsIsNotReportedAsDone)
{
    const QString file = dir.path() + QStringLiteral("/oprava.sql");
    {
        // The inner block closes the file, which writes out its buffer before ExecScript opens it
        // by name.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The last statement succeeds on purpose. RunScript then shows no error of its own, and
        // the one message in ui.errors is the summary of ExecScript: 1 failed of 3, with the
        // SELECT counted too.
        f.write("INSERT INTO Podklady (Podklad) VALUES ('ze skriptu');\nINSERT INTO Nikde VALUES (1);\nSELECT 1;");
    }
    ui.yesNo = true;
    bool ran = false;
    const QList<tScriptError> errors = dm->ExecScript(file, &ran);
    // "ran" tells that the script was started, not that it succeeded; success has to be read from
    // the returned list.
    EXPECT_TRUE(ran);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(ui.infos.isEmpty()) << ui.infos.join(u'\n').toStdString();
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_TRUE(ui.errors[0].contains(QStringLiteral("byl proveden s chybami: nepodařilo se provést 1 z 3 příkazů.")))
        << ui.errors[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad = 'ze skriptu'")), 1);
}

TEST_F(Services, RunScriptWithTriggersOffKeepsServerNumbersAndEndsSwitchedOn)
{
    // The last argument switches the triggers off for the run. The row keeps its ID 77, where a
    // row inserted with triggers on and no ID gets -1 in the next test, and the deletion leaves
    // nothing in Deleted. TriggerStatus must be 1 again afterwards, or later local edits would go
    // on without their triggers.
    const QList<tScriptError> errors = dm->RunScript(
        QStringLiteral("INSERT INTO Konstrukce (ID, Nazev, Odolnost) VALUES (77, 'ze serveru', 30);\n"
                       "DELETE FROM Podklady WHERE ID = 5"),
        QStringLiteral(";"), true);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT ID FROM Konstrukce")).toInt(), 77);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady WHERE ID = 5")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deleted")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT TriggerStatus FROM System")).toInt(), 1);
}

TEST_F(Services, ScriptValueWithApostropheAndSemicolonStaysOneValue)
{
    QTemporaryFile file(dir.path() + QStringLiteral("/XXXXXX.sql"));
    ASSERT_TRUE(file.open());
    // Semicolons stand inside two quoted values, and the doubled apostrophe must not end the first
    // of them. Cutting at each semicolon would give broken statements. The UPDATE finds its row
    // only if the name was stored whole.
    file.write("INSERT INTO Vyrobci (Nazev, URL) VALUES ('O''Neill; dřevo', 'https://example.com/a;b');\n"
               "UPDATE Vyrobci SET Podklad = 'kontakt' WHERE Nazev = 'O''Neill; dřevo';\n");
    // Closing writes the content to disk, while the QTemporaryFile object keeps the file in place
    // under its name until the end of the test.
    file.close();
    ui.yesNo = true;
    bool ran = false;
    EXPECT_TRUE(dm->ExecScript(file.fileName(), &ran).isEmpty());
    EXPECT_TRUE(ran);
    // The row was inserted without an ID, and -1 is the number it got locally.
    EXPECT_EQ(value(QStringLiteral("SELECT Nazev || '|' || URL || '|' || Podklad || '|' || ID FROM Vyrobci "
                                   "WHERE Podklad = 'kontakt'"))
                  .toString(),
              QStringLiteral("O'Neill; dřevo|https://example.com/a;b|kontakt|-1"));
    ASSERT_EQ(ui.infos.size(), 1);
    EXPECT_EQ(ui.infos[0], QStringLiteral("Hotovo. Skript ze souboru \r\n\r\n\"%1\"\r\n\r\nbyl proveden.").arg(file.fileName()));
}

TEST_F(Services, AScriptIsReadInEveryEncodingItsFilesCome)
{
    const QByteArray sql = "INSERT INTO Podklady (Podklad) VALUES ('";
    // The encoder writes no byte order mark by default, so the UTF-16 case puts FF FE in front
    // itself.
    const auto utf16le = [](const QByteArray &utf8) {
        QStringEncoder encode(QStringEncoder::Utf16LE);
        return QByteArray(encode(QString::fromUtf8(utf8)));
    };
    // The Windows-1250 case holds F8 for "ř", a byte that valid UTF-8 never contains, so it can be
    // told from the first case without a mark. The literal is split after \xF8 because the "e"
    // that follows is a hex digit and would be taken into the escape.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", sql + "dřevo 1');\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + sql + "dřevo 2');\n"},
        {"Windows-1250 of older scripts", sql + "d\xF8" "evo 3');\n"},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16le(sql + "dřevo 4');\n")},
    };
    ui.yesNo = true;
    for (const auto &c : cases) {
        QTemporaryFile file(dir.path() + QStringLiteral("/XXXXXX.sql"));
        ASSERT_TRUE(file.open());
        file.write(c.bytes);
        file.close();
        EXPECT_TRUE(dm->ExecScript(file.fileName()).isEmpty()) << c.what;
    }
    // Each case stores its own number. A script read in the wrong encoding would garble the "ř"
    // and miss its entry in the list, so 4 means that all were read correctly.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad IN ('dřevo 1', 'dřevo 2', 'dřevo 3', 'dřevo 4')")), 4);
}

TEST_F(Services, SectionedScriptUsesItsOwnDelimiter)
{
    QTemporaryFile file(dir.path() + QStringLiteral("/XXXXXX.vdsql"));
    ASSERT_TRUE(file.open());
    // With GO as the delimiter the semicolon in 'a;b' is plain text. The section lines are not
    // part of the SQL; passed on to the database they would fail as statements.
    file.write("[Config]\r\nDelimiter=GO\r\n[SQL]\r\nINSERT INTO Podklady (Podklad) VALUES ('a;b')\r\nGO\r\n"
               "INSERT INTO Podklady (Podklad) VALUES ('c')\r\nGO\r\n");
    file.close();
    ui.yesNo = true;
    EXPECT_TRUE(dm->ExecScript(file.fileName()).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady WHERE Podklad IN ('a;b', 'c')")), 2);
}

TEST_F(Services, DeclinedScriptDoesNothing)
{
    QTemporaryFile file(dir.path() + QStringLiteral("/XXXXXX.sql"));
    ASSERT_TRUE(file.open());
    file.write("DELETE FROM Podklady;");
    file.close();
    ui.yesNo = false;
    // Starts as true so that the check below proves ExecScript sets it to false on a refusal, and
    // does not merely leave it alone.
    bool ran = true;
    dm->ExecScript(file.fileName(), &ran);
    EXPECT_FALSE(ran);
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions[0], QStringLiteral("Jste si jisti? Opravdu chcete spustit skript ze souboru \r\n\r\n\"%1\"?"
                                              "\r\n\r\nPOZOR Skript provede změny v databázi!")
                                   .arg(file.fileName()));
    EXPECT_EQ(ui.captions.last(), QStringLiteral("Potvrzení"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Podklady")), 5);
}

TEST_F(Services, AuthorContactWithApostropheIsStoredAsTyped)
{
    // Pasted into a statement, this name would end the string early and run a DELETE. It has to
    // arrive as a plain value: the name reads back unchanged and the table still has its 4 rows.
    dm->UpdateZdrojContact(150, QStringLiteral("O'Brien'); DELETE FROM Zdroje; --"), QStringLiteral("+420 1"),
                           QStringLiteral("a@b.cz"), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Zdroje WHERE ID = 150")).toString(),
              QStringLiteral("O'Brien'); DELETE FROM Zdroje; --"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Zdroje")), 4);
}

TEST_F(Services, SingleValueQueries)
{
    // No row gives 0, so a caller cannot tell a missing record from a stored 0. More than one row
    // is an exception.
    EXPECT_EQ(dm->SelectAsInteger(QStringLiteral("SELECT ID FROM Podklady WHERE ID = 99")), 0);
    EXPECT_EQ(dm->SelectAsInteger(QStringLiteral("SELECT ID FROM Podklady WHERE Podklad = ?"), {QStringLiteral("certifikát")}), 5);
    try {
        dm->SelectAsInteger(QStringLiteral("SELECT ID FROM Podklady"));
        FAIL() << "several rows gave a value";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Počet záznamů není 1"));
    }
}

TEST_F(Services, TablesAndFieldsAreLookedUpNotPasted)
{
    EXPECT_TRUE(dm->TableExists(QStringLiteral("Konstrukce")));
    // TableExists answers for tables only and says no to a view, while FieldExists below looks
    // into views as well.
    EXPECT_FALSE(dm->TableExists(QStringLiteral("KonstrukceView")));
    EXPECT_FALSE(dm->TableExists(QStringLiteral("x' OR '1'='1")));
    EXPECT_TRUE(dm->FieldExists(QStringLiteral("lastpub"), QStringLiteral("Konstrukce")));
    EXPECT_TRUE(dm->FieldExists(QStringLiteral("ShortPopis"), QStringLiteral("KonstrukceView")));
    EXPECT_FALSE(dm->FieldExists(QStringLiteral("Nazev"), QStringLiteral("Konstrukce; DROP TABLE Zdroje")));
    EXPECT_TRUE(dm->TableExists(QStringLiteral("Zdroje")));
}

TEST_F(Services, BlobsArePackedWithZlib)
{
    // Every byte value once, zero included, so that a step treating the data as text would be
    // noticed.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    const QByteArray packed = Tdm::SaveStreamToBlob(bytes);
    // 78 is the first byte of a zlib stream. The output of qCompress would begin with four bytes
    // of length instead, so the blob has to be stored without them.
    EXPECT_EQ(packed.left(1), QByteArray("\x78"));
    EXPECT_EQ(Tdm::LoadStreamFromBlob(packed), bytes);
    EXPECT_EQ(Tdm::LoadStreamFromBlob(QVariant()), QByteArray());
    EXPECT_EQ(Tdm::LoadStreamFromBlob(QByteArray()), QByteArray());
    sql(QStringLiteral("UPDATE Popisy SET Popis = ? WHERE ID = 1"), {Tdm::SaveStreamToBlob("popis")});
    EXPECT_EQ(dm->LoadPopis(1), QByteArray("popis"));
    // A description that does not exist reads as empty bytes, just like an empty one, and does not
    // throw.
    EXPECT_EQ(dm->LoadPopis(42), QByteArray());
}

TEST_F(Services, MissingTextNamesItselfAndLeavesTheTextStoreAsItWas)
{
    dm->LiteTexty->SetFiltered(false);
    for (const char *name : {"edA", "edB"}) {
        dm->LiteTexty->Append();
        dm->LiteTexty->SetValue(QStringLiteral("ControlName"), QLatin1String(name));
        dm->LiteTexty->SetValue(QStringLiteral("Name"), QLatin1String(name));
        dm->LiteTexty->SetValue(QStringLiteral("Text"), Tdm::SaveStreamToBlob(QByteArray(name)));
        dm->LiteTexty->Post();
    }
    // The filter value is in capitals and still matches "edB", so the comparison ignores letter
    // case. It hides edA, which the lookups below must find all the same.
    dm->LiteTexty->SetFilter(tDataFilter::Equal(QStringLiteral("ControlName"), QStringLiteral("EDB")));
    dm->LiteTexty->SetFiltered(true);
    ASSERT_EQ(dm->LiteTexty->RecordCount(), 1);
    try {
        // The lookup has to see past the filter, and it leaves through an exception here. The
        // checks that follow prove that the filter, the current row and the state of the controls
        // are put back on that path too.
        dm->LoadDbTextStream(QStringLiteral("edC"));
        FAIL() << "a missing text was found";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Mezi texty není edC"));
    }
    EXPECT_TRUE(dm->LiteTexty->Filtered());
    EXPECT_EQ(dm->LiteTexty->RecordCount(), 1);
    EXPECT_EQ(dm->LiteTexty->Value(QStringLiteral("ControlName")).toString(), QStringLiteral("edB"));
    EXPECT_FALSE(dm->LiteTexty->ControlsDisabled());
    // Any letter case finds a text, whatever the filter shows.
    EXPECT_EQ(dm->LoadDbTextStream(QStringLiteral("EDA")), QByteArray("edA"));
    // LoadDbText gives the same bytes in packed hexadecimal form, where LoadDbTextStream gives
    // them raw.
    EXPECT_EQ(dm->LoadDbText(QStringLiteral("edA")), PackStreamToHex("edA"));
    EXPECT_EQ(dm->LiteTexty->Value(QStringLiteral("ControlName")).toString(), QStringLiteral("edB"));
}

TEST_F(Services, IntroductionPageIsStoredOnceAndKept)
{
    const QString templ = dir.path() + QStringLiteral("/uvod.vdi");
    {
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("šablona");
    }
    EXPECT_FALSE(dm->JeUvod());
    // InitUvod stores the template only while there is no page yet, and leaves the template file
    // where it is. SaveUvod below replaces the page and deletes the file it read.
    dm->InitUvod(templ);
    EXPECT_TRUE(dm->JeUvod());
    EXPECT_EQ(dm->LoadUvod(), QByteArray("šablona"));
    EXPECT_TRUE(QFile::exists(templ));

    // The user's own page survives the next start.
    const QString edited = dir.path() + QStringLiteral("/upraveno.vdi");
    {
        QFile f(edited);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("moje úvodní stránka");
    }
    dm->SaveUvod(edited);
    EXPECT_FALSE(QFile::exists(edited));
    dm->InitUvod(templ);
    EXPECT_EQ(dm->LoadUvod(), QByteArray("moje úvodní stránka"));
    // The overload with a path writes the page to a file and returns its name; the one without
    // arguments returns the bytes.
    const QString path = dm->LoadUvod(QString());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Úvodní stránka PBŘ.vdi")));
    EXPECT_EQ(readFileBytesOf(path), QByteArray("moje úvodní stránka"));
    // Saving replaced the row. A second row under {UVOD} would leave it open which page is loaded.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserDB.Texty WHERE ControlName = '{UVOD}'")), 1);
    QFile::remove(path);
}

TEST_F(Services, TheIntroductionPageGoesToAFolderOfThisRunNotTheSharedTemporaryOne)
{
    // Another run, or another user, has something under the page's name in
    // the shared temporary folder.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // A folder under the page's own name: writing a file at that path cannot succeed, so a page
    // put straight into the temporary folder would fail here.
    ASSERT_TRUE(QDir(shared.path()).mkdir(QStringLiteral("Úvodní stránka PBŘ.vdi")));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so this redirects the program for the
    // length of the call.
    qputenv("TMPDIR", shared.path().toLocal8Bit());
    const QString templ = dir.path() + QStringLiteral("/uvod.vdi");
    {
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("šablona");
    }
    QString path;
    // An exception is recorded as a failure but not let out, so that TMPDIR is restored below and
    // later tests do not inherit a folder that is deleted with this one.
    try {
        path = dm->LoadUvod(templ);
    } catch (const Exception &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    qputenv("TMPDIR", oldTmp);
    const QFileInfo page(path);
    EXPECT_EQ(page.fileName().toStdString(), "Úvodní stránka PBŘ.vdi");
    EXPECT_NE(page.absolutePath(), QFileInfo(shared.path()).absoluteFilePath());
    EXPECT_EQ(readFileBytesOf(path), QByteArray("šablona"));
    // All rights of the group and of others. None of these bits may be set on the folder, which
    // leaves access to its owner alone.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(page.absolutePath()).permissions() & others, QFile::Permissions())
        << "the folder is open to other users";
    QFile::remove(path);
}

TEST_F(Services, GridLayoutsLiveInTheProgramSettings)
{
    InitConfig(dir.path() + QStringLiteral("/program.ini"));
    EXPECT_EQ(Tdm::LoadViewFromConfig(QStringLiteral("MainDB")), QByteArray());
    // The length is given because the first byte is zero and would end a C string at once: two
    // control bytes and the six letters of "layout" make 8. The layout must come back with the
    // zero in place.
    Tdm::SaveViewToConfig(QByteArray("\x00\x01layout", 8), QStringLiteral("MainDB"));
    EXPECT_EQ(Tdm::LoadViewFromConfig(QStringLiteral("MainDB")), QByteArray("\x00\x01layout", 8));
    DoneConfig();
}

TEST(RestartCommandLine, MarkerThenEveryArgumentAsItWas)
{
    EXPECT_EQ(Tdm::RestartCommandLine({}), QStringList{QStringLiteral("$$$")});
    // Each argument stays an element of its own, with its blank or quote mark untouched. Nothing
    // is quoted or joined, and the marker comes first even when there are no arguments.
    EXPECT_EQ(Tdm::RestartCommandLine({QStringLiteral("/data/můj projekt.vdn"), QStringLiteral("a\"b")}),
              QStringList({"$$$", "/data/můj projekt.vdn", "a\"b"}));
}

TEST(Utilities, NewGuidIsUpperCaseInBraces)
{
    const QString g = Tdm::NewGUID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(g)
                    .hasMatch())
        << g.toStdString();
    EXPECT_NE(g, Tdm::NewGUID());
    EXPECT_TRUE(Tdm::EQ({"a", "B"}, {"a", "B"}));
    // EQ compares element by element with regard to letter case, and lists of different length are
    // never equal.
    EXPECT_FALSE(Tdm::EQ({"a", "B"}, {"a", "b"}));
    EXPECT_FALSE(Tdm::EQ({"a"}, {"a", "b"}));
}

} // namespace

namespace {

class Documents : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
    }
};

TEST_F(Documents, UnreadableDescriptionIsKeptByteForByte)
{
    const QByteArray foreign("{\\rtf1\\ansi staré RTF}");
    sql(QStringLiteral("UPDATE Popisy SET Popis = ? WHERE ID = 1"), {Tdm::SaveStreamToBlob(foreign)});
    RichDocument doc;
    // RTF is not the native format, so loading reports a failure, yet the document keeps the bytes
    // it was given. Saving it returns them unchanged; otherwise opening and saving a description
    // that cannot be read would destroy it.
    EXPECT_NE(dm->LoadPopisDocument(1, doc), LoadStatus::Ok);
    EXPECT_EQ(NativeFormat::Save(doc), foreign);
}

} // namespace

namespace {

using SchemaServices = DbFixture;

TEST_F(SchemaServices, ViewsTriggersAndColumnsCanBeMadeAgain)
{
    createAndOpen(150);
    dm->SetView(QStringLiteral("Pokus"), QStringLiteral("SELECT 1 AS a"));
    // A second CREATE VIEW under the same name is an error in SQLite, so SetView has to remove the
    // old view first. Reading column b proves that the new definition is in force.
    dm->SetView(QStringLiteral("Pokus"), QStringLiteral("SELECT 2 AS b"));
    EXPECT_EQ(value(QStringLiteral("SELECT b FROM Pokus")).toInt(), 2);

    const QString trigger = QStringLiteral("CREATE TRIGGER [Pokus_Insert] AFTER INSERT ON [Filtry]\nBEGIN\n"
                                           "  UPDATE [Filtry] SET [RO] = %1 WHERE [Name] = NEW.[Name];\nEND");
    dm->CreateTrigger(trigger.arg(1));
    dm->CreateTrigger(trigger.arg(0));
    // The row goes in with RO = 5, and the trigger overwrites it. The result 0 comes from the
    // second definition; the first one would have given 1.
    sql(QStringLiteral("INSERT INTO Filtry (Name, RO) VALUES ('f', 5)"));
    EXPECT_EQ(value(QStringLiteral("SELECT RO FROM Filtry")).toInt(), 0);

    dm->AddColumns(QStringLiteral("filtry"), {QStringLiteral("[Popis] CHAR(20)"), QStringLiteral("[Poradi] INTEGER")});
    EXPECT_TRUE(dm->FieldExists(QStringLiteral("Poradi"), QStringLiteral("Filtry")));
    // The name closes the bracket that quotes it and would carry on with a statement of its own.
    // AddColumns throws, and the table Zdroje is still there.
    EXPECT_THROW(dm->AddColumns(QStringLiteral("Filtry]; DROP TABLE [Zdroje"), {QStringLiteral("[X] INT")}), Exception);
    EXPECT_TRUE(dm->TableExists(QStringLiteral("Zdroje")));
}

TEST_F(SchemaServices, ServicesOnAClosedDatabaseDoNothing)
{
    EXPECT_FALSE(dm->Enabled());
    // An empty list is also what a successful script returns, so the result does not show that
    // nothing was run; Enabled() does. Opening a data set on the closed database throws instead.
    EXPECT_TRUE(dm->RunScript(QStringLiteral("DELETE FROM Zdroje")).isEmpty());
    EXPECT_THROW(dm->LiteKonstrukce->Open(), Exception);
}

} // namespace
