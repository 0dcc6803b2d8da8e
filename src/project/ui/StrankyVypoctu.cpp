/*
 * Runs the lists numbered 3 to 10 of the calculation window: new item, copy, deletion, renaming,
 * selection and drag, with the panels and results that follow them. The lists form three chains,
 * 3-4-5, 6-7 and 8-9-10, in which a lower list shows the members of the item current in the list
 * above. Commands come from menus, buttons and list boxes, find their tSeznam by number, and
 * report a change with wZmena(true). Creation, deletion and selection run inside an EditOffScope.
 * init has to run first, since lb returns null until then. The T_Vypocet methods near the end
 * reach the lists through m_stranky.
 */
#include "StrankyVypoctu.h"

#include "Common.h"
#include "ControlBinding.h"
#include "Errors.h"
#include "JustListBox.h"
#include "StrankyInterni.h"
#include "Vypocet.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "Varianta.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Usek.h"
#include "usek/Vetrani.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>

using namespace stranky;

namespace {

struct tSeznamPopis
{
    // Index into m_lb and m_menu, and the number by which the commands, the control tags and
    // Seznam know the list.
    int id;
    const char *box;
    const char *button;
    const char *newName;
    // The position is the command: buildMenu runs the action by its index, so the captions must
    // keep the order new, copy, delete, rename.
    QStringList menu;
};

// The lists 3 to 10: their list box, new-item button, the name pattern of a
// new item and the popup menu (new, copy, delete, rename).
const QList<tSeznamPopis> &seznamy()
{
    static const QList<tSeznamPopis> s{
        {3, "lbVariantyCesty", "sbNewVariantaC", "Varianta %d",
         {QStringLiteral("&Nová varianta cesty..."), QStringLiteral("&Kopie varianty cesty..."),
          QStringLiteral("&Odstranit variantu cesty..."), QStringLiteral("&Přejmenovat variantu cesty...")}},
        {4, "lbCesty", "sbNewCesta", "Cesta %d",
         {QStringLiteral("&Nová"), QStringLiteral("&Kopie..."), QStringLiteral("&Odstranit..."),
          QStringLiteral("&Přejmenovat...")}},
        {5, "lbUsekyCesty", "sbNewUsekCesty", "Úsek %d",
         {QStringLiteral("&Nový úsek cesty..."), QStringLiteral("&Kopie úseku cesty..."),
          QStringLiteral("&Odstranit úsek cesty..."), QStringLiteral("&Přejmenovat úsek cesty...")}},
        {6, "lbVariantyOdstupu", "sbNewVariantaO", "Varianta %d",
         {QStringLiteral("&Nová varianta odstupu..."), QStringLiteral("&Kopírovat variantu odstupu..."),
          QStringLiteral("&Odstranit variantu odstupu..."), QStringLiteral("&Přejmenovat variantu odstupu...")}},
        {7, "lbOdstupy", "sbNewOdstup", "Odstup %d",
         {QStringLiteral("&Nový"), QStringLiteral("&Kopie"), QStringLiteral("&Odstranit..."),
          QStringLiteral("&Přejmenovat...")}},
        {8, "lbVarVetrani", "sbNewVarVetrani", "Varianta %d",
         {QStringLiteral("&Nová varianta odvětrávání..."), QStringLiteral("&Kopírovat variantu odvětrávání..."),
          QStringLiteral("&Odstranit variantu odvětrávání..."),
          QStringLiteral("&Přejmenovat variantu odvětrávání...")}},
        {9, "lbVetrani", "sbNewVetrani", "Kouřový úsek %d",
         {QStringLiteral("&Nová"), QStringLiteral("&Kopie"), QStringLiteral("&Odstranit..."),
          QStringLiteral("&Přejmenovat...")}},
        {10, "lbPlochyKU", "sbNewPlochaKU", "Sekce %d",
         {QStringLiteral("&Nová sekce KU..."), QStringLiteral("&Kopie sekce KU..."),
          QStringLiteral("&Odstranit sekci KU..."), QStringLiteral("&Přejmenovat sekci KU...")}},
    };
    return s;
}

// The list boxes' focus (the last list entered) and the short result of the
// item under the mouse as their hint.
class TSeznamFilter : public QObject
{
public:
    // The box is the parent, so the filter goes with it. init installs it twice: focus events
    // arrive at the box itself, tool tip events at its viewport.
    TSeznamFilter(TStrankyVypoctu *s, int id, QListWidget *box) : QObject(box), s(s), id(id), box(box)
    {
        barva(box, false);
    }

