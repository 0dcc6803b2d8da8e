/*
 * Collects the contents of a room and computes pn and an from them. One dialog edits a single
 * content: it unpacks the stored text, keeps the record in m_o beside the controls and packs both
 * into text again. The other dialog holds the list of such texts, opens the first one for adding
 * or changing an entry and recalculates from the whole list. The function at the end loads the
 * list from a section of the data file, runs the list dialog and stores list and result after OK.
 * Both families of standards share the controls, and m_norma decides what they mean.
 */
#include "Obsah.h"

#include "Common.h"
#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"
#include "Format.h"
#include "RadioGroup.h"
#include "SlotGuard.h"
#include "VyberZTabulkyDlg.h"
#include "items/TextovaPole.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// --- One content --------------------------------------------------------------------------

T_Obsah::T_Obsah(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_Obsah"));
    KalkulackaKlavesou(this);
    setWindowTitle(QStringLiteral("Obsah místnosti"));
    auto *g = new QGridLayout(this);
    int r = 0;
    // Puts a label and its control on the current row and moves on to the next one. Anything else
    // meant for the same row, such as a button in column 2, must therefore be added before the
    // call.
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
    edNazev->setMinimumWidth(320);
    auto *lbNazev = new QLabel(QStringLiteral("Popis obsahu místnosti:"), this);
    g->addWidget(lbNazev, r++, 0, 1, 3);
    g->addWidget(edNazev, r++, 0, 1, 3);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->addItems({QStringLiteral("v prostoru"), QStringLiteral("po povrchu paliva")});
    BarvaPodleFokusu(cbTyp);
    radek(QStringLiteral("Typ odhořívání:"), cbTyp);
    edHmotnost = EditMnozstvi(this, "edHmotnost");
    radek(QStringLiteral("Hmotnost [kg]:"), edHmotnost);
    edK = EditMnozstvi(this, "edK", true);
    radek(QStringLiteral("Součinitel K:"), edK);
    edPlocha = EditMnozstvi(this, "edPlocha");
    btPlocha = new QPushButton(QStringLiteral("Vypočítat plochu"), this);
    btPlocha->setObjectName(QStringLiteral("btPlocha"));
    btPlocha->hide();
    g->addWidget(btPlocha, r, 2);
    radek(QStringLiteral("Plocha [m2]:"), edPlocha);
    edM = EditMnozstvi(this, "edM", true);
    radek(QStringLiteral("m [kg/m2/min]:"), edM);
    edAm = EditMnozstvi(this, "edAm", true);
    cbNeznKp1 = new QCheckBox(QStringLiteral("nezn."), this);
    cbNeznKp1->setObjectName(QStringLiteral("cbNeznKp1"));
    cbNeznKp1->setChecked(true);
    g->addWidget(cbNeznKp1, r, 2);
    radek(QStringLiteral("Součinitel Am"), edAm, &lbAm);
    lbAm->setObjectName(QStringLiteral("lbAm"));
    edKp2 = EditMnozstvi(this, "edKp2", true);
    cbNeznKp2 = new QCheckBox(QStringLiteral("nezn."), this);
    cbNeznKp2->setObjectName(QStringLiteral("cbNeznKp2"));
    cbNeznKp2->setChecked(true);
    g->addWidget(cbNeznKp2, r, 2);
    radek(QStringLiteral("kp2"), edKp2, &lbKp2);
    lbKp2->setObjectName(QStringLiteral("lbKp2"));
    rgHorLatky = new TRadioGroup(this);
    rgHorLatky->setObjectName(QStringLiteral("rgHorLatky"));
    rgHorLatky->setTitle(QStringLiteral(" Typ látky "));
    rgHorLatky->SetItems({QStringLiteral("&pevná"), QStringLiteral("&kapalná"), QStringLiteral("p&lynná")});
    rgHorLatky->SetItemIndex(0);
    g->addWidget(rgHorLatky, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Popis položky z tabulky:"), this), r++, 0, 1, 3);
    mePopis = new QPlainTextEdit(this);
    mePopis->setObjectName(QStringLiteral("mePopis"));
    mePopis->setReadOnly(true);
    mePopis->setToolTip(QStringLiteral("Popis vybrané tabulkové hodnoty"));
    mePopis->setMaximumHeight(70);
    g->addWidget(mePopis, r++, 0, 1, 3);

    auto *h = new QHBoxLayout;
    h->addStretch(1);
    const tTlacitkaZadani tlacitka = PridejTlacitkaZadani(this, h);
    btOK = tlacitka.OK;
    btCancel = tlacitka.Storno;
    btDalsi = tlacitka.Dalsi;
    g->addLayout(h, r, 0, 1, 3);
    btOK->setEnabled(false);
    btDalsi->setEnabled(false);

    for (TEditN *e : {edNazev, edHmotnost, edK, edPlocha, edM})
        connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
    // textEdited comes only from the user's typing, not from SetFloat. A typed kp1 thus clears the
    // "nezn." tick, while a default filled in by the program leaves it. In the other family the
    // field holds Am, and the tick has no part in it.
    connect(edAm, &QLineEdit::textEdited, this, [this] {
        if (m_norma == 4)
            cbNeznKp1->setChecked(false);
    });
    connect(edKp2, &QLineEdit::textEdited, this, [this] {
        if (m_norma == 4)
            cbNeznKp2->setChecked(false);
    });
    connect(edAm, &QLineEdit::textChanged, this, [this] { zmena(); });
    connect(edKp2, &QLineEdit::textChanged, this, [this] { zmena(); });
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this] { typZmenen(); });
    connect(rgHorLatky, &TRadioGroup::itemClicked, this, [this] { horLatky(); });
    connect(cbNeznKp1, &QCheckBox::clicked, this, [this] { vychoziKp1(); });
    // Goes through horLatky rather than vychoziKp2 alone: clearing the tick must also bring back
    // the kp2 of the chosen table row.
    connect(cbNeznKp2, &QCheckBox::clicked, this, [this] { horLatky(); });
    connect(edK, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaK(); }); });
    connect(edM, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaM(); }); });
    connect(edAm, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaAm(); }); });
    connect(edKp2, &TEditN::btnClick, this, [this] { RunGuarded([this] { TabulkaKp2(); }); });
    // With m_sm = 30 and m_hsc = 8 the cube root is 2 and the area becomes 4 * 30 * 2 = 240.
    connect(btPlocha, &QPushButton::clicked, this,
            [this] { edPlocha->SetFloat(4 * m_sm * std::cbrt(m_hsc)); });
}

