/*
 * Drives the compartment and room pages of a project window over stored projects and checks them
 * at two ends: the widgets the user sees and the data file behind them. A test opens a project,
 * optionally altering its data first, then acts through the project p, the window v() or a control
 * found by name. Values in controls reach the file through WritePol or WriteData, so most checks
 * of the file follow such a call. Answers are prepared before the action that asks for them: names
 * are queued, and clicks in modal dialogs are armed, because the action blocks while the dialog is
 * open.
 */
#include "ProjektOknoTest.h"
#include "CommaText.h"
#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "Errors.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "RadioGroup.h"
#include "JustListBox.h"
#include "MistnostiUseku.h"
#include "ShowDialog.h"
#include "TempForm.h"
#include "TestMain.h"
#include "Varianta.h"
#include "VychoziHodnoty.h"
#include "Vypocet.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/ModelStartup.h"
#include "items/Obsahy.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Section paths of the room and the compartment in kancelar.vdn. The GUID between the backslashes
// is the same one the items return, so AktUsek() gives the braced part of kUsek without the path
// around it.
const QString kRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// One question put to the user, as caption and text. The third argument of Ask is dropped, so
// tests can check the wording but not that value.
struct Asked
{
    QString caption, text;
};

// A project window's compartment and room pages over a fixture, with the
// questions answered by the test.
class Okno : public ProjektOknoTest
{
protected:
    // Runs the base set-up first, so the two handlers installed here are the ones in place when
    // the test opens its project.
    void SetUp() override
    {
        ProjektOknoTest::SetUp();
        // Records the question and returns the value answer has at that moment, so a test can
        // refuse first and agree later by changing answer between two calls.
        TDialogPrompt::instance().Ask = [this](const QString &caption, const QString &text, unsigned) {
            asked.append({caption, text});
            return answer;
        };
        // Hands out the queued names in order. With the queue empty it returns false and leaves
        // name untouched, which is how a test plays a user who cancels the name question.
        TDialogPrompt::instance().Input = [this](const QString &, const QString &, QString &name) {
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
    }

    // Grows through the whole test and is not cleared between questions, so a check of its size
    // counts every question since the set-up, including those asked while the project was opened.
    QList<Asked> asked;
    int answer = mrYes;
    // Taken from the front, one name for each question. A test must queue them in the order in
    // which the items will ask.
    QStringList names;
};

} // namespace

TEST_F(Okno, OpensTheProjectAndLendsTheInputPanels)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_EQ(p->lbUseky->count(), 1);
    EXPECT_EQ(p->AktUsek(), QStringLiteral("{B0000000-0000-4000-8000-000000000001}"));
    // The input panels belong to the calculation window but are shown in the project's pages, so
    // their parent is the page while they are lent.
    EXPECT_EQ(static_cast<QWidget *>(v()->pnZadani())->parentWidget(), p->pnUsek);
    EXPECT_EQ(static_cast<QWidget *>(v()->sxMistnost())->parentWidget(), p->pnMistnost);
    // A project of one family never makes the other's window.
    EXPECT_FALSE(p->HasVypocet(4));
    EXPECT_EQ(ctl<TEditN>("PNM")->GetFloat(), 40.0);
    EXPECT_EQ(v()->MistnostiUBox().Count(), 1);
    // Opening fills the controls and moves panels between parents; none of that may count as a
    // change made by the user.
    EXPECT_EQ(zmeny, 0);
}

TEST_F(Okno, PanelsAlwaysReturnToTheirOwner)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // A QPointer turns null when its object is destroyed, so these two tell a panel that was moved
    // from one that was deleted along with its parent.
    QPointer<QWidget> panel = static_cast<QWidget *>(v()->pnZadani());
    QPointer<T_Vypocet> okno = v();
    // The host goes: the panel survives in its window.
    delete p->pnUsek;
    // Deleting a QWidget deletes its children, so the panel survives only if it leaves the host
    // before the host's children are destroyed.
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(panel->parentWidget(), okno->Ctl(QStringLiteral("tsUseky")));
    // Lent again, and now the window goes: the host holds nothing of it.
    auto *host = new TPanelHost(root);
    // This host hangs on root, not on the project, so it outlives p.reset() below and can be
    // searched for leftovers.
    TControlBinder::instance().ShowIn(panel, host);
    EXPECT_EQ(panel->parentWidget(), host);
    // Destroys the project and with it the window. The panel must go too, although its parent at
    // this moment is the host: ownership stays with the window, not with the place of display.
    p.reset();
    EXPECT_TRUE(okno.isNull());
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(host->findChildren<QWidget *>().isEmpty());
}

TEST_F(Okno, TypedInputMarksTheChangeAndIsWrittenWithItsType)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *pnm = ctl<TEditN>("PNM");
    // The field is emptied first, since typed keys would otherwise be added to the number already
    // there.
    pnm->clear();
    // Real key events are used instead of SetFloat so that the path of a typing user is tested.
    // The text has a decimal comma, while the value read back below is the number 55.5.
    QTest::keyClicks(pnm, QStringLiteral("55,5"));
    EXPECT_GT(zmeny, 0);
    // A typed change does not compute at once; it leaves the timer running for a later
    // calculation.
    EXPECT_TRUE(p->TimerVypoctu.isActive());
    // Moves the controls' values into the file. The reads below depend on it.
    p->Mistnosti()->WritePol();
    EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom, QStringLiteral("PNM"), 0), 55.5);
    // Beside the value, a second key with the suffix ".type" records the kind of number: "1" for
    // the fractional PNM here and "2" for the integer PodlUsekM below.
    EXPECT_EQ(data.ReadString(kRoom, QStringLiteral("PNM.type")), QStringLiteral("1"));
    ctl<TEditN>("PodlUsekM")->SetInteger(2);
    p->Mistnosti()->WritePol();
    EXPECT_EQ(data.ReadString(kRoom, QStringLiteral("PodlUsekM.type")), QStringLiteral("2"));
}

TEST_F(Okno, HintOfATag444InputIsStoredWithIt)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // Both inputs are given a hint, but a hint may reach the file, under the key "Hint " and the
    // input's name, for PNM alone. PlochaM is the counter-example.
    ctl<TEditN>("PNM")->SetHint(QStringLiteral("Zadaná hodnota|Hodnota musí být větší nebo rovna 0"));
    ctl<TEditN>("PlochaM")->SetHint(QStringLiteral("Něco"));
    p->Mistnosti()->WritePol();
    EXPECT_TRUE(data.ReadString(kRoom, QStringLiteral("Hint PNM")).startsWith(QStringLiteral("Zadaná hodnota")));
    EXPECT_TRUE(data.ReadString(kRoom, QStringLiteral("Hint PlochaM")).isEmpty());
}

