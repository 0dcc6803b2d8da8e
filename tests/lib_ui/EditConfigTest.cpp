/*
 * Drives the settings dialog T_Config through its real modal run and checks what ends up in the
 * ini file. A test declares items on a TKorConfig bound to a temporary ini file, queues its
 * actions with whenShown, and then calls RunConfigDialog, which blocks until those actions have
 * run and a button is pressed. The queueing therefore has to come first. Results are read back as
 * raw ini text, through a second TKorConfig on the same file, or from the recorded calls of the
 * change procedure. A stub stands in for the folder picker, so no test waits for a real one.
 */
#include "CheckComboBox.h"
#include "EditConfig.h"

#include "ConfigEx.h"
#include "EditNew.h"
#include "Errors.h"
#include "Functions.h"
#include "IniFiles.h"
#include "ModalStep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "../widgets/WidgetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The bar separates the row's caption from its hint: the part before it becomes the text of the
// row, the part after it the tool tip.
const QString kCaption = QStringLiteral("Jméno uživatele|Zkrácené jméno uživatele pro autorizaci změn v databázi");

// Runs Answer on the settings dialog once it is shown modally, then presses
// the button named Button ("btOK" or "btStorno") so the dialog always ends.
void whenShown(const QString &button, std::function<void(T_Config *)> answer)
{
    // Lives on the heap because this function returns before the dialog opens; the timer then
    // fires inside the dialog's own event loop.
    auto *poll = new QTimer;
    poll->setInterval(5);
    // Captured by copy, since the parameters are gone by the time of the first tick. Answers may
    // capture a test's locals by reference as long as RunConfigDialog is called in the same scope.
    QObject::connect(poll, &QTimer::timeout, [poll, button, answer] {
        auto *d = qobject_cast<T_Config *>(QApplication::activeModalWidget());
        // Until a T_Config is the active modal widget the cast gives null, and the next tick tries
        // again 5 ms later.
        if (!d)
            return;
        // Stopped before the answer runs, so that a tick during it cannot start it a second time.
        // Deletion is deferred because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        RunModalStep<T_Config>(d, answer);
        // An answer may already have closed the dialog, and then there is no button left to press.
        if (d->isVisible())
            d->findChild<QPushButton *>(button)->click();
    });
    poll->start();
}

// Gives s0 to s63, one choice for each bit of a 64-bit mask, so that tests can reach the highest
// bit.
QStringList sixtyFourChoices()
{
    QStringList r;
    for (int i = 0; i < 64; ++i)
        r << QStringLiteral("s%1").arg(i);
    return r;
}

// Replaces the whole text of a line edit as typed keys.
void retype(QLineEdit *line, const QString &text)
{
    // Typing over the selection sends key events like a user's; setText would not emit textEdited.
    line->selectAll();
    typeText(line, text);
}

