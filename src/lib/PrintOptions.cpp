/*
 * Keeps six boolean print options in memory, mirrors them in the program settings, and supplies
 * the closing text for the ČSN 73 0834 protocol. Read() fills the fields; after that the getters
 * answer from memory, while each setter goes through store(), which changes the field and the
 * setting together. Access to the settings passes through settings(), which picks the object and
 * throws when there is none. Unlike the options, the text is fetched from the settings at each
 * call.
 */
#include "PrintOptions.h"

#include "Errors.h"
#include "Ini.h"

namespace {

const QString kSection = QStringLiteral("Program");
const QString kTextSection = QStringLiteral("Text pro ČSN 73 0834 skupina I");

} // namespace

TPrintOptions::TPrintOptions(T_IniMain *ini)
    : m_ini(ini)
{
}

T_IniMain *TPrintOptions::settings() const
{
    // Chosen at each call, not in the constructor, so an object made with null may exist before
    // _Ini is set up.
    T_IniMain *ini = m_ini ? m_ini : _Ini;
    if (!ini || !ini->Ini)
        throw Exception(QStringLiteral("Nastavení programu není připraveno."));
    return ini;
}

void TPrintOptions::Read()
{
    T_IniMain *ini = settings();
    fMezivysledky = ini->ReadBool(kSection, QStringLiteral("Mezivysledky"), false);
    fTiskPnAn = ini->ReadBool(kSection, QStringLiteral("TiskPnAn"), false);
    fTiskCSN = ini->ReadBool(kSection, QStringLiteral("TiskCSN"), false);
    fFullSPB = ini->ReadBool(kSection, QStringLiteral("FullSPB"), false);
    fTiskEx = ini->ReadBool(kSection, QStringLiteral("TiskEx"), false);
    fTiskProg = ini->ReadBool(kSection, QStringLiteral("TiskProg"), false);
}

void TPrintOptions::store(bool &field, const char *key, bool value)
{
    field = value;
    // The key must be spelled as in Read(), or the stored value would not be found again.
    settings()->WriteBool(kSection, QString::fromLatin1(key), value);
}

void TPrintOptions::SetMezivysledky(bool value) { store(fMezivysledky, "Mezivysledky", value); }
void TPrintOptions::SetTiskPnAn(bool value) { store(fTiskPnAn, "TiskPnAn", value); }
void TPrintOptions::SetTiskCSN(bool value) { store(fTiskCSN, "TiskCSN", value); }
void TPrintOptions::SetFullSPB(bool value) { store(fFullSPB, "FullSPB", value); }
void TPrintOptions::SetTiskEx(bool value) { store(fTiskEx, "TiskEx", value); }
void TPrintOptions::SetTiskProg(bool value) { store(fTiskProg, "TiskProg", value); }

QStringList TPrintOptions::TextProCSN730834() const
{
    QStringList lines;
    settings()->ReadStrings(kTextSection, lines);
    return lines.isEmpty() ? DefaultTextProCSN730834() : lines;
}

QStringList TPrintOptions::DefaultTextProCSN730834()
{
    // Only these lines of the clause are shipped; the user completes the text
    // in the settings, whose list then replaces them.
    return {
        QStringLiteral("c) ke zvýšení počtu osob s omezenou schopností pohybu nebo neschopných samostatného "
                       "pohybu o více než 12 osob na kterékoliv únikové cestě z objektu;"),
        QString(),
        QStringLiteral("^B3.3 Změny staveb skupiny I^B"),
        QString(),
        QStringLiteral("Změny staveb skupiny I nevyžadují další opatření, pokud splňují požadavky podle kapitoly 4."),
    };
}

TPrintOptions &PrintOptions()
{
    // Built on the first call with null settings, so it works on _Ini; its options stay false
    // until Read() or a setter runs.
    static TPrintOptions options;
    return options;
}
