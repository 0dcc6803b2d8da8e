/*
 * Sets up a Tdm in a temporary folder for each test and supplies helpers for SQL and for comparing
 * files. SetUp hands the module its recording user interface and two callbacks before a database
 * is opened, so asking, restarting and terminating only leave entries in the fixture. A derived
 * test then calls create or createAndOpen and works on the module's own connection through sql,
 * value and count, or opens a file a second time with tRawDb. TearDown destroys the module before
 * it releases the database configuration.
 */
#pragma once

// A construction database in a private folder, opened by a module whose
// questions, restart and termination are recorded instead of shown or done.

#include "DBIniFiles.h"
#include "DatabaseUi.h"
#include "Errors.h"
#include "Tdm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

// Answers come from the preset fields; a question a test did not prepare for gets Cancel or no.
// All four recording methods add to captions in call order, so an index there matches one in
// questions only while no info or error came between.
class tRecordingUi : public IDatabaseUi
{
public:
    tAnswer answer = Cancel;
    bool yesNo = false;
    QString pick;
    QStringList questions, errors, infos, captions;

    tAnswer AskYesNoCancel(const QString &text, const QString &caption) override
    {
        questions << text;
        captions << caption;
        return answer;
    }
    bool AskYesNo(const QString &text, const QString &caption) override
    {
        questions << text;
        captions << caption;
        return yesNo;
    }
    // Records nothing; the result is empty unless a test sets pick.
    QString ChooseDatabaseFile(const QString &) override { return pick; }
    void ShowInfo(const QString &text, const QString &caption) override
    {
        infos << text;
        captions << caption;
    }
    void ShowError(const QString &text, const QString &caption) override
    {
        errors << text;
        captions << caption;
    }
};

// A plain connection to any SQLite file, apart from the module's own.
class tRawDb
{
public:
    // The connection name is a new UUID because addDatabase replaces an existing connection of the
    // same name, which would break another tRawDb in use.
    explicit tRawDb(const QString &path)
        : fName(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(path);
        db.open();
    }
    ~tRawDb()
    {
        {
            // The handle sits in a block of its own because removeDatabase must not run while a
            // QSqlDatabase for that name still exists. The false keeps database() from opening the
            // connection.
            QSqlDatabase db = QSqlDatabase::database(fName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fName);
    }
    // The copy handed out, and queries made from it, must be gone before this object is destroyed.
    QSqlDatabase db() const { return QSqlDatabase::database(fName, false); }
    // Runs statements separated by ";" (no trigger bodies); fails the test on an error.
    void exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db());
        // A failed assertion returns only from exec; the caller runs on with the failure recorded.
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }
    // First column of the first row. A failed statement and an empty result both give an invalid
    // value, which reads as 0 or an empty string.
    QVariant value(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    // A failed statement gives an empty list, just as no rows do, and a null becomes an empty
    // string.
    QStringList column(const QString &sql) const
    {
        QStringList out;
        QSqlQuery q(db());
        if (q.exec(sql))
            while (q.next())
                out << q.value(0).toString();
        return out;
    }

private:
    QString fName;
};

inline QByteArray readFileBytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when the file cannot be opened. An empty file still has a 20-byte SHA-1, so it differs
// from a missing one, but two missing files compare equal.
inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dm = std::make_unique<Tdm>();
        dm->SetUi(&ui);
        dm->SetRestartRunner([this](const QStringList &args) { restarts << args; });
        dm->SetTerminateRequest([this] { ++terminations; });
    }
    void TearDown() override
    {
        // The module goes first, while the ui and the folder it was given still exist.
        dm.reset();
        DoneDBConfig();
    }

    QString dbFile() const { return dir.path() + QStringLiteral("/Velodan.db"); }
    QString userFile() const { return dir.path() + QStringLiteral("/User.db"); }

    // A new database from the shipped script, not yet opened.
    void create()
    {
        ASSERT_TRUE(dm->CreateNewDatabase(dbFile())) << dm->LastError().toStdString();
    }
    // A new database, opened with the author number.
    void createAndOpen(int sn = 150)
    {
        create();
        dm->OpenDatabase(dbFile(), sn);
        ASSERT_TRUE(dm->Enabled());
    }
    // Statements on the module's own connection.
    void sql(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q(dm->Connection());
        ASSERT_TRUE(q.prepare(text)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << text.toStdString();
    }
    // The error message of a statement that must fail, empty when it ran.
    QString sqlError(const QString &text)
    {
        QSqlQuery q(dm->Connection());
        if (q.exec(text))
            return {};
        // databaseText holds the database's own message without the words the Qt driver adds.
        return q.lastError().databaseText();
    }
    // No row and a null column look the same to the caller: both are null.
    QVariant value(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q = dm->OpenQuery(text, values);
        return q.next() ? q.value(0) : QVariant();
    }
    qint64 count(const QString &text, const QVariantList &values = {})
    {
        return dm->SelectAsInteger(text, values);
    }

    // Members are destroyed in reverse order, so dm goes before ui and dir even if TearDown has
    // not reset it.
    QTemporaryDir dir;
    tRecordingUi ui;
    std::unique_ptr<Tdm> dm;
    QList<QStringList> restarts;
    int terminations = 0;
};
