/*
 * Drives the resistance-table selection dialog as a user would, with real clicks and keys, and
 * checks what it shows, returns and stores. The fixture SelectionDialog gives each test a fresh
 * in-memory database, a temporary settings file and a ScriptedPrompt that stands in for the
 * message boxes. The selection call blocks while its dialog is open, so select() first registers a
 * callback for the modal dialog; the callback works in the dialog, copies widget state into locals
 * and closes it, and the assertions follow afterwards. FreeTabulkyOdolnosti() drops the loaded
 * tables, which lets a test imitate a restart. The last tests run the real prompt and the settings
 * adapter without the fixture.
 */
#include "TabulkyOdolnostiDlg.h"

#include "odolnosti/OdolnostiNastaveni.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "odolnosti/VyberOdolnosti.h"

#include "DBIniFiles.h"
#include "IniFiles.h"
#include "SlotGuard.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Searches two levels, groups and their rows, by the ID kept under Qt::UserRole in column 0. An
// unknown or filtered-out ID gives nullptr, and tests use that to prove a row is absent.
QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &id)
{
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = tree->topLevelItem(t);
        if (top->data(0, Qt::UserRole).toString() == id)
            return top;
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->data(0, Qt::UserRole).toString() == id)
                return top->child(c);
        }
    }
    return nullptr;
}

// A user's click on the state image of a node.
void clickState(QTreeWidget *tree, const QString &id)
{
    // A failed assertion here leaves just this helper; the calling test goes on with the node
    // unclicked.
    QTreeWidgetItem *item = itemOf(tree, id);
    ASSERT_NE(item, nullptr) << id.toStdString();
    // A row in a collapsed group has no visible rectangle, so there would be nothing to click. The
    // group stays open afterwards, which matters to a test that checks expansion.
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    // The position of the check box belongs to the style, so the option is filled in the way an
    // item with a check box and text would be painted, and the style is asked for the indicator's
    // rectangle.
    QStyleOptionViewItem opt;
    opt.initFrom(tree->viewport());
    opt.rect = tree->visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = item->text(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    // Item views receive mouse events on their viewport, and visualItemRect() uses viewport
    // coordinates too, so the click has to go there and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// The same with the space key on the selected node.
void pressSpace(QTreeWidget *tree, const QString &id)
{
    QTreeWidgetItem *item = itemOf(tree, id);
    ASSERT_NE(item, nullptr) << id.toStdString();
    // The key acts on the current item, so the node has to be made current before space is sent.
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space);
}

// A missing node yields -1, which equals none of the three real states, so a comparison with an
// expected state fails instead of passing by chance.
Qt::CheckState shown(QTreeWidget *tree, const QString &id)
{
    QTreeWidgetItem *item = itemOf(tree, id);
    return item ? item->checkState(0) : Qt::CheckState(-1);
}

// Lists checked rows in tree order and leaves out the groups, so a fully checked group appears as
// its rows: 02.5 gives 02.5.a, 02.5.b, 02.5.c. IDs with a trailing dot, such as 02.4., are rows as
// well.
QStringList checkedRows(QTreeWidget *tree)
{
    QStringList ids;
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = tree->topLevelItem(t);
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->checkState(0) == Qt::Checked)
                ids << top->child(c)->data(0, Qt::UserRole).toString();
        }
    }
    return ids;
}

// Answers the definition questions from a script and records them.
struct ScriptedPrompt : tOdolnostiPrompt
{
    // Consumed from the front, one entry for each AskName call; a test that expects a repeated
    // question queues several.
    std::deque<QString> names;   // a null string cancels
    // Consumed by Confirm in the order of the questions; an empty queue means No.
    std::deque<bool> answers;
    // Names and messages are logged as "caption: text", confirmations as the bare text. The
    // expected lists in the tests depend on this difference.
    QStringList asked;
    // The question is logged with the name as it was on entry, before the script is consulted, so
    // a cancelled query is recorded too. On cancel, or when the script has run out, name keeps its
    // value; running out therefore ends a repeated question instead of looping.
    bool AskName(const QString &caption, const QString &, QString &name) override
    {
        asked << caption + QStringLiteral(": ") + name;
        if (names.empty())
            return false;
        const QString next = names.front();
        names.pop_front();
        if (next.isNull())
            return false;
        name = next;
        return true;
    }
    bool Confirm(const QString &text, Icon) override
    {
        asked << text;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const QString &text, const QString &caption, Icon) override
    {
        asked << caption + QStringLiteral(": ") + text;
    }
};

