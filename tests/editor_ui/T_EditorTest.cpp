#include "TemplateEditorFixture.h"

#include "DefineDialogs.h"
#include "NativeFormat.h"
#include "TemplateSource.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The project window's part as the template editor sees it: the section
// dialog of the program, answered by the test while it is open.
class DialogSource : public StubDataSource
{
public:
    std::function<void(T_SectionEditor *)> answer;
    bool fill = true;
    bool EditSection(QString &aDefine, QString &, const QString &owner) override
    {
        whenShown(answer);
        return RunSectionEditor(aDefine, owner);
    }
    bool AddSection(QString &aDefine, QString &aHint, const QString &owner) override
    {
        return EditSection(aDefine, aHint, owner);
    }
    bool FillDataProperty(RichDocument *, const QString &) override { return fill; }
};

struct EditorFixture : TemplateEditorFixture<DialogSource>
{
    QString write(const QString &name, const QString &templateSource)
    {
        RichDocument doc;
        EXPECT_TRUE(BuildTemplateSource(doc, templateSource));
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(doc));
        return path;
    }
    ItemList body() { return ItemList(*editor->ActiveDocument(), RichPart::Body); }
    void caretOn(int item)
    {
        QTextCursor c = editor->ActiveEditor()->textCursor();
        c.setPosition(body().item(item).start);
        editor->ActiveEditor()->setTextCursor(c);
    }
};

} // namespace

TEST_F(EditorFixture, EditTemplateOfAMissingFileSaysSoAndDoesNotShow)
{
    EXPECT_FALSE(editor->EditTemplate(dir.filePath("chybi.vdt")));
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("chybi.vdt"));
}

TEST_F(EditorFixture, RenamingInTheDialogRenamesBothLabels)
{
    ASSERT_TRUE(editor->OpenTemplate(write("a.vdt", ".section Uvod TypeS=4\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    caretOn(0);
    ASSERT_TRUE(IsSectionLabel(body(), 0));
    EXPECT_TRUE(editor->actions["acEditSection"]->isEnabled());
    source.answer = [](T_SectionEditor *d) {
        d->edName->setText("Popis stavby");
        d->btOK->click();
    };
    editor->actions["acEditSection"]->trigger();
    const QPair<int, int> pair = FindSectionPair(body(), 0);
    ASSERT_GE(pair.second, 0);
    EXPECT_EQ(body().label(pair.first).name, "Popis stavby");
    EXPECT_EQ(body().label(pair.second).name, "Popis stavby");
    EXPECT_EQ(body().label(pair.first).caption, "Popis stavby›");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditorFixture, DeleteWithNoKeepsTheBodyAndUndoRestores)
{
    ASSERT_TRUE(editor->OpenTemplate(write("b.vdt", ".section Uvod TypeS=0\n{>Uvod}Text úvodu{<Uvod}\nKonec")));
    const QString before = NativeFormat::SaveFragment(*editor->ActiveDocument()).toHex();
    caretOn(0);
    editor->Ask = [](const QString &, const QString &) { return int(mrNo); };
    editor->actions["acDelSection"]->trigger();
    for (int i = 0; i < body().count(); ++i)
        EXPECT_FALSE(body().isLabel(i));
    EXPECT_TRUE(editor->ActiveEditor()->toPlainText().contains("Text úvodu"));
    editor->ActiveEditor()->undo();
    EXPECT_EQ(NativeFormat::SaveFragment(*editor->ActiveDocument()).toHex(), before);
}

TEST_F(EditorFixture, InsertingOverAnUnbalancedSelectionShowsTheMessage)
{
    ASSERT_TRUE(editor->OpenTemplate(write("c.vdt", ".section Uvod TypeS=0\nA{>Uvod}B\nC{<Uvod}")));
    QTextCursor c = editor->ActiveEditor()->textCursor();
    c.setPosition(body().item(0).start);
    c.setPosition(body().item(2).end, QTextCursor::KeepAnchor);
    editor->ActiveEditor()->setTextCursor(c);
    const QString before = editor->ActiveEditor()->toPlainText();
    source.answer = [](T_SectionEditor *d) { d->reject(); };
    editor->actions["acInsertSection"]->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!");
    EXPECT_EQ(editor->ActiveEditor()->toPlainText(), before);
}

TEST_F(EditorFixture, CommandsNeedADataSourceAndHideSectionsHidesThem)
{
    ASSERT_TRUE(editor->OpenTemplate(write("d.vdt", "Text")));
    EXPECT_TRUE(editor->actions["acInsertSection"]->isEnabled());
    editor->SetDataSource(nullptr);
    for (const char *name : {"acInsertSection", "acInsertVar", "acInsertFile", "acDefinice", "acPages", "ac1"})
        EXPECT_FALSE(editor->actions[name]->isEnabled()) << name;
    EXPECT_TRUE(editor->actions["acInsertObsah"]->isEnabled());
    editor->SetOption({"HideSections=1"});
    EXPECT_FALSE(editor->actions["acInsertSection"]->isVisible());
    EXPECT_FALSE(editor->actions["acPasteSection"]->isVisible());
    EXPECT_TRUE(editor->actions["acInsertVar"]->isVisible());
    editor->SetOption({"MainExt=vdt"});
    EXPECT_TRUE(editor->actions["acInsertSection"]->isVisible());
}

TEST_F(EditorFixture, RefusedSaveWritesNothing)
{
    const QString file = write("e.vdt", "Text");
    ASSERT_TRUE(editor->OpenTemplate(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    editor->ActiveEditor()->insertPlainText("změna ");
    source.fill = false;
    EXPECT_FALSE(editor->SaveActive());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(errors.isEmpty()) << "a refusal is silent";
}

TEST_F(EditorFixture, TheTabsPictureShowsUnsavedChangesUntilSaved)
{
    ASSERT_TRUE(editor->OpenTemplate(write("t.vdt", "Text")));
    auto picture = [this] { return editor->tsEditors->tabIcon(0).pixmap(16, 16).toImage(); };
    const QImage saved = picture();
    ASSERT_FALSE(saved.isNull()) << "the tab shows no picture";
    editor->ActiveEditor()->insertPlainText("změna ");
    EXPECT_NE(picture(), saved);
    ASSERT_TRUE(editor->SaveActive());
    EXPECT_EQ(picture(), saved);
}

TEST_F(EditorFixture, AnUndecodableTemplateOpensReadOnlyAndKeepsItsBytes)
{
    const QString file = dir.filePath("stara.vdt");
    const QByteArray old("-8 1 3\r\nstary format");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(editor->OpenTemplate(file));
    EXPECT_TRUE(editor->ActiveEditor()->isReadOnly());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("jen pro čtení"));
    EXPECT_FALSE(editor->actions["acInsertSection"]->isEnabled());
    EXPECT_TRUE(editor->SaveActive());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

TEST_F(EditorFixture, MailSavesAndHandsTheFileToTheMailProgram)
{
    const QString file = write("f.vdt", "Text");
    ASSERT_TRUE(editor->OpenTemplate(file));
    QString program;
    QStringList arguments;
    editor->StartProgram = [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    };
    editor->actions["acSendMail"]->trigger();
    EXPECT_EQ(program, "xdg-email");
    EXPECT_TRUE(arguments.contains("--attach"));
    EXPECT_EQ(arguments.last(), QFileInfo(file).absoluteFilePath());
    editor->StartProgram = [](const QString &, const QStringList &) { return false; };
    editor->actions["acSendMail"]->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("xdg-email"));
}
