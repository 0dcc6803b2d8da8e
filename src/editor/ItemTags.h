#pragma once

#include "ItemList.h"
#include "RichStyles.h"

#include <QString>
#include <QStringList>
#include <QTextFormat>

// Every item of a generated document may carry a tag, as the labels do: the
// table of contents anchors its entries on tagged headings and recognises its
// own items by their tags. A label keeps its tag in its label fields; any
// other item keeps it as a property of its characters.
// The property is the layer's run tag, so the native format keeps the tags and
// a report saved and opened again still finds its contents and anchors.
namespace ItemTagProperty {
enum : int { Tag = RichProperty::RunTag };
}

QString ItemTag(const ItemList &list, int i);
// The tags of all items, as ItemTag gives them one by one.
QStringList ItemTags(const ItemList &list);
// An empty item (an empty paragraph) cannot hold a tag and is left alone.
void SetItemTag(const ItemList &list, int i, const QString &tag);