// The defaults a file that lacks values is given when it is read are those
// of exactly the inputs the window reads into each kind of item: neither an
// input of another item nor one the window leaves out.
TEST_F(Okno, TheDefaultsOfAReadFileAreThoseOfTheInputsTheWindowBinds)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // Numbers are written back in the window's form, texts, boxes and lists
    // only where they have a default.
    const QStringList cisla{QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("radiogroup"),
                            QStringLiteral("radio")};
    const QStringList ostatni{QStringLiteral("text"), QStringLiteral("check"), QStringLiteral("radio"),
                              QStringLiteral("combo"), QStringLiteral("hintcombo")};
    // Each family has its own window and control table, so the whole comparison is made once for
    // each of them.
    for (const int rodina : {2, 4}) {
        T_Vypocet *w = p->AktVypocet(rodina);
        // Pairs a kind of item with the panels that hold its inputs; some kinds are spread over
        // two panels. The strings go to VstupyDruhu exactly as written, so they must match its
        // spelling of the kinds.
        const std::pair<const char *, QList<QObject *>> druhy[] = {
            {"\\Úsek", {w->pnZadani()}},
            {"\\Místnost", {w->sxMistnost()}},
            {"\\Varianta cesty", {w->pnVarCesty(), w->pnVarCesty2()}},
            {"\\Cesta", {w->pnUnikCesta(), w->pcCestyExt()}},
            {"\\Úsek cesty", {w->pnCesta()}},
            {"\\Varinata odstupu", {w->pnVarOdstupu()}},
            {"\\Odstup", {w->pcOdstupy()}},
            {"\\Varianty větrani", {w->pnVarVetrani()}},
            {"\\Větrání", {w->pnDataCelehoKU(), w->pcVetrani()}},
            {"\\Plocha kouř.úseku", {w->pnDataPlochyKU()}},
        };
        for (const auto &[druh, panely] : druhy) {
            // A fresh file for each kind, so the section holds just what these panels write and
            // nothing left from the kind before.
            tDataFile zapsane;
            const QString sekce = QStringLiteral("\\Pokus\\");
            // All panels of the kind write into the same section, which makes its lines the union
            // of their inputs.
            for (QObject *panel : panely) {
                ASSERT_TRUE(panel) << druh;
                TControlBinder::instance().WorkControlsEx(zapsane, dwWrite, panel, sekce);
            }
            // Keeps the written names that should have a default. A line whose name is not in the
            // control table is dropped, a number or choice is kept in any case, and a text, box or
            // list only if its definition has a default.
            QStringList okno;
            for (const QString &line : zapsane.FindSection(sekce)) {
                const QString name = NameOfLine(line);
                const ControlSpec *spec = w->Table().find(name);
                if (spec && (cisla.contains(spec->kind) || (ostatni.contains(spec->kind) && !spec->def.isEmpty())))
                    okno << name;
            }
            QStringList tabulka = VstupyDruhu(w->Table(), QString::fromUtf8(druh));
            // The order of writing and the order of the table need not agree, so both lists are
            // sorted. Duplicates survive sorting, so an input listed twice on one side also fails
            // the comparison.
            okno.sort();
            tabulka.sort();
            EXPECT_EQ(tabulka, okno) << rodina << " " << druh;
        }
        // A distance binds the page of the purpose its variant chose.
        auto *pro = w->Ctl<QComboBox>(QStringLiteral("OdstupPro"));
        ASSERT_TRUE(pro);
        for (int stranka = 0; stranka < pro->count(); ++stranka) {
            // QComboBox emits activated only when the user chooses, not on setCurrentIndex, so the
            // signal is emitted by hand to let the window react as it would to a real choice.
            pro->setCurrentIndex(stranka);
            emit pro->activated(stranka);
            tDataFile zapsane;
            const QString sekce = QStringLiteral("\\Pokus\\");
            TControlBinder::instance().WorkControlsEx(zapsane, dwWrite, w->pcOdstupy(), sekce);
            QStringList okno;
            for (const QString &line : zapsane.FindSection(sekce))
                if (const ControlSpec *spec = w->Table().find(NameOfLine(line));
                    spec && (cisla.contains(spec->kind) || (ostatni.contains(spec->kind) && !spec->def.isEmpty())))
                    okno << NameOfLine(line);
            // The third argument narrows the table's inputs to those of one page, to match what
            // pcOdstupy writes while that page is chosen.
            QStringList tabulka = VstupyDruhu(w->Table(), QStringLiteral("\\Odstup"), stranka);
            okno.sort();
            tabulka.sort();
            EXPECT_EQ(tabulka, okno) << rodina << " page " << stranka << ": " << tabulka.join(u' ').toStdString()
                                     << " / " << okno.join(u' ').toStdString();
        }
    }
}

TEST_F(Okno, EachFamilyResetsToItsOwnDefaults)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // Asking for a family's window makes it when it does not exist yet, so both windows live side
    // by side here although the project uses one family.
    T_Vypocet *v02 = p->AktVypocet(2);
    T_Vypocet *v04 = p->AktVypocet(4);
    ASSERT_NE(v02, v04);
    // The same control, different defaults: "skupina II" in the 0802 family.
    auto reset = [this](T_Vypocet *w) {
        auto *g = w->Ctl<TRadioGroup>(QStringLiteral("Skupina34"));
        // Starts from index 3, which is the default of neither family, so the index returned shows
        // that the reset really changed the control.
        g->SetItemIndex(3);
        // With dwImplic the binder puts the default values into the controls of the panel instead
        // of reading them from the file.
        TControlBinder::instance().WorkControlsEx(data, dwImplic, w->pnZadani(), kUsek);
        return g->ItemIndex();
    };
    // The same group gives index 2 in one window and index 0 in the other, so defaults must come
    // from each window's own table and not from one shared by control name.
    EXPECT_EQ(reset(v02), 2);
    EXPECT_EQ(reset(v04), 0);
    auto *kp1 = v04->Ctl<TEditN>(QStringLiteral("KP1M"));
    // A value away from the default, so that 0.9 after the reset cannot be what was there before.
    kp1->SetFloat(0.3);
    TControlBinder::instance().WorkControlsEx(data, dwImplic, v04->sxMistnost(), kRoom);
    EXPECT_DOUBLE_EQ(kp1->GetFloat(), 0.9);
    // The input exists in one family's window alone; looking it up in the other gives null and not
    // an error.
    EXPECT_EQ(v02->Ctl(QStringLiteral("KP1M")), nullptr);
}

// The fixed load is computed from the boxes as the user ticks them; read
// from a file it is the stored figure the calculation takes, and a file
// without one (another tool's, an older version's) gives the input's
// default, not a figure made up from the boxes.
TEST_F(Okno, ReadingShowsTheFixedLoadTheCalculationTakes)
{
    // A null stored means the key is left out of the file, which is a different case from a stored
    // zero. The expected figure is then the input's default, 0.
    const struct {
        const char *stored;
        double shown;
    } cases[] = {{nullptr, 0.0}, {"5", 5.0}};
    for (const auto &c : cases) {
        // The clicks at the end of the previous round may have counted as changes, so the counter
        // is cleared before the project is opened again.
        zmeny = 0;
        open(QStringLiteral("vdcalc/02/kancelar.vdn"), [&c](tDataFile &d) {
            // An area and two ticked boxes would be enough to compute a load of 8. The load shown
            // after reading must still be 0 or 5, which proves that reading does not run that
            // computation.
            d.WriteFloat(kRoom, QStringLiteral("PlochaM"), 400);
            d.WriteBool(kRoom, QStringLiteral("HPodlahM"), true);
            d.WriteBool(kRoom, QStringLiteral("HOkenM"), true);
            if (c.stored)
                d.WriteString(kRoom, QStringLiteral("StalePsM"), QLatin1String(c.stored));
        });
        EXPECT_DOUBLE_EQ(ctl<TEditN>("StalePsM")->GetFloat(), c.shown) << (c.stored ? c.stored : "none");
        // Reading marks nothing changed.
        EXPECT_EQ(zmeny, 0);
        // A tick recomputes it: 400 m2 with combustible floor and windows.
        auto *dvere = ctl<QCheckBox>("HDveriM");
        // Two clicks leave the box as it was but run the computation a user's tick starts. The
        // boxes therefore still match the file, and both rounds end at 8, the stored 5 being
        // replaced.
        dvere->click();
        dvere->click();
        EXPECT_DOUBLE_EQ(ctl<TEditN>("StalePsM")->GetFloat(), 8.0);
    }
}

