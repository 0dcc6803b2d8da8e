#pragma once

#include "ControlBinding.h"

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextEdit>

#include <memory>

class RichDocument;
class tSpellChecker;

// Underlines the words the spell checker does not accept.
class TLiveSpelling : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    TLiveSpelling(QTextDocument *document, tSpellChecker *checker);
    ~TLiveSpelling() override;
    void SetChecker(tSpellChecker *checker);
    tSpellChecker *Checker() const { return m_checker; }
    // Stops asking the checker, without painting the words again.
    void ForgetChecker() { m_checker = nullptr; }
    // Checks every word of the document again.
    void RecheckAll();
    // The words are being marked anew: the document's formats change, its
    // text does not.
    bool Rechecking() const { return m_rechecking; }

    // The format given to a misspelt word.
    static QTextCharFormat MisspeltFormat();

protected:
    void highlightBlock(const QString &text) override;

private:
    tSpellChecker *m_checker = nullptr;
    bool m_rechecking = false;
};

// The rich-text editor of the project and report windows: a document of the
// rich-text layer, bound to the project file in the native format, with live
// spelling and the spell checker's suggestions in its context menu.
class TRichEditor : public QTextEdit, public IBindableRichText
{
    Q_OBJECT
public:
    explicit TRichEditor(QWidget *parent = nullptr);
    ~TRichEditor() override;

    RichDocument &Document() const { return *m_document; }

    // IBindableRichText. A stream the program cannot decode is kept byte for
    // byte, shown read-only and given back unchanged, never as an empty text.
    bool IsDocumentEmpty() const override;
    QByteArray SaveNative() const override;
    void LoadNative(const QByteArray &data) override;

    // The program's spell checker, shared by every editor; nil turns live
    // spelling off.
    static void SetSpellChecker(tSpellChecker *checker);
    static tSpellChecker *SpellChecker();

    // Live spelling in this editor (started when the editor is bound).
    void StartLiveSpelling();
    bool LiveSpelling() const { return m_spelling != nullptr; }
    void Recheck();

    // The word under a document position, with its start; empty when none.
    QString WordAt(int position, int *start = nullptr) const;

    // Removes the character formatting of the selection, or with WholeText
    // of the whole document, keeping its text; the clipboard is not used.
    void ClearFormat(bool WholeText);

    QMenu *CreateSpellingMenu(const QPoint &pos);

    // Tab in a table cell moves to the next cell (Shift+Tab to the one
    // before) instead of typing a tab; off where the tab key types tabs.
    bool TabMovesInTables = false;

signals:
    void focusChanged(bool in);
    // The text or its formatting changed; the marks of live spelling, which
    // only show the words the checker does not accept, are no change.
    void Edited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebind();

    std::unique_ptr<RichDocument> m_document;
    TLiveSpelling *m_spelling = nullptr;
};

// Tab and Shift+Tab in a table of an editable text: the caret goes to the
// next (or previous) cell, as in the body, header and footer alike. True when
// the key was taken so; any other key, or one outside a table, is left to the
// editor.
bool StepCellOnTab(QTextEdit *edit, QKeyEvent *event);

// The key of an editor for the text store: the owner's class name without the
// characters "0", "2" and "4", a point and the editor's name, so that the two
// calculation windows share their texts. An owner that names its editors
// itself (the "EditorName" property) gives that name.
QString UniqueEditorName(const QWidget *editor);
