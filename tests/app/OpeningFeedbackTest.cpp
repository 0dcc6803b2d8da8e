// What the user sees while a project opens: the busy window "Otevírám soubor"
// with the file, and under it what the program is doing.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "Pracuji.h"
#include "Program.h"
#include "ProjectWindow.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

#include <atomic>
#include <thread>

namespace {

// Notes every text the busy window paints under its caption while it is up.
class BusyTexts : public QObject
{
public:
    QStringList captions, infos;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == u"Info")
            if (auto *busy = qobject_cast<T_Pracuji *>(static_cast<QWidget *>(watched)->window())) {
                const QString text = static_cast<QLabel *>(watched)->text();
                if (infos.isEmpty() || infos.last() != text)
                    infos << text;
                if (!captions.contains(busy->windowTitle()))
                    captions << busy->windowTitle();
            }
        return false;
    }
};

class OpeningFeedback : public ProgramTest
{
protected:
    // The program started and the office example opened while Seen notes
    // what the busy window says.
    T_MainVyp *openWatched(BusyTexts &seen)
    {
        if (!startProgram())
            return nullptr;
        qApp->installEventFilter(&seen);
        T_MainVyp *w = openOfficeExample();
        qApp->removeEventFilter(&seen);
        return w;
    }
};

TEST_F(OpeningFeedback, TheBusyWindowSaysTheProjectWindowIsBeingMade)
{
    BusyTexts seen;
    T_MainVyp *w = openWatched(seen);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen.captions, QStringList{QStringLiteral("Otevírám soubor")});
    EXPECT_TRUE(seen.infos.contains(QStringLiteral("Vytvářím základní modul..."))) << seen.infos.join(u'|').toStdString();
    // The window is gone once the project is open, and the status bar has moved on.
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
    EXPECT_TRUE(mainWindow()->StatusPanel0->text().contains(QStringLiteral("otevřen"))) << mainWindow()->StatusPanel0->text().toStdString();
}

// The busy window is up from the start: the file is read and every
// compartment computed under it, and it tells what is being done.
TEST_F(OpeningFeedback, TheBusyWindowIsUpWhileTheFileIsReadAndComputed)
{
    BusyTexts seen;
    T_MainVyp *w = openWatched(seen);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(seen.infos.contains(QStringLiteral("Přepočítávám výsledky..."))) << seen.infos.join(u'|').toStdString();
    // Reading comes before the window is made.
    EXPECT_LT(seen.infos.indexOf(QStringLiteral("Přepočítávám výsledky...")),
              seen.infos.indexOf(QStringLiteral("Vytvářím základní modul...")));
}

// A question on the way (an autosave copy left behind) is not hidden under
// the busy window, which comes back for the rest of the work.
TEST_F(OpeningFeedback, AQuestionWhileOpeningIsInFrontOfTheBusyWindow)
{
    ASSERT_TRUE(startProgram());
    const QString folder = dataFile(QStringLiteral("Výpočty"), {});
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), folder, QStringLiteral("kancelar.vdn"));
    ASSERT_FALSE(copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), folder, QStringLiteral("kancelar.~vdn")).isEmpty());
    bool busyUp = false, busyFound = false;
    onModal([&](QWidget *box) {
        busyFound = T_Pracuji::Instance() != nullptr;
        busyUp = busyFound && T_Pracuji::Instance()->isVisible();
        EXPECT_TRUE(textsOf(box).contains(QStringLiteral("automatickém ukládání"))) << textsOf(box).toStdString();
        pressButton(box, QStringLiteral("Ne"));
    });
    BusyTexts seen;
    qApp->installEventFilter(&seen);
    T_MainVyp *w = openProject(file);
    qApp->removeEventFilter(&seen);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(modalsDone());
    EXPECT_TRUE(busyFound);
    EXPECT_FALSE(busyUp);
    EXPECT_TRUE(seen.infos.contains(QStringLiteral("Přepočítávám výsledky..."))) << seen.infos.join(u'|').toStdString();
}

// Notes where the busy window's middle is each time it comes up, and the
// main window's middle then.
class BusyPlace : public QObject
{
public:
    QList<QPoint> busy, main;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<T_Pracuji *>(watched)) {
                busy << w->frameGeometry().center();
                main << (_MainVelodan ? _MainVelodan->frameGeometry().center() : QPoint());
            }
        return false;
    }
};

// A project double-clicked in the file manager while another program is in
// front is handed to the running program: the busy window comes up over the
// program's main window, not in the corner of the screen.
TEST_F(OpeningFeedback, TheBusyWindowOfAHandedOverProjectIsOverTheMainWindow)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("kancelar.vdn"));
    ASSERT_FALSE(file.isEmpty());
    // Not in the corner of the screen, where a window nobody placed goes.
    const QRect screen = mainWindow()->screen()->availableGeometry();
    mainWindow()->setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 8, -screen.width() / 8,
                                              -screen.height() / 8));
    // The running program's channel, under a name of this test alone.
    const QString windowClass = QStringLiteral("T_MainVelodan-busy-%1").arg(QCoreApplication::applicationPid());
    InstanceChannel channel;
    QStringList pending;
    ConnectInstanceChannel(channel, pending);
    ASSERT_TRUE(channel.listen(windowClass));
    // Another program has the focus.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    BusyPlace place;
    qApp->installEventFilter(&place);
    std::atomic<bool> answered{false};
    std::thread second([&] {
        ActivateRunningInstance(windowClass, {file});
        answered = true;
    });
    const bool opened = waitFor([&] { return answered && mainWindow()->FindOpenChild(file) != nullptr; }, 30000);
    second.join();
    qApp->removeEventFilter(&place);
    ASSERT_TRUE(opened);
    waitRecalculation();
    ASSERT_FALSE(place.busy.isEmpty()) << "no busy window came up";
    for (qsizetype i = 0; i < place.busy.size(); ++i)
        EXPECT_LE((place.busy[i] - place.main[i]).manhattanLength(), 4)
            << "busy window's middle " << place.busy[i].x() << "," << place.busy[i].y() << ", main window's "
            << place.main[i].x() << "," << place.main[i].y();
}

} // namespace
