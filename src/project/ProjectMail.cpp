/*
 * Hands the project file to the desktop's mail client through xdg-email; the launcher comes in as
 * a function, so a caller can put its own in place of the detached start.
 */
#include "ProjectMail.h"

#include "Errors.h"
#include "ProjectDocument.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

QStringList SendMailArguments(const QString &projectFile)
{
    return {QStringLiteral("--utf8"), QStringLiteral("--subject"),
            QStringLiteral("Výpočtový soubor programu Velodan Office."), QStringLiteral("--attach"), projectFile};
}

bool SpustOddelene(const QString &program, const QStringList &arguments)
{
    // Looked up on the search path first, so a missing program gives false without a start
    // attempt.
    const QString path = QStandardPaths::findExecutable(program);
    return !path.isEmpty() && QProcess::startDetached(path, arguments);
}

void SendMail(ProjectDocument &doc, const tSpustProgram &spust)
{
    if (doc.Zmena && !doc.Save(false))
        return;
    doc.ReleaseLock();
    const auto zpet = qScopeGuard([&doc] { doc.RetakeLock(); });
    if (!spust(QStringLiteral("xdg-email"), SendMailArguments(doc.FileName())))
        throw Exception(QStringLiteral("Poštovní program nelze spustit (xdg-email)."));
}
