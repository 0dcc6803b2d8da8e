// The small windows around the calculation windows as the started program
// uses them: the room editor's size kept from the floating room window, the
// project's rooms in a window of their own, and the busy window taking the
// program's hints while it is shown.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "AppHint.h"
#include "HelpDialog.h"
#include "Ini.h"
#include "MainWindow.h"
#include "Pracuji.h"
#include "ProjectWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

class CalcWindowHosts : public ProgramTest
{
protected:
    // The office project of one compartment, copied into the user's folder
    // once and opened.
    T_MainVyp *kancelar()
    {
        if (m_soubor.isEmpty())
            return openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"), &m_soubor);
        return openProject(m_soubor);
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
            // Every input of the room is in sight, or the editor is as tall
            // as the screen lets it be.
            auto *posuv = d->findChild<QScrollArea *>();
            ASSERT_NE(posuv, nullptr);
            const int obrazovka = d->screen()->availableGeometry().height();
            EXPECT_TRUE(posuv->verticalScrollBar()->maximum() == 0 || d->frameGeometry().height() >= obrazovka - 60)
                << d->height() << " px of a screen of " << obrazovka << " px hide the room's persons and openings";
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

    // The visible top-level window of that name, after waiting for it.
    static QWidget *okno(const QString &name)
    {
        QWidget *found = nullptr;
        waitFor([&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->objectName() == name && t->isVisible())
                    found = t;
            return found != nullptr;
        }, 5000);
        return found;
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
    // "Upravit místnosti..." of the compartment's rooms.
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    QAction *upravit = w->findChild<QAction *>(QStringLiteral("mnUpravitMistnosti"));
    ASSERT_NE(upravit, nullptr);
    upravit->trigger();
    QWidget *plovouci = okno(QStringLiteral("_ShowForm"));
    ASSERT_NE(plovouci, nullptr) << "the floating room window did not show";
    plovouci->resize(760, 560);

    const QSize prvni = velikostEditoruMistnosti(w, plovouci);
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
    // As wide, and a scroll bar wider when the screen is lower than the room.
    EXPECT_GE(prvni.width(), ulozeno("Sirka") - 10);
    EXPECT_LE(prvni.width(), ulozeno("Sirka") + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10);
}

// Above the room editor the project's rooms keep a third of the height,
// also when the page turned them above the editor while the project was
// opening in a smaller window, until the user moves the handle.
TEST_F(CalcWindowHosts, TheRoomsAboveTheEditorKeepTheirShareOfTheHeight)
{
    ASSERT_TRUE(startProgram());
    mainWindow()->resize(1000, 560);
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *split = w->findChild<QSplitter *>(QStringLiteral("spMistnosti"));
    ASSERT_NE(split, nullptr);
    const auto tretina = [split] {
        return split->orientation() == Qt::Vertical
               && split->sizes().value(0) >= (split->height() - split->handleWidth()) / 3 - 2;
    };
    EXPECT_TRUE(waitFor(tretina, 3000)) << split->sizes().value(0) << " px of " << split->height();
    const int predtim = split->height();
    mainWindow()->resize(1100, 1000);
    EXPECT_TRUE(waitFor([&] { return split->height() > predtim + 100 && tretina(); }, 3000))
        << "the rooms' list stayed a strip of " << split->sizes().value(0) << " px of " << split->height();
}

// "Všechny místnosti..." shows the project's rooms in a window of their own,
// which keeps its own place and size, answers F1 with the rooms' help page,
// gives the rooms back to their page when it closes and goes with the
// project; the room editor's size is not taken from it.
TEST_F(CalcWindowHosts, AllRoomsShowInAWindowOfTheirOwnThatGivesThemBack)
{
    ASSERT_TRUE(startProgram());
    mainWindow()->Settings().WriteBool(QStringLiteral("Program"), QStringLiteral("Místnosti"), true);
    // A wide screen: the rooms' list is far wider on its page than in the window.
    mainWindow()->resize(1600, 1000);
    T_MainVyp *w = kancelar();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Místnosti"));
    auto *lbMistnosti = control<QListWidget>(w, QStringLiteral("lbMistnosti"));
    ASSERT_NE(lbMistnosti, nullptr);
    ASSERT_TRUE(w->tsMistnosti->isAncestorOf(lbMistnosti));
    const int pocet = lbMistnosti->count();
    ASSERT_GT(pocet, 0);
    QAction *vsechny = mainWindow()->findChild<QAction *>(QStringLiteral("acmnAllMistnosti"));
    ASSERT_NE(vsechny, nullptr);
    ASSERT_TRUE(waitFor([vsechny] { return vsechny->isEnabled(); }, 3000));

    trigger(QStringLiteral("acmnAllMistnosti"));
    QPointer<QWidget> mistnosti = okno(QStringLiteral("TempForm_pnMistnostXXX"));
    ASSERT_FALSE(mistnosti.isNull()) << "the rooms' window did not show";
    EXPECT_EQ(mistnosti->windowTitle(), QStringLiteral("Všechny místnosti v objektu"));
    EXPECT_EQ(lbMistnosti->window(), mistnosti.data());
    EXPECT_EQ(lbMistnosti->count(), pocet);
    EXPECT_TRUE(waitFor([vsechny] { return !vsechny->isEnabled(); }, 3000)) << "the rooms are away from their page";

    QList<QUrl> otevreno;
    SetUrlOpener([&otevreno](const QUrl &u) { otevreno << u; });
    QApplication::setActiveWindow(mistnosti);
    lbMistnosti->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(lbMistnosti, Qt::Key_F1);
    SetUrlOpener({});
    ASSERT_EQ(otevreno.size(), 1);
    EXPECT_EQ(QUrlQuery(otevreno.first()).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded),
              QStringLiteral("Všechny_místnosti"));

    mistnosti->resize(720, 470);
    mistnosti->close();
    EXPECT_TRUE(w->tsMistnosti->isAncestorOf(lbMistnosti)) << "the rooms went back to their page";
    EXPECT_TRUE(lbMistnosti->isVisible());
    EXPECT_TRUE(waitFor([vsechny] { return vsechny->isEnabled(); }, 3000));

    trigger(QStringLiteral("acmnAllMistnosti"));
    mistnosti = okno(QStringLiteral("TempForm_pnMistnostXXX"));
    ASSERT_FALSE(mistnosti.isNull());
    EXPECT_EQ(mistnosti->size(), QSize(720, 470)) << "the window opens as large as it was left";
    // Narrower than the page the rooms came from: the list gives up its room,
    // the room editor is not squeezed to a strip.
    const auto *split = mistnosti->findChild<QSplitter *>(QStringLiteral("spMistnosti"));
    const auto *editor = mistnosti->findChild<QWidget *>(QStringLiteral("pnMistnost"));
    ASSERT_TRUE(split && editor);
    EXPECT_TRUE(waitFor([&] {
        return split->orientation() == Qt::Horizontal
               && split->sizes().value(1) >= editor->minimumSizeHint().width();
    }, 3000)) << "room editor " << split->sizes().value(1) << " px of " << editor->minimumSizeHint().width();
    EXPECT_EQ(ulozeno("Sirka"), 0) << "the room editor's size is the floating room window's, not this one's";

    // The project closes with its rooms' window open: the window goes too.
    closeProject();
    EXPECT_TRUE(mainWindow()->ProjectWindows().isEmpty());
    EXPECT_TRUE(waitFor([&] { return mistnosti.isNull() || !mistnosti->isVisible(); }, 3000));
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
