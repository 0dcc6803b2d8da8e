#pragma once

#include "items/ModelContext.h"

#include <functional>

// The model's questions answered by the program's message and input boxes.
// Ask and Input default to those boxes; tests put their own answers in.
class TDialogPrompt : public IPrompt
{
public:
    // A message box of the message-box style bits; returns its modal result.
    std::function<int(const QString &caption, const QString &text, unsigned style)> Ask;
    // The name dialog: true on OK with the edited Name.
    std::function<bool(const QString &caption, const QString &prompt, QString &name)> Input;
    // The item-name dialog with its mask and the paste's copy pattern; when
    // set, it names new items in place of Input.
    std::function<bool(const QString &caption, const QString &prompt, QString &name, bool &autoPaste)> Naming;

    TDialogPrompt();

    bool ZadejNazevPolozky(const QString &caption, const QString &prompt, QString &name, bool &autoPaste) override;
    bool AskYesNo(const QString &question, const QString &caption) override;
    void ShowError(const QString &message, const QString &caption) override;

    // The one the program installs.
    static TDialogPrompt &instance();
};
