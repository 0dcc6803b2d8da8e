/*
 * Drives the compartment pages of a project window through their controls and checks which inputs
 * are shown, what is computed and what reaches the project data. A test opens a fixture, in some
 * cases through a callback that alters its data first, picks lines with klik(), a variant before
 * its members, then changes inputs or calls the page object's commands. Lists go by number: 3 to 5
 * are route variants, routes and route sections, 6 and 7 distance variants and distances, 8 to 10
 * venting variants, smoke compartments and their sections. Answers to dialogs are installed before
 * the command that opens them. The last large test types complete worked projects into the pages
 * and compares the results with stored ones.
 */
#include "ProjektOknoTest.h"
#include "CommaText.h"
#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "JustListBox.h"
#include "MaleOvladace.h"
#include "Osoba.h"
#include "PanelHost.h"
#include "ShowDialog.h"
#include "ProjectPages.h"
#include "RadioGroup.h"
#include "Varianta.h"
#include "StrankyVypoctu.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "items/Osoby.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "tables/TabulkaPHP.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Cesta.h"
#include "usek/Usek.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Section paths of the fixture: a kind of item, then GUIDs, each part closed by a backslash. Tests
// write to and read from these sections directly, so the GUIDs have to match those in the fixture
// files.
const QString kRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
// A distance's path begins with the GUID of its compartment, the same one as in kUsek, followed by
// two more. This is the section that the distance picked by klik(6, 0) and klik(7, 0) writes to.
const QString kOdstup1 =
    QStringLiteral("\\Odstup\\{B0000000-0000-4000-8000-000000000001}\\{D0000000-0000-4000-8000-000000000001}\\"
                   "{D0000000-0000-4000-8000-000000000002}\\");

// The compartment pages of a project window over a fixture.
class Stranky : public ProjektOknoTest
{
protected:
    // Asks the window again on every call, so after a second open() in the same test it refers to
    // the pages of the window now open. Do not keep the reference across an open().
    TStrankyVypoctu &s() { return *v()->Stranky(); }
    // Hidden by the pages' rules (not merely on a page not shown).
    bool skryto(const char *name) { return ctl(name)->isHidden(); }
    // The label the builder made for an input.
    QLabel *popisek(const QString &name)
    {
        // Labels are found by object name, "lb" plus the input's name. The result is null when
        // there is no such label, so callers check it before they use it.
        return static_cast<QWidget *>(v()->pnZadani())->findChild<QLabel *>(QStringLiteral("lb") + name);
    }

    // Selects line I of list ID as a click does.
    void klik(int id, int i)
    {
        // The index has to be set before Vyber() runs, because Vyber() is told the list but not
        // the line.
        s().lb(id)->SetItemIndex(i);
        s().Vyber(id);
    }
};

// --- escape routes -------------------------------------------------------------------------

struct CaseTypu
{
    // typ is the route type's number, passed to SetVariantaC(); norma is the code put on the
    // compartment. The two together decide which inputs appear.
    int typ, norma;
    // Input names, looked up both as controls and, with the "lb" prefix, as labels. An input in
    // neither list is simply not checked for that case.
    QStringList shown, hidden;
    QStringList pages; // the extension pages shown, in order
};

// One test run per CaseTypu; the fixture's helpers come from Stranky and the case from GetParam().
class TypCesty : public Stranky, public ::testing::WithParamInterface<CaseTypu>
{
};

// The code is set before the type, because SetVariantaC() is the last call before the checks and
// so has to see the new code. For example type 4 shows "SPB" under code 2 and hides it under code
// 4.
TEST_P(TypCesty, InputsAndExtensionPagesFollowTheTypeAndTheCode)
{
    const CaseTypu c = GetParam();
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    v()->Usek()->Norma = c.norma;
    v()->SetVariantaC(c.typ);
    for (const QString &n : c.shown) {
        EXPECT_FALSE(v()->Ctl(n)->isHidden()) << qPrintable(n);
        // The label goes with its input.
        ASSERT_NE(popisek(n), nullptr) << qPrintable(n);
        EXPECT_FALSE(popisek(n)->isHidden()) << qPrintable(n);
    }
    for (const QString &n : c.hidden) {
        EXPECT_TRUE(v()->Ctl(n)->isHidden()) << qPrintable(n);
        ASSERT_NE(popisek(n), nullptr) << qPrintable(n);
        EXPECT_TRUE(popisek(n)->isHidden()) << qPrintable(n);
    }
    // The visible tabs are gathered by object name in tab order, so the comparison checks both
    // which pages are shown and their sequence.
    auto *pc = ctl<QTabWidget>("pcCestyExt");
    QStringList pages;
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i))
            pages << pc->widget(i)->objectName();
    EXPECT_EQ(pages, c.pages);
    // Hiding tabs must not leave a hidden one current, otherwise the user would look at a page
    // that does not belong to the type.
    EXPECT_TRUE(pc->isTabVisible(pc->currentIndex()));
}

// Type 2 appears with four codes, which is where the rules differ most: code 4 shows
// "TypCastecne", codes 342 and 344 show "Typ34" instead, and code 2 shows neither.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, TypCesty,
    ::testing::Values(
        // "nechráněná 1--2,3...": execution, the second picture, extensions (no gallery chosen)
        CaseTypu{1, 2, {"ProvedeniUseku", "TypPavlace"}, {"ZpusobUniku", "TypCastecne", "Typ34", "SPB"},
                 {"tsObrazek2", "tsProdlouzeni"}},
        // "chráněna typ B" in a 0802 compartment: escape mode and SPB, no gallery
        CaseTypu{4, 2, {"ZpusobUniku", "SPB"}, {"ProvedeniUseku", "TypPavlace", "TypCastecne", "Typ34"}, {"tsObrazek1"}},
        CaseTypu{4, 4, {"ZpusobUniku"}, {"SPB", "TypPavlace"}, {"tsObrazek1"}},
        // "částečně chráněna": 9.3 only for code 4, the limit time for 342 and 344
        CaseTypu{2, 4, {"TypCastecne"}, {"Typ34", "SPB"}, {"tsObrazek1"}},
        CaseTypu{2, 342, {"Typ34"}, {"TypCastecne"}, {"tsObrazek1"}},
        CaseTypu{2, 344, {"Typ34"}, {"TypCastecne"}, {"tsObrazek1"}},
        CaseTypu{2, 2, {"ZpusobUniku"}, {"TypCastecne", "Typ34"}, {"tsObrazek1"}},
        CaseTypu{0, 2, {"TypPavlace"}, {"ZpusobUniku", "ProvedeniUseku"}, {"tsObrazek1", "tsProdlouzeni"}}));

// Goes through the gallery choices 2, 1 and 0 in one window, so it checks the changes from one
// state to the next and not just each state on its own.
TEST_F(Stranky, GalleryPageShowsTheDirectionsOnlyForGalleryA)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    v()->SetVariantaC(1);
    auto *pc = ctl<QTabWidget>("pcCestyExt");
    auto *typ = ctl<QComboBox>("TypPavlace");
    typ->setCurrentIndex(2);
    // Tab 3 is the gallery page, "tsPavlace"; the check of the current page's object name below
    // confirms it.
    EXPECT_TRUE(pc->isTabVisible(3));
    // In edit mode the gallery page comes forward.
    EXPECT_EQ(pc->currentWidget()->objectName(), QStringLiteral("tsPavlace"));
    EXPECT_TRUE(skryto("Unik1"));
    EXPECT_TRUE(skryto("VsechnySHZ"));
    EXPECT_EQ(typ->toolTip(), QStringLiteral("Pavlač tvoží druhou či další UC z kteréhokoliv přilehlého PU"));
    // Choice 1 brings back the very inputs that choice 2 has just hidden, while the page itself
    // stays.
    typ->setCurrentIndex(1);
    EXPECT_FALSE(skryto("Unik1"));
    EXPECT_FALSE(skryto("Unik2"));
    EXPECT_FALSE(skryto("VsechnySHZ"));
    // No gallery: the page goes and the picture comes back.
    typ->setCurrentIndex(0);
    // The page being hidden is the current one here, so the pages must also move to another; for
    // route type 1 that is "tsObrazek2".
    EXPECT_FALSE(pc->isTabVisible(3));
    EXPECT_EQ(pc->currentWidget()->objectName(), QStringLiteral("tsObrazek2"));
}