// The tables running in the dialog host over a private database with the
// settings table and a private program settings file.
class SelectionDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables outlive a single dialog, so whatever an earlier test left loaded is dropped
        // before this test's stores are set up.
        FreeTabulkyOdolnosti();
        // Qt keeps connections in a process-wide list by name; a unique name keeps this database
        // apart from other connections.
        connection = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The three-part primary key is what lets setConfigValue() replace an existing entry
        // instead of adding a second one.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE Config (Uzivatel TEXT NOT NULL, Sekce TEXT NOT NULL, "
            "Identifikator TEXT NOT NULL, Hodnota TEXT, PRIMARY KEY (Uzivatel, Sekce, Identifikator))")))
            << q.lastError().text().toStdString();
        // The user "*" given here has to match the '*' in the SQL of configValue() and
        // setConfigValue(), otherwise the tests would look at different rows than the dialog.
        InitDBConfig(db, QStringLiteral("*"));
        InitConfig(settingsDir.filePath(QStringLiteral("velodan.ini")));

        // The flag is read at the time of the question, not now, so a test can change databaseOpen
        // later and affect the next selection.
        host.SetDatabaseEnabled([this] { return databaseOpen; });
        SetOdolnostiHost(&host);
        SetOdolnostiStorage(&storage);
        host.Dialog()->SetPrompt(&prompt);
    }

    void TearDown() override
    {
        // The tables go first, while the host, the storage and both configurations are still in
        // place. The two registered pointers are then cleared because they point at members of
        // this fixture, which dies right after.
        FreeTabulkyOdolnosti();
        SetOdolnostiHost(nullptr);
        SetOdolnostiStorage(nullptr);
        DoneDBConfig();
        DoneConfig();
        db.close();
        // removeDatabase() expects no remaining QSqlDatabase object for the connection, so the
        // member is overwritten with an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    T_TabulkyOdolnostiDlg *dialog() { return host.Dialog(); }

    // Runs the selection; Act works in the shown dialog, which is then closed
    // with OK or Storno.
    bool select(QString &data, tZadani mode, bool multi, bool uzavery,
                std::function<void(T_TabulkyOdolnostiDlg *)> act, bool ok = true)
    {
        // Registered before the selection starts, because VyberPouzitiOdolnosti() does not return
        // until the dialog has been closed from inside this callback.
        whenModal([act, ok](QDialog *d) {
            auto *dlg = qobject_cast<T_TabulkyOdolnostiDlg *>(d);
            ASSERT_NE(dlg, nullptr);
            act(dlg);
            (ok ? dlg->btOK : dlg->btStorno)->click();
        });
        return VyberPouzitiOdolnosti(data, mode, multi, uzavery);
    }

    // Reads the table directly, past the configuration layer, to see what was really stored. A
    // missing row gives a null string, which compares equal to an empty one.
    QString configValue(const QString &section, const QString &ident)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Hodnota FROM Config WHERE Uzivatel = '*' AND Sekce = ? "
                                 "AND Identifikator = ?"));
        q.addBindValue(section);
        q.addBindValue(ident);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }

    // Tests call this before opening the dialog, so that the loaded definition list already
    // contains the value.
    void setConfigValue(const QString &section, const QString &ident, const QString &value)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO Config VALUES ('*', ?, ?, ?)"));
        q.addBindValue(section);
        q.addBindValue(ident);
        q.addBindValue(value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    QTemporaryDir settingsDir;
    QString connection;
    QSqlDatabase db;
    // Merely what the host is told; the SQLite connection itself stays open when this is false.
    bool databaseOpen = true;
    tOdolnostiDialogHost host;
    tOdolnostiNastaveni storage;
    ScriptedPrompt prompt;
};

} // namespace

// --- What the dialog shows ---

