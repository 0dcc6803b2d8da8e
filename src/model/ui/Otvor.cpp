/*
 * Lets the user enter an opening and keep a catalogue of openings in a file. In T_Otvor the shape
 * and dimensions give the area and the automatic name, and these decide whether OK is enabled.
 * T_DatabazeOtvoru changes the catalogue in memory and writes the file when the dialog object is
 * destroyed. The two use each other: the opening dialog picks from the catalogue or adds to it,
 * and the catalogue edits its records in an opening dialog with the catalogue button disabled.
 * Openings pass between them as text.
 */
#include "Otvor.h"

#include "EditNew.h"
#include "Format.h"
#include "Ini.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "items/DatabazeOtvoru.h"
#include "items/OtvorVstup.h"
#include "items/Otvory.h"

#include <QApplication>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds a number field for values above 0, with the check shown in the line. A float's format
// follows its decimals: 2 gives "%.2n" and 4 gives "%.4n". An integer gets no format.
TEditN *cislo(QWidget *parent, const char *name, TEditTypes typ, int decimals, double step, const QString &hint)
{
    auto *e = new TEditN(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditType(typ);
    e->SetEditPrecision(decimals);
    if (typ == etFloat)
        e->SetNumFormat(QStringLiteral("%.") + QString::number(decimals) + u'n');
    e->SetIncrement(step);
    e->SetUpDown(true);
    e->SetCheckType(ctMin);
    e->SetCheckMinimum(0);
    e->SetCheckInLine(true);
    e->SetHint(hint);
    return e;
}

// Holds the source of the catalogue folder as a function, so the folder is asked for at each use
// and may change while the program runs. An empty function means that none has been set. The local
// static is built on first use, so the order of static initialisation does not matter.
std::function<QString()> &slozkaDatabaze()
{
    static std::function<QString()> s;
    return s;
}

const QString kProgram = QStringLiteral("Program");
const QString kDBColumn = QStringLiteral("DBColumn");

} // namespace

// --- The opening dialog --------------------------------------------------------------------

