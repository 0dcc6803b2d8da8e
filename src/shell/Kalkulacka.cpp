/*
 * A calculator dialog wrapped around tKalkulackaCore, which does the computing and holds the
 * history, decimals, output format and angle unit. The on-screen keys and the keyboard edit one
 * input line; Evaluate hands its text to the core and shows the core's display text. The
 * constructor loads the core's state from the settings and the destructor saves it, so it survives
 * from one dialog to the next. The dialog either runs on its own or through Execute, which starts
 * from a given value and returns the result; the flag Vlozit tells the two modes apart and governs
 * the insert key.
 */
#include "Kalkulacka.h"

#include "Errors.h"
#include "IniMain.h"
#include "LcdLabel.h"

#include <QApplication>
#include <cmath>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Settings section of the angle unit, the decimals and the output format; the history has a
// section of its own.
const QString kProgram = QStringLiteral("Program");

} // namespace

T_Kalkulacka::T_Kalkulacka(T_IniMain &settings, QWidget *parent) : T_HelpDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("T_Kalkulacka"));
    setWindowTitle(QStringLiteral("Kalkulačka"));

    auto *top = new QVBoxLayout(this);
    edVstup = new QComboBox(this);
    edVstup->setObjectName(QStringLiteral("edVstup"));
    edVstup->setEditable(true);
    edVstup->setInsertPolicy(QComboBox::NoInsert);
    edVstup->setMaxVisibleItems(12);
    edVstup->setToolTip(QStringLiteral("Vstupní řádek"));
    // The keyboard reaches the box, which holds the focus and hands keys to
    // its line without passing them through the line's filters.
    edVstup->installEventFilter(this);
    edVstup->lineEdit()->installEventFilter(this);
    top->addWidget(edVstup);

    edtResult = new TLCDLabel(this);
    edtResult->setObjectName(QStringLiteral("edtResult"));
    edtResult->SetDotMatrix(TLCDLabel::Hitachi);
    edtResult->SetPixelSpacing(1);
    edtResult->SetCharSpacing(2);
    edtResult->SetLineSpacing(2);
    edtResult->SetBorderSpace(8);
    edtResult->SetTextLines(1);
    edtResult->SetNoOfChars(18);
    edtResult->SetBackGround(QColor(0, 0, 128));
    edtResult->SetPixelOn(Qt::white);
    // Same colour as the background, so that unlit dots do not show.
    edtResult->SetPixelOff(QColor(0, 0, 128));
    edtResult->setToolTip(QStringLiteral("Výsledky výpočtu"));
    connect(edtResult, &TLCDLabel::clicked, this, &T_Kalkulacka::showInfo);
    top->addWidget(edtResult, 0, Qt::AlignHCenter);

    auto *options = new QHBoxLayout;
    rgStupen = new QComboBox(this);
    rgStupen->setObjectName(QStringLiteral("rgStupen"));
    rgStupen->addItems({QStringLiteral("rad"), QStringLiteral("grad"), QStringLiteral("stupně"),
                        QStringLiteral("stupně °'\"")});
    rgStupen->setToolTip(QStringLiteral("Jednotky úhlů"));
    options->addWidget(rgStupen);
    options->addStretch(1);
    options->addWidget(new QLabel(QStringLiteral("Desetinná místa:"), this));
    edDigits = new QSpinBox(this);
    edDigits->setObjectName(QStringLiteral("edDigits"));
    edDigits->setRange(0, 9);
    edDigits->setToolTip(QStringLiteral("Počet desetinných míst"));
    options->addWidget(edDigits);
    top->addLayout(options);

    auto *grid = new QGridLayout;
    grid->setSpacing(3);
    top->addLayout(grid);
    auto put = [grid](QToolButton *b, int row, int col, int colSpan = 1) {
        b->setMinimumSize(44, 30);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(b, row, col, 1, colSpan);
    };
    // Functions.
    put(addKey(QStringLiteral("sbSin"), QStringLiteral("sin"), QStringLiteral("Sinus"), QStringLiteral("asin"),
               QStringLiteral("Arcus sinus")), 0, 0);
    put(addKey(QStringLiteral("sbCos"), QStringLiteral("cos"), QStringLiteral("Cosinus"), QStringLiteral("acos"),
               QStringLiteral("Arcus cosinus")), 0, 1);
    put(addKey(QStringLiteral("sbTan"), QStringLiteral("tan"), QStringLiteral("Tangents"), QStringLiteral("atan"),
               QStringLiteral("Arcus tangents")), 0, 2);
    put(addKey(QStringLiteral("sbMocnina2"), QStringLiteral("sqr"), QStringLiteral("Druhá mocnina"),
               QStringLiteral("sqrt"), QStringLiteral("Druhá odmocnina")), 0, 3);
    put(addKey(QStringLiteral("sbRad"), QStringLiteral("rd"), QStringLiteral("Převod z radiánů"), QStringLiteral("gr"),
               QStringLiteral("Převod z gradů")), 0, 4);
    put(addKey(QStringLiteral("sbMocnina"), QStringLiteral("^"), QStringLiteral("Mocnina"), QStringLiteral("~"),
               QStringLiteral("Odmocnina")), 1, 0);
    put(addKey(QStringLiteral("sbPi"), QStringLiteral("pi"), QStringLiteral("Rudolfovo číslo"), QStringLiteral("e"),
               QString()), 1, 1);
    put(addKey(QStringLiteral("sbAbout"), QStringLiteral("V"), QStringLiteral("Předchozí výsledek"),
               QStringLiteral("?"), QStringLiteral("O programu")), 1, 2);
    put(addKey(QStringLiteral("SpeedButton31"), QStringLiteral("°"), QStringLiteral("Stupně")), 1, 3);
    put(addKey(QStringLiteral("SpeedButton32"), QStringLiteral("'"), QStringLiteral("Minuty")), 1, 4);
    put(addKey(QStringLiteral("SpeedButton33"), QStringLiteral("\""), QStringLiteral("Sekundy")), 2, 4);
    put(addKey(QStringLiteral("sbZacatek"), QStringLiteral("\u2190"), QStringLiteral("Vlevo"), QStringLiteral("\u21E4"),
               QStringLiteral("Na začátek")), 2, 0);
    put(addKey(QStringLiteral("sbKonec"), QStringLiteral("\u2192"), QStringLiteral("Vpravo"), QStringLiteral("\u21E5"),
               QStringLiteral("Na konec")), 2, 1);
    put(addKey(QStringLiteral("SpeedButton25"), QStringLiteral("\u232B"), QStringLiteral("Výmaz")), 2, 2);
    put(addKey(QStringLiteral("SpeedButton19"), QStringLiteral("C"), QStringLiteral("Vymazání celého výrazu")), 2, 3);
    // Digits and operators.
    const char *digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    // The button numbers follow the array, not the digits: SpeedButton1 is "7". The first nine
    // keys fill rows 3 to 5 by threes, so i = 5 ("6") lands in row 4, column 2; "0" goes to row 6,
    // column 0.
    for (int i = 0; i < 10; ++i) {
        auto *b = addKey(QStringLiteral("SpeedButton%1").arg(i + 1), QString::fromLatin1(digits[i]), QString());
        put(b, 3 + (i < 9 ? i / 3 : 3), i < 9 ? i % 3 : 0);
    }
    put(addKey(QStringLiteral("SpeedButton12"), QStringLiteral("•"), QString()), 6, 1);
    put(addKey(QStringLiteral("SpeedButton15"), QStringLiteral("="), QString()), 6, 2);
    put(addKey(QStringLiteral("SpeedButton16"), QStringLiteral("/"), QString()), 3, 3);
    put(addKey(QStringLiteral("SpeedButton11"), QStringLiteral("*"), QString()), 4, 3);
    put(addKey(QStringLiteral("SpeedButton17"), QStringLiteral("-"), QString()), 5, 3);
    put(addKey(QStringLiteral("SpeedButton13"), QStringLiteral("+"), QString()), 6, 3);
    put(addKey(QStringLiteral("SpeedButton14"), QStringLiteral("("), QString()), 3, 4);
    put(addKey(QStringLiteral("SpeedButton18"), QStringLiteral(")"), QString()), 4, 4);
    sbFormat = addKey(QStringLiteral("sbFormat"), QStringLiteral("F"), QStringLiteral("Formát výpisu"));
    put(sbFormat, 5, 4);
    sb2f = addKey(QStringLiteral("sb2f"), QStringLiteral("2f"), QStringLiteral("Druhá funkce - klávesa <Ctrl>"));
    sb2f->setCheckable(true);
    put(sb2f, 6, 4);
    sbVlozit = addKey(QStringLiteral("sbVlozit"), QStringLiteral("\u21B5  Vložit"),
                      QStringLiteral("Vložit <Ctrl><Enter>| Vloží výsledek do programu - také stiskem <Ctrl><Enter>."));
    put(sbVlozit, 7, 0, 5);
    // Execute shows the key; a calculator opened on its own has no caller to take the value.
    sbVlozit->setVisible(false);
    sbVlozit->setEnabled(false);

    // Settings.
    QStringList history;
    m_settings.ReadStrings(QStringLiteral("Kalkulačka"), history);
    m_core.History = history;
    edVstup->addItems(history);
    // Stored numbers are clamped to the ranges used here, as the settings may hold anything: 12
    // decimals become 9, a unit of -1 becomes 0.
    const int stupen = qBound(0, m_settings.ReadInteger(kProgram, QStringLiteral("Stupen"), 0), 3);
    edDigits->setValue(qBound(0, m_settings.ReadInteger(kProgram, QStringLiteral("Přesnost"), 2), 9));
    m_core.Decimals = edDigits->value();
    m_core.Format = qBound(0, m_settings.ReadInteger(kProgram, QStringLiteral("Typ výpisu"), 2), 4);
    sbFormat->setText(tKalkulackaCore::FormatLetter(m_core.Format));
    rgStupen->setCurrentIndex(stupen);
    // Setting the index from code does not emit activated, so the core has to be told separately.
    m_core.SetStupen(stupen);
    // Adding items to an empty combo box selects the first one; this clears the line again, so the
    // dialog opens blank with the history in the list.
    edVstup->setEditText(QString());
    edtResult->SetCaption(QString());

    // Connected after the saved values are in place. Otherwise setting the decimals above could
    // already evaluate the history item that filling the list had put into the line.
    connect(rgStupen, &QComboBox::activated, this, &T_Kalkulacka::SetAngleUnit);
    connect(edDigits, &QSpinBox::valueChanged, this, [this](int v) {
        m_core.Decimals = v;
        Evaluate();
    });
    connect(edVstup, &QComboBox::activated, this, [this](int index) {
        edVstup->setEditText(edVstup->itemText(index));
        Evaluate();
    });
}

