/*
 * Drives TEditN edits with simulated keys, focus changes and setters, then compares the text,
 * value, red hint, focus and signals that result. Many tests build a Form, a shown window with two
 * edits: they type into the first and, where the check on leaving matters, call leave() to push
 * the focus to the second. The table-driven typing and leaving tests apply a Setup to the edit
 * before it gets the focus. Tests of plain values and hints work on edits that are never shown.
 * The tests that change the global gEditFormatLetter put the old letter back at their end, because
 * it is shared by the whole process.
 */
#include "EditNew.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// What GetFloat gives for a text that holds no number, and what SetFloat takes to empty an edit.
// Infinity equals itself, so EXPECT_EQ works on it, which it would not on a NaN.
const double kInf = std::numeric_limits<double>::infinity();
// The no-break space that stands between groups of thousands in the formatted texts.
const QString kNbsp = QString(QChar(0x00A0));

// An edit with a neighbour to move to, in an active window; Prepare sets the
// edit up before it gets the focus (the type cannot change while focused).
struct Form
{
    // Declared before the two edits, as members are built in this order and both edits take the
    // window as parent. The window also owns them and deletes them with itself.
    QWidget window;
    TEditN *edit = new TEditN(&window);
    TEditN *next = new TEditN(&window);

    explicit Form(const std::function<void(TEditN *)> &prepare = {})
    {
        edit->setObjectName(QStringLiteral("edVstup"));
        next->setObjectName(QStringLiteral("edDalsi"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        if (prepare)
            prepare(edit);
        // The window has to be active first: a widget in an inactive window does not report
        // hasFocus(), and simulated typing would not meet an entered edit.
        showActive(&window);
        edit->setFocus(Qt::TabFocusReason);
        settle();
    }

    // Moves the focus to the neighbour and lets a refused exit take it back.
    void leave()
    {
        next->setFocus(Qt::TabFocusReason);
        settle();
    }
};

// The edit's rules as one aggregate, so a table row can give just the leading fields: {etInteger}
// means an integer edit without a check, and {} a float edit without one. Limits left out are 0,
// which matters once a check type that reads them is given.
struct Setup
{
    TEditTypes type = etFloat;
    TCheckType check = ctNone;
    double min = 0;
    double max = 0;
    bool inLine = false;

    void apply(TEditN *e) const
    {
        e->SetEditType(type);
        e->SetCheckType(check);
        e->SetCheckMinimum(min);
        e->SetCheckMaximum(max);
        e->SetCheckInLine(inLine);
    }
};

} // namespace

// --- Typing ---------------------------------------------------------------

struct TypingCase
{
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique in its table and made of letters and digits without blanks.
    const char *name;
    Setup setup;
    const char *keys;
    QString text;
    double value;      // GetFloat, or GetInteger for integer edits
    QString message;   // the red hint, empty when none is shown
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
inline void PrintTo(const TypingCase &c, std::ostream *os) { *os << c.name; }

class EditNewTyping : public ::testing::TestWithParam<TypingCase> {};

// Reads everything while the edit still has the focus, so what is seen here is the work of the
// keys alone, without the check on leaving. The numbers are compared exactly, which holds because
// the typed decimal and the literal in the table round to the same double.
TEST_P(EditNewTyping, KeysGiveTextValueAndMessage)
{
    const TypingCase &c = GetParam();
    Form f([&](TEditN *e) { c.setup.apply(e); });
    typeText(f.edit, QString::fromUtf8(c.keys));
    EXPECT_EQ(f.edit->text(), c.text);
    if (c.setup.type == etInteger)
        EXPECT_EQ(f.edit->GetInteger(), int(c.value));
    else
        EXPECT_EQ(f.edit->GetFloat(), c.value);
    EXPECT_EQ(f.edit->ErrorText(), c.message);
}

// In "1.5.2," the first point turns into the comma, the second point and the last comma are
// dropped, and 1,52 remains. With the in-line check the value is tested as it is typed: for limits
// 0,2 to 1,5 the keys "0,1" pass through 0, which is let through, and at 0,1 the text jumps to the
// minimum 0,2. An exclusive maximum of 10 turns 11 into 10, although a typed 10 draws a message of
// its own and stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditNewTyping,
    ::testing::Values(
        TypingCase{"PointBecomesComma", {}, "1.5", "1,5", 1.5, ""},
        TypingCase{"CommaStays", {}, "1,5", "1,5", 1.5, ""},
        TypingCase{"SecondSeparatorRefused", {}, "1.5.2,", "1,52", 1.52, ""},
        TypingCase{"LettersAndBlanksRefused", {}, "a1 b2", "12", 12, ""},
        TypingCase{"OneMinusOnly", {}, "--5", "-5", -5, ""},
        TypingCase{"Exponent", {}, "1e3", "1e3", 1000, ""},
        TypingCase{"IncompleteExponentIsNoValue", {}, "1e", "1e", kInf, ""},
        TypingCase{"IntegerRefusesSeparators", {etInteger}, "12.5", "125", 125, ""},
        TypingCase{"IntegerNegative", {etInteger}, "-42", "-42", -42, ""},
        TypingCase{"IntegerRefusesExponent", {etInteger}, "1e3", "13", 13, ""},
        TypingCase{"InLineAboveMaximumFallsBackToIt", {etFloat, ctMinEqMaxEq, 0.2, 1.5, true},
                   "2", "1,5", 1.5, "Hodnota nesmí být větší než 1,5"},
        TypingCase{"InLineBelowMinimum", {etFloat, ctMinEqMaxEq, 0.2, 1.5, true},
                   "0,1", "0,2", 0.2, "Hodnota nesmí být menší než 0,2"},
        TypingCase{"InLineZeroIsNotTested", {etFloat, ctMinEqMaxEq, 0.2, 1.5, true},
                   "0", "0", 0, ""},
        TypingCase{"InLineEqualToExclusiveMaximum", {etInteger, ctMinMax, 0, 10, true},
                   "10", "10", 10, "Hodnota nesmí být rovna 10"},
        TypingCase{"InLineAboveExclusiveMaximum", {etInteger, ctMinMax, 0, 10, true},
                   "11", "10", 10, "Hodnota nesmí být větší 10"},
        TypingCase{"InLineEqualToExclusiveMinimum", {etInteger, ctMin, 5, 0, true},
                   "5", "5", 5, "Hodnota nesmí být rovna 5"},
        TypingCase{"WithoutInLineNothingIsChecked", {etInteger, ctMax, 0, 10},
                   "50", "50", 50, ""},
        TypingCase{"TextEditTakesAnything", {etString}, "a.b 1", "a.b 1", kInf, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The letter is not ASCII, so the test also shows that the upper-casing handles accented
// characters; the "ť" at the end stays small.
TEST(EditNewKeys, FirstCharUpperOnlyForTheFirstCharacter)
{
    Form f;
    f.edit->SetFirstCharUpper(true);
    typeText(f.edit, QStringLiteral("žluť"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("Žluť"));
}

// The text is set in the prepare step, before the focus arrives, so "12,5" is what the edit holds
// on entering and what Escape has to bring back.
TEST(EditNewKeys, EscapeRestoresTheTextOfEntering)
{
    Form f([](TEditN *e) {
        e->SetEditType(etFloat);
        e->setText(QStringLiteral("12,5"));
    });
    // With the whole text selected the typed "99" replaces it instead of being added to it.
    f.edit->selectAll();
    typeText(f.edit, QStringLiteral("99"));
    // An ASSERT, because Escape would prove nothing if the typing had not changed the text.
    ASSERT_EQ(f.edit->text(), QStringLiteral("99"));
    QTest::keyClick(f.edit, Qt::Key_Escape);
    EXPECT_EQ(f.edit->text(), QStringLiteral("12,5"));
}

// Covers both meanings of Enter on one edit: by default it moves the focus to the neighbour, and
// with SetCheckPressEnter(true) it emits pressEnter once and the focus stays.
TEST(EditNewKeys, EnterMovesOnOrCallsPressEnter)
{
    Form f;
    QTest::keyClick(f.edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());

    f.edit->setFocus();
    f.edit->SetCheckPressEnter(true);
    QSignalSpy spy(f.edit, &TEditN::pressEnter);
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(f.edit->hasFocus());
}

// In a dialog Enter clicks the dialog's default button, once the value
// passed its check and was handed over; a disabled default button, a window
// whose Enter walks its inputs, or a window without a default button moves
// on instead.
TEST(EditNewKeys, EnterInADialogClicksItsDefaultButton)
{
    // The last two fields are the expected outcome. Both are false for the refused value: the
    // button is not clicked and the focus does not reach the next edit.
    struct Case
    {
        const char *name;
        const char *typed;
        bool hasDefault;
        bool okEnabled;
        bool walks;
        bool clicked;
        bool movesOn;
    };
    // The edit requires an integer of at least 1, so "5" passes and "0" is refused.
    const Case cases[] = {
        {"a valid value", "5", true, true, false, true, false},
        {"a refused value", "0", true, true, false, false, false},
        {"OK disabled", "5", true, false, false, false, true},
        {"Enter walks the inputs", "5", true, true, true, false, true},
        {"no default button", "5", false, true, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto *edit = new TEditN(&dialog);
        edit->SetEditType(etInteger);
        edit->SetCheckType(ctMinEq);
        edit->SetCheckMinimum(1);
        auto *next = new TEditN(&dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(c.hasDefault);
        // Push buttons in a QDialog are auto-default, and the dialog may then pick one as its
        // default by itself. Switched off here, or the row without a default button would still
        // have one to click.
        ok->setAutoDefault(false);
        ok->setEnabled(c.okEnabled);
        if (c.walks)
            SetEnterWalksInputs(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(next);
        layout->addWidget(ok);
        int handedOver = 0;
        QObject::connect(edit, &TEditN::exited, &dialog, [&] { ++handedOver; });
        int clicks = 0;
        int valueAtClick = 0;
        // Reads the value inside the click handler, at the moment when a real dialog would take it
        // over, and not after the whole key press is done.
        QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
            ++clicks;
            valueAtClick = edit->GetInteger();
        });
        showActive(&dialog);
        edit->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        if (c.clicked) {
            // Exactly one: a second exited signal caused by the click would fail here too.
            EXPECT_EQ(handedOver, 1) << "the value was not handed over before the click";
            EXPECT_EQ(valueAtClick, 5);
        }
        EXPECT_EQ(next->hasFocus(), c.movesOn);
    }
}

// The '+' set as the edit's own tab key moves the focus and is not inserted, so the text stays
// "ab".
TEST(EditNewKeys, EditKeyByTabMovesOn)
{
    Form f;
    f.edit->SetEditKeyByTab(u'+');
    typeText(f.edit, QStringLiteral("ab+"));
    QApplication::processEvents();
    EXPECT_EQ(f.edit->text(), QStringLiteral("ab"));
    EXPECT_TRUE(f.next->hasFocus());
}

// One key press on a prepared text: start is the text before it, text the one expected after it.
struct StepCase
{
    const char *name;
    TEditTypes type;
    QString start;
    double increment;
    Qt::Key key;
    QString text;
};

inline void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

class EditNewStep : public ::testing::TestWithParam<StepCase> {};

// The type goes in before the focus, while the start text and the increment are set on the focused
// edit.
TEST_P(EditNewStep, UpAndDownStepTheValue)
{
    const StepCase &c = GetParam();
    Form f([&](TEditN *e) { e->SetEditType(c.type); });
    f.edit->setText(c.start);
    f.edit->SetIncrement(c.increment);
    QTest::keyClick(f.edit, c.key);
    EXPECT_EQ(f.edit->text(), c.text);
}

// An empty edit steps from 0, which gives 1, -1 and 0,5. An integer edit cuts the increment to a
// whole number, so 5 with 2.7 gives 5 + 2 = 7. In binary 0.2 + 0.1 comes out as
// 0.30000000000000004, yet the text has to read 0,3. The step from 1,5 down by 0.5 shows as 1,
// without a decimal part.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditNewStep,
    ::testing::Values(StepCase{"EmptyIntegerUp", etInteger, "", 1, Qt::Key_Up, "1"},
                      StepCase{"EmptyIntegerDown", etInteger, "", 1, Qt::Key_Down, "-1"},
                      StepCase{"IntegerStepsByTruncatedIncrement", etInteger, "5", 2.7, Qt::Key_Up, "7"},
                      StepCase{"FloatDown", etFloat, "1,5", 0.5, Qt::Key_Down, "1"},
                      StepCase{"FloatUpWithoutBinaryNoise", etFloat, "0,2", 0.1, Qt::Key_Up, "0,3"},
                      StepCase{"EmptyFloatUp", etFloat, "", 0.5, Qt::Key_Up, "0,5"}),
    [](const auto &info) { return std::string(info.param.name); });

// With SetChangeCtrl(true) the Down key moves to the next control; the text is compared as well
// because an integer edit would otherwise step from 5 to 4.
TEST(EditNewKeys, ChangeCtrlMovesBetweenControls)
{
    Form f([](TEditN *e) { e->SetEditType(etInteger); });
    f.edit->SetChangeCtrl(true);
    f.edit->setText(QStringLiteral("5"));
    QTest::keyClick(f.edit, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(f.edit->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.next->hasFocus());
}

// Tries both ways of changing the value by keyboard, a digit and the Up key that steps integers.
// The look follows the state in both directions: the frame goes with SetReadOnly(true) and returns
// with SetReadOnly(false).
TEST(EditNewKeys, ReadOnlyKeepsItsText)
{
    Form f([](TEditN *e) { e->SetEditType(etInteger); });
    f.edit->setText(QStringLiteral("5"));
    f.edit->SetReadOnly(true);
    typeText(f.edit, QStringLiteral("7"));
    QTest::keyClick(f.edit, Qt::Key_Up);
    EXPECT_EQ(f.edit->text(), QStringLiteral("5"));
    EXPECT_EQ(f.edit->palette().color(QPalette::Base), f.edit->ColorOnRO());
    EXPECT_FALSE(f.edit->hasFrame()) << "a shown value must not look like a field to type in";
    f.edit->SetReadOnly(false);
    EXPECT_TRUE(f.edit->hasFrame());
}

// --- Leaving --------------------------------------------------------------

struct LeaveCase
{
    const char *name;
    Setup setup;
    const char *keys;
    // Sent after the keys, so that a row can type something and then empty the field again.
    int backspaces;
    // Decides two expectations: whether the edit has the focus after leave(), and whether exited
    // came 0 times (refused) or once (accepted).
    bool staysFocused;
    QString message;
    QString textAfter;
};

inline void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.name; }

class EditNewLeave : public ::testing::TestWithParam<LeaveCase> {};

// Types, tries to leave, and looks at the state once the focus has settled. A refused exit shows
// as the focus being back in the edit with no exited signal.
TEST_P(EditNewLeave, CheckOnLeaving)
{
    const LeaveCase &c = GetParam();
    Form f([&](TEditN *e) { c.setup.apply(e); });
    QSignalSpy exits(f.edit, &TEditN::exited);
    typeText(f.edit, QString::fromUtf8(c.keys));
    for (int i = 0; i < c.backspaces; ++i)
        QTest::keyClick(f.edit, Qt::Key_Backspace);
    f.leave();
    EXPECT_EQ(f.edit->hasFocus(), c.staysFocused);
    EXPECT_EQ(exits.count(), c.staysFocused ? 0 : 1);
    EXPECT_EQ(f.edit->ErrorText(), c.message);
    EXPECT_EQ(f.edit->text(), c.textAfter);
}

// Zero is tested here, unlike in the in-line check: with a minimum of 1 a typed "0" is replaced by
// "1", but the focus stays and the message is shown, so the corrected value still has to be
// confirmed by a second exit. A value equal to an exclusive limit keeps its text. An empty field
// is refused when a check type is set and passes when none is. "2.50" leaves as "2,5", as the
// number is written anew.
INSTANTIATE_TEST_SUITE_P(
    Leave, EditNewLeave,
    ::testing::Values(
        LeaveCase{"LoneMinusCannotLeaveAndSaysNothing", {etFloat}, "-", 0, true, "", "-"},
        LeaveCase{"EmptyWithARuleMustBeFilled", {etFloat, ctMinEqMaxEq, 0.2, 1.5}, "5", 1, true,
                  "Hodnota musí být zadaná!", ""},
        LeaveCase{"EmptyWithoutARulePasses", {etFloat}, "7", 1, false, "", ""},
        LeaveCase{"BrokenNumber", {etFloat}, "1e", 0, true, "Chybně zadané číslo!", "1e"},
        LeaveCase{"EqualToExclusiveMaximum", {etInteger, ctMinMax, 0, 10}, "10", 0, true,
                  "Hodnota nesmí být rovna 10", "10"},
        LeaveCase{"ZeroIsTestedOnLeaving", {etInteger, ctMinEq, 1, 0}, "0", 0, true,
                  "Hodnota nesmí být menší než 1", "1"},
        LeaveCase{"TypedPointShowsAsComma", {etFloat}, "2.50", 0, false, "", "2,5"},
        LeaveCase{"InRange", {etFloat, ctMinEqMaxEq, 0.2, 1.5}, "1.2", 0, false, "", "1,2"}),
    [](const auto &info) { return std::string(info.param.name); });

// Another window takes the focus for a while (a dialog, a window activated
// by the system): the value is not handed over then, as the focus comes back.
// When it comes back to another control of the window instead (the program
// moved the focus meanwhile), the control was left: its value is handed over
// once, when the window is active again, so nothing typed stays unseen.
TEST(EditNewLeave, AValueLeftWhileTheWindowWasAwayIsHandedOverWhenItReturns)
{
    // Both counts are totals of exited since the start of the row: first while the other window is
    // active, then after the edit's window has returned.
    struct Case {
        const char *name;
        bool focusMovesOn;
        int exitsWhileAway;
        int exitsBack;
        bool editFocused;
    };
    const Case cases[] = {
        {"the focus comes back to the control", false, 0, 0, true},
        {"the focus moves on while the window is away", true, 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form f([](TEditN *e) { e->SetEditType(etFloat); });
        QSignalSpy exits(f.edit, &TEditN::exited);
        typeText(f.edit, QStringLiteral("3"));
        // A second top-level window; activating it takes the focus from the edit although no
        // control of the form was chosen instead.
        QWidget other;
        showActive(&other);
        settle();
        EXPECT_FALSE(f.edit->hasFocus());
        // In an inactive window setFocus just records which child gets the focus later, so the
        // neighbour really receives it when the window is activated again.
        if (c.focusMovesOn)
            f.next->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(exits.count(), c.exitsWhileAway);
        other.hide();
        showActive(&f.window);
        settle();
        EXPECT_EQ(exits.count(), c.exitsBack);
        EXPECT_EQ(f.edit->hasFocus(), c.editFocused);
        EXPECT_EQ(f.edit->text(), QStringLiteral("3"));
        // Leaving by Tab afterwards hands the value over once in all.
        f.edit->setFocus(Qt::TabFocusReason);
        f.leave();
        // One more than before in either row: 0 + 1 = 1 where the focus had come back to the edit,
        // and 1 + 1 = 2 where the value was already handed over and the edit was then entered a
        // second time.
        EXPECT_EQ(exits.count(), c.exitsBack + 1);
    }
}

// In "1.500,25" a comma follows the point, so the point counts as a thousands separator and the
// value is 1500.25 right after the paste. Leaving rewrites the text without it. The test
// overwrites the clipboard and leaves its own text there.
TEST(EditNewLeave, PastedThousandPointIsDroppedOnLeaving)
{
    Form f([](TEditN *e) { e->SetEditType(etFloat); });
    QApplication::clipboard()->setText(QStringLiteral("1.500,25"));
    f.edit->paste();
    EXPECT_EQ(f.edit->GetFloat(), 1500.25);
    f.leave();
    EXPECT_EQ(f.edit->text(), QStringLiteral("1500,25"));
}

TEST(EditNewLeave, TextAlignmentPadsToTheLength)
{
    struct Case { TEditTypes type; TEditAlign align; QString typed; QString after; };
    // All rows pad to 5 characters. Left alignment first drops the leading blanks of "  ab" and
    // then adds three at the end. Centring "ab" has three blanks to share and puts the odd one on
    // the left. etAlignValue fills with zeros after the sign, and the sign counts towards the
    // length: "-4" becomes "-0004".
    const Case cases[] = {
        {etString, etAlignLeft, QStringLiteral("  ab"), QStringLiteral("ab   ")},
        {etString, etAlignRight, QStringLiteral("ab"), QStringLiteral("   ab")},
        {etString, etAlignCenter, QStringLiteral("ab"), QStringLiteral("  ab ")},
        {etInteger, etAlignValue, QStringLiteral("42"), QStringLiteral("00042")},
        {etInteger, etAlignValue, QStringLiteral("-4"), QStringLiteral("-0004")},
    };
    for (const Case &c : cases) {
        Form f([&](TEditN *e) { e->SetEditType(c.type); });
        f.edit->SetEditAlign(c.align);
        f.edit->SetEditLengthAlign(5);
        typeText(f.edit, c.typed);
        f.leave();
        EXPECT_EQ(f.edit->text(), c.after) << c.typed.toStdString();
    }
}

// OnCheck is called with the result of the built-in check and can change what follows, in both
// directions: the first half refuses a text that passed, the second silences the message of a
// number that failed.
TEST(EditNewLeave, OnCheckCanFailOrSilence)
{
    Form f;
    f.edit->OnCheck = [](QObject *, bool ok, QString &msg, bool &show, double &) {
        // The text edit has no rule, so ok is true here; filling msg and setting show is enough to
        // refuse the exit.
        if (ok) {
            msg = QStringLiteral("Jméno je obsazené");
            show = true;
        }
    };
    typeText(f.edit, QStringLiteral("Sklad"));
    f.leave();
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(f.edit->ErrorText(), QStringLiteral("Jméno je obsazené"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("Sklad"));

    Form g([](TEditN *e) { e->SetEditType(etInteger); });
    g.edit->SetCheckType(ctMax);
    g.edit->SetCheckMaximum(10);
    double limitSeen = 0;
    // On a failed check minMax carries the limit that was broken, here 10 for the typed 12.
    // Clearing show suppresses the hint but does not accept the value: the focus still comes back.
    g.edit->OnCheck = [&](QObject *, bool ok, QString &, bool &show, double &minMax) {
        if (!ok) {
            limitSeen = minMax;
            show = false;
        }
    };
    typeText(g.edit, QStringLiteral("12"));
    g.leave();
    EXPECT_EQ(limitSeen, 10);
    EXPECT_EQ(g.edit->ErrorText(), QString());
    EXPECT_TRUE(g.edit->hasFocus());
}

// ShowError puts the hint up without any check having failed. The Left key changes no text, so the
// key press alone is what hides the hint.
TEST(EditNewLeave, KeyHidesTheErrorHint)
{
    Form f;
    f.edit->ShowError(QStringLiteral("Chyba"));
    ASSERT_EQ(f.edit->ErrorText(), QStringLiteral("Chyba"));
    QTest::keyClick(f.edit, Qt::Key_Left);
    EXPECT_EQ(f.edit->ErrorText(), QString());
}

// --- Values ---------------------------------------------------------------

TEST(EditNewValues, EmptyEditsRoundTrip)
{
    TEditN i;
    i.SetEditType(etInteger);
    i.setText(QStringLiteral("5"));
    // kEmptyInteger serves in both directions: setting it clears the text, and reading an empty
    // edit gives it back. For float edits infinity does the same below.
    i.SetInteger(kEmptyInteger);
    EXPECT_EQ(i.text(), QString());
    EXPECT_EQ(i.GetInteger(), kEmptyInteger);
    EXPECT_FALSE(i.IsValue());

    TEditN d;
    d.SetEditType(etFloat);
    d.setText(QStringLiteral("5"));
    d.SetFloat(kInf);
    EXPECT_EQ(d.text(), QString());
    EXPECT_EQ(d.GetFloat(), kInf);
}

// One text read in two ways, by GetInteger and by GetFloat.
struct ReadCase
{
    QString text;
    int integer;
    double number;
};

// No edit type is set, so both getters are tried on the same text, whatever the edit was meant
// for.
TEST(EditNewValues, TextsRead)
{
    // The integer reading is the stricter one: it takes leading blanks, but a trailing blank or
    // any separator makes it kEmptyInteger, and so does 99999999999, which does not fit a 32-bit
    // int. In the float reading a lone separator is the decimal one, be it point or comma; with
    // both kinds present the last one is, so "1,234.5" gives 1234.5 and "1.234.567,5" gives
    // 1234567.5. Plain and no-break blanks between groups are skipped.
    const ReadCase cases[] = {
        {QStringLiteral(""), kEmptyInteger, kInf},
        {QStringLiteral("  42"), 42, 42},
        {QStringLiteral("42 "), kEmptyInteger, 42},
        {QStringLiteral("1,5"), kEmptyInteger, 1.5},
        {QStringLiteral("1.5"), kEmptyInteger, 1.5},
        {QStringLiteral(",5"), kEmptyInteger, 0.5},
        {QStringLiteral(".5"), kEmptyInteger, 0.5},
        {QStringLiteral("1,234.5"), kEmptyInteger, 1234.5},
        {QStringLiteral("1.234.567,5"), kEmptyInteger, 1234567.5},
        {QStringLiteral("1 500,25"), kEmptyInteger, 1500.25},
        {QStringLiteral("1") + kNbsp + QStringLiteral("500,25"), kEmptyInteger, 1500.25},
        {QStringLiteral("INF"), kEmptyInteger, kInf},
        {QStringLiteral("abc"), kEmptyInteger, kInf},
        {QStringLiteral("99999999999"), kEmptyInteger, 99999999999.0},
    };
    for (const ReadCase &c : cases) {
        TEditN e;
        e.setText(c.text);
        EXPECT_EQ(e.GetInteger(), c.integer) << c.text.toStdString();
        EXPECT_EQ(e.GetFloat(), c.number) << c.text.toStdString();
    }
}

// The letter 'n' groups thousands with a no-break space, so an edit must be able to read the text
// it wrote itself: 1500.25 goes out and comes back unchanged.
TEST(EditNewValues, GroupedThousandsReadBack)
{
    const QChar letter = gEditFormatLetter;
    gEditFormatLetter = u'n';
    TEditN e;
    e.SetEditType(etFloat);
    e.SetEditPrecision(2);
    e.SetFloat(1500.25);
    EXPECT_EQ(e.text(), QStringLiteral("1") + kNbsp + QStringLiteral("500,25"));
    EXPECT_EQ(e.GetFloat(), 1500.25);
    // Reached even when a comparison above fails, since EXPECT does not leave the function; an
    // ASSERT would skip it and leave the changed letter to later tests.
    gEditFormatLetter = letter;
}

TEST(EditNewValues, Formatting)
{
    struct Case { TEditTypes type; int precision; QString format; QChar letter; double value; QString text; };
    // With 'g' the precision counts significant digits, so 1234.5 at 2 becomes 1,2E3, while 0
    // leaves 1.5 unrounded. With 'n' it counts decimals: 234,50. For integers it is the least
    // number of digits, so 7 at 3 gives 007. A format string takes over from letter and precision,
    // and its result gets the decimal comma too; where "%d" does not fit a float, the text is the
    // same as without a format.
    const Case cases[] = {
        {etFloat, 0, {}, u'g', 1.5, QStringLiteral("1,5")},
        {etFloat, 0, {}, u'g', 1e20, QStringLiteral("1E20")},
        {etFloat, 2, {}, u'g', 1234.5, QStringLiteral("1,2E3")},
        {etFloat, 2, {}, u'n', 1234.5, QStringLiteral("1") + kNbsp + QStringLiteral("234,50")},
        {etFloat, 0, QStringLiteral("%.3f m"), u'g', 2.5, QStringLiteral("2,500 m")},
        {etFloat, 0, QStringLiteral("%d"), u'g', 2.5, QStringLiteral("2,5")},   // a format that fails
        {etInteger, 0, {}, u'g', 7, QStringLiteral("7")},
        {etInteger, 3, {}, u'g', 7, QStringLiteral("007")},
        {etInteger, 0, QStringLiteral("%d ks"), u'g', 7, QStringLiteral("7 ks")},
    };
    const QChar letter = gEditFormatLetter;
    for (const Case &c : cases) {
        gEditFormatLetter = c.letter;
        TEditN e;
        e.SetEditType(c.type);
        e.SetEditPrecision(c.precision);
        e.SetNumFormat(c.format);
        if (c.type == etInteger)
            e.SetInteger(int(c.value));
        else
            e.SetFloat(c.value);
        EXPECT_EQ(e.text(), c.text) << c.format.toStdString();
    }
    gEditFormatLetter = letter;
}

// SetFloat compares values, not texts: "1,50" already reads as 1.5, so the text under the user's
// cursor keeps its last zero. The value 2 differs and replaces it.
TEST(EditNewValues, SetFloatLeavesAFocusedEqualTextAlone)
{
    Form f;
    f.edit->SetEditType(etFloat);
    typeText(f.edit, QStringLiteral("1,50"));
    f.edit->SetFloat(1.5);
    EXPECT_EQ(f.edit->text(), QStringLiteral("1,50"));
    f.edit->SetFloat(2);
    EXPECT_EQ(f.edit->text(), QStringLiteral("2"));
}

// --- Hint -----------------------------------------------------------------

struct HintCase
{
    TEditTypes type;
    TCheckType check;
    double min;
    double max;
    QString hint;
};

TEST(EditNewHint, RangeTextAfterTheBar)
{
    // A range with at least one inclusive limit gets the same "v rozsahu" wording, and just the
    // fully exclusive one is spelled out as larger and smaller. Integer edits show the limits cut
    // to whole numbers, 1.9 as 1 and 10.7 as 10. A text edit has no number to show, which leaves
    // the gaps in its row. With ctNone the part after the bar disappears together with the bar.
    const HintCase cases[] = {
        {etFloat, ctMinEqMaxEq, 0.2, 1.5, QStringLiteral("Plocha|Hodnota musí být v rozsahu 0,2 až 1,5")},
        {etFloat, ctMinEqMax, 0.2, 1.5, QStringLiteral("Plocha|Hodnota musí být v rozsahu 0,2 až 1,5")},
        {etFloat, ctMinMaxEq, 0.2, 1.5, QStringLiteral("Plocha|Hodnota musí být v rozsahu 0,2 až 1,5")},
        {etInteger, ctMinMax, 1.9, 10.7, QStringLiteral("Plocha|Hodnota musí být větší než 1 a menší než 10")},
        {etInteger, ctMin, 0, 0, QStringLiteral("Plocha|Hodnota musí být větší než 0")},
        {etFloat, ctMax, 0, 2.5, QStringLiteral("Plocha|Hodnota musí být menší než 2,5")},
        {etFloat, ctMinEq, 1, 0, QStringLiteral("Plocha|Hodnota musí být větší nebo rovna 1")},
        {etFloat, ctMaxEq, 0, 1, QStringLiteral("Plocha|Hodnota musí být menší nebo rovna 1")},
        {etString, ctMinMax, 1, 2, QStringLiteral("Plocha|Hodnota musí být větší než  a menší než ")},
        {etFloat, ctNone, 1, 2, QStringLiteral("Plocha")},
    };
    for (const HintCase &c : cases) {
        TEditN e;
        e.SetEditType(c.type);
        // The part after the bar is old on purpose: the range text has to replace it, not follow
        // it.
        e.SetHint(QStringLiteral("Plocha|stará nápověda"));
        e.SetCheckMinimum(c.min);
        e.SetCheckMaximum(c.max);
        e.SetCheckType(c.check);
        EXPECT_EQ(e.Hint(), c.hint);
    }
}

// The hint is given without a bar here, and the range is still added; in the tool tip a line break
// stands where Hint() has the bar.
TEST(EditNewHint, ToolTipShowsBothParts)
{
    TEditN e;
    e.SetEditType(etFloat);
    e.SetHint(QStringLiteral("Plocha"));
    e.SetCheckMinimum(0.2);
    e.SetCheckMaximum(1.5);
    e.SetCheckType(ctMinEqMaxEq);
    EXPECT_EQ(e.toolTip(), QStringLiteral("Plocha\nHodnota musí být v rozsahu 0,2 až 1,5"));
}

// --- Events and buttons ---------------------------------------------------

TEST(EditNewEvents, NumericEditsReportChangesOnlyWhenEmptiedOrCheckedInLine)
{
    Form f([](TEditN *e) { e->SetEditType(etInteger); });
    QSignalSpy spy(f.edit, &TEditN::changed);
    typeText(f.edit, QStringLiteral("12"));
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    EXPECT_EQ(spy.count(), 1);

    // From here on each typed digit is reported, so "34" adds two signals to the one before: 3 in
    // all.
    f.edit->SetCheckInLine(true);
    typeText(f.edit, QStringLiteral("34"));
    EXPECT_EQ(spy.count(), 3);

    TEditN text;
    QSignalSpy textSpy(&text, &TEditN::changed);
    text.setText(QStringLiteral("a"));
    text.setText(QStringLiteral("ab"));
    EXPECT_EQ(textSpy.count(), 2);
}

// Buttons depend on the type: SetUpDown(true) alone creates none on a text edit, and they appear
// once the type becomes numeric, which takes effect after leave() has moved the focus away.
TEST(EditNewEvents, ButtonsOfNumericEdits)
{
    Form f([](TEditN *e) { e->SetUpDown(true); });
    EXPECT_EQ(f.edit->findChild<QToolButton *>(QStringLiteral("UpButton")), nullptr);
    f.edit->SetEditType(etInteger);   // ignored while focused
    EXPECT_EQ(f.edit->findChild<QToolButton *>(QStringLiteral("UpButton")), nullptr);
    f.leave();
    f.edit->SetEditType(etInteger);
    auto *up = f.edit->findChild<QToolButton *>(QStringLiteral("UpButton"));
    ASSERT_NE(up, nullptr);
    // Two clicks step the empty edit from 0 to 1 and then to 2.
    up->click();
    up->click();
    EXPECT_EQ(f.edit->text(), QStringLiteral("2"));

    f.edit->SetButton(true);
    QSignalSpy spy(f.edit, &TEditN::btnClick);
    auto *glyph = f.edit->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
    ASSERT_NE(glyph, nullptr);
    EXPECT_FALSE(glyph->icon().isNull());
    glyph->click();
    EXPECT_EQ(spy.count(), 1);
    // The focus went to the neighbour in leave() above, so by now the clicks have brought it back
    // to the edit.
    EXPECT_TRUE(f.edit->hasFocus());
    // The glyph is rightmost, the up-down control left of it.
    EXPECT_GT(glyph->x(), up->x());
}

// The first colour is expected at once, because the edit has the focus while it is set; the other
// waits until the edit is left.
TEST(EditNewEvents, ColoursFollowTheFocus)
{
    Form f;
    f.edit->SetColorOnFocus(Qt::white);
    f.edit->SetColorOnNotFocus(Qt::lightGray);
    EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(Qt::white));
    f.leave();
    EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(Qt::lightGray));
}

// Where the text cursor stands in the field, as input methods are told.
int cursorX(TEditN *edit)
{
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// A panel short of width squeezed its number fields until the value scrolled
// out at the left: "Otvor v podlaze" showed ",00". Whatever the layout, a
// number shows from its first digit to its last.
TEST(EditNewLook, ASqueezedNumberStillShowsItsWholeValue)
{
    struct Case
    {
        TEditTypes type;
        int precision;
        bool button, upDown;
        QString value;
    };
    const Case cases[] = {
        {etFloat, 2, false, false, QStringLiteral("0,00")},
        {etFloat, 2, true, false, QStringLiteral("1") + kNbsp + QStringLiteral("234,56")},
        {etInteger, 0, false, true, QStringLiteral("12345")},
    };
    for (const Case &c : cases) {
        QWidget panel;
        auto *form = new QFormLayout(&panel);
        // Made without a parent; addRow gives it to the panel, which deletes it at the end of the
        // row.
        auto *edit = new TEditN;
        edit->SetEditType(c.type);
        edit->SetEditPrecision(c.precision);
        if (c.upDown)
            edit->SetIncrement(1);
        edit->SetButton(c.button);
        form->addRow(QStringLiteral("Otvor v podlaze [m2]:"), edit);
        edit->setText(c.value);
        // As narrow as the panel's layout lets it be.
        panel.resize(1, 200);
        showActive(&panel);
        settle();
        // The text's end is where the cursor stands after it was set; its
        // start lies a text's width to the left, inside the field.
        edit->setCursorPosition(int(edit->text().size()));
        const int start = cursorX(edit) - edit->fontMetrics().horizontalAdvance(edit->text());
        // A negative start means that the first digits are scrolled out: a cursor at 30 px behind
        // a text 40 px wide would put the start at -10.
        EXPECT_GE(start, 0) << c.value.toStdString() << ": field " << edit->width() << " px";
        // A value typed later widens the field as well.
        edit->setText(c.value + QStringLiteral("99"));
        // The layout has to hand out the new width before the cursor is measured again.
        settle();
        edit->setCursorPosition(int(edit->text().size()));
        EXPECT_GE(cursorX(edit) - edit->fontMetrics().horizontalAdvance(edit->text()), 0)
            << c.value.toStdString();
    }
}

// The status bar gives a field's hint (its range) when the mouse is moved
// onto the field, not when a window closed over it (a dialog's "Storno")
// leaves the mouse standing on it: the windowing system then enters the
// field without a move, and the range would read as a complaint about a
// value nobody typed.
TEST(EditNewHint, TheRangeReachesTheStatusBarOnlyWhenTheMouseMovesOntoTheField)
{
    // Collects the text of each status tip event that passes the object it filters. It returns
    // false, so the events still travel on as they would without it.
    struct StatusTips : QObject
    {
        QStringList shown;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::StatusTip)
                shown << static_cast<QStatusTipEvent *>(event)->tip();
            return false;
        }
    } tips;
    Form f([](TEditN *e) {
        e->SetEditType(etInteger);
        e->SetCheckMinimum(1);
        e->SetCheckType(ctMinEq);
    });
    // Qt passes a status tip from a child up to its window, so a filter on the window sees what a
    // status bar there would be given.
    f.window.installEventFilter(&tips);
    const QPoint inside = f.edit->rect().center();
    // Imitates the system's enter event after a covering window has closed: the position lies
    // inside the field, but no mouse move comes with it, and no tip may follow.
    QEnterEvent standing(inside, f.edit->mapTo(&f.window, inside), f.edit->mapToGlobal(inside));
    QCoreApplication::sendEvent(f.edit, &standing);
    EXPECT_EQ(tips.shown, QStringList());

    QTest::mouseMove(f.edit, inside + QPoint(3, 0));
    QTest::mouseMove(f.edit, inside + QPoint(6, 0));
    // Two moves inside the field but a single tip, as the whole list is compared. No hint text was
    // set, so the tip consists of the range alone.
    EXPECT_EQ(tips.shown, QStringList{QStringLiteral("Hodnota musí být větší nebo rovna 1")});
}
