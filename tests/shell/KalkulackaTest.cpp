/*
 * Drives the calculator window through its real widgets and checks what the input box, the result
 * display and the keys show afterwards. A typical test builds a window on a fresh ShellSettings,
 * feeds it by key clicks, typed text or setEditText, evaluates, then reads the caption of
 * edtResult. The settings object is declared before the window, so it outlives it. One test hands
 * the same settings to a second window to check what persists, and another runs the calculator as
 * a modal dialog that returns a value or throws.
 */
#include "Errors.h"
#include "Kalkulacka.h"
#include "LcdLabel.h"
#include "ShellFakes.h"
#include "WidgetTestUtil.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QTest::keyClick(w, Qt::Key(key), mods);
    Q_UNUSED(text);
}

TEST(KalkulackaWindow, KeysBuildTheExpressionAndEqualsShowsTheResult)
{
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    // Button numbers don't match the digits they type: SpeedButton8 enters 2 and SpeedButton4
    // enters 4.
    for (const char *name : {"SpeedButton8", "SpeedButton13", "SpeedButton9", "SpeedButton12", "SpeedButton4"})
        k.Key(QString::fromLatin1(name))->click(); // 2+3.4
    EXPECT_EQ(k.edVstup->currentText(), QStringLiteral("2+3.4"));
    k.Key(QStringLiteral("SpeedButton15"))->click();
    // The input takes a decimal point, while the display uses a comma and pads to two places, so
    // 2+3.4 reads 5,40.
    EXPECT_EQ(k.edtResult->Caption(), QStringLiteral("5,40"));
    // Evaluating also puts the expression at the top of the drop-down history.
    EXPECT_EQ(k.edVstup->itemText(0), QStringLiteral("2+3.4"));
    k.Key(QStringLiteral("sbFormat"))->click(); // F → N
    EXPECT_EQ(k.sbFormat->text(), QStringLiteral("N"));
    k.Key(QStringLiteral("SpeedButton19"))->click();
    EXPECT_TRUE(k.edVstup->currentText().isEmpty());
}

// Lit dots in the display's cell at Index.
int litDots(T_Kalkulacka &k, int index)
{
    TLCDLabel *l = k.edtResult;
    const QImage img = l->grab().toImage();
    const int ps = 2;
    // The distance between neighbouring characters: five dots of ps pixels, the four gaps between
    // them, then the character gap. ps has to equal the dot size the label draws with, or the
    // samples drift further off with each index.
    const int cell = 5 * ps + 4 * l->PixelSpacing() + l->CharSpacing();
    const int x0 = l->BorderSpace() + 1 + index * cell;
    const int y0 = l->BorderSpace() + 1;
    int lit = 0;
    // Each of the 5 by 7 dots is sampled at its top-left pixel only, and counts when the colour
    // equals PixelOn exactly.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (img.pixelColor(x0 + c * (ps + l->PixelSpacing()), y0 + r * (ps + l->PixelSpacing())) == l->PixelOn())
                ++lit;
    return lit;
}

TEST(KalkulackaWindow, TheCurrencyFormatShowsItsUnitWhole)
{
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    // Two clicks reach C only from F, so the starting format is asserted first.
    ASSERT_EQ(k.sbFormat->text(), QStringLiteral("F"));
    k.Key(QStringLiteral("sbFormat"))->click();
    k.Key(QStringLiteral("sbFormat"))->click();
    ASSERT_EQ(k.sbFormat->text(), QStringLiteral("C"));
    k.Key(QStringLiteral("SpeedButton8"))->click();
    k.Key(QStringLiteral("SpeedButton15"))->click();
    ASSERT_EQ(k.edtResult->Caption(), QStringLiteral("2,00 Kč"));
    // In "2,00 Kč" index 4 is the space. A dark cell here also shows that the computed cell
    // offsets line up with the display.
    EXPECT_EQ(litDots(k, 4), 0);
    EXPECT_GT(litDots(k, 5), 0); // K
    EXPECT_GT(litDots(k, 6), 0); // č
}

TEST(KalkulackaWindow, SyntaxErrorPutsTheCaretAtTheErrorAndDisablesInsert)
{
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    // The insert key starts out disabled in a fresh window, so Vlozit is set to make its state
    // depend on the evaluation.
    k.Vlozit = true;
    k.edVstup->setEditText(QStringLiteral("2+*3"));
    k.Evaluate();
    EXPECT_EQ(k.edtResult->Caption(), QStringLiteral("#Error"));
    // Position 2 lies just before the "*", the first character that can't follow "2+".
    EXPECT_EQ(k.edVstup->lineEdit()->cursorPosition(), 2);
    EXPECT_FALSE(k.edVstup->lineEdit()->hasSelectedText());
    EXPECT_FALSE(k.sbVlozit->isEnabled());
    k.edVstup->setEditText(QStringLiteral("2+3"));
    k.Evaluate();
    EXPECT_TRUE(k.sbVlozit->isEnabled());
}

