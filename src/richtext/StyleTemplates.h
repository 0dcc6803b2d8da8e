#pragma once

#include <QList>
#include <QString>

class QTextCursor;
class RichDocument;
class RichStyleSheet;

// A style template: a named paragraph style together with the text style of
// the same name (text style 0 when there is none). The paragraph style −1
// stands for no template, the document's plain default.
struct StyleTemplate
{
    QString name;
    int para = -1;
    int text = 0;
    bool found = false;
};

// The style templates of a style sheet in the order of their paragraph
// styles: every named paragraph style that is not a derived one.
QList<StyleTemplate> StyleTemplates(const RichStyleSheet &sheet);

// The template a heading names ("1 Nadpis 1" finds "Nadpis 1": the part after
// the first blank, matched at the end of a paragraph style's name, any case);
// "Normal" when that finds nothing, and paragraph style 0 when neither does.
StyleTemplate FindStyleTemplate(const RichStyleSheet &sheet, const QString &styleName);

// The template of a paragraph style number; not found (para −1) for a
// derived or unnamed style.
StyleTemplate StyleTemplateOfPara(const RichStyleSheet &sheet, int paraStyle);

// Gives every paragraph the cursor's selection touches (or the cursor's
// paragraph) the template's paragraph style and all their text its text
// style, as one undo step. A template with para −1 applies the plain
// default (paragraph and text style 0).
void ApplyStyleTemplate(const RichDocument &doc, const QTextCursor &cursor, const StyleTemplate &t);

// The document takes over the style templates of another sheet: each named
// paragraph style (and its text style) replaces the look of the document's
// style of the same name, or is added when the document has none; the text
// keeps its words and its style numbers, and paragraphs and runs of a
// replaced style are shown in the new look. False when nothing looked
// different (the document is then left untouched).
bool AdoptStyleTemplates(RichDocument &doc, const RichStyleSheet &from);

// A document without text (no paragraph, or one empty paragraph).
bool IsEmptyText(const RichDocument &doc);
