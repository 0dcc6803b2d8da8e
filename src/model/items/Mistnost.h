#pragma once

#include "items/Otvory.h"
#include "items/Pol.h"
#include "items/Riziko.h"

class tUsek;

// An item whose inputs sit on an editor panel of a calculation window:
// showing the item moves the panel into its place.
class tMain : public tPol
{
    Q_OBJECT

public:
    tMain(const QString &iName, const QString &iID, const tPrintObjects *iPrintObjects,
          QObject *iShow, QObject *iParent, tDataFile *iData, const QList<QObject *> &iCtrl);
    ~tMain() override;

    void Show() override;
    void Hide() override;
    void WorkEx(bool Save) override;

    QObject *fShow = nullptr;
    QObject *fParent = nullptr;
    IVypocet *Owner = nullptr;
};

enum tFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using tFontStyles = int;

// The room, in the part both standard families share.
class tMistnost : public tMain
{
    Q_OBJECT

public:
    tMistnost(const QString &iName, IVypocet *AOwner);

    QString ReadValue(const QString &iName, const QString &iFormat) override;

    void Read() override;
    void Write() override;
    void Delete() override;
    void Rename(const QString &iName) override;
    void CopyTo(QStringList &S) override;
    void WorkEx(bool Save) override;
    void Vypocet() override;
    void BeginShortPrint(tTisk *Prn) override;
    void PrintOutput(tTisk *Prn) override;

    // What the room types of the standard families give: the search for
    // representative rooms and the contents table of the protocol.
    virtual void NulujZastupce();
    virtual tFontStyles StylZastupce();
    virtual bool JeZastupce();
    virtual bool JeKandidat();
    virtual bool JeVyssi();
    virtual void PrintHeadTabObsahu(tTisk *Prn);
    virtual void PrintTabObsahu(tTisk *Prn);
    virtual void PrintHeadTabOsob(tTisk *Prn);
    virtual void PrintTabOsob(tTisk *Prn);

    void SetZastupce(bool value);
    bool TopKandidat() const { return fTopKandidat; }
    void SetTopKandidat(bool value) { fTopKandidat = value; }
    tUsek *Usek() const { return fUsek; }
    void SetUsek(tUsek *value);
    // The fire load is given by the contents table.
    bool ZadanoObsahem();

    double Fo = 0;
    rRiziko Riziko;
    QList<tOtvor> Otvory;
    QList<tOtvor> *WOtvory = nullptr;
    int Podlazi = 0;

protected:
    bool fZastupce = false;
    bool fTopKandidat = false;
    tUsek *fUsek = nullptr;

private:
    QString polozkyTabulkyOsob();
};
