/*
 * Keeps text as an ordered list of sections, each a name with its lines, and reads and writes
 * typed "Name=Value" lines in them. Loading runs from a device through readLines, which settles
 * the encoding, to appendLine, which opens a section at each bracketed line; saving walks the
 * sections back out. The value accessors reach their lines through FindSection, which creates a
 * missing section and uses an index of case-folded names, rebuilt on the next lookup once it is
 * marked invalid. Between BeginTakeBack and EndTakeBack, lines are copied before they are handed
 * out for change, so they can be put back. DataFileProblem works apart from all this, on a file's
 * content alone.
 */
#include "DataFile.h"

#include "CommaText.h"
#include "Common.h"
#include "Cp1250.h"
#include "Errors.h"
#include "Numbers.h"
#include "Packing.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <atomic>

namespace {

// Every value written here gets a second line, its name with this suffix, holding the number of
// its tDataType; ReadVar picks the reader by it.
const QString kTypeSuffix = QStringLiteral(".type");

// Blanks standing next to a "\" are dropped; other blanks stay.
QString normaliseSectionName(const QString &s)
{
    if (!s.contains(u' '))
        return s;
    QString r;
    r.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        if (s[i] != u' ') {
            r += s[i++];
            continue;
        }
        qsizetype j = i;
        while (j < n && s[j] == u' ')
            ++j;
        // The last character already copied is the one before the run, because a dropped run
        // leaves nothing behind in r.
        const bool afterBackslash = !r.isEmpty() && r.back() == u'\\';
        const bool beforeBackslash = j < n && s[j] == u'\\';
        if (!afterBackslash && !beforeBackslash)
            r += QStringView(s).mid(i, j - i);
        i = j;
    }
    return r;
}

QString sectionNameOfLine(QStringView line)
{
    QStringView t = TrimBlanks(line);
    QString name = TrimBlanks(t.mid(1, t.size() - 2)).toString();
    if (!name.isEmpty() && !name.endsWith(u'\\'))
        name += u'\\';
    return normaliseSectionName(name);
}

// Equal in any letter case. Value names are nearly always ASCII, which is
// compared here directly; every lookup of a value goes through this.
bool sameName(const QChar *a, const QChar *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x < 0x80 && y < 0x80) {
            // Setting bit 0x20 turns "A" (0x41) into "a" (0x61). The range test is needed because
            // "@" (0x40) and "`" (0x60) differ in that same bit without being letters.
            const char16_t lx = x | 0x20;
            if (lx != (y | 0x20) || lx < u'a' || lx > u'z')
                return false;
            continue;
        }
        // From the first differing pair with a non-ASCII character on, the whole rest goes to Qt,
        // so this answer is final and the loop does not go on.
        return QStringView(a + i, n - i).compare(QStringView(b + i, n - i), Qt::CaseInsensitive) == 0;
    }
    return true;
}

// Index of the first line whose text before its first "=" is name, in any
// letter case; an empty name or one holding "=" addresses no line.
qsizetype indexOfName(const QStringList &lines, QStringView name)
{
    const qsizetype n = name.size();
    if (n == 0 || name.contains(u'='))
        return -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        // The length test guards l[n]. As name holds no "=", a match up to n means the "=" at n is
        // the first one in the line, which lets callers take the value from n + 1.
        if (l.size() > n && l[n] == u'=' && sameName(l.constData(), name.data(), n))
            return i;
    }
    return -1;
}

// Only the first "=" separates, so "a=b=c" has the value "b=c". A line without "=" has an empty
// value.
QString valueOfLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// A non-empty text replaces the line of that name or is appended; an empty
// text removes the line.
void setValue(QStringList &lines, const QString &name, const QString &text)
{
    const qsizetype i = indexOfName(lines, name);
    if (!text.isEmpty()) {
        // A replaced line keeps its place in the section but takes the spelling of name passed
        // now. Only the first line of that name is touched.
        const QString line = name + u'=' + text;
        if (i >= 0)
            lines[i] = line;
        else
            lines.append(line);
    } else if (i >= 0) {
        lines.removeAt(i);
    }
}

// CR, LF and CR LF all end a line.
template <class Fn>
void splitLines(const QString &text, Fn &&fn)
{
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        // For "a\r\nb" this hands over "a" at index 1, steps over the LF and sets start to 3.
        // Without that step the LF would count as a second, empty line.
        fn(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text that ends with a line end gives no extra empty line here; empty lines in the middle are
    // handed over as they are.
    if (start < n)
        fn(text.mid(start));
}

// The encodings that can be decoded line by line. UTF-16 has no entry because readLines converts
// it whole: its line ends are two bytes long.
enum class Encoding { Cp1250, Utf8 };

// Needs a complete line. CR and LF bytes are never part of a longer UTF-8 sequence, so cutting at
// them before decoding splits no character.
QString decodeLine(const char *p, qsizetype n, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(p, n);
    // In Windows-1250 one byte is one character, so the string gets its final size at once and is
    // filled in place.
    QString line(n, Qt::Uninitialized);
    QChar *out = line.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        out[i] = b < 0x80 ? QChar(b) : Cp1250ByteToChar(b);
    }
    return line;
}

// Expects the byte-order mark to be gone. The bytes 41 01 give 0x0141 when little-endian and
// 0x4101 otherwise. The division drops an odd last byte, so 5 bytes give 2 units.
QString decodeUtf16(const QByteArray &bytes, bool littleEndian)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char a = p[2 * i], b = p[2 * i + 1];
        out[i] = QChar(char16_t(littleEndian ? (a | (b << 8)) : ((a << 8) | b)));
    }
    return text;
}

