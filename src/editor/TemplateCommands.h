#pragma once

#include "EditInterfaces.h"
#include "EditorObsahu.h"
#include "ItemList.h"
#include "TemplateFormat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The commands that turn a document into a template: sections, variables,
// included files and the table of contents. They place and replace label
// items; the definitions come from the data source's dialogs. Each change is
// one undo step of the document, and a refused command changes nothing.

namespace TemplateMessage {
inline const QString Unbalanced = QStringLiteral("Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!");
inline const QString EditNotClosed = QStringLiteral("Sekce \"%s\" není uzavřena! Nelze upravovat");
inline const QString DeleteNotClosed = QStringLiteral("Sekce \"%s\" není uzavřena! Nelze vymazat");
inline const QString CopyAtEnd = QStringLiteral("Přidejte na konec řádek, nejde kopírovat");
inline const QString DeleteQuestion = QStringLiteral(
    "Opravdu chcete odstranit CELOU vybranou část?\r\n\r\n%s\r\rANO - odstraní celou sekci\rNE - odstraní jen definici sekce.");
inline const QString ContentsHint = QStringLiteral("Obsah protokolu");
}

// Where the caret stands: the item list of the part or table cell that holds
// it (the caret editor), the item at the caret and the selected items.
struct tCaret
{
    std::optional<ItemList> list;
    int item = 0;           // the item the caret is in, or count() at the end
    int selFrom = 0;        // the selected items, inclusive
    int selTo = -1;         // < selFrom: nothing selected
    int position = 0;       // the caret's document position
    int selStart = 0;       // the selection's document positions
    int selEnd = 0;
    bool hasSelection() const { return selEnd > selStart; }
};

// The caret of a part at a position with a selection anchor (equal to the
// position when nothing is selected); inside a table, the cell's list.
tCaret CaretAt(RichDocument &doc, RichPart part, int position, int anchor);

// The label the caret is on: the label just after the caret, else the one
// just before it; -1 when neither is a label.
int LabelAtCaret(const tCaret &caret);

// Edits the definitions of a style object of the table of contents; true on OK.
using tEditToc = std::function<bool(tObsah &)>;
// Answers the delete question: 6 yes (the whole section), 7 no (only the
// labels), anything else cancels.
using tAskDelete = std::function<int(const QString &text)>;

class tTemplateCommands
{
public:
    explicit tTemplateCommands(IDataSource *source) : m_source(source) {}

    IDataSource *DataSource() const { return m_source; }
    void SetDataSource(IDataSource *source) { m_source = source; }

    // The section kind of a definition, as the data source decides (a
    // definition's own "TypeS" without one).
    tTypeSection KindOf(const QString &define) const;
    SectionTypeOf TypeOf() const;

    // Each returns true when the document changed; false when a dialog was
    // cancelled. Faults raise Exception with the Czech message (nothing
    // changed). The caret position after the change is set in *newPosition.
    bool InsertSection(const tCaret &caret, int *newPosition = nullptr);
    bool EditSection(const tCaret &caret, int label);
    // The hint text of the section label (after its first line).
    QString SectionHint(const tCaret &caret, int label) const;
    // The document positions of the section around a label (begin label to
    // end label, end exclusive); raises when it has no partner.
    QPair<int, int> SectionRange(const tCaret &caret, int label, const QString &message) const;
    // whole: labels and body; otherwise only the two labels.
    bool DeleteSection(const tCaret &caret, int label, bool whole, int *newPosition = nullptr);
    // Asks with the delete question and deletes as answered.
    bool DeleteSectionAsked(const tCaret &caret, int label, const tAskDelete &ask, int *newPosition = nullptr);
    // The section as a fragment of the native format (clipboard).
    QByteArray CopySection(const tCaret &caret, int label) const;
    QByteArray CutSection(const tCaret &caret, int label, int *newPosition = nullptr);
    bool PasteSection(const tCaret &caret, const QByteArray &fragment);

    bool InsertVariable(const tCaret &caret);
    bool AttachFile(const tCaret &caret);
    bool EditVariable(const tCaret &caret, int label, const tEditToc &editToc);
    // Edits the body's table-of-contents place, or inserts one at the caret.
    bool InsertContents(const tCaret &caret, const tEditToc &editToc);

private:
    bool replaceLabel(const ItemList &list, int i, const LabelInfo &label);

    IDataSource *m_source;
};

// The body (the items between the labels, in the native format) of the
// first section of the document's body whose begin label has that name
// (exact comparison), also inside table cells; empty when there is none or
// it is empty.
QByteArray SectionBody(RichDocument &doc, const QString &name);

// The page-number labels ("Page", "PageCount", any case) of every part and
// table cell: shown by their variable captions ("‹Page›") when names is
// true, or left for the page renderer to fill. True when any label showed
// its caption before the call.
bool ShowPageVariableNames(RichDocument &doc, bool names);
