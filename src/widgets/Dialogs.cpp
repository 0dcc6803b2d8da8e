#include "Dialogs.h"

#include "IniFiles.h"

#include <QApplication>
#include <QWidget>

namespace {

const QString kSection = QStringLiteral("Dialogs");

QWidget *mainForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

int KorMessageDlg(const QString &title, const QString &text, TMsgDlgButtons buttons,
                  TMsgDlgBtn defButton, unsigned options, int timeOut, int timeOutResult,
                  const QString &keyName, int helpContext, const QString &helpFile, int left,
                  int top)
{
    InitConfig();
    TCustomIniFile *ini = gSettingsIni;

    TMdVCLMsgDlg dialog(mainForm());
    dialog.TimeOutTimer = timeOut;
    dialog.TimeOutResult = timeOutResult;
    dialog.Title = title;

    const qsizetype bar = text.indexOf(u'|');
    if (bar >= 0) {
        dialog.Text = text.left(bar);
        dialog.TextForAll = text.mid(bar + 1);
        options |= kmoForAll;
    } else {
        dialog.Text = text;
    }
    dialog.MakeSound = !(options & kmoNoSound);
    TMdMsgDlgOptions mdo = dialog.Options();   // help button and custom icon stay on
    if (options & kmoInhibitCancel)
        mdo |= mdoInhibitCancel;
    if (options & kmoNoAgain)
        mdo |= mdoNoAgain;
    if (options & kmoForAll)
        mdo |= mdoForAll;
    dialog.SetOptions(mdo);

    dialog.Kind = mkInformation;
    const TMdMsgDlgKind kinds[] = {mkWarning, mkInformation, mkQuery, mkError, mkUser,
                                   mkApplication, mkWinLogo};
    for (int bit = 6; bit <= 12; ++bit)
        if (options & (1u << bit))
            dialog.Kind = kinds[bit - 6];
    dialog.Align = mdaScreenCentre;
    const TMdMsgDlgAlign aligns[] = {mdaScreenCentre, mdaScreenOffset, mdaFormCentre, mdaFormOffset};
    for (int bit = 13; bit <= 16; ++bit)
        if (options & (1u << bit))
            dialog.Align = aligns[bit - 13];

    const QString id = keyName.isEmpty() ? title : keyName;
    if ((options & kmoForAll) && !keyName.isEmpty() && ini)
        dialog.ForAll = ini->ReadBool(kSection, keyName + QStringLiteral(".chk"), false);
    int result = -1;
    if ((options & kmoNoAgain) && ini)
        result = ini->ReadInteger(kSection, id, -1);

    dialog.HelpContext = helpContext;
    dialog.HelpFile = helpFile;
    dialog.OffsetLeft = left;
    dialog.OffsetTop = top;
    dialog.DefButton = defButton;
    dialog.SetButtons(buttons);

    if (result == -1) {
        result = dialog.Execute();
        if (ini && (options & kmoNoAgain) && dialog.NoAgain) {
            ini->WriteInteger(kSection, id, result);
            ini->WriteString(kSection, id + QStringLiteral(".txt"), dialog.Text);
        }
        if (ini && (options & kmoForAll) && !keyName.isEmpty())
            ini->WriteBool(kSection, keyName + QStringLiteral(".chk"), dialog.ForAll);
    }
    return result;
}
