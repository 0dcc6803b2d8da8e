#include "ProjectDocument.h"
#include "VychoziHodnoty.h"

#include "items/NormaFactory.h"

#include "RunVypocet.h"

#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "Functions.h"
#include "IniFiles.h"
#include "items/Budova.h"
#include "usek/Usek.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cstdio>

namespace {

const QString kPozor = QStringLiteral("Pozor");

// One name for one file, whichever way it was reached (a relative path, a
// symbolic link): locks, autosave copies and saves of two windows meet there.
QString canonicalPath(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists())
        return info.canonicalFilePath();
    const QFileInfo dir(info.absolutePath());
    if (dir.exists())
        return dir.canonicalFilePath() + u'/' + info.fileName();
    return info.absoluteFilePath();
}

QString lockPath(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".lock");
}

bool isProtocol(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".vdp"), Qt::CaseInsensitive);
}

} // namespace

const QString ProjectDocument::kVarovani = QStringLiteral("POZOR! Neaktuální výpis! Vstupy byly změněny!");

DocumentSettings DocumentSettings::FromSettings()
{
    DocumentSettings s;
    if (gSettingsIni) {
        s.VypDelay = gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("VypDelay"), s.VypDelay);
        s.VyberDelay = gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("VyberDelay"), s.VyberDelay);
        s.AutoSave = gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("AutoSave"), s.AutoSave);
    }
    return s;
}

QString DefaultProjectFile(const QString &dataFolder)
{
    if (!dataFolder.isEmpty()) {
        const QString own = QDir(dataFolder).filePath(QStringLiteral("VELODAN.DEF"));
        if (QFileInfo(own).isFile())
            return own;
    }
    return QStringLiteral(":/project/VELODAN.DEF");
}

VypocetStranky VypocetPoZmene(int activePage, int pcUsekyPage, bool jdouZobrazitMistnosti, bool cestaMeniUsek)
{
    if (activePage == 2)
        return VypocetStranky::Mistnost;
    if (activePage != 1)
        return VypocetStranky::Nic;
    switch (pcUsekyPage) {
    case 0: // "Požární riziko"
    case 4: // "Protipožární zásah"
        return jdouZobrazitMistnosti ? VypocetStranky::Usek : VypocetStranky::Mistnost;
    case 2:
        return cestaMeniUsek ? VypocetStranky::CestaAUsek : VypocetStranky::Cesta;
    case 3:
        return VypocetStranky::Odstup;
    case 5:
        return VypocetStranky::Vetrani;
    default: // 1 "Konstrukce" computes nothing
        return VypocetStranky::Nic;
    }
}

// --- life ------------------------------------------------------------------------------

ProjectDocument::ProjectDocument(IDocumentPrompt *prompt, DocumentSettings settings, QObject *parent)
    : QObject(parent), tProjekt(&m_data), m_prompt(prompt), m_settings(std::move(settings))
{
    qRegisterMetaType<tVysledekVypoctu>();
    m_rodina02 = std::make_unique<tVypocetRodiny>(*this, 2);
    m_rodina04 = std::make_unique<tVypocetRodiny>(*this, 4);
    m_rodina02->SetSoused(m_rodina04.get());
    m_rodina04->SetSoused(m_rodina02.get());
    if (m_settings.VersionText.isEmpty()) {
        QString version = GetVersionValue(QStringLiteral("FileVersion"));
        while (!version.isEmpty() && !version.front().isDigit())
            version.remove(0, 1);
        m_settings.VersionText = QStringLiteral("verze ") + version;
    }
    TimerVypoctu.setSingleShot(true);
    TimerZmenyUseku.setSingleShot(true);
    TimerZmenyUseku.setInterval(m_settings.VyberDelay);
    connect(&TimerVypoctu, &QTimer::timeout, this, [this] { timerVypoctuTimer(); });
    connect(&TimerZmenyUseku, &QTimer::timeout, this, [this] { RunVypocet(); });
    connect(&TimerAutoSave, &QTimer::timeout, this, [this] { AutoSave(); });
}

IVypocet *ProjectDocument::OknoRodiny(int norma)
{
    return &Rodina(norma);
}

tVypocetRodiny &ProjectDocument::Rodina(int norma)
{
    return RodinaNormy(norma) == 4 ? *m_rodina04 : *m_rodina02;
}

ProjectDocument::~ProjectDocument()
{
    ZastavVypocet();
    unLockFile();
}

