// The calculation and project windows as the started program offers them:
// the openings catalogue's folder, context help on the item lists and the
// sample texts of the report chapters.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "EditNew.h"
#include "HelpDialog.h"
#include "Kalkulacka.h"
#include "MainWindow.h"
#include "Otvor.h"
#include "ProjectWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

// Each test starts the program itself, most through kancelar(), and works on a copy of the
// project, so the rooms and texts it changes do not reach the next test.
class CalcWindows : public ProgramTest
{
protected:
    // The program started with the office project of one compartment open.
    T_MainVyp *kancelar()
    {
        // A failed start gives null, which the tests catch with ASSERT_NE before they touch the
        // window.
        if (!startProgram())
            return nullptr;
        return openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    }
};

TEST_F(CalcWindows, TheOpeningsCatalogueIsKeptInTheDatabaseFolder)
{
    ASSERT_TRUE(startProgram());
    const QString katalog = SouborDatabazeOtvoru();
    // Only the folders are compared: absolutePath() drops the file name, so "x" merely fills the
    // place of one and no such file has to exist.
    EXPECT_EQ(QFileInfo(katalog).absolutePath(),
              QFileInfo(dataFile(QStringLiteral("Databáze"), QStringLiteral("x"))).absolutePath());
    EXPECT_TRUE(katalog.endsWith(QStringLiteral(".DBO"))) << katalog.toStdString();
}

TEST_F(CalcWindows, F1OnTheItemListsOpensTheirOwnHelpPages)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    QList<QUrl> otevreno;
    // Help addresses are collected here instead of being opened, so the test can read which page
    // was asked for.
    SetUrlOpener([&otevreno](const QUrl &u) { otevreno << u; });
    const struct
    {
        const char *seznam, *stranka;
    } pripady[] = {
        {"lbUseky", "Seznam_požárních_úseků"},
        {"lbMistnosti", "Všechny_místnosti"},
    };
    for (const auto &c : pripady) {
        auto *lb = control<QListWidget>(w, QString::fromLatin1(c.seznam));
        ASSERT_NE(lb, nullptr) << c.seznam;
        // A hidden list cannot take the focus, so it is passed over.
        if (!lb->isVisible())
            continue;
        // Qt gives the keyboard focus only within the active window; without this the wait for
        // hasFocus() below could run out.
        QApplication::setActiveWindow(lb->window());
        lb->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([lb] { return lb->hasFocus(); })) << c.seznam;
        // Emptied for each list, so that the count of one below belongs to this trigger alone.
        otevreno.clear();
        trigger(QStringLiteral("acPopisjednotlivchpoloek1"));
        ASSERT_EQ(otevreno.size(), 1) << c.seznam;
        // The address may carry the Czech letters percent-encoded; FullyDecoded turns them back
        // before the comparison with the plain title.
        EXPECT_EQ(QUrlQuery(otevreno.first()).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded),
                  QString::fromUtf8(c.stranka))
            << otevreno.first().toString().toStdString();
    }
    // The lambda refers to the local otevreno, so it is taken off while the list still exists.
    SetUrlOpener({});
}

// The calculator on a value: opened on it, with "Vložit", whose result
// goes back into the value.
void naHodnote(QWidget *d, const QString &hodnota, const QString &pridat)
{
    auto *k = qobject_cast<T_Kalkulacka *>(d);
    ASSERT_NE(k, nullptr) << "not the calculator: " << d->metaObject()->className();
    EXPECT_EQ(k->windowTitle(), QStringLiteral("Kalkulačka"));
    EXPECT_TRUE(k->sbVlozit->isVisible()) << "opened without \"Vložit\"";
    // Only the beginning is compared, so "20" accepts a value shown as "20" as well as "20,00".
    EXPECT_TRUE(k->edVstup->currentText().startsWith(hodnota)) << k->edVstup->currentText().toStdString();
    k->edVstup->setEditText(k->edVstup->currentText() + pridat);
    k->Evaluate();
    // The assertion below only leaves this function. A calculator still open would keep the
    // caller's click or key press waiting, so it is closed first.
    if (!k->sbVlozit->isEnabled())
        k->reject();
    ASSERT_TRUE(k->sbVlozit->isEnabled());
    k->sbVlozit->click();
}

