#pragma once

#include "DataFile.h"
#include "TiskovePopisy.h"
#include "items/Projekt.h"

#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class tBudova;
class tRunVypocet;
struct tVysledekVypoctu;

// The questions the project document asks; the project window implements
// them with message boxes, the tools and tests with answers of their own.
class IDocumentPrompt
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~IDocumentPrompt() = default;

    virtual bool AskYesNo(const QString &caption, const QString &text) = 0;
    virtual Answer AskYesNoCancel(const QString &caption, const QString &text) = 0;
    // The main window's Save As: the name chosen for the project, the
    // proposed one first; empty when the user cancels.
    virtual QString AskSaveAsFileName(const QString &proposed) = 0;
    virtual void ShowError(const QString &caption, const QString &text) = 0;
};

// What the document reads of the program's settings, taken when it opens.
struct DocumentSettings
{
    // "Program"/"VypDelay": milliseconds from the last input change to the
    // recalculation.
    int VypDelay = 600;
    // "Program"/"VyberDelay": milliseconds from the selection of a
    // compartment to its calculation, so that running through the list with
    // the arrow keys computes only the one the user stops at.
    int VyberDelay = 500;
    // "AutoSave": minutes between autosaves; 0 switches autosave off.
    int AutoSave = 15;
    // Written as "\Desktop\"/"Program" on every save.
    QString VersionText;
    // The main window's default-settings file: saved under its name even
    // before it exists.
    QString DefaultFileName;
    // The folder whose "VELODAN.DEF" replaces the shipped default project.
    QString DataFolder;
    // The pattern chosen in the new-file wizard; empty for the default file.
    QString NewFileFrom;
    // Recalculate every compartment after reading, as the window does.
    bool RecalcOnRead = true;

    // The values stored in the program's settings (defaults where absent).
    static DocumentSettings FromSettings();
};

// The new-file base: "VELODAN.DEF" of the data folder, else the shipped one.
QString DefaultProjectFile(const QString &dataFolder);

// What the visible page of the calculation window asks for after the
// debounce delay; see VypocetPoZmene.
enum class VypocetStranky { Nic, Mistnost, Usek, Cesta, CestaAUsek, Odstup, Vetrani };

// The window page (1 compartments, 2 rooms), the page of the calculation
// window's "pcUseky" (0 "Požární riziko" … 5 "Odvětrání"), whether the rooms
// panel sits on its own page, and whether the escape routes also change the
// compartment (ČSN 73 0834 group with the "Skupina34" item 1).
VypocetStranky VypocetPoZmene(int activePage, int pcUsekyPage, bool jdouZobrazitMistnosti,
                              bool cestaMeniUsek);

// The calculation window as the document sees it: the page it shows and the
// calculations that run when the debounce timer fires.
class ICalculationView
{
public:
    virtual ~ICalculationView() = default;
    // The project window's page (1 compartments, 2 rooms).
    virtual int ActivePage() = 0;
    virtual int PcUsekyPage() = 0;
    virtual bool JdouZobrazitMistnosti() = 0;
    virtual bool CestaMeniUsek() = 0;
    // Writes the room's or compartment's inputs into the project file.
    virtual void ZapisVstupy(VypocetStranky co) = 0;
    // Computes a route, distance or venting item on the GUI thread.
    virtual void VypocetNaMiste(VypocetStranky co) = 0;
    // The coefficient c computed for the shown ČSN 73 0802 compartment.
    virtual void SetC(double c) = 0;
};

// What the debounce timer runs for the page the view shows: the room or
// compartment inputs written and the compartment computed by runVypocet, or
// a route, distance or venting item computed in place (a route of a
// ČSN 73 0834 group-I compartment also recomputes the compartment).
void ProvedVypocetStranky(ICalculationView &view, const std::function<void()> &runVypocet);

// Holds the project file, so that it exists before the lists built over it,
// and the calculations of the two standard families that own the items read
// without windows, so that they outlive the items.
struct DocumentData
{
    tDataFile m_data;
    std::unique_ptr<tVypocetRodiny> m_rodina02, m_rodina04;
};

// The document of one open project: the project file in memory with its
// lists, the lock of the file, opening (with the autosave recovery, the new
// project from the default file and the conversion of old versions), saving
// (history copy, atomic write, autosave), closing, change tracking with its
// debounce timers, and the calculation of the selected compartment on a
// worker thread. The project window is a view over it; vdcalc reads through
// it too.
class ProjectDocument : public QObject, private DocumentData, public tProjekt
{
    Q_OBJECT

public:
    enum class OpenMode {
        // Locks the file, asks about an autosave copy and may save.
        Edit,
        // Reads only: no lock, no question, never written (tools).
        Read,
    };

    explicit ProjectDocument(IDocumentPrompt *prompt, DocumentSettings settings = {},
                             QObject *parent = nullptr);
    ~ProjectDocument() override;

