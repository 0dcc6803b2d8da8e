#pragma once

#include "CommandRules.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QTimer;
class T_MainVelodan;
class T_MainVyp;
class TFormatTools;

// The main window's further commands (file history, settings, printer,
// calculator, windows, file types, mail, system information, super mode)
// and the update of every command's enabled state from the rules.
class TMainCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMainCommands(T_MainVelodan *main);

    // The state the rules see now.
    TCommandState CurrentState() const;
    // Applies the rules to every action that has one.
    void UpdateActions();
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    TFormatTools *Tools = nullptr;

    // Picks an older copy of a file (the history dialog unless replaced).
    std::function<bool(const QString &file, QString &old)> pickOlder;
    // Restores an older version of the active project. Nothing is restored
    // when the project window stays open (its closing was cancelled).
    void RestoreOlderVersion();
    // The calculator on the focused number field, or on its own.
    void Kalkulacka();

private:
    QAction *add(const char *name, const QString &caption, const QKeySequence &key = {});
    QMenu *menu(const char *objectName) const;
    void registerFileTypes();
    void sendTemplate();
    void computerInfo();
    void printerSetup();
    void settingsDialog();

    T_MainVelodan *m_main;
    QHash<QString, QAction *> m_actions;
    QTimer *m_update;
};
