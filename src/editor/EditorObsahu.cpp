#include "EditorObsahu.h"

#include "ContentsPages.h"
#include "Define.h"
#include "ItemList.h"
#include "ItemTags.h"
#include "Packing.h"
#include "TemplateFormat.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Lengths travel in twips; the document layer counts pixels at 96 dpi.
constexpr int kTwipsPerPixel = 15;
// 30 cm: wider than any page the program prints on.
constexpr int kMaxTwips = 17010;
// 5 cm before or after a line of contents.
constexpr int kMaxSpacingTwips = 2835;
// Line spacing in per cent.
constexpr int kMinLineSpacing = 50;
constexpr int kMaxLineSpacing = 300;

// A small in-memory ini text: sections of "key=value" lines, names compared
// without regard to case.
class IniText
{
public:
    explicit IniText(const QString &text = QString())
    {
        QString section;
        static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
        for (const QString &raw : text.split(eol)) {
            const QString line = raw.trimmed();
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                section = line.mid(1, line.size() - 2).toLower();
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                m_values[section][line.left(eq).trimmed().toLower()] = raw.mid(raw.indexOf(u'=') + 1);
        }
    }

    QString read(const QString &section, const QString &key, const QString &def = QString()) const
    {
        const auto s = m_values.constFind(section.toLower());
        if (s == m_values.cend())
            return def;
        const auto v = s->constFind(key.toLower());
        return v == s->cend() ? def : *v;
    }
    int readInt(const QString &section, const QString &key, int def) const
    {
        bool ok = false;
        const int v = read(section, key).trimmed().toInt(&ok);
        return ok ? v : def;
    }
    bool hasSection(const QString &section) const { return m_values.contains(section.toLower()); }

    void write(const QString &section, const QString &key, const QString &value)
    {
        if (m_order.isEmpty() || m_order.last() != section)
            if (!m_order.contains(section))
                m_order << section;
        m_written[section] << key + u'=' + value;
    }
    void write(const QString &section, const QString &key, int value)
    {
        write(section, key, QString::number(value));
    }
    QString text() const
    {
        QString out;
        for (const QString &s : m_order) {
            out += u'[' + s + QStringLiteral("]\r\n");
            for (const QString &line : m_written.value(s))
                out += line + QStringLiteral("\r\n");
        }
        return out;
    }

private:
    QMap<QString, QMap<QString, QString>> m_values;
    QStringList m_order;
    QMap<QString, QStringList> m_written;
};

QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

int alignIndex(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return 1;
    if (a & Qt::AlignRight)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    return 0;
}