// Two independent rules: the slope input depends on the choice in "UnikPo" (hidden for 0, shown
// for 2), and "A" is locked exactly while "AzVypoctu" is checked.
TEST_F(Stranky, StairsShowTheirSlopeAndCoefficientAIsComputedWhileChecked)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    ctl<QComboBox>("UnikPo")->setCurrentIndex(0);
    EXPECT_TRUE(skryto("SklonSchodu"));
    ctl<QComboBox>("UnikPo")->setCurrentIndex(2);
    EXPECT_FALSE(skryto("SklonSchodu"));
    auto *a = ctl<TEditN>("A");
    // Unchecked first so that checking it below is a real change whatever the fixture holds; Qt
    // sends no toggled signal when the state stays the same.
    ctl<QCheckBox>("AzVypoctu")->setChecked(false);
    EXPECT_FALSE(a->isReadOnly());
    ctl<QCheckBox>("AzVypoctu")->setChecked(true);
    EXPECT_TRUE(a->isReadOnly());
}

// "PocetOsob" is the total of a room, with the "O" and "N" persons contained in it. The rooms hold
// 20 and 10, together 30; of these 3 are "O" and 1 + 2 = 3 are "N", which leaves 30 - 3 - 3 = 24
// for the first input.
TEST_F(Stranky, PersonsOfTheChosenRoomsAreSplitByMobility)
{
    const QString druha = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000002}\\");
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"), [&](tDataFile &d) {
        // A room needs two things in the data: its GUID in the object's list and a section of its
        // own. The list is rewritten with both GUIDs so that the fixture's first room stays in it.
        d.WriteString(kObjekt, QStringLiteral("Místnosti"),
                      QStringLiteral("{A0000000-0000-4000-8000-000000000001},{A0000000-0000-4000-8000-000000000002}"),
                      wsCommaSep);
        d.WriteString(druha, QStringLiteral("Name"), QStringLiteral("Chodba"));
        d.WriteString(druha, QStringLiteral("GUID"), QStringLiteral("{A0000000-0000-4000-8000-000000000002}"));
        d.WriteInteger(druha, QStringLiteral("Norma"), 2);
        d.WriteInteger(druha, QStringLiteral("PocetOsob"), 10);
        d.WriteInteger(druha, QStringLiteral("PocetOsobN"), 2);
        d.WriteInteger(kRoom, QStringLiteral("PocetOsob"), 20);
        d.WriteInteger(kRoom, QStringLiteral("PocetOsobO"), 3);
        d.WriteInteger(kRoom, QStringLiteral("PocetOsobN"), 1);
    });
    klik(3, 0);
    klik(4, 0);
    // Declared outside the callback because it is filled during OsobyZMistnosti() and compared
    // afterwards with what the route stored.
    QStringList nabidnuto;
    // Takes the place of the selection dialog. all is the offer, sel carries the selection in and
    // out, and the result says whether the user confirmed.
    s().Vyber_ = [&](const QString &, int, bool one, QStringList &sel, const QStringList &all) {
        EXPECT_FALSE(one);
        nabidnuto = all;
        sel = all;
        return true;
    };
    s().OsobyZMistnosti();
    EXPECT_EQ(nabidnuto.size(), 2);
    EXPECT_EQ(ctl<TEditN>("PocOsobSamPoh")->GetInteger(), 24);
    EXPECT_EQ(ctl<TEditN>("PocOsobOmPoh")->GetInteger(), 3);
    EXPECT_EQ(ctl<TEditN>("PocOsobNepoh")->GetInteger(), 3);
    // The choice is kept in the selected route's own section, in the form and order in which the
    // rooms were offered.
    EXPECT_EQ(data.ReadCommaString(s().Akt(4)->Section(), QStringLiteral("Místnosti")), CommaTextOf(nabidnuto));
    // Cancelled: nothing changes.
    s().Vyber_ = [](const QString &, int, bool, QStringList &sel, const QStringList &) {
        // Clears the selection as well as returning false, so the test fails if the caller takes
        // sel without looking at the result.
        sel.clear();
        return false;
    };
    s().OsobyZMistnosti();
    EXPECT_EQ(ctl<TEditN>("PocOsobSamPoh")->GetInteger(), 24);
}

// Follows one variant from creation to the loss of its only route, checking that lists 3, 4 and 5
// and the editor panel stay in step.
TEST_F(Stranky, NewRouteVariantCreatesItsFirstRouteAndSection)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    const int pred = s().lb(3)->Count();
    // Installed before NovaVarianta(), which opens a modal dialog and does not return until
    // something closes it.
    clickInModals({QStringLiteral("btOK")});
    s().NovaVarianta(3);
    ASSERT_EQ(s().lb(3)->Count(), pred + 1);
    // With pred lines before the call, the appended line has the index pred, so this says that the
    // new variant is both last and selected.
    EXPECT_EQ(s().lb(3)->ItemIndex(), pred);
    EXPECT_EQ(s().lb(4)->Count(), 1);
    EXPECT_EQ(s().lb(5)->Count(), 1);
    EXPECT_FALSE(skryto("pnCesta"));
    // The type chosen is the variant's and the next default.
    EXPECT_EQ(v()->VariantaC(), data.ReadInteger(kObjekt, QStringLiteral("TypCesty"), -1));
    // zmeny counts the changes reported to the project; creating a variant has to count as one, or
    // the project would not know it was altered.
    EXPECT_GT(zmeny, 0);
    // The section list takes no second section before a route is chosen
    // in an empty variant: deleting the route empties and hides the editor.
    s().Smaz(4);
    // The route takes its sections with it, so list 5 empties without a separate deletion.
    EXPECT_EQ(s().lb(4)->Count(), 0);
    EXPECT_EQ(s().lb(5)->Count(), 0);
    EXPECT_TRUE(skryto("pnCesta"));
    // With no route selected there is nothing a section could belong to, so the command returns
    // without adding one.
    s().NovyUsekCesty();
    EXPECT_EQ(s().lb(5)->Count(), 0);
}