void T_Obsah::nastavHint(TEditN *e, const QString &text)
{
    e->SetHint(Zalomeno(text));
}

void T_Obsah::Priprav(const QString &iValue, int iNorma, double iSm, double iHsc, const QStringList &iObsahy,
                      int aNorma)
{
    // Filling the fields fires their change signals. While this flag is set, zmena ignores them,
    // so the buttons are not judged on a half-filled record.
    m_plnim = true;
    // Any number other than 4 is handled as the 0802 family.
    m_norma = iNorma == 4 ? 4 : 2;
    m_sm = iSm;
    m_hsc = iHsc;
    m_o = Obsahy::tObsah(iValue);
    const bool rodina4 = m_norma == 4;
    cbNeznKp1->setVisible(rodina4);
    cbNeznKp2->setVisible(rodina4);
    lbAm->setText(rodina4 ? QStringLiteral("kp1") : QStringLiteral("Součinitel Am"));
    lbKp2->setVisible(rodina4);
    edKp2->setVisible(rodina4);
    rgHorLatky->setVisible(rodina4);
    // The area can be calculated only for standard 45 and while the room has at most one content.
    btPlocha->setVisible(aNorma == 45 && iObsahy.size() < 2);
    btPlocha->setToolTip(Format(QStringLiteral("Sm=%3.2n, Hsc=%3.2n"), {iSm, iHsc}));
    // "Další" is offered only when a new content is entered; an existing one is changed one at a
    // time.
    btDalsi->setVisible(iValue.isEmpty());

    edNazev->setText(m_o.zNazev);
    // The index comes from stored text, so it is forced into the range of the list: 5 selects the
    // last item and -1 the first.
    cbTyp->setCurrentIndex(std::clamp(m_o.zTyp, 0, 1));
    edHmotnost->SetFloat(m_o.zHmotnost);
    edK->SetFloat(m_o.zK);
    edPlocha->SetFloat(m_o.zPlocha);
    edM->SetFloat(m_o.zM);
    cbNeznKp1->setChecked(m_o.zDefKp1 != 0);
    cbNeznKp2->setChecked(m_o.zDefKp2 != 0);
    rgHorLatky->SetItemIndex(std::clamp(m_o.zHorLatky, 0, 2));
    if (rodina4) {
        // A new content starts with both coefficients unknown, whatever the empty record says.
        if (iValue.isEmpty()) {
            cbNeznKp1->setChecked(true);
            cbNeznKp2->setChecked(true);
        }
        // The same edit shows kp1 here and Am in the other branch. The coefficient that is not
        // shown stays in m_o.
        edAm->SetFloat(m_o.zKp1);
        edKp2->SetFloat(m_o.zKp2);
        edAm->SetHint(QStringLiteral("Koeficient Kp1"));
        const QString popis = RowColumnText(1, m_o.zTabulkaKp2);
        nastavHint(edKp2, popis);
        mePopis->setPlainText(popis);
    } else {
        edAm->SetFloat(m_o.zAm);
        edKp2->SetFloat(m_o.zKp2);
        const QString popis = RowColumnText(1, m_o.zTabulkaAm);
        nastavHint(edAm, popis);
        mePopis->setPlainText(popis);
    }
    nastavHint(edK, RowColumnText(1, m_o.zTabulkaK));
    nastavHint(edM, RowColumnText(0, m_o.zTabulkaM));
    // Puts the defaults into a new content: for a solid, kp1 = 0.9 and kp2 = 1. A stored content
    // keeps its own values.
    if (rodina4 && iValue.isEmpty())
        horLatky();
    // Has to be cleared before typZmenen, whose call of zmena sets the OK button; the choice of
    // focus below reads that state.
    m_plnim = false;
    typZmenen();
    if (iValue.isEmpty()) {
        // The number is one more than the count of contents: with two in the list the name offered
        // is "obsah 3".
        edNazev->setText(Format(QStringLiteral("obsah %d"), {int(iObsahy.size()) + 1}));
        cbTyp->setFocus();
    } else if (btOK->isEnabled()) {
        btOK->setFocus();
    } else {
        cbTyp->setFocus();
    }
    zmena();
}

