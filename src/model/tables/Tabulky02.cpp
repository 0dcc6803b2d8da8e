/*
 * Builds one set of tables and publishes most of them through global pointers. The T_Tabulky02
 * object holds the tables and the globals only refer to them, so they are usable only while that
 * object lives. Its constructor builds the tables one by one, and both a failed build and the
 * destructor withdraw the pointers through clearGlobals.
 */
#include "tables/Tabulky02.h"

#include "Errors.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky04.h"

// Set as the constructor's last step, so it never refers to a half-built set.
T_Tabulky02 *gTabulky02 = nullptr;

// None of these pointers owns its table; deleting through one would free it a second time when the
// holding object goes.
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

T_Tabulky02::T_Tabulky02()
{
    try {
        m_vody = BuildTableOf<tTabulkaVody>(QStringLiteral("Tab_vody"), Upozorneni);
        gTabulkaVody = m_vody.get();
        m_dplus = BuildTableOf<tTabulkaDPlus>(QStringLiteral("Tab_Dplus"), Upozorneni);
        gTabulkaDPlus = m_dplus.get();
        // This table needs two texts, handed over in the order of the names: texts[0] comes from
        // Tab_E1.txt and texts[1] from Tab_E2.txt.
        m_e = BuildTable({QStringLiteral("Tab_E1.txt"), QStringLiteral("Tab_E2.txt")}, Upozorneni,
                         [](const QList<QStringList> &texts) { return std::make_unique<tTabulkaE>(texts[0], texts[1]); });
        gTabulkaE = m_e.get();
        m_f = BuildTableOf<tTabulkaF>(QStringLiteral("Tab_F"), Upozorneni);
        gTabulkaF = m_f.get();
        m_15 = BuildTableOf<tTabulka15>(QStringLiteral("tab_15"), Upozorneni);
        gTabulka15 = m_15.get();
        m_k = BuildTableOf<tTabulkaK>(QStringLiteral("Tab_K"), Upozorneni);
        gTabulkaK = m_k.get();
        m_maxRozm = BuildTableOf<tTabulkaMaxRozm>(QStringLiteral("tab_MaxRozm"), Upozorneni);
        gTabulkaMaxRozm = m_maxRozm.get();
        m_mezCesta = BuildTableOf<tTabulkaMezCesta>(QStringLiteral("tab_MaxCesta"), Upozorneni);
        gTabulkaMezCesta = m_mezCesta.get();
        m_c = BuildTableOf<tTabulkaC>(QStringLiteral("Tab_C"), Upozorneni);
        gTabulkaC = m_c.get();
        m_spb = BuildTableOf<tTabulkaSPB>(QStringLiteral("Tab_SPB"), Upozorneni);
        gTabulkaSPB = m_spb.get();
        m_alfa1 = BuildTableOf<tTabAlfa1>(QStringLiteral("Alfa_I"), Upozorneni);
        m_alfa1->Nazev = QStringLiteral("Alfa_I");
        gTabAlfa1 = m_alfa1.get();
        m_alfa2 = BuildTableOf<tTabAlfa2>(QStringLiteral("Alfa_II"), Upozorneni);
        m_alfa2->Nazev = QStringLiteral("Alfa_II");
        gTabAlfa2 = m_alfa2.get();
        m_alfaDin = BuildTableOf<tTabAlfaDin>(QStringLiteral("Alfa_DIN"), Upozorneni);
        m_alfaDin->Nazev = QStringLiteral("Alfa_DIN");
        gTabAlfaDin = m_alfaDin.get();

        // The tables from here on get no global of their own in this constructor; they are members
        // of the object that gTabulky02 points to.
        Tab1 = BuildTableOf<TTabFile>(QStringLiteral("Tab_1"), Upozorneni);
        TabPnAn = BuildTableOf<TTabFile>(QStringLiteral("Tab_PnAn"), Upozorneni);
        TabPv = BuildTableOf<TTabFile>(QStringLiteral("Tab_Pv"), Upozorneni);
        TabAm = BuildTableOf<TTabFile>(QStringLiteral("Tab_Am"), Upozorneni);
        TabG = BuildTableOf<TTabFile>(QStringLiteral("Tab_G"), Upozorneni);
        TabK2 = BuildTableOf<TTabFile>(QStringLiteral("Tab_K2"), Upozorneni);
        TabEPS4 = BuildTableOf<TTabFile>(QStringLiteral("Tab_EPS4"), Upozorneni);
        TabSU = BuildTableOf<TTabFile>(QStringLiteral("Skupiny_uzivani"), Upozorneni);
        TabSR = BuildTableOf<TTabFile>(QStringLiteral("Skupiny_rizika"), Upozorneni);
        // Built from the requirement table compiled into the program, which
        // holds the whole of it; a text of the user's own still replaces it.
        Tab12 = UserTableText(QStringLiteral("Tab_12.txt"));
        if (Tab12.isEmpty())
            Tab12 = T_TabulkyOdolnosti::TiskovaTabulka(2);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, yet the members
        // already built are destroyed. Without this call the globals set so far would be left
        // dangling.
        clearGlobals();
        throw;
    }
    gTabulky02 = this;
}

T_Tabulky02::~T_Tabulky02()
{
    // The members are destroyed only after this body, so their addresses can still be compared
    // with the globals.
    clearGlobals();
}

void T_Tabulky02::clearGlobals()
{
    // The other holder only refers to table F; it must not outlive it.
    if (gTabulkaF04 && gTabulkaF04 == m_f.get())
        gTabulkaF04 = nullptr;
    // Takes the global by reference so that the null reaches the pointer itself. A global is reset
    // only while it refers to this object's own table: if a second object has meanwhile published
    // its tables, destroying the first leaves those pointers alone. For a table not built yet the
    // member is null and a global in use stays as it is.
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
    // After a failed build this object was never published, so the pointer to another, complete
    // set survives.
    if (gTabulky02 == this)
        gTabulky02 = nullptr;
}
