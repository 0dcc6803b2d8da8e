#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// ZIP containers of the office formats, made and read through libzip.
class ZipWriter
{
public:
    // Entries keep their order; a stored entry is not compressed (the
    // "mimetype" entry of an OpenDocument file must be the first and stored).
    void add(const QString &name, const QByteArray &data, bool stored = false);

    // The archive's bytes; empty with a message when libzip failed.
    QByteArray finish(QString *error = nullptr) const;

private:
    struct Entry
    {
        QString name;
        QByteArray data;
        bool stored;
    };
    QList<Entry> m_entries;
};

// The entries of an archive in their order, each at most maxEntryBytes large;
// false with a message for bytes that are not a readable archive.
bool ReadZip(const QByteArray &archive, QList<QPair<QString, QByteArray>> &entries,
             QString *error = nullptr, qint64 maxEntryBytes = 256LL * 1024 * 1024);
