#pragma once

#include <QStringList>

class T_IniMain;

// The user's print options of the main window, which the model reads whenever
// it builds a protocol. They live outside the window so that the model needs
// no widgets. Each option is kept in the settings section "Program" under its
// own name and written there as soon as it is set.
class TPrintOptions
{
public:
    // Works on the given settings, or on the program's (_Ini) when null.
    explicit TPrintOptions(T_IniMain *ini = nullptr);

    // Reads all six options (default false each).
    void Read();

    bool Mezivysledky() const { return fMezivysledky; }
    bool TiskPnAn() const { return fTiskPnAn; }
    bool TiskCSN() const { return fTiskCSN; }
    bool FullSPB() const { return fFullSPB; }
    bool TiskEx() const { return fTiskEx; }
    bool TiskProg() const { return fTiskProg; }

    void SetMezivysledky(bool value);
    void SetTiskPnAn(bool value);
    void SetTiskCSN(bool value);
    void SetFullSPB(bool value);
    void SetTiskEx(bool value);
    void SetTiskProg(bool value);

    // Closing text of the protocol of a change of building in group I after
    // ČSN 73 0834: the user's list "Text pro ČSN 73 0834 skupina I" when it
    // holds anything, else the shipped lines (result markup).
    QStringList TextProCSN730834() const;
    static QStringList DefaultTextProCSN730834();

private:
    T_IniMain *settings() const;
    void store(bool &field, const char *key, bool value);

    T_IniMain *m_ini;
    bool fMezivysledky = false;
    bool fTiskPnAn = false;
    bool fTiskCSN = false;
    bool fFullSPB = false;
    bool fTiskEx = false;
    bool fTiskProg = false;
};

// The options of the running program; the main window reads them at its
// creation and the settings dialog sets them.
TPrintOptions &PrintOptions();