T_Kalkulacka::~T_Kalkulacka()
{
    // The values come from the core, not from the widgets. The settings are held by reference and
    // must outlive the dialog.
    m_settings.WriteStrings(QStringLiteral("Kalkulačka"), m_core.History);
    m_settings.WriteInteger(kProgram, QStringLiteral("Stupen"), m_core.Stupen());
    m_settings.WriteInteger(kProgram, QStringLiteral("Přesnost"), m_core.Decimals);
    m_settings.WriteInteger(kProgram, QStringLiteral("Typ výpisu"), m_core.Format);
}

// Creates a key and its click action, which is chosen by the object name; renaming a button
// therefore changes what it does. Keys without an action of their own insert their current
// caption, so "7" types 7 and the power key types "^" or, as second function, "~".
QToolButton *T_Kalkulacka::addKey(const QString &name, const QString &caption, const QString &hint,
                                  const QString &caption2, const QString &hint2)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    // A click must not take the focus from the input line, where the next typed character belongs.
    b->setFocusPolicy(Qt::NoFocus);
    m_keys.insert(name, b);
    // Only keys with a second caption are registered; the others look and act the same in both
    // modes.
    if (!caption2.isEmpty())
        m_captions.insert(b, {caption, hint, caption2, hint2});
    connect(b, &QToolButton::clicked, this, [this, name, b] {
        // These insert an opening bracket too. The caption is read at the click, so the first key
        // gives "sin(" or, with the second function on, "asin(".
        static const QSet<QString> functions = {QStringLiteral("sbSin"), QStringLiteral("sbCos"),
                                                QStringLiteral("sbTan"), QStringLiteral("sbMocnina2"),
                                                QStringLiteral("sbRad")};
        if (name == QLatin1String("SpeedButton15"))
            Evaluate();
        else if (name == QLatin1String("SpeedButton12"))
            InsertText(QStringLiteral("."));
        else if (functions.contains(name))
            InsertText(b->text() + u'(');
        else if (name == QLatin1String("sbAbout")) {
            if (m_second) {
                // Switched off before the message box opens, because the box blocks here until it
                // is closed.
                SetSecondFunction(false);
                showInfo();
            } else {
                InsertText(QStringLiteral("v"));
            }
        } else if (name == QLatin1String("sbZacatek"))
            moveCaret(-1, m_second);
        else if (name == QLatin1String("sbKonec"))
            moveCaret(1, m_second);
        else if (name == QLatin1String("SpeedButton25"))
            Erase();
        else if (name == QLatin1String("SpeedButton19"))
            edVstup->setEditText(QString());
        else if (name == QLatin1String("sbFormat"))
            NextFormat();
        else if (name == QLatin1String("sb2f"))
            SetSecondFunction(b->isChecked());
        else if (name == QLatin1String("sbVlozit")) {
            // The line may have been edited since the last result, so it is evaluated again first.
            // A syntax error disables the key, and the dialog then stays open.
            Evaluate();
            if (sbVlozit->isEnabled())
                accept();
        } else
            InsertText(b->text());
    });
    return b;
}

