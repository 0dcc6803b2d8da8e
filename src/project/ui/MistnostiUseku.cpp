// The compartment's own room list (MistnostiU): copy, the representative
// room, a new compartment from a room, sorting, and rooms dropped in from the
// project's room list.

#include "MistnostiUseku.h"

#include "DialogPrompt.h"
#include "Errors.h"
#include "JustListBox.h"
#include "ProjectPages.h"
#include "ShowDialog.h"
#include "StylSeznamu.h"
#include "Vypocet.h"
#include "items/Mistnost.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace {

// Keeps the window's editing off for the length of a block. The destructor turns it back on even
// when an exception leaves the block, so callers need no cleanup of their own. The window must
// outlive the scope.
struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    ~EditOffScope() { o->EditOn(); }
};

// Runs a command or drop handler so that its exceptions do not escape into Qt's event loop. EAbort
// ends the action silently, while another std::exception shows its text in a message box. The
// change is not rolled back: whatever f did before the throw stays.
void guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), QString::fromUtf8(e.what()), MB_OK | MB_ICONHAND);
    }
}

TProjektVypocty *okno(T_Vypocet *v)
{
    return dynamic_cast<TProjektVypocty *>(v->Okno());
}

// A room may stand for its whole compartment only if it is a candidate and, besides that, either a
// top candidate or the sole one its compartment counts. With PocetKandidatu at 2, a plain
// candidate is refused. A room without a compartment passes only as a top candidate.
bool lzeZastupce(tMistnost *m)
{
    if (!m || !m->JeKandidat())
        return false;
    tUsek *u = m->Usek();
    return m->TopKandidat() || (u && u->PocetKandidatu == 1);
}

// Duplicates the current room through the list's own write and duplicate steps, after the window
// has agreed to go to that room. The inner block ends before wZmena, so editing is on again by the
// time the change is reported.
void kopie(T_Vypocet *v)
{
    tMistnost *m = v->AktMistnost();
    if (!m || !v->Okno()->GoToMistnost(m))
        return;
    gAutoPaste = false;
    {
        EditOffScope off(v->Okno());
        v->Mistnosti()->WritePol();
        v->Mistnosti()->DuplikPol();
        v->Okno()->UpdateUseky();
    }
    v->Okno()->wZmena(true);
}

// Sets or clears the current room as representative. The flag is first cleared on the rooms of the
// compartment, so switching from one room to another leaves no second one set, and switching off
// needs nothing more than that clearing.
void zastupce(T_Vypocet *v, bool zapnout)
{
    tMistnost *m = v->AktMistnost();
    if (!m || !lzeZastupce(m))
        return;
    if (tUsek *u = m->Usek())
        for (const tLine &l : u->MojeMistnosti())
            if (auto *r = dynamic_cast<tMistnost *>(l.obj))
                r->NulujZastupce();
    if (zapnout)
        m->SetZastupce(true);
    v->MistnostiUBox().Box()->viewport()->update();
    v->Okno()->wZmena(true);
}

// The compartment's rooms in a new order: the list, the compartment's own
// list and its stored order.
void ulozPoradi(T_Vypocet *v, tUsek *u, const tLines &lines, tPol *vybrany)
{
    TListBoxAdapter &box = v->MistnostiUBox();
    {
        EditOffScope off(v->Okno());
        box.Assign(lines);
        // Row numbers from before Assign no longer apply, so the current line is found again by
        // its object. If that object is not in the new list, no line is chosen here.
        for (int i = 0; i < box.Count(); ++i)
            if (box.Object(i) == vybrany)
                box.SetItemIndex(i);
        // The list in memory and the stored GUID text are written from the same lines. Changing
        // one without the other would let the stored order drift from the one shown.
        u->MojeMistnosti() = lines;
        u->WriteStr(QStringLiteral("Místnosti"), GUIDsCommaText(lines));
    }
    v->Okno()->wZmena(true);
}

// Sorts the list by its displayed texts in the user's locale. It needs a shown compartment and a
// current line, which stays current at its new position.
void setridit(T_Vypocet *v)
{
    tUsek *u = v->Usek();
    TListBoxAdapter &box = v->MistnostiUBox();
    if (!u || box.ItemIndex() < 0)
        return;
    tLines lines = box.Lines();
    tPol *vybrany = box.Object(box.ItemIndex());
    // The sort works on a copy, and being stable it leaves rooms with equal texts in their
    // previous order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const tLine &a, const tLine &b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
    ulozPoradi(v, u, lines, vybrany);
}

