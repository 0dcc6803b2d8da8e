// The record editor's window on a real database: what its buttons allow,
// what its masked boxes take, the closure box, the pending description
// text, read-only records, the compact form's own layout and the entries'
// edit counter.

#include "DbFixture.h"
#include "EditDBPromptScript.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "RecordEditorFrame.h"
#include "IniFiles.h"
#include "Registry.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Two source IDs split the tests: records under kOwn can be edited, records under kForeign open
// read-only. The number itself goes into Konstrukce.Zdroj, so each ID needs its row in Zdroje
// before a record is inserted under it.
const int kOwn = 150;
const int kForeign = 300;

// Each test gets a fresh fixture with its own database and its own scripted prompt. The usual path
// is insert() to write a row behind the editor's back, open() to bind a dialog to it, then
// keystrokes or actions on dlg->Frame(), and finally a check of the widgets, of Core() or of the
// database itself.
class RecordEditorFrameTest : public DbFixture
{
protected:
    // The foreign source is written by plain SQL, so the data module has to be refreshed before
    // BuildAccessList() runs. The stored layouts under the keys "" and "mini" are deleted because
    // the registry outlives a test: a row hidden by one test would otherwise be missing in the
    // next.
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(kOwn);
        sql("INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (?, 'Cizí autor', 5, 1, 0, 0)",
            {kForeign});
        dm->RefreshAll();
        dm->BuildAccessList();
        for (const char *key : {"", "mini"})
            Registry(RegRoot::CurrentUser).deleteKey(tFieldLayout::RegistryKey(QLatin1String(key)));
    }
    // Uses the mask 3, the two lowest bits, which the editor shows as "02.1.a,02.1.b". The new ID
    // is looked up by name, so a name must not repeat within one test. RefreshAll() comes before
    // the return because open() locates the row in the dataset, not in the table.
    qint64 insert(const QString &nazev, int zdroj)
    {
        sql("INSERT INTO Konstrukce (Nazev, Odolnost, MezniStavy, KratkyPopis, Zdroj, LzePouzitPro, GUID) "
            "VALUES (?, 60, 'REI', 4, ?, 3, ?)",
            {nazev, zdroj, Tdm::NewGUID()});
        dm->RefreshAll();
        return value("SELECT ID FROM Konstrukce WHERE Nazev = ?", {nazev}).toLongLong();
    }
    // An id of 0 skips the search and leaves the dataset on its current row. The check inside is
    // EXPECT and not ASSERT because an ASSERT cannot return from a function that has a result. The
    // dialog is given the address of the fixture's prompt, so it must be destroyed before the
    // fixture, which a local unique_ptr ensures.
    std::unique_ptr<T_EditRec> open(qint64 id = 0)
    {
        if (id) {
            EXPECT_TRUE(dm->qrEditKonstrukce->Locate("ID", id));
        }
        auto dlg = std::make_unique<T_EditRec>(*dm);
        dlg->Bind(dm->qrEditKonstrukce, nullptr, &prompt);
        return dlg;
    }
    // setCurrentIndex() does not emit activated(), the signal Qt keeps for a choice made by the
    // user, so it is emitted by hand. The ASSERT leaves only this helper; the calling test runs
    // on.
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // setText() replaces the content without counting as typing, so the Return key afterwards is
    // what makes the box commit the list, and it needs the focus to do so.
    static void typeUses(QLineEdit *edit, const QString &ids)
    {
        edit->setFocus();
        edit->setText(ids);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Answers are queued in inputs and yesNo before the step that asks for them; what the editor
    // said or asked is read back from messages and asked.
    tScriptedPrompt prompt;
};

} // namespace

