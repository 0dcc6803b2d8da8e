#include "DBIniFiles.h"
#include "NativeFormat.h"
#include "Packing.h"
#include "ReportEdit.h"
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
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------------ chapter editor

QVariantList chapter(int id, int parent, const QString &name, int typ)
{
    QVariantList row;
    for (const tStructColumn &c : ReportStructColumns()) {
        const QString &n = c.name;
        if (n == u"ID" || n == u"Idx" || n == u"Poradi")
            row << id;
        else if (n == u"Parent")
            row << (parent ? QVariant(parent) : QVariant());
        else if (n == u"Jmeno" || n == u"Nadpis")
            row << name;
        else if (n == u"Tisk" || n == u"TiskNadpisu" || n == u"StavebniObjekt")
            row << true;
        else if (n == u"TypObsahu")
            row << typ;
        else if (n == u"GUID")
            row << QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(id, 2, 10, QLatin1Char('0'));
        else if (c.type == sftInteger)
            row << 0;
        else if (c.type == sftBoolean)
            row << false;
        else
            row << QVariant();
    }
    return row;
}

QString writeTemplate(const QTemporaryDir &dir, const tStructTable &t)
{
    RichDocument doc;
    doc.setProperty(TemplateProperty::ReportStruct, PackReportStruct(t));
    const QString file = dir.filePath("Test.vdt");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(NativeFormat::Save(doc));
    return file;
}

struct ChapterFixture
{
    QTemporaryDir dir;
    tStructTable table;
    QHash<QString, QString> store;   // "name|perBuilding" -> packed text
    QStringList writes;

