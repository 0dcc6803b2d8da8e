/*
 * Stores ini-style settings as rows of a database table whose first four columns hold user,
 * section, ident and value. The constructor learns the column names once; after that each read or
 * write gets the connection from database(), reads the table through rows() and compares names in
 * memory. Updates and deletes then address the row found by its own stored spelling. InitDBConfig
 * sets up the global store and the settings list over it.
 */
#include "DBIniFiles.h"

#include "ConfigEx.h"
#include "Errors.h"
#include "SqlErrors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    throw Exception(QStringLiteral("Chyba databáze nastavení (%1): %2").arg(what, SqlErrorText(error)));
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TDBIniFile::TDBIniFile(const QSqlDatabase &iDataSet, const QString &iTable, const QString &iUser, bool iOwner)
    : TDBIniFile({}, iTable, iUser, iOwner, iDataSet.connectionName())
{
}

TDBIniFile::TDBIniFile(const TDataSetFunction &provider, const QString &table, const QString &user, bool owner,
                       const QString &connectionName)
    : TCustomIniFile(table), m_provider(provider), m_connectionName(connectionName), m_table(table),
      m_user(user), m_owner(owner)
{
    // The connection must be open and the table present already at construction; otherwise this
    // throws.
    learnFields();
}

// The caller owns the returned object. The provider is asked for the connection at each access, so
// it may hand out a new one.
TDBIniFile *TDBIniFile::CreateEx(const TDataSetFunction &iDataSetFunction, const QString &iTable,
                                 const QString &iUser)
{
    return new TDBIniFile(iDataSetFunction, iTable, iUser, false, QString());
}

TDBIniFile::~TDBIniFile()
{
    if (m_owner && !m_connectionName.isEmpty()) {
        {
            // The inner block ends this handle before removeDatabase, which needs all copies gone;
            // false keeps Qt from opening the connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase TDBIniFile::database() const
{
    // With false Qt does not reopen a closed connection by itself, so the test below sees the real
    // state.
    QSqlDatabase db = m_provider ? m_provider() : QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        throw Exception(QStringLiteral("Databáze nastavení není otevřena."));
    return db;
}

void TDBIniFile::learnFields()
{
    const QSqlDatabase db = database();
    // A table that does not exist gives an empty record and fails the same test; columns after the
    // fourth are ignored.
    const QSqlRecord record = db.record(m_table);
    if (record.count() < 4)
        throw Exception(QStringLiteral("Tabulka nastavení „%1“ nemá čtyři sloupce (uživatel, sekce, "
                                       "identifikátor, hodnota).")
                            .arg(m_table));
    QSqlDriver *driver = db.driver();
    m_tableName = driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    m_userField = driver->escapeIdentifier(record.fieldName(0), QSqlDriver::FieldName);
    m_sectionField = driver->escapeIdentifier(record.fieldName(1), QSqlDriver::FieldName);
    m_identField = driver->escapeIdentifier(record.fieldName(2), QSqlDriver::FieldName);
    m_valueField = driver->escapeIdentifier(record.fieldName(3), QSqlDriver::FieldName);
}

// The user's rows, narrowed to a section and an ident when given. The letter
// case is compared here rather than in SQL, which folds only ASCII letters.
QList<TDBIniFile::Row> TDBIniFile::rows(const QString *section, const QString *ident)
{
    const QSqlDatabase db = database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                    .arg(m_userField, m_sectionField, m_identField, m_valueField, m_tableName)))
        fail(QStringLiteral("čtení"), q.lastError());
    QList<Row> result;
    while (q.next()) {
        Row row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        // A null pointer means no narrowing, while a pointer to an empty string matches just empty
        // names.
        if (!same(row.user, m_user) || (section && !same(row.section, *section))
            || (ident && !same(row.ident, *ident)))
            continue;
        result.append(row);
    }
    return result;
}

void TDBIniFile::exec(const QString &sql, const QVariantList &values)
{
    const QSqlDatabase db = database();
    QSqlQuery q(db);
    if (!q.prepare(sql))
        fail(QStringLiteral("zápis"), q.lastError());
    // Bound by position, so callers list the values in the order of the question marks.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(QStringLiteral("zápis"), q.lastError());
}

void TDBIniFile::deleteRow(const Row &row)
{
    exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
             .arg(m_tableName, m_userField, m_sectionField, m_identField),
         {row.user, row.section, row.ident});
}

QString TDBIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    const QList<Row> found = rows(&Section, &Ident);
    // A row with an empty value returns that and not Default; of duplicates the first row read
    // counts.
    return found.isEmpty() ? Default : found.first().value;
}

void TDBIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    const QList<Row> found = rows(&Section, &Ident);
    if (found.isEmpty()) {
        exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                 .arg(m_tableName, m_userField, m_sectionField, m_identField, m_valueField),
             {m_user, Section, Ident, Value});
        return;
    }
    // The row's own spelling goes into WHERE: writing "program" over a stored "Program" updates
    // that row and leaves its name as it was.
    const Row &row = found.first();
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %5 = ?")
             .arg(m_tableName, m_valueField, m_userField, m_sectionField, m_identField),
         {Value, row.user, row.section, row.ident});
}

void TDBIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    QStringList list;
    for (const Row &row : rows(&Section, nullptr))
        list << row.ident;
    // Assigned at the end, so a failed read leaves the caller's list as it was.
    Strings = list;
}

void TDBIniFile::ReadSections(QStringList &Strings)
{
    QStringList list;
    for (const Row &row : rows(nullptr, nullptr))
        if (!list.contains(row.section, Qt::CaseInsensitive))
            list << row.section;
    Strings = list;
}

void TDBIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    QStringList list;
    for (const Row &row : rows(&Section, nullptr))
        list << row.ident + u'=' + row.value;
    Strings = list;
}

void TDBIniFile::EraseSection(const QString &Section)
{
    // The rows are all read before the first delete. Each delete is a statement of its own, so
    // after a failure the rows already deleted stay deleted unless the caller holds a transaction.
    for (const Row &row : rows(&Section, nullptr))
        deleteRow(row);
}

void TDBIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    const QList<Row> found = rows(&Section, &Ident);
    if (!found.isEmpty())
        deleteRow(found.first());
}

void TDBIniFile::UpdateFile()
{
    // Every write is posted at once.
}

TDBIniFile *gDBIni = nullptr;
TKorConfig *gDBConfig = nullptr;

void InitDBConfig(const QSqlDatabase &iDataSet, const QString &iUser, const QString &iTable)
{
    // Frees an earlier pair first; if the store's constructor then throws, both globals are null.
    DoneDBConfig();
    gDBIni = new TDBIniFile(iDataSet, iTable, iUser, false);
    gDBConfig = new TKorConfig(gDBIni);
}

void DoneDBConfig()
{
    // The list goes first, as it holds a plain pointer to the store.
    delete gDBConfig;
    gDBConfig = nullptr;
    delete gDBIni;
    gDBIni = nullptr;
}
