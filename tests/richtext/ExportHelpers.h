#pragma once

#include "RichDocument.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The outside programs the export tests look through; scripts/setup installs
// them. Empty when missing.
QString FindProgram(const QString &name);

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
ProgramRun RunProgram(const QString &program, const QStringList &arguments);

// Page count and page size of a PDF as pdfinfo prints them.
struct PdfInfo
{
    int pages = 0;
    QString pageSize;   // e.g. "595.276 x 841.89 pts (A4)"
};
PdfInfo ReadPdfInfo(const QString &path);

// The text of one page (from 1) or of all pages (0) by pdftotext.
QString PdfText(const QString &path, int page = 0);

// An archive's entries by name, in order.
QList<QPair<QString, QByteArray>> ZipEntries(const QByteArray &archive);
QByteArray ZipEntry(const QByteArray &archive, const QString &name);

// Errors xmllint reports for a piece of XML; empty when it is well formed.
QString XmlLintErrors(const QByteArray &xml);

// A text of everything a reader of a file format must keep: page setup,
// paragraphs with their look, runs with their look, labels by name, tables
// with spans and shading, pictures by content and size. Style numbers and
// names, tags and label captions are left out; runs of one look are one run.
// With labelsAsText, labels other than page numbers count as their caption.
QString DescribeDocument(const RichDocument &doc, bool labelsAsText = false);
