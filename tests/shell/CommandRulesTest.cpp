/*
 * Checks the rules that enable, disable and hide commands. A TCommandState describes what is open,
 * selected, focused and available, and the rules judge a command name against it without any
 * window being created. Most rules are tested through a table whose rows each adjust a default
 * state and give the expected answer; the other tests cover the bare state, the mapping of list
 * tags to print parts, and visibility. A default state is in super mode, so a test of ordinary
 * mode has to clear superUser itself.
 */
#include "CommandRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using F = TCommandState::Focus;

// The state function receives a default TCommandState and changes only what its row is about. The
// name is used only in the failure message.
struct RuleCase {
    const char *name;
    const char *action;
    std::function<void(TCommandState &)> state;
    bool enabled;
};

// Describes one open and active project window. Fields not set here keep their values, so a row
// can add its own conditions after the call.
void activeOnPage(TCommandState &s, int page, bool compartment)
{
    s.projectWindows = 1;
    s.active = true;
    s.mainPage = page;
    s.compartmentSelected = compartment;
}

// Many rows come in pairs that differ in one condition, so that the condition decides the result:
// the report is on with a database, window and template, and off when only the template is missing
// or a report is already running. For constructions the page decides first: page 0 needs no
// compartment, page 1 needs a selected one, and page 2 refuses even with one. The list tag counts
// only while a list box has the focus, so tag 6 prints from a list but not from an edit.
const RuleCase kCases[] = {
    {"save needs changes", "acFileSaveItem", [](TCommandState &s) { activeOnPage(s, 0, false); }, false},
    {"save of a changed project", "acFileSaveItem", [](TCommandState &s) { activeOnPage(s, 0, false), s.modified = true; }, true},
    {"close without a window", "acFileCloseItem", [](TCommandState &) {}, false},
    {"restore on an active project", "acObnovit", [](TCommandState &s) { activeOnPage(s, 2, false); }, true},
    {"new always", "acFileNewItem", [](TCommandState &) {}, true},
    {"import needs the export program", "acmnImport", [](TCommandState &) {}, false},
    {"print list tag 11", "acPrint", [](TCommandState &s) { s.focus = F::ListBox, s.listTag = 11; }, false},
    {"print list tag 6", "acPrint", [](TCommandState &s) { s.focus = F::ListBox, s.listTag = 6; }, true},
    {"print tag 6 of an edit", "acPrint", [](TCommandState &s) { s.focus = F::Edit, s.listTag = 6; }, false},
    {"add item with the event", "acAddItem", [](TCommandState &s) { s.focus = F::ListBox, s.listHasBeforeInsert = true; }, true},
    {"add item without it", "acAddItem", [](TCommandState &s) { s.focus = F::ListBox; }, false},
    {"delete item with the event", "acDelItem", [](TCommandState &s) { s.focus = F::ListBox, s.listHasBeforeDelete = true; }, true},
    {"construction on page 0", "acAddKonstrukce", [](TCommandState &s) { activeOnPage(s, 0, false); }, true},
    {"construction on page 1 unselected", "acAddDvere", [](TCommandState &s) { activeOnPage(s, 1, false); }, false},
    {"construction on page 1 selected", "acAddEmptyDvere", [](TCommandState &s) { activeOnPage(s, 1, true); }, true},
    {"construction on page 2", "acAddEmptyKonstrukce", [](TCommandState &s) { activeOnPage(s, 2, true); }, false},
    {"used construction on page 0", "acAddUseKonstrukce", [](TCommandState &s) { activeOnPage(s, 0, true); }, false},
    {"used closure on page 1", "acAddUseDvere", [](TCommandState &s) { activeOnPage(s, 1, true); }, true},
    {"rooms when they can show", "acmnAllMistnosti", [](TCommandState &s) { activeOnPage(s, 1, true), s.canShowRooms = true; }, true},
    {"rooms when they cannot", "acmnAllMistnosti", [](TCommandState &s) { activeOnPage(s, 1, true); }, false},
    {"report needs the database", "acsbRPT", [](TCommandState &s) { activeOnPage(s, 0, false); }, false},
    {"report with database, window and template", "acsbRPT", [](TCommandState &s) { activeOnPage(s, 0, false), s.databaseEnabled = true, s.templateChosen = true; }, true},
    {"report without a template", "acsbRPT", [](TCommandState &s) { activeOnPage(s, 0, false), s.databaseEnabled = true; }, false},
    {"report while one runs", "acsbRPT", [](TCommandState &s) { activeOnPage(s, 0, false), s.databaseEnabled = true, s.templateChosen = true, s.inReport = true; }, false},
    {"structure once", "acTemplateDefine", [](TCommandState &s) { s.structOpen = true; }, false},
    {"repair in super mode", "Action1", [](TCommandState &s) { activeOnPage(s, 0, false); }, true},
    {"repair outside super mode", "Action1", [](TCommandState &s) { activeOnPage(s, 0, false), s.superUser = false; }, false},
    {"spelling needs a bound editor", "Action2", [](TCommandState &s) { activeOnPage(s, 0, false); }, false},
    {"spelling with an editor", "Action2", [](TCommandState &s) { activeOnPage(s, 0, false), s.editorBound = true; }, true},
    {"tiling without windows", "acVodorovn1", [](TCommandState &) {}, false},
    {"closing all with a window", "acZavt1", [](TCommandState &s) { s.projectWindows = 1; }, true},
    {"update needs the service", "acUpdateDB", [](TCommandState &s) { s.databaseEnabled = true; }, false},
    {"publishing", "acPublicDB", [](TCommandState &s) { s.publicData = true; }, true},
    {"variable name of a named control", "acmnInsertProm", [](TCommandState &s) { s.namedControlFocused = true; }, true},
};

