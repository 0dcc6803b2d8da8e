/*
 * Small modal dialogs in which the user picks or enters the basis of a coefficient, with the
 * tables and conversions that turn the choice into a number. T_KoeficientDlg supplies the shared
 * frame: a content layout above a row with OK and Storno, filled from top to bottom by skupina and
 * zaskrtnuti. Choices are kept as positions in the radio groups, and these index the constant
 * tables, so lists and tables must keep the same order. A caller sets the old value, runs exec()
 * and reads the result after OK; GetHint puts the choice into words. InstallDialogKp1 and
 * VyberSkladLatky wrap that sequence for two of the dialogs.
 */
#include "Koeficienty.h"

#include "Common.h"
#include "DialogyVypoctu.h"
#include "EditNew.h"
#include "Format.h"
#include "RadioGroup.h"
#include "tables/Tabulky04.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The position in this list is the row of kK4, and the position in kStrechy is its column.
const QStringList kSteny{QStringLiteral("[plné pálené cihly], [lehký beton]"),
                         QStringLiteral("[děrované cihly], [lehký beton], [sendviče]"),
                         QStringLiteral("[sendviče B]"), QStringLiteral("[sendviče C]")};
// "senfviče" is how the standard's table has it.
const QStringList kStrechy{QStringLiteral("[Fe-beton bez tep. izolace], [betonová podlaha]"),
                           QStringLiteral("[plechy (ocel, Al)], [betonová podlaha]"),
                           QStringLiteral("[senfviče A], [betonová podlaha s tep. izolací]"),
                           QStringLiteral("[senfviče B], [betonová podlaha s tep. izolací]"),
                           QStringLiteral("[senfviče C], [betonová podlaha s tep. izolací]")};
// Four wall types by five roof and floor types. The dialog's starting choice, row 0 and column 4,
// gives 0.95.
const float kK4[4][5] = {{0.85f, 0.65f, 1.10f, 1.22f, 0.95f},
                         {0.87f, 0.65f, 1.17f, 1.30f, 1.00f},
                         {0.90f, 0.65f, 1.26f, 1.41f, 1.05f},
                         {0.65f, 0.65f, 0.65f, 0.66f, 0.65f}};

const QStringList kSkody{QStringLiteral("žádné nebo malé"), QStringLiteral("nahraditelné v rámci pracoviště"),
                         QStringLiteral("nahraditelné v rámci podniku"),
                         QStringLiteral("obtížně nahraditelné v rámci oboru"), QStringLiteral("celostátního významu")};
const QStringList kHodnoty{QStringLiteral("minimální hodnoty"), QStringLiteral("střední hodnoty"),
                           QStringLiteral("maximální hodnoty")};
// Rows follow kHodnoty and columns follow kSkody. The starting choice of the dialog, row 2 and
// column 1, gives 1.8.
const float kK7[3][5] = {{1.0f, 1.2f, 1.8f, 2.5f, 3.5f}, {1.0f, 1.5f, 2.0f, 3.0f, 4.0f}, {1.2f, 1.8f, 2.5f, 3.5f, 4.5f}};

// In the order of the items of T_SkladLatky, whose captions repeat these numbers; change both
// together.
const double kTauSkladu[3] = {15, 50, 120};

QString polozka(const TRadioGroup *g)
{
    // No selection is index -1 and gives an empty text, so hints can be built before anything is
    // chosen.
    const int i = g->ItemIndex();
    return i < 0 || i >= g->Items().size() ? QString() : g->Items().at(i);
}

} // namespace

// --- the frame -------------------------------------------------------------------

