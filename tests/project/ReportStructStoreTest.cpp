/*
 * Exercises the chapter structure kept in a database, from editing its tree to writing it into a
 * template file and reading it back. The fixture gives each of its tests a new database in a
 * temporary folder and counts the store's change notifications. Tree edits happen on an in-memory
 * tChapterTree, and Renumber then writes the resulting places to the table, from which the tests
 * read names and numbers again. Template tests load the shipped introduction and script first,
 * since a build without the introduction throws. The last two tests need no database: they check
 * the tree walks and the listing of template files.
 */
#include "DBIniFiles.h"
#include "IniFiles.h"
#include "StyleChoice.h"
#include "T_EditorFiles.h"
#include "Errors.h"
#include "ItemList.h"
#include "NativeFormat.h"
#include "ReportStructStore.h"
#include "RichDocument.h"
#include "TemplateFormat.h"
#include "Tdm.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace {

// A file that can't be opened gives an empty array, so the failure shows up in the caller's own
// check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// VELODAN_TEMPLATE_DIR must be a string literal supplied by the build, because it is joined to "/"
// at compile time.
QString shipped(const char *name) { return QStringLiteral(VELODAN_TEMPLATE_DIR "/") + QLatin1String(name); }

// A construction database in a private folder.
class ReportStructStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and the test body is not run, so tests can rely on an
        // open database.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(dm.CreateNewDatabase(dir.filePath("Velodan.db"))) << dm.LastError().toStdString();
        dm.OpenDatabase(dir.filePath("Velodan.db"), 150);
        ASSERT_TRUE(dm.Enabled());
        // Set once the database is open, so the counter starts with the test's own edits.
        store.Changed = [this] { ++changes; };
    }
    void TearDown() override
    {
        // The database is closed while its folder still exists; the folder goes only when the
        // fixture's members are destroyed.
        dm.CloseDatabase();
        DoneDBConfig();
    }
    // The shipped introduction page and structure script, as the main window
    // puts them into a database.
    void loadShipped()
    {
        // InitUvod is given a copy in the private folder, not the shipped file. A failed assertion
        // in this helper returns only from the helper, and the calling test goes on.
        const QString vdi = dir.filePath("uvod.vdi");
        ASSERT_TRUE(QFile::copy(shipped("Velodan Office.vdi"), vdi));
        dm.InitUvod(vdi);
        const QList<tScriptError> errors = dm.RunScript(QString::fromUtf8(readAll(shipped("ReportDefine.sql"))));
        ASSERT_TRUE(errors.isEmpty()) << errors.first().message.toStdString();
    }
    int count(const QString &sql) { return int(dm.SelectAsInteger(sql)); }
    QStringList names()
    {
        QStringList out;
        for (int id : store.Tree().PreOrder())
            out << store.Value(id, "Jmeno").toString() + u'@' + store.Value(id, "Oddil").toString();
        return out;
    }

    // The order of these members matters: the store is built on dm, and destruction runs
    // backwards, so the folder is removed last.
    QTemporaryDir dir;
    Tdm dm;
    tReportStructStore store{dm};
    int changes = 0;
};

// The body's paragraphs with their labels' tags, the header and footer, the
// page and the structure: what a report made from a template depends on.
QString looksOf(const RichDocument &doc)
{
    QStringList out;
    // The cast lets ItemList take the document; this function only reads through it.
    RichDocument &d = const_cast<RichDocument &>(doc);
    for (RichPart part : {RichPart::Header, RichPart::Footer, RichPart::Body}) {
        const ItemList list(d, part);
        for (int i = 0; i < list.count(); ++i) {
            const RichItem &item = list.item(i);
            // A new paragraph is marked with its style number, so two documents with the same text
            // but other paragraph styles differ.
            QString line = item.startsParagraph ? QStringLiteral("\n¶%1 ").arg(list.paraStyle(i)) : QString();
            if (item.pageBreak)
                line += QStringLiteral("<page>");
            line += list.isLabel(i) ? QStringLiteral("[%1|%2]").arg(list.label(i).name, list.label(i).tag)
                                    : list.text(i);
            out << line;
        }
    }
    // The packed structure is compared as stored. ReportInfo is left out, so a different version
    // number or editor does not count as a difference.
    out << doc.property(TemplateProperty::ReportStruct);
    out << QString::number(doc.page.leftMm) << QString::number(doc.page.widthMm);
    return out.join(QString());
}

