/*
 * Holds a sectioned text store in memory, loads it from text, streams or files in plain or packed
 * form, and saves it back. Loading ends in AppendFrom, which feeds lines into heap-allocated
 * section objects, and saving starts from textLines, which flattens them again. Edits to a
 * section's lines report through a callback to the store, which sets the changed flag, renews the
 * signature when signing is on and then calls the outside handler. The signing bit in the mode is
 * shared state that several methods switch off for a while, so that bulk or nested writes are not
 * stamped. Names of sections and values are matched ignoring letter case, and lookups by name take
 * the first match.
 */
#include "KorvalisDataFile.h"

#include "CommaText.h"
#include "Cp1250.h"
#include "Errors.h"
#include "Functions.h"
#include "Numbers.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QSysInfo>

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace Korvalis {

namespace {

// Name of the signature line in a section. The signature of a single value appends a dot and the
// value's name, so value "x" is signed by the line "|E|.x=...".
const QString kSign = QStringLiteral("|E|");

// Strict "less" ordering, as the standard sort and search algorithms need. Names that differ only
// in case count as equal, so upper_bound puts a new one behind those already there.
bool lessIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// A section line: trimmed, it begins with "[" and its first "]" is its last
// character.
bool isSectionLine(const QString &line, QString &name)
{
    const QString t = line.trimmed();
    // A lone "[" fails because indexOf gives -1 while the last index is 0. "[a]b]" fails as its
    // first "]" is not at the end, and "[]" passes with an empty name.
    if (!t.startsWith(u'[') || t.indexOf(u']') != t.size() - 1)
        return false;
    name = t.mid(1, t.size() - 2);
    return true;
}

// Drops every leading "[" and every trailing "]", so "[[a]]" and "a" name the same section. Text
// made of brackets alone gives an empty name.
QString stripBrackets(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == u'[')
        ++from;
    while (to > from && s[to - 1] == u']')
        --to;
    return s.mid(from, to - from);
}

// The date and time as a DOS file time stamp; 0 outside 1980..2107.
int dosDateTime(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    if (d.year() < 1980 || d.year() > 2107)
        return 0;
    // Bits from the top: year since 1980 (7), month (4), day (5), hour (5), minute (6), half
    // seconds (5). For 15.3.2024 10:30:20 the fields are 44, 3, 15, 10, 30 and 10, which gives
    // 1483690954. From 2044 on the top bit is set and the returned int is negative.
    const quint32 v = (quint32(d.year() - 1980) << 25) | (quint32(d.month()) << 21)
                      | (quint32(d.day()) << 16) | (quint32(tm.hour()) << 11)
                      | (quint32(tm.minute()) << 5) | quint32(tm.second() / 2);
    return int(v);
}

// Inverse of dosDateTime. The cast to unsigned comes first so that a negative stamp shifts without
// its sign. Seconds come back even, and stamp 0 has month 0 and day 0, which makes the result
// invalid.
QDateTime fromDosDateTime(int stamp)
{
    const quint32 v = quint32(stamp);
    const QDate d(int(v >> 25) + 1980, int((v >> 21) & 0x0F), int((v >> 16) & 0x1F));
    const QTime t(int((v >> 11) & 0x1F), int((v >> 5) & 0x3F), int(v & 0x1F) * 2);
    return QDateTime(d, t);
}

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

} // namespace

// ---------------------------------------------------------------- tLines

void tLines::changed()
{
    // While the counter is above zero, changes stay unreported. stamp relies on this when it edits
    // the very section whose change is being handled.
    if (m_suspended == 0 && m_onChange)
        m_onChange(this);
}

void tLines::append(const QString &line)
{
    if (m_sorted) {
        // upper_bound keeps lines that compare equal in the order they were added. It needs the
        // list to be sorted already by the same comparison.
        const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), line, lessIgnoringCase);
        m_lines.insert(it, line);
    } else {
        m_lines.append(line);
    }
    changed();
}

void tLines::removeAt(int i)
{
    m_lines.removeAt(i);
    changed();
}

void tLines::clear()
{
    // Clearing an empty list is no change, so it neither marks the store as changed nor renews a
    // signature.
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    changed();
}

// Replaces the whole content with a single report, where appending line by line would report, and
// possibly sign, once per line.
void tLines::assign(const QStringList &lines)
{
    m_lines = lines;
    if (m_sorted)
        std::stable_sort(m_lines.begin(), m_lines.end(), lessIgnoringCase);
    changed();
}