TEST_F(SelectionDialog, ControlsFollowTheMode)
{
    struct Case
    {
        tZadani mode; bool multi; bool uzavery;
        const char *caption; bool page02; bool page04; int current; bool definitions; bool propoj;
    };
    // Definitions and the check buttons go with multiple selection. The linking switch also needs
    // both pages: tzNorma04 with multi shows the definitions but no switch. With page 0 hidden the
    // current index is 1.
    const Case cases[] = {
        {tzNormaAll, true, false, "Zadání použití požárních konstrukcí dle ČSN", true, true, 0, true, true},
        {tzNormaAll, false, true, "Zadání použití požárních uzávěrů dle ČSN", true, true, 0, false, false},
        {tzNorma04, true, false, "Zadání použití požárních konstrukcí dle ČSN", false, true, 1, true, false},
        {tzNorma02, false, false, "Zadání použití požárních konstrukcí dle ČSN", true, false, 0, false, false},
        {tzPouziti, true, true, "Výběr možného rozsahu použití požárních uzávěrů dle ČSN", true, true, 0, true, true},
        {tzSetFilter, true, false, "Výběr rozsahu zobrazení požárních materiálů dle ČSN", true, true, 0, true, true},
    };
    for (const Case &c : cases) {
        QString data;
        QString caption;
        bool page02 = false, page04 = false, definitions = false, propoj = false, checkButtons = false;
        bool expandButtons = false;
        int current = -1;
        // Visibility has to be read while the dialog is on screen, since isVisible() is false for
        // the children of a closed window. Storno is enough here because the picked data is not
        // examined.
        select(data, c.mode, c.multi, c.uzavery, [&](T_TabulkyOdolnostiDlg *d) {
            caption = d->windowTitle();
            page02 = d->cxPageControl1->isTabVisible(0);
            page04 = d->cxPageControl1->isTabVisible(1);
            current = d->cxPageControl1->currentIndex();
            definitions = d->pnDefinice->isVisible();
            propoj = d->cbPropoj->isVisible();
            checkButtons = d->btZaskrtnout->isVisible() && d->btOdskrtnout->isVisible()
                           && d->btPrehodit->isVisible();
            expandButtons = d->btRozbalit->isVisible() && d->btSbalit->isVisible();
        }, false);
        const std::string what = c.caption + std::string(c.multi ? " multi" : " single");
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << what;
        EXPECT_EQ(page02, c.page02) << what;
        EXPECT_EQ(page04, c.page04) << what;
        EXPECT_EQ(current, c.current) << what;
        EXPECT_EQ(definitions, c.definitions) << what;
        EXPECT_EQ(checkButtons, c.multi) << what;
        EXPECT_TRUE(expandButtons) << what;
        EXPECT_EQ(propoj, c.propoj) << what;
    }
}

TEST_F(SelectionDialog, TreesShowTheRowsOfTheModeWithTheirStates)
{
    // Two of the four construction rows of 02.1 make the group partly checked. 04.2.a is a closure
    // row, put in to see what happens to an ID that the constructions mode does not show.
    QString data = QStringLiteral("02.1.a,02.1.b,04.2.a");
    int topCount02 = 0;
    QString groupText, letteredText;
    Qt::CheckState group = Qt::Unchecked, row = Qt::Unchecked;
    // The starting values differ from the expected ones, so the test cannot pass if the callback
    // never runs.
    bool groupOpen = false, closureShown = true;
    select(data, tzPouziti, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        topCount02 = d->TV02->topLevelItemCount();
        QTreeWidgetItem *g = itemOf(d->TV02, QStringLiteral("02.1"));
        groupText = g ? g->text(0) : QString();
        QTreeWidgetItem *lettered = itemOf(d->TV02, QStringLiteral("02.3.b"));
        letteredText = lettered ? lettered->text(0) : QString();
        group = shown(d->TV02, QStringLiteral("02.1"));
        groupOpen = g && g->isExpanded();
        row = shown(d->TV02, QStringLiteral("02.1.b"));
        closureShown = itemOf(d->TV04, QStringLiteral("04.2.a")) != nullptr;
    });
    EXPECT_EQ(group, Qt::PartiallyChecked);
    EXPECT_TRUE(groupOpen) << "a partly checked group opens";
    EXPECT_EQ(row, Qt::Checked);
    EXPECT_TRUE(groupText.contains(QStringLiteral("Požární stěny a požární stropy"))) << groupText.toStdString();
    EXPECT_EQ(letteredText, QStringLiteral("3  b) Obvodové stěny, viz 8.4.1 a 8.4.10, - bod b) "
                                           "nezajišťující stabilitu objektu nebo jeho části"));
    EXPECT_FALSE(closureShown) << "closure rows are filtered out for constructions";
    EXPECT_EQ(topCount02, 13) << "groups of closures only are gone";
    EXPECT_EQ(data, QStringLiteral("02.1.a,02.1.b")) << "the hidden closure row does not survive OK";
}

