/*
 * Runs the calculation window: its controls are built from a table, a registry ties the handler
 * names in that table to the lambdas at the end, and those call the methods in between.
 * Compartments and rooms live in the project's lists, and a method here reads the inputs, changes
 * the current item and reports the change through m_okno. create() does the building, so the
 * methods that look up controls or use the compartment's room list depend on it having run.
 * Changes made by the program are wrapped in EditOff and EditOn, and handlers ask inEdit to tell
 * them from the user's. The family, 2 or 4, chooses the handlers registered last, while fNorma may
 * hold a finer norm such as 342.
 */
#include "Vypocet.h"

#include "Vypocet02.h"
#include "Vypocet04.h"

#include "ControlBinding.h"
#include "DialogyVypoctu.h"
#include "EditNew.h"
#include "Errors.h"
#include "JustListBox.h"
#include "MistnostDialogy.h"
#include "MistnostiUseku.h"
#include "Numbers.h"
#include "PanelHost.h"
#include "PanelSizes.h"
#include "ProjectPages.h"
#include "ShowForm.h"
#include "StylSeznamu.h"
#include "RadioGroup.h"
#include "RoomRules.h"
#include "ShowDialog.h"
#include "StrankyVypoctu.h"
#include "TempForm.h"
#include "Varianta.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/NormaFactory.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QSplitter>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNezadano = QStringLiteral("(nezadáno)");
// With a single candidate the value stored here is the whole line of predchoziStav, the name, a
// tab and the GUID, not the GUID alone.
const QString kPredchoziGUID = QStringLiteral("PredchoziStav.GUID");

// Tracking suspended for the scope.
struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    // Being a destructor, this also runs on an early return or an exception, as in smazMistnost
    // and prejmenujMistnost, so tracking cannot stay switched off.
    ~EditOffScope() { o->EditOn(); }
};

// A missing control, one of another type, blank text and a value that is not finite all read as 0,
// so callers can pass the result of Ctl() unchecked.
double floatOf(QWidget *w)
{
    auto *e = qobject_cast<TEditN *>(w);
    if (!e || e->text().trimmed().isEmpty())
        return 0;
    const double v = e->GetFloat();
    return std::isfinite(v) ? v : 0;
}

// The whole-number twin of floatOf: kEmptyInteger also becomes 0, which keeps that marker out of
// comparisons such as "podlazi > 1".
int intOf(QWidget *w)
{
    auto *e = qobject_cast<TEditN *>(w);
    if (!e || e->text().trimmed().isEmpty())
        return 0;
    const int v = e->GetInteger();
    return v == kEmptyInteger ? 0 : v;
}

} // namespace

// Only stores the settings; the controls come in create(). fNorma starts as the family's number
// and follows SetNorma, whereas m_mainNorma goes on choosing the handlers and the neighbouring
// window.
T_Vypocet::T_Vypocet(IProjektOkno *okno, int mainNorma, const QString &overlay, QWidget *parent)
    : QWidget(parent), m_okno(okno), m_mainNorma(mainNorma), fNorma(mainNorma), m_overlay(overlay)
{
    setWindowTitle(QStringLiteral("Výpočet"));
    setAttribute(Qt::WA_DontShowOnScreen, false);
    hide();
}

T_Vypocet::~T_Vypocet()
{
    // The panels are ours wherever they are lent; deleting them here takes
    // them out of any host first.
    delete m_pnZadani.data();
    // Null when the table has no scroll area of that name; deleting a null pointer does nothing.
    delete m_sxMistnost.data();
}