void ProjectDocument::Open(const QString &fileName, OpenMode mode)
{
    m_mode = mode;
    m_fileName = canonicalPath(fileName);
    auto unlock = qScopeGuard([this] { unLockFile(); });
    if (mode == OpenMode::Edit) {
        lockFile(m_fileName);
        if (!Locked() && m_lock && m_lock->error() == QLockFile::LockFailedError) {
            if (!m_prompt
                || !m_prompt->AskYesNo(kPozor, QStringLiteral("Soubor „%1“ je otevřen v jiném okně nebo programu.\r\n"
                                                             "Chcete jej otevřít jen pro čtení?")
                                                  .arg(m_fileName)))
                throw EAbort(QString());
            m_readOnly = true;
        }
        // An autosave copy of a file held elsewhere belongs to that window.
        if (!m_readOnly && QFileInfo::exists(AutoSaveFileName()))
            recoverFromAutosave();
    }

    const bool exists = QFileInfo::exists(m_fileName);
    if (exists) {
        if (const QString problem = DataFileProblem(m_fileName); !problem.isEmpty())
            throw Exception(problem);
        m_data = tDataFile::CreateFromFile(m_fileName);
        if (m_data.IndexOf(kObjekt) < 0 && m_data.IndexOf(kDesktop) < 0)
            throw Exception(
                QStringLiteral("Soubor „%1“ není soubor projektu: chybí oddíl [\\Objekt\\].").arg(m_fileName));
    } else {
        // A new project under the given name, not on disk until saved.
        const QString base =
            m_settings.NewFileFrom.isEmpty() ? DefaultProjectFile(m_settings.DataFolder) : m_settings.NewFileFrom;
        m_data = tDataFile::CreateFromFile(base);
    }
    unlock.dismiss();

    EditOff();
    try {
        ReadData();
    } catch (const EVypocetZastaven &) {
        throw;
    } catch (const Exception &e) {
        // What was read stays open, but a save must not put this incomplete
        // project in place of the complete file unasked.
        m_partial = true;
        m_partialError = e.message();
        if (m_prompt)
            m_prompt->ShowError(kPozor, QStringLiteral("Projekt „%1“ se nepodařilo načíst celý:\r\n%2\r\n\r\n"
                                                       "Soubor nebude bez Vašeho souhlasu přepsán.")
                                            .arg(m_fileName, e.message()));
    }
    EditOn();

    if (mode == OpenMode::Edit && !m_readOnly && m_settings.AutoSave > 0) {
        TimerAutoSave.setInterval(m_settings.AutoSave * 60 * 1000);
        TimerAutoSave.start();
    }
    RunVypocet();
}

void ProjectDocument::recoverFromAutosave()
{
    const QString autoName = AutoSaveFileName();
    if (!m_prompt
        || !m_prompt->AskYesNo(QStringLiteral("Obnovení souboru"),
                               QStringLiteral("POZOR!!! Předchozí upravy nebyly úplně uloženy!\r\n"
                                              "Chcete obnovit soubor do posledního známého stavu z "
                                              "automatickém ukládání?")))
        return;
    // A broken copy would put a broken project in place of the file.
    if (const QString problem = DataFileProblem(autoName); !problem.isEmpty()) {
        m_prompt->ShowError(kPozor, problem);
        return;
    }
    if (QFileInfo::exists(m_fileName))
        BackupToHistory(m_fileName, false, QString());
    // One rename replaces the file: there is no moment without a project
    // file, whatever happens on the way.
    if (std::rename(QFile::encodeName(autoName).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        throw Exception(QStringLiteral("Soubor „%1“ nelze obnovit z „%2“.").arg(m_fileName, autoName));
    BackupToHistory(m_fileName, false, QString());
}

void ProjectDocument::lockFile(const QString &fn)
{
    m_lock = std::make_unique<QLockFile>(lockPath(fn));
    // Held for as long as the window is open: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

void ProjectDocument::unLockFile()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
    m_lock.reset();
}

void ProjectDocument::ReleaseLock()
{
    if (m_mode == OpenMode::Edit && !m_readOnly)
        unLockFile();
}

void ProjectDocument::RetakeLock()
{
    if (m_mode == OpenMode::Edit && !m_readOnly && !Locked())
        lockFile(m_fileName);
}

// --- reading --------------------------------------------------------------------------

void ProjectDocument::ReadData()
{
    EditOff();
    const auto done = qScopeGuard([this] {
        EditOn();
        RunVypocet();
        zmVypoctuRpt = zmVypoctuAll = true;
        SetZmena(false);
    });
    const int verze = VerzeDat();
    if (verze != kVerzeSouboru)
        emit Hint(QStringLiteral("Převádím na novou verzi souboru..."));
    // The buildings and the lists, converted step by step when the file is older.
    tProjekt::ReadData();
    // The buildings by their GUIDs, as a worker's copy of the project reads them.
    writeBudovy();
    // Values the file lacks are their inputs' defaults before anything is
    // computed or shown.
    DoplnVychoziHodnotyProjektu(m_data);
    if (m_settings.RecalcOnRead) {
        emit Hint(QStringLiteral("Přepočítávám výsledky..."));
        RunVypocty();
        emit Hint(QStringLiteral("Aktualizuji zobrazení..."));
    }
}

void ProjectDocument::writeBudovy()
{
    tLines lines;
    const QList<tBudova *> budovy = Budovy();
    for (tBudova *b : budovy)
        lines.append({b->Name, b});
    m_data.WriteString(kObjekt, QStringLiteral("Budovy"), GUIDsCommaText(lines), wsCommaSep);
    for (tBudova *b : budovy)
        if (!b->Name.isEmpty())
            b->WriteStr(QStringLiteral("Name"), b->Name);
}

void ProjectDocument::PrevedProjekt(int verze)
{
    Q_UNUSED(verze);
    prevedTypObjektu();
    writeBudovy();
}

void ProjectDocument::prevedTypObjektu()
{
    // Files before buildings knew the kind of object for the whole project:
    // 1 several buildings, 2 a family house (now a kind of building).
    const int typ = m_data.ReadInteger(kObjekt, QStringLiteral("TypObjektu"), 0);
    int typVypoctu = typ;
    if (typ > 1) {
        if (!Budovy().isEmpty())
            Budovy().first()->WriteInteger(QStringLiteral("TypObjektuStavby"), 2);
        m_data.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
        typVypoctu = 0;
    }
    m_data.WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), typVypoctu);
}

