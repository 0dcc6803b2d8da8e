/*
 * Drives the database window through its buttons, actions, keys and mouse over a small database,
 * then checks the tables, settings and rows it leaves behind. MainDBTest fills the database and
 * opens the window with tRecordingPrompt in place of the dialogs, so a test scripts the answers
 * before it triggers a command and reads the recorded texts afterwards. In pick mode StartPick
 * takes a caller's tMemTable, which OK fills with a row per construction and item; otherwise the
 * window edits the database itself. Configuration, table host and record editor are program-wide
 * state, so they are installed before they are needed and taken down again. Tests that change
 * Konstrukce by SQL refresh dm before they look at its rows.
 */
#include "DbUiFixture.h"

#include "DBIniFiles.h"
#include "DbGrid.h"
#include "TimerWait.h"
#include "IniFiles.h"
#include "MainDB.h"
#include "RecordEditorFrame.h"
#include "ViewDB.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include "NativeFormat.h"
#include "Packing.h"
#include "RichDocument.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QGroupBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Answers the window's questions from its fields and records what was asked. The window gets a
// plain pointer to it, so the object has to live as long as the window uses it.
class tRecordingPrompt : public IMainDBPrompt
{
public:
    // This answer stays in force for all questions until a test changes it, unlike inputs, which
    // are used up one by one.
    bool yes = true;
    QStringList inputs;          // answers of the input boxes, in order
    // Left empty, it stands for a cancelled dialog.
    std::optional<quint64> mask; // the requirement-table dialog's answer
    // captions is shared by questions and messages, so its indexes match neither list once both
    // kinds have occurred; the tests read captions.last() right after the command.
    QStringList questions, messages, captions;
    QList<QStringList> mails;
    int beeps = 0, settingsRuns = 0, restarts = 0;

    bool AskYesNo(const QString &text, const QString &caption, tIcon) override
    {
        questions << text;
        captions << caption;
        return yes;
    }
    void Message(const QString &text, const QString &caption, tIcon) override
    {
        messages << text;
        captions << caption;
    }
    bool InputText(const QString &, const QString &, QString &value) override
    {
        // A used-up list acts as Cancel: value stays as the window passed it, and takeFirst is not
        // reached on an empty list, where it must not be called.
        if (inputs.isEmpty())
            return false;
        value = inputs.takeFirst();
        return true;
    }
    // An empty name is how a Qt file dialog reports Cancel. The tests that open a file override
    // this method.
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &) override { return {}; }
    bool EditMask(quint64 &m, tZadani, bool, bool) override
    {
        // Without an answer m is left untouched. A set mask is not used up, so it answers repeated
        // calls until the test resets it.
        if (!mask)
            return false;
        m = *mask;
        return true;
    }
    void Beep() override { ++beeps; }
    bool StartMail(const QStringList &arguments) override
    {
        // Returning true tells the window that the mail was started, while only the argument list
        // is kept for the test.
        mails << arguments;
        return true;
    }
    void RestartProgram() override { ++restarts; }
    bool RunSettings() override
    {
        ++settingsRuns;
        return false;
    }
};

class tOpenTables : public tOdolnostiHost
{
public:
    bool DatabaseEnabled() const override { return true; }
    bool RunSelection(tVyberOdolnosti &) override { return false; }
};

