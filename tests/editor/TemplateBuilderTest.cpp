/*
 * Builds template documents from a table of report chapters and checks the labels, conditions,
 * texts and styles that come out. The helpers feed one another: chapter() makes a row, table()
 * joins rows with the column list, and build() adds an introduction, runs the builder and collects
 * labels and paragraph texts into a Built. Most tests there change single cells with setValue()
 * between table() and build(). The last tests start one step earlier, from the text source that is
 * parsed into such a table, and follow it through to the finished document and the SQL.
 */
#include "Define.h"
#include "Errors.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "ReportStructSource.h"
#include "RichDocument.h"
#include "TemplateBuilder.h"
#include "TemplateFormat.h"
#include "TemplateSource.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// One chapter row with the defaults of a new chapter.
QVariantList chapter(int id, const QString &name, int typ)
{
    // Values are appended in the order of ReportStructColumns(), the same list table() uses for
    // its columns, so each value lines up with its column. The name checks come before the type
    // check; otherwise integer columns with a default of their own would get 0.
    QVariantList row;
    for (const tStructColumn &c : ReportStructColumns()) {
        const QString &n = c.name;
        if (n == u"ID" || n == u"Idx" || n == u"Poradi")
            row << id;
        else if (n == u"Jmeno" || n == u"Nadpis")
            row << name;
        else if (n == u"Tisk" || n == u"TiskNadpisu" || n == u"StavebniObjekt")
            row << true;
        else if (n == u"TisknoutPrazdne" || n == u"NewPage")
            row << false;
        else if (n == u"StylNadpisu")
            row << QStringLiteral("Nadpis 1");
        else if (n == u"TypObsahu")
            row << typ;
        else if (n == u"GUID")
            row << QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F%1}").arg(id);
        else if (c.type == sftInteger)
            row << 0;
        else
            row << QVariant();
    }
    return row;
}

// The body text and the header serve opposite checks: the builder must drop the first and keep the
// second. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
QByteArray introStream()
{
    RichDocument intro;
    EXPECT_TRUE(BuildTemplateSource(intro, ".part header\nZáhlaví\n.part body\nÚvodní text\n.h1 Vzor\n"));
    return NativeFormat::Save(intro);
}

QByteArray textStream(const QString &text, const QString &font)
{
    RichDocument doc;
    // The font goes into style 0, the style the text is inserted with, so the fragment arrives
    // carrying a font that differs from the template's.
    doc.styles().textStyles[0].fontName = font;
    QTextCursor c(doc.body());
    doc.insertText(c, text, 0);
    return NativeFormat::SaveFragment(doc);
}

struct Built
{
    RichDocument doc;
    QList<LabelInfo> labels;
    QStringList paragraphs;
};

// Appends to the lists in b, so each call needs a fresh Built. Without a defines callback the
// builder gets an empty function.
void build(Built &b, const tStructTable &s, std::function<QByteArray(const QString &)> defines = {})
{
    tTemplateBuildInput in;
    in.structure = s;
    in.uvod = introStream();
    in.defineText = std::move(defines);
    in.info.version = 3;
    BuildTemplateDocument(b.doc, in);
    const ItemList list(b.doc, RichPart::Body);
    for (int i = 0; i < list.count(); ++i)
        if (list.isLabel(i))
            b.labels << list.label(i);
    // Labels sit in the text as object replacement characters. Taking them out leaves the plain
    // text, and a paragraph made only of labels becomes an empty string.
    for (QTextBlock blk = b.doc.body()->begin(); blk.isValid(); blk = blk.next())
        b.paragraphs << blk.text().remove(QChar::ObjectReplacementCharacter);
}

tStructTable table(std::initializer_list<QVariantList> rows)
{
    tStructTable t;
    t.columns = ReportStructColumns();
    for (const QVariantList &r : rows)
        t.rows << r;
    return t;
}

