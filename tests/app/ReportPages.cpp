#include "ReportPages.h"

#include "RichDocument.h"
#include "RichStyles.h"
#include "RunTool.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Glyph boxes reach a little past the line the layout gave them.
constexpr double kSlack = 2.0;

QString clean(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, u' ');
    text.replace(QChar::ParagraphSeparator, u' ');
    text.replace(QChar::Nbsp, u' ');
    return text.simplified();
}

// A running line is known by its words: the page numbers in it change.
QString withoutNumbers(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return QString(text).replace(digits, QStringLiteral("#"));
}

double attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

QString shortText(const QString &text)
{
    return text.size() > 70 ? text.left(67) + QStringLiteral("…") : text;
}

// A paragraph of the body set whole in underline, as the protocols set a
// caption ("Požadavky na zásobování požární vodou a na počet PHP", "a) Vnější
// odběrná místa"), that does not end as a sentence does: it introduces what
// follows it whether or not its writer marked it so.
bool underlinedCaption(const QTextBlock &b, const QString &text)
{
    if (!b.next().isValid() || text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?'))
        return false;
    bool any = false;
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (clean(f.text()).isEmpty())
            continue;
        if (!f.charFormat().fontUnderline())
            return false;
        any = true;
    }
    return any;
}

} // namespace

const char *const kPastTheSide = "Text přesahuje zrcadlo sazby do bočního okraje, strana";

QList<PdfPage> ReadPdfPages(const QString &pdf, QString *error)
{
    QList<PdfPage> pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        if (error)
            *error = QStringLiteral("pdftotext is not installed (scripts/setup)");
        return pages;
    }
    const ToolResult r = runTool(tool, {QStringLiteral("-bbox-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                        pdf, QStringLiteral("-")},
                                 120000);
    if (r.exitCode != 0) {
        if (error)
            *error = QStringLiteral("pdftotext: ") + r.err;
        return pages;
    }
    QXmlStreamReader xml(r.out);
    PdfLine line;
    bool inLine = false;
    QStringList words;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"page") {
                pages.append({QSizeF(attribute(xml, "width"), attribute(xml, "height")), {}});
            } else if (xml.name() == u"line") {
                inLine = true;
                words.clear();
                line.box = QRectF(QPointF(attribute(xml, "xMin"), attribute(xml, "yMin")),
                                  QPointF(attribute(xml, "xMax"), attribute(xml, "yMax")));
            } else if (xml.name() == u"word" && inLine) {
                words << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"line" && inLine) {
            inLine = false;
            line.text = clean(words.join(u' '));
            if (!pages.isEmpty() && !line.text.isEmpty())
                pages.last().lines << line;
        }
    }
    if (xml.hasError() && error)
        *error = QStringLiteral("pdftotext output: ") + xml.errorString();
    return pages;
}

PageExpectations ExpectationsOf(const RichDocument &doc)
{
    PageExpectations out;
    QTextDocument *body = doc.body();
    for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const QString text = clean(b.text());
        if (text.isEmpty())
            continue;
        QTextCursor at(b);
        const QTextTable *table = at.currentTable();
        // A paragraph that introduces the table or the list under it.
        bool introduces = false;
        if (!table && text.endsWith(u':'))
            for (QTextBlock n = b.next(); n.isValid() && !introduces; n = n.next())
                introduces = !clean(n.text()).isEmpty() || QTextCursor(n).currentTable();
        if (f.headingLevel() > 0 || f.boolProperty(RichProperty::KeepWithNext) || introduces
            || (!table && underlinedCaption(b, text)))
            out.captions << text;
        const bool opensPage = !table && (b == body->begin() || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
        if (opensPage && f.topMargin() > 0)
            out.roomAbove.append({text, f.topMargin() * 25.4 / 96.0});
    }
    out.captions.removeDuplicates();
    return out;
}

