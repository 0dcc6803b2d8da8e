#include "TempForm.h"

#include "EditNew.h"

#include "DialogyVypoctu.h"
#include "FormPlacement.h"
#include "HelpDialog.h"
#include "IniFiles.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a window manager's frame and title take of the screen, at most.
constexpr int kRamecek = 40;

} // namespace

T_TempForm::T_TempForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("_TempForm"));
    // The hosted panels are typed field by field, as in the calculation
    // window; only Enter on the OK button itself ends the window.
    SetEnterWalksInputs(this);
    // The main window's Ctrl+K does not reach a modal window.
    KalkulackaKlavesou(this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(4, 4, 4, 4);
    m_scroll = new QScrollArea(Panel1);
    m_scroll->setObjectName(QStringLiteral("sbPanel1"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    pl->addWidget(m_scroll);
    l->addWidget(Panel1, 1);
    pnTlacitek = new QWidget(this);
    pnTlacitek->setObjectName(QStringLiteral("pnTlacitek"));
    pnTlacitek->setFixedHeight(29);
    auto *bl = new QHBoxLayout(pnTlacitek);
    bl->setContentsMargins(4, 2, 4, 2);
    auto button = [this](const char *name, const QString &caption, int result) {
        auto *b = new QPushButton(caption, pnTlacitek);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    OkBtn = button("OkBtn", QStringLiteral("&Ok"), mrOk);
    OkBtn->setDefault(true);
    btDalsi = button("btDalsi", QStringLiteral("&Další"), mrRetry);
    CancelBtn = button("CancelBtn", QStringLiteral("&Storno"), mrCancel);
    btClose = button("btClose", QStringLiteral("&Zavřít"), mrIgnore);
    bl->addWidget(OkBtn);
    bl->addWidget(btDalsi);
    bl->addStretch(1);
    bl->addWidget(CancelBtn);
    bl->addWidget(btClose);
    l->addWidget(pnTlacitek);
}

T_TempForm::~T_TempForm()
{
    giveBack();
}

int T_TempForm::ShowPanel(const QString &nadpis, QWidget *control, QWidget *aControl, int iWidth, int iHeight,
                          int btn, std::function<void()> aProc)
{
    m_proc = std::move(aProc);
    setWindowTitle(nadpis);
    const bool jenZavrit = btn & kJenZavrit;
    OkBtn->setVisible(!jenZavrit);
    CancelBtn->setVisible(!jenZavrit);
    OkBtn->setEnabled(btn & kOk);
    CancelBtn->setEnabled(btn & kStorno);
    btDalsi->setVisible((btn & kDalsi) && !jenZavrit);
    btClose->setVisible(jenZavrit);

    m_control = control;
    m_oldParent = control->parentWidget();
    // A scroll area's widget sits in its viewport; it goes back there.
    QScrollArea *sc = m_oldParent ? qobject_cast<QScrollArea *>(m_oldParent->parentWidget()) : nullptr;
    m_wasScrollWidget = sc && sc->widget() == control;
    if (m_wasScrollWidget) {
        m_oldParent = sc;
        sc->takeWidget();
    } else if (m_oldParent && m_oldParent->layout()) {
        m_oldIndex = m_oldParent->layout()->indexOf(control);
    }
    const int w = iWidth > 0 ? iWidth : control->width();
    const int h = iHeight > 0 ? iHeight : control->height();
    m_scroll->setWidget(control);
    control->show();
    QSize size(w + 10, h + (m_proc ? 0 : pnTlacitek->height()) + 10);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Room for the window's frame and title, which the screen's
        // available area does not leave out.
        const QRect volno = screen->availableGeometry().adjusted(0, 0, -kRamecek, -kRamecek);
        if (size.height() > volno.height())
            size = QSize(size.width() + m_scroll->verticalScrollBar()->sizeHint().width(), volno.height());
        size.setWidth(std::min(size.width(), volno.width()));
        move(volno.left() + (volno.width() - size.width()) / 2, volno.top() + (volno.height() - size.height()) / 2);
    }
    resize(size);

    // Each hosted panel has its own window name, numbered when taken.
    const QString base = QStringLiteral("TempForm_") + control->objectName();
    QString name = base;
    for (int i = 1;; ++i) {
        bool taken = false;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t != this && t->objectName() == name)
                taken = true;
        if (!taken)
            break;
        name = QStringLiteral("%1_%2").arg(base).arg(i);
    }
    setObjectName(name);
    nactiUmisteni();
    if (aControl) {
        // Focus given before the window shows is lost when it activates.
        QPointer<QWidget> focus = aControl;
        QTimer::singleShot(0, this, [focus] {
            if (focus)
                focus->setFocus();
        });
    }

    if (m_proc) {
        pnTlacitek->hide();
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);
        show();
        return 0;
    }
    const int r = exec();
    giveBack();
    return r;
}

