/*
 * Decides which commands of the main window are enabled or visible from a TCommandState alone,
 * without touching a window. CommandEnabled asks the shared list of window commands first, then
 * the table of rules keyed by action name. A name found in neither is enabled, so a new command
 * that needs a condition must be entered in one of them under its exact name.
 */
#include "CommandRules.h"

#include <QHash>

#include <functional>

namespace {

using Rule = std::function<bool(const TCommandState &)>;

// Page 0 needs no selection, page 1 needs a selected compartment, and other pages, including the
// default -1, disable the command.
bool konstrukce(const TCommandState &s)
{
    return s.active && (s.mainPage == 0 || (s.mainPage == 1 && s.compartmentSelected));
}

// Built at the first call and shared afterwards. Returning a reference matters: CommandEnabled
// compares iterators from separate calls, which works only within the same hash.
const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> r = {
        {QStringLiteral("acFileSaveItem"), [](const TCommandState &s) { return s.active && s.modified; }},
        {QStringLiteral("acFileCloseItem"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acFileSaveAsItem"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acSendMail"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acObnovit"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acmnImport"), [](const TCommandState &s) { return s.importExists; }},
        {QStringLiteral("acmnInsertProm"), [](const TCommandState &s) { return s.namedControlFocused; }},
        {QStringLiteral("acPnBlock"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acmnAllMistnosti"), [](const TCommandState &s) { return s.active && s.canShowRooms; }},
        {QStringLiteral("acZobrazitVysledkyVypoctu"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acZobrazitVsechnyVypocty"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acZobrazitVystupZSablony"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("acAddItem"),
         [](const TCommandState &s) { return s.focus == TCommandState::Focus::ListBox && s.listHasBeforeInsert; }},
        {QStringLiteral("acDelItem"),
         [](const TCommandState &s) { return s.focus == TCommandState::Focus::ListBox && s.listHasBeforeDelete; }},
        {QStringLiteral("acPrint"),
         [](const TCommandState &s) {
             // Ties the command to PrintPartForTag: a list with tag 4 can be printed, one with the
             // default tag 0 cannot.
             return s.focus == TCommandState::Focus::ListBox && PrintPartForTag(s.listTag) != TPrintPart::None;
         }},
        {QStringLiteral("acEditDB"), [](const TCommandState &s) { return s.databaseEnabled; }},
        {QStringLiteral("acUpdateDB"), [](const TCommandState &s) { return s.updateData; }},
        {QStringLiteral("acUpdateDBFull"), [](const TCommandState &s) { return s.updateData; }},
        {QStringLiteral("acPublicDB"), [](const TCommandState &s) { return s.publicData; }},
        {QStringLiteral("Action1"), [](const TCommandState &s) { return s.superUser && s.active; }},
        {QStringLiteral("acAddKonstrukce"), konstrukce},
        {QStringLiteral("acAddDvere"), konstrukce},
        {QStringLiteral("acAddEmptyKonstrukce"), konstrukce},
        {QStringLiteral("acAddEmptyDvere"), konstrukce},
        {QStringLiteral("acAddUseKonstrukce"),
         [](const TCommandState &s) { return s.active && s.mainPage == 1 && s.compartmentSelected; }},
        {QStringLiteral("acAddUseDvere"),
         [](const TCommandState &s) { return s.active && s.mainPage == 1 && s.compartmentSelected; }},
        {QStringLiteral("acsbRPT"), [](const TCommandState &s) { return s.databaseEnabled && s.active && !s.inReport && s.templateChosen; }},
        {QStringLiteral("acTemplateDefine"), [](const TCommandState &s) { return !s.structOpen; }},
        {QStringLiteral("acSendTemplate"), [](const TCommandState &s) { return s.active; }},
        {QStringLiteral("Action2"), [](const TCommandState &s) { return s.projectWindows > 0 && s.editorBound; }},
        {QStringLiteral("acFillDemoTexts"), [](const TCommandState &s) { return s.superUser && s.active; }},
    };
    return r;
}

// These share one condition, at least one project window, active or not. A name belongs here or in
// the table, not in both: the table's rule would be skipped and RuledCommands would list the name
// twice.
const QStringList kWindowCommands = {
    QStringLiteral("acWindowCascadeItem"), QStringLiteral("acVodorovn1"),      QStringLiteral("acSvisle1"),
    QStringLiteral("acMinimalizovat1"),    QStringLiteral("acObnovit1"),       QStringLiteral("acZavt1"),
    QStringLiteral("acWindowArrangeItem"),
};

} // namespace

// Tags outside 2 to 10 give None, which also disables acPrint; a new printable list needs its tag
// added here.
TPrintPart PrintPartForTag(int tag)
{
    if (tag == 2)
        return TPrintPart::Riziko;
    if (tag >= 3 && tag <= 5)
        return TPrintPart::Cesty;
    if (tag == 6 || tag == 7)
        return TPrintPart::Odstupy;
    if (tag >= 8 && tag <= 10)
        return TPrintPart::Odvetrani;
    return TPrintPart::None;
}

bool CommandEnabled(const QString &action, const TCommandState &s)
{
    if (kWindowCommands.contains(action))
        return s.projectWindows > 0;
    const auto it = rules().constFind(action);
    // The end test must come first, as it keeps a missing rule from being dereferenced.
    return it == rules().constEnd() || (*it)(s);
}

bool CommandVisible(const QString &action, const TCommandState &s)
{
    if (action == QLatin1String("acTemplate"))
        return s.superUser;
    return true;
}

// The hash returns its keys in no fixed order, so sorting makes the result repeatable. acTemplate
// is absent because its condition governs visibility, not enabling.
QStringList RuledCommands()
{
    QStringList all = rules().keys();
    all << kWindowCommands;
    all.sort();
    return all;
}
