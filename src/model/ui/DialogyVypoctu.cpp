/*
 * Keeps the services that the calculation dialogs borrow from other windows, and the small helpers
 * from which those dialogs are built. The calculator and the kp1 dialog are stored as functions: a
 * setter fills them, and until then the calculator call does nothing. Two event filters add
 * behaviour to existing widgets without subclassing them, one for colour by focus and one for
 * Ctrl+K. The rest reads and writes dialog sizes, makes buttons and amount edits, and tidies
 * values and texts.
 */
#include "DialogyVypoctu.h"

#include "Common.h"
#include "EditNew.h"
#include "FormPlacement.h"
#include "Ini.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cmath>

namespace {

tKalkulacka &kalkulacka()
{
    // Created at the first call, so a setter may run before or after the other static objects of
    // the program are built.
    static tKalkulacka k;
    return k;
}

tDialogKp1 &dialogKp1()
{
    static tDialogKp1 d;
    return d;
}

} // namespace

namespace {

class TBarvaPodleFokusu : public QObject
{
public:
    // The watched widget is also the parent, so the filter is deleted with it. The first colouring
    // is done here because no focus event may come for a long time.
    explicit TBarvaPodleFokusu(QWidget *w) : QObject(w) { barva(w, w->hasFocus()); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            barva(static_cast<QWidget *>(o), e->type() == QEvent::FocusIn);
        // The event goes on to the widget, which still needs it for its own focus handling.
        return QObject::eventFilter(o, e);
    }

private:
    static void barva(QWidget *w, bool fokus)
    {
        const QColor c = QApplication::palette().color(fokus ? QPalette::Base : QPalette::ToolTipBase);
        QPalette pal = w->palette();
        // Both roles get the colour, since a choice may be painted with either, depending on the
        // style and on whether it is editable.
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Button, c);
        w->setPalette(pal);
    }
};

} // namespace

void BarvaPodleFokusu(QWidget *w)
{
    w->installEventFilter(new TBarvaPodleFokusu(w));
}

void SetKalkulacka(tKalkulacka k)
{
    kalkulacka() = std::move(k);
}

void SpustKalkulacku(QWidget *focused)
{
    if (kalkulacka())
        kalkulacka()(focused);
}

namespace {

// Watches the whole application, since the key goes straight to whichever
// control has the focus; the window's own controls are told apart by their
// window.
class TKalkulackaKlavesou : public QObject
{
public:
    // Found again by this name: the class has no meta-object of its own, so
    // a search by its type would take any child object for it.
    static constexpr const char *kName = "kalkulackaKlavesou";

    explicit TKalkulackaKlavesou(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // The keypad flag is masked out before the comparison, but other modifiers still count:
        // Ctrl+Shift+K leaves Ctrl and Shift, which is not equal to Ctrl alone, and is let
        // through.
        if (k->key() != Qt::Key_K || (k->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        // An application-wide filter also sees the key on its way through objects that are not
        // widgets. Those pass, and the key is taken once it reaches a widget of this window.
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !m_window || w->window() != m_window)
            return false;
        if (t == QEvent::ShortcutOverride) {
            // No shortcut of another window either: the key comes here as
            // a key press.
            e->accept();
            return true;
        }
        // Runs on the key press only, so the override event that precedes it does not start the
        // calculator a second time.
        SpustKalkulacku(QApplication::focusWidget());
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void KalkulackaKlavesou(QWidget *window)
{
    // One filter per window is enough: with two, a repeated call could handle the same key twice.
    // Only direct children are searched, so the filter of a nested widget does not count.
    if (window && !window->findChild<QObject *>(QLatin1String(TKalkulackaKlavesou::kName), Qt::FindDirectChildrenOnly))
        new TKalkulackaKlavesou(window);
}

void SetDialogKp1(tDialogKp1 d)
{
    dialogKp1() = std::move(d);
}

tDialogKp1 DialogKp1()
{
    return dialogKp1();
}

namespace {

TFormDesc popis(const QWidget *w)
{
    TFormDesc d;
    d.name = w->objectName();
    d.bounds = w->geometry();
    d.position = poScreenCenter;
    d.sizeable = true;
    d.visible = w->isVisible();
    return d;
}

} // namespace

void NactiVelikost(QWidget *w)
{
    if (!_Ini || !_Ini->Ini)
        return;
    // The description starts from the present geometry, and only the size is taken back from it.
    // The position stays as it is, and an empty size is ignored.
    TFormDesc d = popis(w);
    _Ini->ReadForm(&d);
    if (d.bounds.width() > 0 && d.bounds.height() > 0)
        w->resize(d.bounds.size());
}

void UlozVelikost(const QWidget *w)
{
    if (!_Ini || !_Ini->Ini)
        return;
    const TFormDesc d = popis(w);
    _Ini->WriteForm(&d);
}

tTlacitkaZadani PridejTlacitkaZadani(QDialog *dialog, QHBoxLayout *row)
{
    const auto tlacitko = [dialog, row](const QString &popis, const char *name, tKonecZadani konec) {
        auto *b = new QPushButton(popis, dialog);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        // The number given to done() becomes the result of exec(). OK and Storno share their
        // values with QDialog::Accepted and QDialog::Rejected, so closing the dialog by Esc counts
        // as Storno.
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, konec] { dialog->done(konec); });
        return b;
    };
    tTlacitkaZadani t;
    t.OK = tlacitko(QStringLiteral("OK"), "btOK", kzOK);
    t.OK->setDefault(true);
    t.Storno = tlacitko(QStringLiteral("Storno"), "btCancel", kzStorno);
    t.Dalsi = tlacitko(QStringLiteral("Další"), "btDalsi", kzDalsi);
    return t;
}

TEditN *EditMnozstvi(QWidget *parent, const char *name, bool tlacitko)
{
    auto *e = new TEditN(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditType(etFloat);
    e->SetEditPrecision(2);
    e->SetNumFormat(QStringLiteral("%.2n"));
    e->SetIncrement(0.1);
    e->SetUpDown(true);
    e->SetCheckType(ctMinEq);
    e->SetCheckMinimum(0);
    e->SetHint(QStringLiteral("|Hodnota musí být větší nebo rovna 0"));
    e->SetButton(tlacitko);
    return e;
}

double HodnotaEditu(const TEditN *e)
{
    const double v = e->GetFloat();
    // A value that is not finite, such as NaN, becomes 0, so callers can compare and store the
    // result without a test of their own.
    return std::isfinite(v) ? v : 0;
}

QString Zalomeno(const QString &s)
{
    QString r;
    WrapAtBlanks(s, 80, r);
    // When wrapping yields nothing, the text is returned as it came.
    return r.isEmpty() ? s : r;
}