// Feeds bytes to a UTF-8 validator: the text is UTF-8 when every byte
// decodes and at least one is not ASCII (pure ASCII reads the same either way).
class Utf8Probe
{
public:
    void feed(const char *p, qsizetype n)
    {
        // A chunk may be shorter than four bytes, so its end is joined to the old tail and the
        // result cut to four, the longest UTF-8 sequence. endsInsideASequence needs these bytes
        // after the last chunk.
        m_tail += QByteArrayView(p + qMax<qsizetype>(0, n - 4), qMin<qsizetype>(n, 4));
        m_tail = m_tail.right(4);
        if (!m_nonAscii)
            for (qsizetype i = 0; i < n; ++i)
                if (static_cast<unsigned char>(p[i]) >= 0x80) {
                    m_nonAscii = true;
                    break;
                }
        // The decoder keeps its state between calls, so a character split between two chunks is no
        // error. Once an error has shown up, further decoding could not change the answer.
        if (!m_decoder.hasError())
            m_decoded = m_decoder.decode(QByteArrayView(p, n));
    }
    // Has a meaning only after the last chunk, since before that the text may well stop inside a
    // sequence.
    bool isUtf8() const { return m_nonAscii && !m_decoder.hasError() && !endsInsideASequence(); }

private:
    // The decoder waits for the rest of a sequence the text ends in.
    bool endsInsideASequence() const
    {
        // Walks back over continuation bytes to the lead byte; back is then the number of bytes
        // present of that sequence. A tail ending in E2 82 stops at back 2 with length 3, so one
        // byte is missing; E2 82 AC stops at back 3 and is complete.
        for (qsizetype back = 1; back <= m_tail.size(); ++back) {
            const auto b = static_cast<unsigned char>(m_tail[m_tail.size() - back]);
            if ((b & 0xC0) == 0x80)
                continue; // a continuation byte
            const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
            return length > back;
        }
        // Reached with no bytes at all or with continuation bytes only; the latter are invalid
        // UTF-8, which the decoder reports itself.
        return false;
    }

    QByteArray m_tail;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // The decoder converts only when its result is taken.
    QString m_decoded;
    bool m_nonAscii = false;
};

// Whether the device's bytes from its current position on are UTF-8 without a
// byte-order mark; the position is restored. A sequential device cannot go
// back, so its whole content is read into buffer instead.
template <class Buffer>
bool probeUtf8(QIODevice &device, Buffer &buffer, bool &failed)
{
    constexpr qsizetype kChunk = 1 << 20;
    Utf8Probe probe;
    // Here buffer ends up holding the whole content, which readLines then goes through as if it
    // had just read it. For other devices buffer stays empty.
    if (device.isSequential()) {
        for (;;) {
            const qsizetype kept = buffer.size();
            buffer.resize(kept + kChunk);
            const qint64 got = device.read(buffer.data() + kept, kChunk);
            // Cuts the buffer back to the bytes really read; a failed read counts as none, so no
            // unfilled space is left at the end.
            buffer.resize(kept + qsizetype(qMax<qint64>(got, 0)));
            if (got < 0) {
                failed = true;
                return false;
            }
            // A read of zero bytes is taken as the end of the data.
            if (got == 0)
                break;
        }
        probe.feed(buffer.constData(), buffer.size());
        return probe.isUtf8();
    }
    const qint64 start = device.pos();
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), kChunk);
        if (got < 0) {
            failed = true;
            return false;
        }
        if (got == 0)
            break;
        probe.feed(chunk.constData(), qsizetype(got));
    }
    // readLines reads the same bytes a second time, so without the way back it would find nothing;
    // a failed seek therefore counts as a read failure.
    if (!device.seek(start))
        failed = true;
    return probe.isUtf8();
}

