#pragma once

#include <QStringList>

#include <functional>

// The most-recently-used project files, newest first. Its length limit is
// asked anew on every round of trimming ("Program"/"MaxHistorie", default 15).
class TRecentFiles
{
public:
    explicit TRecentFiles(std::function<int()> maxHistorie);

    const QStringList &Items() const { return m_items; }
    void SetItems(const QStringList &items) { m_items = items; }

    // While the list holds more than the limit less reserve entries, the
    // last one goes.
    void OmezHistorii(int reserve);
    // A name already listed (exact comparison) moves to the top; a new one
    // first makes room for itself, then goes to the top.
    void AddRecentFiles(const QString &fileName);
    void Remove(const QString &fileName);

private:
    std::function<int()> m_max;
    QStringList m_items;
};
