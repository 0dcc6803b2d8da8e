#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// The older sectioned text store of the shared library, used for SQL scripts:
// sections of lines ("name=value", comments, signatures), a separate options
// section, behaviour bits chosen at creation and signatures of who changed
// what and when. A namesake of the project data file, independent from it.
namespace Korvalis {

// Mode bits given at creation.
enum : int {
    dmBackup = 0x01,     // saving over the store's own file first copies it to ".~ext"
    dmText = 0x02,       // save as text; without it the packed form is written
    dmTempFile = 0x04,   // the packed form goes through "<file>.tmp"
    dmBlankLines = 0x08, // blank lines are kept in sections when reading
    dmSorted = 0x10,     // sections and the list of sections are sorted
    dmAutoSign = 0x20,   // every change stamps the "|E|" signature of its section
    dmSignValues = 0x40, // with dmAutoSign: every written value gets its own signature
};

struct tSignRec {
    int TimeStamp = 0;
    QString Edited;
    QString Editor;
    QString EditPC;
};

// The lines of one section (or of the options) with the name/value access of
// a string list: names are the text before the first "=", matched ignoring
// letter case. Every change is reported to the store.
class tLines
{
public:
    explicit tLines(bool sorted = false) : m_sorted(sorted) {}

    int count() const { return int(m_lines.size()); }
    const QString &at(int i) const { return m_lines.at(i); }
    const QStringList &lines() const { return m_lines; }
    bool sorted() const { return m_sorted; }

    void append(const QString &line); // in order when sorted
    void removeAt(int i);
    void clear();
    void assign(const QStringList &lines);
    void sort();

    int indexOf(const QString &line) const;
    int indexOfName(const QString &name) const;
    QString nameAt(int i) const;
    QString valueAt(int i) const;
    // The value of the first line of that name, empty when there is none.
    QString value(const QString &name) const;
    // Replaces the first line of that name in place or appends one; an empty
    // value removes the line.
    void setValue(const QString &name, const QString &value);
    // Every line followed by CR LF.
    QString text() const;

private:
    friend class tDataFile;
    void changed();

    QStringList m_lines;
    bool m_sorted = false;
    std::function<void(tLines *)> m_onChange;
    int m_suspended = 0;
};

class tDataFile
{
public:
    using tFilterFunc = std::function<bool(const QString &)>;
    using tChangeFunc = std::function<QString(const QString &)>;
    // Called with the changed section, or nullptr for the list of sections.
    using tChangeEvent = std::function<void(const tLines *)>;

    explicit tDataFile(int idMode = 0);
    virtual ~tDataFile();
    tDataFile(const tDataFile &) = delete;
    tDataFile &operator=(const tDataFile &) = delete;

    static std::unique_ptr<tDataFile> CreateFrom(const QStringList &Ini, int idMode);
    static std::unique_ptr<tDataFile> CreateFromText(const QString &iText, int idMode);
    static std::unique_ptr<tDataFile> CreateFromCommaText(const QString &iCommaText, int idMode);
    // A stream of text lines, or the packed form ("DATA").
    static std::unique_ptr<tDataFile> CreateFromStream(QIODevice &S, int idMode);
    // A missing or empty file gives an empty store; a file that begins with
    // neither "[" (after an optional byte-order mark) nor "DATA" raises
    // "Neznámý formát souboru %s.".
    static std::unique_ptr<tDataFile> CreateFromFile(const QString &FileName, int idMode);

    // Reads the lines by the reading rules, appending sections.
    void AppendFrom(const QStringList &Ini);

    // Sections
    int SectionCount() const { return int(m_sections.size()); }
    QString SectionName(int i) const;
    // Leading "[" and trailing "]" are dropped from S; a missing section is
    // created.
    tLines *FindSection(const QString &S);
    tLines *GetSection(int i) const;
    void DeleteSection(const QString &SSection);
    void RenameSection(const QString &SSection, const QString &NSection);
    void CopySection(const QString &SSection, const QString &NSection);
    void DeleteAll();
    void Clear() { DeleteAll(); }
    void DeleteBlank();
    void SortAll();
    tLines *FindSectionOfLine(const QString &text, int Start = 0) const;
    tLines *FindSectionOfName(const QString &text, int Start = 0) const;
    tLines *FindSectionOfValue(const QString &text, int Start = 0) const;