void tLines::sort()
{
    std::stable_sort(m_lines.begin(), m_lines.end(), lessIgnoringCase);
    // Sorting is lasting: from here on append inserts in order, even if the list was created
    // unsorted.
    m_sorted = true;
    changed();
}

// Compares the whole line, letter case included, unlike indexOfName.
int tLines::indexOf(const QString &line) const
{
    return int(m_lines.indexOf(line));
}

// Returns an empty name for a line without "=", such as a comment. The first "=" divides the line,
// so "a=b=c" has the name "a" and the value "b=c".
QString tLines::nameAt(int i) const
{
    const QString &line = m_lines.at(i);
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

QString tLines::valueAt(int i) const
{
    const QString &line = m_lines.at(i);
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int tLines::indexOfName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" has no name and is skipped, so searching for an empty name finds just
        // a line that begins with "=".
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tLines::value(const QString &name) const
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : valueAt(i);
}

void tLines::setValue(const QString &name, const QString &value)
{
    const int i = indexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i < 0) {
        append(line);
    } else if (m_sorted) {
        // The value is part of the sort key, so a changed line may belong elsewhere. It is taken
        // out directly from m_lines, without a report, and append then reports the replacement
        // once.
        m_lines.removeAt(i);
        append(line);
    } else {
        m_lines[i] = line;
        changed();
    }
}

QString tLines::text() const
{
    QString t;
    for (const QString &line : m_lines)
        t += line + QStringLiteral("\r\n");
    return t;
}

// ---------------------------------------------------------------- creation

tDataFile::tDataFile(int idMode)
    : m_options(std::make_unique<tLines>()), m_mode(idMode)
{
    // Changes to the options set the changed flag but do not reach the outside handler. The lambda
    // keeps the address of this store, which works because the store cannot be copied.
    m_options->m_onChange = [this](tLines *) { m_change = true; };
}

tDataFile::~tDataFile()
{
    for (Entry &e : m_sections)
        FreeData(e.lines.get());
}

std::unique_ptr<tDataFile> tDataFile::CreateFrom(const QStringList &Ini, int idMode)
{
    auto d = std::make_unique<tDataFile>(idMode);
    d->AppendFrom(Ini);
    // Filling the store counts as changing it, so the flag is cleared once the initial content is
    // in.
    d->m_change = false;
    return d;
}

std::unique_ptr<tDataFile> tDataFile::CreateFromText(const QString &iText, int idMode)
{
    return CreateFrom(SplitTextLines(iText), idMode);
}

std::unique_ptr<tDataFile> tDataFile::CreateFromCommaText(const QString &iCommaText, int idMode)
{
    return CreateFrom(ParseCommaText(iCommaText), idMode);
}

std::unique_ptr<tDataFile> tDataFile::CreateFromStream(QIODevice &S, int idMode)
{
    // A random-access device is read from its beginning wherever it stands; a sequential one
    // cannot seek and is read from its current position.
    if (S.isSequential() == false)
        S.seek(0);
    const QByteArray bytes = S.readAll();
    auto d = std::make_unique<tDataFile>(idMode);
    d->readStreamBytes(bytes);
    return d;
}

std::unique_ptr<tDataFile> tDataFile::CreateFromFile(const QString &FileName, int idMode)
{
    QByteArray bytes;
    QFile file(FileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Soubor %1 nelze otevřít.").arg(FileName));
        bytes = file.readAll();
    }
    // A script saved by an editor that puts a byte-order mark first is still
    // a script: the "[" is looked for after the mark.
    const int bom = ByteOrderMarkLength(bytes);
    // The packed mark has to be the very first bytes; a byte-order mark is accepted only before
    // text.
    const bool packed = bytes.startsWith(PackID());
    if (!bytes.isEmpty() && !packed) {
        // Decodes just the byte-order mark and four bytes more, enough to see the first character.
        // The full text is decoded later in readStreamBytes.
        const QString start = DecodeText(bytes.left(bom + 4));
        if (!start.startsWith(u'['))
            throw Exception(QStringLiteral("Neznámý formát souboru %1.").arg(FileName));
    }
    auto d = std::make_unique<tDataFile>(idMode);
    // Set even when the file does not exist, so that a later Save knows where to create it.
    d->m_fileName = FileName;
    d->readStreamBytes(bytes);
    return d;
}