// --- Picking ---

TEST_F(SelectionDialog, MultipleSelectionByClickAndSpace)
{
    QString data = QStringLiteral("02.1.a");
    Qt::CheckState groupAfterAll = Qt::Unchecked;
    EXPECT_TRUE(select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        // Linking starts switched on and would check counterparts in the other table; it is turned
        // off so that the result holds just the nodes picked here.
        d->cbPropoj->setChecked(false);
        clickState(d->TV02, QStringLiteral("02.1.c"));
        pressSpace(d->TV02, QStringLiteral("02.1.a"));    // off again
        clickState(d->TV02, QStringLiteral("02.5"));      // a whole group
        groupAfterAll = shown(d->TV02, QStringLiteral("02.5"));
        d->cxPageControl1->setCurrentIndex(1);
        pressSpace(d->TV04, QStringLiteral("04.4."));
    }));
    EXPECT_EQ(groupAfterAll, Qt::Checked);
    // 02.1.a was toggled off, 02.1.c added, the group 02.5 brought its three rows and 04.4. came
    // from the second page. The IDs come out in table order.
    EXPECT_EQ(data, QStringLiteral("02.1.c,02.5.a,02.5.b,02.5.c,04.4."));
}

TEST_F(SelectionDialog, SingleSelectionKeepsOnePick)
{
    QString data = QStringLiteral("02.1.a");
    QStringList after02, after04;
    bool groupOpened = false;
    Qt::CheckState groupState = Qt::Checked;
    EXPECT_TRUE(select(data, tzNormaAll, false, false, [&](T_TabulkyOdolnostiDlg *d) {
        clickState(d->TV02, QStringLiteral("02.4."));
        after02 = checkedRows(d->TV02);
        d->cxPageControl1->setCurrentIndex(1);
        clickState(d->TV04, QStringLiteral("04.1.b"));
        // Both trees are joined because one pick is allowed across the two pages: checking 04.1.b
        // has to clear 02.4. on the page no longer in front.
        after04 = checkedRows(d->TV02) + checkedRows(d->TV04);
        // A group of several rows is no pick: it only opens.
        QTreeWidgetItem *g = itemOf(d->TV04, QStringLiteral("04.5"));
        // Collapsed first, so that an expanded group afterwards can be put down to the click.
        g->setExpanded(false);
        clickState(d->TV04, QStringLiteral("04.5"));
        groupOpened = g->isExpanded();
        groupState = shown(d->TV04, QStringLiteral("04.5"));
    }));
    EXPECT_EQ(after02, QStringList{QStringLiteral("02.4.")});
    EXPECT_EQ(after04, QStringList{QStringLiteral("04.1.b")});
    EXPECT_TRUE(groupOpened);
    EXPECT_EQ(groupState, Qt::Unchecked);
    // The click on the group 04.5 must also leave the earlier pick in place.
    EXPECT_EQ(data, QStringLiteral("04.1.b"));
}

TEST_F(SelectionDialog, UseMaskEditedThroughTheDialog)
{
    // The mask is edited in place. The first click takes the starting row away and the second adds
    // 02.12.a, so the result must equal the mask of that row alone.
    quint64 maska = IDNaMasku(QStringLiteral("02.1.a"));
    whenModal([](QDialog *d) {
        auto *dlg = qobject_cast<T_TabulkyOdolnostiDlg *>(d);
        clickState(dlg->TV02, QStringLiteral("02.1.a"));
        clickState(dlg->TV02, QStringLiteral("02.12.a"));
        dlg->btOK->click();
    });
    EXPECT_TRUE(EditUseMask(maska, tzNorma02, true, false));
    EXPECT_EQ(maska, IDNaMasku(QStringLiteral("02.12.a")));
}

// --- Linking ---