// A compartment after ČSN 73 0802 offers every route type but "částečně
// chráněna" for a new variant (a change of a building after ČSN 73 0834
// offers it too). Types are stored by their number in the full list, so a
// variant stored earlier with the partly protected type, and a new one, read
// back as the types they were given.
TEST_F(Stranky, RouteTypesOfTheStandardAndTheStoredTypesReadBack)
{
    // The position in this list is the number that gets stored: 2 is the partly protected type and
    // 4 is "chráněna typ B". Changing the order would change the meaning of stored projects.
    const QStringList vsechny{QStringLiteral("nechráněná"),     QStringLiteral("nechráněná 1--2,3..."),
                              QStringLiteral("částečně chráněna"), QStringLiteral("chráněna typ A"),
                              QStringLiteral("chráněna typ B"), QStringLiteral("chráněna typ C")};
    for (const int norma : {2, 342}) {
        SCOPED_TRACE(norma);
        // The code is written to the data before the window is built from it, so the pages load
        // the compartment with that code from the start.
        open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"),
             [norma](tDataFile &d) { d.WriteInteger(kUsek, QStringLiteral("Norma"), norma); });
        ASSERT_EQ(v()->Usek()->Norma, norma);
        QStringList nabidnuto;
        // The handler runs inside NovaVarianta() while the dialog is open, so it must be
        // registered first, and nabidnuto must outlive that call.
        withModal<T_VariantaCesty>([&nabidnuto](T_VariantaCesty *d) {
            for (int i = 0; i < d->edTyp->count(); ++i)
                nabidnuto << d->edTyp->itemText(i);
            d->edTyp->setCurrentIndex(d->edTyp->findText(QStringLiteral("chráněna typ B")));
            d->btOK->click();
        });
        s().NovaVarianta(3);
        QStringList ocekavano = vsechny;
        // Takes out type 2, the partly protected one, which moves the later types up by one line.
        if (norma == 2)
            ocekavano.removeAt(2);
        EXPECT_EQ(nabidnuto, ocekavano);
        const int nova = s().lb(3)->ItemIndex();
        // The fixture has two route variants, so the new one stands at index 2; the table of cases
        // below relies on that.
        ASSERT_EQ(nova, 2);
        // The variant's type is looked up in the data next, so the window's state has to be
        // written there first.
        p->WriteData();
        EXPECT_EQ(data.ReadInteger(s().Akt(3)->Section(), QStringLiteral("TypCesty"), -1), 4);

        // Read back from the file: each variant shows its own type.
        open(QString());
        // Variant 1 holds the partly protected type even when code 2 does not offer it for new
        // variants, so the combo must still show it. Variant 2 is the one just created.
        const struct
        {
            int varianta;
            const char *typ;
        } cases[] = {{0, "nechráněná"}, {1, "částečně chráněna"}, {2, "chráněna typ B"}};
        for (const auto &c : cases) {
            klik(3, c.varianta);
            EXPECT_EQ(ctl<QComboBox>("TypCesty")->currentText(), QString::fromUtf8(c.typ)) << c.varianta;
        }
    }
}

// --- separation distances ----------------------------------------------------------------

TEST_F(Stranky, OnlyTheChosenPurposesPageIsWritten)
{
    // One input of each purpose's page.
    const QStringList vstupy{"ZcelaOPlocha", "VyskaPrStrechy", "Pad", "VyskaHU", "", "", "_ZcelaOPlocha"};
    // ucel is both the purpose and the index into vstupy. Purposes 4 and 5 have an empty name, so
    // for them the test expects that none of the five named inputs is written.
    for (int ucel = 0; ucel < 7; ++ucel) {
        open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
        klik(6, 0);
        klik(7, 0);
        v()->SetVariantaO(ucel);
        // Every named input gets a value, including those on the pages of other purposes;
        // otherwise an input missing from the data might just have been empty.
        for (const QString &n : vstupy)
            if (!n.isEmpty())
                v()->Ctl<TEditN>(n)->SetFloat(7);
        // Clears what the fixture or the inputs have already stored, so a key found afterwards can
        // come from the Write() below and from nothing earlier.
        data.DeleteSection(kOdstup1);
        s().Akt(7)->Write();
        for (int i = 0; i < vstupy.size(); ++i)
            if (!vstupy[i].isEmpty()) {
                // The default "?" tells a missing key from one stored with an empty value. The key
                // has to be present exactly when the input belongs to the chosen purpose.
                EXPECT_EQ(data.ReadString(kOdstup1, vstupy[i], QStringLiteral("?")) != QStringLiteral("?"), i == ucel) << ucel << " " << qPrintable(vstupy[i]);
            }
        // Gives each purpose a fresh fixture by hand. The SetUp() of the last round is matched by
        // the TearDown() that the test framework calls at the end, so the two calls have to stay a
        // pair in this order.
        TearDown();
        SetUp();
    }
}

// While "zProcentaPo" is checked, the percentage is the input and the three areas are results;
// unchecked, the roles swap. The areas survive the swap.
TEST_F(Stranky, PercentageEntryFillsTheOpenAreaBothWays)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(6, 0);
    klik(7, 0);
    v()->SetVariantaO(0);
    auto *zcela = ctl<TEditN>("ZcelaOPlocha");
    auto *cast = ctl<TEditN>("CastOPlocha");
    auto *strecha = ctl<TEditN>("POPStrPlaste");
    auto *procenta = ctl<TEditN>("ProcentaPo");
    // Unchecked so that the partly open and the roof area can be given values of their own, which
    // the percentage then has to reset.
    ctl<QCheckBox>("zProcentaPo")->setChecked(false);
    cast->SetFloat(4);
    strecha->SetFloat(2);
    ctl<QCheckBox>("zProcentaPo")->setChecked(true);
    EXPECT_TRUE(zcela->isReadOnly());
    EXPECT_TRUE(cast->isReadOnly());
    EXPECT_TRUE(strecha->isReadOnly());
    EXPECT_FALSE(procenta->isReadOnly());
    ctl<TEditN>("DelkaOSteny")->SetFloat(10);
    ctl<TEditN>("VyskaOSteny")->SetFloat(3);
    procenta->SetFloat(20);
    // The wall is 10 × 3 = 30 and 20 % of it is 6. The 4 and 2 entered before go to zero, because
    // the whole open area now comes from the percentage.
    EXPECT_DOUBLE_EQ(zcela->GetFloat(), 6.0);
    EXPECT_DOUBLE_EQ(cast->GetFloat(), 0.0);
    EXPECT_DOUBLE_EQ(strecha->GetFloat(), 0.0);
    // While a distance is read the stored area stays.
    p->EditOff();
    // Recomputed, the area would be 20 × 3 × 20 % = 12. With editing off the input changes without
    // that, and turning editing on again does not catch up either.
    ctl<TEditN>("DelkaOSteny")->SetFloat(20);
    p->EditOn();
    EXPECT_DOUBLE_EQ(zcela->GetFloat(), 6.0);
    ctl<QCheckBox>("zProcentaPo")->setChecked(false);
    EXPECT_FALSE(zcela->isReadOnly());
    EXPECT_FALSE(cast->isReadOnly());
    EXPECT_TRUE(procenta->isReadOnly());
    // Leaving the percentage mode unlocks the area but keeps the last computed value as the
    // starting point for manual entry.
    EXPECT_DOUBLE_EQ(zcela->GetFloat(), 6.0);
}