TEST_F(ReportStructStoreTest, ShippedScriptBuildsTheShippedTemplate)
{
    loadShipped();
    EXPECT_GT(count("SELECT count(*) FROM ReportStruct"), 10);
    const QString built = dir.filePath("Velodan Office.vdt");
    // The template built from the database is compared with the shipped one by content, not byte
    // by byte. Styles need their own check because looksOf doesn't collect them.
    store.BuildTemplate(built);
    RichDocument fromDb, fromSource;
    ASSERT_EQ(NativeFormat::Load(fromDb, readAll(built)), LoadStatus::Ok);
    ASSERT_EQ(NativeFormat::Load(fromSource, readAll(shipped("Velodan Office.vdt"))), LoadStatus::Ok);
    EXPECT_EQ(looksOf(fromDb), looksOf(fromSource));
    EXPECT_EQ(fromDb.styles(), fromSource.styles());
    EXPECT_TRUE(fromDb.body()->toPlainText().contains("Rozdělení stavby do požárních úseků"));

    // Running the script again keeps the user's structure and its texts once.
    store.SetValue(store.Tree().PreOrder().first(), "Jmeno", QStringLiteral("Moje titulní strana"));
    // Counted after the rename and before the second run, so a text inserted twice would raise the
    // number, and a chapter overwritten by the script would lose its new name.
    const int defines = count("SELECT count(*) FROM ReportDefine");
    dm.RunScript(QString::fromUtf8(readAll(shipped("ReportDefine.sql"))));
    EXPECT_EQ(count("SELECT count(*) FROM ReportDefine"), defines);
    EXPECT_EQ(count("SELECT count(*) FROM ReportStruct WHERE Jmeno = 'Moje titulní strana'"), 1);
}

TEST_F(ReportStructStoreTest, BuiltTemplateCarriesTheStructureAndTwoBuildsRaiseTheVersionByTwo)
{
    loadShipped();
    const tStructTable before = store.LoadStructure();
    ASSERT_EQ(before.columns.size(), 26);
    const QString file = dir.filePath("Moje.vdt");
    // The first build creates the file with version 1; the second finds it there, moves it to the
    // history folder and writes version 2.
    store.BuildTemplate(file);
    store.BuildTemplate(file);
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, readAll(file)), LoadStatus::Ok);
    tStructTable decoded;
    ASSERT_TRUE(UnpackReportStruct(doc.property(TemplateProperty::ReportStruct), decoded));
    // The structure is read from the file and from the table separately, so this compares the
    // whole path through packing, saving, loading and unpacking.
    EXPECT_EQ(decoded, store.LoadStructure());
    EXPECT_EQ(decoded.columns, ReportStructColumns());
    tReportInfo info;
    ASSERT_TRUE(UnpackReportInfo(doc.property(TemplateProperty::ReportInfo), info));
    EXPECT_EQ(info.version, 2);
    EXPECT_FALSE(info.lastEditor.isEmpty());
    EXPECT_TRUE(QDir(dir.filePath("__historie")).exists()) << "the first file went to the history";

    // Loading it back puts the same chapters into an emptied table.
    dm.RunScript(QStringLiteral("DELETE FROM ReportStruct"));
    // With the table emptied and the version reset, the values checked below can come only from
    // the file.
    store.ReportVersion = 0;
    tReportInfo loadedInfo;
    bool hasInfo = false;
    ASSERT_TRUE(store.LoadFromTemplate(file, &loadedInfo, &hasInfo));
    EXPECT_TRUE(hasInfo);
    EXPECT_EQ(store.ReportVersion, 2);
    EXPECT_EQ(store.LoadStructure(), decoded);
}

