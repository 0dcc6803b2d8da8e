// The separation-distance page: only the chosen purpose's page is bound,
// the percentage entry of the open area, the openings pickers and the heat
// flux inputs.

#include "CommaText.h"
#include "ControlBinding.h"
#include "StrankyInterni.h"
#include "StrankyVypoctu.h"
#include "VariantyRules.h"
#include "items/Otvory.h"
#include "items/Seznam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QTabWidget>

#include <algorithm>

using namespace stranky;

namespace {

// A double click restores the input's default.
class TVychozi : public QObject
{
public:
    // The edit is passed as parent, so the filter lives exactly as long as the input it watches.
    TVychozi(T_Vypocet *w, double v, QObject *parent) : QObject(parent), w(w), v(v) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Returning true keeps the double click from the edit, which would otherwise select a word
        // in the value just restored. A read-only edit falls through to false and handles the
        // click itself.
        if (e->type() == QEvent::MouseButtonDblClick)
            if (auto *edit = qobject_cast<TEditN *>(o); edit && !edit->isReadOnly()) {
                edit->SetFloat(v);
                w->SetZmena();
                return true;
            }
        return false;
    }

private:
    T_Vypocet *w;
    double v;
};

// A check box that isn't on the form counts as unchecked, so callers need no test of their own.
bool zaskrtnuto(T_Vypocet *w, const char *name)
{
    auto *c = w->Ctl<QCheckBox>(QLatin1String(name));
    return c && c->isChecked();
}

} // namespace

// Each input found gets its own filter holding its default: a double click in Istrecha, for
// example, writes 87. An input missing from the form is skipped. The combo's `activated` signal
// comes only from a user's choice, not from setCurrentIndex in code.
void TStrankyVypoctu::initOdstupy()
{
    const QList<QPair<const char *, double>> vychozi{
        {"emisivita", 1}, {"Icastecny", 60}, {"Istrecha", 87}, {"PoklesTepHustoty", 18.5}};
    for (const auto &[name, v] : vychozi)
        if (auto *e = w->Ctl<TEditN>(QLatin1String(name)))
            e->installEventFilter(new TVychozi(w, v, e));
    if (auto *c = w->Ctl<QComboBox>(QStringLiteral("OdstupPro")))
        connect(c, &QComboBox::activated, this, [this] { OdstupProClick(); });
}

// Switches the page and the binding together: tag 0 marks the page whose inputs belong to the
// distance, and -1 marks the others. The combo's index is used directly as the page index, so its
// items and the tabs of pcOdstupy must keep the same order.
void TStrankyVypoctu::OdstupProClick()
{
    w->SetZmena();
    auto *c = w->Ctl<QComboBox>(QStringLiteral("OdstupPro"));
    auto *pc = w->Ctl<QTabWidget>(QStringLiteral("pcOdstupy"));
    // With no choice (-1) or an item without a page, the tags and the visible page stay as they
    // were. The change is already reported by then.
    if (!c || !pc || c->currentIndex() < 0 || c->currentIndex() >= pc->count())
        return;
    w->OdstupProRodiny(c->currentIndex());
    // Only the inputs of the chosen purpose belong to the distance.
    for (int i = 0; i < pc->count(); ++i)
        SetControlTag(pc->widget(i), -1);
    pc->setCurrentIndex(c->currentIndex());
    SetControlTag(pc->currentWidget(), 0);
}

// Swaps which side is typed in: with the box checked, the three area inputs are read-only and the
// percentage is open; unchecked, it is the other way round.
void TStrankyVypoctu::zProcentaPoClick()
{
    const bool procentem = zaskrtnuto(w, "zProcentaPo");
    for (const char *n : {"ZcelaOPlocha", "CastOPlocha", "POPStrPlaste"})
        if (auto *e = w->Ctl<TEditN>(QLatin1String(n)))
            e->SetReadOnly(procentem);
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("ProcentaPo")))
        e->SetReadOnly(!procentem);
    // This must follow the read-only switches, because ProcentaPoChange looks at ZcelaOPlocha's
    // read-only state to decide whether the area is computed.
    ProcentaPoChange();
    w->SetZmena();
}

// Derives the open area from the wall's length and height and the percentage, and puts the whole
// of it into ZcelaOPlocha.
void TStrankyVypoctu::ProcentaPoChange()
{
    auto *zcela = w->Ctl<TEditN>(QStringLiteral("ZcelaOPlocha"));
    // A read-only ZcelaOPlocha is the sign of percentage entry, so a typed area is never
    // overwritten here. Outside editing the areas also stay as they are.
    if (w->inEdit() && zcela && zcela->isReadOnly()) {
        zcela->SetFloat(PlochaZProcenta(cislo(w->Ctl(QStringLiteral("DelkaOSteny"))),
                                        cislo(w->Ctl(QStringLiteral("ProcentaPo"))),
                                        cislo(w->Ctl(QStringLiteral("VyskaOSteny")))));
        // The other two areas are zeroed so that values left from direct entry don't remain beside
        // the computed one.
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("CastOPlocha")))
            e->SetFloat(0);
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("POPStrPlaste")))
            e->SetFloat(0);
    }
    w->SetZmena();
}

