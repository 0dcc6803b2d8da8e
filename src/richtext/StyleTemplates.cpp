#include "StyleTemplates.h"

#include "RichDocument.h"
#include "RichLabel.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

int textStyleNamed(const RichStyleSheet &sheet, const QString &name)
{
    for (int j = 0; j < sheet.textStyleCount(); ++j)
        if (sheet.textStyles[j].name.compare(name, Qt::CaseInsensitive) == 0)
            return j;
    return 0;
}

bool isTemplate(const ParaStyle &p)
{
    return p.standard && !p.name.isEmpty();
}

StyleTemplate templateOf(const RichStyleSheet &sheet, int para)
{
    StyleTemplate t;
    t.name = sheet.paraStyles[para].name;
    t.para = para;
    t.text = textStyleNamed(sheet, t.name);
    t.found = true;
    return t;
}

// A paragraph's style number as the layer stored it.
int paraNo(const QTextBlock &b)
{
    return b.blockFormat().hasProperty(RichProperty::ParaStyleNo) ? b.blockFormat().intProperty(RichProperty::ParaStyleNo) : 0;
}

struct Run
{
    int position;
    int length;
    QTextCharFormat format;
};

// The runs of a paragraph that pass the test, collected before any of them
// changes (a format change merges and splits the fragments).
template <typename Test>
void collectRuns(const QTextBlock &b, QList<Run> &runs, Test test)
{
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid() && test(f.charFormat()))
            runs.append({f.position(), f.length(), f.charFormat()});
    }
}

RunMarks marksOf(const QTextCharFormat &f)
{
    RunMarks m;
    m.tag = f.stringProperty(RichProperty::RunTag);
    if (f.isAnchor())
        m.href = f.anchorHref();
    return m;
}

// The style of the same name (any case) takes the look of `style`, and its
// number goes into `changed` when it looked different; a style the list
// lacks is added. With onlyStandard a derived style's name does not count
// (paragraph styles; the text style of a template may be a derived one).
template <typename Style>
void takeOver(QList<Style> &list, const Style &style, QSet<int> &changed, bool onlyStandard)
{
    for (int i = 0; i < list.size(); ++i) {
        if ((onlyStandard && !list[i].standard) || list[i].name.compare(style.name, Qt::CaseInsensitive) != 0)
            continue;
        if (!list[i].sameLook(style)) {
            list[i] = style;
            changed.insert(i);
        }
        return;
    }
    list.append(style);
}

} // namespace

QList<StyleTemplate> StyleTemplates(const RichStyleSheet &sheet)
{
    QList<StyleTemplate> list;
    for (int i = 0; i < sheet.paraStyleCount(); ++i)
        if (isTemplate(sheet.paraStyles[i]))
            list.append(templateOf(sheet, i));
    return list;
}

StyleTemplate FindStyleTemplate(const RichStyleSheet &sheet, const QString &styleName)
{
    const auto lookup = [&](const QString &suffix) {
        for (int i = 0; i < sheet.paraStyleCount(); ++i) {
            const QString &name = sheet.paraStyles[i].name;
            if (!name.isEmpty() && name.endsWith(suffix, Qt::CaseInsensitive))
                return templateOf(sheet, i);
        }
        return StyleTemplate();
    };
    const qsizetype blank = styleName.indexOf(u' ');
    const QString suffix = blank < 0 ? styleName : styleName.mid(blank + 1);
    StyleTemplate t = suffix.isEmpty() ? StyleTemplate() : lookup(suffix);
    if (!t.found)
        t = lookup(QStringLiteral("Normal"));
    if (!t.found) {
        t.para = 0;
        t.text = 0;
    }
    return t;
}

StyleTemplate StyleTemplateOfPara(const RichStyleSheet &sheet, int paraStyle)
{
    if (paraStyle < 0 || paraStyle >= sheet.paraStyleCount() || !isTemplate(sheet.paraStyles[paraStyle]))
        return {};
    return templateOf(sheet, paraStyle);
}

void ApplyStyleTemplate(const RichDocument &doc, const QTextCursor &cursor, const StyleTemplate &t)
{
    QTextDocument *d = cursor.document();
    if (!d)
        return;
    const int para = t.para < 0 ? 0 : t.para;
    const int text = t.para < 0 ? 0 : t.text;
    const QTextBlock first = d->findBlock(cursor.selectionStart());
    const QTextBlock last = d->findBlock(cursor.selectionEnd());
    QList<QTextBlock> blocks;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        blocks.append(b);
        if (b == last)
            break;
    }
    QList<Run> runs;
    for (const QTextBlock &b : blocks)
        collectRuns(b, runs, [](const QTextCharFormat &f) { return !IsLabelFormat(f); });
    QTextCursor c(d);
    c.beginEditBlock();
    for (const QTextBlock &b : blocks) {
        c.setPosition(b.position());
        doc.setParaStyle(c, para);
        c.setBlockCharFormat(doc.styles().charFormat(text));
    }
    // Labels keep their own format (it carries what they are); a hyperlink
    // and the owner's tag stay with their text.
    for (const Run &r : runs) {
        c.setPosition(r.position);
        c.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(doc.markedFormat(text, marksOf(r.format)));
    }
    c.endEditBlock();
}

bool AdoptStyleTemplates(RichDocument &doc, const RichStyleSheet &from)
{
    RichStyleSheet &sheet = doc.styles();
    QSet<int> paras, texts;
    for (const StyleTemplate &t : StyleTemplates(from)) {
        const ParaStyle &p = from.paraStyles[t.para];
        takeOver(sheet.paraStyles, p, paras, true);
        const TextStyle &ts = from.textStyle(t.text);
        // Text style 0 stands in for a template without a text style of its own.
        if (ts.name.compare(p.name, Qt::CaseInsensitive) == 0)
            takeOver(sheet.textStyles, ts, texts, false);
    }
    if (paras.isEmpty() && texts.isEmpty())
        return false;
    for (RichPart part : {RichPart::Body, RichPart::Header, RichPart::Footer}) {
        QTextDocument *d = doc.part(part);
        QList<QTextBlock> blocks;
        QList<Run> runs;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            if (paras.contains(paraNo(b)))
                blocks.append(b);
            collectRuns(b, runs, [&texts](const QTextCharFormat &f) {
                return f.hasProperty(RichProperty::TextStyleNo) && texts.contains(f.intProperty(RichProperty::TextStyleNo));
            });
        }
        if (blocks.isEmpty() && runs.isEmpty())
            continue;
        QTextCursor c(d);
        c.beginEditBlock();
        for (const QTextBlock &b : blocks) {
            c.setPosition(b.position());
            doc.setParaStyle(c, paraNo(b));
        }
        for (const Run &r : runs) {
            // Only the look changes: whatever else the run carries stays.
            QTextCharFormat cf = r.format;
            cf.merge(sheet.charFormat(r.format.intProperty(RichProperty::TextStyleNo)));
            c.setPosition(r.position);
            c.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
            c.setCharFormat(cf);
        }
        c.endEditBlock();
    }
    return true;
}

bool IsEmptyText(const RichDocument &doc)
{
    const QTextDocument *d = doc.body();
    return d->isEmpty() || (d->blockCount() == 1 && d->firstBlock().text().isEmpty());
}
