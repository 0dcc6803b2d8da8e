// The calculation and project windows as the started program offers them:
// the openings catalogue's folder, context help on the item lists and the
// sample texts of the report chapters.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "HelpDialog.h"
#include "MainWindow.h"
#include "Otvor.h"
#include "ProjectWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

class CalcWindows : public ProgramTest
{
protected:
    // The program started with the office project of one compartment open.
    T_MainVyp *kancelar()
    {
        if (!startProgram())
            return nullptr;
        const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"),
                                         dataFile(QStringLiteral("Výpočty"), {}), QStringLiteral("kancelar.vdn"));
        return file.isEmpty() ? nullptr : openProject(file);
    }
};

TEST_F(CalcWindows, TheOpeningsCatalogueIsKeptInTheDatabaseFolder)
{
    ASSERT_TRUE(startProgram());
    const QString katalog = SouborDatabazeOtvoru();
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
        if (!lb->isVisible())
            continue;
        QApplication::setActiveWindow(lb->window());
        lb->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([lb] { return lb->hasFocus(); })) << c.seznam;
        otevreno.clear();
        trigger(QStringLiteral("acPopisjednotlivchpoloek1"));
        ASSERT_EQ(otevreno.size(), 1) << c.seznam;
        EXPECT_EQ(QUrlQuery(otevreno.first()).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded),
                  QString::fromUtf8(c.stranka))
            << otevreno.first().toString().toStdString();
    }
    SetUrlOpener({});
}

TEST_F(CalcWindows, TheRoomPanelsCalculatorWorksOnTheFocusedInput)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *plocha = control<QWidget>(w, QStringLiteral("PlochaM"));
    auto *tlacitko = control<QToolButton>(w, QStringLiteral("sbKalkulacka"));
    ASSERT_NE(plocha, nullptr);
    ASSERT_NE(tlacitko, nullptr);
    if (!tlacitko->isVisible())
        showPage(w->pcMain, QStringLiteral("Místnosti"));
    ASSERT_TRUE(tlacitko->isVisible());
    EXPECT_EQ(tlacitko->text(), QStringLiteral("Kalkulačka"));
    QApplication::setActiveWindow(plocha->window());
    plocha->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([plocha] { return plocha->hasFocus(); }));
    QString titulek;
    onModal([&titulek](QWidget *d) {
        titulek = d->windowTitle();
        d->close();
    });
    click(tlacitko);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_EQ(titulek, QStringLiteral("Kalkulačka"));
}

TEST_F(CalcWindows, SampleTextsAreFilledAfterTheQuestionAndAnnounced)
{
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->rZmena());
    // Refused, nothing is written.
    answerMessage(QStringLiteral("POZOR Všechny texty budou přepsány!!!"), QStringLiteral("Ne"));
    trigger(QStringLiteral("acFillDemoTexts"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_FALSE(w->rZmena());
    // Agreed, every chapter has its sample and the end is announced.
    answerMessage(QStringLiteral("Opravdu chcete naplnit všechny textové položky cvičnými texty?"), QStringLiteral("Ano"));
    answerMessage(QStringLiteral("Hotovo, texty naplněny."), QStringLiteral("OK"));
    trigger(QStringLiteral("acFillDemoTexts"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_TRUE(w->rZmena());
    const QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Editor: "))) << zprava.left(2000).toStdString();
}

} // namespace
