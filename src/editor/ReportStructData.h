#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The report structure as templates carry it: a copy of the table of
// chapters (document property "ReportStruct") and the build stamp
// (property "ReportInfo"), the condition a chapter's masks give, and the
// names under which chapter texts travel. No database here: the store that
// reads and writes the tables sits above.

// Type codes of the structure table stream.
enum tStructFieldType : int { sftString = 1, sftInteger = 3, sftBoolean = 5, sftBlob = 15, sftMemo = 16 };

struct tStructColumn
{
    QString name;
    int type = sftInteger;
    int size = 0;           // the maximum length of a text column, else 0
    bool operator==(const tStructColumn &) const = default;
};

// An in-memory table: columns and rows of values. A value is a null
// QVariant, an int (integer), a bool (Boolean), a QString (texts, GUIDs) or
// a QByteArray (blobs).
class tStructTable
{
public:
    QList<tStructColumn> columns;
    QList<QVariantList> rows;

    int indexOf(const QString &column) const;   // any case; -1 when missing
    QVariant value(int row, const QString &column) const;
    void setValue(int row, const QString &column, const QVariant &value);
    int rowCount() const { return int(rows.size()); }
    bool operator==(const tStructTable &) const = default;
};

// The 26 columns of the table of chapters, in the table's order.
const QList<tStructColumn> &ReportStructColumns();
// The stream type of a column type of the schema ("INT", "VARCHAR(128)",
// "BOOLEAN", "BLOB", "UNIQUEIDENTIFIER", …); the size of VARCHAR in *size.
int StructTypeOfSql(const QString &declaredType, int *size);

// The structure table stream, version 4, little endian.
QByteArray WriteStructStream(const tStructTable &table);
// Reads a stream that may come from any template file: every length and
// count is checked against the bytes that are there. False with a Czech
// message for anything but a well-formed version-4 stream.
bool ReadStructStream(const QByteArray &stream, tStructTable &table, QString *error = nullptr);

// The property value: the stream's bytes as Windows-1250 text, packed.
QString PackReportStruct(const tStructTable &table);
// False with a message when the text is damaged (Base64, zlib or stream);
// an empty text gives an empty table and true.
bool UnpackReportStruct(const QString &text, tStructTable &table, QString *error = nullptr);

// The stamp of a build.
struct tReportInfo
{
    int version = 0;
    QDateTime lastEdit;
    QString lastEditor;
    QString lastComputer;
};
QString PackReportInfo(const tReportInfo &info);
// False when the text is empty or not such a stamp.
bool UnpackReportInfo(const QString &text, tReportInfo &info);

// The condition of a chapter's four masks against the project's report
// settings; empty when every mask is 0 or negative.
QString StructCondition(int typStavby, int typObjektu, int stupenDokumentace, int typVystupu);
QString StructCondition(const tStructTable &table, int row);

// The name of a chapter's text: the legacy editor name, else the editor
// name, else "RVE_" and the GUID; blanks become "_", "{", "}" and "-" go.
// An empty name counts as none.
QString ChapterEditorName(const QVariant &oldEditor, const QVariant &editor, const QVariant &guid);
QString ChapterEditorName(const tStructTable &table, int row);

// A name the user gives a chapter editor becomes a project-file key and an
// identifier of conditions: letters, digits and "_" (blanks, which become
// "_", allowed), not starting with a digit. Empty is valid (no name).
bool IsValidChapterEditorName(const QString &name);
// A template's name becomes a file name in the template folder: not empty,
// no path separator, no leading "." and no character a file name cannot hold.
bool IsValidTemplateName(const QString &name);

// The four mask editors' items, bit i for item i.
const QStringList &StupenDokumentaceItems();
const QStringList &TypVystupuItems();
const QStringList &TypObjektuItems();
const QStringList &TypStavbyItems();
// The fixed list of legacy editor names, the empty one first.
const QStringList &OldEditorNames();
// The content types 0 to 3 and the heading styles.
const QStringList &TypObsahuItems();
const QStringList &HeadingStyleNames();
