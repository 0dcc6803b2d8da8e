/*
 * Runs two dialogs for the goods stored in a warehouse compartment: one edits a single content,
 * the other keeps the list and shows the resulting Q and area. EditObsahy45 reads the stored list,
 * hands it to the list dialog and writes it back on OK. The list dialog opens the single one
 * through its Editor callback. Contents travel between the two, and to storage, as text that
 * tObsah45 parses and writes.
 */
#include "Obsah45.h"

#include "Common.h"
#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"
#include "Format.h"
#include "SlotGuard.h"
#include "VyberZTabulkyDlg.h"
#include "tables/Tabulky02.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

T_Obsah45::T_Obsah45(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_Obsah45"));
    KalkulackaKlavesou(this);
    setWindowTitle(QStringLiteral("Obsah skladu"));
    auto *g = new QGridLayout(this);
    edNazev = new TEditN(this);
    edNazev->setObjectName(QStringLiteral("edNazev"));
    edNazev->setMinimumWidth(320);
    g->addWidget(new QLabel(QStringLiteral("Popis obsahu místnosti:"), this), 0, 0, 1, 2);
    g->addWidget(edNazev, 1, 0, 1, 2);
    edH = EditMnozstvi(this, "edH", true);
    edM = EditMnozstvi(this, "edM", true);
    edPlocha = EditMnozstvi(this, "edPlocha", false);
    g->addWidget(new QLabel(QStringLiteral("Výhřevnost [MJ/kg]:"), this), 2, 0);
    g->addWidget(edH, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("m [kg/m2/min]:"), this), 3, 0);
    g->addWidget(edM, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Plocha [m2]:"), this), 4, 0);
    g->addWidget(edPlocha, 4, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    const tTlacitkaZadani tlacitka = PridejTlacitkaZadani(this, h);
    btOK = tlacitka.OK;
    btCancel = tlacitka.Storno;
    btDalsi = tlacitka.Dalsi;
    g->addLayout(h, 5, 0, 1, 2);
    btOK->setEnabled(false);
    btDalsi->setEnabled(false);
    // textChanged also fires when code fills the fields, which is why Priprav needs m_plnim.
    for (TEditN *e : {edNazev, edH, edM, edPlocha})
        connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
    connect(edH, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaH(); }); });
    connect(edM, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaM(); }); });
}

void T_Obsah45::Priprav(const QString &iValue, const QStringList &iObsahy)
{
    // While m_plnim is set zmena returns at once, so the buttons are not judged on a half-filled
    // form. The explicit zmena below makes up for it.
    m_plnim = true;
    m_o = tObsah45(iValue);
    btDalsi->setVisible(iValue.isEmpty());
    edNazev->setText(m_o.zNazev);
    edH->SetFloat(m_o.zH);
    edM->SetFloat(m_o.zM);
    edPlocha->SetFloat(m_o.zPlocha);
    m_plnim = false;
    if (iValue.isEmpty()) {
        // The number is the list size plus one: with two contents present the proposal is "obsah
        // 3".
        edNazev->setText(Format(QStringLiteral("obsah %d"), {int(iObsahy.size()) + 1}));
        edPlocha->setFocus();
    }
    zmena();
    // Must follow zmena, since a disabled button cannot take the focus. A complete content can be
    // confirmed with Enter at once, an incomplete one starts at the area.
    if (!iValue.isEmpty())
        (btOK->isEnabled() ? static_cast<QWidget *>(btOK) : edPlocha)->setFocus();
}

tKonecZadani T_Obsah45::Execute(const QString &iValue, const QStringList &iObsahy)
{
    Priprav(iValue, iObsahy);
    return tKonecZadani(exec());
}

bool T_Obsah45::Uplny() const
{
    return !edNazev->text().isEmpty() && HodnotaEditu(edPlocha) > 0 && HodnotaEditu(edM) > 0 && HodnotaEditu(edH) > 0;
}

