// A project the user opens, looks at and closes without an edit is not
// changed: "Uložit" stays off and closing asks nothing. A question that cries
// wolf teaches the user to answer "Ne", also when it matters. Every test
// project the program's scenarios open is tried, and a project saved on the
// page of its report chapters with a chapter's text shown.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"

#include <QAction>
#include <cctype>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QMenu>
#include <QFileInfo>

namespace {

class UntouchedProject : public ProgramTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // Waits until the program has done what opening started: the pages
    // built, the shown compartment computed and its result shown, nothing
    // waiting to run.
    void settle(T_MainVyp *w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(waitFor([&] { return !w->Busy(); }, 60000)) << "the program never came to rest";
        // What the last step posted runs before the project is looked at.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ASSERT_FALSE(w->Busy());
    }

    // "Zavřít" closes the window at once, with no question.
    void closeUnasked(T_MainVyp *w)
    {
        QPointer<T_MainVyp> window(w);
        EXPECT_FALSE(mainWindow()->acFileSaveItem->isEnabled()) << "\"Uložit\" is on for an untouched project";
        trigger(QStringLiteral("acFileCloseItem"));
        // A question would be an unexpected modal window, reported by the
        // fixture, and keep the window open.
        EXPECT_TRUE(waitFor([&] { return window.isNull(); }, 10000)) << "the window stayed open";
    }
};

TEST_P(UntouchedProject, OpensAndClosesWithoutAQuestion)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QString::fromLatin1(GetParam()));
    ASSERT_NE(w, nullptr);
    settle(w);
    EXPECT_FALSE(w->rZmena()) << "changed by opening alone";
    mainWindow()->UpdateMenuItems();
    closeUnasked(w);
}

class UntouchedProjects : public UntouchedProject
{
protected:
    // "Okna" → "Seznam oken" → the window of File, as a user brings it to
    // the front.
    void bringToFront(const QString &file)
    {
        onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Seznam oken")); });
        onModal([file](QWidget *popup) {
            auto *list = static_cast<QMenu *>(popup);
            QStringList items;
            for (QAction *a : list->actions()) {
                items << a->text();
                if (a->text().contains(QFileInfo(file).fileName())) {
                    list->setActiveAction(a);
                    QTest::keyClick(list, Qt::Key_Return);
                    return;
                }
            }
            ADD_FAILURE() << "no window " << file.toStdString() << " among " << items.join(u'|').toStdString();
            while (QWidget *open = QApplication::activePopupWidget())
                QTest::keyClick(open, Qt::Key_Escape);
        });
        QApplication::setActiveWindow(mainWindow());
        QTest::keyClick(mainWindow(), Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return modalsDone() && !QApplication::activePopupWidget(); }, 5000));
        ASSERT_TRUE(waitFor([&] { return activeProject() && activeProject()->FileName() == file; }, 5000));
    }
};

// Going from one open project to another and back changes neither.
TEST_F(UntouchedProjects, GoingBetweenWindowsChangesNeither)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *a = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(a, nullptr);
    T_MainVyp *b = openCopyOf(QStringLiteral("vdcalc/04/sklad.vdn"));
    ASSERT_NE(b, nullptr);
    settle(a);
    settle(b);
    for (T_MainVyp *w : {a, b, a}) {
        bringToFront(w->FileName());
        settle(a);
        settle(b);
        EXPECT_FALSE(a->rZmena()) << "changed by going between windows";
        EXPECT_FALSE(b->rZmena()) << "changed by going between windows";
    }
    mainWindow()->UpdateMenuItems();
    closeUnasked(a);
    ASSERT_EQ(activeProject(), b);
    mainWindow()->UpdateMenuItems();
    closeUnasked(b);
}

// A project last saved on the page of its report chapters, with a
// chapter's text shown: opening it marks and underlines the words the
// spell checker does not know, and that is no change of the project.
TEST_F(UntouchedProjects, AChapterTextShownAtOpeningIsNoChange)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"), &file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcStavba, QStringLiteral("Texty pro PBŘ"));
    auto *tree = control<QTreeWidget>(w, QStringLiteral("tvStruct"));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem *popis = nullptr;
    tree->expandAll();
    for (QTreeWidgetItemIterator it(tree); *it && !popis; ++it)
        if ((*it)->text(0) == QStringLiteral("Popis stavby"))
            popis = *it;
    ASSERT_NE(popis, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(popis).center());
    auto *editor = control<TRichEditor>(w, QStringLiteral("RVEditor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    typeKeys(editor, QStringLiteral("Budova ma tri podlazi a sklep."));
    ASSERT_TRUE(w->rZmena());
    saveProject();
    ASSERT_FALSE(w->rZmena());
    closeProject();

    w = openProject(file);
    ASSERT_NE(w, nullptr);
    editor = control<TRichEditor>(w, QStringLiteral("RVEditor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible()) << "the chapter text is not shown at opening";
    ASSERT_TRUE(editor->toPlainText().contains(QStringLiteral("tri podlazi")));
    settle(w);
    EXPECT_FALSE(w->rZmena()) << "the shown chapter text marked the project changed";
    mainWindow()->UpdateMenuItems();
    closeUnasked(w);
}

// The test projects the program's scenarios open.
INSTANTIATE_TEST_SUITE_P(TestProjects, UntouchedProject,
                         ::testing::Values("report/dve_budovy.vdn", "report/rodinny_dum.vdn", "report/smisene.vdn",
                                           "vdcalc/projekt.vdn", "vdcalc/02/kancelar.vdn",
                                           "vdcalc/02/cesty_odstupy.vdn", "vdcalc/02/zjednoduseny.vdn",
                                           "vdcalc/04/cesty_odstupy.vdn", "vdcalc/04/garaz.vdn",
                                           "vdcalc/04/sklad.vdn", "vdcalc/04/sklad_tauE45.vdn",
                                           "vdcalc/04/vyroba.vdn"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
