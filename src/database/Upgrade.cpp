// Bringing an older database file up to the schema this program writes.

#include "Tdm.h"
#include "SqlErrors.h"

#include "DatabaseUi.h"
#include "Errors.h"
#include "Functions.h"
#include "KorvalisDataFile.h"
#include "Packing.h"
#include "SchemaNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

namespace {

// The program knows this version without any script.
constexpr int kBuiltInVersion = 9;

QString errorText(const QSqlError &e)
{
    return SqlErrorText(e);
}

// Turns the error list of a script run into an exception. The first error speaks for the list,
// with its statement on a second line; an empty list passes silently.
void must(const QList<tScriptError> &errors)
{
    if (!errors.isEmpty())
        throw Exception(errors.first().message + QStringLiteral("\r\n") + errors.first().statement);
}

// Values are bound by position, so their order must follow the question marks in `sql`. The query
// ends with the function, so no open statement is left to hinder a later DROP, commit or VACUUM.
void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Exception(errorText(q.lastError()) + QStringLiteral("\r\n") + sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Exception(errorText(q.lastError()) + QStringLiteral("\r\n") + sql);
}

// A version reported as "?" becomes a null string, so the question mark is not written to System
// by stampVersion.
QString programVersion()
{
    const QString v = GetVersionValue(QStringLiteral("FileVersion"));
    return v == QLatin1String("?") ? QString() : v;
}

// The parts of the shipped schema: the tables, then the view and triggers.
struct tSchemaParts
{
    QList<QPair<QString, QString>> tables; // name, CREATE statement
    // Kept as one text from the marker on. It is run after the tables are filled, so the triggers
    // in it do not fire during the copying.
    QString objects;
};

// Cuts the shipped schema at the marker "-- @objects", which must be present, as both halves are
// measured from it. The tables keep the order of the resource, and rebuildToFinalForm works
// through them in that order.
tSchemaParts schemaParts()
{
    QFile f(QStringLiteral(":/database/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Chybí vestavěné schéma databáze."));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype marker = text.indexOf(QLatin1String("-- @objects"));
    tSchemaParts parts;
    parts.objects = text.mid(marker);
    // Finds a table only when its name stands in square brackets after a single space. A statement
    // before the marker that does not match is left out of the parts.
    static const QRegularExpression name(QStringLiteral("CREATE TABLE \\[(\\w+)\\]"));
    for (const QString &statement : SplitStatements(text.left(marker), QStringLiteral(";"))) {
        const auto m = name.match(statement);
        if (m.hasMatch())
            parts.tables.append({m.captured(1), statement});
    }
    return parts;
}

} // namespace

// A script set in fUpgradeScript takes precedence over the built-in one. The text is parsed anew
// on each call and the caller owns the result.
std::unique_ptr<Korvalis::tDataFile> Tdm::LoadUpgradeScript()
{
    QString text = fUpgradeScript;
    if (text.isEmpty()) {
        QFile f(QStringLiteral(":/database/Velodan.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Chybí vestavěný skript aktualizace databáze."));
        text = QString::fromUtf8(f.readAll());
    }
    return Korvalis::tDataFile::CreateFromText(text, Korvalis::dmBlankLines);
}

// The version an upgrade aims at: the larger of the built-in 9 and VerzeDB in section Main of the
// script. A script that says 12 gives 12; one without the entry gives 9.
int Tdm::SupportedVersion()
{
    const auto script = LoadUpgradeScript();
    return qMax(kBuiltInVersion, script->ReadInteger(QStringLiteral("Main"), QStringLiteral("VerzeDB"), 0));
}

// Looks first in System, then among the settings in Config, where some files kept the number. Zero
// means that neither place gave a version, and upgrade then judges the file by its tables.
int Tdm::ReadFileVersion()
{
    qint64 v = 0;
    if (SelectAsInteger(QStringLiteral(
            "select count(*) from sqlite_master where tbl_name='System' and type='table' limit 1"))
        != 0)
        v = SelectAsInteger(QStringLiteral("select VerzeDB from System limit 1"));
    // Reached also when System exists but holds version 0, so a number kept in Config still
    // counts.
    if (v == 0 && TableExists(QStringLiteral("Config")))
        v = SelectAsInteger(QStringLiteral("Select Hodnota FROM Config WHERE (Uzivatel='*') and (Sekce='Database') "
                                           "and (Identifikator='VerzeDB')"));
    return int(v);
}

