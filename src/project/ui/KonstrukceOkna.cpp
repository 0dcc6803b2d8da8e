#include "KonstrukceOkna.h"

#include "DialogPrompt.h"
#include "Errors.h"
#include "KonstrukceVyhodnoceni.h"
#include "RoomRules.h"
#include "ProjectPages.h"
#include "StrankaKonstrukce.h"
#include "Vypocet.h"
#include "items/Budova.h"
#include "usek/Usek.h"

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TKonstrukceOkna::TKonstrukceOkna(TProjektVypocty &okno, QTabWidget *pcStavba, QObject *parent)
    : QObject(parent), fOkno(okno), fKonstrukce(okno.Project()), fPcStavba(pcStavba)
{
    fKonstrukce.sledovani = [this] { return fOkno.inEdit(); };
    fKonstrukce.zmena = [this] { fOkno.SetZmenaFlag(); };
    fKonstrukce.poZapisu = [this](tKonstrukceTable &t) {
        if (t.PostedFromView()) {
            if (t.Uzavery())
                fRecalcDvere = true;
            else
                fRecalcMaterial = true;
            fRecalcRow = t.LastPosted();
        }
        RecalcSPB();
    };
    fKonstrukce.aktBudova = [this] {
        if (tUsek *u = fOkno.Useky()->AktUsek())
            if (tBudova *b = u->Budova())
                return b->GUID();
        const QList<tBudova *> budovy = fOkno.Project()->Budovy();
        return budovy.isEmpty() || !budovy.first() ? QString() : budovy.first()->GUID();
    };
    if (!pcStavba)
        return;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsKonstrukceAll"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    fAll = new TStrankaKonstrukce(fKonstrukce.tbKonstrukce, fKonstrukce.tbUzavery, true, page);
    l->addWidget(fAll);
    pcStavba->addTab(page, QStringLiteral("Konstrukce"));
    fAll->LoadLayouts(QString());
    for (int g = 0; g < 2; ++g) {
        const bool dvere = g == 1;
        connect(fAll->Tlacitko(g, 16), &QAction::triggered, this, [this, dvere] {
            guard([&] { fKonstrukce.NewMaterial(false, tzNormaAll, true, 0, kVzor, dvere, true); });
        });
        connect(fAll->Tlacitko(g, 17), &QAction::triggered, this, [this, dvere] {
            guard([&] { fKonstrukce.NewMaterial(false, tzNormaAll, false, 0, kVzor, dvere, true); });
        });
        TKonstrukceGrid *grid = dvere ? fAll->grUzavery : fAll->grMaterial;
        grid->SetUseky([this] { return fKonstrukce.TbUseky(); });
        grid->onDoubleClick = [this, dvere](int row) {
            guard([&] { fKonstrukce.NewMaterial(true, tzNormaAll, false, 0, kVzor, dvere, false, row); });
        };
    }
}

TKonstrukceOkna::~TKonstrukceOkna()
{
    SaveLayouts();
    // The grids go before the tables they show.
    for (auto &[rodina, page] : fStranky)
        delete page.data();
    if (fAll)
        delete fAll->parentWidget();
}

void TKonstrukceOkna::guard(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        TDialogPrompt::instance().ShowError(e.message(), QStringLiteral("Pozor"));
    }
}

tZadani TKonstrukceOkna::typZadani() const
{
    return NormaKontrukceOf(fOkno.AktNorma()) == 4 ? tzNorma04 : tzNorma02;
}

QString TKonstrukceOkna::aktUsek() const
{
    tUsek *u = fOkno.Useky()->AktUsek();
    return u ? u->GUID() : QString();
}

void TKonstrukceOkna::ReadData()
{
    QStringList errors;
    fOkno.EditOff();
    fKonstrukce.Read(fOkno.Data(), &errors);
    fOkno.EditOn();
    for (const QString &e : errors)
        TDialogPrompt::instance().ShowError(e, QStringLiteral("Pozor"));
    UsekVybran();
}

void TKonstrukceOkna::WriteData()
{
    fKonstrukce.tbKonstrukce.Post();
    fKonstrukce.tbUzavery.Post();
    fKonstrukce.Write(fOkno.Data());
}

void TKonstrukceOkna::SaveLayouts() const
{
    if (fAll)
        fAll->SaveLayouts(QString());
    for (const auto &[rodina, page] : fStranky)
        if (page)
            page->SaveLayouts(fKlice.at(rodina));
}

TStrankaKonstrukce *TKonstrukceOkna::Stranka(int rodina) const
{
    auto it = fStranky.find(rodina);
    return it == fStranky.end() ? nullptr : it->second.data();
}

void TKonstrukceOkna::PripojOkno(T_Vypocet *v)
{
    QWidget *ts = v ? v->Ctl(QStringLiteral("tsKonstrukce")) : nullptr;
    if (!ts)
        return;
    auto *l = ts->layout() ? ts->layout() : new QVBoxLayout(ts);
    l->setContentsMargins(0, 0, 0, 0);
    auto *page = new TStrankaKonstrukce(fKonstrukce.tbKonstrukce, fKonstrukce.tbUzavery, false, ts);
    l->addWidget(page);
    fStranky[v->MainNorma()] = page;
    fKlice[v->MainNorma()] = u'_' + v->objectName();
    page->LoadLayouts(fKlice[v->MainNorma()]);
    page->grMaterial->Proxy()->SetPU(aktUsek());
    page->grUzavery->Proxy()->SetPU(aktUsek());
    for (int g = 0; g < 2; ++g) {
        const bool dvere = g == 1;
        connect(page->Tlacitko(g, 16), &QAction::triggered, this, [this, dvere] { guard([&] { NewEmptyMaterial(dvere); }); });
        connect(page->Tlacitko(g, 17), &QAction::triggered, this,
                [this, dvere] { guard([&] { NewMaterial(false, true, dvere); }); });
        connect(page->Tlacitko(g, 18), &QAction::triggered, this, [this, dvere] { guard([&] { NewUseMaterial(dvere); }); });
        connect(page->Tlacitko(g, 19), &QAction::triggered, this, [this] { guard([&] { VyhodnotVse(); }); });
        TKonstrukceGrid *grid = dvere ? page->grUzavery : page->grMaterial;
        grid->SetUseky([this] { return fKonstrukce.TbUseky(); });
        grid->onDoubleClick = [this, dvere](int) { guard([&] { NewMaterial(true, false, dvere); }); };
    }
    if (auto *pc = v->Ctl<QTabWidget>(QStringLiteral("pcUseky")))
        connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
            if (i == T_Vypocet::kKonstrukce && fOkno.inEdit())
                guard([&] { VyhodnotVse(); });
        });
}