// Provides four constructions: a, b and c carry the mask of both items, d carries mask 0. A
// restriction to the items therefore leaves three of the four, which is the count the pick tests
// start from.
class MainDBTest : public DbUiFixture
{
protected:
    void SetUp() override
    {
        DbUiFixture::SetUp();
        InitConfig(dir.path() + QStringLiteral("/program.ini"));
        gDBIni->WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QStringLiteral("tester"));
        SetOdolnostiHost(&host);
        items = QStringLiteral("02.1.a,02.1.b");
        const qint64 mask = qint64(IDNaMasku(items));
        // addKonstrukce returns the lowest ID in the table. New local numbers are negative and go
        // downwards, so the lowest one belongs to the row just inserted.
        a = addKonstrukce(QStringLiteral("Stěna A"), 60, QStringLiteral("REI"), mask);
        b = addKonstrukce(QStringLiteral("Strop B"), 90, QStringLiteral("REI-S-C"), mask);
        c = addKonstrukce(QStringLiteral("Příčka C"), 30, QStringLiteral("EI"), mask);
        d = addKonstrukce(QStringLiteral("Dveře D"), 45, QStringLiteral("EW"), 0);
        // The rows were inserted by plain SQL behind the dataset's back, so it has to be read
        // again before a window shows it.
        dm->RefreshKonstrukce();
    }
    void TearDown() override
    {
        // The window is destroyed while the prompt, the table host and the configuration it was
        // built with still exist. The host is then unregistered because it is a member of this
        // fixture and dies with it.
        window.reset();
        SetOdolnostiHost(nullptr);
        DoneConfig();
        DbUiFixture::TearDown();
    }
    T_MainDB &open()
    {
        // The new window is constructed before the assignment destroys an old one. Tests that open
        // a second window therefore call window.reset() first: a window stores settings and lifts
        // its restriction from the shared dataset when it goes, and that must not happen after the
        // next one has started.
        window = std::make_unique<T_MainDB>(nullptr, &prompt);
        window->show();
        return *window;
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Selects the rows with these IDs in two passes. The first proves that each key is in the grid
    // and leaves the focus on the last one; the second adds the rows to the selection. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test goes on with whatever is selected
    // by then.
    void selectRows(const QList<qint64> &keys)
    {
        TDbGrid *g = window->cxGrid1;
        g->ClearSelection();
        for (qint64 k : keys) {
            ASSERT_TRUE(g->SelectKey(k));
        }
        // SelectKey focuses one row; the others are added as Ctrl+click would.
        QItemSelectionModel *sm = g->View()->selectionModel();
        for (qint64 k : keys) {
            // The row is found by the value in its ID cell, because the position of a construction
            // depends on the grid's current sorting and filter.
            for (int r = 0; r < g->View()->model()->rowCount(); ++r)
                if (g->View()->model()->index(r, g->ColumnOf(QStringLiteral("ID"))).data().toLongLong() == k)
                    sm->select(g->View()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The table needs both groups of fields: those copied from the construction, such as Nazev and
    // MezniStavy, and those describing the item, such as TabID and TabSPB.
    tMemTable callerTable() const { return tMemTable(PickDataFields() + TableItemFields()); }

    tRecordingPrompt prompt;
    tOpenTables host;
    QString items;
    qint64 a = 0, b = 0, c = 0, d = 0;
    std::unique_ptr<T_MainDB> window;
};

// --- Pick mode ----------------------------------------------------------------------------------

TEST_F(MainDBTest, TwoConstructionsAndTwoItemsGiveFourRows)
{
    tMemTable table = callerTable();
    T_MainDB &w = open();
    // The fourth argument decides whether several constructions may be picked. With true an empty
    // table starts with no tab at all; with false it starts with one unassigned tab.
    w.StartPick(table, items, tzNorma02, true, false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zadání stavebních konstrukcí"));
    EXPECT_EQ(w.edPouziti->text(), items);
    // The restriction keeps the constructions usable for both items.
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 3);
    EXPECT_EQ(w.tcData->count(), 0);
    EXPECT_FALSE(w.btOK->isEnabled());

    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    // With no tab open yet, the update button creates the first one instead of needing the add
    // button.
    click(w.btAktualizovat);
    ASSERT_EQ(w.tcData->count(), 1);
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("Stěna A, REI 60"));
    EXPECT_EQ(w.frViewDB->edFullNazev->text(), QStringLiteral("Stěna A"));
    ASSERT_TRUE(w.cxGrid1->SelectKey(b));
    click(w.btPridat);
    ASSERT_EQ(w.tcData->count(), 2);
    EXPECT_EQ(w.tcData->tabText(1), QStringLiteral("Strop B, REI-S-C 90"));
    EXPECT_TRUE(w.btOK->isEnabled());
    click(w.btOK);
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // Two constructions times two items make four rows, with the items varying fastest: both rows
    // of the first construction come before those of the second.
    ASSERT_EQ(table.RowCount(), 4);
    const QStringList names{"Stěna A", "Stěna A", "Strop B", "Strop B"};
    const QStringList ids{"02.1.a", "02.1.b", "02.1.a", "02.1.b"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(table.Value(r, QStringLiteral("Nazev")).toString(), names[r]) << r;
        EXPECT_EQ(table.Value(r, QStringLiteral("TabID")).toString(), ids[r]) << r;
        // Both numbers come from the item's identifier: 02.1.a gives TabNorma 2 and TabPol 1.
        EXPECT_EQ(table.Value(r, QStringLiteral("TabNorma")).toInt(), 2);
        EXPECT_EQ(table.Value(r, QStringLiteral("TabPol")).toInt(), 1);
        EXPECT_FALSE(table.Value(r, QStringLiteral("TabPopis")).toString().isEmpty()) << r;
        // Picking does not determine these two values, so they are filled with a question mark
        // rather than left empty.
        EXPECT_EQ(table.Value(r, QStringLiteral("TabSPB")).toString(), QStringLiteral("?"));
        EXPECT_EQ(table.Value(r, QStringLiteral("TabOdolnost")).toString(), QStringLiteral("?"));
    }
    // The limit states are kept whole.
    EXPECT_EQ(table.Value(2, QStringLiteral("MezniStavy")).toString(), QStringLiteral("REI-S-C"));
}

TEST_F(MainDBTest, SingleModeWithEmptyTableStartsWithOneUnassignedTab)
{
    tMemTable table = callerTable();
    // As the entry does it: the run is prepared before the window shows.
    window = std::make_unique<T_MainDB>(nullptr, &prompt);
    T_MainDB &w = *window;
    w.StartPick(table, QStringLiteral("02.1.a"), tzNorma02, false, false);
    w.show();
    ASSERT_EQ(w.tcData->count(), 1);
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("???"));
    // The layout has to be carried out before the geometry is read. The next checks catch a tab
    // bar that counts a tab but gives it no visible room.
    QApplication::processEvents();
    EXPECT_TRUE(w.tcData->isVisible());
    EXPECT_TRUE(w.tcData->rect().contains(w.tcData->tabRect(0)));
    EXPECT_FALSE(w.btOK->isEnabled());
    EXPECT_FALSE(w.btPridat->isVisible());
    EXPECT_FALSE(w.btVymazat->isVisible());
    // OK is refused while the first tab is empty.
    w.accept();
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(w.cxGrid1->SelectKey(c));
    QTest::keyClick(w.cxGrid1->View(), Qt::Key_Return);
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("Příčka C, EI 30"));
    EXPECT_TRUE(w.btOK->isEnabled());
}

TEST_F(MainDBTest, AConstructionClickedOnceAndOkIsThePick)
{
    tMemTable table = callerTable();
    window = std::make_unique<T_MainDB>(nullptr, &prompt);
    T_MainDB &w = *window;
    w.StartPick(table, QStringLiteral("02.1.a"), tzNorma02, false, false);
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.btOK->isEnabled());
    // One click on the row, as in any list, then OK.
    QTableView *v = w.cxGrid1->View();
    // SelectKey serves only to find where the row lies. The selection is cleared again so that the
    // mouse click alone makes the choice under test.
    ASSERT_TRUE(w.cxGrid1->SelectKey(c));
    const QModelIndex row = v->currentIndex();
    w.cxGrid1->ClearSelection();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(row).center());
    QApplication::processEvents();
    // The click leaves the tab unassigned and yet enables OK: the selected row is taken over only
    // when OK is pressed.
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("???"));
    ASSERT_TRUE(w.btOK->isEnabled());
    QTest::mouseClick(w.btOK, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Value(0, QStringLiteral("ID")).toLongLong(), c);
}

TEST_F(MainDBTest, DuplicatePickBeepsAndDropsItsNewTab)
{
    tMemTable table = callerTable();
    T_MainDB &w = open();
    w.StartPick(table, items, tzNorma02, true, false);
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    click(w.btAktualizovat);
    ASSERT_TRUE(w.cxGrid1->SelectKey(b));
    click(w.btPridat);
    ASSERT_EQ(w.tcData->count(), 2);
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    // Adding would open a third tab, but a is already on the first one, so the count has to stay
    // at two and the second tab has to keep its construction.
    click(w.btPridat);
    EXPECT_EQ(prompt.beeps, 1);
    ASSERT_EQ(w.tcData->count(), 2);
    EXPECT_EQ(w.tcData->tabText(1), QStringLiteral("Strop B, REI-S-C 90"));
    // Onto an existing tab the same construction is refused as well.
    w.tcData->setCurrentIndex(1);
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    click(w.btAktualizovat);
    EXPECT_EQ(prompt.beeps, 2);
    EXPECT_EQ(w.tcData->tabText(1), QStringLiteral("Strop B, REI-S-C 90"));
    // Closing a tab asks first.
    prompt.yes = false;
    click(w.btVymazat);
    EXPECT_EQ(w.tcData->count(), 2);
    prompt.yes = true;
    click(w.btVymazat);
    EXPECT_EQ(prompt.questions.last(),
              QStringLiteral("Opravdu chcete odstranit použití materiálu \"Strop B, REI-S-C 90\"?"));
    EXPECT_EQ(w.tcData->count(), 1);
    // One construction is left, and the run holds one row for it although two items are set; the
    // split into a row per item shows only in the caller's table after OK.
    EXPECT_EQ(w.PickRun().Data().RowCount(), 1);
}

