/*
 * Runs a one-line input from the moment it gets the focus until its value is accepted. Entering
 * stores the text that Escape brings back, typing is filtered to what the edit type may hold, and
 * leaving aligns the text, checks the value, emits exited() and then writes a float in its display
 * format. The value lives only in the text: the getters parse it on request and the setters format
 * it back. The check works only while m_pressKey is set by a key, an edit or a step, so a value
 * put in by the program passes unasked. A refused value shows a timed hint, may be replaced by the
 * limit, and draws the focus back.
 */
#include "EditNew.h"

#include "Errors.h"
#include "Format.h"
#include "Numbers.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <utility>

// Read anew at each formatting, so a switch shows in a field only when its value is next written.
// It counts only without a NumFormat and with a non-zero precision: precision 2 and 'g' build
// "%0.2g".
QChar gEditFormatLetter = u'g';

namespace {

// Also the sign that the form set no limit of its own: the limits of 11 and 16 characters are put
// in only while maxLength() still has this value.
constexpr int kNoMaxLength = 32767;   // QLineEdit's own "no limit"
constexpr int kErrorHintMs = 5000;
constexpr int kUpDownWidth = 15;

// Stands for "no value" in a float edit, as kEmptyInteger does in an integer one.
const double kInfinity = std::numeric_limits<double>::infinity();

// The picture of the glyph button when the form gives none: a small target.
QIcon defaultGlyph()
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is cleared before the painter draws on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 0, 0), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    p.setBrush(QColor(160, 0, 0));
    p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
    return QIcon(pm);
}

// Grouping blanks of formatted numbers (a plain blank, the no-break space and
// the narrow no-break space); they carry no value.
QString withoutGroupBlanks(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != QChar(0x00A0) && c != QChar(0x202F))
            r += c;
    return r;
}

// Returns false for a text that is empty or only blanks, so callers can tell "no value" from zero.
// Group blanks go first: "1 234" is read as 1234.
bool readFloat(const QString &text, double &value)
{
    const QString t = withoutGroupBlanks(text.trimmed());
    if (t.isEmpty())
        return false;
    return TryStrToFloat(NormalizeNumberText(t), value);
}

bool isUserSpecialKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TEditN::TEditN(QWidget *parent)
    : QLineEdit(parent)
{
    // The defaults are taken before updateColor() below writes a new Base colour into the palette;
    // read afterwards, the focus colour would be the unfocused one.
    const QPalette pal = palette();
    m_colorOnFocus = pal.color(QPalette::Base);
    m_colorOnNotFocus = pal.color(QPalette::Window);
    m_colorOnRO = pal.color(QPalette::Window);
    connect(this, &QLineEdit::textChanged, this, &TEditN::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &TEditN::onTextEdited);
    // The status bar learns of the mouse moving over the field (its hint).
    setMouseTracking(true);
    updateColor();
}

