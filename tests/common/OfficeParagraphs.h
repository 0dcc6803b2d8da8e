#pragma once
// The paragraphs of an office file's document as an office suite reads
// them: each one's text, blanks folded, and whether the suite keeps it on
// the page of the paragraph after it (in ODT the keep-with-next of the
// paragraph's automatic style, in DOCX its own keepNext).

#include <gtest/gtest.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct OfficeParagraph
{
    QString text;
    bool keptWithNext = false;
};

// The paragraphs of an ODT's content.xml.
inline QList<OfficeParagraph> OdtParagraphs(const QString &contentXml)
{
    QSet<QString> keptStyles;
    QXmlStreamReader x(contentXml);
    QString style;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.qualifiedName() == u"style:style")
            style = x.attributes().value(QStringLiteral("style:name")).toString();
        else if (x.qualifiedName() == u"style:paragraph-properties"
                 && x.attributes().value(QStringLiteral("fo:keep-with-next")) == u"always")
            keptStyles.insert(style);
    }
    QList<OfficeParagraph> out;
    QXmlStreamReader p(contentXml);
    bool open = false;
    OfficeParagraph current;
    while (!p.atEnd()) {
        p.readNext();
        const QStringView name = p.qualifiedName();
        const bool isParagraph = name == u"text:p" || name == u"text:h";
        if (p.isStartElement() && isParagraph) {
            open = true;
            current = OfficeParagraph();
            current.keptWithNext = keptStyles.contains(p.attributes().value(QStringLiteral("text:style-name")).toString());
        } else if (p.isStartElement() && open && (name == u"text:s" || name == u"text:tab" || name == u"text:line-break")) {
            current.text += u' ';
        } else if (p.isCharacters() && open) {
            current.text += p.text();
        } else if (p.isEndElement() && isParagraph && open) {
            current.text = current.text.simplified();
            out << current;
            open = false;
        }
    }
    return out;
}

// The paragraphs of a DOCX's word/document.xml.
inline QList<OfficeParagraph> DocxParagraphs(const QString &documentXml)
{
    QList<OfficeParagraph> out;
    QXmlStreamReader p(documentXml);
    bool open = false;
    bool inText = false;
    OfficeParagraph current;
    while (!p.atEnd()) {
        p.readNext();
        const QStringView name = p.qualifiedName();
        if (p.isStartElement()) {
            if (name == u"w:p") {
                open = true;
                current = OfficeParagraph();
            } else if (open && name == u"w:keepNext") {
                current.keptWithNext = true;
            } else if (open && name == u"w:t") {
                inText = true;
            } else if (open && (name == u"w:tab" || name == u"w:br")) {
                current.text += u' ';
            }
        } else if (p.isCharacters() && open && inText) {
            current.text += p.text();
        } else if (p.isEndElement()) {
            if (name == u"w:t")
                inText = false;
            else if (name == u"w:p" && open) {
                current.text = current.text.simplified();
                out << current;
                open = false;
            }
        }
    }
    return out;
}

// The first of the paragraphs whose text begins with Text; null when none.
inline const OfficeParagraph *OfficeParagraphStarting(const QList<OfficeParagraph> &paragraphs, const QString &text)
{
    for (const OfficeParagraph &p : paragraphs)
        if (p.text.startsWith(text))
            return &p;
    return nullptr;
}

// An office suite keeps each paragraph starting with one of `kept` on the
// page of the paragraph after it, and leaves each starting with one of
// `left` to the page.
inline void ExpectKeptWithNext(const QList<OfficeParagraph> &paragraphs, const QStringList &kept,
                               const QStringList &left)
{
    for (const QString &text : kept) {
        const OfficeParagraph *p = OfficeParagraphStarting(paragraphs, text);
        ASSERT_NE(p, nullptr) << text.toStdString();
        EXPECT_TRUE(p->keptWithNext) << text.toStdString();
    }
    for (const QString &text : left) {
        const OfficeParagraph *p = OfficeParagraphStarting(paragraphs, text);
        ASSERT_NE(p, nullptr) << text.toStdString();
        EXPECT_FALSE(p->keptWithNext) << text.toStdString();
    }
}