    // A list with the focus is drawn in the window colour, the others in
    // the tooltip colour.
    static void barva(QListWidget *box, bool fokus)
    {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, QApplication::palette().color(fokus ? QPalette::Base : QPalette::ToolTipBase));
        box->setPalette(pal);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o == box) {
            // LastJLB changes on entering a list only, so it still names the last list after the
            // focus has moved on to an input.
            if (e->type() == QEvent::FocusIn)
                s->LastJLB = id;
            barva(box, e->type() == QEvent::FocusIn);
        }
        // The variant lists 3, 6 and 8 are left out and show no result hint. For the others the
        // line under the mouse is turned into its item by row number; an empty area or an empty
        // result hides the hint. Returning true keeps the box from showing a tool tip of its own.
        if (e->type() == QEvent::ToolTip && o == box->viewport() && id != 3 && id != 6 && id != 8) {
            auto *he = static_cast<QHelpEvent *>(e);
            QString text;
            if (QListWidgetItem *it = box->itemAt(he->pos()))
                if (tPol *p = s->lb(id)->Object(box->row(it)))
                    text = p->GetResult();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), text, box);
            return true;
        }
        return false;
    }

private:
    TStrankyVypoctu *s;
    int id;
    QListWidget *box;
};

// The types a new variant may have in a family's window: route types and
// distance purposes.
QSet<int> typyCesty(int rodina, int norma)
{
    // Type 2 is offered in family 4 and, in the other families, for a compartment whose norm is
    // 342. For example, family 1 with norm 342 gets six types, with another norm five.
    if (rodina == 4 || norma == 342)
        return {0, 1, 2, 3, 4, 5};
    return {0, 1, 3, 4, 5};
}

QSet<int> typyOdstupu(int rodina)
{
    // Types 4 and 5 are offered in family 4 alone.
    if (rodina == 4)
        return {0, 1, 2, 3, 4, 5, 6};
    return {0, 1, 2, 3, 6};
}

} // namespace

namespace stranky {

void obsluha(HandlerRegistry &r, T_Vypocet *w, const char *name, tObsluha f)
{
    // The window is asked for its pages at the call, not at registration, so handlers can be
    // registered before the pages exist.
    r.add(QLatin1String(name), [w, f](QWidget *sender) {
        if (!w || !w->Stranky())
            return;
        try {
            f(w, *w->Stranky(), sender);
        } catch (const EAbort &) {
            // A cancelled step ends quietly.
        }
    });
}

} // namespace stranky

TStrankyVypoctu::TStrankyVypoctu(T_Vypocet *w) : QObject(w), w(w)
{
    // The default way of choosing from a list, a dialog over this window; kept in a replaceable
    // function so that callers do not depend on the dialog.
    Vyber_ = [w](const QString &caption, int columns, bool one, QStringList &sel, const QStringList &all) {
        return VyberZeSeznamu(caption, columns, one, sel, all, w);
    };
}

TStrankyVypoctu::~TStrankyVypoctu() = default;

void TStrankyVypoctu::init()
{
    for (const tSeznamPopis &p : seznamy()) {
        auto *box = w->Ctl<TJustListBox>(QLatin1String(p.box));
        // The adapter is made even if the window has no such box, so lb(id) is valid for the eight
        // lists after init. It has to be stored before buildMenu, which asks lb for the box to use
        // as the menu's parent.
        m_lb[p.id] = std::make_unique<TListBoxAdapter>(box, p.id, QString::fromUtf8(p.newName));
        TListBoxAdapter *a = m_lb[p.id].get();
        const int id = p.id;
        a->OnClick = [this, id] { Vyber(id); };
        a->OnAfterDelete = [this, id] { PoSmazani(id); };
        buildMenu(id, p.menu);
        if (auto *b = w->Ctl<QToolButton>(QLatin1String(p.button))) {
            b->setMenu(m_menu[id]);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        if (!box)
            continue;
        box->SetNewItemName(QString::fromUtf8(p.newName));
        box->SetEditable(true);
        box->SetCanInsert(true);
        box->SetCanDelete(true);
        // The box offers an insert of its own, but here the item has to come from tSeznam, which
        // is done first. The abort then stops the box from adding a second line.
        box->OnBeforeInsert = [this, id](QObject *) {
            switch (id) {
            case 3:
            case 6:
            case 8:
                NovaVarianta(id);
                break;
            case 5:
                NovyUsekCesty();
                break;
            case 10:
                NovaSekce();
                break;
            default:
                NovaPolozka(id);
            }
            throw EAbort(QString());
        };
        // The same pattern as for the insert: Smaz removes the item through its tSeznam, and the
        // abort stops the box's own deletion.
        box->OnBeforeDelete = [this, id](QObject *) {
            Smaz(id);
            throw EAbort(QString());
        };
        // Renaming happens in the box, so this is where a new name first reaches the item;
        // Prejmenuj merely starts the editing.
        box->OnAfterChange = [this, id](QObject *) { PoPrejmenovani(id); };
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, id, box](const QPoint &pt) {
            if (m_menu[id])
                m_menu[id]->popup(box->mapToGlobal(pt));
        });
        auto *f = new TSeznamFilter(this, id, box);
        box->installEventFilter(f);
        box->viewport()->installEventFilter(f);
        // Drag and drop moves a line within its own list only.
        box->setDragDropMode(QAbstractItemView::InternalMove);
        box->setDefaultDropAction(Qt::MoveAction);
        connect(box->model(), &QAbstractItemModel::rowsMoved, this,
                [this, id](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                    // Qt gives the target as the row before which the line is dropped, counted
                    // before the move. Dragging the first of A, B, C, D behind C reports from 0
                    // and to 3, but A ends up at row 2, hence 3 - 1. Moving upwards nothing
                    // shifts: D dropped before B reports 1 and lands at row 1.
                    Presunuto(id, from, to > from ? to - 1 : to);
                });
    }
    // The headers' mnemonics lead to their lists.
    const QList<QPair<const char *, const char *>> nadpisy{
        {"lbNadpisVariantyC", "lbVariantyCesty"}, {"lbNadpisCesty", "lbCesty"},
        {"lbNadpisUsekyCesty", "lbUsekyCesty"},   {"lbNadpisVariantyO", "lbVariantyOdstupu"},
        {"lbNadpisOdstupy", "lbOdstupy"},         {"lbNadpisVarVetrani", "lbVarVetrani"},
        {"lbNadpisVetrani", "lbVetrani"},         {"lbNadpisPlochyKU", "lbPlochyKU"}};
    for (const auto &[label, list] : nadpisy)
        if (auto *l = w->Ctl<QLabel>(QLatin1String(label))) {
            // The buddy is what a label's mnemonic moves the focus to; it is set by name, and a
            // missing label is skipped.
            l->setBuddy(w->Ctl(QLatin1String(list)));
            l->setWordWrap(false);
        }
    // The pages share the compartment panel's width: their combos and lists
    // give way, and a long result wraps instead of widening the page.
    for (const char *page : {"tsCesty", "tsOdstupy", "tsHasicaky", "tsOdvetrani"}) {
        QWidget *pg = w->Ctl(QLatin1String(page));
        if (!pg)
            continue;
        for (QComboBox *c : pg->findChildren<QComboBox *>()) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(10);
        }
        for (QListWidget *l : pg->findChildren<QListWidget *>())
            l->setMinimumWidth(60);
    }
    for (const char *name : {"pnVysledkuCesty", "pnVysledekOdstupu", "pnVysledekVetrani"})
        if (auto *l = w->Ctl<QLabel>(QLatin1String(name)))
            l->setWordWrap(true);
    // The pages without tabs: the item shown chooses them.
    for (const char *name : {"pcOdstupy", "pcVetrani"})
        if (auto *pc = w->Ctl<QTabWidget>(QLatin1String(name)))
            pc->tabBar()->hide();
    // The four pages are set up last, when the lists, menus and adapters are in place.
    initCesty();
    initOdstupy();
    initOdvetrani();
    initHasicaky();
}

