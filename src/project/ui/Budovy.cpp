/*
 * Runs the page on which a project's buildings are listed, edited, ordered and given their
 * compartments. One panel, pn5, serves them all: m_index says whose values it shows, nactiHodnoty
 * fills it and zapisHodnoty writes it into that building's section, so the panel has to be written
 * before the index moves. Edits go through zmena, which ignores them while m_cteni is set or the
 * pages' editing is off, as when code fills the controls. ReadBudovy sets the page up from the
 * project's data, and WriteBudovy puts the panel, the order and the chosen building back.
 */
#include "Budovy.h"
#include "Vypocet02.h"

#include "CommaText.h"
#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "KonstrukceOkna.h"
#include "Errors.h"
#include "ProjectPages.h"
#include "RadioGroup.h"
#include "RoomRules.h"
#include "ShowDialog.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kBudova = QStringLiteral("\\Budova");

TEditN *cislo(QWidget *parent, const char *name, TEditTypes typ, const QString &def, double min, const QString &hint)
{
    // The default text comes after the type, format and limit are set. No signal is connected yet
    // at this point, so it does not count as an edit.
    auto *e = new TEditN(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(typ);
    if (typ == etFloat) {
        e->SetEditPrecision(2);
        // This page is filled before any calculation window has switched the
        // edits' default format to "n": with the default "g" a height of
        // 12,75 would show, and be stored, as 13.
        e->SetNumFormat(QStringLiteral("%.2n"));
    }
    e->SetCheckType(ctMinEq);
    e->SetCheckMinimum(min);
    e->SetHint(hint);
    e->setText(def);
    e->setMaximumWidth(90);
    return e;
}

QCheckBox *zaskrt(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QToolButton *tlacitko(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // "Caption|Hint": the short text is the tooltip's first line.
    b->setToolTip(QString(hint).replace(u'|', u'\n'));
    return b;
}

// An empty or unreadable count is as large as a count can be.
int pocet(const TEditN *e)
{
    bool ok = false;
    // A number too long for an int fails the conversion as well and ends as the same maximum.
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : std::numeric_limits<int>::max();
}

} // namespace

// The controls are children of the page and not of this object, but their handlers call back into
// it and into the pages object, so both have to live as long as the controls are used.
TBudovy::TBudovy(TProjektVypocty &pages, QWidget *page, QObject *parent) : QObject(parent), m_pages(pages)
{
    build(page);
}

// The controls get their defaults first and their signals afterwards, so building the page marks
// nothing as changed.
void TBudovy::build(QWidget *page)
{
    auto *box = new QGroupBox(QStringLiteral("Stavební objekty"), page);
    box->setObjectName(QStringLiteral("gbBudovy"));
    auto *l = new QVBoxLayout(box);

    auto *typ = new QHBoxLayout;
    auto *lbTyp = new QLabel(QStringLiteral("Typ stavby:"), box);
    TypVypoctu = new QComboBox(box);
    TypVypoctu->setObjectName(QStringLiteral("TypVypoctu"));
    TypVypoctu->addItems({QStringLiteral("stavba s jednim objektem"), QStringLiteral("stavba s více objekty")});
    // The negative tag keeps the value binding away from this combo. ReadBudovy and WriteBudovy
    // carry its index by hand, and the same holds for the combo of buildings.
    SetControlTag(TypVypoctu, -1);
    lbTyp->setBuddy(TypVypoctu);
    typ->addWidget(lbTyp);
    typ->addWidget(TypVypoctu);
    typ->addSpacing(12);
    Budovy = new QComboBox(box);
    Budovy->setObjectName(QStringLiteral("Budovy"));
    Budovy->setMinimumWidth(220);
    SetControlTag(Budovy, -1);
    typ->addWidget(Budovy, 1);
    // The buttons share a panel of their own so that UpdateBtns can take them away together when
    // the project has a single building.
    pn6 = new QWidget(box);
    pn6->setObjectName(QStringLiteral("pn6"));
    auto *bl = new QHBoxLayout(pn6);
    bl->setContentsMargins(0, 0, 0, 0);
    btPlus = tlacitko(pn6, "btPlus", QStringLiteral("+"), QStringLiteral("Přidat objekt|Přidá objekt do seznamu objektů"));
    btMinus = tlacitko(pn6, "btMinus", QStringLiteral("-"), QStringLiteral("Odstranit objekt|Odstraní objekt ze seznamu objektů"));
    btRename = tlacitko(pn6, "btRename", QStringLiteral("*"), QStringLiteral("Přejmenovat objekt|Přejmenuje objekt "));
    bt1 = tlacitko(pn6, "bt1", QStringLiteral("▲"), QStringLiteral("Posunout objekt nahoru|Posune objekt v seznamu objektů nahoru"));
    bt2 = tlacitko(pn6, "bt2", QStringLiteral("▼"), QStringLiteral("Posunout objekt dolů|Posune objekt v seznamu objektů dolů"));
    for (QToolButton *b : {btPlus, btMinus, btRename, bt1, bt2})
        bl->addWidget(b);
    typ->addWidget(pn6);
    l->addLayout(typ);

    // This panel is what zapisHodnoty and nactiHodnoty pass to the binding, and it is also each
    // building's Ctrl. An input that belongs to a building goes in here; one placed in the box
    // outside it would not be stored with the building.
    pn5 = new QWidget(box);
    pn5->setObjectName(QStringLiteral("pn5"));
    auto *g = new QGridLayout(pn5);
    g->setContentsMargins(0, 4, 0, 0);
    UzPodlU = zaskrt(pn5, "UzPodlU", QStringLiteral("Počet užitných podlaží v budově :"));
    UzPodl = cislo(pn5, "UzPodl", etInteger, QStringLiteral("1"), 1, QStringLiteral("|Hodnota musí být větší nebo rovna 1"));
    NadPodlU = zaskrt(pn5, "NadPodlU", QStringLiteral("Počet užit. nadzem. podlaží v budově :"));
    NadPodl = cislo(pn5, "NadPodl", etInteger, QStringLiteral("2"), 0, QStringLiteral("|Hodnota musí být větší nebo rovna 0"));
    Hu = zaskrt(pn5, "Hu", QStringLiteral("Výška budovy h [m]"));
    H = cislo(pn5, "H", etFloat, QStringLiteral("2"), 0, QStringLiteral("|Hodnota musí být větší nebo rovna 0"));
    MaterialU = zaskrt(pn5, "MaterialU", QStringLiteral("Materiál konstrukce :"));
    Material = new TRadioGroup(pn5);
    Material->setObjectName(QStringLiteral("Material"));
    Material->SetItems({QStringLiteral("&Nehořlavý DP1"), QStringLiteral("&Smíšený DP1-3"), QStringLiteral("&Hořlavý DP2"),
                        QStringLiteral("Hoř&lavý DP3  ")});
    Material->SetItemIndex(0);
    // Its four lines stay readable when the page is short.
    Material->setMinimumHeight(Material->sizeHint().height());
    ZjednodusenyVypocet = zaskrt(pn5, "ZjednodusenyVypocet", QStringLiteral("použít zjednodušený výpočet"));
    PVyp = cislo(pn5, "PVyp", etFloat, QStringLiteral("40"), 0, QStringLiteral("|Hodnota musí být větší nebo rovna 0"));
    PocitatPHP = zaskrt(pn5, "PocitatPHP", QStringLiteral("Počítat hasicí přístroje dle vyhlášky č.23/2008 Sb."));
    PocitatPHP->setToolTip(QStringLiteral("Zapnout počítání HP u všech požárních úseků."));
    Historicky = zaskrt(pn5, "Historicky", QStringLiteral("Historický stavební objekt"));
    auto *lbTypObjektu = new QLabel(QStringLiteral("Typ objektu:"), pn5);
    TypObjektuStavby = new QComboBox(pn5);
    TypObjektuStavby->setObjectName(QStringLiteral("TypObjektuStavby"));
    TypObjektuStavby->addItems({QStringLiteral("ostatní objekty"), QStringLiteral("výrobní objekt"), QStringLiteral("rodinný domek")});
    lbTypObjektu->setBuddy(TypObjektuStavby);
    // The counts on the left, the material beside them: the page stays
    // short enough for the project window's first size.
    int r = 0;
    // Each tick box stands in column 0 with the edit it enables in column 1, one pair to a row.
    for (const auto &[c, e] : {std::pair<QCheckBox *, TEditN *>{UzPodlU, UzPodl}, {NadPodlU, NadPodl}, {Hu, H},
                               {ZjednodusenyVypocet, PVyp}}) {
        g->addWidget(c, r, 0);
        g->addWidget(e, r, 1);
        ++r;
    }
    g->addWidget(MaterialU, 0, 2, Qt::AlignTop);
    // After the four pairs r is 4, so the radio group spans rows 0 to 3 beside them and the lines
    // below continue from row 4.
    g->addWidget(Material, 0, 3, r, 1);
    g->addWidget(PocitatPHP, r++, 0, 1, 4);
    g->addWidget(Historicky, r++, 0, 1, 4);
    g->addWidget(lbTypObjektu, r, 0);
    g->addWidget(TypObjektuStavby, r++, 1, 1, 3);
    g->setColumnMinimumWidth(2, 12);
    g->setColumnStretch(3, 1);
    l->addWidget(pn5);

    // The box goes in before the last item of the page's layout. With an empty layout the position
    // is -1, which Qt takes as the end.
    if (auto *pl = qobject_cast<QBoxLayout *>(page->layout()))
        pl->insertWidget(pl->count() - 1, box);
    else if (page->layout())
        page->layout()->addWidget(box);
    else
        (new QVBoxLayout(page))->addWidget(box);

    pmBudovy = new QMenu(page);
    pmBudovy->setObjectName(QStringLiteral("pmBudovy"));

    // The activated signal comes from the user's choice alone, so naplnCombo and VyberIndex can
    // set the index without starting another switch of buildings.
    connect(Budovy, &QComboBox::activated, this, [this](int i) { BudovyChange(i); });
    connect(TypVypoctu, &QComboBox::activated, this, [this] { TypVypoctuClick(); });
    connect(btPlus, &QToolButton::clicked, this, [this] { ptejSePridat(); });
    connect(btRename, &QToolButton::clicked, this, [this] { ptejSePrejmenovat(); });
    connect(btMinus, &QToolButton::clicked, this, [this] { ptejSeOdstranit(); });
    connect(bt1, &QToolButton::clicked, this, [this] { Posun(-1); });
    connect(bt2, &QToolButton::clicked, this, [this] { Posun(1); });
    // The toggled signal also comes when code sets a box. The edits then follow their boxes even
    // during reading, while zmena drops the change by its own test.
    for (QCheckBox *c : {UzPodlU, NadPodlU, Hu, MaterialU, ZjednodusenyVypocet})
        connect(c, &QCheckBox::toggled, this, [this] { povoleni(); zmena(); });
    // Every compartment reads these two from its building: each one is
    // computed again, not only the one on screen.
    for (QCheckBox *c : {PocitatPHP, Historicky})
        connect(c, &QCheckBox::toggled, this, [this] {
            // nactiHodnoty sets these two boxes as well; without this test each load or switch of
            // buildings would recompute all the compartments.
            if (m_cteni || !m_pages.inEdit())
                return;
            zmena();
            // The shown compartment's page holds its own copy of the value;
            // it follows the building first, or the recomputation would
            // write the old tick back into that one compartment.
            if (T_Vypocet *v = m_pages.Vypocet()) {
                // While the flag is set, a change that the update sends back to this page ends at
                // the tests here and in zmena.
                m_cteni = true;
                v->UpdateDataZBudovy();
                m_cteni = false;
            }
            m_pages.UpdateAllUseky();
        });
    for (TEditN *e : {UzPodl, NadPodl, H, PVyp})
        connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
    connect(Material, &TRadioGroup::itemClicked, this, [this] { zmena(); });
    // This signal fires for changes made by code too, which is why TypObjektuStavbyChange tests
    // m_cteni before it creates a compartment.
    connect(TypObjektuStavby, &QComboBox::currentIndexChanged, this, [this] { TypObjektuStavbyChange(); });
    // The two counts limit each other only while both are given: a count
    // whose box is unticked holds its default, no value of the building.
    NadPodl->OnCheck = [this](QObject *, bool, QString &msg, bool &show, double &mm) {
        // The upper limit applies only when the count of usable storeys is a value of the
        // building, that is when its box is ticked.
        if (m_cteni || !m_pages.inEdit() || !UzPodlU->isChecked())
            return;
        if (const QString e = ChybaNadzemnichPodlazi(pocet(UzPodl), pocet(NadPodl)); !e.isEmpty()) {
            msg = e;
            show = true;
            mm = pocet(UzPodl);
        }
    };
    UzPodl->OnCheck = [this](QObject *, bool, QString &msg, bool &show, double &mm) {
        if (m_cteni || !m_pages.inEdit() || !NadPodlU->isChecked())
            return;
        if (const QString e = ChybaUzitnychPodlazi(pocet(UzPodl), pocet(NadPodl)); !e.isEmpty()) {
            msg = e;
            show = true;
            mm = pocet(NadPodl);
        }
    };
    // A press on the compartment's title offers the buildings.
    m_pages.pnNUseku->installEventFilter(this);
    // No box is ticked yet, so the edits and the material start disabled.
    povoleni();
}

QList<tBudova *> TBudovy::Seznam() const
{
    // The result is a copy of the list with the same building objects in it. Adding, removing and
    // reordering go through SeznamBudov, which gives the project's own list.
    return m_pages.Projekt().Budovy();
}

tBudova *TBudovy::aBudova() const
{
    // A project without buildings leaves m_index at 0 with nothing behind it, so callers have to
    // expect a null pointer.
    const QList<tBudova *> b = Seznam();
    return m_index >= 0 && m_index < b.size() ? b[m_index] : nullptr;
}

void TBudovy::povoleni()
{
    // A disabled edit keeps its number; the tick box tells whether that number counts.
    UzPodl->setEnabled(UzPodlU->isChecked());
    NadPodl->setEnabled(NadPodlU->isChecked());
    H->setEnabled(Hu->isChecked());
    Material->setEnabled(MaterialU->isChecked());
    PVyp->setEnabled(ZjednodusenyVypocet->isChecked());
}

void TBudovy::zapisHodnoty()
{
    // The target is whichever building m_index names at this moment. Called after the index has
    // moved, it would write one building's values into another's section.
    if (tBudova *b = aBudova())
        WorkControlsEx(*b->Data, dwWrite, pn5, b->Section());
}

// The values come in layers, each over the one before: the form's defaults, then "\Objekt\" if
// zObjektu is set, then the building's own section. A height found only in "\Objekt\" as 12,5 thus
// replaces the form's 2 and stays.
void TBudovy::nactiHodnoty(bool zObjektu)
{
    // Each control set below may report a change. Without the flag zmena would write the
    // half-filled panel over the values about to be read.
    m_cteni = true;
    // The form's values first: a building without a value of its own
    // shows the default, not the previous building's.
    for (QCheckBox *c : {UzPodlU, NadPodlU, Hu, MaterialU, ZjednodusenyVypocet, PocitatPHP, Historicky})
        c->setChecked(false);
    UzPodl->setText(QStringLiteral("1"));
    NadPodl->setText(QStringLiteral("2"));
    H->SetFloat(2);
    PVyp->SetFloat(40);
    Material->SetItemIndex(0);
    TypObjektuStavby->setCurrentIndex(0);
    // "\Objekt\" keeps the values of the building that was current at the
    // last save; a file from before the buildings has them only there.
    // The form's values are this page's defaults: a value missing in the
    // building's section keeps what "\Objekt\" or the form gave, never a
    // default the calculation windows hold under the same name.
    auto cti = [this](tDataFile &data, const QString &section) {
        // The defaults held in Implic are taken out for the time of the read, and the destructor
        // puts them back even when the read throws.
        struct Vrat
        {
            tDataFile &data;
            QStringList implic;
            ~Vrat() { data.Implic = std::move(implic); }
        } vrat{data, std::exchange(data.Implic, {})};
        WorkControlsEx(data, dwRead, pn5, section);
    };
    if (zObjektu)
        cti(m_pages.Data(), kObjekt);
    if (tBudova *b = aBudova())
        cti(*b->Data, b->Section());
    povoleni();
    m_cteni = false;
}

void TBudovy::zmena()
{
    // This test separates the user's edits from values set by code; every handler of an input on
    // the panel relies on it.
    if (m_cteni || !m_pages.inEdit())
        return;
    // The calculation windows read the building's section; the shown
    // compartment takes it when its page is shown again.
    zapisHodnoty();
    // The mark waits for VzitZmenu, apart from the project's own change flag set on the next line.
    m_zmena = true;
    m_pages.wZmena(true);
}

bool TBudovy::VzitZmenu()
{
    // Asking clears the mark, so one change is reported once, and a second call without a new edit
    // gives false.
    return std::exchange(m_zmena, false);
}

void TBudovy::naplnCombo()
{
    // The combo is rebuilt in the order of the list, so its index and the index into Seznam mean
    // the same building. Callers set m_index before they call this.
    const QSignalBlocker block(Budovy);
    Budovy->clear();
    for (tBudova *b : Seznam())
        Budovy->addItem(b->VisibleName());
    Budovy->setCurrentIndex(m_index);
}

void TBudovy::ReadBudovy()
{
    m_cteni = true;
    tDataFile &data = m_pages.Data();
    // Data without the key counts as version 5, here and in Pridat.
    const int verze = data.ReadInteger(kDesktop, QStringLiteral("verze"), 5);
    for (tBudova *b : Seznam()) {
        b->SetVerze(verze);
        b->Ctrl = {pn5};
    }
    // A stored index is brought into the list: 3 in a project of two buildings becomes 1, and a
    // negative one becomes 0. Without buildings it is 0, and aBudova then gives null.
    m_index = qBound(0, data.ReadInteger(kObjekt, QStringLiteral("Budova"), 0), qMax(0, int(Seznam().size()) - 1));
    naplnCombo();
    // The panel shows what the file holds; a save writes the panel back.
    nactiHodnoty(true);
    // nactiHodnoty has cleared the flag at its end, so it is set again for the rest of the
    // reading.
    m_cteni = true;
    {
        const QSignalBlocker block(TypVypoctu);
        // Only 0 and 1 are items of this combo; a stored value outside them is moved to the nearer
        // one.
        TypVypoctu->setCurrentIndex(qBound(0, data.ReadInteger(kObjekt, QStringLiteral("TypVypoctu"), 0), 1));
    }
    m_cteni = false;
    m_pages.EditOff();
    // This has to come before UpdateBtns, which takes the enabled combo as the sign of a project
    // with several buildings, and after TypVypoctu has its index, which UpdateBudovy reads as
    // well.
    Budovy->setEnabled(TypVypoctu->currentIndex() == 1);
    UpdateBudovy();
    UpdateBtns();
    m_pages.EditOn();
}

void TBudovy::WriteBudovy()
{
    tDataFile &data = m_pages.Data();
    data.WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), TypVypoctu->currentIndex());
    // The section of the building on screen gets the panel's present values; the others were
    // written when the panel left them.
    zapisHodnoty();
    data.WriteInteger(kObjekt, QStringLiteral("Budova"), m_index);
    tLines lines;
    // The lines follow the order of the list, so a move made by Posun is stored with them.
    for (tBudova *b : Seznam())
        lines.append({b->Name, b});
    data.WriteString(kObjekt, QStringLiteral("Budovy"), GUIDsCommaText(lines), wsCommaSep);
    for (tBudova *b : Seznam())
        b->WriteStr(QStringLiteral("Name"), b->Name);
}

