#pragma once

// Small stand-ins for the windows: a list box, the control binding, the
// user's answers, the calculation and project windows.

#include "Budova.h"
#include "ModelContext.h"
#include "Mistnost.h"
#include "Pol.h"
#include "Seznam.h"
#include "Usek.h"
#include "Varianta.h"

#include <QHash>
#include <QMap>
#include <QObject>

#include <deque>
#include <functional>
#include <memory>

class FakeListBox : public IListBox
{
public:
    explicit FakeListBox(int tag = 1, const QString &pattern = QStringLiteral("Položka %d"))
        : tag(tag), pattern(pattern) {}

    int Count() const override { return int(lines.size()); }
    QString Text(int i) const override { return lines[i].text; }
    void SetText(int i, const QString &text) override { lines[i].text = text; }
    tPol *Object(int i) const override { return lines[i].obj; }
    void SetObject(int i, tPol *obj) override { lines[i].obj = obj; }
    int Add(const QString &text, tPol *obj) override
    {
        lines.append({text, obj});
        return int(lines.size()) - 1;
    }
    void Delete(int i) override
    {
        lines.removeAt(i);
        if (index >= Count())
            index = Count() - 1;
    }
    void Assign(const tLines &l) override
    {
        lines = l;
        if (index >= Count())
            index = Count() - 1;
    }
    tLines Lines() const override { return lines; }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    int IndexOfText(const QString &text) const override
    {
        for (int i = 0; i < Count(); ++i)
            if (lines[i].text.compare(text, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString NewItemName() const override { return pattern; }
    int Tag() const override { return tag; }
    void Click() override
    {
        ++clicks;
        if (onClick)
            onClick();
        else if (seznam)
            seznam->ChangePol();
    }
    void AfterDelete() override { ++afterDeletes; }
    tSeznam *MySeznam() const override { return seznam; }
    void SetMySeznam(tSeznam *s) override { seznam = s; }

    QStringList texts() const
    {
        QStringList r;
        for (const tLine &l : lines)
            r << l.text;
        return r;
    }

    tLines lines;
    int index = -1;
    int tag;
    QString pattern;
    int clicks = 0;
    int afterDeletes = 0;
    std::function<void()> onClick;
    tSeznam *seznam = nullptr;
};

// A container of named input controls, each holding its value as text.
class FakeContainer : public QObject
{
public:
    QMap<QString, QString> values;
    QMap<QString, QString> defaults;
    QObject *parentPlace = nullptr;
    bool visible = false;
};

class FakeBinder : public IControlBinder
{
public:
    FakeBinder() { SetControlBinder(this); }
    ~FakeBinder() override { SetControlBinder(nullptr); }

    void WorkControlsEx(tDataFile &data, tDataWork work, QObject *container, const QString &section) override
    {
        auto *c = static_cast<FakeContainer *>(container);
        for (auto it = c->values.begin(); it != c->values.end(); ++it) {
            switch (work) {
            case dwWrite:
                data.WriteString(section, it.key(), it.value());
                break;
            case dwRead:
                it.value() = data.ReadString(section, it.key(), it.value());
                break;
            case dwImplic:
                it.value() = c->defaults.value(it.key());
                break;
            default:
                break;
            }
        }
        log << QStringLiteral("%1 %2").arg(int(work)).arg(section);
    }
    bool IsShownIn(QObject *panel, QObject *parent) override
    {
        auto *c = static_cast<FakeContainer *>(panel);
        return c->parentPlace == parent && c->visible;
    }
    void ShowIn(QObject *panel, QObject *parent) override
    {
        auto *c = static_cast<FakeContainer *>(panel);
        ++moves;
        c->visible = false;
        c->parentPlace = parent;
        c->visible = true;
    }
    void HidePanel(QObject *panel) override { static_cast<FakeContainer *>(panel)->visible = false; }

    QStringList log;
    int moves = 0;
};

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
        proposed << name;
        if (answers.empty())
            return true;
        const Answer a = answers.front();
        answers.pop_front();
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
    TestVarianta(const QString &iName, tDataFile *iData, tUsek *iUsek, IListBox *iSubBox)
        : tVarianta(iName, QStringLiteral("\\Varianta cesty"), iData, nullptr, iUsek, {}), subBox(iSubBox) {}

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

    tPol *CreateVarCesty(const QString &iName) override { return NewPol<TestVarianta>(iName, Data, this, subBox); }

    IListBox *subBox;
};

// One project window with its calculation window: the room and compartment
// lists on their own list boxes in "\Objekt\".
class FakeProject : public IProjectContext, public IVypocet
{
public:
    explicit FakeProject(tDataFile *data) : data(data)
    {
        roomPanel.values = {{QStringLiteral("PlochaM"), QString()}};
        mistnosti = std::make_unique<tMistnosti>(
            this, QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), QStringLiteral("Místnost"),
            data, [this](const QString &n) -> tPol * { return NewPol<tMistnost>(n, this); }, &roomBox);
        useky = std::make_unique<tUseky>(
            this, QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Úsek"), data,
            [this](const QString &n) -> tPol * { return NewPol<FakeUsek>(n, this, &cestySubBox); }, &usekBox);
    }
    ~FakeProject() override
    {
        useky.reset();
        mistnosti.reset();
    }

    // IProjectContext
    tMistnosti *Mistnosti() override { return mistnosti.get(); }
    tUseky *Useky() override { return useky.get(); }
    bool CopyMistnosti() override { return copyMistnosti; }
    bool ViceObjektu() override { return false; }
    QList<tBudova *> Budovy() override { return {}; }
    void UpdateNazvyUseku(bool nameOnly) override { nameUpdates << nameOnly; }
    void CopyMaterial(const QString &fromID, tUsek *toUsek, const QString &) override
    {
        materialCopies << fromID + QStringLiteral("->") + toUsek->GUID();
    }
    void CopyUzavery(const QString &fromID, tUsek *toUsek, const QString &) override
    {
        closureCopies << fromID + QStringLiteral("->") + toUsek->GUID();
    }

    // IVypocet
    tDataFile *Data() override { return data; }
    IProjectContext *Project() override { return this; }
    void SetZmenaFlag() override { ++changes; }
    QObject *pnZadani() override { return &usekPanel; }
    QObject *ParentU() override { return &usekPlace; }
    QObject *sxMistnost() override { return &roomPanel; }
    QObject *ParentM() override { return &roomPlace; }
    IListBox *MistnostiU() override { return &roomsOfUsek; }
    QList<tOtvor> *lbOtvory() override { return &otvory; }
    const tPrintObjects *PrintUsek() override { return &printUsek; }
    const tPrintObjects *PrintMistnost() override { return &printMistnost; }
    IListBox *lbVariantyCesty() override { return &cestyBox; }
    IListBox *lbVariantyOdstupu() override { return &odstupyBox; }
    IListBox *lbVarVetrani() override { return &vetraniBox; }
    const tPrintObjects *PrintVarCesty() override { return &printVarCesty; }
    const tPrintObjects *PrintVarOdstupu() override { return &printVarOdstupu; }
    const tPrintObjects *PrintVarVetrani() override { return &printVarVetrani; }
    QObject *pnVarCesty() override { return &cestyPanel; }
    QObject *pnVarCesty2() override { return &cestyPanel2; }
    QObject *pnVarOdstupu() override { return &odstupyPanel; }
    QObject *pnVarVetrani() override { return &vetraniPanel; }
    void ClearCesty() override { ++clearedCesty; }
    void ClearOdstupy() override { ++clearedOdstupy; }
    void ClearVetrani() override { ++clearedVetrani; }
    // The variants' members have no list boxes, panels or descriptors here;
    // a window with them derives from this one.
    IListBox *lbCesty() override { return nullptr; }
    IListBox *lbUsekyCesty() override { return nullptr; }
    IListBox *lbOdstupy() override { return nullptr; }
    IListBox *lbVetrani() override { return nullptr; }
    IListBox *lbPlochyKU() override { return nullptr; }
    QObject *pnCesta() override { return nullptr; }
    QObject *pnUnikCesta() override { return nullptr; }
    QObject *pcCestyExt() override { return nullptr; }
    QObject *pcOdstupy() override { return nullptr; }
    QObject *pnVetrani() override { return nullptr; }
    QObject *pnDataCelehoKU() override { return nullptr; }
    QObject *pnDataPlochyKU() override { return nullptr; }
    QObject *pcVetrani() override { return nullptr; }
    const tPrintObjects *PrintCesta() override { return nullptr; }
    const tPrintObjects *PrintUsekCesty() override { return nullptr; }
    const tPrintObjects *PrintOdstup() override { return nullptr; }
    const tPrintObjects *PrintVetrani() override { return nullptr; }
    const tPrintObjects *PrintPlochaKu() override { return nullptr; }
    IVypocet *Soused() override { return soused; }
    void SetVisible(QObject *panel, bool visible) override { shown[panel] = visible; }

    tDataFile *data;
    FakeListBox roomBox{11, QStringLiteral("Místnost %d")};
    FakeListBox usekBox{12, QStringLiteral("Úsek %d")};
    FakeListBox roomsOfUsek{13};
    FakeContainer usekPanel, usekPlace, roomPanel, roomPlace;
    QList<tOtvor> otvory;
    tPrintObjects printUsek, printMistnost;
    FakeListBox cestyBox{21, QStringLiteral("Varianta %d")};
    FakeListBox cestySubBox{24, QStringLiteral("Cesta %d")};
    FakeListBox routeBox{25}, sectionBox{26}, distanceBox{27}, ventBox{28};
    FakeListBox odstupyBox{22, QStringLiteral("Varianta %d")};
    FakeListBox vetraniBox{23, QStringLiteral("Varianta %d")};
    tPrintObjects printVarCesty, printVarOdstupu, printVarVetrani;
    FakeContainer cestyPanel, cestyPanel2, odstupyPanel, vetraniPanel;
    int clearedCesty = 0, clearedOdstupy = 0, clearedVetrani = 0;
    IVypocet *soused = nullptr;
    // The last visibility each panel was given.
    QHash<QObject *, bool> shown;
    std::unique_ptr<tMistnosti> mistnosti;
    std::unique_ptr<tUseky> useky;
    bool copyMistnosti = true;
    QList<bool> nameUpdates;
    QStringList materialCopies, closureCopies;
    int changes = 0;
};