    // The items read without windows belong to the calculation of their
    // standard family, which prints them as that family's window does.
    IVypocet *OknoRodiny(int norma) override;
    tVypocetRodiny &Rodina(int norma);

    // Opens FileName (a missing one becomes a new project from the new-file
    // base under that name). Raises Exception with a Czech message for a file
    // that is no project, EAbort when the user declines to open a file in use.
    void Open(const QString &fileName, OpenMode mode = OpenMode::Edit);

    QString FileName() const { return m_fileName; }
    // The file is held by another window or program; saving asks for a name.
    bool OpenedReadOnly() const { return m_readOnly; }
    // Reading stopped at an error: the project is incomplete.
    bool Partial() const { return m_partial; }
    QString PartialError() const { return m_partialError; }
    bool Locked() const { return m_lock && m_lock->isLocked(); }
    // The lock let go while another program reads the file (the e-mail
    // command) and taken again afterwards; nothing for a file held elsewhere.
    void ReleaseLock();
    void RetakeLock();

    // Saves; Auto writes the autosave copy only. False when nothing was
    // written (a cancelled Save As, a declined overwrite).
    bool Save(bool Auto);
    bool SaveToFile(const QString &iFileName, bool Auto);
    QString AutoSaveFileName(const QString &iFileName = QString()) const;
    // The autosave timer's tick: the autosave copy, unless the calculation
    // runs or the file is held elsewhere. Whether it was written.
    bool AutoSave();
    // The close question and the clean-up; false keeps the window open.
    bool Close();

    void ReadData();
    void WriteData();
    void PrevedVerzi(int oldVer, int newVer) override;
    void PrevedProjekt(int verze) override;
    bool inConvert() const { return m_inConvert; }

    // Change tracking.
    void EditOff();
    void EditOn();
    bool inEdit() const { return m_inEdit; }
    void SetZmena(bool V); // the property's writer wZmena
    void ZmenaTxt(bool V);
    void ObjChange();
    bool inReport = false;
    bool zmVypoctu = false;
    bool zmVypoctuRpt = false;
    bool zmVypoctuAll = false;
    bool zmObjektu = false;
    // The caption of the results panel; set by a change, cleared when the
    // results page is regenerated.
    QString VarovaniVysledku;
    static const QString kVarovani;

    // Window page and calculation window, for the debounce dispatch; the
    // view's page wins where there is a view.
    int ActivePage = 0;
    void SetCalculationView(ICalculationView *view) { m_view = view; }

    void StartVypocet();
    // A compartment was selected: its calculation starts after 500 ms.
    void UsekVybran();
    void RunVypocet();
    void RunVypocty();
    // Stops the calculation (when it computes this compartment, or any when
    // null) and waits for it to end.
    void ZastavVypocet(tUsek *usek = nullptr);
    bool Pocita() const { return m_thread != nullptr; }
    // True while a change or a selection waits for its calculation, or the
    // calculation runs: until then what the window shows may still change.
    bool VypocetCeka() const
    {
        return TimerVypoctu.isActive() || TimerZmenyUseku.isActive() || m_thread != nullptr;
    }

    // The result list of the calculation: teal lines of a valid result, or
    // the error wrapped at 30 characters in red.
    QStringList VysledkyPR;
    // The result as the calculation gave it, before any wrapping: the window
    // tells a warning from an error by its lines.
    QString VysledekText;
    bool VysledkyOk = true;

    QTimer TimerVypoctu;
    QTimer TimerZmenyUseku;
    QTimer TimerAutoSave;

    // The calculation of one compartment on the worker thread; replaceable in
    // tests by a slower one.
    using tVypocetUseku = std::function<void(tRunVypocet &)>;
    void SetVypocetUseku(tVypocetUseku fn) { m_vypocetUseku = std::move(fn); }

signals:
    // The state text of the main window's status bar ("Počítám...").
    void Info(const QString &text);
    // What the document is doing while it reads its file, as the program's
    // hint: the busy window of the opening shows it.
    void Hint(const QString &text);
    void ZmenaChanged(bool zmena);
    void VypocetSpusten(const QString &usekGUID);
    void VysledekZobrazen();
    void CoefficientC(double c);

private:
    void lockFile(const QString &fn);
    void unLockFile();
    bool askOverwritePartial();
    void recoverFromAutosave();
    void writeBudovy();
    void prevedTypObjektu();
    void timerVypoctuTimer();
    void showResult(const tVysledekVypoctu &v);

    IDocumentPrompt *m_prompt;
    DocumentSettings m_settings;
    ICalculationView *m_view = nullptr;
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    OpenMode m_mode = OpenMode::Edit;
    bool m_readOnly = false;
    bool m_partial = false;
    QString m_partialError;
    bool m_inConvert = false;
    bool m_inEdit = false;
    int m_changePoc = 0;
    tRunVypocet *m_thread = nullptr;
    quint64 m_runCounter = 0;
    tVypocetUseku m_vypocetUseku;

};
