/*
 * Exercises the settings dialog, run modally through NastaveniProgramu or built directly as
 * T_Nastaveni, against temporary settings and an in-memory database. Dialog tests prepare the
 * settings, the fake database and the values from mainValues, then load the dialog, drive its
 * widgets and read back what reached the ini file, the database or the program's values. The
 * dialog reaches the program through callbacks in TNastaveniMain, which tests replace with
 * recording lambdas, so these must be set before the dialog uses them. A modal run needs its
 * whenModal callback registered first, since the call returns only once that callback has accepted
 * or rejected the dialog.
 */
#include "IniFiles.h"
#include "Nastaveni.h"
#include "DbGrid.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "ReportGenerator.h"
#include "RichDocument.h"
#include "T_EditorFiles.h"
#include "ShellFakes.h"
#include "WidgetTestUtil.h"

#include <QCheckBox>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Keeps the author, the configuration and the introduction page in plain members, so a test
// presets them before Load and inspects them afterwards. The member log records calls in order;
// the method Log() returns a fixed line and is unrelated to it.
struct FakeSettingsDb : ISettingsDatabase {
    bool open = true;
    QStringList log;
    QMap<QString, QString> config;
    QString name = QStringLiteral("Jan Novák"), phone, email;
    int status = 2;
    bool triggersOff = false;
    int restarts = 0;
    bool IsOpen() const override { return open; }
    int Author() const override { return 7; }
    bool ReadAuthor(int id, QString &n, QString &p, QString &e, int &st) override
    {
        // Reads are logged too, so a test interested only in later calls has to clear log after
        // Load.
        log << QStringLiteral("read %1").arg(id);
        n = name, p = phone, e = email, st = status;
        return true;
    }
    void WriteAuthor(int id, const QString &n, const QString &p, const QString &e, int st) override
    {
        // Phone and e-mail are stored but left out of the log entry. The leading word "author" is
        // what a test searches for to prove that no author was written.
        log << QStringLiteral("author %1 %2 %3").arg(id).arg(n).arg(st);
        name = n, phone = p, email = e, status = st;
    }
    // A missing key yields the caller's fallback without being stored, so config.contains() still
    // tells a key that was never written from one written with its default value.
    QString ReadConfig(const QString &k, const QString &f) override { return config.value(k, f); }
    void WriteConfig(const QString &k, const QString &v) override { config[k] = v; }
    void TriggerOff() override
    {
        // Off and on must strictly alternate: a second TriggerOff without a TriggerOn between
        // them, or a TriggerOn with nothing switched off, fails the running test.
        EXPECT_FALSE(triggersOff);
        triggersOff = true;
    }
    void TriggerOn() override
    {
        EXPECT_TRUE(triggersOff);
        triggersOff = false;
    }
    QStringList Log() const override { return {QStringLiteral("synchronizace OK")}; }
    int MissingRecords() override { return 0; }
    void RestartUpdateTimer() override { ++restarts; }
    // The introduction page: its stream, and the work file it is edited in.
    QByteArray uvod;
    QString uvodFile;
    QByteArray LoadUvod() override { return uvod; }
    QString UvodFile(const QString &) override
    {
        // The argument is ignored, so uvodFile must be set before a page is edited. The local
        // QFile closes when it goes out of scope, which flushes the bytes before the caller opens
        // the returned path.
        QFile f(uvodFile);
        f.open(QIODevice::WriteOnly);
        f.write(uvod);
        return uvodFile;
    }
    void StoreUvod(const QString &file) override
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        uvod = f.readAll();
        // Closed before removal, because some platforms refuse to delete an open file. The work
        // file is consumed by storing: afterwards only the bytes in uvod remain.
        f.close();
        QFile::remove(file);
        log << QStringLiteral("uvod");
    }
};

