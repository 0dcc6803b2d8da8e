/*
 * Prepares a pick-list table from its definition text and answers questions about it. The
 * constructor does the preparation in one pass: it cleans the section names, gathers value
 * columns, jump targets and notes, and finally replaces the tabs in the rows. After that the
 * captions and flags are read from the definition on each call. Column widths and the list height
 * go through the settings object, with defaults for when it has none.
 */
#include "TabFile.h"

#include "Common.h"
#include "Ini.h"

namespace {

const QString kDefinice = QStringLiteral("Definice");

} // namespace

TTabFile::TTabFile(const QStringList &W, T_IniMain *settings)
    : tDataFile(CreateFrom(W)), m_settings(settings)
{
    // The reader ends every section name with "\"; the definition's own
    // sections are plain names.
    for (qsizetype i = 0; i < Count(); ++i) {
        // This has to come before the reads and FindSection calls below, which look for the plain
        // names.
        const QString name = SectionName(i);
        if (!name.isEmpty())
            SetSectionName(i, name.chopped(1));
    }

    const QString hodnoty = ReadString(kDefinice, QStringLiteral("Hodnoty"), QString());
    // Each digit counts by itself: "13" marks columns 0 and 2, and "12" means the first two
    // columns, not the twelfth.
    for (int n = 1; n <= 6; ++n) {
        if (hodnoty.contains(QChar(u'0' + n)))
            Hodnoty.insert(n - 1);
    }

    Tabulka = &FindSection(QStringLiteral("Tabulka"));
    Poznamky = &FindSection(QStringLiteral("Poznámky"));

    for (int r = 0; r < Tabulka->size(); ++r) {
        QString &row = (*Tabulka)[r];
        if (!row.startsWith(u'\\'))
            continue;
        row.remove(0, 1);
        // The key is the text behind the first tab, with later tabs dropped: "\1<TAB>Sklady<TAB>A"
        // gives "skladya". This needs the tabs, so it must run before the last loop replaces them.
        const qsizetype tab = row.indexOf(u'\t');
        QString key = tab < 0 ? row : row.mid(tab + 1);
        key.remove(u'\t');
        Odkazy.append({key.toLower(), r});
    }

    for (int i = 0; i < Poznamky->size(); ++i) {
        QString &line = (*Poznamky)[i];
        int code = i;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab >= 0) {
            // The closing bracket is cut off before coding: "1)" becomes "1", code 49. With
            // nothing before the tab the code is 0, and a line without a tab keeps its index as
            // its code.
            code = CisloPoznamky(line.left(tab).chopped(tab > 0 ? 1 : 0));
            line = line.mid(tab + 1);
        }
        if (line.size() > gLineWidth) {
            QString wrapped;
            WrapAtBlanksDefault(line, wrapped);
            line = wrapped;
        }
        KodyPoznamek.append(code);
        // This keeps the highest note code, not a count: notes "1)" and "2)" give 50.
        fPocPoznamek = std::max(fPocPoznamek, code);
    }

    // The added tab gives the last column an end mark too: "a<TAB>b" becomes a, U+0001, b, U+0002.
    for (QString &row : *Tabulka) {
        row += u'\t';
        int k = 0;
        for (QChar &c : row) {
            if (c == u'\t')
                c = QChar(++k);
        }
    }
}

int TTabFile::TypTab()
{
    return ReadInteger(kDefinice, QStringLiteral("Typ tabulky"), 0);
}

int TTabFile::PocSloup()
{
    return ReadInteger(kDefinice, QStringLiteral("Počet sloupců"), 0);
}

QString TTabFile::Nadpis()
{
    return ReadString(kDefinice, QStringLiteral("Nadpis"), QStringLiteral("..."));
}

bool TTabFile::Multiselect()
{
    return ReadBool(kDefinice, QStringLiteral("Multiselect"), false);
}

bool TTabFile::PovinneZadani()
{
    // Tables written without the accent (the shipped ČSN 73 0804 ones among
    // them) mean the same key.
    return ReadBool(kDefinice, QStringLiteral("Povinný"), ReadBool(kDefinice, QStringLiteral("Povinny"), false));
}

QString TTabFile::settingsSection()
{
    return ReadString(kDefinice, QStringLiteral("Name"), QString());
}

T_IniMain *TTabFile::settings() const
{
    // The object given to the constructor wins over the program's own. The result can be null, so
    // each caller tests it.
    return m_settings ? m_settings : _Ini;
}

int TTabFile::VyskaTabulky()
{
    T_IniMain *ini = settings();
    if (!ini)
        return 100;
    return ini->ReadInteger(settingsSection(), QStringLiteral("Výška"), 100);
}

void TTabFile::setVyskaTabulky(int v)
{
    if (T_IniMain *ini = settings())
        ini->WriteInteger(settingsSection(), QStringLiteral("Výška"), v);
}

QString TTabFile::rPopisSloupce(int i)
{
    return ReadString(kDefinice, QString::number(i + 1), QStringLiteral("?"));
}

int TTabFile::rSirkaSloupce(int i)
{
    // The width stored for the user comes first, then the definition's, then 10. Columns count
    // from 0 here but from 1 in the keys, so i = 0 reads "W1" and "Sloupec 1".
    const int def = ReadInteger(kDefinice, QStringLiteral("W%1").arg(i + 1), 10);
    T_IniMain *ini = settings();
    if (!ini)
        return def;
    return ini->ReadInteger(settingsSection(), QStringLiteral("Sloupec %1").arg(i + 1), def);
}

void TTabFile::wSirkaSloupce(int i, int V)
{
    if (T_IniMain *ini = settings())
        ini->WriteInteger(settingsSection(), QStringLiteral("Sloupec %1").arg(i + 1), V);
}

QString TTabFile::rPoznamka(int i) const
{
    return i >= 0 && i < Poznamky->size() ? Poznamky->at(i) : QString();
}

QString TTabFile::IDPoznamky(int i) const
{
    if (i < 0 || i >= KodyPoznamek.size())
        return QString();
    const quint32 code = quint32(KodyPoznamek[i]);
    QString id;
    // Undoes CisloPoznamky: 3276849 has the low half 49 and the high half 50, so the id is "12". A
    // zero half ends the id, and code 0 gives an empty one.
    for (quint32 c : {code & 0xFFFF, code >> 16}) {
        if (c == 0)
            break;
        id += QChar(char16_t(c));
    }
    return id;
}

int TTabFile::CisloPoznamky(const QString &S)
{
    const quint32 first = S.size() > 0 ? S[0].unicode() : 0;
    const quint32 second = S.size() > 1 ? S[1].unicode() : 0;
    // Only two characters count, so "12" and "123" share a code. The sum is unsigned because a
    // second character from U+8000 up would overflow an int.
    return int(first + 65536u * second);
}
