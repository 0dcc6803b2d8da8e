/*
 * Follows the construction rows of a project through the report, from a single table section to
 * the exported files. KonstrukceReport posts four rows into an open two-building project and opens
 * the report over them; its tests walk sections under different parents. ShippedReport adds
 * required and declared resistances, verdicts and a closure, runs the shipped template and looks
 * into the generated document and its PDF, DOCX, ODT and RTF exports. The tests address the rows
 * by their order of posting, so that order must stay.
 */
#include "TwoBuildingsProject.h"

#include "DocumentExport.h"
#include "KonstrukceProjektu.h"
#include "OfficeParagraphs.h"
#include "PagedDocument.h"
#include "ReportData.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "RtfFormat.h"
#include "RunTool.h"
#include "ZipArchive.h"
#include "items/Budova.h"
#include "items/Projekt.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QFile>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>
#include <memory>

namespace {

// The two buildings of the report fixture ("Sál" in "Objekt A", "Sklad" in
// "Objekt B") with construction rows of both compartments and a sample row.
class KonstrukceReport : public TwoBuildingsProject
{
protected:
    // The project must be open before the rows are added, since posting takes the building and the
    // compartment's name from it. The rows get the indexes 0 to 3: "Sál", the sample, "Sklad",
    // "Sál".
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openProject(false));
        konstrukce = std::make_unique<tKonstrukceProjektu>(doc.get());
        add("Stěna sálu", usek(0)->GUID(), "02.1.a", 2);
        add("Vzorová příčka", kVzor, "02.1.b", 2);
        add("Strop skladu", usek(1)->GUID(), "04.3.a.1", 4);
        add("Stěna sálu 2", usek(0)->GUID(), "02.1.a", 2);
        openReport();
    }
    // Sets the fields while the new row is still being edited and posts them together, so that the
    // posting event sees the compartment. The building and the names are left unset, for posting
    // to fill.
    void add(const char *name, const QString &pu, const char *id, int norma)
    {
        tKonstrukceTable &t = konstrukce->tbKonstrukce;
        const int r = t.Append();
        t.SetValue(r, "FullNazev", QString::fromUtf8(name));
        t.SetValue(r, "PU", pu);
        t.SetValue(r, "TabID", id);
        t.SetValue(r, "TabNorma", norma);
        t.SetValue(r, "TabPopis", QStringLiteral("Popis %1").arg(id));
        t.SetValue(r, "TabUmisteni", QStringLiteral("v objektu"));
        t.Post();
    }
    // Walks the section from its first row and leaves it at the end, so variables that gather
    // values during a walk are complete afterwards.
    QStringList names(const tDataSectionPtr &s, const QString &var = QStringLiteral("FullNazev"))
    {
        QStringList out;
        for (s->First(); !s->eof(); s->Next())
            out << s->GetVariable(var, define(var, QString())).asString;
        return out;
    }
};

// The same table keys are opened under the root, a compartment section and a building section, so
// a difference in the rows shown comes from the parent alone.
const QString kTab = QStringLiteral("TypeS=2\r\nTypeVD=10\r\n");
const QString kUseky = QStringLiteral("TypeS=1\r\nTypeVD=3\r\n");
const QString kBudovy = QStringLiteral("TypeS=1\r\nTypeVD=1\r\n");

// The helper sets neither Objekt, NazevPU nor NazevObjektu, so what is read here was derived from
// PU while posting.
TEST_F(KonstrukceReport, PostingFilledTheBuildingOfEachRow)
{
    const tKonstrukceTable &t = konstrukce->tbKonstrukce;
    EXPECT_EQ(t.Value(0, "Objekt").toString(), doc->Budovy().at(0)->GUID());
    EXPECT_EQ(t.Value(2, "Objekt").toString(), doc->Budovy().at(1)->GUID());
    EXPECT_EQ(t.Value(0, "NazevPU").toString(), "Sál");
    EXPECT_EQ(t.Value(2, "NazevObjektu").toString(), doc->Budovy().at(1)->Name);
}

// With no compartment or building above it, the table leaves out nothing: the sample row is shown
// too, in table order.
TEST_F(KonstrukceReport, TopLevelTableShowsEveryRow)
{
    EXPECT_EQ(names(open("Tab", kTab, root)),
              (QStringList{"Stěna sálu", "Vzorová příčka", "Strop skladu", "Stěna sálu 2"}));
}

// The table is opened anew for each compartment of the walk. Rows 0 and 3 belong to "Sál" and row
// 2 to "Sklad"; the sample's PU names no compartment, so it appears under neither.
TEST_F(KonstrukceReport, CompartmentSectionShowsItsRowsWithoutSamples)
{
    tDataSectionPtr useky = open("Useky", kUseky, root);
    QStringList perUsek;
    for (useky->First(); !useky->eof(); useky->Next())
        perUsek << names(open("Tab", kTab, useky)).join(u'+');
    EXPECT_EQ(perUsek, (QStringList{"Stěna sálu+Stěna sálu 2", "Strop skladu"}));
}

