#include "Pracuji.h"

#include "ShowDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<T_Pracuji> gPracuji;

void show(const QString &caption, const QString &fileName)
{
    if (!gPracuji)
        gPracuji = new T_Pracuji;
    else
        gPracuji->IncShow();
    gPracuji->ShowInfo(caption, fileName);
}

} // namespace

T_Pracuji::T_Pracuji(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("T_Pracuji"));
    setWindowTitle(QStringLiteral("Otevírám soubor"));
    setWindowModality(Qt::ApplicationModal);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 180));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(455, 131);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto *l = new QVBoxLayout(this);
    Info = new QLabel(QStringLiteral("Pracuji ..."), this);
    Info->setObjectName(QStringLiteral("Info"));
    QFont normal = f;
    normal.setBold(false);
    Info->setFont(normal);
    Soubor = new QLabel(QStringLiteral("Soubor:"), this);
    Soubor->setObjectName(QStringLiteral("Soubor"));
    l->addWidget(Info);
    l->addWidget(Soubor);
    l->addStretch(1);
    btStorno = new QPushButton(QStringLiteral("Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setFont(normal);
    btStorno->hide();
    connect(btStorno, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        btStorno->setEnabled(false);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btStorno);
    l->addLayout(buttons);
}

bool T_Pracuji::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t != QEvent::Show && t != QEvent::Hide) || watched == this || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return false;
    if (t == QEvent::Show && w->isModal() && !m_otazky.contains(w)) {
        m_otazky << w;
        if (isVisible()) {
            m_ukryto = true;
            hide();
        }
    } else if (t == QEvent::Hide && m_otazky.removeAll(w) > 0) {
        m_otazky.removeAll(nullptr);
        if (m_otazky.isEmpty() && m_ukryto) {
            m_ukryto = false;
            show();
            repaint();
        }
    }
    return false;
}

void T_Pracuji::SetCancellable(bool on)
{
    m_cancelled = false;
    btStorno->setEnabled(true);
    btStorno->setVisible(on);
}

void T_Pracuji::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && btStorno->isVisible() && btStorno->isEnabled()) {
        btStorno->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

T_Pracuji *T_Pracuji::Instance()
{
    return gPracuji;
}

void T_Pracuji::ShowInfo(const QString &iCaption, const QString &fileName)
{
    setWindowTitle(iCaption);
    const QFontMetrics fm(font());
    const QString soubor = fm.elidedText(fileName, Qt::ElideLeft, 230);
    Soubor->setText(fm.elidedText(QStringLiteral("Soubor: %1").arg(soubor), Qt::ElideRight, 320));
    if (ShowCount == 0 && !isVisible()) {
        if (QWidget *main = QApplication::activeWindow())
            move(main->geometry().center() - rect().center());
        show();
        qApp->installEventFilter(this);
        if (!m_hinty) {
            Old = SetHintHandler([w = QPointer<T_Pracuji>(this)](const QString &hint) {
                if (w)
                    w->HintInfo(hint);
            });
            m_hinty = true;
        }
        // The window system puts it on the screen only when asked; without
        // this the work it announces would run behind a window not yet drawn,
        // and its first texts would never be seen. No input and no timer is
        // taken meanwhile, so nothing is edited or closed under the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                        | QEventLoop::X11ExcludeTimers);
    }
    repaint();
}

void T_Pracuji::HideInfo()
{
    qApp->removeEventFilter(this);
    m_otazky.clear();
    m_ukryto = false;
    hide();
    if (m_hinty) {
        SetHintHandler(std::move(Old));
        Old = nullptr;
        m_hinty = false;
    }
}

T_Pracuji::~T_Pracuji()
{
    HideInfo();
}

void T_Pracuji::IncShow()
{
    OldC.append(Soubor->text() + u'|' + windowTitle());
    ++ShowCount;
}

void T_Pracuji::DecShow()
{
    if (OldC.isEmpty())
        return;
    const QString s = OldC.takeLast();
    const int bar = s.lastIndexOf(u'|');
    Soubor->setText(s.left(bar));
    setWindowTitle(s.mid(bar + 1));
    --ShowCount;
    repaint();
}

void T_Pracuji::HintInfo(const QString &hint)
{
    Info->setText(QFontMetrics(Info->font()).elidedText(hint, Qt::ElideRight, 340));
    Info->repaint();
}

void ShowOpening(const QString &fileName)
{
    show(QStringLiteral("Otevírám soubor"), fileName);
}

void ShowGenerating(const QString &fileName)
{
    show(QStringLiteral("Generuji protokol"), fileName);
}

bool WorkingCancelled()
{
    return gPracuji && gPracuji->Cancelled();
}

void HideWorking()
{
    if (!gPracuji)
        return;
    if (gPracuji->ShowCount > 0) {
        gPracuji->DecShow();
        return;
    }
    gPracuji->HideInfo();
    delete gPracuji.data();
}

int ShowWorkingMessage(const QString &caption, const QString &text, unsigned style)
{
    QWidget *busy = gPracuji && gPracuji->isVisible() ? gPracuji.data() : nullptr;
    T_korShowInfo dialog(busy ? busy : QApplication::activeWindow());
    if (busy)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    return dialog.RunShowInfo(caption, text, QString(), style);
}
