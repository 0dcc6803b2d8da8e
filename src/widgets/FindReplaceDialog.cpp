/*
 * Builds the find and replace window and runs its searches and replacements on the editor it is
 * given. The widgets themselves hold the search settings: a command reads the texts, the boxes and
 * the direction afresh, asks Editor for the editor and hands them to the functions of RichEditing.
 * Replace ends in FindNext, so pressing it again and again walks through the document.
 * UpdateButtons has to run when the find text or the editor changes; the commands still repeat its
 * checks, because they can be called from code as well.
 */
#include "FindReplaceDialog.h"

#include "RichEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Najít a nahradit"));
    setModal(false);

    auto *fields = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edFind"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("edReplace"));
    auto *findLabel = new QLabel(QStringLiteral("&Najít:"), this);
    findLabel->setBuddy(m_find);
    auto *replaceLabel = new QLabel(QStringLiteral("Nahradit &za:"), this);
    // With m_replace as its buddy, the label passes Alt+Z on to that field; without a buddy the &
    // would do nothing.
    replaceLabel->setBuddy(m_replace);
    m_replaceLabel = replaceLabel;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(m_replace, 1, 1);

    m_case = new QCheckBox(QStringLiteral("Rozlišovat &velká a malá písmena"), this);
    m_case->setObjectName(QStringLiteral("cbMatchCase"));
    m_words = new QCheckBox(QStringLiteral("Jen &celá slova"), this);
    m_words->setObjectName(QStringLiteral("cbWholeWords"));
    auto *direction = new QGroupBox(QStringLiteral("Směr"), this);
    // Both radio buttons have the group box as their parent, which makes Qt clear one when the
    // other is checked. That is why options() can read m_up alone.
    m_down = new QRadioButton(QStringLiteral("&Dolů"), direction);
    m_down->setObjectName(QStringLiteral("rbDown"));
    m_up = new QRadioButton(QStringLiteral("Nahor&u"), direction);
    m_up->setObjectName(QStringLiteral("rbUp"));
    m_down->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_down);
    directionLayout->addWidget(m_up);
    auto *optionsLayout = new QVBoxLayout;
    optionsLayout->addWidget(m_case);
    optionsLayout->addWidget(m_words);
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addLayout(optionsLayout);
    optionsRow->addWidget(direction);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // A push button in a QDialog is auto-default unless told otherwise and would take over
        // Enter once focused. Switched off here, Enter stays with btFindNext, the default button.
        b->setAutoDefault(false);
        return b;
    };
    m_findNext = button("btFindNext", QStringLiteral("Najít &další"));
    m_findNext->setDefault(true);
    m_replaceOne = button("btReplace", QStringLiteral("&Nahradit"));
    m_replaceAll = button("btReplaceAll", QStringLiteral("Nahradit &vše"));
    QPushButton *close = button("btClose", QStringLiteral("Zavřít"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_findNext, m_replaceOne, m_replaceAll, close})
        buttons->addWidget(b);
    buttons->addStretch();

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbMessage"));

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionsRow);
    left->addWidget(m_message);
    left->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    connect(m_findNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(m_replaceOne, &QPushButton::clicked, this, &TFindReplaceDialog::Replace);
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    // Hiding keeps the dialog alive, so the texts and options are still there when it is shown
    // again.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // A message about the previous text would mislead once the text changes, and an empty text
    // must disable the buttons.
    connect(m_find, &QLineEdit::textChanged, this, [this] {
        say({});
        UpdateButtons();
    });
    // Editor is still empty at this point, so the three command buttons start disabled; showEvent
    // decides again.
    UpdateButtons();
}

void TFindReplaceDialog::SetFindOnly()
{
    setWindowTitle(QStringLiteral("Najít"));
    // The casts give the braced list one element type, QWidget *, which the loop needs to deduce
    // it.
    for (QWidget *w : {static_cast<QWidget *>(m_replaceLabel), static_cast<QWidget *>(m_replace),
                       static_cast<QWidget *>(m_replaceOne), static_cast<QWidget *>(m_replaceAll)})
        w->hide();
    adjustSize();
}

QString TFindReplaceDialog::FindText() const
{
    return m_find->text();
}

// When the text differs from the old one, setText emits textChanged, which clears the message and
// updates the buttons. The selection lets the user type over the text.
void TFindReplaceDialog::SetFindText(const QString &text)
{
    m_find->setText(text);
    m_find->selectAll();
}

