#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One kept copy of a file in the history folder beside it.
struct tHistoryCopy {
    QString Revision;   // the copy's extension without its dot: "~N~"
    int Number = 0;     // N, 0 when it is no number
    QString Path;       // full path of the copy
    QDateTime Modified;
    qint64 Size = 0;
};

// The history copies of FileName ("__historie/<name>.~N~" beside it), newest
// (highest N) first. Names are matched literally: a "[" or "?" in the file's
// name means itself.
QList<tHistoryCopy> ListHistoryCopies(const QString &FileName);

// The row texts of a copy: its time in the program's format and its size as
// "%3.0d kB" (whole kilobytes, truncated).
QString HistoryCopyDate(const tHistoryCopy &copy);
QString HistoryCopySize(const tHistoryCopy &copy);