void TKonstrukceOkna::UsekVybran()
{
    const QString pu = aktUsek();
    for (auto &[rodina, page] : fStranky)
        if (page) {
            page->grMaterial->Proxy()->SetPU(pu);
            page->grUzavery->Proxy()->SetPU(pu);
        }
}

void TKonstrukceOkna::NovyUsek()
{
    const QString pu = aktUsek();
    if (pu.isEmpty() || !fKonstrukce.JeVzor())
        return;
    guard([&] { fKonstrukce.NewUseMaterial(0, pu); });
}

void TKonstrukceOkna::UsekSmazan(const QString &guid)
{
    if (!guid.isEmpty())
        guard([&] { fKonstrukce.DeleteData(guid); });
}

void TKonstrukceOkna::VyhodnotVse()
{
    tUsek *u = fOkno.Useky()->AktUsek();
    if (!u)
        return;
    fOkno.EditOff();
    struct On {
        TProjektVypocty &o;
        ~On() { o.EditOn(); }
    } on{fOkno};
    // The calculation thread computes a copy of the shown compartment; the
    // item itself knows its degree of fire safety only once computed here,
    // and without it no required resistance can be looked up.
    if (u->StupenPozBezpecnostiProKonstrukce() <= 0) {
        fOkno.ZastavVypocetUseku(u->GUID());
        try {
            u->Vypocet();
        } catch (const Exception &) {
            // A compartment that does not compute leaves its rows unevaluated.
        }
    }
    fRecalcFlag = true;
    struct Clear {
        bool &f;
        ~Clear() { f = false; }
    } clear{fRecalcFlag};
    fRecalcMaterial = false;
    UpdateSPB(fKonstrukce.tbKonstrukce, u->StupenPozBezpecnostiProKonstrukce(),
              fKonstrukce.tbKonstrukce.RowsOfPU(u->GUID()));
    fRecalcDvere = false;
    UpdateSPBu(fKonstrukce.tbUzavery, fKonstrukce.tbUzavery.RowsOfPU(u->GUID()));
}

void TKonstrukceOkna::RecalcSPB()
{
    if (fRecalcFlag || (!fRecalcMaterial && !fRecalcDvere))
        return;
    tUsek *u = fOkno.Useky()->AktUsek();
    fRecalcFlag = true;
    struct Clear {
        bool &f;
        ~Clear() { f = false; }
    } clear{fRecalcFlag};
    // Only a row of the compartment shown is evaluated; the rows of other
    // compartments wait until their page shows them.
    const int row = fRecalcRow;
    const QString pu = u ? u->GUID() : QString();
    auto shown = [&](const tKonstrukceTable &t) {
        return row >= 0 && row < t.Count() && t.Value(row, QStringLiteral("PU")).toString() == pu;
    };
    if (fRecalcMaterial) {
        fRecalcMaterial = false;
        if (u && shown(fKonstrukce.tbKonstrukce))
            UpdateSPB(fKonstrukce.tbKonstrukce, u->StupenPozBezpecnostiProKonstrukce(), QList<int>{row});
    }
    if (fRecalcDvere) {
        fRecalcDvere = false;
        if (shown(fKonstrukce.tbUzavery))
            UpdateSPBu(fKonstrukce.tbUzavery, QList<int>{row});
    }
}

void TKonstrukceOkna::GotoKonstrukce()
{
    if (fPcStavba && fAll)
        fPcStavba->setCurrentWidget(fAll->parentWidget());
}

void TKonstrukceOkna::NewMaterial(bool edit, bool multiEdit, bool dvere)
{
    tUsek *u = fOkno.Useky()->AktUsek();
    if (!u)
        return;
    int row = -1;
    if (edit) {
        const TStrankaKonstrukce *page = Stranka(OknoNormy(fOkno.AktNorma()));
        row = page ? (dvere ? page->grUzavery : page->grMaterial)->CurrentRow() : -1;
        if (row < 0)
            return;
    }
    if (!fKonstrukce.NewMaterial(edit, typZadani(), false, u->StupenPozBezpecnosti, u->GUID(), dvere, multiEdit, row))
        return;
    VyhodnotVse();
}

void TKonstrukceOkna::NewEmptyMaterial(bool dvere)
{
    tUsek *u = fOkno.Useky()->AktUsek();
    if (!u)
        return;
    fKonstrukce.NewMaterial(false, typZadani(), true, u->StupenPozBezpecnosti, u->GUID(), dvere, true);
}

void TKonstrukceOkna::NewUseMaterial(bool dvere)
{
    const QString pu = aktUsek();
    if (!pu.isEmpty() && fKonstrukce.NewUseMaterial(dvere ? 2 : 1, pu))
        VyhodnotVse();
}
