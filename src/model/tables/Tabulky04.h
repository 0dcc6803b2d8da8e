#pragma once

#include "TabFile.h"
#include "tables/TabulkaK10K11.h"
#include "tables/TabulkaK3.h"
#include "tables/TabulkaKP1.h"
#include "tables/TabulkaTauE.h"

#include <memory>

class tTabulkaF;

// The tables of ČSN 73 0804. Created once at start-up right after
// T_Tabulky02, whose separation-distance table it shares as gTabulkaF04.
class T_Tabulky04
{
public:
    // A text of the user's own that does not convert is told in
    // Upozorneni and the shipped one used. Raises Exception naming the table
    // whose shipped text does not convert; no global then points to a table
    // of this holder.
    T_Tabulky04();
    ~T_Tabulky04();
    T_Tabulky04(const T_Tabulky04 &) = delete;
    T_Tabulky04 &operator=(const T_Tabulky04 &) = delete;

    static QString Caption() { return QStringLiteral("Tabulky z normy ČSN 73 0804"); }

    std::unique_ptr<TTabFile> TabP1P2;
    std::unique_ptr<TTabFile> TabKP2;
    std::unique_ptr<TTabFile> TabA1;
    // The required fire resistance in result markup, printed as it stands.
    QStringList Tab9;

    // The user's own texts that could not be used, each told as the user
    // reads it; the shipped tables stand in for them.
    QStringList Upozorneni;

private:
    void clearGlobals();

    std::unique_ptr<tTabulkaKP1> m_kp1;
    std::unique_ptr<tTabulkaK3> m_k3;
    std::unique_ptr<tTabulkaTauE> m_tauE;
    std::unique_ptr<tTabulkaK10K11> m_k10k11;
};

extern T_Tabulky04 *gTabulky04;

extern tTabulkaKP1 *gTabulkaKP1;
extern tTabulkaK3 *gTabulkaK3;
extern tTabulkaTauE *gTabulkaTauE;
extern tTabulkaK10K11 *gTabulkaK10K11;
// The same object as gTabulkaF; null until both holders exist.
extern tTabulkaF *gTabulkaF04;