T_KoeficientDlg::T_KoeficientDlg(const QString &caption, QWidget *parent) : T_HelpDialog(parent)
{
    setWindowTitle(caption);
    auto *l = new QVBoxLayout(this);
    // The window follows the size its contents ask for and cannot be resized by the user; it grows
    // as the derived constructors add controls.
    l->setSizeConstraint(QLayout::SetFixedSize);
    // Placed before the button row, so controls added later by derived classes still come out
    // above the buttons.
    m_obsah = new QVBoxLayout;
    l->addLayout(m_obsah);
    auto *pn = new QWidget(this);
    pn->setObjectName(QStringLiteral("pnTlacitka"));
    auto *h = new QHBoxLayout(pn);
    h->setContentsMargins(8, 4, 8, 4);
    btOK = new QPushButton(QStringLiteral("OK"), pn);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("Storno"), pn);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    h->addWidget(btOK);
    h->addStretch(1);
    h->addWidget(btStorno);
    l->addWidget(pn);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
}

// Centres the dialog on the free area of its screen each time it is shown, whatever place it had
// before.
void T_KoeficientDlg::showEvent(QShowEvent *e)
{
    T_HelpDialog::showEvent(e);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Adds a radio group at the end of the content, so the order of calls is the order on screen. A
// def of -1 leaves the group without a choice. The dialog is the parent and deletes the group.
TRadioGroup *T_KoeficientDlg::skupina(const QString &name, const QString &caption, const QStringList &items, int def)
{
    auto *g = new TRadioGroup(this);
    g->setObjectName(name);
    g->setTitle(caption);
    g->SetItems(items);
    g->SetItemIndex(def);
    m_obsah->addWidget(g);
    return g;
}

QCheckBox *T_KoeficientDlg::zaskrtnuti(const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(name);
    m_obsah->addWidget(c);
    return c;
}

// --- c after ČSN 73 0802 -------------------------------------------------------------

T_KoeficientC02::T_KoeficientC02(QWidget *parent) : T_KoeficientDlg(QStringLiteral("Koeficient c"), parent)
{
    // The rest of the class tests these positions: 0 is c1, 1 is c2, 2 to 6 are the c3 kinds and 7
    // is c4. Inserting an item shifts each of those tests.
    Cx = skupina(QStringLiteral("Cx"), QString(),
                 {QStringLiteral("c1 - &elektrická požární signalizace"), QStringLiteral("c2 - možnost zásahu pož. jednotek"),
                  QStringLiteral("c3 - sprinklerové SHZ"), QStringLiteral("c3 - sprinklerové rychlé SHZ"),
                  QStringLiteral("c3 - sprinklerové PHZ"), QStringLiteral("c3 - sprinklerové DHZ"),
                  QStringLiteral("c3 - ostatní  SHZ"), QStringLiteral("c4 - zařízení pro odvod kouře a tepla")},
                 -1);
    // Position 1, the shortest time, is the one CxClick sets for c2; position 0 means not counted.
    c2t = skupina(QStringLiteral("c2t"), QStringLiteral(" Požární jednotky "),
                  {QStringLiteral("nepočítat"), QStringLiteral("zásah do &7 min"), QStringLiteral("zásah do 1&5 min"),
                   QStringLiteral("zásah nad &15 min")},
                  -1);
    cEps = zaskrtnuti(QStringLiteral("cEps"), QStringLiteral("použíta EPS"));
    CSHZ = skupina(QStringLiteral("CSHZ"), QStringLiteral(" Snížení C4 "),
                   {QStringLiteral("není SSHZ nebo je PHZ"), QStringLiteral("spr. SHZ"), QStringLiteral("rychlé spr. SHZ"),
                    QStringLiteral("DHZ")},
                   0);
    ShromazdovaciProstor = zaskrtnuti(QStringLiteral("ShromazdovaciProstor"),
                                      QStringLiteral("shromažďovací prostory dle ČSN 730875 čl. 4.2.3 b) "));
    ZdravotnickaZarizeni = zaskrtnuti(QStringLiteral("ZdravotnickaZarizeni"),
                                      QStringLiteral("zdravotnická zařízení a zař. soc. péče dle ČSN 730875 čl. 4.2.3 c) "));
    connect(Cx, &TRadioGroup::itemClicked, this, [this] {
        // Until showEvent has recorded the loaded choice, a click signal must not run CxClick,
        // which could overwrite the loaded c2t and cEps.
        if (m_shown)
            CxClick();
        // Comes after CxClick, because it reads whether c2t is enabled.
        updateOk();
    });
    connect(c2t, &TRadioGroup::itemClicked, this, [this] { updateOk(); });
    updateOk();
}

// Brings the controls in line with the loaded choice without the side effects of a click: a loaded
// c2 keeps its own c2t and cEps. The enabling rules are those of CxClick and have to change with
// them.
void T_KoeficientC02::showEvent(QShowEvent *e)
{
    // The stored choice is loaded by now: it is where a click starts from.
    if (Cx->ItemIndex() < 0)
        c2t->SetItemIndex(-1);
    // CxClick compares with this to tell whether c2 is being entered or left.
    m_predchozi = Cx->ItemIndex();
    const int i = Cx->ItemIndex();
    c2t->setEnabled(i >= 2 && i <= 7);
    cEps->setEnabled(i >= 2 && i <= 7);
    CSHZ->setEnabled(i == 7);
    m_shown = true;
    updateOk();
    T_KoeficientDlg::showEvent(e);
}

// Choosing c2 forces the shortest intervention time, and leaving c2 brings back the time chosen
// before. With Cx at 3 and c2t at 2, a click on 1 stores 2 and sets c2t to 1; a click on 4 then
// sets c2t to 2 again. A repeated click on c2 meets neither condition, so the stored time is not
// overwritten by the forced one.
void T_KoeficientC02::CxClick()
{
    const int i = Cx->ItemIndex();
    if (m_predchozi == 1 && i != 1)
        c2t->SetItemIndex(m_c2tPred);
    if (i == 1 && m_predchozi != 1) {
        // Has to be stored before the next line replaces it.
        m_c2tPred = c2t->ItemIndex();
        c2t->SetItemIndex(1);
        cEps->setChecked(true);
    }
    // Updated after both tests above, which need the former choice.
    m_predchozi = i;
    c2t->setEnabled(i >= 2 && i <= 7);
    cEps->setEnabled(i >= 2 && i <= 7);
    CSHZ->setEnabled(i == 7);
}

// OK needs a choice in Cx, and also one in c2t wherever the time matters. That is when c2t is
// enabled, for positions 2 to 7, and for c2, where c2t is disabled yet carries the forced time.
// For c1 at position 0 an empty c2t does not block OK.
void T_KoeficientC02::updateOk()
{
    const int i = Cx->ItemIndex();
    btOK->setEnabled(i >= 0 && (!(c2t->isEnabled() || i == 1) || c2t->ItemIndex() >= 0));
}

QString T_KoeficientC02::GetHint() const
{
    return CaptionToHint(polozka(Cx));
}

// --- c after ČSN 73 0804 -------------------------------------------------------------

T_KoeficientC04::T_KoeficientC04(QWidget *parent) : T_KoeficientDlg(QStringLiteral("Koeficient c"), parent)
{
    // There is no "not counted" item here, so each time sits one position lower than in
    // T_KoeficientC02: up to 7 minutes is 0, not 1.
    c2t = skupina(QStringLiteral("c2t"), QStringLiteral(" Požární jednotky "),
                  {QStringLiteral("zásah do &7 min"), QStringLiteral("zásah do 1&5 min"), QStringLiteral("zásah nad &15 min")}, 0);
    dC1x = zaskrtnuti(QStringLiteral("dC1x"), QStringLiteral("zásah požárních jednotek c1 + EPS"));
    dC2x = zaskrtnuti(QStringLiteral("dC2x"), QStringLiteral("samočinné hasicí zařízení c2"));
    DC2xx = skupina(QStringLiteral("DC2xx"), QString(),
                    {QStringLiteral("SHZ"), QStringLiteral("DHZ"), QStringLiteral("PHZ"), QStringLiteral("VSSHZ"),
                     QStringLiteral("ostatní")},
                    0);
    dC3x = zaskrtnuti(QStringLiteral("dC3x"), QStringLiteral("samočinné odvětrávací zařízení c3"));
    ZdravotnickaZarizeni = zaskrtnuti(QStringLiteral("ZdravotnickaZarizeni"),
                                      QStringLiteral("zdravotnická zařízení a zař. soc. péče dle ČSN 730875 čl. 4.2.3 c) "));
    ShromazdovaciProstor = zaskrtnuti(QStringLiteral("ShromazdovaciProstor"),
                                      QStringLiteral("shromažďovací prostory dle ČSN 730875 čl. 4.2.3 b) "));
    // Also when the stored choice is loaded into the boxes.
    connect(dC1x, &QCheckBox::toggled, this, [this] { update(); });
    connect(dC2x, &QCheckBox::toggled, this, [this] { update(); });
    // The boxes start unchecked and send no signal for it, so the first state is set by hand.
    update();
}

// Hides QWidget::update: an unqualified update() in this class sets the enabled states and does
// not ask for a repaint. The intervention time is open with either dC1x or dC2x, the kind of
// device with dC2x alone.
void T_KoeficientC04::update()
{
    c2t->setEnabled(dC1x->isChecked() || dC2x->isChecked());
    DC2xx->setEnabled(dC2x->isChecked());
}

// Joins the checked measures with a full stop and a carriage return. Nothing checked gives an
// empty text.
QString T_KoeficientC04::GetHint() const
{
    QString r;
    if (dC1x->isChecked()) {
        r = CaptionToHint(dC1x->text());
        if (c2t->ItemIndex() >= 0)
            r += CaptionToHint(QStringLiteral("(") + polozka(c2t) + QStringLiteral(")"));
    }
    if (dC2x->isChecked())
        r += QStringLiteral(".\r") + CaptionToHint(dC2x->text());
    if (dC3x->isChecked())
        r += QStringLiteral(".\r") + CaptionToHint(dC3x->text());
    // Without dC1x the text begins with the separator. Two characters are removed, the full stop
    // and the carriage return, so the separator must stay that long or this count must change.
    if (r.startsWith(u'.'))
        r.remove(0, 2);
    return r;
}

// --- k4 --------------------------------------------------------------------------------

T_KoeficientK4::T_KoeficientK4(QWidget *parent) : T_KoeficientDlg(QStringLiteral("Koeficient k4"), parent)
{
    rgTypSteny = skupina(QStringLiteral("rgTypSteny"), QStringLiteral(" Typ stěnových konstrukcí "), kSteny, 0);
    rgTypPodlahyAStropu = skupina(QStringLiteral("rgTypPodlahyAStropu"),
                                  QStringLiteral(" Typ střešní (stropní) konstrukce a typ podlahy "), kStrechy, 4);
}

// A position outside the table, including -1 for no selection, gives 1. Otherwise the wall type
// picks the row: K4(1, 3) is 1.30.
float T_KoeficientK4::K4(int stena, int strecha)
{
    if (stena < 0 || stena > 3 || strecha < 0 || strecha > 4)
        return 1;
    return kK4[stena][strecha];
}

float T_KoeficientK4::K4() const
{
    return K4(rgTypSteny->ItemIndex(), rgTypPodlahyAStropu->ItemIndex());
}

QString T_KoeficientK4::GetHint() const
{
    return rgTypSteny->title() + QStringLiteral(": ") + CaptionToHint(polozka(rgTypSteny)) + QStringLiteral(". \r")
        + rgTypPodlahyAStropu->title() + QStringLiteral(": ") + CaptionToHint(polozka(rgTypPodlahyAStropu));
}

// --- k7 --------------------------------------------------------------------------------

T_KoeficientK7::T_KoeficientK7(QWidget *parent) : T_KoeficientDlg(QStringLiteral("Koeficient k7"), parent)
{
    rgSkody = skupina(QStringLiteral("rgSkody"), QStringLiteral(" Charakter následných škod "), kSkody, 1);
    PouzitZK7 = skupina(QStringLiteral("PouzitZK7"), QStringLiteral(" Které hodnoty z tabulky 6 použít "), kHodnoty, 2);
}

// The row comes first: hodnoty is the choice of minimum, middle or maximum values, skody the kind
// of damage. K7(0, 4) is 3.5 and K7(2, 4) is 4.5; a position outside the table gives 1.
float T_KoeficientK7::K7(int hodnoty, int skody)
{
    if (hodnoty < 0 || hodnoty > 2 || skody < 0 || skody > 4)
        return 1;
    return kK7[hodnoty][skody];
}

float T_KoeficientK7::K7() const
{
    return K7(PouzitZK7->ItemIndex(), rgSkody->ItemIndex());
}

QString T_KoeficientK7::GetHint() const
{
    // Both texts go into one arg call, so a percent mark followed by a digit inside the first is
    // not taken for a place to fill.
    return QStringLiteral("%1 (%2)").arg(rgSkody->title() + QStringLiteral(": ") + CaptionToHint(polozka(rgSkody)),
                                         CaptionToHint(polozka(PouzitZK7)));
}

// --- kp1 -------------------------------------------------------------------------------

T_KoeficientKp1::T_KoeficientKp1(QWidget *parent)
    : T_KoeficientDlg(QStringLiteral("Obsah vody v hořlavých látkách"), parent)
{
    auto *radek = new QHBoxLayout;
    ProcentoVodyProKp1 = new TEditN(this);
    ProcentoVodyProKp1->setObjectName(QStringLiteral("ProcentoVodyProKp1"));
    ProcentoVodyProKp1->SetEditType(etFloat);
    ProcentoVodyProKp1->SetEditPrecision(2);
    // Two decimals whatever window set the program's number letter.
    ProcentoVodyProKp1->SetNumFormat(QStringLiteral("%0.2f"));
    ProcentoVodyProKp1->SetIncrement(0.1);
    ProcentoVodyProKp1->SetCheckType(ctMinEqMaxEq);
    ProcentoVodyProKp1->SetCheckMinimum(0);
    ProcentoVodyProKp1->SetCheckMaximum(100);
    ProcentoVodyProKp1->SetHint(QStringLiteral("|Hodnota musí být v rozsahu 0 až 100"));
    radek->addWidget(new QLabel(QStringLiteral("Pro"), this));
    radek->addWidget(ProcentoVodyProKp1, 1);
    radek->addWidget(new QLabel(QStringLiteral("% vody"), this));
    obsah()->addLayout(radek);

    tbProcento = new QSlider(Qt::Horizontal, this);
    tbProcento->setObjectName(QStringLiteral("tbProcento"));
    tbProcento->setRange(0, 100);
    tbProcento->setTickInterval(10);
    tbProcento->setTickPosition(QSlider::TicksBelow);
    tbProcento->setMinimumWidth(260);
    obsah()->addWidget(tbProcento);
    auto *stupnice = new QHBoxLayout;
    stupnice->addWidget(new QLabel(QStringLiteral("0 %"), this));
    stupnice->addStretch(1);
    stupnice->addWidget(new QLabel(QStringLiteral("50 %"), this));
    stupnice->addStretch(1);
    stupnice->addWidget(new QLabel(QStringLiteral("100 %"), this));
    obsah()->addLayout(stupnice);
    Vysledek = new QLabel(QStringLiteral("0.00"), this);
    Vysledek->setObjectName(QStringLiteral("Vysledek"));
    obsah()->addWidget(Vysledek);

    // The edit holds the exact value and the slider its whole percents. Typing 12.7 moves the
    // slider to 12; m_inSync stops the slider's handler from writing back into the edit during
    // that move.
    connect(ProcentoVodyProKp1, &QLineEdit::textChanged, this, [this] {
        if (m_inSync)
            return;
        m_inSync = true;
        tbProcento->setValue(int(std::floor(Procento())));
        m_inSync = false;
        // Refreshed here only, so a slider move reaches the result through the edit's text.
        Vysledek->setText(Format(QStringLiteral("kp1 = %n"), {Kp1()}));
    });
    connect(tbProcento, &QSlider::valueChanged, this, [this](int v) {
        if (m_inSync)
            return;
        // The slider changes whole percents and keeps the fraction from the edit: at 12.7, a move
        // to 30 writes 30.7. The flag is not set here, since the edit's handler has to run to show
        // the new kp1.
        const double p = Procento();
        SetProcento(v + (p - std::floor(p)));
    });
}


// An empty edit and a value that is not finite both read as 0. The slider handler relies on this,
// as converting a NaN or an infinity to int is undefined.
double T_KoeficientKp1::Procento() const
{
    if (ProcentoVodyProKp1->text().trimmed().isEmpty())
        return 0;
    const double p = ProcentoVodyProKp1->GetFloat();
    return std::isfinite(p) ? p : 0;
}

void T_KoeficientKp1::SetProcento(double p)
{
    ProcentoVodyProKp1->SetFloat(p);
}

// Above 75 percent of water the result is 0 without a look at the table; exactly 75 is still
// looked up. It is also 0 while gTabulkaKP1 is null.
double T_KoeficientKp1::Kp1(double procento)
{
    if (procento > 75 || !gTabulkaKP1)
        return 0;
    return gTabulkaKP1->KP1(procento);
}

double T_KoeficientKp1::Kp1() const
{
    return Kp1(Procento());
}

QString T_KoeficientKp1::GetHint() const
{
    return Format(QStringLiteral("%n %% vody"), {Procento()});
}

// Registers the function that runs this dialog for code that asks for kp1. The water percentage
// goes in as the starting value, and all three outputs are written only after OK, so a cancel
// leaves the caller's values alone.
void InstallDialogKp1()
{
    SetDialogKp1([](QWidget *parent, double &kp1, double &procVody, QString &popis) {
        T_KoeficientKp1 d(parent);
        d.SetProcento(procVody);
        if (d.exec() != QDialog::Accepted)
            return false;
        kp1 = d.Kp1();
        procVody = d.Procento();
        popis = d.GetHint();
        return true;
    });
}

// --- Tau e of freely stored substances -----------------------------------------------------

T_SkladLatky::T_SkladLatky(QWidget *parent) : T_KoeficientDlg(QStringLiteral("Charakter volně skladovaných látek"), parent)
{
    Zatizeni = skupina(QStringLiteral("Zatizeni"), QStringLiteral(" Plošná hustuta tepelného toku "),
                       {QStringLiteral("nízká hustota (Tau e=15\")"), QStringLiteral("střední hustota (Tau e=50\")"),
                        QStringLiteral("vyská hustota (Tau e =120\")")},
                       0);
    Zatizeni->setToolTip(QStringLiteral("Viz. ČSN 73 0804 článek 10.5.2"));
}

// No selection counts as the first item, which gives 15.
double T_SkladLatky::Tau() const
{
    const int i = Zatizeni->ItemIndex();
    return kTauSkladu[i < 0 || i > 2 ? 0 : i];
}

// Selects the item whose value equals tau exactly; 15, 50 and 120 are exact as doubles. Any other
// value selects the first item, so 60 comes back from Tau() as 15 if the user just confirms.
void T_SkladLatky::SetTau(double tau)
{
    int i = 0;
    for (int k = 0; k < 3; ++k)
        if (kTauSkladu[k] == tau)
            i = k;
    Zatizeni->SetItemIndex(i);
}

// Tau is both the starting choice and the result, and it keeps its value unless the dialog is
// accepted.
bool VyberSkladLatky(double &Tau, QWidget *parent)
{
    T_SkladLatky d(parent);
    d.SetTau(Tau);
    if (d.exec() != QDialog::Accepted)
        return false;
    Tau = d.Tau();
    return true;
}
