/*
 * Drives the template editing commands on small documents and checks the document, the undo
 * history and the error messages. A Template builds its document from tokens, and its commands
 * talk to a DialogSource that plays the user: a test sets the answer, runs a command at a caret
 * and compares the items or the dump with the state before. An empty answer means Cancel. The
 * owners recorded by the source show whether a dialog was opened and which enclosing sections it
 * was told about.
 */
#include "ReportFixture.h"
#include "TemplateCommands.h"

#include "Errors.h"
#include "Functions.h"
#include "ReportGenerator.h"
#include "NativeFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// The data source's dialogs, scripted: each answers with the definition
// and hint it is given here, or cancels when none is.
class DialogSource : public FakeDataSource
{
public:
    DialogSource() : FakeDataSource(QJsonObject()) {}

    QString answer;         // the definition the dialog returns; empty: Cancel
    QString hint = QStringLiteral("nápověda");
    QStringList owners;     // the owner each dialog was given
    QByteArray stream;

    bool reply(QString &define, QString &text, const QString &owner)
    {
        // Recorded before the check for Cancel, so owners also proves that a cancelled dialog was
        // opened. A cancelled one leaves define and text as they were.
        owners << owner;
        if (answer.isEmpty())
            return false;
        define = answer;
        text = hint;
        return true;
    }
    bool AddSection(QString &d, QString &h, const QString &o) override { return reply(d, h, o); }
    bool EditSection(QString &d, QString &h, const QString &o) override { return reply(d, h, o); }
    bool AddVariable(QString &d, QString &t, const QString &o) override { return reply(d, t, o); }
    bool EditVariable(QString &d, QString &t, const QString &o) override { return reply(d, t, o); }
    bool AddIncludeFile(QString &d, QString &t, const QString &o) override { return reply(d, t, o); }
    // The same content is served for any variable; an empty array means that the source has none.
    QByteArray GetInsertStream(const QString &, RichDocument *) override { return stream; }
};

const TemplateDefs kDefs{{{"Budovy", "TypeS=1\r\nTypeVD=1"}, {"Mistnosti", "TypeS=2\r\nTypeVD=2"},
                          {"Uvod", "TypeS=0"}},
                         {{"Nazev", "TypeV=3"}}};

// The commands hold a pointer to the source, which is declared first and so is destroyed after
// them.
struct Template
{
    RichDocument doc;
    DialogSource source;
    tTemplateCommands commands{&source};

    // The editor keeps an undo history; generated documents do not.
    explicit Template(const QString &tokens)
    {
        BuildTemplate(doc, tokens, kDefs);
        // Switched on only after the template is built, so undo() in a test takes back the command
        // and not the building of the template.
        doc.body()->setUndoRedoEnabled(true);
    }
    // Made anew on each call. Tests fetch it again after a command, because item indices and
    // positions have moved.
    ItemList body() { return ItemList(doc, RichPart::Body); }
    // The caret on item i, or a selection over items from..to.
    tCaret at(int i) { const int p = body().item(i).start; return CaretAt(doc, RichPart::Body, p, p); }
    tCaret over(int from, int to)
    {
        return CaretAt(doc, RichPart::Body, body().item(from).start, body().item(to).end);
    }
    QStringList dump() { return DumpPart(doc); }
};

} // namespace

TEST(TemplateCommands, InsertSectionOverUnbalancedSelectionChangesNothing)
{
    // Items: "A", Budovy>, "B", <Budovy; the selection holds the begin label
    // of Budovy but not its end.
    Template t("A Budovy> | B <Budovy");
    // The dialog would answer if it were asked, so the refusal can come only from the unbalanced
    // selection.
    t.source.answer = "Nova\tTypeS=0\r\n";
    const QStringList before = t.dump();
    try {
        t.commands.InsertSection(t.over(0, 1));
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!");
    }
    EXPECT_EQ(t.dump(), before);
    EXPECT_TRUE(t.source.owners.isEmpty()) << "the dialog must not open";
}

