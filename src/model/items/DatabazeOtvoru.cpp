/*
 * Holds the opening catalogue in memory and moves it to and from a text file. Nacti replaces the
 * whole list, Pridej and Nahrad place an entry by a search on its name, and changes stay in memory
 * until Uloz writes them.
 */
#include "items/DatabazeOtvoru.h"

#include "Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <algorithm>

namespace {

bool podleNazvu(const tOtvor &a, const tOtvor &b)
{
    return a.nNazev.compare(b.nNazev, Qt::CaseInsensitive) < 0;
}

} // namespace

QString tDatabazeOtvoru::NazevSouboru(const QString &databaseDir, const QString &programFile)
{
    // Only the last extension is dropped: "Pozar.v2.exe" gives "Pozar.v2.DBO".
    return QDir(databaseDir).filePath(QFileInfo(programFile).completeBaseName() + QStringLiteral(".DBO"));
}

void tDatabazeOtvoru::PripravSoubor(const QString &dbName, const QString &vedleProgramu)
{
    if (QFileInfo::exists(vedleProgramu) && !QFileInfo::exists(dbName))
        QFile::copy(vedleProgramu, dbName);
}

void tDatabazeOtvoru::Nacti(const QString &dbName)
{
    m_polozky.clear();
    QFile f(dbName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = Cp1250ToUnicode(bytes);
    QStringList radky = text.split(u'\n');
    // Splitting at line feeds leaves the carriage return on each line; kept, it would become part
    // of the entry and be written back by Uloz.
    for (QString &r : radky)
        if (r.endsWith(u'\r'))
            r.chop(1);
    // The line break after the last entry gives an empty last line, which would otherwise become a
    // nameless opening.
    while (!radky.isEmpty() && radky.last().isEmpty())
        radky.removeLast();
    std::stable_sort(radky.begin(), radky.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &r : std::as_const(radky))
        m_polozky.append(tOtvor(r));
}

bool tDatabazeOtvoru::Uloz(const QString &dbName) const
{
    QString text;
    for (const tOtvor &o : m_polozky)
        text += o.nValue + QStringLiteral("\r\n");
    bool vejde = false;
    QByteArray bytes = UnicodeToCp1250(text, &vejde);
    if (!vejde)
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QSaveFile f(dbName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A failed write needs no check here: commit then returns false and leaves the old file.
    f.write(bytes);
    return f.commit();
}

int tDatabazeOtvoru::IndexOf(const QString &nazev) const
{
    for (int i = 0; i < m_polozky.size(); ++i)
        if (m_polozky.at(i).nNazev.compare(nazev, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int tDatabazeOtvoru::Pridej(const QString &value)
{
    const tOtvor o(value);
    // An equal name goes after those already there: "b" added to A, b, C lands at index 2.
    const auto it = std::upper_bound(m_polozky.begin(), m_polozky.end(), o, podleNazvu);
    const int i = int(it - m_polozky.begin());
    m_polozky.insert(i, o);
    return i;
}

int tDatabazeOtvoru::Nahrad(int i, const QString &value)
{
    // Removed first, so the returned index no longer counts the old entry: replacing A in A, C, D
    // by E gives 2. Index i must exist.
    m_polozky.removeAt(i);
    return Pridej(value);
}

void tDatabazeOtvoru::Odstran(int i)
{
    m_polozky.removeAt(i);
}
