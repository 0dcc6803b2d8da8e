#pragma once

#include "HelpDialog.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "odolnosti/VyberOdolnosti.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The questions of the definition commands as the program's message and
// input dialogs.
class tOdolnostiDialogPrompt : public tOdolnostiPrompt
{
public:
    // Owner: the window the messages are centred on (may be null).
    explicit tOdolnostiDialogPrompt(QWidget *owner = nullptr) : fOwner(owner) {}

    bool AskName(const QString &caption, const QString &prompt, QString &name) override;
    bool Confirm(const QString &text, Icon icon) override;
    void ShowMessage(const QString &text, const QString &caption, Icon icon) override;

private:
    QWidget *fOwner;
};

// The tree dialog in which the user picks rows of the requirement tables. It
// only shows a tVyberOdolnosti and hands the user's clicks, keys and buttons
// to it; every rule of the selection lives there.
class T_TabulkyOdolnostiDlg : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_TabulkyOdolnostiDlg(QWidget *parent = nullptr);
    ~T_TabulkyOdolnostiDlg() override;

    // Shows the prepared selection modally; true when closed with OK. The
    // storage receives the definitions whenever a command changes them.
    bool Run(tVyberOdolnosti &vyber, tOdolnostiStorage *storage);
    // Shows the selection in the controls without running the dialog.
    void Bind(tVyberOdolnosti &vyber, tOdolnostiStorage *storage);

    // Where the definition commands and the ID check ask and tell; null
    // restores the message dialogs. Not owned.
    void SetPrompt(tOdolnostiPrompt *prompt);

    // The IDs of the trees that match no row, reported as an error.
    void CheckIds();

    void ShowHelp() override;

    QFrame *pnDefinice;
    QComboBox *edDefinice;
    QToolButton *btNovaDefinice, *btUlozitDefinici, *btPrejmenovatDefinici, *btOdstranitDefinici;
    QTabWidget *cxPageControl1;
    QWidget *tsTab02, *tsTab04;
    QTreeWidget *TV02, *TV04;
    QToolButton *btRozbalit, *btSbalit, *btZaskrtnout, *btOdskrtnout, *btPrehodit;
    QFrame *pnBottom;
    QCheckBox *cbPropoj;
    QPushButton *btOK, *btStorno;

private:
    QTreeWidget *tree(int tab) const;
    void fillTrees();
    void refreshStates();
    void refreshDefinitions();
    void toggle(int tab, QTreeWidgetItem *item);
    void expanded(int tab, QTreeWidgetItem *item, bool on);
    void headerCommand(void (tVyberOdolnosti::*command)());
    void definitionCommand(void (tVyberOdolnosti::*command)(tOdolnostiPrompt &, tOdolnostiStorage *));
    tUzelRef refOf(int tab, QTreeWidgetItem *item) const;

    tVyberOdolnosti *fVyber = nullptr;
    tOdolnostiStorage *fStorage = nullptr;
    std::unique_ptr<tOdolnostiDialogPrompt> fOwnPrompt;
    tOdolnostiPrompt *fPrompt = nullptr;
    bool fUpdating = false;
};

// The host the requirement tables run in: the selection in the dialog above,
// the database state from the database module (which sets the callback once
// it exists; until then the database counts as closed).
class tOdolnostiDialogHost : public tOdolnostiHost
{
public:
    tOdolnostiDialogHost();
    ~tOdolnostiDialogHost() override;

    void SetDatabaseEnabled(std::function<bool()> enabled);

    bool DatabaseEnabled() const override;
    bool RunSelection(tVyberOdolnosti &vyber) override;

    // The one dialog, created hidden on first use and kept, so that its size
    // and place last from one selection to the next.
    T_TabulkyOdolnostiDlg *Dialog();

private:
    std::function<bool()> fEnabled;
    std::unique_ptr<T_TabulkyOdolnostiDlg> fDialog;
};