// The order matters: handlers are registered before the table is built, controls exist before they
// are looked up, and defaults are taken before LoadPC runs.
void T_Vypocet::create()
{
    m_table = LoadControlTable(QStringLiteral("T_Vypocet"), m_overlay);
    RegisterVypocetHandlers(this, m_mainNorma, m_registry);
    m_builder = std::make_unique<ControlBuilder>(m_table, m_registry);
    setObjectName(m_table.window);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_builder->build(this);
    m_stranky = std::make_unique<TStrankyVypoctu>(this);
    m_stranky->init();
    PripojMistnostDialogy(this);

    // The code addresses the compartment pages by index.
    auto *pc = Ctl<QTabWidget>(QStringLiteral("pcUseky"));
    const QStringList order{QStringLiteral("tsUsek"), QStringLiteral("tsKonstrukce"), QStringLiteral("tsCesty"),
                            QStringLiteral("tsOdstupy"), QStringLiteral("tsHasicaky"), QStringLiteral("tsOdvetrani")};
    // A wrong order stops the window here rather than letting an index reach the wrong page.
    // Passing the loop also proves that pc is not null, which is why it is used unchecked below.
    for (int i = 0; i < order.size(); ++i)
        if (!pc || pc->widget(i) == nullptr || pc->widget(i)->objectName() != order[i])
            throw Exception(QStringLiteral("Chybné pořadí stránek výpočtu (%1)").arg(order[i]));
    pc->setTabVisible(kOdvetrani, false);
    // Keeps the window from opening on the page that was just hidden.
    if (pc->currentIndex() == kOdvetrani)
        pc->setCurrentIndex(kRiziko);

    gEditFormatLetter = u'n';
    m_pnZadani = Ctl(QStringLiteral("pnZadani"));
    auto *sx = Ctl<QScrollArea>(QStringLiteral("sxMistnost"));
    // The room's inputs are the scroll box's contents; that is the panel the
    // room lends to the project window.
    m_sxMistnost = sx ? sx->widget() : nullptr;
    // The name moves from the frame to its contents, so a later search for "sxMistnost" finds the
    // panel that is lent and not the scroll area. takeWidget leaves the contents without a parent,
    // hence the setParent before they are put back.
    if (sx && m_sxMistnost) {
        sx->takeWidget();
        m_sxMistnost->setParent(sx);
        m_sxMistnost->setObjectName(QStringLiteral("sxMistnost"));
        sx->setObjectName(QStringLiteral("sxMistnostRam"));
        sx->setWidget(m_sxMistnost);
    }

    // The window's own defaults, and the project file's (the binding's
    // implicit mode falls back to those).
    tDataFile scratch;
    // Reads the defaults off the freshly built controls, so it has to come before any project
    // values are loaded into them.
    AssignImplic(scratch, this);
    m_implic = scratch.Implic;
    // Added to the project's defaults rather than assigned, so those already there are not thrown
    // away as a whole.
    m_okno->Data().Implic += m_implic;
    // The binder is given the address of m_implic. It must be the member, because scratch is gone
    // when create() returns.
    TControlBinder::instance().Register(m_pnZadani, Ctl(QStringLiteral("tsUseky")), &m_implic);
    TControlBinder::instance().Register(m_sxMistnost, sx, &m_implic);

    auto *pn34 = Ctl(QStringLiteral("pn34"));
    auto *nevim = Ctl(QStringLiteral("pnNevim"));
    auto *osob = Ctl(QStringLiteral("pnOsob"));
    // Heights of pn34 with parts of it hidden. With 100 for the whole, 30 for pnNevim and 40 for
    // pnOsob, OsobyOn is 70, PuvodOn is 60 and AllOff is 70 + 60 - 100 = 30, the height without
    // both. A missing panel counts as 0.
    const int h = pn34 ? pn34->sizeHint().height() : 0;
    OsobyOn = h - (nevim ? nevim->sizeHint().height() : 0);
    PuvodOn = h - (osob ? osob->sizeHint().height() : 0);
    AllOff = OsobyOn + PuvodOn - h;

    auto *lb = Ctl<TJustListBox>(QStringLiteral("MistnostiU"));
    // "&Místnosti:" underlines its key and leads to the list.
    if (auto *l = Ctl<QLabel>(QStringLiteral("lbMistnostiU")))
        l->setBuddy(lb);
    m_mistnostiU = std::make_unique<TListBoxAdapter>(lb, 1, QStringLiteral("Místnost %d"));
    if (lb) {
        auto *mn = new QMenu(lb);
        mn->setObjectName(QStringLiteral("mnMistnosti"));
        QMenu *pridat = mn->addMenu(QStringLiteral("&Přidat místnost"));
        pridat->setObjectName(QStringLiteral("mnPridatMistnost"));
        QAction *nova = pridat->addAction(QStringLiteral("Nová místnost..."));
        connect(nova, &QAction::triggered, this, [this] { novaMistnost(); });
        // Rebuilt each time: every room of the project without a compartment.
        connect(pridat, &QMenu::aboutToShow, this, [this, pridat, nova] {
            // actions() returns a copy, so the menu can be changed inside the loop. removeAction
            // only detaches an action that the menu still owns; without deleteLater the old
            // entries would pile up with each opening.
            for (QAction *a : pridat->actions())
                if (a != nova)
                    pridat->removeAction(a), a->deleteLater();
            for (int i = 0; i < Mistnosti()->Count(); ++i) {
                auto *m = dynamic_cast<tMistnost *>(Mistnosti()->rPol(i));
                // A room that already has a compartment is not offered; it must be released from
                // that one first.
                if (!m || m->Usek())
                    continue;
                QAction *a = pridat->addAction(Mistnosti()->JLB->Text(i));
                // The room may be deleted between the opening of the menu and the click. The guard
                // turns null then, and the raw pointer m is not touched.
                QPointer<QObject> guard = m;
                connect(a, &QAction::triggered, this, [this, m, guard] {
                    if (guard)
                        pridejMistnost(m);
                });
            }
        });
        QAction *smaz = mn->addAction(QStringLiteral("&Odstranit místnost..."));
        QAction *prejmenuj = mn->addAction(QStringLiteral("Př&ejmenovat místnost..."));
        connect(prejmenuj, &QAction::triggered, lb, [lb] { lb->EditItem(); });
        QAction *vyradit = mn->addAction(QStringLiteral("&Vyřadit z úseku"));
        connect(vyradit, &QAction::triggered, this, [this] { vyraditMistnost(); });
        smaz->setObjectName(QStringLiteral("mnDelM"));
        connect(smaz, &QAction::triggered, this, [this] { smazMistnost(); });
        connect(mn, &QMenu::aboutToShow, this, [this, smaz, prejmenuj, vyradit] {
            // With rooms present but none selected, the first is selected so that the commands
            // have a target. In an empty list the three commands end up disabled.
            if (m_mistnostiU->Count() > 0 && m_mistnostiU->ItemIndex() < 0)
                m_mistnostiU->SetItemIndex(0);
            smaz->setEnabled(AktMistnost() != nullptr);
            prejmenuj->setEnabled(AktMistnost() != nullptr);
            vyradit->setEnabled(AktMistnost() != nullptr);
        });
        PridejPrikazyMistnostiU(this, mn, lb);
        // "+" makes a new room; its arrow opens the list's menu, as the
        // other lists' headers do.
        if (auto *sb = Ctl<QToolButton>(QStringLiteral("sbMiU"))) {
            sb->setMenu(mn);
            sb->setPopupMode(QToolButton::MenuButtonPopup);
        }
        BarvaPodleFokusu(lb);
        lb->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lb, &QWidget::customContextMenuRequested, mn, [mn, lb](const QPoint &pt) { mn->popup(lb->mapToGlobal(pt)); });
        lb->SetCanDelete(true);
        lb->SetEditable(true);
        // Several rooms may be picked to be dragged together.
        lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A line the list box would add past its last room (Down, or Return
        // in an empty list) is a new room of the project, asked for as "+"
        // asks; the list box's own bare line never appears.
        lb->OnBeforeInsert = [this](QObject *) {
            novaMistnost();
            throw EAbort(QString());
        };
        // The list line already holds the new text when this runs; prejmenujMistnost reads it from
        // there.
        lb->OnAfterChange = [this](QObject *) { prejmenujMistnost(); };
        // smazMistnost removes the room and refills the list itself, or leaves both alone when the
        // deletion is refused. The EAbort keeps the list box from then deleting a line on its own.
        lb->OnBeforeDelete = [this](QObject *) {
            smazMistnost();
            throw EAbort(QString());
        };
    }
    VytvorTisky();
    m_okno->LoadPC(this);
    LoadWriteDesktop(true);
    // Connected after the stored sizes are loaded; from here on a moved handle is reported to the
    // project.
    for (QSplitter *sp : Ctls<QSplitter>())
        connect(sp, &QSplitter::splitterMoved, this, [this, sp](int, int index) { SpliterMoved(sp, index); });
}

