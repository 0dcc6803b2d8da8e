// The program's windows come back where and as large as the user left them,
// in the same run and after the program was started again.

#include "ProgramFixture.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QRect>

namespace {

class WindowPlacement : public ProgramTest
{
protected:
    // Opens the window through Action, places it at Where, when given (as
    // the user does with the window's frame), and closes it; gives where it
    // came up.
    QRect openPlaceAndClose(const QString &action, const QRect &where = QRect())
    {
        QRect shown;
        onModal([&shown, where](QWidget *window) {
            shown = window->geometry();
            if (where.isValid())
                window->setGeometry(where);
            static_cast<QDialog *>(window)->reject();
        });
        trigger(action);
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 10000)) << action.toStdString();
        return shown;
    }
    static QSize screen() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }
};

} // namespace

TEST_F(WindowPlacement, AWindowComesBackWhereTheUserLeftIt)
{
    struct Case
    {
        const char *window;
        const char *action;
        QRect where;
    };
    const Case cases[] = {
        {"Kalkulačka", "acKalkulaka1", QRect(130, 90, 520, 430)},
        // Wider than the test's screen: it keeps the screen's left edge.
        {"O programu", "acHelpAboutItem1", QRect(0, 70, 0, 0)},
        {"O počítači...", "acOpotai1", QRect(90, 60, 0, 0)},
        {"Databáze konstrukcí", "acEditDB", QRect(20, 30, 700, 500)},
    };
    ASSERT_TRUE(startProgram());
    QList<QRect> placed;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // A window of a fixed size keeps its size; it is moved only.
        const QRect first = openPlaceAndClose(QString::fromLatin1(c.action));
        ASSERT_TRUE(first.isValid());
        const QRect where = c.where.isEmpty() ? QRect(c.where.topLeft(), first.size()) : c.where;
        EXPECT_NE(first, where) << "the window came up where the test places it";
        openPlaceAndClose(QString::fromLatin1(c.action), where);
        // A window larger than the screen is made to fit it.
        const QRect expected = where.intersected(QRect(QPoint(0, 0), screen()));
        EXPECT_EQ(openPlaceAndClose(QString::fromLatin1(c.action), where), expected) << "in the same run";
        placed << where;
    }
    endProgram();
    ASSERT_TRUE(startProgram());
    for (qsizetype i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].window);
        EXPECT_EQ(openPlaceAndClose(QString::fromLatin1(cases[i].action), placed[i]),
                  placed[i].intersected(QRect(QPoint(0, 0), screen())))
            << "after a new start";
    }
}
