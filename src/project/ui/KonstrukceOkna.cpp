/*
 * Ties the project's tables of constructions and closures to the grids that show them and to the
 * degrees of the compartments. A post from a grid raises a flag in the table's callback, and
 * RecalcSPB then evaluates just that row. Page changes, the evaluate button and finished
 * calculations go through vyhodnot instead, which rewrites many rows with editing and the
 * single-row path switched off. Where degrees have to be current, spocitejStupne runs before that
 * evaluation. Commands started by signals run inside guard, so their exceptions end there.
 */
#include "KonstrukceOkna.h"

#include "DialogPrompt.h"
#include "Errors.h"
#include "KonstrukceVyhodnoceni.h"
#include "RoomRules.h"
#include "ProjectPages.h"
#include "RunVypocet.h"
#include "StrankaKonstrukce.h"
#include "Vypocet.h"
#include "items/Budova.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The callbacks are set before the check for pcStavba, so the tables work the same when there is
// no "Stavba a objekty" control; only the overview page is left out then.
TKonstrukceOkna::TKonstrukceOkna(TProjektVypocty &okno, QTabWidget *pcStavba, QObject *parent)
    : QObject(parent), fOkno(okno), fKonstrukce(okno.Project()), fPcStavba(pcStavba)
{
    fKonstrukce.sledovani = [this] { return fOkno.inEdit(); };
    fKonstrukce.zmena = [this] { fOkno.SetZmenaFlag(); };
    // Only a post that came from a grid records its row and raises a flag. Posts made by code
    // still call RecalcSPB, which returns at once when no flag is pending.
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
    // Falls back from the building of the active compartment to the project's first one, and to an
    // empty string when there is none.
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
    // The page is recognised by its widget and not by its index, so tabs added or moved around it
    // do no harm. With editing off, a page change evaluates nothing.
    connect(pcStavba, &QTabWidget::currentChanged, this, [this, page](int i) {
        if (fPcStavba && fPcStavba->widget(i) == page && fOkno.inEdit())
            guard([&] { VyhodnotStavbu(); });
    });
    fAll->LoadLayouts(QString());
    // Group 0 holds the constructions and group 1 the closures. On this page kVzor and degree 0
    // stand where the calculation pages pass the compartment's GUID and degree.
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
    // The layouts are read from the grids, so they have to be saved before the pages are deleted.
    SaveLayouts();
    // The grids go before the tables they show.
    for (auto &[rodina, page] : fStranky)
        delete page.data();
    // fAll sits inside the tab page built in the constructor; deleting that parent removes the
    // tab's widget and the grids together.
    if (fAll)
        delete fAll->parentWidget();
}

// Exceptions must not travel through Qt's signal delivery. EAbort ends a command silently, an
// Exception becomes a message, and other types are not caught here.
void TKonstrukceOkna::guard(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        TDialogPrompt::instance().ShowError(e.message(), QStringLiteral("Pozor"));
    }
}

// Every family other than 4 is treated as tzNorma02.
tZadani TKonstrukceOkna::typZadani() const
{
    return NormaKontrukceOf(fOkno.AktNorma()) == 4 ? tzNorma04 : tzNorma02;
}

QString TKonstrukceOkna::aktUsek() const
{
    tUsek *u = fOkno.Useky()->AktUsek();
    return u ? u->GUID() : QString();
}

// Editing is off during the read so that loaded rows do not count as the user's changes. Messages
// are collected and shown only once editing is on again, and the page filters are set last, when
// the rows exist.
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

// Both tables are posted first so that a row still being edited reaches the data.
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
    // PripojOkno fills fKlice together with fStranky, so at() finds a key for each page. Pages
    // already destroyed with their window are null here and are skipped.
    for (const auto &[rodina, page] : fStranky)
        if (page)
            page->SaveLayouts(fKlice.at(rodina));
}

// Gives null both for a family that never had a page and for one whose page is gone.
TStrankaKonstrukce *TKonstrukceOkna::Stranka(int rodina) const
{
    auto it = fStranky.find(rodina);
    return it == fStranky.end() ? nullptr : it->second.data();
}

// Does nothing for a window without a "tsKonstrukce" control. Pages are kept by MainNorma, so a
// later window of the same family takes over the entry and the layout key.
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
    // The filter is set here because UsekVybran reaches a page only at the next selection.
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
        // The row passed by the grid is ignored, since NewMaterial asks the current grid for its
        // row itself.
        grid->onDoubleClick = [this, dvere](int) { guard([&] { NewMaterial(true, false, dvere); }); };
    }
    if (auto *pc = v->Ctl<QTabWidget>(QStringLiteral("pcUseky")))
        connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
            if (i == T_Vypocet::kKonstrukce && fOkno.inEdit())
                guard([&] { VyhodnotVse(); });
        });
}

// Without an active compartment the filters receive an empty GUID.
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
    // The 0 is neither the 1 nor the 2 by which the page command NewUseMaterial picks
    // constructions or closures. No evaluation follows here, unlike after that command.
    guard([&] { fKonstrukce.NewUseMaterial(0, pu); });
}