// Shared ground of the dialog tests: an ini file in a temporary directory, a list bound to it, and
// records of the change procedure and the folder picker. The tests choose what to declare and what
// the picker returns.
class SettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFolderPicker([this](const QString &caption, const QString &start) {
            // Records the caption and the start folder as one string. An empty pickedFolder plays
            // the part of a cancelled choice.
            pickerCalls << caption + u'|' + start;
            return pickedFolder;
        });
    }
    // The picker's lambda holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { SetFolderPicker({}); }

    QString iniPath() const { return dir.filePath(QStringLiteral("nastaveni.ini")); }
    // Reads the stored text without any decoding. A missing value gives the marker text, which
    // tells it apart from one stored as empty.
    QString raw(const QString &section, const QString &ident)
    {
        return ini.ReadString(section, ident, QStringLiteral("<chybí>"));
    }

    // One item of every kind the dialog has an editor for; returns the values
    // the declarations gave.
    QMap<QString, QVariant> declare(TKorConfig &c)
    {
        QMap<QString, QVariant> v;
        // The name given here becomes the caption of the list's tab.
        c.Reset(QStringLiteral("Program"));
        c.AddGroup(QStringLiteral("Obecne"), QStringLiteral("Obecné|Obecná nastavení"));
        // Each Add call returns the value in force: the stored one if the ini file has it,
        // otherwise the default given here. This lets a second declaration on the same file show
        // what the dialog saved.
        v["Pocet"] = c.AddItem(QStringLiteral("Pocet"), 5, QStringLiteral("Počet kopií"));
        v["Koef"] = c.AddItem(QStringLiteral("Koef"), 1.5, QStringLiteral("Koeficient"));
        v["Jmeno"] = c.AddItem(QStringLiteral("Jmeno"), QStringLiteral("Novák"), kCaption);
        // The last argument makes it a password: masked in the dialog and encoded in the file.
        v["Heslo"] = c.AddItem(QStringLiteral("Heslo"), QStringLiteral("tajne"), QStringLiteral("Heslo"), {},
                               {}, {}, true);
        v["Potvrzovat"] = c.AddItem(QStringLiteral("Potvrzovat"), true, QStringLiteral("Potvrzovat konec"));
        // Five thousand million does not fit into 32 bits; this item is edited in a line edit, not
        // in a spin box like Pocet.
        v["Velke"] = c.AddItem(QStringLiteral("Velke"), qint64(5000000000), QStringLiteral("Velké číslo"));
        // The third argument makes the group start collapsed.
        c.AddGroup(QStringLiteral("Volby"), QStringLiteral("Volby"), true);
        // With a number as default the position is stored, so picking the third language writes 2.
        v["Jazyk"] = c.AddComboBox(QStringLiteral("Jazyk"), 0, QStringLiteral("Jazyk"),
                                   QStringLiteral("čeština,slovenština,angličtina"));
        // Choices of the form code=text show the text and store the code, so the second one is
        // stored as 04.
        v["Norma"] = c.AddComboBox(QStringLiteral("Norma"), QStringLiteral("02"), QStringLiteral("Norma"),
                                   QStringLiteral("\"02=ČSN 73 0802\",\"04=ČSN 73 0804\""));
        // Choices without a code are stored as their own text, and text outside the list can be
        // typed in.
        v["Tisk"] = c.AddComboBox(QStringLiteral("Tisk"), QStringLiteral("PDF"), QStringLiteral("Tisk"),
                                  QStringLiteral("PDF,Papír"));
        // Passed and returned as a comma-separated list of choices, but stored as a number with
        // one bit per position.
        v["Sloupce"] = c.AddCheckComboBox(QStringLiteral("Sloupce"), QStringLiteral("s1,s2"),
                                          QStringLiteral("Sloupce"), sixtyFourChoices().join(u','));
        // The last argument selects the editor, here a plain text edit for several lines.
        v["Telo"] = c.AddItem(QStringLiteral("Telo"), QStringLiteral("Dobrý den"), QStringLiteral("Text e-mailu"),
                              {}, QStringLiteral("TcxBlobEditProperties"));
        // An editing function gives the row a button next to its line edit; a click calls the
        // function with the current value.
        v["Data"] = c.AddItem(QStringLiteral("Data"), QStringLiteral("data"), QStringLiteral("Složka dat"),
                              T_Config::ReadRelativePath);
        return v;
    }

    // The order of these members matters: ini's initialiser calls iniPath(), which needs dir, and
    // config takes the address of ini. Members are constructed from top to bottom and destroyed in
    // reverse.
    QTemporaryDir dir;
    tKorIniFile ini{iniPath()};
    QStringList changes;
    // Notes each call of the change procedure as section.item, leaving out the value.
    TKorConfig config{&ini, [this](const QString &s, const QString &i, const QVariant &) {
                          changes << s + u'.' + i;
                      }};
    QStringList pickerCalls;
    QString pickedFolder;
};