TEST_F(SelectionDialog, LinkedTablesFollowEachOther)
{
    struct Case { const char *tree; const char *click; bool propoj; QStringList checked02; QStringList checked04; };
    // Counterparts are not found by equal numbers: 02.8. goes with 04.9., while 04.8. has none. A
    // click on a group carries over all its rows, and with linking off the other table stays
    // empty.
    const Case cases[] = {
        {"TV02", "02.8.", true, {"02.8."}, {"04.9."}},
        {"TV04", "04.8.", true, {}, {"04.8."}},                       // no counterpart
        {"TV02", "02.1", true, {"02.1.a", "02.1.b", "02.1.c", "02.1.d"},
         {"04.1.a", "04.1.b", "04.1.c", "04.1.d"}},
        {"TV02", "02.8.", false, {"02.8."}, {}},
    };
    for (const Case &c : cases) {
        QString data;
        QStringList rows02, rows04;
        select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
            // Set explicitly in each pass, because the switch is remembered in the program
            // settings and the previous case would otherwise decide it.
            d->cbPropoj->setChecked(c.propoj);
            // The tree is looked up by object name, so the names in the cases have to match those
            // of the widgets.
            auto *tree = d->findChild<QTreeWidget *>(QString::fromLatin1(c.tree));
            d->cxPageControl1->setCurrentIndex(tree == d->TV02 ? 0 : 1);
            clickState(tree, QString::fromLatin1(c.click));
            rows02 = checkedRows(d->TV02);
            rows04 = checkedRows(d->TV04);
        });
        EXPECT_EQ(rows02, c.checked02) << c.click << c.propoj;
        EXPECT_EQ(rows04, c.checked04) << c.click << c.propoj;
    }
}

TEST_F(SelectionDialog, HeaderButtonsActOnTheActivePageAndLink)
{
    QString data;
    QStringList rows04AfterCheck, rows02AfterInvert;
    Qt::CheckState group04 = Qt::Unchecked;
    int expanded = -1, collapsed = -1;
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        d->cbPropoj->setChecked(true);
        d->cxPageControl1->setCurrentIndex(0);
        d->btZaskrtnout->click();
        rows04AfterCheck = checkedRows(d->TV04);
        group04 = shown(d->TV04, QStringLiteral("04.1"));
        // With linking off, the next button clears the second page alone and the first page stays
        // fully checked. Clearing 02.1.a and inverting then leaves exactly that row.
        d->cbPropoj->setChecked(false);
        d->cxPageControl1->setCurrentIndex(1);
        d->btOdskrtnout->click();
        d->cxPageControl1->setCurrentIndex(0);
        clickState(d->TV02, QStringLiteral("02.1.a"));
        d->btPrehodit->click();
        rows02AfterInvert = checkedRows(d->TV02);
        d->btRozbalit->click();
        // Reset from -1, which marks a callback that never ran; each expanded group then adds one.
        // The 13 expected is the number of construction groups on this page.
        expanded = 0;
        for (int i = 0; i < d->TV02->topLevelItemCount(); ++i)
            expanded += d->TV02->topLevelItem(i)->isExpanded();
        d->btSbalit->click();
        collapsed = 0;
        for (int i = 0; i < d->TV02->topLevelItemCount(); ++i)
            collapsed += d->TV02->topLevelItem(i)->isExpanded();
    });
    EXPECT_TRUE(rows04AfterCheck.contains(QStringLiteral("04.9.")));
    EXPECT_TRUE(rows04AfterCheck.contains(QStringLiteral("04.13.c")));
    EXPECT_FALSE(rows04AfterCheck.contains(QStringLiteral("04.8."))) << "04.8. has no counterpart";
    EXPECT_EQ(group04, Qt::Checked);
    EXPECT_EQ(rows02AfterInvert, QStringList{QStringLiteral("02.1.a")}) << "all checked, one cleared, inverted";
    EXPECT_EQ(expanded, 13);
    EXPECT_EQ(collapsed, 0);
    // No 04 row in the result confirms that the uncheck button emptied the second page and that
    // the inversion did not reach it.
    EXPECT_EQ(data, QStringLiteral("02.1.a"));
}

TEST_F(SelectionDialog, LinkingSwitchIsKeptInTheProgramSettings)
{
    QString data;
    bool shownChecked = false;
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        shownChecked = d->cbPropoj->isChecked();
        QTest::mouseClick(d->cbPropoj, Qt::LeftButton);
    }, false);
    EXPECT_TRUE(shownChecked) << "linking is on until the user turns it off";
    ASSERT_NE(gSettingsIni, nullptr);
    // The default passed is true, so reading false proves that an entry was really written and not
    // just absent.
    EXPECT_FALSE(gSettingsIni->ReadBool(QStringLiteral("Program"), QStringLiteral("PropojitNormy"), true))
        << "closing with Storno keeps the switch too";

    // Dropping the tables forces the next dialog to take the switch from the settings file and not
    // from memory.
    FreeTabulkyOdolnosti();
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        shownChecked = d->cbPropoj->isChecked();
    }, false);
    EXPECT_FALSE(shownChecked);
}

