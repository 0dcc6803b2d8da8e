#pragma once

#include "ProtocolFile.h"
#include "RichDocument.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Saving a report in each format of the export list, in the list's order.
enum class ExportFormat { Protocol, Rtf, Pdf, Odt, Docx };

struct ExportFormatInfo
{
    ExportFormat format;
    QString text;       // the list's item
    QString extension;  // with the dot
};

const QList<ExportFormatInfo> &ExportFormats();
const ExportFormatInfo &ExportFormatOf(ExportFormat format);

// The format whose extension the path ends in (any letter case).
std::optional<ExportFormat> ExportFormatForPath(const QString &path);

// The path with its extension replaced by the format's.
QString PathWithExtension(const QString &path, ExportFormat format);

struct ExportOptions
{
    int pageOffset = 0;             // PDF: page numbers shown are page + offset
    QByteArray projectStream;       // protocol: the project packed into it
    ProtocolFile::Info info;        // protocol: the save's lines
    QString title;                  // PDF: the document title
    // PDF: hears of every page before it is painted (page from 1, pages).
    std::function<void(int page, int pages)> progress;
};

// "Chyba při uložení souboru "%s"" filled with the path.
QString SaveErrorText(const QString &path);

// Writes the bytes in place of the file only once they are all written.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The document's bytes in a format; empty with a message on failure.
QByteArray ExportBytes(RichDocument &document, ExportFormat format, const ExportOptions &options,
                       QString *error = nullptr);

// Saves the document to path in the format. On failure the message is
// SaveErrorText(path), and what went wrong follows on its own line.
bool ExportDocument(RichDocument &document, const QString &path, ExportFormat format,
                    const ExportOptions &options, QString *error = nullptr);