void TBudovy::BudovyChange(int index)
{
    if (index < 0 || index >= Seznam().size())
        return;
    m_pages.EditOff();
    // The order matters: the panel goes to the old building, then the index moves, then the new
    // building's values come in. zapisHodnoty is called directly, so looking at another building
    // does not mark the project as changed.
    zapisHodnoty();
    m_index = index;
    nactiHodnoty();
    naplnCombo();
    UpdateBtns();
    m_pages.EditOn();
}

void TBudovy::TypObjektuStavbyChange()
{
    // This comes first so that the building's section already holds the new type when the
    // compartment is made. It does its own test, and the test below repeats it for the creation.
    zmena();
    // A family house of a project without compartments gets its one
    // compartment after ČSN 73 0833 at once.
    if (m_cteni || !m_pages.inEdit() || TypObjektuStavby->currentIndex() != 2 || m_pages.Useky()->Count() > 0)
        return;
    m_pages.Useky()->NewItemName = QStringLiteral("Rodinný domek");
    // The name is meant for this one compartment. The destructor clears it on every way out, also
    // when the creation is called off, so the next new compartment does not take it.
    struct Konec { TProjektVypocty &p; ~Konec() { p.Useky()->NewItemName.clear(); } } konec{m_pages};
    m_pages.LastNewNorma = 33;
    try {
        m_pages.NewUsek(33);
    } catch (const EAbort &) {
        // Calling off the creation leaves the building's new type in place, since zmena has
        // already stored it.
        return;
    }
    // The house is computed the simplified way from the start: no routes,
    // only its built-up area and fire load.
    if (auto *v = qobject_cast<T_Vypocet02 *>(m_pages.AktVypocet(33))) {
        v->VytvorRD();
        v->UpdatePage(T_Vypocet::kRiziko);
    }
    m_pages.wZmena(true);
}

