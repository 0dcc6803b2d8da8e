#pragma once

#include "items/Pol.h"

#include <memory>

class tSeznam2;
class tUsek;

// A named alternative of a fire compartment (escape routes, separation
// distances, smoke venting) that owns a list of sub-items.
class tVarianta : public tPol
{
    Q_OBJECT

public:
    tVarianta(const QString &iName, const QString &iID, tDataFile *iData,
              const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl);
    ~tVarianta() override;

    void AfterConstruction() override;

    void SetVerze(int Value) override;
    void Read() override;
    void PrevedVerzi(int oldVer, int NewVer) override;
    void Write() override;
    void Delete() override;
    void CopyTo(QStringList &S) override;
    void Recalc() override;

    // The list of sub-items a variant keeps, and how it makes one.
    virtual tSeznam2 *CreateSeznam();
    virtual tPol *CreatePol(const QString &iName);

    // The section path without the type path.
    QString Path() const;

    std::unique_ptr<tSeznam2> Polozky;
    tUsek *Usek = nullptr;
};

// A sub-item of a variant (route section, separation distance, smoke section).
class tPolozka : public tPol
{
    Q_OBJECT

public:
    tPolozka(const QString &iName, const QString &iID, tDataFile *iData,
             const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl);

    void SetVerze(int Value) override;

    tVarianta *Varianta = nullptr;
};
