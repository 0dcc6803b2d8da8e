/*
 * Turns a report into the bytes of one of the export formats and puts them into a file.
 * ExportDocument asks ExportBytes for the whole content in memory and hands it to WriteFileSafely,
 * so a failed export leaves the target file untouched. An empty byte array is the sign of failure
 * between the two. The document is taken by non-const reference because page numbers of its
 * contents may be filled in on the way.
 */
#include "DocumentExport.h"

#include "ContentsPages.h"
#include "NativeFormat.h"
#include "OfficeFormats.h"
#include "PagedDocument.h"
#include "RtfFormat.h"

#include <QFileInfo>
#include <QSaveFile>

const QList<ExportFormatInfo> &ExportFormats()
{
    static const QList<ExportFormatInfo> formats = {
        {ExportFormat::Protocol, QStringLiteral("Velodan protokol"), QStringLiteral(".vdp")},
        {ExportFormat::Rtf, QStringLiteral("RichText soubor"), QStringLiteral(".rtf")},
        {ExportFormat::Pdf, QStringLiteral("Adobe PDF soubor"), QStringLiteral(".pdf")},
        {ExportFormat::Odt, QStringLiteral("Dokument OpenDocument"), QStringLiteral(".odt")},
        {ExportFormat::Docx, QStringLiteral("Dokument Word"), QStringLiteral(".docx")},
    };
    return formats;
}

const ExportFormatInfo &ExportFormatOf(ExportFormat format)
{
    for (const ExportFormatInfo &f : ExportFormats())
        if (f.format == format)
            return f;
    // A format missing from the list falls back to its first entry, the protocol.
    return ExportFormats().first();
}

std::optional<ExportFormat> ExportFormatForPath(const QString &path)
{
    for (const ExportFormatInfo &f : ExportFormats())
        if (path.endsWith(f.extension, Qt::CaseInsensitive))
            return f.format;
    return std::nullopt;
}

QString PathWithExtension(const QString &path, ExportFormat format)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString base = path;
    // "plan.docx" becomes "plan.pdf" for PDF, while ".docx" is a name rather than a suffix and
    // becomes ".docx.pdf".
    if (!suffix.isEmpty() && !info.fileName().startsWith(u'.'))
        base.chop(suffix.size() + 1);
    return base + ExportFormatOf(format).extension;
}

QString SaveErrorText(const QString &path)
{
    return QStringLiteral("Chyba při uložení souboru \"%1\"").arg(path);
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so leaving before
    // that keeps the old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A short write, such as on a full disk, counts as a failure just like an error result.
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray ExportBytes(RichDocument &document, ExportFormat format, const ExportOptions &options,
                       QString *error)
{
    // Checked before any layout or writing, for every format alike.
    const QString problem = GeometryProblem(document);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    // Numbers of the contents left to the paging get it before any writer
    // other than the painter reads the text.
    if (format != ExportFormat::Pdf && ContentsPages::Waiting(document.body()))
        PagedDocument(document).finishLayingOutLater();
    switch (format) {
    case ExportFormat::Protocol:
        return ProtocolFile::Write(document, options.projectStream, options.info);
    case ExportFormat::Rtf:
        return RtfFormat::Write(document);
    case ExportFormat::Pdf: {
        PagedDocument paged(document);
        // The offset is set before the layout and the painting that use it.
        paged.setPageOffset(options.pageOffset);
        paged.layout();
        const QByteArray pdf = paged.toPdf(options.title, options.progress);
        // Painted with its contents' numbers, the report holds them as text
        // for whoever reads it next.
        paged.finishLayingOutLater();
        if (pdf.isEmpty() && error)
            *error = QStringLiteral("Dokument nelze vykreslit do PDF.");
        return pdf;
    }
    case ExportFormat::Odt:
        return OfficeFormats::WriteOdt(document, error);
    case ExportFormat::Docx:
        return OfficeFormats::WriteDocx(document, error);
    }
    return {};
}

bool ExportDocument(RichDocument &document, const QString &path, ExportFormat format,
                    const ExportOptions &options, QString *error)
{
    QString why;
    const QByteArray bytes = ExportBytes(document, format, options, &why);
    // With no bytes the file is not even opened. The reason lands in the same variable whichever
    // step failed, and stays empty when a writer gives none; the message is then a single line.
    if (!bytes.isEmpty() && WriteFileSafely(path, bytes, &why))
        return true;
    if (error)
        *error = SaveErrorText(path) + (why.isEmpty() ? QString() : u'\n' + why);
    return false;
}
