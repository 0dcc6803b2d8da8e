#pragma once

#include "IniFiles.h"

#include <QSqlDatabase>

#include <functional>

class TKorConfig;

// Settings kept in a database table, so that they travel with the database.
// The table's first four columns are user, section, ident and value (all
// text); every operation is confined to one user, "*" standing for settings
// shared by everybody. User, section and ident match in any letter case, and
// every value reaches the database as a bound parameter.
class TDBIniFile : public TCustomIniFile
{
public:
    // Hands out the connection for one operation (a connection per thread).
    using TDataSetFunction = std::function<QSqlDatabase()>;

    // Works on the table of an open connection; with iOwner the connection is
    // closed and removed when the store is destroyed.
    TDBIniFile(const QSqlDatabase &iDataSet, const QString &iTable, const QString &iUser, bool iOwner = false);
    // Asks the provider for the connection in every operation.
    static TDBIniFile *CreateEx(const TDataSetFunction &iDataSetFunction, const QString &iTable,
                                const QString &iUser);
    ~TDBIniFile() override;

    bool IsGlobal() const { return m_user == QLatin1String("*"); }
    QString User() const { return m_user; }

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    void ReadSection(const QString &Section, QStringList &Strings) override;
    // Sections that differ only in letter case are listed once.
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    void UpdateFile() override;

private:
    struct Row
    {
        QString user, section, ident, value;
    };

    TDBIniFile(const TDataSetFunction &provider, const QString &table, const QString &user, bool owner,
               const QString &connectionName);
    QSqlDatabase database() const;
    void learnFields();
    QList<Row> rows(const QString *section, const QString *ident);
    void exec(const QString &sql, const QVariantList &values);
    void deleteRow(const Row &row);

    TDataSetFunction m_provider;
    QString m_connectionName; // the fixed connection, when there is one
    QString m_table;
    QString m_user;
    bool m_owner = false;
    QString m_tableName, m_userField, m_sectionField, m_identField, m_valueField;
};

// The settings of the open database, for the user "*": null until the
// database module calls InitDBConfig.
extern TDBIniFile *gDBIni;
extern TKorConfig *gDBConfig;

void InitDBConfig(const QSqlDatabase &iDataSet, const QString &iUser, const QString &iTable = QStringLiteral("Config"));
// Frees both (end of the program, a closed database, tests).
void DoneDBConfig();