void TFindReplaceDialog::FocusField(bool replace)
{
    // The replace field gets the focus only when there is already something to find; with an empty
    // find field the user has to start there, even if replace is true.
    QLineEdit *field = replace && !m_find->text().isEmpty() ? m_replace : m_find;
    field->setFocus();
    field->selectAll();
}

void TFindReplaceDialog::UpdateButtons()
{
    TRichEditor *e = Editor ? Editor() : nullptr;
    // searchable is true only with an editor present, so the calls of e->isReadOnly() below are
    // never reached with a null e.
    const bool searchable = e && !m_find->text().isEmpty();
    m_findNext->setEnabled(searchable);
    m_replaceOne->setEnabled(searchable && !e->isReadOnly());
    m_replaceAll->setEnabled(searchable && !e->isReadOnly());
}

void TFindReplaceDialog::showEvent(QShowEvent *event)
{
    // The editor or its read-only state may have changed while the dialog was hidden.
    UpdateButtons();
    QDialog::showEvent(event);
}

RichEditing::FindOptions TFindReplaceDialog::options() const
{
    // The values are matched by position, so their order must follow the members of FindOptions.
    return {m_case->isChecked(), m_words->isChecked(), m_up->isChecked()};
}

void TFindReplaceDialog::say(const QString &message)
{
    m_message->setText(message);
}

QString TFindReplaceDialog::Message() const
{
    return m_message->text();
}

RichEditing::FindResult TFindReplaceDialog::FindNext()
{
    TRichEditor *e = Editor ? Editor() : nullptr;
    if (!e || m_find->text().isEmpty())
        return RichEditing::FindResult::NotFound;
    // With Search set, neither the message nor the cursor is touched here; the caller gets its
    // result unchanged.
    if (Search)
        return Search(m_find->text(), options());
    // The search moves this local cursor. It goes back to the editor only after a hit, so a failed
    // search leaves the user's selection as it was.
    QTextCursor c = e->textCursor();
    const RichEditing::FindOptions o = options();
    const RichEditing::FindResult result = RichEditing::FindNext(e->document(), c, m_find->text(), o);
    switch (result) {
    case RichEditing::FindResult::Found:
        say({});
        break;
    case RichEditing::FindResult::FoundAfterWrap:
        say(o.backward ? QStringLiteral("Hledání pokračovalo od konce dokumentu.")
                       : QStringLiteral("Hledání pokračovalo od začátku dokumentu."));
        break;
    case RichEditing::FindResult::NotFound:
        say(QStringLiteral("Hledaný text nebyl nalezen."));
        QApplication::beep();
        return result;
    }
    e->setTextCursor(c);
    e->ensureCursorVisible();
    return result;
}

void TFindReplaceDialog::Replace()
{
    TRichEditor *e = Editor ? Editor() : nullptr;
    if (!e || e->isReadOnly() || m_find->text().isEmpty())
        return;
    QTextCursor c = e->textCursor();
    const RichEditing::FindOptions o = options();
    // Only a selection that is itself a hit gets replaced. With anything else selected, the first
    // press just finds the next hit and the second one replaces it.
    if (RichEditing::SelectionMatches(c, m_find->text(), o)) {
        // Taken before the insertion, which drops the selection. With "a" at 5 to 6 replaced by
        // "aa", the cursor ends at 7 and a forward search goes on from there; a backward one is
        // put back to 5.
        const int start = c.selectionStart();
        c.insertText(m_replace->text());
        // Searching up goes on before the replacement, not inside it.
        if (o.backward)
            c.setPosition(start);
        e->setTextCursor(c);
    }
    FindNext();
}

// Returns the number of replacements. Without an editor, with a read-only one or with nothing to
// find it returns 0 and leaves the message alone.
int TFindReplaceDialog::ReplaceAll()
{
    TRichEditor *e = Editor ? Editor() : nullptr;
    if (!e || e->isReadOnly() || m_find->text().isEmpty())
        return 0;
    const int count = RichEditing::ReplaceAll(e->document(), m_find->text(), m_replace->text(), options());
    if (count == 0) {
        say(QStringLiteral("Hledaný text nebyl nalezen."));
        QApplication::beep();
    } else {
        say(QStringLiteral("Počet nahrazení: %1").arg(count));
    }
    return count;
}