void TStrankyVypoctu::buildMenu(int id, const QStringList &captions)
{
    auto *box = lb(id) ? lb(id)->Box() : nullptr;
    // The parent decides how long the menu lives: the box if there is one, otherwise the window.
    auto *mn = new QMenu(box ? static_cast<QWidget *>(box) : static_cast<QWidget *>(w));
    mn->setObjectName(QStringLiteral("mnSeznam%1").arg(id));
    for (int i = 0; i < captions.size(); ++i) {
        QAction *a = mn->addAction(captions[i]);
        a->setObjectName(QStringLiteral("mnSeznam%1_%2").arg(id).arg(i));
        a->setData(id);
        if (i == 0) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        connect(a, &QAction::triggered, this, [this, id, i] {
            try {
                // The "new" command differs by list: variants first ask for a type, sections of a
                // route or of a smoke compartment have conditions of their own, and the remaining
                // lists 4, 7 and 9 take the general way. OnBeforeInsert in init makes the same
                // choice, so a change here belongs there as well.
                switch (i) {
                case 0:
                    if (id == 3 || id == 6 || id == 8)
                        NovaVarianta(id);
                    else if (id == 5)
                        NovyUsekCesty();
                    else if (id == 10)
                        NovaSekce();
                    else
                        NovaPolozka(id);
                    break;
                case 1:
                    Kopie(id);
                    break;
                case 2:
                    Smaz(id);
                    break;
                default:
                    Prejmenuj(id);
                }
            } catch (const EAbort &) {
                // A cancelled command changes nothing.
            }
        });
    }
    // The enabled commands are worked out afresh before the menu opens, so changes in the lists
    // need not update it.
    connect(mn, &QMenu::aboutToShow, this, [this, id] { menuPopup(id); });
    m_menu[id] = mn;
}

void TStrankyVypoctu::menuPopup(int id)
{
    QMenu *mn = m_menu[id];
    if (!mn)
        return;
    const QList<QAction *> a = mn->actions();
    if (a.size() < 4)
        return;
    const int n = lb(id) ? lb(id)->Count() : 0;
    const bool ma = n > 0;
    // List 10 takes a new item only while it is empty, the same rule NovaSekce enforces. Copying
    // is also barred when VariantaV is 1.
    if (id == 10) {
        const bool nfs = w->VariantaV() == 1;
        a[0]->setEnabled(!ma);
        a[1]->setEnabled(ma && !nfs);
        a[2]->setEnabled(ma);
        a[3]->setEnabled(ma);
        return;
    }
    // A section of a route needs a route to belong to; NovyUsekCesty checks the same condition.
    if (id == 5)
        a[0]->setEnabled(lb(4) && lb(4)->Count() > 0);
    a[1]->setEnabled(ma);
    a[2]->setEnabled(ma);
    a[3]->setEnabled(ma);
}

