#pragma once

#include "TemplateBuilder.h"

#include <QList>
#include <QString>

// A template source (see TemplateSource.h) whose body is divided into
// chapters by lines
//   .chapter Jmeno=NAME; k=v; …
// describes a report structure: the chapters become rows of the table of
// chapters, their text the predefined texts, and everything outside the
// chapters (definitions, header, footer, the body before the first chapter)
// the introduction page. Keys of a chapter: Jmeno, Nadpis (default Jmeno),
// Level (0 top; a chapter belongs to the last one a level above), Typ (the
// content type; default 2 with a text, else 0), Styl (default "Nadpis 1"),
// TiskNadpisu (1), NewPage (0), TisknoutPrazdne (0), StavebniObjekt (1),
// Editor, OldEditor, Popis, Ikona, TypStavby, TypObjektu, StupenDokumentace,
// TypVystupu (-1). GUIDs are derived from the names, so a rebuild keeps them.

struct tReportDefineRow
{
    QString guid;
    QString nazev;
    QString popis;
    QByteArray definice;   // native stream
    int ikona = 2;
};

struct tReportStructSource
{
    QByteArray intro;                  // the introduction page, native stream
    tStructTable structure;            // every column of the table of chapters, in Idx order
    QList<tReportDefineRow> defines;   // the predefined texts of the chapters of type 2
};

// True when the source has chapters.
bool HasChapters(const QString &source);
// False with a message naming the line when a part cannot be built.
bool ParseReportStructSource(const QString &source, tReportStructSource &out, QString *error = nullptr);

// The script that puts the predefined texts into a database (each replaces
// the text of its GUID) and the chapters into an empty table of chapters
// (a structure the user has already is kept).
QString ReportDefineSql(const tReportStructSource &source);

// The build input of the parsed source, as the database would give it.
tTemplateBuildInput BuildInputOf(const tReportStructSource &source, const tReportInfo &info);
