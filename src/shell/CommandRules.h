#pragma once

#include <QString>
#include <QStringList>

// What the main window's commands look at: the active project window and the
// focused control. A pure picture, so that the rules can be read and tested
// without windows.
struct TCommandState
{
    int projectWindows = 0;
    bool active = false;           // a project window is active
    bool modified = false;         // … and has unsaved changes
    int mainPage = -1;             // its main page index
    bool compartmentSelected = false;
    bool canShowRooms = false;
    bool sectionPanelShown = false;

    enum class Focus { None, Edit, ListBox, Other };
    Focus focus = Focus::None;
    int listTag = 0;
    bool listHasBeforeInsert = false;
    bool listHasBeforeDelete = false;
    bool namedControlFocused = false;
    bool editorBound = false;      // the format tools are attached to an editor

    bool superUser = true;
    bool databaseEnabled = false;
    bool updateData = false;
    bool publicData = false;
    bool importExists = false;
    bool structOpen = false;       // the report-structure window is open
    bool inReport = false;
    bool templateChosen = false;   // the template list has a choice
};

// Whether a command of the main window is enabled in that state. A command
// without a rule is always enabled.
bool CommandEnabled(const QString &action, const TCommandState &s);
// Only "Upravit šablonu" hides itself (outside the super mode).
bool CommandVisible(const QString &action, const TCommandState &s);

// Which part of the active project window a list's tag prints.
enum class TPrintPart { None, Riziko, Cesty, Odstupy, Odvetrani };
TPrintPart PrintPartForTag(int tag);

// The commands that have a rule, for walking them all.
QStringList RuledCommands();
