/*
 * Builds a template document from the table of chapters. BuildTemplateDocument loads the
 * introduction, drops its body text and settles the text styles. A Builder then appends the
 * printed chapters row by row, writing conditions and editor contents as labels whose define texts
 * come from the helper functions below. Finally the page size is set, and the structure and report
 * info are stored as document properties.
 */
#include "TemplateBuilder.h"

#include "Define.h"
#include "Errors.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "StyleTemplates.h"
#include "TemplateFormat.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Appends to the end of one document through a single cursor. It is meant for one build, because
// m_first is never set back.
class Builder
{
public:
    // The label styles are added to the document's sheet here, so a sheet replaced after
    // construction would no longer match m_labels.
    Builder(RichDocument &doc)
        : m_doc(doc), m_labels(SetupLabelStyles(doc.styles())), m_cursor(doc.body())
    {
    }

    void build(const tTemplateBuildInput &in)
    {
        const tStructTable &s = in.structure;
        m_base = m_doc.styles().textStyle(0).fontName;
        for (int row = 0; row < s.rowCount(); ++row) {
            // A chapter that isn't printed leaves neither heading nor labels in the body.
            if (!s.value(row, QStringLiteral("Tisk")).toBool())
                continue;
            const QString condition = StructCondition(s, row);
            const QString editor = ChapterEditorName(s, row);
            const bool tiskNadpisu = s.value(row, QStringLiteral("TiskNadpisu")).toBool();
            const bool newPage = s.value(row, QStringLiteral("NewPage")).toBool();
            const QString nadpis = s.value(row, QStringLiteral("Nadpis")).toString();
            const QString styl = s.value(row, QStringLiteral("StylNadpisu")).toString();
            const int typ = s.value(row, QStringLiteral("TypObsahu")).toInt();
            // Type 1 is filled by an editor: it gets a variable label in its own section instead
            // of a fixed text.
            if (typ == 1) {
                editingSection(editor, condition, tiskNadpisu, s.value(row, QStringLiteral("TisknoutPrazdne")).toBool(),
                               newPage, nadpis, styl);
                continue;
            }
            QByteArray text;
            if (typ != 0) {
                const QVariant definice = s.value(row, QStringLiteral("Definice"));
                // A reference to a predefined text goes before the row's own text. If the lookup
                // returns nothing, the chapter has no text; the Text column is used only when
                // there is no reference or no lookup function.
                text = !definice.isNull() && !definice.toString().isEmpty() && in.defineText
                    ? in.defineText(definice.toString())
                    : s.value(row, QStringLiteral("Text")).toByteArray();
            }
            const QString define = ChapterSectionDefine(editor, condition);
            // The page break belongs to one paragraph only: the heading if it is printed, else
            // this label, else the text. With a condition and no heading the label takes it, and
            // the text below gets false.
            if (!condition.isEmpty())
                label(SectionBeginLabel(define, QStringLiteral("Podmínka pro ") + editor, tsStatic, m_labels),
                      QStringLiteral("ZAČÁTEK\n\rPodmínka pro ") + editor, newPage && !tiskNadpisu);
            if (tiskNadpisu)
                heading(nadpis, styl, newPage);
            if (!text.isEmpty())
                insertText(text, newPage && !tiskNadpisu && condition.isEmpty());
            // The end label reuses the define of the begin label, so both carry the same section
            // name and condition.
            if (!condition.isEmpty())
                label(SectionEndLabel(define, QStringLiteral("Podmínka pro ") + editor, tsStatic, m_labels),
                      QStringLiteral("KONEC\n\rPodmínka pro ") + editor, false);
        }
    }

private:
    // A new paragraph at the end of the body (the body's first, empty
    // paragraph is used as it is).
    void newParagraph(int textStyle, int paraStyle, bool pageBreak)
    {
        m_cursor.movePosition(QTextCursor::End);
        if (!m_first)
            m_cursor.insertBlock(m_doc.styles().blockFormat(paraStyle), m_doc.styles().charFormat(textStyle));
        m_first = false;
        // Set for the first paragraph too, which skipped insertBlock and would otherwise keep the
        // formats it had in the empty body.
        m_doc.setParaStyle(m_cursor, paraStyle);
        m_cursor.setBlockCharFormat(m_doc.styles().charFormat(textStyle));
        RichDocument::setPageBreakBefore(m_cursor, pageBreak);
    }

    void label(LabelInfo l, const QString &hint, bool pageBreak)
    {
        l.hint = hint;
        l.textStyle = 0;
        l.protectedStyle = true;
        newParagraph(0, 0, pageBreak);
        m_doc.insertLabel(m_cursor, l);
    }

    void heading(const QString &text, const QString &styleName, bool pageBreak)
    {
        const StyleTemplate t = FindStyleTemplate(m_doc.styles(), styleName);
        newParagraph(t.text, t.para, pageBreak);
        m_doc.insertText(m_cursor, text, t.text);
    }

