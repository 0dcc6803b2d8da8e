#pragma once

#include <QComboBox>
#include <QPointer>

class RichStyleSheet;
class TRichEditor;

// The style-template box of the tool bar "Styl": lists the style templates of
// the bound editor's document, shows the template of the paragraph at the
// caret and applies the chosen one to the paragraphs of the selection.
// Enabled exactly while an editor is bound.
class TStyleTemplateCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TStyleTemplateCombo(QWidget *parent = nullptr);

    void Bind(TRichEditor *editor);
    TRichEditor *Editor() const { return m_editor; }
    // Lists the document's templates again (its styles were replaced).
    void Refresh();
    // Applies the template of that row to the selection's paragraphs, as one
    // undo step; false without an editor or for a read-only text.
    bool ApplyRow(int row);

    void showPopup() override;

private:
    void showCurrent();

    QPointer<TRichEditor> m_editor;
    QMetaObject::Connection m_cursorMoved;
};

// An editor without text takes the plain default style (no template) when it
// is bound; its owner does not hear of it as a change, and a text keeps its
// styles. True when the default was applied.
bool PlainDefaultIfEmpty(TRichEditor &editor);

// The editor takes over the style templates of a sheet (its text stays as it
// is); its owner does not hear of it as a change. True when anything looked
// different.
bool AdoptEditorStyles(TRichEditor &editor, const RichStyleSheet &from);

// The whole text made plain in the styles given (Ctrl with "Clear Format"):
// the document's styles are replaced by them and every paragraph takes the
// plain default, as one undo step.
void ResetEditorStyles(TRichEditor &editor, const RichStyleSheet &styles);
