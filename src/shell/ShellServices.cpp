/*
 * Shows the shell's questions and holds two program-wide services, handed out by reference so that
 * start-up code can fill them in.
 */
#include "ShellServices.h"

#include "ShowDialog.h"

int AskUser(const QString &caption, const QString &text, unsigned style)
{
    // Texts carry the carriage returns of their message boxes.
    QString shown = text;
    // The pair goes first; otherwise "\r\n" would become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return ShowDialogMessage(caption, shown, QString(), style);
}

TBusyWindow &BusyWindowService()
{
    static TBusyWindow busy;
    return busy;
}

ITemplateEditor *&TemplateEditorService()
{
    static ITemplateEditor *editor = nullptr;
    return editor;
}