// The button is checked after each stage: name, resistance and uses are not enough while the type
// is the empty row. Choosing a type replaces the uses, so they have to be typed a second time
// before the button comes on.
TEST_F(RecordEditorFrameTest, HotovoWaitsForAConstructionType)
{
    auto dlg = open();
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    f->acNew->trigger();
    EXPECT_FALSE(f->acOK->isEnabled());
    typeText(f->edNazev->lineEdit(), "Deska GKF");
    typeText(f->edOdolnost->lineEdit(), "60");
    typeUses(f->edLzePouzitPro, "02.1.a,02.1.b");
    EXPECT_FALSE(f->acOK->isEnabled()) << "name, resistance and uses, but the type is the empty row";
    EXPECT_FALSE(f->acSave->isEnabled());
    // … and the editor says what is missing.
    EXPECT_TRUE(f->lbMissing->isVisible());
    EXPECT_EQ(f->lbMissing->text(), QStringLiteral("Pro uložení chybí: typ konstrukce"));
    choose(f->edKratkyPopis, "podhled");
    // Choosing the type took its uses (none): the box shows them.
    EXPECT_EQ(f->edLzePouzitPro->text(), "");
    typeUses(f->edLzePouzitPro, "02.1.a");
    EXPECT_TRUE(f->acOK->isEnabled());
    EXPECT_FALSE(f->lbMissing->isVisible());
    f->acOK->trigger();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The type is stored as a number: the chosen "podhled" ends up as KratkyPopis 6.
    EXPECT_EQ(count("SELECT count(*) FROM Konstrukce WHERE Nazev = 'Deska GKF' AND KratkyPopis = 6"), 1);
}

TEST_F(RecordEditorFrameTest, TheFieldsAreCaptionedInCzechWords)
{
    auto dlg = open();
    // Object names of the labels on the left, the visible text on the right. The captions are
    // UTF-8 bytes, hence fromUtf8() in the comparison, while the plain ASCII names can go through
    // QLatin1String.
    const std::pair<const char *, const char *> captions[] = {
        {"lbNazev", "Název"}, {"lbTyp", "Typ"}, {"lbCisloCertifikatu", "Číslo certifikátu"}};
    for (auto [label, caption] : captions) {
        auto *l = dlg->Frame()->findChild<QLabel *>(QLatin1String(label));
        ASSERT_TRUE(l) << label;
        EXPECT_EQ(l->text(), QString::fromUtf8(caption));
    }
}

// A refused key is dropped and typing goes on with the next one: "9x0" loses the x and becomes
// "90", "DP4" stops at "DP". The record is no closure, so "EW SC" is cut to "EW"; the closure test
// below types the same text and keeps all of it.
TEST_F(RecordEditorFrameTest, MaskedBoxesRefuseWhatTheMaskStops)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    struct Case
    {
        QComboBox *box;
        const char *typed;
        const char *shown;
    } cases[] = {
        {f->edReakceNaPozar, "A3", "A3"}, {f->edReakceNaPozar, "G", ""},  {f->edDruhKonstrukce, "DP4", "DP"},
        {f->edHoriciKapky, "d1", "d1"},   {f->edVyvinKoure, "s4", "s"},  {f->edOdolnost, "9x0", "90"},
        {f->edMezniStavy, "EW SC", "EW"},
    };
    for (const Case &c : cases) {
        // A box can occur in several cases, and the mask judges the whole text, so what the
        // previous case left must go first.
        c.box->lineEdit()->clear();
        typeText(c.box->lineEdit(), QLatin1String(c.typed));
        EXPECT_EQ(c.box->currentText(), QLatin1String(c.shown)) << c.box->objectName().toStdString() << " " << c.typed;
    }
}

// The record starts with REI and two uses, both checked first so that the empty boxes afterwards
// are known to come from the click.
TEST_F(RecordEditorFrameTest, CheckingUzaverEmptiesUsesAndLimitStatesAndWidensTheMask)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    EXPECT_EQ(f->edMezniStavy->currentText(), "REI");
    EXPECT_EQ(f->edLzePouzitPro->text(), "02.1.a,02.1.b");
    // click() acts as the user does and emits clicked(), which setChecked() would not.
    f->cbJeUzaver->click();
    EXPECT_TRUE(f->cbJeUzaver->isChecked());
    EXPECT_EQ(f->edMezniStavy->currentText(), "");
    EXPECT_EQ(f->edLzePouzitPro->text(), "");
    EXPECT_FALSE(f->acOK->isEnabled());
    typeText(f->edMezniStavy->lineEdit(), "EW SC");
    EXPECT_EQ(f->edMezniStavy->currentText(), "EW SC");
    // The box and the record are compared separately: the typed text must have reached the core's
    // field, not only the screen.
    EXPECT_EQ(f->Core().Text("MezniStavy"), "EW SC");
}