TEST_F(MainDBTest, StornoLeavesTheCallersTableAlone)
{
    tMemTable table = callerTable();
    const int row = table.Append();
    // Construction d has mask 0 and so falls outside the restriction, but a row already in the
    // caller's table still gets its tab.
    table.SetValue(row, QStringLiteral("ID"), d);
    table.SetValue(row, QStringLiteral("Nazev"), QStringLiteral("Dveře D"));
    table.SetValue(row, QStringLiteral("TabID"), QStringLiteral("02.1.a"));
    table.SetValue(row, QStringLiteral("TabSPB"), QStringLiteral("II"));
    T_MainDB &w = open();
    w.StartPick(table, QStringLiteral("02.1.a"), tzNorma02, true, false);
    ASSERT_EQ(w.tcData->count(), 1);
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    click(w.btPridat);
    ASSERT_EQ(w.tcData->count(), 2);
    click(w.btStorno);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // The tab added before the cancel must not reach the caller's table, so the run has to work on
    // data of its own and write back only on OK.
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Value(0, QStringLiteral("Nazev")).toString(), QStringLiteral("Dveře D"));
    EXPECT_EQ(table.Value(0, QStringLiteral("TabSPB")).toString(), QStringLiteral("II"));
}

// --- Edit mode ---------------------------------------------------------------------------------

TEST_F(MainDBTest, HidingThreeSelectedRowsHidesExactlyThose)
{
    T_MainDB &w = open();
    EXPECT_FALSE(w.pnOK->isVisible());
    EXPECT_FALSE(w.tcData->isVisible());
    // The rows are chosen with b left out, so hiding a continuous range instead of the selected
    // rows would be noticed.
    selectRows({a, c, d});
    ASSERT_EQ(w.cxGrid1->SelectedKeys().size(), 3);
    prompt.yes = false;
    w.acHideKonstrukce->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE Aktivni = 0")), 0);
    prompt.yes = true;
    w.acHideKonstrukce->trigger();
    EXPECT_EQ(prompt.captions.last(), QStringLiteral("Potvrzení skrytí vybraných záznamů"));
    QStringList hidden;
    QSqlQuery q = dm->OpenQuery(QStringLiteral("SELECT Nazev FROM Konstrukce WHERE Aktivni = 0 ORDER BY Nazev"));
    while (q.next())
        hidden << q.value(0).toString();
    EXPECT_EQ(hidden, (QStringList{"Dveře D", "Příčka C", "Stěna A"}));
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 1);
    // The trigger switch must read 1 once the command is done, otherwise later inserts would run
    // without their triggers.
    EXPECT_EQ(count(QStringLiteral("SELECT TriggerStatus FROM System")), 1);
    // With no selection the focused row alone goes.
    sql(QStringLiteral("UPDATE Konstrukce SET Aktivni = 1"));
    dm->RefreshKonstrukce();
    w.cxGrid1->SelectKey(b);
    // ClearSelection removes the selection but not the focus, which stays on b and makes it the
    // one row to hide.
    w.cxGrid1->ClearSelection();
    w.acHideKonstrukce->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE Aktivni = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Aktivni FROM Konstrukce WHERE ID = ?"), {b}), 0);
}

TEST_F(MainDBTest, RestrictionOnBit40SurvivesReopening)
{
    // Bit 40 lies beyond 32 bits: cut to an int, 1 << 40 would become 0, which means no
    // restriction. The rows also carry bit 0, so a row has to match by containing the bit and not
    // by equality.
    const qint64 bit40 = qint64(1) << 40;
    sql(QStringLiteral("UPDATE Konstrukce SET LzePouzitPro = ? WHERE ID IN (?, ?)"), {bit40 | 1, a, d});
    dm->RefreshKonstrukce();
    {
        T_MainDB &w = open();
        EXPECT_FALSE(w.Action13->isChecked());
        prompt.mask = quint64(bit40);
        w.Action13->trigger();
        EXPECT_TRUE(w.Action13->isChecked());
        EXPECT_EQ(w.Omezeni(), bit40);
        EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 2);
        EXPECT_TRUE(w.Action11->isEnabled());
        // The window is closed and destroyed before the setting is read, because the restriction
        // has to survive in the file and not just in the object.
        w.reject();
        window.reset();
    }
    EXPECT_EQ(gSettingsIni->ReadInt64(QStringLiteral("MainDB"), QStringLiteral("Omezeni"), 0), bit40);
    // The window gone, the dataset is whole again.
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 4);
    T_MainDB &w = open();
    EXPECT_EQ(w.Omezeni(), bit40);
    EXPECT_TRUE(w.Action13->isChecked());
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 2);
    // Toggling it off lifts it without asking.
    prompt.mask.reset();
    w.Action13->trigger();
    EXPECT_EQ(w.Omezeni(), 0);
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 4);
}

TEST_F(MainDBTest, ViewUnderAnExistingNameInOtherCaseAsksAndOverwrites)
{
    // Without the shipped views, so that the last one can be deleted.
    sql(QStringLiteral("DELETE FROM Pohledy"));
    T_MainDB &w = open();
    // The first Action4 uses up the first name and the second one the other. They differ only in
    // case, including the accented ů, so the comparison has to fold more than the ASCII letters.
    prompt.inputs = QStringList{QStringLiteral("Můj pohled"), QStringLiteral("MŮJ POHLED")};
    w.Action4->trigger();
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_EQ(w.cbPohled->currentText(), QStringLiteral("Můj pohled"));
    w.cxGrid1->SetColumnVisible(QStringLiteral("Typ"), false);
    // The layout is captured before the overwrite, so the stored bytes can be compared with
    // exactly what the grid held at that moment.
    const QByteArray changed = w.cxGrid1->SaveLayout(false);
    w.Action4->trigger();
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_EQ(prompt.questions[0], QStringLiteral("POZOR! Pohled \"MŮJ POHLED\" již existuje!\r\nChcete ho přepsat?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pohledy")), 1);
    // Overwriting keeps the row and its original spelling; only the layout is replaced.
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Pohledy")).toString(), QStringLiteral("Můj pohled"));
    EXPECT_EQ(value(QStringLiteral("SELECT Data FROM Pohledy")).toByteArray(), changed);
    EXPECT_EQ(value(QStringLiteral("SELECT GridView FROM Pohledy")).toString(), QStringLiteral("cxGrid1DBTableView1"));
    // Choosing the view brings the column back from a changed grid.
    w.cxGrid1->SetColumnVisible(QStringLiteral("Typ"), true);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is emitted by hand to make the window apply the entry.
    w.cbPohled->activated(w.cbPohled->currentIndex());
    EXPECT_FALSE(w.cxGrid1->IsColumnVisible(QStringLiteral("Typ")));
    // Deleting the last view leaves the box empty.
    w.Action7->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pohledy")), 0);
    EXPECT_TRUE(w.cbPohled->currentText().isEmpty());
}

