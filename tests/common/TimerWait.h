#pragma once
// Waiting for a window's own delayed work instead of for a time: a check that
// nothing changed once a delay has passed is made after the delay's timer
// has fired, however slowly the machine runs.

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Waits until every single-shot timer of Root (and its children) that runs
// now has fired or been stopped. False only when Ms pass first, which turns
// a timer restarted for ever into a failure.
inline bool WaitPendingTimers(QObject *root, int ms = 60000)
{
    QList<QPointer<QTimer>> pending;
    for (QTimer *t : root->findChildren<QTimer *>())
        if (t->isActive() && t->isSingleShot())
            pending << t;
    const auto running = [&pending] {
        for (const QPointer<QTimer> &t : pending)
            if (t && t->isActive())
                return true;
        return false;
    };
    const QDeadlineTimer deadline(ms);
    while (running()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    // What the timers' work posted runs too.
    QCoreApplication::processEvents();
    return true;
}

// Waits until the repeating timer Timer has fired Ticks more times.
inline bool WaitTimerTicks(QTimer *timer, int ticks, int ms = 60000)
{
    if (!timer || !timer->isActive())
        return false;
    QSignalSpy spy(timer, &QTimer::timeout);
    return QTest::qWaitFor([&] { return spy.count() >= ticks; }, ms);
}