// The space in "Popis Stavby" turns into an underscore for the variable, and the section name is
// its upper-case form behind "SECTION_". The three labels come in document order: begin, variable,
// end.
TEST(TemplateBuilder, EditingFieldBecomesAConditionalSectionWithItsVariable)
{
    QVariantList popis = chapter(1, QStringLiteral("Popis stavby"), 1);
    tStructTable s = table({popis});
    s.setValue(0, "OldEditor", QStringLiteral("Popis Stavby"));
    Built b;
    build(b, s);
    ASSERT_EQ(b.labels.size(), 3);
    const tDefine section(b.labels[0].tag);
    EXPECT_EQ(section.Name, "SECTION_POPIS_STAVBY");
    EXPECT_EQ(section.Podminka(), "(Popis_Stavby<>'')");
    EXPECT_EQ(section.TypeSection(), tsStatic);
    EXPECT_EQ(b.labels[0].hint, QStringLiteral("ZAČÁTEK\n\rSekce pro Popis_Stavby"));
    EXPECT_TRUE(b.labels[0].protectedStyle);
    EXPECT_EQ(b.labels[1].name, "Popis_Stavby");
    EXPECT_EQ(tDefine(b.labels[1].tag).TypeValue(), tvStream);
    EXPECT_EQ(b.labels[2].tag, kEndTag);
    EXPECT_EQ(b.labels[2].hint, QStringLiteral("KONEC\n\rSekce pro Popis_Stavby"));
    EXPECT_TRUE(b.paragraphs.contains("Popis stavby")) << "the heading";
    EXPECT_FALSE(b.paragraphs.contains("Úvodní text")) << "the introduction's own text goes";
    EXPECT_EQ(b.doc.header()->toPlainText(), "Záhlaví") << "its header stays";
}

// The test for a non-empty field appears only when the heading is printed and empty fields are
// not. The masks work by bits: 1 has bit 0 set and gives TypVypoctu=0, 3 has bits 0 and 1 and
// gives both values joined by "or". A mask of 0 adds no condition.
TEST(TemplateBuilder, ConditionsOfEditingSectionsCombineWithTheMasks)
{
    struct Case
    {
        bool tiskNadpisu, prazdne;
        int typStavby;
        const char *expected;
    };
    const Case cases[] = {
        {true, false, 0, "(X<>'')"},
        {true, true, 0, ""},
        {false, false, 0, ""},
        {false, false, 1, "(TypVypoctu=0)"},
        {true, false, 3, "(X<>'')and ((TypVypoctu=0) or (TypVypoctu=1))"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditingSectionCondition(c.tiskNadpisu, c.prazdne, "X", StructCondition(c.typStavby, 0, 0, 0)),
                  QString::fromUtf8(c.expected));
}

// Four chapters cover the ways to a text: type 2 fetches it by the GUID in Definice, type 3 takes
// it from its own Text column, type 0 has a heading only, and a chapter with Tisk off leaves
// nothing behind.
TEST(TemplateBuilder, PredefinedAndOwnTextsAreInsertedWithTheBaseFont)
{
    QVariantList system = chapter(1, QStringLiteral("Systémový"), 2);
    QVariantList own = chapter(2, QStringLiteral("Vlastní"), 3);
    QVariantList nothing = chapter(3, QStringLiteral("Jen nadpis"), 0);
    QVariantList hidden = chapter(4, QStringLiteral("Netisknout"), 3);
    tStructTable s = table({system, own, nothing, hidden});
    s.setValue(0, "Definice", QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}"));
    // Bit 2 is the one set in 4, hence the condition TypObjektuStavby=2 expected below.
    s.setValue(0, "TypObjektu", 4);
    s.setValue(1, "Text", textStream(QStringLiteral("αβγ"), QStringLiteral("Symbol")));
    s.setValue(3, "Tisk", false);
    s.setValue(3, "Text", textStream(QStringLiteral("skryto"), QStringLiteral("Arial")));
    Built b;
    build(b, s, [](const QString &guid) {
        return guid == u"{AAAAAAAA-0000-0000-0000-000000000001}" ? textStream(QStringLiteral("Předdefinovaný"), QStringLiteral("Courier New"))
                                                                 : QByteArray();
    });
    EXPECT_TRUE(b.paragraphs.contains("Předdefinovaný"));
    EXPECT_TRUE(b.paragraphs.contains("αβγ"));
    EXPECT_TRUE(b.paragraphs.contains("Jen nadpis"));
    EXPECT_FALSE(b.paragraphs.join('|').contains("skryto"));
    ASSERT_EQ(b.labels.size(), 2) << "only the masked chapter has a section";
    EXPECT_EQ(tDefine(b.labels[0].tag).Podminka(), "(TypObjektuStavby=2)");
    // The hint names the chapter by its GUID without braces and dashes; the last digit is the id 1
    // that chapter() put in.
    EXPECT_EQ(b.labels[0].hint, QStringLiteral("ZAČÁTEK\n\rPodmínka pro RVE_0F1E2D3C4B5A69788796A5B4C3D2E1F1"));

    const QString base = b.doc.styles().textStyle(0).fontName;
    // A fragment is a run of text in one format, so its style number tells the font really used.
    // Courier New must have given way to the base font, while Symbol must survive.
    for (QTextBlock blk = b.doc.body()->begin(); blk.isValid(); blk = blk.next())
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int no = f.charFormat().property(RichProperty::TextStyleNo).toInt();
            if (f.text() == u"Předdefinovaný") {
                EXPECT_EQ(b.doc.styles().textStyle(no).fontName, base);
            }
            if (f.text() == u"αβγ") {
                EXPECT_EQ(b.doc.styles().textStyle(no).fontName, "Symbol");
            }
        }
}