TEST_F(MainDBTest, StoredFilterInPickModeKeepsThePickRestriction)
{
    const qint64 pickMask = qint64(IDNaMasku(items));
    // The stored filter has Omezeni 0. Applied as in edit mode, that would lift the restriction of
    // the pick and offer constructions unsuitable for the items.
    sql(QStringLiteral("INSERT INTO Filtry (Name, RO, Filter, Omezeni) VALUES ('Stěny', 0, ?, 0)"),
        {[] {
             tGridFilter f;
             f.SetPattern(QStringLiteral("Nazev"), QStringLiteral("st*"));
             return f.Save();
         }()});
    tMemTable table = callerTable();
    T_MainDB &w = open();
    w.StartPick(table, items, tzNorma02, true, false);
    w.cbFilter->setCurrentIndex(w.cbFilter->findText(QStringLiteral("Stěny")));
    w.cbFilter->activated(w.cbFilter->currentIndex());
    EXPECT_EQ(w.cxGrid1->Filter().Pattern(QStringLiteral("Nazev")), QStringLiteral("st*"));
    EXPECT_EQ(w.Omezeni(), pickMask);
    // The restriction leaves a, b and c, and the pattern st* matches the names without regard to
    // case, so Příčka C drops out and two rows remain.
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 2); // Stěna A, Strop B
    click(w.btStorno);
}

TEST_F(MainDBTest, DeletingRowsOfAReadOnlyAuthorIsRefused)
{
    const qint64 foreign = addKonstrukce(QStringLiteral("Cizí E"), 15, QStringLiteral("EI"), 0, 2);
    dm->RefreshKonstrukce();
    T_MainDB &w = open();
    // One deletable row is selected together with one of a read-only author. The whole command has
    // to be refused: all 4 + 1 rows stay, including the one that could have been deleted.
    selectRows({a, foreign});
    w.acDelKonstrukce->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.captions.last(), QStringLiteral("Chyba"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce")), 5);
    selectRows({a});
    w.acDelKonstrukce->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Konstrukce WHERE ID = ?"), {a}), 0);
}

TEST_F(MainDBTest, SentArchiveOutlivesTheWindowAndMailGetsItsPath)
{
    gDBIni->WriteString(QStringLiteral("email"), QStringLiteral("Prijemce"), QStringLiteral("spravce@example.invalid"));
    gDBIni->WriteString(QStringLiteral("email"), QStringLiteral("Subject"), QStringLiteral("Databáze"));
    T_MainDB &w = open();
    w.Action1->trigger();
    ASSERT_EQ(prompt.mails.size(), 1);
    const QString zip = dir.path() + QStringLiteral("/Velodan.ZIP");
    EXPECT_TRUE(prompt.mails[0].contains(zip));
    EXPECT_TRUE(prompt.mails[0].contains(QStringLiteral("spravce@example.invalid")));
    EXPECT_TRUE(prompt.mails[0].contains(QStringLiteral("Databáze")));
    w.reject();
    // The mail program may read the attachment long after the command, so neither closing nor
    // destroying the window may remove the archive.
    window.reset();
    EXPECT_TRUE(QFile::exists(zip));
}

TEST_F(MainDBTest, SynchronisationCommandsStayDisabled)
{
    T_MainDB &w = open();
    // This fixture registers no synchronisation schedule, which is why these two stay disabled
    // while the commands on the whole database are offered.
    EXPECT_FALSE(w.Action18->isEnabled());
    EXPECT_FALSE(w.Action19->isEnabled());
    for (QAction *a : {w.Action3, w.Action16, w.Action17, w.Action20})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Databáze požárních konstrukcí (%1)").arg(QDir::toNativeSeparators(dbFile())));
    // Without a record editor its commands are not offered.
    EXPECT_FALSE(w.acNewKonstrukce->isEnabled());
}

TEST_F(MainDBTest, EachModeKeepsItsOwnGridLayout)
{
    {
        // The edit window hides Typ and the pick window hides Velikost. The third window, again in
        // edit mode, must show only the first change, so the two modes cannot share one stored
        // layout.
        T_MainDB &w = open();
        w.cxGrid1->SetColumnVisible(QStringLiteral("Typ"), false);
        w.reject();
        window.reset();
    }
    {
        tMemTable table = callerTable();
        T_MainDB &w = open();
        w.StartPick(table, items, tzNorma02, true, false);
        EXPECT_TRUE(w.cxGrid1->IsColumnVisible(QStringLiteral("Typ")));
        w.cxGrid1->SetColumnVisible(QStringLiteral("Velikost"), false);
        w.reject();
        window.reset();
    }
    T_MainDB &w = open();
    EXPECT_FALSE(w.cxGrid1->IsColumnVisible(QStringLiteral("Typ")));
    EXPECT_TRUE(w.cxGrid1->IsColumnVisible(QStringLiteral("Velikost")));
}

TEST_F(MainDBTest, MissingUserNameOpensTheSettingsOnce)
{
    gDBIni->WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QString());
    open();
    // RunSettings returns false and the name stays empty, so the count of one also shows that the
    // window does not keep asking until it gets a name.
    EXPECT_EQ(prompt.settingsRuns, 1);
}

} // namespace

