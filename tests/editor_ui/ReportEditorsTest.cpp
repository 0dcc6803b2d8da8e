/*
 * Exercises the report chapter editor, the project page that hosts it and the window that edits
 * the report structure, using real Qt widgets under GoogleTest. The chapter tests write a small
 * structure table to a template file in a temporary directory and open an editor over it whose
 * texts go to an in-memory hash; the page tests put a tDataFile in place of that hash. The
 * structure window tests create a database, build templates from the shipped source and answer the
 * window's prompts from queues. Those queues must be filled before the action that asks, because
 * the prompt handlers take from them during the call. Moves in the structure are first stored with
 * provisional numbers and renumbered later, so several tests control the timer between the two
 * steps.
 */
#include "ChapterTemplate.h"
#include "ChapterTreeWidget.h"
#include "DBIniFiles.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "Packing.h"
#include "Registry.h"
#include "DataFile.h"
#include "ReportEdit.h"
#include "ReportEditPage.h"
#include "ProgressInfo.h"
#include "ReportStructWindow.h"
#include "RichDocument.h"
#include "ReportStructSource.h"
#include "RichEditor.h"
#include "TemplateFormat.h"
#include "Tdm.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------------ chapter editor

QVariantList chapter(int id, int parent, const QString &name, int typ)
{
    return ChapterRow(id, parent, name, typ);
}

// The file name is fixed, so a second call with the same directory targets the same path. A test
// that needs another template beside the first passes a second directory.
QString writeTemplate(const QTemporaryDir &dir, const tStructTable &t)
{
    return WriteChapterTemplate(dir.filePath("Test.vdt"), t);
}

struct ChapterFixture
{
    // Declared first and therefore destroyed last, after the other members. The table is written
    // out only by make(), so a test changes the table before calling it; an editor made earlier
    // does not see later changes.
    QTemporaryDir dir;
    tStructTable table;
    QHash<QString, QString> store;   // "name|perBuilding" -> packed text
    // Chapter keys in the order they were written, repeats included, so a test can prove that one
    // save caused exactly one write.
    QStringList writes;

    ChapterFixture()
    {
        table.columns = ReportStructColumns();
        table.rows << chapter(1, 0, "Popis", 0) << chapter(2, 1, "Text stavby", 1) << chapter(3, 1, "Nic", 0)
                   << chapter(4, 0, "Netištěný", 1) << chapter(5, 4, "Pod netištěným", 1) << chapter(6, 0, "Přílohy", 1)
                   << chapter(7, 0, "Systémový", 2) << chapter(8, 0, "Rodinný", 1);
        // setValue counts rows from zero while the ids start at one: row 1 is chapter 2, "Text
        // stavby", and row 7 is chapter 8, "Rodinný". Row 5 is unprinted yet carries the key
        // "Prilohy", which makes it the attachments case; row 4 stays printed itself and tests
        // being under an unprinted parent.
        table.setValue(1, "OldEditor", QStringLiteral("PopisStavby"));
        table.setValue(3, "Tisk", false);
        table.setValue(5, "Tisk", false);
        table.setValue(5, "OldEditor", QStringLiteral("Prilohy"));
        table.setValue(7, "TypObjektu", 3);
    }
    std::unique_ptr<TReportEdit> make()
    {
        // Both callbacks capture this and work on the fixture's hash, so an editor must be
        // destroyed before its fixture. Two editors made from one fixture share the stored texts.
        // The flag becomes part of the key as 1 or 0, for example "PopisStavby|1".
        return std::make_unique<TReportEdit>(
            writeTemplate(dir, table),
            [this](const QString &name, bool so) { return store.value(name + u'|' + QString::number(so)); },
            [this](const QString &name, bool so, const QString &text) {
                writes << name;
                store.insert(name + u'|' + QString::number(so), text);
            });
    }
};

QStringList visibleNames(const QTreeWidget *tree)
{
    // The iterator walks depth first, a parent before its children, and also visits collapsed
    // branches. isHidden tells only of the item's own flag, so a child left unhidden under a
    // hidden parent would still be listed. The const_cast is needed because the iterator takes a
    // non-const tree; nothing is changed through it.
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if (!(*it)->isHidden())
            out << (*it)->text(0);
    return out;
}