// Decides by comparing the file's version V with the supported version S. Equal versions leave the
// file alone, a newer file is refused without being changed, and an older one goes to upgrade,
// which either returns irUpgraded or throws.
Tdm::tInitResult Tdm::InitDatabase()
{
    const int S = SupportedVersion();
    const int V = ReadFileVersion();
    if (V == S)
        return irCurrent;
    if (V > S) {
        showError(QStringLiteral("Na databázi byla spuštěna novější verze programu!\r\nVerze databáze (%1) je vyšší "
                                 "než verze podporovaná programem (%2)!\r\n\r\nAktualizujte si program na novější "
                                 "verzi nebo použijte zálohu s nižší verzí databáze.")
                      .arg(V)
                      .arg(S),
                  QStringLiteral("Chyba"));
        // The callback is optional. The result irTooNew is returned even after it was called, so
        // the caller must still handle it.
        if (fTerminate)
            fTerminate();
        fResetProgram = true;
        return irTooNew;
    }
    return upgrade(V, S);
}

// Runs the steps from V + 1 to S, each in its own transaction. A rollback undoes only the current
// step, so a failure in a step also brings back the copy made at the start; the file then holds
// the state of version V and not that of some step between.
Tdm::tInitResult Tdm::upgrade(int V, int S)
{
    // Everything below changes the file: it works on a copy's safety net.
    const QString file = fFileName;
    const QString backup = file + QStringLiteral(".~upgrade");
    // QFile::copy does not overwrite, so a copy left by an interrupted upgrade would make the next
    // line fail.
    QFile::remove(backup);
    if (!QFile::copy(file, backup))
        throw Exception(QStringLiteral("Před aktualizací databáze nelze vytvořit zálohu „%1“.")
                            .arg(QDir::toNativeSeparators(backup)));
    // Puts the copy back and reports the failure. It does not return: it ends in an exception, and
    // the database stays closed. `step` is the version named in the message.
    const auto restore = [&](const QString &why, int step) {
        // The number is carried over the closing, so that it is the same afterwards whatever
        // CloseDatabase does to it.
        const int sn = fOpenSN;
        CloseDatabase();
        fOpenSN = sn;
        // A journal left beside the file belongs to the failed state. SQLite could play it back
        // into the restored file at the next opening.
        QFile::remove(file + QStringLiteral("-journal"));
        // The rename needs the name to be free, so the damaged file goes first. If it cannot be
        // removed, the copy is not touched, and the message tells the user where it lies.
        const bool back = QFile::remove(file) && QFile::rename(backup, file);
        QString text = QStringLiteral("Aktualizace databáze na verzi %1 se nezdařila:\r\n%2").arg(step).arg(why);
        text += back ? QStringLiteral("\r\n\r\nDatabáze zůstala v původním stavu.")
                     : QStringLiteral("\r\n\r\nPůvodní databázi obnovte ze zálohy „%1“.")
                           .arg(QDir::toNativeSeparators(backup));
        AddLog(text);
        throw Exception(text);
    };

    int from = V;
    // The newest telltale table decides. A file with ChangeLog and Texty but without Deleted
    // counts as version 7, so its first step is 8. With none of the three it counts as 3.
    if (from == 0) {
        // Files that kept no version are judged by their tables.
        from = TableExists(QStringLiteral("Deleted")) ? 8
            : TableExists(QStringLiteral("ChangeLog")) ? 7
            : TableExists(QStringLiteral("Texty"))     ? 5
                                                       : 3;
        try {
            Connection().transaction();
            judgeOldFile(from);
            if (!Connection().commit())
                throw Exception(errorText(Connection().lastError()));
        } catch (const Exception &e) {
            // The transaction has to end before restore closes the connection and replaces the
            // file.
            Connection().rollback();
            restore(e.message(), from);
        }
    }
    // With this setting SQLite renames a table without rewriting or checking the views and
    // triggers that mention it. It belongs to the connection, so it is switched off again after
    // the last step; on a failure the connection is closed anyway.
    run(Connection(), QStringLiteral("pragma legacy_alter_table = ON"));
    auto script = LoadUpgradeScript();
    // `from` keeps the starting version during the whole loop. A file of version 7 with S = 12
    // runs steps 8 to 12, and step 12 still learns that it began at 7, which decides what
    // oldDataSteps has to do.
    for (int v = from + 1; v <= S; ++v) {
        try {
            if (!Connection().transaction())
                throw Exception(errorText(Connection().lastError()));
            runStep(*script, v, from);
            // Stamped inside the step's transaction, so the changed tables and their version
            // number are committed together or not at all.
            stampVersion(v);
            if (!Connection().commit())
                throw Exception(errorText(Connection().lastError()));
        } catch (const Exception &e) {
            Connection().rollback();
            restore(e.message(), v);
        }
    }
    try {
        run(Connection(), QStringLiteral("pragma legacy_alter_table = OFF"));
        // SQLite refuses VACUUM inside a transaction, so it waits until the last step is
        // committed.
        run(Connection(), QStringLiteral("VACUUM;"));
        stampVersion(S);
    } catch (const Exception &e) {
        restore(e.message(), S);
    }
    // The copy is given up only here, after the last action that could still call restore.
    QFile::remove(backup);
    AddLog(QStringLiteral("Databáze aktualizována z verze %1 na verzi %2").arg(V).arg(S));
    return irUpgraded;
}