TEST_F(Okno, BuildingFixesAnInputAndUnbindsIt)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    const QString budova = p->Projekt().Budovy().first()->Section();
    // In the building, UzPodlU is the switch and UzPodl the value it imposes. In the compartment
    // the name UzPodlU belongs to the input itself, so the section decides the meaning.
    data.WriteBool(budova, QStringLiteral("UzPodlU"), true);
    data.WriteInteger(budova, QStringLiteral("UzPodl"), 4);
    auto *uz = ctl<TEditN>("UzPodlU");
    // Kept to prove that showing the building's 4 leaves the compartment's own value in the file
    // untouched.
    const QString vlastni = data.ReadString(kUsek, QStringLiteral("UzPodlU"));
    v()->NastavPodleObjektu(QStringLiteral("UzPodl"), uz);
    EXPECT_TRUE(uz->isReadOnly());
    EXPECT_EQ(uz->GetInteger(), 4);
    // A tag of -1 takes the input out of binding, so writing the panel does not store the imposed
    // value as the compartment's own. Switching the building's rule off sets the tag back to 0.
    EXPECT_EQ(ControlTag(uz), -1);
    // Shown, not written: the compartment takes it when it is computed.
    EXPECT_EQ(data.ReadString(kUsek, QStringLiteral("UzPodlU")), vlastni);
    data.WriteBool(budova, QStringLiteral("UzPodlU"), false);
    v()->NastavPodleObjektu(QStringLiteral("UzPodl"), uz);
    EXPECT_FALSE(uz->isReadOnly());
    EXPECT_EQ(ControlTag(uz), 0);
}

TEST_F(Okno, StandardCodeChoosesTheWindow)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // Each pair is a code and the family whose window must serve it. Several codes share one
    // window: 33, 35 and 342 go to family 2, and 42, 45 and 344 to family 4.
    const QList<QPair<int, int>> cases{{2, 2}, {33, 2}, {35, 2}, {342, 2}, {4, 4}, {42, 4}, {45, 4}, {344, 4}};
    for (const auto &[code, family] : cases) {
        T_Vypocet *w = p->AktVypocet(code);
        EXPECT_EQ(w->MainNorma(), family) << code;
        // The window keeps the exact code it was asked for beside its family, so asking for 342
        // gives MainNorma() 2 but Norma() 342.
        EXPECT_EQ(w->Norma(), code);
    }
    // The known codes pass without a question; this also makes the count of one below belong to
    // code 7 alone.
    EXPECT_TRUE(asked.isEmpty());
    T_Vypocet *w = p->AktVypocet(7);
    // An unknown code still yields a usable window, that of family 2, after the user has been
    // told.
    EXPECT_EQ(w->MainNorma(), 2);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Pozor"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Neznámá norma (7)?\?!\rBude použito ČSN 73 0802!"));
}

TEST_F(Okno, UnknownCodeOfAnItemIsReportedAndReplaced)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"),
         [](tDataFile &d) { d.WriteInteger(kRoom, QStringLiteral("Norma"), 7); });
    // Exactly one question for the one wrong item: it is reported while the project is being read
    // and not again when the item is shown.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("V položce \"{A0000000-0000-4000-8000-000000000001}\" se vyskytla "
                                            "neznámá (7) norma!\r\rPoložce bude přiřazena ČSN 73 0802 !"));
    // The replacement goes into the file as well, so the same room would not be reported at the
    // next reading.
    EXPECT_EQ(data.ReadInteger(kRoom, QStringLiteral("Norma"), 0), 2);
}

TEST_F(Okno, Panel0834ShowsForItsCodesOnly)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // The order matters: 342 is followed by 2 and 344 by 4, which are served by the same windows,
    // so the panel has to be hidden again after it was shown.
    for (int code : {342, 2, 33, 344, 4}) {
        T_Vypocet *w = p->AktVypocet(code);
        // Uses isHidden and not isVisible, because the latter is false for every child of a window
        // that is not on screen.
        EXPECT_EQ(!w->Ctl(QStringLiteral("pn34"))->isHidden(), code == 342 || code == 344) << code;
    }
}

namespace {

// The inputs both room types share, with the values of a room: the room
// "Kancelář" of the fixture and a second room beside it.
struct VstupMistnosti
{
    const char *klic;
    // This column must equal what kancelar.vdn holds, since the tests compare the file with it;
    // pridejSklad writes just one of its values, PocetOsobO.
    double kancelar;
    double sklad;
};
// Apart from SOtvory, which is 1 in both, the rooms differ in every input, so values written into
// the wrong room show up in the comparison.
const VstupMistnosti kSpolecneVstupy[] = {
    {"PlochaM", 20, 35.5},  {"VyskaM", 3, 4.2},    {"PNM", 40, 75},        {"ANM", 0.9, 1.1},
    {"PodlUsekM", 1, 2},    {"PocetOsob", 2, 5},   {"PocetOsobO", 0, 1},   {"DodatkovePsM", 0, 3.5},
    {"OtvorM", 0, 1.5},     {"SOtvory", 1, 1},     {"So", 2, 3.25},        {"Ho", 3, 1.8},
};
const QString kSklad = QStringLiteral("{A0000000-0000-4000-8000-000000000002}");
const QString kRoom2 = QStringLiteral("\\Místnost\\%1\\").arg(kSklad);

// The fixture with a second room "Sklad" in its compartment; "Kancelář"
// stays the room shown.
void pridejSklad(tDataFile &d)
{
    d.WriteString(kRoom2, QStringLiteral("Name"), QStringLiteral("Sklad"));
    d.WriteString(kRoom2, QStringLiteral("GUID"), kSklad);
    d.WriteInteger(kRoom2, QStringLiteral("Norma"), 2);
    // Not in the shared table, because the room of the other family has no such input. It is
    // written separately to test that it survives a change of standard and back.
    d.WriteFloat(kRoom2, QStringLiteral("DodatkoveAsM"), 0.8);
    for (const VstupMistnosti &v : kSpolecneVstupy) {
        const QString k = QString::fromLatin1(v.klic);
        // Counts and choices are integers in the file.
        if (k == u"PodlUsekM" || k == u"PocetOsob" || k == u"PocetOsobO" || k == u"SOtvory")
            d.WriteInteger(kRoom2, k, int(v.sklad));
        else
            d.WriteFloat(kRoom2, k, v.sklad);
    }
    d.WriteInteger(kRoom, QStringLiteral("PocetOsobO"), 0);
    // The new room has to be entered in three places that must agree: the project's list, the
    // compartment's list and the compartment's count. The first room stays first, which keeps it
    // the one shown.
    const QString obe = QStringLiteral("{A0000000-0000-4000-8000-000000000001},") + kSklad;
    d.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), obe, wsCommaSep);
    d.WriteString(kUsek, QStringLiteral("Místnosti"), obe, wsCommaSep);
    d.WriteInteger(kUsek, QStringLiteral("PocetMistnosti"), 2);
}

// Every shared input of both rooms as the file holds it.
void ocekavejVstupy(tDataFile &data, const char *kdy)
{
    // The fallback of -1 occurs nowhere in the table, so a missing key fails the comparison and
    // cannot pass as a zero. The text kdy tells which stage of a test failed.
    for (const VstupMistnosti &v : kSpolecneVstupy) {
        const QString k = QString::fromLatin1(v.klic);
        EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom, k, -1), v.kancelar) << kdy << " Kancelář " << v.klic;
        EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom2, k, -1), v.sklad) << kdy << " Sklad " << v.klic;
    }
}

} // namespace

