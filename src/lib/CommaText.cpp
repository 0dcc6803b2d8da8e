/*
 * Writes a string list as one line of text and reads such a line back. The writer quotes only the
 * items the reader would otherwise split or misread, so the separator tests on both sides must
 * agree. The reader makes one forward pass with a single index, taking an item, then blanks, then
 * at most one comma on each turn.
 */
#include "CommaText.h"

namespace {

bool needsQuotes(const QString &item)
{
    for (const QChar c : item) {
        const char16_t u = c.unicode();
        if ((u >= 1 && u <= ' ') || u == '"' || u == ',')
            return true;
    }
    return false;
}

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

} // namespace

QString CommaTextOf(const QStringList &items)
{
    // An empty list gives an empty text, so a single empty item needs its own form to be told
    // apart.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += u',';
        const QString &item = items[i];
        if (needsQuotes(item)) {
            QString quoted = item;
            quoted.replace(u'"', QStringLiteral("\"\""));
            result += u'"' + quoted + u'"';
        } else {
            result += item;
        }
    }
    return result;
}

QStringList ParseCommaText(const QString &text)
{
    QStringList items;
    // The classic reader walks a NUL-terminated buffer; an embedded NUL ends it.
    const qsizetype end = text.indexOf(QChar(0)) >= 0 ? text.indexOf(QChar(0)) : text.size();
    qsizetype p = 0;
    while (p < end && isBlankOrControl(text[p]))
        ++p;
    while (p < end) {
        QString item;
        // A missing closing quote is accepted: the item then runs to the end of the text.
        if (text[p] == u'"') {
            ++p;
            while (p < end) {
                if (text[p] == u'"') {
                    if (p + 1 < end && text[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // At a comma this takes nothing, so "a,,b" yields an empty middle item.
            while (p < end && text[p].unicode() > ' ' && text[p] != u',')
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        while (p < end && isBlankOrControl(text[p]))
            ++p;
        if (p < end && text[p] == u',') {
            // "a," gives two items, but "a, " gives one, because the comma is then not the last
            // character.
            if (p + 1 == end)
                items.append(QString());
            do {
                ++p;
            } while (p < end && isBlankOrControl(text[p]));
        }
    }
    return items;
}
