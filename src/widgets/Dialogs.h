#pragma once

#include "MdMessageDialog.h"

#include <QString>

// Option bits of KorMessageDlg.
enum TKorMessageOption : unsigned {
    kmoInhibitCancel = 1u << 0,
    kmoAutoHelpBtn = 1u << 1,
    kmoShowCustomIcon = 1u << 2,
    kmoNoSound = 1u << 3,
    kmoNoAgain = 1u << 4,     // offer do-not-show-again and remember the answer
    kmoForAll = 1u << 5,      // show the for-all box
    kmoWarning = 1u << 6, kmoInformation = 1u << 7, kmoQuery = 1u << 8, kmoError = 1u << 9,
    kmoUser = 1u << 10, kmoApplication = 1u << 11, kmoWinLogo = 1u << 12,
    kmoScreenCentre = 1u << 13, kmoScreenOffset = 1u << 14, kmoFormCentre = 1u << 15,
    kmoFormOffset = 1u << 16
};

// A message box that can remember its answer (settings section "Dialogs",
// under KeyName or else the title) and offer a for-all box; a text with "|"
// is the message, then the for-all caption. A remembered answer is returned
// without showing anything.
int KorMessageDlg(const QString &title, const QString &text, TMsgDlgButtons buttons,
                  TMsgDlgBtn defButton, unsigned options, int timeOut = 0, int timeOutResult = 0,
                  const QString &keyName = QString(), int helpContext = 0,
                  const QString &helpFile = QString(), int left = 0, int top = 0);

// KorMessageDlg asked with the message-box style bits (button set, icon,
// default button); it remembers no answer, and a "|" in Text is part of the
// message. The answer is the pressed button's modal result.
int KorMessageBox(const QString &title, const QString &text, unsigned style);