// Hands over the lines of a device from its current position to its end,
// decoded by the byte-order mark; without one, text that is valid UTF-8 is
// read as UTF-8 (as a text editor saves it), anything else as Windows-1250.
// A large project is read in chunks and decoded line by line, so it never
// sits in memory as a whole besides its lines. False when the device reports
// a read error.
template <class Fn>
bool readLines(QIODevice &device, Fn &&fn)
{
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buffer;
    bool failed = false;
    // Runs before any line is handed over, because a single invalid byte near the end decides how
    // the first line is decoded.
    const bool utf8WithoutMark = probeUtf8(device, buffer, failed);
    if (failed)
        return false;
    bool decided = false;
    Encoding encoding = utf8WithoutMark ? Encoding::Utf8 : Encoding::Cp1250;
    for (;;) {
        // At the start of each pass buffer holds the unfinished line of the previous one (or a
        // sequential device's whole content), and the new chunk is added behind it.
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kChunk);
        const qint64 got = device.read(buffer.data() + kept, kChunk);
        if (got < 0)
            return false;
        buffer.resize(kept + qsizetype(got));
        const bool atEnd = got == 0;

        if (!decided) {
            // The longest mark has three bytes, so a shorter first read waits for more. At the end
            // of the data the choice is made with what there is.
            if (buffer.size() < 3 && !atEnd)
                continue;
            decided = true;
            // A mark found here overrides the result of the probe. It is removed so that it does
            // not become part of the first line, which would then not be seen as a section line.
            if (buffer.startsWith("\xEF\xBB\xBF")) {
                encoding = Encoding::Utf8;
                buffer.remove(0, 3);
            } else if (buffer.startsWith("\xFF\xFE") || buffer.startsWith("\xFE\xFF")) {
                // Rare enough to be read whole.
                const bool littleEndian = buffer.startsWith("\xFF\xFE");
                buffer.remove(0, 2);
                // Starts from got, so nothing more is read when the end was already reached above.
                for (qint64 more = got; more > 0;) {
                    const qsizetype size = buffer.size();
                    buffer.resize(size + kChunk);
                    more = device.read(buffer.data() + size, kChunk);
                    if (more < 0)
                        return false;
                    buffer.resize(size + qsizetype(more));
                }
                splitLines(decodeUtf16(buffer, littleEndian), fn);
                return true;
            }
        }

        // Taken anew in each pass, since resizing the buffer may move its data.
        const char *p = buffer.constData();
        const qsizetype n = buffer.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c != '\r' && c != '\n')
                continue;
            // Leaves start at the beginning of this line, so the line is scanned again with the
            // next chunk. If "a\r" were handed over now, a following chunk "\nb" would begin with
            // a false empty line.
            if (c == '\r' && i + 1 == n && !atEnd)
                break; // its LF may come with the next chunk
            fn(decodeLine(p + start, i - start, encoding));
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (atEnd) {
            // The last line of a text without a closing line end.
            if (start < n)
                fn(decodeLine(p + start, n - start, encoding));
            return true;
        }
        // Only complete lines are dropped; the rest moves to the front. A line longer than a chunk
        // makes the buffer grow until its end arrives.
        buffer.remove(0, start);
    }
}

// SaveTo and writeTo share this test, so both leave out the same sections. The test for lines
// matters because merely reading from a missing section creates it empty.
bool isSavedSection(const QString &name, const QStringList &lines)
{
    return !name.isEmpty() && !lines.isEmpty() && !name.contains(QLatin1String("ReadImplic"));
}

// Stops at the first character without a Windows-1250 byte. ASCII is skipped without asking the
// table; b only takes the result, which is not used here.
bool fitsCp1250(QStringView text)
{
    char b;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !Cp1250CharToByte(c, b))
            return false;
    return true;
}

// writeTo comes here only after each saved name and line has passed fitsCp1250. One character
// gives one byte, so the array grows once and is filled through out.
void appendCp1250(QByteArray &bytes, QStringView text)
{
    const qsizetype old = bytes.size();
    bytes.resize(old + text.size());
    char *out = bytes.data() + old;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else {
            char b = '?';
            Cp1250CharToByte(c, b);
            *out++ = b;
        }
    }
}

} // namespace

// Returns an empty name both for a line without "=" and for one starting with it. RenameSection
// takes either as free text.
QString NameOfLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

// Compares with the last character written, so a run of any length leaves one backslash, also at
// the start: "\\A\\\B" gives "\A\B".
QString CollapseSectionPath(const QString &path)
{
    QString r;
    r.reserve(path.size());
    for (const QChar c : path)
        if (c != u'\\' || r.isEmpty() || r.back() != u'\\')
            r += c;
    return r;
}

// --- construction -----------------------------------------------------------

tDataFile::tDataFile() = default;

// Copies the sections themselves, so the two objects can be changed independently. A running
// take-back stays with the source, and the copy builds its name index at its first lookup. The
// positions are the same, so m_index can be taken over.
tDataFile::tDataFile(const tDataFile &other)
    : ReadOnly(other.ReadOnly), Implic(other.Implic)
{
    m_sections.reserve(other.m_sections.size());
    for (const auto &s : other.m_sections)
        m_sections.push_back(std::make_unique<Section>(Section{s->name, s->lines}));
    m_index = other.m_index;
    m_byNameValid = false;
}

tDataFile &tDataFile::operator=(const tDataFile &other)
{
    // The copy is complete before anything here changes, so if copying throws, the target keeps
    // its old content. The move then replaces everything, including a take-back running in the
    // target, which ends without restoring.
    if (this != &other) {
        tDataFile copy(other);
        *this = std::move(copy);
    }
    return *this;
}

tDataFile::tDataFile(tDataFile &&other) noexcept = default;
tDataFile &tDataFile::operator=(tDataFile &&other) noexcept = default;
tDataFile::~tDataFile() = default;

tDataFile tDataFile::CreateFrom(const QStringList &ini)
{
    tDataFile f;
    f.AppendFrom(ini);
    return f;
}

namespace {

// Values in angle brackets are results, computed again after loading, and
// are not read back. The compartment's calculation methods 2 and 3 are the
// user's choices stored in that form, so they alone come back (a file keeps
// the same lines either way).
bool isDroppedResultLine(const QString &line)
{
    // Only lines starting with "<" are candidates. "<Metoda2>=1" and "<metoda2>.type=1" are kept,
    // while "<Metoda2>x=1" is dropped, because the name has to end right after the bracket.
    if (!line.startsWith(u'<'))
        return false;
    for (QLatin1String kept : {QLatin1String("<Metoda2>"), QLatin1String("<Metoda3>")})
        if (line.startsWith(kept, Qt::CaseInsensitive)) {
            const QStringView rest = QStringView(line).mid(kept.size());
            if (rest.startsWith(u'=') || rest.startsWith(QLatin1String(".type="), Qt::CaseInsensitive))
                return false;
        }
    return true;
}

} // namespace