void tDataFile::readStreamBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // The mark is cut off before the payload is handed on, so readPacked finds the length at
    // offset 0.
    if (bytes.startsWith(PackID())) {
        readPacked(bytes.mid(PackID().size()));
        return;
    }
    AppendFrom(SplitTextLines(DecodeText(bytes)));
    m_change = false;
}

void tDataFile::AppendFrom(const QStringList &Ini)
{
    // Signing is off while lines are read in; otherwise each appended line would put a new
    // signature over the one being loaded.
    const bool wasSigning = AutoSign();
    AutoSignOff();

    QStringList lines = Ini;
    // The placeholder becomes the signature name only in a store that signs; in others the text
    // stays as it was read.
    if (wasSigning) {
        for (QString &line : lines)
            line.replace(QStringLiteral("_Auto_Time_Stamp_"), kSign);
    }

    // Stays valid while further sections are inserted: the vector may move its entries, but the
    // line objects they own remain at their place on the heap.
    tLines *current = nullptr;
    for (const QString &line : std::as_const(lines)) {
        QString name;
        if (isSectionLine(line, name)) {
            // The options header is recognised by containing the identifier, letter case included.
            // Its lines go to the separate options object and not into the list of sections.
            if (name.contains(OptionsID())) {
                current = m_options.get();
            } else {
                // Each header opens a new section even when the name is already present. Lookups
                // by name then find the first of the duplicates.
                const int i = insertSection(name, CreateSection());
                current = m_sections[i].lines.get();
            }
            continue;
        }
        // Lines ahead of the first header belong to no section and are dropped.
        if (!current)
            continue;
        if (line.trimmed().isEmpty() && !(m_mode & dmBlankLines))
            continue;
        current->append(line);
    }

    if (wasSigning)
        AutoSignOn();
}

// ---------------------------------------------------------------- sections

std::unique_ptr<tLines> tDataFile::CreateSection()
{
    // Whether a section is sorted is fixed here from the store's mode at this moment. The callback
    // refers to this store, so the section must not outlive it.
    auto lines = std::make_unique<tLines>(m_mode & dmSorted);
    lines->m_onChange = [this](tLines *l) { sectionChanged(l); };
    return lines;
}

int tDataFile::insertSection(const QString &name, std::unique_ptr<tLines> lines)
{
    auto pos = m_sections.end();
    if (m_mode & dmSorted) {
        // Keeps the list ordered by name, with a duplicate name going behind the existing ones.
        // Without dmSorted the section goes to the end.
        pos = std::upper_bound(m_sections.begin(), m_sections.end(), name,
                               [](const QString &n, const Entry &e) { return lessIgnoringCase(n, e.name); });
    }
    const auto it = m_sections.insert(pos, Entry{name, std::move(lines)});
    sectionsChanged();
    return int(it - m_sections.begin());
}