bool TEditN::event(QEvent *event)
{
    // The status bar gives the field's hint (mostly its range) once the
    // mouse is moved onto the field. A window closed over the field leaves
    // the mouse standing on it without a move: the range said then reads
    // as a complaint about a value nobody typed.
    switch (event->type()) {
    // QWidget's own handling of Enter would send the status tip at once. Calling enterEvent() here
    // and returning keeps the rest of the hover handling and leaves the tip to the first move.
    case QEvent::Enter:
        m_tipDue = true;
        enterEvent(static_cast<QEnterEvent *>(event));
        return true;
    case QEvent::Leave:
        m_tipDue = false;
        break;
    case QEvent::MouseMove:
        // The exchange clears the flag, so one stay of the mouse sends the tip once, at its first
        // move.
        if (std::exchange(m_tipDue, false) && !statusTip().isEmpty()) {
            QStatusTipEvent tip(statusTip());
            QCoreApplication::sendEvent(this, &tip);
        }
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

TEditN::~TEditN()
{
    // The hint is a window of its own on the screen, so it is taken down before the field goes.
    HideError();
}

// --- Properties -----------------------------------------------------------

void TEditN::SetEditType(TEditTypes type)
{
    // A focused field keeps its old type; the call has no effect then and has to be made before
    // entering or after leaving.
    if (hasFocus())
        return;
    // The value is read in the old type and shown in the new one.
    const int asInteger = GetInteger();
    // Both readings are needed because a decimal text is no integer text: 3.7 going to etInteger
    // comes from here and is cut to 3. Without a value the reading is infinite and the new text
    // ends up empty.
    const double asFloat = GetFloat();
    const TEditTypes old = m_editType;
    m_editType = type;
    if (type == etInteger)
        setText(FormatInteger(old == etFloat && std::isfinite(asFloat) ? int(asFloat) : asInteger));
    else if (type == etFloat)
        setText(FormatFloat(old == etInteger && asInteger != kEmptyInteger ? double(asInteger)
                                                                           : asFloat));
    updateButtons();
    updateHint();
}

void TEditN::SetCheckType(TCheckType type)
{
    // The limits and the check type can be set in any order, as each setter builds the hint again
    // from all three.
    m_checkType = type;
    updateHint();
}

void TEditN::SetCheckMinimum(double value)
{
    m_checkMinimum = value;
    updateHint();
}

void TEditN::SetCheckMaximum(double value)
{
    m_checkMaximum = value;
    updateHint();
}

void TEditN::SetNumFormat(const QString &format)
{
    // The value is parsed back from the text shown now and written in the new format. Empty or
    // unreadable numbers and text edits stay untouched.
    m_numFormat = format;
    if (m_editType == etInteger && GetInteger() != kEmptyInteger)
        setText(FormatInteger(GetInteger()));
    else if (m_editType == etFloat && std::isfinite(GetFloat()))
        setText(FormatFloat(GetFloat()));
}

void TEditN::SetUpDown(bool on)
{
    m_upDown = on;
    updateButtons();
}

void TEditN::SetButton(bool on)
{
    m_button = on;
    updateButtons();
}

void TEditN::SetGlyph(const QIcon &glyph)
{
    m_glyph = glyph;
    if (m_glyphButton)
        m_glyphButton->setIcon(m_glyph.isNull() ? defaultGlyph() : m_glyph);
}

void TEditN::SetBtnHint(const QString &hint)
{
    m_btnHint = hint;
    if (m_glyphButton)
        m_glyphButton->setToolTip(hint);
}

void TEditN::SetHint(const QString &hint)
{
    m_hint = hint;
    // "Weight|In kilograms" gives a tool tip of two lines and the status tip "In kilograms".
    // Without a bar the short part serves for both.
    const QString shortHint = hint.section(u'|', 0, 0);
    const QString longHint = hint.contains(u'|') ? hint.section(u'|', 1) : QString();
    if (shortHint.isEmpty())
        setToolTip(longHint);
    else if (longHint.isEmpty())
        setToolTip(shortHint);
    else
        setToolTip(shortHint + u'\n' + longHint);
    setStatusTip(longHint.isEmpty() ? shortHint : longHint);
}

void TEditN::SetReadOnly(bool on)
{
    QLineEdit::setReadOnly(on);
    // Unfocused editable fields share the read-only colour, so only a field
    // without its frame tells the eye that a value is shown, not asked for.
    setFrame(!on);
    updateColor();
}

QString TEditN::limitText(double limit) const
{
    // An integer edit shows its limit cut towards zero, 2.9 as "2". A text edit has no numeric
    // limit to show.
    switch (m_editType) {
    case etInteger:
        return QString::number(qint64(std::trunc(limit)));
    case etFloat:
        return FloatToStr(limit);
    case etString:
        break;
    }
    return QString();
}

void TEditN::updateHint()
{
    // Only the short part of the hint survives; the long part is replaced by the range, or dropped
    // with ctNone. SetHint() does not come through here, so a form gives its hint first and the
    // check type and limits after it.
    const QString base = m_hint.section(u'|', 0, 0);
    const QString lo = limitText(m_checkMinimum);
    const QString hi = limitText(m_checkMaximum);
    QString hint;
    switch (m_checkType) {
    case ctNone:
        hint = base;
        break;
    case ctMinMax:
        hint = Format(QStringLiteral("%s|Hodnota musí být větší než %s a menší než %s"), {base, lo, hi});
        break;
    case ctMin:
        hint = Format(QStringLiteral("%s|Hodnota musí být větší než %s"), {base, lo});
        break;
    case ctMax:
        hint = Format(QStringLiteral("%s|Hodnota musí být menší než %s"), {base, hi});
        break;
    case ctMinEq:
        hint = Format(QStringLiteral("%s|Hodnota musí být větší nebo rovna %s"), {base, lo});
        break;
    case ctMaxEq:
        hint = Format(QStringLiteral("%s|Hodnota musí být menší nebo rovna %s"), {base, hi});
        break;
    // The three share one wording. Which end is excluded is told only by the messages of
    // checkValue().
    case ctMinEqMaxEq:
    case ctMinEqMax:
    case ctMinMaxEq:
        hint = Format(QStringLiteral("%s|Hodnota musí být v rozsahu %s až %s"), {base, lo, hi});
        break;
    }
    SetHint(hint);
}

// --- Values ---------------------------------------------------------------

int TEditN::GetInteger() const
{
    int v = 0;
    // A blank at the end makes the text no integer even if the parser takes it. The number
    // 2147483647 itself reads as "no value".
    if (TryStrToInt(text(), v) && !text().endsWith(u' '))
        return v;
    return kEmptyInteger;
}

void TEditN::SetInteger(int value)
{
    const QString s = FormatInteger(value);
    // setText() moves the cursor and drops the selection and the undo history, so an unchanged
    // text is left alone.
    if (s != text())
        setText(s);
}

double TEditN::GetFloat() const
{
    double v = 0;
    return readFloat(text(), v) ? v : kInfinity;
}

void TEditN::SetFloat(double value)
{
    // Writing back the same number while the user is in the field keeps the text as typed, for
    // example "1,5" where the format would give "1,50". Two infinities compare equal, so a
    // half-typed "-" also stays when "no value" is written.
    if (hasFocus() && value == GetFloat())
        return;
    const QString s = FormatFloat(value);
    if (s != text())
        setText(s);
}

QString TEditN::FormatInteger(int value) const
{
    if (value == kEmptyInteger)
        return QString();
    // The form's own format wins over the precision. If Format() throws on it, the value falls
    // through to the default forms below.
    if (!m_numFormat.isEmpty()) {
        try {
            return Format(m_numFormat, {qint64(value)});
        } catch (const EConvertError &) {
        }
    }
    if (m_editPrecision == 0)
        return QString::number(value);
    return Format(QStringLiteral("%0.") + QString::number(m_editPrecision) + u'd', {value});
}

QString TEditN::FormatFloat(double value) const
{
    // Only plus infinity is "no value"; any other value goes on to be formatted.
    if (value == kInfinity)
        return QString();
    if (!m_numFormat.isEmpty()) {
        try {
            return Format(m_numFormat, {value});
        } catch (const EConvertError &) {
        }
    }
    if (m_editPrecision == 0)
        return FloatToStr(value);
    return Format(QStringLiteral("%0.") + QString::number(m_editPrecision) + gEditFormatLetter,
                  {value});
}

// --- Range check ----------------------------------------------------------

bool TEditN::CheckRange()
{
    // The strict form of the check: zero is held against the limits too.
    return checkValue(false);
}

bool TEditN::checkValue(bool typing)
{
    // Nothing was typed or stepped since the last accepted leaving, so there is nothing to
    // complain about, and OnCheck is not asked either.
    if (!m_pressKey)
        return true;
    double v = 0;
    if (m_editType != etString) {
        const QString t = text().trimmed();
        // A lone minus is the start of a number: it fails without a hint, which does not disturb
        // typing but still stops the user from leaving.
        if (t == QLatin1String("-"))
            return false;
        if (t.isEmpty()) {
            // With any range set, an empty number is a failure. With ctNone it passes at once,
            // without a call of OnCheck.
            if (m_checkType != ctNone)
                return fail(QStringLiteral("Hodnota musí být zadaná!"), 0, false, v);
            HideError();
            return true;
        }
        bool isNumber = false;
        if (m_editType == etInteger) {
            const int i = GetInteger();
            isNumber = i != kEmptyInteger;
            v = i;
        } else {
            isNumber = readFloat(t, v);
        }
        if (!isNumber)
            return fail(QStringLiteral("Chybně zadané číslo!"), 0, false, v);

        // While typing, zero may be the start of "0,5". With a minimum of 0.1 the first "0" would
        // otherwise be replaced by the limit before the rest could be typed.
        if (!(typing && v == 0)) {
            const double hi = m_checkMaximum;
            const double lo = m_checkMinimum;
            const TCheckType c = m_checkType;
            // The first two tests serve limits that are excluded, the next two limits that are
            // allowed. With ctMinEqMax from 0 to 10, 10 is refused here, 0 passes all four and -1
            // is caught by the last.
            if (v >= hi && (c == ctMinMax || c == ctMax || c == ctMinEqMax))
                return fail(QStringLiteral("Hodnota nesmí být ")
                                + (v == hi ? QStringLiteral("rovna") : QStringLiteral("větší"))
                                + u' ' + limitText(hi),
                            hi, true, v);
            if (v <= lo && (c == ctMinMax || c == ctMin || c == ctMinMaxEq))
                return fail(QStringLiteral("Hodnota nesmí být ")
                                + (v == lo ? QStringLiteral("rovna") : QStringLiteral("menší"))
                                + u' ' + limitText(lo),
                            lo, true, v);
            if (v > hi && (c == ctMinEqMaxEq || c == ctMaxEq || c == ctMinMaxEq))
                return fail(Format(QStringLiteral("Hodnota nesmí být větší než %s"), {limitText(hi)}),
                            hi, true, v);
            if (v < lo && (c == ctMinEqMaxEq || c == ctMinEq || c == ctMinEqMax))
                return fail(Format(QStringLiteral("Hodnota nesmí být menší než %s"), {limitText(lo)}),
                            lo, true, v);
        }
    }
    // Reached only after the built-in tests passed. A handler that sets ShowMSG here is called a
    // second time by fail(), with ok false, and so must bear both calls.
    if (OnCheck) {
        QString msg;
        bool showMsg = false;
        // Starts as the value itself, so a handler that names no other limit leaves the text as it
        // is.
        double minMax = v;
        OnCheck(this, true, msg, showMsg, minMax);
        if (showMsg)
            return fail(msg, minMax, true, v);
    }
    HideError();
    return true;
}

// Returns false in all cases so that callers can return its result directly. The handler may
// change the message, silence it or choose another fallback, but cannot turn the failure into a
// pass.
bool TEditN::fail(const QString &message, double limit, bool limitTest, double value)
{
    QString msg = message;
    bool showMsg = true;
    double minMax = limit;
    if (OnCheck)
        OnCheck(this, false, msg, showMsg, minMax);
    if (showMsg)
        ShowError(msg);
    // A text edit never turns into a number.
    if (limitTest && m_editType != etString && minMax != value) {
        // With ctMaxEq and a maximum of 100, a typed 150 becomes "100" and the check still reports
        // failure, so the user sees the change before going on. setText() does not emit
        // textEdited, so this does not run the typing filter again.
        const QString s = FloatToStr(minMax);
        if (s != text())
            setText(s);
        setCursorPosition(int(text().size()));
    }
    return false;
}

// --- Error hint -----------------------------------------------------------

void TEditN::ShowError(const QString &error)
{
    // The label and its timer are made together and dropped together by HideError(), so testing
    // one is enough.
    if (!m_errorHint) {
        m_errorHint = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        // Showing the hint must not take the activation, or the field would get a focus-out while
        // its own check is running.
        m_errorHint->setAttribute(Qt::WA_ShowWithoutActivating);
        m_errorHint->setObjectName(QStringLiteral("ErrorHint"));
        m_errorHint->setAutoFillBackground(true);
        QPalette pal = m_errorHint->palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
        pal.setColor(QPalette::ToolTipBase, QColor(255, 0, 0));
        pal.setColor(QPalette::WindowText, Qt::black);
        m_errorHint->setPalette(pal);
        QFont f = m_errorHint->font();
        f.setBold(true);
        m_errorHint->setFont(f);
        m_errorHint->setMargin(3);
        m_errorHint->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_errorTimer = new QTimer(this);
        m_errorTimer->setSingleShot(true);
        connect(m_errorTimer, &QTimer::timeout, this, &TEditN::HideError);
    }
    m_errorHint->setText(error);
    m_errorHint->adjustSize();
    // A tool tip window is placed in screen coordinates, hence the mapping; it goes right under
    // the field's left bottom corner.
    m_errorHint->move(mapToGlobal(QPoint(0, height())));
    m_errorHint->show();
    // Starting a running timer begins the five seconds again, so a repeated error stays up its
    // full time.
    m_errorTimer->start(kErrorHintMs);
}

// May be called with no hint shown.
void TEditN::HideError()
{
    if (m_errorTimer) {
        m_errorTimer->stop();
        // This can run from the timer's own timeout signal, so the timer must outlive the call.
        // The pointers are cleared below at once, and the next ShowError() builds a new pair
        // without meeting the old one.
        m_errorTimer->deleteLater();
    }
    if (m_errorHint) {
        m_errorHint->hide();
        m_errorHint->deleteLater();
    }
    m_errorTimer = nullptr;
    m_errorHint = nullptr;
}

QString TEditN::ErrorText() const
{
    return m_errorHint && m_errorHint->isVisible() ? m_errorHint->text() : QString();
}

void SetEnterWalksInputs(QWidget *window, bool walks)
{
    window->setProperty("velodanEnterWalksInputs", walks);
}

bool EnterWalksInputs(const QWidget *window)
{
    // A window that never had the property set gives an invalid variant, which reads as false, as
    // does a null window.
    return window && window->property("velodanEnterWalksInputs").toBool();
}

QPushButton *TEditN::defaultButton() const
{
    auto *dialog = qobject_cast<QDialog *>(window());
    if (!dialog || EnterWalksInputs(dialog))
        return nullptr;
    // The whole tree of the dialog is searched. A disabled default button is returned as well; the
    // caller tests that before clicking.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->isDefault() && b->isVisible())
            return b;
    return nullptr;
}

QWidget *TEditN::ErrorWindow() const
{
    return m_errorHint;
}

// --- Keys and text changes ------------------------------------------------

void TEditN::keyPressEvent(QKeyEvent *event)
{
    HideError();
    // Set for any key that arrives here, the arrows included, so moving within a field is enough
    // to have its value checked on leaving.
    m_pressKey = true;
    const int key = event->key();
    const QString typed = event->text();
    // Shortcuts such as Ctrl+C are kept out, so the filters below do not swallow them.
    const bool plainChar = typed.size() == 1 && typed[0].isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (m_changeCtrl) {
            focusNextPrevChild(key == Qt::Key_Down);
        } else if (isReadOnly()) {
            QApplication::beep();
        } else if (m_editType != etString) {
            step(key == Qt::Key_Up ? 1 : -1);
        } else {
            QLineEdit::keyPressEvent(event);
        }
        return;
    }
    if (isUserSpecialKey(key)) {
        // This goes before the default button and moves no focus; the value is not checked here.
        if (m_checkPressEnter) {
            emit pressEnter();
            return;
        }
        if (QPointer<QPushButton> ok = defaultButton()) {
            // The value is checked and handed over first, as when a click
            // on the button takes the focus: a refused value keeps the
            // dialog open, and the dialog reads what the field shows.
            if (!doExit())
                return;
            // doExit() ran the handlers of exited() and OnCheck, which may have disabled, hidden
            // or deleted the button. If so, Enter moves on to the next input.
            if (ok && ok->isEnabled() && ok->isVisible()) {
                ok->click();
                return;
            }
        }
        focusNextPrevChild(true);
        return;
    }
    // The tab character, the default, means that no such key is set.
    if (plainChar && m_editKeyByTab != u'\t' && typed[0] == m_editKeyByTab) {
        focusNextPrevChild(true);
        return;
    }
    if (key == Qt::Key_Escape) {
        // A second Escape, with nothing left to restore, is the dialog's.
        if (text() == m_enterText) {
            event->ignore();
            return;
        }
        setText(m_enterText);
        return;
    }
    if (isReadOnly()) {
        // The key is still passed on after the beep, so moving, selecting and copying work in a
        // read-only field.
        if (plainChar)
            QApplication::beep();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (plainChar && m_editType != etString) {
        const QChar c = typed[0];
        if (c >= u'0' && c <= u'9') {
            // accepted as it is
        } else if (c == u'-') {
            // One minus is taken in the whole text, so "1e-5" can be typed while a second minus is
            // dropped.
            if (text().contains(u'-'))
                return;
            // Eleven characters hold "-2147483648", the longest integer.
            if (m_editType == etInteger && maxLength() == kNoMaxLength)
                setMaxLength(11);
        } else if (m_editType == etFloat && (c == u'E' || c == u'e')) {
            // exponent
        } else if (m_editType == etFloat && (c == u'.' || c == u',')) {
            // Point and comma both become the program's decimal separator, and only the first is
            // taken. The key itself is not passed on, or its own character would be added too.
            if (!text().contains(u',') && !text().contains(u'.'))
                insert(QString(kDecimalSeparator));
            return;
        } else {
            return;
        }
    }
    // Covers only the first character typed into an empty field; a text begun in another way gets
    // its capital in doExit().
    if (plainChar && m_editType == etString && m_firstCharUpper && text().isEmpty()) {
        insert(typed.toUpper());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEditN::onTextChanged(const QString &text)
{
    // A number's width is part of the field's least size.
    if (m_editType != etString)
        updateGeometry();
    // onTextEdited() is replacing the text and sends changed() itself afterwards.
    if (m_filtering)
        return;
    // Text edits report program changes too. A number reports here only that it became empty; its
    // other values are reported by onTextEdited() and step(), with CheckInLine on.
    if (m_editType == etString || text.isEmpty())
        emit changed();
}

void TEditN::onTextEdited(const QString &edited)
{
    // Pasting with the mouse brings no key press, so the check is armed here as well.
    m_pressKey = true;
    if (m_editType == etString)
        return;
    // Pasted or typed text keeps only what a number of this type may hold.
    auto keep = [this](QChar c) {
        // Only characters are judged, not their order: "1-2" stays and is left to checkValue().
        // Group blanks fall out, so a pasted "1 234" becomes "1234".
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'
            || (m_editType == etFloat && (c == u',' || c == u'.' || c == u'E' || c == u'e'));
    };
    QString filtered;
    int pos = 0;
    for (qsizetype i = 0; i < edited.size(); ++i) {
        if (!keep(edited[i]))
            continue;
        filtered += edited[i];
        // Counts the kept characters left of the cursor. For "12a3" with the cursor after the "a",
        // two are kept before it, so in "123" the cursor lands after the "2".
        if (i < cursorPosition())
            ++pos;
    }
    if (filtered != edited) {
        m_filtering = true;
        setText(filtered);
        m_filtering = false;
        setCursorPosition(pos);
        if (filtered.isEmpty())
            emit changed();
    }
    if (m_checkInLine) {
        // The result is not used: while typing, a failure only shows the hint and perhaps puts in
        // the limit, and changed() follows either way.
        checkValue(true);
        // An empty text was already reported, by onTextChanged() or by the filter above.
        if (!text().isEmpty())
            emit changed();
    }
}

void TEditN::step(int direction)
{
    m_pressKey = true;
    if (m_editType == etInteger) {
        // The step is cut to a whole number first: 2.5 downwards gives -2, and 0.5 gives no step
        // at all. An empty field counts from zero.
        const int inc = int(std::trunc(m_increment)) * direction;
        const int v = GetInteger();
        SetInteger(v == kEmptyInteger ? inc : v + inc);
    } else {
        const double inc = m_increment * direction;
        const double v = GetFloat();
        const double next = std::isfinite(v) ? v + inc : inc;
        const QString s = FormatFloat(next);
        if (s != text())
            setText(s);
    }
    // setText() emits no textEdited, so the check and the signal that follow typing are repeated
    // here.
    if (m_checkInLine) {
        checkValue(true);
        if (!text().isEmpty())
            emit changed();
    }
}

// --- Focus ----------------------------------------------------------------

void TEditN::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus is back in the field, so there is no going elsewhere left to watch for.
    QObject::disconnect(m_awayWatch);
    // Coming back from a popup or another window is no new entering.
    if (!m_entered)
        doEnter();
    else
        updateColor();
}

void TEditN::doEnter()
{
    m_entered = true;
    // Done before the text is stored, because setMaxLength() cuts a longer text; Escape then
    // restores one that fits.
    if (m_editType == etFloat && maxLength() == kNoMaxLength)
        setMaxLength(16);
    m_enterText = text();
    if (m_widthOnFocus > 0) {
        // Kept until doExit() puts the width back; -1 means there is none to restore.
        m_widthBeforeFocus = width();
        resize(m_widthOnFocus, height());
    }
    emit entered();
    updateColor();
}

void TEditN::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        // A popup or another window took the focus for a while: this is no
        // leaving, the focus comes back here. Unless it comes back to another
        // control of this window (the focus moved on while the window was
        // away): then this control was left after all, and its value is
        // handed over now, or what was typed would show here while the
        // calculation and the other controls never saw it.
        if (m_entered && !m_awayWatch)
            m_awayWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
                // No focus at all or one in another window keeps the watch waiting; only another
                // control of this window ends it.
                if (!now || now == this || now->window() != window())
                    return;
                // Ended before leave(), whose handlers may move the focus and would otherwise come
                // back in here.
                QObject::disconnect(m_awayWatch);
                if (m_entered)
                    leave();
            });
        return;
    }
    QObject::disconnect(m_awayWatch);
    leave();
}

