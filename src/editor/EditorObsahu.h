#pragma once

#include "ContentsTags.h"
#include "PageLookup.h"
#include "RichDocument.h"

#include <QList>
#include <QString>
#include <QTextFormat>

// The look of a report's table of contents and the step that builds it from
// the headings of the generated body.

// Text style k − 1 and paragraph style k − 1 give the look of the entries of
// level k. Lengths are pixels here; the text form keeps twips.
class tObsah
{
public:
    static constexpr int kStyles = 10;
    static constexpr int kMaxLevel = 9;

    // The defaults, or the styles of a packed text form; the entries always
    // take the font of the document's first text style.
    explicit tObsah(const RichStyleSheet &aStyle, const QString &iDefine = QString());

    // The packed text form (the value of the key "Obsah").
    QString ToString() const;

    int Level = 2;
    QList<TextStyle> TextStyles;
    QList<ParaStyle> ParaStyles;

private:
    void setDefaults(const RichStyleSheet &aStyle);
};

// One entry of a table of contents.
struct tObsahItem
{
    QString Text;
    int Level = 0;
    int Item = -1;      // index of the heading's first item
    int Page = 0;
};

// The paragraph format of a contents entry of paragraph style no. The style
// measures its tab stops from the page margin, as word processors do; the
// text layout measures them from the paragraph's indent, so the stops move
// left by the indent and the page numbers of every level end in one column.
QTextBlockFormat ObsahBlockFormat(const RichStyleSheet &sheet, int no);

// Builds the table of contents before top-level item kde of the body, or,
// once the body has one, brings its page numbers up to date. Pages come from
// the lookup (none: every entry shows "?") plus the page-number offset.
void GenerujObsah(RichDocument &editor, int kde, IPageLookup *pages, int posun);
