#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class RichStyleSheet;
class TRichEditor;
class TStyleTemplateCombo;

// One set of formatting tools (font, size, bold, italic, underline, clear
// format) bound to whichever rich-text editor was last given to it.
class TFormatTools : public QObject
{
    Q_OBJECT
public:
    explicit TFormatTools(QWidget *parent);

    // Binds the tools to an editor (nil unbinds) and gives the editor bound
    // before. Nothing moves while Blocked says so (a template is being edited
    // or the settings dialog is open); nil is then returned.
    TRichEditor *UpdateEditor(TRichEditor *editor);
    TRichEditor *ActiveEditor() const { return m_editor; }
    // The key of the editor bound last; kept when the tools are unbound.
    QString ActiveEditorName;

    std::function<bool()> Blocked;
    // Told the key of each newly bound editor (the text store shows its texts).
    std::function<void(const QString &name)> EditorNameChanged;
    // Bind an editor whenever it receives the focus.
    void FollowFocus();

    // Clears the selection's formatting; with WholeText the whole text
    // becomes plain in the introduction page's styles (UvodStyles). Beeps
    // without an editor.
    void ClearFormat(bool WholeText);
    // Reads the introduction page's stored styles; false when none are kept.
    std::function<bool(RichStyleSheet &styles)> UvodStyles;
    // The style-template box of the tool bar "Styl".
    TStyleTemplateCombo *StyleTemplate;

    QFontComboBox *Font;
    QComboBox *Size;
    QAction *Bold, *Italic, *Underline, *Clear;
    // The rich-text package's standard actions on the bound editor: undo,
    // redo, cut, copy, paste, paste as text and select all; strike-out,
    // subscript and superscript; alignment, indent, line spacing, bullets
    // and numbering.
    QList<QAction *> EditActions, TextActions, ParagraphActions;
    // Colours, font steps and overline join TextActions, find and replace
    // EditActions; horizontal line, symbol, hyperlink, page break, file and
    // picture are InsertActions, the style inspector a StyleAction.
    QList<QAction *> InsertActions, StyleActions;
    // Inserting a table, its rows and columns, merging and splitting cells,
    // heading rows (TTableTools).
    QList<QAction *> TableActions;
    QAction *RichAction(const QString &objectName) const;

signals:
    // The tools were bound to another editor, or to none.
    void EditorBound(TRichEditor *editor);

private:
    // Binds the tools whatever Blocked says.
    TRichEditor *bind(TRichEditor *editor);
    void showFormat(const QTextCharFormat &format);
    void merge(const QTextCharFormat &format);
    void createRichActions(QWidget *parent);
    void enableRichActions(bool on, bool writable);
    QList<QAction *> allRichActions() const;

    QPointer<TRichEditor> m_editor;
    QMetaObject::Connection m_formatChanged;
    QMetaObject::Connection m_editorGone;
};
