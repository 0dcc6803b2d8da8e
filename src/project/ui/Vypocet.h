#pragma once

#include "ControlBuilder.h"
#include "ListBoxAdapter.h"
#include "items/ModelContext.h"
#include "items/Otvory.h"
#include "items/Pol.h"
#include "items/Projekt.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QDialog;
class QLabel;
class QSplitter;
class QTabWidget;
class QScrollArea;
class TJustListBox;
class TEditN;
class T_Vypocet;
class TStrankyVypoctu;
class tMistnost;
class tUsek;
class tTisk;

// What a calculation window asks of the project window that owns it.
class IProjektOkno
{
public:
    virtual ~IProjektOkno() = default;

    virtual tDataFile &Data() = 0;
    virtual IProjectContext *Project() = 0;
    virtual tMistnosti *Mistnosti() = 0;
    virtual tUseky *Useky() = 0;
    // The places of the compartment and room panels.
    virtual QWidget *ParentU() = 0;
    virtual QWidget *ParentM() = 0;
    // Change tracking (nested) and the change notification.
    virtual bool inEdit() = 0;
    virtual void EditOff() = 0;
    virtual void EditOn() = 0;
    virtual void wZmena(bool value) = 0;
    virtual void SetZmenaFlag() = 0;
    virtual bool inPrint() { return false; }
    virtual bool InConvert() { return false; }
    // The window of a standard code, made on first use.
    virtual T_Vypocet *AktVypocet(int norma) = 0;
    virtual void RunVypocet() = 0;
    virtual bool GoToMistnost(tMistnost *m) = 0;
    // The room's inputs in a window of their own with the buttons of Typ
    // (the panel host's bits); the modal result, mrCancel when the room is
    // not in the project's list.
    virtual int EditMistnost(tMistnost *m, int typ) = 0;
    virtual void UpdateUseky() = 0;
    // The active page of a page control kept in "\Desktop\".
    virtual void SavePC(T_Vypocet *) {}
    virtual void LoadPC(T_Vypocet *) {}
    // A page control of a calculation window changed, or a panel beside a
    // splitter the user moved: stored, and the other family's window
    // follows.
    virtual void ChangeDesktop(QWidget *) {}
};

// The hidden calculation window of one standard family: it owns the input
// controls of every calculation item, built from its control table, and the
// items bind their values under the controls' names. The compartment panel
// and the room panel are lent to the project window while an item is shown
// and always come back.
class T_Vypocet : public QWidget, public IVypocet, public IVypocetView
{
    Q_OBJECT

public:
    // Page indexes of pcUseky, in their fixed order.
    enum { kRiziko = 0, kKonstrukce, kCesty, kOdstupy, kHasicaky, kOdvetrani };

    ~T_Vypocet() override;

    // The family (2 or 4) and the table the window is built from.
    int MainNorma() const { return m_mainNorma; }
    int Norma() const { return fNorma; }
    virtual void SetNorma(int iNorma);
    const ControlTable &Table() const { return m_table; }
    const HandlerRegistry &Registry() const { return m_registry; }
    // The window's own defaults: name=value of every named control.
    const QStringList &Implic() const { return m_implic; }

    template<class T = QWidget> T *Ctl(const QString &name) const { return m_builder->get<T>(name); }
    // Every control of that type the window's tables made, wherever it is
    // shown now.
    template<class T> QList<T *> Ctls() const
    {
        QList<T *> r;
        for (const QPointer<QWidget> &w : m_builder->controls())
            if (T *t = qobject_cast<T *>(w.data()))
                r << t;
        return r;
    }

    // New items of the window's family with its standard code, written with
    // their inputs' defaults.
    tUsek *NewUsek(const QString &iName);
    tMistnost *NewMistnost(const QString &iName);
    virtual tUsek *CreateUsek(const QString &iName);
    virtual tMistnost *CreateMistnost(const QString &iName);

    virtual void UpdatePage(int page);
    // A room's values were just shown in the room panel.
    virtual void MistnostZobrazena() {}
    void VypocetMistnosti();
    void VypocetUseku();
    void VypocetOtvoru();
    // The item's short result in the panel: written and computed on this
    // thread, teal when valid, red with its error otherwise.
    void ZobrazVysledek(QLabel *panel, tPol *pol);
    void NastavPodleObjektu(const QString &iName, QWidget *iEdit);
    virtual void UpdateDataZBudovy();
    // The dialog's controls read from the item's section, shown modally and
    // written back on OK.
    bool RunForm(QDialog *F, tPol *pol);
    // Every child of the panel but radio buttons shows when its tag is 0 or T.
    static void OnOff(QWidget *pn, int T);
    void NastavVyskuHs();
    // The sizes of the splitter-separated panels in "\Desktop\".
    void LoadWriteDesktop(bool load);
    // The user moved the splitter handle Index of Sp: the panel it sizes is
    // reported to the project window.
    void SpliterMoved(QSplitter *sp, int index);
    // The panel Name of this window takes Size along its splitter, now or
    // once it is first laid out.
    void NastavVelikostPanelu(const QString &name, int size);

