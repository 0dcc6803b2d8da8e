// Copying, moving, deleting, renaming and sorting the compartments and rooms
// of a project window.

#include "PlainProtocol.h"
#include "ProjectPages.h"

#include "Common.h"
#include "DialogPrompt.h"
#include "Errors.h"
#include "HromadnePrejmenovani.h"
#include "JustListBox.h"
#include "Pracuji.h"
#include "ProgressInfo.h"
#include "RunVypocet.h"
#include "ShowDialog.h"
#include "StrankyVypoctu.h"
#include "Vypocet.h"
#include "items/Mistnost.h"
#include "items/NormaFactory.h"
#include "items/Obsahy.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// Holds the window's editing off for a block and gives it back on each way out: the end of the
// block, an early return or an exception. wZmena does nothing unless inEdit() is true, so the
// methods here close the scope before they report a change. Scopes do nest: NovyUsekSMistnosti
// runs DuplikujUsek and MoveMistnost inside its own.
struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    ~EditOffScope() { o->EditOn(); }
};

// Override cursors form a stack in Qt, so every set needs its restore; the destructor gives it on
// the early returns of Drop and when a calculation throws.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Finds a line by the identity of its object, not by its text, so two items of the same name are
// told apart. Gives -1 when no line holds the object, which callers must test before they use the
// index.
int indexOf(const IListBox &box, const tPol *p)
{
    for (int i = 0; i < box.Count(); ++i)
        if (box.Object(i) == p)
            return i;
    return -1;
}

// A compartment's own rooms in its section; its other inputs stay as they
// are (the controls may show another compartment).
void zapisMistnosti(tUsek *u)
{
    // A room need not belong to a compartment, so null is accepted and writes nothing.
    if (!u)
        return;
    // The list of GUIDs and its count describe the same rooms and are written together. Call this
    // after every ReleaseMistnost or ApendMistnost, or the section goes on naming the rooms from
    // before the change.
    u->WriteStr(QStringLiteral("Místnosti"), GUIDsCommaText(u->MojeMistnosti()));
    u->WriteInteger(QStringLiteral("PocetMistnosti"), int(u->MojeMistnosti().size()));
}

} // namespace

// Turns a list number into the list the commands work on. 1 and 2 are the project's own rooms and
// compartments; other numbers are looked up in the calculation windows, where the first window
// with a list under that number wins. It throws rather than return null, so callers use the result
// unchecked.
tSeznam *TProjektVypocty::SeznamListu(int id)
{
    switch (id) {
    case 1: return Mistnosti();
    case 2: return Useky();
    default: break;
    }
    // The lists of routes, distances and venting belong to the calculation
    // window of the shown compartment; the others' lists come after it.
    std::vector<T_Vypocet *> okna;
    // The shown window goes in first, and the loop below skips it so that it is not asked twice.
    // With several windows made, a command thus reaches the list the user sees.
    if (T_Vypocet *akt = vypocetOkna())
        okna.push_back(akt);
    for (auto &[rodina, v] : m_vypocty)
        if (v && v.data() != vypocetOkna())
            okna.push_back(v.data());
    for (T_Vypocet *v : okna)
        if (TStrankyVypoctu *st = v->Stranky())
            if (TListBoxAdapter *a = st->lb(id); a && a->MySeznam())
                return a->MySeznam();
    throw Exception(QStringLiteral("Neznámý seznam (%1)!").arg(id));
}

// The reverse of SeznamListu: from a widget to its list number, with 0 for a widget that is none
// of the lists. RunCommand takes 0 as "not mine" and PrijmeDrop uses the number to recognise
// rooms.
int TProjektVypocty::TagListu(const QWidget *w) const
{
    if (!w)
        return 0;
    if (w == lbUseky)
        return 2;
    if (w == lbMistnosti)
        return 1;
    for (const auto &[rodina, v] : m_vypocty) {
        if (!v)
            continue;
        // A compartment's room list shares number 1 with the project's rooms, so a command given
        // there works on the project's room list.
        if (w == v->MistnostiUBox().Box())
            return 1;
        // Every item list of the calculation window by its list number.
        if (TStrankyVypoctu *st = v->Stranky())
            for (int id = 3; id <= 10; ++id)
                if (TListBoxAdapter *a = st->lb(id); a && a->Box() == w)
                    return id;
    }
    return 0;
}