namespace {

TEST_F(MainDBTest, WholeDatabaseCommandsNeedAnEditableDatabase)
{
    T_MainDB &w = open();
    for (QAction *a : {w.Action3, w.Action16, w.Action17, w.Action20, w.acHideKonstrukce, w.acDelKonstrukce})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The flag is set directly, so the block of a running synchronisation can be checked without a
    // server or a schedule.
    dm->SetSyncRunning(true);
    w.UpdateActions();
    for (QAction *a : {w.Action3, w.Action16, w.Action17, w.Action20, w.acHideKonstrukce, w.acDelKonstrukce})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The flag is cleared before the database is closed, so the second round tests the closed
    // state alone.
    dm->SetSyncRunning(false);
    dm->CloseDatabase();
    w.UpdateActions();
    for (QAction *a : {w.Action16, w.Action17, w.Action20, w.acHideKonstrukce, w.acDelKonstrukce})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Opening another file is the way out of a closed database; the commands
    // that only read or copy the file stay too.
    for (QAction *a : {w.Action3, w.Action1, w.Action2, w.dxBarButton1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainDBTest, RecordEditorRunsOnDoubleClickAndEnterOnlyOutsidePickMode)
{
    QList<T_MainDB::tRecCommand> calls;
    // The editor is a function shared by all windows, and this one captures a local list. It is
    // emptied at the end so that no later window calls into a dead list or offers the record
    // commands where a test expects them disabled.
    T_MainDB::RecordEditor() = [&calls](QWidget *, T_MainDB::tRecCommand command, bool) {
        calls << command;
        return false;
    };
    T_MainDB &w = open();
    w.UpdateActions();
    EXPECT_TRUE(w.acEditKonstrukce->isEnabled());
    ASSERT_TRUE(w.cxGrid1->SelectKey(b));
    QTest::keyClick(w.cxGrid1->View(), Qt::Key_Return);
    w.acCopyKonstrukce->trigger();
    EXPECT_EQ(calls, (QList<T_MainDB::tRecCommand>{T_MainDB::rcEdit, T_MainDB::rcCopy}));
    tMemTable table = callerTable();
    w.StartPick(table, items, tzNorma02, true, false);
    ASSERT_TRUE(w.cxGrid1->SelectKey(b));
    QTest::keyClick(w.cxGrid1->View(), Qt::Key_Return);
    // In pick mode the same key assigns the construction to a tab, so the number of editor calls
    // stays at two.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(w.tcData->count(), 1);
    T_MainDB::RecordEditor() = {};
}

TEST_F(MainDBTest, CtrlClickPicksAndPlusMinusAddAndCloseTabs)
{
    tMemTable table = callerTable();
    T_MainDB &w = open();
    w.StartPick(table, items, tzNorma02, true, false);
    QTableView *v = w.cxGrid1->View();
    // Finds the row of an ID without moving the focus or the selection, which SelectKey would do
    // and so disturb the clicks being tested. It returns -1 when the key is not shown.
    auto rowOf = [&](qint64 key) {
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, w.cxGrid1->ColumnOf(QStringLiteral("ID"))).data().toLongLong() == key)
                return r;
        return -1;
    };
    const int col = w.cxGrid1->ColumnOf(QStringLiteral("Nazev"));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      v->visualRect(v->model()->index(rowOf(c), col)).center());
    ASSERT_EQ(w.tcData->count(), 1);
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("Příčka C, EI 30"));
    // A plain click only moves.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(rowOf(a), col)).center());
    EXPECT_EQ(w.tcData->tabText(0), QStringLiteral("Příčka C, EI 30"));
    // The plain click before this moved the focus to a, so the plus key opens a second tab for
    // that construction.
    QTest::keyClick(v, Qt::Key_Plus);
    ASSERT_EQ(w.tcData->count(), 2);
    EXPECT_EQ(w.tcData->tabText(1), QStringLiteral("Stěna A, REI 60"));
    // The minus key closes the tab just added; prompt.yes is still true, so a question about it
    // would be confirmed.
    QTest::keyClick(v, Qt::Key_Minus);
    EXPECT_EQ(w.tcData->count(), 1);
    // Going back to a tab shows its construction in the grid and the panel.
    w.tcData->setCurrentIndex(0);
    // The plain click had left the focus on a, so finding c here means that the tab has moved the
    // grid back.
    EXPECT_EQ(w.cxGrid1->FocusedKey().toLongLong(), c);
    EXPECT_EQ(w.frViewDB->edFullNazev->text(), QStringLiteral("Příčka C"));
}

TEST_F(MainDBTest, PickedRowWhoseGuidIsGoneShowsNoDescription)
{
    RichDocument doc;
    doc.body()->setPlainText(QStringLiteral("Popis stěny A"));
    sql(QStringLiteral("INSERT INTO Popisy (Identifikator, Popis, Zdroj) VALUES ('P', ?, 150)"),
        {Tdm::SaveStreamToBlob(NativeFormat::Save(doc))});
    const qint64 popis = count(QStringLiteral("SELECT MIN(ID) FROM Popisy"));
    sql(QStringLiteral("UPDATE Konstrukce SET DlouhyPopis = ? WHERE ID = ?"), {popis, a});
    dm->RefreshKonstrukce();
    tMemTable table = callerTable();
    const int row = table.Append();
    // Neither this ID nor the GUID below exists in the database, as with a construction deleted
    // after it was picked. The name can come only from the caller's row, and the description has
    // nowhere to come from.
    table.SetValue(row, QStringLiteral("ID"), 999);
    table.SetValue(row, QStringLiteral("Nazev"), QStringLiteral("Smazaná"));
    table.SetValue(row, QStringLiteral("FullNazev"), QStringLiteral("Smazaná"));
    table.SetValue(row, QStringLiteral("GUID"), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    table.SetValue(row, QStringLiteral("TabID"), QStringLiteral("02.1.a"));
    T_MainDB &w = open();
    w.StartPick(table, QStringLiteral("02.1.a"), tzNorma02, true, false);
    EXPECT_EQ(w.frViewDB->edFullNazev->text(), QStringLiteral("Smazaná"));
    // The panel must be empty rather than show the text of some row in the grid. Picking a
    // afterwards proves that a description which exists does appear.
    EXPECT_TRUE(w.frViewDB->reDlouhyPopis->toPlainText().isEmpty());
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    click(w.btPridat);
    EXPECT_EQ(w.frViewDB->reDlouhyPopis->toPlainText(), QStringLiteral("Popis stěny A"));
}

TEST_F(MainDBTest, PanelReturnsToItsHeightAfterCollapsing)
{
    T_MainDB &w = open();
    // The panel may start in either state, so it is expanded first to give the test a known
    // beginning.
    if (!w.frViewDB->Expanded())
        w.frViewDB->SwitchView();
    w.spView->setSizes({300, 220});
    QApplication::processEvents();
    // The height is measured rather than taken from the 220 above, because a splitter fits the
    // requested sizes to the room it has.
    const int expanded = w.frViewDB->height();
    EXPECT_FALSE(w.frViewDB->SwitchView());
    EXPECT_FALSE(w.frViewDB->gbSouhrnne->isVisible());
    EXPECT_TRUE(w.frViewDB->btZobrazit->isVisible());
    EXPECT_FALSE(w.frViewDB->btSkryt->isVisible());
    EXPECT_LT(w.frViewDB->height(), expanded);
    // Resizing while collapsed tells a remembered height from a remembered share of the window: a
    // share would bring the panel back taller.
    w.resize(w.width() + 50, w.height() + 120);
    QApplication::processEvents();
    click(w.frViewDB->btZobrazit);
    QApplication::processEvents();
    EXPECT_TRUE(w.frViewDB->Expanded());
    EXPECT_EQ(w.frViewDB->height(), expanded);
}

TEST_F(MainDBTest, ViewCommandsOnEmptyBoxAndProtectedView)
{
    T_MainDB &w = open();
    // The shipped views are protected.
    w.cbPohled->setCurrentIndex(w.cbPohled->findText(QStringLiteral("Základní pohled *")));
    w.UpdateActions();
    EXPECT_FALSE(w.Action6->isEnabled());
    EXPECT_FALSE(w.Action7->isEnabled());
    w.Action5->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0], QStringLiteral("Pohled je chráněn proti přepsání!\rPro uložení stávajícího pohledu "
                                                 "použijte \"Přidat pohled\""));
    EXPECT_TRUE(prompt.questions.isEmpty());
    // With an empty box saving adds a view.
    w.cbPohled->setCurrentIndex(-1);
    prompt.inputs = QStringList{QStringLiteral("Nový")};
    w.Action5->trigger();
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_EQ(w.cbPohled->currentText(), QStringLiteral("Nový"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pohledy WHERE Name = 'Nový' AND Data IS NOT NULL")), 1);
    // Renaming onto a name that exists in other letters is refused.
    prompt.inputs = QStringList{QStringLiteral("ÚPLNÝ POHLED *")};
    w.Action6->trigger();
    EXPECT_EQ(prompt.messages.last(), QStringLiteral("Nelze přejmenovat! Pohled \"ÚPLNÝ POHLED *\" již existuje!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pohledy WHERE Name = 'Nový'")), 1);
}

