#include "Pracuji.h"

#include "ShowDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

QPointer<T_Pracuji> gPracuji;

void show(const QString &caption, const QString &fileName, TBusyAnimation::Kind kind)
{
    if (!gPracuji)
        gPracuji = new T_Pracuji;
    else
        gPracuji->IncShow();
    gPracuji->ShowInfo(caption, fileName, kind);
}

// A folder seen from the front, open at the top.
void drawFolder(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x10), 1));
    p.setBrush(QColor(0xf0, 0xc8, 0x50));
    p.drawRect(QRectF(r.left(), r.top() + 6, r.width(), r.height() - 6));
    p.drawRect(QRectF(r.left(), r.top() + 2, r.width() * 0.4, 4));
    p.setBrush(QColor(0xf8, 0xdc, 0x80));
    p.drawRect(QRectF(r.left(), r.top() + 12, r.width(), r.height() - 12));
}

// A sheet of paper, turned by Angle degrees about its centre.
void drawSheet(QPainter &p, const QPointF &centre, double angle)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-6, -8, 12, 16));
    p.setPen(QPen(QColor(0x90, 0xa0, 0xc0), 1));
    for (int y = -4; y <= 4; y += 4)
        p.drawLine(QPointF(-3, y), QPointF(3, y));
    p.restore();
}

// The picture on the right of the busy window: a building under a flame,
// the program's subject.
QPixmap busyPicture()
{
    // Drawn on a 100 x 96 grid, shown two thirds of it so that "Storno"
    // fits under it when a run can be stopped.
    QPixmap pix(100, 64);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(17, 0);
    p.scale(2.0 / 3, 2.0 / 3);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setBrush(QColor(0xd0, 0xd8, 0xe4));
    p.drawRect(QRectF(14, 40, 52, 52));
    p.setBrush(QColor(0x7a, 0x9c, 0xc8));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(20 + col * 16, 46 + row * 15, 9, 9));
    // The flame.
    QPainterPath flame;
    flame.moveTo(78, 92);
    flame.cubicTo(58, 86, 60, 62, 74, 48);
    flame.cubicTo(74, 60, 80, 62, 84, 54);
    flame.cubicTo(86, 44, 82, 34, 88, 24);
    flame.cubicTo(100, 44, 102, 84, 78, 92);
    QLinearGradient g(0, 24, 0, 92);
    g.setColorAt(0, QColor(0xff, 0xc0, 0x20));
    g.setColorAt(1, QColor(0xe0, 0x30, 0x10));
    p.setPen(QPen(QColor(0xa0, 0x20, 0x10), 1));
    p.setBrush(g);
    p.drawPath(flame);
    p.end();
    return pix;
}

} // namespace

TBusyAnimation::TBusyAnimation(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Ani"));
    setFixedHeight(48);
    m_timer->setInterval(90);
    connect(m_timer, &QTimer::timeout, this, &TBusyAnimation::Step);
}

void TBusyAnimation::Start()
{
    m_timer->start();
}

void TBusyAnimation::Stop()
{
    m_timer->stop();
}

bool TBusyAnimation::Running() const
{
    return m_timer->isActive();
}

void TBusyAnimation::Step()
{
    m_frame = (m_frame + 1) % kFrames;
    repaint();
}

void TBusyAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF from(8, 20, 40, 27);
    const QRectF to(width() - 48, 20, 40, 27);
    drawFolder(p, from);
    drawFolder(p, to);
    // Each sheet flies on an arch from the left folder to the right one,
    // turning over on the way.
    const int sheets = m_kind == CopyFiles ? 3 : 1;
    for (int i = 0; i < sheets; ++i) {
        const double t = std::fmod((m_frame + i * double(kFrames) / sheets) / kFrames, 1.0);
        const double x = from.center().x() + t * (to.center().x() - from.center().x());
        // The arch stays within the picture: a sheet is 16 high.
        const double y = from.top() + 2 - std::sin(t * std::numbers::pi) * 12;
        drawSheet(p, QPointF(x, y), t * 180);
    }
}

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
    auto *row = new QHBoxLayout(this);
    auto *l = new QVBoxLayout;
    row->addLayout(l, 1);
    Ani = new TBusyAnimation(this);
    l->addWidget(Ani);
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
    auto *right = new QVBoxLayout;
    row->addLayout(right);
    Obrazek = new QLabel(this);
    Obrazek->setObjectName(QStringLiteral("Image1"));
    Obrazek->setPixmap(busyPicture());
    Obrazek->setFixedWidth(110);
    Obrazek->setAlignment(Qt::AlignCenter);
    right->addWidget(Obrazek, 1);
    btStorno = new QPushButton(QStringLiteral("Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setFont(normal);
    btStorno->hide();
    connect(btStorno, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        btStorno->setEnabled(false);
    });
    right->addWidget(btStorno, 0, Qt::AlignHCenter);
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

void T_Pracuji::ShowInfo(const QString &iCaption, const QString &fileName, TBusyAnimation::Kind kind)
{
    setWindowTitle(iCaption);
    const QFontMetrics fm(font());
    const QString soubor = fm.elidedText(fileName, Qt::ElideLeft, 230);
    Soubor->setText(fm.elidedText(QStringLiteral("Soubor: %1").arg(soubor), Qt::ElideRight, 320));
    if (ShowCount == 0 && !isVisible()) {
        Ani->SetKind(kind);
        Ani->Start();
        move(stred() - rect().center());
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

QPoint T_Pracuji::stred() const
{
    // Over the window the work is for: the active one, else the program's
    // main window once it shows (at start no window is active yet: the
    // window system has not yet given the main window the focus), else the
    // middle of the screen.
    QWidget *over = QApplication::activeWindow() == this ? nullptr : QApplication::activeWindow();
    if (!over)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != this && top->isVisible() && qobject_cast<QMainWindow *>(top)) {
                over = top;
                break;
            }
    if (over)
        return over->geometry().center();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().center() : QPoint(width() / 2, height() / 2);
}

void T_Pracuji::HideInfo()
{
    qApp->removeEventFilter(this);
    m_otazky.clear();
    m_ukryto = false;
    Ani->Stop();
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
    // Every step the run tells moves the animation: the run keeps the event
    // loop, and with it the animation's timer, waiting.
    Ani->Step();
}

void ShowOpening(const QString &fileName)
{
    show(QStringLiteral("Otevírám soubor"), fileName, TBusyAnimation::CopyFiles);
}

void ShowGenerating(const QString &fileName)
{
    show(QStringLiteral("Generuji protokol"), fileName, TBusyAnimation::CopyFile);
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
