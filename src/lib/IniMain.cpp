/*
 * Passes each settings call straight to the tMyIni object in Ini, so AppName must be set and
 * _IniCreate called before the first read or write, because the forwarding methods do not test Ini
 * for null.
 */
#include "IniMain.h"

T_IniMain::~T_IniMain()
{
    // Frees the object for owners that never called _IniDestroy themselves.
    _IniDestroy();
}

void T_IniMain::_IniCreate()
{
    // Lets a repeated call switch to a changed AppName without leaking the earlier object; on the
    // first call Ini is null and the delete does nothing.
    delete Ini;
    Ini = tMyIni::CreateApp(AppName);
}

void T_IniMain::_IniDestroy()
{
    delete Ini;
    // Without the null, the destructor would delete the object again after an explicit
    // _IniDestroy.
    Ini = nullptr;
}

int T_IniMain::ReadInteger(const QString &Section, const QString &Name, int Imp)
{
    return Ini->ReadInteger(Section, Name, Imp);
}

void T_IniMain::WriteInteger(const QString &Section, const QString &Name, int V)
{
    Ini->WriteInteger(Section, Name, V);
}

bool T_IniMain::ReadBool(const QString &Section, const QString &Name, bool Imp)
{
    return Ini->ReadBool(Section, Name, Imp);
}

void T_IniMain::WriteBool(const QString &Section, const QString &Name, bool V)
{
    Ini->WriteBool(Section, Name, V);
}

QString T_IniMain::ReadString(const QString &Section, const QString &Name, const QString &Imp)
{
    return Ini->ReadString(Section, Name, Imp);
}

void T_IniMain::WriteString(const QString &Section, const QString &Name, const QString &V)
{
    Ini->WriteString(Section, Name, V);
}

TFormDesc *T_IniMain::ReadForm(TFormDesc *Form)
{
    return Ini->ReadForm(Form);
}

void T_IniMain::WriteForm(const TFormDesc *Form)
{
    Ini->WriteForm(Form);
}

QList<int> &T_IniMain::ReadHeader(const QString &Section, QList<int> &H)
{
    return Ini->ReadHeader(Section, H);
}

void T_IniMain::WriteHEader(const QString &Section, const QList<int> &H)
{
    Ini->WriteHEader(Section, H);
}

QStringList &T_IniMain::ReadStrings(const QString &Section, QStringList &H)
{
    return Ini->ReadStrings(Section, H);
}

void T_IniMain::WriteStrings(const QString &Section, const QStringList &H)
{
    Ini->WriteStrings(Section, H);
}

FontSetting T_IniMain::ReadFont(const QString &Sekce, const FontSetting &Font)
{
    return Ini->ReadFont(Sekce, Font);
}

void T_IniMain::WriteFont(const QString &Sekce, const FontSetting &Font)
{
    Ini->WriteFont(Sekce, Font);
}