// True means the command was taken; false leaves it to the caller, as when the focus is outside
// the lists. The numbers 17, 18 and 19 are those PrikazKlavesy gives for the keys. Exceptions of
// the commands pass through, so the caller has to catch them, as eventFilter does with Chraneno.
bool TProjektVypocty::RunCommand(int Command, QWidget *focused)
{
    const int id = TagListu(focused);
    if (id == 0)
        return false;
    switch (Command) {
    case 16:
        // Printing from a list prints the protocol of every compartment.
        if (!m_host.tiskObjektu)
            return false;
        m_host.tiskObjektu();
        return true;
    case 17:
    case 19:
        // "Vyjmout" copies only: the item stays where it is.
        CopyToClipboard(id);
        return true;
    case 18:
        PasteFromClipboard(id);
        return true;
    case 20:
        RecalcObject(SeznamListu(id));
        return true;
    default:
        return false;
    }
}

void TProjektVypocty::CopyToClipboard(int id)
{
    gAutoPaste = false;
    tSeznam *s = SeznamListu(id);
    // The selected item's inputs as the window shows them.
    s->WritePol();
    // The first line marks which list the item came from; the item's own lines follow it.
    QStringList S{ListClipboardMarker(id)};
    s->WorkPol()->CopyTo(S);
    QGuiApplication::clipboard()->setText(S.join(QStringLiteral("\r\n")));
}

void TProjektVypocty::PasteFromClipboard(int id)
{
    gAutoPaste = false;
    const QString text = QGuiApplication::clipboard()->text();
    // The pair \r\n stands first in the pattern so that it counts as one break. "A\r\n\r\nB\r\n"
    // gives A, an empty line, B and an empty end; the loop below drops the end but keeps the empty
    // line in the middle, which belongs to the data.
    QStringList S = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!S.isEmpty() && S.last().isEmpty())
        S.removeLast();
    if (S.isEmpty())
        return;
    {
        EditOffScope off(this);
        tSeznam *s = SeznamListu(id);
        s->WritePol();
        try {
            // An aborted paste leaves without reporting a change, while the scope still gives
            // editing back. Other exceptions go on to the caller.
            s->PastePol(S);
        } catch (const EAbort &) {
            return;
        }
        // lbUsekyClick returns at once when the selected compartment is the one it showed last, so
        // that memory is dropped first and the panel is filled anew.
        if (id == 2) {
            ZapomenUsek();
            lbUsekyClick();
        }
        lbMistnostiClick();
        UpdateUseky();
    }
    wZmena(true);
}

// Whether the copy takes the rooms along is told to DuplikPol through a flag of the project, not
// an argument. The flag is set just for this call, and its old value comes back on success, on an
// abort and on any other exception; otherwise later copying would follow the choice made here.
void TProjektVypocty::DuplikujUsek(bool sMistnostmi)
{
    if (m_lbUseky->ItemIndex() < 0)
        return;
    gAutoPaste = false;
    const bool bylo = m_projekt->copyMistnosti;
    m_projekt->copyMistnosti = sMistnostmi;
    {
        EditOffScope off(this);
        try {
            // Both shown items are saved before the copy, so the duplicate starts from the inputs
            // on the screen and not from those last stored.
            Useky()->WritePol();
            Mistnosti()->WritePol();
            Useky()->DuplikPol();
        } catch (const EAbort &) {
            m_projekt->copyMistnosti = bylo;
            return;
        } catch (...) {
            m_projekt->copyMistnosti = bylo;
            throw;
        }
        m_projekt->copyMistnosti = bylo;
        ZapomenUsek();
        lbUsekyClick();
        UpdateUseky();
    }
    wZmena(true);
}

// Removes the selected compartment with its rooms after a question whose default button is "No".
// The rooms go first, while the compartment can still list them, and the compartment last.
void TProjektVypocty::DeleteUsekSMistnostmi()
{
    tUsek *u = Useky()->AktUsek();
    if (!u)
        return;
    if (TDialogPrompt::instance().Ask(QStringLiteral("Pozor"),
                                      QStringLiteral("Opravdu chcete vymazat \"%1\" včetně všech místností požárního úseku?").arg(u->Name),
                                      MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2)
        != mrYes)
        return;
    // A calculation still running would work on, and bring results for, a compartment that is
    // about to disappear.
    ZastavVypocetUseku(u->GUID());
    {
        EditOffScope off(this);
        if (m_host.napoveda)
            m_host.napoveda(QStringLiteral("Odstraňuji..."));
        // The hint is cleared by a guard, so it does not stay on when a deletion throws.
        const auto hotovo = qScopeGuard([this] {
            if (m_host.napoveda)
                m_host.napoveda(QString());
        });
        // A copy of the list, since deleting the rooms changes what the compartment holds.
        // DeletePol works on the selected room, so GoToMistnost selects each one before it; a room
        // missing from the project's list is passed over.
        const tLines mistnosti = u->MojeMistnosti();
        for (const tLine &l : mistnosti)
            if (auto *m = dynamic_cast<tMistnost *>(l.obj); m && GoToMistnost(m))
                Mistnosti()->DeletePol();
        Useky()->DeletePol();
        // Old refers to the item whose inputs the controls hold. It is cleared after the deletion
        // so that the next selection does not write the panel into an item that is gone.
        Useky()->Old = nullptr;
        ZapomenUsek();
        lbUsekyClick();
        lbMistnostiClick();
        UpdateUseky();
    }
    wZmena(true);
}

