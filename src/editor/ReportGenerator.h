#pragma once

#include "EditInterfaces.h"
#include "Errors.h"
#include "ItemList.h"
#include "PageLookup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Turns a template into a report: copies its body, header and footer into an
// output document and, walking the copy item by item, expands sections,
// replaces variables by their values and expands tables, asking the data
// source and its data sections for everything. This is the generating half of
// the template editor; the window keeps the editing half.

// Stands in for a data section the data source did not give: one pass, no
// records, no values. Stubs of a section start from it too.
class tEmptySection : public tDataSection
{
public:
    void Open() override {}
    void First() override {}
    void Next() override {}
    void Last() override {}
    void Prev() override {}
    bool eof() override { return true; }
    bool bof() override { return true; }
    bool Active() override { return true; }
    bool print() override { return true; }
    void Close() override {}
    int RecCount() override { return 0; }
    int RecNo() override { return 0; }
    tDataSectionPtr Owner() override { return nullptr; }
    QString Name() override { return {}; }
    tDefine *Define() override { return nullptr; }
    tTypeSection TypeS() override { return tsStatic; }
    bool TableLocked() override { return false; }
    void LockTable() override {}
    void UnlockTable() override {}
    tVarRecord GetVariable(const QString &, const QString &) override { return {}; }
    bool PrintSection(const QString &) override { return true; }
    bool BreakMergeRaw() override { return false; }
    void FormatCell(QTextTable *, int, int) override {}
    void FormatItem(QTextCursor &) override {}
    QString GetVariableList() override { return {}; }
};

// A generation that cannot go on; the message is the text the user sees.
class EGenerateError : public Exception
{
public:
    using Exception::Exception;
};

namespace GenerateMessage {
inline const QString OpenRepeat = QStringLiteral("Chyba při otevření opakovací sekce");
inline const QString InsertRepeat = QStringLiteral("Chyba při načtení opakování \"%s\"");
inline const QString InsertFile = QStringLiteral("Chyba při načtení souboru \"%s\"");
inline const QString InsertStream = QStringLiteral("Chyba při načtení streamu proměnné \"%s\"");
inline const QString SaveStream = QStringLiteral("Chyba při uložení streamu");
inline const QString InsertVariable = QStringLiteral("Chyba při načtení proměnné \"%s\"");
inline const QString NotClosed = QStringLiteral("Sekce \"%s\" není uzavřena!");
inline const QString FileIncludesItself = QStringLiteral("Soubor \"%s\" vkládá sám sebe");
inline const QString StreamIncludesItself = QStringLiteral("Proměnná \"%s\" vkládá sama sebe");
inline const QString IncludesTooDeep =
    QStringLiteral("Vkládané soubory a proměnné jsou vnořeny příliš hluboko (\"%s\")");
inline const QString TableWithoutRecordRows =
    QStringLiteral("Tabulka sekce \"%s\" nemá řádky pro záznamy (řádků %d, hlavička %d, patička %d)");
inline const QString SectionsTooDeep = QStringLiteral("Sekce jsou vnořeny příliš hluboko (\"%s\")");
inline const QString TooManyRecords = QStringLiteral("Šablona opakuje sekce příliš mnohokrát (\"%s\")");
inline const QString Elapsed = QStringLiteral("Zpracováno za %d s");
}

// The settings of section "Program" that generation reads.
struct tGenerateConfig
{
    bool Spojovat = true;       // column merging in tables
    QByteArray HeaderConfig;    // native streams; empty leaves the template's own
    QByteArray FooterConfig;
    QByteArray PageConfig;      // a native stream whose page setup the report takes
};

class tReportGenerator
{
public:
    // How deep included files and stream values may nest.
    static constexpr int kMaxIncludeDepth = 16;
    // How deep sections may nest, and how many records of sections one run
    // may print: sections nested in a template from outside would otherwise
    // overflow the stack, or multiply their records (three compartments in
    // ten nested compartment sections are 59 049 copies) until the program
    // seems to hang. A real report nests a few levels and prints thousands.
    static constexpr int kMaxSectionDepth = 32;
    static constexpr int kMaxRecords = 50000;

    explicit tReportGenerator(IDataSource *source = nullptr) : m_source(source) {}

