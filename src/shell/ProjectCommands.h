#pragma once

#include "CommandRules.h"

// What the main window's commands ask of a project window's pages beyond
// its lists: the pages live in a library above the shell, so the program
// gives each project window an object of this kind (IProjectPages::Commands).
// Every operation acts on that project window.
class IProjectCommands
{
public:
    virtual ~IProjectCommands() = default;

    // A compartment is selected in the list "lbUseky".
    virtual bool CompartmentSelected() const = 0;
    // The rooms panel sits on its own page and can be shown in a window.
    virtual bool JdouZobrazitMistnosti() const = 0;
    // "Všechny místnosti...": the rooms panel in a window of its own.
    virtual void ShowAllMistnosti() = 0;
    // "Opravit data".
    virtual void RepairData() = 0;
    // "Tisknout položku": only that part of the selected compartment.
    virtual void PrintPart(TPrintPart part) = 0;
    // "Přidat konstrukci/uzávěr z databáze" (empty false) and "Přidat
    // vlastní konstrukci/uzávěr" (empty true); the page "Konstrukce" is shown.
    virtual void NewMaterial(bool dvere, bool empty) = 0;
    // "Přidat použitou konstrukci/použitý uzávěr".
    virtual void NewUseMaterial(bool dvere) = 0;
    // The text store beside the report texts is shown ("Sklad textů").
    virtual bool CheckBoxSekce() const = 0;
    virtual void SetCheckBoxSekce(bool shown) = 0;
    // Re-reads the program settings after the settings dialog.
    virtual void UpdateConfig() = 0;
    // Computes the shown compartment again (its result lines follow a
    // changed print option).
    virtual void Prepocitej() = 0;
};
