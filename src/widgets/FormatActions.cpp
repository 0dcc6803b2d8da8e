// The standard rich-text actions of the format tools, made from one table:
// each acts on the editor the tools are bound to.

#include "FormatTools.h"

#include "RichEditor.h"

#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QClipboard>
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
    const char *caption;
    QKeySequence::StandardKey key;
    int group; // 0 edit, 1 text, 2 paragraph
    TEditorStep run;
};

const TRichActionDef kActions[] = {
    {"acUndo", "&Zpět", QKeySequence::Undo, 0, [](TRichEditor &e) { e.undo(); }},
    {"acRedo", "&Znovu", QKeySequence::Redo, 0, [](TRichEditor &e) { e.redo(); }},
    {"acEditCut", "&Vyjmout", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.cut(); }},
    {"acEditCopy", "&Kopírovat", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.copy(); }},
    {"acEditPaste", "V&ložit", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.paste(); }},
    {"acEditPasteAsText", "Vložit jako &text", QKeySequence::UnknownKey, 0,
     [](TRichEditor &e) {
         if (const QMimeData *m = QApplication::clipboard()->mimeData(); m && m->hasText())
             e.insertPlainText(m->text());
     }},
    {"acSelectAll", "Vybrat &vše", QKeySequence::UnknownKey, 0, [](TRichEditor &e) { e.selectAll(); }},
    {"acStrikeOut", "Přeškrtnuté", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) { charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontStrikeOut(!now.fontStrikeOut()); }); }},
    {"acSubscript", "Dolní index", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) {
         charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) {
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript ? QTextCharFormat::AlignNormal
                                                                                              : QTextCharFormat::AlignSubScript);
         });
     }},
    {"acSuperscript", "Horní index", QKeySequence::UnknownKey, 1,
     [](TRichEditor &e) {
         charFormat(e, [](QTextCharFormat &f, const QTextCharFormat &now) {
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                        ? QTextCharFormat::AlignNormal
                                        : QTextCharFormat::AlignSuperScript);
         });
     }},
    {"acAlignLeft", "Zarovnat vlevo", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignLeft | Qt::AlignAbsolute); }},
    {"acAlignCenter", "Na střed", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignHCenter); }},
    {"acAlignRight", "Zarovnat vpravo", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignRight | Qt::AlignAbsolute); }},
    {"acAlignJustify", "Do bloku", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { align(e, Qt::AlignJustify); }},
    {"acIndentInc", "Zvětšit odsazení", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { indent(e, 1); }},
    {"acIndentDec", "Zmenšit odsazení", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { indent(e, -1); }},
    {"acLineSpacing100", "Řádkování 1", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 100); }},
    {"acLineSpacing150", "Řádkování 1,5", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 150); }},
    {"acLineSpacing200", "Řádkování 2", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { spacing(e, 200); }},
    {"acBullets", "Odrážky", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { list(e, QTextListFormat::ListDisc); }},
    {"acNumbering", "Číslování", QKeySequence::UnknownKey, 2, [](TRichEditor &e) { list(e, QTextListFormat::ListDecimal); }},
};

} // namespace

void TFormatTools::createRichActions(QWidget *parent)
{
    QList<QAction *> *groups[] = {&EditActions, &TextActions, &ParagraphActions};
    for (const TRichActionDef &d : kActions) {
        auto *a = new QAction(QString::fromUtf8(d.caption), parent);
        a->setObjectName(QLatin1String(d.name));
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