// --- Cancel and the closed database ---

TEST_F(SelectionDialog, StornoChangesNothing)
{
    setConfigValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice"),
                   QStringLiteral("Sklad=1"));
    QString data = QStringLiteral("02.1.a,04.1.b");
    EXPECT_FALSE(select(data, tzNormaAll, true, false, [](T_TabulkyOdolnostiDlg *d) {
        clickState(d->TV02, QStringLiteral("02.1.a"));
        clickState(d->TV02, QStringLiteral("02.9."));
        d->btOdskrtnout->click();
    }, false));
    EXPECT_EQ(data, QStringLiteral("02.1.a,04.1.b"));

    quint64 maska = IDNaMasku(QStringLiteral("02.5.b"));
    // The same rule for the mask variant, closed with Escape instead of the button: the call
    // returns false and the mask keeps its bits.
    whenModal([](QDialog *d) {
        auto *dlg = qobject_cast<T_TabulkyOdolnostiDlg *>(d);
        clickState(dlg->TV02, QStringLiteral("02.5.b"));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditUseMask(maska, tzNormaAll, true, false));
    EXPECT_EQ(maska, IDNaMasku(QStringLiteral("02.5.b")));
    EXPECT_EQ(configValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice")),
              QStringLiteral("Sklad=1"));
}

TEST_F(SelectionDialog, NoDialogWhileTheDatabaseIsClosed)
{
    struct Case { bool withCallback; bool open; bool result; };
    // A host without a callback counts as a closed database. In both refused cases the call must
    // return false without showing anything and leave the data alone.
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        databaseOpen = c.open;
        if (!c.withCallback)
            host.SetDatabaseEnabled({});
        else
            host.SetDatabaseEnabled([this] { return databaseOpen; });
        bool appeared = false;
        // A plain timer is used because two of the cases have no dialog to wait for. When one does
        // open, its own event loop fires the timer, which closes it.
        QTimer::singleShot(50, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                appeared = true;
                qobject_cast<T_TabulkyOdolnostiDlg *>(d)->btOK->click();
            }
        });
        QString data = QStringLiteral("02.1.a");
        EXPECT_EQ(VyberPouzitiOdolnosti(data, tzNormaAll, true, false), c.result);
        // In the refused cases the timer is still pending. Waiting past its 50 ms lets it run
        // while the locals it captured by reference exist, and shows that no dialog came up late.
        QTest::qWait(80);
        EXPECT_EQ(appeared, c.result) << c.withCallback << c.open;
        EXPECT_EQ(data, QStringLiteral("02.1.a"));
    }
}

// --- Saved definitions ---

TEST_F(SelectionDialog, DefinitionSavedInTheDatabaseAndLoadedAgain)
{
    // Stored out of alphabetical order on purpose of the check below, which expects the list
    // sorted. Each entry is a name and its selection mask as a decimal number.
    setConfigValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice"),
                   QStringLiteral("Žebříky=1,Archiv=2"));
    QString data;
    QStringList names;
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        for (int i = 0; i < d->edDefinice->count(); ++i)
            names << d->edDefinice->itemText(i);
        d->cbPropoj->setChecked(false);
        clickState(d->TV02, QStringLiteral("02.1.a"));
        clickState(d->TV04, QStringLiteral("04.13.c"));
        prompt.names = {QStringLiteral("Sklad")};
        d->btNovaDefinice->click();
    }, false);
    EXPECT_EQ(names, (QStringList{"Archiv", "Žebříky"}));
    EXPECT_EQ(prompt.asked, QStringList{QStringLiteral("Nová definice: ")});
    // 4611686018427387905 is 2^62 + 1, two set bits for the two checked rows 02.1.a and 04.13.c.
    // The new entry lands between its neighbours in name order.
    EXPECT_EQ(configValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice")),
              QStringLiteral("Archiv=2,Sklad=4611686018427387905,Žebříky=1"))
        << "stored at once, even when the selection itself is cancelled";

    // A later start of the program reads the list from the database.
    FreeTabulkyOdolnosti();
    QString current;
    QStringList rows;
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        // An extra row is checked first, so that loading the definition has something to replace;
        // 02.9. must be gone afterwards.
        clickState(d->TV02, QStringLiteral("02.9."));
        const int index = d->edDefinice->findText(QStringLiteral("Sklad"));
        d->edDefinice->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the signal is sent by hand.
        emit d->edDefinice->activated(index);
        current = d->edDefinice->currentText();
        rows = checkedRows(d->TV02) + checkedRows(d->TV04);
    });
    EXPECT_EQ(current, QStringLiteral("Sklad"));
    EXPECT_EQ(rows, (QStringList{"02.1.a", "04.13.c"})) << "the definition replaces the selection";
    EXPECT_EQ(data, QStringLiteral("02.1.a,04.13.c"));
}