template <typename W>
W *editor(T_Config *d, TKorConfig &c, const char *section, const char *ident)
{
    // The cast doubles as a check of the editor's class: asking for a QSpinBox fails the test if
    // the row holds something else. Rows made of a line edit and a button are asked for as
    // QWidget.
    auto *w = qobject_cast<W *>(d->Editor(&c, QString::fromUtf8(section), QString::fromUtf8(ident)));
    EXPECT_NE(w, nullptr) << section << "." << ident;
    return w;
}

// Edits every editor of the list declared by declare().
void editEverything(T_Config *d, TKorConfig &c)
{
    // Each step picks a value different from the declared one, as OK writes just what changed. The
    // order follows the declarations, which the test of the change procedure compares against.
    editor<QSpinBox>(d, c, "Obecne", "Pocet")->setValue(9);
    // Typed with a decimal point, yet stored with a comma as 2,75.
    retype(editor<TEditN>(d, c, "Obecne", "Koef"), QStringLiteral("2.75"));
    retype(editor<QLineEdit>(d, c, "Obecne", "Jmeno"), QStringLiteral("Dvořák"));
    retype(editor<QLineEdit>(d, c, "Obecne", "Heslo"), QStringLiteral("nové heslo"));
    QTest::keyClick(editor<QCheckBox>(d, c, "Obecne", "Potvrzovat"), Qt::Key_Space);
    retype(editor<QLineEdit>(d, c, "Obecne", "Velke"), QStringLiteral("-9000000000"));
    editor<QComboBox>(d, c, "Volby", "Jazyk")->setCurrentIndex(2);
    editor<QComboBox>(d, c, "Volby", "Norma")->setCurrentIndex(1);
    retype(editor<QComboBox>(d, c, "Volby", "Tisk")->lineEdit(), QStringLiteral("Soubor"));
    auto *columns = editor<TCheckComboBox>(d, c, "Volby", "Sloupce");
    // The declared choice is s1,s2; dropping 1 and adding 63 leaves s2,s63.
    columns->SetChecked(1, false);
    columns->SetChecked(63, true);
    editor<QPlainTextEdit>(d, c, "Volby", "Telo")->setPlainText(QStringLiteral("Vážení"));
    // The click calls the folder picker, so pickedFolder must be set before the dialog runs.
    QTest::mouseClick(editor<QWidget>(d, c, "Volby", "Data")->findChild<QToolButton *>(), Qt::LeftButton);
}

} // namespace

// --- OK and Storno --------------------------------------------------------

TEST_F(SettingsDialog, OkStoresTheEditedValueOfEveryKind)
{
    declare(config);
    // Lies inside the program folder, so the relative item stores just sablony/nove.
    pickedFolder = ProgramDir() + QStringLiteral("sablony/nove");
    whenShown(QStringLiteral("btOK"), [this](T_Config *d) { editEverything(d, config); });
    EXPECT_TRUE(RunConfigDialog(&config, nullptr));

    struct Stored { const char *section; const char *ident; QString text; };
    // Heslo is left out because it is stored encoded; it is checked through the second declaration
    // below. For Sloupce bits 63 and 2 are set, and the mask is written as a signed number:
    // -9223372036854775804.
    const Stored stored[] = {
        {"Obecne", "Pocet", "9"},
        {"Obecne", "Koef", "2,75"},
        {"Obecne", "Jmeno", "Dvořák"},
        {"Obecne", "Potvrzovat", "0"},
        {"Obecne", "Velke", "-9000000000"},
        {"Volby", "Jazyk", "2"},
        {"Volby", "Norma", "04"},
        {"Volby", "Tisk", "Soubor"},
        {"Volby", "Sloupce", QString::number(qint64((quint64(1) << 63) | (quint64(1) << 2)))},
        {"Volby", "Telo", "Vážení"},
        {"Volby", "Data", "sablony/nove"},
    };
    for (const Stored &s : stored)
        EXPECT_EQ(raw(QString::fromUtf8(s.section), QString::fromUtf8(s.ident)), s.text) << s.ident;

    // A new declaration of the same list reads what the dialog stored.
    TKorConfig again(&ini);
    const auto v = declare(again);
    EXPECT_EQ(v["Heslo"].toString(), QStringLiteral("nové heslo"));
    EXPECT_EQ(v["Sloupce"].toString(), QStringLiteral("s2,s63"));
    EXPECT_DOUBLE_EQ(v["Koef"].toDouble(), 2.75);
    EXPECT_FALSE(v["Potvrzovat"].toBool());

    // Every edited item went through the list, so its change procedure ran.
    const QStringList edited = {"Obecne.Pocet", "Obecne.Koef", "Obecne.Jmeno", "Obecne.Heslo",
                                "Obecne.Potvrzovat", "Obecne.Velke", "Volby.Jazyk", "Volby.Norma",
                                "Volby.Tisk", "Volby.Sloupce", "Volby.Telo", "Volby.Data"};
    // An exact comparison: one call per edited item and in the order of declaration. The second
    // list has no change procedure and adds nothing.
    EXPECT_EQ(changes, edited);
}

