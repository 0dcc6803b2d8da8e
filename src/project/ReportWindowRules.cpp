/*
 * Answers the report window's questions on export formats, each format being named by its index in
 * ExportFormats(), so the order of that list must match the indexes written as numbers here.
 */
#include "ReportWindowRules.h"

#include "Format.h"

#include <QFileInfo>

namespace ReportWindow {

QStringList ExportItems()
{
    QStringList out;
    for (const ExportFormatInfo &f : ExportFormats())
        out << f.text;
    return out;
}

std::optional<ExportFormat> FormatAt(int index)
{
    if (index < 0 || index >= ExportFormats().size())
        return std::nullopt;
    return ExportFormats().at(index).format;
}

bool FileOfFormatExists(const QString &activeFile, int index, bool previous)
{
    const auto format = FormatAt(index);
    if (!format)
        return false;
    // Only indexes 0 to 2 are looked up on disk; for later ones the caller's own answer counts.
    if (index > 2)
        return previous;
    return !activeFile.isEmpty() && QFileInfo::exists(PathWithExtension(activeFile, *format));
}

bool CanOpenReport(int index, bool jeFile)
{
    return (index == 0 || index == 1) && jeFile;
}

int InitialFormat(std::optional<int> stored, int count)
{
    if (!stored)
        return 1;
    // Nothing stored gives 1, but a stored 7 among 5 formats gives -1, for which FormatAt returns
    // no format.
    return *stored >= 0 && *stored < count ? *stored : -1;
}

QString DefaultExtension(int index)
{
    const auto format = FormatAt(index);
    // The first character is cut off because SaveAsFilter writes the dot itself.
    return format ? ExportFormatOf(*format).extension.mid(1) : QString();
}

QString SaveAsFilter(int index)
{
    const QString ext = DefaultExtension(index);
    return Format(QStringLiteral("%s (*.%s)"), {ExportItems().value(index), ext});
}

QStringList MailArguments(const QString &path)
{
    return {QStringLiteral("--utf8"), QStringLiteral("--subject"), kMailSubject, QStringLiteral("--attach"), path};
}

} // namespace ReportWindow
