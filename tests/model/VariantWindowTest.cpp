/*
 * Checks how variants of routes, distances and venting, and their members, work with the
 * calculation window: its list boxes, panels and print descriptors. A fake window hands out its
 * own boxes, panels and descriptors, so a test can see what Read, Show, DeletePol or CreatePol did
 * to them. Members are put straight into a variant's list, and Read then brings them to the box.
 * The variants are created from the compartment, which is built on the window, so they are
 * destroyed in the reverse order.
 */
#include "VariantFixture.h"

#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Vetrani.h"

#include <functional>
#include <vector>

namespace {

// A calculation window with every part the variants' members use.
class FakeOkno : public FakeProject
{
public:
    using FakeProject::FakeProject;

    // This override and those below return the address of a member, so the pointers last only as
    // long as the window.
    IListBox *lbCesty() override { return &boxCesty; }
    IListBox *lbUsekyCesty() override { return &boxUsekyCesty; }
    IListBox *lbOdstupy() override { return &boxOdstupy; }
    IListBox *lbVetrani() override { return &boxVetrani; }
    IListBox *lbPlochyKU() override { return &boxPlochyKU; }
    QObject *pnCesta() override { return &panelCesta; }
    QObject *pnUnikCesta() override { return &panelUnikCesta; }
    QObject *pcCestyExt() override { return &pageCestyExt; }
    QObject *pcOdstupy() override { return &pageOdstupy; }
    QObject *pnVetrani() override { return &panelVetrani; }
    QObject *pnDataCelehoKU() override { return &panelCelehoKU; }
    QObject *pnDataPlochyKU() override { return &panelPlochyKU; }
    QObject *pcVetrani() override { return &pageVetrani; }
    const tPrintObjects *PrintCesta() override { return &printCesta; }
    const tPrintObjects *PrintUsekCesty() override { return &printUsekCesty; }
    const tPrintObjects *PrintOdstup() override { return &printOdstup; }
    const tPrintObjects *PrintVetrani() override { return &printVetrani; }
    const tPrintObjects *PrintPlochaKu() override { return &printPlochaKu; }

    FakeListBox boxCesty{31, QStringLiteral("Cesta %d")};
    FakeListBox boxUsekyCesty{32, QStringLiteral("Úsek %d")};
    FakeListBox boxOdstupy{33, QStringLiteral("Odstup %d")};
    FakeListBox boxVetrani{34, QStringLiteral("Kouřová sekce %d")};
    FakeListBox boxPlochyKU{35, QStringLiteral("Plocha %d")};
    FakeContainer panelCesta, panelUnikCesta, pageCestyExt, pageOdstupy, panelVetrani, panelCelehoKU,
        panelPlochyKU, pageVetrani;
    // Left empty, since the tests compare the addresses of these descriptors and not their
    // contents.
    tPrintObjects printCesta, printUsekCesty, printOdstup, printVetrani, printPlochaKu;
};

// Replaces the plain fake project with the window above and keeps the variants a test creates
// until TearDown.
struct VariantWindow : VariantFixture
{
    // Does not call the base SetUp, which would build a plain FakeProject; the version entry is
    // therefore written here again. The raw pointer is taken before the window moves into project.
    void SetUp() override
    {
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        auto w = std::make_unique<FakeOkno>(&f);
        okno = w.get();
        project = std::move(w);
        usek.reset(NewPol<tUsek>(QStringLiteral("Úsek"), project.get()));
    }
    // The variants go before the compartment and the window, which the base TearDown destroys.
    void TearDown() override
    {
        variants.clear();
        VariantFixture::TearDown();
    }