// Accepting the dialog has two parts, the record and the unsaved description text. Cancelling the
// name stops only the second: the resistance of 90 is already in the database, while the text
// stays in the box and the dialog stays open.
TEST_F(RecordEditorFrameTest, CancellingTheNameOfANewDescriptionKeepsTheEditorOpen)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    f->edOdolnost->lineEdit()->clear();
    typeText(f->edOdolnost->lineEdit(), "90");
    f->reLP->setFocus();
    typeText(f->reLP, "Podmínky montáže");
    EXPECT_TRUE(f->acSaveLP->isEnabled());
    ASSERT_TRUE(f->acOK->isEnabled());
    // A false first member stands for a cancelled input box, so the list of entered values can
    // stay empty.
    prompt.inputs = {{false, {}}};
    f->acOK->trigger();
    settle();
    EXPECT_TRUE(dlg->isVisible());
    // QDialog's result is 0 until it is accepted, so this shows that the trigger did not finish
    // the dialog.
    EXPECT_EQ(dlg->result(), 0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].contains("nebyl zadán jeho název"));
    EXPECT_EQ(f->reLP->toPlainText(), "Podmínky montáže");
    EXPECT_EQ(value("SELECT Odolnost FROM Konstrukce WHERE Nazev = 'Deska'").toInt(), 90);
    // The record is saved; "Hotovo" works again once the text is.
    f->edOdolnost->lineEdit()->clear();
    // The first attempt saved the record, so a new change is made to give the second attempt both
    // a record and a text to store.
    typeText(f->edOdolnost->lineEdit(), "120");

    // Saved under a name on the second try, and "Hotovo" closes.
    prompt.inputs = {{true, {"Montáž desky"}}};
    f->acOK->trigger();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(count("SELECT count(*) FROM Popisy WHERE Identifikator = 'Montáž desky'"), 1);
}

// Goes the whole way round: bold is switched on by the keyboard in the middle of the text, saved,
// and read back from the database into a new document, so nothing left in the editor can make the
// check pass.
TEST_F(RecordEditorFrameTest, BoldTextOfTheDescriptionIsStoredAsAStyle)
{
    sql("INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('Montáž', ?)", {kOwn});
    dm->RefreshAll();
    const qint64 popis = value("SELECT ID FROM Popisy WHERE Identifikator = 'Montáž'").toLongLong();
    const qint64 id = insert("Deska", kOwn);
    // The description is attached to the record by SQL, and the refresh that follows has to happen
    // before the dialog opens, or the dataset would still hold the row without it.
    sql("UPDATE Konstrukce SET DlouhyPopis = ? WHERE ID = ?", {popis, id});
    dm->RefreshAll();
    auto dlg = open(id);
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    f->reLP->setFocus();
    typeText(f->reLP, "obyčejně ");
    // With nothing selected, Ctrl+B affects the text typed from here on and leaves the first word
    // as it was.
    QTest::keyClick(f->reLP, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(f->acBold->isChecked());
    typeText(f->reLP, "tučně");
    f->acSaveLP->trigger();
    EXPECT_FALSE(f->acSaveLP->isEnabled());

    RichDocument doc;
    ASSERT_EQ(dm->LoadPopisDocument(popis, doc), LoadStatus::Ok);
    EXPECT_EQ(doc.body()->toPlainText(), "obyčejně tučně");
    QTextCursor plain(doc.body());
    // charFormat() describes the character before the cursor. The plain part "obyčejně " takes
    // positions 0 to 9 and "tučně" 9 to 14, so 3 falls in the plain word and 12 in the bold one.
    plain.setPosition(3);
    QTextCursor bold(doc.body());
    bold.setPosition(12);
    // The format holds the number of a style, and the weight is read from the document's style
    // table under that number.
    EXPECT_FALSE(doc.styles().textStyle(plain.charFormat().property(RichProperty::TextStyleNo).toInt()).bold);
    EXPECT_TRUE(doc.styles().textStyle(bold.charFormat().property(RichProperty::TextStyleNo).toInt()).bold);
}

// A foreign record blocks what would change it or add to its lists, yet a new record and a copy
// stay possible, as both start a record of their own.
TEST_F(RecordEditorFrameTest, AReadOnlyAuthorsRecordIsShownButNotChangeable)
{
    auto dlg = open(insert("Cizí deska", kForeign));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    EXPECT_EQ(f->edNazev->currentText(), "Cizí deska");
    EXPECT_FALSE(f->pnFields->isEnabled());
    EXPECT_TRUE(f->reLP->isReadOnly());
    // Each action is reported by its object name, so a failure in the loop tells which one was
    // left enabled.
    for (QAction *a : {f->acDelete, f->acOK, f->acNewVyrobce, f->acNewPopis, f->acNewLP})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f->acNewCopy->isEnabled());
    EXPECT_TRUE(f->acNew->isEnabled());
}