// The older key "Otvory" names an opening as name, room, count; the newer "Otvoryex" puts the room
// first. The picker has to convert the older entries, and must stop using them once the newer key
// exists.
TEST_F(Stranky, OpeningsPickerTakesTheOlderChoiceOnceAndSumsTheAreas)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"), [](tDataFile &d) {
        // name\area\height\count\width\shape
        d.WriteString(kRoom, QStringLiteral("Otvory"), QStringLiteral("\"Okno\\1,5\\1\\2\\1,5\\0\",\"Dveře\\2\\2\\1\\1\\0\""),
                      wsCommaSep);
        // The first entry matches the window in the room, the second names an opening the room
        // does not have. The quotes keep the commas inside an entry from splitting it.
        d.WriteString(kOdstup1, QStringLiteral("Otvory"), QStringLiteral("\"Okno, Sál, 2ks\",\"Zeď, Sál, 1ks\""),
                      wsCommaSep);
    });
    klik(6, 0);
    klik(7, 0);
    v()->SetVariantaO(0);
    ctl<QCheckBox>("zProcentaPo")->setChecked(false);
    QStringList predvybrano, nabidka;
    // Stands in for the dialog. The incoming sel is copied before it is overwritten, because it
    // shows what the picker wanted preselected.
    s().Vyber_ = [&](const QString &caption, int, bool one, QStringList &sel, const QStringList &all) {
        EXPECT_EQ(caption, QStringLiteral("Otvory v místnostech"));
        EXPECT_FALSE(one);
        predvybrano = sel;
        nabidka = all;
        sel = all;
        return true;
    };
    s().VyberOtvoru(QStringLiteral("Otvory"), ctl<TEditN>("ZcelaOPlocha"));
    // The entry of an opening that no longer exists is dropped.
    EXPECT_EQ(predvybrano, QStringList{QStringLiteral("Sál, Okno, 2ks")});
    // The door comes before the window although the room stores them the other way round, so the
    // offer does not follow the stored order.
    EXPECT_EQ(nabidka, (QStringList{QStringLiteral("Sál, Dveře, 1ks"), QStringLiteral("Sál, Okno, 2ks")}));
    // 2 × 1,5 m² and 1 × 2 m².
    EXPECT_DOUBLE_EQ(ctl<TEditN>("ZcelaOPlocha")->GetFloat(), 5.0);
    // The whole confirmed selection is stored, in the same texts the picker offers.
    EXPECT_EQ(ParseCommaText(data.ReadCommaString(kOdstup1, QStringLiteral("Otvoryex"))), nabidka);
    // The next time the new key holds the choice.
    s().Vyber_ = [&](const QString &, int, bool, QStringList &sel, const QStringList &) {
        predvybrano = sel;
        return false;
    };
    // Both openings now arrive preselected, where the older key could supply just the window. The
    // callback cancels this time, so the area stays at 5.
    s().VyberOtvoru(QStringLiteral("Otvory"), ctl<TEditN>("ZcelaOPlocha"));
    EXPECT_EQ(predvybrano, nabidka);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("ZcelaOPlocha")->GetFloat(), 5.0);
}

// For purpose 6 the picker takes a single opening and copies its height, width and area to the
// inputs that begin with an underscore. After that the area follows the two dimensions whenever
// they are edited.
TEST_F(Stranky, HeatFluxPickerTakesOneOpeningWithItsDimensions)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"), [](tDataFile &d) {
        // The same fields as in the test above: area 6, height 3, count 1, width 2.
        d.WriteString(kRoom, QStringLiteral("Otvory"), QStringLiteral("Vrata\\6\\3\\1\\2\\0"), wsCommaSep);
    });
    klik(6, 0);
    klik(7, 0);
    v()->SetVariantaO(6);
    // one is true here, and as the room has one opening, handing back the whole offer is a valid
    // single choice.
    s().Vyber_ = [&](const QString &caption, int, bool one, QStringList &sel, const QStringList &all) {
        EXPECT_EQ(caption, QStringLiteral("Otvor v místnosti"));
        EXPECT_TRUE(one);
        sel = all;
        return true;
    };
    s().VyberOtvoru(QStringLiteral("_Otvory"), ctl<TEditN>("_ZcelaOPlocha"));
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_VyskaOtvoru")->GetFloat(), 3.0);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_DelkaOtvoru")->GetFloat(), 2.0);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_ZcelaOPlocha")->GetFloat(), 6.0);
    // Entered by hand: the area follows height × length.
    ctl<TEditN>("_VyskaOtvoru")->SetFloat(2.5);
    // 2.5 × 2 = 5, replacing the 6 taken from the opening.
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_ZcelaOPlocha")->GetFloat(), 5.0);
    // An empty length leaves the last area standing and does not turn it into zero.
    ctl<TEditN>("_DelkaOtvoru")->clear();
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_ZcelaOPlocha")->GetFloat(), 5.0);
    // While a distance is read, its stored area stays.
    ctl<TEditN>("_DelkaOtvoru")->SetFloat(2);
    p->EditOff();
    // Recomputed, the area would be 4 × 2 = 8; with editing off it has to remain 5.
    ctl<TEditN>("_VyskaOtvoru")->SetFloat(4);
    p->EditOn();
    EXPECT_DOUBLE_EQ(ctl<TEditN>("_ZcelaOPlocha")->GetFloat(), 5.0);
    // A stored "pouzitTG" gives no heat flux.
    EXPECT_GT(v()->TepelnyTok(30), 0.0);
    // The same call gave a positive flux just before, so the zero comes from this stored key
    // alone. It is written to the item directly, not through an input.
    s().Akt(7)->WriteStr(QStringLiteral("pouzitTG"), QStringLiteral("1"));
    EXPECT_EQ(v()->TepelnyTok(30), 0.0);
}

// --- smoke venting -----------------------------------------------------------------------

TEST_F(Stranky, VentingWarningsFollowTheirInputs)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // Answers the dialog opened by NovaVarianta(8). The new variant must then already have its
    // first smoke compartment and that compartment its first section.
    clickInModals({QStringLiteral("btOK")});
    s().NovaVarianta(8);
    ASSERT_EQ(s().lb(8)->Count(), 1);
    ASSERT_EQ(s().lb(9)->Count(), 1);
    ASSERT_EQ(s().lb(10)->Count(), 1);
    EXPECT_FALSE(skryto("pnVetrani"));
    v()->SetVariantaV(0);
    // A warning counts when the label is red and also carries an explaining tooltip. A missing
    // label reads as no warning, but every input used below is also expected to be red at some
    // point, which proves that its label exists.
    auto cerveny = [this](const char *input) {
        QLabel *l = popisek(QLatin1String(input));
        if (!l)
            return false;
        return l->palette().color(QPalette::WindowText) == QColor(Qt::red) && !l->toolTip().isEmpty();
    };
    auto *doba = ctl<QComboBox>("din_DobaRozvoje");
    auto *rychlost = ctl<QComboBox>("din_RychlostPozaru");
    // The warning depends on the pair and not on either value: 3 with 1 is accepted, 3 with 2
    // marks both labels, and 1 with 2 clears both again.
    doba->setCurrentIndex(3);
    rychlost->setCurrentIndex(1);
    EXPECT_FALSE(cerveny("din_DobaRozvoje"));
    rychlost->setCurrentIndex(2);
    EXPECT_TRUE(cerveny("din_DobaRozvoje"));
    EXPECT_TRUE(cerveny("din_RychlostPozaru"));
    doba->setCurrentIndex(1);
    EXPECT_FALSE(cerveny("din_DobaRozvoje"));
    EXPECT_FALSE(cerveny("din_RychlostPozaru"));

    // 1.4 warns and 1.5 further down does not, so the limit itself is an accepted value.
    ctl<TEditN>("Cprivod")->SetFloat(1.4);
    EXPECT_TRUE(cerveny("Cprivod"));
    // The long air-supply warning comes in lines of at most 80 characters.
    {
        // The text is split at its line breaks. More than one line is required as well, since a
        // short text would meet the length limit without being wrapped.
        const QStringList radky = popisek(QStringLiteral("Cprivod"))->toolTip().split(u'\n');
        EXPECT_GT(radky.size(), 1);
        for (const QString &r : radky)
            EXPECT_LE(r.size(), 80) << r.toStdString();
    }
    ctl<TEditN>("Cprivod")->SetFloat(1.5);
    EXPECT_FALSE(cerveny("Cprivod"));

    // With Z at 2.5 the warning names a limit of 12,50 m. The height 15 is above it and warns, 12
    // is below it and does not.
    ctl<TEditN>("Z")->SetFloat(2.5);
    ctl<TEditN>("DIN_HCKU")->SetFloat(15);
    // The value typed in "DIN_HCKU" is carried over to "HCKU", and it is the label of the latter
    // that shows the warning.
    EXPECT_DOUBLE_EQ(ctl<TEditN>("HCKU")->GetFloat(), 15.0);
    EXPECT_TRUE(cerveny("HCKU"));
    ASSERT_NE(popisek(QStringLiteral("HCKU")), nullptr);
    EXPECT_TRUE(popisek(QStringLiteral("HCKU"))->toolTip().contains(QStringLiteral("12,50 m")));
    ctl<TEditN>("DIN_HCKU")->SetFloat(12);
    EXPECT_FALSE(cerveny("HCKU"));

    // The common trigger shows only with a second smoke compartment.
    EXPECT_TRUE(skryto("DIN_OPEN"));
    // Adds the second smoke compartment and then selects it, so the trigger input is checked with
    // the new compartment on the page.
    s().NovaPolozka(9);
    klik(9, 1);
    EXPECT_FALSE(skryto("DIN_OPEN"));
    // A smoke compartment keeps its one section.
    s().NovaSekce();
    EXPECT_EQ(s().lb(10)->Count(), 1);
}

