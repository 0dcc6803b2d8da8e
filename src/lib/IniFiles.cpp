/*
 * Keeps program settings as named values in sections, either in a text ini file or under a
 * per-user registry key, behind one interface. The base class turns numbers and Booleans into text
 * and passes them to the virtual ReadString and WriteString, so a store can supply only the text
 * primitives or override the typed calls with types of its own. The ini store holds no lines
 * between calls: each read loads the file again and each change rewrites it whole. InitConfig
 * picks one store for the whole program, and the window-placement functions fall back to it when
 * given no store, so it has to run before them.
 */
#include "IniFiles.h"

#include "ConfigEx.h"
#include "Cp1250.h"
#include "Numbers.h"
#include "Registry.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>

// ---------------------------------------------------------------------------
// TCustomIniFile

TCustomIniFile::TCustomIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

TCustomIniFile::~TCustomIniFile() = default;

// The lookup is virtual, so this conversion works on whatever store the object is. A missing key
// comes back as empty text and takes the same path to Default as text that does not parse.
int TCustomIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default)
{
    int value = 0;
    return TryStrToInt(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TCustomIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

qint64 TCustomIniFile::ReadInt64(const QString &Section, const QString &Ident, qint64 Default)
{
    bool ok = false;
    const qint64 value = ReadString(Section, Ident, QString()).trimmed().toLongLong(&ok);
    return ok ? value : Default;
}

void TCustomIniFile::WriteInt64(const QString &Section, const QString &Ident, qint64 Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

// Goes through the virtual ReadInteger, so a registry store also accepts a double word here. Text
// such as "2" is true, while a word such as "yes" is no integer and gives Default.
bool TCustomIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default)
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default)
{
    const QString text = ReadString(Section, Ident, QString());
    return text.isEmpty() ? Default : StrToFloatDef(text, Default);
}

void TCustomIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

// A section counts as existing only when it lists at least one key; a bare "[Name]" header in an
// ini file gives false.
bool TCustomIniFile::SectionExists(const QString &Section)
{
    QStringList keys;
    ReadSection(Section, keys);
    return !keys.isEmpty();
}

bool TCustomIniFile::ValueExists(const QString &Section, const QString &Ident)
{
    QStringList keys;
    ReadSection(Section, keys);
    return keys.contains(Ident, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
// tKorIniFile

namespace {

// Expects a line already trimmed. Text after the bracket is ignored, so "[Main] note" is a header,
// and "[a]=1" is a header too and never a key.
bool isSectionLine(const QString &trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.indexOf(u']') > 0;
}

// Call only after isSectionLine has accepted the line. For "[ Main ]" the bracket is at index 7,
// so six characters after the first are taken and trimmed to "Main".
QString sectionOfLine(const QString &trimmed)
{
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

bool isCommentLine(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits "key=value"; false for lines that hold no key.
bool splitKeyLine(const QString &line, QString &key, QString &value)
{
    const QString trimmed = line.trimmed();
    // Headers are ruled out before the search for "=", so a section name holding "=" is not taken
    // for a key.
    if (trimmed.isEmpty() || isCommentLine(trimmed) || isSectionLine(trimmed))
        return false;
    // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c".
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    // Trimming comes before the quotes are removed, so spaces inside a quoted value survive. A
    // value that is one lone quote stays as it is, because the pair needs at least two characters.
    value = line.mid(eq + 1).trimmed();
    // A value between a pair of quotes loses them, as private-profile files do.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return true;
}

// The range of lines [begin, end) of the first section of that name, the
// header included; begin = -1 when there is none.
void findSection(const QStringList &lines, const QString &section, int &begin, int &end)
{
    // Both results are set before the scan: begin stays -1 if nothing matches, and end stays at
    // the line count if the section is the last one. For the lines "[A]", "x=1", "[B]" a search
    // for "a" gives begin 0 and end 2.
    begin = -1;
    end = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (!isSectionLine(trimmed))
            continue;
        // This test stands before the name comparison so that any header ends the section, even
        // one that repeats its name. Later sections of the same name are therefore never searched.
        if (begin >= 0) {
            end = i;
            return;
        }
        if (sectionOfLine(trimmed).compare(section, Qt::CaseInsensitive) == 0)
            begin = i;
    }
}

// Needs a begin of 0 or more from findSection; the search starts one line below, past the header.
// If a key occurs twice the first one wins, for reading, writing and deleting alike.
int findKey(const QStringList &lines, int begin, int end, const QString &ident)
{
    for (int i = begin + 1; i < end; ++i) {
        QString key, value;
        if (splitKeyLine(lines[i], key, value) && key.compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

tKorIniFile::tKorIniFile(const QString &fileName)
    : TCustomIniFile(fileName)
{
}

QStringList tKorIniFile::readLines() const
{
    QFile file(FileName());
    // A file that cannot be opened reads as no lines, so a store whose file does not exist yet
    // gives the defaults, and the first WriteString starts from an empty list and creates it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SplitTextLines(DecodeUtf8OrCp1250(file.readAll()));
}

void tKorIniFile::writeLines(const QStringList &lines)
{
    // QSaveFile does not create folders, so the path has to exist before it is opened.
    QDir().mkpath(QFileInfo(FileName()).absolutePath());
    QSaveFile file(FileName());
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Soubor „%1“ nelze zapsat.").arg(FileName()));
    // join puts line breaks only between lines, so the last one is added separately. An empty list
    // has no last line and gives an empty file.
    QString text = lines.join(u'\n');
    if (!lines.isEmpty())
        text += u'\n';
    // The result is not tested here because QSaveFile remembers a failed write and commit then
    // returns false, leaving the old file in place. The text is always UTF-8, so a file read as
    // Windows-1250 changes its encoding at the first write.
    file.write(text.toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("Soubor „%1“ nelze zapsat.").arg(FileName()));
}

QString tKorIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    const QStringList lines = readLines();
    int begin, end;
    findSection(lines, Section, begin, end);
    if (begin < 0)
        return Default;
    const int i = findKey(lines, begin, end, Ident);
    if (i < 0)
        return Default;
    QString key, value;
    // The result can be ignored: findKey returned this line only because splitKeyLine had accepted
    // it.
    splitKeyLine(lines[i], key, value);
    return value;
}

// Changes one line of the freshly read list and writes all of it back, so comments, blank lines
// and other sections keep their place. A missing section is appended at the end, an existing key
// is replaced where it stands, and a new key joins the end of its section.
void tKorIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    QStringList lines = readLines();
    int begin, end;
    findSection(lines, Section, begin, end);
    if (begin < 0) {
        // Sets the new section off with a blank line, unless the file is empty or already ends
        // with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + Section + u']' << Ident + u'=' + Value;
    } else if (const int i = findKey(lines, begin, end, Ident); i >= 0) {
        // The spelling of the key in the file is kept, but spaces around "=" are not: writing 7 to
        // "width" turns "Width = 5" into "Width=7".
        QString key, old;
        splitKeyLine(lines[i], key, old);
        lines[i] = key + u'=' + Value;
    } else {
        // Steps back over blank lines so the key lands next to its section's other lines and the
        // gap before the next header remains. With "[A]", "x=1", "", "[B]" the end is 3 and the
        // new line goes in at 2. The bound begin + 1 keeps it below the header.
        int at = end;
        while (at > begin + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, Ident + u'=' + Value);
    }
    writeLines(lines);
}

void tKorIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    // A key never holds "=", so the names are the values' lines up to it.
    ReadSectionValues(Section, Strings);
    for (QString &line : Strings)
        line.truncate(line.indexOf(u'='));
}

void tKorIniFile::ReadSections(QStringList &Strings)
{
    Strings.clear();
    for (const QString &line : readLines()) {
        const QString trimmed = line.trimmed();
        // A repeated name is listed once, in its first spelling, which matches findSection
        // reaching only the first such section.
        if (isSectionLine(trimmed) && !Strings.contains(sectionOfLine(trimmed), Qt::CaseInsensitive))
            Strings << sectionOfLine(trimmed);
    }
}

void tKorIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    Strings.clear();
    const QStringList lines = readLines();
    int begin, end;
    findSection(lines, Section, begin, end);
    if (begin < 0)
        return;
    for (int i = begin + 1; i < end; ++i) {
        QString key, value;
        // The lines are rebuilt from the split parts, so outer spaces and enclosing quotes are
        // gone and comments are left out. A key that occurs twice is listed twice.
        if (splitKeyLine(lines[i], key, value))
            Strings << key + u'=' + value;
    }
}

void tKorIniFile::EraseSection(const QString &Section)
{
    QStringList lines = readLines();
    int begin, end;
    findSection(lines, Section, begin, end);
    if (begin < 0)
        return;
    // The range starts at the header and runs to the next one, so comments and blank lines in
    // between go as well. When the section does not exist, the return above leaves the file
    // unwritten.
    lines.remove(begin, end - begin);
    writeLines(lines);
}

void tKorIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    QStringList lines = readLines();
    int begin, end;
    findSection(lines, Section, begin, end);
    if (begin < 0)
        return;
    const int i = findKey(lines, begin, end, Ident);
    if (i < 0)
        return;
    lines.removeAt(i);
    writeLines(lines);
}

void tKorIniFile::UpdateFile()
{
    // Every write is on disk already.
}

// ---------------------------------------------------------------------------
// TRegistryIniFile

namespace {

RegistryHive &userHive()
{
    return Registry(RegRoot::CurrentUser);
}

// Being noreturn, it lets the readers go on after their type test as if the value had the right
// type; if it ever returned, they would convert data they have just rejected.
[[noreturn]] void wrongType(const QString &ident)
{
    throw ERegistryException(QStringLiteral("Hodnota „%1“ v nastavení má neplatný typ dat.").arg(ident));
}

// Used only to list values as "name=text", where no type is refused. Numbers are shown unsigned:
// -1 saved by WriteInteger is listed as 4294967295, although ReadInteger returns -1. A float
// appears as the hexadecimal digits of its eight bytes, and a multi-string value may spread over
// several lines.
QString textOf(const RegValue &v)
{
    switch (v.type) {
    case RegValueType::String:
    case RegValueType::ExpandString:
        return v.data.toString();
    case RegValueType::DWord:
        return QString::number(v.data.value<quint32>());
    case RegValueType::QWord:
        return QString::number(v.data.value<quint64>());
    case RegValueType::MultiString:
        return v.data.toStringList().join(u'\n');
    case RegValueType::Binary:
        return QString::fromLatin1(v.data.toByteArray().toHex().toUpper());
    }
    return {};
}

bool isText(const RegValue &v)
{
    return v.type == RegValueType::String || v.type == RegValueType::ExpandString;
}

} // namespace

TRegistryIniFile::TRegistryIniFile(const QString &keyPath)
    : TCustomIniFile(keyPath)
{
}

QString TRegistryIniFile::sectionKey(const QString &Section) const
{
    return RegistryHive::joinPath(FileName(), Section);
}

QString TRegistryIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    const auto v = userHive().value(sectionKey(Section), Ident);
    if (!v)
        return Default;
    if (!isText(*v))
        wrongType(Ident);
    return v->data.toString();
}

void TRegistryIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    userHive().setValue(sectionKey(Section), RegValue::string(Ident, Value));
}

int TRegistryIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default)
{
    const auto v = userHive().value(sectionKey(Section), Ident);
    if (!v)
        return Default;
    // The cast takes the 32 bits back as a signed number, undoing the cast in WriteInteger, so
    // negative values survive the round trip.
    if (v->type == RegValueType::DWord)
        return int(v->data.value<quint32>());
    if (!isText(*v))
        wrongType(Ident);
    return StrToIntDef(v->data.toString(), Default);
}

void TRegistryIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    const QString key = sectionKey(Section);
    // The old value is looked up first because its type decides the new one: over the text "1" the
    // number 2 is stored as the text "2". A missing value, or one of any type but text, becomes a
    // double word.
    const auto old = userHive().value(key, Ident);
    if (old && isText(*old))
        userHive().setValue(key, RegValue::string(Ident, QString::number(Value)));
    else
        userHive().setValue(key, RegValue::dword(Ident, quint32(Value)));
}

qint64 TRegistryIniFile::ReadInt64(const QString &Section, const QString &Ident, qint64 Default)
{
    const auto v = userHive().value(sectionKey(Section), Ident);
    if (!v)
        return Default;
    if (v->type == RegValueType::QWord)
        return qint64(v->data.value<quint64>());
    // The cast to 32 signed bits must come before the widening. A double word 0xFFFFFFFF then
    // gives -1, the same as ReadInteger, and not 4294967295.
    if (v->type == RegValueType::DWord)
        return qint32(v->data.value<quint32>());
    if (!isText(*v))
        wrongType(Ident);
    bool ok = false;
    const qint64 n = v->data.toString().trimmed().toLongLong(&ok);
    return ok ? n : Default;
}

void TRegistryIniFile::WriteInt64(const QString &Section, const QString &Ident, qint64 Value)
{
    const QString key = sectionKey(Section);
    // As in WriteInteger, text stays text. Otherwise the result is a quad word, which ReadInteger
    // refuses with ERegistryException, so such a value has to be read with ReadInt64.
    const auto old = userHive().value(key, Ident);
    if (old && isText(*old))
        userHive().setValue(key, RegValue::string(Ident, QString::number(Value)));
    else
        userHive().setValue(key, RegValue{Ident, RegValueType::QWord, QVariant::fromValue(quint64(Value))});
}

void TRegistryIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    // Writes text whatever type was there before. The inherited ReadBool gets it back through
    // ReadInteger, which parses text.
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TRegistryIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default)
{
    const auto v = userHive().value(sectionKey(Section), Ident);
    if (!v)
        return Default;
    const QByteArray bytes = v->data.toByteArray();
    // Both tests are needed, since a text of eight plain characters also converts to eight bytes.
    // Unlike the integer reads, this one does not parse text: a number kept as text raises the
    // exception and does not give Default.
    if (v->type != RegValueType::Binary || bytes.size() != int(sizeof(double)))
        wrongType(Ident);
    double value = 0;
    std::memcpy(&value, bytes.constData(), sizeof value); // little-endian, as written
    return value;
}

void TRegistryIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    QByteArray bytes(sizeof Value, '\0');
    std::memcpy(bytes.data(), &Value, sizeof Value);
    userHive().setValue(sectionKey(Section), RegValue::binary(Ident, bytes));
}

void TRegistryIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    Strings = userHive().valueNames(sectionKey(Section));
}

void TRegistryIniFile::ReadSections(QStringList &Strings)
{
    Strings = userHive().subKeyNames(FileName());
}

void TRegistryIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    Strings.clear();
    const QString key = sectionKey(Section);
    // The names are fetched first and each value is then looked up by itself; a name whose value
    // is no longer found is skipped.
    for (const QString &name : userHive().valueNames(key))
        if (const auto v = userHive().value(key, name))
            Strings << name + u'=' + textOf(*v);
}

