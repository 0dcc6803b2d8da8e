#pragma once

#include "ProjectDocument.h"
#include "ShellServices.h"

// The project window's document: the project document with its lock,
// recovery, saves and calculation thread, seen through the shell's
// interface. Its questions go to the program's question box.
class TProjectDocumentAdapter : public IProjectDocument, private IDocumentPrompt
{
public:
    TProjectDocumentAdapter(const TAskProc &ask, const std::function<QString(const QString &)> &saveDialog,
                            const DocumentSettings &settings);

    // Opens the file; see IProjectDocumentFactory::Open.
    void Open(const QString &fileName);
    ProjectDocument &Document() { return m_doc; }

    tDataFile &Data() override { return *m_doc.Data(); }
    QString FileName() const override { return m_doc.FileName(); }
    // The document takes a new name only by saving under it.
    void SetFileName(const QString &) override {}
    bool Zmena() const override { return m_doc.Zmena; }
    void SetZmena(bool changed) override { m_doc.SetZmena(changed); }
    bool ReadOnly() const override { return m_doc.OpenedReadOnly(); }
    bool SaveToFile(const QString &fileName, bool autoSave) override;
    QString AutoSaveFileName(const QString &fileName) const override { return m_doc.AutoSaveFileName(fileName); }
    void Close() override;
    void SetVysledekProc(std::function<void(bool ok, const QStringList &lines)> proc) override;

private:
    bool AskYesNo(const QString &caption, const QString &text) override;
    Answer AskYesNoCancel(const QString &caption, const QString &text) override;
    QString AskSaveAsFileName(const QString &proposed) override;
    void ShowError(const QString &caption, const QString &text) override;

    TAskProc m_ask;
    std::function<QString(const QString &)> m_saveDialog;
    ProjectDocument m_doc;
    std::function<void(bool, const QStringList &)> m_vysledek;
};

// Opens project documents with the program's questions and settings.
class TProjectDocuments : public IProjectDocumentFactory
{
public:
    // The question box (the program's own when empty) and the Save As
    // dialog (proposed name in, chosen name or empty out).
    TAskProc ask;
    std::function<QString(const QString &proposed)> saveDialog;
    // Receives the documents' state texts ("Počítám...", empty when done).
    std::function<void(const QString &)> info;
    // Receives what a document does while it reads its file.
    std::function<void(const QString &)> hint;

    std::unique_ptr<IProjectDocument> Open(const QString &fileName, const QString &newFrom) override;
};