void tDataFile::appendLine(Section *&current, const QString &line)
{
    // current is carried by the caller from line to line and is null until the first section line,
    // so anything before that is dropped. The pointer survives further sections, as each one is a
    // separate heap object.
    if (line.isEmpty())
        return;
    // A repeated name opens another section instead of continuing the first. Both are saved again,
    // but lookup finds only the first.
    if (IsSectionLine(line))
        current = &appendSection(sectionNameOfLine(line));
    else if (current && !isDroppedResultLine(line))
        current->lines.append(line);
}

void tDataFile::AppendFrom(const QStringList &ini)
{
    // Starts without a section on each call, so leading lines of ini are not added to the last
    // section already present.
    Section *current = nullptr;
    for (const QString &line : ini)
        appendLine(current, line);
}

void tDataFile::appendFromDevice(QIODevice &device, const QString &fileName)
{
    Section *current = nullptr;
    // Lines read before an error are already in the sections. Both callers fill a local object, so
    // the exception discards them.
    if (!readLines(device, [&](const QString &line) { appendLine(current, line); }))
        throw Exception(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(fileName, device.errorString()));
}

namespace {

// Opens an existing file for reading; false when there is no such file.
bool openForReading(QFile &file)
{
    if (!file.exists())
        return false;
    // A missing file yields an empty result in both callers, whereas a file that exists but cannot
    // be opened throws, so the two cases stay distinct.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(file.fileName(), file.errorString()));
    return true;
}

void checkReadable(QIODevice &stream)
{
    if (!stream.isReadable())
        throw Exception(QStringLiteral("Data nelze přečíst: proud není otevřen pro čtení."));
}

} // namespace

tDataFile tDataFile::CreateFromFile(const QString &fileName)
{
    tDataFile f;
    QFile file(fileName);
    if (openForReading(file))
        f.appendFromDevice(file, fileName);
    return f;
}

tDataFile tDataFile::CreateFromStream(QIODevice &stream)
{
    checkReadable(stream);
    tDataFile f;
    f.appendFromDevice(stream, QString());
    return f;
}

tDataFile tDataFile::CreateFromString(const QString &s)
{
    return CreateFrom(LinesOfString(s));
}

QStringList tDataFile::LinesOfFile(const QString &fileName)
{
    QFile file(fileName);
    if (!openForReading(file))
        return {};
    QStringList lines;
    if (!readLines(file, [&](const QString &line) { lines.append(line); }))
        throw Exception(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(fileName, file.errorString()));
    return lines;
}

QStringList tDataFile::LinesOfStream(QIODevice &stream)
{
    checkReadable(stream);
    QStringList lines;
    if (!readLines(stream, [&](const QString &line) { lines.append(line); }))
        throw Exception(QStringLiteral("Data nelze přečíst: %1").arg(stream.errorString()));
    return lines;
}

QStringList tDataFile::LinesOfString(const QString &s)
{
    // A CR decides the format. Without one the text goes to ParseCommaText, even if it holds LF
    // line ends.
    if (!s.contains(u'\r'))
        return ParseCommaText(s);
    QStringList lines;
    splitLines(s, [&](const QString &line) { lines.append(line); });
    return lines;
}

// --- saving -----------------------------------------------------------------

void tDataFile::SaveTo(QStringList &w) const
{
    w.clear();
    for (const auto &s : m_sections) {
        if (!isSavedSection(s->name, s->lines))
            continue;
        // Names from loaded files already end with a backslash, as in "[A\B\]", and
        // sectionNameOfLine adds no second one when the line is read again.
        w.append(u'[' + s->name + u']');
        w.append(s->lines);
    }
}

bool tDataFile::writeTo(QIODevice &device) const
{
    // Windows-1250 is what project files are exchanged in; a character it
    // cannot hold (², ³, Greek letters, …) would be lost, so such a file is
    // written as UTF-8 with a byte-order mark instead.
    bool fits = true;
    // Goes through the same sections as the writing loop below and stops at the first one that
    // does not fit. Characters in sections that are not saved have no influence on the encoding.
    for (const auto &s : m_sections) {
        if (!isSavedSection(s->name, s->lines))
            continue;
        fits = fitsCp1250(s->name);
        for (qsizetype i = 0; fits && i < s->lines.size(); ++i)
            fits = fitsCp1250(s->lines[i]);
        if (!fits)
            break;
    }

    // Written in chunks, so a large project is never held twice in memory.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray chunk;
    // A line is added before the size is tested, so the chunk may exceed kChunk; the extra room
    // spares most reallocations.
    chunk.reserve(kChunk + 4096);
    if (!fits)
        chunk = QByteArray("\xEF\xBB\xBF");
    bool ok = true;
    auto put = [&](QStringView text) {
        if (fits)
            appendCp1250(chunk, text);
        else
            chunk += text.toUtf8();
        chunk += "\r\n";
        if (chunk.size() >= kChunk) {
            // After a failed write, ok stays false and nothing more is sent from here. resize(0)
            // keeps the allocated memory for the next chunk.
            ok = ok && device.write(chunk) == chunk.size();
            chunk.resize(0);
        }
    };
    for (const auto &s : m_sections) {
        if (!isSavedSection(s->name, s->lines))
            continue;
        put(QString(u'[' + s->name + u']'));
        for (const QString &line : s->lines)
            put(line);
        if (!ok)
            return false;
    }
    // Sends what did not fill a chunk, which for a small file is everything.
    return device.write(chunk) == chunk.size() && ok;
}