TListBoxAdapter *TStrankyVypoctu::lb(int id) const
{
    // The range check guards the array index; a tag of 0, 1 or 2 gives null here and no access
    // outside the lists.
    return id >= 3 && id <= 10 ? m_lb[id].get() : nullptr;
}

tSeznam *TStrankyVypoctu::Seznam(int id) const
{
    // A control tagged with an identifier no list has is a fault of the
    // window's description, said aloud; 1 and 2 are the project window's
    // own lists, served there.
    if (id < 1 || id > 10)
        throw Exception(QStringLiteral("Neznámý seznam (%1)!").arg(id));
    // Lists 3, 6 and 8 belong to the compartment directly and end the search for a parent. Without
    // a compartment they are null, and so is what hangs below them.
    tUsek *u = w->Usek();
    switch (id) {
    case 3:
        return u ? u->VCesty.get() : nullptr;
    case 6:
        return u ? u->VOdstupu.get() : nullptr;
    case 8:
        return u ? u->VVetrani.get() : nullptr;
    default:
        break;
    }
    // The members' lists: the list of the item selected in the list above.
    static const int parent[11] = {0, 0, 0, 0, 3, 4, 0, 6, 0, 8, 9};
    if (id < 4 || id > 10 || parent[id] == 0)
        return nullptr;
    // Seznam and Akt call each other up the chain. Seznam(5) takes Akt(4), which needs Seznam(4),
    // which takes Akt(3), which finds VCesty in the compartment. If a level has no current item,
    // the cast gives null and the result is null, so callers must test it.
    auto *v = qobject_cast<tVarianta *>(Akt(parent[id]));
    return v ? v->Polozky.get() : nullptr;
}

tPol *TStrankyVypoctu::Akt(int id) const
{
    // The item on the panel, not merely the marked line: the panel's inputs,
    // buttons and result are that item's, and only it may take them.
    tSeznam *s = id >= 3 && id <= 10 ? Seznam(id) : nullptr;
    return s ? s->OldPol() : nullptr;
}

int TStrankyVypoctu::IdOf(QObject *sender)
{
    // A sender that is no widget gives 0, which Seznam then rejects with an exception.
    auto *wd = qobject_cast<QWidget *>(sender);
    return wd ? ControlTag(wd) : 0;
}

// --- the list commands ----------------------------------------------------------------

void TStrankyVypoctu::NovaVarianta(int id)
{
    tUsek *u = w->Usek();
    tSeznam *s = Seznam(id);
    TListBoxAdapter *box = lb(id);
    if (!u || !s || !box)
        return;
    // The three dialogs are held through one base type, so that the common part below needs no
    // distinction by list.
    std::unique_ptr<T_VariantaOdstupu> d;
    QSet<int> typy;
    if (id == 3) {
        d = std::make_unique<T_VariantaCesty>(w);
        typy = typyCesty(w->MainNorma(), u->Norma);
    } else if (id == 6) {
        d = std::make_unique<T_VariantaOdstupu>(w);
        typy = typyOdstupu(w->MainNorma());
    } else {
        // "AKTUAL bulletin speciál č. 20" stays with the variants stored with it.
        d = std::make_unique<T_VariantaVetrani>(w);
        typy = {0, 1};
    }
    QStringList jmena;
    for (int i = 0; i < box->Count(); ++i)
        jmena << box->Text(i);
    // Nothing has been created up to this point, so a cancelled dialog leaves the lists as they
    // were.
    if (!d->Execute(typy, jmena))
        return;
    VytvorVariantu(id, d->Nazev().trimmed(), d->Typ());
}

// Creates the variant without asking: adds its line, makes the item, sets and stores its type,
// then creates its first member. For list 3 that means a variant with one route and one section in
// it.
void TStrankyVypoctu::VytvorVariantu(int id, const QString &jmeno, int typ)
{
    tSeznam *s = Seznam(id);
    TListBoxAdapter *box = lb(id);
    if (!s || !box)
        return;
    {
        EditOffScope off(w->Okno());
        // The line with the chosen name goes in and is marked before CreatePol runs, unlike in
        // NovaPolozka, where CreatePol is called without a line prepared here.
        const int i = box->Add(jmeno);
        box->SetItemIndex(i);
        s->CreatePol();
        tPol *var = Akt(id);
        if (!var)
            return;
        if (id == 3) {
            w->Okno()->Data().WriteInteger(kObjekt, QStringLiteral("TypCesty"), typ);
            // The setter also runs the type handler of the page. It comes after CreatePol, so that
            // the new variant is already the current item when the handler works.
            w->SetVariantaC(typ);
        } else if (id == 6) {
            w->SetVariantaO(typ);
        } else {
            w->SetVariantaV(typ);
            if (auto *c = w->Ctl<QComboBox>(QStringLiteral("TypVetrani")))
                var->WriteStr(QStringLiteral("Typ"), c->currentText());
        }
        // The type has to be set before this write. The members follow last, since they are
        // created in the list of a finished variant.
        s->WritePol();
        CreateAllPol(var);
    }
    // Reported after the block, when the scope has switched tracking on again.
    w->Okno()->wZmena(true);
    // The variant's first route is made with it: its inputs take the
    // typing, so that the route is entered, not made a second time.
    if (id == 3)
        if (QWidget *osoby = w->Ctl(QStringLiteral("PocOsobSamPoh")); osoby && osoby->isVisible())
            osoby->setFocus(Qt::OtherFocusReason);
}

