#pragma once

#include "RichDocument.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

// The style sheet of the style-template tests: the templates "Left" (style
// 0), "Nadpis 1" with a bold text style of its own and "Seznam" without one,
// and a derived paragraph style that is no template; the lines become plain
// paragraphs.
struct SampleTemplates
{
    int nadpis = -1, nadpisText = -1, seznam = -1, derived = -1;
};

inline SampleTemplates AddSampleTemplates(RichDocument &doc, const QStringList &lines)
{
    SampleTemplates n;
    RichStyleSheet &s = doc.styles();
    n.nadpis = doc.headingParaStyle(1);
    TextStyle t = s.textStyle(0);
    t.name = QStringLiteral("Nadpis 1");
    t.bold = true;
    t.size = 15;
    s.textStyles.append(t);
    n.nadpisText = s.textStyleCount() - 1;
    ParaStyle list = s.paraStyle(0);
    list.name = QStringLiteral("Seznam");
    list.leftIndent = 20;
    s.paraStyles.append(list);
    n.seznam = s.paraStyleCount() - 1;
    ParaStyle centre = s.paraStyle(0);
    centre.name.clear();
    centre.alignment = Qt::AlignHCenter;
    n.derived = s.findOrAddParaStyle(centre);
    QTextCursor c(doc.body());
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            c.insertBlock(s.blockFormat(0), s.charFormat(0));
        else
            doc.setParaStyle(c, 0);
        doc.insertText(c, lines[i], 0);
    }
    doc.body()->clearUndoRedoStacks();
    doc.body()->setModified(false);
    return n;
}