// Keeps the flag, the "2f" key and the captions in step; since keys insert their captions, this
// also changes what they type. setChecked does not emit clicked, so the handler of "2f" is not
// entered again.
void T_Kalkulacka::SetSecondFunction(bool on)
{
    m_second = on;
    sb2f->setChecked(on);
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        it.key()->setText(on ? it->c2 : it->c1);
        it.key()->setToolTip(on ? it->h2 : it->h1);
    }
}

// The second function lasts for one insertion only. After a successful Evaluate the whole line is
// selected, so following "2+3" with the key "7" leaves just "7".
void T_Kalkulacka::InsertText(const QString &text)
{
    QLineEdit *e = edVstup->lineEdit();
    e->insert(text); // replaces a selection and leaves the caret after the text
    SetSecondFunction(false);
}

// Deletes the selection, which after a successful Evaluate is the whole expression, or else the
// character before the caret. The second function stays as it was.
void T_Kalkulacka::Erase()
{
    QLineEdit *e = edVstup->lineEdit();
    if (e->hasSelectedText())
        e->del();
    else
        e->backspace();
}

// With toEnd only the sign of delta counts: negative goes to the start, otherwise to the end.
// Without it the caret moves by delta and stops at the ends, so -1 at position 0 stays at 0.
void T_Kalkulacka::moveCaret(int delta, bool toEnd)
{
    QLineEdit *e = edVstup->lineEdit();
    if (toEnd)
        e->setCursorPosition(delta < 0 ? 0 : int(e->text().size()));
    else
        e->setCursorPosition(qBound(0, e->cursorPosition() + delta, int(e->text().size())));
    SetSecondFunction(false);
}

