#pragma once

#include "Define.h"
#include "RichStyles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QWidget;
class RichDocument;
class QTextTable;
class QTextCursor;
class tDataSection;

// The vocabulary that the template engine, its dialogs and the project
// window's data source share. The engine sees the data only through these
// interfaces.

// Content that its source writes itself (a compartment's protocol), for a
// variable of a stream: the generator has it written straight into the
// report where it can, which saves making a document of it and copying that
// into the report.
class IWrittenContent
{
public:
    virtual ~IWrittenContent() = default;
    // False when the content surely holds no label to fill in; true when it
    // may, and then it is filled in as a document of its own.
    virtual bool MayHoldLabels() const = 0;
    // What writing left of the content's styles.
    struct Styles
    {
        // The content's own sheet, with the styles added on the way; its
        // paragraphs' marks have the look of its first text style.
        RichStyleSheet own;
        // True when its runs and paragraphs have the target's styles
        // already, each of the same look as its own (found or added in the
        // order of its own sheet); false when they carry the numbers of
        // its own sheet and the target's sheet is left as it was.
        bool inTargetStyles = false;
    };
    // Writes the content into the body of the target from an empty
    // paragraph at the position on, as into an empty document.
    virtual Styles WriteInto(RichDocument &target, int position) const = 0;
    // The content as a document of its own, in the styles of its sheet.
    virtual std::shared_ptr<RichDocument> Document() const = 0;
};

// The value of one variable.
struct tVarRecord
{
    QString NameVar;
    tTypeValue TypVal = tvNone;
    QString FormatV;
    bool ToText = false;
    bool FormatEx = false;
    QString asString;       // for tvStream the packed hexadecimal text of a native stream
    double asFloat = 0;
    int asInteger = 0;
    QString asFileName;
    QByteArray asStream;    // for tvStream a native stream as it is; asString is then not read
    // For tvStream a document made for this value, taken as it is: neither
    // stream is then read. The generator restyles it and fills its variables
    // in place, so a source hands out a new document for every request.
    std::shared_ptr<RichDocument> asDocument;
    // For tvStream content its source writes itself, in place of a document.
    std::shared_ptr<const IWrittenContent> asWritten;

    void Clear() { *this = tVarRecord(); }
};

// A data section lives as long as the engine holds it.
using tDataSectionPtr = std::shared_ptr<tDataSection>;

// The template editor as the project's data source and the windows reach it:
// a template opened in it modally, the data source's definition panel docked
// into its side panel, and the built-in variables (date, time, page, page
// count) that the project's own data does not hold. The editor window
// implements it; generating is the report generator's, which keeps its own
// interface.
class IEditor
{
public:
    virtual ~IEditor() = default;
    // Kept for callers that refresh the editor after a change of theirs;
    // the editor follows its documents itself. True.
    virtual bool UpdateEditor() { return true; }
    // Opens the file and shows the editor modally; true when it was saved.
    virtual bool EditTemplate(const QString &iFileName) = 0;
    // The editor's "Otevřít..." command; true when a file was opened.
    virtual bool OpenFile() = 0;
    // The body (the items between its labels) of the first section of the
    // active document's body named as the definition (exact comparison), in
    // the native format; empty when there is none.
    virtual QByteArray GetSection(const tDefine &define) = 0;
    // The document properties of the active document ("name=value" lines).
    virtual bool GetTemplateProperty(QStringList &prop) = 0;
    // Docks the control into the side panel (none undocks); returns its former parent.
    virtual QWidget *DockDefineEditor(QWidget *aControl) = 0;
    // The data source hid its panel: "Definice" goes off.
    virtual void DefineEditorHided() = 0;
    // A built-in variable, with the page of the active document; any other
    // name gives an empty value.
    virtual tVarRecord GetVariable(const QString &aName, const QString &aDefine) = 0;
};

