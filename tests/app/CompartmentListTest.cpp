// The compartment list of a project window in the started program, as the
// user works it: renamed in place, repaired through "Opravit data".

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace {

class CompartmentList : public ProgramTest
{
protected:
    T_MainVyp *open(const QString &relative)
    {
        if (!startProgram())
            return nullptr;
        const QString copy = copyFixture(relative, dataFile(QStringLiteral("Výpočty"), {}),
                                         QFileInfo(relative).fileName());
        return copy.isEmpty() ? nullptr : openProject(copy);
    }

    static QList<QRect> lineRects(QListWidget *list)
    {
        QList<QRect> rects;
        for (int i = 0; i < list->count(); ++i)
            rects << list->visualItemRect(list->item(i));
        return rects;
    }
};

// A compartment renamed in place: the room shown beside it names its
// compartment by the new name at once, not after another room is clicked.
TEST_F(CompartmentList, ARenamedCompartmentIsNamedBesideItsRoomAtOnce)
{
    T_MainVyp *w = open(QStringLiteral("report/smisene.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *lbUseky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    auto *lbNorma = control<QLabel>(w, QStringLiteral("lbNorma"));
    ASSERT_TRUE(lbUseky && lbNorma);
    ASSERT_EQ(lbUseky->currentRow(), 0);
    ASSERT_TRUE(lbNorma->toolTip().startsWith(QStringLiteral("Kanceláře - "))) << lbNorma->toolTip().toStdString();

    // "Přejmenovat úsek" of the list's own menu, the new name typed into
    // the line and Enter.
    auto *rename = w->findChild<QAction *>(QStringLiteral("mnRenameUsek"));
    ASSERT_NE(rename, nullptr);
    QApplication::setActiveWindow(w->window());
    lbUseky->setFocus();
    rename->trigger();
    QLineEdit *editor = nullptr;
    ASSERT_TRUE(waitFor([&] { return (editor = lbUseky->viewport()->findChild<QLineEdit *>()) != nullptr; }, 5000))
        << "no line to type the name into";
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("Kanceláře A"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return lbUseky->item(0)->text().trimmed() == QStringLiteral("Kanceláře A"); }, 5000))
        << lbUseky->item(0)->text().toStdString();

    EXPECT_TRUE(lbNorma->toolTip().startsWith(QStringLiteral("Kanceláře A - "))) << lbNorma->toolTip().toStdString();
    EXPECT_TRUE(w->rZmena());
}

// "Opravit data" computes the compartments again; one whose calculation
// fails is drawn bold. Its line is measured for the bold text, so that it
// is not drawn over the next one: the list shows its lines as a fresh
// layout lays them out, as after reopening the project.
TEST_F(CompartmentList, RepairedDataDrawsEachLineInItsOwnPlace)
{
    T_MainVyp *w = open(QStringLiteral("report/smisene.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *lbUseky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(lbUseky, nullptr);

    trigger(QStringLiteral("Action1"));
    ASSERT_TRUE(waitFor([&] { return !w->Busy(); }, 60000));
    QCoreApplication::processEvents();

    const QList<QRect> shown = lineRects(lbUseky);
    lbUseky->doItemsLayout();
    EXPECT_EQ(lineRects(lbUseky), shown) << "a line is drawn where its layout does not put it";
}

} // namespace