void TRegistryIniFile::EraseSection(const QString &Section)
{
    userHive().deleteKey(sectionKey(Section));
}

void TRegistryIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    userHive().deleteValue(sectionKey(Section), Ident);
}

void TRegistryIniFile::UpdateFile()
{
    // Every write is on disk already.
}

// ---------------------------------------------------------------------------
// TRegIniFile

TRegIniFile::TRegIniFile(const QString &keyPath)
    : TRegistryIniFile(keyPath)
{
}

// The qualified call bypasses the typed version of TRegistryIniFile. The base conversion then
// calls the virtual ReadString, which still reads the registry and raises ERegistryException for a
// double word. The other overrides of this class work the same way.
int TRegIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default)
{
    return TCustomIniFile::ReadInteger(Section, Ident, Default);
}

void TRegIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    // Ends in WriteString, so a double word already stored under this name is replaced by text and
    // not kept.
    TCustomIniFile::WriteInteger(Section, Ident, Value);
}

qint64 TRegIniFile::ReadInt64(const QString &Section, const QString &Ident, qint64 Default)
{
    return TCustomIniFile::ReadInt64(Section, Ident, Default);
}

void TRegIniFile::WriteInt64(const QString &Section, const QString &Ident, qint64 Value)
{
    TCustomIniFile::WriteInt64(Section, Ident, Value);
}

double TRegIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default)
{
    // Expects decimal text, so the 8-byte binary floats written by TRegistryIniFile raise the
    // exception here.
    return TCustomIniFile::ReadFloat(Section, Ident, Default);
}

void TRegIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    TCustomIniFile::WriteFloat(Section, Ident, Value);
}

// ---------------------------------------------------------------------------
// The program's general store

QString gSettingsPath;
// Null until InitConfig and again after DoneConfig, which deletes it; other code only borrows the
// pointer.
TCustomIniFile *gSettingsIni = nullptr;
TKorConfig *gSettingsConfig = nullptr;

void InitConfig(const QString &Name)
{
    if (gSettingsIni)
        return;
    // A path set before the call takes precedence, and Name is then ignored.
    if (gSettingsPath.isEmpty()) {
        if (Name.contains(u'\\') || Name.startsWith(u'/'))
            gSettingsPath = Name;
        else if (!Name.isEmpty())
            gSettingsPath = QStringLiteral("Software\\Tarmek Software\\") + Name;
        else
            gSettingsPath = QStringLiteral("Software\\Tarmek Software\\")
                + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
    // The choice depends on the final path and not on Name, so a preset path starting with "/"
    // also selects the ini file.
    if (gSettingsPath.startsWith(u'/'))
        gSettingsIni = new tKorIniFile(gSettingsPath);
    else
        gSettingsIni = new TRegistryIniFile(gSettingsPath);
    gSettingsConfig = new TKorConfig(gSettingsIni);
}

void DoneConfig()
{
    // The list was built on the store's pointer, so it is deleted before the store. Setting both
    // pointers to null and clearing the path lets a later InitConfig start afresh with another
    // Name.
    delete gSettingsConfig;
    gSettingsConfig = nullptr;
    delete gSettingsIni;
    gSettingsIni = nullptr;
    gSettingsPath.clear();
}

// ---------------------------------------------------------------------------
// Form placement in any store

namespace {

// The result is still null if InitConfig has not run, and the callers use it without a test.
TCustomIniFile *storeOr(TCustomIniFile *ini)
{
    return ini ? ini : gSettingsIni;
}

} // namespace

QString FormSectionName(const TFormDesc &Form)
{
    // "Editor_12" loses "2", "1" and "_" and becomes "Editor", so numbered copies of a window
    // share one stored placement.
    QString name = Form.name;
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'_'))
        name.chop(1);
    return QStringLiteral("Forms\\") + name;
}

