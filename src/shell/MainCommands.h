#pragma once

#include "CommandRules.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class T_MainVelodan;
class T_MainVyp;
class TFormatTools;
class tSpellChecker;
class IProjectCommands;

// "Upravit ikony": the minimised windows of Area in rows along its bottom;
// the other windows stay where they are.
void ArrangeIcons(QMdiArea *area);

// The main window's further commands (file history, settings, printer,
// calculator, windows, file types, mail, system information, super mode)
// and the update of every command's enabled state from the rules.
class TMainCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMainCommands(T_MainVelodan *main);
    ~TMainCommands() override;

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

    // What a command does that lives above the shell (the openings
    // database, the report, the report structure, the template editor, the
    // demo texts); a command that needs one is off until it is given.
    void SetHandler(const QString &action, std::function<void()> handler);
    // Run on the commands of every main window once they are made: the
    // program gives its handlers there.
    static void SetSetup(std::function<void(TMainCommands &)> setup);
    bool HasHandler(const QString &action) const { return m_handlers.contains(action); }
    // The report-structure window while it is open: "Definice šablony" is
    // off then (one such window at a time).
    QPointer<QWidget> StructForm;
    // True while "Upravit šablonu" edits a template: the format tools stay
    // with the template editor meanwhile.
    bool InEditTemplate = false;
    // The further commands of the active project window's pages; null
    // without a window or pages.
    IProjectCommands *ProjectCommands() const;
    // "Kontrola pravopisu": the misspelt words of the bound editor from its
    // start, one by one; false when there is no editor.
    bool CheckSpelling();
    // What the user does with one misspelt word; replacement is the chosen
    // suggestion for Zmenit. The spelling dialog unless replaced.
    enum class TSpellAnswer { Zmenit, Preskocit, IgnorovatVse, Pridat, Konec };
    std::function<TSpellAnswer(const QString &word, const QStringList &suggestions, QString &replacement)> SpellAsk;
    // The spell checker of every rich-text editor (null without a
    // dictionary).
    tSpellChecker *SpellChecker() const { return m_speller.get(); }
    // The drop of a list's item on a target of the tool bar "Přesunout
    // do..." (0 print, 1 clipboard, 2 bin); false when it is refused.
    static bool AcceptsDrop(int target, QWidget *source);
    void DropOn(int target, QWidget *source);

private:
    QAction *add(const char *name, const QString &caption, const QKeySequence &key = {});
    QMenu *menu(const char *objectName) const;
    void registerFileTypes();
    void sendTemplate();
    void computerInfo();
    void printerSetup();
    void settingsDialog();
    // The commands beyond the first set (MainCommands2.cpp).
    void addMoreCommands();
    void addDragTargets();
    void startSpelling();
    void fillWindowList(QMenu *menu);
    void showPage(int page, const char *subPage);
    void runHandler(const QString &action);
    TSpellAnswer spellDialog(const QString &word, const QStringList &suggestions, QString &replacement);
    static bool needsHandler(const QString &action);

    T_MainVelodan *m_main;
    QHash<QString, QAction *> m_actions;
    QTimer *m_update;
    QHash<QString, std::function<void()>> m_handlers;
    std::unique_ptr<tSpellChecker> m_speller;
    bool m_inReport = false;
};
