#pragma once

#include "JustListBox.h"
#include "ListBoxAdapter.h"
#include "ProjectDocument.h"
#include "Vypocet.h"
#include "items/Projekt.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QKeyEvent;
class QLabel;
class QListWidget;
class tMistnost;
class tSeznam;
class tUsek;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TKonstrukceOkna;
class ProjectDocument;
class T_ShowForm;
class T_TempForm;
class TBudovy;
class TPanelHost;
class TPanelSizes;
class TProjektVypocty;
class tRunVypocet;
struct tVysledekVypoctu;

// The project's lists over the project window's list boxes; its items are
// made by the calculation window of their standard code.
class tProjektOkna : public tProjekt
{
public:
    tProjektOkna(tDataFile *data, TProjektVypocty *okno);
};

// What the project window gives its compartment and room pages.
struct ProjektOknoHost
{
    tDataFile *data = nullptr;
    // Where the compartment lists go, and the rooms page (the rooms panel
    // sits there when it is shown, else below the compartment).
    QWidget *usekyArea = nullptr;
    QWidget *mistnostiPage = nullptr;
    bool mistnostiNaStrance = false;
    // The project changed.
    std::function<void()> zmena;
    // The project changed with nothing to recalculate (a panel resized).
    std::function<void()> zmenaTxt;
    // The short result of the compartment (or its error).
    std::function<void(bool ok, const QString &text)> vysledek;
    // The hidden-standards mask of the main window.
    unsigned skryteNormy = 0x600000;
    // Where the page "Konstrukce" of the whole project goes (may be null).
    QTabWidget *pcStavba = nullptr;
    // The open project's document: the pages show its lists and compute
    // through its calculation, so what they change is what it saves. Without
    // one (tools, tests) the pages keep a project of their own over data.
    ProjectDocument *dokument = nullptr;
    // The page "Informace o stavbě", where the buildings are shown.
    QWidget *stavba = nullptr;
    // The project window's visible page (1 compartments, 2 rooms); without
    // one the compartments are taken as shown.
    std::function<int()> oknoStranka;
    // The plain protocol of the whole object on the results page (the list
    // command 16, "print"); without it the command is not the lists'.
    std::function<void()> tiskObjektu;
    // What the window is doing now, for the status bar; empty: nothing.
    std::function<void(const QString &)> napoveda;
    // The protocol of the selected compartment with a print option on the
    // results page (the menu "Tisknout úsek"); without it the menu is not shown.
    std::function<void(int option)> tiskUseku;
};

// The fire compartments and rooms of a project in the project window: the
// lists, the standards menus, the calculation windows made on first need,
// the selection with its delayed calculation and the change of a
// compartment's standard.
class TProjektVypocty : public QObject, public IProjektOkno, public ITovarnaPolozek, public ICalculationView
{
    Q_OBJECT

public:
    explicit TProjektVypocty(const ProjektOknoHost &host, QObject *parent = nullptr);
    ~TProjektVypocty() override;

    // Reads the lists (the selected compartment is shown) and writes them.
    void ReadData();
    void WriteData();

    int AktNorma() const { return m_aktNorma; }
    void SetAktNorma(int norma);
    int LastNewNorma = 2;
    // The validated standard code of an item's section: unknown codes are
    // reported, written as 2 and served as 2.
    int NormaPolozky(const QString &path, const QString &key, int norma);

    // The project window's commands.
    void NewUsek(int norma);
    // Erases the selected compartment after asking.
    void DeleteUsek();
    // The standards menu above the compartments: asks before it converts
    // the selected compartment of another standard; not converted, the
    // standard is kept for the next new compartment.
    void ZvolNormu(int norma);
    // Converts the selected compartment to the standard.
    void ZmenNormu(int norma);
    void lbUsekyClick();
    void lbMistnostiClick();
    // The compartments page is shown: after a change of the building the
    // shown compartment takes its values and is computed again.
    void UkazanyUseky();
    void UpdateNadpisUseku();
    void UpdateMistnostHeader();
    bool JdouZobrazitMistnosti() const;
    QString AktUsek();
    QString AktMistnost();
    // The item of that GUID, else of that line text (any case); raises the
    // Czech "nenalezen" message.
    tUsek *UsekJm(const QString &jm);
    tMistnost *MistnostJm(const QString &jm);
    bool HasVypocet(int rodina) const { return m_vypocty.count(rodina) > 0; }
    T_Vypocet *Vypocet() { return AktVypocet(m_aktNorma); }