// Two kinds of dialog over the same data, each with its layout under its own key: "" for the full
// one and "mini" for the compact one. UrlCertifikatu is not in the stored layout at all, and still
// only the compact form hides it.
TEST_F(RecordEditorFrameTest, TheCompactEditorKeepsItsOwnLayout)
{
    tFieldLayout hidden({"Nazev", "Typ", "Velikost"});
    hidden.SetVisible("Velikost", false);
    // The default must be in the ini file before the dialogs are built, since they are expected to
    // show it straight after construction.
    hidden.SaveDefault(gDBIni, "mini");

    T_EditRec full(*dm);
    T_EditRecMini mini(*dm);
    EXPECT_EQ(mini.KeyID(), "mini");
    // A field's row is found by the object name "row" plus the field name, such as "rowVelikost".
    auto row = [](T_EditRec &d, const char *field) { return d.findChild<QWidget *>(QStringLiteral("row") + field); };
    // Neither dialog is ever shown, so isVisible() would be false for all of their children.
    // isVisibleTo() tells whether the row would appear once the dialog does.
    EXPECT_TRUE(row(full, "Velikost")->isVisibleTo(&full));
    EXPECT_FALSE(row(mini, "Velikost")->isVisibleTo(&mini));
    EXPECT_TRUE(row(full, "UrlCertifikatu")->isVisibleTo(&full));
    EXPECT_FALSE(row(mini, "UrlCertifikatu")->isVisibleTo(&mini));
    EXPECT_FALSE(mini.Frame()->barEdit->isVisibleTo(&mini));
    EXPECT_FALSE(mini.Frame()->barPopisy->isVisibleTo(&mini));
    EXPECT_TRUE(mini.Frame()->barPohyb->isVisibleTo(&mini));
    EXPECT_FALSE(mini.Frame()->cbJeMinOdolnost->isEnabled());
    EXPECT_EQ(mini.Frame()->lbPopis->text(), "Popis");
    EXPECT_EQ(mini.btStorno->text(), "Stor&no");

    // The user's own change of the full editor does not reach the compact one.
    full.Frame()->Layout().SetVisible("Poznamka", false);
    full.Frame()->ApplyLayout();
    full.Frame()->Layout().SaveToRegistry("");
    T_EditRecMini again(*dm);
    EXPECT_TRUE(again.findChild<QWidget *>("rowPoznamka")->isVisibleTo(&again));
    T_EditRec fullAgain(*dm);
    EXPECT_FALSE(fullAgain.findChild<QWidget *>("rowPoznamka")->isVisibleTo(&fullAgain));
}

TEST_F(RecordEditorFrameTest, TheUserArrangesTheFieldsAndMayMakeThatTheDefault)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    // Must be set up before CustomizeLayout(), which runs a modal dialog and does not return until
    // this handler has accepted it.
    whenModal([](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("lbFields");
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->data(Qt::UserRole).toString() == "Poznamka")
                list->item(r)->setCheckState(Qt::Unchecked);
        // Relies on "Typ" being the second entry. takeItem() hands the item over to the caller,
        // hence the delete; its replacement needs the field name under UserRole, as the entries
        // are recognised by that and not by their text.
        list->setCurrentRow(1);
        delete list->takeItem(1); // "Typ" goes to the top
        auto *typ = new QListWidgetItem("Typ");
        typ->setData(Qt::UserRole, "Typ");
        typ->setFlags(typ->flags() | Qt::ItemIsUserCheckable);
        typ->setCheckState(Qt::Checked);
        list->insertItem(0, typ);
        d->accept();
    });
    f->CustomizeLayout();
    EXPECT_FALSE(f->findChild<QWidget *>("rowPoznamka")->isVisibleTo(dlg.get()));
    EXPECT_EQ(f->Layout().Items().first().Field, "Typ");
    // Kept in the registry for the next run.
    tFieldLayout stored({"Nazev", "Typ", "Poznamka"});
    // Read by a separate object, so the answer comes from the registry and not from the layout the
    // frame holds in memory.
    ASSERT_TRUE(stored.LoadFromRegistry(""));
    EXPECT_FALSE(stored.IsVisible("Poznamka"));

    prompt.yesNo = {true};
    f->SaveDefaultLayout();
    EXPECT_EQ(prompt.asked.last(), "Opravdu chcete uložit stávající vzhled dialogu jako výchozí?");
    // The hidden row is brought back first. Otherwise it would still be hidden from the earlier
    // step, and loading the default would prove nothing.
    f->Layout().Reset();
    f->ApplyLayout();
    EXPECT_TRUE(f->findChild<QWidget *>("rowPoznamka")->isVisibleTo(dlg.get()));
    prompt.yesNo = {true};
    f->LoadDefaultLayout();
    EXPECT_FALSE(f->findChild<QWidget *>("rowPoznamka")->isVisibleTo(dlg.get()));
    EXPECT_FALSE(gDBIni->ReadString("EditDB", "DefaultLayout", "").isEmpty());
}

