/*
 * Adds the rich-text actions that need a window or a file: colours, find and replace, symbols,
 * links, inserted files and pictures, and the style inspector. The constructor makes the actions
 * from a table and puts them into the groups of the format tools; a triggered action then runs its
 * step through RunGuarded, because steps report failure by throwing Exception. Steps that change
 * text take the writable editor, ask the user, check that the editor still exists and only then
 * edit. The find dialog and the inspector are created on first use, kept, and updated when another
 * editor is bound.
 */
#include "FormatDialogs.h"

#include "Errors.h"
#include "FindReplaceDialog.h"
#include "FormatTools.h"
#include "HyperlinkDialog.h"
#include "RichActionTable.h"
#include "RichEditing.h"
#include "RichEditor.h"
#include "SlotGuard.h"
#include "StyleInspector.h"
#include "SymbolDialog.h"

#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>

namespace {

// A file larger than this is no text or picture anyone inserts into a report;
// reading it would only freeze the program.
constexpr qint64 kMaxInsertedFile = 64 * 1024 * 1024;

// Throws an Exception with a message for the user if the file cannot be opened or is too large.
// The size is checked before reading, so an oversized file never gets into memory; one of exactly
// 67108864 bytes still passes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    if (f.size() > kMaxInsertedFile)
        throw Exception(QStringLiteral("Soubor „%1“ je příliš velký na vložení do textu.").arg(QFileInfo(path).fileName()));
    return f.readAll();
}

} // namespace

// Draws one of three pictures: without letter a plain framed square, where background has no
// effect; with letter an A on a coloured square for the background colour, or an A over a coloured
// bar for the text colour.
QIcon ColorSwatchIcon(const QColor &color, bool letter, bool background)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (!letter) {
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(color);
        p.drawRect(QRectF(3, 3, 26, 26));
        return FadedWhenOff(QIcon(pixmap));
    }
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    if (background) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(2, 2, 28, 28));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
    } else {
        p.setPen(Qt::black);
        // The box for the letter runs from -2 to 24 and the bar below from 24 to 31, so the letter
        // is centred above the bar and both fit into the 32 pixels.
        p.drawText(QRectF(0, -2, 32, 26), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(3, 24, 26, 7));
    }
    return FadedWhenOff(QIcon(pixmap));
}

// The format tools become the QObject parent and so delete this object with themselves. The
// windows get m_parent as their parent instead.
TRichDialogs::TRichDialogs(TFormatTools &tools, QWidget *parent)
    : QObject(&tools), m_tools(tools), m_parent(parent)
{
    using TStep = void (*)(TRichDialogs &, QAction *);
    struct TDef {
        const char *name, *icon, *caption, *iconText;
        QKeySequence::StandardKey key;
        // A pointer to member names the group, so a row can say which list of the format tools its
        // action goes to.
        QList<QAction *> TFormatTools::*group;
        TStep run;
    };
    static const TDef defs[] = {
        {"acFontColor", "", "Barva textu...", nullptr, QKeySequence::UnknownKey, &TFormatTools::TextActions,
         [](TRichDialogs &d, QAction *a) { d.chooseColor(a, false); }},
        {"acBackColor", "", "Barva pozadí...", nullptr, QKeySequence::UnknownKey, &TFormatTools::TextActions,
         [](TRichDialogs &d, QAction *a) { d.chooseColor(a, true); }},
        {"acFind", "edit-find", "&Najít...", "Najít", QKeySequence::Find, &TFormatTools::EditActions,
         [](TRichDialogs &d, QAction *) { d.showFind(false); }},
        {"acReplace", "edit-find-replace", "Na&hradit...", "Nahradit", QKeySequence::Replace, &TFormatTools::EditActions,
         [](TRichDialogs &d, QAction *) { d.showFind(true); }},
        {"acInsertSymbol", "", "Symbol...", "Ω", QKeySequence::UnknownKey, &TFormatTools::InsertActions,
         [](TRichDialogs &d, QAction *) { d.insertSymbol(); }},
        {"acInsertHyperlink", "insert-link", "Hypertextový odkaz...", "Odkaz", QKeySequence::UnknownKey,
         &TFormatTools::InsertActions, [](TRichDialogs &d, QAction *) { d.editHyperlink(); }},
        {"acInsertFile", "insert-text", "Soubor...", "Soubor", QKeySequence::UnknownKey, &TFormatTools::InsertActions,
         [](TRichDialogs &d, QAction *) { d.insertFile(); }},
        {"acInsertPicture", "insert-image", "Obrázek...", "Obrázek", QKeySequence::UnknownKey,
         &TFormatTools::InsertActions, [](TRichDialogs &d, QAction *) { d.insertPicture(); }},
        {"acStyleInspector", "", "Inspektor stylů", nullptr, QKeySequence::UnknownKey, &TFormatTools::StyleActions, nullptr},
    };
    for (const TDef &d : defs) {
        QAction *a = MakeRichAction(parent, d.name, d.icon, d.caption, d.iconText, d.key);
        (tools.*d.group).append(a);
        // The inspector's row has no step, as its action is checkable and works through toggled.
        // The others go through RunGuarded, since Qt does not support exceptions leaving a slot.
        if (const TStep run = d.run)
            connect(a, &QAction::triggered, this, [this, run, a] { RunGuarded([&] { run(*this, a); }); });
    }
    // RichAction searches the groups, so these lookups must come after the loop that has filled
    // them.
    QAction *fontColor = tools.RichAction(QStringLiteral("acFontColor"));
    fontColor->setIcon(ColorSwatchIcon(Qt::red, true, false));
    tools.RichAction(QStringLiteral("acBackColor"))->setIcon(ColorSwatchIcon(Qt::yellow, true, true));
    QAction *inspector = tools.RichAction(QStringLiteral("acStyleInspector"));
    inspector->setCheckable(true);
    connect(inspector, &QAction::toggled, this, &TRichDialogs::toggleInspector);
    // The inspector has to be told of the new editor. The find dialog asks for it by itself and
    // only needs its buttons decided again.
    connect(&tools, &TFormatTools::EditorBound, this, [this](TRichEditor *e) {
        if (m_inspector)
            m_inspector->SetEditor(e);
        if (m_find)
            m_find->UpdateButtons();
    });
}

