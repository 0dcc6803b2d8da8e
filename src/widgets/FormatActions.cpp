// The standard rich-text actions of the format tools, made from one table:
// each acts on the editor the tools are bound to.

#include "FormatTools.h"

#include "FormatDialogs.h"
#include "RichActionTable.h"
#include "RichEditing.h"
#include "RichEditor.h"
#include "TableTools.h"

#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <utility>

#include <functional>

namespace {

using TEditorStep = void (*)(TRichEditor &e);

// f starts empty and receives only what set puts into it, so the merge changes those properties
// and leaves the others of the text alone. The second argument of set is the current format, which
// the toggles read to turn a property over.
void charFormat(TRichEditor &e, const std::function<void(QTextCharFormat &, const QTextCharFormat &)> &set)
{
    QTextCharFormat f;
    set(f, e.currentCharFormat());
    e.mergeCurrentCharFormat(f);
}

void align(TRichEditor &e, Qt::Alignment a)
{
    e.setAlignment(a);
}

void indent(TRichEditor &e, int by)
{
    QTextCursor c = e.textCursor();
    QTextBlockFormat f = c.blockFormat();
    // The indent stops at 0: a step of -1 takes 2 to 1, but leaves 0 at 0.
    f.setIndent(qMax(0, f.indent() + by));
    c.setBlockFormat(f);
}

void spacing(TRichEditor &e, int percent)
{
    QTextCursor c = e.textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Proportional height counts in percent of the single line, so 150 gives one and a half lines.
    f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(f);
}

// Works as a switch: a paragraph already in a list of this style leaves it, while one outside a
// list, or in a list of another style, goes into a new list.
void list(TRichEditor &e, QTextListFormat::Style style)
{
    QTextCursor c = e.textCursor();
    if (QTextList *l = c.currentList(); l && l->format().style() == style) {
        // The same list again takes the paragraph out of it.
        QTextBlockFormat f = c.blockFormat();
        l->remove(c.block());
        // f was read before the removal and still carries the index of the list. Written back with
        // it, the paragraph would join the list again.
        f.setObjectIndex(-1);
        f.setIndent(0);
        c.setBlockFormat(f);
        return;
    }
    c.createList(style);
}

// The font size of every run of the selection (or of what is typed next)
// one step up or down.
void fontStep(TRichEditor &e, double (*step)(double))
{
    const double standard = e.document()->defaultFont().pointSizeF();
    // fontPointSize is 0 for text without a point size of its own; such text counts as having the
    // document's default size.
    auto sizeOf = [standard](const QTextCharFormat &f) { return f.fontPointSize() > 0 ? f.fontPointSize() : standard; };
    QTextCursor c = e.textCursor();
    // With nothing selected there are no runs to walk through, so the step goes to the format used
    // for typing.
    if (!c.hasSelection()) {
        QTextCharFormat f;
        f.setFontPointSize(step(sizeOf(e.currentCharFormat())));
        e.mergeCurrentCharFormat(f);
        return;
    }
    const int from = c.selectionStart(), to = c.selectionEnd();
    // The edit block joins the changes of all runs into one undo step.
    c.beginEditBlock();
    // A block that starts exactly at the end of the selection is left out: with to at 20, a block
    // at position 20 is not touched.
    for (QTextBlock b = e.document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Cuts the run down to its selected part. A run from 10 to 20 under a selection from
            // 15 to 30 gives 15 to 20; a run wholly before or after the selection gives start >=
            // end and is skipped.
            const int start = qMax(from, frag.position()), end = qMin(to, frag.position() + frag.length());
            if (start >= end)
                continue;
            QTextCursor run(e.document());
            run.setPosition(start);
            run.setPosition(end, QTextCursor::KeepAnchor);
            // Only the size is set, so the merge keeps bold, colour and the rest of the run.
            QTextCharFormat f;
            f.setFontPointSize(step(sizeOf(frag.charFormat())));
            run.mergeCharFormat(f);
        }
    c.endEditBlock();
}

// The insert functions work on a cursor, not on an editor. Handing the cursor back places the
// editor's own cursor where the insertion left it.
void atCursor(TRichEditor &e, void (*insert)(QTextCursor &))
{
    QTextCursor c = e.textCursor();
    insert(c);
    e.setTextCursor(c);
}

// One row of the action table. The name becomes the action's objectName, by which the other
// methods look it up.
struct TRichActionDef {
    const char *name;
    const char *icon; // the desktop theme's icon name
    const char *caption;
    QKeySequence::StandardKey key;
    // Used directly as an index into groups in createRichActions, so it has to stay within 0 to 3.
    int group; // 0 edit, 1 text, 2 paragraph, 3 insert
    // A plain function pointer, so the lambdas in the table cannot capture anything; the editor
    // comes in as the argument.
    TEditorStep run;
};

// The order of the rows is the order of the actions within their group. A name changed here must
// change as well in kIconTexts and in the lists of read-only actions, where it is compared as
// text.
const TRichActionDef kActions[] = {
    {"acUndo", "edit-undo", "&Zpět", QKeySequence::Undo, 0, [](TRichEditor &e) { e.undo(); }},
    {"acRedo", "edit-redo", "&Znovu", QKeySequence::Redo, 0, [](TRichEditor &e) { e.redo(); }},
    {"acEditCut", "edit-cut", "&Vyjmout", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.cut(); }},
    {"acEditCopy", "edit-copy", "&Kopírovat", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.copy(); }},
    {"acEditPaste", "edit-paste", "V&ložit", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.paste(); }},
    {"acEditPasteAsText", "edit-paste", "Vložit jako &text", QKeySequence::UnknownKey, 0,
     [](TRichEditor &e) {
         // Takes only the plain text from the clipboard, so the formatting of the source is lost.
         // A clipboard without text, such as one holding a picture, inserts nothing.
         if (const QMimeData *m = QApplication::clipboard()->mimeData(); m && m->hasText())
             e.insertPlainText(m->text());
     }},
    {"acSelectAll", "edit-select-all", "Vybrat &vše", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.selectAll(); }},
    {"acStrikeOut", "format-text-strikethrough", "Přeškrtnuté", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) { charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontStrikeOut(!now.fontStrikeOut()); }); }},
    {"acSubscript", "format-text-subscript", "Dolní index", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) {
         // Subscript and superscript are values of one property, so choosing one replaces the
         // other. Choosing the one already on returns to the normal position.
         charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) {
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript ? QTextCharFormat::AlignNormal
                                                                                              : QTextCharFormat::AlignSubScript);
         });
     }},
    {"acSuperscript", "format-text-superscript", "Horní index", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) {
         charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) {
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                        ? QTextCharFormat::AlignNormal
                                        : QTextCharFormat::AlignSuperScript);
         });
     }},
    {"acAlignLeft", "format-justify-left", "Zarovnat vlevo", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignLeft | Qt::AlignAbsolute); }},
    {"acAlignCenter", "format-justify-center", "Na střed", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignHCenter); }},
    {"acAlignRight", "format-justify-right", "Zarovnat vpravo", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignRight | Qt::AlignAbsolute); }},
    {"acAlignJustify", "format-justify-fill", "Do bloku", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignJustify); }},
    {"acIndentInc", "format-indent-more", "Zvětšit odsazení", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { indent(e, 1); }},
    {"acIndentDec", "format-indent-less", "Zmenšit odsazení", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { indent(e, -1); }},
    {"acLineSpacing100", "", "Řádkování 1", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 100); }},
    {"acLineSpacing150", "", "Řádkování 1,5", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 150); }},
    {"acLineSpacing200", "", "Řádkování 2", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 200); }},
    {"acBullets", "format-list-unordered", "Odrážky", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { list(e, QTextListFormat::ListDisc); }},
    {"acNumbering", "format-list-ordered", "Číslování", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { list(e, QTextListFormat::ListDecimal); }},
    {"acOverline", "format-text-overline", "Nadtržené", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) { charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontOverline(!now.fontOverline()); }); }},
    {"acFontGrow", "format-font-size-more", "Zvětšit písmo", QKeySequence::UnknownKey, 1, [](TRichEditor &e) { fontStep(e, RichEditing::GrowFontSize); }},
    {"acFontShrink", "format-font-size-less", "Zmenšit písmo", QKeySequence::UnknownKey, 1, [](TRichEditor &e) { fontStep(e, RichEditing::ShrinkFontSize); }},
    {"acInsertLine", "insert-horizontal-rule", "Vodorovná čára", QKeySequence::UnknownKey, 3, [](TRichEditor &e) { atCursor(e, RichEditing::InsertHorizontalLine); }},
    {"acInsertPageBreak", "insert-page-break", "Konec stránky", QKeySequence::UnknownKey, 3, [](TRichEditor &e) { atCursor(e, RichEditing::InsertPageBreak); }},
};

