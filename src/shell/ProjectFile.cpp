/*
 * Keeps a project's data in memory without a window or a calculation, and reads and writes its
 * file directly. The constructor does the reading, SaveToFile the writing and Close removes the
 * autosave copy.
 */
#include "ProjectFile.h"

#include "CommandLine.h"
#include "Errors.h"
#include "Functions.h"
#include "items/Projekt.h"

#include <QDir>
#include <QFileInfo>

QString AutoSaveFileNameOf(const QString &fileName)
{
    // Just the last extension is replaced: "a.b.vdn" gives "a.b.~vdn" in the same folder.
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".~vdn"));
}

TProjectFile::TProjectFile(const QString &fileName, const QString &newFrom)
    : m_fileName(fileName)
{
    // An existing file wins over newFrom. When neither exists the data stays empty, yet the
    // document keeps the name it was asked for.
    const QString source = QFileInfo::exists(fileName) ? fileName : newFrom;
    if (!source.isEmpty() && QFileInfo::exists(source))
        m_data = tDataFile::CreateFromFile(source);
    // Reading through the project converts a file of an older version in
    // memory; the file itself changes only when the user saves it.
    tProjekt projekt(&m_data);
    projekt.ReadData();
    m_zmena = false;
}

void TProjectFile::SaveToFile(const QString &fileName, bool autoSave)
{
    if (isProtocol(fileName))
        return;
    if (autoSave) {
        m_data.SaveToFile(AutoSaveFileName(fileName));
        return;
    }
    // The old file must be in the history before it is overwritten; if that fails, the exception
    // leaves file, name and change flag as they were.
    if (QFileInfo::exists(fileName) && !BackupToHistory(fileName, false, QString()))
        throw Exception(QStringLiteral("Soubor \"%1\" nelze zálohovat, proto nebyl uložen!")
                            .arg(QDir::toNativeSeparators(fileName)));
    m_data.SaveToFile(fileName);
    m_fileName = fileName;
    m_zmena = false;
}

QString TProjectFile::AutoSaveFileName(const QString &fileName) const
{
    return AutoSaveFileNameOf(fileName.isEmpty() ? m_fileName : fileName);
}

void TProjectFile::Close()
{
    // The result is ignored, as there may be no copy to remove.
    QFile::remove(AutoSaveFileName(QString()));
}

std::unique_ptr<IProjectDocument> TProjectFileFactory::Open(const QString &fileName, const QString &newFrom)
{
    return std::make_unique<TProjectFile>(fileName, newFrom);
}
