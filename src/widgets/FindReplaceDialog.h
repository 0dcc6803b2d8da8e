#pragma once

#include "RichEditing.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRichEditor;

// The non-modal find and replace dialog of the rich-text editors. It works on
// whichever editor Editor gives at the moment a button is pressed; a
// read-only editor is searched but never changed.
class TFindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindReplaceDialog(QWidget *parent = nullptr);

    std::function<TRichEditor *()> Editor;
    // When set, "Najít další" hands the text and the options to it in place
    // of searching itself; a window with its own way of telling the result
    // (the report's information box) searches there.
    std::function<RichEditing::FindResult(const QString &what, const RichEditing::FindOptions &options)> Search;

    // Only finding: the replace field and its buttons are hidden.
    void SetFindOnly();
    QString FindText() const;
    RichEditing::FindOptions Options() const { return options(); }

    void SetFindText(const QString &text);
    // Puts the focus into the find field, or into the replace field.
    void FocusField(bool replace);
    // Enables the buttons for the editor Editor gives now.
    void UpdateButtons();

    // The buttons' commands. The result also shows as a Czech message below
    // the buttons.
    RichEditing::FindResult FindNext();
    void Replace();
    int ReplaceAll();
    QString Message() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RichEditing::FindOptions options() const;
    void say(const QString &message);

    QLineEdit *m_find;
    QLineEdit *m_replace;
    QLabel *m_replaceLabel;
    QCheckBox *m_case;
    QCheckBox *m_words;
    QRadioButton *m_down;
    QRadioButton *m_up;
    QLabel *m_message;
    QPushButton *m_findNext;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
};
