/*
 * Tests the dialog for one user-defined extinguisher type and its use from the type table. A tPHP
 * is filled from a tab-separated line, shown in four fields, checked on each change to enable OK,
 * and written back by Uloz only after a confirmed change. The last two tests let the table open
 * its own dialogs, so the answer has to be prepared before the blocking call, and the PHP host is
 * removed at the end. Those tests also use settings storage, where user types are kept under
 * "PHP".
 */
#include "EditUserPHP.h"

#include "EditNew.h"
#include "IniMain.h"
#include "ModalStep.h"

#include "SettingsHive.h"
#include "ShowDialog.h"
#include "WidgetTestUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each call creates a new table with the built-in types, so types added by one test do not reach
// the next.
std::unique_ptr<tTabulkaPHP> builtIn()
{
    return tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"), QString());
}

// Sets the four fields one after another, so the state of OK is meaningful only after the last
// one. The dialog counts these assignments as a change by the user, which the saving test depends
// on.
void fill(T_EditUserPHP &d, const char *nazev, const char *a, const char *b, const char *haSchop)
{
    d.nazev->setText(QString::fromUtf8(nazev));
    d.HJA->setText(QString::fromUtf8(a));
    d.HJB->setText(QString::fromUtf8(b));
    d.HaSchop->setText(QString::fromUtf8(haSchop));
}

TEST(EditUserPHP, ShowsTheTypeWithCaptionsAndRangeHints)
{
    // The line holds name, A value, B value and capability text, separated by tabs. Without a
    // table the dialog has no other names to compare with.
    tPHP php(QStringLiteral("Můj\t3\t0\t13A"));
    T_EditUserPHP d(&php, nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Parametry hasicího přístroje"));
    EXPECT_EQ(d.nazev->text(), QStringLiteral("Můj"));
    EXPECT_EQ(d.HJA->GetInteger(), 3);
    EXPECT_EQ(d.HJB->GetInteger(), 0);
    EXPECT_EQ(d.HaSchop->text(), QStringLiteral("13A"));
    EXPECT_FALSE(d.JeZmena);
    // B is 0 although its hint asks for more than 0: one of the two values is enough for OK.
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_TRUE(d.btOK->isDefault());
    EXPECT_EQ(d.btOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.btCancel->text(), QStringLiteral("Storno"));
    EXPECT_EQ(d.HJA->Hint(), QStringLiteral("|Hodnota musí být větší než 0"));
    EXPECT_EQ(d.HJB->Hint(), QStringLiteral("|Hodnota musí být větší než 0"));
    EXPECT_TRUE(d.HJA->UpDown());
    EXPECT_EQ(d.HJA->EditType(), etInteger);
    EXPECT_EQ(d.nazev->EditType(), etString);
}

TEST(EditUserPHP, OkNeedsAUsableUniqueType)
{
    const auto t = builtIn();
    // A blank number counts as 0, and at least one of the two must be positive. A value needs its
    // class in the capability text: A = 3 with "55B" fails, while "13A,55B" with A = 0 passes.
    // "A,B" fails for want of numbers and -3 for its sign. "H1" and "pg6" are well formed but
    // already taken, the latter regardless of case.
    struct Case { const char *nazev, *a, *b, *haSchop; bool ok; };
    const Case cases[] = {
        {"Nový", "3", "0", "13A", true},
        {"Nový", "0", "2", "34B", true},
        {"Nový", "", "2", "34B", true},
        {"Nový", "4", "3", "13A,55B", true},
        {"Nový", "0", "3", "13A,55B", true},
        {"", "3", "0", "13A", false},
        {"   ", "3", "0", "13A", false},
        {"Nový", "3", "0", "", false},
        {"Nový", "3", "3", "A,B", false},
        {"Nový", "0", "0", "13A,55B", false},
        {"Nový", "3", "0", "55B", false},
        {"Nový", "", "", "13A", false},
        {"Nový", "-3", "2", "8A,34B", false},
        {"H1", "0", "1", "21B", false},
        {"pg6", "6", "6", "21A,113B", false},
    };
    tPHP fresh;
    T_EditUserPHP d(&fresh, t.get());
    EXPECT_FALSE(d.btOK->isEnabled());
    // One dialog runs through all the cases, so OK has to be switched on and off again and not
    // just set once.
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1|%2|%3|%4").arg(QString::fromUtf8(c.nazev), QString::fromUtf8(c.a),
                                                      QString::fromUtf8(c.b), QString::fromUtf8(c.haSchop)).toStdString());
        fill(d, c.nazev, c.a, c.b, c.haSchop);
        EXPECT_EQ(d.btOK->isEnabled(), c.ok);
    }
}

TEST(EditUserPHP, KeepingItsOwnNameIsAllowed)
{
    const auto t = builtIn();
    // The edited type is itself an entry of the table, so the uniqueness check must leave it out.
    // Otherwise no existing type could be confirmed under its own name.
    T_EditUserPHP d(t->FindPHP(QStringLiteral("PG6")), t.get());
    EXPECT_TRUE(d.btOK->isEnabled());
    d.nazev->setText(QStringLiteral("PG2"));
    EXPECT_FALSE(d.btOK->isEnabled());
}

TEST(EditUserPHP, CapabilityLettersBecomeCapitals)
{
    tPHP php;
    T_EditUserPHP d(&php, nullptr);
    d.HaSchop->setFocus();
    // The text is typed, not assigned, to go through the keyboard path. Only a and b become
    // capitals; č stays as it was entered.
    typeText(d.HaSchop, QStringLiteral("13a,55bč"));
    EXPECT_EQ(d.HaSchop->text(), QStringLiteral("13A,55Bč"));
}

