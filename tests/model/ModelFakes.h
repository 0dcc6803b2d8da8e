/*
 * Lets the model classes run without any window by implementing the interfaces they call. The
 * binder and the prompt install themselves globally when constructed and uninstall when destroyed,
 * so they must live as long as the items that use them. FakeProject is at once the project and its
 * view: it hands out its own panels and lists, and swaps in item factories that create the test
 * classes. Most calls only leave a record in a counter or a list, which a test then compares.
 */
#pragma once

// Small stand-ins for the windows: a list box, the control binding, the
// user's answers, the calculation and project windows.

#include "items/Budova.h"
#include "items/ModelContext.h"
#include "items/Mistnost.h"
#include "items/Pol.h"
#include "items/Projekt.h"
#include "items/Seznam.h"
#include "usek/Usek.h"
#include "items/Varianta.h"

#include <QHash>
#include <QMap>
#include <QObject>

#include <deque>
#include <functional>
#include <memory>

// The in-memory list box, counting what its owner asks of it.
class FakeListBox : public tMemListBox
{
public:
    using tMemListBox::tMemListBox;

    // A handler set by the test replaces the base behaviour and does not add to it. The click is
    // counted first, so it counts in both cases.
    void Click() override
    {
        ++clicks;
        if (onClick)
            onClick();
        else
            tMemListBox::Click();
    }
    // Only counts; the base class version is not called.
    void AfterDelete() override { ++afterDeletes; }

    int clicks = 0;
    int afterDeletes = 0;
    std::function<void()> onClick;
};

// A container of named input controls, each holding its value as text.
class FakeContainer : public QObject
{
public:
    // Only the names present here take part in reading and writing, so a test has to enter a key,
    // even with an empty value, before the control exists for the binder.
    QMap<QString, QString> values;
    QMap<QString, QString> defaults;
    QObject *parentPlace = nullptr;
    bool visible = false;
};

// The destructor clears the global binder and does not restore an earlier one, so two of these
// must not overlap in time.
class FakeBinder : public IControlBinder
{
public:
    FakeBinder() { SetControlBinder(this); }
    ~FakeBinder() override { SetControlBinder(nullptr); }

    // Moves values between the controls and one section of the data file. The cast is unchecked,
    // so every container passed in must be a FakeContainer.
    void WorkControlsEx(tDataFile &data, tDataWork work, QObject *container, const QString &section) override
    {
        auto *c = static_cast<FakeContainer *>(container);
        for (auto it = c->values.begin(); it != c->values.end(); ++it) {
            switch (work) {
            case dwWrite:
                data.WriteString(section, it.key(), it.value());
                break;
            case dwRead:
                // The present value serves as the default, so a key missing in the file leaves the
                // control as it was.
                it.value() = data.ReadString(section, it.key(), it.value());
                break;
            case dwImplic:
                // A control without an entry in defaults becomes empty.
                it.value() = c->defaults.value(it.key());
                break;
            default:
                break;
            }
        }
        // The call is logged once per container, even for a kind of work that the switch ignores.
        // An entry is the number of the work, a space and the section.
        log << QStringLiteral("%1 %2").arg(int(work)).arg(section);
    }
    // Both must hold: a panel that sits in the right place but is hidden does not count as shown.
    bool IsShownIn(QObject *panel, QObject *parent) override
    {
        auto *c = static_cast<FakeContainer *>(panel);
        return c->parentPlace == parent && c->visible;
    }
    void ShowIn(QObject *panel, QObject *parent) override
    {
        auto *c = static_cast<FakeContainer *>(panel);
        // Counts each request, also when the panel is already in that place, so a test can detect
        // needless moves.
        ++moves;
        c->visible = false;
        c->parentPlace = parent;
        c->visible = true;
    }
    void HidePanel(QObject *panel) override { static_cast<FakeContainer *>(panel)->visible = false; }

    QStringList log;
    int moves = 0;
};

// Answers are used up in order, one for each name dialog. Yes-or-no questions do not touch the
// queue; they all get the value of yes.
class FakePrompt : public IPrompt
{
public:
    FakePrompt() { SetPrompt(this); }
    ~FakePrompt() override { SetPrompt(nullptr); }

    // Each dialog takes the next answer: a name (empty: the proposed one
    // stays), or cancel.
    struct Answer
    {
        QString name;
        bool ok = true;
        bool autoPaste = false;
    };

    bool ZadejNazevPolozky(const QString &caption, const QString &prompt, QString &name,
                           bool &autoPaste) override
    {
        captions << caption;
        // The proposed name is recorded before an answer can change it.
        proposed << name;
        // With no answers left the dialog is accepted with the proposed name, so a test needs to
        // queue only what differs from that.
        if (answers.empty())
            return true;
        const Answer a = answers.front();
        answers.pop_front();
        // A cancelled dialog still uses up its answer and leaves the caller's name untouched.
        if (!a.ok)
            return false;
        if (!a.name.isEmpty())
            name = a.name;
        if (autoPaste)
            autoPaste = a.autoPaste;
        return true;
    }
    bool AskYesNo(const QString &question, const QString &caption) override
    {
        // Text and caption are joined by "|", so that one comparison covers both.
        questions << question + u'|' + caption;
        return yes;
    }
    void ShowError(const QString &message, const QString &caption) override
    {
        errors << message + u'|' + caption;
    }

    std::deque<Answer> answers;
    QStringList captions;
    QStringList proposed;
    QStringList questions;
    QStringList errors;
    bool yes = true;
};