// The panel pn34 belongs to norms 342 and 344 and is hidden for others. During printing only the
// number changes, and the panel on the screen stays as it is.
void T_Vypocet::SetNorma(int iNorma)
{
    fNorma = iNorma;
    if (!m_okno->inPrint())
        if (auto *pn34 = Ctl(QStringLiteral("pn34")))
            pn34->setVisible(iNorma == 342 || iNorma == 344);
}

tUsek *T_Vypocet::CreateUsek(const QString &iName)
{
    // The leading :: reaches the factory function, which the method of the same name would
    // otherwise hide.
    return ::CreateUsek(fNorma, iName, this);
}

tMistnost *T_Vypocet::CreateMistnost(const QString &iName)
{
    return ::CreateMistnost(fNorma, iName, this);
}

// CreateUsek only makes the item; here it is also stamped with the current norm before WorkEx.
// predchoziStav compares that stamp with fNorma, so a compartment without it would not be offered.
tUsek *T_Vypocet::NewUsek(const QString &iName)
{
    tUsek *u = CreateUsek(iName);
    u->Norma = fNorma;
    u->WorkEx(true);
    return u;
}

tMistnost *T_Vypocet::NewMistnost(const QString &iName)
{
    tMistnost *m = CreateMistnost(iName);
    m->Norma = fNorma;
    m->WorkEx(true);
    return m;
}

// Does nothing in this class. Callers pass the index of the page shown, or -1 when they have no
// particular page in mind.
void T_Vypocet::UpdatePage(int page)
{
    Q_UNUSED(page);
}

void T_Vypocet::VypocetMistnosti()
{
    if (m_okno->InConvert())
        return;
    // The room on the panel takes what was typed there.
    if (Mistnosti())
        Mistnosti()->WritePol();
    // Must follow WritePol, or the project would be computed from the values held before the last
    // typing. While a conversion runs, neither step is done.
    m_okno->RunVypocet();
}

// Works as VypocetMistnosti does, with the compartment's inputs written back first instead of the
// room's.
void T_Vypocet::VypocetUseku()
{
    if (m_okno->InConvert())
        return;
    if (Useky())
        Useky()->WritePol();
    m_okno->RunVypocet();
}

// Works from m_otvory alone and reads no inputs, so that list must be up to date before the call.
// A window without So or Ho simply skips that result.
void T_Vypocet::VypocetOtvoru()
{
    if (m_okno->InConvert())
        return;
    QList<OtvorVstup> vstup;
    for (const tOtvor &o : std::as_const(m_otvory))
        vstup.append(OtvorVstup{o.nPlocha, o.nVyska, o.nPocet});
    const OtvorSum s = SoucetOtvoru(vstup);
    if (auto *so = Ctl<TEditN>(QStringLiteral("So")))
        so->SetFloat(s.So);
    if (auto *ho = Ctl<TEditN>(QStringLiteral("Ho")))
        ho->SetFloat(s.ho);
}

// Recomputes the item and shows its result on a coloured strip: teal when the calculation is all
// right, red when it is not, and an empty teal strip when there is no item.
void T_Vypocet::ZobrazVysledek(QLabel *panel, tPol *pol)
{
    if (!panel)
        return;
    QPalette pal = panel->palette();
    const QColor teal(0, 128, 128);
    if (!pol) {
        panel->setText(QString());
        pal.setColor(QPalette::Window, teal);
    } else {
        try {
            // What is typed is written before the calculation, so the result matches the inputs on
            // the screen. An exception from either call skips the rest of this block, and the
            // colour and text are then taken from the item as it stands.
            pol->Write();
            pol->Vypocet();
        } catch (const std::exception &) {
            // The item keeps its error text; it shows below.
        }
        pal.setColor(QPalette::Window, pol->OkVypocet() ? teal : QColor(Qt::red));
        panel->setText(QStringLiteral("  ") + pol->GetResult());
    }
    pal.setColor(QPalette::WindowText, Qt::white);
    // A label does not normally paint its own background; without this the colour put in the
    // palette would not show.
    panel->setAutoFillBackground(true);
    panel->setPalette(pal);
}

