/*
 * Counts the persons in occupied areas: one dialog works out the number for a single area, from a
 * table row or with a constant coefficient, and another lists the areas with their total.
 * ZadejPocetOsob loads the list, runs the list dialog and stores the list on OK. In the
 * single-area dialog a change of an input or of the mode ends in prepocti, which enables fields,
 * refreshes the computed number and decides whether the area may be confirmed. While m_plnim is
 * set prepocti does nothing, so Priprav has to trigger it after filling.
 */
#include "Osoba.h"

#include "Common.h"
#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"
#include "Format.h"
#include "SlotGuard.h"
#include "VyberZTabulkyDlg.h"
#include "tables/Tabulky02.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

// Builds a number field for values from 0 up. The type decides the rest: a float gets two decimals
// and a step of 0.1, an integer no decimals and a step of 1.
TEditN *cislo(QWidget *parent, const char *name, TEditTypes typ)
{
    auto *e = new TEditN(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditType(typ);
    e->SetEditPrecision(typ == etFloat ? 2 : 0);
    if (typ == etFloat)
        e->SetNumFormat(QStringLiteral("%.2n"));
    e->SetIncrement(typ == etFloat ? 0.1 : 1);
    e->SetCheckType(ctMinEq);
    e->SetCheckMinimum(0);
    e->SetHint(QStringLiteral("|Hodnota musí být větší nebo rovna 0"));
    return e;
}

// An empty or non-finite field gives nullopt, which keeps a missing value apart from an entered 0
// when it is passed to VypocetOsob.
std::optional<double> cisloEditu(const TEditN *e)
{
    if (e->text().isEmpty())
        return std::nullopt;
    const double v = e->GetFloat();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// GetInteger can return the marker kEmptyInteger. It is filtered out here so that it never enters
// the computation as a real count.
std::optional<int> celeEditu(const TEditN *e)
{
    if (e->text().isEmpty() || e->GetInteger() == kEmptyInteger)
        return std::nullopt;
    return e->GetInteger();
}

} // namespace

T_Osoba::T_Osoba(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_Osoba"));
    KalkulackaKlavesou(this);
    setWindowTitle(QStringLiteral("Zadání počtu osob dle ČSN 730818"));
    auto *g = new QGridLayout(this);
    int r = 0;
    // Puts a label and its widget on row r and moves on to the next row. lb hands the label back
    // to a caller that needs it later.
    const auto radek = [&](const QString &popis, QWidget *w, QLabel **lb = nullptr) {
        auto *l = new QLabel(popis, this);
        l->setBuddy(w);
        if (lb)
            *lb = l;
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        ++r;
    };
    edNazev = new TEditN(this);
    edNazev->setObjectName(QStringLiteral("edNazev"));
    edNazev->setMinimumWidth(300);
    radek(QStringLiteral("Popis položky:"), edNazev);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->addItems({QStringLiteral("z tabulkových hodnot  (čl.4.1 a,b)"),
                     QStringLiteral("konstantním koeficientem (čl.4.1 c)")});
    radek(QStringLiteral("Typ zadání:"), cbTyp);
    sbTabulka = new QToolButton(this);
    sbTabulka->setObjectName(QStringLiteral("sbTabulka"));
    sbTabulka->setText(QStringLiteral("Tabulka..."));
    sbTabulka->setToolTip(QStringLiteral("Tabulka obsazení místností"));
    // radek has already advanced r, so r - 1 is the row of cbTyp and the button lands beside it.
    g->addWidget(sbTabulka, r - 1, 2);
    edPlocha = cislo(this, "edPlocha", etFloat);
    radek(QStringLiteral("Plocha [m2]:"), edPlocha);
    edPocetOsob = cislo(this, "edPocetOsob", etInteger);
    radek(QStringLiteral("Počet osob:"), edPocetOsob, &lbPocetOsob);
    lbPocetOsob->setToolTip(QStringLiteral("Projektovaný počet osob."));
    edKoef = cislo(this, "edKoef", etFloat);
    // The coefficient, the area per person and the computed number stay disabled: prepocti does
    // not enable them, and their values come from the table, the constant or the computation.
    edKoef->setEnabled(false);
    radek(QStringLiteral("Koeficient:"), edKoef);
    edPlochaNO = cislo(this, "edPlochaNO", etFloat);
    edPlochaNO->setEnabled(false);
    radek(QStringLiteral("Plocha na os.:"), edPlochaNO);
    edVypocteno = cislo(this, "edVypocteno", etInteger);
    edVypocteno->setEnabled(false);
    radek(QStringLiteral("Vypočtený počet osob:"), edVypocteno);
    g->addWidget(new QLabel(QStringLiteral("Vybraná položka z tabulky:"), this), r++, 0, 1, 3);
    meTabulka = new QPlainTextEdit(this);
    meTabulka->setObjectName(QStringLiteral("meTabulka"));
    meTabulka->setReadOnly(true);
    meTabulka->setToolTip(QStringLiteral("Popis vybrané tabulkové hodnoty"));
    meTabulka->setMaximumHeight(70);
    g->addWidget(meTabulka, r++, 0, 1, 3);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    const tTlacitkaZadani tlacitka = PridejTlacitkaZadani(this, h);
    btOK = tlacitka.OK;
    btCancel = tlacitka.Storno;
    btDalsi = tlacitka.Dalsi;
    btOK->setToolTip(QStringLiteral("Zapsat"));
    btDalsi->setToolTip(QStringLiteral("Zapsat a zadat další plochu"));
    g->addLayout(h, r, 0, 1, 3);
    // edVypocteno is not among these fields because prepocti writes to it, and a connection would
    // make prepocti call itself.
    for (TEditN *e : {edPlocha, edPocetOsob, edKoef, edPlochaNO})
        connect(e, &QLineEdit::textChanged, this, [this] { prepocti(); });
    connect(edNazev, &QLineEdit::textChanged, this, [this] { prepocti(); });
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this] { typZmenen(); });
    // activated comes from the user's choice even if the same item is picked again, whereas
    // currentIndexChanged needs a real change. Picking mode 0 a second time therefore opens the
    // table again.
    connect(cbTyp, &QComboBox::activated, this, [this](int i) {
        RunGuarded([this, i] {
            if (i == 1) {
                // currentIndexChanged may already have run typZmenen with the former row, so the
                // description is refreshed after m_tabulka is replaced.
                m_tabulka = kKonstantniKoeficient;
                typZmenen();
            } else {
                Tabulka();
            }
        });
    });
    connect(sbTabulka, &QToolButton::clicked, this, [this] { RunGuarded([this] { Tabulka(); }); });
}