    // The window of the other family of the same project window.
    T_Vypocet *SousedOkno();
    IProjektOkno *Okno() const { return m_okno; }
    bool inEdit() const { return m_okno->inEdit(); }
    void SetZmena();
    tUsek *Usek();
    tMistnost *Mistnost();
    tMistnost *AktMistnost();
    TListBoxAdapter &MistnostiUBox() { return *m_mistnostiU; }
    void NaplnMistnostiU();

    // Layout heights of the group-change panel.
    int OsobyOn = 0, PuvodOn = 0, AllOff = 0;

    // Print descriptors (VypocetTisk.cpp). The standards the window's
    // descriptors print for, set by the family.
    tNormy MojeNormy = 0;
    // The lists, emptied and built again from the window's table as the
    // family describes them (TiskovePopisy.h).
    void CreatePrintUsek(tPrintObjects &po);
    void CreatePrintMistnost(tPrintObjects &po);
    void CreatePrintVarCesty(tPrintObjects &po);
    void CreatePrintCesta(tPrintObjects &po);
    void CreatePrintUsekCesty(tPrintObjects &po);
    void CreatePrintVarOdstupu(tPrintObjects &po);
    void CreatePrintOdstup(tPrintObjects &po);
    void CreatePrintVarVetrani(tPrintObjects &po);
    void CreatePrintVetrani(tPrintObjects &po);
    void CreatePrintPlochaKU(tPrintObjects &po);
    // A route's name in the protocol, with the prolongations of its limit
    // length.
    QString PrintNazevCesty(tPol *pol);
    // Every list, in the order the items are made.
    void VytvorTisky();
    tPrintObjects &PrintUsekList() { return m_printUsek; }
    tPrintObjects &PrintMistnostList() { return m_printMistnost; }
    // The descriptor of the input Name described by its labels (the table's
    // labels joined by a blank, else its caption); a control with a
    // negative tag or missing adds nothing.
    tPrintObj *AddPO(tPrintObjects &po, const QString &name, int align, tNormy normy, const QString &shortPopis,
                     int tab = kPrintTab);
    // The descriptor Name moves to NewPos, to the end when NewPos is negative;
    // an unknown name changes nothing.
    static void MovePO(tPrintObjects &po, const QString &name, int newPos);
    static constexpr int kPrintTab = 6;
    // The project's print options ("Tisky", bit 0x40 from the program's
    // setting of full fire-safety-degree output).
    int PrintOption();
    // The standard's table of required fire resistance with the degrees in
    // use (1..7).
    virtual void PrintTabSPB(tTisk *prn, const QSet<int> &stupne) { Q_UNUSED(prn); Q_UNUSED(stupne); }
    void PrintTabXY(tTisk *prn, const QSet<int> &stupne, const QStringList &tabXY, int idTab);
    // The hint of the application while a table is printed.
    std::function<void(const QString &)> onHint;

    // IVypocet
    tDataFile *Data() override { return &m_okno->Data(); }
    IProjectContext *Project() override { return m_okno->Project(); }
    tMistnosti *Mistnosti() override { return m_okno->Mistnosti(); }
    tUseky *Useky() override { return m_okno->Useky(); }
    bool CopyMistnosti() override { return m_okno->Project()->CopyMistnosti(); }
    void SetZmenaFlag() override { m_okno->SetZmenaFlag(); }
    const tPrintObjects *PrintUsek() override { return &m_printUsek; }
    const tPrintObjects *PrintMistnost() override { return &m_printMistnost; }
    IListBox *lbVariantyCesty() override;
    IListBox *lbVariantyOdstupu() override;
    IListBox *lbVarVetrani() override;
    const tPrintObjects *PrintVarCesty() override { return &m_printVarCesty; }
    const tPrintObjects *PrintVarOdstupu() override { return &m_printVarOdstupu; }
    const tPrintObjects *PrintVarVetrani() override { return &m_printVarVetrani; }
    const tPrintObjects *PrintCesta() override { return &m_printCesta; }
    const tPrintObjects *PrintUsekCesty() override { return &m_printUsekCesty; }
    const tPrintObjects *PrintOdstup() override { return &m_printOdstup; }
    const tPrintObjects *PrintVetrani() override { return &m_printVetrani; }
    const tPrintObjects *PrintPlochaKu() override { return &m_printPlochaKU; }
    IVypocet *Soused() override;
    IVypocetView *View() override { return this; }

