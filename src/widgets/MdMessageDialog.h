#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QPushButton;

enum TMdMsgDlgKind {
    mkWarning, mkInformation, mkQuery, mkError, mkUser, mkApplication, mkWinLogo, mkUnknown
};
enum TMdMsgDlgButtonGroup {
    bgAbortRetryIgnore, bgOK, bgOKCancel, bgRetryCancel, bgYesNo, bgYesNoCancel, bgUnknown,
    bgCancelTryContinue
};
enum TMdMsgDlgOption {
    mdoInhibitCancel = 0x01, mdoAutoHelpBtn = 0x02, mdoShowCustomIcon = 0x04,
    mdoGroupIgnoresHelp = 0x08, mdoNoAgain = 0x10, mdoForAll = 0x20
};
using TMdMsgDlgOptions = unsigned;
enum TMdMsgDlgAlign { mdaScreenCentre, mdaScreenOffset, mdaFormCentre, mdaFormOffset };

// The standard buttons of a message dialog, as bits of TMsgDlgButtons.
enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
    mbHelp, mbClose
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons Btn(TMsgDlgBtn b) { return 1u << b; }

// A message dialog with a title, an icon kind, a button set, a default
// button, a position and help, plus a do-not-show-again box, a for-all box and
// a time-out that presses one button by itself.
class TMdVCLMsgDlg : public QObject
{
    Q_OBJECT

public:
    explicit TMdVCLMsgDlg(QObject *owner = nullptr);

    QString Title;
    TMdMsgDlgKind Kind = mkInformation;
    QString Text;
    bool MakeSound = false;
    QString IconResource;
    int HelpContext = 0;
    QString HelpFile;
    std::function<void()> OnHelp;

    TMdMsgDlgButtonGroup ButtonGroup() const { return m_buttonGroup; }
    void SetButtonGroup(TMdMsgDlgButtonGroup group);
    TMsgDlgButtons Buttons() const { return m_buttons; }
    void SetButtons(TMsgDlgButtons buttons);
    TMdMsgDlgOptions Options() const { return m_options; }
    void SetOptions(TMdMsgDlgOptions options);
    // The Windows message-box style equivalent.
    unsigned GetDlgType() const;
    void SetDlgType(unsigned style);

    TMdMsgDlgAlign Align = mdaScreenCentre;
    int OffsetLeft = 0;
    int OffsetTop = 0;
    TMsgDlgBtn DefButton = mbOK;
    std::function<void(QDialog *)> OnShow;
    std::function<void(QDialog *)> OnHide;
    bool ForAll = false;
    bool NoAgain = false;
    QString TextForAll;
    int TimeOutTimer = 0;
    int TimeOutResult = 0;

    // The prepared, not yet shown dialog (owned by the caller).
    QDialog *CreateDialog();
    // Beeps when asked, shows the dialog modally and returns its result.
    int Execute();
    // One second of the time-out of a shown dialog (the dialog's timer runs it).
    void TimeOutTick(QDialog *dialog);

private:
    void help();

    TMdMsgDlgButtonGroup m_buttonGroup = bgOK;
    TMsgDlgButtons m_buttons = Btn(mbOK);
    TMdMsgDlgOptions m_options = mdoAutoHelpBtn | mdoShowCustomIcon;
    QPointer<QPushButton> m_timeOutButton;
    QString m_timeOutCaption;
};