    void insertText(const QByteArray &bytes, bool pageBreak)
    {
        RichDocument text;
        if (NativeFormat::Load(text, bytes) != LoadStatus::Ok)
            return;   // a text the program cannot read is left out, not guessed at
        // Predefined texts take the template's base font, except symbols.
        for (TextStyle &st : text.styles().textStyles)
            if (st.fontName != m_base && st.fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) != 0)
                st.fontName = m_base;
        // Opened first so that the fragment doesn't run into the preceding heading or label.
        newParagraph(0, 0, pageBreak);
        const int at = m_cursor.position();
        NativeFormat::InsertFragment(m_doc, m_cursor, NativeFormat::SaveFragment(text));
        // The break is set again at the remembered start, so that it holds whatever paragraph
        // format the fragment brought along.
        if (pageBreak) {
            QTextCursor c(m_doc.body());
            c.setPosition(at);
            RichDocument::setPageBreakBefore(c, true);
        }
    }

    void editingSection(const QString &editor, const QString &condition, bool tiskNadpisu, bool tisknoutPrazdne,
                        bool newPage, const QString &nadpis, const QString &styl)
    {
        const QString define =
            ChapterSectionDefine(editor, EditingSectionCondition(tiskNadpisu, tisknoutPrazdne, editor, condition));
        // The begin label is written in every case, so it takes the page break and the heading
        // below never does.
        label(SectionBeginLabel(define, QStringLiteral("Sekce pro ") + editor, tsStatic, m_labels),
              QStringLiteral("ZAČÁTEK\n\rSekce pro ") + editor, newPage);
        if (tiskNadpisu)
            heading(nadpis, styl, false);
        newParagraph(0, 0, false);
        m_doc.insertLabel(m_cursor, VariableLabel(ChapterVariableDefine(editor), editor, 0));
        label(SectionEndLabel(define, QStringLiteral("Sekce pro ") + editor, tsStatic, m_labels),
              QStringLiteral("KONEC\n\rSekce pro ") + editor, false);
    }

    RichDocument &m_doc;
    LabelStyles m_labels;
    QTextCursor m_cursor;
    QString m_base;
    bool m_first = true;
};

} // namespace

// For the editor "Popis" the section is named "SECTION_POPIS", with the condition stored in
// "Podminka". An empty condition is stored as well.
QString ChapterSectionDefine(const QString &editorName, const QString &condition)
{
    tDefine d;
    d.Name = QStringLiteral("SECTION_") + QLocale().toUpper(editorName);
    d.SetTypeSection(tsStatic);
    d.SetString(QStringLiteral("Podminka"), condition);
    return d.AsText();
}

QString ChapterVariableDefine(const QString &editorName)
{
    tDefine d;
    d.Name = editorName;
    d.SetTypeValue(tvStream);
    return d.AsText();
}

QString EditingSectionCondition(bool tiskNadpisu, bool tisknoutPrazdne, const QString &editorName,
                                const QString &structCondition)
{
    QString c;
    // A printed heading over an empty text is what this test prevents. When empty chapters are to
    // be printed, or there is no heading, it isn't needed.
    if (tiskNadpisu && !tisknoutPrazdne)
        c = QStringLiteral("(%1<>'')").arg(editorName);
    // For "Popis" and "A=1" the result is "(Popis<>'')and A=1"; the closing bracket separates
    // "and" from what precedes it.
    if (!structCondition.isEmpty())
        c = c.isEmpty() ? structCondition : c + QStringLiteral("and ") + structCondition;
    return c;
}

void BuildTemplateDocument(RichDocument &doc, const tTemplateBuildInput &input)
{
    doc.clear();
    // An empty introduction is allowed and leaves the cleared document as the base. An unreadable
    // one stops the build, and the document is emptied before the throw so that no partial load
    // remains.
    if (!input.uvod.isEmpty() && NativeFormat::Load(doc, input.uvod) != LoadStatus::Ok) {
        doc.clear();
        throw Exception(QStringLiteral("Úvodní stránku šablony nelze přečíst."));
    }
    // The introduction's own text goes; its styles, page, header and footer stay.
    doc.body()->clear();
    // The chapters and the predefined texts take the fonts the user chose for
    // the introduction page, so they come before the label styles are set up.
    if (input.uvodTextStyles && !input.uvodTextStyles->isEmpty())
        doc.styles().textStyles = *input.uvodTextStyles;
    Builder(doc).build(input);
    // The result is A4 portrait whatever size the introduction had; the other page settings aren't
    // touched here.
    doc.page.widthMm = 210;
    doc.page.heightMm = 297;
    doc.page.landscape = false;
    // The whole table is packed, including the rows that were skipped as not printed.
    doc.setProperty(TemplateProperty::ReportStruct, PackReportStruct(input.structure));
    doc.setProperty(TemplateProperty::ReportInfo, PackReportInfo(input.info));
}
