// The escape-route page: the inputs by route type and standard code, the
// galleries, and the persons taken from rooms.

#include "CommaText.h"
#include "ControlBinding.h"
#include "RadioGroup.h"
#include "StrankyInterni.h"
#include "StrankyVypoctu.h"
#include "VariantyRules.h"
#include "items/Mistnost.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

using namespace stranky;

namespace {

// Shows, hides and fills the route inputs to suit the choices made in a few combo boxes and a
// check box. A user's choice reaches the click methods through the signals connected in initCesty,
// while RegisterCesty offers the same methods by name. TypCestyClick settles what the route type
// and standard allow, then hands over to SetObrCesty or TypPavlaceClick for the tab to show.
// Controls are looked up by name through w and may be absent. The enumerators are tab positions in
// pcCestyExt, so they must follow the order of its pages.
enum { kObrazek1 = 0, kObrazek2, kProdlouzeni, kPavlace };

// A missing combo box gives -1, the same as one with nothing selected, so callers need only one
// case for "no choice".
int index(T_Vypocet *w, const char *name)
{
    auto *c = w->Ctl<QComboBox>(QLatin1String(name));
    return c ? c->currentIndex() : -1;
}

// The combo boxes of the page take the window colour while focused and the
// tooltip colour otherwise.
class TBarvaFokusu : public QObject
{
public:
    using QObject::QObject;
    // Static, so that initCesty can colour a box before any focus event arrives. Base and Button
    // are both set because styles differ in which of them they paint a combo box with.
    static void barva(QComboBox *c, bool fokus)
    {
        QPalette pal = c->palette();
        pal.setColor(QPalette::Base, QApplication::palette().color(fokus ? QPalette::Base : QPalette::ToolTipBase));
        pal.setColor(QPalette::Button, QApplication::palette().color(fokus ? QPalette::Button : QPalette::ToolTipBase));
        c->setPalette(pal);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            if (auto *c = qobject_cast<QComboBox *>(o))
                barva(c, e->type() == QEvent::FocusIn);
        // The event is only observed: returning true would keep the combo box from handling its
        // own focus change.
        return false;
    }
};

// The route's inputs and the pages of pictures and prolongations stand side
// by side where the compartment side is wide enough, else the pages go
// below the inputs: side by side they made a 1366 px screen scroll sideways.
class TRadekNaSloupec : public QObject
{
public:
    // The row is the parent, so this object goes away with it and the two plain pointers need no
    // cleanup. The first uprav() covers a row that gets no further event.
    TRadekNaSloupec(QWidget *radek, QBoxLayout *layout) : QObject(radek), m_radek(radek), m_layout(layout)
    {
        radek->installEventFilter(this);
        uprav();
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // LayoutRequest matters as much as Resize: showing or hiding a part changes the width
        // needed while the row's own width may stay the same.
        if (o == m_radek && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
            uprav();
        return false;
    }

private:
    // Adds up the minimum widths of the shown parts and compares the sum with the row's width.
    // Parts of 500 and 400 with a spacing of 6 need 906: at 906 they stand side by side, at 905
    // they stack, and the minimum width becomes 500.
    void uprav()
    {
        int vedle = 0, nejsirsi = 0, viditelnych = 0;
        for (int i = 0; i < m_layout->count(); ++i) {
            QLayoutItem *it = m_layout->itemAt(i);
            // isHidden() rather than !isVisible(): parts of a page that is not on screen yet must
            // still count.
            if (!it->widget() || it->widget()->isHidden())
                continue;
            const int w = it->minimumSize().width();
            vedle += w;
            nejsirsi = std::max(nejsirsi, w);
            ++viditelnych;
        }
        vedle += std::max(0, viditelnych - 1) * m_layout->spacing();
        // The row may be as narrow as its widest part: the page is then laid
        // out in a column instead of scrolling.
        if (m_radek->minimumWidth() != nejsirsi)
            m_radek->setMinimumWidth(std::max(1, nejsirsi));
        const auto smer = m_radek->width() >= vedle ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Setting the direction invalidates the layout and brings another LayoutRequest back here,
        // so it is set only when it changes.
        if (m_layout->direction() != smer)
            m_layout->setDirection(smer);
    }

    QWidget *m_radek;
    QBoxLayout *m_layout;
};

} // namespace

void TStrankyVypoctu::initCesty()
{
    if (auto *radek = w->Ctl<QWidget>(QStringLiteral("pnCestaRadek")))
        if (auto *l = qobject_cast<QBoxLayout *>(radek->layout()))
            new TRadekNaSloupec(radek, l);
    // The result line wraps within the page instead of widening it.
    if (auto *vysledek = w->Ctl<QLabel>(QStringLiteral("pnVysledkuCesty")))
        vysledek->setWordWrap(true);
    auto *f = new TBarvaFokusu(this);
    for (const char *n : {"ZpusobUniku", "ProvedeniUseku", "TypCastecne", "Typ34", "SPB", "TypPavlace", "UnikPo"})
        if (auto *c = w->Ctl<QComboBox>(QLatin1String(n))) {
            // One filter object serves all these boxes; the colour is set at once because no
            // FocusOut has come yet.
            c->installEventFilter(f);
            TBarvaFokusu::barva(c, false);
        }
    // Reading a variant runs the type's click, also when it keeps its index.
    for (const char *n : {"TypCesty", "TypPavlace", "UnikPo"})
        if (auto *c = w->Ctl<QComboBox>(QLatin1String(n)))
            connect(c, &QComboBox::activated, this, [this, n] {
                // activated comes from the user's choice, not from setCurrentIndex, so code that
                // sets an index must run the click itself.
                if (qstrcmp(n, "TypCesty") == 0)
                    TypCestyClick();
                else if (qstrcmp(n, "TypPavlace") == 0)
                    TypPavlaceClick();
                else
                    UnikPoClick();
            });
}

void TStrankyVypoctu::TypCestyClick()
{
    w->SetZmena();
    const int t = index(w, "TypCesty");
    tUsek *u = w->Usek();
    // The compartment's own standard takes precedence; the page's is used only when there is no
    // compartment.
    const int n = u ? u->Norma : w->Norma();
    const tViditelnostCesty v = ViditelnostCesty(t, n);
    ukaz(QStringLiteral("ZpusobUniku"), v.ZpusobUniku);
    ukaz(QStringLiteral("ProvedeniUseku"), v.ProvedeniUseku);
    ukaz(QStringLiteral("TypCastecne"), v.TypCastecne);
    ukaz(QStringLiteral("Typ34"), v.Typ34);
    ukaz(QStringLiteral("SPB"), v.SPB);
    ukaz(QStringLiteral("TypPavlace"), v.TypPavlace);
    auto *pc = w->Ctl<QTabWidget>(QStringLiteral("pcCestyExt"));
    if (!pc)
        return;
    pc->setTabVisible(kObrazek1, v.Obrazek1);
    pc->setTabVisible(kObrazek2, v.Obrazek2);
    pc->setTabVisible(kProdlouzeni, v.Prodlouzeni);
    // The gallery page depends on the gallery type as well as on the route type.
    pc->setTabVisible(kPavlace, PavlaceViditelne(t, index(w, "TypPavlace")));
    // The first page shown.
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i)) {
            pc->setCurrentIndex(i);
            break;
        }
    // Indexes 0 and 1, and -1 for no choice, go through the gallery type, which also sets the
    // direction inputs.
    if (t >= 2)
        SetObrCesty();
    else
        TypPavlaceClick();
    w->TypCestyRodiny();
}

