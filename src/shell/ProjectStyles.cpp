// The text styles of the project windows' description editors: where they
// come from and how every window takes them over.

#include "FormatTools.h"
#include "IniMain.h"
#include "MainCommands.h"
#include "MainWindow.h"
#include "Nastaveni.h"
#include "ProjectWindow.h"
#include "RichEditor.h"
#include "RichStyles.h"
#include "StyleChoice.h"
#include "StyleTemplateCombo.h"

#include <QApplication>
#include <QTabWidget>

void T_MainVyp::ApplyChangeStyle()
{
    if (gSettingsOpen)
        return;
    ++m_editOff;
    struct On {
        int &n;
        ~On() { --n; }
    } on{m_editOff};
    TFormatTools *tools = m_main->Commands ? m_main->Commands->Tools : nullptr;
    if (tools) {
        auto *focused = qobject_cast<TRichEditor *>(QApplication::focusWidget());
        tools->UpdateEditor(focused && isAncestorOf(focused) ? focused : nullptr);
    }
    IDatabaseModule *db = m_main->Database();
    const bool dbEnabled = db && db->Enabled();
    tStyleSource source = StyleSourceFor(m_main->Settings().ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), -1), dbEnabled);
    QByteArray uvod;
    if (source == tStyleSource::Uvod) {
        try {
            uvod = db->LoadUvod();
        } catch (...) {
            // A text store without its introduction page: the template's
            // styles serve instead.
            uvod.clear();
        }
    }
    RichStyleSheet styles;
    bool loaded = LoadStyleTemplates(styles, source, uvod, m_main->GetTemplateName());
    if (!loaded && source == tStyleSource::Uvod)
        loaded = LoadStyleTemplates(styles, tStyleSource::Template, {}, m_main->GetTemplateName());
    if (!loaded)
        return;
    const bool wasChanged = m_doc->Zmena();
    for (TRichEditor *e : findChildren<TRichEditor *>()) {
        // The description editors only: the results and the generated report
        // keep the styles they were made with.
        if (e->property("Tag").toInt() != 0 || tsVysledky->isAncestorOf(e) || tsZprava->isAncestorOf(e))
            continue;
        AdoptEditorStyles(*e, styles);
    }
    m_doc->SetZmena(wasChanged);
    if (tools && tools->ActiveEditor())
        tools->StyleTemplate->Refresh();
}

void T_MainVelodan::ApplyStyleChange()
{
    for (T_MainVyp *w : ProjectWindows())
        w->ApplyChangeStyle();
}
