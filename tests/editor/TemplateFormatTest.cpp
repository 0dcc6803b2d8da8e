/*
 * Checks the helpers that write report template labels into rich text and read them back: captions
 * and tags, pairing of section begins and ends, owners, balanced selections, lists of definitions
 * and file formats. Where a document is needed to walk through, a short token string describes it;
 * build() turns the tokens into labels and text, Template keeps the RichDocument, and body() gives
 * the item list that the helpers search. Positions in the expected results are indices into that
 * list, counted from 0. A section's kind follows from the first letter of its name, so the samples
 * need no separate type.
 */
#include "Functions.h"
#include "QtPrinters.h"
#include "TemplateFormat.h"

#include <QTextCursor>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Sections are named by their kind: R repeat, T table, S static, F file, X text.
tTypeSection kindOfName(const QString &name)
{
    // at(0) needs a name that is not empty. Plain names such as "A" or "B" reach the default and
    // so become file sections.
    switch (name.at(0).unicode()) {
    case u'R': return tsRepeat;
    case u'T': return tsTable;
    case u'S': return tsStatic;
    case u'X': return tsText;
    default: return tsFile;
    }
}

QString defineOf(const QString &name)
{
    // The type is stored as the number of its enum value, and TypeSection() has to read the same
    // number back.
    return name + QStringLiteral("\tTypeS=") + QString::number(int(kindOfName(name))) + "\r\n";
}

// The walks ask for a section's type through this callback; here the definition alone answers, so
// no data source is needed.
const SectionTypeOf typeOf = [](const QString &define) { return tDefine(define).TypeSection(); };

// "A>" begins section A, "<A" ends it, "$v" is a variable, anything else text;
// "|" starts a new paragraph.
void build(RichDocument &doc, QTextCursor &c, const QString &tokens)
{
    // Runs again when build() fills a table cell of the same document; it has to find the styles
    // already there, or each call would add another set.
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    // An end label must lose its "<" before kindOfName looks at the first letter. A begin label
    // can pass the whole token, because "R1>" starts with the letter anyway.
    for (const QString &t : tokens.split(' ', Qt::SkipEmptyParts)) {
        if (t == "|")
            c.insertBlock();
        else if (t.endsWith('>'))
            doc.insertLabel(c, SectionBeginLabel(defineOf(t.chopped(1)), "popis", kindOfName(t), styles));
        else if (t.startsWith('<'))
            doc.insertLabel(c, SectionEndLabel(defineOf(t.mid(1)), "popis", kindOfName(t.mid(1)), styles));
        else if (t.startsWith('$'))
            doc.insertLabel(c, VariableLabel(t.mid(1) + "\tTypeV=1\r\n", "nápověda", 0));
        else
            doc.insertText(c, t, 0);
    }
}

struct Template
{
    RichDocument doc;
    explicit Template(const QString &tokens)
    {
        QTextCursor c(doc.body());
        build(doc, c, tokens);
    }
    ItemList body() { return ItemList(doc, RichPart::Body); }
};

} // namespace