// Scans from the front, which works for sorted and unsorted lists alike and returns the first of
// several equal names, or -1.
int tDataFile::findIndex(const QString &name) const
{
    for (int i = 0; i < SectionCount(); ++i) {
        if (m_sections[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tDataFile::SectionName(int i) const
{
    return i >= 0 && i < SectionCount() ? m_sections[i].name : QString();
}

// Looking up a missing section changes the store: the new empty section sets the changed flag and
// may sign the options. The pointer stays usable until the section is deleted.
tLines *tDataFile::FindSection(const QString &S)
{
    const QString name = stripBrackets(S);
    int i = findIndex(name);
    if (i < 0)
        i = insertSection(name, CreateSection());
    return m_sections[i].lines.get();
}

// Unlike FindSection, this creates nothing; an index out of range gives nullptr.
tLines *tDataFile::GetSection(int i) const
{
    return i >= 0 && i < SectionCount() ? m_sections[i].lines.get() : nullptr;
}

void tDataFile::DeleteSection(const QString &SSection)
{
    const QString name = stripBrackets(SSection);
    bool removed = false;
    // Removes every section of that name. Going backwards keeps the indexes still to be visited
    // right after an erase, and the change is reported once at the end.
    for (int i = SectionCount() - 1; i >= 0; --i) {
        if (m_sections[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            FreeData(m_sections[i].lines.get());
            m_sections.erase(m_sections.begin() + i);
            removed = true;
        }
    }
    if (removed)
        sectionsChanged();
}

void tDataFile::RenameSection(const QString &SSection, const QString &NSection)
{
    // Compares the names as given, so a rename that alters just the letter case still goes
    // through.
    if (SSection == NSection)
        return;
    const int i = findIndex(stripBrackets(SSection));
    if (i < 0)
        return;
    const QString newName = stripBrackets(NSection);
    if (m_mode & dmSorted) {
        // The lines are moved out before the entry is erased and then inserted at the place of the
        // new name. The section object survives, so FreeData is not called and pointers to it stay
        // valid.
        std::unique_ptr<tLines> lines = std::move(m_sections[i].lines);
        m_sections.erase(m_sections.begin() + i);
        insertSection(newName, std::move(lines));
    } else {
        m_sections[i].name = newName;
        sectionsChanged();
    }
}

void tDataFile::CopySection(const QString &SSection, const QString &NSection)
{
    if (SSection == NSection)
        return;
    // Both names go through FindSection, so a missing source is created empty and the target ends
    // up empty too. The second call may insert an entry without harming the first pointer, since
    // the line objects do not move.
    tLines *target = FindSection(NSection);
    const tLines *source = FindSection(SSection);
    // Names that differ in case or brackets can lead to the same section, and then there is
    // nothing to copy. Otherwise the target's old lines are replaced, signature lines included.
    if (target != source)
        target->assign(source->lines());
}

void tDataFile::DeleteAll()
{
    if (m_sections.empty())
        return;
    for (Entry &e : m_sections)
        FreeData(e.lines.get());
    m_sections.clear();
    sectionsChanged();
}

void tDataFile::DeleteBlank()
{
    bool removed = false;
    for (int i = SectionCount() - 1; i >= 0; --i) {
        if (m_sections[i].lines->count() == 0) {
            FreeData(m_sections[i].lines.get());
            m_sections.erase(m_sections.begin() + i);
            removed = true;
        }
    }
    if (removed)
        sectionsChanged();
}

void tDataFile::SortAll()
{
    std::stable_sort(m_sections.begin(), m_sections.end(),
                     [](const Entry &a, const Entry &b) { return lessIgnoringCase(a.name, b.name); });
    for (Entry &e : m_sections)
        e.lines->sort();
    sectionsChanged();
}

tLines *tDataFile::FindSectionOfLine(const QString &text, int Start) const
{
    // A negative Start counts as 0, and one past the end finds nothing.
    for (int i = std::max(Start, 0); i < SectionCount(); ++i) {
        if (m_sections[i].lines->indexOf(text) >= 0)
            return m_sections[i].lines.get();
    }
    return nullptr;
}

tLines *tDataFile::FindSectionOfName(const QString &text, int Start) const
{
    for (int i = std::max(Start, 0); i < SectionCount(); ++i) {
        if (m_sections[i].lines->indexOfName(text) >= 0)
            return m_sections[i].lines.get();
    }
    return nullptr;
}

tLines *tDataFile::FindSectionOfValue(const QString &text, int Start) const
{
    // The closing line break ties the match to the end of a line: "5" finds "n=5" but not "n=52",
    // and the "=" rules out "n=15". Any "=" in the line will do, so "n=x=5" matches as well.
    const QString needle = u'=' + text + QStringLiteral("\r\n");
    for (int i = std::max(Start, 0); i < SectionCount(); ++i) {
        if (m_sections[i].lines->text().contains(needle, Qt::CaseInsensitive))
            return m_sections[i].lines.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- changes

QString tDataFile::SignatureText()
{
    // Tabs divide the parts, and GetSignRec splits at them again. The two names are filled in by
    // one call, so a "%1" inside a name is not taken for a placeholder.
    return QStringLiteral("%1\t%2\t%3")
        .arg(dosDateTime(QDateTime::currentDateTime()))
        .arg(userName(), QSysInfo::machineHostName());
}

// Writes the section's own signature. Reports are suspended meanwhile, because a report would lead
// through sectionChanged back into this method without end.
void tDataFile::stamp(tLines *section)
{
    ++section->m_suspended;
    if (section->sorted()) {
        for (int i = section->count() - 1; i >= 0; --i) {
            // A fresh signature may sort differently, so the old ones are taken out and the new
            // one is inserted in order.
            if (section->nameAt(i) == kSign)
                section->m_lines.removeAt(i);
        }
        section->append(kSign + u'=' + SignatureText());
    } else {
        section->setValue(kSign, SignatureText());
    }
    --section->m_suspended;
}

// Called after the list of sections has changed. That list has no lines of its own to sign, so the
// signature goes into the options.
void tDataFile::sectionsChanged()
{
    m_change = true;
    if (m_mode & dmAutoSign)
        stamp(m_options.get());
    if (m_myOnChange)
        m_myOnChange(nullptr);
}

void tDataFile::sectionChanged(tLines *section)
{
    m_change = true;
    // The signature is renewed before the handler runs, so the handler sees the section in its
    // final state.
    if (m_mode & dmAutoSign)
        stamp(section);
    if (m_myOnChange)
        m_myOnChange(section);
}

// ---------------------------------------------------------------- values

QString tDataFile::ReadString(const QString &SSection, const QString &Line, const QString &V) const
{
    // Uses findIndex and not FindSection, so reading does not create sections. The default stands
    // in for a missing section or line; a line that is there with nothing after "=" gives empty
    // text.
    const int s = findIndex(stripBrackets(SSection));
    if (s < 0)
        return V;
    const tLines &lines = *m_sections[s].lines;
    const int i = lines.indexOfName(Line);
    return i < 0 ? V : lines.valueAt(i);
}

int tDataFile::ReadInteger(const QString &SSection, const QString &Line, int V) const
{
    const int s = findIndex(stripBrackets(SSection));
    if (s < 0 || m_sections[s].lines->indexOfName(Line) < 0)
        return V;
    // The default covers just a missing section or line; text that is present goes to StrToInt
    // whatever it holds. ReadInt64 differs, as it falls back to the default for malformed text
    // too.
    return StrToInt(ReadString(SSection, Line, QString()));
}

qint64 tDataFile::ReadInt64(const QString &SSection, const QString &Line, qint64 V) const
{
    bool ok = false;
    const qint64 v = ReadString(SSection, Line, QString()).trimmed().toLongLong(&ok);
    return ok ? v : V;
}

bool tDataFile::ReadBool(const QString &SSection, const QString &Line, bool V) const
{
    // Any number other than 0 reads as true, whereas ROBool accepts 1 alone.
    return ReadInteger(SSection, Line, V ? 1 : 0) != 0;
}

double tDataFile::ReadFloat(const QString &SSection, const QString &Line, double V) const
{
    const QString text = ReadString(SSection, Line, QString());
    if (text.isEmpty())
        return V;
    double v = 0;
    if (TryStrToFloat(text, v))
        return v;
    // Stores written before floats were written plainly hold "%n" text with
    // grouped thousands ("1 234,50"); such a value is still a number.
    QString ungrouped = text.trimmed();
    // Takes out no-break and plain spaces, so "1 234,50" becomes "1234,50" and is tried once more
    // before the error is raised.
    ungrouped.remove(QChar(0x00A0));
    ungrouped.remove(u' ');
    if (TryStrToFloat(ungrouped, v))
        return v;
    throw EConvertError(QStringLiteral("Chyba při převodu čísla! (%1.%2)").arg(SSection, Line));
}

QString tDataFile::ReadCommaString(const QString &SSection, const QString &Line, const QString &V) const
{
    const QString v = ReadString(SSection, Line, V);
    // Text that is empty or already starts with a quote is returned as it is. The default passes
    // through the same steps and is quoted as well.
    if (v.isEmpty() || v.startsWith(u'"'))
        return v;
    return u'"' + v + u'"';
}

QString tDataFile::ReadEscString(const QString &SSection, const QString &Line, const QString &V) const
{
    return UnescapeText(ReadString(SSection, Line, V));
}

// Replaces a value by removing its line and appending a new one, so in an unsorted section it
// moves to the end: after "a=1", "b=2", writing 3 to "a" leaves "b=2", "a=3". An empty V just
// removes the line, though a missing section is still created.
void tDataFile::WriteString(const QString &SSection, const QString &Line, const QString &V)
{
    if (ReadOnly)
        return;
    tLines *section = FindSection(SSection);
    if (section->sorted()) {
        const int i = section->indexOfName(Line);
        if (i >= 0)
            section->removeAt(i);
        if (!V.isEmpty())
            section->append(Line + u'=' + V);
    } else {
        const int i = section->indexOfName(Line);
        if (i >= 0)
            section->removeAt(i);
        if (!V.isEmpty())
            section->append(Line + u'=' + V);
        // An earlier line of the same name would still win on reading.
        if (section->value(Line) != V) {
            // With "a=1", "a=2" and a new value 3, the first pass leaves "a=2", "a=3", and reading
            // would give 2. All lines of the name are therefore removed, and the new one is
            // appended again.
            for (int k = section->count() - 1; k >= 0; --k) {
                if (section->nameAt(k).compare(Line, Qt::CaseInsensitive) == 0)
                    section->removeAt(k);
            }
            if (!V.isEmpty())
                section->append(Line + u'=' + V);
        }
    }
    if ((m_mode & dmAutoSign) && (m_mode & dmSignValues)) {
        // Signing is off during the nested call; otherwise writing the signature would itself ask
        // for a signature, and so on. A value removed by an empty V gets its signature too, which
        // records who removed it.
        AutoSignOff();
        WriteString(SSection, kSign + u'.' + Line, SignatureText());
        AutoSignOn();
    }
}

void tDataFile::WriteInteger(const QString &SSection, const QString &Line, qint64 V)
{
    WriteString(SSection, Line, QString::number(V));
}

void tDataFile::WriteBool(const QString &SSection, const QString &Line, bool V)
{
    WriteString(SSection, Line, V ? QStringLiteral("1") : QStringLiteral("0"));
}

void tDataFile::WriteFloat(const QString &SSection, const QString &Line, double V)
{
    // The plain float text of the data files, which ReadFloat reads back in
    // full; grouped two-decimal text would not survive the round trip.
    WriteString(SSection, Line, FloatToStr(V));
}

void tDataFile::WriteEscString(const QString &SSection, const QString &Line, const QString &V)
{
    WriteString(SSection, Line, EscapeText(V));
}

int tDataFile::IncValue(const QString &SSection, const QString &Line, int Value)
{
    // A missing value counts as 0, so the first call stores Value itself.
    const int v = ReadInteger(SSection, Line, 0) + Value;
    WriteInteger(SSection, Line, v);
    return v;
}

void tDataFile::DeleteValue(const QString &SSection, const QString &Line)
{
    // FindSection creates the section when it is missing. If several lines share the name, the
    // first one goes.
    tLines *section = FindSection(SSection);
    const int i = section->indexOfName(Line);
    if (i >= 0)
        section->removeAt(i);
}

// Empty lines count as comments, so clearing comments also drops those kept by dmBlankLines. The
// ";" must be the first character; an indented one does not count.
bool tDataFile::isComment(const QString &iLine) const
{
    return iLine.isEmpty() || iLine.startsWith(u';');
}

void tDataFile::ClearComentsInSection(const QString &iSection)
{
    const QString name = stripBrackets(iSection);
    for (Entry &e : m_sections) {
        if (e.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Runs backwards so that a removal does not shift the lines still to be checked.
        for (int i = e.lines->count() - 1; i >= 0; --i) {
            if (isComment(e.lines->at(i)))
                e.lines->removeAt(i);
        }
        // Stops after the first section of that name; further ones with the same name keep their
        // comments.
        return;
    }
}

void tDataFile::ClearAllComent()
{
    for (Entry &e : m_sections) {
        for (int i = e.lines->count() - 1; i >= 0; --i) {
            if (isComment(e.lines->at(i)))
                e.lines->removeAt(i);
        }
    }
}

// ---------------------------------------------------------------- options

void tDataFile::wOption(const QString &iName, const QString &V)
{
    // An empty V removes the option. Options addressed by number use the number's digits as their
    // name, so option 3 is the line "3=...".
    m_options->setValue(iName, V);
    if ((m_mode & dmAutoSign) && (m_mode & dmSignValues))
        m_options->setValue(kSign + u'.' + iName, SignatureText());
}

QString tDataFile::rOption(const QString &iName) const
{
    return m_options->value(iName);
}

qint64 tDataFile::ROInteger(int i) const
{
    // -1 stands for an option that is absent or no number, so a stored -1 cannot be told from a
    // missing one.
    return StrToIntDef(ROString(i), -1);
}

bool tDataFile::ROBool(int i) const
{
    return StrToIntDef(ROString(i), 0) == 1;
}

// ---------------------------------------------------------------- saving

QStringList tDataFile::textLines()
{
    QStringList w;
    // Options come first and pass through none of the filters.
    if (m_options->count() > 0) {
        w << u'[' + OptionsID() + u']';
        w << m_options->lines();
    }
    for (const Entry &e : m_sections) {
        // Sections without a name or without lines are left out, so an empty section does not
        // survive saving and loading.
        if (e.name.isEmpty() || e.lines->count() == 0)
            continue;
        if (m_saveFilter && !m_saveFilter(e.name))
            continue;
        w << u'[' + e.name + u']';
        for (const QString &line : e.lines->lines()) {
            // The filter sees the stored line, before m_changeLine rewrites it for output. The
            // rewriting affects the output alone, not the lines in memory. If every line is
            // filtered out, the header is still written.
            if (m_saveLineFilter && !m_saveLineFilter(line))
                continue;
            w << (m_changeLine ? m_changeLine(line) : line);
        }
    }
    return w;
}

void tDataFile::SaveTo(QStringList &W)
{
    W = textLines();
    // Handing out the lines counts as saving; SaveToText and SaveToStream leave the flag alone.
    m_change = false;
}

QString tDataFile::SaveToText()
{
    QString text;
    for (const QString &line : textLines())
        text += line + QStringLiteral("\r\n");
    return text;
}

void tDataFile::SaveToStream(QIODevice &S)
{
    // Writes the text form whatever the mode says about packing.
    S.write(EncodeText(SaveToText()));
}

void tDataFile::SaveToFile(const QString &FileName)
{
    // Has to run before the file is written, while it still holds the previous content. Saving
    // under another name makes no such copy.
    if ((m_mode & dmBackup) && (FileName.isEmpty() || FileName == m_fileName))
        MakeBackup(m_fileName);
    const QString target = FileName.isEmpty() ? m_fileName : FileName;
    // The store takes over the new name, so later calls of Save go to this file. This happens
    // before writing and stays so even when the write fails.
    m_fileName = target;

    if (QFileInfo::exists(target))
        BackupToHistory(target, false, QString());

    // The content is built in full before the target is opened, so an error while packing leaves
    // the existing file as it was.
    const QByteArray bytes = (m_mode & dmText) ? EncodeText(SaveToText()) : packedBytes();

    if (!(m_mode & dmText) && (m_mode & dmTempFile)) {
        // The packed form is written to "<file>.tmp" first and then takes the
        // file's place in one step.
        const QString temp = target + QStringLiteral(".tmp");
        QFile file(temp);
        // A short write or failed flush counts as failure, for instance on a full disk. The
        // partial temporary file is then removed and the target stays untouched.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            file.remove();
            throw Exception(QStringLiteral("Soubor %1 nelze uložit.").arg(target));
        }
        file.close();
        // std::rename is used because QFile::rename refuses to replace an existing file, whereas
        // POSIX rename swaps it in one step.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(temp);
            throw Exception(QStringLiteral("Soubor %1 nelze uložit.").arg(target));
        }
    } else {
        // QSaveFile also writes to a temporary file and replaces the target in commit; if an
        // earlier step fails, the old content remains.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw Exception(QStringLiteral("Soubor %1 nelze uložit.").arg(target));
    }
    // Reached after a successful write only; every failure above throws and leaves the store
    // marked as changed.
    m_change = false;
}

void tDataFile::SaveToFileEx(const QString &FileName, int aMode)
{
    const int saved = m_mode;
    // The given mode replaces all bits for this one save, not just those about the file format. It
    // is put back on both paths, so an exception cannot leave the store in the wrong mode.
    m_mode = aMode;
    try {
        SaveToFile(FileName);
    } catch (...) {
        m_mode = saved;
        throw;
    }
    m_mode = saved;
}

void tDataFile::Save()
{
    if (m_change)
        SaveToFile(m_fileName);
}

void tDataFile::MakeBackup(const QString &iFileName) const
{
    const QString fileName = iFileName.isEmpty() ? m_fileName : iFileName;
    if (fileName.isEmpty())
        return;
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // The dot is searched in the file name alone, so a dot in a directory name is not taken for an
    // extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    // An extension starting with "~" marks a file that is a backup already, and no backup of a
    // backup is made.
    if (ext.startsWith(u'~') || !info.isFile())
        return;
    // Without an extension the copy gets the extension "~" alone, so that it
    // never is the file itself.
    const QString backup = dot < 0 ? fileName + QStringLiteral(".~")
                                   : fileName.left(fileName.size() - ext.size()) + u'~' + ext;
    QFile source(fileName);
    // A copy that cannot be made is passed over silently, and saving goes on without it.
    if (!source.open(QIODevice::ReadOnly))
        return;
    QSaveFile copy(backup);
    if (copy.open(QIODevice::WriteOnly)) {
        copy.write(source.readAll());
        copy.commit();
    }
}

// The packed form: "DATA", the length of the text's UTF-8 bytes as four
// bytes (least significant first), then those bytes as zlib data. A payload
// that does not unpack (written by another program) reads as an empty store.
QByteArray tDataFile::packedBytes()
{
    const QByteArray text = SaveToText().toUtf8();
    // compressBound gives the largest size the packed data can have. compress2 then sets
    // packedSize to the real size, and the buffer is cut to it below.
    uLongf packedSize = compressBound(uLong(text.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Exception(QStringLiteral("Data nelze zkomprimovat."));
    packed.resize(qsizetype(packedSize));
    const quint32 n = quint32(text.size());
    QByteArray bytes = PackID();
    // Fixed byte order, independent of the machine: a length of 300 (0x012C) is stored as 2C 01 00
    // 00.
    for (int k = 0; k < 4; ++k)
        bytes.append(char((n >> (8 * k)) & 0xFF));
    return bytes + packed;
}

void tDataFile::readPacked(const QByteArray &payload)
{
    if (payload.size() < 4)
        return;
    quint32 n = 0;
    for (int k = 0; k < 4; ++k)
        n |= quint32(quint8(payload[k])) << (8 * k);
    // zlib packs at best about 1000 to 1; a larger claim is no payload of ours.
    if (qint64(n) > qint64(payload.size()) * 1032 + 64)
        return;
    QByteArray text(qsizetype(n), Qt::Uninitialized);
    uLongf size = n;
    // size goes in as the room in the buffer and comes out as the bytes written. If it differs
    // from n, the tail of the uninitialised buffer was not filled, so the data is refused.
    if (uncompress(reinterpret_cast<Bytef *>(text.data()), &size,
                   reinterpret_cast<const Bytef *>(payload.constData() + 4), uLong(payload.size() - 4)) != Z_OK
        || size != n)
        return;
    AppendFrom(SplitTextLines(QString::fromUtf8(text)));
    m_change = false;
}

// ---------------------------------------------------------------- signatures

QString tDataFile::GetSign(const QString &Section, const QString &Ident) const
{
    // An empty Ident asks for the signature of the whole section, another one for that of the
    // named value.
    return ReadString(Section, Ident.isEmpty() ? kSign : kSign + u'.' + Ident, QString());
}

tSignRec tDataFile::GetSignRec(const QString &Section, const QString &Ident, bool ExpandTimeStamp) const
{
    tSignRec rec;
    const QString sign = GetSign(Section, Ident);
    if (sign.isEmpty())
        return rec;
    const QStringList parts = sign.split(u'\t');
    // value() gives empty text for a part that is absent, so a signature with fewer tabs fills
    // just the first fields.
    rec.TimeStamp = StrToIntDef(parts.value(0), 0);
    rec.Editor = parts.value(1);
    rec.EditPC = parts.value(2);
    if (ExpandTimeStamp) {
        const QDateTime t = fromDosDateTime(rec.TimeStamp);
        // Stamp 1483690954 gives "15.3.2024, 10:30". A stamp without a valid date, such as 0,
        // leaves Edited empty.
        if (t.isValid())
            rec.Edited = t.toString(QStringLiteral("d.M.yyyy, h:mm"));
    }
    return rec;
}

// ---------------------------------------------------------------- copies

void tDataFile::Assign(const tDataFile &Source)
{
    // Without this check the sections would be cleared before they are copied.
    if (&Source == this)
        return;
    const bool wasSigning = AutoSign();
    AutoSignOff();
    for (Entry &e : m_sections)
        FreeData(e.lines.get());
    m_sections.clear();
    for (const Entry &e : Source.m_sections) {
        std::unique_ptr<tLines> lines = CreateSection();
        // Fills the new section directly, without a report, so the signatures of Source arrive
        // unchanged. One sectionsChanged at the end covers the whole copy, with signing still off.
        lines->m_lines = e.lines->lines();
        m_sections.push_back(Entry{e.name, std::move(lines)});
    }
    sectionsChanged();
    if (wasSigning)
        AutoSignOn();
}

// Merges D2 into this store: sections and values that D2 does not mention stay. D2 must be another
// store, since WriteString alters sections while those of D2 are being walked.
void tDataFile::CopyFrom(const tDataFile &D2)
{
    for (const Entry &e : D2.m_sections) {
        for (const QString &line : e.lines->lines()) {
            // The prefix test drops section signatures and those of single values alike; with
            // signing on, WriteString creates new ones here.
            if (line.startsWith(kSign))
                continue;
            const qsizetype eq = line.indexOf(u'=');
            const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
            const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
            WriteString(e.name, name, value);
        }
    }
}

} // namespace Korvalis
