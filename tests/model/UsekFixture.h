/*
 * Wires concrete rooms, routes, variants and a compartment to the fake project so that the generic
 * calculation can run without a real standard or a window. UsekProject installs the factories that
 * make the rooms and compartments, and its read() then fills the project from the data.
 * TestUsek::Vypocet drives the base steps in a fixed order, and the rooms answer its questions by
 * a simple rule or by a hook the test has set. List boxes belong to the fake project and are only
 * handed down to the lists.
 */
#pragma once

// A small standard family for testing the generic fire compartment: rooms
// whose fire load is pn + ps, judged apart above 100 kg/m² before any
// compartment value exists and above twice the compartment's mean later;
// a compartment that calls the generic steps in their order; route
// variants, routes and route sections that keep to their sections.

#include "ModelFakes.h"

#include "DataFile.h"
#include "Errors.h"
#include "TestMain.h"

#include <functional>

class TestMistnost : public tMistnost
{
public:
    TestMistnost(const QString &iName, IVypocet *AOwner) : tMistnost(iName, AOwner) {}

    void Vypocet() override
    {
        // Counted and hooked before the base calculation, so a room whose calculation is then
        // stopped still counts as entered.
        ++vypocty;
        if (onVypocet)
            onVypocet(this);
        tMistnost::Vypocet();
        // Added up after the base call, so p uses the pn and ps that stand when it returns.
        Riziko.p = Riziko.pn + Riziko.ps;
    }
    bool JeVyssi() override { return Riziko.p > 100; }
    bool JeKandidat() override
    {
        // A hook replaces the rule entirely, so a test can script the answers of each pass.
        if (kandidat)
            return kandidat(this);
        // A room without a compartment is no candidate. The comparison is strict: against a
        // compartment p of 30, a room of 60 stays out and one of 61 is in.
        return Usek() && Riziko.p > 2 * Usek()->Riziko.p;
    }

    int vypocty = 0;
    std::function<void(TestMistnost *)> onVypocet;
    std::function<bool(TestMistnost *)> kandidat;
};

class TestUsekCesty : public tPolozka
{
public:
    TestUsekCesty(const QString &iName, tDataFile *iData, tVarianta *iCesta)
        : tPolozka(iName, QStringLiteral("\\Úsek cesty"), iData, nullptr, iCesta, {}) {}

    void Vypocet() override
    {
        // The qualified call goes straight to tPol, past any override in between; the error is set
        // after it, from the flag in the data.
        tPol::Vypocet();
        if (ReadBool(QStringLiteral("Nevyhovuje")))
            SetErrorStr(QStringLiteral("Úsek cesty nevyhovuje"));
    }
    bool Tisknout() override { return true; }
};

class TestCesta : public tVarianta
{
public:
    TestCesta(const QString &iName, tDataFile *iData, tUsek *iUsek, IListBox *iBox)
        : tVarianta(iName, QStringLiteral("\\Cesta"), iData, nullptr, iUsek, {}), box(iBox) {}

    tSeznam2 *CreateSeznam() override
    {
        // The factory captures this, so the list must not create items once the route is gone.
        return new tSeznam2(Section(), QStringLiteral("Cesty"), QStringLiteral("Cesta"), Data,
                            [this](const QString &n) { return CreatePol(n); }, box);
    }
    tPol *CreatePol(const QString &iName) override { return NewPol<TestUsekCesty>(iName, Data, this); }
    bool Tisknout() override { return true; }

    IListBox *box;
};

class TestVarCesty : public tVarianta
{
public:
    TestVarCesty(const QString &iName, tDataFile *iData, tUsek *iUsek, IListBox *iRoutes, IListBox *iSections)
        : tVarianta(iName, QStringLiteral("\\Varianta cesty"), iData, nullptr, iUsek, {}),
          routes(iRoutes), sections(iSections) {}

    tSeznam2 *CreateSeznam() override
    {
        return new tSeznam2(Section(), QStringLiteral("Cesty"), QStringLiteral("Cesta"), Data,
                            [this](const QString &n) { return CreatePol(n); }, routes);
    }
    tPol *CreatePol(const QString &iName) override
    {
        // The route gets the compartment as its parent, not this variant, and the box in which its
        // sections are to be listed.
        return NewPol<TestCesta>(iName, Data, Usek, sections);
    }
    bool Tisknout() override { return !ReadBool(QStringLiteral("Netisknout")); }
    void ShortPrint(tTisk *Prn) override { Prn->AddLine(QStringLiteral("^3") + Name); }