TEST_F(RecordEditorFrameTest, PickListsGrowFromTheBoxesAndAreStoredOnClose)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    // Each key as the keyboard gives it: to the control that holds the
    // focus after a click into the box (the box, not its line edit).
    const auto focusBox = [](QComboBox *box, const QString &text) {
        // A real click decides where the focus goes, and the keys are then sent to that widget.
        // Sending them straight to the line edit would miss shortcuts handled by the box itself.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, box->lineEdit()->rect().center());
        settle();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == box || focus == box->lineEdit());
        // Select all and Backspace empty the box by keyboard, so the text that follows does not
        // join the old value.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
        QTest::keyClicks(focus, text);
        return focus;
    };
    const auto items = [](QComboBox *box) {
        QStringList r;
        for (int i = 0; i < box->count(); ++i)
            r << box->itemText(i);
        return r;
    };
    struct Case {
        const char *typed;
        int key;
        Qt::KeyboardModifiers mods;
        bool listed;
    } cases[] = {
        {"25", Qt::Key_Insert, Qt::ControlModifier, true},
        {"35", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {"25", Qt::Key_Delete, Qt::ControlModifier, false},
        {"35", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, false},
    };
    // The cases build on each other: 25 and 35 are added by two different key pairs and then
    // removed by the two opposite ones, so their order matters.
    for (const Case &c : cases) {
        QWidget *focus = focusBox(f->edOdolnost, QLatin1String(c.typed));
        QTest::keyClick(focus, Qt::Key(c.key), c.mods);
        EXPECT_EQ(items(f->edOdolnost).contains(QLatin1String(c.typed)), c.listed) << c.typed << " key " << c.key;
    }
    focusBox(f->edOdolnost, "25");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    // A new entry is sorted in, not appended: 25 lands at index 2, with 20 before it and 30 after
    // it.
    EXPECT_EQ(f->edOdolnost->itemText(1), "20");
    EXPECT_EQ(f->edOdolnost->itemText(2), "25") << "between 15 and 30";
    EXPECT_EQ(f->edOdolnost->itemText(3), "30");
    // Another box of the record keeps a list of its own.
    focusBox(f->edTyp, "GKF");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(items(f->edTyp).contains("GKF"));
    focusBox(f->edMezniStavy, "RE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->edMezniStavy->currentText(), "") << "Ctrl+Del empties the limit states";
    // The emptied box is stored as NULL and not as an empty string.
    EXPECT_TRUE(f->Core().Value("MezniStavy").isNull());
    // Drops the pending changes so that reject() has nothing to ask about; the pick list is still
    // written on closing.
    f->Core().Cancel();
    dlg->reject();
    EXPECT_TRUE(gDBIni->ReadString("EditDB", "edOdolnost", "").split("\r\n").contains("25"));
}

// A preset is kept by name in the ini file and remembers which kind of record it was made for. The
// menu is asked for again after each toggle, because an entry's state depends on the closure box.
TEST_F(RecordEditorFrameTest, PresetsAreOfferedForTheirKindOfRecord)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    // A preset made from the closure's uses...
    f->cbJeUzaver->click();
    typeUses(f->edLzePouzitPro, "02.1.b");
    prompt.inputs = {{true, {"Dveře do chodby"}}};
    f->AddPreset();
    EXPECT_EQ(gDBIni->ReadString("Definice", "Dveře do chodby", ""), "02.1.b");
    EXPECT_EQ(gDBIni->ReadInteger("DefiniceU", "Dveře do chodby", 0), 2);
    // value(0) gives a null pointer for an empty menu, which the next check catches, where an
    // index would be out of range.
    QAction *entry = f->PresetsMenu()->actions().value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Dveře do chodby");
    EXPECT_TRUE(entry->isEnabled());
    // ...is greyed out for a construction that is no closure.
    f->cbJeUzaver->click();
    entry = f->PresetsMenu()->actions().value(0);
    EXPECT_FALSE(entry->isEnabled());
    // Chosen for a closure, it fills the use box and the record.
    f->cbJeUzaver->click();
    // Checking the closure box has just emptied the uses, so "02.1.b" below can come only from the
    // preset. Its mask is 2, the second bit alone, against 3 for "02.1.a,02.1.b".
    f->PresetsMenu()->actions().value(0)->trigger();
    EXPECT_EQ(f->edLzePouzitPro->text(), "02.1.b");
    EXPECT_EQ(f->Core().Value("LzePouzitPro").toLongLong(), 2);
    // Removing an unknown name says so.
    prompt.inputs = {{true, {"Okna"}}};
    f->RemovePreset();
    EXPECT_EQ(prompt.messages.value(0), "Definice \"Okna\" nenalezena!");
}

