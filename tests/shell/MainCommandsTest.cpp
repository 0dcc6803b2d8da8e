/*
 * Runs the commands that touch real files and dialogs: restoring an older version, the calculator,
 * the settings dialog, and the helpers for mailing a template and registering file types. The
 * tests work in a temporary folder, with the database, documents and questions faked, and judge
 * the result by the files left on disk, the log of opens and saves, or the state of the window.
 * Each window test builds its own main window from a document factory declared before it, because
 * the window keeps a pointer to that factory. The last two tests need no main window.
 */
#include "MainCommands.h"

#include "EditNew.h"
#include "Functions.h"
#include "Ini.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "ShellCommands.h"
#include "ShellFakes.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project whose saves never take: closing it always asks.
struct StickyDocuments : IProjectDocumentFactory
{
    QStringList log;
    // Plain pointers to documents owned by whoever called Open(). They are usable only while that
    // owner keeps the document alive.
    QList<FakeDocument *> opened;
    std::unique_ptr<IProjectDocument> Open(const QString &fileName, const QString &) override
    {
        log << QStringLiteral("open ") + QFileInfo(fileName).fileName();
        struct Sticky : FakeDocument {
            using FakeDocument::FakeDocument;
            // Reports success but leaves the changed mark set, so the project still counts as
            // unsaved afterwards.
            bool SaveToFile(const QString &f, bool) override
            {
                *log << QStringLiteral("save ") + QFileInfo(f).fileName();
                return true;
            }
            // Can set the mark but not clear it: with zmena true, a call with false gives true ||
            // false, which is still true.
            void SetZmena(bool z) override { zmena = zmena || z; }
        };
        auto doc = std::make_unique<Sticky>(fileName, &log);
        opened << doc.get();
        return doc;
    }
};

class MainCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearDocuments(); }

    // The caller chooses the factory, which must outlive the returned window. The other modules
    // are the fixture's fakes, and both file dialogs return an empty name at once.
    std::unique_ptr<T_MainVelodan> makeMain(IProjectDocumentFactory *docs)
    {
        TShellModules m;
        m.database = &db;
        m.documents = docs;
        m.settings = &settings.ini;
        m.ask = ask.proc();
        m.openDialog = [](const QString &) { return QString(); };
        m.saveDialog = [](const QString &) { return QString(); };
        return std::make_unique<T_MainVelodan>(m);
    }

    // Creates the folder too, so a name such as "__historie/Byt.vdn.~1~" can be written directly.
    // The file is closed when the function returns, so its bytes are on disk by then.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = tmp.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir tmp;
    ShellSettings settings;
    FakeDatabase db;
    FakeAsk ask;
};

TEST_F(MainCommandsTest, RestoreReplacesTheFileKeepsTheCurrentOneAndReopens)
{
    FakeDocuments docs;
    auto main = makeMain(&docs);
    const QString file = write(QStringLiteral("Byt.vdn"), "nové");
    const QString older = write(QStringLiteral("__historie/Byt.vdn.~1~"), "staré");
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Dates the older copy two days back so that it does not look as recent as the current
        // file. The surrounding block closes the file before the restore touches it.
        f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    }
    main->OpenCalculation(file);
    // Marks the project as changed, so the restore has something to save before it replaces the
    // file.
    docs.opened.last()->zmena = true;
    // Takes the place of the dialog that picks a version: it receives the current file, hands back
    // the chosen copy through the second argument, and returns true to go on.
    main->Commands->pickOlder = [&](const QString &f, QString &old) {
        EXPECT_EQ(f, file);
        old = older;
        return true;
    };
    main->Commands->RestoreOlderVersion();
    EXPECT_EQ(read(file), QByteArray("staré"));
    // The version just replaced was kept, so it can be restored in turn.
    EXPECT_EQ(read(tmp.filePath(QStringLiteral("__historie/Byt.vdn.~2~"))), QByteArray("nové"));
    // One opening by the test and one by the restore.
    EXPECT_EQ(docs.log.count(QStringLiteral("open Byt.vdn")), 2);
    EXPECT_TRUE(docs.log.contains(QStringLiteral("save Byt.vdn"))); // the changed project was saved first
    EXPECT_EQ(main->ProjectWindows().size(), 1);
}