// Return in the grid ends the value's editing and goes to the next row
// shown; it never ends the dialog, whose values OK alone stores.
TEST_F(SettingsDialog, ReturnInTheGridGoesToTheNextRowAndKeepsTheDialogOpen)
{
    declare(config);
    struct Step { const char *ident; const char *next; };
    // The last row of the open group stays where it is: the next group is collapsed.
    const Step steps[] = {{"Pocet", "Koef"}, {"Jmeno", "Heslo"}, {"Velke", "Velke"}};
    // Collected inside the dialog and checked after it has ended, so that one wrong row does not
    // hide the others.
    QStringList failures;
    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        retype(editor<QLineEdit>(d, config, "Obecne", "Jmeno"), QStringLiteral("Dvořák"));
        for (const Step &s : steps) {
            QWidget *from = d->Editor(&config, QStringLiteral("Obecne"), QString::fromUtf8(s.ident));
            QWidget *next = d->Editor(&config, QStringLiteral("Obecne"), QString::fromUtf8(s.next));
            from->setFocus();
            // A key click goes straight to the widget it is given, so an editor that hands its
            // focus on needs the key sent to its proxy.
            QWidget *target = from->focusProxy() ? from->focusProxy() : from;
            QTest::keyClick(target, Qt::Key_Return);
            if (!d->isVisible()) {
                failures << QStringLiteral("Return in %1 closed the dialog").arg(QString::fromUtf8(s.ident));
                // Leaves the remaining steps out; whenShown then finds the dialog hidden and
                // presses nothing.
                return;
            }
            QWidget *focus = d->focusWidget();
            // Focus may also rest on a widget inside the next editor, such as the line edit of a
            // composite one.
            if (!focus || (focus != next && !next->isAncestorOf(focus)))
                failures << QStringLiteral("Return in %1 went to %2").arg(QString::fromUtf8(s.ident),
                                                                         focus ? focus->objectName() : QStringLiteral("nothing"));
        }
    });
    EXPECT_TRUE(RunConfigDialog(&config, nullptr));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(raw(QStringLiteral("Obecne"), QStringLiteral("Jmeno")), QStringLiteral("Dvořák"));
}

