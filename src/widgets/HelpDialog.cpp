#include "HelpDialog.h"

#include "DesktopApps.h"
#include "HintPause.h"

#include "FormPlacement.h"
#include "IniFiles.h"

#include "JustListBox.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QImage>
#include <QMimeDatabase>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolTip>
#include <QWhatsThis>

const QString kHelpWikiStart = QStringLiteral("https://napoveda.velodan.cz/");
const QString kHelpWikiPage = QStringLiteral("https://napoveda.velodan.cz/index.php?title=%1");

namespace {

TUrlOpener &urlOpener()
{
    static TUrlOpener opener;
    return opener;
}

TSystemUrlOpener &systemUrlOpener()
{
    static TSystemUrlOpener opener;
    return opener;
}

// Removes every part between Open and Close (the marks included, any letter
// case) while one is found; an empty part or a missing Close ends it.
QString removeEnclosed(QString text, QChar open, QChar close)
{
    for (;;) {
        const qsizetype a = text.indexOf(open);
        if (a < 0)
            break;
        const qsizetype b = text.indexOf(close, a + 1);
        if (b < 0 || b == a + 1)
            break;
        text.replace(text.mid(a, b - a + 1), QString(), Qt::CaseInsensitive);
    }
    return text;
}

void tellNoOpener(const QUrl &url)
{
    ShowDialogMessage(QStringLiteral("Informace"), NoOpenerText(url), QString(), MB_OK | MB_ICONASTERISK);
}

// xdg-open is started and watched rather than left to QDesktopServices: that
// one only says whether xdg-open started, and xdg-open ends with a code of
// its own (3, 4) when no program takes the address. Where it runs the
// program itself (a desktop without a launcher of its own) it ends with that
// program, so nothing is waited for here; ending this program ends only
// xdg-open, and the program it started goes on running. Its failure comes
// seconds later; TellLate says it then.
void openWithXdgOpen(const QUrl &url, const std::function<void(const QUrl &)> &tellLate = tellNoOpener)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tellNoOpener(url);
        return;
    }
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, tellLate](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && code != 0)
                             tellLate(url);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url, tellLate](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        tellLate(url);
    });
    process->start();
}

// Whether the desktop names a program for files of Path's kind. xdg-open
// finds out only by trying every browser it knows, which takes seconds and
// ends in a failure long after the user went on; xdg-mime answers at once.
// Without xdg-mime the answer is left to xdg-open.
bool desktopHasProgramFor(const QString &path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.setProgram(query);
    process.setArguments({QStringLiteral("query"), QStringLiteral("default"), type});
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return true;
    }
    return process.exitStatus() == QProcess::NormalExit && !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

QStringList &HelpSubstitutions()
{
    static QStringList list;
    return list;
}

void LoadHelpSubstitutions()
{
    Q_INIT_RESOURCE(widgets_resources);
    QFile f(QStringLiteral(":/SUBSTHELP.txt"));
    QStringList &list = HelpSubstitutions();
    list.clear();
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (!l.trimmed().isEmpty())
            list << l;
    }
}

QString HelpTitleFromCaption(const QString &caption)
{
    QString t = removeEnclosed(caption, u'"', u'"');
    t = removeEnclosed(t, u'(', u')');
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t.trimmed();
}

QString HelpUrl(const QString &keyword, const QString &caption)
{
    if (keyword.isEmpty())
        return kHelpWikiStart;
    if (HelpSubstitutions().isEmpty())
        LoadHelpSubstitutions();
    QString title;
    bool found = false;
    for (const QString &line : HelpSubstitutions()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).compare(keyword, Qt::CaseInsensitive) == 0) {
            title = line.mid(eq + 1);
            found = true;
            break;
        }
    }
    if (!found)
        title = caption.isEmpty() ? keyword : HelpTitleFromCaption(caption);
    title.replace(u' ', u'_');
    return kHelpWikiPage.arg(QString::fromLatin1(QUrl::toPercentEncoding(title)));
}

void CallHelp(const QString &keyword, const QString &caption)
{
    OpenUrl(QUrl(HelpUrl(keyword, caption), QUrl::StrictMode));
}

