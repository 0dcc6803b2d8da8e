#pragma once

#include "MyIni.h"

// The facade through which the program reads and writes its per-user
// settings: it owns one tMyIni rooted at the application's key and forwards
// every operation to it.
class T_IniMain
{
public:
    T_IniMain() = default;
    virtual ~T_IniMain();
    T_IniMain(const T_IniMain &) = delete;
    T_IniMain &operator=(const T_IniMain &) = delete;

    // Creates Ini for AppName (set AppName first) and frees it.
    void _IniCreate();
    void _IniDestroy();

    int ReadInteger(const QString &Section, const QString &Name, int Imp);
    void WriteInteger(const QString &Section, const QString &Name, int V);
    bool ReadBool(const QString &Section, const QString &Name, bool Imp);
    void WriteBool(const QString &Section, const QString &Name, bool V);
    QString ReadString(const QString &Section, const QString &Name, const QString &Imp);
    void WriteString(const QString &Section, const QString &Name, const QString &V);

    // Accessors of the indexed settings: a read takes its default, a write
    // ignores it.
    int rInteger(const QString &Section, const QString &Name, int Imp) { return ReadInteger(Section, Name, Imp); }
    QString rString(const QString &Section, const QString &Name, const QString &Imp) { return ReadString(Section, Name, Imp); }
    bool rBoolean(const QString &Section, const QString &Name, bool Imp) { return ReadBool(Section, Name, Imp); }
    void wInteger(const QString &Section, const QString &Name, int, int V) { WriteInteger(Section, Name, V); }
    void wString(const QString &Section, const QString &Name, const QString &, const QString &V) { WriteString(Section, Name, V); }
    void wBoolean(const QString &Section, const QString &Name, bool, bool V) { WriteBool(Section, Name, V); }

    TFormDesc *ReadForm(TFormDesc *Form);
    void WriteForm(const TFormDesc *Form);
    QList<int> &ReadHeader(const QString &Section, QList<int> &H);
    void WriteHEader(const QString &Section, const QList<int> &H);
    QStringList &ReadStrings(const QString &Section, QStringList &H);
    void WriteStrings(const QString &Section, const QStringList &H);
    FontSetting ReadFont(const QString &Sekce, const FontSetting &Font = FontSetting());
    void WriteFont(const QString &Sekce, const FontSetting &Font);

    tMyIni *Ini = nullptr;
    QString AppName;
};