Qt::Alignment alignOf(int index)
{
    switch (index) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// The styles of the table of contents as sections "<prefix>Text<n>" and
// "<prefix>Para<n>", with their counts in section "<prefix>".
void writeStyles(IniText &ini, const QString &prefix, const QList<TextStyle> &text,
                 const QList<ParaStyle> &para)
{
    ini.write(prefix, QStringLiteral("TextCount"), int(text.size()));
    ini.write(prefix, QStringLiteral("ParaCount"), int(para.size()));
    for (int k = 0; k < text.size(); ++k) {
        const TextStyle &s = text[k];
        const QString sec = prefix + QStringLiteral("Text") + QString::number(k);
        ini.write(sec, QStringLiteral("Name"), s.name);
        ini.write(sec, QStringLiteral("FontName"), s.fontName);
        ini.write(sec, QStringLiteral("Size"), QString::number(s.size, 'g', 6));
        ini.write(sec, QStringLiteral("Bold"), int(s.bold));
        ini.write(sec, QStringLiteral("Italic"), int(s.italic));
        ini.write(sec, QStringLiteral("Underline"), int(s.underline));
        ini.write(sec, QStringLiteral("StrikeOut"), int(s.strikeOut));
        ini.write(sec, QStringLiteral("Color"), colorText(s.color));
        ini.write(sec, QStringLiteral("BackColor"), colorText(s.backColor));
        ini.write(sec, QStringLiteral("VShift"), s.vShift);
        ini.write(sec, QStringLiteral("Charset"), int(s.charset));
    }
    for (int k = 0; k < para.size(); ++k) {
        const ParaStyle &s = para[k];
        const QString sec = prefix + QStringLiteral("Para") + QString::number(k);
        ini.write(sec, QStringLiteral("Name"), s.name);
        ini.write(sec, QStringLiteral("Alignment"), alignIndex(s.alignment));
        ini.write(sec, QStringLiteral("LeftIndent"), s.leftIndent * kTwipsPerPixel);
        ini.write(sec, QStringLiteral("RightIndent"), s.rightIndent * kTwipsPerPixel);
        ini.write(sec, QStringLiteral("FirstIndent"), s.firstIndent * kTwipsPerPixel);
        ini.write(sec, QStringLiteral("SpaceBefore"), s.spaceBefore * kTwipsPerPixel);
        ini.write(sec, QStringLiteral("SpaceAfter"), s.spaceAfter * kTwipsPerPixel);
        ini.write(sec, QStringLiteral("LineSpacing"), s.lineSpacing);
        ini.write(sec, QStringLiteral("OutlineLevel"), s.outlineLevel);
        QStringList tabs;
        for (const TabStop &t : s.tabs)
            tabs << QStringLiteral("%1,%2,%3").arg(t.position * kTwipsPerPixel).arg(int(t.align)).arg(int(t.leader));
        ini.write(sec, QStringLiteral("Tabs"), tabs.join(u';'));
    }
}

void readStyles(const IniText &ini, const QString &prefix, QList<TextStyle> &text, QList<ParaStyle> &para)
{
    const int textCount = qBound(0, ini.readInt(prefix, QStringLiteral("TextCount"), 0), tObsah::kStyles);
    const int paraCount = qBound(0, ini.readInt(prefix, QStringLiteral("ParaCount"), 0), tObsah::kStyles);
    // A damaged or hand-edited definition may ask for any number: spacing
    // and indents stay within a page (beyond it a single line of contents
    // would take pages, or the sum overflowed), levels and line spacing
    // within what the style sheet knows.
    auto px = [](int twips, int lowest, int highest) {
        return (qBound(lowest, twips, highest) + kTwipsPerPixel / 2) / kTwipsPerPixel;
    };
    const auto indent = [&px](int twips) { return px(twips, -kMaxTwips, kMaxTwips); };
    const auto spacing = [&px](int twips) { return px(twips, 0, kMaxSpacingTwips); };
    for (int k = 0; k < textCount; ++k) {
        const QString sec = prefix + QStringLiteral("Text") + QString::number(k);
        TextStyle &s = text[k];
        s.name = ini.read(sec, QStringLiteral("Name"), s.name);
        s.fontName = ini.read(sec, QStringLiteral("FontName"), s.fontName);
        bool ok = false;
        const double size = ini.read(sec, QStringLiteral("Size")).toDouble(&ok);
        if (ok && size > 0)
            s.size = size;
        s.bold = ini.readInt(sec, QStringLiteral("Bold"), s.bold) != 0;
        s.italic = ini.readInt(sec, QStringLiteral("Italic"), s.italic) != 0;
        s.underline = ini.readInt(sec, QStringLiteral("Underline"), s.underline) != 0;
        s.strikeOut = ini.readInt(sec, QStringLiteral("StrikeOut"), s.strikeOut) != 0;
        const QString color = ini.read(sec, QStringLiteral("Color"));
        if (!color.isEmpty())
            s.color = QColor(color);
        const QString back = ini.read(sec, QStringLiteral("BackColor"));
        s.backColor = back.isEmpty() ? QColor() : QColor(back);
        s.vShift = ini.readInt(sec, QStringLiteral("VShift"), s.vShift);
        s.charset = TextCharset(qBound(0, ini.readInt(sec, QStringLiteral("Charset"), int(s.charset)), 2));
    }
    for (int k = 0; k < paraCount; ++k) {
        const QString sec = prefix + QStringLiteral("Para") + QString::number(k);
        ParaStyle &s = para[k];
        s.name = ini.read(sec, QStringLiteral("Name"), s.name);
        s.alignment = alignOf(ini.readInt(sec, QStringLiteral("Alignment"), alignIndex(s.alignment)));
        s.leftIndent = indent(ini.readInt(sec, QStringLiteral("LeftIndent"), s.leftIndent * kTwipsPerPixel));
        s.rightIndent = indent(ini.readInt(sec, QStringLiteral("RightIndent"), s.rightIndent * kTwipsPerPixel));
        s.firstIndent = indent(ini.readInt(sec, QStringLiteral("FirstIndent"), s.firstIndent * kTwipsPerPixel));
        s.spaceBefore = spacing(ini.readInt(sec, QStringLiteral("SpaceBefore"), s.spaceBefore * kTwipsPerPixel));
        s.spaceAfter = spacing(ini.readInt(sec, QStringLiteral("SpaceAfter"), s.spaceAfter * kTwipsPerPixel));
        s.lineSpacing = qBound(kMinLineSpacing, ini.readInt(sec, QStringLiteral("LineSpacing"), s.lineSpacing),
                               kMaxLineSpacing);
        s.outlineLevel = qBound(0, ini.readInt(sec, QStringLiteral("OutlineLevel"), s.outlineLevel), 9);
        const QString tabs = ini.read(sec, QStringLiteral("Tabs"), QStringLiteral("-"));
        if (tabs == u"-")
            continue;
        s.tabs.clear();
        for (const QString &t : tabs.split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = t.split(u',');
            TabStop stop;
            stop.position = px(f.value(0).toInt(), 0, kMaxTwips);
            stop.align = TabAlign(qBound(0, f.value(1).toInt(), 4));
            stop.leader = TabLeader(qBound(0, f.value(2).toInt(), 5));
            s.tabs << stop;
        }
    }
}

} // namespace

