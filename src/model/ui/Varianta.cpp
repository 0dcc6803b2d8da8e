/*
 * Modal dialogs through which the user names a new calculation variant, checks items in a list, or
 * picks an earlier state to reuse. The variant dialogs share one base class and differ in caption
 * and list of kinds; choosing a kind proposes a name, and each change of the name decides whether
 * OK is enabled. The check-list is filled first, then sized, and its grid is recomputed whenever
 * the list's viewport changes width. The free functions at the end build a dialog on the stack,
 * run it and write the caller's output from the rows chosen. Preparation has to come before
 * exec(), because it loads the taken names, the entries and the focus.
 */
#include "Varianta.h"

#include "DialogyVypoctu.h"
#include "EditNew.h"
#include "Ini.h"
#include "items/Varianty.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position in this list is the number of the kind: callers offer kinds by it and Typ() returns
// it. Inserting or reordering entries therefore changes what existing numbers mean.
QStringList typyOdstupu()
{
    return {QStringLiteral("stavební objekt dle přílohy normy"), QStringLiteral("hořlavý střešní plášť"),
            QStringLiteral("pád"), QStringLiteral("vzdálenost d+"), QStringLiteral("volný sklad"),
            QStringLiteral("otevřené tech. zařízení"), QStringLiteral("stavební objekt hustotou tep. toku")};
}

// Hands both buttons back through the reference parameters, leaving the caller to connect them.
// The parent widget owns the buttons; the layout has no owner until the caller adds it to its own
// layout.
QHBoxLayout *tlacitka(QWidget *parent, QPushButton *&ok, QPushButton *&storno)
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    storno = new QPushButton(QStringLiteral("Storno"), parent);
    storno->setObjectName(QStringLiteral("btCancel"));
    h->addWidget(ok);
    h->addWidget(storno);
    return h;
}

} // namespace

// --- New variant ---------------------------------------------------------------------------

T_VariantaOdstupu::T_VariantaOdstupu(QWidget *parent)
    : T_VariantaOdstupu(QStringLiteral("Nová varianta výpočtu"), typyOdstupu(), parent)
{
}

// The full list of kinds is kept in AllVar because the combo box is later refilled with a subset,
// and Typ() needs the full list to translate back.
T_VariantaOdstupu::T_VariantaOdstupu(const QString &caption, const QStringList &typy, QWidget *parent)
    : T_HelpDialog(parent), AllVar(typy)
{
    setObjectName(QStringLiteral("_VariantaOdstupu"));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edTyp = new QComboBox(this);
    edTyp->setObjectName(QStringLiteral("edTyp"));
    edTyp->addItems(typy);
    edTyp->setMinimumWidth(300);
    f->addRow(QStringLiteral("Varianta pro:"), edTyp);
    edNazev = new TEditN(this);
    edNazev->setObjectName(QStringLiteral("edNazev"));
    f->addRow(QStringLiteral("Název varianty"), edNazev);
    v->addLayout(f);
    v->addLayout(tlacitka(this, btOK, btCancel));
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the first addItems, so filling the combo box here does not propose a name
    // before Priprav has supplied the names in W.
    connect(edTyp, &QComboBox::currentIndexChanged, this, [this] { typZmenen(); });
    connect(edNazev, &QLineEdit::textChanged, this, [this] { kontrola(); });
    // The name is the dialog's last input: Return there confirms it, as OK
    // is the default button, instead of only moving the focus on.
    edNazev->SetCheckPressEnter(true);
    // accept() is called directly here, which would bypass a disabled OK button, so the button's
    // state is tested first.
    connect(edNazev, &TEditN::pressEnter, this, [this] {
        if (btOK->isEnabled())
            accept();
    });
    edTyp->installEventFilter(this);
    if (_Ini && _Ini->Ini)
        setFont(_Ini->ReadFont(QStringLiteral("Main"), FontSetting{font()}).font);
}

// When the user leaves the kind with the name empty, the proposal is put back. The event is still
// passed on, so the combo box handles its loss of focus as usual.
bool T_VariantaOdstupu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edTyp && event->type() == QEvent::FocusOut && edNazev->text().isEmpty())
        typZmenen();
    return T_HelpDialog::eventFilter(watched, event);
}