TEST_F(Okno, ChangeOfStandardKeepsTheCompartmentAndItsRooms)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), pridejSklad);
    // Compartment and room are remembered by GUID, not by pointer, because the change of standard
    // makes the objects again.
    const QString guid = p->AktUsek();
    const QString room = p->Mistnosti()->rMistnost(0)->GUID();
    ASSERT_EQ(p->Mistnosti()->AktMistnost()->GUID(), room);
    // Changes the compartment shown together with its rooms; the file is expected to carry the new
    // code without a separate write.
    p->ZmenNormu(4);
    tUsek *u = p->Useky()->AktUsek();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GUID(), guid);
    EXPECT_EQ(u->Norma, 4);
    // The owner of an item is the window that computes it, so a new code without a new owner would
    // leave the item with the wrong family.
    EXPECT_EQ(dynamic_cast<T_Vypocet *>(u->Owner)->MainNorma(), 4);
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("Norma"), 0), 4);
    EXPECT_EQ(p->Mistnosti()->rMistnost(0)->GUID(), room);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dynamic_cast<T_Vypocet *>(p->Mistnosti()->rMistnost(i)->Owner)->MainNorma(), 4) << i;
        EXPECT_EQ(p->Mistnosti()->rMistnost(i)->Norma, 4) << i;
    }
    EXPECT_EQ(u->PocMistnosti(), 2);
    // The page now holds the input panel of the new family, and the panel of the old one must have
    // left it, or both would lie in the same page.
    EXPECT_EQ(static_cast<QWidget *>(p->AktVypocet(4)->pnZadani())->parentWidget(), p->pnUsek);
    EXPECT_NE(static_cast<QWidget *>(p->AktVypocet(2)->pnZadani())->parentWidget(), p->pnUsek);
    EXPECT_GT(zmeny, 0);
    // Each room is made again from its own section: the room shown shows
    // its values, the other keeps its own (it is not written with the
    // values of the room the controls showed).
    EXPECT_EQ(p->Mistnosti()->AktMistnost()->GUID(), room);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("PlochaM")->GetFloat(), 20.0);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("VyskaM")->GetFloat(), 3.0);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("PNM")->GetFloat(), 40.0);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("ANM")->GetFloat(), 0.9);
    EXPECT_EQ(ctl<TEditN>("PocetOsob")->GetInteger(), 2);
    // Writes the controls over the sections once more. If the wrong room's values were in the
    // controls, this is the step that would spread them into the file.
    p->Mistnosti()->WritePol();
    p->Useky()->WritePol();
    ocekavejVstupy(data, "0804");
    // And back: the input only the ČSN 73 0802 room has waited in the file.
    p->ZmenNormu(2);
    p->Mistnosti()->WritePol();
    ocekavejVstupy(data, "0802");
    EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom, QStringLiteral("DodatkoveAsM"), -1), 1.0);
    // The second room was not shown at any time, so its 0.8 can only have come through from its
    // own section.
    EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom2, QStringLiteral("DodatkoveAsM"), -1), 0.8);
    EXPECT_DOUBLE_EQ(ctl<TEditN>("DodatkoveAsM")->GetFloat(), 1.0);
}

// A room moved into a compartment of the other family is made again there
// with its inputs, whether it is the room shown or not.
TEST_F(Okno, ARoomMovedIntoTheOtherFamilyKeepsItsInputs)
{
    const QString kUsek04 = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000004}\\");
    // Adds an empty compartment of family 4 after the existing one. It must be named in the
    // project's list as well as have its own section, so the list is written anew with both GUIDs.
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [&](tDataFile &d) {
        pridejSklad(d);
        d.WriteString(kUsek04, QStringLiteral("Name"), QStringLiteral("Sklady"));
        d.WriteString(kUsek04, QStringLiteral("GUID"), QStringLiteral("{B0000000-0000-4000-8000-000000000004}"));
        d.WriteInteger(kUsek04, QStringLiteral("Norma"), 4);
        d.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"),
                      QStringLiteral("{B0000000-0000-4000-8000-000000000001},{B0000000-0000-4000-8000-000000000004}"),
                      wsCommaSep);
    });
    ASSERT_EQ(p->lbUseky->count(), 2);
    tUsek *u02 = p->Useky()->GetUsek(0);
    tUsek *u04 = p->Useky()->GetUsek(1);
    ASSERT_TRUE(u02 && u04);
    ASSERT_EQ(u04->Norma, 4);
    // The room not shown, then the room shown.
    for (const QString &guid : {kSklad, QStringLiteral("{A0000000-0000-4000-8000-000000000001}")}) {
        // Looked up by GUID before the move and again after it: the move makes the room anew in
        // the other family, so the earlier pointer must not be used afterwards.
        auto *m = dynamic_cast<tMistnost *>(p->Mistnosti()->NajdiPodleGUID(guid));
        ASSERT_NE(m, nullptr);
        p->MoveMistnost(m, m->Usek(), u04);
        m = dynamic_cast<tMistnost *>(p->Mistnosti()->NajdiPodleGUID(guid));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Norma, 4);
        EXPECT_EQ(m->Usek(), u04);
    }
    EXPECT_EQ(u04->PocMistnosti(), 2);
    EXPECT_EQ(u02->PocMistnosti(), 0);
    p->Mistnosti()->WritePol();
    ocekavejVstupy(data, "moved");
    auto *kancelar = dynamic_cast<tMistnost *>(
        p->Mistnosti()->NajdiPodleGUID(QStringLiteral("{A0000000-0000-4000-8000-000000000001}")));
    // Shows the room before its controls are read, since the window's inputs hold the values of
    // one room at a time.
    ASSERT_TRUE(p->GoToMistnost(kancelar));
    EXPECT_DOUBLE_EQ(p->AktVypocet(4)->Ctl<TEditN>(QStringLiteral("PlochaM"))->GetFloat(), 20.0);
    EXPECT_DOUBLE_EQ(p->AktVypocet(4)->Ctl<TEditN>(QStringLiteral("PNM"))->GetFloat(), 40.0);
}

// A room whose pn and an its contents give takes them as the other family
// weighs the same contents (ČSN 73 0804 counts a content's kp1·kp2, and takes
// its K by mass where ČSN 73 0802 weighs am), and gets them back on return.
TEST_F(Okno, AChangeOfStandardRecomputesWhatARoomsContentsGive)
{
    // 1000 kg of K 1, am 0,9 and kp1 0,5 over the room's 20 m².
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [](tDataFile &d) {
        d.WriteString(kRoom, QStringLiteral("PnAn"),
                      CommaTextOf({QStringLiteral("Dřevo\\0\\1000\\1\\0\\0\\0,9\\\\\\\\0,5\\1")}), wsCommaSep);
        d.WriteFloat(kRoom, QStringLiteral("PNM"), 50);
        d.WriteFloat(kRoom, QStringLiteral("ANM"), 0.9);
    });
    // 1000 kg over 20 m² with K 1 gives 50, the figure for family 2. Family 4 multiplies by kp1
    // 0.5 and gets 25. The coefficient is the content's K of 1 in family 4 and its am of 0.9 in
    // family 2.
    const struct
    {
        int norma;
        double pn, an;
    } kroky[] = {{4, 25, 1}, {2, 50, 0.9}};
    for (const auto &k : kroky) {
        SCOPED_TRACE(k.norma);
        p->ZmenNormu(k.norma);
        // Checked in the controls first and, after WritePol, in the file, so a figure that is
        // right on screen but stored from the old family would be found.
        EXPECT_NEAR(ctl<TEditN>("PNM")->GetFloat(), k.pn, 1e-9);
        EXPECT_NEAR(ctl<TEditN>("ANM")->GetFloat(), k.an, 1e-9);
        p->Mistnosti()->WritePol();
        EXPECT_NEAR(data.ReadFloat(kRoom, QStringLiteral("PNM"), -1), k.pn, 1e-9);
        EXPECT_NEAR(data.ReadFloat(kRoom, QStringLiteral("ANM"), -1), k.an, 1e-9);
        // Only what follows from the contents may change; the entered area stays as it was.
        EXPECT_DOUBLE_EQ(data.ReadFloat(kRoom, QStringLiteral("PlochaM"), -1), 20.0);
    }
    // The family of ČSN 73 0804 computes with the contents' own K.
    EXPECT_NEAR(data.ReadFloat(kRoom, QStringLiteral("K_"), -1), 1.0, 1e-9);
}