T_Otvor::T_Otvor(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_Otvor"));
    setWindowTitle(QStringLiteral("Zadání otvoru"));
    auto *g = new QGridLayout(this);
    int r = 0;
    const auto radek = [&](QLabel *l, QWidget *w) {
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        ++r;
    };
    Nazev = new TEditN(this);
    Nazev->setObjectName(QStringLiteral("Nazev"));
    Nazev->setMinimumWidth(240);
    radek(new QLabel(QStringLiteral("Název:"), this), Nazev);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->addItems({QStringLiteral("obdélník"), QStringLiteral("čtverec"), QStringLiteral("kruh"),
                     QStringLiteral("obecný průřez")});
    radek(new QLabel(QStringLiteral("Typ:"), this), cbTyp);
    const QString vetsiNez0 = QStringLiteral("|Hodnota musí být větší než 0");
    Vyska = cislo(this, "Vyska", etFloat, 2, 0.1, vetsiNez0);
    lbVyska = new QLabel(QStringLiteral("Výška [m]"), this);
    lbVyska->setObjectName(QStringLiteral("lbVyska"));
    radek(lbVyska, Vyska);
    Sirka = cislo(this, "Sirka", etFloat, 2, 0.1, vetsiNez0);
    lbSirka = new QLabel(QStringLiteral("Šířka [m]"), this);
    lbSirka->setObjectName(QStringLiteral("lbSirka"));
    radek(lbSirka, Sirka);
    Pocet = cislo(this, "Pocet", etInteger, 0, 1, vetsiNez0);
    radek(new QLabel(QStringLiteral("Počet [ks]:"), this), Pocet);
    Plocha = cislo(this, "Plocha", etFloat, 4, 0.1, QStringLiteral("Plocha jednoho otvoru|Hodnota musí být větší než 0"));
    radek(new QLabel(QStringLiteral("Plocha [m2]:"), this), Plocha);

    auto *h = new QHBoxLayout;
    btOtvory = new QToolButton(this);
    btOtvory->setObjectName(QStringLiteral("btOtvory"));
    btOtvory->setText(QStringLiteral("&Otvory"));
    btOtvory->setToolTip(QStringLiteral("Převzít z databáze otvorů"));
    btOtvory->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btOtvory);
    miPrevzit = menu->addAction(QStringLiteral("Převzít z databáze otvorů..."));
    miPrevzit->setObjectName(QStringLiteral("miPrevzit"));
    menu->setDefaultAction(miPrevzit);
    miVlozit = menu->addAction(QStringLiteral("Vložit do databáze otvorů"));
    miVlozit->setObjectName(QStringLiteral("miVlozit"));
    btOtvory->setMenu(menu);
    // Only a valid opening can be put into the catalogue, and the state of btOK already says
    // whether it is. btOK is created further down, which is fine because this runs only when the
    // menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { miVlozit->setEnabled(btOK->isEnabled()); });
    connect(btOtvory, &QToolButton::clicked, this, [this] { RunGuarded([this] { PrevzitZDatabaze(); }); });
    connect(miPrevzit, &QAction::triggered, this, [this] { RunGuarded([this] { PrevzitZDatabaze(); }); });
    connect(miVlozit, &QAction::triggered, this, [this] { RunGuarded([this] { VlozitDoDatabaze(); }); });
    h->addWidget(btOtvory);
    h->addStretch(1);
    const tTlacitkaZadani tlacitka = PridejTlacitkaZadani(this, h);
    btOK = tlacitka.OK;
    btCancel = tlacitka.Storno;
    btDalsi = tlacitka.Dalsi;
    g->addLayout(h, r, 0, 1, 2);
    btOK->setEnabled(false);
    btDalsi->setEnabled(false);

    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this] { tvarZmenen(); });
    connect(Vyska, &QLineEdit::textChanged, this, [this] {
        plocha();
        nazev();
        // The height is part of the validity: check it again as well.
        platnost();
    });
    // The width is not part of the validity check. It matters through the area: when that changes,
    // the handler of Plocha below calls platnost.
    connect(Sirka, &QLineEdit::textChanged, this, [this] {
        plocha();
        nazev();
    });
    connect(Plocha, &QLineEdit::textChanged, this, [this] {
        nazev();
        platnost();
    });
    connect(Pocet, &QLineEdit::textChanged, this, [this] {
        nazev();
        platnost();
    });
    connect(Nazev, &QLineEdit::textChanged, this, [this] { platnost(); });
    Nazev->installEventFilter(this);
}

// Entering the name field refreshes the automatic name. The event then goes on to the base class,
// so the focus change itself is not disturbed.
bool T_Otvor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Nazev && event->type() == QEvent::FocusIn)
        nazev();
    return T_HelpDialog::eventFilter(watched, event);
}

void T_Otvor::Nacti(const QString &value)
{
    m_plnim = true;
    const tOtvor o(value);
    // A stored type outside 0 to 3 is pulled to the nearest shape, so 7 becomes the general
    // cross-section.
    cbTyp->setCurrentIndex(std::clamp(o.nTyp, 0, 3));
    m_plnim = false;
    // Sets the fields up for the shape. The flag has to be off, since tvarZmenen returns at once
    // under it. Whatever it computes here from the former dimensions is overwritten below.
    tvarZmenen();
    // With the flag on again, writing the height does not compute an area or a name from a mixture
    // of old and new values. The buttons are not updated either, so callers run tvarZmenen
    // afterwards.
    m_plnim = true;
    Nazev->setText(o.nNazev);
    Vyska->SetFloat(o.nVyska);
    Sirka->SetFloat(o.nSirka);
    Plocha->SetFloat(o.nPlocha);
    Pocet->SetInteger(o.nPocet);
    m_plnim = false;
}

void T_Otvor::Priprav(const QString &iValue, const QStringList &iOtvory)
{
    Otvory = iOtvory;
    btDalsi->setVisible(iValue.isEmpty());
    Nacti(iValue);
    // Recomputes the area and name from the loaded dimensions, which Nacti has held back.
    tvarZmenen();
    platnost();
    if (iValue.isEmpty())
        cbTyp->setFocus();
    else
        btOK->setFocus();
}