TEST_F(KonstrukceReport, BuildingSectionOfSeveralShowsItsRows)
{
    // Written before UpdateBudovy, so that the source already works with this value when the
    // building section is opened.
    doc->Data()->WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), 1);
    source->UpdateBudovy();
    tDataSectionPtr budovy = open("Budovy", kBudovy, root);
    QStringList perBudova;
    for (budovy->First(); !budovy->eof(); budovy->Next())
        perBudova << names(open("Tab", kTab, budovy)).join(u'+');
    EXPECT_EQ(perBudova, (QStringList{"Stěna sálu+Stěna sálu 2", "Strop skladu"}));
}

// DbKonstrukci is true as soon as either table has a row: the constructions count even when a
// filter hides them, and a single closure without any values is enough.
TEST_F(KonstrukceReport, ConditionsSeeWhetherTheProjectHasConstructions)
{
    const QString keys = QStringLiteral("TypeS=0\r\nPodminka=DbKonstrukci\r\n");
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
    // Whatever filter the table has.
    konstrukce->tbKonstrukce.SetFilterPU(QStringLiteral("{nikde}"));
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
    // Both tables are empty from here until the closure is appended.
    konstrukce->tbKonstrukce.Clear();
    EXPECT_FALSE(root->PrintSection(define("Ok", keys)));
    konstrukce->tbUzavery.Append();
    konstrukce->tbUzavery.Post();
    EXPECT_TRUE(root->PrintSection(define("Ok", keys)));
}

TEST_F(KonstrukceReport, TableItemsCollectTheRequirementRowsWalked)
{
    tDataSectionPtr tab = open("Tab", kTab, root);
    // The walk comes first because TabItems holds the rows walked so far. Four rows give three
    // items: "02/12/1.a" occurs twice and is listed once.
    EXPECT_EQ(names(tab, "TabCSN"), (QStringList{"02/12/1.a", "02/12/1.b", "04/10/3.a.1", "02/12/1.a"}));
    EXPECT_EQ(tab->GetVariable("TabItems", define("TabItems", QString())).asString.toStdString(),
              "02/12/1.a - Popis 02.1.a v objektu\r\n02/12/1.b - Popis 02.1.b v objektu\r\n"
              "04/10/3.a.1 - Popis 04.3.a.1 v objektu");
    EXPECT_TRUE(tab->GetVariableList().contains("TabNazev"));
}

// The tables of a generated document, each as its rows of cell texts joined by " | ".
QList<QStringList> tablesOf(QTextDocument *d)
{
    // Collected in document order by descending through the frames.
    QList<QStringList> out;
    const std::function<void(QTextFrame *)> walk = [&](QTextFrame *frame) {
        // In Qt a table is a frame as well. The walk therefore goes into plain frames and into
        // tables alike, and a nested table follows the one that contains it.
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *t = qobject_cast<QTextTable *>(child)) {
                QStringList rows;
                for (int r = 0; r < t->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell cell = t->cellAt(r, c);
                        // A cell can hold several paragraphs, so the selection runs from its first
                        // to its last position. For merged cells cellAt returns the same cell at
                        // each position it covers, and its text is repeated there.
                        QTextCursor sel = cell.firstCursorPosition();
                        sel.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        cells << sel.selectedText().trimmed();
                    }
                    rows << cells.join(QStringLiteral(" | "));
                }
                out << rows;
            }
            walk(child);
        }
    };
    walk(d->rootFrame());
    return out;
}