    // Takes ownership of p. The cast is unchecked, so T must be the type the create function
    // really made.
    template <class T>
    T *variant(tPol *p)
    {
        variants.emplace_back(p);
        return static_cast<T *>(p);
    }
    tVarCesty *cesty() { return variant<tVarCesty>(usek->CreateVarCesty(QStringLiteral("V1"))); }
    tVarOdstupu *odstupy() { return variant<tVarOdstupu>(usek->CreateVarOdstupu(QStringLiteral("V1"))); }
    tVarVetrani *vetrani() { return variant<tVarVetrani>(usek->CreateVarVetrani(QStringLiteral("V1"))); }

    // A panel that was never touched also counts as hidden. Tests clear the map first so that an
    // earlier call cannot satisfy the check.
    bool shown(QObject *panel) const { return project->shown.value(panel, false); }

    // Not an owner: project holds the window, and this pointer gives access to the parts of the
    // derived type.
    FakeOkno *okno = nullptr;
    std::vector<std::unique_ptr<tPol>> variants;
};

} // namespace

// --- the members on the window's list boxes ------------------------------------------------

TEST_F(VariantWindow, ReadShowsTheMembersOnTheWindowsListBox)
{
    const struct
    {
        const char *kind;
        std::function<tVarianta *()> make;
        FakeListBox *box;
    } cases[] = {
        {"routes", [&] { return cesty(); }, &okno->boxCesty},
        {"distances", [&] { return odstupy(); }, &okno->boxOdstupy},
        {"venting", [&] { return vetrani(); }, &okno->boxVetrani},
    };
    // The three kinds must behave alike. Besides the names, the box has to hold the same member
    // objects, be tied to the variant's own list and select the first item.
    for (const auto &k : cases) {
        tVarianta *v = k.make();
        tPol *a = add(v, QStringLiteral("A"));
        tPol *b = add(v, QStringLiteral("B"));
        v->Read();
        EXPECT_EQ(k.box->texts(), (QStringList{QStringLiteral("A"), QStringLiteral("B")})) << k.kind;
        ASSERT_EQ(k.box->Count(), 2) << k.kind;
        EXPECT_EQ(k.box->Object(0), a) << k.kind;
        EXPECT_EQ(k.box->Object(1), b) << k.kind;
        EXPECT_EQ(k.box->MySeznam(), v->Polozky.get()) << k.kind;
        EXPECT_EQ(k.box->ItemIndex(), 0) << k.kind;
    }
}