void T_Kalkulacka::NextFormat()
{
    // Steps through the formats 0 to 4 and from 4 back to 0; the constructor clamps the stored
    // format to the same range. With an empty line only the letter on the key changes, as Evaluate
    // then does nothing.
    m_core.Format = (m_core.Format + 1) % 5;
    sbFormat->setText(tKalkulackaCore::FormatLetter(m_core.Format));
    Evaluate();
}

// The index is the position in rgStupen, from 0 for "rad" to 3 for degrees with minutes and
// seconds, and goes to the core unchanged. The combo box is adjusted as well, so the method can
// also be called from code.
void T_Kalkulacka::SetAngleUnit(int index)
{
    if (rgStupen->currentIndex() != index)
        rgStupen->setCurrentIndex(index);
    m_core.SetStupen(index);
    // While the dialog is hidden the focus is left to showEvent.
    if (isVisible())
        edVstup->setFocus();
    if (!edVstup->currentText().isEmpty())
        Evaluate();
}

// Evaluates the line and updates the list, the display and the insert key. An empty line, or an
// Exception from the core, which is shown in a message box, leaves all of them as they were.
// Success refills the list from the history; a syntax error leaves the text alone and moves the
// caret to the position reported by the core.
void T_Kalkulacka::Evaluate()
{
    const QString text = edVstup->currentText();
    if (text.isEmpty())
        return;
    tKalkulackaCore::Result r;
    try {
        r = m_core.Evaluate(text);
    } catch (const Exception &e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return;
    }
    if (r == tKalkulackaCore::Result::Ok) {
        // Holds back the box's own signals while its list is rebuilt. Clearing the list and
        // selecting item 0 also overwrite the line, so the typed text saved above is put back
        // afterwards.
        QSignalBlocker block(edVstup);
        edVstup->clear();
        edVstup->addItems(m_core.History);
        edVstup->setCurrentIndex(0);
        edVstup->setEditText(text);
        // Selected so that the next typed character starts a new expression, while a caret key
        // keeps the text for editing.
        edVstup->lineEdit()->selectAll();
        // A result can be inserted only while Execute is waiting for one.
        sbVlozit->setEnabled(Vlozit);
    } else if (r == tKalkulackaCore::Result::SyntaxError) {
        edVstup->lineEdit()->deselect();
        edVstup->lineEdit()->setCursorPosition(m_core.Caret);
        sbVlozit->setEnabled(false);
    }
    edtResult->SetCaption(m_core.Display);
}