void ProjectDocument::PrevedVerzi(int oldVer, int newVer)
{
    m_inConvert = true;
    const auto done = qScopeGuard([this] { m_inConvert = false; });
    if (oldVer <= 2) {
        m_data.RenameExNames();
        m_data.RenameAllNames(QStringLiteral("PopisObjektu"), QStringLiteral("PopisStavby"));
        m_data.RenameAllNames(QStringLiteral("VyhodnoceniObjektu"), QStringLiteral("VyhodnoceniStavby"));
        m_data.RenameAllNames(QStringLiteral("PopisBudovy"), QStringLiteral("PopisStavebnihoObjektu"));
        m_data.RenameAllNames(QStringLiteral("VyhodnoceniBudovy"), QStringLiteral("VyhodnoceniStavebnihoObjektu"));
    }
    tProjekt::PrevedVerzi(oldVer, newVer);
}

// --- writing --------------------------------------------------------------------------

void ProjectDocument::WriteData()
{
    EditOff();
    const auto done = qScopeGuard([this] { EditOn(); });
    m_data.WriteString(kDesktop, QStringLiteral("Program"), m_settings.VersionText);
    m_data.WriteInteger(kDesktop, QStringLiteral("verze"), kVerzeSouboru);
    writeBudovy();
    Mistnosti()->Write();
    Useky()->Write();
}