void TProjektVypocty::DeleteMistnost()
{
    if (m_lbMistnosti->ItemIndex() < 0)
        return;
    bool erased = false;
    {
        EditOffScope off(this);
        tMistnost *m = Mistnosti()->AktMistnost();
        // The compartment is read before ErasePol, because the room cannot be asked once it is
        // erased.
        tUsek *u = m ? m->Usek() : nullptr;
        // False means the room stayed; then nothing is redrawn and no change is reported.
        erased = Mistnosti()->ErasePol();
        if (erased) {
            Mistnosti()->Old = nullptr;
            lbMistnostiClick();
            // The calculation window lists the rooms of the selected compartment, so that list is
            // filled again just when the erased room was one of them.
            if (u && Useky()->AktUsek() == u)
                if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner))
                    v->NaplnMistnostiU();
            UpdateUseky();
        }
    }
    if (erased)
        wZmena(true);
}

// Sorts the project's rooms by name in the order of the user's locale. The sort is stable, so
// rooms of the same name keep their order, and the new order is stored with Write.
void TProjektVypocty::SortMistnosti()
{
    if (m_lbMistnosti->ItemIndex() < 0)
        return;
    {
        EditOffScope off(this);
        Mistnosti()->WritePol();
        tPol *aktualni = Mistnosti()->AktPol();
        tLines lines = m_lbMistnosti->Lines();
        std::stable_sort(lines.begin(), lines.end(), [](const tLine &a, const tLine &b) {
            return QString::localeAwareCompare(a.text, b.text) < 0;
        });
        m_lbMistnosti->Assign(lines);
        // The selection follows the room, not the row: with B, C, A and B selected, the sorted
        // list is A, B, C and the selected row goes from 0 to 1.
        m_lbMistnosti->SetItemIndex(indexOf(*m_lbMistnosti, aktualni));
        Mistnosti()->Write();
    }
    wZmena(true);
}

void TProjektVypocty::HromadnePrejmenovat()
{
    {
        EditOffScope off(this);
        // The shown compartment is saved before the dialog changes names and order. When the
        // dialog returns false, the method leaves without storing the list or reporting a change.
        Useky()->WritePol();
        // The list may come back in a new order; the panel stays bound to
        // the compartment it shows, wherever its line went.
        if (!RunRenamePU(m_lbUseky.get(), lbUseky->window()))
            return;
        Useky()->Write();
        UpdateUseky();
    }
    wZmena(true);
}

// Makes each given room again as an object of the given standard's calculation window, under the
// same GUID and on the same line. The old objects are deleted, so the caller's pointers to them
// are dead afterwards and a room has to be found again by its GUID. Rooms not in the project's
// list are left alone. Callers hold editing off.
void TProjektVypocty::RecreateMistnosti(int norma, const QList<tMistnost *> &rooms)
{
    Mistnosti()->WritePol();
    // The shown room has just been saved; it is forgotten here because it may be among those
    // deleted below, and ChangePol at the end shows the selected room afresh.
    Mistnosti()->Old = nullptr;
    for (tMistnost *m : rooms) {
        const int i = indexOf(*m_lbMistnosti, m);
        if (i < 0)
            continue;
        // Taken before the old object is deleted. The new standard is written to the section
        // before NewMistnost, so that the object is made over data that already names it.
        const QString guid = m->GUID();
        Data().WriteInteger(m->Section(), QStringLiteral("Norma"), norma);
        // The inputs both room types share are read again from the section;
        // what a room's contents give differs between the families.
        if (RodinaNormy(m->Norma) != RodinaNormy(norma))
            Obsahy::PrepoctiMistnostPodleObsahu(Data(), m->Section(), RodinaNormy(norma));
        m->Hide();
        tMistnost *nm = AktVypocet(norma)->NewMistnost(guid);
        // The line gets the new object before the old one is deleted, so it never points at freed
        // memory.
        m_lbMistnosti->SetObject(i, nm);
        delete m;
    }
    Mistnosti()->ChangePol();
}