// The shipped template over the fixture with evaluated rows: required,
// declared and verdict of the rows of "Sál", the sample, "Sklad", "Sál", and
// a closure of "Sklad".
class ShippedReport : public KonstrukceReport
{
protected:
    // The verdicts are put in ready-made, not worked out, so that the report is tested apart from
    // the evaluation: it has to print what the rows hold.
    void SetUp() override
    {
        KonstrukceReport::SetUp();
        tKonstrukceTable &t = konstrukce->tbKonstrukce;
        const char *const values[][3] = {{"REI 45 DP1", "REI 60 DP1", "vyhovuje"},
                                         {"EI 30", "EI 15", "nevyhovuje"},
                                         {"REI 30", "REI 15", "nevyhovuje"},
                                         {"-", "EI 30", "NELZE POUŽÍT!!!"}};
        // The index follows the base fixture: the second triple belongs to the sample row, so its
        // "nevyhovuje" must not reach the report.
        for (int r = 0; r < 4; ++r) {
            t.SetAndPost(r, "TabOdolnost", QString::fromUtf8(values[r][0]));
            t.SetAndPost(r, "FullOdolnost", QString::fromUtf8(values[r][1]));
            t.SetAndPost(r, "Vyhodnoceni", QString::fromUtf8(values[r][2]));
        }
        tKonstrukceTable &u = konstrukce->tbUzavery;
        const int d = u.Append();
        u.SetValue(d, "FullNazev", QStringLiteral("Dveře skladu"));
        u.SetValue(d, "PU", usek(1)->GUID());
        u.SetValue(d, "TabID", QStringLiteral("04.3.a.1"));
        u.SetValue(d, "TabPopis", QStringLiteral("Požární uzávěry otvorů"));
        u.Post();
        // Set after the first Post, because posting a new compartment can derive the requirement
        // itself; a later change of another field leaves it alone.
        u.SetAndPost(d, "TabOdolnost", QStringLiteral("EW 15 DP1"));
        u.SetAndPost(d, "FullOdolnost", QStringLiteral("EW 30 DP1"));
        u.SetAndPost(d, "Vyhodnoceni", QStringLiteral("vyhovuje"));
    }
    // Fills out from the shipped template and hands back the warnings alone, which a test may
    // check or ignore.
    QStringList generate(RichDocument &out)
    {
        const tReportRunResult r = RunReport(*source, QStringLiteral(VELODAN_TEMPLATE_DIR "/Velodan Office.vdt"), out);
        return r.warnings;
    }
};

TEST_F(ShippedReport, EachCompartmentsTablesHoldRequirementDeclarationAndVerdict)
{
    RichDocument out;
    const QStringList warnings = generate(out);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    QList<QStringList> tables;
    // The report has other tables as well; these two first headings pick out the constructions and
    // the closures.
    for (const QStringList &rows : tablesOf(out.body()))
        if (rows.first().startsWith(QStringLiteral("Konstrukce |")) || rows.first().startsWith(QStringLiteral("Uzávěr |")))
            tables << rows;
    // The use names the row of the standard's table whole: the item and
    // where the construction is.
    const QString header = QStringLiteral(" | Použití dle tabulky ČSN | Požadovaná odolnost | Navržená odolnost | Vyhodnocení");
    // Rows 0 and 3 share the table of "Sál" although others were posted between them. The use
    // joins description and place, "Popis 02.1.a" and "v objektu"; the closure has no place set,
    // so its description stands alone.
    EXPECT_EQ(tables, (QList<QStringList>{
                          {"Konstrukce" + header,
                           "Stěna sálu | Popis 02.1.a v objektu | REI 45 DP1 | REI 60 DP1 | vyhovuje",
                           "Stěna sálu 2 | Popis 02.1.a v objektu | - | EI 30 | NELZE POUŽÍT!!!"},
                          {"Konstrukce" + header, "Strop skladu | Popis 04.3.a.1 v objektu | REI 30 | REI 15 | nevyhovuje"},
                          {"Uzávěr" + header, "Dveře skladu | Požární uzávěry otvorů | EW 15 DP1 | EW 30 DP1 | vyhovuje"},
                      }));
    // Each table under the name of its compartment; the sample row nowhere.
    const QString text = out.body()->toPlainText();
    for (const char *line : {"Požární úsek Sál – stavební konstrukce", "Požární úsek Sklad – stavební konstrukce",
                             "Požární úsek Sklad – požární uzávěry"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // "Sál" has no closure, so not even the caption of an empty table may appear.
    EXPECT_FALSE(text.contains(QStringLiteral("Požární úsek Sál – požární uzávěry")));
    EXPECT_FALSE(text.contains(QStringLiteral("Vzorová příčka")));
}

// One generated document goes through the four export formats, and each file is read back into
// plain text or XML and searched for the same words.
TEST_F(ShippedReport, TheCompleteReportExportedToEachFormatHoldsItsCompartmentsRoomsAndConstructions)
{
    RichDocument out;
    generate(out);
    QTemporaryDir dir;
    // What each file must hold, read by the tools a user's programs stand for
    // (a heading of a narrow column wraps in the PDF: one word of it).
    const QStringList expected{"Sál", "Sklad", "Objekt A", "Stěna sálu", "REI 45 DP1", "NELZE",
                               "Dveře skladu", "Požadovaná", "Vyhodnocení"};
    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Docx, ExportFormat::Odt, ExportFormat::Rtf}) {
        const QString path = PathWithExtension(dir.filePath("Kompletní PBŘ"), format);
        SCOPED_TRACE(path.toStdString());
        QString error;
        ASSERT_TRUE(ExportDocument(out, path, format, ExportOptions(), &error)) << error.toStdString();
        QString text;
        if (format == ExportFormat::Pdf) {
            // The dash makes pdftotext write to its standard output, where the test picks the text
            // up.
            const ToolResult r = runTool("pdftotext", {path, "-"});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            text = r.out;
        } else if (format == ExportFormat::Rtf) {
            RichDocument back;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Read back with the project's own RTF reader into a new document, so this also covers
            // the way from writing to reading.
            ASSERT_TRUE(RtfFormat::Read(back, f.readAll(), &error)) << error.toStdString();
            text = back.body()->toPlainText();
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // DOCX and ODT are ZIP archives whose text sits in one XML entry. It is searched with
            // its tags, so an expected text must stand unbroken within a run. Were the entry
            // absent, text would stay empty and each search would fail.
            QList<QPair<QString, QByteArray>> entries;
            ASSERT_TRUE(ReadZip(f.readAll(), entries, &error)) << error.toStdString();
            for (const auto &[name, bytes] : entries)
                if (name == "word/document.xml" || name == "content.xml")
                    text = QString::fromUtf8(bytes);
        }
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString();
        EXPECT_FALSE(text.contains("Vzorová příčka"));
    }
}