// Chapters of type 0 produce just their heading, so the first two blocks of the body are the two
// chapters in order.
TEST(TemplateBuilder, HeadingsTakeTheStyleTemplateOfTheirLevel)
{
    QVariantList h2 = chapter(1, QStringLiteral("Druhá úroveň"), 0);
    QVariantList unknown = chapter(2, QStringLiteral("Neznámý styl"), 0);
    tStructTable s = table({h2, unknown});
    s.setValue(0, "StylNadpisu", QStringLiteral("Nadpis 2"));
    s.setValue(0, "NewPage", true);
    s.setValue(1, "StylNadpisu", QStringLiteral("Nadpis 9"));
    Built b;
    build(b, s);
    QTextBlock blk = b.doc.body()->begin();
    ASSERT_EQ(blk.text(), "Druhá úroveň");
    const RichStyleSheet &sheet = b.doc.styles();
    EXPECT_EQ(sheet.paraStyle(blk.blockFormat().property(RichProperty::ParaStyleNo).toInt()).name, "Nadpis 2");
    // The policy is a set of flags; masking it checks the break before the paragraph whatever else
    // is set.
    EXPECT_EQ(blk.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore, QTextFormat::PageBreak_AlwaysBefore);
    blk = blk.next();
    EXPECT_EQ(blk.blockFormat().property(RichProperty::ParaStyleNo).toInt(), 0) << "no template matches: style 0";
}

// The structure and the report info travel as document properties, independent of the printed
// text. Both must unpack to what went in, the version being the 3 set by build().
TEST(TemplateBuilder, StructureWithoutPrintedChaptersStillCarriesBothProperties)
{
    QVariantList row = chapter(1, QStringLiteral("Netisknout"), 0);
    tStructTable s = table({row});
    s.setValue(0, "Tisk", false);
    Built b;
    build(b, s);
    EXPECT_TRUE(b.doc.body()->toPlainText().isEmpty());
    tStructTable back;
    ASSERT_TRUE(UnpackReportStruct(b.doc.property(TemplateProperty::ReportStruct), back));
    EXPECT_EQ(back, s);
    tReportInfo info;
    ASSERT_TRUE(UnpackReportInfo(b.doc.property(TemplateProperty::ReportInfo), info));
    EXPECT_EQ(info.version, 3);
}

// The introduction must be in the native format; RTF bytes make the builder throw instead of
// giving a template without its introduction.
TEST(TemplateBuilder, UnreadableIntroductionStopsTheBuild)
{
    tTemplateBuildInput in;
    in.structure = table({chapter(1, QStringLiteral("A"), 0)});
    in.uvod = QByteArray("{\\rtf1 staré}");
    RichDocument doc;
    EXPECT_THROW(BuildTemplateDocument(doc, in), Exception);
}