TEST_F(CalcWindows, TheRoomPanelsCalculatorWorksOnTheFocusedInput)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *plocha = control<TEditN>(w, QStringLiteral("PlochaM"));
    auto *tlacitko = control<QToolButton>(w, QStringLiteral("sbKalkulacka"));
    ASSERT_NE(plocha, nullptr);
    ASSERT_NE(tlacitko, nullptr);
    // The room panel can stand on either page; when the button is not in sight here, the rooms'
    // own page is tried.
    if (!tlacitko->isVisible())
        showPage(w->pcMain, QStringLiteral("Místnosti"));
    ASSERT_TRUE(tlacitko->isVisible());
    EXPECT_EQ(tlacitko->text(), QStringLiteral("Kalkulačka"));
    // The starting value the result rests on: 20,00 with "*2" appended has to come back as 40,00.
    ASSERT_EQ(plocha->text(), QStringLiteral("20,00"));
    QApplication::setActiveWindow(plocha->window());
    plocha->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([plocha] { return plocha->hasFocus(); }));
    // Set up before the click, because the calculator is modal and the click may not return until
    // it has closed.
    onModal([](QWidget *d) { naHodnote(d, QStringLiteral("20"), QStringLiteral("*2")); });
    // As the mouse clicks it.
    QTest::mouseClick(tlacitko, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    waitRecalculation();
    EXPECT_EQ(plocha->text(), QStringLiteral("40,00"));
}