TEST_F(SelectionDialog, DefinitionButtonsWorkOnTheChosenDefinition)
{
    setConfigValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice"),
                   QStringLiteral("Archiv=1,Sklad=2"));
    QString data;
    bool enabledBefore = true, enabledAfter = false;
    QStringList afterRename, afterDelete;
    select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        // Joined with "or" here and with "and" below: before the choice not one of the three
        // buttons may be enabled, after it all three must be.
        enabledBefore = d->btUlozitDefinici->isEnabled() || d->btPrejmenovatDefinici->isEnabled()
                        || d->btOdstranitDefinici->isEnabled();
        d->edDefinice->setCurrentIndex(0);
        emit d->edDefinice->activated(0);
        enabledAfter = d->btUlozitDefinici->isEnabled() && d->btPrejmenovatDefinici->isEnabled()
                       && d->btOdstranitDefinici->isEnabled();

        // Save the current selection over "Archiv".
        d->cbPropoj->setChecked(false);
        clickState(d->TV02, QStringLiteral("02.1.b"));
        // The dialog asks its questions while the click is being handled, so the answer has to be
        // queued before the button is clicked.
        prompt.answers = {true};
        d->btUlozitDefinici->click();

        // Rename: its own name is taken, so the user is asked again.
        prompt.names = {QStringLiteral("archiv"), QStringLiteral("Zásoby")};
        d->btPrejmenovatDefinici->click();
        for (int i = 0; i < d->edDefinice->count(); ++i)
            afterRename << d->edDefinice->itemText(i);
        afterRename << QStringLiteral("selected: ") + d->edDefinice->currentText();

        prompt.answers = {true};
        d->btOdstranitDefinici->click();
        for (int i = 0; i < d->edDefinice->count(); ++i)
            afterDelete << d->edDefinice->itemText(i);
        afterDelete << QStringLiteral("selected: ") + d->edDefinice->currentText();
    }, false);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    // The whole conversation in order. "archiv" is refused although the stored name is "Archiv",
    // so names are compared without regard to case, and the second query starts from the refused
    // text.
    EXPECT_EQ(prompt.asked, (QStringList{
                                "Opravdu chcete přepsat definici \"Archiv\"?",
                                "Přejmenování definice: Archiv",
                                "Potvrzení: Definice se názvem \"archiv\" již existuje!",
                                "Přejmenování definice: archiv",
                                "Opravdu chcete odstranit definici \"Zásoby\"?",
                            }));
    // The renamed entry moves behind Sklad to keep the list sorted, and stays selected. Deleting
    // it leaves no definition selected.
    EXPECT_EQ(afterRename, (QStringList{"Sklad", "Zásoby", "selected: Zásoby"}));
    EXPECT_EQ(afterDelete, (QStringList{"Sklad", "selected: "}));
    EXPECT_EQ(configValue(QStringLiteral("TabulkyOdolnosti"), QStringLiteral("Definice")),
              QStringLiteral("Sklad=2"));
}

