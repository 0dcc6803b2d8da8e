#pragma once

#include "TabFile.h"
#include "tables/Tabulka15.h"
#include "tables/TabulkaAlfa.h"
#include "tables/TabulkaDPlus.h"
#include "tables/TabulkaE.h"
#include "tables/TabulkaF.h"
#include "tables/TabulkaK.h"
#include "tables/TabulkaMaxRozm.h"
#include "tables/TabulkaMezCesta.h"
#include "tables/TabulkaProC.h"
#include "tables/TabulkaSPB.h"
#include "tables/TabulkaVody.h"

#include <memory>

// The tables of the ČSN 73 0802 family. Created once at start-up, before the
// holder of ČSN 73 0804, and never changed afterwards, so the calculation
// thread reads them without locks. Each table is built from its text
// (TableText): the shipped one or its replacement in the data folder.
class T_Tabulky02
{
public:
    // A text of the user's own that does not convert is told in
    // Upozorneni and the shipped one used. Raises Exception naming the table
    // whose shipped text does not convert; no global then points to a table
    // of this holder.
    T_Tabulky02();
    ~T_Tabulky02();
    T_Tabulky02(const T_Tabulky02 &) = delete;
    T_Tabulky02 &operator=(const T_Tabulky02 &) = delete;

    static QString Caption() { return QStringLiteral("Tabulky z norem ČSN 730802"); }

    // Pick-lists of the calculation windows.
    std::unique_ptr<TTabFile> Tab1;
    std::unique_ptr<TTabFile> TabPnAn;
    std::unique_ptr<TTabFile> TabPv;
    std::unique_ptr<TTabFile> TabAm;
    std::unique_ptr<TTabFile> TabG;
    std::unique_ptr<TTabFile> TabK2;
    std::unique_ptr<TTabFile> TabEPS4;
    std::unique_ptr<TTabFile> TabSU;
    std::unique_ptr<TTabFile> TabSR;
    // The required fire resistance in result markup, printed as it stands.
    QStringList Tab12;

    // The user's own texts that could not be used, each told as the user
    // reads it; the shipped tables stand in for them.
    QStringList Upozorneni;

private:
    void clearGlobals();

    std::unique_ptr<tTabulkaVody> m_vody;
    std::unique_ptr<tTabulkaDPlus> m_dplus;
    std::unique_ptr<tTabulkaE> m_e;
    std::unique_ptr<tTabulkaF> m_f;
    std::unique_ptr<tTabulka15> m_15;
    std::unique_ptr<tTabulkaK> m_k;
    std::unique_ptr<tTabulkaMaxRozm> m_maxRozm;
    std::unique_ptr<tTabulkaMezCesta> m_mezCesta;
    std::unique_ptr<tTabulkaC> m_c;
    std::unique_ptr<tTabulkaSPB> m_spb;
    std::unique_ptr<tTabAlfa1> m_alfa1;
    std::unique_ptr<tTabAlfa2> m_alfa2;
    std::unique_ptr<tTabAlfaDin> m_alfaDin;
};

extern T_Tabulky02 *gTabulky02;

extern tTabulkaVody *gTabulkaVody;
extern tTabulkaDPlus *gTabulkaDPlus;
extern tTabulkaE *gTabulkaE;
extern tTabulkaF *gTabulkaF;
extern tTabulka15 *gTabulka15;
extern tTabulkaK *gTabulkaK;
extern tTabulkaMaxRozm *gTabulkaMaxRozm;
extern tTabulkaMezCesta *gTabulkaMezCesta;
extern tTabulkaC *gTabulkaC;
extern tTabulkaSPB *gTabulkaSPB;
extern tTabAlfa1 *gTabAlfa1;
extern tTabAlfa2 *gTabAlfa2;
extern tTabAlfaDin *gTabAlfaDin;