TEST_F(Okno, NewCompartmentAndRoomAreCreatedAndShown)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // The first name answers the new compartment, the second the new room.
    names << QStringLiteral("Sklad") << QStringLiteral("Regál");
    p->NewUsek(4);
    ASSERT_EQ(p->lbUseky->count(), 2);
    tUsek *u = p->Useky()->AktUsek();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Name, QStringLiteral("Sklad"));
    EXPECT_EQ(u->Norma, 4);
    // The header pads its text with spaces, hence the trimming before the comparison.
    EXPECT_EQ(p->pnNUseku->text().trimmed(), u->VisibleName());
    // Armed before novaMistnost, which opens the room's window and does not return until a button
    // has closed it.
    clickInModals({QStringLiteral("OkBtn")});
    v()->novaMistnost();
    ASSERT_EQ(u->PocMistnosti(), 1);
    EXPECT_EQ(u->rMistnostI(0)->Name, QStringLiteral("Regál"));
    // The project counts the fixture's room and the new one, while the compartment's own list
    // holds just the new one.
    EXPECT_EQ(p->lbMistnosti->count(), 2);
    EXPECT_EQ(v()->MistnostiUBox().Count(), 1);
    EXPECT_EQ(p->Mistnosti()->AktMistnost(), u->rMistnostI(0));
    // A cancelled name creates nothing.
    p->NewUsek(2);
    EXPECT_EQ(p->lbUseky->count(), 2);
}

TEST_F(Okno, DeletingAnItemAsksFirst)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    answer = mrNo;
    // The return value tells whether the item was erased, so a refusal gives false and leaves the
    // list as it was.
    EXPECT_FALSE(p->Useky()->ErasePol());
    EXPECT_EQ(p->lbUseky->count(), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Pozor"));
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Opravdu chcete vymazat \"Kancelář\"")));
    answer = mrYes;
    EXPECT_TRUE(p->Useky()->ErasePol());
    EXPECT_EQ(p->lbUseky->count(), 0);
}

TEST_F(Okno, PreviousStateIsTakenOrCleared)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << QStringLiteral("Původní") << QStringLiteral("Nový");
    p->NewUsek(342);
    const QString puvodni = p->AktUsek();
    // The 0802 family starts a compartment in "skupina II"; this one is the
    // original state.
    ctl<TRadioGroup>("Skupina34")->SetItemIndex(0);
    // Stores the group chosen for this compartment before the next NewUsek makes another one
    // current.
    p->Useky()->WritePol();
    // No other compartment of the code in its original state.
    auto *edit = ctl<TEditN>("PredchoziStav");
    // The only compartment with this code is the one shown, and it is not offered as its own
    // previous state.
    v()->predchoziStav();
    EXPECT_EQ(edit->text(), QStringLiteral("(nezadáno)"));
    p->NewUsek(342);
    tUsek *novy = p->Useky()->AktUsek();
    ASSERT_NE(novy->GUID(), puvodni);
    // Setting the index from code is followed by an explicit call of the handler. With a single
    // candidate it takes that one without opening a picker.
    ctl<TRadioGroup>("Skupina34")->SetItemIndex(1);
    v()->skupina34(true);
    EXPECT_EQ(edit->text(), QStringLiteral("Původní"));
    // The reference is stored as the name, a tab and the GUID, so a reader can show the name and
    // still find the compartment by its GUID.
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PredchoziStav.GUID"), QString()), QStringLiteral("Původní\t") + puvodni);
    EXPECT_FALSE(ctl("pnNevim")->isHidden());
    EXPECT_TRUE(ctl("pnOsob")->isHidden());
}

TEST_F(Okno, SeveralPreviousStatesAreOfferedInThePicker)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << QStringLiteral("Původní A") << QStringLiteral("Původní B") << QStringLiteral("Nový");
    QStringList puvodni;
    // Two compartments with group index 0 are stored, which leaves the third with more than one
    // candidate.
    for (int i = 0; i < 2; ++i) {
        p->NewUsek(342);
        puvodni << p->AktUsek();
        ctl<TRadioGroup>("Skupina34")->SetItemIndex(0);
        p->Useky()->WritePol();
    }
    p->NewUsek(342);
    tUsek *novy = p->Useky()->AktUsek();
    auto *edit = ctl<TEditN>("PredchoziStav");
    // Prepares the answer to the picker and returns; the dialog appears later, so each call must
    // come before the action that opens it. The row is chosen even when the dialog is then
    // cancelled.
    const auto vyber = [this](int radek, bool ok) {
        withModal<T_VyberUsek>([radek, ok](T_VyberUsek *d) {
            EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Použít původní stav pro \""))) << d->windowTitle().toStdString();
            // Two rows: neither the compartment being edited nor the fixture's own, which has
            // another code, is offered.
            EXPECT_EQ(d->Useky->count(), 2);
            d->Useky->setCurrentRow(radek);
            (ok ? d->btOK : d->btCancel)->click();
        });
    };
    vyber(1, true);
    ctl<TRadioGroup>("Skupina34")->SetItemIndex(1);
    v()->skupina34(true);
    EXPECT_EQ(edit->text(), QStringLiteral("Původní B"));
    // The GUID is compared as well as the name, which shows that the row picked leads to the
    // compartment listed there.
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PredchoziStav.GUID"), QString()), QStringLiteral("Původní B\t") + puvodni.at(1));
    // Cancelled, the choice stays.
    vyber(0, false);
    // The picker opens with the other row selected and is cancelled, so an unchanged text proves
    // that the selection alone has no effect.
    v()->predchoziStav();
    EXPECT_EQ(edit->text(), QStringLiteral("Původní B"));
    EXPECT_EQ(novy->ReadStr(QStringLiteral("PredchoziStav.GUID"), QString()), QStringLiteral("Původní B\t") + puvodni.at(1));
}

TEST_F(Okno, CompartmentIsComputedOnAWorkerAndItsResultShown)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // Set up before the calculation starts, so that a result arriving quickly is not missed.
    QSignalSpy spy(p.get(), &TProjektVypocty::VypocetHotov);
    p->RunVypocet();
    // RunVypocet returns before the result is there. The wait runs the event loop, through which
    // the worker's result arrives, for at most 20 seconds.
    ASSERT_TRUE(spy.wait(20000));
    ASSERT_FALSE(vysledky.isEmpty());
    // Each result is a success flag with a text, and the text is printed when the flag is false.
    EXPECT_TRUE(vysledky.last().first) << qPrintable(vysledky.last().second);
    EXPECT_FALSE(vysledky.last().second.isEmpty());
}