void T_TempForm::giveBack()
{
    if (!m_control)
        return;
    QWidget *c = m_control;
    m_control = nullptr;
    if (m_scroll->widget() == c)
        m_scroll->takeWidget();
    if (!m_oldParent) {
        // Its old place is gone; it is nobody's to keep.
        c->hide();
        c->deleteLater();
        return;
    }
    if (m_wasScrollWidget) {
        static_cast<QScrollArea *>(m_oldParent.data())->setWidget(c);
        return;
    }
    c->setParent(m_oldParent);
    if (auto *box = qobject_cast<QBoxLayout *>(m_oldParent->layout()))
        box->insertWidget(m_oldIndex < 0 ? box->count() : m_oldIndex, c);
    else if (m_oldParent->layout())
        m_oldParent->layout()->addWidget(c);
    c->show();
}

namespace {

TFormDesc opisOkna(const QWidget *w)
{
    TFormDesc d;
    d.name = w->objectName();
    d.bounds = w->isVisible() ? w->normalGeometry() : w->geometry();
    d.visible = w->isVisible();
    return d;
}

} // namespace

// Each hosted panel keeps the size and place the user gave its window, in
// the settings under the window's name without its number.
void T_TempForm::nactiUmisteni()
{
    if (!gSettingsIni)
        return;
    TFormDesc d = opisOkna(this);
    if (FormPlacementMissing(d))
        return;
    LoadFormPlacement(d);
    FitFormToDesktop(d);
    setGeometry(d.bounds);
}

void T_TempForm::ulozUmisteni()
{
    if (gSettingsIni && objectName().startsWith(QLatin1String("TempForm_")) && isVisible())
        SaveFormPlacement(opisOkna(this));
}

void T_TempForm::done(int r)
{
    ulozUmisteni();
    QDialog::done(r);
}

void T_TempForm::reject()
{
    done(btClose->isVisibleTo(this) ? mrIgnore : mrCancel);
}

void T_TempForm::keyPressEvent(QKeyEvent *event)
{
    // The main window's F1 does not reach a window of its own: the help
    // page is the focused control's, else this window's ("TempForm_" and
    // the panel's name).
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        CallHelp(HelpKeywordOf(focusWidget() ? focusWidget() : this), QString());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *b = qobject_cast<QPushButton *>(focusWidget());
        if (!(b && b->isDefault())) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void T_TempForm::closeEvent(QCloseEvent *event)
{
    ulozUmisteni();
    if (m_proc) {
        giveBack();
        auto proc = std::move(m_proc);
        m_proc = nullptr;
        proc();
    }
    QDialog::closeEvent(event);
}

T_TempForm *ShowTempPanel(const QString &nadpis, QWidget *control, QWidget *aControl, int iWidth, int iHeight,
                          std::function<void()> aProc)
{
    auto *f = new T_TempForm;
    f->ShowPanel(nadpis, control, aControl, iWidth, iHeight, 0,
                 aProc ? std::move(aProc) : std::function<void()>([] {}));
    return f;
}
