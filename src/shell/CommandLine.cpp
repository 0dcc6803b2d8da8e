/*
 * Sorts the files named at start-up and picks the program's first action. ParseCommandLine sends
 * scripts to their own list and everything else, whatever its extension, to the start list;
 * StartActionFor then lets named files override the setting.
 */
#include "CommandLine.h"

#include "Common.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compares the part after the last dot, so "a.b.VDP" counts as "vdp".
bool hasExtension(const QString &fileName, std::initializer_list<const char *> extensions)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char *ext : extensions)
        if (suffix.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool isProtocol(const QString &fileName)
{
    return hasExtension(fileName, {"vdp"});
}

bool IsScriptFile(const QString &fileName)
{
    return hasExtension(fileName, {"sql", "vdsql"});
}

bool IsTemplateFile(const QString &fileName)
{
    return hasExtension(fileName, {"vdt", "vdi"});
}

TCommandLine ParseCommandLine(const QStringList &args)
{
    TCommandLine result;
    for (const QString &arg : args) {
        if (arg.startsWith(u'$'))
            continue;
        // Expanded before the tests, so that the extension is read from the long name.
        const QString name = ExpandShortPath(arg);
        if (name.isEmpty())
            continue;
        if (IsScriptFile(name))
            result.scripts << name;
        else
            result.startList << name;
    }
    return result;
}

TStartAction StartActionFor(int namedFiles, int spusteni)
{
    if (namedFiles >= 1)
        return TStartAction::OpenList;
    switch (spusteni) {
    case 0:
        return TStartAction::OpenDialog;
    case 1:
        return TStartAction::OpenList;
    case 2:
        return TStartAction::NewFile;
    default:
        return TStartAction::Nothing;
    }
}

// Builds the path without creating the folder. Just the last extension is replaced: "A.1.vdp"
// gives "A.1.vdn".
QString ProtocolProjectPath(const QString &workDir, const QString &protocol)
{
    const QFileInfo info(protocol);
    return QDir(workDir).filePath(QStringLiteral("Data z protokolu/") + info.completeBaseName()
                                  + QStringLiteral(".vdn"));
}