void TBudovy::VyberIndex(int index)
{
    // Unlike BudovyChange this moves only the index, the combo and the buttons. It does not test
    // the index and neither writes nor reads the panel, so both are up to the caller.
    m_index = index;
    const QSignalBlocker block(Budovy);
    Budovy->setCurrentIndex(index);
    UpdateBtns();
}

void TBudovy::nazvyUseku()
{
    // The visible names depend on the building and on the kind of construction, so the title and
    // each line of the compartment list are set again after either changes. A line without a
    // compartment behind it is passed over.
    m_pages.UpdateNadpisUseku();
    TListBoxAdapter &lb = m_pages.lbUsekyBox();
    for (int i = 0; i < lb.Count(); ++i)
        if (auto *u = dynamic_cast<tUsek *>(lb.Object(i)))
            lb.SetText(i, u->VisibleName());
}

void TBudovy::TypVypoctuClick()
{
    // The compartments' visible names read the kind of construction stored.
    m_pages.Data().WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), TypVypoctu->currentIndex());
    // The grouping reads the combo's new index, so it can only follow the user's choice.
    UpdateBudovy();
    nazvyUseku();
    Budovy->setEnabled(TypVypoctu->currentIndex() == 1);
    // With a single building the panel has to show the first one, as that is where UpdateBudovy
    // puts every compartment. BudovyChange stores the building being left, and the others remain
    // in the project.
    if (!Budovy->isEnabled() && m_index != 0)
        BudovyChange(0);
    UpdateBtns();
    // The calculation on screen holds building values of its own and takes them over again here.
    if (T_Vypocet *v = m_pages.Vypocet())
        v->UpdateDataZBudovy();
    m_pages.SetZmenaFlag();
}