// Moves a room between compartments and computes both. A null OldUsek means the room is in none,
// or was released already, as in RepairData; it also forces the room to be made again. Without a
// room or target, or with the same compartment on both sides, nothing happens. Mist may be deleted
// on the way, so callers must not use it afterwards.
void TProjektVypocty::MoveMistnost(tMistnost *Mist, tUsek *OldUsek, tUsek *NewUsek)
{
    if (!Mist || !NewUsek || OldUsek == NewUsek)
        return;
    {
        EditOffScope off(this);
        const QString guid = Mist->GUID();
        if (OldUsek) {
            // Released before RecreateMistnosti can delete the object, or the old compartment
            // would keep a pointer to a dead room. It is then stored and computed without the
            // room.
            OldUsek->ReleaseMistnost(Mist);
            zapisMistnosti(OldUsek);
            tProjekt::Vypocti(OldUsek);
        }
        // Standards are compared here, not families: a room is made again even between two
        // standards of one family, where RecreateMistnosti just leaves out the conversion of its
        // contents.
        if (!OldUsek || OldUsek->Norma != NewUsek->Norma)
            RecreateMistnosti(NewUsek->Norma, {Mist});
        // The room may be a new object now.
        auto *m = dynamic_cast<tMistnost *>(Mistnosti()->NajdiPodleGUID(guid));
        if (!m)
            return;
        NewUsek->ApendMistnost(m);
        zapisMistnosti(NewUsek);
        tProjekt::Vypocti(NewUsek);
        UpdateMistnostHeader();
        // The compartment on the panel may be the one that lost the room or the one that gained
        // it; in other cases its room list has not changed.
        if (tUsek *akt = Useky()->AktUsek(); akt && (akt == NewUsek || akt == OldUsek))
            if (auto *v = dynamic_cast<T_Vypocet *>(akt->Owner))
                v->NaplnMistnostiU();
        prekresliSeznamy(nullptr);
    }
    wZmena(true);
}

// Gives the selected room a compartment of its own: a copy of its present one without rooms, into
// which the room then moves. A room that is in no compartment has nothing to copy, so nothing is
// done.
void TProjektVypocty::NovyUsekSMistnosti()
{
    tMistnost *m = Mistnosti()->AktMistnost();
    tUsek *stary = m ? m->Usek() : nullptr;
    if (!m || !stary)
        return;
    {
        EditOffScope off(this);
        m->NulujZastupce();
        Data().WriteInteger(m->Section(), QStringLiteral("PodlUsekM"), 1);
        // The selected compartment is the room's own.
        const int i = indexOf(*m_lbUseky, stary);
        if (i >= 0 && i != m_lbUseky->ItemIndex()) {
            m_lbUseky->SetItemIndex(i);
            lbUsekyClick();
        }
        const int pocet = Useky()->Count();
        DuplikujUsek(false);
        // DuplikujUsek swallows an abort and returns nothing, so an unchanged count is the sign
        // that no copy was made. Going on would take the room's present compartment as the target.
        if (Useky()->Count() == pocet)
            return;
        MoveMistnost(m, stary, Useky()->AktUsek());
    }
    wZmena(true);
}

