#pragma once

#include "ControlTable.h"
#include "items/ModelContext.h"
#include "items/Pol.h"

#include <QString>
#include <QStringList>

#include <memory>

class tProjekt;

// The print descriptors of a standard family's calculation inputs: which
// inputs the protocol prints for a compartment, a room, an escape route, a
// separation distance and a smoke-venting section, with their captions,
// units and columns. They are read from the family window's control table,
// so the calculation window and a project computed without windows print
// the same protocol from one description.
class tTiskovePopisy
{
public:
    // MainNorma 2 builds the descriptors of the ČSN 73 0802 family, 4 those
    // of the ČSN 73 0804 family; Table is that family's window table.
    tTiskovePopisy(const ControlTable &table, int mainNorma);

    // The standards a family's descriptors print for; 34 stands for the
    // combinations with ČSN 73 0834.
    static tNormy NormyRodiny(int mainNorma);
    tNormy MojeNormy = 0;
    static constexpr int kPrintTab = 6;

    // The lists, emptied and built again.
    void CreatePrintUsek(tPrintObjects &po) const;
    void CreatePrintMistnost(tPrintObjects &po) const;
    void CreatePrintVarCesty(tPrintObjects &po) const;
    void CreatePrintCesta(tPrintObjects &po) const;
    void CreatePrintUsekCesty(tPrintObjects &po) const;
    void CreatePrintVarOdstupu(tPrintObjects &po) const;
    void CreatePrintOdstup(tPrintObjects &po) const;
    void CreatePrintVarVetrani(tPrintObjects &po) const;
    void CreatePrintVetrani(tPrintObjects &po) const;
    void CreatePrintPlochaKU(tPrintObjects &po) const;

    // The descriptor of the input Name described by its labels (the table's
    // labels joined by a blank, else its caption); an input the table lacks
    // or gives a negative tag adds nothing.
    tPrintObj *AddPO(tPrintObjects &po, const QString &name, int align, tNormy normy, const QString &shortPopis,
                     int tab = kPrintTab) const;
    // The descriptor Name moves to NewPos, to the end when NewPos is
    // negative; an unknown name changes nothing.
    static void MovePO(tPrintObjects &po, const QString &name, int newPos);

private:
    tPrintObj *addSloupecUseku(tPrintObjects &po, const QString &name, const QString &popis, const QString &kratky,
                               const QString &rozmer, const QString &key, bool zCesty, bool cislo = true) const;
    void addPozZatizeni(tPrintObjects &po, const QString &popis, const QString &kratky, const QString &rozmer,
                        const QList<int> &pvUcely, const QString &box, const QString &usekKey,
                        const QString &vlastni) const;
    QString caption(const QString &name) const;
    QStringList items(const QString &name) const;
    bool skrytoVeZjednodusenem(const QString &name) const;
    // The decimals of a decimal input of the window, -1 for any other.
    int desetinyVstupu(const QString &name) const;
    // The inputs of a table print as numbers with the decimals of their
    // quantity, typed or computed alike.
    void jakoVeliciny(tPrintObjects &po) const;

    const ControlTable &m_table;
    int m_mainNorma;
};

// The ten descriptor lists of one family, in the order the items are made.
struct tTiskoveSeznamy
{
    tPrintObjects Usek, Mistnost, VarCesty, Cesta, UsekCesty, VarOdstupu, Odstup, VarVetrani, Vetrani, PlochaKU;
    void Vytvor(const tTiskovePopisy &popisy);
};

// The control table of a family's calculation window (2 or 4), read from
// the shipped tables once.
const ControlTable &TabulkaVypoctu(int mainNorma);

// A route's name in the protocol, with the prolongations of its limit length
// after its name and an empty line, and in the ČSN 73 0802 family its
// gallery.
QString PrintNazevCesty(tPol *pol, int mainNorma);

// A number's text with a count of decimals, in the user's format ("3" as
// "3,00" beside the computed lengths); nothing where there is none, and a
// text that is no number as it stands.
QString SDesetinami(const QString &text, int desetiny);

// The building height h a compartment's calculation used, with the two
// decimals of its fields: the building's own when the project gives one for
// the whole building, else the compartment's. The report's text and the protocol print this same text.
// Empty for a family house of the simplified calculation given no height.
QString VyskaBudovyUseku(tPol *usek);

// The inputs of a compartment that the simplified calculation of a family
// house does without: the window hides them, and the protocol leaves out what
// they or the panels holding them describe.
const QStringList &SkryteVeZjednodusenemVypoctu();

// A project's calculation of one standard family without a window: the
// owner of the family's items, which print with the family's descriptors,
// over the project's file and lists.
class tVypocetRodiny : public IVypocet
{
public:
    tVypocetRodiny(tProjekt &projekt, int mainNorma);

    int MainNorma() const { return m_mainNorma; }
    tTiskoveSeznamy &Seznamy() { return m_seznamy; }
    void SetSoused(tVypocetRodiny *soused) { m_soused = soused; }

    tDataFile *Data() override;
    IProjectContext *Project() override;
    tMistnosti *Mistnosti() override;
    tUseky *Useky() override;
    bool CopyMistnosti() override;
    void SetZmenaFlag() override;
    const tPrintObjects *PrintUsek() override { return &m_seznamy.Usek; }
    const tPrintObjects *PrintMistnost() override { return &m_seznamy.Mistnost; }
    IListBox *lbVariantyCesty() override;
    IListBox *lbVariantyOdstupu() override;
    IListBox *lbVarVetrani() override;
    const tPrintObjects *PrintVarCesty() override { return &m_seznamy.VarCesty; }
    const tPrintObjects *PrintVarOdstupu() override { return &m_seznamy.VarOdstupu; }
    const tPrintObjects *PrintVarVetrani() override { return &m_seznamy.VarVetrani; }
    const tPrintObjects *PrintCesta() override { return &m_seznamy.Cesta; }
    const tPrintObjects *PrintUsekCesty() override { return &m_seznamy.UsekCesty; }
    const tPrintObjects *PrintOdstup() override { return &m_seznamy.Odstup; }
    const tPrintObjects *PrintVetrani() override { return &m_seznamy.Vetrani; }
    const tPrintObjects *PrintPlochaKu() override { return &m_seznamy.PlochaKU; }
    IVypocet *Soused() override { return m_soused; }

private:
    tProjekt &m_projekt;
    int m_mainNorma;
    tTiskoveSeznamy m_seznamy;
    tVypocetRodiny *m_soused = nullptr;
};