// Reads which tabs are visible, so it must run after the setTabVisible calls.
void TStrankyVypoctu::SetObrCesty()
{
    auto *pc = w->Ctl<QTabWidget>(QStringLiteral("pcCestyExt"));
    if (!pc)
        return;
    pc->setCurrentIndex(pc->isTabVisible(kObrazek1) ? kObrazek1 : kObrazek2);
}

void TStrankyVypoctu::TypPavlaceClick()
{
    auto *typ = w->Ctl<QComboBox>(QStringLiteral("TypPavlace"));
    auto *pc = w->Ctl<QTabWidget>(QStringLiteral("pcCestyExt"));
    // A gallery type hidden by TypCestyClick has no say, so the tabs stay as the route type left
    // them.
    if (!typ || !pc || typ->isHidden())
        return;
    const int p = typ->currentIndex();
    const bool pavlace = PavlaceViditelne(index(w, "TypCesty"), p);
    // Read before the tab is hidden, since QTabWidget moves to another page when its current one
    // disappears.
    const bool aktivni = pc->currentIndex() == kPavlace;
    pc->setTabVisible(kPavlace, pavlace);
    if (!pavlace && aktivni)
        SetObrCesty();
    else if (pavlace && w->inEdit())
        pc->setCurrentIndex(kPavlace);
    const bool smery = SmeryPavlaceViditelne(p);
    for (const char *n : {"Unik1", "Unik2", "VsechnySHZ", "lbObrazekPavlace"})
        ukaz(QLatin1String(n), smery);
    typ->setToolTip(HintPavlace(p));
    w->SetZmena();
}