// Takes all rooms out of their compartments and joins them again, which makes each joined room
// anew in its compartment's standard. The assignment is noted as pairs of GUIDs because the room
// objects do not survive. A room that had no compartment keeps its object.
void TProjektVypocty::RepairData(const QString &fileName)
{
    // Kept as a GUID, since the selected room may be a different object by the end.
    const QString guidAkt = AktMistnost();
    {
        EditOffScope off(this);
        ShowOpening(fileName);
        // Declared after the edit scope and so destroyed before it: the progress and the busy
        // window end first, then editing comes back, also when a move throws.
        struct Konec
        {
            ~Konec()
            {
                EndProgressSteps();
                HideWorking();
            }
        } konec;
        Useky()->WritePol();
        Mistnosti()->WritePol();
        // Each room's compartment, then every compartment without rooms; the
        // rooms join again one by one, in the family of their compartment.
        QList<QPair<QString, QString>> rooms;
        for (int i = 0; i < m_lbMistnosti->Count(); ++i)
            if (auto *m = dynamic_cast<tMistnost *>(m_lbMistnosti->Object(i)))
                rooms.append({m->GUID(), m->Usek() ? m->Usek()->GUID() : QString()});
        for (int i = 0; i < m_lbUseky->Count(); ++i)
            if (auto *u = dynamic_cast<tUsek *>(m_lbUseky->Object(i))) {
                // A copy again, as ReleaseMistnost changes the compartment's list while the loop
                // runs.
                const tLines own = u->MojeMistnosti();
                for (const tLine &l : own)
                    if (auto *m = dynamic_cast<tMistnost *>(l.obj))
                        u->ReleaseMistnost(m);
                zapisMistnosti(u);
            }
        const int n = int(rooms.size());
        for (int i = 0; i < n; ++i) {
            auto *m = dynamic_cast<tMistnost *>(Mistnosti()->NajdiPodleGUID(rooms[i].first));
            if (!m)
                continue;
            if (T_Pracuji *p = T_Pracuji::Instance())
                p->HintInfo(QStringLiteral("Místnost \"%1\" - %2 z %3").arg(m->Name).arg(i).arg(n));
            ShowProgressStep(i + 1, n);
            // The rooms were released above, so null is passed as the old compartment.
            // MoveMistnost then skips the release and makes the room again even where the standard
            // is the same.
            if (tUsek *u = rooms[i].second.isEmpty() ? nullptr : Useky()->UsekByGUID(rooms[i].second))
                MoveMistnost(m, nullptr, u);
        }
        prekresliSeznamy(nullptr);
    }
    if (!guidAkt.isEmpty())
        if (auto *m = dynamic_cast<tMistnost *>(Mistnosti()->NajdiPodleGUID(guidAkt)))
            GoToMistnost(m);
    wZmena(true);
}

// --- menus and drag and drop ----------------------------------------------------------