// Locks an input when the building fixes its value and frees it otherwise. iName is the building's
// key, while the flag is looked up under the control's own name: for "H" and the input "Hu",
// without a compartment, the flag is read from "Hu" and the value from "H", or "0" if that is
// absent.
void T_Vypocet::NastavPodleObjektu(const QString &iName, QWidget *iEdit)
{
    if (!iEdit)
        return;
    tUsek *u = Usek();
    const QString name = iEdit->objectName();
    // The value the building fixes is shown as the calculation takes it
    // (the compartment takes it over when it is computed); showing writes
    // nothing into the compartment.
    QString v;
    const bool fixed = u ? u->HodnotaZBudovy(name, iName, &v) : m_okno->Data().ReadBool(kObjekt, name, false);
    if (!u && fixed)
        v = m_okno->Data().ReadString(kObjekt, iName, QStringLiteral("0"));
    // A number input is made read-only, not disabled. When it is not fixed its text is left as it
    // was.
    if (auto *e = qobject_cast<TEditN *>(iEdit)) {
        e->SetReadOnly(fixed);
        if (fixed)
            e->setText(v);
        SetControlTag(e, fixed ? -1 : 0);
        return;
    }
    iEdit->setEnabled(!fixed);
    // A radio group takes the value as the index of its item, so "1" selects the second and text
    // that is no number gives 0, the first. A check box is ticked whenever it is fixed, without
    // looking at the value.
    if (fixed) {
        if (auto *g = qobject_cast<TRadioGroup *>(iEdit))
            g->SetItemIndex(v.trimmed().toInt());
        else if (auto *c = qobject_cast<QCheckBox *>(iEdit))
            c->setChecked(true);
    }
    SetControlTag(iEdit, fixed ? -1 : 0);
}

void T_Vypocet::UpdateDataZBudovy()
{
    NastavPodleObjektu(QStringLiteral("UzPodl"), Ctl(QStringLiteral("UzPodlU")));
    NastavPodleObjektu(QStringLiteral("NadPodl"), Ctl(QStringLiteral("NadPodlU")));
    NastavPodleObjektu(QStringLiteral("Material"), Ctl(QStringLiteral("MaterialU")));
    NastavPodleObjektu(QStringLiteral("PocitatPHP"), Ctl(QStringLiteral("PocitatPHP")));
    // The height the building fixes, in the windows of both families: the
    // calculation of either takes it.
    NastavPodleObjektu(QStringLiteral("H"), Ctl(QStringLiteral("Hu")));
    UpdatePage(-1);
}

// Fills the dialog from the item's section, and stores it back only after it is accepted, so
// cancelling leaves the data alone. The flag of WorkControls is true for storing, the reverse of
// LoadWriteDesktop, where true loads.
bool T_Vypocet::RunForm(QDialog *F, tPol *pol)
{
    WorkControls(m_okno->Data(), false, F, pol->Section());
    if (F->exec() != QDialog::Accepted)
        return false;
    WorkControls(m_okno->Data(), true, F, pol->Section());
    return true;
}

// Shows the direct children tagged 0 or T and hides the rest: with T = 2, tags 0 and 2 are visible
// and tag 1 is not. Radio buttons are passed over, so the choice itself stays reachable.
void T_Vypocet::OnOff(QWidget *pn, int T)
{
    if (!pn)
        return;
    for (QWidget *c : pn->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QRadioButton *>(c))
            continue;
        const int tag = ControlTag(c);
        c->setVisible(tag == 0 || tag == T);
    }
}

// When the compartment's zHSu flag is set, its height HSu replaces the room's own: the input shows
// it read-only and the current room's data take it over. Without the flag the input is only
// unlocked.
void T_Vypocet::NastavVyskuHs()
{
    tUsek *u = Usek();
    auto *vyska = Ctl<TEditN>(QStringLiteral("VyskaM"));
    if (!u || !vyska)
        return;
    try {
        const bool ro = u->ReadBool(QStringLiteral("zHSu"));
        vyska->SetReadOnly(ro);
        if (ro) {
            // Shown with the decimals the room's own height has, as every
            // other number beside it: "2,50", not the stored "2,5".
            const QString hsu = m_okno->Data().ReadString(u->Section(), QStringLiteral("HSu"));
            // A blank height is shown blank; going through SetFloat would turn it into a number.
            if (hsu.trimmed().isEmpty())
                vyska->setText(hsu);
            else
                vyska->SetFloat(m_okno->Data().ReadFloat(u->Section(), QStringLiteral("HSu"), 0));
            // The value is taken back from the input through floatOf, so a blank height is stored
            // as 0.
            if (tMistnost *m = Mistnost())
                m_okno->Data().WriteFloat(m->Section(), QStringLiteral("VyskaM"), floatOf(vyska));
        }
        SetControlTag(vyska, ro ? -1 : 0);
    } catch (const std::exception &) {
        // A compartment without the height keeps the room's own.
    }
}

namespace {

// Heights of the list rows over the pages' inputs, widths of the lists
// beside each other and of the freely stored substances' inputs (a window
// without them skips the name).
const QStringList &ulozenePanely()
{
    // A name added here has its size kept by LoadWriteDesktop, and SpliterMoved then prefers that
    // panel when it lies after the handle.
    static const QStringList panels{QStringLiteral("pnCesty"),         QStringLiteral("pnOdstupy"),
                                    QStringLiteral("pnOdvetrani"),     QStringLiteral("pnUsekyCesty"),
                                    QStringLiteral("pnVariantyCesty"), QStringLiteral("pnVariantyOdstupu"),
                                    QStringLiteral("pnVarOdvetrani"),  QStringLiteral("pnSklad")};
    return panels;
}

// The window keeps one, made at the first use.
TPanelSizes *velikostiPanelu(QWidget *w)
{
    // The object is a child of the window, so the next call finds it again and it is deleted
    // together with the window.
    auto *sizes = w->findChild<TPanelSizes *>(QString(), Qt::FindDirectChildrenOnly);
    return sizes ? sizes : new TPanelSizes(w);
}

} // namespace

