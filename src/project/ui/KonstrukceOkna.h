#pragma once

#include "KonstrukceProjektu.h"

#include <QObject>
#include <QPointer>

#include <map>

class QTabWidget;
class T_Vypocet;
class TProjektVypocty;
#include "StrankaKonstrukce.h"

// The constructions and closures of a project window: its tables, the page
// "Konstrukce" of "Stavba a objekty", the page "Konstrukce" of each
// calculation window with the evaluation of its rows, and what the
// compartment commands do to the rows.
class TKonstrukceOkna : public QObject
{
    Q_OBJECT
public:
    TKonstrukceOkna(TProjektVypocty &okno, QTabWidget *pcStavba, QObject *parent = nullptr);
    ~TKonstrukceOkna() override;

    tKonstrukceProjektu &Konstrukce() { return fKonstrukce; }
    void ReadData();
    void WriteData();
    // Builds the page of a new calculation window.
    void PripojOkno(T_Vypocet *v);
    // Another compartment was selected: the calculation pages show its rows.
    void UsekVybran();
    // A compartment was created: the sample rows invite to take
    // constructions used elsewhere.
    void NovyUsek();
    void UsekSmazan(const QString &guid);
    // The page change to "Konstrukce" and its "Vyhodnotit": the shown
    // compartment and those its closures lead into are computed from their
    // inputs as they are now, and every row of the compartment follows.
    void VyhodnotVse();
    // A calculation of the compartment GUID came back with its degree: the
    // rows it judges follow it at once, shown or not.
    void UsekSpocitan(const QString &guid);
    // The page "Konstrukce" of "Stavba a objekty" shown: every compartment is
    // computed and every row follows its degree.
    void VyhodnotStavbu();
    // Every compartment was computed (for a report): every row follows.
    void VyhodnotProjekt();
    // After a row was posted: the current row, when a grid edit started it.
    void RecalcSPB();
    // The grids' layouts go into the program's settings (also when the
    // window goes).
    void SaveLayouts() const;
    // Shows the page "Konstrukce" of "Stavba a objekty".
    void GotoKonstrukce();

    // Commands of the calculation pages (6.138) for the active compartment.
    void NewMaterial(bool edit, bool multiEdit, bool dvere);
    void NewEmptyMaterial(bool dvere);
    void NewUseMaterial(bool dvere);

    TStrankaKonstrukce *StrankaAll() const { return fAll; }
    TStrankaKonstrukce *Stranka(int rodina) const;

    bool fRecalcMaterial = false, fRecalcDvere = false, fRecalcFlag = false;
    int fRecalcRow = -1;

private:
    void guard(const std::function<void()> &f);
    // The window's compartments GUIDS take the degrees their inputs give now.
    void spocitejStupne(const QStringList &guids);
    // Rows rewritten by the evaluation F, not by the user: no grid edit is
    // evaluated again and no building is looked up.
    void vyhodnot(const std::function<void()> &f);
    tZadani typZadani() const;
    QString aktUsek() const;

    TProjektVypocty &fOkno;
    tKonstrukceProjektu fKonstrukce;
    QPointer<QTabWidget> fPcStavba;
    QPointer<TStrankaKonstrukce> fAll;
    std::map<int, QPointer<TStrankaKonstrukce>> fStranky;
    // The settings' key of each calculation page's layouts: "_" and the window's name.
    std::map<int, QString> fKlice;
};