// The provider of definitions and data: the project window. What a source
// does not offer (editing definitions, a template of its own, a preview)
// answers "not done" by default, so a source states only what it provides.
class IDataSource
{
public:
    virtual ~IDataSource() = default;
    virtual bool AddVariable(QString & /*aDefine*/, QString & /*aText*/, const QString & /*owner*/) { return false; }
    virtual bool EditVariable(QString & /*aDefine*/, QString & /*aText*/, const QString & /*owner*/) { return false; }
    virtual bool AddIncludeFile(QString & /*aDefine*/, QString & /*aText*/, const QString & /*owner*/) { return false; }
    virtual QString GetIncludeFileName(const QString &aDefine) = 0;
    virtual bool EditSection(QString & /*aDefine*/, QString & /*aHint*/, const QString & /*owner*/) { return false; }
    virtual bool AddSection(QString & /*aDefine*/, QString & /*aHint*/, const QString & /*owner*/) { return false; }
    virtual tTypeSection GetSectionType(const QString &aDefine) = 0;
    virtual tDataSectionPtr OpenSection(const QString &aDefine, const tDataSectionPtr &owner) = 0;
    virtual void OpenTemplate(const QString & /*iFileName*/) {}
    virtual void SaveTemplate(const QString & /*iFileName*/) {}
    virtual void CloseTemplate() {}
    virtual void ShowDefineEditor() {}
    virtual void HideDefineEditor() {}
    virtual void Log(const QString & /*iText*/) {}
    virtual void SetOptions(QStringList & /*options*/) {}
    virtual void ShowPreview() {}
    virtual QByteArray GetInsertStream(const QString & /*aDef*/, RichDocument * /*rve*/) { return {}; }
    virtual bool FillDataProperty(RichDocument * /*rv*/, const QString & /*iFileName*/) { return true; }
    virtual bool OkDataProperty(RichDocument * /*rv*/) { return true; }
    // True when the document took over the program's style templates.
    virtual bool UpdateStyle(RichDocument * /*rv*/) { return false; }
};

// One cursor over the records of one template section.
class tDataSection
{
public:
    virtual ~tDataSection() = default;
    virtual void Open() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Last() = 0;
    virtual void Prev() = 0;
    virtual bool eof() = 0;
    virtual bool bof() = 0;
    virtual bool Active() = 0;
    virtual bool print() = 0;
    virtual void Close() = 0;
    virtual int RecCount() = 0;
    virtual int RecNo() = 0;
    virtual tDataSectionPtr Owner() = 0;
    virtual QString Name() = 0;
    virtual tDefine *Define() = 0;
    virtual tTypeSection TypeS() = 0;
    virtual bool TableLocked() = 0;
    virtual void LockTable() = 0;
    virtual void UnlockTable() = 0;
    virtual tVarRecord GetVariable(const QString &aName, const QString &aDefine) = 0;
    virtual bool PrintSection(const QString &aDefine) = 0;
    virtual bool BreakMergeRaw() = 0;
    // A cell of a generated row that held labels: the table and the cell.
    virtual void FormatCell(QTextTable *table, int row, int column) = 0;
    // An item generated from a variable with FormatEx: a cursor selecting it.
    virtual void FormatItem(QTextCursor &item) = 0;
    virtual QString GetVariableList() = 0;
};

// The editor's built-in variables: date, time, page and page count. Any
// other name gives an empty value.
tVarRecord BuiltInVariable(const QString &aName, const QString &aDefine, int currentPage,
                           int pageCount, int posun, const QDateTime &now);

// Delphi-style date and time formats of the built-in variables ("d.m.yyyy",
// "h:nn"), in Czech: d dd ddd dddd (day names) ddddd dddddd (short and long
// date), m mm mmm mmmm (month names; m after h is minutes), yy yyyy, h hh,
// n nn, s ss, z zzz, t tt (short and long time), c (date and time), am/pm,
// a/p, ampm, "/" as the date separator; text in quotes kept as it is.
QString FormatDateTimeText(const QString &format, const QDateTime &value);
