/*
 * Keeps a list of file names with the latest first, trimmed from its end.
 */
#include "RecentFiles.h"

TRecentFiles::TRecentFiles(std::function<int()> maxHistorie)
    : m_max(std::move(maxHistorie))
{
}

void TRecentFiles::OmezHistorii(int reserve)
{
    // With limit 15 and reserve 1, a full list falls to 14. With limit 0 the bound is -1, and only
    // the empty check ends the loop.
    while (!m_items.isEmpty() && m_items.size() > m_max() - reserve)
        m_items.removeLast();
}

void TRecentFiles::AddRecentFiles(const QString &fileName)
{
    const qsizetype i = m_items.indexOf(fileName);
    if (i >= 0)
        m_items.removeAt(i);
    else
        OmezHistorii(1);
    m_items.prepend(fileName);
}

void TRecentFiles::Remove(const QString &fileName)
{
    m_items.removeAll(fileName);
}