    // IVypocetView
    QObject *pnZadani() override { return m_pnZadani.data(); }
    QObject *ParentU() override { return m_okno->ParentU(); }
    QObject *sxMistnost() override { return m_sxMistnost.data(); }
    QObject *ParentM() override { return m_okno->ParentM(); }
    IListBox *MistnostiU() override { return m_mistnostiU.get(); }
    QList<tOtvor> *lbOtvory() override { return &m_otvory; }
    void SetVisible(QObject *o, bool on) override;
    // The pages of the variants (StrankyVypoctu.cpp).
    QObject *pnVarCesty() override;
    QObject *pnVarCesty2() override;
    QObject *pnVarOdstupu() override;
    QObject *pnVarVetrani() override;
    void ClearCesty() override;
    void ClearOdstupy() override;
    void ClearVetrani() override;
    IListBox *lbCesty() override;
    IListBox *lbUsekyCesty() override;
    IListBox *lbOdstupy() override;
    IListBox *lbVetrani() override;
    IListBox *lbPlochyKU() override;
    QObject *pnCesta() override;
    QObject *pnUnikCesta() override;
    QObject *pcCestyExt() override;
    QObject *pcOdstupy() override;
    QObject *pnVetrani() override;
    QObject *pnDataCelehoKU() override;
    QObject *pnDataPlochyKU() override;
    QObject *pcVetrani() override;

    // The route, distance, venting and extinguisher pages.
    TStrankyVypoctu *Stranky() const { return m_stranky.get(); }
    void VypocetCesty();
    void VypocetOdstupu();
    void VypocetVetrani();
    // The type of the selected route variant, the purpose of the distance
    // variant and the method of the venting variant: setting one re-lays
    // its page.
    int VariantaC() const;
    void SetVariantaC(int i);
    int VariantaO() const;
    void SetVariantaO(int i);
    int VariantaV() const;
    void SetVariantaV(int i);
    // The heat flux of a fully open area for the fire load or duration pVyp
    // of the selected distance.
    double TepelnyTok(double pVyp);
    // What a family adds to the route and distance pages' rules: after the
    // route type was applied, before the distance purpose selects its page,
    // and after the gallery's a was switched to the calculation.
    virtual void TypCestyRodiny() {}
    virtual void OdstupProRodiny(int ucel) { Q_UNUSED(ucel); }
    virtual void AzVypoctuRodiny() {}
    // The family's fire load or duration edit of the heat-flux page: the
    // total heat flux follows it unless it is entered directly.
    virtual QString VstupTepla() const { return QString(); }
    void TepelnyTokZVstupu();

protected:
    // Built from the table Name with the family's Overlay.
    T_Vypocet(IProjektOkno *okno, int mainNorma, const QString &overlay, QWidget *parent = nullptr);
    void create();

public:
    // The behaviour behind the handlers.
    void stalePs();
    void skupina34(bool ask);
    void predchoziStav();
    void novaMistnost();
    // Erases the room selected in the compartment's list after asking.
    void smazMistnost();
    // The room renamed in the compartment's list is renamed in the project.
    void prejmenujMistnost();
    // The selected room leaves the compartment after asking; it stays in
    // the project.
    void vyraditMistnost();
    // A room of the project that belongs to no compartment joins this one.
    void pridejMistnost(tMistnost *m);

private:

    IProjektOkno *m_okno;
    int m_mainNorma;
    int fNorma = 0;
    QString m_overlay;
    ControlTable m_table;
    HandlerRegistry m_registry;
    std::unique_ptr<ControlBuilder> m_builder;
    QStringList m_implic;
    QPointer<QWidget> m_pnZadani, m_sxMistnost;
    std::unique_ptr<TListBoxAdapter> m_mistnostiU;
    tMemListBox m_varCesty{3, QStringLiteral("Varianta %d")};
    tMemListBox m_varOdstupu{6, QStringLiteral("Varianta %d")};
    tMemListBox m_varVetrani{8, QStringLiteral("Varianta %d")};
    QList<tOtvor> m_otvory;
    std::unique_ptr<TStrankyVypoctu> m_stranky;
    tPrintObjects m_printUsek, m_printMistnost, m_printVarCesty, m_printVarOdstupu, m_printVarVetrani;
    tPrintObjects m_printCesta, m_printUsekCesty, m_printOdstup, m_printVetrani, m_printPlochaKU;
};

// The family windows T_Vypocet02 and T_Vypocet04 are in Vypocet02.h and Vypocet04.h.

// The window of a family (2 or 4) made for Okno.
T_Vypocet *CreateVypocet(int rodina, IProjektOkno *okno, QWidget *parent = nullptr);
// The behaviour of the family's window (2 or 4) by handler name; W may be
// null when the handlers are only listed.
void RegisterVypocetHandlers(T_Vypocet *w, int rodina, HandlerRegistry &r);
// The family's own handlers (Vypocet02.cpp, Vypocet04.cpp); W may be null.
void RegisterVypocet02Handlers(T_Vypocet *w, HandlerRegistry &r);
void RegisterVypocet04Handlers(T_Vypocet *w, HandlerRegistry &r);
// The tables of both families checked against their handlers: the errors,
// empty when every window can be built (run at start-up and in the tests).
QStringList CheckVypocetTables();