void T_Osoba::Priprav(const QString &iValue, const QStringList &iOtvory, double iPlocha)
{
    m_plnim = true;
    const tOsoba o(iValue);
    btDalsi->setVisible(iValue.isEmpty());
    edNazev->setText(o.zNazev);
    edPlocha->SetFloat(o.zPlocha);
    edPlochaNO->SetFloat(o.zPlochaNO);
    edPocetOsob->SetInteger(o.zPocetOsob);
    edKoef->SetFloat(o.zKoefNA);
    edVypocteno->SetInteger(o.vPocetOsob);
    m_tabulka = o.zTabulka;
    // A stored type outside 0 to 1 is pulled to the nearer mode, so 5 selects mode 1 and the combo
    // is not left without a selection.
    cbTyp->setCurrentIndex(std::clamp(o.zTyp, 0, 1));
    if (iValue.isEmpty()) {
        // A new area overrides the name and area just filled in: with three areas present the name
        // is "plocha 4" and the area is iPlocha.
        edNazev->setText(Format(QStringLiteral("plocha %d"), {int(iOtvory.size()) + 1}));
        edPlocha->SetFloat(iPlocha);
    }
    m_plnim = false;
    // Called directly because setCurrentIndex emits nothing when the index stays the same, and any
    // prepocti during the filling was held back by m_plnim.
    typZmenen();
    if (iValue.isEmpty())
        cbTyp->setFocus();
    else
        btOK->setFocus();
}

