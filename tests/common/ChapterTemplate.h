#pragma once
// A report template with a chapter structure, as the chapter editor and the
// report run read it: the structure is a property of the template file.

#include "NativeFormat.h"
#include "ReportStructData.h"
#include "RichDocument.h"
#include "TemplateFormat.h"

#include <QFile>
#include <QString>
#include <QVariantList>

// One row of the structure: typ 1 is a chapter with a text of its own; every
// chapter is printed and written per building.
inline QVariantList ChapterRow(int id, int parent, const QString &name, int typ)
{
    QVariantList row;
    for (const tStructColumn &c : ReportStructColumns()) {
        const QString &n = c.name;
        if (n == u"ID" || n == u"Idx" || n == u"Poradi")
            row << id;
        else if (n == u"Parent")
            row << (parent ? QVariant(parent) : QVariant());
        else if (n == u"Jmeno" || n == u"Nadpis")
            row << name;
        else if (n == u"Tisk" || n == u"TiskNadpisu" || n == u"StavebniObjekt")
            row << true;
        else if (n == u"TypObsahu")
            row << typ;
        else if (n == u"GUID")
            row << QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(id, 2, 10, QLatin1Char('0'));
        else if (c.type == sftInteger)
            row << 0;
        else if (c.type == sftBoolean)
            row << false;
        else
            row << QVariant();
    }
    return row;
}

// Writes body (an empty document when none) with the structure into file.
inline QString WriteChapterTemplate(const QString &file, const tStructTable &t, RichDocument *body = nullptr)
{
    RichDocument empty;
    RichDocument &doc = body ? *body : empty;
    doc.setProperty(TemplateProperty::ReportStruct, PackReportStruct(t));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(NativeFormat::Save(doc));
    return file;
}