// The method number equals the tab index in "pcVetrani". Within method 1, the object type selects
// the group box and the storage risk group.
TEST_F(Stranky, VentingMethodChoosesItsPage)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    clickInModals({QStringLiteral("btOK")});
    s().NovaVarianta(8);
    auto *pc = ctl<QTabWidget>("pcVetrani");
    for (int m = 0; m < 3; ++m) {
        v()->SetVariantaV(m);
        EXPECT_EQ(pc->currentIndex(), m);
        // "HschCKU" belongs to method 0, so it has to be hidden for methods 1 and 2.
        EXPECT_EQ(skryto("HschCKU"), m != 0);
    }
    v()->SetVariantaV(1);
    auto *typ = ctl<TRadioGroup>("TypObjektu");
    // The index is set from code and the click signal is then emitted by hand, since it is the
    // signal that the pages react to.
    typ->SetItemIndex(2);
    emit typ->itemClicked();
    EXPECT_TRUE(skryto("gbNevyrobni"));
    EXPECT_FALSE(skryto("gbVyrobni"));
    // The storage group of the last table choice is selected.
    s().Akt(9)->WriteStr(QStringLiteral("SkRizikV"), QStringLiteral("BR 2"));
    s().Akt(9)->WriteStr(QStringLiteral("SkRizikS"), QStringLiteral("VNR B1"));
    typ->SetItemIndex(1);
    emit typ->itemClicked();
    EXPECT_EQ(ctl<QComboBox>("SkupinaRizika")->currentText(), QStringLiteral("BR 2"));
    typ->SetItemIndex(2);
    emit typ->itemClicked();
    EXPECT_EQ(ctl<QComboBox>("SkupinaRizika")->currentText(), QStringLiteral("VNR B1"));
}

// --- extinguishers -----------------------------------------------------------------------

TEST_F(Stranky, ExtinguisherGridListsTheTypesOfTheChoice)
{
    // Row 0 of the grid holds the headings, so the extinguisher types start at row 1; the tests on
    // this grid count from there.
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    auto *grid = ctl<QTableWidget>("PHP");
    auto *typ = ctl<QComboBox>("TypPozaruPHP");
    ctl<QCheckBox>("PocitatPHP")->setChecked(false);
    EXPECT_FALSE(typ->isEnabled());
    ctl<QCheckBox>("PocitatPHP")->setChecked(true);
    EXPECT_TRUE(typ->isEnabled());
    EXPECT_TRUE(grid->isEnabled());
    // No fire type chosen: the heading row alone remains, and its text comes from the extinguisher
    // table.
    typ->setCurrentIndex(-1);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), gTabulkaPHP->GetPopis(0));
    // The heads alone are no extinguisher of the compartment.
    v()->Usek()->Write();
    // The stored count leaves out the heading row, so a grid with nothing but headings is stored
    // as 0 and not 1. The default -1 would show that the key was not written.
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("PHP.Rows"), -1), 0);

    // Reads the type names from column 1 and skips the heading row.
    auto typy = [grid] {
        QStringList r;
        for (int i = 1; i < grid->rowCount(); ++i)
            r << grid->item(i, 1)->text();
        return r;
    };
    // Each choice has its own set of extra inputs. The choices are made one after another in the
    // same window, so an input left over from the previous choice would show up here.
    typ->setCurrentIndex(7);
    EXPECT_EQ(typy(), (QStringList{"P12", "PG10", "PG12"}));
    EXPECT_FALSE(skryto("TypGarazePHP"));
    EXPECT_FALSE(skryto("PocPodlPHP"));
    EXPECT_TRUE(skryto("PlochaSkladuPHP"));
    typ->setCurrentIndex(5);
    EXPECT_FALSE(skryto("StrojovnaVytahuPHP"));
    EXPECT_FALSE(skryto("PlochaBezBytuPHP"));
    EXPECT_TRUE(skryto("OsobyPHP"));
    typ->setCurrentIndex(6);
    EXPECT_TRUE(skryto("PlochaBezBytuPHP"));
    EXPECT_FALSE(skryto("OsobyPHP"));
    EXPECT_FALSE(skryto("PlochaSkladuPHP"));
    // For choice 4 the whole panel goes, not its single inputs.
    typ->setCurrentIndex(4);
    EXPECT_TRUE(skryto("pnPHPex"));
    // Class A lists every type with units for it, with those units.
    typ->setCurrentIndex(0);
    // The list is filtered by the units a type has for the chosen class: "P12", which choice 7
    // lists, is absent for choice 0.
    EXPECT_TRUE(typy().contains(QStringLiteral("PG6")));
    EXPECT_FALSE(typy().contains(QStringLiteral("P12")));
}

// The fire-type list explains the entry under the mouse while it is open,
// beside that entry, before the user chooses it.
TEST_F(Stranky, TheFireTypeListExplainsTheEntryUnderTheMouse)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    ctl<QCheckBox>("PocitatPHP")->setChecked(true);
    // The cast gives null for an ordinary combo box, and the hints under test need the derived
    // class with its inDrop() state.
    auto *typ = qobject_cast<TMyComboBox *>(ctl("TypPozaruPHP"));
    ASSERT_TRUE(typ) << "the fire-type list shows no hints";
    // The drop-down list can be tested only in a window that is really on screen, so the test
    // waits until it is exposed and then brings the extinguisher page forward.
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    v()->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kHasicaky);
    QTRY_VERIFY(typ->isVisible());
    typ->showPopup();
    ASSERT_TRUE(typ->inDrop());
    // The list entries do not carry the hints as their text; an entry's index and the expected
    // tooltip are paired here.
    const struct
    {
        int polozka;
        const char *hint;
    } cases[] = {{1, "Požár hořlavých kapalin"}, {4, "Typ stavby"}, {0, "Požár pevných látek organ.původu"}};
    for (const auto &c : cases) {
        // Moves the current entry of the open list without choosing it, as hovering does, and the
        // tooltip has to follow at once.
        typ->view()->setCurrentIndex(typ->model()->index(c.polozka, 0));
        EXPECT_EQ(typ->toolTip(), QString::fromUtf8(c.hint)) << c.polozka;
    }
    typ->hidePopup();
    EXPECT_FALSE(typ->inDrop());
}