TEST_F(SettingsDialog, StornoStoresNothingAndTheNextOpeningShowsTheStoredValues)
{
    declare(config);
    // Written after the declaration, so the list was declared with 5 while the file holds 3. It
    // also puts content into the file to compare with later.
    ini.WriteInteger(QStringLiteral("Obecne"), QStringLiteral("Pocet"), 3);
    // A file that cannot be opened counts as empty here.
    const QByteArray before = [&] {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    pickedFolder = ProgramDir() + QStringLiteral("jinam");

    whenShown(QStringLiteral("btStorno"), [this](T_Config *d) { editEverything(d, config); });
    EXPECT_FALSE(RunConfigDialog(&config, nullptr));

    QFile after(iniPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing bytes also catches a rewrite that leaves the values equal but changes the text
    // around them.
    EXPECT_EQ(after.readAll(), before);
    EXPECT_TRUE(changes.isEmpty());

    int shownCount = 0;
    QString shownName;
    // The second opening must show what the file holds: 3 for Pocet, not the 9 typed before Storno
    // nor the declared 5. Jmeno was not stored, so its declared default appears.
    whenShown(QStringLiteral("btStorno"), [&](T_Config *d) {
        shownCount = editor<QSpinBox>(d, config, "Obecne", "Pocet")->value();
        shownName = editor<QLineEdit>(d, config, "Obecne", "Jmeno")->text();
    });
    RunConfigDialog(&config, nullptr);
    EXPECT_EQ(shownCount, 3);
    EXPECT_EQ(shownName, QStringLiteral("Novák"));
}

TEST_F(SettingsDialog, OkWritesOnlyWhatTheUserChanged)
{
    declare(config);
    // A choice index the list cannot show and a number with more digits than
    // an edit would be asked to keep: both stay as stored after a plain OK.
    ini.WriteInteger(QStringLiteral("Volby"), QStringLiteral("Jazyk"), 7);
    ini.WriteString(QStringLiteral("Obecne"), QStringLiteral("Koef"), QStringLiteral("0,123456789012345"));

    QString shownLanguage;
    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        shownLanguage = editor<QComboBox>(d, config, "Volby", "Jazyk")->currentText();
    });
    EXPECT_TRUE(RunConfigDialog(&config, nullptr));
    // Index 7 is outside the three choices and the first one is shown in its place, but showing it
    // does not count as a change: the 7 stays stored.
    EXPECT_EQ(shownLanguage, QStringLiteral("čeština"));
    EXPECT_EQ(raw(QStringLiteral("Volby"), QStringLiteral("Jazyk")), QStringLiteral("7"));
    EXPECT_EQ(raw(QStringLiteral("Obecne"), QStringLiteral("Koef")), QStringLiteral("0,123456789012345"));
    // A declared default that nobody edited is not written to the file either.
    EXPECT_EQ(raw(QStringLiteral("Obecne"), QStringLiteral("Jmeno")), QStringLiteral("<chybí>"));
    EXPECT_TRUE(changes.isEmpty());

    // Picking a choice does count, so the same item now replaces the stored 7 with 2.
    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        editor<QComboBox>(d, config, "Volby", "Jazyk")->setCurrentIndex(2);
    });
    RunConfigDialog(&config, nullptr);
    EXPECT_EQ(raw(QStringLiteral("Volby"), QStringLiteral("Jazyk")), QStringLiteral("2"));
}

// --- Layout of the grid ---------------------------------------------------