tObsah::tObsah(const RichStyleSheet &aStyle, const QString &iDefine)
{
    setDefaults(aStyle);
    if (iDefine.trimmed().isEmpty())
        return;
    QString text;
    try {
        text = UnpackHexText(iDefine);
    } catch (const Exception &) {
        return; // a damaged definition leaves the defaults
    }
    const IniText ini(text);
    Level = qBound(1, ini.readInt(QStringLiteral("obsah"), QStringLiteral("Level"), 2), kMaxLevel);
    // Definitions of older versions keep their styles in a layout that is
    // not read here; they get the default look with their level count.
    if (ini.readInt(QStringLiteral("obsah"), QStringLiteral("verze"), 0) == 1)
        readStyles(ini, QStringLiteral("Styles"), TextStyles, ParaStyles);
    for (TextStyle &s : TextStyles)
        s.fontName = aStyle.textStyle(0).fontName;
}

void tObsah::setDefaults(const RichStyleSheet &aStyle)
{
    Level = 2;
    TextStyles.clear();
    ParaStyles.clear();
    for (int k = 1; k <= kStyles; ++k) {
        TextStyle t = aStyle.textStyle(0);
        t.name = QStringLiteral("Obsah %1").arg(k);
        t.protectStyle = t.protectDelete = t.noAutoSwitch = false;
        TextStyles << t;
        ParaStyle p;
        p.name = QStringLiteral("Obsah %1").arg(k);
        p.leftIndent = (k - 1) * 20;
        p.tabs << TabStop{520, TabAlign::Right, TabLeader::Dotted};
        ParaStyles << p;
    }
}

QString tObsah::ToString() const
{
    IniText ini;
    ini.write(QStringLiteral("obsah"), QStringLiteral("Level"), Level);
    ini.write(QStringLiteral("obsah"), QStringLiteral("verze"), 1);
    writeStyles(ini, QStringLiteral("Styles"), TextStyles, ParaStyles);
    return PackTextToHex(ini.text());
}