tKonecZadani T_Otvor::Execute(const QString &iValue, const QStringList &iOtvory)
{
    Priprav(iValue, iOtvory);
    return tKonecZadani(exec());
}

tKonecZadani T_Otvor::DBExecute(const QString &iValue, const QStringList &iOtvory)
{
    // The dialog opened from the catalogue must not open the catalogue again, which would put a
    // second instance over the same file. The button is restored for a later Execute.
    btOtvory->setEnabled(false);
    const tKonecZadani k = Execute(iValue, iOtvory);
    btOtvory->setEnabled(true);
    return k;
}

void T_Otvor::tvarZmenen()
{
    if (m_plnim)
        return;
    const int t = cbTyp->currentIndex();
    // The Vyska field also serves as the side of a square and the diameter of a circle, so its
    // label follows the shape. The order has to match the items of cbTyp.
    static const char *const vysky[] = {"Výška [m]", "Strana [m]", "Průměr [m]", "Výška [m]"};
    lbVyska->setText(QString::fromUtf8(vysky[std::clamp(t, 0, 3)]));
    lbSirka->setVisible(t == toObdelnik);
    Sirka->setVisible(t == toObdelnik);
    Plocha->SetReadOnly(t != toObecny);
    Plocha->setEnabled(t == toObecny);
    // Only a general cross-section's area is the user's to enter: the box
    // says so in the info colour until it takes the focus.
    const QPalette barvy = QApplication::palette();
    Plocha->SetColorOnFocus(barvy.color(QPalette::Base));
    Plocha->SetColorOnNotFocus(barvy.color(t == toObecny ? QPalette::ToolTipBase : QPalette::Window));
    // The order matters: the validity reads the area and the name, so it comes last.
    plocha();
    nazev();
    platnost();
}

void T_Otvor::plocha()
{
    if (m_plnim)
        return;
    // Without a computed value the field keeps its content, so an area the user typed survives.
    // Otherwise SetFloat fires the handler of Plocha, which brings the name and the buttons up to
    // date.
    if (const auto p = PlochaOtvoru(cbTyp->currentIndex(), Vyska->text(), Sirka->text()))
        Plocha->SetFloat(*p);
}

void T_Otvor::nazev()
{
    if (m_plnim)
        return;
    const QString n = AutomatickyNazevOtvoru(cbTyp->currentIndex(), Nazev->text(), Vyska->text(), Sirka->text());
    // setText moves the cursor to the end and can fire the change handlers, so an unchanged name
    // is not written again.
    if (n != Nazev->text())
        Nazev->setText(n);
}

bool T_Otvor::Platny() const
{
    const int pocet = Pocet->GetInteger();
    // An empty count goes into the check as 0, not as the marker kEmptyInteger.
    return PlatnyOtvor(Nazev->text(), pocet == kEmptyInteger ? 0 : pocet, HodnotaEditu(Plocha), HodnotaEditu(Vyska));
}