void TEditN::leave()
{
    HideError();
    updateColor();
    // Cleared before the check: if the value is refused, the returning focus counts as a new
    // entering, and the text shown then becomes the one Escape restores.
    m_entered = false;
    doExit();
}

// Runs on leaving and also on Enter with a default button, when the focus is still here. Returns
// false if the value was refused; exited() is then not sent. The text is aligned before the check,
// so an OnCheck handler reads it padded.
bool TEditN::doExit()
{
    if (m_widthBeforeFocus >= 0) {
        resize(m_widthBeforeFocus, height());
        m_widthBeforeFocus = -1;
    }
    if (m_editType == etString && !text().isEmpty()) {
        QString t = text();
        if (m_firstCharUpper)
            t[0] = t[0].toUpper();
        const int n = m_editLengthAlign;
        if (n > 0 && t.size() < n) {
            switch (m_editAlign) {
            case etAlignLeft: {
                qsizetype i = 0;
                while (i < t.size() && t[i] == u' ')
                    ++i;
                // Leading blanks are turned into trailing ones: "  ab" with length 5 becomes "ab"
                // and three blanks.
                t = t.mid(i).leftJustified(n, u' ');
                break;
            }
            case etAlignRight:
                t = t.rightJustified(n, u' ');
                break;
            case etAlignCenter: {
                const int missing = n - int(t.size());
                // Halves are rounded to the even number in the default rounding mode: 3 missing
                // blanks give 2 left and 1 right, 5 give 2 left and 3 right.
                const int left = int(std::nearbyint(missing / 2.0));
                t = QString(left, u' ') + t + QString(missing - left, u' ');
                break;
            }
            case etAlignNone:
            case etAlignValue:
                break;
            }
        } else if (n > 0 && m_editAlign == etAlignLeft) {
            // A text already long enough is still moved left: two blanks and "abc" with length 5
            // become "abc" and two blanks.
            qsizetype i = 0;
            while (i < t.size() && t[i] == u' ')
                ++i;
            t = t.mid(i).leftJustified(n, u' ');
        }
        if (t != text())
            setText(t);
    } else if (m_editType == etInteger && m_editAlign == etAlignValue && m_editLengthAlign > 0
               && !text().isEmpty()) {
        QString t = text().trimmed();
        const bool negative = t.startsWith(u'-');
        if (negative)
            t.remove(0, 1);
        // The sign takes one of the places. With length 5, "42" becomes "00042" and "-42" becomes
        // "-0042"; a longer number is not cut.
        const int digits = m_editLengthAlign - (negative ? 1 : 0);
        t = t.rightJustified(digits, u'0');
        if (negative)
            t.prepend(u'-');
        if (t != text())
            setText(t);
    }

    // On a failure m_pressKey stays set, so the next try to leave is checked again.
    if (!CheckRange()) {
        // The value must be mended before the user goes on.
        QTimer::singleShot(0, this, [this] {
            // Put off to the event loop because the focus is still on its way to the other control
            // during a focus-out.
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return false;
    }
    // Cleared before the signal, so PressKey() is already false in the handlers and a value they
    // set is not checked.
    m_pressKey = false;
    emit exited();
    // Formatted only after exited(): the handlers read the number as typed, while later reads get
    // the formatted text, which may hold fewer digits.
    if (m_editType == etFloat) {
        const QString s = FormatFloat(GetFloat());
        if (s != text())
            setText(s);
    }
    // True when Enter brought us here rather than a real leaving.
    if (hasFocus())
        selectAll();
    return true;
}

void TEditN::updateColor()
{
    // Read-only wins over focus, so such a field does not light up when entered.
    const QColor c = isReadOnly() ? m_colorOnRO : hasFocus() ? m_colorOnFocus : m_colorOnNotFocus;
    if (!c.isValid())
        return;
    QPalette pal = palette();
    if (pal.color(QPalette::Base) == c)
        return;
    pal.setColor(QPalette::Base, c);
    setPalette(pal);
}

// --- Buttons --------------------------------------------------------------

void TEditN::updateButtons()
{
    // Makes or deletes the buttons to match the settings, then places them, so it can be called at
    // any time. A text edit has no up-down buttons, but the wish is kept and they appear once the
    // type is numeric.
    const bool wantUpDown = m_upDown && m_editType != etString;
    if (wantUpDown && !m_upButton) {
        auto make = [this](Qt::ArrowType arrow, int direction) {
            auto *b = new QToolButton(this);
            b->setArrowType(arrow);
            // A button that took the focus would make the field leave and run its check at each
            // click.
            b->setFocusPolicy(Qt::NoFocus);
            // Holding the button down repeats the click, and with it the step.
            b->setAutoRepeat(true);
            b->setCursor(Qt::ArrowCursor);
            b->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("UpButton")
                                                  : QStringLiteral("DownButton"));
            connect(b, &QToolButton::clicked, this, [this, direction] {
                if (isReadOnly())
                    QApplication::beep();
                else
                    step(direction);
            });
            b->show();
            return b;
        };
        m_upButton = make(Qt::UpArrow, 1);
        m_downButton = make(Qt::DownArrow, -1);
    } else if (!wantUpDown && m_upButton) {
        delete m_upButton;
        delete m_downButton;
        m_upButton = m_downButton = nullptr;
    }
    if (m_button && !m_glyphButton) {
        m_glyphButton = new QToolButton(this);
        m_glyphButton->setObjectName(QStringLiteral("GlyphButton"));
        m_glyphButton->setFocusPolicy(Qt::NoFocus);
        m_glyphButton->setCursor(Qt::ArrowCursor);
        m_glyphButton->setIcon(m_glyph.isNull() ? defaultGlyph() : m_glyph);
        m_glyphButton->setToolTip(m_btnHint);
        connect(m_glyphButton, &QToolButton::clicked, this, [this] {
            // Taking the focus first makes the input left behind hand over its value before
            // btnClick() is handled.
            setFocus(Qt::OtherFocusReason);
            emit btnClick();
        });
        m_glyphButton->show();
    } else if (!m_button && m_glyphButton) {
        delete m_glyphButton;
        m_glyphButton = nullptr;
    }

    // The buttons sit inside the right edge, the glyph rightmost, and the
    // text area stops short of them.
    const int margin = 2;
    // A field of 100 by 24 gives h = 20: the glyph starts at x = 78, the up-down pair at 63, and
    // the text margin is 35 + 2 = 37. With an odd h the down button gets the extra pixel.
    const int h = qMax(8, height() - 2 * margin);
    int right = width() - margin;
    int reserved = 0;
    if (m_glyphButton) {
        right -= h;
        m_glyphButton->setGeometry(right, margin, h, h);
        reserved += h;
    }
    if (m_upButton) {
        right -= kUpDownWidth;
        m_upButton->setGeometry(right, margin, kUpDownWidth, h / 2);
        m_downButton->setGeometry(right, margin + h / 2, kUpDownWidth, h - h / 2);
        reserved += kUpDownWidth;
    }
    setTextMargins(0, 0, reserved ? reserved + margin : 0, 0);
}

void TEditN::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The buttons are in no layout, so they have to be placed again for the new size.
    updateButtons();
}