void TStrankyVypoctu::UnikPoClick()
{
    w->SetZmena();
    // Stairs have a slope, the level has none.
    ukaz(QStringLiteral("SklonSchodu"), index(w, "UnikPo") > 0);
}

void TStrankyVypoctu::AzVypoctuClick()
{
    UkazAzVypoctu();
    w->SetZmena();
}

// Does not call SetZmena itself; AzVypoctuClick adds that for a click. A missing check box counts
// as unchecked and leaves the field editable.
void TStrankyVypoctu::UkazAzVypoctu()
{
    auto *c = w->Ctl<QCheckBox>(QStringLiteral("AzVypoctu"));
    const bool zVypoctu = c && c->isChecked();
    if (auto *a = w->Ctl<TEditN>(QStringLiteral("A"))) {
        a->SetReadOnly(zVypoctu);
        // The field showed the compartment's a and was not read with this
        // route: the route's own a comes back.
        if (!zVypoctu && ControlTag(a) < 0) {
            if (tPol *cesta = Akt(4)) {
                // Signals are blocked so that putting the stored value back is not taken for an
                // edit.
                const QSignalBlocker b(a);
                a->SetFloat(cesta->Data->ReadFloat(cesta->Section(), QStringLiteral("A"), 1));
            }
            // Clearing the negative tag makes the restore happen once; later calls keep what the
            // user has typed.
            SetControlTag(a, 0);
        }
    }
    w->AzVypoctuRodiny();
}

// Offers the rooms with the route's stored choice preselected, then sums their persons into the
// three count fields. Cancelling leaves the fields and the stored choice untouched.
void TStrankyVypoctu::OsobyZMistnosti()
{
    tPol *cesta = Akt(4);
    tMistnosti *mistnosti = w->Mistnosti();
    if (!cesta || !mistnosti || !mistnosti->JLB)
        return;
    tDataFile &data = w->Okno()->Data();
    const QString klic = QStringLiteral("Místnosti");
    QStringList sel = ParseCommaText(data.ReadCommaString(cesta->Section(), klic));
    QStringList all;
    for (int i = 0; i < mistnosti->JLB->Count(); ++i)
        all << mistnosti->JLB->Text(i);
    if (!Vyber_(QStringLiteral("Místností k únikové cestě"), 2, false, sel, all))
        return;
    int celkem = 0, omezene = 0, nepohyblive = 0;
    for (const QString &jmeno : std::as_const(sel)) {
        const int i = all.indexOf(jmeno);
        tPol *m = i < 0 ? nullptr : mistnosti->JLB->Object(i);
        // A stored name that matches no listed room adds nothing to the sums.
        if (!m)
            continue;
        celkem += data.ReadInteger(m->Section(), QStringLiteral("PocetOsob"), 0);
        omezene += data.ReadInteger(m->Section(), QStringLiteral("PocetOsobO"), 0);
        nepohyblive += data.ReadInteger(m->Section(), QStringLiteral("PocetOsobN"), 0);
    }
    // PocetOsob is the room's total, so the other two groups are subtracted. Rooms with 10, 2, 1
    // and 5, 0, 1 sum to 15, 2, 2 and give 11 here.
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("PocOsobSamPoh")))
        e->SetInteger(celkem - omezene - nepohyblive);
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("PocOsobOmPoh")))
        e->SetInteger(omezene);
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("PocOsobNepoh")))
        e->SetInteger(nepohyblive);
    // The names are kept with the route so that the next opening starts from this choice.
    data.WriteString(cesta->Section(), klic, CommaTextOf(sel), wsCommaSep);
    w->SetZmena();
}

namespace stranky {

void RegisterCesty(T_Vypocet *w, HandlerRegistry &r)
{
    obsluha(r, w, "TypCestyClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TypCestyClick(); });
    obsluha(r, w, "TypPavlaceClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TypPavlaceClick(); });
    obsluha(r, w, "UnikPoClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.UnikPoClick(); });
    obsluha(r, w, "AzVypoctuClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.AzVypoctuClick(); });
    obsluha(r, w, "PocOsobSamPohBtnClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.OsobyZMistnosti(); });
    obsluha(r, w, "TiskVCClick", [](T_Vypocet *v, TStrankyVypoctu &s, QWidget *) {
        // The current item is written only during editing, whereas SetZmena runs either way.
        if (v->inEdit())
            if (tPol *var = s.Akt(3))
                var->Write();
        v->SetZmena();
    });
}

} // namespace stranky