TEST_F(MainDBTest, TheShippedViewsChangeTheGrid)
{
    T_MainDB &w = open();
    TDbGrid *g = w.cxGrid1;
    // Chooses a view as a user would: sets the entry, then emits activated, without which the grid
    // would not change. The assertion catches a name missing from the box, where findText gives
    // -1.
    auto choose = [&w](const QString &name) {
        w.cbPohled->setCurrentIndex(w.cbPohled->findText(name));
        ASSERT_GE(w.cbPohled->currentIndex(), 0) << name.toStdString();
        w.cbPohled->activated(w.cbPohled->currentIndex());
    };
    choose(QStringLiteral("Zkrácený pohled *"));
    EXPECT_TRUE(g->IsColumnVisible(QStringLiteral("FullNazev")));
    EXPECT_FALSE(g->IsColumnVisible(QStringLiteral("Nazev")));
    EXPECT_EQ(g->Grouping(), QStringList{QStringLiteral("ShortPopis")});
    EXPECT_TRUE(w.Action15->isChecked()) << "the view shows its group box";
    EXPECT_FALSE(g->GroupTexts().isEmpty());

    choose(QStringLiteral("Úplný pohled *"));
    for (const char *f : {"Nazev", "FullNazev", "ZdrojNazev", "CisloCertifikatu", "GUID"})
        EXPECT_TRUE(g->IsColumnVisible(QLatin1String(f))) << f;
    EXPECT_TRUE(g->Grouping().isEmpty());
    EXPECT_FALSE(w.Action15->isChecked());
    // The ID stays hidden even in the fullest view. It is still a column of the grid, because the
    // tests find rows through ColumnOf("ID").
    EXPECT_FALSE(g->IsColumnVisible(QStringLiteral("ID")));

    choose(QStringLiteral("Základní pohled *"));
    EXPECT_TRUE(g->IsColumnVisible(QStringLiteral("Nazev")));
    for (const char *f : {"FullNazev", "ZdrojNazev", "CisloCertifikatu", "R"})
        EXPECT_FALSE(g->IsColumnVisible(QLatin1String(f))) << f;
}

TEST_F(MainDBTest, AViewKeepsItsGroupingAndTheBoxToggles)
{
    T_MainDB &w = open();
    TDbGrid *g = w.cxGrid1;
    EXPECT_FALSE(w.Action15->isChecked());
    w.Action15->trigger();
    EXPECT_TRUE(g->GroupBoxVisible());
    g->SetGrouping({QStringLiteral("Odolnost")});
    g->SetSummary(QStringLiteral("Odolnost"), tGridSummary::skMax);
    prompt.inputs = QStringList{QStringLiteral("Podle odolnosti")};
    w.Action4->trigger();
    // Grouping and group box are taken away after saving, so their return below can come only from
    // the stored view.
    g->SetGrouping({});
    w.Action15->trigger();
    EXPECT_FALSE(g->GroupBoxVisible());

    w.cbPohled->setCurrentIndex(w.cbPohled->findText(QStringLiteral("Podle odolnosti")));
    w.cbPohled->activated(w.cbPohled->currentIndex());
    EXPECT_EQ(g->Grouping(), QStringList{QStringLiteral("Odolnost")});
    EXPECT_TRUE(w.Action15->isChecked());
    // The resistances are 30, 45, 60 and 90, so the first group is 30 with one construction, and
    // its maximum is 30 as well.
    EXPECT_EQ(g->GroupTexts().value(0), QStringLiteral("▼ Odolnost: 30 (1 záznam; max. Odolnost: 30)"));
}

TEST_F(MainDBTest, FilterSavedWithRestrictionComesBackInEditMode)
{
    T_MainDB &w = open();
    EXPECT_FALSE(w.Action9->isEnabled());
    // Bit 3 gives the mask 8, the value expected in the Omezeni column once the filter is saved.
    prompt.mask = quint64(1) << 3;
    w.Action13->trigger();
    tGridFilter f;
    f.SetPattern(QStringLiteral("Nazev"), QStringLiteral("s*"));
    w.cxGrid1->SetFilter(f);
    EXPECT_TRUE(w.Action9->isEnabled());
    EXPECT_TRUE(w.Action14->isChecked());
    prompt.inputs = QStringList{QStringLiteral("Stěny")};
    w.Action9->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT Omezeni FROM Filtry WHERE Name = 'Stěny'")), 8);
    // Switching the filter off keeps its criteria.
    w.Action14->trigger();
    // The filter has two separate states, its criteria and whether they are applied: Action14
    // changes only the second, Action11 empties the first.
    EXPECT_FALSE(w.Action14->isChecked());
    EXPECT_FALSE(w.cxGrid1->FilterEmpty());
    // Clearing empties the box and lifts the restriction in edit mode.
    w.Action11->trigger();
    EXPECT_TRUE(w.cbFilter->currentText().isEmpty());
    EXPECT_TRUE(w.cxGrid1->FilterEmpty());
    EXPECT_EQ(w.Omezeni(), 0);
    w.cbFilter->setCurrentIndex(w.cbFilter->findText(QStringLiteral("Stěny")));
    w.cbFilter->activated(w.cbFilter->currentIndex());
    // In edit mode a stored filter brings its own restriction along, unlike in pick mode, where
    // the restriction of the pick stays in force.
    EXPECT_EQ(w.Omezeni(), 8);
    EXPECT_EQ(w.cxGrid1->Filter().Pattern(QStringLiteral("Nazev")), QStringLiteral("s*"));
}

