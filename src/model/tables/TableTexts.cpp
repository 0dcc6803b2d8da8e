/*
 * Finds the lines of a named table, preferring a file in the data folder to the resource built
 * into the program, and decodes both in the same way. The folder is one setting shared by the
 * whole process and read at each call, so changing it affects later reads but not lines already
 * returned. Failed reads, bad indexes and absent tables all raise Exception with a text for the
 * user.
 */
#include "tables/TableTexts.h"

#include "Errors.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

QString gTablesDataFolder;

QStringList linesOf(QFile &file)
{
    return SplitTextLines(DecodeUtf8OrCp1250(file.readAll()));
}

} // namespace

QString TablesDataFolder()
{
    if (!gTablesDataFolder.isEmpty())
        return gTablesDataFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

void SetTablesDataFolder(const QString &folder)
{
    gTablesDataFolder = folder;
}

QStringList TableText(const QString &fileName)
{
    QFile own(TablesDataFolder() + u'/' + fileName);
    if (own.exists()) {
        // A file that exists but cannot be opened raises and does not fall back here; BuildTable
        // catches this and turns to the shipped text.
        if (!own.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Tabulku %1 nelze načíst.").arg(own.fileName()));
        return linesOf(own);
    }
    return ShippedTableText(fileName);
}

QStringList ShippedTableText(const QString &fileName)
{
    QFile shipped(QStringLiteral(":/tables/") + fileName);
    if (!shipped.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Tabulka %1 chybí.").arg(fileName));
    return linesOf(shipped);
}

bool HasUserTableText(const QString &fileName)
{
    return QFile::exists(TablesDataFolder() + u'/' + fileName);
}

QString UserTableNotice(const QStringList &files, const QString &why)
{
    const QString folder = QDir::toNativeSeparators(TablesDataFolder());
    return files.size() == 1
        ? QStringLiteral("Vlastní tabulku %1 ve složce „%2“ nelze použít: %3\r\nPoužije se tabulka dodaná s programem.")
              .arg(files.first(), folder, why)
        : QStringLiteral("Vlastní tabulky %1 ve složce „%2“ nelze použít: %3\r\nPoužijí se tabulky dodané s programem.")
              .arg(files.join(QStringLiteral(", ")), folder, why);
}

QStringList UserTableText(const QString &fileName)
{
    // Tested first because TableText would otherwise return the shipped text.
    if (!HasUserTableText(fileName))
        return {};
    return TableText(fileName);
}

void CheckTableIndex(qsizetype i, qsizetype size)
{
    // With size 3, indexes 0 to 2 pass; with size 0, none does.
    if (i < 0 || i >= size)
        throw Exception(QStringLiteral("Index %1 je mimo rozsah tabulky.").arg(i));
}

void PotrebujeTabulky(const void *table, int norma)
{
    if (!table)
        throw Exception(QStringLiteral("Tabulky normy ČSN 73 0%1 nejsou načteny.").arg(norma));
}