// The pointer is captured by the callback, so the caller's int must outlive the returned value. It
// serves both ways: it supplies the starting HintDelay and receives each delay set through
// setHintDelay, which lets a test watch changes made while the dialog is open.
TNastaveniMain mainValues(int *hint)
{
    TNastaveniMain m;
    m.WorkDir = QStringLiteral("/data/Vypocty/");
    m.ReportDir = QStringLiteral("/data/Vystupy/");
    m.TemplateDir = QStringLiteral("/data/Sablony/");
    m.DatabaseDir = QStringLiteral("/data/Databaze/");
    m.AutoSave = 15;
    m.HintDelay = *hint;
    m.setHintDelay = [hint](int ms) { *hint = ms; };
    return m;
}

// Two modal runs share the same settings, database and values: the first is cancelled, the second
// accepted. The second relies on what the first left behind, namely the remembered tab and
// otherwise untouched values.
TEST(Nastaveni, OkWritesEverythingAndStornoNothing)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 2500;
    TNastaveniMain m = mainValues(&hint);
    int applied = 0;
    m.apply = [&](const TNastaveniMain &, bool, bool, bool) { ++applied; };

    whenModal([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("edHlavL"))->setText(QStringLiteral("Jiná hlavička"));
        // The value differs from the initial 2500, so the check after the cancelled run can tell a
        // restored delay from one left at 100.
        d->findChild<QSpinBox *>(QStringLiteral("Zdrzeni"))->setValue(100);
        d->findChild<QSpinBox *>(QStringLiteral("edTimer"))->setValue(5);
        d->findChild<QTabWidget *>()->setCurrentIndex(2);
        d->reject();
    });
    EXPECT_FALSE(NastaveniProgramu(s.ini, m, &db));
    EXPECT_EQ(hint, 2500); // the live hint delay is put back
    EXPECT_EQ(m.AutoSave, 15);
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(db.triggersOff);
    EXPECT_FALSE(gSettingsOpen);
    // The fallback "-" separates a key that was never written from one written as an empty text.
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Program"), QStringLiteral("HlavickaL"), QStringLiteral("-")),
              QStringLiteral("-"));
    // The current tab is remembered even on cancel: index 2 was selected before reject, and the
    // fallback 0 would show up if nothing had been stored.
    EXPECT_EQ(s.ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("Stránka"), 0), 2);

    bool openMeanwhile = false;
    whenModal([&](QDialog *d) {
        // Sampled inside the callback because both flags hold only while the dialog is open; after
        // the call returns there is nothing left to observe.
        openMeanwhile = gSettingsOpen && db.triggersOff;
        EXPECT_EQ(d->findChild<QTabWidget *>()->currentIndex(), 2); // the page used last
        d->findChild<QLineEdit *>(QStringLiteral("edHlavL"))->setText(QStringLiteral("Jiná hlavička"));
        d->findChild<QSpinBox *>(QStringLiteral("edTimer"))->setValue(5);
        auto *work = d->findChild<QLineEdit *>(QStringLiteral("edWorkDir"));
        work->setText(QStringLiteral("/jinde"));
        // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand, as if
        // the user had left the field. The folder "/jinde" is expected back as "/jinde/".
        emit work->editingFinished();
        d->accept();
    });
    EXPECT_TRUE(NastaveniProgramu(s.ini, m, &db));
    EXPECT_TRUE(openMeanwhile);
    EXPECT_FALSE(db.triggersOff);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(m.AutoSave, 5);
    EXPECT_EQ(m.WorkDir, QStringLiteral("/jinde/"));
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Program"), QStringLiteral("HlavickaL"), {}), QStringLiteral("Jiná hlavička"));
    // What the user did not touch is not written: it stays as stored (here
    // never), for another window may show and write it too.
    EXPECT_EQ(s.ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("HorniOkraj"), -1), -1);
    EXPECT_FALSE(db.config.contains(QStringLiteral("Interval")));
    EXPECT_FALSE(db.config.contains(QStringLiteral("Name")));
    // The counter spans both runs, so 1 also proves that the cancelled run did not restart the
    // timer.
    EXPECT_EQ(db.restarts, 1);
    EXPECT_FALSE(db.log.join(u'|').contains(QStringLiteral("author"))); // no author detail edited
}