// Three items and two new labels make five, with the labels around the selected one. A single
// undo() must remove both, otherwise half a section would be left behind.
TEST(TemplateCommands, InsertSectionWrapsTheSelectionInOneUndoStep)
{
    Template t("Před | Obsah~části | Za");
    t.source.answer = "Popis_stavby\tTypeS=0\r\n";
    const QStringList before = t.dump();
    ASSERT_TRUE(t.commands.InsertSection(t.over(1, 1)));
    ItemList b = t.body();
    ASSERT_EQ(b.count(), 5);
    EXPECT_TRUE(IsSectionLabel(b, 1));
    EXPECT_FALSE(IsEndLabel(b, 1));
    EXPECT_EQ(b.text(2), "Obsah části");
    EXPECT_TRUE(IsEndLabel(b, 3));
    EXPECT_EQ(FindSectionPair(b, 1), qMakePair(1, 3));
    EXPECT_EQ(b.label(1).name, "Popis_stavby");
    EXPECT_EQ(b.label(3).hint, "KONEC\r\nnápověda");
    t.doc.body()->undo();
    EXPECT_EQ(t.dump(), before);
}

TEST(TemplateCommands, InsertSectionWithoutSelectionAndTheOwnerGiven)
{
    Template t("Mistnosti> Text <Mistnosti");
    t.source.answer = "Nova\tTypeS=0\r\n";
    // The caret in the middle of "Text": begin at its start, end at the caret.
    const int p = t.body().item(1).start + 2;
    // Three items become six: two labels are added and "Text" splits into "Te" inside the new
    // section and "xt" behind it.
    ASSERT_TRUE(t.commands.InsertSection(CaretAt(t.doc, RichPart::Body, p, p)));
    ItemList b = t.body();
    ASSERT_EQ(b.count(), 6);
    EXPECT_EQ(b.label(1).name, "Nova");
    EXPECT_EQ(b.text(2), "Te");
    EXPECT_TRUE(IsEndLabel(b, 3));
    EXPECT_EQ(b.text(4), "xt");
    // The dialog is told the section around the caret, here the one the new section is nested in.
    EXPECT_EQ(tDefine::GetName(t.source.owners.value(0)), "Mistnosti");
}

// No answer is set, so each dialog returns Cancel. Items 0 to 3 are the begin label, the variable,
// the end label and "konec".
TEST(TemplateCommands, CancelledDialogsChangeNothing)
{
    Template t("Budovy> $Nazev <Budovy | konec");
    const QStringList before = t.dump();
    EXPECT_FALSE(t.commands.InsertSection(t.at(0)));
    EXPECT_FALSE(t.commands.EditSection(t.at(0), 0));
    EXPECT_FALSE(t.commands.InsertVariable(t.at(3)));
    EXPECT_FALSE(t.commands.EditVariable(t.at(1), 1, {}));
    EXPECT_FALSE(t.commands.AttachFile(t.at(3)));
    EXPECT_EQ(t.dump(), before);
}

// Answer 7 removes the two section labels and keeps what stood between them, the variable label
// included. The paragraphs that held only a section label go too, so four items remain, and one
// undo brings both labels back.
TEST(TemplateCommands, DeleteSectionNoKeepsTheBodyAndUndoRestoresBothLabels)
{
    Template t("Úvod | Budovy> | Tělo $Nazev | <Budovy | Konec");
    const QStringList before = t.dump();
    ItemList b = t.body();
    const int begin = 1;
    ASSERT_TRUE(IsSectionLabel(b, begin));
    QString asked;
    ASSERT_TRUE(t.commands.DeleteSectionAsked(t.at(begin), begin, [&](const QString &text) {
        asked = text;
        return 7;
    }));
    EXPECT_TRUE(asked.startsWith("Opravdu chcete odstranit CELOU vybranou část?\r\n\r\npopis"));
    b = t.body();
    QStringList texts;
    for (int i = 0; i < b.count(); ++i) {
        EXPECT_FALSE(IsSectionLabel(b, i));
        texts << b.text(i);
    }
    EXPECT_EQ(texts, QStringList({"Úvod", "Tělo", "‹Nazev›", "Konec"}));
    t.doc.body()->undo();
    EXPECT_EQ(t.dump(), before);
}