TEST_F(SelectionDialog, FailedStoreIsReportedAndTheDialogGoesOn)
{
    QStringList shownErrors;
    // Errors are collected in a local list instead of being displayed. The handler is global and
    // refers to that list, so it is reset before the test ends.
    SetExceptionDisplay([&](const QString &message) { shownErrors << message; });
    QString data;
    EXPECT_TRUE(select(data, tzNormaAll, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        QSqlQuery q(db);
        // Dropped once the dialog is open, so loading has succeeded and the later save is the step
        // that fails.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE Config")));
        clickState(d->TV02, QStringLiteral("02.4."));
        prompt.names = {QStringLiteral("Sklad")};
        d->btNovaDefinice->click();
    }));
    SetExceptionDisplay({});
    EXPECT_EQ(shownErrors.size(), 1);
    // Linking was left on, so the click on 02.4. also checked 04.4.; both are returned with OK.
    EXPECT_EQ(data, QStringLiteral("02.4.,04.4.")) << "the selection survives the failed save";
}

TEST_F(SelectionDialog, IdCheckOfTheBottomBarFindsNothingInTheShippedTables)
{
    QString data;
    select(data, tzSetFilter, true, false, [&](T_TabulkyOdolnostiDlg *d) {
        QTest::mouseDClick(d->pnBottom, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }, false);
    // The check reports through the prompt, so an untouched log means no finding; on failure the
    // recorded text is printed.
    EXPECT_TRUE(prompt.asked.isEmpty()) << prompt.asked.join(QLatin1Char('|')).toStdString();
}

// --- The message dialogs behind the definition commands ---

TEST(OdolnostiPrompt, QuestionsAreYesNoWithNoPreselected)
{
    tOdolnostiDialogPrompt prompt;
    struct Case { const char *button; bool result; };
    // The null button name stands for Escape, which has to count as No.
    const Case cases[] = {{"Yes", true}, {"No", false}, {nullptr, false}};
    for (const Case &c : cases) {
        QString title, defaultButton;
        whenModal([&](QDialog *d) {
            title = d->windowTitle();
            // The button names are object names. If no button were the default, the string would
            // stay empty and the comparison with "No" would fail, so a stray Enter cannot mean
            // Yes.
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->isDefault())
                    defaultButton = b->objectName();
            if (c.button)
                d->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_EQ(prompt.Confirm(QStringLiteral("Opravdu?"), tOdolnostiPrompt::Warning), c.result)
            << (c.button ? c.button : "Escape");
        EXPECT_EQ(title, QStringLiteral("Potvrzení"));
        EXPECT_EQ(defaultButton, QStringLiteral("No"));
    }
}

TEST(OdolnostiPrompt, NameQueryStartsWithTheGivenName)
{
    tOdolnostiDialogPrompt prompt;
    struct Case { bool ok; QString typed; bool result; QString name; };
    // The second case types a different name and then cancels: the call returns false and the
    // caller's string must still be "Sklad".
    const Case cases[] = {
        {true, QStringLiteral("Nový sklad"), true, QStringLiteral("Nový sklad")},
        {false, QStringLiteral("Jiný"), false, QStringLiteral("Sklad")},
    };
    for (const Case &c : cases) {
        QString start, caption;
        whenModal([&](QDialog *d) {
            caption = d->windowTitle();
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("Edit"));
            start = edit->text();
            edit->setText(c.typed);
            if (c.ok)
                QTest::keyClick(d, Qt::Key_Return);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QString name = QStringLiteral("Sklad");
        EXPECT_EQ(prompt.AskName(QStringLiteral("Přejmenování definice"),
                                 QStringLiteral("Zadejte nový název definice"), name),
                  c.result);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(start, QStringLiteral("Sklad"));
        EXPECT_EQ(caption, QStringLiteral("Přejmenování definice"));
    }
}

// --- The settings adapter ---

TEST(OdolnostiNastaveni, WithoutStoresNothingIsReadOrWritten)
{
    // Both store getters return null, the state in which neither the database nor the settings
    // file is available.
    tOdolnostiNastaveni storage([] { return nullptr; }, [] { return nullptr; });
    EXPECT_FALSE(storage.HasDefinitionStore());
    EXPECT_EQ(storage.ReadDefinitions(), QString());
    // The writes have no result to compare; they have to return quietly without touching a null
    // store.
    storage.WriteDefinitions(QStringLiteral("A=1"));
    // Asked with both defaults, since a fixed answer would satisfy one of them. The value passed
    // in must come back.
    EXPECT_TRUE(storage.ReadPropojitNormy(true));
    EXPECT_FALSE(storage.ReadPropojitNormy(false));
    storage.WritePropojitNormy(false);
}