// A sub-item and a variant whose sub-items share one list box.
class TestPolozka : public tPolozka
{
public:
    TestPolozka(const QString &iName, tDataFile *iData, tVarianta *iVarianta)
        : tPolozka(iName, QStringLiteral("\\Cesta"), iData, nullptr, iVarianta, {}) {}
};

class TestVarianta : public tVarianta
{
public:
    // subBox gets its value only after the tVarianta part has been built, so CreateSeznam may be
    // used only once construction is over.
    TestVarianta(const QString &iName, tDataFile *iData, tUsek *iUsek, IListBox *iSubBox)
        : tVarianta(iName, QStringLiteral("\\Varianta cesty"), iData, nullptr, iUsek, {}), subBox(iSubBox) {}

    // The list creates its items through the captured variant, so it must not be used after the
    // variant is gone. The box comes from outside, and variants given the same one display their
    // items in it.
    tSeznam2 *CreateSeznam() override
    {
        return new tSeznam2(Section(), QStringLiteral("Cesty"), QStringLiteral("Cesta"), Data,
                            [this](const QString &n) { return CreatePol(n); }, subBox);
    }
    tPol *CreatePol(const QString &iName) override { return NewPol<TestPolozka>(iName, Data, this); }

    IListBox *subBox;
};

// A compartment whose route variants are the test variants above.
class FakeUsek : public tUsek
{
public:
    FakeUsek(const QString &iName, IVypocet *AOwner, IListBox *iSubBox) : tUsek(iName, AOwner), subBox(iSubBox) {}

    // Each variant of this compartment receives the same subBox, so the variants share one list of
    // sub-items.
    tPol *CreateVarCesty(const QString &iName) override { return NewPol<TestVarianta>(iName, Data, this, subBox); }

    IListBox *subBox;
};

// One project window with its calculation window: the window-free project
// with test classes for its items, the view's panels to bind and show, and a
// record of what the model asked of the windows.
class FakeProject : public tProjekt, public IVypocetView
{
public:
    // The base class has already created both item lists; here only their factories are replaced.
    // They must be in place before items are created, or the project would make its standard
    // classes. The factories capture this project, so they are valid only while it lives.
    explicit FakeProject(tDataFile *data) : tProjekt(data)
    {
        roomPanel.values = {{QStringLiteral("PlochaM"), QString()}};
        mistnosti->NewPol = [this](const QString &n) -> tPol * { return NewPol<tMistnost>(n, this); };
        useky->NewPol = [this](const QString &n) -> tPol * { return NewPol<FakeUsek>(n, this, &cestySubBox); };
    }
    // Members of this class are destroyed before the base class. Without the resets the base would
    // release the items only after the panels they still touch had gone.
    ~FakeProject() override
    {
        // The items hide their panels, which are this class's own.
        useky.reset();
        mistnosti.reset();
    }

    // IProjectContext
    void UpdateNazvyUseku(bool nameOnly) override { nameUpdates << nameOnly; }
    // Nothing is copied. The source and target identities are noted as "from->to", and the last
    // argument is ignored.
    void CopyMaterial(const QString &fromID, tUsek *toUsek, const QString &) override
    {
        materialCopies << fromID + QStringLiteral("->") + toUsek->GUID();
    }
    void CopyUzavery(const QString &fromID, tUsek *toUsek, const QString &) override
    {
        closureCopies << fromID + QStringLiteral("->") + toUsek->GUID();
    }

    // IVypocet
    void SetZmenaFlag() override
    {
        // The base behaviour is kept, so the project really is marked as changed; the counter only
        // adds how often.
        tProjekt::SetZmenaFlag();
        ++changes;
    }
    // Null unless a test sets a neighbouring project.
    IVypocet *Soused() override { return soused; }
    IVypocetView *View() override { return this; }

    // IVypocetView
    IListBox *MistnostiU() override { return &roomsOfUsek; }
    // Hands out the list itself, so rooms and tests work on the same openings.
    QList<tOtvor> *lbOtvory() override { return &otvory; }
    QObject *pnZadani() override { return &usekPanel; }
    QObject *ParentU() override { return &usekPlace; }
    QObject *sxMistnost() override { return &roomPanel; }
    QObject *ParentM() override { return &roomPlace; }
    QObject *pnVarCesty() override { return &cestyPanel; }
    QObject *pnVarCesty2() override { return &cestyPanel2; }
    QObject *pnVarOdstupu() override { return &odstupyPanel; }
    QObject *pnVarVetrani() override { return &vetraniPanel; }
    void ClearCesty() override { ++clearedCesty; }
    void ClearOdstupy() override { ++clearedOdstupy; }
    void ClearVetrani() override { ++clearedVetrani; }
    // Keeps only the latest value for each panel and does not change the visible flag of the
    // container, which belongs to the binder.
    void SetVisible(QObject *panel, bool visible) override { shown[panel] = visible; }

    FakeListBox roomsOfUsek{13};
    QList<tOtvor> otvory;
    FakeContainer usekPanel, usekPlace, roomPanel, roomPlace;
    FakeListBox cestySubBox{24, QStringLiteral("Cesta %d")};
    FakeListBox routeBox{25}, sectionBox{26}, distanceBox{27}, ventBox{28};
    FakeContainer cestyPanel, cestyPanel2, odstupyPanel, vetraniPanel;
    int clearedCesty = 0, clearedOdstupy = 0, clearedVetrani = 0;
    IVypocet *soused = nullptr;
    // The last visibility each panel was given.
    QHash<QObject *, bool> shown;
    QList<bool> nameUpdates;
    QStringList materialCopies, closureCopies;
    int changes = 0;
};
