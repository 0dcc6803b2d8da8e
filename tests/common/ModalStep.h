#pragma once
// Answering a modal window from a test. The code that opened the window waits
// in the window's own event loop; a failed assertion inside the test's answer
// returns from the answer with the window still up, and that loop, with the
// test under it, would wait for ever. Here such a window is closed, so that
// the test fails and goes on instead of hanging.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace modalstep {

// The failures the running test has recorded so far.
inline int failuresSoFar()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return 0;
    const ::testing::TestResult *result = info->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            ++failed;
    return failed;
}

} // namespace modalstep

// Closes a modal window as its Escape would: a dialog is rejected, anything
// else (a menu, a busy window with a loop of its own) is closed.
inline void CloseModalWindow(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

// Runs Step on the modal window Window; when the step records a failure and
// the window is still up afterwards, the window is closed.
template<class T>
void RunModalStep(T *window, const std::function<void(T *)> &step)
{
    QPointer<QWidget> guard(window);
    const int before = modalstep::failuresSoFar();
    step(window);
    if (guard && guard->isVisible() && modalstep::failuresSoFar() != before)
        CloseModalWindow(guard);
}

// Answers the next modal window of type T with Step, once it is the active
// modal window (or popup menu). A modal window of another type that comes
// first is a failure and is closed; so is the absence of any within Ms.
// Returns at once: the window comes up inside the command the test gives next.
template<class T = QWidget>
void AnswerModal(std::function<void(T *)> step, int ms = 30000)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    const QDeadlineTimer deadline(ms);
    // An answer belongs to the test that asked for it: one whose window never
    // came must not answer, or close, a window of the tests after it.
    const ::testing::TestInfo *owner = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step), deadline, owner] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != owner) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activePopupWidget();
        if (!qobject_cast<QMenu *>(modal))
            modal = QApplication::activeModalWidget();
        if (!modal) {
            if (!deadline.hasExpired())
                return;
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the modal window " << T::staticMetaObject.className() << " never came";
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (auto *window = qobject_cast<T *>(modal)) {
            RunModalStep<T>(window, step);
            return;
        }
        ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " \"" << modal->windowTitle().toStdString()
                      << "\" came instead of " << T::staticMetaObject.className();
        CloseModalWindow(modal);
    });
    poll->start();
}