TEST_F(Okno, WrittenProjectReadsBackWithItsNewItems)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << QStringLiteral("Sklad") << QStringLiteral("Regál");
    p->NewUsek(4);
    clickInModals({QStringLiteral("OkBtn")});
    v()->novaMistnost();
    ctl<TEditN>("PNM")->SetFloat(33);
    // Brings the values still held in controls, such as the 33 just set, into the data before it
    // is turned into lines.
    p->WriteData();
    QStringList lines;
    data.SaveTo(lines);
    // The project goes before the widget tree it is shown in, and root is set to null so that no
    // pointer to the deleted widget is left when open builds a new one.
    p.reset();
    delete root;
    root = nullptr;
    // No path is given; the lambda puts the saved lines in place of the data, so the second
    // project is read from just what the first one wrote.
    open(QString(), [&lines](tDataFile &d) { d = tDataFile::CreateFrom(lines); });
    ASSERT_EQ(p->lbUseky->count(), 2);
    tUsek *sklad = p->UsekJm(QStringLiteral("Sklad"));
    EXPECT_EQ(sklad->Norma, 4);
    ASSERT_EQ(sklad->PocMistnosti(), 1);
    // The new room's GUID was made during the test, so its section is asked from the room instead
    // of being written out.
    EXPECT_DOUBLE_EQ(data.ReadFloat(sklad->rMistnostI(0)->Section(), QStringLiteral("PNM"), 0), 33);
    // An unknown name throws; callers of UsekJm need not check for null but must expect the
    // exception.
    EXPECT_THROW(p->UsekJm(QStringLiteral("Neni")), Exception);
}

TEST_F(Okno, NewRoomsWithDalsiAreKeptAndTheCancelledOneIsDeleted)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << "R1" << "R2" << "R3" << "R4";
    const int predtim = p->lbMistnosti->count();
    // Each btDalsi keeps the current room and goes on to another, which takes the next name. Four
    // names therefore meet four clicks: R1 to R3 are kept and R4 is cancelled.
    clickInModals({"btDalsi", "btDalsi", "btDalsi", "CancelBtn"});
    v()->novaMistnost();
    tUsek *u = p->Useky()->AktUsek();
    QStringList mistnosti;
    for (int i = 0; i < u->PocMistnosti(); ++i)
        mistnosti << u->rMistnostI(i)->Name;
    EXPECT_EQ(mistnosti, (QStringList{"Kancelář", "R1", "R2", "R3"}));
    EXPECT_EQ(p->lbMistnosti->count(), predtim + 3);
    EXPECT_EQ(v()->MistnostiUBox().Count(), 4);
    // The room editor is back in its place.
    auto *sc = qobject_cast<QScrollArea *>(p->pnMistnost->parentWidget()->parentWidget());
    // A widget set in a QScrollArea is a child of its viewport, so the area itself is two parents
    // up.
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->widget(), p->pnMistnost);
    EXPECT_EQ(static_cast<QWidget *>(v()->sxMistnost())->parentWidget(), p->pnMistnost);
}

// With the lists on screen, a cancelled new room leaves the project's room
// list while the room still exists: the list draws its rows as one goes.
TEST_F(Okno, ACancelledNewRoomLeavesTheShownListsWhole)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // The lists must really be on screen, as hidden ones are not painted and would not touch a row
    // whose room is going.
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    names << "R1";
    const int predtim = p->lbMistnosti->count();
    clickInModals({"CancelBtn"});
    v()->novaMistnost();
    ASSERT_EQ(p->lbMistnosti->count(), predtim);
    for (int i = 0; i < p->lbMistnosti->count(); ++i)
        EXPECT_FALSE(p->lbMistnosti->item(i)->text().startsWith(QStringLiteral("R1")));
    EXPECT_EQ(v()->MistnostiUBox().Count(), 1);
    // The room shown is one that exists, and the header names it.
    ASSERT_NE(p->Mistnosti()->AktMistnost(), nullptr);
    // The cancelled room was the one shown for a while, so the page has to return to a room that
    // remains.
    EXPECT_EQ(p->Mistnosti()->AktMistnost()->Name, QStringLiteral("Kancelář"));
    EXPECT_EQ(p->pnNMistnosti->text().trimmed(), QStringLiteral("Kancelář"));
}

// The room header names the room and its compartment with its standard
// whole: beside each other where they fit, the compartment below the room's
// name on a room side too narrow for both (as on a 1366 px screen), never cut
// or out of the header.
TEST_F(Okno, TheRoomHeaderShowsTheCompartmentAndStandardWhole)
{
    const struct
    {
        const char *mistnost;
        bool vedle;
    } cases[] = {{"Kancelář", true}, {"Zasedací místnost vedení a sekretariát", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mistnost);
        const QString jmeno = QString::fromUtf8(c.mistnost);
        open(QStringLiteral("vdcalc/02/kancelar.vdn"), [&jmeno](tDataFile &d) {
            d.WriteString(QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\"), QStringLiteral("Name"),
                          jmeno);
        });
        // A fixed size makes the outcome depend on the length of the name: the short one fits
        // beside the compartment, the long one does not.
        root->resize(1300, 760);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
        QWidget *hlavicka = p->lbNorma->parentWidget();
        // The header is laid out only after the window is shown, so the geometry is read once the
        // label is visible and has a real width.
        QTRY_VERIFY(p->lbNorma->isVisible() && p->lbNorma->width() > 20);
        QTest::qWait(20);
        EXPECT_EQ(p->lbNorma->text().trimmed(), QStringLiteral("Kancelář - ČSN 73 0802"));
        EXPECT_EQ(p->pnNMistnosti->text().trimmed(), jmeno);
        for (QLabel *l : {p->lbNorma, p->pnNMistnosti}) {
            EXPECT_TRUE(hlavicka->rect().contains(l->geometry())) << hlavicka->width();
            // The label must be at least as wide as its text in its own font, which is what being
            // shown uncut means here.
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text().trimmed()));
        }
        // Equal y means the labels stand side by side; different y means one is below the other.
        EXPECT_EQ(p->lbNorma->y() == p->pnNMistnosti->y(), c.vedle) << hlavicka->width();
        EXPECT_FALSE(p->lbNorma->geometry().intersects(p->pnNMistnosti->geometry()));
    }
}

TEST_F(Okno, MovingPastTheLastRoomOfTheCompartmentMakesARealRoom)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *lb = ctl<TJustListBox>("MistnostiU");
    ASSERT_NE(lb, nullptr);
    tUsek *u = p->Useky()->AktUsek();
    const int predtim = p->lbMistnosti->count();
    // Starts from the last row, because Down elsewhere in the list would just move the selection.
    lb->setCurrentRow(lb->count() - 1);
    // Down past the last room asks for a new room as "+" does.
    names << "Sklad";
    clickInModals({"OkBtn"});
    QTest::keyClick(lb, Qt::Key_Down);
    // The list must not open a row for typing: the name comes from the question and the room from
    // the same path as the button.
    EXPECT_FALSE(lb->IsEditing());
    ASSERT_EQ(lb->count(), 2);
    ASSERT_EQ(u->PocMistnosti(), 2);
    EXPECT_EQ(u->rMistnostI(1)->Name, QStringLiteral("Sklad"));
    for (int i = 0; i < lb->count(); ++i) {
        EXPECT_NE(lb->item(i)->text(), QStringLiteral("New item"));
        // Every row has to stand for a room; a row without an object would be one the list had
        // added by itself.
        EXPECT_NE(v()->MistnostiUBox().Object(i), nullptr) << i;
    }
    EXPECT_EQ(p->lbMistnosti->count(), predtim + 1);
    // Cancelled at its name, nothing is added and no line is left behind.
    lb->setCurrentRow(lb->count() - 1);
    // The queue is empty again, so the name question ends as cancelled and the counts below must
    // stay as they were.
    QTest::keyClick(lb, Qt::Key_Down);
    EXPECT_FALSE(lb->IsEditing());
    EXPECT_EQ(lb->count(), 2);
    EXPECT_EQ(u->PocMistnosti(), 2);
    EXPECT_EQ(p->lbMistnosti->count(), predtim + 1);
}