void T_Vypocet::SpliterMoved(QSplitter *sp, int index)
{
    // Handle number index lies between the widgets index - 1 and index, so 0 has no panel before
    // it. Moves made while tracking is off are not reported.
    if (!inEdit() || !sp || index < 1 || index >= sp->count())
        return;
    // A handle sizes the panel before it, unless the panel after it is the
    // one whose size is kept (a list at the right edge).
    QWidget *panel = sp->widget(index);
    if (!ulozenePanely().contains(panel->objectName()))
        panel = sp->widget(index - 1);
    // A panel without a name would have no key to be stored under.
    if (!panel->objectName().isEmpty())
        m_okno->ChangeDesktop(panel);
}

void T_Vypocet::NastavVelikostPanelu(const QString &name, int size)
{
    if (QWidget *w = Ctl(name))
        velikostiPanelu(this)->Load(w, size);
}

// Each size is kept under the window's name, a dot and the panel's name, which keeps the two
// families' windows apart if their tables name them differently. On loading, -1 stands for a size
// that was never stored.
void T_Vypocet::LoadWriteDesktop(bool load)
{
    TPanelSizes *sizes = velikostiPanelu(this);
    tDataFile &data = m_okno->Data();
    for (const QString &name : ulozenePanely()) {
        QWidget *w = Ctl(name);
        if (!w)
            continue;
        const QString key = m_table.window + u'.' + name;
        if (load)
            sizes->Load(w, data.ReadInteger(kDesktop, key, -1));
        else if (const std::optional<int> size = sizes->Size(w))
            data.WriteInteger(kDesktop, key, *size);
    }
}

T_Vypocet *T_Vypocet::SousedOkno()
{
    // Goes by m_mainNorma because fNorma may be 342 or 344: family 2 asks for window 4, and any
    // other number asks for 2.
    return m_okno->AktVypocet(m_mainNorma == 2 ? 4 : 2);
}

IVypocet *T_Vypocet::Soused()
{
    return SousedOkno();
}

// Filling the inputs from data also triggers change handlers. The inEdit test keeps that from
// marking the project as changed.
void T_Vypocet::SetZmena()
{
    if (m_okno->inEdit())
        m_okno->wZmena(true);
}

tUsek *T_Vypocet::Usek()
{
    return Useky() ? Useky()->AktUsek() : nullptr;
}

// The current room of the project's list. It can differ from AktMistnost, the room selected in the
// compartment's list, until GoToMistnost brings the two together.
tMistnost *T_Vypocet::Mistnost()
{
    return Mistnosti() ? Mistnosti()->AktMistnost() : nullptr;
}

// Null when nothing is selected, when the list has not been made yet, or when the line holds
// something other than a room.
tMistnost *T_Vypocet::AktMistnost()
{
    const int i = m_mistnostiU ? m_mistnostiU->ItemIndex() : -1;
    return i < 0 ? nullptr : dynamic_cast<tMistnost *>(m_mistnostiU->Object(i));
}

void T_Vypocet::NaplnMistnostiU()
{
    tUsek *u = Usek();
    if (!u)
        return;
    // Filling again keeps the room that was selected.
    tPol *selected = AktMistnost();
    m_mistnostiU->Assign(u->MojeMistnosti());
    // The room is sought by its pointer, because its line may have moved and its name may have
    // changed. If it is no longer there, the selection stays as Assign left it.
    for (int i = 0; i < m_mistnostiU->Count(); ++i)
        if (selected && m_mistnostiU->Object(i) == selected)
            m_mistnostiU->SetItemIndex(i);
}

void T_Vypocet::SetVisible(QObject *o, bool on)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setVisible(on);
}

// Computes from what the inputs show now, not from the stored room. A check box the window lacks
// counts as not ticked.
void T_Vypocet::stalePs()
{
    auto checked = [this](const char *n) {
        auto *c = Ctl<QCheckBox>(QLatin1String(n));
        return c && c->isChecked();
    };
    const double ps = StalePs(floatOf(Ctl(QStringLiteral("PlochaM"))), checked("HPodlahM"), checked("HDveriM"),
                              checked("HOkenM"));
    if (auto *e = Ctl<TEditN>(QStringLiteral("StalePsM")))
        e->SetFloat(ps);
    SetZmena();
}

// Choice 0 shows the persons panel, 1 the previous-state panel, and anything else hides both. The
// handler passes inEdit as ask, so loading a compartment does not bring up the picker.
void T_Vypocet::skupina34(bool ask)
{
    auto *g = Ctl<TRadioGroup>(QStringLiteral("Skupina34"));
    QWidget *nevim = Ctl(QStringLiteral("pnNevim"));
    QWidget *osob = Ctl(QStringLiteral("pnOsob"));
    if (!g || !nevim || !osob)
        return;
    switch (g->ItemIndex()) {
    case 0:
        nevim->setVisible(false);
        osob->setVisible(true);
        break;
    case 1:
        nevim->setVisible(true);
        osob->setVisible(false);
        if (ask)
            predchoziStav();
        break;
    default:
        nevim->setVisible(false);
        osob->setVisible(false);
        break;
    }
    SetZmena();
}

