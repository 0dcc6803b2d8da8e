/*
 * Builds the style sheet that the protocol renderer writes with. Styles are found by their
 * position in the lists, not by name, so the order of insertion is part of the markup's meaning: a
 * new style belongs at the end, and a moved one changes the look of existing markup.
 */
#include "markup/ProtocolStyles.h"

namespace {

TextStyle arial(const char *name, double size, bool bold = false, bool underline = false)
{
    TextStyle s;
    s.name = QString::fromUtf8(name);
    s.fontName = QStringLiteral("Arial");
    s.size = size;
    s.bold = bold;
    s.underline = underline;
    s.charset = TextCharset::EastEurope;
    return s;
}

} // namespace

RichStyleSheet ProtocolStyleSheet()
{
    RichStyleSheet sheet;
    // Emptied first so that the numbering starts at 0 whatever the sheet was constructed with.
    sheet.textStyles.clear();
    sheet.textStyles << arial("Normal text", 10)
                     << arial("Požární úsek", 10, true, true)
                     << arial("Nadpis tabulky", 8, true)
                     << arial("Tabulka", 8)
                     << arial("Malé písmo", 7);
    TextStyle greek;
    greek.name = QStringLiteral("Řecké písmo");
    greek.fontName = QStringLiteral("Symbol");
    greek.size = 12;
    // The renderer recognises the Greek style by this charset; within a table it then gives the
    // letter the size and weight of the surrounding text.
    greek.charset = TextCharset::Symbol;
    sheet.textStyles << greek << arial("Font Style", 10) << arial("Nadpis PU", 12, true, true);
    TextStyle error = arial("ERROR", 14, true);
    error.italic = true;
    error.color = Qt::black;
    error.backColor = QColor(255, 0, 0);
    // ERROR lands at index 8, which the code "^E" selects as well as "^8"; "Nadpis" at 9 is the
    // last one a single digit reaches.
    sheet.textStyles << error << arial("Nadpis", 14, true, true);
    TextStyle upper = arial("Horní index", 7);
    // The shift marks the style as already raised, and the renderer leaves such a style unchanged
    // when another "^+" or "^-" comes.
    upper.vShift = kSuperscriptShift;
    TextStyle lower = arial("Dolní index", 7);
    lower.vShift = kSubscriptShift;
    sheet.textStyles << upper << lower;

    sheet.paraStyles.clear();
    ParaStyle left;
    left.name = QStringLiteral("Left");
    left.alignment = Qt::AlignLeft;
    // Caption, dots, the value flush right at 500 and its unit after it.
    left.tabs = {{500, TabAlign::Right, TabLeader::Dotted}, {505, TabAlign::Left, TabLeader::None}};
    ParaStyle centre;
    centre.name = QStringLiteral("Center");
    centre.alignment = Qt::AlignHCenter;
    ParaStyle right;
    right.name = QStringLiteral("Right");
    right.alignment = Qt::AlignRight;
    // Table columns select these by index: 0 left, 1 centre, 2 right. Body paragraphs begin in
    // style 0 and so get its tabs.
    sheet.paraStyles << left << centre << right;
    return sheet;
}