TEST_F(ReportStructStoreTest, TheIntroductionPagesStoredTextStylesAreTheTemplates)
{
    loadShipped();
    // The settings live in the private folder too. The guard calls DoneConfig even when an
    // assertion leaves the test early.
    InitConfig(dir.filePath("settings.ini"));
    const auto done = qScopeGuard([] { DoneConfig(); });
    RichDocument plain;
    store.BuildTemplate(dir.filePath("Bez.vdt"));
    ASSERT_EQ(NativeFormat::Load(plain, readAll(dir.filePath("Bez.vdt"))), LoadStatus::Ok);
    // If the template used this font already, the checks after the second build would prove
    // nothing.
    ASSERT_NE(plain.styles().textStyle(0).fontName, QStringLiteral("Courier New"));

    // The fonts the user chose for the introduction page in the settings.
    RichStyleSheet chosen = plain.styles();
    for (TextStyle &t : chosen.textStyles)
        if (t.fontName != u"Symbol")
            t.fontName = QStringLiteral("Courier New");
    // Only style 0 gets another size, so the size check below also shows that more than the font
    // name is carried over.
    chosen.textStyles[0].size = 13;
    // The style has to be saved before the next build, which picks it up by this name.
    SaveStyle(chosen, UvodStyleName());

    const QString file = dir.filePath("Moje.vdt");
    store.BuildTemplate(file);
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, readAll(file)), LoadStatus::Ok);
    EXPECT_EQ(doc.styles().textStyle(0).fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(doc.styles().textStyle(0).size, 13);
    // Every chapter's text is written in them, predefined texts included.
    QSet<QString> fonts;
    // Each fragment holds the number of its text style, which is looked up in the document's style
    // sheet to get the font. Blank fragments are skipped because their font can't be seen. The set
    // ends up with one entry only if the chapters share the font.
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (!it.fragment().text().trimmed().isEmpty())
                fonts << doc.styles().textStyle(it.fragment().charFormat().property(RichProperty::TextStyleNo).toInt()).fontName;
    // Symbol was left alone when the styles were changed, so it may still occur.
    fonts.remove(QStringLiteral("Symbol"));
    EXPECT_EQ(fonts, QSet<QString>{QStringLiteral("Courier New")});
}