void TKonstrukceOkna::UsekSmazan(const QString &guid)
{
    if (!guid.isEmpty())
        guard([&] { fKonstrukce.DeleteData(guid); });
}

// The two guards undo the state even when f throws. They are destroyed in reverse order, so
// fRecalcFlag is cleared first and editing comes back on last. Single-row requests still pending
// are dropped before f runs.
void TKonstrukceOkna::vyhodnot(const std::function<void()> &f)
{
    fOkno.EditOff();
    struct On {
        TProjektVypocty &o;
        ~On() { o.EditOn(); }
    } on{fOkno};
    fRecalcFlag = true;
    struct Clear {
        bool &f;
        ~Clear() { f = false; }
    } clear{fRecalcFlag};
    fRecalcMaterial = false;
    fRecalcDvere = false;
    f();
}

// A GUID absent from the result, or no longer known to the window, is passed over, and its
// compartment keeps the degree it had.
void TKonstrukceOkna::spocitejStupne(const QStringList &guids)
{
    if (guids.isEmpty())
        return;
    // The calculation thread computes copies, and only after an input of a
    // compartment's own pages; the building's height or storeys move the
    // degrees too. The inputs shown are written first and computed as a run
    // computes them.
    fOkno.ZapisVstupy(VypocetStranky::Usek);
    const QHash<QString, int> stupne = StupneUseku(fOkno.Data(), guids);
    for (auto i = stupne.cbegin(); i != stupne.cend(); ++i)
        if (tUsek *u = fOkno.Useky()->UsekByGUID(i.key()))
            u->StupenPozBezpecnosti = i.value();
}

void TKonstrukceOkna::VyhodnotVse()
{
    tUsek *u = fOkno.Useky()->AktUsek();
    if (!u)
        return;
    const QString pu = u->GUID();
    // Closures lead into a second compartment whose degree must be current too. For compartment A
    // with closures into B, B and one with no PU2, the list becomes A, B; yet only the rows of A
    // are evaluated below.
    QStringList guids{pu};
    const tKonstrukceTable &uzavery = fKonstrukce.tbUzavery;
    for (int r = 0; r < uzavery.Count(); ++r)
        if (uzavery.Value(r, QStringLiteral("PU")).toString() == pu) {
            const QString druhy = uzavery.Value(r, QStringLiteral("PU2")).toString();
            if (!druhy.isEmpty() && !guids.contains(druhy))
                guids << druhy;
        }
    spocitejStupne(guids);
    vyhodnot([&] { fKonstrukce.VyhodnotUsek(pu); });
}

// The degree has just been calculated, so it is not computed again; only the rows are evaluated.
void TKonstrukceOkna::UsekSpocitan(const QString &guid)
{
    if (!guid.isEmpty())
        vyhodnot([&] { fKonstrukce.VyhodnotUsek(guid); });
}

// Without any rows the costly computation of all compartments is skipped.
void TKonstrukceOkna::VyhodnotStavbu()
{
    if (!fKonstrukce.HasKonstrukce())
        return;
    spocitejStupne(fKonstrukce.GUIDyUseku());
    VyhodnotProjekt();
}

// Works with the degrees as they stand, so the caller has to see that they are current, as
// VyhodnotStavbu does.
void TKonstrukceOkna::VyhodnotProjekt()
{
    vyhodnot([&] { fKonstrukce.VyhodnotProjekt(); });
}

// Runs after each post. The evaluation may itself post rows, and fRecalcFlag stops that from
// starting another round.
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
    // The row number was noted at the post, so it is checked against the table's present size
    // before use.
    auto shown = [&](const tKonstrukceTable &t) {
        return row >= 0 && row < t.Count() && t.Value(row, QStringLiteral("PU")).toString() == pu;
    };
    if (fRecalcMaterial) {
        // The flag is taken down before the row is tested. If row 3 belongs to A while B is
        // active, nothing is evaluated and the request does not linger.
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
    // When another page was showing, this switch also triggers the page-change handler and with it
    // VyhodnotStavbu.
    if (fPcStavba && fAll)
        fPcStavba->setCurrentWidget(fAll->parentWidget());
}

void TKonstrukceOkna::NewMaterial(bool edit, bool multiEdit, bool dvere)
{
    tUsek *u = fOkno.Useky()->AktUsek();
    if (!u)
        return;
    int row = -1;
    // Editing needs a selected row in the grid of the current standard's page; without a page or a
    // row the command ends. A new row goes on with row -1.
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
    // The result is not used and no evaluation follows, unlike in NewMaterial.
    fKonstrukce.NewMaterial(false, typZadani(), true, u->StupenPozBezpecnosti, u->GUID(), dvere, true);
}

void TKonstrukceOkna::NewUseMaterial(bool dvere)
{
    const QString pu = aktUsek();
    if (!pu.isEmpty() && fKonstrukce.NewUseMaterial(dvere ? 2 : 1, pu))
        VyhodnotVse();
}