QStringList CheckPdfPages(const QList<PdfPage> &pages, const PageFrameMm &frame, const PageExpectations &expected)
{
    QStringList faults;
    if (pages.isEmpty())
        return {QStringLiteral("PDF nemá žádnou stranu")};

    auto textFrame = [&](const PdfPage &p) {
        return QRectF(QPointF(frame.left * kPointsPerMm, frame.top * kPointsPerMm),
                      QPointF(p.size.width() - frame.right * kPointsPerMm, p.size.height() - frame.bottom * kPointsPerMm))
            .adjusted(-kSlack, -kSlack, kSlack, kSlack);
    };
    auto inFrame = [&](const PdfPage &p, const PdfLine &l) { return textFrame(p).contains(l.box); };

    // The running head and foot: lines outside the frame that recur on at
    // least half the pages.
    QHash<QString, int> margins;
    for (const PdfPage &p : pages) {
        QSet<QString> seen;
        for (const PdfLine &l : p.lines)
            if (!inFrame(p, l))
                seen.insert(withoutNumbers(l.text));
        for (const QString &s : seen)
            ++margins[s];
    }
    const int recurring = qMax(pages.size() > 2 ? 2 : 1, int((pages.size() + 1) / 2));
    auto running = [&](const PdfLine &l) { return margins.value(withoutNumbers(l.text)) >= recurring; };

    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PdfPage &p = pages[i];
        const int number = int(i + 1);
        QList<PdfLine> body;
        for (const PdfLine &l : p.lines) {
            if (inFrame(p, l)) {
                body << l;
            } else if (!running(l)) {
                // Level with the text but past its side: a table wider than
                // the text.
                const QRectF f = textFrame(p);
                if (l.box.top() >= f.top() && l.box.bottom() <= f.bottom()) {
                    body << l;
                    faults << QStringLiteral("%1 %2 (%3 mm od levého okraje): „%4“")
                                  .arg(QString::fromUtf8(kPastTheSide))
                                  .arg(number)
                                  .arg(qRound(l.box.right() / kPointsPerMm))
                                  .arg(shortText(l.text));
                } else {
                    faults << QStringLiteral("Strana %1: text mimo zrcadlo sazby (%2 mm od horního okraje): „%3“")
                                  .arg(number)
                                  .arg(qRound(l.box.top() / kPointsPerMm))
                                  .arg(shortText(l.text));
                }
            }
        }
        if (body.isEmpty()) {
            faults << QStringLiteral("Strana %1: jen záhlaví a zápatí").arg(number);
            continue;
        }
        // The last row of the page: the lines level with the lowest one (a
        // table's row is a line per cell).
        const double foot = std::max_element(body.begin(), body.end(), [](const PdfLine &a, const PdfLine &b) {
                                return a.box.center().y() < b.box.center().y();
                            })->box.center().y();
        if (i + 1 < pages.size()) {
            // The page's last row read left to right: the text of a caption
            // and the value its tab leader leads to ("Vzdálenosti … od
            // objektu/mezi sebou") are lines of their own there, as the
            // cells of a table's row are. A caption alone is a row that
            // reads as the caption whole; a row of a table with a cell that
            // reads so is none, nor is an entry of the contents (its page
            // number follows the heading's text).
            QList<PdfLine> last;
            for (const PdfLine &l : body)
                if (l.box.center().y() >= foot - l.box.height() / 2)
                    last << l;
            std::sort(last.begin(), last.end(),
                      [](const PdfLine &a, const PdfLine &b) { return a.box.left() < b.box.left(); });
            QStringList cells;
            double rowTop = foot, rowHeight = 0;
            for (const PdfLine &l : last) {
                cells << l.text;
                rowTop = std::min(rowTop, l.box.top());
                rowHeight = std::max(rowHeight, l.box.height());
            }
            const QString row = cells.join(u' ');
            // The last line of a caption that runs to two lines: the line
            // right above it starts the caption. A table's row that only
            // ends as a caption does (a compartment's name in the last row
            // of a table, its heading "Požární úsek" and the name) is none.
            auto endsCaption = [&](const QString &c) {
                return row.size() >= 16 && c.endsWith(row)
                       && std::any_of(body.begin(), body.end(), [&](const PdfLine &o) {
                              const double gap = rowTop - o.box.bottom();
                              return gap > -kSlack && gap < rowHeight && o.box.center().y() < rowTop
                                     && o.text.size() < c.size() && c.startsWith(o.text);
                          });
            };
            for (const QString &c : expected.captions)
                if (c == row || endsCaption(c)) {
                    faults << QStringLiteral("Strana %1: nadpis nebo popisek sám na konci strany: „%2“")
                                  .arg(number)
                                  .arg(shortText(c));
                    break;
                }
        }
    }

    // A paragraph that opens its page keeps the room it asks for above it.
    for (const auto &[text, mm] : expected.roomAbove) {
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const PdfPage &p = pages[i];
            const PdfLine *first = nullptr;
            for (const PdfLine &l : p.lines)
                if (inFrame(p, l) && (!first || l.box.top() < first->box.top()))
                    first = &l;
            if (!first || !text.startsWith(first->text))
                continue;
            const double below = first->box.top() / kPointsPerMm - frame.top;
            if (below + 1.0 < mm)
                faults << QStringLiteral("Strana %1: „%2“ začíná %3 mm pod horním okrajem zrcadla místo %4 mm")
                              .arg(i + 1)
                              .arg(shortText(text))
                              .arg(qRound(below))
                              .arg(qRound(mm));
            break;
        }
    }
    return faults;
}