// Writes the version into the one row of System, and makes the table or the row if it is missing.
// It therefore also works right after a step that has dropped and recreated System.
void Tdm::stampVersion(int version)
{
    QSqlDatabase db = Connection();
    // Files that kept their version among the settings have no System yet.
    if (!TableExists(QStringLiteral("System")))
        run(db, QStringLiteral("CREATE TABLE [System] ([ID] INTEGER NOT NULL PRIMARY KEY DEFAULT 1, "
                               "[VerzeDB] INTEGER NOT NULL DEFAULT 0, [VerzeProgramu] CHAR(20), "
                               "[VerzeVzdaleneDB] INTEGER NOT NULL DEFAULT 0, [PosledniUpdate] DATETIME, "
                               "[PosledniUpdateServer] DATETIME, [TriggerStatus] INTEGER NOT NULL DEFAULT 1)"));
    // The row is found by its lowest rowid and not by ID = 1, because step 7 and oldDataSteps put
    // the author number into ID.
    if (SelectAsInteger(QStringLiteral("SELECT count(*) FROM System")) > 0)
        run(db, QStringLiteral("UPDATE System SET VerzeDB = ?, VerzeProgramu = ? "
                               "WHERE rowid = (SELECT min(rowid) FROM System)"),
            {version, programVersion()});
    else
        run(db, QStringLiteral("INSERT INTO System (VerzeDB, VerzeProgramu) VALUES (?, ?)"),
            {version, programVersion()});
}

// Gives a file without a version the System table that fits the judged version, then stamps it.
// Runs inside a transaction of upgrade, before the first step.
void Tdm::judgeOldFile(int judged)
{
    QSqlDatabase db = Connection();
    // A System without TriggerStatus is replaced, and its row is lost with it; stampVersion at the
    // end inserts a new one. The author number is therefore read from Config.
    if (judged == 8) {
        if (!FieldExists(QStringLiteral("TriggerStatus"), QStringLiteral("System")))
            must(RunStatements(db,
                               QStringLiteral("DROP TABLE IF EXISTS [System];\rCREATE TABLE [System] (\r  [ID] INTEGER "
                                              "NOT NULL PRIMARY KEY DEFAULT 1, \r  [VerzeDB] INTEGER NOT NULL DEFAULT "
                                              "0, \r  [VerzeProgramu] CHAR(20), [VerzeVzdaleneDB] INTEGER NOT NULL "
                                              "DEFAULT 0, [PosledniUpdate] DATETIME, [PosledniUpdateServer] DATETIME, "
                                              "[TriggerStatus] INTEGER NOT NULL DEFAULT 1);"),
                               QStringLiteral(";")));
        const qint64 serial = TableExists(QStringLiteral("Config"))
            ? SelectAsInteger(QStringLiteral("Select Hodnota FROM Config WHERE (Uzivatel='*') and "
                                             "(Sekce='UserConfig') and (Identifikator='Serial')"))
            : 0;
        negateOwnRecords(int(serial));
    } else if (!TableExists(QStringLiteral("System"))) {
        must(RunStatements(db,
                           QStringLiteral("CREATE TABLE [System] ([ID] INTEGER NOT NULL PRIMARY KEY DEFAULT 1, "
                                          "[VerzeDB] INTEGER NOT NULL DEFAULT 0, [VerzeProgramu] CHAR(20))"),
                           QStringLiteral(";")));
    }
    stampVersion(judged);
}

