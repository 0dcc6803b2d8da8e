#include "ItemTags.h"

#include <QTextCursor>
#include <QTextDocument>

QString ItemTag(const ItemList &list, int i)
{
    const RichItem &it = list.item(i);
    if (it.kind == ItemKind::Label)
        return list.label(i).tag;
    if (it.kind == ItemKind::Table || it.end <= it.start)
        return {};
    QTextCursor c(list.textDocument());
    c.setPosition(it.start + 1);
    return c.charFormat().property(ItemTagProperty::Tag).toString();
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
