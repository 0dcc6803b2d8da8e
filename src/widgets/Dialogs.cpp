/*
 * Shows message boxes and, on request, remembers their answers in the settings. KorMessageDlg and
 * KorMessageBox both translate their arguments and end in korMessage, which sets up the dialog,
 * looks for a remembered answer and shows the box only if there is none. The two differ in how
 * they treat a bar in the text, so the splitting is done before korMessage is called.
 */
#include "Dialogs.h"

#include "IniFiles.h"

#include <QApplication>
#include <QList>
#include <QWidget>

#include <iterator>

namespace {

const QString kSection = QStringLiteral("Dialogs");

// Finds the parent for the dialog: the first top-level main window, or else the active window,
// which may be null.
QWidget *mainForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

namespace {

// The message, and the for-all caption when there is one, already apart.
int korMessage(const QString &title, const QString &message, const QString *forAllCaption,
               TMsgDlgButtons buttons, TMsgDlgBtn defButton, unsigned options, int timeOut,
               int timeOutResult, const QString &keyName, int helpContext, const QString &helpFile,
               int left, int top)
{
    // InitConfig has to come before gSettingsIni is read. The pointer may still be null, so each
    // use tests it; the box then works but remembers nothing.
    InitConfig();
    TCustomIniFile *ini = gSettingsIni;

    TMdVCLMsgDlg dialog(mainForm());
    dialog.TimeOutTimer = timeOut;
    dialog.TimeOutResult = timeOutResult;
    dialog.Title = title;
    dialog.Text = message;
    if (forAllCaption) {
        dialog.TextForAll = *forAllCaption;
        options |= kmoForAll;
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
    // Bits 6 to 12 stand in the order of the table: kmoError is bit 9 and picks kinds[3], mkError.
    // With several bits set the highest wins, so the enum and the table must keep the same order.
    for (int bit = 6; bit <= 12; ++bit)
        if (options & (1u << bit))
            dialog.Kind = kinds[bit - 6];
    dialog.Align = mdaScreenCentre;
    const TMdMsgDlgAlign aligns[] = {mdaScreenCentre, mdaScreenOffset, mdaFormCentre, mdaFormOffset};
    // The same scheme for bits 13 to 16: kmoFormCentre is bit 15 and picks aligns[2].
    for (int bit = 13; bit <= 16; ++bit)
        if (options & (1u << bit))
            dialog.Align = aligns[bit - 13];

    // The remembered answer may go under the title, but the for-all state needs a key name of its
    // own.
    const QString id = keyName.isEmpty() ? title : keyName;
    if ((options & kmoForAll) && !keyName.isEmpty() && ini)
        dialog.ForAll = ini->ReadBool(kSection, keyName + QStringLiteral(".chk"), false);
    // -1 means that no answer is remembered, so a stored -1 brings the box up again.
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
        // The answer is kept only if the user ticked the box, and then whichever button it was.
        // The message is stored beside it and is not read back here.
        if (ini && (options & kmoNoAgain) && dialog.NoAgain) {
            ini->WriteInteger(kSection, id, result);
            ini->WriteString(kSection, id + QStringLiteral(".txt"), dialog.Text);
        }
        if (ini && (options & kmoForAll) && !keyName.isEmpty())
            ini->WriteBool(kSection, keyName + QStringLiteral(".chk"), dialog.ForAll);
    }
    return result;
}

} // namespace

int KorMessageDlg(const QString &title, const QString &text, TMsgDlgButtons buttons,
                  TMsgDlgBtn defButton, unsigned options, int timeOut, int timeOutResult,
                  const QString &keyName, int helpContext, const QString &helpFile, int left,
                  int top)
{
    const qsizetype bar = text.indexOf(u'|');
    // Only the first bar splits: "A|B|C" shows A with the caption "B|C". A text ending in a bar
    // still passes a caption, an empty one, and so still turns the for-all box on.
    const QString forAll = bar >= 0 ? text.mid(bar + 1) : QString();
    return korMessage(title, bar >= 0 ? text.left(bar) : text, bar >= 0 ? &forAll : nullptr, buttons,
                      defButton, options, timeOut, timeOutResult, keyName, helpContext, helpFile, left,
                      top);
}

int KorMessageBox(const QString &title, const QString &text, unsigned style)
{
    // The buttons of the message-box codes, left to right.
    static const QList<TMsgDlgBtn> sets[] = {
        {mbOK}, {mbOK, mbCancel}, {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel}, {mbYes, mbNo},
        {mbRetry, mbCancel},
    };
    // Style 0x124 reads as 4 for Yes and No, 0x20 for the question icon and 0x100 for the second
    // button, No, as default. An unknown button code gives OK alone.
    const unsigned code = style & 0xF;
    const QList<TMsgDlgBtn> &set = sets[code < std::size(sets) ? code : 0];
    TMsgDlgButtons buttons = 0;
    for (TMsgDlgBtn b : set)
        buttons |= Btn(b);
    const qsizetype nth = (style & 0xF00) >> 8;
    // A number past the end of the set falls back to the first button.
    const TMsgDlgBtn defButton = set.value(nth, set.first());
    unsigned options = 0;
    switch (style & 0xF0) {
    case 0x10: options |= kmoError; break;
    case 0x20: options |= kmoQuery; break;
    case 0x30: options |= kmoWarning; break;
    default: options |= kmoInformation; break;
    }
    // A file name may hold a bar; it is part of the question.
    QString shown = text;
    // The pairs go first; otherwise "\r\n" would become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return korMessage(title, shown, nullptr, buttons, defButton, options, 0, 0, QString(), 0, QString(), 0, 0);
}
