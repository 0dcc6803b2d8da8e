#include "tables/Tabulky02.h"

#include "Errors.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky04.h"

#include <type_traits>

T_Tabulky02 *gTabulky02 = nullptr;

tTabulkaVody *gTabulkaVody = nullptr;
tTabulkaDPlus *gTabulkaDPlus = nullptr;
tTabulkaE *gTabulkaE = nullptr;
tTabulkaF *gTabulkaF = nullptr;
tTabulka15 *gTabulka15 = nullptr;
tTabulkaK *gTabulkaK = nullptr;
tTabulkaMaxRozm *gTabulkaMaxRozm = nullptr;
tTabulkaMezCesta *gTabulkaMezCesta = nullptr;
tTabulkaC *gTabulkaC = nullptr;
tTabulkaSPB *gTabulkaSPB = nullptr;
tTabAlfa1 *gTabAlfa1 = nullptr;
tTabAlfa2 *gTabAlfa2 = nullptr;
tTabAlfaDin *gTabAlfaDin = nullptr;

namespace {

// A failure names the table, since the message alone would not tell the user
// which text to look at.
template<typename Make>
auto named(const QString &name, Make make)
{
    try {
        return make();
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Tabulku %1 nelze načíst: %2").arg(name, e.message()));
    }
}

template<typename Table>
std::unique_ptr<Table> build(const QString &name)
{
    const QString fileName = name + QStringLiteral(".txt");
    auto table = named(fileName, [&] { return std::make_unique<Table>(TableText(fileName)); });
    if constexpr (std::is_base_of_v<TTabFile, Table>)
        table->Soubor = fileName;
    return table;
}

} // namespace

T_Tabulky02::T_Tabulky02()
{
    try {
        m_vody = build<tTabulkaVody>(QStringLiteral("Tab_vody"));
        gTabulkaVody = m_vody.get();
        m_dplus = build<tTabulkaDPlus>(QStringLiteral("Tab_Dplus"));
        gTabulkaDPlus = m_dplus.get();
        m_e = named(QStringLiteral("Tab_E1.txt, Tab_E2.txt"), [] {
            return std::make_unique<tTabulkaE>(TableText(QStringLiteral("Tab_E1.txt")),
                                               TableText(QStringLiteral("Tab_E2.txt")));
        });
        gTabulkaE = m_e.get();
        m_f = build<tTabulkaF>(QStringLiteral("Tab_F"));
        gTabulkaF = m_f.get();
        m_15 = build<tTabulka15>(QStringLiteral("tab_15"));
        gTabulka15 = m_15.get();
        m_k = build<tTabulkaK>(QStringLiteral("Tab_K"));
        gTabulkaK = m_k.get();
        m_maxRozm = build<tTabulkaMaxRozm>(QStringLiteral("tab_MaxRozm"));
        gTabulkaMaxRozm = m_maxRozm.get();
        m_mezCesta = build<tTabulkaMezCesta>(QStringLiteral("tab_MaxCesta"));
        gTabulkaMezCesta = m_mezCesta.get();
        m_c = build<tTabulkaC>(QStringLiteral("Tab_C"));
        gTabulkaC = m_c.get();
        m_spb = build<tTabulkaSPB>(QStringLiteral("Tab_SPB"));
        gTabulkaSPB = m_spb.get();
        m_alfa1 = build<tTabAlfa1>(QStringLiteral("Alfa_I"));
        m_alfa1->Nazev = QStringLiteral("Alfa_I");
        gTabAlfa1 = m_alfa1.get();
        m_alfa2 = build<tTabAlfa2>(QStringLiteral("Alfa_II"));
        m_alfa2->Nazev = QStringLiteral("Alfa_II");
        gTabAlfa2 = m_alfa2.get();
        m_alfaDin = build<tTabAlfaDin>(QStringLiteral("Alfa_DIN"));
        m_alfaDin->Nazev = QStringLiteral("Alfa_DIN");
        gTabAlfaDin = m_alfaDin.get();

        Tab1 = build<TTabFile>(QStringLiteral("Tab_1"));
        TabPnAn = build<TTabFile>(QStringLiteral("Tab_PnAn"));
        TabPv = build<TTabFile>(QStringLiteral("Tab_Pv"));
        TabAm = build<TTabFile>(QStringLiteral("Tab_Am"));
        TabG = build<TTabFile>(QStringLiteral("Tab_G"));
        TabK2 = build<TTabFile>(QStringLiteral("Tab_K2"));
        TabEPS4 = build<TTabFile>(QStringLiteral("Tab_EPS4"));
        TabSU = build<TTabFile>(QStringLiteral("Skupiny_uzivani"));
        TabSR = build<TTabFile>(QStringLiteral("Skupiny_rizika"));
        // Built from the requirement table compiled into the program, which
        // holds the whole of it; a text of the user's own still replaces it.
        Tab12 = UserTableText(QStringLiteral("Tab_12.txt"));
        if (Tab12.isEmpty())
            Tab12 = T_TabulkyOdolnosti::TiskovaTabulka(2);
    } catch (...) {
        clearGlobals();
        throw;
    }
    gTabulky02 = this;
}

T_Tabulky02::~T_Tabulky02()
{
    clearGlobals();
}

void T_Tabulky02::clearGlobals()
{
    // The other holder only refers to table F; it must not outlive it.
    if (gTabulkaF04 && gTabulkaF04 == m_f.get())
        gTabulkaF04 = nullptr;
    auto clear = [](auto *&global, const auto &own) {
        if (global == own.get())
            global = nullptr;
    };
    clear(gTabulkaVody, m_vody);
    clear(gTabulkaDPlus, m_dplus);
    clear(gTabulkaE, m_e);
    clear(gTabulkaF, m_f);
    clear(gTabulka15, m_15);
    clear(gTabulkaK, m_k);
    clear(gTabulkaMaxRozm, m_maxRozm);
    clear(gTabulkaMezCesta, m_mezCesta);
    clear(gTabulkaC, m_c);
    clear(gTabulkaSPB, m_spb);
    clear(gTabAlfa1, m_alfa1);
    clear(gTabAlfa2, m_alfa2);
    clear(gTabAlfaDin, m_alfaDin);
    if (gTabulky02 == this)
        gTabulky02 = nullptr;
}