// The installation's own records get local (negative) numbers. Without an
// author number there is nothing of its own to renumber.
void Tdm::negateOwnRecords(int serial)
{
    // The condition ID > 0 in the updates below makes a second call harmless. A file judged to be
    // version 8 comes here twice, from judgeOldFile and again in step 9, and a record turned from
    // 57 to -57 must not turn back.
    if (serial <= 0)
        return;
    QSqlDatabase db = Connection();
    // Where the file has no trigger that carries a catalogue's new number to
    // the constructions, the references are turned here, or they would point
    // to nothing.
    const struct { const char *table, *reference, *cascade; } catalogues[] = {
        {"Popisy", "DlouhyPopis", "After_Update_ID_Popisy"},
        {"KratkePopisy", "KratkyPopis", "After_Update_ID_KratkePopisy"},
        {"Vyrobci", "Vyrobce", "After_Update_ID_Vyrobci"},
    };
    if (FieldExists(QStringLiteral("Zdroj"), QStringLiteral("Konstrukce")))
        run(db, QStringLiteral("update Konstrukce set ID = ID*-1 where (Zdroj=?) and (ID>0)"), {serial});
    for (const auto &c : catalogues) {
        const QString table = QLatin1String(c.table);
        if (!FieldExists(QStringLiteral("Zdroj"), table))
            continue;
        // Asked for each catalogue separately, since a file may have one of the triggers and lack
        // another.
        const bool cascades = SelectAsInteger(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                                             "AND name = ?"),
                                              {QLatin1String(c.cascade)})
            > 0;
        // Must precede the renumbering of the catalogue, because the subquery finds the rows by
        // their positive numbers. If manufacturer 25 is the installation's own, Vyrobce 25 becomes
        // -25 here and the row itself follows in the next statement.
        if (!cascades && FieldExists(QLatin1String(c.reference), QStringLiteral("Konstrukce")))
            run(db, QStringLiteral("update Konstrukce set %1 = %1*-1 where %1 in (select ID from %2 where (Zdroj=?) "
                                   "and (ID>0))")
                        .arg(QLatin1String(c.reference), table),
                {serial});
        run(db, QStringLiteral("update %1 set ID = ID*-1 where (Zdroj=?) and (ID>0)").arg(table), {serial});
    }
}

// Replaces each value of the column by its PackBytes form; nulls stay null. Nothing here checks
// whether a value is already packed, so it relies on its version step running once per file.
void Tdm::compressBlobs(const QString &table, const QString &column)
{
    if (!FieldExists(column, table))
        return;
    QSqlDatabase db = Connection();
    // The rows are collected first and the inner block closes the query, so the table is not being
    // read while it is updated.
    QList<QPair<QVariant, QByteArray>> rows;
    {
        QSqlQuery q = OpenQuery(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL")
                                    .arg(QuoteName(column), QuoteName(table)));
        while (q.next())
            rows.append({q.value(0), q.value(1).toByteArray()});
    }
    for (const auto &[rowid, bytes] : rows)
        run(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(QuoteName(table), QuoteName(column)),
            {PackBytes(bytes), rowid});
}

