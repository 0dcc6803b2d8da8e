// "Reset vzhledu..." of the database window: "Ano" ends the program as its
// close command does and starts it anew once it has ended, when it no longer
// holds the channel a new start would hand itself over through.

#include "ProgramFixture.h"

#include "MainDB.h"
#include "MainWindow.h"
#include "Program.h"
#include "ProjectWindow.h"
#include "SingleInstance.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>

namespace {

class LayoutReset : public ProgramTest
{
protected:
    void TearDown() override
    {
        TakeRestartAfterEnd();
        ProgramTest::TearDown();
    }
};

} // namespace

TEST_F(LayoutReset, YesEndsTheProgramAndStartsItAgainOnlyOnceItHasEnded)
{
    struct Case
    {
        const char *name;
        // A changed project is offered for saving as the program closes.
        bool changedProject;
        const char *saveAnswer;
        bool ends;
    };
    const Case cases[] = {
        {"nothing to save", false, nullptr, true},
        {"the project saved", true, "Ano", true},
        // Storno at the offer keeps the program, and no second one starts.
        {"Storno at the offer to save", true, "Storno", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startProgram());
        T_MainVyp *w = nullptr;
        if (c.changedProject) {
            w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
            ASSERT_NE(w, nullptr);
            showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
            typeInto(control(w, QStringLiteral("Investor")), QStringLiteral("Město Žďár"));
        }
        onModal([this, &c](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            if (!db) {
                ADD_FAILURE() << "not the database window: " << window->metaObject()->className();
                window->close();
                return;
            }
            answerMessage(QStringLiteral("Opravdu chcete resetovat vzhled na tovární nastavení?"), QStringLiteral("Ano"));
            if (c.saveAnswer)
                answerMessage(QStringLiteral("chcete jej uložit"), QString::fromUtf8(c.saveAnswer));
            db->dxBarButton14->trigger();
        });
        trigger(QStringLiteral("acEditDB"));
        ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
        if (c.ends)
            EXPECT_TRUE(waitFor([this] { return !mainWindow()->isVisible(); })) << "the program did not end";
        else
            EXPECT_TRUE(mainWindow()->isVisible());
        const std::optional<QStringList> restart = TakeRestartAfterEnd();
        EXPECT_EQ(restart.has_value(), c.ends);
        // A start without arguments, as the user's own start.
        if (restart) {
            EXPECT_EQ(*restart, QStringList());
        }
        if (!c.ends)
            answerMessage(QStringLiteral("chcete jej uložit"), QStringLiteral("Ne"));
        endProgram();
    }
}

// The restart is started only once the ended program has let go of its
// single-instance channel: a start that found it still held would hand
// itself over to the program that is just ending, and nothing would start.
TEST_F(LayoutReset, TheRestartStartsOnlyOnceTheChannelIsFree)
{
    // A name of this process's own: runs beside it use theirs.
    const QString name = QStringLiteral("T_MainVelodanRestart%1").arg(QCoreApplication::applicationPid());
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(name));
    ASSERT_TRUE(RunningInstanceExists(name));
    bool started = false;
    bool heldAtStart = true;
    EndRun(channel, QStringList(), [&](const QStringList &arguments) {
        started = true;
        heldAtStart = RunningInstanceExists(name);
        EXPECT_TRUE(arguments.isEmpty());
    });
    EXPECT_TRUE(started);
    EXPECT_FALSE(heldAtStart);

    // Without a restart asked for, nothing starts.
    InstanceChannel again;
    ASSERT_TRUE(again.listen(name));
    EndRun(again, std::nullopt, [&](const QStringList &) { ADD_FAILURE() << "a restart nobody asked for"; });
}