// Links the current compartment to another one as its previous state. Without candidates the link
// is cleared, a single candidate is taken without asking, and with more the user chooses.
void T_Vypocet::predchoziStav()
{
    auto *edit = Ctl<TEditN>(QStringLiteral("PredchoziStav"));
    tUsek *akt = Usek();
    if (!edit || !akt)
        return;
    struct Finally
    {
        IProjektOkno *o;
        // Every way out from here on, a cancelled choice included, turns tracking back on and then
        // marks the project as changed.
        ~Finally() { o->EditOn(); o->wZmena(true); }
    };
    m_okno->EditOff();
    Finally fin{m_okno};
    QStringList kandidati;
    for (int i = 0; i < Useky()->Count(); ++i) {
        auto *u = dynamic_cast<tUsek *>(Useky()->rPol(i));
        // Candidates are the other compartments of the same norm whose own Skupina34 is 0, so a
        // compartment cannot become its own previous state.
        if (!u || u == akt || u->Norma != fNorma)
            continue;
        if (u->ReadInteger(QStringLiteral("Skupina34")) != 0)
            continue;
        // The tab separates the two parts for section() below: "PU 1", a tab and "G" give "PU 1"
        // as part 0 and "G" as part 1.
        kandidati << u->VisibleName() + u'\t' + u->GUID();
    }
    if (kandidati.isEmpty()) {
        edit->setText(kNezadano);
        akt->WriteStr(kPredchoziGUID, QString());
        return;
    }
    // With nothing stored, the text shown in the input serves as the current choice.
    QString volba = akt->ReadStr(kPredchoziGUID, QString());
    if (volba.isEmpty())
        volba = edit->text();
    QString vysledek = kandidati.first();
    if (kandidati.size() > 1) {
        // Several candidates: the previous-state picker, the current choice
        // selected; cancelled, the choice stays as it was.
        QList<QPair<QString, QString>> seznam;
        for (const QString &k : std::as_const(kandidati))
            seznam.append({k.section(u'\t', 0, 0), k.section(u'\t', 1)});
        VyberPuvodniStav(akt->VisibleName(), volba, seznam, vysledek, this);
        if (vysledek == volba)
            return;
    }
    // The input gets only the part before the tab, while the compartment keeps the whole string.
    edit->setText(vysledek.section(u'\t', 0, 0));
    akt->WriteStr(kPredchoziGUID, vysledek);
}

void T_Vypocet::novaMistnost()
{
    tUsek *u = Usek();
    if (!u)
        return;
    // The room editor opens for the new room; the floating window showing
    // the previous one would stand over it.
    if (auto *o = dynamic_cast<TProjektVypocty *>(m_okno))
        if (T_ShowForm *f = o->ShowForm(); f && f->isVisible())
            f->hide();
    // Each pass makes one room. "Další" starts another pass, OK ends the loop, and "Storno"
    // removes only the room of the current pass: Další, Další, Storno leaves two new rooms.
    for (;;) {
        tMistnost *predtim = AktMistnost();
        tMistnost *m = nullptr;
        {
            // The scope closes before the editor opens, so setting up the room is not tracked but
            // the user's editing of it is.
            EditOffScope off(m_okno);
            Mistnosti()->CreatePol();
            m = Mistnosti()->AktMistnost();
            if (!m)
                return;
            u->ApendMistnost(m);
            m_okno->UpdateUseky();
            m_mistnostiU->SetItemIndex(m_mistnostiU->IndexOfText(m->Name));
        }
        const int r = m_okno->EditMistnost(m, T_TempForm::kOk | T_TempForm::kStorno | T_TempForm::kDalsi);
        if (r == mrRetry)
            continue;
        if (r == mrCancel) {
            {
                EditOffScope off(m_okno);
                // DeletePol takes no argument and works on the list's current room, so it is
                // called only while that is still the new one.
                if (Mistnosti()->AktMistnost() == m)
                    Mistnosti()->DeletePol();
                m_okno->UpdateUseky();
            }
            if (predtim) {
                m_mistnostiU->SetItemIndex(m_mistnostiU->IndexOfText(predtim->Name));
                m_okno->GoToMistnost(predtim);
            } else if (tMistnost *akt = Mistnosti()->AktMistnost()) {
                // The project's list moved to another room: its page and
                // header follow, not the room that went.
                m_okno->GoToMistnost(akt);
            }
        }
        break;
    }
    m_okno->wZmena(true);
}

void T_Vypocet::smazMistnost()
{
    tMistnost *m = AktMistnost();
    if (!m)
        return;
    const int i = m_mistnostiU->ItemIndex();
    // Saves what is typed for the compartment before the lists move to another item.
    Useky()->WritePol();
    bool erased = false;
    {
        EditOffScope off(m_okno);
        // ErasePol takes no argument either, so the room must first become the current one. If the
        // move is refused, nothing is deleted.
        if (!m_okno->GoToMistnost(m))
            return;
        erased = Mistnosti()->ErasePol();
        if (erased) {
            Mistnosti()->Old = nullptr;
            NaplnMistnostiU();
            const int n = m_mistnostiU->Count();
            // The selection stays on the same line, or goes to the last one. From A, B, C,
            // deleting B (i = 1) selects C, and deleting C (i = 2) gives min(2, 1) = 1, which is
            // B. An empty list gets -1.
            m_mistnostiU->SetItemIndex(n == 0 ? -1 : qMin(i, n - 1));
        }
    }
    // Tested outside the scope, so moving to the next room and reporting the change happen with
    // tracking restored.
    if (!erased)
        return;
    m_okno->UpdateUseky();
    if (tMistnost *dalsi = AktMistnost())
        m_okno->GoToMistnost(dalsi);
    m_okno->wZmena(true);
}

void T_Vypocet::prejmenujMistnost()
{
    tMistnost *m = AktMistnost();
    if (!m)
        return;
    const QString jmeno = m_mistnostiU->Text(m_mistnostiU->ItemIndex()).trimmed();
    {
        EditOffScope off(m_okno);
        if (!m_okno->GoToMistnost(m))
            return;
        IListBox *lb = Mistnosti()->JLB;
        // ChangeName takes no name, so the new text is put on the project's list line first. If it
        // ends in EAbort, the method returns without marking the project as changed.
        lb->SetText(Mistnosti()->Index(), jmeno);
        try {
            Mistnosti()->ChangeName();
        } catch (const EAbort &) {
            return;
        }
    }
    m_okno->GoToMistnost(m);
    m_okno->UpdateUseky();
    m_okno->wZmena(true);
}