// Computes the area as height times width while _VlozitPlochu is checked: 1.5 and 2 give 3.
void TStrankyVypoctu::VyskaOtvoruChange()
{
    auto *vyska = w->Ctl<TEditN>(QStringLiteral("_VyskaOtvoru"));
    auto *delka = w->Ctl<TEditN>(QStringLiteral("_DelkaOtvoru"));
    auto *plocha = w->Ctl<TEditN>(QStringLiteral("_ZcelaOPlocha"));
    // While a distance is read its own area stays: the stored value wins
    // over the product of the stored dimensions.
    if (w->inEdit() && vyska && delka && plocha && zaskrtnuto(w, "_VlozitPlochu")) {
        const double v = vyska->GetFloat();
        const double d = delka->GetFloat();
        // If either number isn't finite, the area keeps its last value instead of taking over a
        // NaN or an infinity.
        if (std::isfinite(v) && std::isfinite(d))
            plocha->SetFloat(v * d);
    }
    w->SetZmena();
}

// Builds one row for each opening stored in the rooms' "Otvory" lists, in room order. The flag
// changes only which name comes first in the text, never the order of rows, and VyberOtvoru relies
// on this to match both forms by index. Without a room list the result is empty.
QList<TStrankyVypoctu::tOtvorRadek> TStrankyVypoctu::otvory(bool otvorPrvni) const
{
    QList<tOtvorRadek> r;
    tMistnosti *mistnosti = w->Mistnosti();
    if (!mistnosti || !mistnosti->JLB)
        return r;
    tDataFile &data = w->Okno()->Data();
    for (int i = 0; i < mistnosti->JLB->Count(); ++i) {
        tPol *m = mistnosti->JLB->Object(i);
        if (!m)
            continue;
        const QString mistnost = mistnosti->JLB->Text(i);
        for (const QString &s : ParseCommaText(data.ReadCommaString(m->Section(), QStringLiteral("Otvory")))) {
            const tOtvor o(s);
            const QString otvor = NazevOtvoru(s);
            tOtvorRadek radek;
            radek.text = otvorPrvni ? PolozkaOtvoru(otvor, mistnost, o.nPocet) : PolozkaOtvoru(mistnost, otvor, o.nPocet);
            radek.vyska = o.nVyska;
            radek.sirka = o.nSirka;
            radek.plocha = o.nPlocha;
            radek.pocet = o.nPocet;
            r << radek;
        }
    }
    return r;
}

// Lets the user pick openings and fills `edit` from them. The chosen texts are kept under the key
// with "ex" added, so the next call opens with the same choice. A cancelled dialog leaves inputs
// and stored data untouched.
void TStrankyVypoctu::VyberOtvoru(const QString &key, TEditN *edit)
{
    tPol *odstup = Akt(7);
    if (!odstup || !edit)
        return;
    tDataFile &data = w->Okno()->Data();
    const QString sec = odstup->Section();
    QList<tOtvorRadek> all = otvory(false);
    QStringList sel = ParseCommaText(data.ReadCommaString(sec, key + QStringLiteral("ex")));
    if (sel.isEmpty()) {
        // A choice stored by an older version names the opening first.
        const QStringList stara = ParseCommaText(data.ReadCommaString(sec, key));
        if (!stara.isEmpty()) {
            // Both lists come from the same rooms in the same order, so row i of one is row i of
            // the other. An old text is found in the opening-first list, and the room-first text
            // at that index takes its place. A text that no longer matches is dropped.
            const QList<tOtvorRadek> staraForma = otvory(true);
            for (const QString &s : stara)
                for (int i = 0; i < staraForma.size(); ++i)
                    if (staraForma[i].text == s && i < all.size()) {
                        sel << all[i].text;
                        break;
                    }
        }
    }
    // Sorting has to wait until the old choice is translated, since it breaks the match by index.
    // From here on rows are found by text through `najdi`.
    std::sort(all.begin(), all.end(), [](const tOtvorRadek &a, const tOtvorRadek &b) { return a.text < b.text; });
    QStringList texty;
    for (const tOtvorRadek &o : std::as_const(all))
        texty << o.text;
    auto najdi = [&all](const QString &text) -> const tOtvorRadek * {
        for (const tOtvorRadek &o : all)
            if (o.text == text)
                return &o;
        return nullptr;
    };
    // A nonzero variant takes the dimensions of a single opening; variant 0 adds up the areas of
    // all the chosen ones.
    if (w->VariantaO() != 0) {
        if (!Vyber_(QStringLiteral("Otvor v místnosti"), 2, true, sel, texty))
            return;
        const tOtvorRadek *o = nullptr;
        // The first chosen text that still has a row decides. If none has, nothing is set or
        // stored.
        for (const QString &s : std::as_const(sel))
            if ((o = najdi(s)))
                break;
        if (!o)
            return;
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("_VyskaOtvoru")))
            e->SetFloat(o->vyska);
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("_DelkaOtvoru")))
            e->SetFloat(o->sirka);
        // The area is set after the height and width, so the opening's own area stands even if
        // VyskaOtvoruChange has put their product there.
        edit->SetFloat(o->plocha);
        data.WriteString(sec, key + QStringLiteral("ex"), CommaTextOf(sel), wsString);
    } else {
        if (!Vyber_(QStringLiteral("Otvory v místnostech"), 2, false, sel, texty))
            return;
        double plocha = 0;
        for (const QString &s : std::as_const(sel))
            if (const tOtvorRadek *o = najdi(s))
                plocha += o->pocet * o->plocha;
        edit->SetFloat(plocha);
        data.WriteString(sec, key + QStringLiteral("ex"), CommaTextOf(sel), wsCommaSep);
    }
    w->SetZmena();
}

