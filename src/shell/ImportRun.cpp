/*
 * Runs one import of old data, from the source folder to the new project files. Run checks the
 * conversion map, then exports the old database into a temporary folder if the source folder holds
 * one, or else takes the tables lying there, and lets tImport convert them. While the exporter or
 * the converter is at work, m_exec or m_import points to it, which is how Stop reaches it. Scope
 * guards clear these pointers and remove the temporary tables on every way out of Run, exceptions
 * included. The free functions find the source files, and the static ones of TImportJob the
 * default exporter and map.
 */
#include "ImportRun.h"

#include "AppExec.h"
#include "Functions.h"
#include "IniMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// What the user installs for the export of the old databases.
const QString kExporterNeeds = QStringLiteral(
    "\r\rStaré databáze exportuje skript \"velodanExp\" dodávaný vedle programu pomocí nástrojů mdbtools; "
    "nainstalujte je příkazem \"sudo apt-get install mdbtools\".");

} // namespace

// A static library's resources are registered only once referenced; the
// macro must stand outside any namespace.
static void initImportResources()
{
    Q_INIT_RESOURCE(shell_import);
}

const QStringList &ImportCodes()
{
    static const QStringList codes{QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("35"),
                                   QStringLiteral("45")};
    return codes;
}

QString OldDatabaseFile(const QString &folder, const QString &code)
{
    const QString wanted = QStringLiteral("Velodan%1.mdb").arg(code);
    const QDir dir(folder);
    // QDir takes an empty path as the current directory, so an empty folder is not searched. The
    // comparison ignores case even where the file system does not: for code "02" a file
    // "VELODAN02.MDB" is found and returned with its real spelling.
    if (!folder.isEmpty() && dir.exists())
        for (const QString &name : dir.entryList(QDir::Files))
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
    return dir.filePath(wanted);
}

bool ImportSourceReady(const QString &folder, const QString &code)
{
    if (folder.trimmed().isEmpty())
        return false;
    return QFileInfo(OldDatabaseFile(folder, code)).isFile()
           || QFileInfo(OldTableFile(folder, QStringLiteral("Objekty"))).isFile();
}

QString TImportJob::DefaultExporter(T_IniMain *settings)
{
    const QFileInfo exe(GetExeFileName());
    // For a program file "velodan" the default is "velodanExp" in the same folder; it is used
    // directly when there are no settings.
    const QString beside = exe.dir().filePath(exe.completeBaseName() + QStringLiteral("Exp"));
    return settings ? settings->ReadString(QStringLiteral("Import"), QStringLiteral("Export"), beside) : beside;
}

QString TImportJob::DefaultConvertFile()
{
    // A map beside the program (in any letter case) replaces the shipped one.
    const QDir beside = QFileInfo(GetExeFileName()).dir();
    for (const QString &name : beside.entryList(QDir::Files))
        if (name.compare(QLatin1String("Convert.txt"), Qt::CaseInsensitive) == 0)
            return beside.filePath(name);
    return ShippedConvertFile();
}

QString TImportJob::ShippedConvertFile()
{
    // The resource has to be registered before the path returned here is opened.
    initImportResources();
    return QStringLiteral(":/import/Convert.txt");
}

TImportRun::TImportRun(QObject *parent) : QObject(parent) {}

TImportRun::~TImportRun() = default;

void TImportRun::Stop()
{
    // Run clears this flag when it starts, so a stop counts only for the run in progress.
    m_stopped = true;
    if (m_import)
        m_import->Stop = true;
    if (m_exec)
        m_exec->Terminate();
}