    tProjekt &Projekt() { return *m_projekt; }
    TKonstrukceOkna &Konstrukce() { return *m_konstrukce; }
    // ITovarnaPolozek: the calculation window of the standard code makes
    // them; a copied compartment gets the construction rows of its original.
    tUsek *VytvorUsek(int norma, const QString &name) override;
    tMistnost *VytvorMistnost(int norma, const QString &name) override;
    void KopirujKonstrukce(const QString &fromID, tUsek *toUsek, const QString &omezeni) override;
    void KopirujUzavery(const QString &fromID, tUsek *toUsek, const QString &omezeni) override;
    TListBoxAdapter &lbUsekyBox() { return *m_lbUseky; }
    TListBoxAdapter &lbMistnostiBox() { return *m_lbMistnosti; }
    // Editable list boxes, as every item list: the main window's list
    // commands (add, delete, print, clipboard, drag targets) reach them.
    TJustListBox *lbUseky = nullptr;
    TJustListBox *lbMistnosti = nullptr;
    QToolButton *sbNorma = nullptr;
    QToolButton *sbNewUsek = nullptr;
    QMenu *mnNorma = nullptr;
    QMenu *mnNovyUsek = nullptr;
    QLabel *pnNUseku = nullptr;
    // The title's popup: "Metoda2" for the selected compartment (the
    // "Metoda3" item is not offered).
    QMenu *mnMetoda2 = nullptr;
    QAction *acMetoda21 = nullptr;
    QAction *acMetoda31 = nullptr;
    QLabel *pnNMistnosti = nullptr;
    QLabel *lbNorma = nullptr;
    // Lays the two out as the header's width allows.
    QObject *m_zahlaviMistnosti = nullptr;
    QWidget *pnMistnostXXX = nullptr;
    TPanelHost *pnUsek = nullptr;
    TPanelHost *pnMistnost = nullptr;
    QTimer TimerZmenyUseku;
    QTimer TimerVypoctu;
    // A calculation runs or waits for its result.
    bool Pocita() const;
    // "Přepočíst" on a list: every item of it computed in turn (each
    // selected as a click does), the selected one shown again.
    void RecalcObject(tSeznam *seznam);
    // Every compartment computed again: the project's switches that every
    // compartment reads ("PocitatPHP", "Historicky").
    void UpdateAllUseky();
    // "Metoda2" on the compartment's title (or the hidden "Metoda3"): that
    // method of the selected compartment switched, the project changed, its
    // line redrawn.
    void PrepniMetodu(bool metoda2);

    // ICalculationView: what the debounce timer of the document asks.
    int ActivePage() override;
    int PcUsekyPage() override;
    bool JdouZobrazitMistnosti() override { return std::as_const(*this).JdouZobrazitMistnosti(); }
    bool CestaMeniUsek() override;
    void ZapisVstupy(VypocetStranky co) override;
    void VypocetNaMiste(VypocetStranky co) override;
    void SetC(double c) override;

    // IProjektOkno
    tDataFile &Data() override { return *m_host.data; }
    IProjectContext *Project() override { return m_projekt; }
    tMistnosti *Mistnosti() override { return m_projekt->Mistnosti(); }
    tUseky *Useky() override { return m_projekt->Useky(); }
    QWidget *ParentU() override;
    QWidget *ParentM() override;
    bool inEdit() override { return m_editOff == 0; }
    void EditOff() override { ++m_editOff; }
    void EditOn() override { if (m_editOff > 0) --m_editOff; }
    void wZmena(bool value) override;
    void SetZmenaFlag() override;
    T_Vypocet *AktVypocet(int norma) override;
    void RunVypocet() override;
    bool GoToMistnost(tMistnost *m) override;
    int EditMistnost(tMistnost *m, int typ) override;
    void UpdateUseky() override;
    void SavePC(T_Vypocet *v) override;
    void LoadPC(T_Vypocet *v) override;
    void ChangeDesktop(QWidget *sender) override;