TEST_F(Stranky, ExtinguisherCountsAreStoredAndOnlyDigitsCount)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    auto *grid = ctl<QTableWidget>("PHP");
    ctl<QCheckBox>("PocitatPHP")->setChecked(true);
    // Choice 7 lists P12, PG10 and PG12, so P12 is in row 1 and three types are shown; the checks
    // below depend on both.
    ctl<QComboBox>("TypPozaruPHP")->setCurrentIndex(7);
    ASSERT_EQ(grid->item(1, 1)->text(), QStringLiteral("P12"));
    // A built-in type can be neither removed nor edited.
    grid->setCurrentCell(1, 2);
    // Of a built-in type only the count in column 0 is open to the user, so selecting another cell
    // moves the selection back there.
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_FALSE(ctl("btDelPHP")->isEnabled());
    EXPECT_FALSE(ctl("btEditPHP")->isEnabled());

    root->show();
    // The cell editor is a real widget inside the grid's viewport, so the window is shown and the
    // grid's page made current before editing starts.
    v()->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kHasicaky);
    grid->setCurrentCell(1, 0);
    grid->editItem(grid->item(1, 0));
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The letter is rejected while typing, so the editor holds "2" before anything is committed.
    QTest::keyClicks(editor, QStringLiteral("2x"));
    EXPECT_EQ(editor->text(), QStringLiteral("2")) << qPrintable(editor->text());
    // The edit ends with the cell taking the editor's text.
    QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget *, editor));
    // commitData() is a protected slot, which is why it is invoked by name. Once the cell has the
    // text, the count is stored under "PHP." plus the type's name.
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(data.ReadString(kUsek, QStringLiteral("PHP.P12")), QStringLiteral("2"));
    // Counts the listed types without the heading row: P12, PG10 and PG12, including those with no
    // count entered.
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("PHP.Rows"), -1), 3);
    // The same number again is no change.
    const int pred = zmeny;
    // The trailing space does not make a new value, so setting the text must not report a change
    // to the project.
    grid->item(1, 0)->setText(QStringLiteral("2 "));
    EXPECT_EQ(zmeny, pred);
    // Shown again, the grid takes the stored count.
    ctl<QComboBox>("TypPozaruPHP")->setCurrentIndex(5);
    // Switching away rebuilds the rows, so the 2 that appears after switching back has been read
    // from the data and not kept in the cell.
    ctl<QComboBox>("TypPozaruPHP")->setCurrentIndex(7);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
    root->hide();
}

// --- the worked projects through the pages ------------------------------------------------

// Inputs of the family windows, which are not the base pages' own.
const QStringList kRodinne{"Pvyp", "PVypC", "TauE", "PlochaNaOs"};
// Keys that describe an item or its lists and are no inputs. They stay in the project when its
// inputs are stripped, because the items could not be loaded without them, and zadej() does not
// try to type them.
const QStringList kSeznamy{"Name", "GUID", "Cesty", "Odstupy", "Cesty.type", "Odstupy.type"};

// Reads expected results, one per line as section, key and value separated by tabs, into a map
// from "section, tab, key" to the value. Lines without exactly three parts are ignored. A file
// that cannot be opened gives an empty map, so the caller has to check for that.
QHash<QString, QString> golden(const QString &name)
{
    QHash<QString, QString> r;
    QFile f(testDataPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3)
            r.insert(parts[0] + u'\t' + parts[1], parts[2]);
    }
    return r;
}

// Runs the same check for several fixture directories; the parameter is the directory's name.
class Spocitane : public Stranky, public ::testing::WithParamInterface<const char *>
{
protected:
    // The complete fixture, from which the inputs are typed. The open project starts without them,
    // so a result can be right only if the values went through the pages.
    tDataFile vzor;

    // The inputs of the item Pol as the fixture holds them, typed into the
    // page's controls; inputs of the family windows go to the file.
    void zadej(tPol *pol, const QList<QObject *> &kontejnery)
    {
        // The section's path identifies the item both in the open project and in vzor, because the
        // GUIDs are the same in both.
        const QString sec = pol->Section();
        for (QObject *k : kontejnery)
            TControlBinder::instance().WorkControlsEx(data, dwImplic, k, sec);
        // A distance of the fixture takes its fire load (or duration) from
        // the compartment only where it says so.
        if (sec.startsWith(QLatin1String("\\Odstup\\")))
            for (const char *box : {"PvypC", "_PvypC", "TauC", "_TauC", "TauCS"})
                if (auto *ch = v()->Ctl<QCheckBox>(QLatin1String(box))) {
                    // Checking and then unchecking makes sure that the box really changes to off
                    // and its handlers run, even if it was off already.
                    ch->setChecked(true);
                    ch->setChecked(false);
                }
        // ASSERT_GE leaves this function but not the test that called it, so the loops over the
        // other items go on after a failure.
        const qsizetype at = vzor.IndexOf(sec);
        ASSERT_GE(at, 0) << qPrintable(sec);
        for (const QString &line : vzor.SectionLines(at)) {
            // A line is split at its first "=", so a value may contain further ones.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq), value = line.mid(eq + 1);
            if (key.endsWith(QLatin1String(".type")) || kSeznamy.contains(key))
                continue;
            QWidget *c = v()->Ctl(key);
            // These keys have no control on the base pages, so they are written to the data
            // together with their ".type" entry. Any other key without a control is a failure,
            // which catches an input that the pages have lost.
            if (!c && kRodinne.contains(key)) {
                data.WriteString(sec, key, value);
                data.WriteString(sec, key + QStringLiteral(".type"), vzor.ReadString(sec, key + QStringLiteral(".type")));
                continue;
            }
            ASSERT_NE(c, nullptr) << "no input for " << qPrintable(key);
            if (auto *e = qobject_cast<TEditN *>(c))
                e->setText(value);
            else if (auto *cb = qobject_cast<QComboBox *>(c))
                cb->setCurrentIndex(value.toInt());
            else if (auto *ch = qobject_cast<QCheckBox *>(c))
                ch->setChecked(value == QLatin1String("1"));
            else if (auto *rb = qobject_cast<QRadioButton *>(c))
                rb->setChecked(value == QLatin1String("1"));
            else
                ADD_FAILURE() << "unexpected input " << qPrintable(key);
        }
    }
};