    ChapterFixture()
    {
        table.columns = ReportStructColumns();
        table.rows << chapter(1, 0, "Popis", 0) << chapter(2, 1, "Text stavby", 1) << chapter(3, 1, "Nic", 0)
                   << chapter(4, 0, "Netištěný", 1) << chapter(5, 4, "Pod netištěným", 1) << chapter(6, 0, "Přílohy", 1)
                   << chapter(7, 0, "Systémový", 2) << chapter(8, 0, "Rodinný", 1);
        table.setValue(1, "OldEditor", QStringLiteral("PopisStavby"));
        table.setValue(3, "Tisk", false);
        table.setValue(5, "Tisk", false);
        table.setValue(5, "OldEditor", QStringLiteral("Prilohy"));
        table.setValue(7, "TypObjektu", 3);
    }
    std::unique_ptr<TReportEdit> make()
    {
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
    EXPECT_EQ(visibleNames(edit->Tree()), QStringList({"Popis", "Text stavby", "Nic", "Přílohy", "Systémový", "Rodinný"}));
    EXPECT_EQ(edit->NameReader("PopisStavby"), "Text stavby");
    EXPECT_EQ(edit->NameReader("Neznámý"), "Neznámý");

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

TEST(ReportEdit, ProjectSettingsFilterTheChapters)
{
    struct Case
    {
        int mask;
        bool shownForFamilyHouse;
    };
    const Case cases[] = {{3, false}, {4, true}, {0, true}, {-1, true}};
    for (const Case &c : cases) {
        ChapterFixture f;
        f.table.setValue(7, "TypObjektu", c.mask);
        auto edit = f.make();
        edit->UpdateEditor(0, 0, 0, 2);   // "rodinný domek"
        EXPECT_EQ(visibleNames(edit->Tree()).contains("Rodinný"), c.shownForFamilyHouse) << c.mask;
        edit->UpdateEditor(-1, -1, -1, -1);   // a project without these settings
        EXPECT_TRUE(visibleNames(edit->Tree()).contains("Rodinný")) << c.mask;
    }
}

TEST(ReportEdit, OnlyEditingFieldsOpenTheEditorAndTextsGoThroughTheProject)
{
    ChapterFixture f;
    auto edit = f.make();
    QTreeWidget *tree = edit->Tree();
    tree->setCurrentItem(tree->topLevelItem(0));   // type 0
    EXPECT_FALSE(edit->EditorShown());
    EXPECT_TRUE(edit->ActiveEditor().isEmpty());
    EXPECT_EQ(edit->Title(), "Popis");

    edit->SetBudova(QStringLiteral("SO 01"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_TRUE(edit->EditorShown());
    EXPECT_EQ(edit->ActiveEditor(), "PopisStavby");
    EXPECT_EQ(edit->EditorName(), "T_MainVyp.PopisStavby");
    EXPECT_EQ(edit->Title(), "SO 01: Text stavby");
    edit->Editor()->setPlainText(QStringLiteral("Stavba je dvoupodlažní."));
    edit->SaveEditor();
    ASSERT_EQ(f.writes, QStringList({"PopisStavby"}));
    RichDocument back;
    ASSERT_EQ(NativeFormat::Load(back, UnpackHexToStream(f.store.value("PopisStavby|1"))), LoadStatus::Ok);
    EXPECT_TRUE(back.body()->toPlainText().contains("dvoupodlažní"));
    const QString guid = edit->LastEditor();
    EXPECT_EQ(guid, "{00000000-0000-0000-0000-000000000002}");

    // Another chapter, and back: the text comes from the project.
    tree->setCurrentItem(tree->topLevelItem(2));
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
    EXPECT_EQ(keys, QStringList({"PopisStavby", "Prilohy", QStringLiteral("RVE_") + QString(31, u'0') + u'8'}));

    edit->SetBudova(QStringLiteral("SO 01"));
    edit->FillDemoTexts(true);
    RichDocument demo;
    ASSERT_EQ(NativeFormat::Load(demo, UnpackHexToStream(f.store.value("PopisStavby|1"))), LoadStatus::Ok);
    const QStringList lines = demo.body()->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Editor: PopisStavby");
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(lines[i], "Text stavby SO 01");
}

// ------------------------------------------------------------ structure window

class ReportStructWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        for (const char *name : {"Velodan Office.vdt", "_Main.vdt"}) {
            QFile t(templates + u'/' + QLatin1String(name));
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write(NativeFormat::Save(office));
        }
        QFile vdi(dir.filePath("uvod.vdi"));
        ASSERT_TRUE(vdi.open(QIODevice::WriteOnly));
        vdi.write(shipped.intro);
        vdi.close();
        dm.InitUvod(dir.filePath("uvod.vdi"));
        ASSERT_TRUE(dm.RunScript(ReportDefineSql(shipped)).isEmpty());
        prompts.ask = [this](const QString &text, const QString &) {
            questions << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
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
    }
    void TearDown() override
    {
        dm.CloseDatabase();
        DoneDBConfig();
    }
    TReportStruct *open(bool build = false)
    {
        auto *w = new TReportStruct(dm, templates, [this] { ++applied; }, [this] { ++closed; }, build, &prompts);
        w->show();
        return w;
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
    answers << false;
    w->close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(questions.last().startsWith("Pozor změny struktury nejsou uloženy do šablony \"Velodan Office\"!"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window deletes itself";
}

TEST_F(ReportStructWindowTest, TemplateNamesThatAreNoFileNamesAreRefused)
{
    QPointer<TReportStruct> w = open();
    names << "../mimo" << "a/b" << ".skryta" << "Velodan Office" << "Moje šablona";
    w->AddTemplate();
    EXPECT_EQ(refused, 4);
    EXPECT_TRUE(QFile::exists(templates + "/Moje šablona.vdt"));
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
    EXPECT_TRUE(TReportStruct::HasBuildSwitch({"/BUILD"}));
    EXPECT_TRUE(TReportStruct::HasBuildSwitch({"x.vdn", "-build"}));
    EXPECT_FALSE(TReportStruct::HasBuildSwitch({"build"}));
    QPointer<TReportStruct> w = open(true);
    EXPECT_EQ(w->ReportVersion(), 1);
    w->BuildSelected();
    EXPECT_EQ(w->ReportVersion(), 2) << "two builds raise the version by two";
    EXPECT_EQ(applied, 2);
    EXPECT_FALSE(w->StructChanged());
    delete w.data();
}

TEST_F(ReportStructWindowTest, AnUnopenedDatabaseClosesOnlyThisWindow)
{
    dm.CloseDatabase();
    answers << false << true;
    QPointer<TReportStruct> w = open();
    EXPECT_EQ(questions.size(), 2) << "No tries again";
    EXPECT_TRUE(questions.first().endsWith("\r\rChcete program ukončit?"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(closed, 1);
}

} // namespace
