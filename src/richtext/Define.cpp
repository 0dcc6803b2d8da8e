/*
 * Reads and writes definition texts, a name and "Key=Value" lines, and keeps sets of them sorted
 * by name. The typed getters and setters go through one case-blind key search over Lines, so the
 * text lines are the only store and nothing is cached beside them. The list finds an item and the
 * place for a new one with the same binary search, which is what keeps it sorted and free of
 * duplicates.
 */
#include "Define.h"

#include "Errors.h"

QString tDefine::LinesText() const
{
    QString out;
    for (const QString &line : Lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

QString tDefine::AsText() const
{
    return Name + u'\t' + LinesText();
}

// Only one empty line at the end is dropped: "A=1\r\n\r\nB=2" gives "A=1", "" and "B=2", while
// "A=1\n\n" gives "A=1" and "".
void tDefine::SetLinesText(const QString &text)
{
    // Lines end with CR LF, CR or LF. Split by hand: every label of every
    // record of a report has its definition read, and a regular expression
    // cost several times the rest of the reading.
    Lines.clear();
    qsizetype start = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c != u'\r' && c != u'\n')
            continue;
        Lines << text.mid(start, k - start);
        if (c == u'\r' && k + 1 < text.size() && text.at(k + 1) == u'\n')
            ++k;
        start = k + 1;
    }
    Lines << text.mid(start);
    // A line break ends a line; it does not open an empty one.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
}

void tDefine::SetDefine(const QString &iDefine)
{
    Name = GetName(iDefine);
    SetLinesText(GetDefine(iDefine));
}

// The key is the text before the first "=", so a value may hold further "=" signs. Lines without
// one are passed over, and of two lines with the same key the first wins.
int tDefine::indexOfKey(const QString &key) const
{
    for (int i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tDefine::AsString(const QString &key, const QString &aDefault) const
{
    const int i = indexOfKey(key);
    if (i < 0)
        return aDefault;
    const QString value = Lines[i].mid(Lines[i].indexOf(u'=') + 1);
    return value.isEmpty() ? aDefault : value;
}

int tDefine::AsInteger(const QString &key, int aDefault) const
{
    bool ok = false;
    const int value = AsString(key).trimmed().toInt(&ok);
    return ok ? value : aDefault;
}

// A changed key keeps its place among the lines but takes the spelling given here; a new key goes
// to the end.
void tDefine::SetString(const QString &key, const QString &value)
{
    const int i = indexOfKey(key);
    if (value.isEmpty()) {
        if (i >= 0)
            Lines.removeAt(i);
        return;
    }
    const QString line = key + u'=' + value;
    if (i >= 0)
        Lines[i] = line;
    else
        Lines.append(line);
}

// A missing, unreadable or out-of-range kind reads as tsFile.
tTypeSection tDefine::TypeSection() const
{
    const int kind = AsInteger(QStringLiteral("TypeS"), int(tsFile));
    return kind >= tsStatic && kind <= tsText ? tTypeSection(kind) : tsFile;
}

QString tDefine::VarName() const
{
    const int width = Sirka();
    QString shown = Name;
    // The two brackets count towards the width and the dots take two more, hence the 4: with width
    // 8 a ten-letter name keeps four letters, and the caption is 4 + 2 + 2 = 8 characters.
    if (width > 0 && width < Name.size() + 2)
        shown = Name.left(qMax(0, width - 4)) + QStringLiteral("..");
    return QStringLiteral("‹%1›").arg(shown);
}

QString tDefine::GetName(const QString &iDefine)
{
    const int tab = iDefine.indexOf(u'\t');
    return tab < 0 ? iDefine : iDefine.left(tab);
}

QString tDefine::GetDefine(const QString &iDefine)
{
    const int tab = iDefine.indexOf(u'\t');
    return tab < 0 ? QString() : iDefine.mid(tab + 1);
}

// A text that already holds a TAB brings its own name and is returned as it is, with iName
// ignored.
QString tDefine::GetDefine(const QString &iName, const QString &iDefine)
{
    return iDefine.contains(u'\t') ? iDefine : iName + u'\t' + iDefine;
}

// ---------------------------------------------------------------- tDefineList

int tDefineList::findSlot(const QString &name, bool &found) const
{
    // The slot lies in the half-open range lo to hi. When nothing matches, lo ends at the first
    // item with a greater name, which is where Add inserts. This holds only while the items stay
    // sorted, so an item's Name must not change while it is in the list.
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int cmp = m_items[size_t(mid)]->Name.compare(name, Qt::CaseInsensitive);
        if (cmp == 0) {
            found = true;
            return mid;
        }
        if (cmp < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    found = false;
    return lo;
}

int tDefineList::IndexOf(const QString &name) const
{
    bool found = false;
    const int i = findSlot(name, found);
    return found ? i : -1;
}

int tDefineList::Add(const QString &aDefine)
{
    auto item = std::make_unique<tDefine>(aDefine);
    bool found = false;
    const int slot = findSlot(item->Name, found);
    if (found)
        throw Exception(QStringLiteral("Seznam nepovoluje duplicitní položky (%1)").arg(item->Name));
    m_items.insert(m_items.begin() + slot, std::move(item));
    return slot;
}

void tDefineList::Delete(int i)
{
    if (i >= 0 && i < Count())
        m_items.erase(m_items.begin() + i);
}

QString tDefineList::DefineByName(const QString &aName) const
{
    const tDefine *d = StringListByName(aName);
    return d ? d->LinesText() : QString();
}

// The list keeps ownership. The pointer outlives later calls of Add, which move only the owning
// pointers, but not the item's removal by Delete or Clear.
tDefine *tDefineList::StringListByName(const QString &aName) const
{
    const int i = IndexOf(aName);
    return i < 0 ? nullptr : m_items[size_t(i)].get();
}
