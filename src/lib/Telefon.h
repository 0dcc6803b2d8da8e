#pragma once

#include <QString>

#include <functional>

// Linux has no telephony service for desktop programs, so a call is never
// placed: the user is told whom to call instead, through the message hook
// (caption "Telefon"). Returns 0.
int DialPhone(const QString &Number, const QString &Name);

// The text shown in place of a call.
QString DialPhoneText(const QString &Number, const QString &Name);

// Shows a message with a caption and an OK button; the widgets layer installs
// its message box here. Until then messages are dropped.
extern std::function<void(const QString &caption, const QString &text)> gPhoneMessageHook;