TEST_F(SettingsDialog, GroupsBecomeCategoriesWithCaptionsAndHints)
{
    declare(config);
    // The grid keeps the width of its first column in a section with the grid's own object name:
    // 250 is read on opening, and the 210 set below is written when the dialog ends.
    ini.WriteInteger(QStringLiteral("cvx4"), QStringLiteral("RowHeaderWidth"), 250);

    whenShown(QStringLiteral("btOK"), [this](T_Config *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Konfigurace"));
        EXPECT_EQ(d->PageControl()->tabText(0), QStringLiteral("Program"));
        QTreeWidget *grid = d->Grid(0);
        // A failed ASSERT leaves just this lambda; whenShown still presses the button, so the
        // dialog does not hang.
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->objectName(), QStringLiteral("cvx4"));
        // The list points to its grid while the dialog runs; after the end the pointer must be
        // null again, as checked below.
        EXPECT_EQ(config.ConfigEditor, grid);
        EXPECT_EQ(grid->columnWidth(0), 250);

        ASSERT_EQ(grid->topLevelItemCount(), 2);
        QTreeWidgetItem *general = grid->topLevelItem(0);
        QTreeWidgetItem *choices = grid->topLevelItem(1);
        EXPECT_EQ(general->text(0), QStringLiteral("Obecné"));
        EXPECT_EQ(general->toolTip(0), QStringLiteral("Obecná nastavení"));
        EXPECT_TRUE(general->isExpanded());
        EXPECT_EQ(choices->text(0), QStringLiteral("Volby"));
        // A caption without a bar serves as the hint as well.
        EXPECT_EQ(choices->toolTip(0), QStringLiteral("Volby"));
        EXPECT_FALSE(choices->isExpanded());

        // Rows follow the order of declaration, so after Pocet and Koef index 2 is Jmeno.
        QTreeWidgetItem *name = general->child(2);
        EXPECT_EQ(name->text(0), QStringLiteral("Jméno uživatele"));
        EXPECT_EQ(name->toolTip(0), QStringLiteral("Zkrácené jméno uživatele pro autorizaci změn v databázi"));
        // The row carries the position of its item in the list, which links the grid back to the
        // declaration.
        EXPECT_EQ(name->data(0, Qt::UserRole).toInt(), config.IndexOfItem(QStringLiteral("Obecne"), QStringLiteral("Jmeno")));
        EXPECT_EQ(grid->itemWidget(name, 1), d->Editor(&config, QStringLiteral("Obecne"), QStringLiteral("Jmeno")));
        grid->setColumnWidth(0, 210);
    });
    RunConfigDialog(&config, nullptr);
    EXPECT_EQ(raw(QStringLiteral("cvx4"), QStringLiteral("RowHeaderWidth")), QStringLiteral("210"));
    EXPECT_EQ(config.ConfigEditor, nullptr);
}

TEST_F(SettingsDialog, ItemsWithoutGroupsAreTopLevelRowsAndEachListHasItsTab)
{
    // Neither Reset nor AddGroup is called on this list, so its items have no category to sit
    // under.
    TKorConfig plain(&ini);
    plain.AddItem(QStringLiteral("A"), 1, QStringLiteral("První"));
    plain.AddItem(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("Druhá"));
    declare(config);

    whenShown(QStringLiteral("btStorno"), [&](T_Config *d) {
        ASSERT_EQ(d->PageControl()->count(), 2);
        // Tabs follow the order of the arguments of RunConfigDialog: plain comes first, config
        // second. The second grid has an object name of its own.
        EXPECT_EQ(d->Grid(1)->objectName(), QStringLiteral("cvx6"));
        QTreeWidget *grid = d->Grid(0);
        ASSERT_EQ(grid->topLevelItemCount(), 2);
        EXPECT_EQ(grid->topLevelItem(0)->text(0), QStringLiteral("První"));
        EXPECT_EQ(grid->topLevelItem(1)->text(0), QStringLiteral("Druhá"));
        EXPECT_NE(qobject_cast<QSpinBox *>(grid->itemWidget(grid->topLevelItem(0), 1)), nullptr);
    });
    EXPECT_FALSE(RunConfigDialog(&plain, &config));
}

TEST_F(SettingsDialog, AnItemOfAnUnknownKindStopsTheDialogWithTheTypeError)
{
    config.AddGroup(QStringLiteral("Obecne"), QStringLiteral("Obecné"));
    // A date has no editor in this dialog, so building its row has to fail.
    config.AddItem(QStringLiteral("Den"), QDate(2024, 5, 1), QStringLiteral("Den"));
    QList<bool> notified;
    try {
        // No answer is queued here: the error has to come before the dialog waits for the user, or
        // the test would block. The third argument is a callback taking a flag and the dialog.
        RunConfigDialog(&config, nullptr, [&](bool done, T_Config *) { notified << done; });
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        // The message names section, item and the type number of the value.
        EXPECT_EQ(e.message(), QStringLiteral("Chyba v typu proměnné (Obecne.Den=%1)!").arg(int(varDate)));
    }
    // Called with false and then true, so the closing call is made even when the dialog ends with
    // an exception.
    EXPECT_EQ(notified, (QList<bool>{false, true}));
}