TEST(ReportEdit, ShowsPrintedChaptersAndAttachmentsOnly)
{
    ChapterFixture f;
    auto edit = f.make();
    // "Netištěný" is missing because it is not printed, and "Pod netištěným" because its parent is
    // not. "Přílohy" is not printed either but stays, since its key marks it as the attachments.
    EXPECT_EQ(visibleNames(edit->Tree()), QStringList({"Popis", "Text stavby", "Nic", "Přílohy", "Systémový", "Rodinný"}));
    EXPECT_EQ(edit->NameReader("PopisStavby"), "Text stavby");
    // A key that no chapter carries comes back unchanged instead of as an empty caption.
    EXPECT_EQ(edit->NameReader("Neznámý"), "Neznámý");

    // Turns off what the fixture left visible. Row 5 is already unprinted, so it must lose its
    // attachments key to disappear; rows 3 and 4 need no change, as they were not shown before.
    f.table.setValue(0, "Tisk", false);
    f.table.setValue(1, "Tisk", false);
    f.table.setValue(2, "Tisk", false);
    f.table.setValue(5, "OldEditor", QVariant());
    f.table.setValue(6, "Tisk", false);
    f.table.setValue(7, "Tisk", false);
    auto empty = f.make();
    EXPECT_EQ(empty->Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(empty->ActiveEditor().isEmpty());
}

TEST(ReportEdit, EachChapterShowsItsStateImage)
{
    ChapterFixture f;
    f.table.setValue(0, "Ikona", 4);
    f.table.setValue(5, "Ikona", 5);
    auto edit = f.make();
    auto *tree = edit->findChild<QTreeWidget *>();
    ASSERT_TRUE(tree);
    // QIcon has no comparison of its own, so icons are rendered at one fixed size and compared as
    // pixels.
    const auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    QHash<QString, QImage> shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        shown.insert((*it)->text(0), image((*it)->icon(0)));
    ASSERT_TRUE(shown.contains("Popis") && shown.contains("Přílohy") && shown.contains("Text stavby"));
    // Two null images compare equal, so without this check the comparisons below could pass with
    // no icon drawn at all.
    EXPECT_FALSE(shown["Popis"].isNull());
    EXPECT_EQ(shown["Popis"], image(ChapterStateIcon(4))) << "the start of the buildings' section";
    EXPECT_EQ(shown["Přílohy"], image(ChapterStateIcon(5))) << "its end";
    EXPECT_NE(shown["Popis"], shown["Přílohy"]);
    EXPECT_NE(shown["Text stavby"], shown["Popis"]);
}

TEST(ReportEdit, ProjectSettingsFilterTheChapters)
{
    struct Case
    {
        int mask;
        bool shownForFamilyHouse;
    };
    // The expected results fit a test of bit 2 for the setting 2 passed below: 3 is binary 011 and
    // lacks the bit, so the chapter is hidden; 4 is 100 and has it. A mask of 0 sets no
    // restriction, and -1 has the bit along with the rest.
    const Case cases[] = {{3, false}, {4, true}, {0, true}, {-1, true}};
    for (const Case &c : cases) {
        // A new fixture for each mask, so neither the table nor the filter state of one case
        // carries over into the next.
        ChapterFixture f;
        f.table.setValue(7, "TypObjektu", c.mask);
        auto edit = f.make();
        edit->UpdateEditor(0, 0, 0, 2);   // "rodinný domek"
        EXPECT_EQ(visibleNames(edit->Tree()).contains("Rodinný"), c.shownForFamilyHouse) << c.mask;
        // With -1 for the settings the chapter must return even under mask 3, which hid it a
        // moment before. This also proves that the filter is worked out again on each call and
        // does not only ever hide.
        edit->UpdateEditor(-1, -1, -1, -1);   // a project without these settings
        EXPECT_TRUE(visibleNames(edit->Tree()).contains("Rodinný")) << c.mask;
    }
}

TEST(ReportEdit, OnlyEditingFieldsOpenTheEditorAndTextsGoThroughTheProject)
{
    ChapterFixture f;
    auto edit = f.make();
    QTreeWidget *tree = edit->Tree();
    // A chapter of type 0 can be chosen and gives the title, but it has no text of its own, so the
    // editor stays hidden and there is no active key.
    tree->setCurrentItem(tree->topLevelItem(0));   // type 0
    EXPECT_FALSE(edit->EditorShown());
    EXPECT_TRUE(edit->ActiveEditor().isEmpty());
    EXPECT_EQ(edit->Title(), "Popis");

    // Naming the building changes the title from the bare caption to "SO 01: Text stavby"; the
    // editor's key and name do not depend on it.
    edit->SetBudova(QStringLiteral("SO 01"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_TRUE(edit->EditorShown());
    EXPECT_EQ(edit->ActiveEditor(), "PopisStavby");
    EXPECT_EQ(edit->EditorName(), "T_MainVyp.PopisStavby");
    // The text store keys the editor by its chapter, wherever the frame sits.
    EXPECT_EQ(UniqueEditorName(edit->Editor()), "T_MainVyp.PopisStavby");
    EXPECT_EQ(edit->Title(), "SO 01: Text stavby");
    edit->Editor()->setPlainText(QStringLiteral("Stavba je dvoupodlažní."));
    // Storing goes through the fixture's write callback. The text arrives there as hex of the
    // native format, which is why the check unpacks and loads it before looking for a word, and
    // under flag 1, the per-building key.
    edit->SaveEditor();
    ASSERT_EQ(f.writes, QStringList({"PopisStavby"}));
    RichDocument back;
    ASSERT_EQ(NativeFormat::Load(back, UnpackHexToStream(f.store.value("PopisStavby|1"))), LoadStatus::Ok);
    EXPECT_TRUE(back.body()->toPlainText().contains("dvoupodlažní"));
    // The remembered position is the chapter's identifier, not its row or caption; its last digit
    // here is the id 2 of "Text stavby".
    const QString guid = edit->LastEditor();
    EXPECT_EQ(guid, "{00000000-0000-0000-0000-000000000002}");

    // Another chapter, and back: the text comes from the project.
    tree->setCurrentItem(tree->topLevelItem(2));
    EXPECT_NE(UniqueEditorName(edit->Editor()), "T_MainVyp.PopisStavby");
    // A second editor over the same hash has never seen the typing, so finding the text in it
    // proves the way back through the read callback. SetLastEditor alone must choose the chapter
    // and load its text.
    auto again = f.make();
    again->SetLastEditor(guid);
    EXPECT_EQ(again->ActiveEditor(), "PopisStavby");
    EXPECT_TRUE(again->Editor()->toPlainText().contains("dvoupodlažní"));
}

TEST(ReportEdit, EmptyKeysChildrenFirstAndDemoTexts)
{
    ChapterFixture f;
    auto edit = f.make();
    QStringList keys;
    edit->SaveEmptyData([&](const QString &name, bool) { keys << name; });
    // Only the visible chapters of type 1 report a key; types 0 and 2 do not. "Rodinný" has no
    // OldEditor, so its key is built from its identifier: "RVE_" and 32 digits, here 31 zeros and
    // the id 8.
    EXPECT_EQ(keys, QStringList({"PopisStavby", "Prilohy", QStringLiteral("RVE_") + QString(31, u'0') + u'8'}));

    edit->SetBudova(QStringLiteral("SO 01"));
    edit->FillDemoTexts(true);
    RichDocument demo;
    ASSERT_EQ(NativeFormat::Load(demo, UnpackHexToStream(f.store.value("PopisStavby|1"))), LoadStatus::Ok);
    const QStringList lines = demo.body()->toPlainText().split('\n', Qt::SkipEmptyParts);
    // One heading line with the key and twelve lines that join the chapter's caption with the
    // building's name make 13. Blank lines were dropped by the split and do not count.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Editor: PopisStavby");
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(lines[i], "Text stavby SO 01");
}

// ------------------------------------------------------------ chapter page of a project

struct ChapterPage
{
    // The order of members matters: page comes last and is destroyed first, while the data it
    // writes to, the tab widget it sits in and the template's directory still exist.
    ChapterFixture f;
    QTabWidget pcStavba;
    // Created without a parent, but addTab in the constructor hands it to the tab widget, which
    // then deletes it.
    QWidget *host = new QWidget;
    tDataFile data;
    // Counts calls of the page's change callback. Tests compare it with zero or ask for more than
    // zero, as one typed word may report several changes.
    int changes = 0;
    std::unique_ptr<TReportEditPage> page;

    ChapterPage()
    {
        pcStavba.addTab(host, QStringLiteral("Texty pro PBŘ"));
        page = std::make_unique<TReportEditPage>(&pcStavba, host, data, writeTemplate(f.dir, f.table), [this] { ++changes; });
    }
    TReportEdit &edit() { return *page->Edit(); }
    void showChapter(const QString &name)
    {
        // The search is recursive because chapters such as "Text stavby" lie below another one. A
        // failed ASSERT leaves only this helper, not the calling test, so the caller goes on with
        // the chapter shown before.
        const QList<QTreeWidgetItem *> found = edit().Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        edit().Tree()->setCurrentItem(found[0]);
    }
    QString plainText(const QString &section, const QString &key)
    {
        RichDocument doc;
        // An unreadable or missing text yields a marker that no test looks for, so a contains()
        // check fails and the marker tells why, instead of an empty text that hides the cause.
        if (NativeFormat::Load(doc, UnpackHexToStream(data.ReadString(section, key))) != LoadStatus::Ok)
            return QStringLiteral("<nečitelné>");
        return doc.body()->toPlainText();
    }
};

TEST(ReportEditPage, TypingIsAnUnsavedChangeAtOnceAndLoadingAChapterIsNot)
{
    ChapterPage p;
    p.showChapter("Text stavby");
    EXPECT_EQ(p.changes, 0) << "showing a chapter is no change";
    p.edit().Editor()->setFocus();
    // Typing goes through key events, the way a user's input arrives, rather than through
    // setPlainText. QTest::keyClicks turns each character into Latin-1, so text typed in these
    // tests keeps to plain ASCII letters.
    QTest::keyClicks(p.edit().Editor(), QStringLiteral("Steny"));
    EXPECT_GT(p.changes, 0) << "the project must know of the text before the chapter is left";
    // Nothing is in the project yet: the text goes there when stored.
    EXPECT_TRUE(p.data.ReadString(kObjekt, "PopisStavby").isEmpty());
}

TEST(ReportEditPage, BeforeARunTheTypedTextAndEmptyKeysGoIntoTheProject)
{
    // The key of "Rodinný", which nobody opens or types into here. Its presence after the run can
    // therefore come only from the filling in of empty keys.
    const QString rodinny = QStringLiteral("RVE_") + QString(31, u'0') + u'8';
    const QStringList budovy{QStringLiteral("\\Budova\\{A}\\"), QStringLiteral("\\Budova\\{B}\\")};
    struct Case
    {
        const char *what;
        QStringList buildings;
        QStringList sections;   // where each chapter key must be
    };
    // An empty list of buildings means the keys belong in kObjekt. With two buildings the keys
    // must be present in both sections, so the expected sections are the list itself.
    const Case cases[] = {{"one building", {}, {kObjekt}}, {"several buildings", budovy, budovy}};
    for (const Case &c : cases) {
        ChapterPage p;
        // A chapter the user wrote before keeps its text.
        p.data.WriteString(c.sections.last(), "Prilohy", QStringLiteral("dřívější"));
        p.showChapter("Text stavby");
        QTest::keyClicks(p.edit().Editor(), QStringLiteral("Nosne steny"));
        // One call does both jobs: it stores the text still in the open editor and creates the
        // keys that are missing. No building was set on the editor, so the typed text is expected
        // in kObjekt in both cases, even when a list of buildings is passed.
        p.page->SaveTexts(c.buildings);
        EXPECT_TRUE(p.plainText(kObjekt, "PopisStavby").contains("Nosne steny")) << c.what;
        for (const QString &section : c.sections) {
            // The type is checked rather than the value, because an empty string and a missing key
            // would read the same through ReadString.
            EXPECT_EQ(p.data.DataType(section, rodinny), dtString) << c.what << " " << section.toStdString();
            EXPECT_EQ(p.data.DataType(section, "Prilohy"), dtString) << c.what;
        }
        // Only the last section held the earlier text. With two buildings this shows that filling
        // the first section's key did not overwrite the one already written in the second.
        EXPECT_EQ(p.data.ReadString(c.sections.last(), "Prilohy"), QStringLiteral("dřívější")) << c.what;
    }
}

TEST(ReportEditPage, AnotherTemplateShowsItsChaptersAndKeepsTheTypedText)
{
    ChapterPage p;
    p.showChapter("Text stavby");
    QTest::keyClicks(p.edit().Editor(), QStringLiteral("Krov"));
    // Shares id 2, the caption "Text stavby" and the key "PopisStavby" with the fixture's table,
    // but puts that chapter at the top level. Staying on it must therefore not depend on its place
    // in the tree.
    tStructTable other;
    other.columns = ReportStructColumns();
    other.rows << chapter(1, 0, "Jiná kapitola", 1) << chapter(2, 0, "Text stavby", 1);
    other.setValue(1, "OldEditor", QStringLiteral("PopisStavby"));
    QTemporaryDir dir;
    // The switch has to store the open text before the old chapters go, then load it again for the
    // chapter found in the new template; the checks below cover both halves.
    p.page->SetTemplate(writeTemplate(dir, other));
    EXPECT_EQ(visibleNames(p.edit().Tree()), QStringList({"Jiná kapitola", "Text stavby"}));
    EXPECT_TRUE(p.plainText(kObjekt, "PopisStavby").contains("Krov")) << "the text typed before the change is stored";
    EXPECT_EQ(p.edit().ActiveEditor(), "PopisStavby") << "the chapter both templates have stays shown";
    EXPECT_TRUE(p.edit().Editor()->toPlainText().contains("Krov"));
}

// ------------------------------------------------------------ structure window

class ReportStructWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order is fixed: the database must be created before it can be opened, and open
        // before the introduction and the structure are loaded into it. A failed ASSERT here makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(dm.CreateNewDatabase(dir.filePath("Velodan.db")));
        dm.OpenDatabase(dir.filePath("Velodan.db"), 150);
        ASSERT_TRUE(dm.Enabled());
        // The shipped structure, introduction and templates, made from the
        // report template's source as the build makes them.
        templates = dir.filePath("Sablony");
        QDir().mkpath(templates);
        tReportStructSource shipped;
        QString error;
        ASSERT_TRUE(ParseReportStructSource(
            QString::fromUtf8(readFileBytes(testDataPath("../../resources/templates/Velodan Office.vdts"))), shipped, &error))
            << error.toStdString();
        tReportInfo info;
        info.version = 1;
        RichDocument office;
        BuildTemplateDocument(office, BuildInputOf(shipped, info));
        // The same document is written under two names. The one with the leading underscore is
        // there to prove that the window leaves such files out of its list.
        for (const char *name : {"Velodan Office.vdt", "_Main.vdt"}) {
            QFile t(templates + u'/' + QLatin1String(name));
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write(NativeFormat::Save(office));
        }
        QFile vdi(dir.filePath("uvod.vdi"));
        ASSERT_TRUE(vdi.open(QIODevice::WriteOnly));
        vdi.write(shipped.intro);
        // Closed by hand because vdi stays in scope during the next call; bytes still in its
        // buffer would not yet be on disk when the path is read. The template files above are
        // closed by leaving the loop body.
        vdi.close();
        dm.InitUvod(dir.filePath("uvod.vdi"));
        ASSERT_TRUE(dm.RunScript(ReportDefineSql(shipped)).isEmpty());
        // Questions are recorded even when no answer is queued. An empty queue answers No, so a
        // question the test did not plan for cannot confirm a deletion.
        prompts.ask = [this](const QString &text, const QString &) {
            questions << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        // Plays a user who keeps trying: names are offered in turn until accept takes one, and
        // each rejection is counted. When the queue runs out, the prompt returns false like a
        // cancelled dialog. One call can thus use up several names.
        prompts.input = [this](const QString &, const QString &, QString &value,
                               const std::function<bool(const QString &)> &accept) {
            while (!names.isEmpty()) {
                value = names.takeFirst();
                if (accept(value))
                    return true;
                ++refused;
            }
            return false;
        };
        prompts.openTemplate = [](const QString &) { return QString(); };
        prompts.error = [this](const QString &text) { errors << text; };
        // Each test starts from a window that was never opened.
        Registry(RegRoot::CurrentUser).deleteKey(TReportStruct::SettingsKey);
    }
    void TearDown() override
    {
        // Runs while the fixture's members still exist. The database file lies in dir, which is
        // declared before dm and so is removed only after dm is gone.
        dm.CloseDatabase();
        DoneDBConfig();
    }
    TReportStruct *open(bool build = false)
    {
        // The window is a plain new without a parent. It deletes itself after being closed; a test
        // that does not close it deletes it through its QPointer, which turns null in both cases.
        // The window is given dm and the address of prompts, so it must not be used beyond the
        // fixture.
        auto *w = new TReportStruct(dm, templates, [this] { ++applied; }, [this] { ++closed; }, build, &prompts);
        w->show();
        return w;
    }

    // Drags the tree's selected chapters to pos of its viewport as a drag
    // from the tree does: enter, move, and the drop when the move was
    // accepted. Whether the tree took the drop.
    static bool dragTo(QTreeWidget *tree, const QPoint &pos)
    {
        // mimeData hands its result to the caller, hence the unique_ptr; the events below only
        // borrow it. Sending them straight to the viewport avoids QDrag's own event loop, which
        // would need a real mouse.
        std::unique_ptr<QMimeData> data(tree->model()->mimeData(tree->selectionModel()->selectedIndexes()));
        QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        const bool movable = move.isAccepted();
        // Sent even when the move was refused, so the comparison below also proves that a refused
        // place does not take a drop.
        QDropEvent drop(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        QApplication::processEvents();
        EXPECT_EQ(drop.isAccepted(), movable) << "the drop goes where the move showed it may";
        return drop.isAccepted();
    }
    // Tests keep this id instead of an item pointer across a drop, because the tree rebuilds its
    // items and old pointers would dangle.
    static int idOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toInt(); }
    // The first top-level chapter that has sub-chapters; nil when none has.
    static QTreeWidgetItem *firstParent(const QTreeWidget *tree)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->childCount() > 0)
                return tree->topLevelItem(i);
        return nullptr;
    }
    static void select(QTreeWidget *tree, std::initializer_list<QTreeWidgetItem *> items)
    {
        // Selects without making any item current, so the focused chapter does not change and a
        // pending move is not settled by accident.
        tree->clearSelection();
        for (QTreeWidgetItem *item : items)
            item->setSelected(true);
    }
    // A move waits a second before it is renumbered; a loaded machine can
    // spend that second inside the drop itself, so the tests that look at the
    // pending move first hold the timer back.
    static QTimer *renumberTimer(TReportStruct *w) { return w->findChild<QTimer *>(QStringLiteral("TimerMoved")); }
    QString stored(TReportStruct *w, int id)
    {
        // Gives "parent/order", for example "null/1000" for a top-level chapter with a provisional
        // number. A null parent is spelled out so that it cannot be mistaken for 0 or an empty
        // value.
        const QVariant parent = w->Store().Value(id, "Parent");
        return QStringLiteral("%1/%2").arg(parent.isNull() ? QStringLiteral("null") : parent.toString(),
                                          w->Store().Value(id, "Poradi").toString());
    }
    // Parent, Poradi and Oddil of every chapter.
    QStringList numbers()
    {
        // Read straight from the table, not through the window's store, and sorted by ID so that
        // two snapshots can be compared as lists. They are equal only when no chapter was added,
        // removed, moved or renumbered.
        QStringList out;
        QSqlQuery q = dm.OpenQuery("SELECT ID, Parent, Poradi, Oddil FROM ReportStruct ORDER BY ID");
        while (q.next())
            out << QStringLiteral("%1:%2/%3/%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString(), q.value(3).toString());
        return out;
    }

    QTemporaryDir dir;
    Tdm dm;
    QString templates;
    tReportStructPrompts prompts;
    QList<bool> answers;
    QStringList questions, names, errors;
    int applied = 0, closed = 0, refused = 0;
};

TEST_F(ReportStructWindowTest, ListsTemplatesAndAddsChaptersUnderTheFocusedOne)
{
    QPointer<TReportStruct> w = open();
    auto *list = w->findChild<QComboBox *>("cbTemplates");
    ASSERT_EQ(list->count(), 1) << "names starting with \"_\" are not listed";
    EXPECT_EQ(list->currentText(), "Velodan Office");
    auto *tree = w->findChild<QTreeWidget *>("tvStruct");
    EXPECT_GT(tree->topLevelItemCount(), 10);

    // Taken before the action because adding moves the focus to the new chapter: afterwards
    // FocusedId is the child and this value its expected parent.
    const int focused = w->FocusedId();
    names << "Nový oddíl";
    w->findChild<QAction *>("acAdd")->trigger();
    EXPECT_EQ(w->Store().Value(w->FocusedId(), "Parent").toInt(), focused);
    EXPECT_TRUE(w->StructChanged());
    EXPECT_TRUE(w->findChild<QAction *>("acSaveTemplate")->isEnabled());
    EXPECT_FALSE(w->findChild<QAction *>("acRenameTemplate")->isEnabled());

    answers << true;
    w->findChild<QAction *>("acDelete")->trigger();
    EXPECT_EQ(questions.last(), "Opravdu chcete vybraný oddíl včetně vnořených odstranit?");
    // The window asks because the structure has unsaved changes. No declines only the saving; the
    // window still closes and calls its closed callback.
    answers << false;
    w->close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(questions.last().startsWith("Pozor změny struktury nejsou uloženy do šablony \"Velodan Office\"!"));
    // Closing only schedules the deletion. Deferred deletes are dispatched explicitly here, since
    // the test does not return to an event loop that would run them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window deletes itself";
}

TEST_F(ReportStructWindowTest, AClickBesideTheChaptersKeepsTheShownChapterChosen)
{
    QPointer<TReportStruct> w = open();
    auto *tree = w->findChild<QTreeWidget *>("tvStruct");
    // Folding the chapters shortens the tree so that empty space remains below the last row; the
    // click needs a point with no item under it.
    tree->collapseAll();
    const int chapter = idOf(tree->topLevelItem(1));
    tree->setCurrentItem(tree->topLevelItem(1));
    ASSERT_EQ(w->FocusedId(), chapter);
    const auto selected = [tree] {
        QList<int> ids;
        for (const QTreeWidgetItem *item : tree->selectedItems())
            ids << idOf(item);
        return ids;
    };
    ASSERT_EQ(selected(), QList<int>{chapter});

    const QPoint beside(tree->viewport()->width() / 2, tree->viewport()->height() - 2);
    ASSERT_EQ(tree->itemAt(beside), nullptr) << "the tree must leave room below its chapters";
    // Qt can clear the selection on a click into empty space while the current item stays as it
    // was. The fields would then show a chapter that is no longer selected, so both are checked.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(w->FocusedId(), chapter);
    EXPECT_EQ(selected(), QList<int>{chapter}) << "the chapter whose fields are shown stays chosen";
    w->close();
}

TEST_F(ReportStructWindowTest, TemplateNamesThatAreNoFileNamesAreRefused)
{
    QPointer<TReportStruct> w = open();
    // One AddTemplate call goes through the whole list: a path out of the directory, a name with a
    // slash, one with a leading dot and one already taken are refused, which makes 4, and the
    // fifth is accepted.
    names << "../mimo" << "a/b" << ".skryta" << "Velodan Office" << "Moje šablona";
    w->AddTemplate();
    EXPECT_EQ(refused, 4);
    EXPECT_TRUE(QFile::exists(templates + "/Moje šablona.vdt"));
    // The templates directory lies directly in dir, so this is where "../mimo" would have ended
    // up.
    EXPECT_FALSE(QFile::exists(dir.filePath("mimo.vdt")));
    EXPECT_EQ(applied, 1);
    auto *list = w->findChild<QComboBox *>("cbTemplates");
    EXPECT_EQ(list->currentText(), "Moje šablona");

    names << "Moje šablona" << "Jiná";
    w->RenameTemplate();
    EXPECT_EQ(refused, 5) << "renaming to its own name is refused";
    EXPECT_TRUE(QFile::exists(templates + "/Jiná.vdt"));

    answers << true;
    w->DeleteTemplate();
    EXPECT_EQ(questions.last(), "Opravdu chcete šablonu \"Jiná\" vymazat?");
    EXPECT_FALSE(QFile::exists(templates + "/Jiná.vdt"));
    delete w.data();
}

TEST_F(ReportStructWindowTest, BuildSwitchBuildsAndEachBuildRaisesTheVersion)
{
    // The switch needs a leading slash or dash, may be in either case and may follow other
    // arguments; the bare word is taken as an ordinary argument.
    EXPECT_TRUE(TReportStruct::HasBuildSwitch({"/BUILD"}));
    EXPECT_TRUE(TReportStruct::HasBuildSwitch({"x.vdn", "-build"}));
    EXPECT_FALSE(TReportStruct::HasBuildSwitch({"build"}));
    QPointer<TReportStruct> w = open(true);
    // The build asked for by open(true) has already run and given version 1. BuildSelected raises
    // it to 2, and applied counts one call for each build.
    EXPECT_EQ(w->ReportVersion(), 1);
    w->BuildSelected();
    EXPECT_EQ(w->ReportVersion(), 2) << "two builds raise the version by two";
    EXPECT_EQ(applied, 2);
    EXPECT_FALSE(w->StructChanged());
    delete w.data();
}

TEST_F(ReportStructWindowTest, RefreshingAndBuildingSayWhatTheyDoAndClearItAfter)
{
    QStringList said;
    // ProgressHook is global and the lambda refers to the local list said. Without putting the old
    // hook back at the end, a later test's progress would be written to a list that no longer
    // exists.
    const TProgressHook before = ProgressHook;
    ProgressHook = [&](const QString &text) { said << text; };
    QPointer<TReportStruct> w = open();
    // Opening the window may report progress as well; only what the action itself says is
    // compared.
    said.clear();
    w->findChild<QAction *>("acRefresh")->trigger();
    EXPECT_EQ(said, (QStringList{"Aktualizuji strukturu", QString()}));
    said.clear();
    w->BuildSelected();
    EXPECT_EQ(said, (QStringList{"Generuji a ukládám šablonu...", QString()}));
    ProgressHook = before;
    delete w.data();
}

TEST_F(ReportStructWindowTest, ChaptersDroppedOntoAChapterBecomeItsLastChildrenAndAreRenumberedASecondLater)
{
    QPointer<TReportStruct> w = open();
    auto *tree = w->findChild<QTreeWidget *>("tvStruct");
    tree->collapseAll();
    ASSERT_GT(tree->topLevelItemCount(), 4);
    QTreeWidgetItem *target = tree->topLevelItem(1);
    // Counted before the drop, since the expected positions follow from it: with 3 children the
    // two dropped chapters land at indexes 3 and 4 and later get the numbers 4 and 5.
    const int children = target->childCount();
    const int first = idOf(tree->topLevelItem(2)), second = idOf(tree->topLevelItem(3));
    // Selected last first: the drop keeps the order of the tree.
    select(tree, {tree->topLevelItem(3), tree->topLevelItem(2)});

    const QString targetId = QString::number(idOf(target));
    ASSERT_NE(renumberTimer(w), nullptr);
    renumberTimer(w)->setInterval(std::chrono::minutes(10));
    ASSERT_TRUE(dragTo(tree, tree->visualItemRect(target).center()));
    // The drop made the tree's items anew.
    EXPECT_EQ(stored(w, first), targetId + "/1000");
    EXPECT_EQ(stored(w, second), targetId + "/1001");
    EXPECT_TRUE(w->MovePending());
    EXPECT_TRUE(w->StructChanged());
    target = tree->topLevelItem(1);
    ASSERT_EQ(target->childCount(), children + 2) << "the tree shows the move at once";
    EXPECT_EQ(idOf(target->child(children)), first);
    EXPECT_EQ(idOf(target->child(children + 1)), second);
    EXPECT_TRUE(target->child(children)->isSelected()) << "the dropped chapters stay selected";

    // Back to its own second, counted from now.
    renumberTimer(w)->setInterval(std::chrono::seconds(1));
    // MovePending turns false once the timer has renumbered the chapters. The limit of five
    // seconds leaves a slow machine room beyond the one second of the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->MovePending(); }, 5000));
    EXPECT_EQ(w->Store().Value(first, "Poradi").toInt(), children + 1);
    EXPECT_EQ(w->Store().Value(second, "Poradi").toInt(), children + 2);
    // The target is the second top-level chapter, so its section number is 2; with 3 children
    // before the drop, the second dropped chapter becomes "2.5".
    EXPECT_EQ(w->Store().Value(second, "Oddil").toString(), QStringLiteral("2.%1").arg(children + 2));
    EXPECT_EQ(w->Store().Value(second, "Level").toInt(), 1);
    EXPECT_EQ(w->Store().Value(idOf(tree->topLevelItem(2)), "Oddil").toString(), "3")
        << "the chapters after them close up";
    delete w.data();
}

TEST_F(ReportStructWindowTest, AChapterDroppedBeforeATopLevelChapterHasNoParentAndFocusRenumbersAtOnce)
{
    QPointer<TReportStruct> w = open();
    auto *tree = w->findChild<QTreeWidget *>("tvStruct");
    tree->collapseAll();
    // A sub-chapter out of its parent, before the first chapter.
    QTreeWidgetItem *parent = firstParent(tree);
    ASSERT_NE(parent, nullptr);
    const int moved = idOf(parent->child(0));
    const int firstTop = idOf(tree->topLevelItem(0));
    select(tree, {parent->child(0)});

    ASSERT_NE(renumberTimer(w), nullptr);
    renumberTimer(w)->setInterval(std::chrono::minutes(10));
    // One pixel under the row's top edge means a place before the row, whereas its centre would
    // mean onto it and make the chapter a child.
    ASSERT_TRUE(dragTo(tree, tree->visualItemRect(tree->topLevelItem(0)).topLeft() + QPoint(20, 1)));
    EXPECT_EQ(stored(w, moved), "null/1000");
    EXPECT_EQ(idOf(tree->topLevelItem(0)), moved) << "it stands before the target";

    // Another chapter gets the focus before the second is over.
    ASSERT_TRUE(w->MovePending());
    // The timer still stands at ten minutes, so it cannot be what settles the move; only the
    // change of the current chapter can.
    tree->setCurrentItem(tree->topLevelItem(2));
    EXPECT_FALSE(w->MovePending());
    EXPECT_EQ(w->Store().Value(moved, "Poradi").toInt(), 1);
    EXPECT_EQ(w->Store().Value(moved, "Oddil").toString(), "1");
    EXPECT_EQ(w->Store().Value(moved, "Level").toInt(), 0);
    // The former first chapter moves down by one, from "1" to "2", which shows that its neighbours
    // are renumbered too and not only the moved chapter.
    EXPECT_EQ(w->Store().Value(firstTop, "Oddil").toString(), "2");

    // The next opening shows the tree as it was left.
    delete w.data();
    w = open();
    tree = w->findChild<QTreeWidget *>("tvStruct");
    EXPECT_EQ(idOf(tree->topLevelItem(0)), moved);
    delete w.data();
}

TEST_F(ReportStructWindowTest, AChapterCannotBeDroppedIntoItselfNorBesideTheTree)
{
    QPointer<TReportStruct> w = open();
    auto *tree = w->findChild<QTreeWidget *>("tvStruct");
    tree->collapseAll();
    QTreeWidgetItem *parent = firstParent(tree);
    ASSERT_NE(parent, nullptr);
    // A child of a folded parent has no row on the screen, so the parent must be open before the
    // child's rectangle is asked for.
    parent->setExpanded(true);
    QTreeWidgetItem *child = parent->child(0);
    const QStringList before = numbers();

    // With another chapter, so that the whole drag is refused, not only the part of it.
    QTreeWidgetItem *other = tree->topLevelItem(0) == parent ? tree->topLevelItem(1) : tree->topLevelItem(0);
    select(tree, {parent, other});
    // Every place first: a drop taken by mistake would make the items anew.
    const QRect inside = tree->visualItemRect(child);
    const QPoint itself = tree->visualItemRect(parent).center();
    EXPECT_FALSE(dragTo(tree, inside.center())) << "onto its own child";
    EXPECT_FALSE(dragTo(tree, inside.topLeft() + QPoint(20, 1))) << "between its own children";
    EXPECT_FALSE(dragTo(tree, itself)) << "onto itself";
    // Folded again to make room for a point below the last row; the rectangle of that row is read
    // only afterwards, as folding moves it.
    tree->collapseAll();
    const QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    const QPoint below(20, tree->visualItemRect(last).bottom() + 10);
    ASSERT_LT(below.y(), tree->viewport()->height()) << "the fixture leaves room below the tree";
    EXPECT_FALSE(dragTo(tree, below)) << "over no chapter";

    EXPECT_FALSE(w->MovePending());
    EXPECT_EQ(numbers(), before) << "nothing stored";
    // Refusing a place is silent: it stores nothing, leaves no move pending and shows no error
    // message.
    EXPECT_TRUE(errors.isEmpty());
    delete w.data();
}

TEST_F(ReportStructWindowTest, PlacementIsKeptAndComesBackInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On the screen from its top left corner, no larger than the screen
    // unless its controls need more room (the test screen is small).
    const auto onScreen = [&](const QWidget *w) {
        return screen.contains(w->frameGeometry().topLeft()) && w->width() <= qMax(screen.width(), w->minimumWidth())
            && w->height() <= qMax(screen.height(), w->minimumHeight());
    };
    const auto shown = [](const QWidget *w) {
        const QRect g = w->geometry();
        const QRect f = w->frameGeometry();
        return QStringLiteral("%1,%2 %3x%4 frame %5,%6 %7x%8 min %9x%10").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
            .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(w->minimumWidth()).arg(w->minimumHeight()).toStdString();
    };
    QPointer<TReportStruct> w = open();
    EXPECT_TRUE(onScreen(w)) << "the first opening: " << shown(w);
    const QSize minimum = w->minimumSize();
    // Differs from a default placement but fits where it can: on a screen of 1000 x 800 with a
    // smaller minimum size this gives 940 x 720, offset by 10 and 40. Where the minimum is larger,
    // the minimum wins and the window may be wider than the screen.
    const QRect placed(screen.left() + 10, screen.top() + 40, qMax(minimum.width(), screen.width() - 60),
                       qMax(minimum.height(), screen.height() - 80));
    w->setGeometry(placed);
    auto *split = w->findChild<QSplitter *>("spStruct");
    split->setSizes({250, placed.width() - 250});
    w->findChild<QTreeWidget *>("tvStruct")->header()->resizeSection(0, 222);
    w->findChild<QTabWidget *>("pcStruct")->setCurrentIndex(2);
    QApplication::processEvents();
    // Read back after the layout has settled instead of assuming 250, because the splitter may
    // adjust the requested sizes to its panes' limits.
    const int treeWidth = split->sizes().constFirst();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());

    w = open();
    QApplication::processEvents();
    // A window wider than the screen keeps its frame on it, whatever its
    // stored left edge.
    EXPECT_EQ(w->size(), placed.size()) << shown(w);
    EXPECT_EQ(w->geometry().top(), placed.top()) << shown(w);
    if (placed.width() < screen.width()) {
        EXPECT_EQ(w->geometry().left(), placed.left()) << shown(w);
    }
    EXPECT_EQ(w->findChild<QSplitter *>("spStruct")->sizes().constFirst(), treeWidth);
    EXPECT_EQ(w->findChild<QTreeWidget *>("tvStruct")->header()->sectionSize(0), 222);
    EXPECT_EQ(w->findChild<QTabWidget *>("pcStruct")->currentIndex(), 2);
    delete w.data();

    // Stored on a larger screen, or on one no longer there; a page that is
    // not there.
    TRegIniFile ini(TReportStruct::SettingsKey);
    const QString section = QStringLiteral("Forms\\TReportStruct");
    // The first rectangle lies wholly beyond the bottom right corner. The second starts left of
    // and above the screen and is three times as wide and twice as high, so both its position and
    // its size have to be corrected.
    for (const QRect &stored : {QRect(screen.right() + 2000, screen.bottom() + 900, 500, 400),
                                QRect(-3000, -200, screen.width() * 3, screen.height() * 2)}) {
        ini.WriteInteger(section, "Left", stored.left());
        ini.WriteInteger(section, "Top", stored.top());
        ini.WriteInteger(section, "With", stored.width());
        ini.WriteInteger(section, "Heigt", stored.height());
        ini.WriteInteger(section, "Page", 7);
        w = open();
        QApplication::processEvents();
        EXPECT_TRUE(onScreen(w)) << shown(w);
        EXPECT_EQ(w->findChild<QTabWidget *>("pcStruct")->currentIndex(), 2);
        delete w.data();
    }
}

