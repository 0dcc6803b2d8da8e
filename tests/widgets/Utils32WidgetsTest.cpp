/*
 * Checks the widget helpers that enable a tree of controls, measure a tree view, make buttons flat
 * and bring a window forward. Each test builds a small dialog or view on the stack and reads the
 * widgets' state after the helper has run. The AssignFlat tests also point the global _Ini at a
 * local T_Ini, where the setting is written first.
 */
#include "ControlBinding.h"
#include "Utils32Widgets.h"

#include "Ini.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(EnableControlTree, DisablesEveryControlButNotTheForm)
{
    QDialog form;
    auto *panel = new QWidget(&form);
    auto *edit = new QLineEdit(panel);
    auto *button = new QToolButton(&form);

    // Qt disables children together with their parent, so the form itself has to be checked
    // separately: it must stay enabled while its controls do not.
    EnableControlTree(false, &form);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(button->isEnabled());

    EnableControlTree(true, &form);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

TEST(EnableControlTree, DisablesAControlInsideAForm)
{
    QDialog form;
    auto *panel = new QWidget(&form);
    auto *inner = new QLineEdit(panel);
    // The root is an ordinary widget here, so it is disabled along with its child, and the form
    // above it is not touched.
    EnableControlTree(false, panel);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_TRUE(form.isEnabled());
}

TEST(TreeListInnerWidth, IsTheWidthLessTheFrame)
{
    QTreeView tree;
    tree.resize(300, 200);
    // The frame takes its width on both sides: a frame of 1 would leave 298 of the 300.
    EXPECT_EQ(TreeListInnerWidth(&tree), 300 - 2 * tree.frameWidth());
}

TEST(AssignFlat, FollowsTheSettingAndSkipsNegativeTags)
{
    struct Case { bool setting; int formTag; int buttonTag; bool expectFlat; };
    const Case cases[] = {
        {true, 0, 0, true},
        {false, 0, 0, false},
        {true, 0, -1, false},  // the button keeps its own look
        {true, -1, 0, false},  // the whole form is left alone
    };
    T_Ini program;
    _Ini = &program;
    // Each case gets a new form and button, so a flat look from one case cannot carry over to the
    // next.
    for (const Case &c : cases) {
        program.WriteBool(QStringLiteral("Program"), QStringLiteral("Flat"), c.setting);
        QDialog form;
        SetControlTag(&form, c.formTag);
        auto *button = new QToolButton(&form);
        SetControlTag(button, c.buttonTag);
        AssignFlat(&form);
        EXPECT_EQ(button->autoRaise(), c.expectFlat) << c.setting << c.formTag << c.buttonTag;
    }
    // The global must not keep pointing at program, which ends with this test.
    _Ini = nullptr;
}

TEST(AssignFlat, LeavesButtonsInsideEditControlsAlone)
{
    T_Ini program;
    _Ini = &program;
    program.WriteBool(QStringLiteral("Program"), QStringLiteral("Flat"), true);
    QDialog form;
    auto *edit = new QLineEdit(&form);
    // The button's parent is the edit, not the form. The setting is on, so a button that is not
    // raised automatically shows it was skipped.
    auto *inner = new QToolButton(edit);
    AssignFlat(&form);
    EXPECT_FALSE(inner->autoRaise());
    _Ini = nullptr;
}

TEST(ForceForegroundWindow, ShowsAndRestoresTheWindow)
{
    QDialog form;
    form.showMinimized();
    ForceForegroundWindow(&form);
    EXPECT_TRUE(form.isVisible());
    // Qt counts a minimized window as visible too, so this is the check that proves the restoring.
    EXPECT_FALSE(form.isMinimized());
}