void tDataFile::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    // QSaveFile writes beside the target and replaces it only in commit. If an earlier step fails,
    // commit is not reached and the previous file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !writeTo(file) || !file.commit())
        throw Exception(QStringLiteral("Soubor „%1“ nelze uložit: %2").arg(fileName, file.errorString()));
}

void tDataFile::SaveToStream(QIODevice &stream) const
{
    if (!stream.isWritable() || !writeTo(stream))
        throw Exception(QStringLiteral("Data nelze zapsat: %1").arg(stream.errorString()));
}

// --- sections ---------------------------------------------------------------

void tDataFile::sectionsChanged()
{
    // Has to follow a change of names or positions that the index was not updated for. Zero is a
    // valid m_index even without sections, because FindSection checks the range first.
    m_byNameValid = false;
    m_index = 0;
}

// Stores the name as given, so callers normalise it first. The returned reference survives later
// appends, which move only the pointers, and ends with the section's removal.
tDataFile::Section &tDataFile::appendSection(const QString &name)
{
    m_sections.push_back(std::make_unique<Section>(Section{name, {}}));
    // A valid index is extended rather than rebuilt. An existing key is left alone, so the first
    // of several equal names stays the one found.
    if (m_byNameValid) {
        const QString key = name.toCaseFolded();
        if (!m_byName.contains(key))
            m_byName.insert(key, qsizetype(m_sections.size()) - 1);
    }
    return *m_sections.back();
}

qsizetype tDataFile::lookup(const QString &name) const
{
    // Rebuilds the index inside a const method, so even plain lookups change the object and must
    // not run in two threads at once. Letter case is folded here, but blanks are not: the name has
    // to be normalised already.
    if (!m_byNameValid) {
        m_byName.clear();
        m_byName.reserve(qsizetype(m_sections.size()));
        // Backwards, so that the first of two equal names is the one kept.
        for (size_t i = m_sections.size(); i-- > 0;)
            m_byName.insert(m_sections[i]->name.toCaseFolded(), qsizetype(i));
        m_byNameValid = true;
    }
    return m_byName.value(name.toCaseFolded(), -1);
}

// Takes the name as it stands, without the normalising FindSection does, and creates nothing.
qsizetype tDataFile::IndexOf(const QString &name) const
{
    return lookup(name);
}

QStringList &tDataFile::FindSection(const QString &s)
{
    // A series of accesses to one section skips normalising and case folding. The comparison is
    // exact, so another spelling takes the longer way below and arrives at the same section.
    if (m_index >= 0 && m_index < Count() && m_sections[size_t(m_index)]->name == s) {
        keep(m_index);
        return m_sections[size_t(m_index)]->lines;
    }
    const QString name = normaliseSectionName(s);
    qsizetype i = lookup(name);
    if (i < 0) {
        // Reads come this way too, so asking for a value in an unknown section adds that section,
        // empty.
        appendSection(name);
        i = Count() - 1;
    }
    m_index = i;
    // Has to come before the lines are handed out, because the caller may write through the
    // reference and the old state would be lost.
    keep(i);
    return m_sections[size_t(i)]->lines;
}

void tDataFile::keepFor(qsizetype i)
{
    // Sections appended since the take-back began simply go at its end.
    if (i < 0 || i >= m_takeBack->count || i >= Count())
        return;
    Section &s = *m_sections[size_t(i)];
    // Only the first call in a take-back makes a copy. A later one would keep lines that may
    // already have been changed.
    if (s.keptBy == m_takeBack->id)
        return;
    s.keptBy = m_takeBack->id;
    // QStringList shares its data, so the copy costs little until somebody writes to the section.
    // Reads can therefore be kept as well.
    m_takeBack->kept.push_back({i, s.name, s.lines});
}

bool tDataFile::BeginTakeBack()
{
    // Take-backs do not nest; false tells the caller that another one is running and is not its
    // own to end.
    if (m_takeBack)
        return false;
    // Every take-back has its own mark, so that sections a finished one kept
    // are kept again.
    static std::atomic<quint64> lastId{0};
    m_takeBack = std::make_unique<TakeBack>();
    m_takeBack->id = ++lastId;
    // Sections from this position on are new; EndTakeBack removes them, and keepFor does not copy
    // them.
    m_takeBack->count = Count();
    return true;
}

void tDataFile::EndTakeBack()
{
    if (!m_takeBack)
        return;
    // Taken out of the member first, so the take-back is over before anything is restored and a
    // new one can begin afterwards.
    const std::unique_ptr<TakeBack> done = std::move(m_takeBack);
    RemoveSectionsFrom(done->count);
    for (const Kept &k : done->kept) {
        if (k.index >= Count())
            continue;
        // Kept lines are matched by position, which RemoveSectionsFrom leaves unchanged for the
        // sections below count. The comparison of names keeps them out of a section that is now
        // called something else.
        Section &s = *m_sections[size_t(k.index)];
        // Lines nobody wrote still share their data with the kept ones.
        if (!s.lines.isSharedWith(k.lines) && s.name == k.name)
            s.lines = k.lines;
    }
}

void tDataFile::SetSectionName(qsizetype i, const QString &name)
{
    // Neither the range of i is checked nor the name normalised; both are up to the caller. The
    // index still holds the old name, hence the call after it.
    m_sections[size_t(i)]->name = name;
    sectionsChanged();
}

bool tDataFile::SectionExists(const QString &s) const
{
    return IndexOf(s) >= 0;
}

