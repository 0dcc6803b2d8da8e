/*
 * Finds a file's history copies by reading the folder afresh on each call, and turns their time
 * and size into display text.
 */
#include "HistoryCopies.h"

#include "Format.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QList<tHistoryCopy> ListHistoryCopies(const QString &FileName)
{
    const QFileInfo file(FileName);
    const QDir historyDir(file.absolutePath() + QLatin1String("/__historie"));
    const QString prefix = file.fileName() + QLatin1String(".~");
    QList<tHistoryCopy> copies;
    // Every entry is read and compared as text: a name filter would read
    // wildcard characters of the file's own name.
    const QFileInfoList entries = historyDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // The size test drops a bare "<name>.~", whose one tilde would count as both start and
        // end; the ending test drops the ".info" files.
        if (name.size() <= prefix.size() || !name.startsWith(prefix) || !name.endsWith(u'~'))
            continue;
        tHistoryCopy c;
        c.Revision = name.mid(file.fileName().size() + 1);
        bool ok = false;
        // For "a.txt.~12~" Revision is "~12~", and cutting both tildes leaves 12.
        c.Number = c.Revision.mid(1, c.Revision.size() - 2).toInt(&ok);
        if (!ok)
            c.Number = 0;
        c.Path = entry.absoluteFilePath();
        c.Modified = entry.lastModified();
        c.Size = entry.size();
        copies.append(c);
    }
    // Copies with equal numbers, such as the unparsable ones at 0, keep the listing's name order.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const tHistoryCopy &a, const tHistoryCopy &b) { return a.Number > b.Number; });
    return copies;
}

QString HistoryCopyDate(const tHistoryCopy &copy)
{
    return copy.Modified.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
}

QString HistoryCopySize(const tHistoryCopy &copy)
{
    // Integer division: 2047 bytes count as 1 kB.
    return Format(QStringLiteral("%3.0d kB"), {qint64(copy.Size / 1024)});
}