QSize TEditN::sizeHint() const
{
    return QLineEdit::sizeHint();
}

QSize TEditN::minimumSizeHint() const
{
    // Tall enough for its font with a little air, whatever the style says.
    QSize s = QLineEdit::minimumSizeHint();
    const QFontMetrics fm(font());
    // With a font height of 16 and a frame width of 1 this is 16 + 4 + 4 + 2 = 26.
    const int minHeight = fm.height() + fm.height() / 4 + 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
    s.setHeight(qMax(s.height(), minHeight));
    // A layout short of room squeezed a number until the field scrolled to
    // its end: "0,00" showed as ",00". A number is never narrower than its
    // value with the field's frame, padding and buttons.
    if (m_editType != etString && !text().isEmpty()) {
        // These margins already hold the room updateButtons() kept for the buttons.
        const QMargins m = textMargins();
        const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // QLineEdit's own horizontal margin and its cursor's width each side.
        constexpr int kLineEditPadding = 2 * 2 + 2;
        // A text 40 pixels wide with a right margin of 37, a frame of 2 and the padding of 6 needs
        // 85. onTextChanged() calls updateGeometry(), so the layout asks again when the number
        // grows.
        const int needed = fm.horizontalAdvance(text()) + m.left() + m.right() + frame + kLineEditPadding;
        s.setWidth(qMax(s.width(), needed));
    }
    return s;
}