void TProjektVypocty::PridejPrikazySeznamu(QMenu *mnUseky)
{
    // build() calls this before the constructor makes the list adapters, so m_lbUseky and
    // m_lbMistnosti may be used inside the handlers, which run later, but not directly in this
    // method. Handlers that change data go through Chraneno, as an exception must not travel
    // through Qt's signal delivery.
    auto *kopie = mnUseky->addMenu(QStringLiteral("&Kopie úseku"));
    kopie->setObjectName(QStringLiteral("mnKopieUseku"));
    QAction *s = kopie->addAction(QStringLiteral("&Včetně místností"));
    s->setObjectName(QStringLiteral("mnCopyUsekS"));
    connect(s, &QAction::triggered, this, [this] { Chraneno([this] { DuplikujUsek(true); }); });
    QAction *bez = kopie->addAction(QStringLiteral("&Bez místností"));
    bez->setObjectName(QStringLiteral("mnCopyUsekBez"));
    connect(bez, &QAction::triggered, this, [this] { Chraneno([this] { DuplikujUsek(false); }); });

    // "&Odstranit úsek" becomes a submenu: alone or with its rooms.
    for (QAction *a : mnUseky->actions())
        if (a->objectName() == QLatin1String("mnDelUsek"))
            mnUseky->removeAction(a);
    // The plain action was taken out of the menu but not deleted: the handler build() connected to
    // aboutToShow still holds its pointer and enables it.
    auto *odstranit = mnUseky->addMenu(QStringLiteral("&Odstranit úsek"));
    odstranit->setObjectName(QStringLiteral("mnOdstranitUsek"));
    QAction *delBez = odstranit->addAction(QStringLiteral("&Bez místností..."));
    delBez->setObjectName(QStringLiteral("mnDelUsek"));
    connect(delBez, &QAction::triggered, this, [this] { Chraneno([this] { DeleteUsek(); }); });
    QAction *delS = odstranit->addAction(QStringLiteral("&Včetně místností..."));
    delS->setObjectName(QStringLiteral("mnDelUsekS"));
    connect(delS, &QAction::triggered, this, [this] { Chraneno([this] { DeleteUsekSMistnostmi(); }); });
    mnUseky->addSeparator();
    QAction *prejmenovat = mnUseky->addAction(QStringLiteral("Přejmenovat úsek"));
    // eventFilter finds this action by its name when F2 is pressed, so the name must stay the same
    // there and here.
    prejmenovat->setObjectName(QStringLiteral("mnRenameUsek"));
    // The list box's own line editor renames, as in every item list: the
    // editor starts on the bare name, the line keeps showing its marks.
    connect(prejmenovat, &QAction::triggered, this, [this] {
        if (!lbUseky->currentItem())
            return;
        lbUseky->EditItem();
        if (tUsek *u = Useky()->AktUsek(); u && lbUseky->IsEditing()) {
            lbUseky->Editor()->setText(u->Name);
            lbUseky->Editor()->selectAll();
        }
    });
    // Stays null when the host offers no printing of a compartment; the aboutToShow handler below
    // tests it for that reason.
    QMenu *tisk = nullptr;
    if (m_host.tiskUseku) {
        tisk = mnUseky->addMenu(QStringLiteral("Tisknout úsek"));
        tisk->setObjectName(QStringLiteral("mnTiskUseku"));
        for (const tTiskUsekuVolba &v : TiskUsekuVolby()) {
            QAction *a = tisk->addAction(v.caption);
            // Copied out because v lives for one turn of the loop, while the action may be
            // triggered much later.
            const int option = v.option;
            connect(a, &QAction::triggered, this, [this, option] { m_host.tiskUseku(option); });
        }
    }
    QAction *hromadne = mnUseky->addAction(QStringLiteral("Hromadně přejmenovat PU..."));
    hromadne->setObjectName(QStringLiteral("mnRenamePU"));
    connect(hromadne, &QAction::triggered, this, [this] { Chraneno([this] { HromadnePrejmenovat(); }); });
    connect(mnUseky, &QMenu::aboutToShow, this, [this, kopie, odstranit, prejmenovat, tisk] {
        const bool radky = m_lbUseky->Count() > 0;
        if (tisk)
            tisk->setEnabled(m_lbUseky->ItemIndex() >= 0);
        kopie->setEnabled(radky);
        odstranit->setEnabled(radky);
        prejmenovat->setEnabled(m_lbUseky->ItemIndex() >= 0);
    });
    lbUseky->OnAfterChange = [this](QObject *) {
        {
            EditOffScope off(this);
            try {
                Useky()->ChangeName();
            } catch (const EAbort &) {
                // The name was refused, but the line still shows what the user typed: the heading
                // and the line take the compartment's present text back and no change is reported.
                UpdateNadpisUseku();
                if (tUsek *u = Useky()->AktUsek())
                    m_lbUseky->SetText(Useky()->Index(), u->VisibleName());
                return;
            }
            UpdateUseky();
            // The editor left the bare name on the line; the text with its marks is put back.
            if (tUsek *u = Useky()->AktUsek())
                m_lbUseky->SetText(Useky()->Index(), u->VisibleName());
        }
        wZmena(true);
    };
    lbUseky->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbUseky, &QWidget::customContextMenuRequested, this,
            [this, mnUseky](const QPoint &p) { mnUseky->popup(lbUseky->viewport()->mapToGlobal(p)); });

    // The rooms' list: its own menu.
    auto *mnMistnosti = new QMenu(lbMistnosti);
    mnMistnosti->setObjectName(QStringLiteral("mnMistnosti"));
    QAction *delM = mnMistnosti->addAction(QStringLiteral("&Odstranit místnost..."));
    delM->setObjectName(QStringLiteral("mnDelMistnost"));
    connect(delM, &QAction::triggered, this, [this] { Chraneno([this] { DeleteMistnost(); }); });
    QAction *renM = mnMistnosti->addAction(QStringLiteral("Přejmenovat místnost"));
    // The name is looked up by eventFilter for F2, here among the children of the room list, which
    // owns this menu.
    renM->setObjectName(QStringLiteral("mnRenameMistnost"));
    connect(renM, &QAction::triggered, this, [this] {
        if (lbMistnosti->currentItem())
            lbMistnosti->EditItem();
    });
    QAction *sort = mnMistnosti->addAction(QStringLiteral("Setřídit seznam"));
    sort->setObjectName(QStringLiteral("mnSortMistnosti"));
    connect(sort, &QAction::triggered, this, [this] { Chraneno([this] { SortMistnosti(); }); });
    connect(mnMistnosti, &QMenu::aboutToShow, this, [this, delM, renM, sort] {
        const bool vybrana = m_lbMistnosti->ItemIndex() >= 0;
        delM->setEnabled(m_lbMistnosti->Count() > 0 && vybrana);
        renM->setEnabled(vybrana);
        sort->setEnabled(vybrana);
    });
    lbMistnosti->OnAfterChange = [this](QObject *) {
        {
            EditOffScope off(this);
            try {
                Mistnosti()->ChangeName();
            } catch (const EAbort &) {
                return;
            }
            UpdateMistnostHeader();
        }
        wZmena(true);
    };
    lbMistnosti->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbMistnosti, &QWidget::customContextMenuRequested, this,
            [this, mnMistnosti](const QPoint &p) { mnMistnosti->popup(lbMistnosti->viewport()->mapToGlobal(p)); });
    auto *del = new QAction(lbMistnosti);
    del->setShortcut(QKeySequence::Delete);
    // The key acts while the list itself has the focus; in the line editor, a child widget, Delete
    // still removes characters.
    del->setShortcutContext(Qt::WidgetShortcut);
    lbMistnosti->addAction(del);
    connect(del, &QAction::triggered, this, [this] { Chraneno([this] { DeleteMistnost(); }); });

    // The main window's "Přidat položku" and "Odstranit položku" (and its
    // drag target "Do koše") give the lists' own commands.
    // The commands add and remove the lines themselves: the list box never
    // adds or drops a bare line of its own. A name emptied in the line
    // editor is no command to delete: the editor takes the old name back.
    lbUseky->OnBeforeInsert = [this](QObject *) {
        NewUsek(m_aktNorma);
        throw EAbort(QString());
    };
    lbUseky->OnBeforeDelete = [this](QObject *sender) {
        // The same handler is called for an emptied name and for a real request to delete; the
        // sender tells them apart. The abort at the end follows both, so the list box leaves its
        // line alone.
        if (sender == lbUseky->Editor()) {
            if (tUsek *u = Useky()->AktUsek())
                lbUseky->Editor()->setText(u->Name);
        } else {
            DeleteUsek();
        }
        throw EAbort(QString());
    };
    lbMistnosti->OnBeforeDelete = [this](QObject *sender) {
        if (sender == lbMistnosti->Editor()) {
            if (tMistnost *m = Mistnosti()->AktMistnost())
                lbMistnosti->Editor()->setText(m->Name);
        } else {
            DeleteMistnost();
        }
        throw EAbort(QString());
    };

    for (QListWidget *lb : {static_cast<QListWidget *>(lbUseky), static_cast<QListWidget *>(lbMistnosti)}) {
        lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setDragEnabled(true);
        lb->setAcceptDrops(true);
        lb->setDragDropMode(QAbstractItemView::DragDrop);
        lb->setDefaultDropAction(Qt::MoveAction);
        // Drag events reach a list's viewport, key events the list itself, so the filter is
        // installed on both and eventFilter tells them apart by the watched object.
        lb->viewport()->installEventFilter(this);
        // Ctrl+C, Ctrl+V and Ctrl+X copy, paste and cut the items, as the
        // main window's commands do, not the line's text.
        lb->installEventFilter(this);
    }
}

