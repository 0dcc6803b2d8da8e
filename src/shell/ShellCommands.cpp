/*
 * Registers the program's file types with the desktop and prepares texts and arguments for two
 * shell commands. Registration walks one constant table and, for each row, registers the type,
 * draws its icon and, if xdg-mime is found, sets the default application. It stops at the first
 * failure, and rows already done stay registered.
 */
#include "ShellCommands.h"

#include "FileTypes.h"
#include "Format.h"
#include "SysInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

// The description is decoded as UTF-8 and may carry diacritics; the extension and class name are
// decoded as Latin-1, so keep them plain ASCII.
const TProgramFileType kProgramFileTypes[5] = {
    {".vdn", "Velodan.file", "Výpočty Velodan Office", 1},
    {".vdp", "Velodan.protocol", "Protokol Velodan Office", 2},
    {".vdpat", "Velodan.pattern", "Vzor výpočtu Velodan Office", 7},
    {".vdt", "Velodan.template", "Šablona Velodan Office", 3},
    {".vdi", "Velodan.introduce", "Úvodní stránka Velodan Office", 3},
};

namespace {

// A plain document icon with the extension on it, drawn here so that nothing
// outside the program is needed.
bool writeIcon(const QString &path, const QString &ext, int number)
{
    static const QColor colours[] = {QColor(0xb0, 0x20, 0x20), QColor(0x20, 0x60, 0xb0), QColor(0x20, 0x80, 0x40),
                                     QColor(0x80, 0x40, 0xa0)};
    QImage img(48, 48, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 3.5, 31, 41));
    // The remainder keeps any non-negative number inside the four colours: 1 and 2 pick their own,
    // while 7 and 3 both give index 3.
    p.fillRect(QRectF(8, 26, 32, 13), colours[number % 4]);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(8, 26, 32, 13), Qt::AlignCenter, ext.mid(1).toUpper());
    // The painter has to let go of the image before it is saved.
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.save(path, "PNG");
}

} // namespace

bool RegisterProgramFileTypes(const QString &exePath)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Empty when the tool is not installed; the default-application step is then skipped and
    // registration can still succeed.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    for (const TProgramFileType &t : kProgramFileTypes) {
        const QString ext = QString::fromLatin1(t.ext);
        const QString cls = QString::fromLatin1(t.className);
        if (!RegisterFileType(ext.toUpper(), cls, QString::fromUtf8(t.description), true, t.icon, exePath))
            return false;
        const QString mime = FileTypeMimeName(cls);
        QString iconName = mime;
        // A slash left in the name would put the icon in a subfolder.
        iconName.replace(u'/', u'-');
        if (!writeIcon(dataHome + QStringLiteral("/icons/hicolor/48x48/mimetypes/") + iconName + QStringLiteral(".png"),
                       ext, t.icon))
            return false;
        if (!xdgMime.isEmpty()) {
            // fileName() keeps the part after the slash and mid(2) drops its first two characters,
            // so a type "a/x-b" would give "velodan-b.desktop".
            const QString desktop = QStringLiteral("velodan-") + QFileInfo(mime).fileName().mid(2) + QStringLiteral(".desktop");
            QProcess proc;
            proc.start(xdgMime, {QStringLiteral("default"), desktop, mime});
            // waitForFinished is false both when the tool cannot start and when it runs past 30
            // seconds.
            if (!proc.waitForFinished(30000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
                return false;
        }
    }
    return true;
}

QStringList SendTemplateArguments(const QString &templateFile)
{
    // Each element reaches the program as one argument, so a path with spaces needs no quoting.
    return {QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Šablona programu Velodan Office."),
            QStringLiteral("--attach"), templateFile};
}

QString ComputerInfoText(const TSysInfo &i)
{
    // Linux has no Windows folder and no registered organisation or owner:
    // the distribution and the kernel stand in their place.
    const auto known = [](const QString &value) { return value.isEmpty() ? QStringLiteral("neuvedeno") : value; };
    // The values must stay in the order of the %s places. The breaks are bare \r, which AskUser
    // turns into newlines.
    return Format(QStringLiteral("Procesor: %s  Paměť: %s   \r\rSystém: %s\rJádro Linuxu: %s\r\r"
                                 "Jméno počítače: %s\rJméno uživatele: %s"),
                  {known(i.CPUType()), known(i.MemTotal()), known(i.SystemName()), known(i.KernelVersion()),
                   known(i.NetComputerName()), known(i.NetUserName())});
}