// Empty texts in place of nulls in the three columns the unique key of a
// construction holds; a row that would then equal another is removed.
void Tdm::fixNullTexts()
{
    QStringList columns;
    for (const char *c : {"Typ", "Velikost", "MezniStavy"})
        if (FieldExists(QLatin1String(c), QStringLiteral("Konstrukce")))
            columns << QLatin1String(c);
    // Without a column the condition below would be empty and the SELECT would not be valid SQL.
    if (columns.isEmpty())
        return;
    QString where;
    // With all three columns this gives "Typ IS NULL OR Velikost IS NULL OR MezniStavy IS NULL",
    // so a row with a single null is enough to be picked.
    for (const QString &c : columns)
        where += (where.isEmpty() ? QStringLiteral(" %1 IS NULL") : QStringLiteral(" OR %1 IS NULL")).arg(c);
    QList<QVariant> ids;
    {
        QSqlQuery q = OpenQuery(QStringLiteral("SELECT ID FROM Konstrukce WHERE") + where + QStringLiteral(" ORDER BY rowid"));
        while (q.next())
            ids << q.value(0);
    }
    QStringList sets;
    // COALESCE leaves texts that are already there as they are, so one statement serves a row
    // whichever of its columns are null.
    for (const QString &c : columns)
        sets << QStringLiteral("%1 = COALESCE(%1, '')").arg(c);
    QSqlDatabase db = Connection();
    for (const QVariant &id : ids) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE Konstrukce SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))));
        q.addBindValue(id);
        // A failed update is taken as a clash with the unique key. If one row has Typ '' and
        // another, otherwise equal, has null, the second is deleted. Of two equal rows with nulls,
        // the one with the lower rowid stays, as it is updated first.
        if (!q.exec())
            run(db, QStringLiteral("DELETE FROM Konstrukce WHERE ID = ?"), {id});
    }
}