void TBudovy::UpdateBtns()
{
    const bool vice = Budovy->isEnabled();
    pn6->setVisible(vice);
    for (QToolButton *b : {btPlus, btMinus, btRename, bt1, bt2})
        b->setVisible(vice);
    // The first building can be neither removed nor moved up, and the last cannot move down. Of
    // three buildings, index 2 has bt2 disabled because 2 < 2 is false.
    btMinus->setEnabled(m_index > 0);
    bt1->setEnabled(m_index > 0);
    bt2->setEnabled(m_index < Seznam().size() - 1);
}

void TBudovy::UpdateBudovy()
{
    const QList<tBudova *> budovy = Seznam();
    // The lists are emptied before the test for an empty project and then filled from scratch, so
    // repeated calls do not double the entries.
    for (tBudova *b : budovy) {
        b->fUseky.clear();
        b->fMistnosti.clear();
    }
    if (budovy.isEmpty())
        return;
    const bool vice = TypVypoctu->currentIndex() == 1;
    tUseky *useky = m_pages.Useky();
    for (int i = 0; i < useky->Count(); ++i) {
        tUsek *u = useky->GetUsek(i);
        if (!u)
            continue;
        // For a single building the compartment's own assignment is passed over but not changed,
        // so switching back to several buildings restores the grouping.
        tBudova *b = vice ? u->Budova() : budovy.first();
        // A compartment without a building of its own counts with the first, which therefore has
        // to exist; the return above sees to that.
        if (!b)
            b = budovy.first();
        b->fUseky.append({u->Name, u});
        b->fMistnosti.append(u->MojeMistnosti());
    }
}

