// The smoke-venting page: the inputs of the variant's method, the warnings
// on input combinations and the tables of the building's groups.

#include "CommaText.h"
#include "Common.h"
#include "RadioGroup.h"
#include "StrankyInterni.h"
#include "StrankyVypoctu.h"
#include "VariantyRules.h"
#include "items/VyberZTabulky.h"
#include "VyberZTabulkyDlg.h"
#include "Format.h"
#include "items/Pol.h"
#include "tables/Tabulky02.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace stranky;

namespace {

// Gives -1 both for a missing combo and for one without a selection, so callers handle the two
// alike.
int index(T_Vypocet *w, const char *name)
{
    auto *c = w->Ctl<QComboBox>(QLatin1String(name));
    return c ? c->currentIndex() : -1;
}

// Selects the first item containing Text; nothing happens when none does.
void vybratPolozku(T_Vypocet *w, QComboBox *box, const QString &text)
{
    // Callers pass the result of Ctl unchecked, so a missing combo ends here.
    if (!box)
        return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const int i = PolozkaObsahujici(items, text);
    if (i < 0)
        return;
    // setCurrentIndex doesn't emit `activated`, so handlers tied to that signal don't run and the
    // change is reported here.
    box->setCurrentIndex(i);
    w->SetZmena();
}

// The text of a table row before its first column mark.
QString textRadku(const QStringList &vybrano)
{
    if (vybrano.isEmpty())
        return QString();
    const QString &row = vybrano.first();
    // Columns are parted by character 1. A row "A", mark, "B" gives "A"; a row without a mark
    // gives an empty text.
    const qsizetype mark = row.indexOf(QChar(1));
    return mark < 0 ? QString() : row.left(mark).trimmed();
}

} // namespace

// `activated` fires only for a user's choice, so selecting a method from code doesn't run
// TypVetraniClick through this connection.
void TStrankyVypoctu::initOdvetrani()
{
    if (auto *c = w->Ctl<QComboBox>(QStringLiteral("TypVetrani")))
        connect(c, &QComboBox::activated, this, [this] { TypVetraniClick(); });
}

// Adapts the page to the method, whose combo index is also the tab index in pcVetrani. An index
// without a tab leaves the current tab, but the panels and the label are still updated.
void TStrankyVypoctu::TypVetraniClick()
{
    w->SetZmena();
    const int metoda = index(w, "TypVetrani");
    if (auto *pc = w->Ctl<QTabWidget>(QStringLiteral("pcVetrani")); pc && metoda >= 0 && metoda < pc->count())
        pc->setCurrentIndex(metoda);
    ukaz(QStringLiteral("pnVetrani"), true);
    ukaz(QStringLiteral("pnVysledekVetrani"), true);
    // HschCKU belongs to method 0 alone. The label below has a special text for method 1; every
    // other index, -1 included, gets the "Ag" text.
    ukaz(QStringLiteral("HschCKU"), metoda == 0);
    if (QLabel *l = popisek(QStringLiteral("Sklapky")))
        l->setText(metoda == 1 ? QStringLiteral("Plocha klapky [m2]") : QStringLiteral("Plocha klapky Ag [m2]"));
}

// The warning depends on the pair of values, so both combos get the same result whichever one was
// changed.
void TStrankyVypoctu::DobaRozvojeClick()
{
    w->SetZmena();
    // Only the two combos of the DIN page decide.
    const QString v = VarovaniRozvoje(index(w, "din_DobaRozvoje"), index(w, "din_RychlostPozaru"));
    varuj(QStringLiteral("din_DobaRozvoje"), v);
    varuj(QStringLiteral("din_RychlostPozaru"), v);
}

// The check needs the method as well as the value, because VarovaniPrivodu takes both.
void TStrankyVypoctu::CprivodChange()
{
    w->SetZmena();
    varuj(QStringLiteral("Cprivod"), VarovaniPrivodu(index(w, "TypVetrani"), cislo(w->Ctl(QStringLiteral("Cprivod")))));
}

// Serves both height inputs: HCKU holds the value that is checked, and DIN_HCKU is copied into it
// first.
void TStrankyVypoctu::HCKUChange(QWidget *sender)
{
    w->SetZmena();
    auto *hcku = w->Ctl<TEditN>(QStringLiteral("HCKU"));
    // The copy goes one way only. If setting HCKU's text calls this method again with HCKU as
    // sender, nothing is copied back and no loop arises.
    if (sender && sender->objectName() == QLatin1String("DIN_HCKU") && hcku)
        hcku->setText(qobject_cast<TEditN *>(sender)->text());
    const QString v = VarovaniVysky(index(w, "TypVetrani"), cislo(hcku), cislo(w->Ctl(QStringLiteral("Z"))));
    varuj(QStringLiteral("HCKU"), v);
    // The DIN page shows the height the warning is about.
    varuj(QStringLiteral("DIN_HCKU"), v);
}

