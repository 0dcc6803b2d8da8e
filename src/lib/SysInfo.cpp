/*
 * Collects facts about the machine as ready display texts from the registry, /proc, Qt and the
 * user database. Refresh reads them all in one pass and stores them in the fields that the getters
 * return. The parsers of /proc text and the size formatter are free functions without state, so
 * they can run on given text. A source that cannot be read raises no error: it ends as "unknown",
 * an empty text, a fallback or a field left as it was.
 */
#include "SysInfo.h"

#include "Format.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

// An unreadable file gives an empty text, in which the parsers below simply find no key. The size
// is not asked for first, because files in /proc report a size of 0.
QString readSystemFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString machineText(const QString &name)
{
    // An administrator may name the owner and organisation in the machine hive.
    const auto v = Registry(RegRoot::LocalMachine)
                       .value(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), name);
    // A value of any type other than the two string ones counts as missing.
    return v && (v->type == RegValueType::String || v->type == RegValueType::ExpandString) ? v->data.toString()
                                                                                          : QStringLiteral("unknown");
}

} // namespace

// The first line whose whole name equals key decides: "MemTotal:  16316412 kB" gives 16316412, the
// first word after the colon. A missing key and a value that is no number both give -1.
qint64 MemInfoKilobytes(const QString &memInfo, const QString &key)
{
    for (const QString &line : memInfo.split(u'\n')) {
        const int colon = line.indexOf(u':');
        if (colon < 0 || line.left(colon).trimmed() != key)
            continue;
        bool ok = false;
        const qint64 n = line.mid(colon + 1).trimmed().section(u' ', 0, 0).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

QString MemorySizeText(qint64 kilobytes)
{
    // A bare count of kilobytes ("24682156 KB") had to be counted out digit
    // by digit.
    constexpr double kMega = 1024.0, kGiga = 1024.0 * 1024.0;
    // The limits are whole units, so 1048576 kB is already "GB" while 1048575 kB still goes to the
    // MB branch.
    if (kilobytes >= qint64(kGiga))
        return Format(QStringLiteral("%.1n GB"), {double(kilobytes) / kGiga});
    if (kilobytes >= qint64(kMega))
        return Format(QStringLiteral("%.0n MB"), {double(kilobytes) / kMega});
    // A negative amount, such as the -1 of MemInfoKilobytes, is shown as zero.
    return Format(QStringLiteral("%.0n kB"), {double(std::max<qint64>(0, kilobytes))});
}

QString CpuModelName(const QString &cpuInfo)
{
    for (const QString &line : cpuInfo.split(u'\n')) {
        const int colon = line.indexOf(u':');
        // /proc/cpuinfo repeats this line for every logical processor, so the first is enough.
        // Some architectures have no such line; the empty result makes Refresh fall back to the
        // architecture's name.
        if (colon >= 0 && line.left(colon).trimmed() == QLatin1String("model name"))
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

void TSysInfo::Refresh()
{
    FRegOrganisation = machineText(QStringLiteral("RegisteredOrganization"));
    FRegOwner = machineText(QStringLiteral("RegisteredOwner"));

    const QString model = CpuModelName(readSystemFile(QStringLiteral("/proc/cpuinfo")));
    if (!model.isEmpty())
        FCPUType = model;
    else if (!QSysInfo::currentCpuArchitecture().isEmpty())
        FCPUType = QSysInfo::currentCpuArchitecture();

    FWinType = QSysInfo::prettyProductName();
    FSystemName = FWinType;
    FKernelVersion = QSysInfo::kernelVersion();
    // "6.8.0-45-generic" splits into 6, 8, 0, 45 and generic, giving version "6.8" and build "0".
    // A part that is absent or no number counts as 0.
    const QStringList version = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    FWinVersion = QStringLiteral("%1.%2").arg(version.value(0).toInt()).arg(version.value(1).toInt());
    FWinBuild = QString::number(version.value(2).toInt() & 0xFFFF);

    const QString memInfo = readSystemFile(QStringLiteral("/proc/meminfo"));
    const qint64 total = MemInfoKilobytes(memInfo, QStringLiteral("MemTotal"));
    const qint64 available = MemInfoKilobytes(memInfo, QStringLiteral("MemAvailable"));
    // The total is a divisor below, so it must be positive. When either figure is missing, all
    // three memory texts keep their former content.
    if (total > 0 && available >= 0) {
        FMemTotal = MemorySizeText(total);
        FMemAvailable = MemorySizeText(available);
        FMemUsage = QStringLiteral("%1 %").arg(std::llround(100.0 * double(available) / double(total)));
    }

    const QStorageInfo root = QStorageInfo::root();
    // An invalid volume reports -1 bytes, which leaves the text empty; otherwise the division
    // drops the incomplete megabyte.
    FDriveC = root.bytesTotal() > 0 ? QStringLiteral("%1 MB").arg(root.bytesTotal() / 1048576) : QString();

    FWinPath = QDir::rootPath();
    FWinTempPath = QDir::tempPath();
    FNetComputerName = QSysInfo::machineHostName().left(255);
    // The record belongs to the C library and a later call may overwrite it, so the name is copied
    // at once. A user id without an entry gives null, and then the USER variable is used.
    const passwd *pw = getpwuid(getuid());
    FNetUserName = (pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER")).left(255);

    FFreeSystemRes = FFreeGDIRes = FFreeUserRes = QStringLiteral("0 %");
}
