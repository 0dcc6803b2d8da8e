/*
 * Builds the tables one after another from their texts and publishes each finished one through a
 * global pointer, while the holder keeps the ownership. The holder itself becomes reachable last,
 * once nothing more can fail. Failure and destruction both go through the same clean-up of the
 * globals.
 */
#include "tables/Tabulky04.h"

#include "Errors.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"

T_Tabulky04 *gTabulky04 = nullptr;

tTabulkaKP1 *gTabulkaKP1 = nullptr;
tTabulkaK3 *gTabulkaK3 = nullptr;
tTabulkaTauE *gTabulkaTauE = nullptr;
tTabulkaK10K11 *gTabulkaK10K11 = nullptr;
tTabulkaF *gTabulkaF04 = nullptr;

T_Tabulky04::T_Tabulky04()
{
    try {
        m_kp1 = BuildTableOf<tTabulkaKP1>(QStringLiteral("tab_Kp1"), Upozorneni);
        gTabulkaKP1 = m_kp1.get();
        m_k3 = BuildTableOf<tTabulkaK3>(QStringLiteral("Tab_K3"), Upozorneni);
        gTabulkaK3 = m_k3.get();
        m_tauE = BuildTableOf<tTabulkaTauE>(QStringLiteral("Tab_tauE"), Upozorneni);
        gTabulkaTauE = m_tauE.get();
        m_k10k11 = BuildTableOf<tTabulkaK10K11>(QStringLiteral("Tab_K10K11"), Upozorneni);
        gTabulkaK10K11 = m_k10k11.get();
        TabP1P2 = BuildTableOf<TTabFile>(QStringLiteral("Tab_p1p2"), Upozorneni);
        TabKP2 = BuildTableOf<TTabFile>(QStringLiteral("Tab_Kp2"), Upozorneni);
        TabA1 = BuildTableOf<TTabFile>(QStringLiteral("Tab_A1"), Upozorneni);
        // Copies a pointer the other holder owns, so that holder must be built first and must
        // outlive this one.
        gTabulkaF04 = gTabulkaF;
        // Table 10 of the standard, built like table 12 of the other one.
        Tab9 = UserTableText(QStringLiteral("Tab_9.txt"));
        if (Tab9.isEmpty())
            Tab9 = T_TabulkyOdolnosti::TiskovaTabulka(4);
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the pointers
        // published so far are withdrawn here, before the members free their tables.
        clearGlobals();
        throw;
    }
    gTabulky04 = this;
}

T_Tabulky04::~T_Tabulky04()
{
    clearGlobals();
}

void T_Tabulky04::clearGlobals()
{
    auto clear = [](auto *&global, const auto &own) {
        // Only a pointer to this holder's own table is reset; one that another holder has since
        // published stays.
        if (global == own.get())
            global = nullptr;
    };
    clear(gTabulkaKP1, m_kp1);
    clear(gTabulkaK3, m_k3);
    clear(gTabulkaTauE, m_tauE);
    clear(gTabulkaK10K11, m_k10k11);
    gTabulkaF04 = nullptr;
    if (gTabulky04 == this)
        gTabulky04 = nullptr;
}