// Shows the group box for the building type; a missing radio group counts as type 0. For the other
// types the risk group is selected again from the texts TabulkyNFS stored: SkRizikV for type 1,
// SkRizikS for the rest.
void TStrankyVypoctu::TypObjektuClick()
{
    auto *g = w->Ctl<TRadioGroup>(QStringLiteral("TypObjektu"));
    const int typ = g ? g->ItemIndex() : 0;
    ukaz(QStringLiteral("gbNevyrobni"), typ == 0);
    ukaz(QStringLiteral("gbVyrobni"), typ != 0);
    // While a record is being read, its own selection must stay, so the combo is changed only in
    // editing.
    if (typ != 0 && w->inEdit())
        if (tPol *ku = Akt(9))
            vybratPolozku(w, w->Ctl<QComboBox>(QStringLiteral("SkupinaRizika")),
                          ku->ReadStr(typ == 1 ? QStringLiteral("SkRizikV") : QStringLiteral("SkRizikS"), QString()));
    w->SetZmena();
}

// Opens the table for the building type, starting from the row chosen last, and carries the pick
// over to the combo, the stored data and the combo's hint. Cancelling returns before anything is
// written.
void TStrankyVypoctu::TabulkyNFS()
{
    tPol *ku = Akt(9);
    auto *g = w->Ctl<TRadioGroup>(QStringLiteral("TypObjektu"));
    if (!ku || !g || !gTabulky02)
        return;
    tDataFile &data = w->Okno()->Data();
    RResult R;
    if (g->ItemIndex() == 0) {
        // Rows contain control characters as column marks, so the list is stored masked. Reading
        // undoes the steps in reverse: unmask first, then split.
        QStringList vybrano = ParseCommaText(UnmaskControlChars(data.ReadCommaString(ku->Section(), QStringLiteral("SkUzivani"))));
        if (!VyberZTabulky(gTabulky02->TabSU.get(), R, vybrano, w))
            return;
        auto *box = w->Ctl<QComboBox>(QStringLiteral("SkupinaUzivani"));
        // The number is formatted without decimals, so 3 becomes "3", and the first item
        // containing that text is selected.
        vybratPolozku(w, box, Format(QStringLiteral("%0.0n"), {double(R.Cisla[0])}));
        data.WriteString(ku->Section(), QStringLiteral("SkUzivani"), MaskControlChars(CommaTextOf(vybrano)), wsCommaSep);
        // The hint is set after the selection, so the row's text stands even if selecting has run
        // SkupinaClick, which puts a general hint there.
        if (box)
            box->setToolTip(textRadku(vybrano));
    } else {
        QStringList vybrano = ParseCommaText(UnmaskControlChars(data.ReadCommaString(ku->Section(), QStringLiteral("SkRizik"))));
        if (!VyberZTabulky(gTabulky02->TabSR.get(), R, vybrano, w))
            return;
        // Both texts are stored whichever type is set now, so TypObjektuClick can switch between
        // them without opening the table again.
        ku->WriteStr(QStringLiteral("SkRizikV"), R.Texty[0]);
        ku->WriteStr(QStringLiteral("SkRizikS"), R.Texty[1]);
        auto *box = w->Ctl<QComboBox>(QStringLiteral("SkupinaRizika"));
        vybratPolozku(w, box, g->ItemIndex() == 1 ? R.Texty[0] : R.Texty[1]);
        data.WriteString(ku->Section(), QStringLiteral("SkRizik"), MaskControlChars(CommaTextOf(vybrano)), wsCommaSep);
        if (box)
            box->setToolTip(textRadku(vybrano));
    }
    w->SetZmena();
}

// Shared by both group combos; the sender's name decides which hint it gets. Outside editing the
// hint is left alone.
void TStrankyVypoctu::SkupinaClick(QWidget *sender)
{
    // A choice by hand replaces the table row shown as the hint.
    if (w->inEdit() && sender)
        sender->setToolTip(sender->objectName() == QLatin1String("SkupinaUzivani")
                               ? QStringLiteral("Skupina užívání dle přílohy 1")
                               : QStringLiteral("Skupina rizika dle přílohy 2"));
    w->SetZmena();
}

namespace stranky {

// HCKUChange and the two Skupina handlers pass the widget on, because one method serves two
// controls and must know which one called.
void RegisterOdvetrani(T_Vypocet *w, HandlerRegistry &r)
{
    obsluha(r, w, "TypVetraniClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TypVetraniClick(); });
    obsluha(r, w, "din_DobaRozvojeClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.DobaRozvojeClick(); });
    obsluha(r, w, "CprivodChange", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.CprivodChange(); });
    obsluha(r, w, "HCKUChange", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) { s.HCKUChange(b); });
    obsluha(r, w, "TypObjektuClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TypObjektuClick(); });
    obsluha(r, w, "sbTabulkyNFSClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TabulkyNFS(); });
    obsluha(r, w, "SkupinaUzivaniClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) { s.SkupinaClick(b); });
    obsluha(r, w, "SkupinaRizikaClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *b) { s.SkupinaClick(b); });
    obsluha(r, w, "TiskODVClick", [](T_Vypocet *v, TStrankyVypoctu &s, QWidget *) {
        // Only editing writes the item directly; the change is reported in both cases.
        if (v->inEdit())
            if (tPol *var = s.Akt(8))
                var->Write();
        v->SetZmena();
    });
}

} // namespace stranky