TEST_F(VariantWindow, MembersOfMembersUseTheirOwnListBoxes)
{
    tVarCesty *v = cesty();
    auto *c = add<tCesta>(v, QStringLiteral("C1"));
    tPol *u = add(c, QStringLiteral("U1"));
    // Only the route is read, not its variant: the route itself fills the box of its sections.
    c->Read();
    EXPECT_EQ(okno->boxUsekyCesty.texts(), QStringList{QStringLiteral("U1")});
    EXPECT_EQ(okno->boxUsekyCesty.Object(0), u);

    tVarVetrani *vv = vetrani();
    auto *ku = add<tVetrani>(vv, QStringLiteral("K1"));
    tPol *p = add(ku, QStringLiteral("P1"));
    ku->Read();
    EXPECT_EQ(okno->boxPlochyKU.texts(), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(okno->boxPlochyKU.Object(0), p);
}

TEST_F(VariantWindow, ReadingARouteVariantLetsGoOfTheSectionsShown)
{
    tVarCesty *v = cesty();
    auto *c = add<tCesta>(v, QStringLiteral("C1"));
    add(c, QStringLiteral("U1"));
    c->Read();
    // Makes sure the box is tied to the first route's list, or the null check at the end would
    // prove nothing.
    ASSERT_EQ(okno->boxUsekyCesty.MySeznam(), c->Polozky.get());

    tVarCesty *other = variant<tVarCesty>(usek->CreateVarCesty(QStringLiteral("V2")));
    // The second variant has no routes, so there are no sections to show. The box must drop the
    // list of C1 and not stay tied to a route of another variant.
    other->Read();
    EXPECT_EQ(okno->boxUsekyCesty.MySeznam(), nullptr);
}

// --- deleting a member ----------------------------------------------------------------

TEST_F(VariantWindow, DeletingAMemberLeavesTheOthersInTheVariant)
{
    tVarOdstupu *v = odstupy();
    tPol *a = add(v, QStringLiteral("A"));
    add(v, QStringLiteral("B"));
    tPol *c = add(v, QStringLiteral("C"));
    v->Read();
    // Index 1 is B, the middle one of three, so the test would notice if a neighbour on either
    // side were removed.
    okno->boxOdstupy.SetItemIndex(1);
    v->Polozky->DeletePol();

    EXPECT_EQ(okno->boxOdstupy.texts(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // Obj is checked apart from the box, because the two hold the members separately and both must
    // lose B.
    ASSERT_EQ(v->Polozky->Obj.size(), 2);
    EXPECT_EQ(v->Polozky->Obj[0].obj, a);
    EXPECT_EQ(v->Polozky->Obj[1].obj, c);

    // Once another variant takes the list box, the members come from the mirror.
    tVarOdstupu *other = variant<tVarOdstupu>(usek->CreateVarOdstupu(QStringLiteral("V2")));
    other->Read();
    ASSERT_EQ(v->Polozky->Count(), 2);
    EXPECT_EQ(v->Polozky->rPol(0), a);
    EXPECT_EQ(v->Polozky->rPol(1), c);
}

// --- panels ----------------------------------------------------------------------------

TEST_F(VariantWindow, ReadShowsThePanelOnlyWithMembers)
{
    // None, one and several members: the panel must stay hidden at 0 and show from 1 on.
    for (const int members : {0, 1, 2}) {
        tVarOdstupu *o = odstupy();
        tVarVetrani *v = vetrani();
        tVarCesty *vc = cesty();
        // For routes the count applies to the sections of C, so the route itself is there even
        // when members is 0.
        auto *c = add<tCesta>(vc, QStringLiteral("C"));
        for (int i = 0; i < members; ++i) {
            add(o, QStringLiteral("O%1").arg(i));
            add(v, QStringLiteral("K%1").arg(i));
            add(c, QStringLiteral("U%1").arg(i));
        }
        project->shown.clear();
        o->Read();
        EXPECT_EQ(shown(&okno->pageOdstupy), members > 0) << members;
        v->Read();
        EXPECT_EQ(shown(&okno->panelVetrani), members > 0) << members;
        // Cleared again so that the two reads above cannot account for the route panel.
        project->shown.clear();
        c->Read();
        EXPECT_EQ(shown(&okno->panelCesta), members > 0) << members;
        // Frees this round's variants before the next round creates others under the same names.
        variants.clear();
    }
}

TEST_F(VariantWindow, ShowingAMemberShowsItsPanel)
{
    tVarOdstupu *o = odstupy();
    tVarCesty *vc = cesty();
    tVarVetrani *vv = vetrani();
    auto *c = add<tCesta>(vc, QStringLiteral("C"));
    auto *ku = add<tVetrani>(vv, QStringLiteral("K"));
    // A smoke section shows the page and its part the panel, so the last two rows must not be
    // swapped.
    const struct
    {
        const char *member;
        tPol *pol;
        QObject *panel;
    } cases[] = {
        {"distance", add(o, QStringLiteral("O")), &okno->pageOdstupy},
        {"route section", add(c, QStringLiteral("U")), &okno->panelCesta},
        {"smoke section", ku, &okno->pageVetrani},
        {"smoke section part", add(ku, QStringLiteral("P")), &okno->panelVetrani},
    };
    for (const auto &k : cases) {
        project->shown.clear();
        k.pol->Show();
        EXPECT_TRUE(shown(k.panel)) << k.member;
    }
}

// --- a new route of a variant "1--2,3..." ----------------------------------------------

TEST_F(VariantWindow, NewRouteDefaultsToAnUndividedSectionOnlyAsTheFirst)
{
    // The routes are those already listed when the new one is created. With TypCesty 1, one listed
    // route gives ProvedeniUseku=1, while none or two give 0; the other types set no default.
    const struct
    {
        int typCesty, routes;
        QString implic; // empty: no default set
    } cases[] = {
        {1, 1, QStringLiteral("ProvedeniUseku=1")},
        {1, 0, QStringLiteral("ProvedeniUseku=0")},
        {1, 2, QStringLiteral("ProvedeniUseku=0")},
        {0, 1, QString()},
        {2, 1, QString()},
    };
    for (const auto &k : cases) {
        // The data file serves all cases, so a default left by the previous one would be found
        // again.
        f.Implic.clear();
        tVarCesty *v = cesty();
        v->WriteInteger(QStringLiteral("TypCesty"), k.typCesty);
        for (int i = 0; i < k.routes; ++i)
            add(v, QStringLiteral("C%1").arg(i));
        // Brings the listed routes to the window's box before the new route is created.
        v->Read();
        // The route is wanted only for the default it sets. It is not appended to the list, so the
        // temporary owner frees it at once.
        std::unique_ptr<tPol>(v->CreatePol(QStringLiteral("Nová")));
        const QStringList set = f.Implic.filter(QStringLiteral("ProvedeniUseku="));
        EXPECT_EQ(set, k.implic.isEmpty() ? QStringList() : QStringList{k.implic})
            << k.typCesty << ' ' << k.routes;
        variants.clear();
    }
}

// --- print descriptors -----------------------------------------------------------------

TEST_F(VariantWindow, RouteColumnsComeFromTheWindowOrItsNeighbour)
{
    tDataFile g;
    FakeOkno soused(&g);
    okno->soused = &soused;
    // Both conditions are needed: Norma 342 with TypCesty 2 takes the neighbour's descriptors,
    // while 342 with type 1, or type 2 under another Norma, stays with the own window.
    const struct
    {
        int norma, typCesty;
        bool fromSoused;
    } cases[] = {{342, 2, true}, {342, 1, false}, {2, 2, false}, {344, 2, false}};
    for (const auto &k : cases) {
        usek->Norma = k.norma;
        tVarCesty *v = cesty();
        v->WriteInteger(QStringLiteral("TypCesty"), k.typCesty);
        // The cast gives both branches a common type, since FakeOkno * and IVypocet * are chosen
        // by one expression.
        IVypocet *w = k.fromSoused ? static_cast<IVypocet *>(&soused) : okno;
        EXPECT_EQ(v->PrintVar(), k.fromSoused ? soused.PrintVarCesty() : v->PrintObjects) << k.norma;
        EXPECT_EQ(v->PrintCest(), w->PrintCesta()) << k.norma;
        EXPECT_EQ(v->PrintUseku(), w->PrintUsekCesty()) << k.norma;
        variants.clear();
    }
}

// The descriptors must be in place as soon as CreatePol returns: no Read or Show comes between.
TEST_F(VariantWindow, ANewMemberTakesTheWindowsDescriptors)
{
    tVarCesty *vc = cesty();
    auto *c = add<tCesta>(vc, QStringLiteral("C"));
    tVarVetrani *vv = vetrani();
    auto *ku = add<tVetrani>(vv, QStringLiteral("K"));
    const struct
    {
        const char *member;
        tPol *pol;
        const tPrintObjects *print;
    } cases[] = {
        {"route", c, &okno->printCesta},
        {"route section", add(c, QStringLiteral("U")), &okno->printUsekCesty},
        {"distance", add(odstupy(), QStringLiteral("O")), &okno->printOdstup},
        {"smoke section", ku, &okno->printVetrani},
        {"smoke section part", add(ku, QStringLiteral("P")), &okno->printPlochaKu},
    };
    for (const auto &k : cases)
        EXPECT_EQ(k.pol->PrintObjects, k.print) << k.member;
}