    IListBox *routes;
    IListBox *sections;
};

// A variant of distances or venting: one table row with its name.
class TestVarRadek : public tVarianta
{
public:
    // The section prefix comes from the caller, so one class serves both distances and venting,
    // each with its own box.
    TestVarRadek(const QString &iName, const QString &iID, tDataFile *iData, tUsek *iUsek, IListBox *iBox)
        : tVarianta(iName, iID, iData, nullptr, iUsek, {}), box(iBox) {}

    tSeznam2 *CreateSeznam() override
    {
        return new tSeznam2(Section(), QStringLiteral("Polozky"), QStringLiteral("Polozka"), Data,
                            [this](const QString &n) { return CreatePol(n); }, box);
    }
    tPol *CreatePol(const QString &iName) override { return NewPol<TestPolozka>(iName, Data, this); }
    bool Tisknout() override { return true; }
    void ShortPrint(tTisk *Prn) override { Prn->AddLine(QStringLiteral("^3") + Name); }

    IListBox *box;
};

class TestUsek : public tUsek
{
public:
    TestUsek(const QString &iName, FakeProject *AOwner) : tUsek(iName, AOwner), project(AOwner) {}

    void Vypocet() override
    {
        // Only EAbort becomes the error text. The exception of a stopped run is not caught here
        // and reaches the caller.
        try {
            tUsek::Vypocet();
            NajdiKandidaty();
            VypoctiPlochuUseku(50);
            VypoctiKandidaty();
            if (Norma34())
                UrciSkupinu34();
            VypocetPHP();
            // Written last, so a calculation that fails or is stopped earlier does not write an
            // area.
            WriteResult(QStringLiteral("Plocha"), CelyUsek.S);
        } catch (const EAbort &e) {
            SetErrorStr(e.message());
        }
    }
    void VypoctiR(rRiziko &R) override
    {
        tUsek::VypoctiR(R);
        // Weights the load by area: a sum of 1000 over 50 m² gives 20. A zero area gives 0 without
        // a division.
        R.p = R.S != 0 ? Podil(R.SumaPnS, R.S, QStringLiteral("p")) : 0;
    }
    double Zatizeni34() override { return ReadFloat(QStringLiteral("Zatizeni")); }
    bool JeEPS() override { return false; }
    QString GetLongResult() override { return longResult; }

    tPol *CreateVarCesty(const QString &iName) override
    {
        return NewPol<TestVarCesty>(iName, Data, this, &project->routeBox, &project->sectionBox);
    }
    tPol *CreateVarOdstupu(const QString &iName) override
    {
        return NewPol<TestVarRadek>(iName, QStringLiteral("\\Varinata odstupu"), Data, this, &project->distanceBox);
    }
    tPol *CreateVarVetrani(const QString &iName) override
    {
        return NewPol<TestVarRadek>(iName, QStringLiteral("\\Varianty větrani"), Data, this, &project->ventBox);
    }

    FakeProject *project;
    QString longResult;
};

// A project read from a fixture (or built in the test) whose rooms and
// compartments are the test classes above.
struct UsekProject
{
    explicit UsekProject(tDataFile &f) : data(f), project(&f)
    {
        // Both factories must be in place before read(). They capture this, so the struct must
        // stay where it was built.
        project.Mistnosti()->NewPol = [this](const QString &n) -> tPol * {
            return NewPol<TestMistnost>(n, &project);
        };
        project.Useky()->NewPol = [this](const QString &n) -> tPol * { return NewPol<TestUsek>(n, &project); };
    }

    // Reads the room list, then the compartments, as the project window does.
    void read()
    {
        // Compartments look up their rooms while they are read, so the rooms must exist first;
        // otherwise the names would be reported as not found.
        project.Mistnosti()->Read();
        project.Useky()->Read();
    }

    TestUsek *usek(const QString &name)
    {
        // The cast holds because the factory above makes only TestUsek objects. Callers check the
        // result for null.
        return static_cast<TestUsek *>(project.Useky()->UsekByName(name));
    }
    TestMistnost *room(int i) { return static_cast<TestMistnost *>(project.Mistnosti()->rMistnost(i)); }

    // Only a reference: the data must outlive this struct.
    tDataFile &data;
    FakePrompt prompt;
    FakeProject project;
};

inline tDataFile fixture(const QString &name)
{
    return tDataFile::CreateFromFile(testDataPath(QStringLiteral("model/usek/") + name));
}