QTextBlockFormat ObsahBlockFormat(const RichStyleSheet &sheet, int no)
{
    QTextBlockFormat f = sheet.blockFormat(no);
    const qreal indent = f.leftMargin();
    if (indent > 0) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        for (QTextOption::Tab &t : tabs)
            t.position = qMax<qreal>(0, t.position - indent);
        f.setTabPositions(tabs);
    }
    return f;
}

void GenerujObsah(RichDocument &editor, int kde, IPageLookup *pages, int posun)
{
    ItemList body(editor, RichPart::Body);
    RichStyleSheet &sheet = editor.styles();

    const bool atItem = kde >= 0 && kde < body.count();
    const QString tag = atItem && body.isLabel(kde) ? VariableDefine(body.label(kde).tag) : QString();
    const tObsah look(sheet, tag.isEmpty() ? QString() : tDefine(tag).ObsahDef());
    const int L = look.Level;

    int textStyle[tObsah::kMaxLevel + 1] = {};
    int paraStyle[tObsah::kMaxLevel + 1] = {};
    for (int k = 1; k <= tObsah::kMaxLevel; ++k) {
        textStyle[k] = sheet.findOrAddTextStyle(look.TextStyles[k - 1]);
        const QString name = QStringLiteral("Obsah %1").arg(k);
        paraStyle[k] = -1;
        for (int p = 0; p < sheet.paraStyleCount(); ++p)
            if (sheet.paraStyles[p].name == name) {
                paraStyle[k] = p;
                break;
            }
        if (paraStyle[k] < 0) {
            ParaStyle copy = look.ParaStyles[k - 1];
            copy.name = name;
            copy.standard = false;
            sheet.paraStyles << copy;
            paraStyle[k] = sheet.paraStyleCount() - 1;
        }
    }

    // The tags are read once for each walk over the items: the walks change
    // no tag of an item before they come to it.
    QStringList tags = ItemTags(body);
    bool built = false;
    for (int i = 0; i < body.count() && !built; ++i)
        built = tags.value(i).contains(ObsahTag::Mark);
    // A table that stands is renumbered wherever the caret is; only a new one
    // needs a place.
    if (!built && !atItem)
        return;

    auto pageOf = [&](int i) {
        return pages ? pages->PageOf(editor, RichPart::Body, body.item(i).start) : -1;
    };

    // A new table of a report written to a PDF straight after it is made
    // waits for the pages that paint it: asking them now would lay the
    // report out twice.
    const bool numbersWhenPainted = !built && pages && pages->NumbersWhenPainted();
    if (!built) {
        // One edit for the whole table: a laid-out document would otherwise
        // be laid out again after every tag and every inserted entry, which
        // made long reports take minutes.
        QTextCursor batch(editor.body());
        batch.beginEditBlock();
        QList<tObsahItem> entries;
        for (int i = 0; i < body.count();) {
            if (tags.value(i).contains(ObsahTag::Anchor))
                SetItemTag(body, i, QString());
            const int level = body.kind(i) == ItemKind::Table
                ? 0 : sheet.paraStyle(body.paraStyle(i)).outlineLevel;
            if (level < 1 || level > L) {
                ++i;
                continue;
            }
            const int first = i;
            QString text;
            for (; i < body.count() && body.kind(i) != ItemKind::Table
                   && sheet.paraStyle(body.paraStyle(i)).outlineLevel == level;
                 ++i) {
                if (i != first && tags.value(i).contains(ObsahTag::Anchor))
                    SetItemTag(body, i, QString());
                if (body.item(i).startsParagraph && i != first)
                    text += u' ';
                text += body.text(i);
            }
            text.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
            text.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
            text = text.simplified();
            // Only a heading that makes an entry is its anchor: a blank heading
            // with the next entry's number would lend that entry its page.
            if (text.isEmpty())
                continue;
            SetItemTag(body, first, ObsahTag::Anchor + QString::number(entries.size()));
            entries << tObsahItem{text, level, first, -1};
        }
        // The entries go in without their pages: these are asked below, from
        // the anchors, once the entries stand where they will stay, so that
        // a long document is laid out for its pages once and not twice.

        if (!entries.isEmpty()) {
            // The entries go in before the place, one paragraph each; the
            // place keeps a paragraph of its own after them.
            QTextCursor c = body.cursorBefore(kde);
            if (!body.item(kde).startsParagraph) {
                c.insertBlock(c.blockFormat(), c.charFormat());
            }
            const QTextBlockFormat placeFormat = c.blockFormat();
            const int firstBlock = c.blockNumber();
            for (int n = 0; n < entries.size(); ++n) {
                const tObsahItem &e = entries[n];
                QTextCharFormat f = sheet.charFormat(textStyle[e.Level]);
                f.setProperty(ItemTagProperty::Tag, ObsahTag::Text + QString::number(n));
                c.insertText(e.Text, f);
                f.setProperty(ItemTagProperty::Tag, ObsahTag::Mark);
                c.insertText(QStringLiteral("\t"), f);
                f.setProperty(ItemTagProperty::Tag, ObsahTag::Cislo + QString::number(n));
                if (numbersWhenPainted)
                    c.insertText(QString(QChar::ObjectReplacementCharacter),
                                 ContentsPages::Placeholder(f, textStyle[e.Level], n, posun));
                else
                    c.insertText(e.Page >= 0 ? QString::number(e.Page) : QStringLiteral("?"), f);
                c.insertBlock(placeFormat, c.charFormat());
            }
            // An entry is laid out with its style's stops moved left by its
            // indent; its paragraph style is that look, so that a file
            // written from the report (native, DOCX, ODT) keeps the page
            // numbers in the column the page shows them in.
            int entryStyle[tObsah::kMaxLevel + 1] = {};
            for (int k = 1; k <= tObsah::kMaxLevel; ++k) {
                ParaStyle look = sheet.paraStyle(paraStyle[k]);
                if (look.leftIndent <= 0) {
                    entryStyle[k] = paraStyle[k];
                    continue;
                }
                for (TabStop &t : look.tabs)
                    t.position = qMax(0, t.position - look.leftIndent);
                entryStyle[k] = sheet.findOrAddParaStyle(look);
            }
            QTextDocument *d = editor.body();
            for (int n = 0; n < entries.size(); ++n) {
                QTextCursor bc(d->findBlockByNumber(firstBlock + n));
                bc.setBlockFormat(sheet.blockFormat(entryStyle[entries[n].Level]));
            }
        }
        batch.endEditBlock();
        if (numbersWhenPainted)
            return;
    }

    // Page numbers of the entries, from the anchors of their headings.
    QMap<int, int> anchorPage;
    tags = ItemTags(body);
    for (int i = 0; i < body.count(); ++i) {
        const QString t = tags.value(i);
        if (!t.startsWith(ObsahTag::Anchor))
            continue;
        const int n = ObsahTag::EntryNumber(t, ObsahTag::Anchor);
        if (n >= 0 && !anchorPage.contains(n))
            anchorPage.insert(n, pageOf(i));
    }
    QTextCursor numbers(body.textDocument());
    numbers.beginEditBlock();
    // The paging moved headings and gives the room back: no text or tag
    // changed, and the tags read for the anchors still stand.
    if (pages)
        pages->Editing(editor);
    for (int i = body.count() - 1; i >= 0; --i) {
        const QString t = tags.value(i);
        if (!t.startsWith(ObsahTag::Cislo))
            continue;
        const int n = ObsahTag::EntryNumber(t, ObsahTag::Cislo);
        const int page = anchorPage.value(n, -1);
        const QString number = page >= 0 ? QString::number(page + posun) : QStringLiteral("?");
        QTextCursor c(body.textDocument());
        c.setPosition(body.item(i).start + 1);
        const QTextCharFormat f = c.charFormat();
        c.setPosition(body.item(i).start);
        c.setPosition(body.item(i).end, QTextCursor::KeepAnchor);
        c.insertText(number, f);
    }
    numbers.endEditBlock();
    if (pages)
        pages->Edited(editor);
}