TEST_F(Okno, SeveralRoomsOfTheCompartmentAreDraggedToANewPlace)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << "R1" << "R2";
    // The first click keeps R1 and goes on to R2, the second closes the window with R2 kept, so
    // the list becomes Kancelář, R1, R2.
    clickInModals({"btDalsi", "OkBtn"});
    v()->novaMistnost();
    tUsek *u = p->Useky()->AktUsek();
    auto *lb = ctl<TJustListBox>("MistnostiU");
    ASSERT_EQ(lb->count(), 3);
    EXPECT_EQ(lb->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Reads the order from the compartment and not from the list box, so the two can be compared
    // with each other.
    const auto poradi = [u] {
        QStringList r;
        for (int i = 0; i < u->PocMistnosti(); ++i)
            r << u->rMistnostI(i)->Name;
        return r;
    };
    // R1 and R2 picked together and dropped on the first room: moved up,
    // they land before it.
    lb->clearSelection();
    lb->item(1)->setSelected(true);
    lb->item(2)->setSelected(true);
    // The second argument is the row dropped on. Rows 1 and 2 go before row 0 and keep their order
    // between themselves.
    PresunVybraneMistnosti(v(), 0);
    EXPECT_EQ(poradi(), (QStringList{"R1", "R2", "Kancelář"}));
    QStringList radky;
    for (int i = 0; i < lb->count(); ++i)
        radky << lb->item(i)->text();
    EXPECT_EQ(radky, poradi());
    // The file's list follows the move at once, with no WritePol in between.
    EXPECT_EQ(data.ReadString(kUsek, QStringLiteral("Místnosti")),
              u->rMistnostI(0)->GUID() + u',' + u->rMistnostI(1)->GUID() + u',' + u->rMistnostI(2)->GUID());
    EXPECT_GT(zmeny, 0);
    // The first one dropped on the last: moved down, it lands behind it.
    lb->clearSelection();
    lb->item(0)->setSelected(true);
    // R1 goes from row 0 to row 2. Landing behind Kancelář gives R2, Kancelář, R1; landing before
    // it would have left R1 in the middle.
    PresunVybraneMistnosti(v(), 2);
    EXPECT_EQ(poradi(), (QStringList{"R2", "Kancelář", "R1"}));
    // Onto a picked room nothing moves.
    lb->clearSelection();
    lb->item(1)->setSelected(true);
    PresunVybraneMistnosti(v(), 1);
    EXPECT_EQ(poradi(), (QStringList{"R2", "Kancelář", "R1"}));
}

TEST_F(Okno, ARoomOfTheCompartmentShowsItsShortResultAsAHint)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *lb = ctl<TJustListBox>("MistnostiU");
    ASSERT_EQ(lb->count(), 1);
    root->show();
    const QPoint bod = lb->visualItemRect(lb->item(0)).center();
    // The event a resting mouse would cause is built by hand and sent to the viewport, which is
    // where an item view receives its mouse and help events.
    QHelpEvent e(QEvent::ToolTip, bod, lb->viewport()->mapToGlobal(bod));
    QApplication::sendEvent(lb->viewport(), &e);
    const QString vysledek = v()->MistnostiUBox().Object(0)->GetResult();
    // Without this check an empty result could match an empty tooltip and prove nothing.
    ASSERT_FALSE(vysledek.isEmpty());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), vysledek);
}

TEST_F(Okno, EveryPageControlComesBackOnItsPageButTheDistancePurposes)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    auto *cesty = ctl<QTabWidget>("pcCestyExt");
    auto *odstupy = ctl<QTabWidget>("pcOdstupy");
    ASSERT_NE(cesty, nullptr);
    ASSERT_NE(odstupy, nullptr);
    ASSERT_GE(cesty->count(), 2);
    cesty->setCurrentIndex(1);
    // Stores the current page of the window's tab controls in the Desktop section, each under the
    // control's name.
    p->SavePC(v());
    const QString desktop = QStringLiteral("\\Desktop\\");
    EXPECT_EQ(data.ReadInteger(desktop, QStringLiteral("pcCestyExt"), -1), 1);
    // The fallback of -1 comes back because the distance pages are left out: their page follows
    // from the purpose chosen, not from where the user last was.
    EXPECT_EQ(data.ReadInteger(desktop, QStringLiteral("pcOdstupy"), -1), -1);
    // Moves away from the stored page first, so that index 1 after loading can only come from the
    // file.
    cesty->setCurrentIndex(0);
    p->LoadPC(v());
    EXPECT_EQ(cesty->currentIndex(), 1);
}

TEST_F(Okno, DeletingARoomOfTheCompartmentSelectsItsNeighbour)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    names << "R1" << "R2";
    clickInModals({"btDalsi", "OkBtn"});
    v()->novaMistnost();
    tUsek *u = p->Useky()->AktUsek();
    ASSERT_EQ(u->PocMistnosti(), 3);
    // The middle one goes; the one behind it takes its place.
    v()->MistnostiUBox().SetItemIndex(1);
    answer = mrNo;
    // Refused, so the compartment keeps its three rooms and row 1 stays selected for the second
    // attempt.
    v()->smazMistnost();
    EXPECT_EQ(u->PocMistnosti(), 3);
    answer = mrYes;
    v()->smazMistnost();
    ASSERT_EQ(u->PocMistnosti(), 2);
    // The index stays at 1 while the room behind it changes from R1 to R2.
    EXPECT_EQ(v()->MistnostiUBox().ItemIndex(), 1);
    ASSERT_NE(v()->AktMistnost(), nullptr);
    EXPECT_EQ(v()->AktMistnost()->Name, QStringLiteral("R2"));
    // The room selected in the compartment and the one on the project's room page must be the same
    // object, or edits would go to another room than the one marked.
    EXPECT_EQ(p->Mistnosti()->AktMistnost(), v()->AktMistnost());
    // The last two: no selection is left once the list is empty.
    v()->smazMistnost();
    v()->smazMistnost();
    EXPECT_EQ(u->PocMistnosti(), 0);
    EXPECT_EQ(v()->MistnostiUBox().ItemIndex(), -1);
}

TEST_F(Okno, DeletingTheCompartmentAsksAndClearsItsHeader)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    answer = mrNo;
    p->DeleteUsek();
    EXPECT_EQ(p->lbUseky->count(), 1);
    answer = mrYes;
    p->DeleteUsek();
    EXPECT_EQ(p->lbUseky->count(), 0);
    // With no compartment left the header is emptied, so it does not go on naming the deleted one.
    EXPECT_TRUE(p->pnNUseku->text().isEmpty());
    EXPECT_GT(zmeny, 0);
}

TEST_F(Okno, ResultPanelShowsTheShortResultOrTheError)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    QLabel panel;
    // A null compartment is accepted and gives an empty panel in the normal colour.
    v()->ZobrazVysledek(&panel, nullptr);
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0, 128, 128));
    names << QStringLiteral("Prázdný");
    // A new compartment has no rooms, so it cannot be computed: the panel turns red and shows the
    // message in place of a result.
    p->NewUsek(2);
    v()->ZobrazVysledek(&panel, p->Useky()->AktUsek());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(panel.text().startsWith(QStringLiteral("  \"Počet místností\""))) << qPrintable(panel.text());
    // Returns to a compartment that can be computed, which checks that the red does not remain on
    // the same label.
    p->lbUseky->setCurrentRow(0);
    v()->ZobrazVysledek(&panel, p->Useky()->AktUsek());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_TRUE(panel.text().startsWith(QStringLiteral("  ")));
}