void tDataFile::DeleteSection(const QString &sSection)
{
    const QString key = normaliseSectionName(sSection).toCaseFolded();
    const auto before = m_sections.size();
    // Removes every section of that name, not just the first one that lookup would find.
    // References obtained from FindSection to a removed section are invalid afterwards.
    std::erase_if(m_sections, [&](const std::unique_ptr<Section> &s) {
        return s->name.toCaseFolded() == key;
    });
    if (m_sections.size() != before)
        sectionsChanged();
}

void tDataFile::RemoveSectionsFrom(qsizetype count)
{
    count = qMax<qsizetype>(0, count);
    if (Count() <= count)
        return;
    // Positions below count do not shift, so a valid index only loses the removed names.
    if (m_byNameValid) {
        // A name also held by a kept section stays its.
        for (size_t i = size_t(count); i < m_sections.size(); ++i) {
            const auto it = m_byName.constFind(m_sections[i]->name.toCaseFolded());
            // With the sections "A", "B", "A" and count 2, the key of "A" points to 0 and stays. A
            // key pointing to 2 or above would be erased.
            if (it != m_byName.cend() && it.value() >= count)
                m_byName.erase(it);
        }
    }
    m_sections.resize(size_t(count));
    if (m_index >= count)
        m_index = 0;
}

void tDataFile::RenameSection(const QString &sSection, const QString &nSection)
{
    if (sSection == nSection)
        return;
    const QString newName = normaliseSectionName(nSection);
    // Both positions are looked up without creating anything, so an unknown source leaves the
    // object as it was.
    const qsizetype src = lookup(normaliseSectionName(sSection));
    const qsizetype dst = lookup(newName);
    if (src < 0)
        return;
    // Another spelling of the same section (letter case, blanks): merging it
    // into itself and deleting the source would lose it, so rename in place.
    if (dst < 0 || dst == src) {
        m_sections[size_t(src)]->name = newName;
        sectionsChanged();
        return;
    }
    keep(dst);
    QStringList &target = m_sections[size_t(dst)]->lines;
    // Merges line by line, the source winning. Target "a=1", "b=2" with source "A=5", "note"
    // becomes "A=5", "b=2", "note". A source line "b=" would remove b from the target, as setValue
    // treats empty text as removal.
    for (const QString &line : std::as_const(m_sections[size_t(src)]->lines)) {
        const QString name = NameOfLine(line);
        if (name.isEmpty())
            target.append(line);
        else
            setValue(target, name, valueOfLine(line));
    }
    // Comes last, because the loop above still reads the source's lines.
    DeleteSection(sSection);
}

void tDataFile::CopySection(const QString &sSection, const QString &nSection)
{
    if (sSection == nSection)
        return;
    // The first reference stays valid even if the second call appends a section. A missing source
    // is created empty, so the target then ends up empty too.
    QStringList &source = FindSection(sSection);
    QStringList &target = FindSection(nSection);
    // The same section under another spelling: a copy onto itself changes nothing.
    if (&source == &target)
        return;
    // Replaces the target's lines entirely, whereas RenameSection merges them.
    target = source;
}

// --- values -----------------------------------------------------------------

void tDataFile::WriteFloat(const QString &sSection, const QString &line, double v)
{
    // A write to a read-only object is ignored without an error. The test precedes FindSection, so
    // a refused write does not create the section either.
    if (ReadOnly)
        return;
    QStringList &lines = FindSection(sSection);
    setValue(lines, line, FloatToStr(v));
    setValue(lines, NameDataType(line), QString::number(int(dtFloat)));
}

void tDataFile::WriteInteger(const QString &sSection, const QString &line, int v)
{
    if (ReadOnly)
        return;
    QStringList &lines = FindSection(sSection);
    setValue(lines, line, QString::number(v));
    setValue(lines, NameDataType(line), QString::number(int(dtInteger)));
}

void tDataFile::WriteBool(const QString &sSection, const QString &line, bool v)
{
    if (ReadOnly)
        return;
    QStringList &lines = FindSection(sSection);
    setValue(lines, line, v ? QStringLiteral("1") : QStringLiteral("0"));
    setValue(lines, NameDataType(line), QString::number(int(dtBool)));
}

void tDataFile::WriteString(const QString &sSection, const QString &line, const QString &v, tWriteStr typ)
{
    if (ReadOnly)
        return;
    // Each typ other than the two below counts as a plain string.
    tDataType type = dtString;
    if (typ == wsCommaSep)
        type = dtCommaString;
    else if (typ == wsStream)
        type = dtStream;
    QStringList &lines = FindSection(sSection);
    // Empty text removes the value line while the type line is still written; ReadString then
    // answers with its default.
    setValue(lines, line, v);
    setValue(lines, NameDataType(line), QString::number(int(type)));
}

void tDataFile::WriteStream(const QString &sSection, const QString &line, const QByteArray &v)
{
    if (ReadOnly)
        return;
    // The bytes are stored as one line of text under the type dtStream, which RenameExNames looks
    // for.
    WriteString(sSection, line, PackStreamToHex(v), wsStream);
}

QString tDataFile::ReadString(const QString &sSection, const QString &line, const QString &v)
{
    const QStringList &lines = FindSection(sSection);
    const qsizetype i = indexOfName(lines, line);
    // The match guarantees "=" at line.size(), so the value starts one further. The default stands
    // in for a missing line only; "a=" gives an empty text.
    return i < 0 ? v : lines[i].mid(line.size() + 1);
}