void TBudovy::Pridat(const QString &name)
{
    const QString jmeno = name.trimmed();
    if (jmeno.isEmpty())
        return;
    m_pages.EditOff();
    // Editing comes back on when the function is left, also by the exception for a name already in
    // use.
    struct On { TProjektVypocty &p; ~On() { p.EditOn(); } } on{m_pages};
    // Names that differ only in case count as the same. The exception is for the caller to show,
    // as ptejSePridat does.
    for (tBudova *b : Seznam())
        if (b->Name.compare(jmeno, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("Stavební objekt \"%1\" již existuje!").arg(jmeno));
    // The project's list holds this object by a plain pointer, and Odstranit takes it out of the
    // list before deleting it.
    auto *b = new tBudova(jmeno, kBudova, &m_pages.Data(), nullptr, {pn5});
    b->SetVerze(m_pages.Data().ReadInteger(kDesktop, QStringLiteral("verze"), 5));
    b->WriteStr(QStringLiteral("Name"), b->Name);
    // The index still names the building shown before, so its values are stored now, ahead of the
    // move to the new one.
    zapisHodnoty();
    m_pages.Projekt().SeznamBudov().append(b);
    m_index = int(Seznam().size()) - 1;
    naplnCombo();
    // The form is reset at the start of this read, so the new building does not take over what the
    // panel showed for the previous one.
    nactiHodnoty();
    UpdateBtns();
    // A new building is part of the project: without the change mark it
    // would be lost on closing.
    m_pages.SetZmenaFlag();
}

void TBudovy::Prejmenovat(const QString &name)
{
    const QString jmeno = name.trimmed();
    tBudova *akt = aBudova();
    // An unchanged name ends here without marking the project as changed.
    if (jmeno.isEmpty() || !akt || jmeno == Budovy->currentText())
        return;
    // The building is not compared with itself, so a change of case alone, such as "Dům A" to "dům
    // a", is accepted.
    for (tBudova *b : Seznam())
        if (b != akt && b->Name.compare(jmeno, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("Stavební objekt \"%1\" již existuje!").arg(jmeno));
    {
        m_pages.EditOff();
        struct On { TProjektVypocty &p; ~On() { p.EditOn(); } } on{m_pages};
        akt->Rename(jmeno);
        akt->WriteStr(QStringLiteral("Name"), akt->Name);
        // The combo and the compartments' visible names carry the building's name, so both are
        // refreshed after the rename.
        naplnCombo();
        nazvyUseku();
    }
    m_pages.SetZmenaFlag();
}

void TBudovy::Odstranit()
{
    tBudova *pryc = aBudova();
    // The first building always stays: it takes over the compartments of the removed one.
    if (m_index <= 0 || !pryc)
        return;
    QList<tBudova *> &budovy = m_pages.Projekt().SeznamBudov();
    tBudova *prvni = budovy.first();
    {
        m_pages.EditOff();
        struct On { TProjektVypocty &p; ~On() { p.EditOn(); } } on{m_pages};
        tUseky *useky = m_pages.Useky();
        // The compartments move over while the removed building still exists, since the comparison
        // needs its pointer.
        for (int i = 0; i < useky->Count(); ++i)
            if (tUsek *u = useky->GetUsek(i); u && u->Budova() == pryc) {
                u->SetBudova(prvni->GUID());
                // Its rows follow it: the report picks a building's rows by
                // "Objekt", and a removed building's would be printed nowhere.
                m_pages.Konstrukce().Konstrukce().PrepisObjekt(u->GUID(), prvni->GUID());
            }
        // The section's name comes from the building itself, so the section is deleted before the
        // object.
        m_pages.Data().DeleteSection(pryc->Section());
        budovy.removeOne(pryc);
        delete pryc;
        // The index is set without zapisHodnoty: the panel still shows the removed building, and
        // writing it now would put those values into the first one.
        m_index = 0;
        naplnCombo();
        nactiHodnoty();
        nazvyUseku();
        if (T_Vypocet *v = m_pages.Vypocet())
            v->UpdateDataZBudovy();
        UpdateBtns();
    }
    m_pages.SetZmenaFlag();
}

void TBudovy::Posun(int smer)
{
    QList<tBudova *> &budovy = m_pages.Projekt().SeznamBudov();
    // smer is -1 for up and 1 for down; a step beyond either end changes nothing.
    const int kam = m_index + smer;
    if (kam < 0 || kam >= budovy.size() || m_index < 0 || m_index >= budovy.size())
        return;
    budovy.swapItemsAt(m_index, kam);
    // The index follows the building, so the panel already shows the right values and needs no
    // reading. Of A, B, C with C chosen, a step up gives A, C, B and the index 1.
    m_index = kam;
    naplnCombo();
    UpdateBtns();
    m_pages.SetZmenaFlag();
}

void TBudovy::PriradUsek(int index)
{
    // index counts in the order of Seznam, as popupBudov numbers its items, and the compartment is
    // the current one of the project's list.
    tUsek *u = m_pages.Useky()->AktUsek();
    const QList<tBudova *> budovy = Seznam();
    if (!u || index < 0 || index >= budovy.size())
        return;
    {
        m_pages.EditOff();
        struct On { TProjektVypocty &p; ~On() { p.EditOn(); } } on{m_pages};
        // The assignment goes by GUID and not by position, so moving buildings in the list later
        // does not change it.
        u->SetBudova(budovy[index]->GUID());
        // The compartment's constructions and closures go with it.
        m_pages.Konstrukce().Konstrukce().PrepisObjekt(u->GUID(), budovy[index]->GUID());
        // The compartment on screen now belongs to another building, so its page takes that
        // building's values.
        if (T_Vypocet *v = m_pages.Vypocet())
            v->UpdateDataZBudovy();
        m_pages.UpdateNadpisUseku();
        m_pages.lbUsekyBox().SetText(m_pages.Useky()->Index(), u->VisibleName());
    }
    m_pages.SetZmenaFlag();
}

// --- the questions ----------------------------------------------------------------------

void TBudovy::ptejSePridat()
{
    QString name;
    // A cancelled question changes nothing.
    if (!TDialogPrompt::instance().Input(QStringLiteral("Název stavebního objektu"), QStringLiteral("Název stavebního objektu"), name))
        return;
    try {
        Pridat(name);
    } catch (const Exception &e) {
        TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), e.message(), MB_OK | MB_ICONHAND);
    }
}

