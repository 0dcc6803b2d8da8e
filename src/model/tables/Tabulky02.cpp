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

template<typename Table>
std::unique_ptr<Table> build(const QString &name, QStringList &notices)
{
    const QString fileName = name + QStringLiteral(".txt");
    auto table = BuildTable({fileName}, notices, [](const QList<QStringList> &texts) {
        return std::make_unique<Table>(texts.first());
    });
    if constexpr (std::is_base_of_v<TTabFile, Table>)
        table->Soubor = fileName;
    return table;
}

} // namespace

T_Tabulky02::T_Tabulky02()
{
    try {
        m_vody = build<tTabulkaVody>(QStringLiteral("Tab_vody"), Upozorneni);
        gTabulkaVody = m_vody.get();
        m_dplus = build<tTabulkaDPlus>(QStringLiteral("Tab_Dplus"), Upozorneni);
        gTabulkaDPlus = m_dplus.get();
        m_e = BuildTable({QStringLiteral("Tab_E1.txt"), QStringLiteral("Tab_E2.txt")}, Upozorneni,
                         [](const QList<QStringList> &texts) { return std::make_unique<tTabulkaE>(texts[0], texts[1]); });
        gTabulkaE = m_e.get();
        m_f = build<tTabulkaF>(QStringLiteral("Tab_F"), Upozorneni);
        gTabulkaF = m_f.get();
        m_15 = build<tTabulka15>(QStringLiteral("tab_15"), Upozorneni);
        gTabulka15 = m_15.get();
        m_k = build<tTabulkaK>(QStringLiteral("Tab_K"), Upozorneni);
        gTabulkaK = m_k.get();
        m_maxRozm = build<tTabulkaMaxRozm>(QStringLiteral("tab_MaxRozm"), Upozorneni);
        gTabulkaMaxRozm = m_maxRozm.get();
        m_mezCesta = build<tTabulkaMezCesta>(QStringLiteral("tab_MaxCesta"), Upozorneni);
        gTabulkaMezCesta = m_mezCesta.get();
        m_c = build<tTabulkaC>(QStringLiteral("Tab_C"), Upozorneni);
        gTabulkaC = m_c.get();
        m_spb = build<tTabulkaSPB>(QStringLiteral("Tab_SPB"), Upozorneni);
        gTabulkaSPB = m_spb.get();
        m_alfa1 = build<tTabAlfa1>(QStringLiteral("Alfa_I"), Upozorneni);
        m_alfa1->Nazev = QStringLiteral("Alfa_I");
        gTabAlfa1 = m_alfa1.get();
        m_alfa2 = build<tTabAlfa2>(QStringLiteral("Alfa_II"), Upozorneni);
        m_alfa2->Nazev = QStringLiteral("Alfa_II");
        gTabAlfa2 = m_alfa2.get();
        m_alfaDin = build<tTabAlfaDin>(QStringLiteral("Alfa_DIN"), Upozorneni);
        m_alfaDin->Nazev = QStringLiteral("Alfa_DIN");
        gTabAlfaDin = m_alfaDin.get();

        Tab1 = build<TTabFile>(QStringLiteral("Tab_1"), Upozorneni);
        TabPnAn = build<TTabFile>(QStringLiteral("Tab_PnAn"), Upozorneni);
        TabPv = build<TTabFile>(QStringLiteral("Tab_Pv"), Upozorneni);
        TabAm = build<TTabFile>(QStringLiteral("Tab_Am"), Upozorneni);
        TabG = build<TTabFile>(QStringLiteral("Tab_G"), Upozorneni);
        TabK2 = build<TTabFile>(QStringLiteral("Tab_K2"), Upozorneni);
        TabEPS4 = build<TTabFile>(QStringLiteral("Tab_EPS4"), Upozorneni);
        TabSU = build<TTabFile>(QStringLiteral("Skupiny_uzivani"), Upozorneni);
        TabSR = build<TTabFile>(QStringLiteral("Skupiny_rizika"), Upozorneni);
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
