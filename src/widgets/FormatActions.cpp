// The standard rich-text actions of the format tools, made from one table:
// each acts on the editor the tools are bound to.

#include "FormatTools.h"

#include "RichEditor.h"

#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <functional>

namespace {

using TEditorStep = void (*)(TRichEditor &e);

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
    f.setIndent(qMax(0, f.indent() + by));
    c.setBlockFormat(f);
}

void spacing(TRichEditor &e, int percent)
{
    QTextCursor c = e.textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(f);
}

void list(TRichEditor &e, QTextListFormat::Style style)
{
    QTextCursor c = e.textCursor();
    if (QTextList *l = c.currentList(); l && l->format().style() == style) {
        // The same list again takes the paragraph out of it.
        QTextBlockFormat f = c.blockFormat();
        l->remove(c.block());
        f.setObjectIndex(-1);
        f.setIndent(0);
        c.setBlockFormat(f);
        return;
    }
    c.createList(style);
}

struct TRichActionDef {
    const char *name;
    const char *icon; // the desktop theme's icon name
    const char *caption;
    QKeySequence::StandardKey key;
    int group; // 0 edit, 1 text, 2 paragraph
    TEditorStep run;
};

const TRichActionDef kActions[] = {
    {"acUndo", "edit-undo", "&Zpět", QKeySequence::Undo, 0, [](TRichEditor &e) { e.undo(); }},
    {"acRedo", "edit-redo", "&Znovu", QKeySequence::Redo, 0, [](TRichEditor &e) { e.redo(); }},
    {"acEditCut", "edit-cut", "&Vyjmout", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.cut(); }},
    {"acEditCopy", "edit-copy", "&Kopírovat", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.copy(); }},
    {"acEditPaste", "edit-paste", "V&ložit", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.paste(); }},
    {"acEditPasteAsText", "edit-paste", "Vložit jako &text", QKeySequence::UnknownKey, 0,
     [](TRichEditor &e) {
         if (const QMimeData *m = QApplication::clipboard()->mimeData(); m && m->hasText())
             e.insertPlainText(m->text());
     }},
    {"acSelectAll", "edit-select-all", "Vybrat &vše", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.selectAll(); }},
    {"acStrikeOut", "format-text-strikethrough", "Přeškrtnuté", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) { charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontStrikeOut(!now.fontStrikeOut()); }); }},
    {"acSubscript", "format-text-subscript", "Dolní index", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) {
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
};

} // namespace

void TFormatTools::createRichActions(QWidget *parent)
{
    QList<QAction *> *groups[] = {&EditActions, &TextActions, &ParagraphActions};
    for (const TRichActionDef &d : kActions) {
        auto *a = new QAction(QString::fromUtf8(d.caption), parent);
        a->setObjectName(QLatin1String(d.name));
        // With the desktop's icon the tool bars stay narrow; without one
        // the caption shows.
        if (*d.icon)
            a->setIcon(QIcon::fromTheme(QLatin1String(d.icon)));
        a->setToolTip(a->text().remove(u'&'));
        if (d.key != QKeySequence::UnknownKey) {
            a->setShortcut(d.key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        const TEditorStep run = d.run;
        // A text kept read-only (one the program cannot decode) may still be
        // copied from.
        const bool onlyReads = qstrcmp(d.name, "acEditCopy") == 0 || qstrcmp(d.name, "acSelectAll") == 0;
        connect(a, &QAction::triggered, this, [this, run, onlyReads] {
            if (m_editor && (onlyReads || !m_editor->isReadOnly()))
                run(*m_editor);
        });
        groups[d.group]->append(a);
    }
}

void TFormatTools::enableRichActions(bool on)
{
    for (const QList<QAction *> *g : {&EditActions, &TextActions, &ParagraphActions})
        for (QAction *a : *g)
            a->setEnabled(on);
}

QAction *TFormatTools::RichAction(const QString &objectName) const
{
    for (const QList<QAction *> *g : {&EditActions, &TextActions, &ParagraphActions})
        for (QAction *a : *g)
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}