void T_Obsah45::zmena()
{
    if (m_plnim)
        return;
    const bool ok = Uplny();
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

void T_Obsah45::TabulkaH()
{
    if (!gTabulky02)
        return;
    RResult R;
    // The table opens on the row of the value in the field, typed or picked.
    QStringList v = PredvyberProHodnotu(*gTabulky02->TabK2, m_o.zTabulkaK, 0, HodnotaEditu(edH));
    if (!VyberZTabulky(gTabulky02->TabK2.get(), R, v, this) || v.isEmpty())
        return;
    // The row key has no field of its own. It stays in m_o, so that the next opening of the table
    // and Value can use it.
    m_o.zTabulkaK = v.first();
    edH->SetFloat(R.Cisla[0]);
    // The picked row's description becomes the name too and replaces whatever was typed there.
    const QString popis = Zalomeno(RowColumnText(1, m_o.zTabulkaK));
    edH->SetHint(popis);
    edNazev->setText(popis);
}

void T_Obsah45::TabulkaM()
{
    if (!gTabulky02)
        return;
    RResult R;
    // v carries the preselected row in and the picked row out. After a cancel, or with no row
    // returned, the fields and m_o stay as they were.
    QStringList v = {m_o.zTabulkaM};
    if (!VyberZTabulky(gTabulky02->TabG.get(), R, v, this) || v.isEmpty())
        return;
    m_o.zTabulkaM = v.first();
    edM->SetFloat(R.M());
    const QString popis = Zalomeno(RowColumnText(0, m_o.zTabulkaM));
    edM->SetHint(popis);
    edNazev->setText(popis);
}

QString T_Obsah45::Value() const
{
    // Starts from a copy of m_o so that the table rows, which the widgets below do not supply, get
    // into the text as well.
    tObsah45 o = m_o;
    o.zNazev = edNazev->text();
    o.zH = HodnotaEditu(edH);
    o.zPlocha = HodnotaEditu(edPlocha);
    o.zM = HodnotaEditu(edM);
    return o.Text();
}

T_ZadaniObsahu45::T_ZadaniObsahu45(QWidget *parent)
    : T_SeznamZaznamu({QStringLiteral("Obsah požárního úseku skladu:"), QStringLiteral("&Nový obsah..."),
                       QStringLiteral("&Upravit obsah..."), QStringLiteral("Odstranit obsah...")},
                      parent)
{
    setObjectName(QStringLiteral("_ZadaniObsahu45"));
    setWindowTitle(QStringLiteral("Výpočet Q pro požární úsek skladu"));
    edQ = VysledekEdit("edQ");
    edS = VysledekEdit("edS");
    Vysledky->addWidget(new QLabel(QStringLiteral("Q [MW/m2]"), this), 0, 0);
    Vysledky->addWidget(edQ, 0, 1);
    Vysledky->addWidget(new QLabel(QStringLiteral("Plocha [m2]"), this), 1, 0);
    Vysledky->addWidget(edS, 1, 1);
    Vysledky->setColumnStretch(2, 1);
    // An empty in means a new content. On cancel out is left untouched, and the returned code
    // tells the list what to do with it.
    Editor = [this](const QString &in, QString &out) {
        T_Obsah45 d(this);
        const tKonecZadani k = d.Execute(in, Hodnoty());
        if (k != kzStorno)
            out = d.Value();
        return k;
    };
}

QString T_ZadaniObsahu45::Nazev(const QString &hodnota) const
{
    return tObsah45(hodnota).zNazev;
}

void T_ZadaniObsahu45::Prepocti()
{
    QList<tObsah45> obsahy;
    for (const QString &h : Hodnoty())
        obsahy << tObsah45(h);
    m_v = VypoctiQ45(obsahy);
    // The total is remembered once, at the first computation with a non-empty list. If the list
    // opens with 150 m2 and a content of 50 m2 is added, PrvniPlocha stays 150 while S becomes
    // 200.
    if (m_prvni && !obsahy.isEmpty()) {
        m_prvni = false;
        m_os = m_v.S;
    }
    edQ->SetFloat(m_v.q);
    edS->SetFloat(m_v.S);
}

bool EditObsahy45(tDataFile &Data, double &Q, double &S, const QString &Section, double &Os, QWidget *parent)
{
    T_ZadaniObsahu45 d(parent);
    d.Nastav(ParseCommaText(Data.ReadCommaString(Section, QStringLiteral("ObsahProQ45"))));
    const bool ok = d.exec() == QDialog::Accepted;
    // Read from the dialog whatever the result, so after a cancel these are the figures it
    // computed last, while the stored list is not rewritten.
    Q = d.Vysledek().q;
    S = d.Vysledek().S;
    Os = d.PrvniPlocha();
    if (ok)
        Data.WriteString(Section, QStringLiteral("ObsahProQ45"), CommaTextOf(d.Hodnoty()), wsCommaSep);
    return ok;
}
