// What the user sees while a project opens: the busy window "Otevírám soubor"
// with the file, and under it what the program is doing.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "Pracuji.h"
#include "ProjectWindow.h"

#include <QApplication>
#include <QLabel>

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

using OpeningFeedback = ProgramTest;

TEST_F(OpeningFeedback, TheBusyWindowSaysTheProjectWindowIsBeingMade)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("kancelar.vdn"));
    ASSERT_FALSE(file.isEmpty());
    BusyTexts seen;
    qApp->installEventFilter(&seen);
    T_MainVyp *w = openProject(file);
    qApp->removeEventFilter(&seen);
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
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("kancelar.vdn"));
    ASSERT_FALSE(file.isEmpty());
    BusyTexts seen;
    qApp->installEventFilter(&seen);
    T_MainVyp *w = openProject(file);
    qApp->removeEventFilter(&seen);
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

} // namespace
