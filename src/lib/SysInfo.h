#pragma once

#include <QString>

// System information behind the "O počítači..." command, from the kernel, the
// system's files and Qt. The names are those the window shows; on Linux
// "Win…" stands for the operating system. Everything is empty until Refresh.
class TSysInfo
{
public:
    void Refresh();

    QString RegOrganisation() const { return FRegOrganisation; }
    QString RegOwner() const { return FRegOwner; }
    QString CPUType() const { return FCPUType; }
    QString WinType() const { return FWinType; }
    QString WinVersion() const { return FWinVersion; }
    QString WinBuild() const { return FWinBuild; }
    QString MemAvailable() const { return FMemAvailable; }
    QString MemTotal() const { return FMemTotal; }
    QString MemUsage() const { return FMemUsage; }
    QString DriveC() const { return FDriveC; }
    QString WinInstallDate() const { return FWinInstallDate; }
    QString WinPath() const { return FWinPath; }
    QString WinTempPath() const { return FWinTempPath; }
    QString NetComputerName() const { return FNetComputerName; }
    QString NetUserName() const { return FNetUserName; }
    QString SwapFileSetting() const { return FSwapFileSetting; }
    QString SwapFileSize() const { return FSwapFileSize; }
    QString SwapFileUsage() const { return FSwapFileUsage; }
    QString FreeSystemRes() const { return FFreeSystemRes; }
    QString FreeGDIRes() const { return FFreeGDIRes; }
    QString FreeUserRes() const { return FFreeUserRes; }
    // Linux's own: the distribution's name and the kernel's whole version.
    QString SystemName() const { return FSystemName; }
    QString KernelVersion() const { return FKernelVersion; }

private:
    QString FRegOrganisation, FRegOwner, FCPUType, FWinType, FWinVersion, FWinBuild, FMemAvailable, FMemTotal,
        FMemUsage, FDriveC, FWinInstallDate, FWinPath, FWinTempPath, FNetComputerName, FNetUserName,
        FSwapFileSetting, FSwapFileSize, FSwapFileUsage, FFreeSystemRes, FFreeGDIRes, FFreeUserRes;
    QString FSystemName, FKernelVersion;
};

// The "key: value" lines of /proc/meminfo-like text in kB, and /proc/cpuinfo's
// processor name; exposed for tests.
qint64 MemInfoKilobytes(const QString &memInfo, const QString &key);
// An amount of memory as the user reads it: in GB with one decimal (MB and
// kB for small amounts), the decimal comma and the thousands grouped.
QString MemorySizeText(qint64 kilobytes);
QString CpuModelName(const QString &cpuInfo);