tKonecZadani T_Obsah::Execute(const QString &iValue, int iNorma, double iSm, double iHsc, const QStringList &iObsahy,
                              int aNorma)
{
    Priprav(iValue, iNorma, iSm, iHsc, iObsahy, aNorma);
    // The buttons end the dialog with values of this enum, and a rejected dialog gives 0, which is
    // kzStorno, so the cast always meets a named value.
    return tKonecZadani(exec());
}

bool T_Obsah::Uplny() const
{
    // An empty field reads as 0 and so fails the tests for a value above zero.
    const auto v = [](const TEditN *e) { return HodnotaEditu(e); };
    if (edNazev->text().isEmpty() || !(v(edAm) > 0))
        return false;
    const bool typ0 = cbTyp->currentIndex() == 0;
    // Burning in the space needs mass and K; burning on the surface needs area, m and K. A missing
    // value in a disabled field does not block OK.
    const bool mnozstvi = typ0 ? v(edHmotnost) > 0 && v(edK) > 0 : v(edPlocha) > 0 && v(edM) > 0 && v(edK) > 0;
    if (!mnozstvi)
        return false;
    if (m_norma == 4)
        return v(edKp2) > 0 && v(edKp2) <= 1 && v(edAm) > 0 && v(edAm) <= 1;
    return true;
}