void TStrankyVypoctu::NovaPolozka(int id)
{
    tSeznam *s = Seznam(id);
    if (!s)
        return;
    {
        EditOffScope off(w->Okno());
        s->CreatePol();
        // A new route thereby gets its first section and a new smoke compartment its section; an
        // item without members passes through unchanged. The scopes nest here: the called method
        // opens its own while this one is still open.
        CreateAllPol(Akt(id));
    }
    w->Okno()->wZmena(true);
}

void TStrankyVypoctu::NovyUsekCesty()
{
    tSeznam *s = Seznam(5);
    // List 5 needs a route above it. From CreateAllPol this holds, as the route has just been
    // made.
    if (!s || !lb(4) || lb(4)->Count() == 0)
        return;
    {
        EditOffScope off(w->Okno());
        s->CreatePol();
    }
    w->Okno()->wZmena(true);
}

void TStrankyVypoctu::NovaSekce()
{
    tSeznam *s = Seznam(10);
    if (!s || !lb(9) || lb(9)->Count() == 0)
        return;
    // A smoke compartment has one section at most.
    if (lb(10)->Count() > 0) {
        QApplication::beep();
        return;
    }
    {
        EditOffScope off(w->Okno());
        s->CreatePol();
    }
    w->Okno()->wZmena(true);
}

// Creates the first member of a new item. Which list the members belong to is found by comparing
// their JLB with the adapters, not from the item's type. The method called may come back here one
// level lower: a variant in list 3 leads to a route in 4 and that to a section in 5, list 6 leads
// to 7, and 8 leads to 9 and 10.
void TStrankyVypoctu::CreateAllPol(tPol *pol)
{
    auto *v = qobject_cast<tVarianta *>(pol);
    if (!v || !v->Polozky)
        return;
    for (int id : {4, 5, 7, 9, 10}) {
        if (v->Polozky->JLB != lb(id))
            continue;
        if (id == 5)
            NovyUsekCesty();
        else if (id == 10)
            NovaSekce();
        else
            NovaPolozka(id);
        return;
    }
}

void TStrankyVypoctu::Smaz(int id)
{
    tSeznam *s = Seznam(id);
    if (!s)
        return;
    bool smazano = false;
    {
        EditOffScope off(w->Okno());
        // A false result means nothing was deleted, and the document is then not reported as
        // changed.
        smazano = s->ErasePol();
    }
    if (smazano)
        w->Okno()->wZmena(true);
}

void TStrankyVypoctu::Prejmenuj(int id)
{
    if (auto *box = qobject_cast<TJustListBox *>(lb(id) ? lb(id)->Box() : nullptr)) {
        // Set by hand, because the command can come from the menu while the focus is elsewhere.
        // The new name arrives later through OnAfterChange in PoPrejmenovani.
        LastJLB = id;
        box->EditItem();
    }
}

void TStrankyVypoctu::PoPrejmenovani(int id)
{
    tSeznam *s = Seznam(id);
    if (!s)
        return;
    try {
        // An abort here means the name was not taken, so no change is reported.
        s->ChangeName();
    } catch (const EAbort &) {
        return;
    }
    w->Okno()->wZmena(true);
}

void TStrankyVypoctu::Kopie(int id)
{
    tSeznam *s = Seznam(id);
    if (!s)
        return;
    // The copy asks for its name.
    gAutoPaste = false;
    // Both switches are put back before each copy, since one left on from a paste would affect
    // this copy too. If DuplikPol aborts, wZmena is skipped and the menu handler ends the command
    // quietly.
    s->inPastePol = false;
    s->DuplikPol();
    w->Okno()->wZmena(true);
}

// Makes the marked line the current item, then refreshes what depends on it. The switch of items
// runs with tracking off, because filling the inputs is no edit by the user; the results come
// after it, as they read the item that is current by then.
void TStrankyVypoctu::Vyber(int id)
{
    tSeznam *s = Seznam(id);
    if (!s)
        return;
    {
        EditOffScope off(w->Okno());
        s->ChangePol();
    }
    InitButtons();
    switch (id) {
    case 3:
        UkazAzVypoctu();
        break;
    case 4:
    case 5:
        UkazAzVypoctu();
        // The result shown belongs to the route, so it is refreshed for a selected section as
        // well.
        w->VypocetCesty();
        break;
    case 7:
        w->VypocetOdstupu();
        break;
    case 8:
        CprivodChange();
        break;
    case 9:
        w->VypocetVetrani();
        // Offered when there is more than one smoke compartment in the list.
        ukaz(QStringLiteral("DIN_OPEN"), lb(9)->Count() > 1);
        break;
    case 10:
        w->VypocetVetrani();
        break;
    default:
        break;
    }
}

