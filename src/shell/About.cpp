/*
 * Paints the About window and supplies the texts on the editions of the standards, which the
 * window and other callers can fetch without it. ShowAbout runs one T_About modally; the
 * constructor builds the panel and labels and, as a side effect, fills gRokVerze and
 * gVerzeProgramu. Clicks on the children come back through eventFilter, which either opens the
 * message box on the standards or closes the window. The edition texts go through editionOf, where
 * a code without an entry is told apart from a known one.
 */
#include "About.h"

#include "DrLabel.h"
#include "Functions.h"
#include "ShellServices.h"
#include "HelpDialog.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

// This and gVerzeProgramu stay empty until a T_About has been constructed, so texts that print
// them need one created first.
QString gRokVerze;
QString gVerzeProgramu;
// The pointer turns null by itself when the window is destroyed, which is what ShowAbout tests
// before making another.
QPointer<T_About> _About;

namespace {

// One entry holding several lines: carriage returns separate them and the last line has none,
// because VerzeNormyRadek adds the closing one.
const char *const kNormy0 =
    "ČSN 73 0818 vydání červenec 1997, změna Z1 07/2002\r"
    "ČSN 73 0824 vydání prosinec 1992\r"
    "ČSN 73 0835 vydání únor 2020\r"
    "ČSN 73 0873 vydání červen 2003\r"
    "ČSN 73 0875 vydání duben 2011\r"
    "\r"
    "Vyhláška MV č. 23/2008 Sb. vydání červenec 2008 (novela 268/2011 sbírky 9/2011)";

// Returns false and leaves text as it was for a code without an entry. VerzeNormy relies on that
// untouched text, VerzeNormyRadek on the result.
bool editionOf(int code, QString &text)
{
    switch (code) {
    case 2: text = QStringLiteral("ČSN 73 0802 vydání únor 2020"); return true;
    case 4: text = QStringLiteral("ČSN 73 0804 vydání únor 2020"); return true;
    case 33: text = QStringLiteral("ČSN 73 0833 vydání únor 2020"); return true;
    case 34: text = QStringLiteral("ČSN 73 0834 vydání březen 2011"); return true;
    case 45: text = QStringLiteral("ČSN 73 0845 vydání leden 2010"); return true;
    case 0: text = QString::fromUtf8(kNormy0); return true;
    default: return false;
    }
}

// Feeds both the title label and gRokVerze, so the window and the printed year agree.
constexpr int kEditionYear = 2020;

} // namespace

void VerzeNormy(int code, QString &text)
{
    editionOf(code, text);
}

void VerzeNormyRadek(int code, QString &text)
{
    // A separate variable is needed because text must be replaced for unknown codes too: 2 gives
    // the 0802 line with its carriage return, 7 gives a carriage return alone.
    QString edition;
    text = editionOf(code, edition) ? edition + u'\r' : QStringLiteral("\r");
}

QString InfoONormachText()
{
    QString text = QStringLiteral("Program byl vytvořen s použitím následujících verzí norem:\r\r");
    for (const int code : {2, 4, 33, 34, 45}) {
        QString line;
        VerzeNormyRadek(code, line);
        text += line;
    }
    QString other;
    VerzeNormyRadek(0, other);
    // The line before already ends in a carriage return, so this extra one makes the blank line
    // ahead of the group stored under code 0.
    return text + u'\r' + other;
}

void InfoONormach()
{
    AskUser(QStringLiteral("Informace o použitých normách"), InfoONormachText(), MB_OK | MB_ICONASTERISK);
}

QString DatumAktualizace(const QDate &date)
{
    static const char *const months[] = {"leden", "únor", "březen", "duben", "květen", "červen",
                                         "červenec", "srpen", "září", "říjen", "listopad", "prosinec"};
    // An invalid date has month 0, which would index the table at -1.
    if (!date.isValid())
        return QString();
    // 5 February 2020 becomes "5.únor 2020", with no space after the dot.
    return QStringLiteral("%1.%2 %3").arg(date.day()).arg(QString::fromUtf8(months[date.month() - 1])).arg(date.year());
}

QPixmap ProductPicture(int size)
{
    QPixmap pix(size, size);
    // A new pixmap has undefined content, so it is cleared before painting; the area around the
    // house stays see-through.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    // A building outline with a flame in front of it.
    p.setPen(QPen(QColor(0, 0, 128), 6));
    p.setBrush(QColor(230, 230, 240));
    QPainterPath house;
    house.moveTo(40, 230);
    house.lineTo(40, 110);
    house.lineTo(128, 40);
    house.lineTo(216, 110);
    house.lineTo(216, 230);
    house.closeSubpath();
    p.drawPath(house);
    QPainterPath flame;
    flame.moveTo(128, 235);
    flame.cubicTo(70, 235, 70, 170, 105, 130);
    flame.cubicTo(110, 160, 120, 165, 128, 170);
    flame.cubicTo(120, 130, 135, 100, 160, 80);
    flame.cubicTo(155, 120, 190, 150, 185, 190);
    flame.cubicTo(182, 220, 160, 235, 128, 235);
    // The gradient uses the same grid as the path, running from yellow at the flame's tip (y 80)
    // to red at its base (y 235).
    QLinearGradient fire(128, 80, 128, 235);
    fire.setColorAt(0, QColor(255, 210, 0));
    fire.setColorAt(1, QColor(220, 20, 0));
    p.setPen(QPen(QColor(160, 0, 0), 3));
    p.setBrush(fire);
    p.drawPath(flame);
    return pix;
}