// QLineEdit::setText leaves the cursor at the end, which makes a text longer than the field show
// its tail. Position 0 keeps the beginning in view.
TEST(Nastaveni, HeaderAndFooterFieldsOpenAtTheStartOfTheirTexts)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 2500;
    TNastaveniMain m = mainValues(&hint);
    QStringList shownFrom;
    whenModal([&](QDialog *d) {
        for (const char *name : {"edHlavL", "edHlavP", "edPaticL", "edPaticP"}) {
            auto *e = d->findChild<QLineEdit *>(QLatin1String(name));
            shownFrom << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(e->cursorPosition());
        }
        d->reject();
    });
    NastaveniProgramu(s.ini, m, &db);
    EXPECT_EQ(shownFrom, (QStringList{"edHlavL:0", "edHlavP:0", "edPaticL:0", "edPaticP:0"}));
}

TEST(Nastaveni, DatabasePagesOnlyWithAnOpenDatabase)
{
    ShellSettings s;
    FakeSettingsDb db;
    // Set before the dialog is built and loaded, so that both steps see a closed database.
    db.open = false;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    QStringList visible;
    // Hidden tabs still count and keep their indexes, so visibility is asked tab by tab instead of
    // relying on count().
    for (int i = 0; i < d.pcNastaveni->count(); ++i)
        if (d.pcNastaveni->isTabVisible(i))
            visible << d.pcNastaveni->tabText(i);
    EXPECT_EQ(visible, (QStringList{QStringLiteral("Program"), QStringLiteral("Tisk"), QStringLiteral("Texty")}));
    EXPECT_FALSE(db.triggersOff);
    EXPECT_FALSE(d.cbVolbaStylu->isEnabled()); // never stored: no choice
}

// Each row gives the two selected indexes and the expected state of five widgets. With {1, 2}, the
// first index disables only edInterval and the second only cbUpravy, leaving the other three
// enabled. Index 2 in cbRunUpdate disables all five.
TEST(Nastaveni, UpdateEnablingRules)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    struct Case {
        int runUpdate, comunity;
        bool interval, typ, com, upravy, noveAutory;
    } cases[] = {
        {0, 0, true, true, true, true, true},
        {1, 1, false, true, true, true, true},
        {1, 2, false, true, true, false, true},
        {2, 0, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        d.cbRunUpdate->setCurrentIndex(c.runUpdate);
        d.cbComunity->setCurrentIndex(c.comunity);
        // Called directly because setCurrentIndex emits currentIndexChanged only when the index
        // really changes, so a row matching the current state would otherwise trigger nothing.
        d.UpdateEnabling();
        // The two indexes are streamed so that a failure names its row.
        EXPECT_EQ(d.edInterval->isEnabled(), c.interval) << c.runUpdate << c.comunity;
        EXPECT_EQ(d.cbTypUpdate->isEnabled(), c.typ);
        EXPECT_EQ(d.cbComunity->isEnabled(), c.com);
        EXPECT_EQ(d.cbUpravy->isEnabled(), c.upravy);
        EXPECT_EQ(d.cbNewAuthor->isEnabled(), c.noveAutory);
    }
}