    // Copying, moving, deleting, renaming and sorting (PresunUseku.cpp).
    // The main window's list commands on the focused list box (16 print
    // the whole object, 17 copy, 18 paste, 19 cut, 20 recalculate); false
    // when it is none of ours.
    bool RunCommand(int Command, QWidget *focused);
    int TagListu(const QWidget *w) const;
    tSeznam *SeznamListu(int id);
    void CopyToClipboard(int id);
    void PasteFromClipboard(int id);
    void DuplikujUsek(bool sMistnostmi);
    void DeleteUsekSMistnostmi();
    void DeleteMistnost();
    void SortMistnosti();
    void HromadnePrejmenovat();
    void NovyUsekSMistnosti();
    void MoveMistnost(tMistnost *Mist, tUsek *OldUsek, tUsek *NewUsek);
    void RecreateMistnosti(int norma, const QList<tMistnost *> &rooms);
    // The extinguisher rows of every compartment follow a change of the
    // type table (a user type Stary now named Novy, see tZmenaTypuPHP).
    void SrovnejHasicaky(const QString &Stary, const QString &Novy);
    void RepairData(const QString &fileName = QString());
    bool PrijmeDrop(QListWidget *target, QListWidget *source, const QPoint &pos) const;
    void Drop(QListWidget *target, QListWidget *source, const QPoint &pos);
    // The floating room window over the rooms' own page: shown, or hidden
    // when it shows (only while the rooms have their page).
    void UpravitMistnosti();
    T_ShowForm *ShowForm() const;
    // "Všechny místnosti...": the rooms panel in a window of its own, which
    // gives it back to the rooms' page when it closes; a second command
    // brings the window up.
    void ZobrazVsechnyMistnosti();
    T_TempForm *VsechnyMistnosti() const;
    // Stops the calculation of that compartment (any when empty); whether
    // one was stopped.
    bool ZastavVypocetUseku(const QString &guid);

signals:
    void VypocetHotov(bool ok, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PridejPrikazySeznamu(QMenu *mnUseky);
    // The list command of a clipboard key (17, 18, 19), 0 for another key.
    static int PrikazKlavesy(const QKeyEvent *e);
    QList<tMistnost *> VybraneMistnosti(QListWidget *source);
    static void Chraneno(const std::function<void()> &f);
    void build();
    void timerVypoctu();
    // The selection's delayed calculation, on the document's timer where
    // there is a document.
    void spustPoVyberu();
    void zastavPoVyberu();
    // The shown compartment and room written into the project file.
    void zapisVstupy();
    // The calculation window already made for the current standard.
    T_Vypocet *vypocetOkna() const;
    void hotovo(const tVysledekVypoctu &v);
    // Coefficient c computed by the run, shown in the 0802 window.
    void ukazC(quint64 run, double c);

    ProjektOknoHost m_host;
    std::unique_ptr<tProjektOkna> m_vlastniProjekt;
    tProjekt *m_projekt = nullptr;
    void prevezmiSeznamy();
    void vratSeznamy();
    void uvolniVlastniSeznamy();
    void vysledekDokumentu();
    // Draws the compartment and room lists anew after a run of U.
    void prekresliSeznamy(tUsek *u);
    QString m_guidVypoctu;
    std::unique_ptr<TBudovy> m_budovy;
    QPointer<T_ShowForm> m_showForm;
    QPointer<T_TempForm> m_vsechnyMistnosti;
    // A room is being edited in its own modal window.
    bool m_upravaMistnosti = false;

public:
    TBudovy *Budovy() const { return m_budovy.get(); }
    std::unique_ptr<TListBoxAdapter> m_lbUseky, m_lbMistnosti;
    std::map<int, QPointer<T_Vypocet>> m_vypocty;
    int m_sledovaniPHP = 0;
    QPointer<QWidget> m_vypoctyParent;
    // The sizes of the window's own splitter panels the project keeps: read
    // with the lists, written with them.
    void StoreDesktop(bool write);
    TPanelSizes *m_velikosti = nullptr;
    int m_aktNorma = 2;
    int m_editOff = 0;
    // The compartment shown last, by identity: a new order of the list (the
    // bulk rename's sort, a drop) moves its line, never what the panel shows,
    // so a click on the line it left shows the compartment now there.
    QPointer<tPol> m_prevUsek;
    bool m_usekUkazan = false;
    // The next selection shows its compartment, whichever it is.
    void ZapomenUsek()
    {
        m_prevUsek = nullptr;
        m_usekUkazan = false;
    }
    std::unique_ptr<tRunVypocet> m_run;
    std::unique_ptr<TKonstrukceOkna> m_konstrukce;
    quint64 m_runCounter = 0;
};
