#pragma once

#include "ListBoxAdapter.h"
#include "Vypocet.h"
#include "items/Projekt.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TKonstrukceOkna;
class TPanelHost;
class TProjektVypocty;
class tRunVypocet;
struct tVysledekVypoctu;

// The project's lists over the project window's list boxes; its items are
// made by the calculation window of their standard code.
class tProjektOkna : public tProjekt
{
public:
    tProjektOkna(tDataFile *data, TProjektVypocty *okno);
    tUsek *NovyUsek(int norma, const QString &name) override;
    tMistnost *NovaMistnost(int norma, const QString &name) override;
    void CopyMaterial(const QString &fromID, tUsek *toUsek, const QString &omezeni) override;
    void CopyUzavery(const QString &fromID, tUsek *toUsek, const QString &omezeni) override;

private:
    TProjektVypocty *m_okno;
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
    // The short result of the compartment (or its error).
    std::function<void(bool ok, const QString &text)> vysledek;
    // The hidden-standards mask of the main window.
    unsigned skryteNormy = 0x600000;
    // Where the page "Konstrukce" of the whole project goes (may be null).
    QTabWidget *pcStavba = nullptr;
};

// The fire compartments and rooms of a project in the project window: the
// lists, the standards menus, the calculation windows made on first need,
// the selection with its delayed calculation and the change of a
// compartment's standard.
class TProjektVypocty : public QObject, public IProjektOkno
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
    void ZmenNormu(int norma);
    void lbUsekyClick();
    void lbMistnostiClick();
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

    tProjektOkna &Projekt() { return *m_projekt; }
    TKonstrukceOkna &Konstrukce() { return *m_konstrukce; }
    TListBoxAdapter &lbUsekyBox() { return *m_lbUseky; }
    TListBoxAdapter &lbMistnostiBox() { return *m_lbMistnosti; }
    QListWidget *lbUseky = nullptr;
    QListWidget *lbMistnosti = nullptr;
    QToolButton *sbNorma = nullptr;
    QToolButton *sbNewUsek = nullptr;
    QMenu *mnNorma = nullptr;
    QMenu *mnNovyUsek = nullptr;
    QLabel *pnNUseku = nullptr;
    QLabel *pnNMistnosti = nullptr;
    QLabel *lbNorma = nullptr;
    QWidget *pnMistnostXXX = nullptr;
    TPanelHost *pnUsek = nullptr;
    TPanelHost *pnMistnost = nullptr;
    QTimer TimerZmenyUseku;
    QTimer TimerVypoctu;
    // A calculation runs or waits for its result.
    bool Pocita() const { return m_run != nullptr; }

    // IProjektOkno
    tDataFile &Data() override { return *m_host.data; }
    IProjectContext *Project() override { return m_projekt.get(); }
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

signals:
    void VypocetHotov(bool ok, const QString &text);

private:
    void build();
    void timerVypoctu();
    void hotovo(const tVysledekVypoctu &v);
    // Coefficient c computed by the run, shown in the 0802 window.
    void ukazC(quint64 run, double c);

    ProjektOknoHost m_host;
    std::unique_ptr<tProjektOkna> m_projekt;
    std::unique_ptr<TListBoxAdapter> m_lbUseky, m_lbMistnosti;
    std::map<int, QPointer<T_Vypocet>> m_vypocty;
    QPointer<QWidget> m_vypoctyParent;
    int m_aktNorma = 2;
    int m_editOff = 0;
    int m_prevUsek = -1;
    std::unique_ptr<tRunVypocet> m_run;
    std::unique_ptr<TKonstrukceOkna> m_konstrukce;
    quint64 m_runCounter = 0;
};