    void SetDataSource(IDataSource *source) { m_source = source; }
    IDataSource *DataSource() const { return m_source; }
    void SetPageLookup(IPageLookup *pages) { m_pages = pages; }
    IPageLookup *PageLookup() const { return m_pages; }
    void SetConfig(const tGenerateConfig &config) { m_config = config; }
    const tGenerateConfig &Config() const { return m_config; }

    // The page-number offset of the document being generated.
    int Posun() const { return m_posun; }
    void SetPosun(int posun) { m_posun = posun; }
    // "Zpracováno za %d s" after a generation, also one that failed.
    QString Hint() const { return m_hint; }
    // What generation noticed but went on with.
    QStringList Warnings() const { return m_warnings; }

    // Generates the template's body, header and footer into out with the root
    // data section. templateFileName (may be empty) is where relative
    // includes are found. Errors pass on as EGenerateError or the data
    // source's own exceptions; out keeps what was generated so far.
    void DoGenerate(RichDocument &templ, RichDocument &out, const tDataSectionPtr &ds, int iPosun,
                    bool loadConfig, const QString &templateFileName = QString());
    // The body of a template file or stream in the native format; false when
    // it cannot be read (nothing else happens then).
    bool GenerateFromFile(const QString &fileName, RichDocument &out, const tDataSectionPtr &ds);
    bool GenerateFromStream(const QByteArray &stream, RichDocument &out, const tDataSectionPtr &ds,
                            const QString &baseFolder = QString());

    // Builds or refreshes the table of contents at top-level item kde of the body.
    void GenerujObsah(RichDocument &editor, int kde);

    // Appends a formatted text ("\B", "\I", "\C ff0000", …) to the body of rv.
    static void ParseString(RichDocument &rv, const QString &s, int &StyleNo, int aParaNo,
                            bool AppendLine);

    // The built-in variables (date, time, page, page count) for a position in
    // the body of a document, pages from the page lookup plus the offset.
    tVarRecord GetVariable(const QString &aName, const QString &aDefine, const RichDocument &document,
                           int position) const;

    // The first table-of-contents place among the body's top-level items, -1 when none.
    static int FindContentsPlace(const RichDocument &document);

private:
    struct Context;
    struct WrittenRecord;

    bool generateFromStream(const QByteArray &stream, RichDocument &out, const tDataSectionPtr &ds,
                            const QString &baseFolder, const QString &self);
    // Each record's copy goes to the sink, when one is given, as soon as it is
    // generated, and out holds only the copy being generated; without one
    // the copies are appended to out.
    using RecordSink = std::function<void(RichDocument &copy)>;
    bool generateDocument(const RichDocument &templ, RichPart templPart, RichDocument &out,
                          RichPart outPart, bool pageBreaks, int level, tDataSectionPtr ds,
                          const Context &ctx, const RecordSink &sink = {});
    void generateItems(ItemList &list, int i, const Context &ctx);
    int generateSection(ItemList &list, int i, const QString &define, const Context &ctx);
    int replaceVariable(ItemList &list, int i, const Context &ctx);
    int insertIncluded(ItemList &list, int i, RichDocument &content, const QString &key,
                       const QString &shownName, bool isFile, const QString &baseFolder,
                       const Context &ctx, const std::shared_ptr<RichDocument> &own = {});
    // own (the content itself): the content was made for this insertion
    // alone and is generated in place instead of in a copy.
    // A document made for a variable's value, inserted in place of its label.
    int includeDocument(ItemList &list, int i, const std::shared_ptr<RichDocument> &content,
                        const QString &name, const Context &ctx);
    // Whether the label at the list's only item, of content its source
    // writes itself, may be left to its section to write in place.
    static bool mayBeWritten(const ItemList &list, const Context &ctx);
    void expandTable(ItemList &list, int i, const Context &ctx);
    void fillRow(ItemList &list, int tableItem, int row, const Context &ctx);
    void generateInPlace(RichDocument &doc, const Context &ctx);
    // One more record of a section printed; fails past kMaxRecords.
    void countRecord(const tDataSectionPtr &ds);

    IDataSource *m_source = nullptr;
    IPageLookup *m_pages = nullptr;
    tGenerateConfig m_config;
    int m_posun = 0;
    QString m_hint;
    QStringList m_warnings;
    int m_records = 0;  // records of sections printed in this run
};