void TBudovy::ptejSePrejmenovat()
{
    // The question starts from the present name; confirming it untouched has no effect in
    // Prejmenovat.
    QString name = Budovy->currentText();
    if (!TDialogPrompt::instance().Input(QStringLiteral("Název stavebního objektu"), QStringLiteral("Nový název stavebního objektu"), name))
        return;
    try {
        Prejmenovat(name);
    } catch (const Exception &e) {
        TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), e.message(), MB_OK | MB_ICONHAND);
    }
}

void TBudovy::ptejSeOdstranit()
{
    // The same condition as in Odstranit, tested here so that the user is not asked about a
    // building that would stay anyway.
    if (m_index <= 0)
        return;
    // The second button, No, is the default of the question, so pressing Enter by habit does not
    // remove a building.
    if (TDialogPrompt::instance().Ask(QStringLiteral("Potvrzení"),
                                      QStringLiteral("Opravdu chcete odstranit budovu \"%1\" z objektu?").arg(Budovy->currentText()),
                                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
        == mrYes)
        Odstranit();
}

void TBudovy::popupBudov(const QPoint &at)
{
    // With a single building there is nothing to choose from, and without a current compartment
    // nothing to assign.
    if (!Budovy->isEnabled())
        return;
    tUsek *u = m_pages.Useky()->AktUsek();
    if (!u)
        return;
    // The menu is built anew for each press, so the indices its items capture fit the present
    // order of the buildings.
    pmBudovy->clear();
    const QList<tBudova *> budovy = Seznam();
    tBudova *jeho = u->Budova();
    for (int i = 0; i < budovy.size(); ++i) {
        QAction *a = pmBudovy->addAction(budovy[i]->Name);
        a->setCheckable(true);
        // The tick marks the compartment's present building; one without a building has no item
        // ticked.
        a->setChecked(jeho && jeho->GUID().compare(budovy[i]->GUID(), Qt::CaseInsensitive) == 0);
        connect(a, &QAction::triggered, this, [this, i] { PriradUsek(i); });
    }
    // popup returns at once, and the choice arrives later through the action's signal.
    pmBudovy->popup(at);
}

// The title panel of the compartment: a press offers the buildings.
bool TBudovy::eventFilter(QObject *watched, QEvent *event)
{
    // The right button is the title's own menu of calculation methods.
    if (watched == m_pages.pnNUseku && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        popupBudov(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // The press ends here and does not reach the title panel, even when popupBudov had nothing
        // to offer.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
