#pragma once

#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

enum TEditTypes { etString, etInteger, etFloat };
enum TEditAlign { etAlignRight, etAlignLeft, etAlignCenter, etAlignNone, etAlignValue };
enum TCheckType {
    ctNone, ctMinMax, ctMin, ctMax, ctMinEqMaxEq, ctMinEq, ctMaxEq, ctMinEqMax, ctMinMaxEq
};

// Called by the range check. Ok tells whether the built-in test passed; the
// handler may set ShowMSG with Msg (and MinMax, the limit the text falls back
// to) to fail it, or clear ShowMSG to keep a failure quiet.
using TOnCheck = std::function<void(QObject *sender, bool ok, QString &msg, bool &showMsg,
                                    double &minMax)>;

// Conversion letter of the default float format; the calculation windows
// switch it to "n" (grouped thousands) when they are created.
extern QChar gEditFormatLetter;

// The empty value of an integer edit.
constexpr int kEmptyInteger = 2147483647;

// Enter in a typed input of a dialog clicks the dialog's default button when
// the dialog shows one, as Enter in any other input of a dialog does. A
// window in which Enter walks from input to input (a host of input panels, a
// grid of settings) says so here; there Enter moves on.
void SetEnterWalksInputs(QWidget *window, bool walks = true);
bool EnterWalksInputs(const QWidget *window);

// The single-line input of every form: plain text, integer or decimal number
// with key filtering, range checks reported in a red hint under the control,
// optional up-down and glyph buttons. An empty numeric edit means "no value":
// it reads as kEmptyInteger or plus infinity, and those values write back as
// an empty text.
class TEditN : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEditN(QWidget *parent = nullptr);
    ~TEditN() override;

    TEditTypes EditType() const { return m_editType; }
    void SetEditType(TEditTypes type);

    TCheckType CheckType() const { return m_checkType; }
    void SetCheckType(TCheckType type);
    double CheckMinimum() const { return m_checkMinimum; }
    void SetCheckMinimum(double value);
    double CheckMaximum() const { return m_checkMaximum; }
    void SetCheckMaximum(double value);
    bool CheckInLine() const { return m_checkInLine; }
    void SetCheckInLine(bool on) { m_checkInLine = on; }

    QString NumFormat() const { return m_numFormat; }
    void SetNumFormat(const QString &format);
    int EditPrecision() const { return m_editPrecision; }
    void SetEditPrecision(int digits) { m_editPrecision = digits; }
    double Increment() const { return m_increment; }
    void SetIncrement(double step) { m_increment = step; }

    bool UpDown() const { return m_upDown; }
    void SetUpDown(bool on);
    bool Button() const { return m_button; }
    void SetButton(bool on);
    QIcon Glyph() const { return m_glyph; }
    void SetGlyph(const QIcon &glyph);
    QString BtnHint() const { return m_btnHint; }
    void SetBtnHint(const QString &hint);

    // Invalid colours leave the palette's own.
    QColor ColorOnFocus() const { return m_colorOnFocus; }
    void SetColorOnFocus(const QColor &c) { m_colorOnFocus = c; updateColor(); }
    QColor ColorOnNotFocus() const { return m_colorOnNotFocus; }
    void SetColorOnNotFocus(const QColor &c) { m_colorOnNotFocus = c; updateColor(); }
    QColor ColorOnRO() const { return m_colorOnRO; }
    void SetColorOnRO(const QColor &c) { m_colorOnRO = c; updateColor(); }

    QChar EditKeyByTab() const { return m_editKeyByTab; }
    void SetEditKeyByTab(QChar key) { m_editKeyByTab = key; }
    bool CheckPressEnter() const { return m_checkPressEnter; }
    void SetCheckPressEnter(bool on) { m_checkPressEnter = on; }
    bool ChangeCtrl() const { return m_changeCtrl; }
    void SetChangeCtrl(bool on) { m_changeCtrl = on; }
    TEditAlign EditAlign() const { return m_editAlign; }
    void SetEditAlign(TEditAlign align) { m_editAlign = align; }
    int EditLengthAlign() const { return m_editLengthAlign; }
    void SetEditLengthAlign(int length) { m_editLengthAlign = length; }
    bool FirstCharUpper() const { return m_firstCharUpper; }
    void SetFirstCharUpper(bool on) { m_firstCharUpper = on; }
    int WidthOnFocus() const { return m_widthOnFocus; }
    void SetWidthOnFocus(int width) { m_widthOnFocus = width; }

    // The whole hint, "short|long"; the tool tip shows both parts.
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);

    TOnCheck OnCheck;

    int GetInteger() const;
    void SetInteger(int value);
    double GetFloat() const;
    void SetFloat(double value);
    int ValueInteger() const { return GetInteger(); }
    double ValueFloat() const { return GetFloat(); }

    // The user has typed since the control was last left.
    bool PressKey() const { return m_pressKey; }

    // The range check as run when the control is left.
    bool CheckRange();
    void ShowError(const QString &error);
    void HideError();
    // The text of the error hint while it is shown, else empty.
    QString ErrorText() const;
    QWidget *ErrorWindow() const;

    bool IsValue() const { return !text().isEmpty(); }
    void SetReadOnly(bool on);

    // The text a value is shown as.
    QString FormatInteger(int value) const;
    QString FormatFloat(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After a change of a text edit; for numeric edits when the text became
    // empty or, with CheckInLine, after the check while typing.
    void changed();
    void entered();
    // On leaving, when the value passed the check.
    void exited();
    void btnClick();
    void pressEnter();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The default button Enter clicks, or none: Enter then moves on.
    QPushButton *defaultButton() const;
    bool checkValue(bool typing);
    bool fail(const QString &message, double limit, bool limitTest, double value);
    void onTextChanged(const QString &text);
    void onTextEdited(const QString &text);
    void step(int direction);
    void doEnter();
    bool doExit();
    void leave();
    void updateColor();
    void updateHint();
    void updateButtons();
    QString limitText(double limit) const;

    TEditTypes m_editType = etString;
    TCheckType m_checkType = ctNone;
    double m_checkMinimum = 0;
    double m_checkMaximum = 0;
    bool m_checkInLine = false;
    QString m_numFormat;
    int m_editPrecision = 0;
    double m_increment = 1.0;
    bool m_upDown = false;
    bool m_button = false;
    QIcon m_glyph;
    QString m_btnHint;
    // The mouse came onto the field and has not moved on it yet.
    bool m_tipDue = false;
    QColor m_colorOnFocus;
    QColor m_colorOnNotFocus;
    QColor m_colorOnRO;
    QChar m_editKeyByTab = u'\t';
    bool m_checkPressEnter = false;
    bool m_changeCtrl = false;
    TEditAlign m_editAlign = etAlignNone;
    int m_editLengthAlign = 0;
    bool m_firstCharUpper = false;
    int m_widthOnFocus = 0;
    QString m_hint;

    bool m_pressKey = false;
    bool m_filtering = false;
    bool m_entered = false;
    // Set while a popup or another window holds the focus this control had.
    QMetaObject::Connection m_awayWatch;
    QString m_enterText;
    int m_widthBeforeFocus = -1;

    QPointer<QLabel> m_errorHint;
    QPointer<QTimer> m_errorTimer;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QToolButton *m_glyphButton = nullptr;
};
