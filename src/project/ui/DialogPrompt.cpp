/*
 * Answers the model's questions through replaceable callbacks, which the constructor points at the
 * program's boxes and the overrides reduce to a yes, a no or a name.
 */
#include "DialogPrompt.h"

#include "ShowDialog.h"
#include "items/Seznam.h"

TDialogPrompt::TDialogPrompt()
{
    Ask = [](const QString &caption, const QString &text, unsigned style) {
        return ShowDialogMessage(caption, text, QString(), style);
    };
    Input = [](const QString &caption, const QString &prompt, QString &name) {
        // The box edits a copy, so name keeps its old value on anything but OK.
        QString v = name;
        if (ShowDialogInput(v, caption, prompt, MB_OKCANCEL, QString()) != mrOk)
            return false;
        name = v;
        return true;
    };
}

TDialogPrompt &TDialogPrompt::instance()
{
    static TDialogPrompt prompt;
    return prompt;
}

bool TDialogPrompt::ZadejNazevPolozky(const QString &caption, const QString &prompt, QString &name, bool &autoPaste)
{
    // Naming receives the name as it came, without the Oprav step below. On both paths a name of
    // blanks counts as a refusal.
    if (Naming)
        return Naming(caption, prompt, name, autoPaste) && !name.trimmed().isEmpty();
    if (CopyFlag.Active)
        name = CopyFlag.Oprav(name);
    return Input(caption, prompt, name) && !name.trimmed().isEmpty();
}

bool TDialogPrompt::AskYesNo(const QString &question, const QString &caption)
{
    return Ask(caption, question, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) == mrYes;
}

void TDialogPrompt::ShowError(const QString &message, const QString &caption)
{
    Ask(caption, message, MB_OK | MB_ICONHAND);
}
