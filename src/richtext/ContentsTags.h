#pragma once

#include <QString>

// The tags that tie a report's table of contents to its headings: the first
// run of a heading carries Anchor with the entry's number, the entry's text
// and page number runs carry Text and Cislo with it. File writers turn the
// pair into a page reference a word processor keeps up to date.
namespace ObsahTag {
inline const QString Anchor = QStringLiteral("-/\\/-Odkaz z obsahu ");   // + entry number
inline const QString Text = QStringLiteral("-/\\/-ObsahText=");          // + entry number
inline const QString Cislo = QStringLiteral("-/\\/-ObsahCislo=");        // + entry number
inline const QString Mark = QStringLiteral("-/\\/-Obsah");

// The entry number of a tag that begins with prefix; -1 when it has none.
inline int EntryNumber(const QString &tag, const QString &prefix)
{
    if (!tag.startsWith(prefix))
        return -1;
    bool ok = false;
    const int n = tag.mid(prefix.size()).trimmed().toInt(&ok);
    return ok ? n : -1;
}
}
