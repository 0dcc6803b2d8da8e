#pragma once

#include "ShellServices.h"

#include "DataFile.h"

// The autosave copy of a project file: its extension replaced by ".~vdn".
QString AutoSaveFileNameOf(const QString &fileName);

// The project document over the window-less project: reads the file (an
// older version is converted in memory), saves it with a history copy of the
// previous version, writes autosave copies beside it and never writes a
// protocol file.
class TProjectFile : public IProjectDocument
{
public:
    TProjectFile(const QString &fileName, const QString &newFrom);

    tDataFile &Data() override { return m_data; }
    QString FileName() const override { return m_fileName; }
    void SetFileName(const QString &fileName) override { m_fileName = fileName; }
    bool Zmena() const override { return m_zmena; }
    void SetZmena(bool changed) override { m_zmena = changed; }
    void SaveToFile(const QString &fileName, bool autoSave) override;
    QString AutoSaveFileName(const QString &fileName) const override;
    void Close() override;

private:
    tDataFile m_data;
    QString m_fileName;
    bool m_zmena = false;
};

class TProjectFileFactory : public IProjectDocumentFactory
{
public:
    std::unique_ptr<IProjectDocument> Open(const QString &fileName, const QString &newFrom) override;
};