// A holds the numbers of the kinds to offer, S the names already in use. Numbers outside AllVar
// are ignored. W must be set before the name is touched, since clearing it can already run
// kontrola(), which compares against W.
void T_VariantaOdstupu::Priprav(const QSet<int> &A, const QStringList &S)
{
    W = S;
    edNazev->clear();
    QStringList nabizene;
    for (int i = 0; i < AllVar.size(); ++i)
        if (A.contains(i))
            nabizene << AllVar.at(i);
    // Clearing and refilling would otherwise emit currentIndexChanged and propose names for
    // passing selections. With the signals blocked, typZmenen() is called once by hand after the
    // final index is set.
    const QSignalBlocker b(edTyp);
    edTyp->clear();
    edTyp->addItems(nabizene);
    edTyp->setCurrentIndex(PredvybranyTypVarianty(nabizene, S));
    typZmenen();
    edTyp->setFocus();
}

// On OK the new name is appended to S; on cancel S stays as it was. The chosen kind is not
// returned here, so the caller reads it from Typ() afterwards.
bool T_VariantaOdstupu::Execute(const QSet<int> &A, QStringList &S)
{
    Priprav(A, S);
    if (exec() != QDialog::Accepted)
        return false;
    S << Nazev();
    return true;
}

QString T_VariantaOdstupu::Nazev() const
{
    return edNazev->text();
}

// Translates by text, because the combo index counts just the offered kinds. With kinds 0 and 2
// offered, the second entry has combo index 1 but yields 2. With nothing selected the result is
// -1.
int T_VariantaOdstupu::Typ() const
{
    return edTyp->currentIndex() < 0 ? -1 : int(AllVar.indexOf(edTyp->currentText()));
}

// Replaces whatever name is in the field, including one the user typed. The closing kontrola() is
// needed because setText emits no textChanged when the text stays the same, and because with no
// kind selected nothing is set.
void T_VariantaOdstupu::typZmenen()
{
    if (edTyp->currentIndex() >= 0)
        edNazev->setText(NazevNoveVarianty(edTyp->currentText(), W));
    kontrola();
}

void T_VariantaOdstupu::kontrola()
{
    btOK->setEnabled(NazevVariantyVolny(edNazev->text(), W));
}

T_VariantaCesty::T_VariantaCesty(QWidget *parent)
    : T_VariantaOdstupu(QStringLiteral("Nová varianta výpočtu únikové cesty"),
                        {QStringLiteral("nechráněná"), QStringLiteral("nechráněná 1--2,3..."),
                         QStringLiteral("částečně chráněna"), QStringLiteral("chráněna typ A"),
                         QStringLiteral("chráněna typ B"), QStringLiteral("chráněna typ C")},
                        parent)
{
    // The base constructor has already set its own object name, so this has to follow it to take
    // effect.
    setObjectName(QStringLiteral("_VariantaCesty"));
}

T_VariantaVetrani::T_VariantaVetrani(QWidget *parent)
    : T_VariantaOdstupu(QStringLiteral("Výpočty odvětrávání"),
                        {QStringLiteral("DIN 18 232 - 2"), QStringLiteral("NFS 61 - 930"),
                         QStringLiteral("AKTUAL bulletin speciál č. 20")},
                        parent)
{
    setObjectName(QStringLiteral("_VariantaVetrani"));
}

// --- Item check-list ------------------------------------------------------------------------