tKonecZadani T_Osoba::Execute(const QString &iValue, const QStringList &iOtvory, double iPlocha)
{
    Priprav(iValue, iOtvory, iPlocha);
    return tKonecZadani(exec());
}

void T_Osoba::popis()
{
    // In mode 0 m_tabulka is a table row whose first two columns are shown. In mode 1 it is plain
    // text.
    if (cbTyp->currentIndex() == 0)
        meTabulka->setPlainText(RowColumnText(0, m_tabulka) + u' ' + RowColumnText(1, m_tabulka));
    else
        meTabulka->setPlainText(m_tabulka);
}

void T_Osoba::typZmenen()
{
    const bool tabulkou = cbTyp->currentIndex() == 0;
    sbTabulka->setEnabled(tabulkou);
    // In the constant mode the coefficient is set here also when a stored area is opened, so the
    // stored coefficient is replaced.
    if (!tabulkou)
        edKoef->SetFloat(kKoeficientRezimu1);
    popis();
    prepocti();
}

void T_Osoba::Tabulka()
{
    if (!gTabulky02)
        return;
    RResult R;
    QStringList v = {m_tabulka};
    if (!VyberZTabulky(gTabulky02->Tab1.get(), R, v, this) || v.isEmpty())
        return;
    edPlochaNO->SetFloat(R.Cisla[0]);
    edKoef->SetFloat(R.Cisla[1]);
    m_tabulka = v.first();
    popis();
    // SetFloat triggers prepocti only if the text changes, so this call covers a row with the same
    // numbers as before.
    prepocti();
}