TEST_F(MainCommandsTest, RestoreMakesNoSecondCopyOfAVersionTheHistoryHoldsAlready)
{
    FakeDocuments docs;
    auto main = makeMain(&docs);
    const QString file = write(QStringLiteral("Byt.vdn"), "nové");
    const QString older = write(QStringLiteral("__historie/Byt.vdn.~1~"), "staré");
    const QString kept = write(QStringLiteral("__historie/Byt.vdn.~3~"), "nové");
    const QDateTime when = QDateTime::currentDateTime().addSecs(-3600);
    // Copy 3 gets the same content and the same time as the current file, which is how the history
    // can recognise it. Copy 1 is two days older.
    for (const auto &[path, time] : {std::pair{older, when.addDays(-2)}, std::pair{kept, when}, std::pair{file, when}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(time, QFileDevice::FileModificationTime);
    }
    main->OpenCalculation(file);
    main->Commands->pickOlder = [&](const QString &, QString &old) {
        old = older;
        return true;
    };
    main->Commands->RestoreOlderVersion();
    EXPECT_EQ(read(file), QByteArray("staré"));
    // Copy 3 is the version replaced, with its time: no copy 2 beside it.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("__historie/Byt.vdn.~2~"))));
    EXPECT_EQ(read(kept), QByteArray("nové"));
}

TEST_F(MainCommandsTest, RestoreStopsWhenTheUserKeepsTheProjectOpen)
{
    StickyDocuments docs;
    auto main = makeMain(&docs);
    const QString file = write(QStringLiteral("Byt.vdn"), "nové");
    const QString older = write(QStringLiteral("__historie/Byt.vdn.~1~"), "staré");
    main->OpenCalculation(file);
    docs.opened.last()->zmena = true;
    // Only one answer is prepared, and exactly one question is expected below. A restore that kept
    // asking would fail that count.
    ask.answers = {mrCancel}; // "not saved, save it?" → Storno
    main->Commands->pickOlder = [&](const QString &, QString &old) {
        old = older;
        return true;
    };
    main->Commands->RestoreOlderVersion(); // returns: no endless wait
    ASSERT_EQ(ask.asked.size(), 1);
    // Cancelling has to stop the restore before any file is touched: the current content stays and
    // no new copy appears in the history.
    EXPECT_EQ(read(file), QByteArray("nové"));
    EXPECT_EQ(main->ProjectWindows().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("__historie/Byt.vdn.~2~"))));
}

TEST_F(MainCommandsTest, RulesFollowTheActiveProject)
{
    FakeDocuments docs;
    auto main = makeMain(&docs);
    main->Commands->UpdateActions();
    for (const char *a : {"acObnovit", "acVodorovn1", "acZavt1", "acFileCloseItem", "acSendTemplate"})
        EXPECT_FALSE(main->Commands->Action(QString::fromLatin1(a))->isEnabled()) << a;
    main->show();
    main->OpenCalculation(write(QStringLiteral("a.vdn"), "x"));
    QApplication::processEvents();
    main->Commands->UpdateActions();
    for (const char *a : {"acObnovit", "acVodorovn1", "acZavt1", "acFileCloseItem", "acSendTemplate"})
        EXPECT_TRUE(main->Commands->Action(QString::fromLatin1(a))->isEnabled()) << a;
    // The project is open but has not been changed, so there is nothing to save.
    EXPECT_FALSE(main->Commands->Action(QStringLiteral("acFileSaveItem"))->isEnabled());
    main->Commands->Action(QStringLiteral("acZavt1"))->trigger();
    // Lets the closing finish in the event loop before the project windows are counted.
    QApplication::processEvents();
    EXPECT_TRUE(main->ProjectWindows().isEmpty());
}

TEST_F(MainCommandsTest, CalculatorWritesBackIntoTheFocusedNumberField)
{
    FakeDocuments docs;
    auto main = makeMain(&docs);
    struct Case {
        TEditTypes type;
        const char *typed;
        const char *expected;
    } cases[] = {{etFloat, "v*3", "7,5"}, {etInteger, "v/2", "1"}};
    for (const Case &c : cases) {
        QWidget form;
        auto *edit = new TEditN(&form);
        edit->SetEditType(c.type);
        if (c.type == etFloat)
            edit->SetFloat(2.5);
        else
            edit->SetInteger(3);
        showActive(&form);
        // The calculator works on whichever field has the focus when it is called, so the focus
        // must have settled by then.
        edit->setFocus();
        QApplication::processEvents();
        whenModal([&](QDialog *d) {
            auto *line = d->findChild<QComboBox *>(QStringLiteral("edVstup"))->lineEdit();
            line->setText(QString::fromLatin1(c.typed));
            // Ctrl+Return both finishes the dialog and sends the result back; nothing here calls
            // accept().
            QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
        });
        main->Commands->Kalkulacka();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected)) << c.typed;
    }
}