T_VyberPolozky::T_VyberPolozky(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_VyberPolozky"));
    // Its width follows its columns; only a size the user gave it is kept.
    KeepOwnPlacement();
    setWindowTitle(QStringLiteral("Místností k únikové cestě"));
    setSizeGripEnabled(true);
    resize(520, 360);
    auto *v = new QVBoxLayout(this);
    cbMistnosti = new QListWidget(this);
    cbMistnosti->setObjectName(QStringLiteral("cbMistnosti"));
    cbMistnosti->setFlow(QListView::TopToBottom);
    cbMistnosti->setWrapping(true);
    cbMistnosti->setResizeMode(QListView::Adjust);
    // As every choice of the calculation dialogs: white while it has the
    // focus, the hint colour otherwise.
    BarvaPodleFokusu(cbMistnosti);
    v->addWidget(cbMistnosti, 1);
    // The columns follow the list's own width: the dialog's width is known
    // before the list is laid out in it, the list's only after.
    cbMistnosti->viewport()->installEventFilter(this);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Storno"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btInverze = new QPushButton(QStringLiteral("Inverzní výběr"), this);
    btInverze->setObjectName(QStringLiteral("btInverze"));
    h->addWidget(btOK);
    h->addWidget(btCancel);
    h->addWidget(btInverze);
    h->addStretch(1);
    v->addLayout(h);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btInverze, &QPushButton::clicked, this, [this] { Inverze(); });
    // In single-choice mode, checking one entry unchecks the others. Each setCheckState that
    // changes a state emits itemChanged again, so m_plnim keeps the handler from re-entering
    // itself, and also from reacting while Priprav fills the list. Unchecking an entry is left
    // alone, so the selection can become empty.
    connect(cbMistnosti, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_plnim || !fOne || item->checkState() != Qt::Checked)
            return;
        m_plnim = true;
        for (int i = 0; i < cbMistnosti->count(); ++i)
            if (cbMistnosti->item(i) != item)
                cbMistnosti->item(i)->setCheckState(Qt::Unchecked);
        m_plnim = false;
    });
}

void T_VyberPolozky::Priprav(const QString &caption, int columns, bool one, const QStringList &sel,
                             const QStringList &all)
{
    setWindowTitle(caption);
    // The name carries the column count as passed, for example "_VyberPolozky_3_" for three
    // columns. It is set before NactiVelikost is given the dialog.
    setObjectName(QStringLiteral("%1_%2_").arg(QStringLiteral("_VyberPolozky")).arg(columns));
    fOne = one;
    btInverze->setVisible(!one);
    m_sloupcu = std::max(1, columns);
    m_plnim = true;
    cbMistnosti->clear();
    for (const QString &s : all) {
        auto *item = new QListWidgetItem(s, cbMistnosti);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Preselection goes by text: equal entries in the list are checked together, and names in
        // sel that are missing from all are dropped from the result.
        item->setCheckState(sel.contains(s) ? Qt::Checked : Qt::Unchecked);
    }
    m_plnim = false;
    NactiVelikost(this);
    // Reset after the stored size is loaded, so that just a later resize by the user counts as a
    // change to save.
    JeResize = false;
    // Wide enough for the columns asked for with every entry whole, as far
    // as the screen allows; a size the user gave it stays when it is wider.
    const int vnejsi = width() - cbMistnosti->viewport()->width();
    // With 3 columns, entries 200 wide and 30 measured around the viewport, this gives 600 + 30 +
    // 8 = 638, which widens a dialog of 520. With entries of 150 it gives 488 and the dialog keeps
    // its width.
    int sirka = m_sloupcu * sirkaPolozky() + vnejsi + 8;
    if (const QScreen *s = screen())
        sirka = std::min(sirka, s->availableGeometry().width() * 9 / 10);
    if (sirka > width())
        resize(sirka, height());
    // Needed even when the width did not change, because the new entries may be longer or shorter
    // than those the grid was computed for.
    mrizka();
    if (sel.isEmpty())
        cbMistnosti->setFocus();
    else
        btOK->setFocus();
}

// The result follows the order of the list, not the order in which entries were checked or
// preselected.
QStringList T_VyberPolozky::Vybrane() const
{
    QStringList r;
    for (int i = 0; i < cbMistnosti->count(); ++i)
        if (cbMistnosti->item(i)->checkState() == Qt::Checked)
            r << cbMistnosti->item(i)->text();
    return r;
}

// Priprav hides the button for this in single-choice mode, where flipping one checked entry out of
// five would leave four checked.
void T_VyberPolozky::Inverze()
{
    m_plnim = true;
    for (int i = 0; i < cbMistnosti->count(); ++i) {
        QListWidgetItem *item = cbMistnosti->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    m_plnim = false;
}

int T_VyberPolozky::sirkaPolozky() const
{
    // The check box, the gaps beside it and the longest text.
    const QStyle *st = cbMistnosti->style();
    const int znacka = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, cbMistnosti)
        + 4 * st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cbMistnosti) + 8;
    int text = 0;
    const QFontMetrics fm = cbMistnosti->fontMetrics();
    for (int i = 0; i < cbMistnosti->count(); ++i)
        text = std::max(text, fm.horizontalAdvance(cbMistnosti->item(i)->text()));
    // The floor of 60 covers an empty list and very short texts, and keeps the divisor in mrizka()
    // above zero.
    return std::max(60, znacka + text);
}

