#pragma once

#include <QString>

// What the database module asks of the user. The windows install their own;
// without one nothing is shown, every question is declined (No, Cancel) and
// no file is picked, so nothing is created or run unasked.
class IDatabaseUi
{
public:
    enum tAnswer { Yes, No, Cancel };
    virtual ~IDatabaseUi() = default;

    // Yes, No or Cancel; Cancel preselected.
    virtual tAnswer AskYesNoCancel(const QString &text, const QString &caption) = 0;
    // Yes or No; No preselected.
    virtual bool AskYesNo(const QString &text, const QString &caption) = 0;
    // The open dialog for a database file; empty when the user cancels.
    virtual QString ChooseDatabaseFile(const QString &startFolder) = 0;
    virtual void ShowInfo(const QString &text, const QString &caption) = 0;
    virtual void ShowError(const QString &text, const QString &caption) = 0;
};