TEST(OnOff, ShowsTheChildrenOfTheTagButNeverTouchesRadioButtons)
{
    QWidget pn;
    auto child = [&pn](int tag, bool radio = false) {
        QWidget *w = radio ? static_cast<QWidget *>(new QRadioButton(&pn)) : new QWidget(&pn);
        SetControlTag(w, tag);
        w->setVisible(!radio);
        return w;
    };
    // For OnOff with 3 the child tagged 0 stays shown as common to every choice, the one tagged 3
    // is shown and the one tagged 5 is hidden.
    QWidget *vzdy = child(0), *tri = child(3), *pet = child(5), *radio = child(5, true);
    T_Vypocet::OnOff(&pn, 3);
    EXPECT_FALSE(vzdy->isHidden());
    EXPECT_FALSE(tri->isHidden());
    EXPECT_TRUE(pet->isHidden());
    EXPECT_TRUE(radio->isHidden());
}

TEST_F(Okno, RoomRenamedInTheCompartmentListIsRenamedInTheProject)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    v()->MistnostiUBox().SetItemIndex(0);
    // Plays the editing of a row: the new text is put into the list first, and prejmenujMistnost
    // then takes it from there into the room, the project's list and the file.
    v()->MistnostiUBox().SetText(0, QStringLiteral("Sekretariát"));
    v()->prejmenujMistnost();
    tMistnost *m = p->Mistnosti()->rMistnost(0);
    EXPECT_EQ(m->Name, QStringLiteral("Sekretariát"));
    EXPECT_EQ(p->lbMistnosti->item(0)->text(), QStringLiteral("Sekretariát"));
    EXPECT_EQ(data.ReadString(kRoom, QStringLiteral("Name")), QStringLiteral("Sekretariát"));
    EXPECT_GT(zmeny, 0);
}

TEST_F(Okno, RoomLeavesTheCompartmentButStaysInTheProject)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    v()->MistnostiUBox().SetItemIndex(0);
    answer = mrNo;
    v()->vyraditMistnost();
    EXPECT_EQ(p->Useky()->AktUsek()->PocMistnosti(), 1);
    ASSERT_EQ(asked.size(), 1);
    // The room and the compartment have the same name in this project, so both quoted names in the
    // question read alike.
    EXPECT_EQ(asked[0].text, QStringLiteral("Opravdu chcete vyřadit místnost \"Kancelář\" z PU \"Kancelář\""));
    answer = mrYes;
    v()->vyraditMistnost();
    EXPECT_EQ(p->Useky()->AktUsek()->PocMistnosti(), 0);
    EXPECT_EQ(v()->MistnostiUBox().Count(), 0);
    ASSERT_EQ(p->lbMistnosti->count(), 1);
    // A room taken out has no compartment, so code that asks a room for its Usek() must expect
    // null.
    EXPECT_EQ(p->Mistnosti()->rMistnost(0)->Usek(), nullptr);
    // And joins it again from the list of rooms without a compartment.
    auto *pridat = ctl("MistnostiU")->findChild<QMenu *>(QStringLiteral("mnPridatMistnost"));
    ASSERT_NE(pridat, nullptr);
    // The menu's rooms are filled in when it is about to be shown. It is not opened here, so the
    // signal is emitted by hand.
    emit pridat->aboutToShow();
    ASSERT_EQ(pridat->actions().size(), 2);
    // The rooms to be added start at index 1, after one fixed entry.
    EXPECT_EQ(pridat->actions()[1]->text(), QStringLiteral("Kancelář"));
    pridat->actions()[1]->trigger();
    EXPECT_EQ(p->Useky()->AktUsek()->PocMistnosti(), 1);
    EXPECT_EQ(v()->MistnostiUBox().Count(), 1);
}

TEST_F(Okno, ProjectOfTheOtherFamilyNeverMakesThe0802Window)
{
    open(QStringLiteral("vdcalc/04/vyroba.vdn"));
    ASSERT_GT(p->lbUseky->count(), 0);
    EXPECT_TRUE(p->HasVypocet(4));
    EXPECT_FALSE(p->HasVypocet(2));
    EXPECT_EQ(v()->MainNorma(), 4);
    QSignalSpy spy(p.get(), &TProjektVypocty::VypocetHotov);
    p->RunVypocet();
    ASSERT_TRUE(spy.wait(20000));
    // Checked again after the calculation, since computing could also ask for the other family's
    // window and so make it.
    EXPECT_FALSE(p->HasVypocet(2));
}

TEST_F(Okno, TheConstantLoadsCoefficientIsEnteredWithTheConstantLoad)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    QWidget *as = ctl("DodatkoveAsM");
    ASSERT_NE(as, nullptr);
    ASSERT_NE(as->parentWidget(), nullptr);
    // The parent decides where the user finds the input, so moving it out of this group box fails
    // the test.
    EXPECT_EQ(as->parentWidget()->objectName(), QStringLiteral("gbStale"));
}

TEST_F(Okno, LongStepsOfTheWindowSayWhatTheyDo)
{
    QStringList napovedy;
    // The third argument receives the host before the project is built, so the messages of the
    // opening itself are caught.
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), {}, [&napovedy](ProjektOknoHost &h, QVBoxLayout *) {
        h.napoveda = [&napovedy](const QString &text) { napovedy << text; };
    });
    EXPECT_TRUE(napovedy.contains(QStringLiteral("Vytvářím modul ČSN 73 0802"))) << napovedy.join(u'|').toStdString();
    EXPECT_TRUE(napovedy.contains(QStringLiteral("Vytvářím požární úsek \"Kancelář\""))) << napovedy.join(u'|').toStdString();
    // Drops the messages of the opening, so the exact comparison below covers the deletion alone.
    napovedy.clear();
    answer = mrYes;
    p->DeleteUsekSMistnostmi();
    EXPECT_EQ(p->lbUseky->count(), 0);
    // The empty text at the end clears the message once the long step is over.
    EXPECT_EQ(napovedy, (QStringList{QStringLiteral("Odstraňuji..."), QString()}));
}

TEST_F(Okno, TheCombustiblesFollowTheRoomShownWhateverItsFireLoadReads)
{
    // Two rooms of one pn; only the first has its fire load from contents.
    const QString dilna = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
    const QString sklad = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000002}\\");
    open(QStringLiteral("vdcalc/04/vyroba.vdn"), [&](tDataFile &d) {
        d.WriteString(sklad, QStringLiteral("PNM"), QStringLiteral("40"));
        d.WriteString(dilna, QStringLiteral("PnAn"), QStringLiteral("Dřevo\\0\\50\\1\\0\\0\\1"));
    });
    QWidget *latky = ctl("gbLatky");
    ASSERT_NE(latky, nullptr);
    ASSERT_EQ(p->lbMistnosti->count(), 2);
    // Two rounds, so that the switch is tested in both directions and not just from the state
    // after opening. With the same pn in both rooms, PNM shows no change that could trigger it.
    for (int kolo = 0; kolo < 2; ++kolo) {
        p->lbMistnosti->setCurrentRow(0);
        // The first room takes its load from its contents, so the box is disabled for it and
        // enabled for the second room.
        EXPECT_FALSE(latky->isEnabled()) << kolo;
        p->lbMistnosti->setCurrentRow(1);
        EXPECT_TRUE(latky->isEnabled()) << kolo;
    }
}

TEST_F(Okno, WhileARoomIsEditedInItsWindowTheRoomsPageIsTheActiveOne)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_EQ(p->ActivePage(), 1);
    // Starts at a value that is no page, so a dialog that did not open is told apart from one that
    // opened on the wrong page.
    int behem = -1;
    withModal<QDialog>([this, &behem](QDialog *d) {
        behem = p->ActivePage();
        d->reject();
    });
    // Blocks until the handler above rejects the dialog. The active page is 2 during that time and
    // must be back at 1 afterwards, even though the editing was cancelled.
    p->EditMistnost(p->Mistnosti()->rMistnost(0), T_TempForm::kOk | T_TempForm::kStorno);
    EXPECT_EQ(behem, 2);
    EXPECT_EQ(p->ActivePage(), 1);
}