TEST(CommandRules, EnableRulesOverProjectWindowStates)
{
    for (const RuleCase &c : kCases) {
        // Each row starts from a new state, so nothing carries over and the rows can stand in any
        // order.
        TCommandState s;
        c.state(s);
        EXPECT_EQ(CommandEnabled(QString::fromLatin1(c.action), s), c.enabled) << c.name;
    }
}

TEST(CommandRules, EveryRuledCommandIsOffWithoutAProjectOrFocus)
{
    // With nothing open, focused or available only the always-on commands
    // and the structure window remain.
    TCommandState s;
    // Super mode is on by default and would count as something available, so it is cleared to get
    // the bare state.
    s.superUser = false;
    QStringList on;
    // Goes through the list that the rules themselves supply, so a command added to it is tested
    // here without a change. Collecting the names makes a failure show which commands were wrongly
    // on.
    for (const QString &a : RuledCommands())
        if (CommandEnabled(a, s))
            on << a;
    // The structure window is off only while it is already open, as the "structure once" row
    // shows, and in a default state it is not.
    EXPECT_EQ(on, QStringList{QStringLiteral("acTemplateDefine")});
}

TEST(CommandRules, PrintPartsByListTag)
{
    // Neighbouring tags can share a part, as 6 and 7 do, and the tags at both ends, 1 and 11, have
    // none. This agrees with the table above, where acPrint is off for a list with tag 11 and on
    // for one with tag 6.
    const std::pair<int, TPrintPart> cases[] = {
        {1, TPrintPart::None},      {2, TPrintPart::Riziko},    {3, TPrintPart::Cesty},
        {5, TPrintPart::Cesty},     {6, TPrintPart::Odstupy},   {7, TPrintPart::Odstupy},
        {8, TPrintPart::Odvetrani}, {10, TPrintPart::Odvetrani}, {11, TPrintPart::None},
    };
    for (const auto &[tag, part] : cases)
        EXPECT_EQ(PrintPartForTag(tag), part) << tag;
}

TEST(CommandRules, EditTemplateShowsOnlyInSuperMode)
{
    TCommandState s;
    EXPECT_TRUE(CommandVisible(QStringLiteral("acTemplate"), s));
    s.superUser = false;
    EXPECT_FALSE(CommandVisible(QStringLiteral("acTemplate"), s));
    // A command outside the rule stays visible in the same state, which shows that leaving super
    // mode does not hide everything.
    EXPECT_TRUE(CommandVisible(QStringLiteral("acFileNewItem"), s));
}

} // namespace
