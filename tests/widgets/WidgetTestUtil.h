#pragma once

#include "QtPrinters.h"
#include "ModalStep.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Types Text key by key, as a keyboard does; not limited to ASCII.
inline void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Shows a window and makes it the active one, so that focus changes run as
// they do for a user.
inline void showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Lets posted events (deferred focus changes, deletions) run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Runs Answer on the next modal dialog once it is shown (the dialog is
// modal, so the test cannot reach it otherwise).
inline void whenModal(std::function<void(QDialog *)> answer)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            RunModalStep<QDialog>(d, answer);
        }
    });
    poll->start();
}

// Dark pixels along the baseline of the gap a paragraph's first tab leaves,
// as the text view shows it now, the gap's ends left out: the dots of a
// leader. -1 when the gap is too narrow to tell.
inline int DotsInTabGap(QTextEdit &view, const QTextBlock &b)
{
    const QImage shown = view.viewport()->grab().toImage();
    const QPoint scrolled(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    const QRectF rect = view.document()->documentLayout()->blockBoundingRect(b);
    const int tab = int(b.text().indexOf(u'\t'));
    if (tab < 0)
        return -1;
    const QTextLine line = b.layout()->lineForTextPosition(tab);
    const int from = int(rect.left() + line.cursorToX(tab)) + 4 - scrolled.x();
    const int to = int(rect.left() + line.cursorToX(tab + 1)) - 4 - scrolled.x();
    const int y = int(rect.top() + line.y() + line.ascent()) - scrolled.y();
    if (to - from <= 30)
        return -1;
    int dark = 0;
    for (int x = from; x < to; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (shown.rect().contains(x, y + dy) && qGray(shown.pixel(x, y + dy)) < 160) {
                ++dark;
                break;
            }
    return dark;
}