void T_VyberPolozky::mrizka()
{
    // No entry is cut: the columns the caller asked for while the entries
    // fit them, fewer (and a scroll bar) when they do not.
    const int mista = cbMistnosti->viewport()->width() - 4;
    const int potreba = sirkaPolozky();
    // For 500 usable pixels, entries of 150 and 4 columns asked for, 500 / 150 gives 3 columns,
    // each widened to 166. For entries of 600 the quotient 0 is raised to 1 and the cell stays 600
    // wide. The upper bound must be at least 1, which Priprav ensures.
    const int sloupcu = std::clamp(mista / potreba, 1, m_sloupcu);
    const int sirka = std::max(potreba, mista / sloupcu);
    cbMistnosti->setGridSize(QSize(sirka, cbMistnosti->fontMetrics().height() + 6));
}

void T_VyberPolozky::resizeEvent(QResizeEvent *event)
{
    T_HelpDialog::resizeEvent(event);
    // Only the user's own resizing is remembered.
    if (event->spontaneous() && isVisible())
        JeResize = true;
}

bool T_VyberPolozky::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbMistnosti->viewport() && event->type() == QEvent::Resize)
        mrizka();
    return T_HelpDialog::eventFilter(watched, event);
}

// A size the user changed is saved even when the dialog is cancelled, whereas Sel is replaced on
// OK alone. After OK, Sel may be empty.
bool VyberZeSeznamu(const QString &Caption, int Columns, bool One, QStringList &Sel, const QStringList &All,
                    QWidget *parent)
{
    T_VyberPolozky d(parent);
    d.Priprav(Caption, Columns, One, Sel, All);
    const bool ok = d.exec() == QDialog::Accepted;
    if (d.JeResize)
        UlozVelikost(&d);
    if (!ok)
        return false;
    Sel = d.Vybrane();
    return true;
}

// --- Previous-state compartment -------------------------------------------------------------

T_VyberUsek::T_VyberUsek(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("_VyberUsek"));
    auto *v = new QVBoxLayout(this);
    Useky = new QListWidget(this);
    Useky->setObjectName(QStringLiteral("Useky"));
    Useky->setMinimumSize(360, 240);
    v->addWidget(Useky, 1);
    v->addLayout(tlacitka(this, btOK, btCancel));
    // OK stays disabled until a row becomes current. The connection below is made before any rows
    // are added, so a row preselected by the caller enables it too.
    btOK->setEnabled(false);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Useky, &QListWidget::currentRowChanged, this, [this](int r) { btOK->setEnabled(r >= 0); });
}

// Current and Result hold a name and its second value joined by a tab, while the list shows just
// the names. Rows are added in the order of List, so a row number is also an index into List.
void VyberPuvodniStav(const QString &Name, const QString &Current, const QList<QPair<QString, QString>> &List,
                      QString &Result, QWidget *parent)
{
    T_VyberUsek d(parent);
    d.setWindowTitle(QStringLiteral("Použít původní stav pro ") + u'"' + Name + u'"');
    for (const auto &p : List)
        d.Useky->addItem(p.first);
    // Takes the part before the first tab, so "A\t5" is looked up as "A"; without a tab the whole
    // text is the name. The first match is preselected, and with no match no row is set here.
    const QString jmeno = Current.section(u'\t', 0, 0);
    for (int i = 0; i < List.size(); ++i)
        if (List.at(i).first == jmeno) {
            d.Useky->setCurrentRow(i);
            break;
        }
    // Set before the dialog runs, so that cancelling hands back the current state unchanged.
    Result = Current;
    if (d.exec() != QDialog::Accepted)
        return;
    const int r = d.Useky->currentRow();
    if (r >= 0 && r < List.size())
        Result = List.at(r).first + u'\t' + List.at(r).second;
}