TEST_F(ReportStructStoreTest, MissingIntroductionWritesNothing)
{
    // The script alone fills in the predefined texts; without InitUvod there is no introduction
    // among them.
    dm.RunScript(QString::fromUtf8(readAll(shipped("ReportDefine.sql"))));
    const QString file = dir.filePath("Bez úvodu.vdt");
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared as well.
    try {
        store.BuildTemplate(file);
        FAIL() << "built without an introduction";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Mezi texty není {UVOD}");
    }
    // The failure must come before the target is created, or a partial template would remain.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportStructStoreTest, TemplatesWithoutOrWithDamagedStructureReplaceNothing)
{
    loadShipped();
    // Compared again at the end, so one snapshot covers all the rejected files.
    const tStructTable before = store.LoadStructure();
    RichDocument plain;
    QFile f(dir.filePath("plain.vdt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NativeFormat::Save(plain));
    // Closing flushes the buffered bytes; loading the file before that could see it incomplete.
    f.close();
    EXPECT_FALSE(store.LoadFromTemplate(dir.filePath("plain.vdt")));
    // A missing file is reported by false, the same as a template without a structure.
    EXPECT_FALSE(store.LoadFromTemplate(dir.filePath("missing.vdt")));

    // This structure unpacks properly but has two columns instead of the full set, so it is turned
    // down with false, not an exception.
    tStructTable narrow;
    narrow.columns = {{"ID", sftInteger, 0}, {"Jmeno", sftString, 128}};
    narrow.rows << QVariantList{1, QStringLiteral("jiný")};
    RichDocument other;
    other.setProperty(TemplateProperty::ReportStruct, PackReportStruct(narrow));
    QFile o(dir.filePath("narrow.vdt"));
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(NativeFormat::Save(other));
    o.close();
    EXPECT_FALSE(store.LoadFromTemplate(dir.filePath("narrow.vdt")));

    RichDocument damaged;
    // Here the property is present but can't be unpacked. That throws, unlike the cases above, and
    // must still leave the table as it was.
    damaged.setProperty(TemplateProperty::ReportStruct, QStringLiteral("eJzLSM3JyVcozy/KSQEAGgQEXQ=="));
    QFile d(dir.filePath("damaged.vdt"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(NativeFormat::Save(damaged));
    d.close();
    EXPECT_THROW(store.LoadFromTemplate(dir.filePath("damaged.vdt")), Exception);
    EXPECT_EQ(store.LoadStructure(), before);
}

TEST_F(ReportStructStoreTest, TreeCommandsRenumberTheChapters)
{
    // Parent 0 means the top level; it is stored as null, as checked below.
    const int a = store.AddChapter(0, "A");
    const int b = store.AddChapter(0, "B");
    const int c = store.AddChapter(0, "C");
    const int a1 = store.AddChapter(a, "A1");
    EXPECT_EQ(store.Value(a1, "Parent").toInt(), a) << "a chapter added while one is focused is its child";
    EXPECT_TRUE(store.Value(a, "Parent").isNull()) << "with nothing focused, a top-level chapter";
    EXPECT_GE(changes, 4);
    store.Renumber(store.Tree(), false);
    EXPECT_EQ(names(), QStringList({"A@1", "A1@1.1", "B@2", "C@3"}));

    // The steps build on each other: each starts from the order the previous one left in the
    // table, so inserting or moving one changes what the later ones must expect.
    struct Step
    {
        const char *what;
        std::function<void(tChapterTree &)> move;
        QStringList expected;
    };
    // Indenting makes a chapter the last child of the sibling before it, so B goes from 2 to 1.2
    // behind A1, and C moves up to 2. Outdenting puts it right after its former parent. The last
    // step would place C inside its own branch, so nothing moves.
    const Step steps[] = {
        {"indent B under A", [&](tChapterTree &t) { t.Indent(b); }, {"A@1", "A1@1.1", "B@1.2", "C@2"}},
        {"B up", [&](tChapterTree &t) { t.MoveUp({b}); }, {"A@1", "B@1.1", "A1@1.2", "C@2"}},
        {"indent the first child", [&](tChapterTree &t) { t.Indent(b); }, {"A@1", "A1@1.1", "B@1.1.1", "C@2"}},
        {"outdent B", [&](tChapterTree &t) { t.Outdent(b); }, {"A@1", "A1@1.1", "B@1.2", "C@2"}},
        {"outdent B again", [&](tChapterTree &t) { t.Outdent(b); }, {"A@1", "A1@1.1", "B@2", "C@3"}},
        {"A and B down", [&](tChapterTree &t) { t.MoveDown({a, b}); }, {"C@1", "A@2", "A1@2.1", "B@3"}},
        {"drop A onto C", [&](tChapterTree &t) { t.Drop({a}, c); }, {"C@1", "A@1.1", "A1@1.1.1", "B@2"}},
        {"drop C onto its own child", [&](tChapterTree &t) { t.Drop({c}, a1); }, {"C@1", "A@1.1", "A1@1.1.1", "B@2"}},
    };
    for (const Step &s : steps) {
        // The move changes only this in-memory tree; Renumber is what stores it.
        tChapterTree tree = store.Tree();
        s.move(tree);
        store.Renumber(tree, false);
        EXPECT_EQ(names(), s.expected) << s.what;
    }
    // Idx follows the pre-order walk and Level the depth.
    EXPECT_EQ(store.Value(a1, "Idx").toInt(), 3);
    // Depth counts from 0, so A1 at 1.1.1 has level 2.
    EXPECT_EQ(store.Value(a1, "Level").toInt(), 2);

    // C now holds A and A1, so only B is left.
    store.DeleteChapter(c);
    EXPECT_EQ(count("SELECT count(*) FROM ReportStruct"), 1) << "the chapter goes with everything below it";
}

TEST_F(ReportStructStoreTest, DroppedChaptersAreStoredUnderTheirNewParentUntilRenumbered)
{
    // A (A1, A2), B, C (C1)
    const int a = store.AddChapter(0, "A");
    const int a1 = store.AddChapter(a, "A1");
    const int a2 = store.AddChapter(a, "A2");
    const int b = store.AddChapter(0, "B");
    const int c = store.AddChapter(0, "C");
    const int c1 = store.AddChapter(c, "C1");
    store.Renumber(store.Tree(), false);
    ASSERT_EQ(names(), QStringList({"A@1", "A1@1.1", "A2@1.2", "B@2", "C@3", "C1@3.1"}));
    // Gives a chapter's stored place as parent/order, such as "2/1000", with "null" for the top
    // level.
    const auto stored = [&](int id) {
        const QVariant parent = store.Value(id, "Parent");
        return QStringLiteral("%1/%2").arg(parent.isNull() ? QStringLiteral("null") : parent.toString(),
                                          store.Value(id, "Poradi").toString());
    };
    const auto id = [](int x) { return QString::number(x); };

    // These cases also run one after another on the same table, each starting from the numbering
    // the one before it produced.
    struct Case
    {
        const char *what;
        QList<int> ids;
        int target;
        tDropPlace place;
        QStringList storedAtOnce;    // Parent/Poradi of the moved chapters before renumbering
        QStringList renumbered;
    };
    // The stored order from 1000 up is provisional and doesn't show the final position: A1 dropped
    // before C1 is stored as 1000 yet becomes 2.2.1, ahead of C1 at 2.2.2. The position comes from
    // the tree. In the last case A1 already lies under C, so only C is moved and reported, and A1
    // follows as its child.
    const Case cases[] = {
        {"two chapters onto another, in the tree's order whatever the selection's",
         {c, a2}, b, tDropPlace::Onto, {id(b) + "/1000", id(b) + "/1001"},
         {"A@1", "A1@1.1", "B@2", "A2@2.1", "C@2.2", "C1@2.2.1"}},
        {"before a top-level chapter: no parent", {a1}, a, tDropPlace::Before, {"null/1000"},
         {"A1@1", "A@2", "B@3", "A2@3.1", "C@3.2", "C1@3.2.1"}},
        {"before a nested chapter: its parent, right before it", {a1}, c1, tDropPlace::Before,
         {id(c) + "/1000"}, {"A@1", "B@2", "A2@2.1", "C@2.2", "A1@2.2.1", "C1@2.2.2"}},
        {"after a chapter", {a}, c1, tDropPlace::After, {id(c) + "/1000"},
         {"B@1", "A2@1.1", "C@1.2", "A1@1.2.1", "C1@1.2.2", "A@1.2.3"}},
        {"a chapter and its child: the child goes along", {c, a1}, a2, tDropPlace::Onto, {id(a2) + "/1000"},
         {"B@1", "A2@1.1", "C@1.1.1", "A1@1.1.1.1", "C1@1.1.1.2", "A@1.1.1.3"}},
    };
    for (const Case &k : cases) {
        tChapterTree tree = store.Tree();
        const int before = changes;
        // DropChapters updates this tree as well as the table, and the same tree must go to
        // Renumber, since it alone holds the exact new order.
        const QList<int> moved = store.DropChapters(tree, k.ids, k.target, k.place);
        QStringList atOnce;
        // The returned IDs come in tree order, so A2 gets 1000 and C 1001 though C was selected
        // first.
        for (int m : moved)
            atOnce << stored(m);
        EXPECT_EQ(atOnce, k.storedAtOnce) << k.what;
        EXPECT_GT(changes, before) << k.what << ": the structure counts as changed";
        store.Renumber(tree, false);
        EXPECT_EQ(names(), k.renumbered) << k.what;
    }
}

TEST_F(ReportStructStoreTest, ADropIntoOneOfTheDroppedChaptersIsRefused)
{
    const int a = store.AddChapter(0, "A");
    const int a1 = store.AddChapter(a, "A1");
    const int a11 = store.AddChapter(a1, "A11");
    const int b = store.AddChapter(0, "B");
    store.Renumber(store.Tree(), false);
    const QStringList before = names();
    // Taken after the setup, which raises the counter itself.
    const int changesBefore = changes;
    const struct
    {
        const char *what;
        QList<int> ids;
        int target;
        tDropPlace place;
    } refused[] = {
        {"onto itself", {a}, a, tDropPlace::Onto},
        {"onto its grandchild", {a}, a11, tDropPlace::Onto},
        {"before its child", {a}, a1, tDropPlace::Before},
        {"after its grandchild", {a}, a11, tDropPlace::After},
        {"one of several into another's child", {b, a}, a1, tDropPlace::Onto},
        {"onto a chapter that is not there", {b}, 9999, tDropPlace::Onto},
    };
    for (const auto &r : refused) {
        tChapterTree tree = store.Tree();
        // An empty list is how a refusal is reported; the tree passed in must then be unchanged
        // too.
        EXPECT_TRUE(store.DropChapters(tree, r.ids, r.target, r.place).isEmpty()) << r.what;
        EXPECT_EQ(tree.PreOrder(), store.Tree().PreOrder()) << r.what << ": the tree is untouched";
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(changes, changesBefore) << "nothing was written";
}

TEST_F(ReportStructStoreTest, ColumnNamesAreCheckedAndValuesBound)
{
    const int a = store.AddChapter(0, "A");
    // The quote and semicolon must come back as plain text. A column name can't be bound as a
    // parameter in SQL, so one that isn't a known column throws instead.
    store.SetValue(a, "Jmeno", QStringLiteral("x'; DROP TABLE ReportStruct; --"));
    EXPECT_EQ(store.Value(a, "Jmeno").toString(), "x'; DROP TABLE ReportStruct; --");
    EXPECT_THROW(store.SetValue(a, "Jmeno = 1; --", 1), Exception);
    const QString guid = store.AddDefine(QStringLiteral("Vlastní"));
    store.SetDefineText(guid, "text");
    EXPECT_EQ(store.DefineText(guid), "text");
    // Would return a text if the ID were pasted into the query; as a bound value it matches no
    // row.
    EXPECT_TRUE(store.DefineText(QStringLiteral("' OR 1=1 --")).isEmpty());
}

TEST(ChapterTreeWalks, ChaptersComeInTheTreesOrderWithTheNumbersOfTheirPlaces)
{
    // 1 (2 (3), 4), 5
    tChapterTree tree;
    const std::pair<int, int> chapters[] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}};   // (ID, parent)
    for (auto [id, parent] : chapters)
        tree.Add(id, parent);
    EXPECT_EQ(tree.PreOrder(), QList<int>({1, 2, 3, 4, 5}));
    // This order lets a caller remove chapters one by one without leaving any without its parent.
    // The chapter itself is not included.
    EXPECT_EQ(tree.Descendants(1), QList<int>({3, 2, 4})) << "sub-chapters before their chapter";
    // Parent 0 stands for the whole forest, so the top-level chapters are listed too.
    EXPECT_EQ(tree.Descendants(0), QList<int>({3, 2, 4, 1, 5}));
    EXPECT_TRUE(tree.Descendants(3).isEmpty());
    // The order among siblings and the overall index count from 1, the level from 0. Chapter 4 is
    // the second child of 1, so it has order 2, level 1, index 4 and number "1.2".
    const struct
    {
        int id, parent, poradi, level, idx;
        const char *oddil;
    } places[] = {
        {1, 0, 1, 0, 1, "1"}, {2, 1, 1, 1, 2, "1.1"}, {3, 2, 1, 2, 3, "1.1.1"}, {4, 1, 2, 1, 4, "1.2"}, {5, 0, 2, 0, 5, "2"},
    };
    const QHash<int, tChapterTree::Place> assigned = tree.Assign();
    EXPECT_EQ(assigned.size(), 5);
    for (const auto &p : places) {
        // An ID that is absent gives a default Place, which fails the comparison below.
        const tChapterTree::Place a = assigned.value(p.id);
        EXPECT_EQ(std::tuple(a.parent, a.poradi, a.level, a.idx, a.oddil), std::tuple(p.parent, p.poradi, p.level, p.idx, QString::fromLatin1(p.oddil)))
            << "chapter " << p.id;
    }

    // An order that lists a chapter twice (3 also under 5) walks it once,
    // where it stands first, as every walk does.
    tree.Add(3, 5);
    EXPECT_EQ(tree.PreOrder(), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(tree.Descendants(0), QList<int>({3, 2, 4, 1, 5}));
    // The number comes from the first place, under chapter 2, not from the later one under 5.
    EXPECT_EQ(tree.Assign().value(3).oddil, QStringLiteral("1.1.1"));
}

TEST(TemplateList, ListsNamesThatBeginWithALetterOrDigitAndTheOfficeTemplateFirst)
{
    QTemporaryDir dir;
    // The files stay empty, so only their names decide. The underscore, the leading dot and the
    // .txt extension rule out three of them; the rest are listed without extension and sorted,
    // with "Velodan Office" moved ahead of "2024" and "Abc".
    for (const char *name : {"_Main.vdt", "Abc.vdt", "Velodan Office.vdt", "2024.vdt", ".skryta.vdt", "x.txt"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TemplateList(dir.path()), QStringList({"Velodan Office", "2024", "Abc"}));
}

} // namespace