TEST(TemplateFormat, LabelsCarryCaptionsTagsAndHints)
{
    RichDocument doc;
    const LabelStyles styles = SetupLabelStyles(doc.styles());
    EXPECT_EQ(SetupLabelStyles(doc.styles()).section[tsTable], styles.section[tsTable])
        << "a second set-up finds the styles it added";
    const TextStyle &repeat = doc.styles().textStyle(styles.section[tsRepeat]);
    EXPECT_EQ(repeat.name, "Označení sekce");
    EXPECT_EQ(repeat.color, QColor(128, 0, 0));
    EXPECT_TRUE(repeat.bold && repeat.protectStyle && repeat.protectDelete && repeat.noAutoSwitch);
    EXPECT_FALSE(doc.styles().textStyle(styles.fileVariable).protectDelete);
    EXPECT_EQ(doc.styles().textStyle(styles.contents).color, QColor(0, 128, 128));

    struct Case { tTypeSection kind; const char *begin; const char *end; };
    // Static and text sections get single marks, the others double ones. The definition says
    // TypeS=1 in each row while the kind changes, so the caption must follow the kind passed in.
    const Case captions[] = {{tsStatic, "A›", "‹A"}, {tsRepeat, "A»", "«A"}, {tsTable, "A»", "«A"},
                             {tsFile, "A»", "«A"}, {tsText, "A›", "‹A"}};
    for (const Case &c : captions) {
        const LabelInfo b = SectionBeginLabel("A\tTypeS=1\r\n", "Místnosti", c.kind, styles);
        const LabelInfo e = SectionEndLabel("A\tTypeS=1\r\n", "Místnosti", c.kind, styles);
        EXPECT_EQ(b.caption, QString::fromUtf8(c.begin));
        EXPECT_EQ(e.caption, QString::fromUtf8(c.end));
        EXPECT_EQ(b.tag, "A\tTypeS=1\r\n");
        // The end's tag does not name its section. Pairing still has to tell the end of A from the
        // end of B, so the name must come from another part of the label.
        EXPECT_EQ(e.tag, "-END-");
        EXPECT_EQ(b.hint, "ZAČÁTEK\r\nMístnosti");
        EXPECT_EQ(e.hint, "KONEC\r\nMístnosti");
        EXPECT_TRUE(b.protectedStyle && e.protectedStyle);
        EXPECT_EQ(b.name, "A");
    }
    const LabelInfo file = FileVariableLabel("Soubor\tTypeV=6\r\n", "Příloha", styles);
    // The mark and "»" stand before the whole definition; VariableDefine takes them off again.
    EXPECT_EQ(file.tag, "-FILE-»Soubor\tTypeV=6\r\n");
    EXPECT_EQ(file.hint, "Příloha\rCtrl+Click - otevře soubor k úpravám");
    EXPECT_FALSE(file.protectedStyle);
    const LabelInfo toc = ContentsLabel("Obsah\tTypeV=7\r\nObsah=ABCD\r\n", styles);
    // The name stops at the tab of the first line; the second line, "Obsah=ABCD", is carried in
    // the tag.
    EXPECT_EQ(toc.name, "Obsah");
    EXPECT_EQ(toc.caption, "‹Obsah›");
    EXPECT_EQ(toc.hint, "Obsah protokolu");
    EXPECT_EQ(toc.tag, "-CONTEX-»Obsah\tTypeV=7\r\nObsah=ABCD\r\n");
}

