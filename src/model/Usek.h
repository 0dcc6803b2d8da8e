#pragma once

#include "Mistnost.h"

class tSeznamVar;
class tBudova;

// The fire compartment: the rooms it groups and its lists of variants. The
// calculation and the protocol are added by the compartment's own unit and
// the two standard families.
class tUsek : public tMain
{
    Q_OBJECT

public:
    tUsek(const QString &iName, IVypocet *AOwner);
    ~tUsek() override;

    [[noreturn]] void Error(const QString &Msg) override;
    void Read() override;
    void PrevedVerzi(int oldVer, int NewVer) override;
    void Write() override;
    void Delete() override;
    void Rename(const QString &iName) override;
    void CopyTo(QStringList &S) override;
    QString VisibleName() override;

    tLines &MojeMistnosti() { return fMistnosti; }
    tMistnost *rMistnost(const QString &iName);
    tMistnost *rMistnostI(int I);
    int PocMistnosti() const { return int(fMistnosti.size()); }
    void ApendMistnost(tMistnost *M);
    void ReleaseMistnost(tMistnost *M);
    void MoveMistnost(int Odkud, int Kam);
    void UpdateMistnosti();
    void ReadMistnosti();
    void AssignMistnosti();

    tBudova *Budova();
    void SetBudova(const QString &iName);
    int StupenPozBezpecnostiProKonstrukce() const { return StupenPozBezpecnosti; }

    tLines fMistnosti;
    QStringList fMimo;
    bool KontrolaMistnosti = true;
    int StupenPozBezpecnosti = 0;
    tSeznamVar *VVetrani = nullptr;
    tSeznamVar *VOdstupu = nullptr;
    tSeznamVar *VCesty = nullptr;

private:
    bool fMimoCreated = false;
};