bool FormPlacementMissing(const TFormDesc &Form, TCustomIniFile *Ini)
{
    // "State" alone stands for the whole set, since SaveFormPlacement writes it together with the
    // bounds.
    return !storeOr(Ini)->ValueExists(FormSectionName(Form), QStringLiteral("State"));
}

void SaveFormPlacement(const TFormDesc &Form, TCustomIniFile *Ini)
{
    TCustomIniFile *ini = storeOr(Ini);
    const QString section = FormSectionName(Form);
    ini->WriteInteger(section, QStringLiteral("State"), Form.windowState);
    // The bounds of the description are the normal ones whatever the state.
    ini->WriteInteger(section, QStringLiteral("With"), Form.bounds.width());
    // LoadFormPlacement looks for these exact key spellings. Changing one would orphan the
    // placements already stored, and the form's own bounds would be used instead.
    ini->WriteInteger(section, QStringLiteral("Heigt"), Form.bounds.height());
    ini->WriteInteger(section, QStringLiteral("Left"), Form.bounds.left());
    ini->WriteInteger(section, QStringLiteral("Top"), Form.bounds.top());
}

void LoadFormPlacement(TFormDesc &Form, TCustomIniFile *Ini)
{
    TCustomIniFile *ini = storeOr(Ini);
    const QString section = FormSectionName(Form);
    // The form's present bounds serve as defaults, so each missing key leaves that part of the
    // placement as it was.
    int left = ini->ReadInteger(section, QStringLiteral("Left"), Form.bounds.left());
    int top = ini->ReadInteger(section, QStringLiteral("Top"), Form.bounds.top());
    const int width = ini->ReadInteger(section, QStringLiteral("With"), Form.bounds.width());
    const int height = ini->ReadInteger(section, QStringLiteral("Heigt"), Form.bounds.height());

    const QList<QRect> screens = ScreensOf(Form);
    const QRect d = DesktopRect(screens);
    // Only a corner lying outside the desktop is moved here. On a desktop 1920 wide that starts at
    // 0, a stored left of 2500 with width 800 becomes 1120. A window that merely sticks out is
    // left to FitFormToDesktop.
    if (left < d.left())
        left = d.left();
    else if (left > d.width())
        left = d.width() - width;
    if (top < d.top())
        top = d.top();
    else if (top > d.height())
        top = d.height() - height;
    Form.bounds = QRect(left, top, width, height);
    FitFormToDesktop(Form);

    Form.windowState = ini->ReadInteger(section, QStringLiteral("State"), Form.windowState);
}

void FitFormToDesktop(TFormDesc &Form)
{
    const QList<QRect> screens = ScreensOf(Form);
    const QRect d = DesktopRect(screens);
    // A reference, so every step below changes the form itself and sees the result of the step
    // before.
    QRect &r = Form.bounds;
    if (r.left() < d.left())
        r.moveLeft(d.left());
    if (r.top() < d.top())
        r.moveTop(d.top());
    if (r.left() > d.width()) {
        if (r.width() > d.width())
            r.setWidth(d.width());
        r.moveLeft(d.width() - r.width());
    }
    if (r.top() > d.height()) {
        if (r.height() > d.height())
            r.setHeight(d.height());
        r.moveTop(d.height() - r.height());
    }
    // Handles a window that starts on the desktop but reaches past its bottom: with a desktop
    // height of 1080, a top of 900 and a height of 400 give a top of 680. Shrinking must precede
    // the move, because the new top is computed from the final height.
    if (r.top() + r.height() > d.height()) {
        if (r.height() > d.height())
            r.setHeight(d.height());
        r.moveTop(d.height() - r.height());
    }
    if (r.left() + r.width() > d.width()) {
        if (r.width() > d.width())
            r.setWidth(d.width());
        r.moveLeft(d.width() - r.width());
    }
    // The bounding rectangle of screens of unequal size also covers areas that no screen shows, so
    // the last step works with the separate screens.
    r = KeepOnScreens(r, screens);
}