TEST_F(MainDBTest, AuthorInformationAndHidingAnAuthor)
{
    addZdroj(400, QStringLiteral("Firma Čtyřsta"), 3);
    const qint64 e = addKonstrukce(QStringLiteral("Autorova E"), 15, QStringLiteral("EI"), 0, 400);
    dm->RefreshKonstrukce();
    T_MainDB &w = open();
    ASSERT_TRUE(w.cxGrid1->SelectKey(e));
    w.acAutorInfo->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0], QStringLiteral("Autor: Firma Čtyřsta\r\r\nE-mail: 400@example.invalid\r\nTelefon: "
                                                 "+420 1400\r\n\r\nMůžete upravovat jeho záznamy: "));
    EXPECT_EQ(prompt.captions.last(), QStringLiteral("Informace o autorovi záznamu"));
    // The default answer yes confirms the question. Only the author's row is marked inactive, yet
    // the construction leaves the dataset, bringing five rows down to four, and its key can no
    // longer be selected.
    w.acAutorHide->trigger();
    EXPECT_TRUE(prompt.questions.last().contains(QStringLiteral("\"Firma Čtyřsta\"")));
    EXPECT_EQ(count(QStringLiteral("SELECT Aktivni FROM Zdroje WHERE ID = 400")), 0);
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 4);
    EXPECT_FALSE(w.cxGrid1->SelectKey(e));
}

TEST_F(MainDBTest, LayoutResetRestartsWithoutStoringTheLayout)
{
    {
        // The first window is closed only so that a stored layout exists; without one, the empty
        // value at the end would prove nothing.
        T_MainDB &w = open();
        w.reject();
        window.reset();
    }
    ASSERT_FALSE(gSettingsIni->ReadString(QStringLiteral("Bars\\MainDB"), QStringLiteral("State"), QString()).isEmpty());
    T_MainDB &w = open();
    prompt.yes = false;
    w.dxBarButton14->trigger();
    EXPECT_EQ(prompt.restarts, 0);
    prompt.yes = true;
    w.dxBarButton14->trigger();
    EXPECT_EQ(prompt.restarts, 1);
    EXPECT_FALSE(w.isVisible());
    // The window has closed by now, and closing normally stores the layout. The value has to stay
    // empty, otherwise the restarted program would read the old layout again.
    EXPECT_TRUE(gSettingsIni->ReadString(QStringLiteral("Bars\\MainDB"), QStringLiteral("State"), QString()).isEmpty());
}

TEST_F(MainDBTest, OpeningTheOpenFileAgainDoesNothing)
{
    struct tPickingPrompt : tRecordingPrompt
    {
        QString file;
        QStringList folders;
        QString OpenFileName(const QString &, const QString &, const QString &folder) override
        {
            folders << folder;
            return file;
        }
    } picking;
    // The whole path is put in upper case and the directory is then restored, so only the part
    // below it differs in case. The window has to recognise this as the file already open.
    picking.file = dbFile().toUpper().replace(dir.path().toUpper(), dir.path());
    window = std::make_unique<T_MainDB>(nullptr, &picking);
    const QString title = window->windowTitle();
    window->Action3->trigger();
    EXPECT_EQ(dm->FileName(), dbFile());
    EXPECT_EQ(window->windowTitle(), title);
    // The dialog starts where the open database lies, not in the calculations.
    ASSERT_EQ(picking.folders.size(), 1);
    EXPECT_EQ(QDir(picking.folders[0]), QFileInfo(dbFile()).absoluteDir());
    // Another file is opened and named in the caption.
    const QString other = dir.path() + QStringLiteral("/jina/Velodan.db");
    ASSERT_TRUE(dm->CreateNewDatabase(other));
    picking.file = other;
    window->Action3->trigger();
    EXPECT_EQ(dm->FileName(), other);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("(%1)").arg(QDir::toNativeSeparators(other))));
}

TEST_F(MainDBTest, AFileThatIsNoDatabaseLeavesThePreviousOneOpen)
{
    struct tPickingPrompt : tRecordingPrompt
    {
        QString file;
        QStringList folders;
        QString OpenFileName(const QString &, const QString &, const QString &folder) override
        {
            folders << folder;
            return file;
        }
    } picking;
    const QString letter = dir.path() + QStringLiteral("/dopis.db");
    {
        // The inner block closes the file before the window tries to open it, so all its bytes are
        // on disk. It exists and can be read, so the failure comes from its content and not from
        // its path.
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // A view chosen: the window looks it up as it watches its commands.
    sql(QStringLiteral("INSERT INTO Pohledy (Name, GridView, RO) VALUES ('Můj pohled', 'cxGrid1DBTableView1', 0)"));
    window = std::make_unique<T_MainDB>(nullptr, &picking);
    window->show();
    window->cbPohled->setCurrentIndex(window->cbPohled->findText(QStringLiteral("Můj pohled")));
    const QString title = window->windowTitle();
    picking.file = letter;
    window->Action3->trigger();

    ASSERT_EQ(picking.messages.size(), 1);
    const QString message = picking.messages[0];
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Soubor „%1“ není databáze nebo je poškozený.").arg(QDir::toNativeSeparators(letter))))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Pracujete dál s databází „%1“.").arg(QDir::toNativeSeparators(dbFile()))))
        << message.toStdString();
    EXPECT_EQ(picking.captions.last(), QStringLiteral("Chyba"));
    EXPECT_TRUE(dm->Enabled());
    EXPECT_EQ(dm->FileName(), dbFile());
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_TRUE(window->Action3->isEnabled());
    // Locating a row shows that the previous database really answers queries and is not merely
    // named as the open one.
    EXPECT_TRUE(dm->LiteKonstrukce->Locate(QStringLiteral("ID"), a));
    // Watching goes on quietly: no message comes back with the watch's
    // next checks.
    auto *watch = window->findChild<QTimer *>(QStringLiteral("tmState"));
    ASSERT_NE(watch, nullptr);
    // Two ticks of the window's own timer pass before the count is compared, so a message raised
    // by its regular checks would show up here.
    EXPECT_TRUE(WaitTimerTicks(watch, 2));
    EXPECT_EQ(picking.messages.size(), 1);
    EXPECT_TRUE(watch->isActive());
}

TEST_F(MainDBTest, AClosedDatabaseIsNotWatchedAndAnotherFileCanBeOpened)
{
    struct tPickingPrompt : tRecordingPrompt
    {
        QString file;
        QStringList folders;
        QString OpenFileName(const QString &, const QString &, const QString &folder) override
        {
            folders << folder;
            return file;
        }
    } picking;
    sql(QStringLiteral("INSERT INTO Pohledy (Name, GridView, RO) VALUES ('Můj pohled', 'cxGrid1DBTableView1', 0)"));
    window = std::make_unique<T_MainDB>(nullptr, &picking);
    window->cbPohled->setCurrentIndex(window->cbPohled->findText(QStringLiteral("Můj pohled")));
    const QString other = dir.path() + QStringLiteral("/jina/Velodan.db");
    // The second database is created while the first is open, and the first is closed afterwards,
    // so the window faces a closed database with a view still chosen in its box.
    ASSERT_TRUE(dm->CreateNewDatabase(other));
    dm->CloseDatabase();
    window->UpdateActions();
    // UpdateActions has to stop the timer itself, since the chosen view would otherwise be looked
    // up in a closed database at each tick. Opening a file starts the timer again.
    EXPECT_FALSE(window->findChild<QTimer *>(QStringLiteral("tmState"))->isActive());
    EXPECT_TRUE(window->Action3->isEnabled());
    picking.file = other;
    window->Action3->trigger();
    EXPECT_TRUE(picking.messages.isEmpty()) << picking.messages.join(u'\n').toStdString();
    EXPECT_EQ(dm->FileName(), other);
    EXPECT_TRUE(window->findChild<QTimer *>(QStringLiteral("tmState"))->isActive());
}

} // namespace