void T_Osoba::prepocti()
{
    if (m_plnim)
        return;
    const bool tabulkou = cbTyp->currentIndex() == 0;
    const auto naOsobu = cisloEditu(edPlochaNO);
    const auto koef = cisloEditu(edKoef);
    // A missing value counts as 0 here. With an area per person of 0 and a coefficient of 1.5 the
    // area is locked and the number of persons is open. Disabling a field does not clear it, so
    // its value still goes to VypocetOsob.
    edPlocha->setEnabled(tabulkou && naOsobu.value_or(0) != 0);
    edPocetOsob->setEnabled(koef.value_or(0) != 0);
    const int n = VypocetOsob(cbTyp->currentIndex(), cisloEditu(edPlocha), naOsobu, koef, celeEditu(edPocetOsob));
    edVypocteno->SetInteger(n);
    // An area that yields no persons cannot be confirmed.
    const bool ok = !edNazev->text().isEmpty() && n > 0;
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

QString T_Osoba::Value() const
{
    tOsoba o;
    o.zNazev = edNazev->text();
    // The number is taken from the field prepocti filled. The empty marker and negative values are
    // stored as 0.
    o.vPocetOsob = std::max(0, edVypocteno->GetInteger() == kEmptyInteger ? 0 : edVypocteno->GetInteger());
    o.zPlocha = cisloEditu(edPlocha).value_or(0);
    o.zPlochaNO = cisloEditu(edPlochaNO).value_or(0);
    o.zPocetOsob = celeEditu(edPocetOsob).value_or(0);
    o.zKoefNA = cisloEditu(edKoef).value_or(0);
    o.zTyp = cbTyp->currentIndex();
    // Taken from m_tabulka and not from meTabulka, which in mode 0 shows joined columns instead of
    // the row itself.
    o.zTabulka = m_tabulka;
    return o.Text();
}

// --- The list ------------------------------------------------------------------------------

T_ZadaniOsob::T_ZadaniOsob(double iPlocha, QWidget *parent)
    : T_SeznamZaznamu({QStringLiteral("Seznam obsazených ploch:"), QStringLiteral("&Nová plocha..."),
                       QStringLiteral("&Upravit plochu..."), QStringLiteral("Odstranit plochu...")},
                      parent)
{
    setObjectName(QStringLiteral("_ZadaniOsob"));
    setWindowTitle(QStringLiteral("Zadání počtu osob dle ČSN 730818"));
    edCelkem = new TEditN(this);
    edCelkem->setObjectName(QStringLiteral("edCelkem"));
    edCelkem->SetEditType(etInteger);
    edCelkem->SetReadOnly(true);
    Vysledky->addWidget(new QLabel(QStringLiteral("Celkový počet osob:"), this), 0, 0);
    Vysledky->addWidget(edCelkem, 0, 1);
    cbZvysit = new QCheckBox(QStringLiteral("zvýšit o 30% dle ČSN 73 0834 čl. 5.6.9"), this);
    cbZvysit->setObjectName(QStringLiteral("cbZvysit"));
    cbZvysit->hide();
    Vysledky->addWidget(cbZvysit, 1, 0, 1, 3);
    Vysledky->setColumnStretch(2, 1);
    // clicked reacts to the user and not to setChecked, so ZadejPocetOsob can restore the option
    // without starting a computation before the list is filled.
    connect(cbZvysit, &QCheckBox::clicked, this, [this] { Prepocti(); });
    lbSeznam->setMouseTracking(true);
    Editor = [this, iPlocha](const QString &in, QString &out) {
        T_Osoba d(this);
        const tKonecZadani k = d.Execute(in, Hodnoty(), iPlocha);
        if (k != kzStorno)
            out = d.Value();
        return k;
    };
    btOk->setFocus();
}

QString T_ZadaniOsob::Hint(const tOsoba &o)
{
    const QString radek = RowColumnText(0, o.zTabulka) + u' ' + RowColumnText(1, o.zTabulka);
    // The area is named only for a zero coefficient. With a coefficient of 1.5 the hint gives just
    // the persons and the table row.
    const QString s = o.zKoefNA == 0
                          ? Format(QStringLiteral("%d osob, plocha %n m2, %s"), {o.vPocetOsob, o.zPlocha, radek})
                          : Format(QStringLiteral("%d osob, %s"), {o.vPocetOsob, radek});
    QString r;
    WrapAtBlanks(s, 80, r);
    // If the wrapping returns nothing, the unwrapped text serves as the hint.
    return r.isEmpty() ? s : r;
}

QString T_ZadaniOsob::Nazev(const QString &hodnota) const
{
    return tOsoba(hodnota).zNazev;
}

void T_ZadaniOsob::Prepocti()
{
    QList<tOsoba> osoby;
    for (const QString &h : Hodnoty())
        osoby << tOsoba(h);
    // isHidden is asked because isVisible would be false for the box until the dialog itself is on
    // screen, and the option would be lost in a computation before that.
    m_celkem = CelkemOsob(osoby, !cbZvysit->isHidden() && cbZvysit->isChecked());
    edCelkem->SetInteger(m_celkem);
    // Row i belongs to record i. The double bound keeps the loop inside both should their lengths
    // differ.
    for (int i = 0; i < lbSeznam->count() && i < osoby.size(); ++i)
        lbSeznam->item(i)->setToolTip(Hint(osoby.at(i)));
}

bool ZadejPocetOsob(int Norma, tDataFile &Data, const QString &Section, int &PO, double iPlocha, QWidget *parent)
{
    T_ZadaniOsob d(iPlocha, parent);
    // Integer division accepts the codes 340 to 349: 342 / 10 is 34, while 802 / 10 is 80.
    const bool zvysit = Norma / 10 == 34;
    const QString kZvysit = QStringLiteral("Zvysit");
    // The box is shown and set before Nastav, since Prepocti counts the option only when the box
    // is not hidden.
    d.cbZvysit->setVisible(zvysit);
    if (zvysit)
        d.cbZvysit->setChecked(Data.ReadBool(Section, kZvysit, false));
    d.Nastav(ParseCommaText(Data.ReadCommaString(Section, QStringLiteral("Osoby"))));
    const bool ok = d.exec() == QDialog::Accepted;
    if (zvysit)
        Data.WriteBool(Section, kZvysit, d.cbZvysit->isChecked());
    // After a cancel the stored list and PO keep their values. Only the option above has been
    // written.
    if (!ok)
        return false;
    Data.WriteString(Section, QStringLiteral("Osoby"), CommaTextOf(d.Hodnoty()), wsCommaSep);
    PO = d.Celkem();
    return true;
}