TEST(KalkulackaWindow, SecondFunctionSwitchesCaptionsAndAnInsertionEndsIt)
{
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    const char *keys[] = {"sbSin", "sbCos", "sbTan", "sbMocnina2", "sbRad", "sbPi", "sbMocnina"};
    QStringList normal, second;
    for (const char *n : keys)
        normal << k.Key(QString::fromLatin1(n))->text();
    k.SetSecondFunction(true);
    for (const char *n : keys)
        second << k.Key(QString::fromLatin1(n))->text();
    EXPECT_EQ(second, (QStringList{"asin", "acos", "atan", "sqrt", "gr", "e", "~"}));
    // A single insertion uses the second function and drops back to the normal captions.
    k.Key(QStringLiteral("sbSin"))->click();
    EXPECT_EQ(k.edVstup->currentText(), QStringLiteral("asin("));
    QStringList after;
    for (const char *n : keys)
        after << k.Key(QString::fromLatin1(n))->text();
    EXPECT_EQ(after, normal);
    EXPECT_EQ(normal, (QStringList{"sin", "cos", "tan", "sqr", "rd", "pi", "^"}));
}

TEST(KalkulackaWindow, SettingsAndHistorySurviveTheWindow)
{
    ShellSettings s;
    {
        T_Kalkulacka k(s.ini);
        k.SetAngleUnit(3);
        k.edDigits->setValue(4);
        k.edVstup->setEditText(QStringLiteral("12,5"));
        k.Evaluate();
        // With angle unit 3 the result is split into degrees, minutes and seconds: 0,5 × 60 gives
        // 30 minutes and 0 seconds.
        EXPECT_EQ(k.edtResult->Caption(), QStringLiteral("12 30'0\""));
    }
    // The first window is already destroyed by the end of the block above, so these values can
    // only come from the shared settings.
    T_Kalkulacka again(s.ini);
    EXPECT_EQ(again.rgStupen->currentIndex(), 3);
    EXPECT_EQ(again.edDigits->value(), 4);
    EXPECT_EQ(again.edVstup->itemText(0), QStringLiteral("12,5"));
    EXPECT_TRUE(again.edVstup->currentText().isEmpty());
}

TEST(KalkulackaWindow, TheKeyboardEvaluatesWithEnterAndEqualsAndTheDegreeKeyIsRead)
{
    // Keys go where the keyboard sends them: to the focused input box.
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    showActive(&k);
    QWidget *focused = QApplication::focusWidget();
    // Focus may be reported on the combo box or on its inner line edit; either accepts the typing
    // below.
    ASSERT_TRUE(focused == k.edVstup || focused == k.edVstup->lineEdit());
    struct Case { const char *typed; int key; const char *shown; };
    const Case cases[] = {
        {"2+3", Qt::Key_Return, "5,00"},
        {"7*6", Qt::Key_Enter, "42,00"},
        {"10/4", 0, "2,50"},     // "=" typed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        k.edVstup->setEditText(QString());
        typeText(focused, QString::fromLatin1(c.typed));
        if (c.key)
            QTest::keyClick(focused, Qt::Key(c.key));
        else
            typeText(focused, QStringLiteral("="));
        EXPECT_EQ(k.edtResult->Caption(), QString::fromLatin1(c.shown));
        // The "=" must trigger the evaluation without staying in the expression.
        EXPECT_FALSE(k.edVstup->currentText().contains(u'='));
    }
    // 12°30' in degrees is twelve and a half.
    k.SetAngleUnit(2);
    k.edVstup->setEditText(QString());
    typeText(focused, QStringLiteral("12"));
    k.Key(QStringLiteral("SpeedButton31"))->click();
    typeText(focused, QStringLiteral("30'"));
    EXPECT_EQ(k.edVstup->currentText(), QStringLiteral("12°30'"));
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_EQ(k.edtResult->Caption(), QStringLiteral("12,50"));
    // Outside edit mode Return evaluates and leaves the window open.
    EXPECT_TRUE(k.isVisible());
}

TEST(KalkulackaWindow, EditModeReturnsOnCtrlEnterAndAbortsOnEscape)
{
    ShellSettings s;
    // The handler is queued before the call, because the call doesn't return until the dialog is
    // closed.
    whenModal([](QDialog *d) {
        auto *edit = d->findChild<QComboBox *>(QStringLiteral("edVstup"))->lineEdit();
        edit->setText(QStringLiteral("v*2"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    });
    // The expression can refer to the passed value as v, so v*2 with 2.5 returns 5.
    EXPECT_DOUBLE_EQ(double(UpravHodnotuKalkulackou(s.ini, 2.5)), 5.0);

    whenModal([](QDialog *d) {
        QTest::keyClick(d->findChild<QComboBox *>(QStringLiteral("edVstup"))->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_THROW(UpravHodnotuKalkulackou(s.ini, 2.5), EAbort);
    // Not a number: the window is not shown at all.
    EXPECT_THROW(UpravHodnotuKalkulackou(s.ini, std::numeric_limits<double>::infinity()), EAbort);
}

TEST(KalkulackaWindow, InsertKeyOnlyInEditMode)
{
    ShellSettings s;
    T_Kalkulacka k(s.ini);
    // A child of a hidden window reports itself invisible, so without show() the visibility check
    // would pass regardless.
    k.show();
    EXPECT_FALSE(k.sbVlozit->isVisible());
    EXPECT_FALSE(k.sbVlozit->isEnabled());
    press(k.edVstup->lineEdit(), Qt::Key_Escape);
}

} // namespace