void T_Otvor::platnost()
{
    if (m_plnim)
        return;
    const bool ok = Platny();
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

QString T_Otvor::Value() const
{
    // The fields are handed over as text, and HodnotaOtvoru puts the record together. The width
    // goes along even when its field is hidden.
    return HodnotaOtvoru(Nazev->text(), Plocha->text(), Vyska->text(), Pocet->text(), Sirka->text(),
                         cbTyp->currentIndex());
}

void T_Otvor::PrevzitZDatabaze()
{
    QString v;
    // VyberOtvor clears v before the dialog runs, so an empty v means that nothing was chosen and
    // the form stays as it is.
    VyberZDatabazeOtvoru(v, this);
    if (v.isEmpty())
        return;
    Nacti(v);
    tvarZmenen();
}

void T_Otvor::VlozitDoDatabaze()
{
    // Works on a catalogue instance of its own, which writes the file as soon as the call ends. A
    // question appears only when the name is already there.
    PridejDoDatabazeOtvoru(Value(), this);
}

// --- The catalogue -------------------------------------------------------------------------

T_DatabazeOtvoru::T_DatabazeOtvoru(const QString &dbName, const QString &vedleProgramu, QWidget *parent)
    : T_HelpDialog(parent), DBname(dbName), m_db(std::make_unique<tDatabazeOtvoru>())
{
    setObjectName(QStringLiteral("_DatabazeOtvoru"));
    setWindowTitle(QStringLiteral("Zadání otvoru"));
    setSizeGripEnabled(true);
    resize(520, 380);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    btPridat = new QToolButton(this);
    btPridat->setObjectName(QStringLiteral("btPridat"));
    btPridat->setText(QStringLiteral("Nový otvor ..."));
    btPridat->setPopupMode(QToolButton::MenuButtonPopup);
    h->addWidget(btPridat);
    h->addStretch(1);
    v->addLayout(h);
    DataBase = new QListWidget(this);
    DataBase->setObjectName(QStringLiteral("DataBase"));
    const QString napoveda =
        QStringLiteral("Vyberte si z databáze otvorů|Dvojitým kliknutím myši vyberete otvor z databáze.");
    DataBase->setToolTip(napoveda.section(u'|', 0, 0));
    DataBase->setStatusTip(napoveda.section(u'|', 1));
    DataBase->setFlow(QListView::TopToBottom);
    DataBase->setWrapping(true);
    DataBase->setResizeMode(QListView::Adjust);
    DataBase->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(DataBase, 1);
    // The columns share the list's width once the layout has given it one:
    // the window's own resize comes before the list's.
    DataBase->viewport()->installEventFilter(this);

    pmMenu = new QMenu(this);
    // What each command does shows beside it: a modal window has no status
    // bar of the main window to say it.
    pmMenu->setToolTipsVisible(true);
    QAction *titul = pmMenu->addAction(QStringLiteral("Otvory z databáze:"));
    titul->setEnabled(false);
    pmMenu->addSeparator();
    miNovy = pmMenu->addAction(QStringLiteral("Nový otvor ..."));
    miNovy->setToolTip(QStringLiteral("Přidá zobrazený otvor do databáze otvorů"));
    pmMenu->setDefaultAction(miNovy);
    miKopie = pmMenu->addAction(QStringLiteral("Přidat kopii otvoru ..."));
    miUpravit = pmMenu->addAction(QStringLiteral("Upravit vybraný otvor ..."));
    miUpravit->setToolTip(QStringLiteral("Upraví existující záznam v databázi otvorů"));
    miOdstranit = pmMenu->addAction(QStringLiteral("Odstranit vybraný otvor ..."));
    miOdstranit->setToolTip(QStringLiteral("Odstraní vybraný záznam z databáze otvorů"));
    pmMenu->addSeparator();
    QMenu *sloupce = pmMenu->addMenu(QStringLiteral("Počet sloupců"));
    auto *skupina = new QActionGroup(this);
    const char *const popisy[] = {"1 sloupec", "2 sloupce", "3 sloupce", "4 sloupce", "5 sloupců"};
    for (int i = 0; i < 5; ++i) {
        QAction *a = sloupce->addAction(QString::fromUtf8(popisy[i]));
        a->setCheckable(true);
        skupina->addAction(a);
        miSloupce << a;
        connect(a, &QAction::triggered, this, [this, i] { SetSloupcu(i + 1); });
    }
    // The current number is ticked when the submenu opens. setChecked does not emit triggered, so
    // this does not run SetSloupcu.
    connect(sloupce, &QMenu::aboutToShow, this, [this] {
        if (m_sloupcu >= 1 && m_sloupcu <= 5)
            miSloupce.at(m_sloupcu - 1)->setChecked(true);
    });
    connect(pmMenu, &QMenu::aboutToShow, this, [this] {
        // A row can be current without being selected, for instance after clearSelection, so both
        // are required before a command on the chosen record is offered.
        const bool vybrano = DataBase->currentRow() >= 0 && !DataBase->selectedItems().isEmpty();
        miKopie->setEnabled(vybrano);
        miUpravit->setEnabled(vybrano);
        miOdstranit->setEnabled(vybrano);
    });
    btPridat->setMenu(pmMenu);
    connect(btPridat, &QToolButton::clicked, this, [this] { RunGuarded([this] { Novy(); }); });
    connect(miNovy, &QAction::triggered, this, [this] { RunGuarded([this] { Novy(); }); });
    connect(miKopie, &QAction::triggered, this, [this] { RunGuarded([this] { Kopie(); }); });
    connect(miUpravit, &QAction::triggered, this, [this] { RunGuarded([this] { Upravit(); }); });
    connect(miOdstranit, &QAction::triggered, this, [this] { RunGuarded([this] { Odstranit(); }); });
    connect(DataBase, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmMenu->popup(DataBase->viewport()->mapToGlobal(p)); });
    // A double click picks the opening when the dialog serves for choosing, and edits it when Edit
    // has set inEdit.
    connect(DataBase, &QListWidget::itemDoubleClicked, this, [this] {
        RunGuarded([this] {
            if (DataBase->selectedItems().isEmpty())
                QApplication::beep();
            else if (inEdit)
                Upravit();
            else
                accept();
        });
    });

    pnTlacitka = new QWidget(this);
    auto *tl = new QHBoxLayout(pnTlacitka);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addStretch(1);
    btOK = new QPushButton(QStringLiteral("OK"), pnTlacitka);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Storno"), pnTlacitka);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    tl->addWidget(btOK);
    tl->addWidget(btCancel);
    v->addWidget(pnTlacitka);
    // Without a selection OK does nothing and the dialog stays open.
    connect(btOK, &QPushButton::clicked, this, [this] {
        if (!DataBase->selectedItems().isEmpty())
            accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Edits one record in the opening dialog, which also receives the names in the catalogue. On
    // cancel out is left untouched.
    Editor = [this](const QString &in, QString &out) {
        T_Otvor d(this);
        QStringList nazvy;
        for (int i = 0; i < m_db->Count(); ++i)
            nazvy << m_db->Otvor(i).nNazev;
        const tKonecZadani k = d.DBExecute(in, nazvy);
        if (k != kzStorno)
            out = d.Value();
        return k;
    };
    // Returns true only for Yes. With defaultNo the second button is the default, so pressing
    // Enter does not confirm.
    Otazka = [this](const QString &caption, const QString &text, bool defaultNo) {
        return ShowDialogMessage(caption, text, QString(),
                                 MB_YESNO | MB_ICONHAND | (defaultNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1))
               == mrYes;
    };

    // The number of columns is 2 without settings or without a stored value. A stored 9 is reduced
    // to 5.
    m_sloupcu = std::clamp(_Ini ? _Ini->ReadInteger(kProgram, kDBColumn, 2) : 2, 1, 5);
    tDatabazeOtvoru::PripravSoubor(DBname, vedleProgramu);
    m_db->Nacti(DBname);
    // Cleared after loading, so that Uloz writes the file only after a real change.
    ChangeData = false;
    obnov(-1);
}

// This is where the changes reach the file. It also happens after Storno, which gives up the
// choice of an opening but not the edits made to the catalogue.
T_DatabazeOtvoru::~T_DatabazeOtvoru()
{
    Uloz();
}

void T_DatabazeOtvoru::Uloz()
{
    // Writes at most once for each dialog object: the first call sets m_ulozeno even if there was
    // nothing to write, and later calls do nothing. It should therefore be called only when no
    // more changes can come.
    if (ChangeData && !m_ulozeno)
        m_db->Uloz(DBname);
    m_ulozeno = true;
}

void T_DatabazeOtvoru::done(int r)
{
    T_HelpDialog::done(r);
}

// Rebuilds the list so that row i shows record i of m_db. The other methods use the current row as
// a record index, so each change of m_db has to be followed by this call. With vybrany -1 or out
// of range no row is made current.
void T_DatabazeOtvoru::obnov(int vybrany)
{
    DataBase->clear();
    for (int i = 0; i < m_db->Count(); ++i)
        DataBase->addItem(m_db->Otvor(i).nNazev);
    if (vybrany >= 0 && vybrany < DataBase->count())
        DataBase->setCurrentRow(vybrany);
    mrizka();
}

void T_DatabazeOtvoru::mrizka()
{
    // Divides the width among the columns, but a cell is at least 40 pixels wide. A width of 404
    // with 2 columns gives (404 - 4) / 2 = 200. A width of 150 with 5 columns gives 29, so 40 is
    // used and fewer columns fit.
    const int sirka = std::max(40, (DataBase->viewport()->width() - 4) / std::max(1, m_sloupcu));
    DataBase->setGridSize(QSize(sirka, DataBase->fontMetrics().height() + 4));
}

bool T_DatabazeOtvoru::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataBase->viewport() && event->type() == QEvent::Resize)
        mrizka();
    return T_HelpDialog::eventFilter(watched, event);
}