TEST(Nastaveni, AuthorDetailsAreBoundNotSpliced)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nastaveni_authors"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Zdroje (ID INTEGER, Name TEXT, Phone TEXT, Email TEXT, Status INTEGER)")));
    // The second row is the control: an update that lost its condition on the ID would change it
    // as well.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Zdroje VALUES (7, 'a', '', '', 0), (8, 'b', '', '', 0)")));
    // Pasted into the statement text, the apostrophe would end the literal and the rest would be
    // read as SQL. Passed as a bound value it is plain data: row 7 gets this exact name and status
    // 2, while row 8 keeps "b" and 0.
    const QString evil = QStringLiteral("O'Brien', Status=9 WHERE 1=1; --");
    ASSERT_TRUE(UpdateZdrojeAuthor(db, 7, evil, QStringLiteral("+420 1"), QStringLiteral("a@b.cz"), 2));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, Name, Status FROM Zdroje ORDER BY ID")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), evil);
    EXPECT_EQ(q.value(2).toInt(), 2);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("b"));
    EXPECT_EQ(q.value(2).toInt(), 0);
    // The order matters: Qt wants no query or database handle to refer to a connection when
    // removeDatabase is called, so the query is dropped first, then the database is closed and its
    // handle released.
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("nastaveni_authors"));
}

TEST(Nastaveni, MacroButtonsOnlyWhileTheirEditHasTheFocus)
{
    ShellSettings s;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    // A null database is a valid argument; the printing page used here works without one.
    T_Nastaveni d(s.ini, m, nullptr);
    d.Load();
    // The page must be current and the window active, since a widget on a hidden page or in an
    // inactive window does not receive the keyboard focus.
    d.pcNastaveni->setCurrentIndex(1);
    showActive(&d);
    auto *makroH = d.findChild<QWidget *>(QStringLiteral("sbMakroH"));
    auto *makroP = d.findChild<QWidget *>(QStringLiteral("sbMakroP"));
    EXPECT_FALSE(makroH->isEnabled());
    d.edHlavP->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(makroH->isEnabled());
    EXPECT_FALSE(makroP->isEnabled());
    // Focus moves to a field that takes no macro, which must disable the button again and not
    // leave it at its last state.
    d.edTop->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(makroH->isEnabled());
    d.hide();
}