    // Values
    virtual QString ReadString(const QString &SSection, const QString &Line, const QString &V) const;
    virtual int ReadInteger(const QString &SSection, const QString &Line, int V) const;
    virtual qint64 ReadInt64(const QString &SSection, const QString &Line, qint64 V) const;
    virtual bool ReadBool(const QString &SSection, const QString &Line, bool V) const;
    virtual double ReadFloat(const QString &SSection, const QString &Line, double V) const;
    virtual QString ReadCommaString(const QString &SSection, const QString &Line, const QString &V) const;
    virtual QString ReadEscString(const QString &SSection, const QString &Line, const QString &V) const;
    virtual void WriteString(const QString &SSection, const QString &Line, const QString &V);
    virtual void WriteInteger(const QString &SSection, const QString &Line, qint64 V);
    virtual void WriteBool(const QString &SSection, const QString &Line, bool V);
    virtual void WriteFloat(const QString &SSection, const QString &Line, double V);
    virtual void WriteEscString(const QString &SSection, const QString &Line, const QString &V);
    int IncValue(const QString &SSection, const QString &Line, int Value);
    void DeleteValue(const QString &SSection, const QString &Line);
    virtual bool isComment(const QString &iLine) const;
    void ClearComentsInSection(const QString &iSection);
    void ClearAllComent();

    // Options
    const tLines &Options() const { return *m_options; }
    void wOption(const QString &iName, const QString &V);
    QString rOption(const QString &iName) const;
    void WOString(int i, const QString &V) { wOption(QString::number(i), V); }
    void WOInteger(int i, qint64 V) { wOption(QString::number(i), QString::number(V)); }
    void WOBool(int i, bool V) { wOption(QString::number(i), V ? QStringLiteral("1") : QStringLiteral("0")); }
    QString ROString(int i) const { return rOption(QString::number(i)); }
    qint64 ROInteger(int i) const;
    bool ROBool(int i) const;

    // Saving
    void SaveTo(QStringList &W);
    QString SaveToText();
    void SaveToStream(QIODevice &S);
    void SaveToFile(const QString &FileName);
    void SaveToFileEx(const QString &FileName, int aMode);
    void Save();
    void MakeBackup(const QString &iFileName = QString()) const;

    // Signatures
    QString GetSign(const QString &Section, const QString &Ident) const;
    tSignRec GetSignRec(const QString &Section, const QString &Ident, bool ExpandTimeStamp) const;
    void AutoSignOn() { m_mode |= dmAutoSign; }
    void AutoSignOff() { m_mode &= ~dmAutoSign; }
    bool AutoSign() const { return m_mode & dmAutoSign; }
    // The current signature text: DOS date-time, user name, computer name.
    static QString SignatureText();

    void SetOnChange(tChangeEvent handler) { m_myOnChange = std::move(handler); }
    bool Change() const { return m_change; }
    void setChange(bool c) { m_change = c; }
    int Mode() const { return m_mode; }
    QString FileName() const { return m_fileName; }

    void setSaveFilter(tFilterFunc f) { m_saveFilter = std::move(f); }
    void setSaveLineFilter(tFilterFunc f) { m_saveLineFilter = std::move(f); }
    void setChangeLine(tChangeFunc f) { m_changeLine = std::move(f); }

    // Copies the sections (not the options) of Source.
    void Assign(const tDataFile &Source);
    // Writes every value line of D2 that is no signature through WriteString.
    void CopyFrom(const tDataFile &D2);

    static QString OptionsID() { return QStringLiteral("OpTiOnS fOr FiLe"); }
    static QByteArray PackID() { return QByteArrayLiteral("DATA"); }

    bool ReadOnly = false;

protected:
    // Called before a section is freed.
    virtual void FreeData(tLines *section) {}
    std::unique_ptr<tLines> CreateSection();

private:
    struct Entry {
        QString name;
        std::unique_ptr<tLines> lines;
    };

    void readStreamBytes(const QByteArray &bytes);
    int findIndex(const QString &name) const;
    int insertSection(const QString &name, std::unique_ptr<tLines> lines);
    void sectionsChanged();
    void sectionChanged(tLines *section);
    void stamp(tLines *section);
    QByteArray packedBytes();
    void readPacked(const QByteArray &payload);
    QStringList textLines();

    std::vector<Entry> m_sections;
    std::unique_ptr<tLines> m_options;
    int m_mode = 0;
    bool m_change = false;
    tChangeEvent m_myOnChange;
    tFilterFunc m_saveFilter;
    tFilterFunc m_saveLineFilter;
    tChangeFunc m_changeLine;
    QString m_fileName;
};

} // namespace Korvalis