QString ProjectDocument::AutoSaveFileName(const QString &iFileName) const
{
    const QFileInfo info(iFileName.isEmpty() ? m_fileName : iFileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absolutePath() + u'/' + base + QLatin1String(".~vdn");
}

bool ProjectDocument::Save(bool Auto)
{
    if (!Auto) {
        const bool isDefault = !m_settings.DefaultFileName.isEmpty()
                               && canonicalPath(m_settings.DefaultFileName) == m_fileName;
        if (m_readOnly || (!QFileInfo::exists(m_fileName) && !isDefault)) {
            const QString name = m_prompt ? m_prompt->AskSaveAsFileName(m_fileName) : QString();
            return !name.isEmpty() && SaveToFile(name, false);
        }
    }
    return SaveToFile(m_fileName, Auto);
}

bool ProjectDocument::askOverwritePartial()
{
    return m_prompt
           && m_prompt->AskYesNo(kPozor, QStringLiteral("Projekt „%1“ nebyl načten celý (%2).\r\n"
                                                        "Uložením nahradíte úplný soubor neúplným projektem.\r\n\r\n"
                                                        "Chcete soubor přesto přepsat?")
                                             .arg(m_fileName, m_partialError));
}

bool ProjectDocument::SaveToFile(const QString &iFileName, bool Auto)
{
    if (isProtocol(iFileName) || m_mode == OpenMode::Read)
        return false;
    emit Info(QStringLiteral("Ukládám..."));
    const auto done = qScopeGuard([this] { emit Info(QString()); });

    if (Auto) {
        // The autosave copy of a file held elsewhere would be offered to its
        // owner as a recovery; so would the copy of a partly read project,
        // which the recovery puts in place of the complete file without the
        // question a save asks.
        if (m_readOnly || m_partial)
            return false;
        WriteData();
        m_data.SaveToFile(AutoSaveFileName(iFileName));
        return true;
    }

    const QString target = canonicalPath(iFileName);
    const bool sameFile = target == m_fileName;
    if (sameFile && m_partial && QFileInfo::exists(target) && !askOverwritePartial())
        return false;

    // Another file is taken only once its lock is ours; the file this
    // document holds is ours already.
    std::unique_ptr<QLockFile> newLock;
    if (!sameFile || !Locked()) {
        newLock = std::make_unique<QLockFile>(lockPath(target));
        newLock->setStaleLockTime(0);
        if (!newLock->tryLock(0) && newLock->error() == QLockFile::LockFailedError) {
            if (m_prompt)
                m_prompt->ShowError(kPozor, QStringLiteral("Soubor „%1“ je otevřen v jiném okně nebo programu, "
                                                           "nelze jej přepsat.")
                                                .arg(target));
            return false;
        }
    }

    if (QFileInfo::exists(target))
        BackupToHistory(target, false, QString());
    WriteData();
    m_data.SaveToFile(target);

    if (newLock) {
        unLockFile();
        m_lock = std::move(newLock);
    }
    if (!sameFile) {
        // The old name's autosave copy has no window any more, unless the
        // old file is another window's.
        if (!m_readOnly)
            QFile::remove(AutoSaveFileName());
        m_fileName = target;
    }
    m_readOnly = false;
    m_partial = false;
    Zmena = false;
    ZmenenPriCteni = false;
    emit ZmenaChanged(false);
    if (m_settings.AutoSave > 0 && !TimerAutoSave.isActive()) {
        TimerAutoSave.setInterval(m_settings.AutoSave * 60 * 1000);
        TimerAutoSave.start();
    }
    return true;
}

bool ProjectDocument::AutoSave()
{
    // A running calculation hands its results in later; the copy would miss them.
    if (Pocita() || m_readOnly || m_mode == OpenMode::Read)
        return false;
    try {
        emit Info(QStringLiteral("Ukládám výpočty"));
        const bool saved = Save(true);
        emit Info(QStringLiteral("Uložení hotovo"));
        return saved;
    } catch (const Exception &e) {
        // Called from a timer: nothing may leave it.
        if (m_prompt && !dynamic_cast<const EAbort *>(&e))
            m_prompt->ShowError(kPozor, e.message());
        return false;
    }
}

bool ProjectDocument::Close()
{
    if (Zmena && m_prompt && m_mode == OpenMode::Edit) {
        switch (m_prompt->AskYesNoCancel(
            kPozor, QStringLiteral("Soubor \"%1\" není uložen, chcete jej uložit ?").arg(m_fileName))) {
        case IDocumentPrompt::Answer::Cancel:
            return false;
        case IDocumentPrompt::Answer::Yes:
            // A Save As cancelled, or an overwrite declined, keeps the window
            // and its changes.
            if (!Save(false))
                return false;
            break;
        case IDocumentPrompt::Answer::No:
            break;
        }
    }
    TimerAutoSave.stop();
    TimerVypoctu.stop();
    TimerZmenyUseku.stop();
    ZastavVypocet();
    if (m_mode == OpenMode::Edit && !m_readOnly)
        QFile::remove(AutoSaveFileName());
    unLockFile();
    return true;
}

// --- change tracking ----------------------------------------------------------------------

void ProjectDocument::EditOff()
{
    m_inEdit = false;
    ++m_changePoc;
}

void ProjectDocument::EditOn()
{
    if (m_changePoc > 0 && --m_changePoc == 0)
        m_inEdit = true;
}

void ProjectDocument::SetZmena(bool V)
{
    if (!m_inEdit)
        return;
    if (!inReport)
        zmVypoctu = zmVypoctuRpt = zmVypoctuAll = true;
    // What reading mended stays a change until the project is saved: the
    // steps of the opening that find nothing changed yet do not undo it.
    Zmena = V || ZmenenPriCteni;
    emit ZmenaChanged(Zmena);
    if (V) {
        StartVypocet();
        VarovaniVysledku = kVarovani;
    }
}

void ProjectDocument::ZmenaTxt(bool V)
{
    if (!m_inEdit)
        return;
    Zmena = V;
    emit ZmenaChanged(V);
}

void ProjectDocument::ObjChange()
{
    if (!m_inEdit)
        return;
    zmObjektu = true;
    SetZmena(true);
}

void ProjectDocument::StartVypocet()
{
    TimerVypoctu.stop();
    TimerVypoctu.setInterval(m_settings.VypDelay);
    TimerVypoctu.start();
}

void ProjectDocument::UsekVybran()
{
    TimerZmenyUseku.stop();
    TimerZmenyUseku.start();
}

void ProvedVypocetStranky(ICalculationView &view, const std::function<void()> &runVypocet)
{
    const VypocetStranky co =
        VypocetPoZmene(view.ActivePage(), view.PcUsekyPage(), view.JdouZobrazitMistnosti(), view.CestaMeniUsek());
    switch (co) {
    case VypocetStranky::Nic:
        return;
    case VypocetStranky::Mistnost:
    case VypocetStranky::Usek:
        view.ZapisVstupy(co);
        runVypocet();
        return;
    case VypocetStranky::CestaAUsek:
        // The group-I compartment's own results depend on its routes.
        view.VypocetNaMiste(VypocetStranky::Cesta);
        runVypocet();
        return;
    default:
        view.VypocetNaMiste(co);
        return;
    }
}

void ProjectDocument::timerVypoctuTimer()
{
    TimerVypoctu.stop();
    if (m_view) {
        ProvedVypocetStranky(*m_view, [this] { RunVypocet(); });
        return;
    }
    // Without a window: the page the document was told.
    const VypocetStranky co = VypocetPoZmene(ActivePage, 0, false, false);
    if (co == VypocetStranky::Mistnost || co == VypocetStranky::Usek)
        RunVypocet();
}

// --- calculation ----------------------------------------------------------------------

void ProjectDocument::RunVypocty()
{
    for (int i = 0; i < Useky()->Count(); ++i)
        if (tUsek *u = Useky()->GetUsek(i))
            u->Recalc();
}

void ProjectDocument::ZastavVypocet(tUsek *usek)
{
    if (!m_thread)
        return;
    if (usek && m_thread->UsekGUID().compare(usek->GUID(), Qt::CaseInsensitive) != 0)
        return;
    m_thread->Stop();
    m_thread->Wait();
    delete m_thread;
    m_thread = nullptr;
}

void ProjectDocument::RunVypocet()
{
    if (!m_inEdit || m_mode == OpenMode::Read)
        return;
    ZastavVypocet();
    tUsek *u = Useky()->AktUsek();
    if (!u)
        return;
    auto *t = new tRunVypocet(m_data, u->GUID(), ++m_runCounter,
                              m_vypocetUseku ? m_vypocetUseku : tRunVypocet::tVypocet(&tRunVypocet::VypocetModelem));
    connect(t, &tRunVypocet::Hotovo, this, [this](const tVysledekVypoctu &v) { showResult(v); },
            Qt::QueuedConnection);
    connect(
        t, &tRunVypocet::CSpocitano, this,
        [this](quint64 run, double c) {
            if (!m_thread || m_thread->Run() != run)
                return;
            if (m_view)
                m_view->SetC(c);
            emit CoefficientC(c);
        },
        Qt::QueuedConnection);
    m_thread = t;
    emit Info(QStringLiteral("Počítám..."));
    emit VypocetSpusten(u->GUID());
    t->Start();
}

void ProjectDocument::showResult(const tVysledekVypoctu &v)
{
    // A result of a run that was stopped meanwhile is no one's.
    if (!m_thread || m_thread->Run() != v.run)
        return;
    m_thread->Wait();
    delete m_thread;
    m_thread = nullptr;
    emit Info(QString());
    if (!v.spocitano)
        return;
    // Only what the calculation wrote comes back: the inputs the GUI changed
    // meanwhile stay.
    PrevezmiVysledky(m_data, v);
    // The items are never computed themselves; the candidates for the
    // representative room and the degree the constructions are judged by
    // are told from the run's figures.
    PrevezmiStavUseku(Useky()->UsekByGUID(v.usekGUID), v);
    VysledkyOk = v.ok;
    VysledekText = v.result;
    // A failure is wrapped into narrow lines first, each of its lines on its
    // own: an indented line keeps its indent and never breaks at it.
    const QString lines = v.ok ? v.result : wrapEachLineAtBlanks(v.result, 30);
    VysledkyPR = lines.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    emit VysledekZobrazen();
}