// Short tool-bar captions of the actions the desktop theme may have no icon for.
const std::pair<const char *, const char *> kIconTexts[] = {
    {"acSubscript", "x₂"}, {"acSuperscript", "x²"}, {"acBullets", "•≡"}, {"acNumbering", "1.≡"},
    {"acLineSpacing100", "≡1"}, {"acLineSpacing150", "≡1,5"}, {"acLineSpacing200", "≡2"},
    {"acOverline", "O̅"}, {"acFontGrow", "A+"}, {"acFontShrink", "A−"},
    {"acInsertLine", "―"}, {"acInsertPageBreak", "¶↓"},
};

// Gives null for an action without a short text, which MakeRichAction takes as nothing to set.
const char *iconTextOf(const char *name)
{
    for (const auto &[action, text] : kIconTexts)
        if (qstrcmp(action, name) == 0)
            return text;
    return nullptr;
}

} // namespace

// Makes the table's actions first and lets the two helper objects add theirs afterwards, so in the
// common groups those of TRichDialogs come behind the standard ones. TRichDialogs makes this
// object its QObject parent, which is why its pointer need not be kept.
void TFormatTools::createRichActions(QWidget *parent)
{
    QList<QAction *> *groups[] = {&EditActions, &TextActions, &ParagraphActions, &InsertActions};
    for (const TRichActionDef &d : kActions) {
        QAction *a = MakeRichAction(parent, d.name, d.icon, d.caption, iconTextOf(d.name), d.key);
        const TEditorStep run = d.run;
        // A text kept read-only (one the program cannot decode) may still be
        // copied from.
        const bool onlyReads = qstrcmp(d.name, "acEditCopy") == 0 || qstrcmp(d.name, "acSelectAll") == 0;
        // m_editor is read when the action is triggered, not when it is connected, so one set of
        // actions serves whichever editor is bound at that moment. The read-only check is made
        // here too and does not rely on the action being disabled.
        connect(a, &QAction::triggered, this, [this, run, onlyReads] {
            if (m_editor && (onlyReads || !m_editor->isReadOnly()))
                run(*m_editor);
        });
        groups[d.group]->append(a);
    }
    // The actions that ask the user first (colours, find, symbols, links,
    // files, pictures, the style inspector).
    new TRichDialogs(*this, parent);
    new TTableTools(*this, parent);
}