// Ctrl+K in "Úprava místnosti" opens the calculator on the value being
// typed, which keeps its text up to the caret and beyond.
TEST_F(CalcWindows, CtrlKInTheRoomEditorOpensTheCalculatorOnTheFocusedValue)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    answerName(QStringLiteral("Sklad"));
    QString plochaPo;
    onModal([this, &plochaPo](QWidget *d) {
        // The dialog handed in need not be the room editor yet, so d is fetched again until the
        // active modal window contains the area input.
        waitFor([&] {
            d = QApplication::activeModalWidget();
            return d && d->findChild<QWidget *>(QStringLiteral("PlochaM"));
        }, 5000);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Úprava místnosti"));
        auto *plocha = control<TEditN>(d, QStringLiteral("PlochaM"));
        ASSERT_NE(plocha, nullptr);
        typeInto(plocha, QStringLiteral("12,5"));
        QApplication::setActiveWindow(d);
        plocha->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([plocha] { return plocha->hasFocus(); }));
        // With the caret before the first digit, a calculator given only the text left of it would
        // open empty and fail the startsWith check in naHodnote.
        plocha->setCursorPosition(0);
        // A second handler, nested in the editor's own, answers the calculator that opens over it:
        // 12,5*4 gives 50.
        onModal([](QWidget *k) { naHodnote(k, QStringLiteral("12,5"), QStringLiteral("*4")); });
        QTest::keyClick(plocha, Qt::Key_K, Qt::ControlModifier);
        waitFor([&] { return modalsDone(); }, 5000);
        // Read before the editor is cancelled, since its input may go with it; the comparison
        // follows outside the handler.
        plochaPo = plocha->text();
        pressButton(d, QStringLiteral("Storno"));
    });
    click(control(w, QStringLiteral("sbMiU")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    EXPECT_EQ(plochaPo, QStringLiteral("50,00"));
}

// A room standing apart in its compartment is drawn struck out in both
// room lists until "Použít pro celý úsek" makes it the compartment's
// representative; then it is bold without the strike-out.
TEST_F(CalcWindows, ARepresentativeCandidateIsStruckOutUntilUsedForTheWholeCompartment)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    // A store of 100 m² with pn 300 beside the office's 40: a candidate.
    answerRoom(QStringLiteral("Sklad"), {{QStringLiteral("PlochaM"), QStringLiteral("100")},
                                         {QStringLiteral("VyskaM"), QStringLiteral("3")},
                                         {QStringLiteral("PNM"), QStringLiteral("300")},
                                         {QStringLiteral("ANM"), QStringLiteral("1")}});
    click(control(w, QStringLiteral("sbMiU")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    waitRecalculation();

    auto *vUseku = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    auto *vProjektu = control<QListWidget>(w, QStringLiteral("lbMistnosti"));
    ASSERT_NE(vUseku, nullptr);
    ASSERT_NE(vProjektu, nullptr);
    // Finds a room by the start of its trimmed text and returns the font its row is drawn with. An
    // empty result means the room is not listed, which the callers tell apart from a wrong font.
    const auto pismo = [](QListWidget *lb, const QString &room) -> std::optional<QFont> {
        for (int i = 0; i < lb->count(); ++i)
            if (lb->item(i)->text().trimmed().startsWith(room))
                return drawnFont(lb, i);
        return std::nullopt;
    };
    for (QListWidget *lb : {vUseku, vProjektu}) {
        const std::optional<QFont> f = pismo(lb, QStringLiteral("Sklad"));
        ASSERT_TRUE(f) << lb->objectName().toStdString();
        EXPECT_TRUE(f->bold()) << lb->objectName().toStdString();
        EXPECT_TRUE(f->strikeOut()) << lb->objectName().toStdString() << ": a candidate not yet chosen";
        // The office must stay without the strike-out, which shows that the mark belongs to the
        // one room and not to the whole list.
        const std::optional<QFont> k = pismo(lb, QStringLiteral("Kancelář"));
        ASSERT_TRUE(k) << lb->objectName().toStdString();
        EXPECT_FALSE(k->strikeOut()) << lb->objectName().toStdString();
    }

    // "Použít pro celý úsek" from the compartment's list.
    for (int i = 0; i < vUseku->count(); ++i)
        if (vUseku->item(i)->text().trimmed().startsWith(QStringLiteral("Sklad")))
            vUseku->setCurrentRow(i);
    // The answer is set up first, as the menu may hold up the signal below until an item is
    // chosen.
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Použít pro celý úsek")); });
    // The signal is emitted directly, at the middle of the row made current by the loop above, in
    // place of a right click with the mouse.
    emit vUseku->customContextMenuRequested(vUseku->visualItemRect(vUseku->currentItem()).center());
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    waitRecalculation();
    EXPECT_TRUE(w->rZmena());
    // Both lists are checked again, because the choice was made in the compartment's list only and
    // the project's list has to follow.
    for (QListWidget *lb : {vUseku, vProjektu}) {
        const std::optional<QFont> f = pismo(lb, QStringLiteral("Sklad"));
        ASSERT_TRUE(f) << lb->objectName().toStdString();
        EXPECT_TRUE(f->bold()) << lb->objectName().toStdString();
        EXPECT_FALSE(f->strikeOut()) << lb->objectName().toStdString() << ": the representative";
    }
}

TEST_F(CalcWindows, SampleTextsAreFilledAfterTheQuestionAndAnnounced)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    // The project must start unchanged, or the two later checks of rZmena() would say nothing
    // about the sample texts.
    ASSERT_FALSE(w->rZmena());
    // Refused, nothing is written.
    answerMessage(QStringLiteral("POZOR Všechny texty budou přepsány!!!"), QStringLiteral("Ne"));
    trigger(QStringLiteral("acFillDemoTexts"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_FALSE(w->rZmena());
    // Agreed, every chapter has its sample and the end is announced.
    answerMessage(QStringLiteral("Opravdu chcete naplnit všechny textové položky cvičnými texty?"), QStringLiteral("Ano"));
    // Both answers are prepared before the action runs: first the question, then the closing
    // announcement.
    answerMessage(QStringLiteral("Hotovo, texty naplněny."), QStringLiteral("OK"));
    trigger(QStringLiteral("acFillDemoTexts"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_TRUE(w->rZmena());
    // The changed flag alone does not show that texts were written, so a report is generated and
    // searched for a piece of them. On failure only its first 2000 characters are printed.
    const QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Editor: "))) << zprava.left(2000).toStdString();
}

} // namespace
