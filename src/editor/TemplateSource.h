#pragma once

#include <QString>

class RichDocument;

// The readable source of a shipped template, built into a template document
// of the native format at build time. One line is one paragraph, except:
//   ;text                      a comment
//   .section NAME k=v; k=v     the keys of a section's definition
//   .var NAME k=v; k=v         the keys of a variable's definition
//   .part body|header|footer   where the following lines go
//   .title / .h1 / .h2 / .h3 / .center / .small  TEXT   a styled paragraph
//   .pagebreak                 the next paragraph starts a page
//   .caption TEXT              a plain paragraph that introduces what follows
//                              it (a table's caption): it stays on the page
//                              of what follows, in the pages and in the
//                              office formats
//   .table k=v; k=v            a table until ".end", one row a line:
//                              "| cell | cell |"; key Hlav = heading rows,
//                              widths = column widths in per cent ("20,80")
// Inside a paragraph or cell: {>NAME} and {<NAME} begin and end a section,
// {$NAME} is a variable, {@NAME} an included file, {#Obsah} the table of
// contents, **…** bold text. An empty line is an empty paragraph.
// False with a message naming the line when the source is not well formed.
bool BuildTemplateSource(RichDocument &doc, const QString &source, QString *error = nullptr);