bool HasHelpPage(const QString &keyword)
{
    if (keyword.isEmpty())
        return false;
    if (HelpSubstitutions().isEmpty())
        LoadHelpSubstitutions();
    for (const QString &line : HelpSubstitutions()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && QStringView(line).left(eq).compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString HelpKeywordOf(QWidget *focused)
{
    if (!focused)
        return QString();
    if (auto *tabs = qobject_cast<QTabWidget *>(focused))
        return tabs->currentWidget() ? tabs->currentWidget()->objectName() : tabs->objectName();
    // An editable list box, and any control the help has a page of its own
    // for (the project window's plain item lists), names its page.
    if (qobject_cast<TJustListBox *>(focused) || HasHelpPage(focused->objectName()))
        return focused->objectName();
    // A page of a tab widget sits in the tab widget's stack; a project
    // window is a form of its own inside the main window's work area.
    for (QWidget *w = focused; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *stack = w->parentWidget();
        if (stack && qobject_cast<QTabWidget *>(stack->parentWidget()))
            return w->objectName();
        if (qobject_cast<QMdiSubWindow *>(stack))
            return w->objectName();
    }
    return focused->window()->objectName();
}

// A local file that does not exist is not handed on: the user is told it was
// not found, where the system's handler would say nothing.
void OpenUrl(const QUrl &url)
{
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        ShowDialogMessage(QStringLiteral("Chyba"),
                          QStringLiteral("Soubor \"%1\" nebyl nalezen.").arg(QDir::toNativeSeparators(url.toLocalFile())),
                          QString(), MB_OK | MB_ICONHAND);
        return;
    }
    if (urlOpener()) {
        urlOpener()(url);
        return;
    }
    if (systemUrlOpener()) {
        if (!systemUrlOpener()(url))
            tellNoOpener(url);
        return;
    }
    openWithXdgOpen(url);
}

QString NoOpenerText(const QUrl &url)
{
    if (url.isLocalFile()) {
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        QString where;
        if (suffix == u"txt")
            where = QStringLiteral(", například v textovém editoru");
        else if (suffix == u"rtf" || suffix == u"doc" || suffix == u"docx" || suffix == u"odt")
            where = QStringLiteral(", například v textovém procesoru");
        else if (suffix == u"pdf")
            where = QStringLiteral(", například v prohlížeči PDF");
        return QStringLiteral("V systému není nastaven program, který by otevřel soubor\r\"%1\".\r\r"
                              "Otevřete jej sami%2.")
            .arg(QDir::toNativeSeparators(url.toLocalFile()), where);
    }
    return QStringLiteral("V systému není nastaven webový prohlížeč, který by otevřel nápovědu.\r\r"
                          "Nápověda je na adrese:\r%1")
        .arg(url.toString());
}

bool OpenFileInApplication(const QString &path, const std::function<void(const QString &)> &tellLate)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (!QFileInfo::exists(path) || urlOpener() || systemUrlOpener()) {
        OpenUrl(url);
        return true;
    }
    // A fresh profile names no default for most kinds of file, though a
    // program for them is installed: that program is found as the desktop
    // finds it. Known now, said now by the caller, not in a box that comes
    // up seconds later over whatever the user does by then.
    if (!desktopHasProgramFor(path))
        return OpenWithInstalledApplication(path);
    if (tellLate)
        openWithXdgOpen(url, [tellLate](const QUrl &u) { tellLate(NoOpenerText(u)); });
    else
        openWithXdgOpen(url);
    return true;
}

void SetUrlOpener(TUrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void SetSystemUrlOpener(TSystemUrlOpener opener)
{
    systemUrlOpener() = std::move(opener);
}

namespace {

// Shows every widget's own hint for the chosen time; hints of items (lists,
// tabs) are left to their widgets.
class THintPause : public QObject
{
public:
    int pause = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->toolTip().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), StyledHint(w->toolTip()), w, QRect(),
                           pause > 0 ? pause : -1);
        return true;
    }
};

THintPause *hintPause()
{
    static THintPause *filter = [] {
        auto *f = new THintPause;
        if (qApp) {
            f->setParent(qApp);
            qApp->installEventFilter(f);
        }
        return f;
    }();
    return filter;
}

} // namespace

