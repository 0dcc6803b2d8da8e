// The compartment list of a project window in the started program, as the
// user works it: renamed in place, repaired through "Opravit data".

#include "ProgramFixture.h"
#include "ScenarioSteps.h"
#include "TestMain.h"

#include "DataFile.h"

#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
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
        return openCopyOf(relative);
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

// A room renamed in place from its list's own menu: the typed name is the
// room's, its line shows it, and the project is changed.
TEST_F(CompartmentList, ARoomRenamedInPlaceTakesTheTypedName)
{
    T_MainVyp *w = open(QStringLiteral("report/smisene.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *lbMistnosti = control<QListWidget>(w, QStringLiteral("lbMistnosti"));
    ASSERT_NE(lbMistnosti, nullptr);
    ASSERT_GE(lbMistnosti->currentRow(), 0);
    const int row = lbMistnosti->currentRow();

    QApplication::setActiveWindow(w->window());
    lbMistnosti->setFocus();
    auto *rename = w->findChild<QAction *>(QStringLiteral("mnRenameMistnost"));
    ASSERT_NE(rename, nullptr);
    rename->trigger();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && editor->isVisible() && lbMistnosti->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), lbMistnosti->item(row)->text()) << "the editor starts on the room's name";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("Kancelář ředitele"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !editor->isVisible(); }, 5000));

    EXPECT_EQ(lbMistnosti->item(row)->text(), QStringLiteral("Kancelář ředitele"));
    // The head above the room's inputs names the room as the project does.
    auto *nadpis = control<QLabel>(w, QStringLiteral("pnNMistnosti"));
    ASSERT_NE(nadpis, nullptr);
    EXPECT_EQ(nadpis->toolTip(), QStringLiteral("Kancelář ředitele"));
    EXPECT_TRUE(w->rZmena());
}

// A name emptied in the line is no command to delete the compartment: the
// line editor takes the name back, and Escape leaves the list as it was,
// with no question and no change to the project.
TEST_F(CompartmentList, AnEmptiedNameKeepsTheCompartment)
{
    T_MainVyp *w = open(QStringLiteral("report/smisene.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *lbUseky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(lbUseky, nullptr);
    const int count = lbUseky->count();
    const QString shown = lbUseky->item(0)->text();
    ASSERT_FALSE(w->rZmena());

    QApplication::setActiveWindow(w->window());
    lbUseky->setFocus();
    w->findChild<QAction *>(QStringLiteral("mnRenameUsek"))->trigger();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && editor->isVisible() && lbUseky->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == editor; }, 5000));
    EXPECT_EQ(editor->text(), QStringLiteral("Kanceláře"));
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !editor->isVisible(); }, 5000));

    EXPECT_EQ(lbUseky->count(), count);
    EXPECT_EQ(lbUseky->item(0)->text(), shown);
    EXPECT_FALSE(w->rZmena());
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

// A project that lists the room of its first compartment in forty more and
// in "Sklad", with a room that is gone (a file that came damaged): opening
// it says what was dropped in a few boxes, not one per compartment, and
// every compartment stays with what the user entered in it, saved too.
TEST_F(CompartmentList, CompartmentsLeftWithoutTheirRoomsStayAndTheDroppedRoomsAreSaidOnce)
{
    ASSERT_TRUE(startProgram());
    const QByteArray sal = "{A0000000-0000-4000-8000-000000000001}";
    const QByteArray sklad = "{B0000000-0000-4000-8000-000000000002}";
    QByteArray project = readFileBytes(testDataPath(QStringLiteral("report/dve_budovy.vdn")));
    const QByteArray useky = "Úseky={B0000000-0000-4000-8000-000000000001}," + sklad;
    const QByteArray skladovy = "Místnosti={A0000000-0000-4000-8000-000000000002}\r\n";
    ASSERT_TRUE(project.contains(useky));
    ASSERT_EQ(project.count(skladovy), 1);
    project.replace(skladovy, "Místnosti=" + sal + ",{F0000000-0000-4000-8000-000000000001}\r\n");
    QByteArray more, sections;
    QStringList names = {QStringLiteral("Sál"), QStringLiteral("Sklad")};
    for (int i = 0; i < 40; ++i) {
        const QByteArray guid = "{B1000000-0000-4000-8000-" + QByteArray::number(i).rightJustified(12, '0') + "}";
        more += "," + guid;
        sections += "[\\Úsek\\" + guid + "\\]\r\nName=Kopie " + QByteArray::number(i) + "\r\nGUID=" + guid
            + "\r\nNorma=2\r\nNorma.type=2\r\nMístnosti=" + sal + "\r\nMístnosti.type=3\r\n";
        names << QStringLiteral("Kopie %1").arg(i);
    }
    project.replace(useky, useky + more);
    project += sections;
    const QString file = dataFile(QStringLiteral("Výpočty"), QStringLiteral("mnohokrat.vdn"));
    const auto writeProject = [&file](const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeProject(project);
    // One box for the whole project, its last line the count of the rest.
    answerMessage(QStringLiteral("Dalších 37 místností ze seznamů 41 úseků nebylo nalezeno"), QStringLiteral("OK"));
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(modalsDone());
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    const auto shown = [&](T_MainVyp *window) {
        QStringList lines;
        auto *lbUseky = control<QListWidget>(window, QStringLiteral("lbUseky"));
        // Without the building's name the list puts before it.
        for (int i = 0; lbUseky && i < lbUseky->count(); ++i)
            lines << lbUseky->item(i)->text().section(QStringLiteral(": "), -1);
        return lines;
    };
    EXPECT_EQ(shown(w), names);
    EXPECT_TRUE(w->rZmena());

    saveProject();
    tDataFile saved = tDataFile::CreateFromFile(file);
    const QString section = QStringLiteral("\\Úsek\\%1\\").arg(QString::fromLatin1(sklad));
    EXPECT_EQ(saved.ReadString(section, QStringLiteral("Name")), QStringLiteral("Sklad"));
    EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Norma"), 0), 342);
    EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("NadPodlU"), 0), 4);
    EXPECT_EQ(saved.ReadString(section, QStringLiteral("Budova")), QStringLiteral("{E0000000-0000-4000-8000-000000000002}"));
    EXPECT_TRUE(saved.ReadString(section, QStringLiteral("Místnosti")).isEmpty());
    T_MainVyp *again = reopenProject(file);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(modalsDone());
    showPage(again->pcMain, QStringLiteral("Požární úseky"));
    EXPECT_EQ(shown(again), names);
    EXPECT_FALSE(again->rZmena());
}

} // namespace