// Brings the pages in line with the lists after a deletion, working from their counts. ClearCesty,
// ClearOdstupy and ClearVetrani use it too, with the number of the variant list. An empty list
// empties the ones below it, and the input and result panels show only when no list of the chain
// is empty.
void TStrankyVypoctu::PoSmazani(int id)
{
    auto pocet = [this](int i) { return lb(i) ? lb(i)->Count() : 0; };
    auto vycisti = [this](int i) {
        if (TListBoxAdapter *a = lb(i)) {
            // The lines go first, then the link to the tSeznam, whose owner may no longer exist.
            a->Assign({});
            a->SetMySeznam(nullptr);
        }
    };
    // Without a variant the type box names none: the type it showed was
    // the last variant's, of another compartment.
    auto bezTypu = [this](const char *typ) {
        if (auto *c = w->Ctl<QComboBox>(QLatin1String(typ))) {
            // Without the blocker the change to -1 would reach the type handler as if the user had
            // chosen it.
            const QSignalBlocker ticho(c);
            c->setCurrentIndex(-1);
        }
    };
    if (pocet(3) == 0 && id >= 3 && id <= 5)
        bezTypu("TypCesty");
    else if (pocet(6) == 0 && (id == 6 || id == 7))
        bezTypu("OdstupPro");
    else if (pocet(8) == 0 && id >= 8 && id <= 10)
        bezTypu("TypVetrani");
    if (id >= 3 && id <= 5) {
        if (pocet(3) == 0)
            vycisti(4);
        // With two variants left and the last route of the current one deleted, the counts are 2
        // and 0: list 5 is emptied and both panels hidden, while the type box keeps its entry.
        if (pocet(3) == 0 || pocet(4) == 0)
            vycisti(5);
        const bool on = pocet(3) > 0 && pocet(4) > 0 && pocet(5) > 0;
        ukaz(QStringLiteral("pnCesta"), on);
        ukaz(QStringLiteral("pnVysledkuCesty"), on);
        InitButtons();
    } else if (id == 6 || id == 7) {
        if (pocet(6) == 0)
            vycisti(7);
        const bool on = pocet(6) > 0 && pocet(7) > 0;
        ukaz(QStringLiteral("pnOdstup"), on);
        ukaz(QStringLiteral("pnVysledekOdstupu"), on);
    } else if (id >= 8 && id <= 10) {
        if (pocet(8) == 0)
            vycisti(9);
        // If list 9 was emptied just above, its count is 0 by now, so that list 10 follows in the
        // same pass.
        if (pocet(9) == 0)
            vycisti(10);
        const bool on = pocet(8) > 0 && pocet(9) > 0 && pocet(10) > 0;
        ukaz(QStringLiteral("pnVetrani"), on);
        ukaz(QStringLiteral("pnVysledekVetrani"), on);
    }
}

// Sets what depends on routes being present: the inputs need a variant, a route and a section,
// whereas the button and the menu command for a new section need a route alone.
void TStrankyVypoctu::InitButtons()
{
    const bool cesty = lb(4) && lb(4)->Count() > 0;
    const bool useky = lb(5) && lb(5)->Count() > 0;
    ukaz(QStringLiteral("pnCesta"), cesty && useky && lb(3)->Count() > 0);
    if (auto *b = w->Ctl(QStringLiteral("sbNewUsekCesty")))
        b->setEnabled(cesty);
    if (m_menu[5] && !m_menu[5]->actions().isEmpty())
        m_menu[5]->actions().first()->setEnabled(cesty);
}

void TStrankyVypoctu::Presunuto(int id, int from, int to)
{
    Q_UNUSED(from);
    TListBoxAdapter *a = lb(id);
    tSeznam *s = Seznam(id);
    if (!a || !s)
        return;
    // The press that started the drag showed the dragged item; it stays the
    // selected one at its new place. The list keeps its shown item by
    // identity, so the move needs nothing more.
    a->SetItemIndex(to);
    w->Okno()->wZmena(true);
}

void TStrankyVypoctu::ukaz(const QString &name, bool on)
{
    QWidget *c = w->Ctl(name);
    if (!c)
        return;
    // The control's own visibility is set even if it stands outside a form; the label is looked up
    // after that.
    c->setVisible(on);
    // A labelled input's label follows it.
    if (QWidget *p = c->parentWidget())
        if (auto *form = qobject_cast<QFormLayout *>(p->layout()))
            if (QWidget *label = form->labelForField(c))
                label->setVisible(on);
}