void T_DatabazeOtvoru::resizeEvent(QResizeEvent *event)
{
    T_HelpDialog::resizeEvent(event);
    mrizka();
}

void T_DatabazeOtvoru::SetSloupcu(int n)
{
    // The number is kept in the settings at once, independently of how the dialog ends.
    m_sloupcu = std::clamp(n, 1, 5);
    if (_Ini)
        _Ini->WriteInteger(kProgram, kDBColumn, m_sloupcu);
    mrizka();
}

bool T_DatabazeOtvoru::VyberOtvor(QString &Value)
{
    Value.clear();
    // Starts with nothing selected, so an earlier choice cannot be confirmed by mistake.
    DataBase->setCurrentRow(-1);
    DataBase->clearSelection();
    if (exec() != QDialog::Accepted || DataBase->selectedItems().isEmpty())
        return false;
    // Valid because the rows follow the order of the records, which obnov keeps.
    Value = m_db->Radek(DataBase->currentRow());
    return true;
}

// Shared by the commands that add an opening. With the dialog it repeats as long as the user asks
// for another one, so Next, Next and OK handle three openings. Without it hodnota is processed
// once. A copy is handled once as well, as T_Otvor hides its next button for a filled value.
void T_DatabazeOtvoru::pridej(bool sDialogem, const QString &hodnota)
{
    QString value = hodnota;
    tKonecZadani k = kzOK;
    do {
        if (sDialogem) {
            QString out;
            k = Editor(value, out);
            // Ends the series, but the openings stored in earlier rounds stay.
            if (k == kzStorno)
                break;
            value = out;
        }
        const QString jmeno = NazevOtvoru(value);
        // The name identifies an opening here: a new one is added, and an existing one is
        // overwritten only after the user agrees.
        const int i = m_db->IndexOf(jmeno);
        if (i < 0) {
            // obnov selects the row that Pridej returns, so the new opening is the current one.
            obnov(m_db->Pridej(value));
            ChangeData = true;
            value.clear();
        } else if (Otazka(QStringLiteral("Pozor"),
                          Format(QStringLiteral("V databázi je již otvor s názvem \"%s\" obsažen ?\rChcete jej přepsat ?"),
                                 {jmeno}),
                          false)) {
            obnov(m_db->Nahrad(i, value));
            ChangeData = true;
            value.clear();
        }
        // A refused opening is not stored and the next dialog starts empty.
        if (k == kzDalsi)
            value.clear();
    } while (sDialogem && k == kzDalsi);
}

