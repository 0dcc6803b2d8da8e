#pragma once

#include "Errors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The texts of the standards' tables ship inside the program; a file of the
// same name (for example "Tab_F.txt") in the data folder replaces the shipped
// text, which is how a user supplies a full printed table where only part of
// it ships.

// The folder looked in first: the one set by SetTablesDataFolder, else the
// "data" folder beside the program.
QString TablesDataFolder();
// An empty folder returns to the default.
void SetTablesDataFolder(const QString &folder);

// The lines of the table text `fileName`: the file in the data folder when it
// exists, else the shipped text. Raises Exception when neither can be read.
QStringList TableText(const QString &fileName);

// The lines of the user's own text `fileName` in the data folder; empty when
// there is none. For tables the program builds itself unless replaced.
QStringList UserTableText(const QString &fileName);

// The lines of the text shipped with the program. Raises Exception when the
// program has none of that name.
QStringList ShippedTableText(const QString &fileName);

// Whether the data folder holds a text of the user's own of that name.
bool HasUserTableText(const QString &fileName);

// What the user is told when his own texts `files` cannot be used: the
// files, the folder and why (the reader's message names the line).
QString UserTableNotice(const QStringList &files, const QString &why);

// A table made by Make from the lines of its texts Files (most tables have
// one): from the user's own texts where the data folder holds them, else from
// the shipped ones. Own texts that cannot be read or do not make a table are
// told in Notices and the shipped table is used instead, so that one bad
// value does not take away every calculation that needs the table. Raises
// Exception naming the table when the shipped texts fail.
template<typename Make>
auto BuildTable(const QStringList &files, QStringList &notices, Make make)
{
    const auto texts = [&files](bool own) {
        QList<QStringList> t;
        for (const QString &f : files)
            t << (own ? TableText(f) : ShippedTableText(f));
        return t;
    };
    bool own = false;
    for (const QString &f : files)
        own = own || HasUserTableText(f);
    if (own) {
        try {
            return make(texts(true));
        } catch (const Exception &e) {
            notices << UserTableNotice(files, e.message());
        }
    }
    try {
        return make(texts(false));
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Tabulku %1 nelze načíst: %2").arg(files.join(QStringLiteral(", ")), e.message()));
    }
}

// The table of the one text Name + ".txt", built as BuildTable builds it;
// a table that keeps the name of its file (a pick list's) is given it.
template<typename Table>
std::unique_ptr<Table> BuildTableOf(const QString &name, QStringList &notices)
{
    const QString fileName = name + QStringLiteral(".txt");
    auto table = BuildTable({fileName}, notices, [](const QList<QStringList> &texts) {
        return std::make_unique<Table>(texts.first());
    });
    if constexpr (requires { table->Soubor = fileName; })
        table->Soubor = fileName;
    return table;
}

// Raises Exception when i is no index of a table part of `size` entries: an
// input outside what a table covers becomes the calculation's error text.
void CheckTableIndex(qsizetype i, qsizetype size);

// The tables are built at start-up; a calculation that runs without them
// (norma 802 or 804 names the standard) raises Exception rather than read
// through a null pointer.
void PotrebujeTabulky(const void *table, int norma);

template <class T>
const T &NactenaTabulka(const T *table, int norma)
{
    PotrebujeTabulky(table, norma);
    return *table;
}