// --- Editors --------------------------------------------------------------

TEST_F(SettingsDialog, CheckComboKeepsTheHighestBitAndShowsTheChosenTexts)
{
    config.AddGroup(QStringLiteral("Volby"), QStringLiteral("Volby"));
    // Nothing is stored yet, so the default comes back, having kept both ends of the mask, bit 0
    // and bit 63.
    EXPECT_EQ(config.AddCheckComboBox(QStringLiteral("Sloupce"), QStringLiteral("s0,s63"), QStringLiteral("Sloupce"),
                                      sixtyFourChoices().join(u',')).toString(),
              QStringLiteral("s0,s63"));

    QString shown, emptied;
    quint64 mask = 0;
    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        auto *combo = editor<TCheckComboBox>(d, config, "Volby", "Sloupce");
        // Read before the edits below: the declared s0,s63 gives bits 63 and 0. The text for an
        // empty choice is taken once both are cleared.
        mask = combo->Mask();
        shown = combo->CheckedText();
        combo->SetChecked(0, false);
        combo->SetChecked(63, false);
        emptied = combo->CheckedText();
        // Clicks in the open list check items and leave it open.
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        // visualRect is in the coordinates of the viewport, so the click goes there and not to the
        // view itself. Row 3 is the choice s3.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(combo->model()->index(3, 0)).center());
        EXPECT_TRUE(view->isVisible());
        combo->SetChecked(63, true);
        combo->hidePopup();
    });
    RunConfigDialog(&config, nullptr);
    EXPECT_EQ(mask, (quint64(1) << 63) | 1);
    EXPECT_EQ(shown, QStringLiteral("s0,s63"));
    EXPECT_EQ(emptied, QStringLiteral("nevybráno"));

    TKorConfig again(&ini);
    again.AddGroup(QStringLiteral("Volby"), QStringLiteral("Volby"));
    // The default is empty this time, so s3,s63 can come from the file alone: s3 from the click,
    // s63 set again afterwards.
    EXPECT_EQ(again.AddCheckComboBox(QStringLiteral("Sloupce"), QString(), QStringLiteral("Sloupce"),
                                     sixtyFourChoices().join(u',')).toString(),
              QStringLiteral("s3,s63"));
}

TEST_F(SettingsDialog, PasswordsAreShownMaskedAndStoredEncoded)
{
    config.AddGroup(QStringLiteral("Server"), QStringLiteral("Server"));
    config.AddItem(QStringLiteral("Heslo"), QStringLiteral("tajne"), QStringLiteral("Heslo"), {}, {}, {}, true);
    QVariant offered;
    // Stands for a function that generates a key: it notes the value it is offered, replaces it
    // and reports a change.
    config.AddItem(QStringLiteral("Klic"), QStringLiteral("abc"), QStringLiteral("Klíč"),
                   [&](QVariant &v) { offered = v; v = QStringLiteral("vygenerovaný"); return true; }, {}, {}, true);

    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        auto *password = editor<QLineEdit>(d, config, "Server", "Heslo");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->text(), QStringLiteral("tajne"));
        // The edit holds the plain text and hides it on screen alone, so text() and displayText()
        // must differ.
        EXPECT_NE(password->displayText(), QStringLiteral("tajne"));
        retype(password, QStringLiteral("Žluťoučký kůň"));

        // A password with an editing function is a composite editor, so masking has to be checked
        // on the line edit inside it.
        QWidget *key = editor<QWidget>(d, config, "Server", "Klic");
        EXPECT_EQ(key->findChild<QLineEdit *>()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(key->findChild<QToolButton *>(), Qt::LeftButton);
    });
    RunConfigDialog(&config, nullptr);
    // The function receives the plain value, not its encoded form.
    EXPECT_EQ(offered.toString(), QStringLiteral("abc"));

    const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]+$"));
    struct Case { const char *ident; QString plain; };
    for (const Case &c : {Case{"Heslo", QStringLiteral("Žluťoučký kůň")}, Case{"Klic", QStringLiteral("vygenerovaný")}}) {
        const QString stored = raw(QStringLiteral("Server"), QString::fromUtf8(c.ident));
        EXPECT_TRUE(upperHex.match(stored).hasMatch()) << c.ident;
        // Decoding the stored hexadecimal text must give back the original, including Czech
        // letters outside ASCII.
        EXPECT_EQ(TKorConfig::DecodePassword(stored), c.plain);
    }
}

