#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <functional>

// Context help is a page of the product's help wiki opened in the browser.
extern const QString kHelpWikiStart;
extern const QString kHelpWikiPage;   // "%s" is the page title

// The keyword=page-title lines of the help keywords (the "SUBSTHELP" list).
QStringList &HelpSubstitutions();
// Fills the list from the shipped resource.
void LoadHelpSubstitutions();

// The page title a dialog's caption gives: parts in double quotes and in
// parentheses removed, double blanks made single, trimmed.
QString HelpTitleFromCaption(const QString &caption);

// The address CallHelp opens for a keyword and a caption (both may be empty).
QString HelpUrl(const QString &keyword, const QString &caption);
// Opens the help page of Keyword: its substituted title, else the page of
// Caption, else the page named as the keyword; the start page without one.
void CallHelp(const QString &keyword, const QString &caption);

// Whether the substitution list gives Keyword a page title.
bool HasHelpPage(const QString &keyword);
// The help keyword of the focused control: a tab widget gives its current
// page, an editable list box or a control with a help page of its own
// itself, any other control its nearest enclosing tab page or else its
// window. Empty without a focused control.
QString HelpKeywordOf(QWidget *focused);

// Opens an address with the system's default handler (the web browser);
// tests replace the handler. When the system has no program for it, the
// user is told where the file or page is, so that it can be opened by hand.
using TUrlOpener = std::function<void(const QUrl &)>;
void OpenUrl(const QUrl &url);
void SetUrlOpener(TUrlOpener opener);
// The system's handler; true when a program took the address.
using TSystemUrlOpener = std::function<bool(const QUrl &)>;
void SetSystemUrlOpener(TSystemUrlOpener opener);
// What the user is told when no program opens Url.
QString NoOpenerText(const QUrl &url);
// Opens a file the program wrote (a report, the results) in the program the
// desktop has for its kind, as OpenUrl does, or without a default in the
// program installed for it; true once it is handed on, false at once when
// the desktop has no program for it (the caller says so). A
// program that fails later is told through TellLate (the text NoOpenerText
// gives), else in a message box.
bool OpenFileInApplication(const QString &path, const std::function<void(const QString &)> &tellLate = {});

// A window's form name: its object name, else its class name without the
// leading "T" (T_Kalkulacka: "_Kalkulacka").
QString FormName(const QWidget *window);
// The placement keeper of the program's windows: a window comes back where
// and as large as the user left it, kept in the program's settings under
// its form name ("Forms\<name>"). The base dialog keeps its own: restored
// when it is first shown, stored whenever it is hidden. A window of another
// base asks for the same with KeepPlacement. A window whose size is read
// before it is shown restores it early with RestorePlacement.
void KeepPlacement(QWidget *window);
void RestorePlacement(QWidget *window);
void StorePlacement(const QWidget *window);

// The base of the program's dialogs: F1 (and the caption-bar help button
// where the window manager shows one) opens the dialog's help page.
class T_HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit T_HelpDialog(QWidget *parent = nullptr);

    // The class name and the caption; a dialog may give another keyword.
    virtual void ShowHelp();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // For a window whose size is shared with another window through keys of
    // its own: the base keeps none.
    void KeepOwnPlacement();
};