int tDataFile::ReadInteger(const QString &sSection, const QString &line, int v)
{
    const QStringList &lines = FindSection(sSection);
    const qsizetype i = indexOfName(lines, line);
    if (i < 0)
        return v;
    int r;
    // Blanks around the number are accepted. Text that is not an integer gives v, just like a
    // missing line.
    return TryStrToInt(TrimBlanks(QStringView(lines[i]).mid(line.size() + 1)).toString(), r) ? r : v;
}

double tDataFile::ReadFloat(const QString &sSection, const QString &line, double v)
{
    const QStringList &lines = FindSection(sSection);
    const qsizetype i = indexOfName(lines, line);
    // A missing value goes through its own float text, as a stored one would.
    const QString text = i < 0 ? FloatToStr(v) : lines[i].mid(line.size() + 1);
    double r;
    // v is also the answer when the stored text is not a number.
    return TryStrToFloat(RemoveBlanks(text), r) ? r : v;
}

bool tDataFile::ReadBool(const QString &sSection, const QString &line, bool v)
{
    const QStringList &lines = FindSection(sSection);
    const qsizetype i = indexOfName(lines, line);
    if (i < 0)
        return v;
    // Only the low byte counts: 1 and -1 give true, 0 and 256 give false.
    return (StrToInt(lines[i].mid(line.size() + 1)) & 0xFF) != 0;
}

QString tDataFile::ReadCommaString(const QString &sSection, const QString &line, const QString &v)
{
    return QuoteText(ReadString(sSection, line, v));
}

QString tDataFile::ReadCommaText(const QString &sSection, const QString &line, const QString &v)
{
    QString text;
    // The stored text is quoted and then parsed into items. Each item ends with CR LF, the last
    // one included, and no items give an empty text.
    for (const QString &item : ParseCommaText(ReadCommaString(sSection, line, v))) {
        text += item;
        text += QLatin1String("\r\n");
    }
    return text;
}

QByteArray &tDataFile::ReadStream(const QString &sSection, const QString &line, QByteArray &v)
{
    return UnpackHexToStream(ReadString(sSection, line, QString()), v);
}

QVariant tDataFile::ReadVar(const QString &sSection, const QString &line)
{
    switch (DataType(sSection, line)) {
    case dtFloat:
        return ReadFloat(sSection, line, 0);
    case dtInteger:
        return ReadInteger(sSection, line, 0);
    case dtString:
        return ReadString(sSection, line, QString());
    case dtBool:
        return ReadBool(sSection, line, false);
    case dtCommaString:
        return ReadCommaText(sSection, line, QString());
    // dtStream and every number without a case of its own land here. The text is returned as
    // stored, or the name between question marks when there is no such line.
    default:
        return ReadString(sSection, line, u'?' + line + u'?');
    }
}

tDataType tDataFile::DataType(const QString &sSection, const QString &line)
{
    // A missing or unreadable type line gives 0, and a stored number is converted without checking
    // that tDataType has it.
    return tDataType(ReadInteger(sSection, NameDataType(line), 0));
}

QString tDataFile::NameDataType(const QString &iName)
{
    return iName + kTypeSuffix;
}

QString tDataFile::NameFromDataTypeName(const QString &iName)
{
    // Cuts at the first occurrence wherever it stands, in this exact letter case, so "a.typeX"
    // also gives "a".
    const qsizetype i = iName.indexOf(kTypeSuffix);
    return i < 0 ? iName : iName.left(i);
}

bool tDataFile::isNameDataType(const QString &iName)
{
    return iName.contains(kTypeSuffix);
}

void tDataFile::DeleteValue(const QString &sSection, const QString &line, bool vsechny)
{
    QStringList &lines = FindSection(sSection);
    // Every line starts with an empty text, so without this test the removal by prefix would clear
    // the section.
    if (line.isEmpty())
        return;
    if (vsechny) {
        // Compares the start of the whole line, not the name: "a" removes "a=1" and "a.type=1" but
        // also "ab=1".
        lines.removeIf([&](const QString &l) { return l.startsWith(line, Qt::CaseInsensitive); });
    } else {
        setValue(lines, line, QString());
        setValue(lines, NameDataType(line), QString());
    }
}

void tDataFile::RenameAllNames(const QString &oldName, const QString &newName)
{
    const QString oldType = NameDataType(oldName);
    const QString newType = NameDataType(newName);
    for (size_t k = 0; k < m_sections.size(); ++k) {
        const auto &s = m_sections[k];
        QStringList &lines = s->lines;
        const qsizetype i = indexOfName(lines, oldName);
        if (i < 0)
            continue;
        // Called only where something changes, and before the change, so that a take-back gets the
        // old lines.
        keep(qsizetype(k));
        // Both arguments go into one arg call, which replaces them together; with two chained
        // calls a "%2" inside the new name would be filled in as well.
        lines[i] = QStringLiteral("%1=%2").arg(newName, lines[i].mid(oldName.size() + 1));
        const qsizetype t = indexOfName(lines, oldType);
        if (t >= 0)
            lines[t] = QStringLiteral("%1=%2").arg(newType, lines[t].mid(oldType.size() + 1));
    }
}