namespace {

// Version 2 as it was: the early System, the columns of floors, roof sheets
// and cables, and the first view of the constructions, which shows the long
// description and every author. Version 12 rebuilds all of it into the final
// form; a file upgraded by a script that stops earlier keeps this form.
void earlyForm(Tdm &dm)
{
    // The new System is empty until stampVersion fills it at the end of the step.
    QSqlDatabase db = dm.Connection();
    must(RunStatements(db, QStringLiteral("DROP TABLE IF EXISTS [System];\rCREATE TABLE [System] (\r  [ID] INTEGER NOT "
                                          "NULL PRIMARY KEY DEFAULT 1, \r  [VerzeDB] INTEGER NOT NULL DEFAULT 0, \r  "
                                          "[VerzeProgramu] CHAR(20));"),
                       QStringLiteral(";")));
    if (!dm.TableExists(QStringLiteral("Konstrukce")))
        return;
    // Podlaha stands for all three columns: they are added together, so its presence means the
    // others are not tried.
    if (!dm.FieldExists(QStringLiteral("Podlaha"), QStringLiteral("Konstrukce")))
        for (const char *column : {"[Podlaha] CHAR(5)", "[StresniPlast] CHAR(12)", "[Kabely] CHAR(16)"})
            run(db, QStringLiteral("ALTER TABLE [Konstrukce] ADD COLUMN %1;").arg(QLatin1String(column)));

    // The final view's columns, as far as this file has them, and the long
    // description after the short one.
    const QString schema = [] {
        // An unreadable resource gives an empty text. The pattern then finds nothing and the check
        // on the column list raises the error.
        QFile f(QStringLiteral(":/database/schema.sql"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    // The dot has to match line ends because the column list may span lines. The shortest match
    // stops at the first FROM.
    static const QRegularExpression view(QStringLiteral("CREATE VIEW \\[KonstrukceView\\] AS\\s+SELECT(.*?)\\s+FROM "),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString list = view.match(schema).captured(1);
    if (list.isEmpty())
        throw Exception(QStringLiteral("Chybí vestavěné schéma databáze."));
    // The keys are the aliases used in the shipped view and repeated in the joins of the SELECT
    // below; the three must agree.
    const QHash<QString, QString> tables{{QStringLiteral("K"), QStringLiteral("Konstrukce")},
                                         {QStringLiteral("KP"), QStringLiteral("KratkePopisy")},
                                         {QStringLiteral("DP"), QStringLiteral("Popisy")},
                                         {QStringLiteral("VY"), QStringLiteral("Vyrobci")},
                                         {QStringLiteral("ZD"), QStringLiteral("Zdroje")},
                                         {QStringLiteral("PO"), QStringLiteral("Podklady")}};
    // A missing table is not an error of the upgrade: the view is left out with a note in the log,
    // and the step goes on.
    for (const QString &table : tables)
        if (!dm.TableExists(table)) {
            dm.AddLog(QStringLiteral("Pohled KonstrukceView nelze vytvořit: chybí tabulka %1.").arg(table));
            return;
        }
    static const QRegularExpression item(QStringLiteral("^(\\w+)\\.\\[(\\w+)\\]"));
    QStringList columns;
    // Splitting at commas suits a list of plain columns. An item that is not of the form
    // alias.[column], or whose column this file lacks, is skipped.
    for (QString c : list.split(u',')) {
        c = c.simplified();
        const auto m = item.match(c);
        if (!m.hasMatch() || !dm.FieldExists(m.captured(2), tables.value(m.captured(1))))
            continue;
        columns << c;
        // An item such as KP.[Popis] AS [ShortPopis] is thus followed directly by DP.[Popis] AS
        // [LongPopis].
        if (c.endsWith(QLatin1String("[ShortPopis]")) && dm.FieldExists(QStringLiteral("Popis"), QStringLiteral("Popisy")))
            columns << QStringLiteral("DP.[Popis] AS [LongPopis]");
    }
    const QString select = QStringLiteral(
        "SELECT %1\nFROM [Konstrukce] K\n"
        "  INNER JOIN [KratkePopisy] KP ON K.[KratkyPopis] = KP.[ID]\n"
        "  INNER JOIN [Popisy] DP ON K.[DlouhyPopis] = DP.[ID]\n"
        "  INNER JOIN [Vyrobci] VY ON K.[Vyrobce] = VY.[ID]\n"
        "  INNER JOIN [Zdroje] ZD ON K.[Zdroj] = ZD.[ID]\n"
        "  INNER JOIN [Podklady] PO ON K.[Podklad] = PO.[ID]").arg(columns.join(QStringLiteral(", ")));
    run(db, QStringLiteral("DROP VIEW IF EXISTS [KonstrukceView]"));
    run(db, QStringLiteral("CREATE VIEW [KonstrukceView] AS ") + select);
}

} // namespace

// Runs the script's part of a version first, then the part written in code, both in the
// transaction opened by upgrade. For version 9 these are the sections "9" and "CLIENT 9", then
// negateOwnRecords and fixNullTexts.
void Tdm::runStep(Korvalis::tDataFile &script, int v, int from)
{
    QSqlDatabase db = Connection();
    for (const QString &name : {QString::number(v), QStringLiteral("CLIENT %1").arg(v)}) {
        // A missing section counts as empty.
        bool present = false;
        // The names are searched beforehand because the result of FindSection is used without a
        // check.
        for (int i = 0; i < script.SectionCount(); ++i)
            present = present || script.SectionName(i).compare(name, Qt::CaseInsensitive) == 0;
        if (present)
            must(RunScriptSection(db, script.FindSection(name)->lines()));
    }
    switch (v) {
    case 2:
        earlyForm(*this);
        break;
    case 3:
        run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS [Texty] ([ControlName] CHAR(50) NOT NULL, [Name] NCHAR(128) "
                               "NOT NULL, [Text] BLOB, [Nahled] BLOB, PRIMARY KEY ([ControlName], [Name]))"));
        break;
    case 4:
        compressBlobs(QStringLiteral("Popisy"), QStringLiteral("Popis"));
        break;
    case 5:
        compressBlobs(QStringLiteral("Texty"), QStringLiteral("Text"));
        break;
    case 7:
        // The update has no WHERE, as System is meant to hold one row. Without an author number
        // the ID stays as it is.
        if (fOpenSN > 0 && TableExists(QStringLiteral("System")))
            run(db, QStringLiteral("UPDATE System SET ID = ?"), {fOpenSN});
        break;
    case 9:
        negateOwnRecords(fOpenSN);
        fixNullTexts();
        break;
    case 12:
        // Our own script brings only version 12 files forward by statements;
        // anything older is rebuilt into the final form here.
        if (from < 12)
            rebuildToFinalForm(from);
        break;
    default:
        break;
    }
}

// Moves each shipped table aside, creates it in its final form and copies the shared columns back.
// Views and triggers go first and return last. Columns unknown to the final form are lost with the
// old table; tables outside the shipped schema are not touched.
void Tdm::rebuildToFinalForm(int from)
{
    QSqlDatabase db = Connection();
    const tSchemaParts parts = schemaParts();
    QList<QPair<QString, QString>> objects;
    {
        // The names are gathered before anything is dropped, so that sqlite_master is not being
        // read while it changes.
        QSqlQuery q = OpenQuery(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
        while (q.next())
            objects.append({q.value(0).toString(), q.value(1).toString()});
    }
    for (const auto &[type, name] : objects)
        run(db, QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), QuoteName(name)));

    for (const auto &[name, create] : parts.tables) {
        const tTableName old = FindTable(db, name);
        // A table the old file never had needs no copying, only its CREATE statement.
        if (!old.isValid()) {
            run(db, create);
            continue;
        }
        // Popisy, for example, becomes Popisy_pred_aktualizaci. The old spelling of the name is
        // kept here, while the new table takes the spelling of the schema.
        const QString moved = old.table + QStringLiteral("_pred_aktualizaci");
        run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QuoteName(moved)));
        run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(old.table), QuoteName(moved)));
        run(db, create);
        const QStringList oldColumns = TableColumns(db, {QStringLiteral("main"), moved});
        // Within this loop `from` is the list of source expressions and hides the version number
        // of the same name. The two lists grow in pairs, so that each target column meets its own
        // source.
        QStringList into, from;
        QSqlQuery info = OpenQuery(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteName(name)));
        // Of each row of table_info, field 1 is the column name, 3 the NOT NULL flag and 4 the
        // default.
        while (info.next()) {
            const QString column = info.value(1).toString();
            QString oldColumn;
            for (const QString &c : oldColumns)
                if (c.compare(column, Qt::CaseInsensitive) == 0)
                    oldColumn = c;
            if (oldColumn.isEmpty())
                continue;
            into << QuoteName(column);
            // A null where the final form wants a value takes its default.
            const bool notNull = info.value(3).toInt() == 1;
            const QString def = info.value(4).toString();
            // The default comes as SQL text and can stand in the statement unchanged. A NOT NULL
            // column with default 0 is read as COALESCE(column, 0); one without a default is
            // copied as it is.
            from << ((notNull && !def.isEmpty()) ? QStringLiteral("COALESCE(%1, %2)").arg(QuoteName(oldColumn), def)
                                                 : QuoteName(oldColumn));
        }
        // A row that breaks a unique key or leaves a required value null is passed over and does
        // not stop the upgrade. Of rows with the same key, the one with the lowest rowid survives.
        if (!into.isEmpty())
            run(db, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                        .arg(QuoteName(name), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                             QuoteName(moved)));
        run(db, QStringLiteral("DROP TABLE %1").arg(QuoteName(moved)));
    }
    must(RunStatements(db, parts.objects, QStringLiteral(";")));

    // The empty rows every reference falls back to, and the shipped authors,
    // put in with the numbering off.
    run(db, QStringLiteral("INSERT INTO System (ID, VerzeDB) SELECT 1, 0 WHERE NOT EXISTS (SELECT 1 FROM System)"));
    // The statement before it makes sure there is a row to carry the switch. It stays at 0 until
    // oldDataSteps is done.
    run(db, QStringLiteral("UPDATE System SET TriggerStatus = 0"));
    must(RunStatements(db, QStringLiteral(
        "INSERT OR IGNORE INTO KratkePopisy (ID, Popis, Zdroj, JeUzaver) VALUES (1, '', 1, 0);"
        "INSERT OR IGNORE INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 1);"
        "INSERT OR IGNORE INTO Vyrobci (ID, Nazev, Zdroj) VALUES (1, '', 1);"
        "INSERT OR IGNORE INTO Podklady (ID, Podklad) VALUES (1, '');"
        "INSERT OR IGNORE INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) "
        "VALUES (1, '- neznámý -', 0, 0, 0, 0);"
        "INSERT OR IGNORE INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) "
        "VALUES (2, 'Velodan Office', 1, 1, 1, 0);"), QStringLiteral(";")));
    oldDataSteps(from);
    run(db, QStringLiteral("UPDATE System SET TriggerStatus = 1"));
}

