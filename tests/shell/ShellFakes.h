/*
 * Gives the shell tests replacements for the database, the project documents, the question box and
 * the settings. The fakes do little real work: they write short entries with bare file names into
 * a log, which a test compares with the calls it expects. Documents made by FakeDocuments write
 * into the factory's own log, so opening, saving and closing appear there in one sequence. Public
 * fields let a test choose the answers and failures beforehand.
 */
#pragma once

#include "Ini.h"
#include "SettingsHive.h"
#include "ShellServices.h"
#include "ShowDialog.h"

#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <deque>

struct AskedQuestion
{
    QString caption, text;
    unsigned style;
};

// Answers questions from a queue (No when it runs dry) and keeps them.
struct FakeAsk
{
    std::deque<int> answers;
    QList<AskedQuestion> asked;

    TAskProc proc()
    {
        // The function keeps a pointer to this object, so the FakeAsk must outlive whatever holds
        // the function and must not be moved.
        return [this](const QString &c, const QString &t, unsigned s) {
            asked.append({c, t, s});
            if (answers.empty())
                return int(mrNo);
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

struct FakeDatabase : IDatabaseModule
{
    QStringList calls;
    bool enabled = true;
    int reportDefineCount = 0;
    bool terminate = false;
    bool throwOnOpen = false;
    std::function<void(const QString &)> info;

    bool Enabled() const override { return enabled; }
    void SetInfoProc(std::function<void(const QString &)> proc) override { info = std::move(proc); }
    // Really creates an empty file, with its folder, so code that looks for the database on disk
    // afterwards will find it.
    bool CreateNewDatabase(const QString &fileName) override
    {
        calls << QStringLiteral("create ") + QFileInfo(fileName).fileName();
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile f(fileName);
        return f.open(QIODevice::WriteOnly);
    }
    void OpenDatabase(const QString &fileName, int) override
    {
        // Logged before the throw, so a failed attempt to open is still recorded.
        calls << QStringLiteral("open ") + QFileInfo(fileName).fileName();
        if (throwOnOpen)
            throw Exception(QStringLiteral("Databázi nelze otevřít"));
    }
    void InitUvod(const QString &templateFile) override { calls << QStringLiteral("uvod ") + QFileInfo(templateFile).fileName(); }
    // Returns the same number whatever the query is, so a test can steer one count only.
    int SelectAsInteger(const QString &) override { return reportDefineCount; }
    void RunScript(const QString &sql, const QString &, bool) override { calls << QStringLiteral("script ") + sql; }
    void ExecScript(const QString &fileName) override { calls << QStringLiteral("exec ") + QFileInfo(fileName).fileName(); }
    QStringList Log() const override { return {QStringLiteral("1.1.2026: Hotovo")}; }
    bool TerminateRequested() const override { return terminate; }
    // The introduction page of the text store.
    QByteArray uvod;
    QByteArray LoadUvod() override { return uvod; }
};

// A project document in memory; its saves are recorded, not written.
struct FakeDocument : IProjectDocument
{
    explicit FakeDocument(const QString &name, QStringList *log)
        : name(name), log(log) {}
    tDataFile data;
    QString name;
    bool zmena = false;
    // Points to the log of whoever created the document, which has to outlive it.
    QStringList *log;

    tDataFile &Data() override { return data; }
    QString FileName() const override { return name; }
    void SetFileName(const QString &f) override { name = f; }
    bool Zmena() const override { return zmena; }
    void SetZmena(bool z) override { zmena = z; }
    bool ReadOnly() const override { return false; }
    bool SaveToFile(const QString &f, bool autoSave) override
    {
        *log << (autoSave ? QStringLiteral("auto ") : QStringLiteral("save ")) + QFileInfo(f).fileName();
        // An automatic save leaves the document marked as changed; a normal save clears the mark.
        if (!autoSave)
            zmena = false;
        return true;
    }
    // Drops the folder and the last extension: "C:/x/Byt.vdn" becomes "Byt.~vdn". An empty
    // argument means the document's current name.
    QString AutoSaveFileName(const QString &f) const override
    {
        return QFileInfo(f.isEmpty() ? name : f).completeBaseName() + QStringLiteral(".~vdn");
    }
    void Close() override { *log << QStringLiteral("close ") + QFileInfo(name).fileName(); }
    void SetVysledekProc(std::function<void(bool, const QStringList &)> proc) override { vysledek = std::move(proc); }
    std::function<void(bool, const QStringList &)> vysledek;
};

struct FakeDocuments : IProjectDocumentFactory
{
    QStringList log;
    // Lets a test reach the documents it opened. The caller of Open owns them, so a pointer here
    // is dangling once that owner has let its document go.
    QList<FakeDocument *> opened;
    std::unique_ptr<IProjectDocument> Open(const QString &fileName, const QString &) override
    {
        log << QStringLiteral("open ") + QFileInfo(fileName).fileName();
        // The extra entry records that the document was opened with a source file set for it.
        if (!NewFileFrom.isEmpty())
            log << QStringLiteral("from ") + QFileInfo(NewFileFrom).fileName();
        auto doc = std::make_unique<FakeDocument>(fileName, &log);
        opened << doc.get();
        return doc;
    }
};

// A private settings hive with the program's settings object over it.
struct ShellSettings
{
    // Declared before ini, so it is built first and destroyed last.
    SettingsHive hive;
    T_Ini ini;
};

// The documents folder of the tests' private home, emptied.
inline void ClearDocuments()
{
    // Deletes just the Velodan subfolder, with everything in it.
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Velodan")).removeRecursively();
}