// Captions that introduce what follows them without ending in a colon: a
// compartment's construction and closure tables under its name (from the
// shipped template), and in its protocol the compartment's title, the fire
// water's heading, the captions of its two kinds of water sources and the
// head of the distances. Each stays on the page of what follows it: the
// report's pages read the mark, and the ODT and DOCX carry it for an office
// suite that pages them anew. The lines they introduce go with the page.
TEST_F(ShippedReport, CaptionsWithoutAColonStayWithWhatFollowsInThePagesOdtAndDocx)
{
    // Computed, as `vdreport` computes a project before its report: the
    // protocols hold their results and the fire water.
    doc->VypoctiVse();
    RichDocument out;
    generate(out);
    // The beginnings of paragraphs that must carry the mark; the list after it holds lines that
    // must not. Both serve the generated document first and then the two exported files.
    const QStringList kept{QStringLiteral("Požární úsek Sál – stavební konstrukce"),
                           QStringLiteral("Požární úsek Sklad – požární uzávěry"),
                           QStringLiteral("Požární úsek dle ČSN 73 0802 : Sál"),
                           QStringLiteral("Požadavky na zásobování požární vodou a na počet PHP"),
                           QStringLiteral("a) Vnější odběrná místa"),
                           QStringLiteral("Vzdálenosti od objektu/mezi sebou"),
                           QStringLiteral("b) Vnitřní odběrná místa")};
    const QStringList left{QStringLiteral("Počet PHP"), QStringLiteral("• hydrant"),
                           QStringLiteral("Požární odolnost stavebních konstrukcí")};

    // Finds the first paragraph that begins with the text. Inline objects such as pictures show as
    // a replacement character, which is removed, and runs of blanks are reduced to one before
    // comparing. An invalid block means that nothing was found.
    const auto block = [&](const QString &text) {
        for (QTextBlock b = out.body()->begin(); b.isValid(); b = b.next())
            if (QString(b.text()).remove(QChar::ObjectReplacementCharacter).simplified().startsWith(text))
                return b;
        return QTextBlock();
    };
    for (const QString &text : kept) {
        const QTextBlock b = block(text);
        ASSERT_TRUE(b.isValid()) << text.toStdString();
        // The stored property itself is checked, since the exports have to carry the mark.
        EXPECT_TRUE(b.blockFormat().boolProperty(RichProperty::KeepWithNext)) << text.toStdString();
    }
    for (const QString &text : left) {
        const QTextBlock b = block(text);
        ASSERT_TRUE(b.isValid()) << text.toStdString();
        // Asked through KeepsWithNext instead of the property, so another ground for keeping the
        // line would count as well.
        EXPECT_FALSE(KeepsWithNext(b)) << text.toStdString();
    }

    // Pairs each format with the ZIP entry of its text and the function that splits that XML into
    // paragraphs, so one loop serves both.
    const struct
    {
        ExportFormat format;
        const char *entry;
        QList<OfficeParagraph> (*paragraphs)(const QString &);
    } formats[] = {{ExportFormat::Odt, "content.xml", OdtParagraphs},
                   {ExportFormat::Docx, "word/document.xml", DocxParagraphs}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.entry);
        QString error;
        const QByteArray bytes = ExportBytes(out, f.format, ExportOptions(), &error);
        // Empty bytes mean that the export failed; the reason is then in error.
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        QList<QPair<QString, QByteArray>> entries;
        ASSERT_TRUE(ReadZip(bytes, entries, &error)) << error.toStdString();
        QList<OfficeParagraph> paragraphs;
        for (const auto &[name, xml] : entries)
            if (name == QLatin1String(f.entry))
                paragraphs = f.paragraphs(QString::fromUtf8(xml));
        // The same two lists as above, now held against what an office suite would read.
        ExpectKeptWithNext(paragraphs, kept, left);
    }
}

} // namespace