// Adds the deletion journal to a file that lacks it, in a transaction of its own, so it must not
// be called while another one is open on the connection. If DeletedRefs exists it does nothing.
void Tdm::addDeletionJournal()
{
    if (TableExists(QStringLiteral("DeletedRefs")))
        return;
    // The table and the three triggers exactly as a new file has them.
    const tSchemaParts parts = schemaParts();
    QStringList statements;
    for (const auto &[name, create] : parts.tables)
        if (name == QLatin1String("DeletedRefs"))
            statements << create;
    static const QRegularExpression trigger(QStringLiteral("CREATE TRIGGER \\[(Before_Delete_(?:KP|PO|VY))\\]"));
    for (const QString &statement : SplitStatements(parts.objects, QStringLiteral(";"))) {
        const auto m = trigger.match(statement);
        // Each trigger is dropped before it is created, since the file may already have an older
        // one of the same name.
        if (m.hasMatch())
            statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QuoteName(m.captured(1))) << statement;
    }
    // One CREATE TABLE and a DROP with a CREATE for each of three triggers make 1 + 3 * 2 = 7. Any
    // other count means that a part was not found in the schema, and nothing has been changed yet.
    if (statements.size() != 7)
        throw Exception(QStringLiteral("Vestavěné schéma databáze je neúplné."));
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw Exception(errorText(db.lastError()));
    try {
        for (const QString &statement : statements)
            run(db, statement);
    } catch (...) {
        // The rollback takes back the statements already run, so the journal does not stay half
        // installed, and the caller gets the original exception.
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Exception(errorText(db.lastError()));
}