TEST_F(MainCommandsTest, SettingsCommandAppliesTheDialogOnOk)
{
    FakeDocuments docs;
    auto main = makeMain(&docs);
    // The print options the model reads live in the program's settings.
    T_Ini *const savedIni = _Ini;
    _Ini = &settings.ini;
    // Puts the global settings pointer back when the test ends, also when a failed ASSERT leaves
    // it early. It is declared after the main window, so it runs before that window is destroyed.
    struct Restore {
        T_Ini *ini;
        ~Restore() { _Ini = ini; }
    } restore{savedIni};
    whenModal([](QDialog *d) {
        d->findChild<QSpinBox *>(QStringLiteral("edTimer"))->setValue(7);
        d->findChild<QCheckBox *>(QStringLiteral("cbTiskEx"))->setChecked(true);
        d->accept();
    });
    main->Commands->Action(QStringLiteral("acSetup"))->trigger();
    EXPECT_EQ(main->AutoSave(), 7);
    EXPECT_TRUE(settings.ini.ReadBool(QStringLiteral("Program"), QStringLiteral("TiskEx"), false));
    whenModal([](QDialog *d) {
        // A value different from the saved 7, so that a cancelled dialog that was applied anyway
        // would show.
        d->findChild<QSpinBox *>(QStringLiteral("edTimer"))->setValue(30);
        d->reject();
    });
    main->Commands->Action(QStringLiteral("acSetup"))->trigger();
    EXPECT_EQ(main->AutoSave(), 7);
}

TEST(ShellCommands, TemplateMailIsAnArgumentVector)
{
    const QString odd = QStringLiteral("/tmp/a b; rm -rf ~ $(x).vdt");
    const QStringList args = SendTemplateArguments(odd);
    EXPECT_EQ(args.last(), odd); // one argument, never read by a shell
    // The subject is looked up as the argument right after its switch, so the position of the pair
    // in the list is free.
    EXPECT_EQ(args.at(args.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("Šablona programu Velodan Office."));
}

TEST(ShellCommands, FileTypesAreRegisteredIntoTheUsersDataFolder)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    ASSERT_FALSE(xdgMime.isEmpty()) << "xdg-utils is installed by scripts/setup";
    QTemporaryDir data;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Both the registration and the xdg-mime queries below inherit this variable, so they work in
    // the temporary folder and leave the user's own data alone.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // The result is kept and checked last, so that the more telling checks on the individual files
    // are reported first.
    const bool ok = RegisterProgramFileTypes(QStringLiteral("/opt/velodan/velodan"));
    for (const TProgramFileType &t : kProgramFileTypes) {
        // For the class name that gives "velodan.file" in lower case, the type is
        // "application/x-velodan.file" and its default program "velodan-velodan.file.desktop".
        const QString mime = QStringLiteral("application/x-") + QString::fromLatin1(t.className).toLower();
        QProcess q;
        q.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
        ASSERT_TRUE(q.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(q.readAllStandardOutput()).trimmed(),
                  QStringLiteral("velodan-") + QString::fromLatin1(t.className).toLower() + QStringLiteral(".desktop"));
        QString icon = mime;
        // Icon files cannot have a slash in their name, so "application/x-velodan.file" is looked
        // up as "application-x-velodan.file.png".
        icon.replace(u'/', u'-');
        EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("icons/hicolor/48x48/mimetypes/") + icon + QStringLiteral(".png"))));
    }
    QFile globs(data.filePath(QStringLiteral("mime/globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly)) << "the shared MIME database was updated";
    const QByteArray g = globs.readAll();
    // Lines in globs2 start with a weight, which this search leaves open by matching only the type
    // and the pattern after it.
    EXPECT_TRUE(g.contains("application/x-velodan.file:*.vdn"));
    EXPECT_TRUE(g.contains("application/x-velodan.pattern:*.vdpat"));
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(ok);
}

} // namespace