// The find dialog is a child of m_parent, so it would not be deleted along with this object, and
// its Editor function would be left with a dangling this.
TRichDialogs::~TRichDialogs()
{
    // The windows ask this object for the editor; they go first.
    delete m_find.data();
    delete m_inspector.data();
}

TFindReplaceDialog *TRichDialogs::FindDialog() const
{
    return m_find;
}

TStyleInspector *TRichDialogs::Inspector() const
{
    return m_inspector;
}

TRichEditor *TRichDialogs::editor() const
{
    return m_tools.ActiveEditor();
}

// Gives null both without an editor and for a read-only one, so the changing steps need a single
// test.
TRichEditor *TRichDialogs::writableEditor() const
{
    TRichEditor *e = editor();
    return e && !e->isReadOnly() ? e : nullptr;
}

void TRichDialogs::chooseColor(QAction *action, bool background)
{
    // The dialog runs its own event loop, in which the editor may be deleted. QPointer then turns
    // null, and the test after exec catches it.
    QPointer<TRichEditor> e = writableEditor();
    if (!e)
        return;
    const QTextCharFormat now = e->currentCharFormat();
    QColor initial = background ? QColor(Qt::yellow) : QColor(Qt::black);
    // The property is tested first because a brush that was never set would give black, not the
    // default chosen above.
    if (background && now.hasProperty(QTextFormat::BackgroundBrush))
        initial = now.background().color();
    else if (!background && now.hasProperty(QTextFormat::ForegroundBrush))
        initial = now.foreground().color();
    QColorDialog dialog(initial, m_parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setWindowTitle(background ? QStringLiteral("Barva pozadí") : QStringLiteral("Barva textu"));
    if (dialog.exec() != QDialog::Accepted || !e || !dialog.selectedColor().isValid())
        return;
    const QColor color = dialog.selectedColor();
    QTextCharFormat f;
    if (background)
        f.setBackground(color);
    else
        f.setForeground(color);
    e->mergeCurrentCharFormat(f);
    // The icon keeps showing the colour chosen last, whatever the colour at the cursor is.
    action->setIcon(ColorSwatchIcon(color, true, background));
}

void TRichDialogs::showFind(bool replace)
{
    TRichEditor *e = editor();
    if (!e)
        return;
    if (!m_find) {
        m_find = new TFindReplaceDialog(m_parent);
        // The function looks the editor up at every call, so one dialog can serve the editors one
        // after another.
        m_find->Editor = [this] { return editor(); };
    }
    // A selection within one line is what the user wants to find.
    const QString selected = e->textCursor().selectedText();
    // selectedText gives U+2029 between paragraphs and U+2028 for a line break in place of a
    // newline, so these two mark a selection over several lines. Such a selection leaves the
    // previous find text in place.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        m_find->SetFindText(selected);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    // Comes after SetFindText, because FocusField goes to the replace field only if the find field
    // has a text.
    m_find->FocusField(replace);
    // If the dialog was already visible, show() causes no showEvent, so the buttons are updated
    // here.
    m_find->UpdateButtons();
}

void TRichDialogs::insertSymbol()
{
    QPointer<TRichEditor> e = writableEditor();
    if (!e)
        return;
    QString symbol;
    if (!SelectSymbol(m_parent, e->currentFont(), symbol) || !e)
        return;
    QTextCursor c = e->textCursor();
    // insertText replaces the selection, if there is one.
    c.insertText(symbol);
    e->setTextCursor(c);
}

void TRichDialogs::editHyperlink()
{
    QPointer<TRichEditor> e = writableEditor();
    if (!e)
        return;
    RichEditing::LinkInfo link = RichEditing::LinkAt(e->textCursor());
    if (!EditHyperlink(m_parent, link) || !e)
        return;
    QTextCursor c = e->textCursor();
    RichEditing::SetLink(c, link);
    e->setTextCursor(c);
    // What is typed after the link is plain text again.
    QTextCharFormat after = c.charFormat();
    // The anchor flag, the address, the colour and the underline are separate properties; clearing
    // the flag alone would leave new text with the look of a link.
    if (after.isAnchor()) {
        after.setAnchor(false);
        after.clearProperty(QTextFormat::AnchorHref);
        after.clearForeground();
        after.setFontUnderline(false);
        e->setCurrentCharFormat(after);
    }
}

void TRichDialogs::insertFile()
{
    QPointer<TRichEditor> e = writableEditor();
    if (!e)
        return;
    const QString path = QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Vložit soubor"), QString(),
        QStringLiteral("Dokumenty (*.vdt *.vdp *.vdi *.rtf *.txt);;Dokumenty Velodan (*.vdt *.vdp *.vdi);;"
                       "RTF (*.rtf);;Text (*.txt);;Všechny soubory (*)"));
    if (path.isEmpty() || !e)
        return;
    // Read before the edit block begins, so a file that cannot be read leaves the document and its
    // undo history untouched.
    const QByteArray bytes = readFile(path);
    QTextCursor c = e->textCursor();
    QString error;
    c.beginEditBlock();
    const bool ok = RichEditing::InsertFile(e->Document(), c, bytes, &error);
    // The block is closed before the result is tested, as the throw below would otherwise leave it
    // open. It makes the whole insertion one undo step.
    c.endEditBlock();
    if (!ok)
        throw Exception(QStringLiteral("Soubor „%1“ nelze vložit. %2").arg(QFileInfo(path).fileName(), error));
    e->setTextCursor(c);
}