TEST(TemplateFormat, PairingAndOwners)
{
    struct Case
    {
        const char *tokens;
        int at;              // a section label to pair, or the place for the owner
        int begin, end;      // expected pair (-1 when `at` is not a label to pair)
        const char *owner;   // expected owner section of the place `at`
    };
    // In "A> B> <A <B" the pair of B is (1, 3): the end between them belongs to A and is passed
    // over, so overlapping sections still pair by name.
    const Case cases[] = {
        // Same-named sections nest: the outer begin pairs with the last end.
        {"A> A> <A <A", 0, 0, 3, ""},
        {"A> A> <A <A", 1, 1, 2, ""},
        {"A> A> <A <A", 3, 0, 3, ""},
        {"A> B> <A <B", 1, 1, 3, ""},
        {"<A x", 0, -1, -1, ""},              // an end without a begin
        {"A> x", 0, -1, -1, ""},              // a begin without an end
        // Owners: only repeat and table sections own; a closed section is skipped.
        {"R1> x <R1 y", 1, -1, -1, "R1"},
        {"R1> x <R1 y", 3, -1, -1, ""},
        {"R1> S1> x <S1", 2, -1, -1, "R1"},
        {"T1> R2> <R2 x", 3, -1, -1, "T1"},
        {"F1> X1> x", 2, -1, -1, ""},
        {"<R1 x", 1, -1, -1, ""},
        {"R1> | R2> x <R2 | y", 4, -1, -1, "R1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tokens) + " @" + std::to_string(c.at));
        Template t(QString::fromUtf8(c.tokens));
        ItemList list = t.body();
        // A row tests pairing when it expects a pair or when `at` is a section label, so "<A x" at
        // 0 must give (-1, -1). Otherwise it tests the owner of the place: in "R1> x <R1 y" place
        // 1 belongs to R1 and place 3 to nothing.
        if (c.begin >= 0 || IsSectionLabel(list, c.at)) {
            EXPECT_EQ(FindSectionPair(list, c.at), qMakePair(c.begin, c.end));
        } else {
            const QString owner = OwnerSection(list, c.at, typeOf);
            EXPECT_EQ(tDefine::GetName(owner), QString::fromUtf8(c.owner));
            // The owner comes back as its whole definition, not just as a name.
            if (*c.owner) {
                EXPECT_EQ(owner, defineOf(QString::fromUtf8(c.owner)));
            }
        }
    }
}

TEST(TemplateFormat, OwnerPathListsEnclosingSectionsInnermostFirst)
{
    Template t("R1> S1> T2> x");
    ItemList list = t.body();
    // Going back from x the walk meets T2, S1 and R1; S1 is static and is left out. Escaping keeps
    // the CR LF inside a definition apart from the CR LF that separates two entries.
    EXPECT_EQ(OwnerPath(list, 3, typeOf), EscapeText(defineOf("T2")) + "\r\n" + EscapeText(defineOf("R1")));
    // A begin label does not own itself, and nothing stands before item 0.
    EXPECT_EQ(OwnerPath(list, 0, typeOf), "");

    // Inside a table cell the path is that of the table.
    Template cell("R1> |");
    QTextCursor c(cell.doc.body());
    c.movePosition(QTextCursor::End);
    QTextTable *table = cell.doc.insertTable(c, 1, 1, TableLook());
    QTextCursor inCell = table->cellAt(0, 0).firstCursorPosition();
    build(cell.doc, inCell, "T9> x");
    ItemList body = cell.body();
    // Item 0 is the label, and the table is expected at 2, behind the empty paragraph that "|"
    // opened. The test stops here on failure, since an item that is no table would give an empty
    // cell list below.
    ASSERT_EQ(body.kind(2), ItemKind::Table);
    EXPECT_EQ(body.cell(1, 0, 0).count(), 0) << "an item that is no table has no cells";
    const ItemList inner = body.cell(2, 0, 0);
    // T9 opens inside the cell and is missing from the path, though OwnerSection finds it at the
    // same place. Inside a cell the two calls therefore cannot stand in for each other.
    EXPECT_EQ(OwnerPath(inner, 1, typeOf), EscapeText(defineOf("R1")));
    EXPECT_EQ(OwnerSection(inner, 1, typeOf), defineOf("T9"));
}

TEST(TemplateFormat, BalancedSelections)
{
    struct Case { const char *tokens; int from, to; bool balanced; };
    // Only labels from `from` to `to`, both included, count. "<A A>" has as many ends as begins
    // and still fails because the end comes first, so comparing counts is not enough. "A> $v <A"
    // from 1 to 1 passes, as the selected variable is no section label.
    const Case cases[] = {
        {"A> x <A", 0, 2, true},
        {"x y", 0, 1, true},
        {"A> x", 0, 1, false},
        {"x <A", 0, 1, false},
        {"<A A>", 0, 1, false},
        {"A> <A B>", 0, 2, false},
        {"A> B> <B <A", 0, 3, true},
        {"A> $v <A", 1, 1, true},
        {"| A> | x", 0, 1, false},           // a paragraph holding only another begin label
    };
    for (const Case &c : cases) {
        Template t(QString::fromUtf8(c.tokens));
        EXPECT_EQ(IsBalancedSelection(t.body(), c.from, c.to), c.balanced) << c.tokens;
    }
}

TEST(TemplateFormat, SectionAndVariableLists)
{
    Template t("R1> $Plocha S1> <S1 $Plocha <R1 | T2> x");
    QTextCursor c(t.doc.body());
    c.movePosition(QTextCursor::End);
    QTextTable *table = t.doc.insertTable(c, 1, 2, TableLook());
    QTextCursor inCell = table->cellAt(0, 1).firstCursorPosition();
    build(t.doc, inCell, "R3> $Patro <R3");
    ItemList body = t.body();
    const LabelStyles styles = SetupLabelStyles(t.doc.styles());
    QTextCursor end(t.doc.body());
    end.movePosition(QTextCursor::End);
    // body was made before these two labels go in, yet both are expected among the variables, so
    // the list has to show the document as it is when asked.
    t.doc.insertLabel(end, FileVariableLabel("Soubor\tTypeV=6\r\n", "", styles));
    t.doc.insertLabel(end, ContentsLabel("Obsah\tTypeV=7\r\n", styles));

    tDefineList sections;
    GetSectionsList(body, sections, typeOf);
    QStringList names;
    // An entry reads name<owner. R3 lies in a table cell and still gets T2, the section left open
    // before the table; R1 was closed earlier and does not count.
    for (int i = 0; i < sections.Count(); ++i)
        names << sections.DefName(i) + "<" + tDefine::GetName(sections.StringList(i)->OwnerDef());
    EXPECT_EQ(names, QStringList({"R1<", "R3<T2", "S1<R1", "T2<"}));

    tDefineList variables;
    // Plocha occurs twice in the text and once in the result. Patro comes from the table cell, so
    // cells are searched too.
    GetVariablesList(body, variables);
    QStringList vars;
    for (int i = 0; i < variables.Count(); ++i)
        vars << variables.DefName(i);
    // By the names the user knows, not by the marks of their tags.
    EXPECT_EQ(vars, QStringList({"Obsah", "Patro", "Plocha", "Soubor"}));
    EXPECT_EQ(variables.StringList(variables.IndexOf("Obsah"))->TypeValue(), tvObsah);
    EXPECT_EQ(variables.DefineByName("Plocha"), "TypeV=1\r\n");
}

TEST(TemplateFormat, DefinitionsOfLabels)
{
    struct Case { const char *tag; const char *define; };
    // The mark is taken off only together with its "»"; "-FILE-" alone comes back unchanged.
    const Case cases[] = {
        {"-FILE-»Soubor\tTypeV=6\r\n", "Soubor\tTypeV=6\r\n"},
        {"-CONTEX-»Obsah\tTypeV=7\r\n", "Obsah\tTypeV=7\r\n"},
        {"V\tPopis=a»b\r\n", "V\tPopis=a»b\r\n"},   // a "»" of the description stays
        {"-FILE-", "-FILE-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VariableDefine(QString::fromUtf8(c.tag)), QString::fromUtf8(c.define)) << c.tag;

    // The whole name is compared, without regard to case.
    for (const char *name : {"Page", "page", "PAGECOUNT", "PageCount"})
        EXPECT_TRUE(IsPageNumberLabel(name)) << name;
    EXPECT_FALSE(IsPageNumberLabel("Pages"));
}

TEST(TemplateFormat, FileFormatsByExtension)
{
    const QString filter = QStringLiteral("Šablony (*.vdt;*.vdi)|*.vdt;*.vdi");
    struct Case { const char *file; TemplateFileFormat format; };
    // "a.vd" is only the beginning of the pattern "*.vdt" and must not match it; it ends as
    // Custom, as do an unlisted extension and a name without one.
    const Case cases[] = {
        {"a.RVF", TemplateFileFormat::Native}, {"a.vdt", TemplateFileFormat::Native},
        {"a.VDI", TemplateFileFormat::Native}, {"a.vd", TemplateFileFormat::Custom},
        {"a.rtf", TemplateFileFormat::Rtf}, {"a.Txt", TemplateFileFormat::Text},
        {"a.pas", TemplateFileFormat::Text}, {"a.doc", TemplateFileFormat::Custom},
        {"bez", TemplateFileFormat::Custom},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileFormatByExtension(c.file, filter), c.format) << c.file;
}
