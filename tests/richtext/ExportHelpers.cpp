/*
 * Runs command-line tools on exported files and turns what they print into values the tests can
 * compare, and writes a document out as plain text for the same purpose. The PDF and XML helpers
 * look a tool up, run it to its end and read its captured output, so a tool that is missing or
 * hangs shows up as an exit code of -1 and empty output. The document text is built from the
 * elements WalkPart returns for body, header and footer, descending into table cells by recursion.
 * It spells out looks instead of style numbers, so documents that number their styles differently
 * can still give equal text.
 */
#include "ExportHelpers.h"

#include "DocWalker.h"
#include "PagedDocument.h"
#include "ZipArchive.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString FindProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

ProgramRun RunProgram(const QString &program, const QStringList &arguments)
{
    ProgramRun run;
    QProcess p;
    p.start(program, arguments);
    // False after two minutes without an end, and also when the program could not be started.
    // Either way the caller gets the untouched default result with exit code -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to go before the QProcess object is destroyed.
        p.waitForFinished();
        return run;
    }
    // After a crash the process has no meaningful exit code, so -1 stands in for it and a crash
    // cannot pass as success.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Looks for two line prefixes and takes what follows them: "Pages:          2" gives 2 after its 6
// prefix characters are cut off. "Page size:" does not match the first test, as its fifth
// character is a space. When pdfinfo yields no output, the page count stays 0 and the size empty.
PdfInfo ReadPdfInfo(const QString &path)
{
    PdfInfo info;
    const ProgramRun run = RunProgram(FindProgram(QStringLiteral("pdfinfo")), {path});
    for (const QString &line : run.out.split(u'\n')) {
        if (line.startsWith(u"Pages:"))
            info.pages = line.mid(6).trimmed().toInt();
        else if (line.startsWith(u"Page size:"))
            info.pageSize = line.mid(10).trimmed();
    }
    return info;
}

QString PdfText(const QString &path, int page)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The closing dash makes pdftotext write to standard output, where RunProgram collects it,
    // instead of to a file beside the PDF.
    args << path << QStringLiteral("-");
    return RunProgram(FindProgram(QStringLiteral("pdftotext")), args).out;
}

QList<QPair<QString, QByteArray>> ZipEntries(const QByteArray &archive)
{
    QList<QPair<QString, QByteArray>> entries;
    ReadZip(archive, entries);
    return entries;
}

// Returns the first entry of that name. A missing entry and one without content both give an empty
// array, and each call reads the archive again.
QByteArray ZipEntry(const QByteArray &archive, const QString &name)
{
    for (const auto &e : ZipEntries(archive))
        if (e.first == name)
            return e.second;
    return {};
}

QString XmlLintErrors(const QByteArray &xml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing flushes the buffered bytes to disk; xmllint would otherwise see an empty or cut-off
    // file. The temporary directory has to live until the run is over, since its destructor
    // deletes the file.
    f.close();
    const ProgramRun run = RunProgram(FindProgram(QStringLiteral("xmllint")), {QStringLiteral("--noout"), path});
    if (run.exitCode == 0)
        return {};
    // A failed run without any message still has to return text, because an empty result means
    // well formed. This covers a missing xmllint, where the exit code is -1 and nothing was
    // printed.
    return run.err.isEmpty() ? QStringLiteral("xmllint failed") : run.err;
}

