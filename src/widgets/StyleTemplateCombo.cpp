/*
 * Offers a document's style templates in a combo box and applies them to the text. Each row
 * carries its paragraph style number as item data; showCurrent uses it to find the row for the
 * caret and ApplyRow to find the template for a row. Bind leads to Refresh, which leads to
 * showCurrent. The free functions at the end restyle an editor without the box.
 */
#include "StyleTemplateCombo.h"

#include "RichDocument.h"
#include "RichEditor.h"
#include "StyleTemplates.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The template a row of the box stands for.
StyleTemplate rowTemplate(const TRichEditor &e, int para)
{
    return StyleTemplateOfPara(e.Document().styles(), para);
}

// Runs a change of the editor's formats without telling its owner: the
// project is not marked changed and the modified flag stays as it was.
template <typename Change>
bool quietly(TRichEditor &editor, Change change)
{
    // The flag is read before the change and put back while the editor's signals are still
    // blocked. Only the editor is blocked; its document goes on sending its own signals.
    const bool modified = editor.document()->isModified();
    const QSignalBlocker blocker(&editor);
    const bool changed = change();
    editor.document()->setModified(modified);
    return changed;
}

} // namespace

TStyleTemplateCombo::TStyleTemplateCombo(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbStyleTemplate"));
    setToolTip(QStringLiteral("Styl odstavce"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(14);
    // activated comes from the user's choice alone, not from setCurrentIndex, so following the
    // caret never applies a template.
    connect(this, &QComboBox::activated, this, [this](int row) {
        ApplyRow(row);
        if (m_editor)
            m_editor->setFocus();
    });
    Bind(nullptr);
}

void TStyleTemplateCombo::Bind(TRichEditor *editor)
{
    // On the first call, from the constructor, the connection is still empty and this does
    // nothing.
    QObject::disconnect(m_cursorMoved);
    m_editor = editor;
    setEnabled(editor && !editor->isReadOnly());
    if (editor)
        m_cursorMoved = connect(editor, &QTextEdit::cursorPositionChanged, this, &TStyleTemplateCombo::showCurrent);
    Refresh();
}

void TStyleTemplateCombo::Refresh()
{
    const QSignalBlocker blocker(this);
    clear();
    if (m_editor && !m_editor->Document().isUnreadable())
        for (const StyleTemplate &t : StyleTemplates(m_editor->Document().styles()))
            // The stored name of every document's first paragraph style is
            // the rich-text format's own; the user sees it in Czech.
            addItem(t.para == 0 && t.name == u"Left" ? QStringLiteral("Normální") : t.name, t.para);
    // Filling the box makes its first row current, so the caret's row has to be set again.
    showCurrent();
}

void TStyleTemplateCombo::showCurrent()
{
    const QSignalBlocker blocker(this);
    int row = -1;
    if (m_editor) {
        const QTextBlockFormat f = m_editor->textCursor().blockFormat();
        // A paragraph without the property counts as style 0. If no row carries the number,
        // findData gives -1 and the box shows no choice.
        const int para = f.hasProperty(RichProperty::ParaStyleNo) ? f.intProperty(RichProperty::ParaStyleNo) : 0;
        row = findData(para);
    }
    setCurrentIndex(row);
}

bool TStyleTemplateCombo::ApplyRow(int row)
{
    if (!m_editor || m_editor->isReadOnly() || row < 0 || row >= count())
        return false;
    const StyleTemplate t = rowTemplate(*m_editor, itemData(row).toInt());
    if (!t.found)
        return false;
    ApplyStyleTemplate(m_editor->Document(), m_editor->textCursor(), t);
    // Applying a template need not move the caret, so no cursor signal can be relied on to update
    // the box.
    showCurrent();
    return true;
}

void TStyleTemplateCombo::showPopup()
{
    // The document's styles may have been replaced since the last look.
    Refresh();
    QComboBox::showPopup();
}

bool PlainDefaultIfEmpty(TRichEditor &editor)
{
    if (editor.isReadOnly() || editor.Document().isUnreadable() || !IsEmptyText(editor.Document()))
        return false;
    // Already plain: binding the editor again leaves no step to undo.
    const QTextBlock b = editor.document()->firstBlock();
    // Here a missing property gives -1, not 0 as in showCurrent: a paragraph that merely lacks a
    // style number still gets the default applied.
    const auto styleNo = [](const QTextFormat &f, int property) { return f.hasProperty(property) ? f.intProperty(property) : -1; };
    if (styleNo(b.blockFormat(), RichProperty::ParaStyleNo) == 0 && styleNo(b.charFormat(), RichProperty::TextStyleNo) == 0)
        return false;
    return quietly(editor, [&editor] {
        ApplyStyleTemplate(editor.Document(), editor.textCursor(), StyleTemplate());
        // An empty text has no characters to hold a format, so the format for typing is set as
        // well.
        editor.setCurrentCharFormat(editor.Document().styles().charFormat(0));
        return true;
    });
}

bool AdoptEditorStyles(TRichEditor &editor, const RichStyleSheet &from)
{
    if (editor.Document().isUnreadable())
        return false;
    return quietly(editor, [&] { return AdoptStyleTemplates(editor.Document(), from); });
}

void ResetEditorStyles(TRichEditor &editor, const RichStyleSheet &styles)
{
    if (editor.isReadOnly() || editor.Document().isUnreadable())
        return;
    // The sheet is replaced first, so that the template is applied with the new styles in place.
    editor.Document().styles() = styles;
    QTextCursor all(editor.document());
    all.select(QTextCursor::Document);
    ApplyStyleTemplate(editor.Document(), all, StyleTemplate());
    // A fresh cursor stands at position 0 without a selection.
    editor.setTextCursor(QTextCursor(editor.document()));
}