// In "Str. X z Y" the selection of one character at 5 is the X. The eight characters of "{STRANA}"
// replace it, so the cursor lands at 5 + 8 = 13, just behind the macro.
TEST(Nastaveni, MacroReplacesTheSelectionAndFoldersEndWithASeparator)
{
    QLineEdit e;
    e.setText(QStringLiteral("Str. X z Y"));
    e.setSelection(5, 1);
    T_Nastaveni::InsertMacro(&e, QStringLiteral("{STRANA}"));
    EXPECT_EQ(e.text(), QStringLiteral("Str. {STRANA} z Y"));
    EXPECT_EQ(e.cursorPosition(), 13);
    EXPECT_EQ(T_Nastaveni::FolderText(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(T_Nastaveni::FolderText(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // An empty folder stays empty: a lone separator would turn "not set" into the root folder.
    EXPECT_EQ(T_Nastaveni::FolderText(QString()), QString());
}

TEST(Nastaveni, ServerAddressAndTokenAreEnteredCheckedAndStored)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    QTemporaryDir dir;
    // The user's ini file is separate from s.ini, so the test can tell which of the two received
    // the address and the token.
    tKorIniFile user(dir.path() + QStringLiteral("/uzivatel.ini"));
    user.WriteString(QStringLiteral("Database"), QStringLiteral("Token"), QStringLiteral("tajný-klíč"));
    m.ServerSettings = &user;
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    EXPECT_EQ(d.edServer->text(), QStringLiteral("localhost:8080"));
    EXPECT_EQ(d.edToken->text(), QStringLiteral("tajný-klíč"));
    EXPECT_EQ(d.edToken->echoMode(), QLineEdit::Password);

    // Nobody listens there: the check says so, in time, without the token.
    quint16 closed = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe closes at the end of the block,
        // leaving a port number on which nothing listens.
        probe.listen(QHostAddress::LocalHost, 0);
        closed = probe.serverPort();
    }
    d.edServer->setText(QStringLiteral("127.0.0.1:%1").arg(closed));
    d.btTestServer->click();
    // The check runs asynchronously and the button stays disabled until it is over, so its enabled
    // state doubles as the end signal for the loop below.
    EXPECT_FALSE(d.btTestServer->isEnabled());
    QElapsedTimer waited;
    waited.start();
    // Events must be pumped here, or the network reply would never be delivered. The 20 second
    // limit keeps a lost reply from hanging the test; the text check then fails instead.
    while (!d.btTestServer->isEnabled() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_THAT(d.lbTestServer->text().toStdString(), ::testing::HasSubstr("neodpovídá"));
    // An answer of two lines shows whole on the page as laid out before it.
    d.lbTestServer->clear();
    d.show();
    // Climbs from the label to the dialog and makes every stacked page on the way current.
    // Otherwise the label would stay hidden and its geometry would say nothing about the layout.
    for (QWidget *w = d.lbTestServer; w && w != &d; w = w->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
    QApplication::processEvents();
    d.lbTestServer->setText(QStringLiteral("Server sync.kancelar.cz:8080 odmítl přístupový klíč. Zkontrolujte klíč, "
                                           "který vypsal správce serveru."));
    QApplication::processEvents();
    ASSERT_TRUE(d.lbTestServer->isVisible());
    // heightForWidth gives the height the wrapped text needs at the label's actual width; anything
    // smaller would cut off the second line.
    EXPECT_GE(d.lbTestServer->height(), d.lbTestServer->heightForWidth(d.lbTestServer->width())) << d.lbTestServer->width();
    EXPECT_FALSE(d.lbTestServer->text().contains(QStringLiteral("tajný")));

    // A wrong address keeps the dialog open and says why.
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("btOK"));
    d.edServer->setText(QStringLiteral("server:0"));
    // Only typing emits textEdited, setText does not, so the signal is sent by hand to have the
    // change count as the user's edit.
    emit d.edServer->textEdited(d.edServer->text());
    ok->click();
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    EXPECT_THAT(d.lbTestServer->text().toStdString(), ::testing::HasSubstr("Port"));

    d.edServer->setText(QStringLiteral("sync.kancelar.cz:9000"));
    emit d.edServer->textEdited(d.edServer->text());
    d.edToken->setText(QStringLiteral("nový-klíč"));
    emit d.edToken->textEdited(d.edToken->text());
    ok->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // Accepting and storing are separate steps. NastaveniProgramu is not involved here, so the
    // test calls Apply itself before reading the file.
    d.Apply();
    // The single address field is split at the colon: the host and the number 9000 are stored
    // under separate keys, in a different section from the token.
    EXPECT_EQ(user.ReadString(QStringLiteral("Database.indy"), QStringLiteral("host"), {}), QStringLiteral("sync.kancelar.cz"));
    EXPECT_EQ(user.ReadInteger(QStringLiteral("Database.indy"), QStringLiteral("port"), 0), 9000);
    EXPECT_EQ(user.ReadString(QStringLiteral("Database"), QStringLiteral("Token"), {}), QStringLiteral("nový-klíč"));
    // The token is the user's, never the program's shared settings.
    EXPECT_EQ(s.ini.ReadString(QStringLiteral("Database"), QStringLiteral("Token"), QStringLiteral("-")), QStringLiteral("-"));
}

} // namespace

TEST(Nastaveni, AChangedIntroductionPageIsStoredAndGivesTheReportItsHeaderFooterAndPage)
{
    ShellSettings s;
    QTemporaryDir dir;
    // Points the global configuration at a file in the temporary folder. The guard is declared
    // after dir and so runs before the folder is deleted.
    DoneConfig();
    InitConfig(dir.filePath(QStringLiteral("program.ini")));
    const auto done = qScopeGuard([] { DoneConfig(); });
    FakeSettingsDb db;
    db.uvodFile = dir.filePath(QStringLiteral("uvod.vdi"));
    RichDocument stored;
    QTextCursor c(stored.body());
    stored.insertText(c, QStringLiteral("Úvodní stránka"), 0);
    db.uvod = NativeFormat::Save(stored);
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    // The user leaves the editor without a change, then writes a header and
    // turns the page.
    int runs = 0;
    m.editTemplate = [&](const QString &file) {
        if (++runs == 1)
            return;
        RichDocument d;
        QFile f(file);
        // An ASSERT inside this lambda leaves only the lambda, not the test; the test goes on and
        // its later checks report the consequences.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(d, f.readAll()), LoadStatus::Ok);
        f.close();
        QTextCursor h(d.part(RichPart::Header));
        d.insertText(h, QStringLiteral("Firemní záhlaví"), 0);
        d.page.landscape = true;
        // Opening for writing truncates the file, so no tail of the earlier page survives if the
        // new one is shorter.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(d));
    };
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    auto *button = d.findChild<QPushButton *>(QStringLiteral("btEditUvod"));
    ASSERT_TRUE(button && button->isEnabled());
    ASSERT_NE(d.pvUvod->document(), nullptr);
    EXPECT_EQ(d.pvUvod->pageCount(), 1);
    // What loading the page read is not what the button stores.
    db.log.clear();

    button->click();
    EXPECT_TRUE(db.log.isEmpty()) << "nothing changed, nothing stored";
    // StoreUvod removes the work file when a page is stored. Here it is not called, so the dialog
    // has to remove the file itself.
    EXPECT_FALSE(QFile::exists(db.uvodFile));
    EXPECT_TRUE(ReadGenerateConfig(QStringLiteral("Program")).HeaderConfig.isEmpty());

    // The second run of the editor adds a header and turns the page. One store is expected, and
    // the report configuration must receive both the header and the page setup taken from the
    // edited page.
    button->click();
    EXPECT_EQ(db.log, QStringList{QStringLiteral("uvod")});
    const tGenerateConfig config = ReadGenerateConfig(QStringLiteral("Program"));
    RichDocument header;
    ASSERT_EQ(NativeFormat::Load(header, config.HeaderConfig), LoadStatus::Ok);
    EXPECT_TRUE(header.body()->toPlainText().contains(QStringLiteral("Firemní záhlaví")));
    PageSetup page;
    ASSERT_TRUE(NativeFormat::LoadPageSetup(config.PageConfig, page));
    EXPECT_TRUE(page.landscape);
    // A width greater than the height shows that the preview was rebuilt in landscape after the
    // store.
    EXPECT_TRUE(d.pvUvod->document()->pageSize().width() > d.pvUvod->document()->pageSize().height())
        << "the preview shows the stored page";
}

TEST(Nastaveni, TheIntroductionPageIsLoadedFromAFileEditedWithItsOwnOptionsAndOffersItsStyle)
{
    ShellSettings s;
    QTemporaryDir dir;
    DoneConfig();
    InitConfig(dir.filePath(QStringLiteral("program.ini")));
    const auto done = qScopeGuard([] { DoneConfig(); });
    FakeSettingsDb db;
    db.uvodFile = dir.filePath(QStringLiteral("uvod.vdi"));
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    // A page of another office, in a file of its own.
    const QString other = dir.filePath(QStringLiteral("jina kancelar.vdi"));
    {
        RichDocument page;
        QTextCursor c(page.body());
        page.insertText(c, QStringLiteral("Úvod jiné kanceláře"), 0);
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(page));
    }
    // Takes the place of asking the user for a file, so the click goes straight on with the other
    // office's page.
    m.openUvodFile = [&] { return other; };
    QList<QStringList> options;
    // Every call is recorded in order, which lets the test check the options set for editing as
    // well as their reset afterwards.
    m.editorOptions = [&](const QStringList &o) { options << o; };
    int volbaWhileEditing = 0;
    QString edited;
    m.editTemplate = [&](const QString &file) {
        // Read during editing because the stored value is different by the end of the test. The
        // fallback 99 tells a missing key from a stored -1.
        volbaWhileEditing = s.ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), 99);
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            edited = QString::fromUtf8(f.readAll());
    };
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    // Never chosen: no choice, and none to make.
    EXPECT_EQ(d.cbVolbaStylu->currentIndex(), -1);
    EXPECT_FALSE(d.cbVolbaStylu->isEnabled());
    ASSERT_NE(d.tbOpenUvod, nullptr);
    EXPECT_EQ(d.tbOpenUvod->toolTip(), QStringLiteral("Načíst úvodní stránku PBŘ"));
    db.log.clear();
    d.tbOpenUvod->click();

    // The file went into the database and was edited, with the options of
    // introduction pages, then the program's own again.
    EXPECT_FALSE(db.log.isEmpty());
    RichDocument stored;
    ASSERT_EQ(NativeFormat::Load(stored, db.uvod), LoadStatus::Ok);
    EXPECT_TRUE(stored.body()->toPlainText().contains(QStringLiteral("Úvod jiné kanceláře")));
    ASSERT_EQ(options.size(), 2);
    EXPECT_TRUE(options[0].contains(QStringLiteral("MainExt=vdi")));
    EXPECT_TRUE(options[0].contains(QStringLiteral("HideSections=1")));
    EXPECT_TRUE(options[0].contains(QStringLiteral("MainTitle=Úvod pro šablonu Velodan")));
    // An empty list returns the editor to the program's own options; without this second call the
    // introduction page's options would remain in force for later documents.
    EXPECT_TRUE(options[1].isEmpty());
    EXPECT_EQ(volbaWhileEditing, -1);
    // The style of the page is now a choice.
    EXPECT_EQ(d.cbVolbaStylu->currentIndex(), 0);
    EXPECT_TRUE(d.cbVolbaStylu->isEnabled());
    d.Apply();
    // The fallback -5 differs from both the -1 seen during editing and the expected 0, so it would
    // reveal a key that was never written.
    EXPECT_EQ(s.ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), -5), 0);
}

