#include "ItemTags.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString ItemTag(const ItemList &list, int i)
{
    const RichItem &it = list.item(i);
    if (it.kind == ItemKind::Label)
        return list.label(i).tag;
    if (it.kind == ItemKind::Table || it.end <= it.start)
        return {};
    // The run that holds the item's first character, found in its paragraph:
    // the contents ask every item of a long report for its tag, and a cursor
    // for each cost more than the look-up.
    const QTextBlock block = list.textDocument()->findBlock(it.start);
    for (auto f = block.begin(); !f.atEnd(); ++f) {
        const QTextFragment run = f.fragment();
        if (run.position() <= it.start && it.start < run.position() + run.length())
            return run.charFormat().property(ItemTagProperty::Tag).toString();
    }
    return {};
}

QStringList ItemTags(const ItemList &list)
{
    // One walk over the runs of the items' paragraphs: the contents ask every
    // item of a long report for its tag several times over, and finding each
    // item's paragraph and run again cost more than the rest of their work.
    QStringList out;
    const int n = list.count();
    out.reserve(n);
    QTextBlock block;
    QTextBlock::iterator run;
    for (int i = 0; i < n; ++i) {
        const RichItem &it = list.item(i);
        if (it.kind == ItemKind::Label) {
            out << list.label(i).tag;
            continue;
        }
        if (it.kind == ItemKind::Table || it.end <= it.start) {
            out << QString();
            continue;
        }
        if (!block.isValid() || it.start < block.position() || it.start >= block.position() + block.length()) {
            block = list.textDocument()->findBlock(it.start);
            run = block.begin();
        }
        QString tag;
        for (; !run.atEnd(); ++run) {
            const QTextFragment f = run.fragment();
            if (f.position() + f.length() <= it.start)
                continue;
            if (f.position() <= it.start)
                tag = f.charFormat().property(ItemTagProperty::Tag).toString();
            break;
        }
        out << tag;
    }
    return out;
}

void SetItemTag(const ItemList &list, int i, const QString &tag)
{
    const RichItem &it = list.item(i);
    if (it.kind == ItemKind::Table || it.end <= it.start)
        return;
    if (it.kind == ItemKind::Label) {
        LabelInfo l = list.label(i);
        l.tag = tag;
        const_cast<ItemList &>(list).setLabel(i, l);
        return;
    }
    QTextCursor c(list.textDocument());
    c.setPosition(it.start);
    c.setPosition(it.end, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    if (tag.isEmpty()) {
        // Clearing a property is not something mergeCharFormat can do.
        QTextCursor probe(list.textDocument());
        probe.setPosition(it.start + 1);
        f = probe.charFormat();
        f.clearProperty(ItemTagProperty::Tag);
        c.setCharFormat(f);
    } else {
        f.setProperty(ItemTagProperty::Tag, tag);
        c.mergeCharFormat(f);
    }
}