namespace {

// The information icon of the hints, drawn here: a blue disc with a white "i".
QString hintIconUrl()
{
    static const QString url = [] {
        QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(QPointF(12, 10), 20);
        g.setColorAt(0, QColor(0x6a, 0xa8, 0xf0));
        g.setColorAt(1, QColor(0x1c, 0x5c, 0xb8));
        p.setPen(QPen(QColor(0x12, 0x40, 0x88), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(13.5, 6.5, 5, 5));
        p.drawRoundedRect(QRectF(13.5, 13.5, 5, 13), 1.5, 1.5);
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }();
    return url;
}

} // namespace

QString StyledHint(const QString &text, const QString &caption)
{
    const QString body = Qt::mightBeRichText(text) ? text
                                                   : text.toHtmlEscaped().replace(QLatin1String("\r\n"), QLatin1String("<br>"))
                                                         .replace(u'\n', QLatin1String("<br>"))
                                                         .replace(u'\r', QLatin1String("<br>"));
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr><td valign=\"top\"><img src=\"%1\" "
                          "width=\"32\" height=\"32\"></td><td valign=\"top\"><b>%2</b><br>%3</td></tr></table>")
        .arg(hintIconUrl(), (caption.isEmpty() ? kHintCaption : caption).toHtmlEscaped(), body);
}

void SetHintHidePause(int ms)
{
    hintPause()->pause = ms;
}

int HintHidePause()
{
    return hintPause()->pause;
}

namespace {

const char *const kPlacementRestored = "velodanPlacementRestored";
const QString kKeeperName = QStringLiteral("velodanPlacementKeeper");

TFormDesc placementOf(const QWidget *w)
{
    TFormDesc d;
    d.name = FormName(w);
    // The bounds of a maximized window are those it comes back to.
    d.bounds = w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    d.windowState = w->isMaximized() ? wsMaximized : wsNormal;
    d.visible = w->isVisible();
    return d;
}

// Restores the placement when the window is first shown (unless it did so
// itself before) and stores it whenever the window is hidden.
class TPlacementKeeper : public QObject
{
public:
    explicit TPlacementKeeper(QWidget *window) : QObject(window) { setObjectName(kKeeperName); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || watched != parent() || !w->isWindow())
            return false;
        // A hide or show by the window system (minimising) is no closing.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            if (!w->property(kPlacementRestored).toBool())
                RestorePlacement(w);
            m_shown = true;
        } else if (event->type() == QEvent::Hide && !event->spontaneous() && m_shown) {
            StorePlacement(w);
        }
        return false;
    }

private:
    bool m_shown = false;
};

} // namespace

QString FormName(const QWidget *window)
{
    if (!window->objectName().isEmpty())
        return window->objectName();
    QString name = QString::fromLatin1(window->metaObject()->className());
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    return name;
}

void KeepPlacement(QWidget *window)
{
    if (window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new TPlacementKeeper(window));
}

void RestorePlacement(QWidget *window)
{
    window->setProperty(kPlacementRestored, true);
    if (!gSettingsIni)
        return;
    TFormDesc d = placementOf(window);
    // Without a stored placement the window opens where a new one does.
    if (FormPlacementMissing(d))
        return;
    LoadFormPlacement(d);
    // Never smaller than the window needs, whatever was stored.
    window->setGeometry(QRect(d.bounds.topLeft(), d.bounds.size().expandedTo(window->minimumSize())));
    if (d.windowState == wsMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget *window)
{
    if (gSettingsIni)
        SaveFormPlacement(placementOf(window));
}

T_HelpDialog::T_HelpDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Help Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    KeepPlacement(this);
}

void T_HelpDialog::KeepOwnPlacement()
{
    delete findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly);
}

void T_HelpDialog::ShowHelp()
{
    CallHelp(QString::fromLatin1(metaObject()->className()), windowTitle());
}

bool T_HelpDialog::event(QEvent *event)
{
    // The caption-bar help button asks for help, not for a help mode.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        QWhatsThis::leaveWhatsThisMode();
        ShowHelp();
        return true;
    }
    return QDialog::event(event);
}

void T_HelpDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