// The same reject() is answered twice: "no" leaves the dialog open with the edit still running,
// "yes" closes it and the typed note never reaches the database.
TEST_F(RecordEditorFrameTest, ClosingWithUnsavedChangesAsksFirst)
{
    auto dlg = open(insert("Deska", kOwn));
    TfrEditDB *f = dlg->Frame();
    showActive(dlg.get());
    typeText(f->edPoznamka, "x");
    prompt.yesNo = {false};
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(f->Core().Editing());
    prompt.yesNo = {true};
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(prompt.asked.size(), 2);
    EXPECT_TRUE(value("SELECT Poznamka FROM Konstrukce WHERE Nazev = 'Deska'").isNull());
}

TEST_F(RecordEditorFrameTest, TheDialogReopensWhereItWasClosed)
{
    QTemporaryDir settings;
    // Points the settings at a file in a temporary folder, so the stored geometry is this test's
    // own. DoneConfig() at the end is its counterpart.
    InitConfig(settings.path() + QStringLiteral("/program.ini"));
    {
        auto dlg = open(insert("Deska", kOwn));
        dlg->show();
        dlg->setGeometry(QRect(10, 20, 780, 680));
        settle();
        dlg->reject();
    }
    auto again = open();
    // The second dialog is never shown, so the size must have been restored while it was being
    // opened. The position is not compared.
    EXPECT_EQ(again->geometry().size(), QSize(780, 680));
    EXPECT_TRUE(gSettingsIni->SectionExists("Forms\\_EditRec"));
    DoneConfig();
}

// The three entry functions share one signature and run through the same loop. InEdit() has to be
// true while the dialog is up and false again after it is refused, and the single row at the end
// shows that neither the new record nor the copy was left behind.
TEST_F(RecordEditorFrameTest, NewAndCopiedRecordsHoldTheSynchronisationBack)
{
    insert("Deska", kOwn);
    dm->qrEditKonstrukce->First();
    for (auto entry : {&NewDBRecord, &CopyDBRecord, &EditDBRecord}) {
        bool inEdit = false;
        // The flag is read inside the handler because the call below blocks until the dialog
        // closes. Cancelling the edit before reject() avoids the question about unsaved changes.
        whenModal([&](QDialog *d) {
            inEdit = dm->InEdit();
            if (auto *rec = qobject_cast<T_EditRec *>(d))
                rec->Frame()->Core().Cancel();
            d->reject();
        });
        EXPECT_FALSE(entry(*dm, dm->qrEditKonstrukce, nullptr, tEditRecKind::Full, nullptr));
        EXPECT_TRUE(inEdit);
        EXPECT_FALSE(dm->InEdit());
    }
    EXPECT_EQ(count("SELECT count(*) FROM Konstrukce"), 1);
}