// Answer 6 deletes the section together with its content, answer 2 leaves the document alone. The
// list left is read only for the case that changes something.
TEST(TemplateCommands, DeleteSectionAnswers)
{
    struct Case { int answer; bool changed; QStringList left; };
    const Case cases[] = {
        {6, true, {"A", "Z"}},
        {2, false, {}},
    };
    for (const Case &c : cases) {
        Template t("A | Uvod> vnitřek <Uvod | Z");
        const QStringList before = t.dump();
        EXPECT_EQ(t.commands.DeleteSectionAsked(t.at(1), 1, [&](const QString &) { return c.answer; }), c.changed);
        if (!c.changed) {
            EXPECT_EQ(t.dump(), before);
            continue;
        }
        QStringList texts;
        for (int i = 0; i < t.body().count(); ++i)
            texts << t.body().text(i);
        EXPECT_EQ(texts, c.left);
    }
}

// The begin label has no partner, so the commands must refuse before touching the text.
// EditSection gets an answer, which rules out Cancel as the reason for the unchanged document.
TEST(TemplateCommands, UnpairedLabelsAreRefusedWithTheirMessages)
{
    Template t("Budovy> text | konec");
    const QStringList before = t.dump();
    // Returns the text of the error the command throws, or an empty string when it throws none,
    // which matches no expected message.
    auto message = [](auto run) {
        try {
            run();
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    };
    t.source.answer = "Budovy\tTypeS=1\r\n";
    EXPECT_EQ(message([&] { t.commands.EditSection(t.at(0), 0); }), "Sekce \"Budovy»\" není uzavřena! Nelze upravovat");
    EXPECT_EQ(message([&] { t.commands.DeleteSection(t.at(0), 0, true); }),
              "Sekce \"Budovy»\" není uzavřena! Nelze vymazat");
    EXPECT_EQ(message([&] { t.commands.CutSection(t.at(0), 0); }), "Sekce \"Budovy»\" není uzavřena! Nelze vymazat");
    EXPECT_EQ(t.dump(), before);
}

// The section runs over two paragraphs, so the end label has to be found through its pair. Both
// labels change in one undo step; if only one were renamed, begin and end would no longer carry
// the same name.
TEST(TemplateCommands, EditSectionRenamesBothLabels)
{
    Template t("Uvod> Popis | stavby <Uvod | konec");
    t.source.answer = "Popis_stavby\tTypeS=1\r\nNewP=1\r\n";
    ASSERT_TRUE(t.commands.EditSection(t.at(0), 0));
    ItemList b = t.body();
    const int end = FindSectionPair(b, 0).second;
    ASSERT_GT(end, 0);
    EXPECT_EQ(b.label(0).name, "Popis_stavby");
    EXPECT_EQ(b.label(end).name, "Popis_stavby");
    EXPECT_EQ(b.label(0).caption, "Popis_stavby»");
    EXPECT_EQ(b.label(end).caption, "«Popis_stavby");
    EXPECT_EQ(tDefine(LabelDefine(b, 0)).AsInteger("NewP", 0), 1);
    // A section that lies in no other has an empty owner; it is not listed as its own.
    EXPECT_TRUE(t.source.owners.value(0).isEmpty());
    t.doc.body()->undo();
    EXPECT_EQ(t.body().label(0).name, "Uvod");
}

// Copying is refused while the section is the last thing in the document. Once "dál" follows in a
// new paragraph, the same call succeeds.
TEST(TemplateCommands, CopySectionNeedsAnItemAfterIt)
{
    Template t("A | Uvod> text <Uvod");
    const int begin = 1;
    try {
        t.commands.CopySection(t.at(begin), begin);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Přidejte na konec řádek, nejde kopírovat");
    }
    BuildTemplate(t.doc, "| dál", kDefs);
    const QByteArray fragment = t.commands.CopySection(t.at(begin), begin);
    ASSERT_TRUE(NativeFormat::IsNative(fragment));
    // Pasted at the end it brings a whole section again.
    const int end = t.doc.body()->characterCount() - 1;
    ASSERT_TRUE(t.commands.PasteSection(CaretAt(t.doc, RichPart::Body, end, end), fragment));
    ItemList b = t.body();
    int begins = 0;
    for (int i = 0; i < b.count(); ++i)
        if (IsSectionLabel(b, i) && !IsEndLabel(b, i))
            ++begins;
    // One begin label is the original, the other came with the paste; end labels are section
    // labels too and must be left out of the count.
    EXPECT_EQ(begins, 2);
}

// The section holds plain text only, so no label at all may remain after the cut.
TEST(TemplateCommands, CutSectionTakesItWholeAndGivesItBack)
{
    Template t("A | Uvod> text <Uvod | Z");
    const QByteArray fragment = t.commands.CutSection(t.at(1), 1);
    ASSERT_FALSE(fragment.isEmpty());
    for (int i = 0; i < t.body().count(); ++i)
        EXPECT_FALSE(t.body().isLabel(i));
    RichDocument other;
    QTextCursor c(other.body());
    ASSERT_TRUE(NativeFormat::InsertFragment(other, c, fragment));
    ItemList o(other, RichPart::Body);
    ASSERT_GE(o.count(), 3);
    // The pair reaches from the first item to the last: the fragment is the whole section with
    // nothing of its surroundings.
    EXPECT_EQ(FindSectionPair(o, 0).second, o.count() - 1);
}

// The kind of value decides what is inserted: a label, the content of a file, or the content given
// by the data source.
TEST(TemplateCommands, InsertVariableByValueKind)
{
    QTemporaryDir dir;
    RichDocument included;
    BuildTemplate(included, "Vložený~text", kDefs);
    const QString file = dir.filePath("vlozit.vdt");
    {
        // The file object closes at the end of this block, which writes out its buffer before the
        // command reads the file. The directory must live until the test ends, as the definition
        // holds a path into it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(included));
    }
    RichDocument streamed;
    BuildTemplate(streamed, "Ze~streamu", kDefs);

    struct Case { QString define; QString expected; bool label; bool stream = true; };
    const Case cases[] = {
        {"Nazev\tTypeV=3\r\n", "‹Nazev›", true},
        {"Soubor\tTypeV=6\r\nTextV=" + file + "\r\n", "Vložený text", false},
        {"Proud\tTypeV=5\r\n", "Ze streamu", false},
        // A formatted text the data source has no content for is a label,
        // not a command that ends with nothing inserted.
        {"Kapitola\tTypeV=5\r\n", "‹Kapitola›", true, false},
    };
    for (const Case &c : cases) {
        Template t("A");
        t.source.answer = c.define;
        // The stream is also set for the file case, so finding "Vložený text" there shows that the
        // content came from the file.
        t.source.stream = c.stream ? NativeFormat::SaveFragment(streamed) : QByteArray();
        const int end = t.body().item(0).end;
        ASSERT_TRUE(t.commands.InsertVariable(CaretAt(t.doc, RichPart::Body, end, end))) << c.define.toStdString();
        ItemList b = t.body();
        bool found = false;
        for (int i = 0; i < b.count(); ++i)
            if (b.text(i).contains(c.expected)) {
                found = true;
                EXPECT_EQ(b.isLabel(i), c.label) << c.define.toStdString();
            }
        EXPECT_TRUE(found) << c.define.toStdString();
    }
}

// Editing may change the name and definition of a label but not its look. The label is first given
// a bold style of its own, so a fall back to style 0 would be noticed.
TEST(TemplateCommands, EditVariableKeepsTheTextStyleAndOwnerPath)
{
    Template t("Budovy> Mistnosti> $Nazev <Mistnosti <Budovy | x");
    ItemList b = t.body();
    LabelInfo l = b.label(2);
    l.textStyle = t.doc.styles().findOrAddTextStyle([&] {
        TextStyle s = t.doc.styles().textStyle(0);
        s.bold = true;
        s.name = "Tučně";
        return s;
    }());
    b.setLabel(2, l);
    t.source.answer = "Jmeno\tTypeV=1\r\n";
    ASSERT_TRUE(t.commands.EditVariable(t.at(2), 2, {}));
    b = t.body();
    EXPECT_EQ(b.label(2).name, "Jmeno");
    EXPECT_EQ(b.label(2).caption, "‹Jmeno›");
    EXPECT_EQ(b.label(2).textStyle, l.textStyle);
    // The path lists the enclosing sections from the innermost outwards, one per line. Definitions
    // contain line breaks themselves and are escaped for that reason, so the path has to be split
    // first and each part unescaped afterwards.
    const QStringList path = t.source.owners.value(0).split("\r\n");
    ASSERT_EQ(path.size(), 2);
    EXPECT_EQ(tDefine::GetName(UnescapeText(path[0])), "Mistnosti");
    EXPECT_EQ(tDefine::GetName(UnescapeText(path[1])), "Budovy");
}

// The place for the contents may exist once. The second call has its caret on item 0, away from
// the place, and must still edit the existing one.
TEST(TemplateCommands, ContentsPlaceIsInsertedOnceThenEdited)
{
    Template t("Úvod");
    int edits = 0;
    const tEditToc edit = [&](tObsah &o) {
        ++edits;
        // Gives level 3 on the first call and 4 on the second, so the 4 read back below shows that
        // the second edit was stored.
        o.Level = 2 + edits;
        return true;
    };
    const int end = t.body().item(0).end;
    ASSERT_TRUE(t.commands.InsertContents(CaretAt(t.doc, RichPart::Body, end, end), edit));
    ASSERT_EQ(tReportGenerator::FindContentsPlace(t.doc), 1);
    ASSERT_TRUE(t.commands.InsertContents(t.at(0), edit));
    ItemList b = t.body();
    EXPECT_EQ(b.count(), 2) << "the second command edits the place";
    const LabelInfo l = b.label(1);
    EXPECT_EQ(l.name, "Obsah");
    EXPECT_EQ(l.hint, "Obsah protokolu");
    EXPECT_TRUE(l.tag.startsWith(kContentsPrefix));
    const tDefine d(VariableDefine(l.tag));
    EXPECT_EQ(d.TypeValue(), tvObsah);
    EXPECT_EQ(tObsah(t.doc.styles(), d.ObsahDef()).Level, 4);
    // Cancelled: nothing changes.
    const QStringList before = t.dump();
    EXPECT_FALSE(t.commands.InsertContents(t.at(0), [](tObsah &) { return false; }));
    EXPECT_EQ(t.dump(), before);
}

// Page labels show either their name or the number of a page. The query with false returns true as
// long as one label still shows its name, even in a table cell; the call with true puts the names
// back.
TEST(TemplateCommands, PageVariableNamesInBodyHeaderAndCells)
{
    RichDocument doc;
    TemplateDefs defs{{}, {{"Page", "TypeV=2"}, {"pagecount", "TypeV=2"}}};
    BuildTemplate(doc, "str. $Page", defs, RichPart::Footer);
    QTextCursor c(doc.body());
    BuildTable(doc, c, 1, 1, {"$pagecount"}, defs);
    // Captions as the renderer leaves them: numbers.
    for (RichPart part : {RichPart::Footer}) {
        ItemList l(doc, part);
        // Item 0 of the footer is the text "str. ", so the page label is item 1.
        LabelInfo li = l.label(1);
        li.caption = "3";
        l.setLabel(1, li);
    }
    EXPECT_TRUE(ShowPageVariableNames(doc, false)) << "the cell's label still shows its name";
    ShowPageVariableNames(doc, true);
    EXPECT_EQ(ItemList(doc, RichPart::Footer).label(1).caption, "‹Page›");
    const ItemList cell = ItemList(doc, RichPart::Body).cell(0, 0, 0);
    EXPECT_EQ(cell.label(0).caption, "‹pagecount›");
}