// Enters a stripped project item by item, computes it through the window and compares the outcome
// with the stored results. The order is the compartment, then each route with its sections, then
// each distance.
TEST_P(Spocitane, RoutesAndDistancesEnteredOnThePagesComputeAsTheCalculation)
{
    const QString fixture = QStringLiteral("vdcalc/%1/cesty_odstupy").arg(QLatin1String(GetParam()));
    const QHash<QString, QString> vysledky = golden(fixture + QStringLiteral(".golden"));
    // Without this an unreadable results file would first show up as many missing keys further
    // down.
    ASSERT_FALSE(vysledky.isEmpty());
    vzor = tDataFile::CreateFromFile(testDataPath(fixture + QStringLiteral(".vdn")));
    // The project without the inputs of its routes, sections and distances.
    open(fixture + QStringLiteral(".vdn"), [](tDataFile &d) {
        // Lines are removed but sections are not, so the index stays valid while the loop runs.
        // Sections of other kinds, such as rooms and the compartment, keep their inputs.
        for (qsizetype i = 0; i < d.Count(); ++i) {
            const QString sec = d.SectionName(i);
            if (!sec.startsWith(QLatin1String("\\Cesta\\")) && !sec.startsWith(QLatin1String("\\Úsek cesty\\"))
                && !sec.startsWith(QLatin1String("\\Odstup\\")))
                continue;
            // Keeps a line when the text before "=" is one of kSeznamy, so names, GUIDs and the
            // lists of members remain and the items can still be found.
            d.SectionLines(i).removeIf([](const QString &l) { return !kSeznamy.contains(l.left(l.indexOf(u'='))); });
        }
    });
    int porovnano = 0;
    // The short result of a section or distance; of a route, which shows
    // the result of its section on the page, its verdict and limits.
    auto porovnej = [&](tPol *pol) {
        const QString sec = pol->Section();
        const bool cesta = qobject_cast<tCesta *>(pol) != nullptr;
        // A route is compared by three entries that the calculation leaves in the data; other
        // items are compared by the text of GetResult(). A key missing from the expected results
        // is a failure, not a skipped comparison.
        for (const QString &key : cesta ? QStringList{"*MaxDelka*", "*MinSirka*", "*Vyhovuje*"} : QStringList{"GetResult"}) {
            const QString k = sec + u'\t' + key;
            ASSERT_TRUE(vysledky.contains(k)) << qPrintable(k);
            const QString spocteno = cesta ? data.ReadString(sec, key) : pol->GetResult();
            EXPECT_EQ(spocteno.toStdString(), vysledky.value(k).toStdString()) << qPrintable(k);
            ++porovnano;
        }
    };
    // The compartment is computed before its pages show, as the program's
    // calculation does when the compartment is chosen.
    try {
        // Routes and distances are computed from values of their compartment, so it comes first.
        // An exception is reported as a failure and the test goes on.
        v()->Usek()->Vypocet();
    } catch (const std::exception &) {
        ADD_FAILURE() << "the compartment does not compute";
    }
    for (int var = 0; var < s().lb(3)->Count(); ++var) {
        klik(3, var);
        for (int c = 0; c < s().lb(4)->Count(); ++c) {
            klik(4, c);
            // The route's own inputs lie in two containers and are entered before its sections are
            // selected one by one.
            zadej(s().Akt(4), {v()->pnUnikCesta(), v()->pcCestyExt()});
            for (int u = 0; u < s().lb(5)->Count(); ++u) {
                klik(5, u);
                zadej(s().Akt(5), {v()->pnCesta()});
            }
            // Computed once per route, after the inputs of its last section are in, because the
            // route's verdict depends on its sections.
            v()->VypocetCesty();
            auto *cesta = qobject_cast<tCesta *>(s().Akt(4));
            ASSERT_NE(cesta, nullptr);
            porovnej(cesta);
            for (int u = 0; u < cesta->PocetUseku(); ++u)
                porovnej(cesta->rUsek(u));
        }
    }
    for (int var = 0; var < s().lb(6)->Count(); ++var) {
        klik(6, var);
        for (int o = 0; o < s().lb(7)->Count(); ++o) {
            klik(7, o);
            zadej(s().Akt(7), {v()->pcOdstupy()});
            v()->VypocetOdstupu();
            porovnej(s().Akt(7));
            // The page has to show the same text as the item gives; the two may differ in spaces
            // at the ends.
            EXPECT_EQ(ctl<QLabel>("pnVysledekOdstupu")->text().trimmed(), s().Akt(7)->GetResult().trimmed());
        }
    }
    // Guards against lists that load empty, where no comparison would run and the test would pass.
    // One route with one section gives 3 + 1 comparisons and one distance adds the fifth.
    EXPECT_GE(porovnano, 5);
}

// The value is put into the path, so "02" reads vdcalc/02/cesty_odstupy with the endings .vdn and
// .golden.
INSTANTIATE_TEST_SUITE_P(Rodiny, Spocitane, ::testing::Values("02", "04"));

} // namespace

namespace {

// --- the item lists ------------------------------------------------------------------------

TEST_F(Stranky, DraggedVariantKeepsItsNewPlaceAndSelection)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(3, 0);
    TListBoxAdapter *a = s().lb(3);
    ASSERT_EQ(a->Count(), 2);
    const QString prvni = a->Text(0);
    // The pointer identifies the item after the move, when its line number has changed.
    tPol *presouvany = a->Object(0);
    const int pred = zmeny;
    ASSERT_TRUE(a->Box()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 2));
    EXPECT_EQ(a->Text(1), prvni);
    EXPECT_EQ(a->ItemIndex(), 1);
    EXPECT_EQ(s().Akt(3), presouvany);
    EXPECT_GT(zmeny, pred);
    v()->Usek()->Write();
    // The order of the lines is what the compartment stores in "Cesty", so the GUID of the moved
    // variant now has to come last.
    EXPECT_TRUE(data.ReadString(kUsek, QStringLiteral("Cesty")).endsWith(presouvany->GUID()));
}

TEST_F(Stranky, RenamedInPlaceTheItemTakesTheName)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(3, 0);
    klik(4, 1);
    // The in-place editor puts the text on the line and reports the change.
    s().lb(4)->SetText(1, QStringLiteral("Hlavní schodiště"));
    // The callback is called by hand because no editor was opened; the line already has the new
    // text, as it would after editing.
    qobject_cast<TJustListBox *>(s().lb(4)->Box())->OnAfterChange(nullptr);
    EXPECT_EQ(s().Akt(4)->Name, QStringLiteral("Hlavní schodiště"));
    // The name is first held by the item and reaches the data when the item is written.
    s().Akt(4)->Write();
    EXPECT_EQ(data.ReadString(s().Akt(4)->Section(), QStringLiteral("Name")), QStringLiteral("Hlavní schodiště"));
    EXPECT_GT(zmeny, 0);
    // The same name again changes nothing.
    const int pred = zmeny;
    // The line's text equals the item's name by now, so the handler must recognise that and report
    // nothing.
    s().PoPrejmenovani(4);
    EXPECT_EQ(zmeny, pred);
}

TEST_F(Stranky, MenusOfferOnlyWhatTheListAllows)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // The last argument is the venting method: 1 for this variant and 0 for the one made below.
    s().VytvorVariantu(8, QStringLiteral("NFS"), 1);
    auto akce = [this](int id) {
        // Menus are named after their list, for example "mnSeznam10". The enabled states are set
        // when the menu is about to show, so that signal is emitted without opening the menu.
        auto *mn = static_cast<QWidget *>(v()->pnZadani())->findChild<QMenu *>(QStringLiteral("mnSeznam%1").arg(id));
        emit mn->aboutToShow();
        QList<bool> r;
        for (QAction *a : mn->actions())
            r << a->isEnabled();
        return r;
    };
    // One section at most, and none copied after the NFS method.
    EXPECT_EQ(akce(10), (QList<bool>{false, false, true, true}));
    s().VytvorVariantu(8, QStringLiteral("DIN"), 0);
    // Adding stays disabled, because the new variant already has its one section, while copying is
    // allowed with this method.
    EXPECT_EQ(akce(10), (QList<bool>{false, true, true, true}));
    // The route list renames from its menu as every other list does.
    klik(3, 0);
    EXPECT_EQ(akce(4), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(akce(3), (QList<bool>{true, true, true, true}));
}

TEST_F(Stranky, PersonsOfTheUnchangedSpacesAreTheCompartmentsOwnList)
{
    // As project files hold it: the areas in the compartment's section.
    tOsoba o;
    o.zNazev = QStringLiteral("chodba");
    o.vPocetOsob = 7;
    o.zPlocha = 70;
    o.zPlochaNO = 10;
    const QString areas = CommaTextOf({o.Text()});
    // The same area is placed once in the compartment's section and once in a sub-section
    // "OsobyMimo\". Either way it must be offered, and be stored in the compartment's own section
    // afterwards.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an earlier sub-section" : "the compartment's section");
        open(QStringLiteral("vdcalc/02/zmena_stavby.vdn"), [&](tDataFile &d) {
            d.WriteString(kUsek + (older ? QStringLiteral("OsobyMimo\\") : QString()), QStringLiteral("Osoby"), areas,
                          wsCommaSep);
        });
        auto *e = ctl<TEditN>("OsobyMimo");
        ASSERT_NE(e, nullptr);
        // Stays at -1 if the dialog does not appear, which the check for 1 then reports.
        int shown = -1;
        QTimer poll;
        poll.setInterval(10);
        // The click below blocks while the dialog is open, so a timer answers from inside the
        // dialog's event loop. It stops itself before pressing the button, so it cannot answer
        // twice.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<T_ZadaniOsob *>(QApplication::activeModalWidget())) {
                poll.stop();
                shown = d->lbSeznam->count();
                d->btOk->click();
            }
        });
        poll.start();
        emit e->btnClick();
        EXPECT_EQ(shown, 1) << "the stored area is offered";
        // The one stored area has 7 persons, and their sum goes to the input.
        EXPECT_EQ(e->GetInteger(), 7);
        EXPECT_EQ(data.ReadCommaString(kUsek, QStringLiteral("Osoby")), areas);
    }
}