void T_DatabazeOtvoru::Novy()
{
    pridej(true, QString());
}

void T_DatabazeOtvoru::Kopie()
{
    const int i = DataBase->currentRow();
    if (i >= 0 && i < m_db->Count())
        pridej(true, m_db->Radek(i));
}

void T_DatabazeOtvoru::PridejOtvor(const QString &iValue)
{
    pridej(false, iValue);
}

void T_DatabazeOtvoru::Upravit()
{
    const int i = DataBase->currentRow();
    // currentRow is -1 when there is no current row, so the command then does nothing.
    if (i < 0 || i >= m_db->Count())
        return;
    QString out;
    if (Editor(m_db->Radek(i), out) == kzStorno)
        return;
    obnov(m_db->Nahrad(i, out));
    ChangeData = true;
}

void T_DatabazeOtvoru::Odstranit()
{
    const int i = DataBase->currentRow();
    if (i < 0 || i >= m_db->Count() || DataBase->selectedItems().isEmpty())
        return;
    if (!Otazka(QStringLiteral("Potvrzení"),
                Format(QStringLiteral("Opravdu chcete otvor \"%s\" odstranit z databáze otvorů ?"),
                       {DataBase->item(i)->text()}),
                true))
        return;
    m_db->Odstran(i);
    ChangeData = true;
    // Selects the record that moved into the gap, or the new last one. Removing row 4 of five
    // gives min(4, 3) = 3, and removing the only record gives -1, so no row is selected.
    obnov(std::min(i, m_db->Count() - 1));
}