// Translates the platform's own copy, paste and cut keys into the command numbers of RunCommand; 0
// means the key is left to the list.
int TProjektVypocty::PrikazKlavesy(const QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy))
        return 17;
    if (e->matches(QKeySequence::Paste))
        return 18;
    if (e->matches(QKeySequence::Cut))
        return 19;
    return 0;
}

// The outer edge for commands started by menus, keys and drops. An abort is the user's own choice
// and ends silently; the text of another standard exception is shown in a warning, read as UTF-8.
void TProjektVypocty::Chraneno(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), QString::fromUtf8(e.what()), MB_OK | MB_ICONHAND);
    }
}

// The selected rooms of the project's list or of a compartment's room list, in line order; a list
// of another kind gives none. The pointers hold until a room is made again, so a caller that moves
// rooms must find each one anew.
QList<tMistnost *> TProjektVypocty::VybraneMistnosti(QListWidget *source)
{
    QList<tMistnost *> r;
    TListBoxAdapter *box = nullptr;
    if (source == lbMistnosti)
        box = m_lbMistnosti.get();
    for (auto &[rodina, v] : m_vypocty)
        if (v && source == v->MistnostiUBox().Box())
            box = &v->MistnostiUBox();
    if (!box)
        return r;
    for (int i = 0; i < source->count(); ++i)
        if (source->item(i)->isSelected())
            if (auto *m = dynamic_cast<tMistnost *>(box->Object(i)))
                r.append(m);
    return r;
}

// The one rule for what may be dropped where, asked during the drag and again at the drop. Rooms
// of a compartment may go to the project's list, which takes them out of it; rooms of either list
// may go to a compartment; a compartment may go to another's line. A drag from outside the program
// has no source list and is refused.
bool TProjektVypocty::PrijmeDrop(QListWidget *target, QListWidget *source, const QPoint &pos) const
{
    if (!source || source->selectedItems().isEmpty())
        return false;
    if (target == lbMistnosti)
        return source->objectName() == QLatin1String("MistnostiU");
    if (target == lbUseky) {
        const int tag = TagListu(source);
        if (tag == 1)
            return true;
        if (source == lbUseky) {
            QListWidgetItem *on = lbUseky->itemAt(pos);
            return on && lbUseky->currentItem() && on != lbUseky->currentItem();
        }
    }
    return false;
}

