/*
 * Compares styles, keeps the numbered lists of a style sheet free of lookalikes, and translates
 * between those styles and Qt's text formats. Going out, a style number is looked up, falls back
 * to style 0 when out of range, and yields a format that carries the number as a property; the
 * last format built is kept per number and rebuilt once its style has changed. Coming back,
 * textStyleOf and paraStyleOf rebuild an unnamed, derived style from a format alone, which
 * findOrAdd can then match to a number. SymbolToUnicode stands apart as a plain letter mapping.
 */
#include "RichStyles.h"

#include <QFont>

// An attribute added to TextStyle must be added here too: findOrAddTextStyle would otherwise hand
// out an existing number for a style that differs only in the new attribute. The defaulted
// operator== that guards the format cache picks it up by itself.
bool TextStyle::sameLook(const TextStyle &o) const
{
    return fontName == o.fontName && size == o.size && bold == o.bold && italic == o.italic
        && underline == o.underline && strikeOut == o.strikeOut && overline == o.overline
        && color == o.color
        && backColor == o.backColor && vShift == o.vShift && charset == o.charset
        && protectStyle == o.protectStyle && protectDelete == o.protectDelete
        && noAutoSwitch == o.noAutoSwitch;
}

// Tab stops are compared as a list, in order and with alignment and leader, so the same stops in
// another order count as a different look.
bool ParaStyle::sameLook(const ParaStyle &o) const
{
    return alignment == o.alignment && leftIndent == o.leftIndent && rightIndent == o.rightIndent
        && firstIndent == o.firstIndent && spaceBefore == o.spaceBefore
        && spaceAfter == o.spaceAfter && lineSpacing == o.lineSpacing
        && outlineLevel == o.outlineLevel && tabs == o.tabs;
}