// What the versions 6 and 8 did to the rows themselves, for files that never
// had them. Runs with the triggers off and the final triggers in place, so a
// renumbered catalogue row takes its constructions along.
void Tdm::oldDataSteps(int from)
{
    QSqlDatabase db = Connection();
    // The blocks add up: a file from version 5 or lower gets both, one from 6 or 7 only the
    // second, and from 8 on nothing is left to do.
    if (from < 6)
        must(RunStatements(db, QStringLiteral(
            "UPDATE OR IGNORE KratkePopisy SET Popis = 'požární uzávěr' WHERE ID = 2;"
            "UPDATE KratkePopisy SET JeUzaver = 0 WHERE JeUzaver IS NULL;"
            "UPDATE Konstrukce SET JeUzaver = 0 WHERE JeUzaver IS NULL;"
            "UPDATE Konstrukce SET JeMinOdolnost = 0 WHERE JeMinOdolnost IS NULL;"), QStringLiteral(";")));
    // The order below matters: constructions leave description 2 before it is deleted, and the
    // sources under 100 are deleted before 1 and 2 are inserted again, as a plain INSERT would
    // otherwise clash.
    if (from >= 8)
        return;
    // The early shipped rows give way to the current empty rows and authors.
    must(RunStatements(db, QStringLiteral(
        "UPDATE Konstrukce SET DlouhyPopis = 1 WHERE DlouhyPopis = 2;"
        "DELETE FROM Popisy WHERE ID IN (1, 2);"
        "INSERT OR IGNORE INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 1);"
        "DELETE FROM Konstrukce WHERE ID IN (1, 2, 3);"
        "DELETE FROM Zdroje WHERE ID < 100;"
        "INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (1, '- neznámý -', 0, 0, 0, 0);"
        "INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (2, 'Velodan Office', 1, 1, 1, 0);"
        "UPDATE Zdroje SET Aktivni = 1, Certifikovany = 0, Status = 1 WHERE ID >= 100;"
        "UPDATE Konstrukce SET Zdroj = 1 WHERE Zdroj < 100;"
        "UPDATE Konstrukce SET Aktivni = 1;"), QStringLiteral(";")));
    // Everything made before the server existed was made here: it all gets
    // local numbers, and the file learns its author number.
    const qint64 serial = TableExists(QStringLiteral("Config"))
        ? SelectAsInteger(QStringLiteral("Select Hodnota FROM Config WHERE (Uzivatel='*') and (Sekce='UserConfig') "
                                         "and (Identifikator='Serial')"))
        : 0;
    if (serial > 0)
        run(db, QStringLiteral("UPDATE System SET ID = ?"), {serial});
    // Constructions with a source under 100 have just been given source 1, so the limit of 10
    // leaves them alone. A construction with ID 31 and source 140 becomes -31. Unlike
    // negateOwnRecords, this does not ask whether the source is the installation's own number.
    for (const char *table : {"Konstrukce", "Popisy", "KratkePopisy", "Vyrobci"})
        run(db, QStringLiteral("UPDATE %1 SET ID = -ID WHERE Zdroj > 10 AND ID > 0").arg(QLatin1String(table)));
}