// Null if the control is missing, is not laid out in a form or has a label of another kind; varuj
// then shows nothing.
QLabel *TStrankyVypoctu::popisek(const QString &name) const
{
    QWidget *c = w->Ctl(name);
    QWidget *p = c ? c->parentWidget() : nullptr;
    auto *form = p ? qobject_cast<QFormLayout *>(p->layout()) : nullptr;
    return form ? qobject_cast<QLabel *>(form->labelForField(c)) : nullptr;
}

// Shows a warning on the label of an input as a red caption with a hint. An empty text takes it
// back: the hint is cleared and the caption returns to the program's normal colour.
void TStrankyVypoctu::varuj(const QString &name, const QString &text)
{
    QLabel *l = popisek(name);
    if (!l)
        return;
    // A warning can run to a few hundred characters: its hint is wrapped at
    // blanks to the program's line width.
    QString zalomeno;
    WrapAtBlanksDefault(text, zalomeno);
    // When the wrapping returns nothing, the text is used unwrapped, so that a warning does not
    // lose its hint.
    if (zalomeno.isEmpty())
        zalomeno = text;
    // A tool tip breaks lines at a line feed, so carriage returns are turned into these.
    zalomeno.replace(u'\r', u'\n');
    l->setToolTip(zalomeno);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, text.isEmpty() ? QApplication::palette().color(QPalette::WindowText) : Qt::red);
    l->setPalette(pal);
}

// --- the window's part --------------------------------------------------------------------

IListBox *T_Vypocet::lbVariantyCesty() { return m_stranky ? static_cast<IListBox *>(m_stranky->lb(3)) : &m_varCesty; }
// Without the pages the three variant lists are members of the window itself. The cast is needed
// because the two branches have different pointer types.
IListBox *T_Vypocet::lbVariantyOdstupu() { return m_stranky ? static_cast<IListBox *>(m_stranky->lb(6)) : &m_varOdstupu; }
IListBox *T_Vypocet::lbVarVetrani() { return m_stranky ? static_cast<IListBox *>(m_stranky->lb(8)) : &m_varVetrani; }
// Unlike the variant lists, these are null while there are no pages, so callers have to test them.
IListBox *T_Vypocet::lbCesty() { return m_stranky ? m_stranky->lb(4) : nullptr; }
IListBox *T_Vypocet::lbUsekyCesty() { return m_stranky ? m_stranky->lb(5) : nullptr; }
IListBox *T_Vypocet::lbOdstupy() { return m_stranky ? m_stranky->lb(7) : nullptr; }
IListBox *T_Vypocet::lbVetrani() { return m_stranky ? m_stranky->lb(9) : nullptr; }
IListBox *T_Vypocet::lbPlochyKU() { return m_stranky ? m_stranky->lb(10) : nullptr; }
QObject *T_Vypocet::pnVarCesty() { return Ctl(QStringLiteral("pnVarCesty")); }
QObject *T_Vypocet::pnVarCesty2() { return Ctl(QStringLiteral("pnVarCesty2")); }
QObject *T_Vypocet::pnVarOdstupu() { return Ctl(QStringLiteral("pnVarOdstupu")); }
QObject *T_Vypocet::pnVarVetrani() { return Ctl(QStringLiteral("pnVarVetrani")); }
QObject *T_Vypocet::pnCesta() { return Ctl(QStringLiteral("pnCesta")); }
QObject *T_Vypocet::pnUnikCesta() { return Ctl(QStringLiteral("pnUnikCesta")); }
QObject *T_Vypocet::pcCestyExt() { return Ctl(QStringLiteral("pcCestyExt")); }
QObject *T_Vypocet::pcOdstupy() { return Ctl(QStringLiteral("pcOdstupy")); }
QObject *T_Vypocet::pnVetrani() { return Ctl(QStringLiteral("pnVetrani")); }
QObject *T_Vypocet::pnDataCelehoKU() { return Ctl(QStringLiteral("pnDataCelehoKU")); }
QObject *T_Vypocet::pnDataPlochyKU() { return Ctl(QStringLiteral("pnDataPlochyKU")); }
QObject *T_Vypocet::pcVetrani() { return Ctl(QStringLiteral("pcVetrani")); }

void T_Vypocet::ClearCesty()
{
    // PoSmazani goes by the counts, so the lists below are emptied only if the variant list is
    // empty at this moment.
    if (m_stranky)
        m_stranky->PoSmazani(3);
}

void T_Vypocet::ClearOdstupy()
{
    if (m_stranky)
        m_stranky->PoSmazani(6);
}

void T_Vypocet::ClearVetrani()
{
    if (m_stranky)
        m_stranky->PoSmazani(8);
}

void T_Vypocet::VypocetCesty()
{
    if (m_okno->InConvert() || !m_stranky)
        return;
    tPol *cesta = m_stranky->Akt(4);
    // The variant is written before the result of its route is shown. Without a current route
    // nothing is written, and ZobrazVysledek is called with null.
    if (cesta)
        if (tPol *var = m_stranky->Akt(3))
            var->Write();
    ZobrazVysledek(Ctl<QLabel>(QStringLiteral("pnVysledkuCesty")), cesta);
}

