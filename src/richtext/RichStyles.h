#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <vector>

// Numbered text and paragraph styles of a rich-text document. Every run of
// text and every paragraph refers to its style by number; codes that change
// one attribute derive a copy and look for an equal style before adding one,
// so a document's style list only grows by styles that are really new.

// Where a style's number travels inside Qt's formats.
namespace RichProperty {
enum : int {
    TextStyleNo = QTextFormat::UserProperty + 1,
    ParaStyleNo,
    TabLeaders,        // block: leader of every tab stop, as "0,1,…"
    TableName,
    CellBestWidth,
    LabelCaption,
    LabelTag,
    LabelHint,
    LabelName,
    LabelKind,
    LabelProtected,
    PictureName,
    RunTag,            // text run: the owner's tag, kept as is
    CellBorder,        // table cell: its own border's width (TableBorders.h)
    CellBorderColor,   // table cell: its own border's colour
    KeepWithNext,      // block: a heading that goes to the next page with what follows it
    KeepPushed,        // block: what the page layout added to its top margin for that
    LabelPaintedLater, // label: its caption is given when its page is painted (RichLabel.h)
    ContentsPageShift, // contents page number waiting for its page: added to the page (ContentsPages.h)
};
}

enum class TextCharset { Default, EastEurope, Symbol };

// How far a smaller raised or lowered text (an exponent, an index) moves
// from the baseline, in per cent of its own font height: raised by a third
// its digits stand at the top of the letters beside them, as the "²" of
// "m²" does; raised less they read as an index ("m₂").
constexpr int kSuperscriptShift = 33;
constexpr int kSubscriptShift = -15;

struct TextStyle
{
    QString name;
    QString fontName = QStringLiteral("Arial");
    double size = 10;           // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool overline = false;
    QColor color = Qt::black;
    QColor backColor;           // invalid: no background
    int vShift = 0;             // per cent of the font height, + raises
    TextCharset charset = TextCharset::EastEurope;
    bool protectStyle = false;  // kept when the surrounding text is restyled
    bool protectDelete = false;
    bool noAutoSwitch = false;
    bool standard = true;       // false for styles derived by codes or commands

    // Equal in every attribute that shows or protects; the name and the
    // standard flag do not count.
    bool sameLook(const TextStyle &other) const;
    bool operator==(const TextStyle &) const = default;
};

enum class TabAlign { Left, Center, Right, Decimal, WordBar };
enum class TabLeader { None, Dotted, Dashed, Underlined, Thick, Double };

struct TabStop
{
    int position = 0;           // pixels
    TabAlign align = TabAlign::Left;
    TabLeader leader = TabLeader::None;
    bool operator==(const TabStop &) const = default;
};

struct ParaStyle
{
    QString name;
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;         // pixels
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 100;      // per cent
    int outlineLevel = 0;       // 0: body text, 1…: heading level
    QList<TabStop> tabs;
    bool standard = true;

    bool sameLook(const ParaStyle &other) const;
    bool operator==(const ParaStyle &) const = default;
};

// Symbol-font text comes from the old documents as Latin letters in a font
// that drew them as Greek; the layer keeps such text as the real Unicode
// letters so that any font shows them.
QString SymbolToUnicode(const QString &text);

class RichStyleSheet
{
public:
    RichStyleSheet();

    QList<TextStyle> textStyles;
    QList<ParaStyle> paraStyles;

    int textStyleCount() const { return int(textStyles.size()); }
    int paraStyleCount() const { return int(paraStyles.size()); }
    // The style of that number, or style 0 (a default one when the list is empty).
    const TextStyle &textStyle(int no) const;
    const ParaStyle &paraStyle(int no) const;

    // Index of a style that looks the same, else the style is added.
    int findOrAddTextStyle(const TextStyle &style);
    int findOrAddParaStyle(const ParaStyle &style);
    int findTextStyle(const TextStyle &style) const;
    int findParaStyle(const ParaStyle &style) const;

    // Built once per style and kept while the style stays as it was: text
    // is written run by run, and building a format (fonts, brushes, a
    // property each) for every run cost more than writing the run.
    QTextCharFormat charFormat(int textStyleNo) const;
    QTextBlockFormat blockFormat(int paraStyleNo) const;

    // A style built from what Qt holds, for text that came without a number.
    static TextStyle textStyleOf(const QTextCharFormat &format);
    // The same for a paragraph; an indent level counts indentWidth pixels.
    static ParaStyle paraStyleOf(const QTextBlockFormat &format, int indentWidth = 40);

    bool operator==(const RichStyleSheet &other) const
    {
        return textStyles == other.textStyles && paraStyles == other.paraStyles;
    }

private:
    QTextCharFormat buildCharFormat(int no) const;
    QTextBlockFormat buildBlockFormat(int no) const;

    // The formats last built, each with the style it was built from; a style
    // changed in the lists above no longer matches and is built again.
    struct CachedChar
    {
        bool valid = false;
        TextStyle style;
        QTextCharFormat format;
    };
    struct CachedBlock
    {
        bool valid = false;
        ParaStyle style;
        QTextBlockFormat format;
    };
    mutable std::vector<CachedChar> m_charCache;
    mutable std::vector<CachedBlock> m_blockCache;
};