namespace {

TEST_F(MainDBTest, WithoutTheWindowEachItemGetsAnUnknownRow)
{
    tMemTable table = callerTable();
    const int row = table.Append();
    table.SetValue(row, QStringLiteral("TabID"), QStringLiteral("02.1.a,04.3.b"));
    ASSERT_TRUE(PickConstructions(table, tzNormaAll, true, false, false));
    // The caller's row stays first and a row is appended for each of its two items, 1 + 2 = 3,
    // which is why the checks below read row i + 1.
    ASSERT_EQ(table.RowCount(), 3);
    struct Row { const char *id; int norma, pol; };
    const Row rows[] = {{"02.1.a", 2, 1}, {"04.3.b", 4, 3}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(table.Value(i + 1, QStringLiteral("TabID")).toString(), QString::fromLatin1(rows[i].id));
        EXPECT_EQ(table.Value(i + 1, QStringLiteral("TabNorma")).toInt(), rows[i].norma);
        EXPECT_EQ(table.Value(i + 1, QStringLiteral("TabPol")).toInt(), rows[i].pol);
        EXPECT_EQ(table.Value(i + 1, QStringLiteral("TabSPB")).toString(), QStringLiteral("?"));
        EXPECT_EQ(table.Value(i + 1, QStringLiteral("TabOdolnost")).toString(), QStringLiteral("?"));
        // The name is null, not an empty text: the row stands for an item without a construction.
        EXPECT_TRUE(table.Value(i + 1, QStringLiteral("Nazev")).isNull());
    }
    // A closed database picks nothing.
    dm->CloseDatabase();
    EXPECT_FALSE(PickConstructions(table, tzNormaAll, true, false, false));
    // The refused call leaves the table as it was, with none of the item rows added a second time.
    EXPECT_EQ(table.RowCount(), 3);
}

} // namespace

TEST_F(MainDBTest, TheRecordEditorOpensOnTheFocusedConstructionAndFollowsTheMode)
{
    InstallRecordEditor();
    struct Seen { QString kind, name; };
    QList<Seen> seen;
    // Has to be called before the trigger, because the editor runs modally and the trigger returns
    // only after it closes. The zero timer fires inside the editor's own event loop, notes what is
    // open and rejects it. If no editor is active nothing is noted, and the size check after the
    // trigger fails.
    auto closeTheEditor = [&seen] {
        QTimer::singleShot(0, [&seen] {
            auto *editor = qobject_cast<T_EditRec *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            // The compact editor is also a T_EditRec, so the first cast accepts both kinds and
            // this second one tells them apart.
            seen << Seen{qobject_cast<T_EditRecMini *>(editor) ? "mini" : "full",
                         editor->Frame()->Core().Text(QStringLiteral("Nazev"))};
            editor->reject();
        });
    };
    T_MainDB &w = open();
    w.UpdateActions();
    ASSERT_TRUE(w.acEditKonstrukce->isEnabled());
    ASSERT_TRUE(w.cxGrid1->SelectKey(b));
    closeTheEditor();
    w.acEditKonstrukce->trigger();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].kind, "full");
    EXPECT_EQ(seen[0].name, QStringLiteral("Strop B"));

    tMemTable table = callerTable();
    w.StartPick(table, items, tzNorma02, true, false);
    ASSERT_TRUE(w.cxGrid1->SelectKey(a));
    closeTheEditor();
    w.acEditKonstrukce->trigger();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].kind, "mini") << "a pick run edits in the compact editor";
    EXPECT_EQ(seen[1].name, QStringLiteral("Stěna A"));
    // The installed editor is removed again, because it is shared by all windows and other tests
    // expect none.
    T_MainDB::RecordEditor() = {};
}

// A description comes from another author through the server: one that
// would unpack past the bound is refused in the panel, not unpacked into
// hundreds of megabytes whenever the focused row changes. Two rows share it,
// as constructions of one kind do; a readable one beside it still shows.
TEST_F(MainDBTest, ADescriptionThatUnpacksPastTheBoundIsRefusedInThePanel)
{
    // The data are one byte over the bound and all zeros, so they pack into a small blob: the
    // stored size gives no hint of what unpacking would need.
    sql(QStringLiteral("INSERT INTO Popisy (Identifikator, Popis, Zdroj) VALUES ('Bomba', ?, 150)"),
        {Tdm::SaveStreamToBlob(QByteArray(kMaxUnpackedBytes + 1, '\0'))});
    const qint64 bomba = count(QStringLiteral("SELECT ID FROM Popisy WHERE Identifikator = 'Bomba'"));
    RichDocument doc;
    doc.body()->setPlainText(QStringLiteral("Popis stropu B"));
    sql(QStringLiteral("INSERT INTO Popisy (Identifikator, Popis, Zdroj) VALUES ('B', ?, 150)"),
        {Tdm::SaveStreamToBlob(NativeFormat::Save(doc))});
    const qint64 popisB = count(QStringLiteral("SELECT ID FROM Popisy WHERE Identifikator = 'B'"));
    sql(QStringLiteral("UPDATE Konstrukce SET DlouhyPopis = ? WHERE ID IN (?, ?)"), {bomba, a, c});
    sql(QStringLiteral("UPDATE Konstrukce SET DlouhyPopis = ? WHERE ID = ?"), {popisB, b});
    dm->RefreshKonstrukce();
    T_MainDB &w = open();
    // The order matters: a and c share the refused text, b follows to show that the refusal does
    // not stick to the panel, and a comes again to show that it is repeated after a readable one.
    for (const qint64 key : {a, c, b, a}) {
        ASSERT_TRUE(w.cxGrid1->SelectKey(key));
        const QString shown = w.frViewDB->reDlouhyPopis->toPlainText();
        if (key == b)
            EXPECT_EQ(shown, QStringLiteral("Popis stropu B"));
        else
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Popis nelze zobrazit.")) && shown.contains(QStringLiteral("64 MiB")))
                << shown.left(200).toStdString();
    }
}