// Takes the room out of the compartment but not out of the project, so the "Přidat místnost" menu
// can offer it again. With no prompt installed it goes ahead without asking.
void T_Vypocet::vyraditMistnost()
{
    tMistnost *m = AktMistnost();
    tUsek *u = Usek();
    if (!m || !u)
        return;
    if (IPrompt *pr = Prompt(); pr && !pr->AskYesNo(QStringLiteral("Opravdu chcete vyřadit místnost \"%1\" z PU \"%2\"")
                                                      .arg(m->Name, u->Name),
                                                  QStringLiteral("Pozor")))
        return;
    {
        EditOffScope off(m_okno);
        u->ReleaseMistnost(m);
        NaplnMistnostiU();
        m_okno->UpdateUseky();
    }
    m_okno->wZmena(true);
}

void T_Vypocet::pridejMistnost(tMistnost *m)
{
    tUsek *u = Usek();
    // A room may belong to one compartment only. The menu filters for this too, but the state may
    // have changed since it was opened.
    if (!u || !m || m->Usek())
        return;
    {
        EditOffScope off(m_okno);
        u->ApendMistnost(m);
        NaplnMistnostiU();
        m_okno->UpdateUseky();
    }
    m_okno->wZmena(true);
}

// --- the handlers by name -------------------------------------------------------------