// Runs the dialog for maintenance: the OK and Storno buttons are hidden and a double click edits.
// The result of exec is not needed, because the changes are written by the destructor.
void T_DatabazeOtvoru::Edit()
{
    inEdit = true;
    pnTlacitka->hide();
    exec();
    pnTlacitka->show();
    inEdit = false;
}

void T_DatabazeOtvoru::keyPressEvent(QKeyEvent *event)
{
    // The key is consumed here and leads to the same confirmation as the menu command.
    if (event->key() == Qt::Key_Delete) {
        RunGuarded([this] { Odstranit(); });
        return;
    }
    T_HelpDialog::keyPressEvent(event);
}

void SetSlozkaDatabaze(const QString &dir)
{
    // A fixed folder is wrapped in a function, so both overloads fill the same slot. The last call
    // wins.
    slozkaDatabaze() = [dir] { return dir; };
}

void SetSlozkaDatabaze(std::function<QString()> folder)
{
    slozkaDatabaze() = std::move(folder);
}

QString SouborDatabazeOtvoru()
{
    // An unset function and one that returns an empty text both lead to the application data
    // folder of the platform.
    QString dir = slozkaDatabaze() ? slozkaDatabaze()() : QString();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Creates the folder with its parents if it is missing, so the file has somewhere to be
    // written.
    QDir().mkpath(dir);
    return tDatabazeOtvoru::NazevSouboru(dir, QCoreApplication::applicationFilePath());
}

namespace {

// Names the catalogue file in the program's own folder, by the same rule as SouborDatabazeOtvoru.
// The constructor passes it to PripravSoubor.
QString vedleProgramu()
{
    return tDatabazeOtvoru::NazevSouboru(QCoreApplication::applicationDirPath(),
                                         QCoreApplication::applicationFilePath());
}

} // namespace

void VyberZDatabazeOtvoru(QString &Value, QWidget *parent)
{
    // The local dialog reads the file anew and saves its changes when it goes out of scope. The
    // two functions below work the same way.
    T_DatabazeOtvoru d(SouborDatabazeOtvoru(), vedleProgramu(), parent);
    d.VyberOtvor(Value);
}

void PridejDoDatabazeOtvoru(const QString &Value, QWidget *parent)
{
    T_DatabazeOtvoru d(SouborDatabazeOtvoru(), vedleProgramu(), parent);
    d.PridejOtvor(Value);
}

void EditujDatabaziOtvoru(QWidget *parent)
{
    T_DatabazeOtvoru d(SouborDatabazeOtvoru(), vedleProgramu(), parent);
    d.Edit();
}

tKonecZadani EditujOtvor(QString &Value, const QStringList &iOtvory, QWidget *parent)
{
    T_Otvor d(parent);
    const tKonecZadani k = d.Execute(Value, iOtvory);
    // Value changes only when the entry was not cancelled. The code is returned as well, so that
    // the caller can tell kzDalsi from kzOK and ask for another opening.
    if (k != kzStorno)
        Value = d.Value();
    return k;
}
