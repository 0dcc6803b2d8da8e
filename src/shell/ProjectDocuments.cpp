/*
 * Joins the shell's document interface to ProjectDocument, which does the reading, saving and
 * calculating. Calls from the window go down through the adapter; questions from the document come
 * back up through IDocumentPrompt and end in the question box or the Save As function.
 * TProjectDocuments prepares the settings, builds an adapter, connects its signals and then opens
 * the file, in that order.
 */
#include "ProjectDocuments.h"

#include "ShowDialog.h"

#include <QFileInfo>
#include <QRegularExpression>

// The document is given this object as its prompt while it is being built. The two functions its
// questions need are declared before it and so exist by then.
TProjectDocumentAdapter::TProjectDocumentAdapter(const TAskProc &ask,
                                                 const std::function<QString(const QString &)> &saveDialog,
                                                 const DocumentSettings &settings)
    : m_ask(ask ? ask : TAskProc(AskUser)), m_saveDialog(saveDialog), m_doc(this, settings)
{
    // The calculation ends on the worker; its result arrives here queued,
    // after the window that shows it was built.
    QObject::connect(&m_doc, &ProjectDocument::VysledekZobrazen, &m_doc, [this] {
        // Until SetVysledekProc has been called there is no receiver and a result is dropped. The
        // pattern tries \r\n first, so that pair counts as one break: "a\r\nb" gives two lines,
        // not three.
        if (m_vysledek)
            m_vysledek(m_doc.VysledkyOk,
                       m_doc.VysledekText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
    });
}

void TProjectDocumentAdapter::Open(const QString &fileName)
{
    m_doc.Open(fileName, ProjectDocument::OpenMode::Edit);
}

// False means that nothing was written; for an autosave during a calculation the copy is just left
// out this time. An ordinary save is passed on even then.
bool TProjectDocumentAdapter::SaveToFile(const QString &fileName, bool autoSave)
{
    // A copy taken while the calculation runs would lack its results.
    if (autoSave && m_doc.Pocita())
        return false;
    return m_doc.SaveToFile(fileName, autoSave);
}

void TProjectDocumentAdapter::Close()
{
    // The window asked about the changes already; the document must not ask
    // again.
    m_doc.Zmena = false;
    m_doc.Close();
}

void TProjectDocumentAdapter::SetVysledekProc(std::function<void(bool ok, const QStringList &lines)> proc)
{
    m_vysledek = std::move(proc);
}

// Whatever is not a plain yes counts as no.
bool TProjectDocumentAdapter::AskYesNo(const QString &caption, const QString &text)
{
    return m_ask(caption, text, MB_YESNO | MB_ICONQUESTION) == mrYes;
}

// An answer other than yes or no becomes Cancel, the choice that leaves things as they are.
IDocumentPrompt::Answer TProjectDocumentAdapter::AskYesNoCancel(const QString &caption, const QString &text)
{
    switch (m_ask(caption, text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case mrYes:
        return Answer::Yes;
    case mrNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// Without a dialog function the answer is empty, the same as a cancelled dialog.
QString TProjectDocumentAdapter::AskSaveAsFileName(const QString &proposed)
{
    return m_saveDialog ? m_saveDialog(proposed) : QString();
}

void TProjectDocumentAdapter::ShowError(const QString &caption, const QString &text)
{
    m_ask(caption, text, MB_OK | MB_ICONHAND);
}

std::unique_ptr<IProjectDocument> TProjectDocuments::Open(const QString &fileName, const QString &newFrom)
{
    // A copy for this one document; the changes below do not reach the stored settings.
    DocumentSettings settings = DocumentSettings::FromSettings();
    // The main window's timer writes the autosave copies of all windows.
    settings.AutoSave = 0;
    settings.DefaultFileName = newFrom;
    settings.NewFileFrom = NewFileFrom;
    // A document made from another file takes that file's folder as its data folder: for
    // "/a/b/x.vdn" this is "/a/b".
    if (!newFrom.isEmpty())
        settings.DataFolder = QFileInfo(newFrom).absolutePath();
    auto doc = std::make_unique<TProjectDocumentAdapter>(ask, saveDialog, settings);
    if (info)
        QObject::connect(&doc->Document(), &ProjectDocument::Info, &doc->Document(), info);
    if (hint)
        QObject::connect(&doc->Document(), &ProjectDocument::Hint, &doc->Document(), hint);
    // Comes after the connections, so that texts sent while the file is read already have a
    // receiver.
    doc->Open(fileName);
    return doc;
}