void RegisterVypocetHandlers(T_Vypocet *w, int rodina, HandlerRegistry &r)
{
    RegisterStrankyHandlers(w, rodina, r);
    // The lambda copies w and f because it is called long after this function has returned. A null
    // w is allowed, so that CheckVypocetTables can collect the names without a window. Exceptions
    // other than EAbort pass on to the caller.
    auto on = [&r, w](const char *name, std::function<void(T_Vypocet *, QWidget *)> f) {
        r.add(QLatin1String(name), [w, f](QWidget *sender) {
            if (!w)
                return;
            try {
                f(w, sender);
            } catch (const EAbort &) {
                // A cancelled step ends quietly.
            }
        });
    };
    // A check refuses a value by setting msg and show; mm carries the limit that goes with the
    // message. Unlike the handlers above, EAbort is not caught here.
    auto check = [&r, w](const char *name, std::function<void(T_Vypocet *, QWidget *, QString &, bool &, double &)> f) {
        r.addCheck(QLatin1String(name), [w, f](QWidget *s, bool, QString &msg, bool &show, double &mm) {
            if (w)
                f(w, s, msg, show, mm);
        });
    };
    on("SetZmena", [](T_Vypocet *v, QWidget *) { v->SetZmena(); });
    // The main window's calculator, on the room's input that has the focus.
    on("sbKalkulackaClick", [](T_Vypocet *, QWidget *) { SpustKalkulacku(QApplication::focusWidget()); });
    // A page changed by the program is ignored. The new page is reported while tracking is still
    // on, and only its refresh runs with tracking off.
    on("pcUsekyChange", [](T_Vypocet *v, QWidget *s) {
        if (!v->inEdit())
            return;
        auto *pc = qobject_cast<QTabWidget *>(s);
        v->Okno()->ChangeDesktop(s);
        v->Okno()->EditOff();
        v->UpdatePage(pc ? pc->currentIndex() : -1);
        v->Okno()->EditOn();
    });
    // A click by the user counts as a change; the same signal while data are being loaded means
    // the building's values have to be applied again.
    on("NevyrobniClick", [](T_Vypocet *v, QWidget *) {
        if (v->inEdit())
            v->SetZmena();
        else
            v->UpdateDataZBudovy();
    });
    on("MaterialUClick", [](T_Vypocet *v, QWidget *) { v->SetZmena(); });
    // The two storey checks mirror each other: each compares the same pair of inputs and returns
    // the other input's value as the limit.
    check("UzPodlUCheck", [](T_Vypocet *v, QWidget *, QString &msg, bool &show, double &mm) {
        if (!v->inEdit())
            return;
        const int uz = intOf(v->Ctl(QStringLiteral("UzPodlU")));
        const int nad = intOf(v->Ctl(QStringLiteral("NadPodlU")));
        const QString e = ChybaUzitnychPodlazi(uz, nad);
        if (!e.isEmpty()) {
            msg = e;
            show = true;
            mm = nad;
        }
    });
    check("NadPodlUCheck", [](T_Vypocet *v, QWidget *, QString &msg, bool &show, double &mm) {
        if (!v->inEdit())
            return;
        const int uz = intOf(v->Ctl(QStringLiteral("UzPodlU")));
        const int nad = intOf(v->Ctl(QStringLiteral("NadPodlU")));
        const QString e = ChybaNadzemnichPodlazi(uz, nad);
        if (!e.isEmpty()) {
            msg = e;
            show = true;
            mm = uz;
        }
    });
    on("Skupina34Click", [](T_Vypocet *v, QWidget *) { v->skupina34(v->inEdit()); });
    on("PredchoziStavChange", [](T_Vypocet *v, QWidget *s) {
        auto *e = qobject_cast<TEditN *>(s);
        if (e && e->text().isEmpty())
            e->setText(kNezadano);
        v->SetZmena();
    });
    on("PredchoziStavBtnClick", [](T_Vypocet *v, QWidget *) { v->predchoziStav(); });
    // The persons, table and contents dialogs come with their own windows;
    // until then their buttons change nothing.
    on("OsobyMimoBtnClick", [](T_Vypocet *, QWidget *) {});
    on("PNMBtnClick", [](T_Vypocet *, QWidget *) {});
    on("PocetOsobBtnClick", [](T_Vypocet *, QWidget *) {});
    on("OtvorMBtnClick", [](T_Vypocet *, QWidget *) {});
    on("mnNovaMistnostClick", [](T_Vypocet *v, QWidget *) { v->novaMistnost(); });
    on("MistnostiUClick", [](T_Vypocet *v, QWidget *) {
        if (tMistnost *m = v->AktMistnost())
            v->Okno()->GoToMistnost(m);
    });
    on("VypocetStalePS", [](T_Vypocet *v, QWidget *) { v->stalePs(); });
    // One storey or fewer leaves no opening in the floor: the area is set to 0 and the input
    // disabled. With 3 storeys and an opening of 12 the input and its button are both on; with 3
    // storeys and 0 the button is off.
    on("PodlUsekMChange", [](T_Vypocet *v, QWidget *) {
        auto *otvor = v->Ctl<TEditN>(QStringLiteral("OtvorM"));
        const int podlazi = intOf(v->Ctl(QStringLiteral("PodlUsekM")));
        if (otvor) {
            if (podlazi <= 1) {
                otvor->SetFloat(0);
                otvor->setEnabled(false);
            } else {
                otvor->setEnabled(true);
            }
            otvor->SetButton(floatOf(otvor) > 0 && podlazi > 1);
        }
        v->SetZmena();
    });
    check("PodlUsekMCheck", [](T_Vypocet *v, QWidget *s, QString &msg, bool &show, double &mm) {
        tUsek *u = v->Usek();
        if (!v->inEdit() || !u)
            return;
        const int max = u->ReadInteger(QStringLiteral("UzPodlU"));
        // A limit of 0 means the compartment has no storey count yet, so nothing is refused. With
        // a limit of 3, typing 4 brings the message and 3 as the limit.
        if (max > 0 && intOf(s) > max) {
            msg = QStringLiteral("Požární úsek má pouze %1 podlaží").arg(max);
            show = true;
            mm = max;
        }
    });
    on("OtvorMChange", [](T_Vypocet *v, QWidget *s) {
        auto *otvor = qobject_cast<TEditN *>(s);
        if (otvor && !otvor->text().isEmpty())
            otvor->SetButton(floatOf(otvor) > 0 && intOf(v->Ctl(QStringLiteral("PodlUsekM"))) > 1);
        v->SetZmena();
    });
    check("OtvorMCheck", [](T_Vypocet *v, QWidget *s, QString &msg, bool &show, double &mm) {
        if (!v->inEdit())
            return;
        const int podlazi = intOf(v->Ctl(QStringLiteral("PodlUsekM")));
        const double plocha = floatOf(v->Ctl(QStringLiteral("PlochaM")));
        const QString e = ChybaOtvoruVPodlaze(podlazi, floatOf(s), plocha);
        if (!e.isEmpty()) {
            msg = e;
            show = true;
            // With a single storey the largest opening is none at all, otherwise it is the room's
            // floor area.
            mm = podlazi <= 1 ? 0 : plocha;
        }
    });
    on("PocetOsobChange", [](T_Vypocet *v, QWidget *) {
        // A count typed by hand clears the room's stored "Osoby". Loading must not do so, hence
        // the test.
        if (v->inEdit())
            if (tMistnost *m = v->Mistnost())
                m->WriteStr(QStringLiteral("Osoby"), QString());
        v->SetZmena();
    });
    // The three person counts are judged together, so this one check can serve each of those
    // inputs. No limit is returned, only the message.
    check("CheckOsoby", [](T_Vypocet *v, QWidget *s, QString &msg, bool &show, double &) {
        auto *e = qobject_cast<TEditN *>(s);
        if (!e || e->text().isEmpty())
            return;
        if (OsobyChybne(intOf(v->Ctl(QStringLiteral("PocetOsob"))), intOf(v->Ctl(QStringLiteral("PocetOsobO"))),
                        intOf(v->Ctl(QStringLiteral("PocetOsobN"))))) {
            msg = kOsobyChyba;
            show = true;
        }
    });
    on("OdvetravaniMClick", [](T_Vypocet *v, QWidget *) {
        // While a room is being loaded, the compartment's height has to be put over the room's own
        // again.
        if (!v->inEdit())
            v->NastavVyskuHs();
        auto *s = v->Ctl<QRadioButton>(QStringLiteral("SOtvory"));
        if (auto *lb = v->Ctl(QStringLiteral("lbOtvory")))
            lb->setVisible(s && s->isChecked());
        v->SetZmena();
    });
    RegisterMistnostDialogy(w, r);
    // The families last: their versions of a base handler win.
    if (rodina == 4)
        RegisterVypocet04Handlers(w, r);
    else
        RegisterVypocet02Handlers(w, r);
}

// Checks both families' tables against the registered handler names without making a window, and
// returns the errors found; an empty list means none.
QStringList CheckVypocetTables()
{
    QStringList errors;
    const QList<QPair<int, QString>> families{{2, QStringLiteral("T_Vypocet02")}, {4, QStringLiteral("T_Vypocet04")}};
    for (const auto &[rodina, overlay] : families) {
        try {
            const ControlTable t = LoadControlTable(QStringLiteral("T_Vypocet"), overlay);
            HandlerRegistry r;
            // The null window is enough because the handlers are only looked up by name here, not
            // called.
            RegisterVypocetHandlers(nullptr, rodina, r);
            errors += CheckControlTable(t, [&r](const QString &h) { return r.contains(h); });
        } catch (const Exception &e) {
            // A table that cannot be loaded becomes one more error, and the other family is still
            // checked.
            errors << e.message();
        }
    }
    return errors;
}

T_Vypocet *CreateVypocet(int rodina, IProjektOkno *okno, QWidget *parent)
{
    // Any number other than 4 gives the family 02 window, matching the choice of handlers in
    // RegisterVypocetHandlers.
    if (rodina == 4)
        return new T_Vypocet04(okno, parent);
    return new T_Vypocet02(okno, parent);
}
