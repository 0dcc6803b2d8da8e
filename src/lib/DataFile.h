#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QIODevice;

// The number on a value's type line.
enum tDataType {
    dtNone = 0,
    dtFloat = 1,
    dtInteger = 2,
    dtString = 3,
    dtBool = 4,
    dtCommaString = 5,
    dtStream = 6
};

// The sections of a project file that belong to the project as a whole.
inline const QString kDesktop = QStringLiteral("\\Desktop\\");
inline const QString kObjekt = QStringLiteral("\\Objekt\\");

// The name of a "name=value" line: the text before its first "="; empty when
// the line has none.
QString NameOfLine(const QString &line);

// A section path with every run of backslashes made one, as item paths are
// built by joining identities that may be empty.
QString CollapseSectionPath(const QString &path);

// How WriteString types its text: dtString, dtCommaString or dtStream.
enum tWriteStr { wsString = 0, wsCommaSep = 1, wsStream = 2 };

// Direction of a binding between input controls and a data file.
enum tDataWork { dwRead = 0, dwWrite = 1, dwImplic = 2, dwRImplic = 3 };

// A project held in memory: an ordered list of named sections, each a list of
// text lines "name=value" with a companion "name.type=n" line per typed value.
//
// Files are CR LF text, written in Windows-1250 when every character fits and
// otherwise as UTF-8 with a byte-order mark; reading honours a UTF-8 or UTF-16
// byte-order mark, takes a text that is valid UTF-8 without one (as a text
// editor saves it) as UTF-8, and falls back to Windows-1250.
//
// Section lookups are case-insensitive, and with two sections of one name the
// first always wins. Reads may add empty sections, which are never saved.
// Not thread-safe: even reads change the object.
class tDataFile
{
public:
    tDataFile();
    tDataFile(const tDataFile &other);
    tDataFile &operator=(const tDataFile &other);
    tDataFile(tDataFile &&other) noexcept;
    tDataFile &operator=(tDataFile &&other) noexcept;
    virtual ~tDataFile();

    // Construction. A missing file gives an empty data file; a file that exists
    // but cannot be read raises Exception. A string holding a CR is taken as
    // lines, any other string as a comma text whose items are the lines.
    static tDataFile CreateFrom(const QStringList &ini);
    static tDataFile CreateFromFile(const QString &fileName);
    static tDataFile CreateFromStream(QIODevice &stream); // from its current position
    static tDataFile CreateFromString(const QString &s);

    // The lines the constructors parse, for classes built on this one.
    static QStringList LinesOfFile(const QString &fileName);
    static QStringList LinesOfStream(QIODevice &stream);
    static QStringList LinesOfString(const QString &s);

    // Parses the lines into sections appended after the existing ones.
    void AppendFrom(const QStringList &ini);

    // The file text, line by line, without line ends.
    void SaveTo(QStringList &w) const;
    // Raise Exception with a Czech message on failure; a file is replaced only
    // once the new content is completely written.
    virtual void SaveToFile(const QString &fileName) const;
    virtual void SaveToStream(QIODevice &stream) const;

    // The sections in file order.
    qsizetype Count() const { return qsizetype(m_sections.size()); }
    QString SectionName(qsizetype i) const { return m_sections[size_t(i)]->name; }
    QStringList &SectionLines(qsizetype i)
    {
        keep(i);
        return m_sections[size_t(i)]->lines;
    }
    const QStringList &SectionLines(qsizetype i) const { return m_sections[size_t(i)]->lines; }
    // Index of the first section of exactly that name in any letter case, or -1.
    qsizetype IndexOf(const QString &name) const;
    // Gives entry i another name in place, as an assignment to an item of the
    // list of sections does; no merging and no normalisation.
    void SetSectionName(qsizetype i, const QString &name);

    // The lines of section s (blanks next to "\" ignored, any letter case),
    // appended empty when missing. The reference stays valid until that
    // section is deleted.
    QStringList &FindSection(const QString &s);
    bool SectionExists(const QString &s) const;
    void DeleteSection(const QString &sSection);
    // Drops every section after the first count, as when the sections a
    // piece of work appended are taken back; the sections before stay
    // found by name without the index of names being built again.
    void RemoveSectionsFrom(qsizetype count);
    void RenameSection(const QString &sSection, const QString &nSection);
    void CopySection(const QString &sSection, const QString &nSection);

