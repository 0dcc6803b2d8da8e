/*
 * Checks the small helpers that describe the machine: path ending, screen depth, memory and
 * processor figures, and TSysInfo, which gathers such facts as display text. The parsers and the
 * formatter get fixed input and exact answers. TSysInfo reads the running machine, so most of its
 * fields are checked for form, while the owner comes from a prepared registry file.
 */
#include "SysInfo.h"
#include "Utils32.h"

#include "Registry.h"
#include "TestMain.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemHelpers, AddBackslashShort)
{
    // A result may hold at most 255 characters: 254 still gain the backslash, while 255 come back
    // unchanged, without one.
    const QString full(255, u'a');
    const struct { QString in, out; } cases[] = {
        {QString(), QStringLiteral("\\")},
        {QStringLiteral("C:\\Data"), QStringLiteral("C:\\Data\\")},
        {QStringLiteral("C:\\Data\\"), QStringLiteral("C:\\Data\\")},
        {QString(254, u'a'), QString(254, u'a') + u'\\'},
        {full, full},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddBackslashShort(c.in), c.out) << c.in.size();
}

TEST(SystemHelpers, NoScreenMeansNoColourDepth)
{
    EXPECT_EQ(GetDisplayBitsPerPixel(), 0);
}

TEST(SystemHelpers, MemoryAndProcessorAreReadFromTheKernelsText)
{
    const QString memInfo = QStringLiteral("MemTotal:       16306516 kB\nMemFree:         1214096 kB\n"
                                           "MemAvailable:    8153258 kB\n");
    EXPECT_EQ(MemInfoKilobytes(memInfo, QStringLiteral("MemTotal")), 16306516);
    EXPECT_EQ(MemInfoKilobytes(memInfo, QStringLiteral("MemAvailable")), 8153258);
    // The name has to match in full, so "Mem" does not pick up MemTotal; -1 tells a missing entry
    // from a size of 0.
    EXPECT_EQ(MemInfoKilobytes(memInfo, QStringLiteral("Mem")), -1);
    EXPECT_EQ(CpuModelName(QStringLiteral("processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X\nflags\t: fpu\n")),
              QStringLiteral("AMD Ryzen 7 5800X"));
    EXPECT_EQ(CpuModelName(QStringLiteral("processor\t: 0\n")), QString());
}

TEST(SystemHelpers, MemoryIsShownInAUnitThatReadsAtAGlance)
{
    const QChar nbsp(0x00A0);
    // Units step by 1024 and a no-break space groups the thousands. 16306516 / 1048576 is 15.55,
    // shown as 15,6 GB; 1047552 kB is 1023 MB, just short of the step to GB.
    const struct
    {
        qint64 kilobytes;
        QString text;
    } cases[] = {
        {24682156, QStringLiteral("23,5 GB")},
        {16306516, QStringLiteral("15,6 GB")},
        {1048576, QStringLiteral("1,0 GB")},
        {2147483648LL, QStringLiteral("2") + nbsp + QStringLiteral("048,0 GB")},
        {1047552, QStringLiteral("1") + nbsp + QStringLiteral("023 MB")},
        {524288, QStringLiteral("512 MB")},
        {900, QStringLiteral("900 kB")},
        {0, QStringLiteral("0 kB")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemorySizeText(c.kilobytes), c.text) << c.kilobytes;
}

TEST(SystemHelpers, RefreshFillsTheInformation)
{
    RegistryHive &machine = Registry(RegRoot::LocalMachine);
    // The hive object is shared by the process, so its path is put back once Refresh has read from
    // it.
    const QString previous = machine.filePath();
    machine.setFilePath(testDataPath(QStringLiteral("platform/machine.conf")));
    TSysInfo info;
    EXPECT_TRUE(info.MemTotal().isEmpty());
    info.Refresh();
    machine.setFilePath(previous);

    EXPECT_EQ(info.RegOwner(), QStringLiteral("Hasičský záchranný sbor"));
    // Quotes and a tab inside a value have to come through the file intact.
    EXPECT_EQ(info.RegOrganisation(), QStringLiteral("HZS \"Kraj\"\tjih"));
    EXPECT_FALSE(info.CPUType().isEmpty());
    EXPECT_FALSE(info.WinType().isEmpty());
    EXPECT_TRUE(info.WinVersion().contains(u'.'));
    EXPECT_TRUE(info.MemTotal().endsWith(QStringLiteral(" GB")) || info.MemTotal().endsWith(QStringLiteral(" MB")))
        << info.MemTotal().toStdString();
    EXPECT_TRUE(info.MemUsage().endsWith(QStringLiteral(" %")));
    EXPECT_TRUE(info.DriveC().endsWith(QStringLiteral(" MB")));
    EXPECT_FALSE(info.WinTempPath().isEmpty());
    EXPECT_FALSE(info.NetUserName().isEmpty());
    // These two answers are fixed, whatever machine runs the test.
    EXPECT_EQ(info.FreeGDIRes(), QStringLiteral("0 %"));
    EXPECT_TRUE(info.SwapFileSize().isEmpty());

    // Without a machine hive the owner is unknown.
    machine.setFilePath(QStringLiteral("/nonexistent/registry.conf"));
    // A second Refresh has to replace the owner found before, not keep it.
    info.Refresh();
    machine.setFilePath(previous);
    EXPECT_EQ(info.RegOwner(), QStringLiteral("unknown"));
}

} // namespace