TEST(EditUserPHP, TypeChangesOnlyWhenConfirmedAfterAChange)
{
    struct Case { bool change; bool accept; bool saved; };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.change << c.accept);
        tPHP php(QStringLiteral("Můj\t3\t0\t13A"));
        T_EditUserPHP d(&php, nullptr);
        if (c.change)
            fill(d, "Jiný", "4", "3", "13A,55B-moc-dlouhý-text");
        if (c.accept)
            d.accept();
        else
            d.reject();
        // Uloz runs after the dialog has been closed and tells whether the type was written.
        // Confirming without a change returns false, so a caller does not store anything
        // needlessly.
        EXPECT_EQ(d.Uloz(), c.saved);
        if (c.saved) {
            // The capability text is cut to 20 characters: "13A,55B" is 7, "-moc" makes 11,
            // "-dlouhý" 18, and "-t" fills the rest.
            EXPECT_EQ(php.AsString(), QStringLiteral("Jiný\t4\t3\t13A,55B-moc-dlouhý-t"));
            // Saving also parses the capability text again, so the number kept for class A becomes
            // the 13 of "13A".
            EXPECT_EQ(php.hsA, 13);
        } else {
            EXPECT_EQ(php.AsString(), QStringLiteral("Můj\t3\t0\t13A"));
        }
    }
}

// Answers the next modal dialog: fills it and presses OK.
void answerDialog(const char *nazev, const char *a, const char *b, const char *haSchop)
{
    // The lambda runs later and copies only the pointers, so the texts must still exist then.
    // String literals do.
    AnswerModal<T_EditUserPHP>([=](T_EditUserPHP *d) {
        fill(*d, nazev, a, b, haSchop);
        ASSERT_TRUE(d->btOK->isEnabled());
        d->btOK->click();
    });
}

TEST(EditUserPHP, UserTypesAreAddedAndRenamedThroughTheDialog)
{
    SettingsHive hive;
    T_IniMain ini;
    ini.AppName = QStringLiteral("Velodan 2020");
    ini._IniCreate();
    auto t = builtIn();
    t->SetSettings(&ini);
    InstallPHPDialogs();

    // Has to come before AddUserPHP, which does not return until its modal dialog is closed.
    answerDialog("Můj", "3", "", "13A");
    ASSERT_TRUE(t->AddUserPHP());
    EXPECT_TRUE(t->IsUserPHP(QStringLiteral("Můj")));

    answerDialog("Přejmenovaný", "3", "2", "13A,34B");
    ASSERT_TRUE(t->EditUserPHP(QStringLiteral("Můj")));
    EXPECT_EQ(t->FindPHP(QStringLiteral("Můj")), nullptr);
    ASSERT_NE(t->FindPHP(QStringLiteral("Přejmenovaný")), nullptr);
    QStringList stored;
    ini.ReadStrings(QStringLiteral("PHP"), stored);
    // The renamed type replaces its old line instead of adding a second one, and the built-in
    // types are not written to the settings.
    EXPECT_EQ(stored, QStringList{QStringLiteral("Přejmenovaný\t3\t2\t13A,34B")});
    SetPHPHost(nullptr);
}

// Answers the next question with its default button, or with Yes.
void answerQuestion(bool yes, QString *caption, QString *text)
{
    // The results are written through the caller's pointers when the box appears, so both strings
    // must live until the question is answered.
    AnswerModal<T_korShowInfo>([=](T_korShowInfo *box) {
        *caption = box->windowTitle();
        *text = box->lbText->text();
        for (QPushButton *b : box->findChildren<QPushButton *>()) {
            // Hidden buttons are among the children too, so only visible ones count. The text of
            // the Yes button includes the & that marks its shortcut key.
            if (b->isVisible() && (yes ? b->text() == QStringLiteral("&Ano") : b->isDefault())) {
                b->click();
                return;
            }
        }
        FAIL() << "no button to press";
    });
}

TEST(EditUserPHP, DeletingAsksWithNoPreselected)
{
    SettingsHive hive;
    T_IniMain ini;
    ini.AppName = QStringLiteral("Velodan 2020");
    ini._IniCreate();
    ini.WriteStrings(QStringLiteral("PHP"), {QStringLiteral("Můj\t3\t0\t13A")});
    auto t = builtIn();
    t->SetSettings(&ini);
    t->LoadUserPHP();
    InstallPHPDialogs();

    QString caption, text;
    // Pressing the default button has to leave the type in place, which proves that No is the
    // preselected answer.
    answerQuestion(false, &caption, &text);
    EXPECT_FALSE(t->DelUserPHP(QStringLiteral("Můj")));
    EXPECT_EQ(caption, QStringLiteral("Potvrzení"));
    EXPECT_EQ(text, QStringLiteral("Opravdu chcete vymazat \"Můj\" z tabulky?"));
    EXPECT_TRUE(t->IsUserPHP(QStringLiteral("Můj")));

    answerQuestion(true, &caption, &text);
    EXPECT_TRUE(t->DelUserPHP(QStringLiteral("Můj")));
    EXPECT_EQ(t->FindPHP(QStringLiteral("Můj")), nullptr);
    SetPHPHost(nullptr);
}

} // namespace