// Rooms dragged from the project's room list join the shown compartment;
// rooms dragged within the list move there; a room's line shows its short
// result as a hint.
class TDropMistnosti : public QObject
{
public:
    TDropMistnosti(T_Vypocet *v, QListWidget *lb) : QObject(lb), m_v(v), m_lb(lb) {}

protected:
    // Watches the list's viewport, so event positions are already in the coordinates that itemAt
    // expects. Tooltip and drag events return true whether accepted or refused, which keeps the
    // list's own drop handling from also moving items.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *he = static_cast<QHelpEvent *>(event);
            QString text;
            if (QListWidgetItem *it = m_lb->itemAt(he->pos()))
                if (tPol *p = m_v->MistnostiUBox().Object(m_lb->row(it)))
                    text = p->GetResult();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), text, m_lb);
            return true;
        }
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // The enter and move events derive from QDropEvent, so this one cast serves all three
        // types.
        auto *e = static_cast<QDropEvent *>(event);
        auto *source = qobject_cast<QListWidget *>(e->source());
        if (source == m_lb) {
            QListWidgetItem *cil = m_lb->itemAt(e->position().toPoint());
            if (!cil || cil->isSelected() || !m_v->Usek()) {
                e->ignore();
                return true;
            }
            // The drop itself reports IgnoreAction because a view that started a drag removes its
            // selected rows when the drag ends as a move. The rows are rearranged by our own code,
            // and that removal would take lines out a second time.
            e->setDropAction(event->type() == QEvent::Drop ? Qt::IgnoreAction : Qt::MoveAction);
            e->accept();
            if (event->type() == QEvent::Drop)
                guarded([this, cil] { PresunVybraneMistnosti(m_v, m_lb->row(cil)); });
            return true;
        }
        // Foreign drags are accepted only from the list widget named lbMistnosti, with something
        // selected there, a compartment shown here and a window of the project type that Prijmi
        // needs.
        const bool ok = source && source->objectName() == QLatin1String("lbMistnosti") && !source->selectedItems().isEmpty()
                        && m_v->Usek() && okno(m_v);
        if (!ok) {
            e->ignore();
            return true;
        }
        e->setDropAction(event->type() == QEvent::Drop ? Qt::IgnoreAction : Qt::MoveAction);
        e->accept();
        if (event->type() == QEvent::Drop)
            guarded([this, source] { Prijmi(m_v, source); });
        return true;
    }

private:
    T_Vypocet *m_v;
    QListWidget *m_lb;
};

} // namespace

namespace {

// Gives a list the normal background while it has focus and the tooltip background otherwise. The
// list is its parent, so the filter is deleted with it.
class TBarvaPodleFokusu : public QObject
{
public:
    explicit TBarvaPodleFokusu(QListWidget *list) : QObject(list), m_list(list) { barva(false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            barva(event->type() == QEvent::FocusIn);
        return QObject::eventFilter(watched, event);
    }

private:
    void barva(bool fokus)
    {
        // The colour is taken from the application palette, since the list's own Base has already
        // been replaced by an earlier call.
        QPalette pal = m_list->palette();
        pal.setColor(QPalette::Base, QApplication::palette().color(fokus ? QPalette::Base : QPalette::ToolTipBase));
        m_list->setPalette(pal);
    }

    QListWidget *m_list;
};

} // namespace

void BarvaPodleFokusu(QListWidget *list)
{
    if (list)
        list->installEventFilter(new TBarvaPodleFokusu(list));
}

// Adjusts how a room's line is painted. Candidates get dark red text and the font style from
// StylZastupce, with italics added for a top candidate; a room that is no candidate and has no
// compartment is only set in italics.
void StylMistnostiUseku(QStyleOptionViewItem &o, tMistnost *m)
{
    if (!m)
        return;
    bool kandidat = false;
    try {
        kandidat = m->JeKandidat();
    } catch (const std::exception &) {
        // A room whose values cannot be read yet is drawn plainly.
    }
    if (kandidat) {
        const int s = m->StylZastupce();
        o.font.setBold(s & fsBold);
        o.font.setItalic((s & fsItalic) || m->TopKandidat());
        o.font.setUnderline(s & fsUnderline);
        o.font.setStrikeOut(s & fsStrikeOut);
        o.palette.setColor(QPalette::Text, QColor(128, 0, 0));
        o.palette.setColor(QPalette::HighlightedText, Qt::red);
    } else if (!m->Usek()) {
        o.font.setItalic(true);
    }
}

void PresunVybraneMistnosti(T_Vypocet *v, int cil)
{
    tUsek *u = v->Usek();
    QListWidget *lb = v->MistnostiUBox().Box();
    // A selected target is refused, because it would be missing from the remaining lines and so
    // give no place to insert at.
    if (!u || !lb || cil < 0 || cil >= lb->count() || lb->item(cil)->isSelected())
        return;
    const tLines lines = v->MistnostiUBox().Lines();
    tLines presunute, ostatni;
    int prvniVybrany = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lb->item(i)->isSelected()) {
            presunute << lines.at(i);
            if (prvniVybrany < 0)
                prvniVybrany = i;
        } else {
            ostatni << lines.at(i);
        }
    }
    if (presunute.isEmpty())
        return;
    // Moved down, the rooms land behind the target; moved up, before it.
    tPol *cilovy = lines.at(cil).obj;
    // The place is counted among the unselected lines. With A B C D, moving A onto C leaves B C D,
    // finds C at 1 and steps to 2, giving B C A D. Moving D onto B leaves A B C and stays at 1,
    // giving A D B C. For a selection on both sides of the target, its first row decides.
    int at = 0;
    while (at < ostatni.size() && ostatni.at(at).obj != cilovy)
        ++at;
    if (prvniVybrany < cil)
        ++at;
    tLines nove = ostatni.mid(0, at) + presunute + ostatni.mid(at);
    ulozPoradi(v, u, nove, cilovy);
    // The moved rooms stay selected, the target is the current line.
    for (int i = 0; i < lb->count(); ++i)
        for (const tLine &l : std::as_const(presunute))
            if (v->MistnostiUBox().Object(i) == l.obj)
                lb->item(i)->setSelected(true);
}

