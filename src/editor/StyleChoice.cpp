/*
 * Picks where style templates come from and copies them into the caller's sheet. A scratch
 * document receives the introduction page or the template file, and the sheet is assigned only
 * once something was loaded.
 */
#include "StyleChoice.h"

#include "RichDocument.h"
#include "NativeFormat.h"
#include "T_EditorFiles.h"

#include <QFileInfo>

tStyleSource StyleSourceFor(int volbaStylu, bool databaseEnabled)
{
    return volbaStylu == 0 && databaseEnabled ? tStyleSource::Uvod : tStyleSource::Template;
}

bool LoadStyleTemplates(RichStyleSheet &out, tStyleSource source, const QByteArray &uvod, const QString &templateFile)
{
    RichDocument doc;
    if (source == tStyleSource::Uvod) {
        const bool page = !uvod.isEmpty() && NativeFormat::Load(doc, uvod) == LoadStatus::Ok;
        // The text styles the settings dialog stored with the page win over
        // those the page's stream carries.
        RichStyleSheet stored;
        const bool styles = LoadStyle(stored, UvodStyleName());
        if (styles)
            doc.styles().textStyles = stored.textStyles;
        // Either part is enough: a readable page without stored styles keeps those of its own
        // stream, and stored text styles count even without a page.
        if (!page && !styles)
            return false;
        out = doc.styles();
        return true;
    }
    if (templateFile.isEmpty() || !QFileInfo::exists(templateFile))
        return false;
    if (LoadTemplateFile(doc, templateFile, tEditorOptions()) != tLoadResult::Ok)
        return false;
    out = doc.styles();
    return true;
}