// Each letter is looked up by its distance from 'a' or 'A': 'b' gives lower[1], β, and 'J' gives
// upper[9], ϑ. Digits, signs and letters already in Greek pass through unchanged, and the length
// stays the same.
QString SymbolToUnicode(const QString &text)
{
    // The letters of the Symbol font's Latin positions.
    static const char16_t lower[26] = {
        u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ', u'λ', u'μ',
        u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
    static const char16_t upper[26] = {
        u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'ϑ', u'Κ', u'Λ', u'Μ',
        u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(lower[u - u'a']);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(upper[u - u'A']);
    }
    return out;
}

// Both lists start with one style, so number 0, the fallback of every lookup by number, exists
// from the beginning.
RichStyleSheet::RichStyleSheet()
{
    TextStyle normal;
    normal.name = QStringLiteral("Normal text");
    textStyles.append(normal);
    ParaStyle para;
    para.name = QStringLiteral("Left");
    paraStyles.append(para);
}

// The reference points into the list, so it must not be held across an append or a clear. The
// static fallback exists so that an empty list can still return a reference.
const TextStyle &RichStyleSheet::textStyle(int no) const
{
    static const TextStyle fallback;
    if (no >= 0 && no < textStyles.size())
        return textStyles[no];
    return textStyles.isEmpty() ? fallback : textStyles.first();
}

const ParaStyle &RichStyleSheet::paraStyle(int no) const
{
    static const ParaStyle fallback;
    if (no >= 0 && no < paraStyles.size())
        return paraStyles[no];
    return paraStyles.isEmpty() ? fallback : paraStyles.first();
}

// A linear search; of several styles that look the same the lowest number wins.
int RichStyleSheet::findTextStyle(const TextStyle &style) const
{
    for (int i = 0; i < textStyles.size(); ++i)
        if (textStyles[i].sameLook(style))
            return i;
    return -1;
}

int RichStyleSheet::findParaStyle(const ParaStyle &style) const
{
    for (int i = 0; i < paraStyles.size(); ++i)
        if (paraStyles[i].sameLook(style))
            return i;
    return -1;
}

// New styles go to the end, so numbers already stored in runs and formats stay valid. The added
// style keeps the caller's name but is marked as derived.
int RichStyleSheet::findOrAddTextStyle(const TextStyle &style)
{
    const int found = findTextStyle(style);
    if (found >= 0)
        return found;
    TextStyle added = style;
    added.standard = false;
    textStyles.append(added);
    return int(textStyles.size()) - 1;
}

int RichStyleSheet::findOrAddParaStyle(const ParaStyle &style)
{
    const int found = findParaStyle(style);
    if (found >= 0)
        return found;
    ParaStyle added = style;
    added.standard = false;
    paraStyles.append(added);
    return int(paraStyles.size()) - 1;
}

// Although const, this writes the cache, so one sheet must not be asked for formats from two
// threads at once. An empty list has no slot to cache in and is built from the fallback style each
// time.
QTextCharFormat RichStyleSheet::charFormat(int no) const
{
    if (textStyles.isEmpty())
        return buildCharFormat(no);
    // A number out of range shares slot 0, the same choice textStyle makes, so the cached format
    // and the style it is compared with belong together.
    const size_t at = no >= 0 && no < textStyles.size() ? size_t(no) : 0;
    if (m_charCache.size() < size_t(textStyles.size()))
        m_charCache.resize(size_t(textStyles.size()));
    CachedChar &c = m_charCache[at];
    // The full comparison is used here, not sameLook, so any edit made directly in the public list
    // leads to a rebuild.
    if (!c.valid || !(c.style == textStyles[qsizetype(at)])) {
        c.format = buildCharFormat(int(at));
        c.style = textStyles[qsizetype(at)];
        c.valid = true;
    }
    return c.format;
}

// Works like charFormat, with a slot per paragraph style; the comparison covers the tab list, so
// moving one stop rebuilds the format.
QTextBlockFormat RichStyleSheet::blockFormat(int no) const
{
    if (paraStyles.isEmpty())
        return buildBlockFormat(no);
    const size_t at = no >= 0 && no < paraStyles.size() ? size_t(no) : 0;
    if (m_blockCache.size() < size_t(paraStyles.size()))
        m_blockCache.resize(size_t(paraStyles.size()));
    CachedBlock &c = m_blockCache[at];
    if (!c.valid || !(c.style == paraStyles[qsizetype(at)])) {
        c.format = buildBlockFormat(int(at));
        c.style = paraStyles[qsizetype(at)];
        c.valid = true;
    }
    return c.format;
}

// The character set and the protection flags have no place in the format; code that needs them
// must go through the style number stored at the end.
QTextCharFormat RichStyleSheet::buildCharFormat(int no) const
{
    const TextStyle &s = textStyle(no);
    QTextCharFormat f;
    QStringList families{s.fontName};
    // Symbol-font text is stored as Unicode Greek; a font with Greek letters
    // stands behind the symbol font. Named alone, "Symbol" is matched by the
    // system to whatever symbol font it has (an office suite's), whose
    // letters are not those the text engine measured them with.
    if (s.charset == TextCharset::Symbol || s.fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("DejaVu Sans");
    f.setFontFamilies(families);
    f.setFontPointSize(s.size);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    if (s.overline)
        f.setFontOverline(true);
    f.setForeground(s.color);
    // An invalid colour means no background, so the property is left out; textStyleOf tests for
    // its presence.
    if (s.backColor.isValid())
        f.setBackground(s.backColor);
    if (s.vShift != 0)
        f.setBaselineOffset(s.vShift);
    // The stored number is clamped as in textStyle, so it names the style whose attributes were
    // really used.
    f.setProperty(RichProperty::TextStyleNo, no >= 0 && no < textStyles.size() ? no : 0);
    return f;
}

QTextBlockFormat RichStyleSheet::buildBlockFormat(int no) const
{
    const ParaStyle &s = paraStyle(no);
    QTextBlockFormat f;
    f.setAlignment(s.alignment);
    f.setLeftMargin(s.leftIndent);
    f.setRightMargin(s.rightIndent);
    f.setTextIndent(s.firstIndent);
    f.setTopMargin(s.spaceBefore);
    f.setBottomMargin(s.spaceAfter);
    // At 100 per cent the line height property stays unset, and paraStyleOf reads that back as
    // 100.
    if (s.lineSpacing != 100)
        f.setLineHeight(s.lineSpacing, QTextBlockFormat::ProportionalHeight);
    if (s.outlineLevel > 0)
        f.setHeadingLevel(s.outlineLevel);
    QList<QTextOption::Tab> tabs;
    QStringList leaders;
    for (const TabStop &t : s.tabs) {
        QTextOption::TabType type = QTextOption::LeftTab;
        switch (t.align) {
        case TabAlign::Center: type = QTextOption::CenterTab; break;
        case TabAlign::Right: type = QTextOption::RightTab; break;
        case TabAlign::Decimal: type = QTextOption::DelimiterTab; break;
        default: break;
        }
        // Decimal stops align on a comma. WordBar has no counterpart in Qt and becomes a left tab,
        // like Left itself, so paraStyleOf gets Left back for both.
        tabs.append(QTextOption::Tab(t.position, type, t.align == TabAlign::Decimal ? QChar(u',') : QChar()));
        leaders << QString::number(int(t.leader));
    }
    if (!tabs.isEmpty()) {
        f.setTabPositions(tabs);
        // The leaders run parallel to the tab positions: a dotted stop followed by a plain one is
        // stored as "1,0".
        f.setProperty(RichProperty::TabLeaders, leaders.join(u','));
    }
    f.setProperty(RichProperty::ParaStyleNo, no >= 0 && no < paraStyles.size() ? no : 0);
    return f;
}

// Just the first family is taken, which drops the fallback font added for Symbol text. Attributes
// the format does not hold keep the defaults of TextStyle, among them the size of 10 points.
TextStyle RichStyleSheet::textStyleOf(const QTextCharFormat &f)
{
    TextStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        s.fontName = families.first();
    if (f.fontPointSize() > 0)
        s.size = f.fontPointSize();
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strikeOut = f.fontStrikeOut();
    s.overline = f.fontOverline();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s.color = f.foreground().color();
    // Without this test an unset background would come back as the colour of an empty brush, which
    // is black and valid.
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s.backColor = f.background().color();
    s.vShift = qRound(f.baselineOffset());
    s.standard = false;
    return s;
}

// With the default indentWidth, a left margin of 10 and an indent level of 2 give a left indent of
// 10 + 2 * 40 = 90 pixels.
ParaStyle RichStyleSheet::paraStyleOf(const QTextBlockFormat &f, int indentWidth)
{
    ParaStyle s;
    // "Absolute" only says that left stays left in right-to-left text.
    s.alignment = f.alignment() & ~Qt::AlignAbsolute;
    // An indent level set by the paragraph tools becomes part of the margin.
    s.leftIndent = qRound(f.leftMargin()) + f.indent() * indentWidth;
    s.rightIndent = qRound(f.rightMargin());
    s.firstIndent = qRound(f.textIndent());
    s.spaceBefore = qRound(f.topMargin());
    s.spaceAfter = qRound(f.bottomMargin());
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        s.lineSpacing = qRound(f.lineHeight());
    s.outlineLevel = f.headingLevel();
    const QStringList leaders = f.property(RichProperty::TabLeaders).toString().split(u',', Qt::SkipEmptyParts);
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        TabStop t;
        t.position = qRound(tabs[i].position);
        switch (tabs[i].type) {
        case QTextOption::CenterTab: t.align = TabAlign::Center; break;
        case QTextOption::RightTab: t.align = TabAlign::Right; break;
        case QTextOption::DelimiterTab: t.align = TabAlign::Decimal; break;
        default: break;
        }
        // A missing or unreadable entry converts to 0, no leader, and a number past the last
        // enumerator is held at Double, so the cast yields a declared value.
        t.leader = TabLeader(qBound(0, leaders.value(i).toInt(), int(TabLeader::Double)));
        s.tabs.append(t);
    }
    s.standard = false;
    return s;
}
