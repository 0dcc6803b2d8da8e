// The small windows around the calculation windows as the started program
// uses them: the room editor's size kept from the floating room window, and
// the busy window taking the program's hints while it is shown.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "AppHint.h"
#include "Ini.h"
#include "MainWindow.h"
#include "Pracuji.h"
#include "ProjectWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

class CalcWindowHosts : public ProgramTest
{
protected:
    // The office project of one compartment, copied into the user's folder
    // once and opened.
    T_MainVyp *kancelar()
    {
        if (m_soubor.isEmpty())
            m_soubor = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                   QStringLiteral("kancelar.vdn"));
        return m_soubor.isEmpty() ? nullptr : openProject(m_soubor);
    }

    // "+" beside the compartment's rooms: a name, then the room's own
    // editor, whose size is answered; the new room is cancelled.
    // A floating room window given is hidden before the editor shows.
    QSize velikostEditoruMistnosti(T_MainVyp *w, QWidget *plovouci = nullptr)
    {
        answerName(QStringLiteral("Kancelář 102"));
        QSize velikost;
        QPointer<QWidget> okno = plovouci;
        onModal([&velikost, okno](QWidget *d) {
            if (okno) {
                EXPECT_FALSE(okno->isVisible()) << "the floating room window stands over the new room";
            }
            waitFor([&] {
                d = QApplication::activeModalWidget();
                return d && control(d, QStringLiteral("PlochaM"));
            }, 5000);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Úprava místnosti"));
            velikost = d->size();
            pressButton(d, QStringLiteral("Storno"));
        });
        click(control(w, QStringLiteral("sbMiU")));
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
        return velikost;
    }

    static int ulozeno(const char *klic)
    {
        return _Ini ? _Ini->ReadInteger(QStringLiteral("_ShowForm"), QLatin1String(klic), 0) : -1;
    }

    QString m_soubor;
};

} // namespace

// The room editor of a new room opens as large as the user left the
// floating room window ("Všechny místnosti..."), which a new room hides
// first; after the program is started again it opens as large again.
TEST_F(CalcWindowHosts, TheRoomEditorOpensAsLargeAsTheRoomWindowWasLeft)
{
    ASSERT_TRUE(startProgram());
    // The rooms have their own page, as the settings dialog offers.
    mainWindow()->Settings().WriteBool(QStringLiteral("Program"), QStringLiteral("Místnosti"), true);
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Místnosti"));
    trigger(QStringLiteral("acmnAllMistnosti"));
    QWidget *okno = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QStringLiteral("_ShowForm") && t->isVisible())
                okno = t;
        return okno != nullptr;
    })) << "the floating room window did not show";
    okno->resize(760, 560);

    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    const QSize prvni = velikostEditoruMistnosti(w, okno);
    EXPECT_EQ(ulozeno("Sirka"), 760);
    EXPECT_EQ(ulozeno("Vyska"), 560);
    EXPECT_NEAR(prvni.width(), 760, 10);
    // Never lower than that; the room's inputs may need more.
    EXPECT_GE(prvni.height(), 560 - 10);

    // The new room was cancelled; the project is left as it was.
    answerMessage(QStringLiteral("chcete jej uložit"), QStringLiteral("Ne"));
    endProgram();
    ASSERT_TRUE(startProgram());
    w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    const QSize znovu = velikostEditoruMistnosti(w);
    EXPECT_NEAR(znovu.width(), prvni.width(), 2);
    EXPECT_GE(znovu.height(), 560 - 10);
}

// Before the floating room window was ever used, the room editor takes its
// size from one made at that moment, which stores its size for the next time.
TEST_F(CalcWindowHosts, TheRoomEditorsFirstSizeIsStoredAtTheFirstNeed)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    ASSERT_EQ(ulozeno("Sirka"), 0);
    const QSize prvni = velikostEditoruMistnosti(w);
    EXPECT_GT(ulozeno("Sirka"), 100);
    EXPECT_GT(ulozeno("Vyska"), 100);
    EXPECT_NEAR(prvni.width(), ulozeno("Sirka"), 10);
}

// While a file opens or a protocol is generated, the busy window shows what
// the program says it is doing; afterwards the status bar does again.
TEST_F(CalcWindowHosts, TheBusyWindowShowsTheProgramsHintsWhileItIsUp)
{
    ASSERT_TRUE(startProgram());
    T_MainVelodan *main = mainWindow();
    ShowOpening(QStringLiteral("/data/kancelar.vdn"));
    T_Pracuji *busy = T_Pracuji::Instance();
    ASSERT_NE(busy, nullptr);
    main->ShowHint(QStringLiteral("Vytvářím požární úsek \"Kanceláře\""));
    EXPECT_EQ(busy->Info->text(), QStringLiteral("Vytvářím požární úsek \"Kanceláře\""));
    EXPECT_NE(main->StatusPanel0->text(), QStringLiteral("Vytvářím požární úsek \"Kanceláře\""));
    HideWorking();
    ASSERT_EQ(T_Pracuji::Instance(), nullptr);
    main->ShowHint(QStringLiteral("Soubor otevřen."));
    EXPECT_EQ(main->StatusPanel0->text(), QStringLiteral("Soubor otevřen."));
}
