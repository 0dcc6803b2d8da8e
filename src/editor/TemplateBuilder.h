#pragma once

#include "ReportStructData.h"
#include "RichStyles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RichDocument;

// Turns the report structure into a template document: every printed
// chapter becomes a heading, a conditional static section, a chapter
// variable or an inserted predefined text.
struct tTemplateBuildInput
{
    // The chapters in pre-order ("Idx" order), with the columns of the table.
    tStructTable structure;
    // The introduction page (native stream): its styles, page setup, header,
    // footer and properties are the template's; its body text is not.
    QByteArray uvod;
    // The text styles the user keeps for the introduction page in the
    // settings; when given, they replace the introduction page's own.
    std::optional<QList<TextStyle>> uvodTextStyles;
    // The predefined text (native stream) of a GUID; empty when there is none.
    std::function<QByteArray(const QString &guid)> defineText;
    // The stamp written as "ReportInfo".
    tReportInfo info;
};

// Builds into doc, replacing what it held. Raises Exception when the
// introduction page cannot be read.
void BuildTemplateDocument(RichDocument &doc, const tTemplateBuildInput &input);

// The definition texts the builder gives the chapter sections and variables.
QString ChapterSectionDefine(const QString &editorName, const QString &condition);
QString ChapterVariableDefine(const QString &editorName);
// The condition of an editing-field chapter's section.
QString EditingSectionCondition(bool tiskNadpisu, bool tisknoutPrazdne, const QString &editorName,
                                const QString &structCondition);