int TImportRun::Run(const TImportJob &job, const tImport::TAddFile &progress)
{
    m_stopped = false;
    Written.clear();
    const auto step = [this](Step s) {
        if (OnStep)
            OnStep(s);
    };

    QString tables = job.Zdroj;
    std::unique_ptr<QTemporaryDir> scratch;
    // The exported tables go whatever happens; the user's own tables stay.
    const auto cleanUp = qScopeGuard([&] {
        // Without a scratch folder the tables are the user's own, or the run ended before the
        // export.
        if (!scratch)
            return;
        // This runs in a destructor, perhaps while an exception is on its way, so OnStep and
        // progress must not throw here.
        step(Step::Delete);
        QDirIterator it(scratch->path(), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString file = it.next();
            if (progress)
                progress(-1, QFileInfo(file).fileName());
            QFile::remove(file);
        }
        // Removes the folder itself with anything the loop did not list, such as subfolders.
        scratch.reset();
    });

    // A map that cannot convert anything is said before the export runs.
    tConvert::FromFile(job.ConvertFile);

    const QString database = OldDatabaseFile(job.Zdroj, job.Code);
    // A database takes precedence over exported tables in the same folder.
    if (QFileInfo(database).isFile()) {
        step(Step::Export);
        scratch = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("velodan-import-XXXXXX")));
        if (!scratch->isValid())
            throw Exception(QStringLiteral("Dočasný adresář pro import nelze vytvořit: %1").arg(scratch->errorString()));
        TAppExec exec;
        m_exec = &exec;
        // Declared after exec, so the pointer is cleared before exec is destroyed.
        const auto forget = qScopeGuard([this] { m_exec.clear(); });
        exec.ExeName = job.Exporter;
        exec.ExeParams = {database, scratch->path()};
        exec.ChangeDir = false;
        exec.Wait = true;
        exec.WaitType = wtExitCode;
        try {
            exec.Execute();
        } catch (const EAppExecWinExec &e) {
            throw Exception(QStringLiteral("Program pro export staré databáze nelze spustit (nastavení \"Import\"/\"Export\"):\r%1")
                                    .arg(e.message())
                            + kExporterNeeds);
        }
        // Tested before the exit code, since an exporter ended by Stop could otherwise be reported
        // as a failure.
        if (m_stopped)
            return 0;
        // The shell's "command not found": the exporter runs mdbtools.
        if (exec.ExitCode() == 127)
            throw Exception(QStringLiteral("Export starých dat programem \"%1\" nelze provést: chybí nástroje mdbtools.")
                                .arg(QDir::toNativeSeparators(job.Exporter))
                            + kExporterNeeds);
        // The shipped exporter's code for a file mdbtools cannot read (the
        // data-error code of sysexits.h).
        if (exec.ExitCode() == 65)
            throw Exception(QStringLiteral("Starou databázi \"%1\" nelze přečíst: není to databáze programu Access, "
                                           "nebo je poškozená. Nic nebylo importováno.")
                                .arg(QDir::toNativeSeparators(database)));
        if (exec.ExitCode() != 0)
            throw Exception(QStringLiteral("Export starých dat programem \"%1\" skončil chybou (návratový kód %2). "
                                           "Nic nebylo importováno.")
                                .arg(QDir::toNativeSeparators(job.Exporter))
                                .arg(exec.ExitCode()));
        tables = scratch->path();
    } else if (!QFileInfo(OldTableFile(job.Zdroj, QStringLiteral("Objekty"))).isFile()) {
        throw Exception(QStringLiteral("V adresáři \"%1\" není databáze \"%2\" ani tabulky starých dat.")
                            .arg(QDir::toNativeSeparators(job.Zdroj), QFileInfo(database).fileName()));
    }

    step(Step::Convert);
    // OnStep may have called Stop just above, when m_import was not yet set; the flag is therefore
    // carried over to the converter by hand.
    tImport import(job.ImplicFileName, QStringLiteral(".vdn"), job.Code, job.Cil, tables, job.ConvertFile);
    import.Stop = m_stopped;
    m_import = &import;
    const auto forget = qScopeGuard([this] { m_import = nullptr; });
    try {
        const int count = import.Execute(progress);
        Written = import.Written;
        return count;
    } catch (...) {
        // Files finished before the failing object stay on disk, so the caller gets their list
        // even though Run throws.
        Written = import.Written;
        throw;
    }
}
