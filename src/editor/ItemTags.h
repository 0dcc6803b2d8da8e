#pragma once

#include "ItemList.h"

#include <QString>
#include <QTextFormat>

// Every item of a generated document may carry a tag, as the labels do: the
// table of contents anchors its entries on tagged headings and recognises its
// own items by their tags. A label keeps its tag in its label fields; any
// other item keeps it as a property of its characters.
namespace ItemTagProperty {
enum : int { Tag = QTextFormat::UserProperty + 0x100 };
}

QString ItemTag(const ItemList &list, int i);
// An empty item (an empty paragraph) cannot hold a tag and is left alone.
void SetItemTag(const ItemList &list, int i, const QString &tag);
