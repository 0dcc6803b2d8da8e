#pragma once

#include "ProjectCommands.h"

#include <functional>
#include <memory>

class QWidget;
class QTabWidget;
class TProjektVypocty;
class TStrankaTexty;
class tSkladTextu;

// The main window's commands on the pages of one project window: the lists
// and calculation windows (TProjektVypocty) and the page "Texty pro PBŘ"
// with the text store, which it makes.
class TProjektPrikazy : public IProjectCommands
{
public:
    TProjektPrikazy(TProjektVypocty &pages, QWidget *window, QTabWidget *pcMain, QTabWidget *pcStavba,
                    tSkladTextu *sklad);
    ~TProjektPrikazy() override;

    TStrankaTexty &Texty() { return *m_texty; }
    // The protocol of the selected compartment with a print option, written
    // into the window's results page.
    std::function<void(int option)> TiskUseku;

    bool CompartmentSelected() const override;
    bool JdouZobrazitMistnosti() const override;
    void ShowAllMistnosti() override;
    void RepairData() override;
    void PrintPart(TPrintPart part) override;
    void NewMaterial(bool dvere, bool empty) override;
    void NewUseMaterial(bool dvere) override;
    bool CheckBoxSekce() const override;
    void SetCheckBoxSekce(bool shown) override;
    void UpdateConfig() override;
    void Prepocitej() override;

    // The protocol value of a printed part ("Jen riziko" 9, "Jen cesty" 2,
    // "Jen odstupy" 4, "Jen odvětrávání" 256); 0 for none.
    static int PrintOptionOf(TPrintPart part);

private:
    TProjektVypocty &m_pages;
    QWidget *m_window;
    QTabWidget *m_pcMain;
    std::unique_ptr<TStrankaTexty> m_texty;
};