    // A piece of work that must leave the file as it found it (a protocol
    // writes its results into the project it prints): from BeginTakeBack
    // every section handed out to be changed keeps its lines as they were,
    // and EndTakeBack drops the sections appended since and puts back the
    // lines of the kept ones that were changed and still stand where they
    // stood under their name. Only the sections touched are kept, so the
    // work costs the same in a project of any size. False when one is
    // already under way; EndTakeBack without one does nothing.
    bool BeginTakeBack();
    void EndTakeBack();

    // Writes; none has an effect while ReadOnly is set. An empty text removes
    // the value line and keeps only the type line.
    void WriteFloat(const QString &sSection, const QString &line, double v);
    void WriteInteger(const QString &sSection, const QString &line, int v);
    void WriteBool(const QString &sSection, const QString &line, bool v);
    void WriteString(const QString &sSection, const QString &line, const QString &v,
                     tWriteStr typ = wsString);
    void WriteStream(const QString &sSection, const QString &line, const QByteArray &v);

    // Reads; v is the default for a missing value.
    QString ReadString(const QString &sSection, const QString &line, const QString &v = QString());
    int ReadInteger(const QString &sSection, const QString &line, int v);
    double ReadFloat(const QString &sSection, const QString &line, double v);
    // Raises EConvertError when the text is not an integer.
    bool ReadBool(const QString &sSection, const QString &line, bool v);
    QString ReadCommaString(const QString &sSection, const QString &line, const QString &v = QString());
    // The items of the comma text, each followed by CR LF.
    QString ReadCommaText(const QString &sSection, const QString &line, const QString &v = QString());
    // Replaces v's content by the unpacked bytes; leaves it when there are none.
    // Raises when the stored text is not packed data.
    QByteArray &ReadStream(const QString &sSection, const QString &line, QByteArray &v);
    QVariant ReadVar(const QString &sSection, const QString &line);

    tDataType DataType(const QString &sSection, const QString &line);
    static QString NameDataType(const QString &iName);
    static QString NameFromDataTypeName(const QString &iName);
    static bool isNameDataType(const QString &iName);

    // With vsechny every line starting with the name goes (longer names too).
    void DeleteValue(const QString &sSection, const QString &line, bool vsechny);
    void RenameAllNames(const QString &oldName, const QString &newName);
    // Moves every stream value "xEX" to "x", replacing what "x" held.
    void RenameExNames();

    bool ReadOnly = false;
    // Default values of bound input controls as "name=value" lines; never saved.
    QStringList Implic;

private:
    struct Section
    {
        QString name;
        QStringList lines;
        quint64 keptBy = 0; // the take-back that kept its lines
    };
    struct Kept
    {
        qsizetype index;
        QString name;
        QStringList lines;
    };
    struct TakeBack
    {
        quint64 id = 0;
        qsizetype count = 0;
        std::vector<Kept> kept;
    };

    // Notes section i's lines before they may change, while a take-back is
    // under way.
    void keep(qsizetype i)
    {
        if (m_takeBack)
            keepFor(i);
    }
    void keepFor(qsizetype i);

    qsizetype lookup(const QString &normalisedName) const;
    Section &appendSection(const QString &name);
    void sectionsChanged();
    void appendLine(Section *&current, const QString &line);
    void appendFromDevice(QIODevice &device, const QString &fileName);
    bool writeTo(QIODevice &device) const;

    std::vector<std::unique_ptr<Section>> m_sections;
    qsizetype m_index = 0;
    // First index of each case-folded name; rebuilt after deletions and renames.
    mutable QHash<QString, qsizetype> m_byName;
    mutable bool m_byNameValid = true;
    std::unique_ptr<TakeBack> m_takeBack;
};

// Why the existing file cannot be a data file of the program, as a Czech
// message; empty when it can. Refused are an empty file, binary data (also
// UTF-16 text without a byte-order mark, whose every other byte is zero), a
// text without any section, and one cut off in the middle of a line: its last
// line has no line end and is neither a section nor a type line, the two
// kinds of line a complete file can end with. Reading such a file would give
// an empty or partial project that a save would then write over the original.
QString DataFileProblem(const QString &fileName);