namespace {

using namespace Walk;

// Spells a text style out as one comparable string: bold italic Arial in size 10, black and
// without background, gives "Arial/10BI/#000000/-/". Only the direction of the vertical shift is
// kept, not its amount. The dash keeps a missing background apart from a black one.
QString look(const TextStyle &s)
{
    return QStringLiteral("%1/%2%3%4%5%6/%7/%8/%9")
        .arg(s.fontName)
        .arg(s.size)
        .arg(s.bold ? "B" : "")
        .arg(s.italic ? "I" : "")
        .arg(s.underline ? "U" : "")
        .arg(s.strikeOut ? "S" : "")
        .arg(s.color.name())
        .arg(s.backColor.isValid() ? s.backColor.name() : QStringLiteral("-"))
        .arg(s.vShift > 0 ? "up" : s.vShift < 0 ? "down" : "");
}

// Each tab stop becomes "position:align:leader " with the two enums as numbers, and all stops
// share one pair of brackets.
QString paraLook(const ParaStyle &p)
{
    QString tabs;
    for (const TabStop &t : p.tabs)
        tabs += QStringLiteral("%1:%2:%3 ").arg(t.position).arg(int(t.align)).arg(int(t.leader));
    return QStringLiteral("a%1 i%2,%3,%4 s%5,%6 l%7 o%8 [%9]")
        .arg(int(p.alignment))
        .arg(p.leftIndent)
        .arg(p.rightIndent)
        .arg(p.firstIndent)
        .arg(p.spaceBefore)
        .arg(p.spaceAfter)
        .arg(p.lineSpacing)
        .arg(p.outlineLevel)
        .arg(tabs);
}

void describe(const RichDocument &doc, const QList<Element> &list, QString &out, const QString &indent,
              bool labelsAsText)
{
    for (const Element &e : list) {
        if (e.paragraph) {
            const Paragraph &p = *e.paragraph;
            out += indent + QStringLiteral("P %1%2\n").arg(paraLook(doc.styles().paraStyle(p.paraStyle)),
                                                           p.pageBreakBefore ? " break" : "");
            // Runs of one look make one run: where text is split says nothing.
            QList<Run> runs;
            // Takes a copy of each run, since its kind and text may be changed here. A label
            // turned into text at this point can then melt into the text on either side of it.
            for (Run r : p.runs) {
                if (labelsAsText && r.kind == RunKind::Label)
                    r.kind = RunKind::Text;
                // Compares the looks and not the style numbers: two styles that look the same
                // join, while a different link address keeps runs apart. A tab, break or picture
                // in between also ends a run, because only the last one collected is considered.
                if (r.kind == RunKind::Text && !runs.isEmpty() && runs.last().kind == RunKind::Text
                    && look(doc.styles().textStyle(runs.last().textStyle)) == look(doc.styles().textStyle(r.textStyle))
                    && runs.last().marks.href == r.marks.href)
                    runs.last().text += r.text;
                else
                    runs.append(r);
            }
            for (const Run &r : runs) {
                const QString l = look(doc.styles().textStyle(r.textStyle));
                switch (r.kind) {
                case RunKind::Text:
                    // Passing all the values in one arg call fills the placeholders in a single
                    // pass, so a "%1" within the document's own text is left as it is.
                    out += indent + QStringLiteral("  T %1 \"%2\"%3\n").arg(l, r.text,
                                                                         r.marks.href.isEmpty() ? QString()
                                                                                                : " -> " + r.marks.href);
                    break;
                case RunKind::Tab: out += indent + QStringLiteral("  TAB %1\n").arg(l); break;
                case RunKind::LineBreak: out += indent + QStringLiteral("  BR\n"); break;
                case RunKind::Label: out += indent + QStringLiteral("  L %1 \"%2\"\n").arg(l, r.text); break;
                case RunKind::PageNumber: out += indent + QStringLiteral("  PAGE %1\n").arg(l); break;
                case RunKind::PageCount: out += indent + QStringLiteral("  PAGES %1\n").arg(l); break;
                // The hash stands for the picture's bytes, so the same image stored under another
                // name gives the same line. Sizes are rounded to whole units, which hides small
                // conversion differences.
                case RunKind::Picture: {
                    const QSizeF size = PictureSize(doc, r);
                    out += indent + QStringLiteral("  PIC %1 %2x%3\n")
                                        .arg(QString::fromLatin1(QCryptographicHash::hash(doc.picture(r.picture),
                                                                                          QCryptographicHash::Md5)
                                                                     .toHex()))
                                        .arg(qRound(size.width()))
                                        .arg(qRound(size.height()));
                    break;
                }
                }
            }
        } else if (e.table) {
            const Table &t = *e.table;
            QStringList widths;
            for (double w : t.columnWidths)
                widths << QString::number(qRound(w));
            out += indent + QStringLiteral("TABLE %1x%2 head %3 widths %4\n")
                                .arg(t.rows)
                                .arg(t.columns)
                                .arg(t.headerRows)
                                .arg(widths.join(u','));
            for (const Cell &c : t.cells) {
                out += indent + QStringLiteral(" CELL %1,%2 span %3x%4 bg %5 border %6\n")
                                    .arg(c.row)
                                    .arg(c.column)
                                    .arg(c.rowSpan)
                                    .arg(c.columnSpan)
                                    .arg(c.background.isValid() ? c.background.name() : QStringLiteral("-"))
                                    .arg(c.border);
                // Cell content goes through the same function three spaces deeper, so tables
                // within cells are described to any depth.
                describe(doc, c.content, out, indent + QStringLiteral("   "), labelsAsText);
            }
        }
    }
}

} // namespace

QString DescribeDocument(const RichDocument &doc, bool labelsAsText)
{
    const PageSetup &p = doc.page;
    QString out = QStringLiteral("PAGE %1x%2 %3/%4/%5/%6 %7/%8 %9\n")
                      .arg(p.widthMm)
                      .arg(p.heightMm)
                      .arg(p.leftMm)
                      .arg(p.rightMm)
                      .arg(p.topMm)
                      .arg(p.bottomMm)
                      .arg(p.headerMm)
                      .arg(p.footerMm)
                      .arg(p.landscape ? "landscape" : "portrait");
    // The loop index is cast to RichPart and also picks the name, so these names must stay in the
    // order of that enum.
    const char *names[] = {"BODY", "HEADER", "FOOTER"};
    for (int i = 0; i < 3; ++i) {
        out += QLatin1String(names[i]) + u'\n';
        describe(doc, WalkPart(doc, RichPart(i), 680).elements, out, QStringLiteral(" "), labelsAsText);
    }
    return out;
}