// Carries out a drop that PrijmeDrop has accepted and relies on its checks: when a compartment is
// dragged, both the selected line and the line under the pointer exist and differ.
void TProjektVypocty::Drop(QListWidget *target, QListWidget *source, const QPoint &pos)
{
    BusyCursor busy;
    if (target == lbMistnosti) {
        {
            EditOffScope off(this);
            for (tMistnost *m : VybraneMistnosti(source))
                if (tUsek *u = m->Usek()) {
                    // The room leaves its compartment but stays in the project; the compartment is
                    // stored and computed without it.
                    u->ReleaseMistnost(m);
                    zapisMistnosti(u);
                    tProjekt::Vypocti(u);
                }
            UpdateUseky();
        }
        wZmena(true);
        return;
    }
    // Gives -1 when the pointer is below the last line. PrijmeDrop lets rooms through there, so
    // that case is turned away further down.
    const int row = lbUseky->row(lbUseky->itemAt(pos));
    if (source == lbUseky) {
        {
            EditOffScope off(this);
            Useky()->WritePol();
            Useky()->Old = nullptr;
            const int from = m_lbUseky->ItemIndex();
            tLines lines = m_lbUseky->Lines();
            // The dragged line ends on the row it was dropped on: from A, B, C, D, dropping A on C
            // moves 0 to 2 and gives B, C, A, D.
            lines.move(from, row);
            m_lbUseky->Assign(lines);
            m_lbUseky->SetItemIndex(row);
            // The selected compartment is the same object on a new row, so without this
            // lbUsekyClick would take it as already shown and return.
            ZapomenUsek();
            lbUsekyClick();
            Useky()->Write();
        }
        wZmena(true);
        return;
    }
    if (row < 0)
        return;
    auto *cil = dynamic_cast<tUsek *>(m_lbUseky->Object(row));
    if (!cil)
        return;
    // The rooms are gathered before the selection is cleared, as they are read from it.
    const QList<tMistnost *> rooms = VybraneMistnosti(source);
    source->clearSelection();
    for (tMistnost *m : rooms) {
        // The room may be re-created by a move before it: find it anew.
        const QString guid = m->GUID();
        auto *akt = dynamic_cast<tMistnost *>(Mistnosti()->NajdiPodleGUID(guid));
        // The room's compartment is asked for at this moment, and a room already in the target is
        // left as it is. MoveMistnost reports the change itself, so this branch does not.
        if (akt)
            MoveMistnost(akt, akt->Usek(), cil);
    }
}

// Serves two kinds of watched objects: the lists for their keys and their viewports for dragging.
// Returning true keeps the event from the list widget's own handling.
bool TProjektVypocty::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lbUseky || watched == lbMistnosti) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // F2 renames the line as the list's menu does, through the list.
        QObject *menu = watched == lbUseky ? static_cast<QObject *>(sbNewUsek) : watched;
        if (auto *rename = menu->findChild<QAction *>(watched == lbUseky ? QStringLiteral("mnRenameUsek")
                                                                         : QStringLiteral("mnRenameMistnost")))
            rename->trigger();
        return true;
    }
    if ((watched == lbUseky || watched == lbMistnosti)
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int prikaz = PrikazKlavesy(static_cast<QKeyEvent *>(event));
        if (prikaz == 0)
            return QObject::eventFilter(watched, event);
        // The key is the list's, whatever shortcut the window has for it.
        event->accept();
        // Qt sends ShortcutOverride before the key press. Accepting it claims the key from the
        // window's shortcuts; the command itself runs on the key press alone, so one stroke does
        // not copy or paste twice.
        if (event->type() == QEvent::KeyPress)
            Chraneno([&] { RunCommand(prikaz, static_cast<QWidget *>(watched)); });
        return event->type() == QEvent::KeyPress;
    }
    QListWidget *target = nullptr;
    if (watched == lbUseky->viewport())
        target = lbUseky;
    else if (watched == lbMistnosti->viewport())
        target = lbMistnosti;
    if (!target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        // Asked again at every move, since the answer depends on the line under the pointer.
        const bool ok = PrijmeDrop(target, qobject_cast<QListWidget *>(e->source()), e->position().toPoint());
        if (ok) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        auto *source = qobject_cast<QListWidget *>(e->source());
        const QPoint pos = e->position().toPoint();
        // The list widget must not move its own lines: the lists do.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // The position is checked once more, as the pointer may have reached another line since
        // the last move. Chraneno keeps exceptions of the move from leaving the event handler.
        if (PrijmeDrop(target, source, pos))
            Chraneno([&] { Drop(target, source, pos); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