void TRichDialogs::insertPicture()
{
    QPointer<TRichEditor> e = writableEditor();
    if (!e)
        return;
    const QString path = QFileDialog::getOpenFileName(m_parent, QStringLiteral("Vložit obrázek"), QString(),
                                                      QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif);;"
                                                                     "Všechny soubory (*)"));
    if (path.isEmpty() || !e)
        return;
    const QByteArray bytes = readFile(path);
    QTextCursor c = e->textCursor();
    QString error;
    // A failed insertion throws before the editor's cursor is set; the reason given in error is
    // added to the message.
    if (!RichEditing::InsertPicture(e->Document(), c, bytes, RichEditing::TextWidthPixels(e->Document().page), &error))
        throw Exception(QStringLiteral("Obrázek „%1“ nelze vložit. %2").arg(QFileInfo(path).fileName(), error));
    e->setTextCursor(c);
}

// Runs on each change of the action's check mark. The inspector is only hidden when switched off
// and is used again the next time.
void TRichDialogs::toggleInspector(bool on)
{
    if (!on) {
        if (m_inspector)
            m_inspector->hide();
        return;
    }
    if (!m_inspector) {
        m_inspector = new TStyleInspector(m_parent);
        QAction *action = m_tools.RichAction(QStringLiteral("acStyleInspector"));
        // Closing the window by its own means unchecks the action, which calls this method with
        // false. An action already unchecked emits nothing, so the two do not call each other in a
        // circle.
        connect(m_inspector, &TStyleInspector::closed, action, [action] { action->setChecked(false); });
    }
    m_inspector->SetEditor(editor());
    m_inspector->show();
    m_inspector->raise();
}