void tDataFile::RenameExNames()
{
    for (size_t k = 0; k < m_sections.size(); ++k) {
        // Comes before any line is touched, because the loop below rewrites the list in place.
        keep(qsizetype(k));
        QStringList &lines = m_sections[k]->lines;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString name = NameOfLine(lines[i]);
            // At least three characters, so that something is left of the name without its "EX".
            if (name.size() < 3 || !name.endsWith(QLatin1String("EX"), Qt::CaseInsensitive))
                continue;
            const qsizetype t = indexOfName(lines, NameDataType(name));
            int type;
            // Only values whose type line says dtStream are moved; other names that happen to end
            // in "EX" stay.
            if (t < 0 || !TryStrToInt(valueOfLine(lines[t]), type) || type != dtStream)
                continue;
            const QString shortName = name.chopped(2);
            const QString shortType = NameDataType(shortName);
            // Every old line of the shorter name goes, so the moved value is
            // the one any lookup finds.
            for (QString &l : lines) {
                // Old lines are emptied, not removed, so that i and t still point to the right
                // lines. "Data=old", "DataEX=new" and its type line become an empty line,
                // "Data=new" and "Data.type=…".
                const QString n = NameOfLine(l);
                if (n.compare(shortName, Qt::CaseInsensitive) == 0 || n.compare(shortType, Qt::CaseInsensitive) == 0)
                    l.clear();
            }
            lines[i] = shortName + u'=' + valueOfLine(lines[i]);
            lines[t] = shortType + u'=' + valueOfLine(lines[t]);
        }
        // Drops the lines emptied above, once no index into the list is needed any more.
        lines.removeAll(QString());
    }
}

// --- checking a file --------------------------------------------------------

namespace {

// True for 0 and for 0x0E to 0x1F except 0x1A. Bytes from 0x80 up pass, since they occur in both
// Windows-1250 and UTF-8 text.
bool isBinaryByte(unsigned char b)
{
    // Tab, line ends and the end-of-file mark of old editors occur in text,
    // and so do the column marks (codes 1 to 13) of a row picked from a
    // table of the standards, which the old program stored as they are.
    return b == 0 || (b > 0x0D && b < 0x20 && b != 0x1A);
}

// "Name.type=digits", the line that closes every typed value.
bool isTypeLine(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0 || !line.left(eq).toLower().endsWith(".type"))
        return false;
    const QByteArray digits = line.mid(eq + 1).trimmed();
    // "Name.type=" without digits is no complete type line, so a file that breaks off there is
    // reported.
    if (digits.isEmpty())
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Works on undecoded bytes, which is enough because the brackets are the same single bytes in
// Windows-1250 and UTF-8. The size test also guards front and back against an empty line.
bool isSectionLineBytes(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

} // namespace

// Returns an empty text when nothing is wrong, otherwise a message for the user.
QString DataFileProblem(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(fileName, file.errorString());
    const QByteArray head = file.peek(3);
    // peek leaves the position at the start. A file holding nothing but the UTF-8 mark counts as
    // empty too.
    if (head.isEmpty() || (head == "\xEF\xBB\xBF" && file.size() == 3))
        return QStringLiteral("Soubor „%1“ je prázdný, není to soubor projektu.").arg(fileName);
    // In UTF-16 every ASCII character has a zero byte, which the byte check further down would
    // report as binary data.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // Rare; such a file is checked by its decoded lines.
        QStringList lines;
        readLines(file, [&](const QString &line) { lines.append(line); });
        for (const QString &line : std::as_const(lines))
            if (IsSectionLine(line))
                return QString();
        return QStringLiteral("Soubor „%1“ není soubor projektu: neobsahuje žádný oddíl.").arg(fileName);
    }

    // With the mark left in, a first line "[A]" would not begin with its bracket.
    if (head.startsWith("\xEF\xBB\xBF"))
        file.read(3);
    constexpr qsizetype kChunk = 1 << 20;
    // Only so much of the last line is kept: a longer one is no type line.
    constexpr qsizetype kKept = 512;
    bool anySection = false;
    bool endsWithBreak = false;
    QByteArray line; // the start of the current line
    qsizetype lineLength = 0;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), kChunk);
        if (got < 0)
            return QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(fileName, file.errorString());
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            const auto b = static_cast<unsigned char>(chunk[i]);
            if (isBinaryByte(b))
                return QStringLiteral("Soubor „%1“ není textový soubor projektu (obsahuje binární data).")
                    .arg(fileName);
            if (b == '\r' || b == '\n') {
                // A line longer than kKept is stored only in part, so its end is unknown and it is
                // not judged. The LF of a CR LF arrives here with an empty line and changes
                // nothing.
                if (!anySection && lineLength <= kKept && isSectionLineBytes(line))
                    anySection = true;
                line.clear();
                lineLength = 0;
                endsWithBreak = true;
                continue;
            }
            endsWithBreak = false;
            // lineLength counts all bytes while line keeps the first 512. After 600 bytes they are
            // 600 and 512, which marks the line as cut.
            if (lineLength++ < kKept)
                line += char(b);
        }
    }
    // The loop judges a line at its line end, so a last line without one is judged here.
    const bool lastIsSection = lineLength <= kKept && isSectionLineBytes(line);
    if (!anySection && !lastIsSection)
        return QStringLiteral("Soubor „%1“ není soubor projektu: neobsahuje žádný oddíl.").arg(fileName);
    // A file may end with a line end, a section line or a full type line. One ending in "Name=12"
    // without a line end is reported as incomplete, while "Name.type=3" in its place is accepted.
    if (!endsWithBreak && !lastIsSection && !(lineLength <= kKept && isTypeLine(line)))
        return QStringLiteral("Soubor „%1“ je neúplný: končí uprostřed řádku.").arg(fileName);
    return QString();
}