TEST(Nastaveni, TheServerPartSaysSynchronisationIsOffUntilServerAndTokenAreGiven)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    QTemporaryDir dir;
    tKorIniFile user(dir.path() + QStringLiteral("/uzivatel.ini"));
    m.ServerSettings = &user;
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    d.show();
    ASSERT_NE(d.lbServerOff, nullptr);
    // The shipped "localhost" without a token reaches nobody.
    EXPECT_EQ(d.edServer->text(), QStringLiteral("localhost:8080"));
    // isHidden tells whether the label itself was hidden. isVisible would also be false whenever
    // its tab is not the current one.
    EXPECT_FALSE(d.lbServerOff->isHidden());
    EXPECT_TRUE(d.lbServerOff->text().contains(QStringLiteral("Synchronizace se serverem je vypnutá")));
    // Both parts are required: with an address and a token the notice disappears, and clearing the
    // address brings it back although the token remains. The notice has to follow setText too,
    // which emits textChanged but not textEdited.
    d.edToken->setText(QStringLiteral("klíč"));
    EXPECT_TRUE(d.lbServerOff->isHidden());
    d.edServer->setText(QString());
    EXPECT_FALSE(d.lbServerOff->isHidden());
}

// In a QDialog an unhandled Return presses the default button, so a grid that let the key through
// would accept the whole dialog.
TEST(Nastaveni, ReturnInAGridOfTheDatabasePageDoesNotCloseTheDialog)
{
    ShellSettings s;
    FakeSettingsDb db;
    int hint = 0;
    TNastaveniMain m = mainValues(&hint);
    T_Nastaveni d(s.ini, m, &db);
    d.Load();
    d.show();
    // The window must be active for setFocus to take effect on the grid's view.
    QApplication::setActiveWindow(&d);
    d.grAutori->View()->setFocus();
    QTest::keyClick(d.grAutori->View(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    // Qt reports the keypad's Enter as a key of its own, so it is tried separately from Return, on
    // the second grid.
    QTest::keyClick(d.grSkryte->View(), Qt::Key_Enter);
    EXPECT_TRUE(d.isVisible());
}