TEST_F(SettingsDialog, EditingFunctionsReplaceTheValueOnlyWhenTheyReportAChange)
{
    config.AddGroup(QStringLiteral("Dirs"), QStringLiteral("Složky"));
    bool answer = false;
    config.AddItem(QStringLiteral("Cesta"), QStringLiteral("/původní"), QStringLiteral("Cesta"),
                   [&](QVariant &v) { v = QStringLiteral("/jiná"); return answer; });

    QString afterRefusal, afterChange;
    whenShown(QStringLiteral("btOK"), [&](T_Config *d) {
        QWidget *box = editor<QWidget>(d, config, "Dirs", "Cesta");
        auto *line = box->findChild<QLineEdit *>();
        QTest::mouseClick(box->findChild<QToolButton *>(), Qt::LeftButton);
        afterRefusal = line->text();
        answer = true;
        QTest::mouseClick(box->findChild<QToolButton *>(), Qt::LeftButton);
        afterChange = line->text();
        // After an accepted change the focus is back on the grid, not on the button.
        EXPECT_EQ(d->focusWidget(), d->Grid(0));
    });
    RunConfigDialog(&config, nullptr);
    EXPECT_EQ(afterRefusal, QStringLiteral("/původní"));
    EXPECT_EQ(afterChange, QStringLiteral("/jiná"));
    EXPECT_EQ(raw(QStringLiteral("Dirs"), QStringLiteral("Cesta")), QStringLiteral("/jiná"));
}

TEST_F(SettingsDialog, FolderPickersStartAtTheValueAndReturnTheChosenFolder)
{
    const QString prog = ProgramDir();
    // One call of a picker function: relative selects ReadRelativePath over ReadPath, picked is
    // what the stub returns, start is where the picker must open, and result and after are the
    // expected answer and value.
    struct Case
    {
        const char *label;
        bool relative;
        QString value;
        QString picked;
        QString start;
        bool result;
        QString after;
    };
    // A relative value opens at its place under the program folder, and the choice is turned back
    // into a relative path: sablony/nove inside it, ../vedle beside it. An absolute value opens as
    // it stands, yet the choice still becomes relative. An empty choice is a cancel: the result is
    // false and the value stays.
    const Case cases[] = {
        {"absolute", false, "/data/projekty", "/data/jinde", "/data/projekty", true, "/data/jinde"},
        {"absolute cancelled", false, "/data/projekty", "", "/data/projekty", false, "/data/projekty"},
        {"relative inside", true, "sablony", prog + "sablony/nove", prog + "sablony", true, "sablony/nove"},
        {"relative outside", true, "sablony", QDir::cleanPath(prog + "../vedle"), prog + "sablony", true, "../vedle"},
        {"relative given absolute", true, "/data/projekty", prog + "x", "/data/projekty", true, "x"},
        {"relative cancelled", true, "sablony", "", prog + "sablony", false, "sablony"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the comparison at the end also proves that the picker was
        // called exactly once.
        pickerCalls.clear();
        pickedFolder = c.picked;
        // The functions change their argument in place, so each case works on a copy of its value.
        QVariant value = c.value;
        const bool result = c.relative ? T_Config::ReadRelativePath(value) : T_Config::ReadPath(value);
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(value.toString(), c.after) << c.label;
        EXPECT_EQ(pickerCalls, QStringList{QStringLiteral("Vyberte složku|") + c.start} ) << c.label;
    }
}
