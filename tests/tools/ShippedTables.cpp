/*
 * Reads files of the source tree by relative path, as whole text or cut into lines.
 */
#include "ShippedTables.h"

#include "TestMain.h"

QString sourceFileText(const QString &relative)
{
    return QString::fromUtf8(readFileBytes(QStringLiteral(VELODAN_SOURCE_ROOT "/") + relative));
}

QStringList sourceFileLines(const QString &relative)
{
    QStringList lines = sourceFileText(relative).split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty piece, which goes. An empty text ends up as an
    // empty list, which callers can test for.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