void T_Kalkulacka::showInfo()
{
    QMessageBox::information(this, QStringLiteral("Informace o kalkulačce"),
                             QStringLiteral("Kalkulačka programu Velodan Office.\n\n"
                                            "Výraz se vyhodnotí klávesou Enter nebo \"=\". Funkce: sin, cos, tan, "
                                            "asin, acos, atan, sqr, sqrt, rd, gr; mocnina ^, odmocnina ~; "
                                            "konstanty pi, e; v je číslo na displeji.\n"
                                            "Úhel ve stupních, minutách a sekundách se píše \"12 30 15\"."));
}

void T_Kalkulacka::setVlozitVisible(bool on)
{
    sbVlozit->setVisible(on);
    // Fits the dialog to its contents with or without the row of the insert key.
    adjustSize();
}

// Lets the user work on V and returns the core's value once the dialog is accepted. Closing it in
// any other way raises EAbort, so callers must be ready for an exception instead of a number.
long double T_Kalkulacka::Execute(double V)
{
    // Set before the first Evaluate, which copies it to the state of the insert key.
    Vlozit = true;
    setVlozitVisible(true);
    // Takes the dialog out of insert mode on every way out, the EAbort ones included.
    struct Restore {
        T_Kalkulacka *k;
        ~Restore()
        {
            k->Vlozit = false;
            k->setVlozitVisible(false);
        }
    } restore{this};
    edVstup->setEditText(tKalkulackaCore::InputOf(V));
    Evaluate();
    // Evaluate returns nothing, so failure is read from the display. A start value that is
    // infinite or not a number is refused as well, before the dialog is opened.
    if (edtResult->Caption() == QLatin1String("#Error") || !std::isfinite(V))
        throw EAbort(QString());
    if (exec() != QDialog::Accepted)
        throw EAbort(QString());
    return m_core.Value;
}

void T_Kalkulacka::showEvent(QShowEvent *event)
{
    T_HelpDialog::showEvent(event);
    // Sets the key afresh at each showing, whatever an earlier evaluation left.
    sbVlozit->setEnabled(Vlozit);
    edVstup->setFocus();
}

// Handles the keys of the input line before the combo box and its editor see them. Enter and "="
// are consumed, so "=" is never typed into the expression; with Ctrl, Enter also accepts the
// dialog if the insert key is enabled after the evaluation.
bool T_Kalkulacka::eventFilter(QObject *watched, QEvent *event)
{
    const bool input = watched == edVstup || watched == edVstup->lineEdit();
    if (input && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Evaluate();
            if ((k->modifiers() & Qt::ControlModifier) && sbVlozit->isEnabled() && Vlozit)
                accept();
            return true;
        }
        if (k->text() == QLatin1String("=")) {
            Evaluate();
            return true;
        }
        // Not consumed, so combinations with Ctrl, such as copying, still reach the line.
        if (k->key() == Qt::Key_Control)
            SetSecondFunction(true);
    } else if (input && event->type() == QEvent::KeyRelease) {
        // The release of any key ends the second function, not just that of Ctrl.
        SetSecondFunction(false);
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// Serves keys that arrive at the dialog itself, for example when another control has the focus and
// does not use them.
void T_Kalkulacka::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control) {
        SetSecondFunction(true);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // never a default button
    T_HelpDialog::keyPressEvent(event);
}

void T_Kalkulacka::keyReleaseEvent(QKeyEvent *event)
{
    SetSecondFunction(false);
    T_HelpDialog::keyReleaseEvent(event);
}

// The dialog lives for this one call, and its destructor saves the history and options even when
// Execute raises EAbort, which passes on to the caller.
long double UpravHodnotuKalkulackou(T_IniMain &settings, double V, QWidget *parent)
{
    T_Kalkulacka k(settings, parent);
    return k.Execute(V);
}

// Opens the calculator without a value to return: Vlozit is not set here and the insert key stays
// hidden.
void OtevriKalkulacku(T_IniMain &settings, QWidget *parent)
{
    T_Kalkulacka k(settings, parent);
    k.exec();
}