TEST_F(Stranky, AnUnknownListIsAnErrorAndAMissingOneIsNothing)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // Numbers that belong to no list. The command has to throw with the number in the message, so
    // reaching the line after it is a failure.
    for (int id : {0, 11, -3}) {
        try {
            s().NovaPolozka(id);
            ADD_FAILURE() << "no error for list " << id;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Neznámý seznam (%1)!").arg(id));
        }
    }
    // Known lists that do not exist now end the command silently.
    s().Smaz(6);
    // The second call removes the second variant; with no distance variant left, list 7 has
    // nothing that a new item could be added to.
    s().Smaz(6);
    EXPECT_NO_THROW(s().NovaPolozka(7));
    EXPECT_NO_THROW(s().NovaPolozka(2));
}

// Removing the variants one by one has to empty the list of distances too, and hide both the
// editor and the result, which would otherwise belong to no item.
TEST_F(Stranky, DeletingTheLastVariantEmptiesItsMembersAndHidesTheEditor)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(6, 0);
    EXPECT_FALSE(skryto("pnOdstup"));
    s().Smaz(6);
    s().Smaz(6);
    EXPECT_EQ(s().lb(6)->Count(), 0);
    EXPECT_EQ(s().lb(7)->Count(), 0);
    EXPECT_TRUE(skryto("pnOdstup"));
    EXPECT_TRUE(skryto("pnVysledekOdstupu"));
    // A new distance needs a variant.
    s().NovaPolozka(7);
    EXPECT_EQ(s().lb(7)->Count(), 0);
}

TEST_F(Stranky, CopiedRouteKeepsItsSections)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // Replaces the prompt for the copy's name; returning true confirms the text put into name.
    TDialogPrompt::instance().Input = [](const QString &, const QString &, QString &name) {
        name = QStringLiteral("Kopie");
        return true;
    };
    klik(3, 0);
    klik(4, 0);
    const int useky = s().lb(5)->Count();
    s().Kopie(4);
    // The chosen variant has two routes in the fixture, so the copy is the third and stands last,
    // where it is then selected.
    ASSERT_EQ(s().lb(4)->Count(), 3);
    klik(4, s().lb(4)->Count() - 1);
    // List 5 shows the sections of the selected route, so an equal count means that the copy
    // brought them along.
    EXPECT_EQ(s().lb(5)->Count(), useky);
}

} // namespace

namespace {

// The user's extinguisher type dialog answered by the test.
struct HostPHP : tPHPHost
{
    // Fills in the new type as a user would and confirms. The class text "183B" is parsed by
    // SetHaSchop(), which gives the type the units it needs to be listed for a fire type.
    bool UpravPHP(tPHP &php, const tTabulkaPHP &) override
    {
        php.Nazev = QStringLiteral("X9");
        php.PocetHJB = 9;
        php.SetHaSchop(QStringLiteral("183B"));
        return true;
    }
    bool PotvrdSmazani(const QString &) override { return true; }
};

TEST_F(Stranky, UserExtinguisherTypesJoinTheGridAndOnlyTheyCanBeRemoved)
{
    // SetPHPHost() is given the address of this local, so the host has to be taken out again
    // before the function ends.
    HostPHP host;
    SetPHPHost(&host);
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    auto *grid = ctl<QTableWidget>("PHP");
    ctl<QCheckBox>("PocitatPHP")->setChecked(true);
    ctl<QComboBox>("TypPozaruPHP")->setCurrentIndex(7);
    const int pred = grid->rowCount();
    // Asks the host for the new type and adds it to the table and to the grid, where it becomes
    // the last row.
    s().PridejPHP();
    ASSERT_EQ(grid->rowCount(), pred + 1);
    const int radek = grid->rowCount() - 1;
    EXPECT_EQ(grid->item(radek, 1)->text(), QStringLiteral("X9"));
    // The buttons depend on the current row; for a type added by the user they are enabled, unlike
    // for a built-in one.
    grid->setCurrentCell(radek, 1);
    EXPECT_TRUE(ctl("btDelPHP")->isEnabled());
    EXPECT_TRUE(ctl("btEditPHP")->isEnabled());
    s().SmazPHP();
    EXPECT_EQ(grid->rowCount(), pred);
    // The table is global and outlives this window, so the type must be gone from it as well, or
    // later tests would find it there.
    EXPECT_FALSE(gTabulkaPHP->IsUserPHP(QStringLiteral("X9")));
    SetPHPHost(nullptr);
}

} // namespace

namespace {

TEST_F(Stranky, DoubleClickRestoresTheHeatFluxDefaults)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    klik(6, 0);
    klik(7, 0);
    v()->SetVariantaO(6);
    // The inputs with their default values. The test first enters 0.5, which is none of the
    // defaults, so that the double click has something to restore.
    const struct
    {
        const char *name;
        double value;
    } cases[] = {{"emisivita", 1}, {"Icastecny", 60}, {"Istrecha", 87}, {"PoklesTepHustoty", 18.5}};
    for (const auto &c : cases) {
        auto *e = ctl<TEditN>(c.name);
        e->SetFloat(0.5);
        QTest::mouseDClick(e, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(e->GetFloat(), c.value) << c.name;
    }
    // Entered by hand the flux of the fully open area is the user's; the
    // emissivity that would compute it goes away.
    ctl<QCheckBox>("zadanoIzcela")->setChecked(true);
    EXPECT_FALSE(ctl<TEditN>("Izcela")->isReadOnly());
    EXPECT_TRUE(skryto("Panel2"));
    ctl<QCheckBox>("zadanoIzcela")->setChecked(false);
    EXPECT_TRUE(ctl<TEditN>("Izcela")->isReadOnly());
    EXPECT_FALSE(skryto("Panel2"));
}

} // namespace

namespace {

TEST_F(Stranky, TheItemUnderTheMouseShowsItsShortResult)
{
    open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    // The rectangle of the list line is needed for the mouse position, so the window is shown and
    // the page with the distances brought forward.
    root->show();
    v()->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kOdstupy);
    klik(6, 0);
    klik(7, 0);
    // Computes the distance first, since its result is what the tooltip shows.
    v()->VypocetOdstupu();
    QListWidget *box = s().lb(7)->Box();
    const QPoint pt = box->visualItemRect(box->item(0)).center();
    // Sent to the viewport in its own coordinates, because that is the widget which receives the
    // mouse events of an item view.
    QHelpEvent e(QEvent::ToolTip, pt, box->viewport()->mapToGlobal(pt));
    QApplication::sendEvent(box->viewport(), &e);
    EXPECT_EQ(QToolTip::text(), s().Akt(7)->GetResult());
    // Needed besides the comparison, which would also hold if the tooltip and the result were both
    // empty.
    EXPECT_FALSE(QToolTip::text().isEmpty());
    // The tooltip is shared by the whole application, so it is removed before the window goes.
    QToolTip::hideText();
    root->hide();
}

} // namespace