// Copies the height and width of one opening to VyskaHU and DelkaHU. The list isn't sorted here,
// so an index in `texty` is also the index of the row in `all`.
void TStrankyVypoctu::VyskaHUBtnClick()
{
    tPol *odstup = Akt(7);
    if (!odstup)
        return;
    tDataFile &data = w->Okno()->Data();
    const QString klic = QStringLiteral("OtvoryD+");
    const QList<tOtvorRadek> all = otvory(true);
    QStringList texty;
    for (const tOtvorRadek &o : all)
        texty << o.text;
    QStringList sel = ParseCommaText(data.ReadCommaString(odstup->Section(), klic));
    if (!Vyber_(QStringLiteral("Otvory v místnostech"), 2, true, sel, texty))
        return;
    for (const QString &s : std::as_const(sel)) {
        // Texts without a row are passed over, and the first match ends the method. Without a
        // match nothing is written and no change is reported.
        const int i = texty.indexOf(s);
        if (i < 0)
            continue;
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("VyskaHU")))
            e->SetFloat(all[i].vyska);
        if (auto *e = w->Ctl<TEditN>(QStringLiteral("DelkaHU")))
            e->SetFloat(all[i].sirka);
        data.WriteString(odstup->Section(), klic, CommaTextOf(sel), wsCommaSep);
        w->SetZmena();
        return;
    }
}

// Checked, Izcela is typed in and Panel2 is hidden. Unchecked, Izcela is read-only, the panel
// returns and TepelnyTokZVstupu is run.
void TStrankyVypoctu::zadanoIzcelaClick()
{
    const bool zadano = zaskrtnuto(w, "zadanoIzcela");
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("Izcela")))
        e->SetReadOnly(!zadano);
    ukaz(QStringLiteral("Panel2"), !zadano);
    if (!zadano)
        w->TepelnyTokZVstupu();
    w->SetZmena();
}

namespace stranky {

// Ties the handler names to the page's methods; the method that does the work gets the page
// object, not the widget.
void RegisterOdstupy(T_Vypocet *w, HandlerRegistry &r)
{
    obsluha(r, w, "OdstupProClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.OdstupProClick(); });
    obsluha(r, w, "zProcentaPoClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.zProcentaPoClick(); });
    obsluha(r, w, "ProcentaPoChange", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.ProcentaPoChange(); });
    obsluha(r, w, "_VyskaOtvoruChange", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.VyskaOtvoruChange(); });
    obsluha(r, w, "ZcelaOPlochaBtnClick", [](T_Vypocet *v, TStrankyVypoctu &s, QWidget *) {
        auto *e = v->Ctl<TEditN>(QStringLiteral("ZcelaOPlocha"));
        // Under percentage entry ZcelaOPlocha is read-only, so its picker doesn't open and can't
        // replace the computed area.
        if (e && !e->isReadOnly())
            s.VyberOtvoru(QStringLiteral("Otvory"), e);
    });
    obsluha(r, w, "_ZcelaOPlochaBtnClick", [](T_Vypocet *v, TStrankyVypoctu &s, QWidget *) {
        // The key "_Otvory" keeps this choice apart from the one under "Otvory". A missing input
        // is caught in VyberOtvoru.
        s.VyberOtvoru(QStringLiteral("_Otvory"), v->Ctl<TEditN>(QStringLiteral("_ZcelaOPlocha")));
    });
    obsluha(r, w, "VyskaHUBtnClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.VyskaHUBtnClick(); });
    obsluha(r, w, "zadanoIzcelaClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.zadanoIzcelaClick(); });
    obsluha(r, w, "TiskVOClick", [](T_Vypocet *v, TStrankyVypoctu &s, QWidget *) {
        // The item is written at once only while editing; the change is reported either way.
        if (v->inEdit())
            if (tPol *var = s.Akt(6))
                var->Write();
        v->SetZmena();
    });
}

} // namespace stranky