// Panel1 covers the whole window and owns the picture and labels, so Qt frees them with the
// window. The fixed size matters, as the children are placed by absolute coordinates.
T_About::T_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("T_About"));
    setWindowTitle(QStringLiteral("O programu"));
    setFixedSize(630, 314);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(3);
    // Without this the panel would not paint the Window colour set in its palette below.
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xB4));
    pal.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(pal);
    QFont panelFont(QStringLiteral("Tahoma"));
    panelFont.setBold(true);
    panelFont.setPixelSize(11);
    Panel1->setFont(panelFont);

    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(8, 29, 256, 256);
    Image2->setPixmap(ProductPicture(256));

    // Geometry is left to the caller. The palette read here is the dialog's own, not the one given
    // to Panel1, so the shadow colour does not follow the panel's black text.
    auto makeLabel = [this](const char *name, const QString &text, int pixels, const QColor &color) {
        auto *l = new TDRLabel(Panel1);
        l->setObjectName(QLatin1String(name));
        l->setText(text);
        QFont f(QStringLiteral("Verdana"));
        f.setBold(true);
        f.setPixelSize(pixels);
        l->setFont(f);
        l->SetFontColor(color);
        l->SetTransparent(true);
        l->SetShadowColor(palette().color(QPalette::WindowText));
        l->SetDeep(2);
        return l;
    };
    DRLabel1 = makeLabel("DRLabel1", QStringLiteral("Velodan"), 85, Qt::red);
    DRLabel1->setGeometry(232, 20, 392, 100);
    DRLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    DRLabel5 = makeLabel("DRLabel5", QStringLiteral("Office %1").arg(kEditionYear), 55, QColor(0, 0, 128));
    DRLabel5->setGeometry(232, 115, 392, 70);
    DRLabel5->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    DRLabel2 = makeLabel("DRLabel2", QStringLiteral("Výpočet požárního zatížení dle ČSN 73 08xx"), 13, Qt::black);
    DRLabel2->SetCtl3D(false);
    DRLabel2->setGeometry(232, 195, 392, 24);
    DRLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    DRLabel2->setCursor(Qt::WhatsThisCursor);
    DRLabel2->setToolTip(QStringLiteral("Informace o použitých normách"));

    // An empty version is shown as "?", but VerzeProgramuText further down gets the empty string
    // itself.
    const QString fileVersion = GetVersionValue(QStringLiteral("FileVersion"));
    lbVerze = new QLabel(QStringLiteral("verze: %1").arg(fileVersion.isEmpty() ? QStringLiteral("?") : fileVersion), Panel1);
    lbVerze->setObjectName(QStringLiteral("lbVerze"));
    lbVerze->setGeometry(232, 235, 392, 20);
    lbVerze->setAlignment(Qt::AlignHCenter);
    // The date is the executable's modification time; if that cannot be read, nothing follows the
    // colon.
    LastAkt = new QLabel(QStringLiteral("datum poslední aktualizace: %1")
                             .arg(DatumAktualizace(QFileInfo(GetExeFileName()).lastModified().date())),
                         Panel1);
    LastAkt->setObjectName(QStringLiteral("LastAkt"));
    LastAkt->setGeometry(232, 258, 392, 20);
    LastAkt->setAlignment(Qt::AlignHCenter);

    // lbVerze and LastAkt need no filter of their own: a plain text QLabel ignores mouse events,
    // which then travel up to Panel1 and its filter.
    for (QWidget *w : {static_cast<QWidget *>(Image2), static_cast<QWidget *>(DRLabel1),
                       static_cast<QWidget *>(DRLabel5), static_cast<QWidget *>(DRLabel2),
                       static_cast<QWidget *>(Panel1)})
        w->installEventFilter(this);

    gRokVerze = QString::number(kEditionYear);
    gVerzeProgramu = VerzeProgramuText(fileVersion);

    // On a 1920 by 1080 screen at the origin the centre is (959, 539) and the window's own is
    // (314, 156), so it moves to (645, 383). Without a primary screen the default position stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void T_About::SetToForeground()
{
    show();
    raise();
    activateWindow();
}

// Acts on the release of whichever mouse button. DRLabel2 opens the message box and leaves the
// window open; the other filtered widgets close it.
bool T_About::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == DRLabel2)
            InfoONormach();
        else
            reject();
        // Consuming the event keeps a click on DRLabel2 from travelling on to Panel1, whose filter
        // would close the window.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void T_About::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
}

void T_About::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        reject();
    else
        QDialog::keyPressEvent(event);
}

void ShowAbout(QWidget *parent)
{
    // The splash and the information window share one variable; only one
    // of them exists at a time.
    if (_About)
        return;
    // exec below runs its own event loop, so a second call can arrive meanwhile; setting the
    // pointer first makes that call return at the test above.
    _About = new T_About(parent);
    // As information it comes back where the user left it; the splash keeps
    // the middle of the screen.
    KeepPlacement(_About);
    // Deletes the window on return and on an exception alike. If its parent has already destroyed
    // it, the pointer is null and the delete does nothing.
    struct Release {
        ~Release() { delete _About.data(); }
    } release;
    _About->exec();
}