void T_Vypocet::VypocetOdstupu()
{
    if (m_okno->InConvert() || !m_stranky)
        return;
    ZobrazVysledek(Ctl<QLabel>(QStringLiteral("pnVysledekOdstupu")), m_stranky->Akt(7));
}

void T_Vypocet::VypocetVetrani()
{
    if (m_okno->InConvert() || !m_stranky)
        return;
    auto *var = qobject_cast<tVarianta *>(m_stranky->Akt(8));
    // The result is that of the smoke compartment in list 9, also when a section in list 10 was
    // selected. Without a variant the panel is left as it is.
    if (var && var->Polozky)
        ZobrazVysledek(Ctl<QLabel>(QStringLiteral("pnVysledekVetrani")), m_stranky->Akt(9));
}

namespace {

int indexOf(T_Vypocet *w, const char *combo)
{
    auto *c = w->Ctl<QComboBox>(QLatin1String(combo));
    // -1 stands both for a missing combo box and for one with nothing selected.
    return c ? c->currentIndex() : -1;
}

void setIndex(T_Vypocet *w, const char *combo, int i)
{
    if (auto *c = w->Ctl<QComboBox>(QLatin1String(combo))) {
        // Signals are blocked because the setters call the page's handler themselves; otherwise it
        // could run twice. An index outside the entries clears the selection: with 2 entries, 5
        // becomes -1.
        const QSignalBlocker b(c);
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
    }
}

} // namespace

// The cast is there because Ctl is called on a non-const window; the read itself changes nothing.
int T_Vypocet::VariantaC() const { return indexOf(const_cast<T_Vypocet *>(this), "TypCesty"); }
int T_Vypocet::VariantaO() const { return indexOf(const_cast<T_Vypocet *>(this), "OdstupPro"); }
int T_Vypocet::VariantaV() const { return indexOf(const_cast<T_Vypocet *>(this), "TypVetrani"); }

void T_Vypocet::SetVariantaC(int i)
{
    setIndex(this, "TypCesty", i);
    // Called directly, so the page is adjusted even when the index stays the same and the combo
    // box would have sent no signal.
    if (m_stranky)
        m_stranky->TypCestyClick();
}

void T_Vypocet::SetVariantaO(int i)
{
    setIndex(this, "OdstupPro", i);
    if (m_stranky)
        m_stranky->OdstupProClick();
}

void T_Vypocet::SetVariantaV(int i)
{
    setIndex(this, "TypVetrani", i);
    if (m_stranky)
        m_stranky->TypVetraniClick();
}

// Zero without a current distance and for one with "pouzitTG" set. Otherwise pVyp is first
// corrected by the item, and the flow is computed from the corrected value and the emissivity on
// the page.
double T_Vypocet::TepelnyTok(double pVyp)
{
    auto *odstup = m_stranky ? qobject_cast<tOdstup *>(m_stranky->Akt(7)) : nullptr;
    if (!odstup || odstup->ReadBool(QStringLiteral("pouzitTG")))
        return 0;
    const double eps = cislo(Ctl(QStringLiteral("emisivita")));
    return odstup->TepelnyTok(eps, odstup->KorekcePvyp(pVyp));
}

void T_Vypocet::TepelnyTokZVstupu()
{
    const QString vstup = VstupTepla();
    auto *izcela = Ctl<TEditN>(QStringLiteral("Izcela"));
    auto *zadano = Ctl<QCheckBox>(QStringLiteral("zadanoIzcela"));
    // A value the user enters himself, marked by "zadanoIzcela", must not be overwritten. The same
    // exit serves when VstupTepla names no input.
    if (vstup.isEmpty() || !izcela || (zadano && zadano->isChecked()))
        return;
    izcela->SetFloat(TepelnyTok(cislo(Ctl(vstup))));
}

// --- the handlers -------------------------------------------------------------------------

namespace stranky {

void RegisterSeznamy(T_Vypocet *w, HandlerRegistry &r)
{
    // One handler serves several buttons: the list comes from the tag of the control that sent the
    // click. The two handlers for sections need no tag, as their lists are fixed.
    obsluha(r, w, "sbNewVariantaClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) {
        s.NovaVarianta(TStrankyVypoctu::IdOf(b));
    });
    obsluha(r, w, "mnNewClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) {
        s.NovaPolozka(TStrankyVypoctu::IdOf(b));
    });
    obsluha(r, w, "mnNewUsekCClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.NovyUsekCesty(); });
    obsluha(r, w, "mnNewSKUClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.NovaSekce(); });
    obsluha(r, w, "lbSeznamClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) {
        s.Vyber(TStrankyVypoctu::IdOf(b));
    });
}

} // namespace stranky

void RegisterStrankyHandlers(T_Vypocet *w, int rodina, HandlerRegistry &r)
{
    // The family makes no difference here: the same handlers are registered for each.
    Q_UNUSED(rodina);
    RegisterSeznamy(w, r);
    RegisterCesty(w, r);
    RegisterOdstupy(w, r);
    RegisterOdvetrani(w, r);
    RegisterHasicaky(w, r);
}
