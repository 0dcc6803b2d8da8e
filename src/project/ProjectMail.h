#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ProjectDocument;

// The argument vector of xdg-email for a new message without recipient
// and body, with the subject "Výpočtový soubor programu Velodan Office." and
// the project file attached.
QStringList SendMailArguments(const QString &projectFile);

// Starts a program with its arguments, detached; false when it cannot be
// started. The mail client may stay open for as long as the user writes,
// so nothing waits for it.
using tSpustProgram = std::function<bool(const QString &program, const QStringList &arguments)>;
bool SpustOddelene(const QString &program, const QStringList &arguments);

// Sends the project file by e-mail: unsaved changes are saved first (a
// declined save sends nothing), the lock of the file is let go while the
// mail program takes the file and taken again afterwards, also after an
// error. Raises Exception with a Czech message when no mail program runs.
void SendMail(ProjectDocument &doc, const tSpustProgram &spust = SpustOddelene);