// Source must be the list behind lbMistnostiBox, because its row numbers are used to look objects
// up there.
void Prijmi(T_Vypocet *v, QListWidget *source)
{
    TProjektVypocty *o = okno(v);
    tUsek *cil = v->Usek();
    if (!o || !cil || !source)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, so after an exception the wait cursor
    // is gone before guarded shows its message.
    struct Konec { ~Konec() { QApplication::restoreOverrideCursor(); } } konec;
    // GUIDs are collected before the first move, so the later loop does not rely on rows or
    // selection in the source list staying as they were. Each room is then looked up afresh, and
    // one not found is skipped.
    QStringList guids;
    for (int i = 0; i < source->count(); ++i)
        if (source->item(i)->isSelected())
            if (tPol *p = o->lbMistnostiBox().Object(i))
                guids << p->GUID();
    for (const QString &g : std::as_const(guids))
        if (auto *m = dynamic_cast<tMistnost *>(o->Mistnosti()->NajdiPodleGUID(g)))
            o->MoveMistnost(m, m->Usek(), cil);
    v->NaplnMistnostiU();
}

void PridejPrikazyMistnostiU(T_Vypocet *v, QMenu *mn, QListWidget *lb)
{
    QAction *kop = mn->addAction(QStringLiteral("&Kopie místnosti"));
    kop->setObjectName(QStringLiteral("mnKopieMistnosti"));
    mn->addSeparator();
    QAction *cely = mn->addAction(QStringLiteral("&Použít pro celý úsek"));
    cely->setObjectName(QStringLiteral("mnCelyUsek"));
    cely->setCheckable(true);
    QAction *novy = mn->addAction(QStringLiteral("Vytvořit &nový úsek s označenou místností"));
    novy->setObjectName(QStringLiteral("mnNovyUsekSMistnosti"));
    QAction *upravit = mn->addAction(QStringLiteral("&Upravit místnosti..."));
    upravit->setObjectName(QStringLiteral("mnUpravitMistnosti"));
    const auto uprav = [v] {
        guarded([v] {
            if (TProjektVypocty *o = okno(v))
                o->UpravitMistnosti();
        });
    };
    QObject::connect(upravit, &QAction::triggered, v, uprav);
    QObject::connect(lb, &QListWidget::itemDoubleClicked, v, uprav);
    QAction *sort = mn->addAction(QStringLiteral("Setřídit seznam"));
    sort->setObjectName(QStringLiteral("mnSortMistnostiU"));
    QObject::connect(kop, &QAction::triggered, v, [v] { guarded([v] { kopie(v); }); });
    // The triggered signal comes only from the user, so the setChecked call made when the menu
    // opens does not run zastupce.
    QObject::connect(cely, &QAction::triggered, v, [v](bool on) { guarded([v, on] { zastupce(v, on); }); });
    QObject::connect(novy, &QAction::triggered, v, [v] {
        guarded([v] {
            if (TProjektVypocty *o = okno(v); o && v->AktMistnost() && v->Okno()->GoToMistnost(v->AktMistnost()))
                o->NovyUsekSMistnosti();
        });
    });
    QObject::connect(sort, &QAction::triggered, v, [v] { guarded([v] { setridit(v); }); });
    // States are worked out each time the menu opens, as the current room may have changed. A room
    // whose candidate test throws counts as no candidate, which disables the representative and
    // new compartment commands but leaves copying available.
    QObject::connect(mn, &QMenu::aboutToShow, v, [v, kop, cely, novy, sort, upravit] {
        tMistnost *m = v->AktMistnost();
        bool kandidat = false;
        try {
            kandidat = m && m->JeKandidat();
        } catch (const std::exception &) {
        }
        const bool lze = kandidat && lzeZastupce(m);
        cely->setEnabled(lze);
        cely->setChecked(lze && m->JeZastupce());
        novy->setEnabled(kandidat);
        kop->setEnabled(m != nullptr);
        sort->setEnabled(m != nullptr);
        upravit->setEnabled(m != nullptr);
    });
    lb->setItemDelegate(new TItemDelegate(
        [v](QStyleOptionViewItem &o, int row) {
            StylMistnostiUseku(o, dynamic_cast<tMistnost *>(v->MistnostiUBox().Object(row)));
        },
        lb));
    lb->setDragEnabled(true);
    lb->setAcceptDrops(true);
    lb->viewport()->setAcceptDrops(true);
    lb->setDragDropMode(QAbstractItemView::DragDrop);
    lb->setDefaultDropAction(Qt::MoveAction);
    lb->viewport()->installEventFilter(new TDropMistnosti(v, lb));
}