TEST_F(ReportStructWindowTest, TheTemplatePageShowsTheBuiltTemplateOnA4Pages)
{
    QPointer<TReportStruct> w = open();
    auto *view = w->findChild<PageView *>("RVTemplate");
    ASSERT_NE(view, nullptr);
    w->BuildSelected();
    ASSERT_NE(view->document(), nullptr);
    const PageSetup page = view->document()->document().page;
    // A4 upright in millimetres. The margins leave a text area of 210 - 35 - 15 = 160 by 297 - 25
    // - 25 = 247. Comparing tuples checks the values together in one expectation.
    EXPECT_EQ(std::tuple(page.widthMm, page.heightMm, page.landscape), std::tuple(210.0, 297.0, false));
    EXPECT_EQ(std::tuple(page.leftMm, page.rightMm, page.topMm, page.bottomMm), std::tuple(35.0, 15.0, 25.0, 25.0));
    EXPECT_GT(view->pageCount(), 1) << "the whole built template";
    EXPECT_FALSE(view->document()->document().body()->isEmpty());
    delete w.data();
}

TEST_F(ReportStructWindowTest, YesToEndingOverAnUnopenedDatabaseEndsTheProgram)
{
    int ended = 0;
    // Has to be set before open(), because the window already asks its question while it is being
    // opened.
    prompts.endProgram = [&ended] { ++ended; };
    dm.CloseDatabase();
    // No makes the window try the database again. It is still closed, so the question returns and
    // the second answer, Yes, ends the program.
    answers << false << true;
    QPointer<TReportStruct> w = open();
    EXPECT_EQ(questions.size(), 2) << "No tries again";
    EXPECT_TRUE(questions.first().endsWith("\r\rChcete program ukončit?"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(closed, 1);
    // The call to endProgram may arrive a few turns of the event loop after the window is gone.
    // The loop stops at the first call and gives up after 20 rounds, so a missing call fails the
    // test rather than hanging it.
    for (int round = 0; round < 20 && ended == 0; ++round)
        QApplication::processEvents();
    EXPECT_EQ(ended, 1) << "Yes to \"Chcete program ukončit?\" ends the program, not only this window";
}

} // namespace