// Five chapters are numbered by level: the two with Level=1 hang under the second one and become
// 2.1 and 2.2.
TEST(ReportStructSource, ChaptersBecomeRowsTextsAndAnIntroduction)
{
    const char *source =
        ".var S TypeV=1; FormV=%.2n\n"
        ".part header\nHlava\n.part body\n"
        ".chapter Jmeno=Úvod; TiskNadpisu=0\nTitul {$S}\n"
        ".chapter Jmeno=Popis; Nadpis=1. Popis; NewPage=1\nText popisu\n"
        ".chapter Jmeno=Vlastní; Level=1; Typ=1; OldEditor=PopisStavby; TiskNadpisu=0\n"
        ".chapter Jmeno=Další; Level=1; Typ=0\n"
        ".chapter Jmeno=Závěr\nKonec\n";
    tReportStructSource parsed;
    QString error;
    ASSERT_TRUE(ParseReportStructSource(QString::fromUtf8(source), parsed, &error)) << error.toStdString();
    const tStructTable &t = parsed.structure;
    ASSERT_EQ(t.rowCount(), 5);
    const QStringList oddil{"1", "2", "2.1", "2.2", "3"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(t.value(r, "Oddil").toString(), oddil[r]);
    // The third row points to the second chapter, while a top-level row has a null parent, not 0.
    // Poradi counts among siblings, so 2.2 has 2.
    EXPECT_EQ(t.value(2, "Parent").toInt(), 2);
    EXPECT_TRUE(t.value(0, "Parent").isNull());
    EXPECT_EQ(t.value(3, "Poradi").toInt(), 2);
    // Úvod, Popis and Závěr bring a text and get a definition each; the editing field and the
    // chapter of type 0 do not.
    EXPECT_EQ(parsed.defines.size(), 3);
    EXPECT_EQ(t.value(0, "Definice").toString(), parsed.defines[0].guid);

    RichDocument intro;
    ASSERT_EQ(NativeFormat::Load(intro, parsed.intro), LoadStatus::Ok);
    EXPECT_EQ(intro.header()->toPlainText(), "Hlava");
    // Chapter texts live in the definitions; the introduction takes over only what stands outside
    // the chapters.
    EXPECT_FALSE(intro.body()->toPlainText().contains("Titul"));

    RichDocument doc;
    BuildTemplateDocument(doc, BuildInputOf(parsed, tReportInfo()));
    const QString text = doc.body()->toPlainText();
    EXPECT_TRUE(text.contains("Titul"));
    EXPECT_TRUE(text.contains("1. Popis"));
    EXPECT_TRUE(text.contains("Konec"));
    tDefineList variables;
    GetVariablesList(ItemList(doc, RichPart::Body), variables);
    EXPECT_GE(variables.IndexOf("S"), 0) << "a chapter's labels keep their definitions";
    EXPECT_GE(variables.IndexOf("PopisStavby"), 0);

    const QString sql = ReportDefineSql(parsed);
    EXPECT_EQ(sql.count("INSERT INTO ReportDefine"), 3);
    EXPECT_TRUE(sql.contains("WHERE NOT EXISTS (SELECT 1 FROM ReportStruct)"));
}

TEST(ReportStructSource, MisplacedChaptersNameTheirLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {".chapter Jmeno=A; Level=1\n", "Řádek 1: oddíl bez nadřazeného oddílu"},
        {".chapter Nadpis=A\n", "Řádek 1: oddíl bez jména"},
        {".part header\n.chapter Jmeno=A\n", "Řádek 2: oddíl mimo tělo šablony"},
    };
    for (const auto &[source, message] : cases) {
        tReportStructSource parsed;
        QString error;
        EXPECT_FALSE(ParseReportStructSource(QString::fromUtf8(source), parsed, &error));
        EXPECT_EQ(error, QString::fromUtf8(message));
    }
}

} // namespace
