#pragma once

#include "ImportFile.h"

#include <QObject>
#include <QPointer>

class T_IniMain;
class TAppExec;

// The standards the old data may come from: their two-digit codes.
const QStringList &ImportCodes();

// The old database of a standard in the source folder ("Velodan02.mdb",
// found in any letter case); the name it would have when there is none.
QString OldDatabaseFile(const QString &folder, const QString &code);
// The source folder holds the old database or tables exported earlier.
bool ImportSourceReady(const QString &folder, const QString &code);

// What one import needs to know.
struct TImportJob
{
    QString Zdroj;      // the folder of the old database or of exported tables
    QString Cil;        // the folder of the new files
    QString Code;       // "02", "04", "35", "45"
    QString Exporter;   // the command that exports the database into tables
    QString ImplicFileName; // the project every new file starts from
    QString ConvertFile;    // the conversion map

    // The settings "Import"/"Export" and the defaults beside the program.
    static QString DefaultExporter(T_IniMain *settings);
    // "Convert.txt" beside the program, else the map shipped in it.
    static QString DefaultConvertFile();
    static QString ShippedConvertFile();
};

// One run of the import: the export of the old database into a private
// temporary folder (or the tables exported earlier, taken where they are),
// the conversion, and the removal of the temporary tables.
class TImportRun : public QObject
{
    Q_OBJECT

public:
    enum class Step { Export, Convert, Delete };

    explicit TImportRun(QObject *parent = nullptr);
    ~TImportRun() override;

    // The number of files written. Raises Exception with a Czech message: an
    // exporter that cannot be started or ends with an exit code other than 0,
    // an object that cannot be converted.
    int Run(const TImportJob &job, const tImport::TAddFile &progress = {});
    // Ends the exporter and stops between two objects.
    void Stop();
    bool Stopped() const { return m_stopped; }
    // The files of the last run.
    QStringList Written;

    // The step being done, for the dialog's picture.
    std::function<void(Step)> OnStep;

private:
    QPointer<TAppExec> m_exec;
    tImport *m_import = nullptr;
    bool m_stopped = false;
};
