#pragma once

#include "RichLabel.h"
#include "RichStyles.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTextLength>

#include <functional>
#include <memory>

class QTextCursor;
class QTextDocument;
class QTextTable;
class QTextTableCellFormat;

enum class RichPart { Body, Header, Footer };

// What a run of text may carry besides its style: a tag that the owner reads
// back (the layer only keeps it) and the target of a hyperlink.
struct RunMarks
{
    QString tag;
    QString href;
    bool isEmpty() const { return tag.isEmpty() && href.isEmpty(); }
};

struct PageSetup
{
    double widthMm = 210;
    double heightMm = 297;
    double leftMm = 35;
    double rightMm = 15;
    double topMm = 25;
    double bottomMm = 25;
    double headerMm = 12.5;   // distance of the header from the top edge
    double footerMm = 12.5;   // distance of the footer from the bottom edge
    bool landscape = false;
    bool operator==(const PageSetup &) const = default;
};

// How a new table looks; every field is kept in the native format.
struct TableLook
{
    int width = 0;                  // pixels; 0: the full width
    QList<int> columnWidths;        // pixels; empty: shared out by the layout
    int border = 0;
    QColor borderColor = Qt::black;
    int cellBorder = 1;
    QColor cellBorderColor = Qt::gray;
    int cellPadding = 2;
    int cellSpacing = 0;
    int headerRows = 0;             // rows repeated at the top of every page
    QString name;
    int paragraphStyle = 0;         // of the cells' paragraphs
};

// Why a stream did not become a document. The bytes are kept either way.
enum class LoadStatus { Ok, Foreign, Corrupt, TooNew };

// A paged rich-text document: body, header and footer share one style sheet,
// the page setup, an ordered list of properties (name = value) and the
// pictures they show. A stream the layer cannot read is kept byte for byte,
// so saving such a document gives the stream back unchanged.
class RichDocument
{
public:
    RichDocument();
    ~RichDocument();
    RichDocument(const RichDocument &) = delete;
    RichDocument &operator=(const RichDocument &) = delete;

    QTextDocument *part(RichPart which) const;
    QTextDocument *body() const { return part(RichPart::Body); }
    QTextDocument *header() const { return part(RichPart::Header); }
    QTextDocument *footer() const { return part(RichPart::Footer); }

    RichStyleSheet &styles() { return m_styles; }
    const RichStyleSheet &styles() const { return m_styles; }

    PageSetup page;

    // Document properties keep their order; setting an existing name
    // replaces its value in place.
    const QList<QPair<QString, QString>> &properties() const { return m_properties; }
    QString property(const QString &name) const;
    bool hasProperty(const QString &name) const;
    void setProperty(const QString &name, const QString &value);
    void removeProperty(const QString &name);
    void setProperties(const QList<QPair<QString, QString>> &properties) { m_properties = properties; }

    // Pictures are kept in their encoded form (PNG, JPEG, …) under a name
    // made from their bytes; the same picture twice is stored once.
    QString addPicture(const QByteArray &encoded);
    QByteArray picture(const QString &name) const { return m_pictures.value(name); }
    QStringList pictureNames() const { return m_pictures.keys(); }

    // Empties all three parts, the properties and the pictures; the style
    // sheet and the page setup stay. Forgets an unreadable stream.
    void clear();

    LoadStatus status() const { return m_status; }
    bool isUnreadable() const { return m_status != LoadStatus::Ok; }
    const QByteArray &unreadableBytes() const { return m_unreadable; }
    void setUnreadable(LoadStatus status, const QByteArray &bytes);

    // Writing at a cursor of one of the parts, always with style numbers.
    void insertText(QTextCursor &cursor, const QString &text, int textStyle) const;
    void insertText(QTextCursor &cursor, const QString &text, int textStyle, const RunMarks &marks) const;
    // The character format of a style with the marks on it.
    QTextCharFormat markedFormat(int textStyle, const RunMarks &marks) const;
    void insertLabel(QTextCursor &cursor, const LabelInfo &label) const;
    void insertPicture(QTextCursor &cursor, const QString &name, int width, int height) const;
    void setParaStyle(QTextCursor &cursor, int paraStyle) const;
    static void setPageBreakBefore(QTextCursor &cursor, bool on);
    // A paragraph style named as a heading of that level (1…), found by its
    // name or added with the outline level set.
    int headingParaStyle(int level);
    // The table comes with its borders laid. cellLook, when given, sets up
    // each cell's format besides (SetCellLook's background and alignment)
    // before the cell gets it, so that every cell is set once.
    using CellLook = std::function<void(int row, int column, QTextTableCellFormat &format)>;
    QTextTable *insertTable(QTextCursor &cursor, int rows, int columns, const TableLook &look,
                            const CellLook &cellLook = {}) const;

private:
    std::unique_ptr<QTextDocument> m_parts[3];
    RichStyleSheet m_styles;
    QList<QPair<QString, QString>> m_properties;
    QMap<QString, QByteArray> m_pictures;
    LoadStatus m_status = LoadStatus::Ok;
    QByteArray m_unreadable;
};

// Laying out after every edit costs more than the edit, above all in tables,
// where one cell laid out again lays out the whole table: a document being
// written goes without a layout and gets the text engine's own back (with
// the label drawing) once it is done. Neither does anything twice.
void PauseLayout(QTextDocument *document);
void ResumeLayout(QTextDocument *document);
bool IsLayoutPaused(const QTextDocument *document);

// Pauses the layout of all three parts of a document while it lives (or
// until resumed), unless told to leave them paused.
class LayoutPause
{
public:
    explicit LayoutPause(RichDocument &document, bool restore = true);
    ~LayoutPause();
    void resume(RichPart part);
    LayoutPause(const LayoutPause &) = delete;
    LayoutPause &operator=(const LayoutPause &) = delete;

private:
    RichDocument &m_doc;
    bool m_restore;
};

// Adds rows at the end of a table whose cells take the borders of the last row.
// A writer that appends row after row and lays the whole table's borders
// once it is complete (LayTableBorders) leaves layBorders false.
void AppendTableRows(QTextTable *table, int count, bool layBorders = true);

// Table cells that the layer sets up: vertical alignment and background.
void SetCellLook(QTextTable *table, int row, int column, const QColor &background,
                 Qt::Alignment verticalAlignment, int bestWidth = 0);
// The same on a cell's format, before it is set.
void SetCellLook(QTextTableCellFormat &format, const QColor &background, Qt::Alignment verticalAlignment,
                 int bestWidth = 0);