void T_Obsah::zmena()
{
    if (m_plnim)
        return;
    const bool ok = Uplny();
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

void T_Obsah::typZmenen()
{
    const bool typ0 = cbTyp->currentIndex() == 0;
    // Fields of the other type are only disabled. Their values stay, return when the type is
    // switched back, and are stored by Value as well.
    edHmotnost->setEnabled(typ0);
    edPlocha->setEnabled(!typ0);
    btPlocha->setEnabled(!typ0);
    edM->setEnabled(!typ0);
    zmena();
}

void T_Obsah::vychoziKp1()
{
    // Without the tick the value is the user's own or comes from the kp1 dialog, so a change of
    // the kind of substance must not overwrite it.
    if (!cbNeznKp1->isChecked())
        return;
    // The first kind, a solid, gets 0.9; liquids and gases get 1.0.
    edAm->SetFloat(rgHorLatky->ItemIndex() == 0 ? 0.9 : 1.0);
    edAm->SetHint(QStringLiteral("Výchozí hodnota"));
}

void T_Obsah::vychoziKp2()
{
    if (!cbNeznKp2->isChecked())
        return;
    edKp2->SetFloat(1);
    edKp2->SetHint(QStringLiteral("Výchozí hodnota"));
}

void T_Obsah::horLatky()
{
    if (cbNeznKp2->isChecked()) {
        vychoziKp2();
    } else {
        const int s = rgHorLatky->ItemIndex();
        // Takes kp2 from the last chosen table row by the kind of substance: its T value for a
        // solid, its K value for a liquid. For a gas it is 1.0 whatever the row.
        edKp2->SetFloat(s == 0 ? m_o.zKp2T : s == 1 ? m_o.zKp2K : 1.0);
    }
    // Called in both cases, since the default kp1 depends on the kind too; it leaves a known kp1
    // alone.
    vychoziKp1();
}

void T_Obsah::TabulkaK()
{
    if (!gTabulky02)
        return;
    RResult R;
    // The table opens on the row of the value in the field, typed or picked.
    QStringList v = PredvyberProHodnotu(*gTabulky02->TabK2, m_o.zTabulkaK, 1, HodnotaEditu(edK));
    // The list carries the row to open on and brings back the row chosen. A cancelled choice
    // leaves here, before the record or a field is touched.
    if (!VyberZTabulky(gTabulky02->TabK2.get(), R, v, this) || v.isEmpty())
        return;
    m_o.zTabulkaK = v.first();
    edK->SetFloat(R.K());
    const QString popis = RowColumnText(1, m_o.zTabulkaK);
    nastavHint(edK, popis);
    // The description of the row also replaces the name of the content, as it does for m. The
    // choices of Am and kp2 leave the name alone and show their row in the description box.
    edNazev->setText(Zalomeno(popis));
}

void T_Obsah::TabulkaM()
{
    if (!gTabulky02)
        return;
    RResult R;
    // Opens on the row chosen last time; unlike K, the number in the field is not used to look for
    // a row.
    QStringList v = {m_o.zTabulkaM};
    if (!VyberZTabulky(gTabulky02->TabG.get(), R, v, this) || v.isEmpty())
        return;
    m_o.zTabulkaM = v.first();
    edM->SetFloat(R.M());
    const QString popis = RowColumnText(0, m_o.zTabulkaM);
    nastavHint(edM, popis);
    edNazev->setText(Zalomeno(popis));
}

void T_Obsah::TabulkaAm()
{
    if (m_norma == 4) {
        const tDialogKp1 d = DialogKp1();
        // The dialog works on copies, so when it is cancelled neither the field nor the stored
        // percentage changes.
        double kp1 = HodnotaEditu(edAm), proc = m_o.zProcVody;
        QString popis;
        if (d && d(this, kp1, proc, popis)) {
            // SetFloat does not clear the tick the way typing does, so it is cleared here;
            // otherwise the next change of substance would bring the default back.
            cbNeznKp1->setChecked(false);
            edAm->SetFloat(kp1);
            m_o.zProcVody = proc;
            edAm->SetHint(popis);
        }
        return;
    }
    if (!gTabulky02)
        return;
    RResult R;
    QStringList v = {m_o.zTabulkaAm};
    if (!VyberZTabulky(gTabulky02->TabAm.get(), R, v, this) || v.isEmpty())
        return;
    m_o.zTabulkaAm = v.first();
    edAm->SetFloat(R.Am());
    const QString popis = RowColumnText(1, m_o.zTabulkaAm);
    mePopis->setPlainText(popis);
    nastavHint(edAm, popis);
}

void T_Obsah::TabulkaKp2()
{
    if (!gTabulky04)
        return;
    RResult R;
    QStringList v = {m_o.zTabulkaKp2};
    if (!VyberZTabulky(gTabulky04->TabKP2.get(), R, v, this) || v.isEmpty())
        return;
    m_o.zTabulkaKp2 = v.first();
    // Both values of the row are kept, so a later change of the kind of substance finds its kp2
    // without opening the table again.
    m_o.zKp2T = R.KP2T();
    m_o.zKp2K = R.KP2K();
    // Must come before horLatky, which would otherwise see the tick and set the default 1 instead
    // of the value of the row.
    cbNeznKp2->setChecked(false);
    horLatky();
    const QString popis = RowColumnText(1, m_o.zTabulkaKp2);
    mePopis->setPlainText(popis);
    // A hint is plain text, so the markup of the description is removed first.
    nastavHint(edKp2, CaptionToText(popis).trimmed());
}

QString T_Obsah::Value() const
{
    // Starts from the record, not from an empty one: chosen table rows, the water percentage and
    // the coefficient of the other family have no control to be read from and would be lost.
    Obsahy::tObsah o = m_o;
    o.zNazev = edNazev->text();
    o.zTyp = cbTyp->currentIndex();
    o.zHmotnost = HodnotaEditu(edHmotnost);
    o.zK = HodnotaEditu(edK);
    o.zPlocha = HodnotaEditu(edPlocha);
    o.zM = HodnotaEditu(edM);
    if (m_norma == 4)
        o.zKp1 = HodnotaEditu(edAm);
    else
        o.zAm = HodnotaEditu(edAm);
    o.zKp2 = HodnotaEditu(edKp2);
    o.zHorLatky = rgHorLatky->ItemIndex();
    o.zDefKp1 = cbNeznKp1->isChecked() ? 1 : 0;
    o.zDefKp2 = cbNeznKp2->isChecked() ? 1 : 0;
    return o.Text();
}

// --- The contents of a room --------------------------------------------------------------

T_ZadaniObsahu::T_ZadaniObsahu(int mainNorma, int norma, double Sm, double Hsc, QWidget *parent)
    : T_SeznamZaznamu({QStringLiteral("Obsah místnosti:"), QStringLiteral("&Nový obsah..."),
                       QStringLiteral("&Upravit obsah..."), QStringLiteral("Odstranit obsah...")},
                      parent),
      m_mainNorma(mainNorma == 4 ? 4 : 2), m_sm(Sm)
{
    setObjectName(QStringLiteral("_ZadaniObsahu"));
    setWindowTitle(m_mainNorma == 2 ? QStringLiteral("Výpočet pn a an") : QStringLiteral("Výpočet pn"));
    edPn = VysledekEdit("edPn");
    edAn = VysledekEdit("edAn");
    Vysledky->addWidget(new QLabel(QStringLiteral("Pn [kg/m2]"), this), 0, 0);
    Vysledky->addWidget(edPn, 0, 1);
    lbAn = new QLabel(QStringLiteral("an"), this);
    lbAn->setObjectName(QStringLiteral("lbAn"));
    Vysledky->addWidget(lbAn, 1, 0);
    Vysledky->addWidget(edAn, 1, 1);
    Vysledky->setColumnStretch(2, 1);
    // Only the 0802 family shows an. The field is still filled in the other one, as the caller
    // reads it after OK.
    lbAn->setVisible(m_mainNorma == 2);
    edAn->setVisible(m_mainNorma == 2);
    // The numbers are captured by value because the editor runs long after the constructor has
    // returned.
    Editor = [this, norma, Sm, Hsc](const QString &in, QString &out) {
        T_Obsah d(this);
        // The present list goes along, since its size gives the number in the offered name and
        // decides about the area button.
        const tKonecZadani k = d.Execute(in, m_mainNorma, Sm, Hsc, Hodnoty(), norma);
        // After Storno the output stays untouched. OK and "Další" both deliver the content, and
        // the returned code tells the list which of them it was.
        if (k != kzStorno)
            out = d.Value();
        return k;
    };
}

QString T_ZadaniObsahu::Nazev(const QString &hodnota) const
{
    // The name is the first field of the stored text, up to the first backslash.
    return TextZPole(hodnota.section(u'\\', 0, 0));
}

void T_ZadaniObsahu::Prepocti()
{
    QList<Obsahy::tObsah> obsahy;
    for (const QString &h : Hodnoty())
        obsahy << Obsahy::tObsah(h);
    // Everything is calculated anew from the stored texts, so the result cannot drift from the
    // list after a change or removal.
    m_v = Obsahy::VypoctiObsahy(obsahy, m_mainNorma, m_sm);
    edPn->SetFloat(m_v.pn);
    edAn->SetFloat(m_v.an);
}

bool ZadejObsahMistnosti(int MainNorma, int Norma, tDataFile &Data, const QString &Section, double Hsc, double Sm,
                         double &Vp, double &An, double &Pn, QWidget *parent)
{
    T_ZadaniObsahu d(MainNorma, Norma, Sm, Hsc, parent);
    // The list is filled before exec, from the same key that is written below after OK.
    d.Nastav(ParseCommaText(Data.ReadCommaString(Section, QStringLiteral("PnAn"))));
    const bool ok = d.exec() == QDialog::Accepted;
    const Obsahy::tVysledekObsahu v = d.Vysledek();
    // vp is handed over even after Storno, then calculated from the list as the dialog left it.
    // Pn, An and the data file change only after OK.
    Vp = v.vp;
    if (!ok)
        return false;
    // The results as the dialog shows them.
    Pn = d.edPn->GetFloat();
    An = d.edAn->GetFloat();
    // Written with the comma separator, the form in which the list is read back at the start.
    Data.WriteString(Section, QStringLiteral("PnAn"), CommaTextOf(d.Hodnoty()), wsCommaSep);
    Data.WriteString(Section, QStringLiteral("Q45vyp"), v.Q45vyp);
    return true;
}