QList<QAction *> TFormatTools::allRichActions() const
{
    return EditActions + TextActions + ParagraphActions + InsertActions + StyleActions + TableActions;
}

// With on false everything is disabled. With on true and writable false only the names in reading
// stay enabled: acFind does, acReplace does not.
void TFormatTools::enableRichActions(bool on, bool writable)
{
    // A text shown read-only (a results page, a text the program cannot
    // decode) may be searched, copied and inspected, not changed.
    static const QStringList reading{QStringLiteral("acEditCopy"), QStringLiteral("acSelectAll"),
                                     QStringLiteral("acFind"), QStringLiteral("acStyleInspector")};
    for (QAction *a : allRichActions())
        a->setEnabled(on && (writable || reading.contains(a->objectName())));
}

// Searches by objectName and returns null for an unknown name. The constructor of TRichDialogs
// uses the result unchecked, so the names it asks for must exist.
QAction *TFormatTools::RichAction(const QString &objectName) const
{
    for (QAction *a : allRichActions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

namespace {

// An icon engine that wraps another icon and passes requests on to it; only the pixmap for the
// disabled mode is changed, in scaledPixmap. Both paint and pixmap go through that method, so a
// disabled icon looks the same either way.
class TFadedWhenOff : public QIconEngine
{
public:
    explicit TFadedWhenOff(const QIcon &icon) : m_icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The device's pixel ratio is passed on so that the icon is sharp on a scaled screen; a
        // painter without a device counts as 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (mode != QIcon::Disabled)
            return m_icon.pixmap(size, scale, mode, state);
        // The style's grey, then most of the way to the background.
        const QPixmap grey = m_icon.pixmap(size, scale, QIcon::Disabled, state);
        QPixmap faded(grey.size());
        // Must be set before painting. If grey has 32 pixels at ratio 2, it is drawn 16 units
        // wide; on a pixmap left at ratio 1 it would fill only a quarter of the area.
        faded.setDevicePixelRatio(grey.devicePixelRatio());
        // A new pixmap has undefined content, so it is cleared before anything is drawn over it.
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        // At 0.4 an opaque pixel of the grey icon ends with an alpha of about 102 out of 255.
        p.setOpacity(0.4);
        p.drawPixmap(0, 0, grey);
        return faded;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    QString iconName() override { return m_icon.name(); }
    bool isNull() override { return m_icon.isNull(); }
    QString key() const override { return QStringLiteral("TFadedWhenOff"); }
    // QIcon clones its engine when a shared icon is about to be changed; the copy needs its own
    // engine object, while m_icon shares its data cheaply.
    QIconEngine *clone() const override { return new TFadedWhenOff(m_icon); }

private:
    QIcon m_icon;
};

} // namespace

QIcon FadedWhenOff(const QIcon &icon)
{
    // A null icon is returned unwrapped, so ToolIcon and MakeRichAction can go on testing isNull
    // to see that the theme has nothing.
    return icon.isNull() ? icon : QIcon(new TFadedWhenOff(icon));
}

QIcon ToolIcon(const QString &name)
{
    // Newer desktop themes ship many actions as symbolic icons only.
    QIcon themed = QIcon::fromTheme(name);
    // For "edit-find" the second attempt is "edit-find-symbolic". If that fails too, the result is
    // a null icon.
    if (themed.isNull())
        themed = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    return FadedWhenOff(themed);
}

// Makes one action with its name, icon, tool tip and shortcut. It adds the action to no group; the
// callers do that. The texts are UTF-8, since the captions are Czech.
QAction *MakeRichAction(QObject *parent, const char *name, const char *icon, const char *caption,
                        const char *iconText, QKeySequence::StandardKey key)
{
    auto *a = new QAction(QString::fromUtf8(caption), parent);
    a->setObjectName(QLatin1String(name));
    if (icon && *icon)
        a->setIcon(ToolIcon(QLatin1String(icon)));
    // The & only marks the access key in menus and would show up as a character in the tool tip.
    a->setToolTip(a->text().remove(u'&'));
    if (iconText && a->icon().isNull())
        a->setIconText(QString::fromUtf8(iconText));
    if (key != QKeySequence::UnknownKey) {
        a->setShortcut(key);
        // The shortcut works only while the focus is in a widget that has the action, or in one of
        // its children, so it does not fire from elsewhere in the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return a;
}
