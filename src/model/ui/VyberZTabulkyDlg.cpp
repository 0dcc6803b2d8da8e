/*
 * Lets the user pick one or more rows of a table and gives back the picked rows with the result
 * computed from them. Priprav loads a TTabFile into the upper list, marks the earlier picks and
 * chooses the row to open at. From then on, a change of selection rebuilds m_vybrane, which
 * refills the lower list, recomputes m_r and enables or disables OK. The flags m_plnim,
 * m_rozvrhuji and m_hledaniVybira tell the program's own changes from the user's, so signals
 * raised while filling, laying out or searching do not overwrite the state. Group buttons and the
 * find window only steer the upper list. Execute hands out results only after the dialog was
 * accepted.
 */
#include "VyberZTabulkyDlg.h"

#include "Common.h"
#include "Format.h"
#include "Ini.h"
#include "SlotGuard.h"
#include "TabFile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTabulky = QStringLiteral("Tabulky");
// Serves both as the caption of the menu item and as the key of the stored setting, so rewording
// the menu would also lose the saved choice.
const QString kViceRadku = QStringLiteral("Více řádků");
// 0 until a dialog has run through VyberZTabulky, then 1 after an accepted dialog and 2 after one
// ended in another way.
int gPosledniVysledek = 0;

// The rows' notes come as hints at once and stay readable: a short wake-up
// pause for the two lists only, the rest of the program keeps its own.
class tRychleNapovedy : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Both delays are in milliseconds; the other hints go on to the base style, so the lists
        // otherwise look as usual.
        if (hint == SH_ToolTip_WakeUpDelay)
            return 10;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 50;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The table's rows are one pick each, the columns only how a row is laid
// out: the keys move from row to row as in a list box. Home and End go to
// the first and the last row, Left and Right work as Up and Down, and the
// cursor stays in the first column, so typing finds the row whose item
// number begins so, wherever the cursor was before.
class tSeznamRadku : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    // Works out a target row and returns it in column 0. An invalid index is returned for an empty
    // table, or when there was no cursor and the base class found no target either.
    QModelIndex moveCursor(CursorAction akce, Qt::KeyboardModifiers modifiers) override
    {
        const int radku = model()->rowCount(rootIndex());
        if (radku == 0)
            return {};
        int r = currentIndex().isValid() ? currentIndex().row() : -1;
        switch (akce) {
        case MoveHome:
            r = 0;
            break;
        case MoveEnd:
            r = radku - 1;
            break;
        case MoveLeft:
            // Without a cursor, Left and Right both enter the list at its first row; at either end
            // the row is clamped and the cursor stays.
            r = r < 0 ? 0 : std::max(0, r - 1);
            break;
        case MoveRight:
            r = r < 0 ? 0 : std::min(radku - 1, r + 1);
            break;
        default: {
            // Up, Down, the page keys and the remaining moves keep Qt's own logic, of which only
            // the row is used. If Qt has nowhere to go, the present row stays.
            const QModelIndex i = QTableWidget::moveCursor(akce, modifiers);
            r = i.isValid() ? i.row() : r;
            break;
        }
        }
        return r < 0 ? QModelIndex() : model()->index(r, 0, rootIndex());
    }

    // With one row to pick, a move key picks the row it reaches, also when
    // the cursor stood there already unpicked (Home on the first row, any
    // key in a table of one row).
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class moves the cursor first; what follows only adds the pick when that move
        // left the reached row unpicked.
        QTableWidget::keyPressEvent(event);
        static const int kPohyb[] = {Qt::Key_Home,  Qt::Key_End,  Qt::Key_Up,     Qt::Key_Down,
                                     Qt::Key_Left,  Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown};
        // In a list of several picks the move keys must not pick anything, so only single
        // selection goes on from here.
        if (selectionMode() != SingleSelection || !currentIndex().isValid()
            || std::find(std::begin(kPohyb), std::end(kPohyb), event->key()) == std::end(kPohyb))
            return;
        if (!selectionModel()->isRowSelected(currentIndex().row(), rootIndex()))
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Space picks the row under the cursor; it is no search for a row whose
    // item number begins with a blank (the heading " 8" of the production
    // groups), which would move the pick away from the row the user chose.
    void keyboardSearch(const QString &search) override
    {
        if (search.trimmed().isEmpty())
            return;
        // The base search sets the current index, which asks selectionCommand what to select; the
        // flag lets that call know it comes from typing. It has to be cleared right after, or
        // later clicks would pick nothing.
        m_hledam = true;
        QTableWidget::keyboardSearch(search);
        m_hledam = false;
    }

    // Where several rows may be picked, only a click or Space picks: typing
    // an item number moves the cursor to the row, as the dialog's search
    // does, and adds nothing to the sum on its way.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        if (m_hledam && selectionMode() == MultiSelection)
            return QItemSelectionModel::NoUpdate;
        return QTableWidget::selectionCommand(index, event);
    }

private:
    // True only while the base class runs keyboardSearch.
    bool m_hledam = false;
};

// A row's visible text per column: the marks between columns are gone.
QStringList sloupce(const QString &row, int pocet)
{
    // The result has exactly pocet entries, so a caller may use the position in the list as the
    // column number.
    QStringList r;
    for (int i = 0; i < pocet; ++i)
        r << RowColumnText(i, row);
    return r;
}

} // namespace

// --- The group tabs ----------------------------------------------------------------------

tSkupinyTabulky::tSkupinyTabulky(QWidget *parent) : QWidget(parent), m_skupina(new QButtonGroup(this))
{
    // The wrapped buttons and the one-line tab bar show the same groups under the same indexes,
    // and each click updates the other one too. This way the active group survives a switch
    // between the two looks.
    m_skupina->setExclusive(true);
    m_radek = new QTabBar(this);
    m_radek->setObjectName(QStringLiteral("tcVyberRadek"));
    m_radek->setUsesScrollButtons(true);
    m_radek->setExpanding(false);
    m_radek->setDrawBase(false);
    m_radek->hide();
    // idClicked comes from a user's click, not from setChecked, so choosing a group in code does
    // not emit zvolena. A click on the group already active does emit it, which brings a scrolled
    // list back to the group's start.
    connect(m_skupina, &QButtonGroup::idClicked, this, [this](int id) {
        m_radek->setCurrentIndex(id);
        emit zvolena(id);
    });
    // tabBarClicked reports -1 for a click beside the tabs. It is used rather than currentChanged
    // because setCurrentIndex in code would set off the latter.
    connect(m_radek, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i < 0)
            return;
        if (QAbstractButton *b = m_skupina->button(i))
            b->setChecked(true);
        emit zvolena(i);
    });
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the layout ask heightForWidth, as the number of button rows depends on the width.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

// Replaces the groups, and the first one becomes active. The order of popisy gives the ids, which
// T_Tabulka uses as indexes into Odkazy.
void tSkupinyTabulky::SetSkupiny(const QStringList &popisy)
{
    // A deleted button leaves its QButtonGroup by itself, so the ids from 0 up are free again for
    // the new buttons.
    qDeleteAll(m_tlacitka);
    m_tlacitka.clear();
    while (m_radek->count() > 0)
        m_radek->removeTab(0);
    for (int i = 0; i < popisy.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("tcVyber_%1").arg(i));
        b->setText(popisy.at(i));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 2px 6px; } QToolButton:checked { font-weight: bold; }"));
        m_skupina->addButton(b, i);
        m_tlacitka << b;
        m_radek->addTab(popisy.at(i));
    }
    // Called with the unchanged value to show or hide the new buttons, since children made after
    // their parent was shown stay hidden until told otherwise.
    SetZalamovat(m_zalamovat);
    if (!m_tlacitka.isEmpty())
        SetAktivni(0);
}

int tSkupinyTabulky::Count() const
{
    return int(m_tlacitka.size());
}

QString tSkupinyTabulky::Text(int i) const
{
    return i >= 0 && i < m_tlacitka.size() ? m_tlacitka.at(i)->text() : QString();
}

// Gives -1 when no button is checked, as when there are no groups.
int tSkupinyTabulky::Aktivni() const
{
    return m_skupina->checkedId();
}

// Keeps the buttons and the tab bar in step without emitting zvolena, so the caller has to scroll
// the list itself. An index out of range changes nothing.
void tSkupinyTabulky::SetAktivni(int i)
{
    if (QAbstractButton *b = m_skupina->button(i))
        b->setChecked(true);
    if (i >= 0 && i < m_radek->count())
        m_radek->setCurrentIndex(i);
}

// Returns null for an index out of range.
QAbstractButton *tSkupinyTabulky::Tlacitko(int i) const
{
    return m_tlacitka.value(i);
}

// Switches between wrapped buttons and one scrolling line. The signal zalamovaniZmeneno is not
// emitted here, so applying the stored setting does not write it back.
void tSkupinyTabulky::SetZalamovat(bool on)
{
    m_zalamovat = on;
    for (QAbstractButton *b : std::as_const(m_tlacitka))
        b->setVisible(on);
    m_radek->setVisible(!on && !m_tlacitka.isEmpty());
    // The parent layout reacts to this later; the direct call of rozmisti places the children at
    // once for the present width.
    updateGeometry();
    rozmisti(width(), false);
}

// Lays the children out for a width and returns the height they take; with jenVyska it only
// measures, which the const size methods need. For a width of 100 and buttons 40, 50 and 30 wide,
// all 20 high, the first two end at 90, the third would end at 120 and starts a new row, so the
// height is 40.
int tSkupinyTabulky::rozmisti(int sirka, bool jenVyska) const
{
    if (!m_zalamovat) {
        if (!jenVyska)
            m_radek->setGeometry(0, 0, sirka, m_radek->sizeHint().height());
        return m_tlacitka.isEmpty() ? 0 : m_radek->sizeHint().height();
    }
    int x = 0, y = 0, radek = 0;
    for (QAbstractButton *b : m_tlacitka) {
        const QSize s = b->sizeHint();
        // The test x > 0 keeps a button wider than the whole widget in its row instead of leaving
        // an empty row above it.
        if (x > 0 && x + s.width() > sirka) {
            x = 0;
            y += radek;
            radek = 0;
        }
        if (!jenVyska)
            b->setGeometry(x, y, s.width(), s.height());
        x += s.width();
        radek = std::max(radek, s.height());
    }
    return y + radek;
}

int tSkupinyTabulky::heightForWidth(int w) const
{
    return rozmisti(w, true);
}

QSize tSkupinyTabulky::sizeHint() const
{
    // Before the widget has a width, 400 stands in for it so that a sensible number of rows is
    // reckoned with.
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

QSize tSkupinyTabulky::minimumSizeHint() const
{
    // On one line the height does not depend on the width, so 0 may be passed.
    return {50, m_zalamovat ? heightForWidth(width() > 0 ? width() : 400) : rozmisti(0, true)};
}

void tSkupinyTabulky::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rozmisti(width(), false);
    // A new width may need another number of rows. The layout is asked again only if the height
    // does not fit, so a resize to the right height ends the exchange.
    if (m_zalamovat && height() != heightForWidth(width()))
        updateGeometry();
}

void tSkupinyTabulky::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *a = menu.addAction(kViceRadku);
    a->setCheckable(true);
    a->setChecked(m_zalamovat);
    // exec returns null when the menu is closed without a choice, and the look then stays. The
    // signal is emitted only here, so only a choice by the user is stored.
    if (menu.exec(event->globalPos()) == a) {
        SetZalamovat(!m_zalamovat);
        emit zalamovaniZmeneno(m_zalamovat);
    }
}

// --- The find window ---------------------------------------------------------------------

T_HledatVTabulce::T_HledatVTabulce(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FD"));
    setWindowTitle(QStringLiteral("Najít"));
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    auto *lb = new QLabel(QStringLiteral("&Najít:"), this);
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    lb->setBuddy(edText);
    h->addWidget(lb);
    h->addWidget(edText, 1);
    btDalsi = new QPushButton(QStringLiteral("Najít &další"), this);
    btDalsi->setObjectName(QStringLiteral("btDalsi"));
    // As the default button it also answers Enter in the text field.
    btDalsi->setDefault(true);
    h->addWidget(btDalsi);
    v->addLayout(h);
    auto *h2 = new QHBoxLayout;
    cbVelikost = new QCheckBox(QStringLiteral("&Rozlišovat velká a malá písmena"), this);
    cbVelikost->setObjectName(QStringLiteral("cbVelikost"));
    h2->addWidget(cbVelikost);
    auto *smer = new QGroupBox(QStringLiteral("Směr"), this);
    auto *hs = new QHBoxLayout(smer);
    rbNahoru = new QRadioButton(QStringLiteral("Na&horu"), smer);
    rbDolu = new QRadioButton(QStringLiteral("&Dolů"), smer);
    rbNahoru->setObjectName(QStringLiteral("rbNahoru"));
    rbDolu->setObjectName(QStringLiteral("rbDolu"));
    rbDolu->setChecked(true);
    hs->addWidget(rbNahoru);
    hs->addWidget(rbDolu);
    h2->addWidget(smer);
    auto *zrusit = new QPushButton(QStringLiteral("Zrušit"), this);
    connect(zrusit, &QPushButton::clicked, this, &QDialog::close);
    h2->addWidget(zrusit);
    v->addLayout(h2);
    // The click is passed on as the signal najdi; the window does no searching itself, T_Tabulka
    // reads its fields when the signal comes.
    connect(btDalsi, &QPushButton::clicked, this, &T_HledatVTabulce::najdi);
    connect(edText, &QLineEdit::textChanged, this, [this](const QString &t) { btDalsi->setEnabled(!t.isEmpty()); });
    // textChanged does not fire for the initially empty field, so the starting state is set by
    // hand.
    btDalsi->setEnabled(false);
}

// --- The dialog -------------------------------------------------------------------------

T_Tabulka::T_Tabulka(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_Tabulka"));
    setWindowTitle(QStringLiteral("Tabulka"));
    setSizeGripEnabled(true);
    resize(900, 620);
    auto *v = new QVBoxLayout(this);

    tcVyber = new tSkupinyTabulky(this);
    tcVyber->setObjectName(QStringLiteral("tcVyber"));
    v->addWidget(tcVyber);

    // Shown only for a table that ships without rows: without it the user
    // sees an empty list and a disabled OK and no word why.
    lbNedodana = new QLabel(this);
    lbNedodana->setObjectName(QStringLiteral("lbNedodana"));
    lbNedodana->setWordWrap(true);
    lbNedodana->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbNedodana->setFrameShape(QFrame::StyledPanel);
    lbNedodana->setMargin(8);
    lbNedodana->hide();
    v->addWidget(lbNedodana);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    List = new tSeznamRadku(splitter);
    List->setObjectName(QStringLiteral("List"));
    List->setProperty("tag", 1);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setWordWrap(true);
    List->setTextElideMode(Qt::ElideNone);
    List->setShowGrid(true);
    List->setGridStyle(Qt::DotLine);
    List->verticalHeader()->hide();
    // With no sideways scrolling the columns have to fit the width, which sirkySloupcu sees to.
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    List->horizontalHeader()->setObjectName(QStringLiteral("Header"));
    List->horizontalHeader()->setHighlightSections(false);
    List->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    List->setToolTip(QStringLiteral("Seznam položek"));
    auto *najdi = new QAction(QStringLiteral("&Najdi v tabulce..."), List);
    najdi->setObjectName(QStringLiteral("miNajdi"));
    // OtevriHledani finds this action as the first of the list's actions, so another one must not
    // be added before it.
    List->addAction(najdi);
    connect(najdi, &QAction::triggered, this, [this] { RunGuarded([this] { OtevriHledani(); }); });

    auto *dolni = new QWidget(splitter);
    auto *dv = new QVBoxLayout(dolni);
    dv->setContentsMargins(0, 0, 0, 0);
    auto *hv = new QHBoxLayout;
    lbVyb = new QLabel(dolni);
    lbVyb->setObjectName(QStringLiteral("lbVyb"));
    hv->addWidget(lbVyb, 1);
    sbFind = new QToolButton(dolni);
    sbFind->setObjectName(QStringLiteral("sbFind"));
    sbFind->setText(QStringLiteral("Najdi..."));
    sbFind->setToolTip(QStringLiteral("Najdi v tabulce"));
    connect(sbFind, &QToolButton::clicked, this, [this] { RunGuarded([this] { OtevriHledani(); }); });
    hv->addWidget(sbFind);
    dv->addLayout(hv);
    Vyber = new tSeznamRadku(dolni);
    Vyber->setObjectName(QStringLiteral("Vyber"));
    Vyber->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Vyber->setSelectionBehavior(QAbstractItemView::SelectRows);
    Vyber->setSelectionMode(QAbstractItemView::SingleSelection);
    Vyber->setWordWrap(true);
    Vyber->setTextElideMode(Qt::ElideNone);
    Vyber->setShowGrid(false);
    Vyber->verticalHeader()->hide();
    Vyber->horizontalHeader()->hide();
    Vyber->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Vyber->setToolTip(QStringLiteral("Vybrané položky (Klávesou Delete vymažete položku z výběru)"));
    dv->addWidget(Vyber, 1);
    auto *napovedy = new tRychleNapovedy;
    // setStyle does not take ownership, so the dialog is made the parent and one style object can
    // serve both lists.
    napovedy->setParent(this);
    List->setStyle(napovedy);
    Vyber->setStyle(napovedy);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    v->addWidget(splitter, 1);

    auto *h = new QHBoxLayout;
    lbStav = new QLabel(this);
    lbStav->setObjectName(QStringLiteral("lbStav"));
    h->addWidget(lbStav, 1);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Storno"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    h->addWidget(btOK);
    h->addWidget(btCancel);
    v->addLayout(h);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Columns of negative width follow the list's client width.
    List->viewport()->installEventFilter(this);
    connect(List, &QTableWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { vyberZmenen(); }); });
    connect(List, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    connect(Vyber, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        RunGuarded([this, r] {
            // The rows of the lower list match m_vybrane one to one, so the clicked row number
            // gives the text to look up in the table.
            const QList<int> radky = PredvyberRadku(*m_tab->Tabulka, {m_vybrane.value(r)});
            if (!radky.isEmpty())
                prejdiNaRadek(radky.first(), true);
        });
    });
    connect(List->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int w) {
        RunGuarded([this, i, w] {
            // sirkySloupcu sets widths under m_plnim, so only a user's drag gets past this test
            // and reaches m_tab.
            if (m_plnim || !m_tab)
                return;
            // Every column's width is passed on, not just the dragged one, so the table receives
            // the whole layout as the user sees it.
            for (int k = 0; k < List->columnCount(); ++k)
                m_tab->wSirkaSloupce(k, List->columnWidth(k));
            Vyber->setColumnWidth(i, w);
            rozvrhniRadky();
        });
    });
    connect(List->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Remembers the row the user scrolled to, so that a new layout can return to it. Scrolling
        // caused by a layout, or before the list is visible, must not count, or it would replace
        // the row chosen by Priprav. rowAt gives -1 where there is no row, hence the lower bound.
        if (!m_rozvrhuji && List->isVisible())
            m_horni = std::max(0, List->rowAt(0));
    });
    // Comes from dragging the handle, not from setSizes, so only a height set by the user is
    // passed to the table, from which Priprav reads it.
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_tab)
            m_tab->setVyskaTabulky(splitter->sizes().value(1));
    });
    connect(tcVyber, &tSkupinyTabulky::zvolena, this, [this](int g) { RunGuarded([this, g] { skupina(g); }); });
    connect(tcVyber, &tSkupinyTabulky::zalamovaniZmeneno, this, [this](bool on) {
        m_viceRadku = on;
        if (_Ini)
            _Ini->WriteBool(kTabulky, kViceRadku, on);
    });
}

T_Tabulka::~T_Tabulka() = default;

// Fills one row of either list. The table owns the items and setItem deletes the one it replaces,
// so refilling a row leaks nothing. The notes are set on each cell, as a tooltip belongs to an
// item and not to a row.
void T_Tabulka::naplnRadek(QTableWidget *t, int r, const QString &row, bool bold)
{
    const QStringList s = sloupce(row, t->columnCount());
    const QString poznamky = m_tab ? PoznamkyRadku(*m_tab, row) : QString();
    for (int c = 0; c < s.size(); ++c) {
        auto *item = new QTableWidgetItem(s.at(c));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        if (!poznamky.isEmpty())
            item->setToolTip(poznamky);
        t->setItem(r, c, item);
    }
}

// Turns the table's widths into pixels, widens columns that are too narrow, takes the excess back
// from the columns that follow the list, and lays the rows out again only if a width changed.
void T_Tabulka::sirkySloupcu()
{
    if (!m_tab)
        return;
    // Before the first layout the viewport has no useful width, so it is estimated from the
    // dialog's.
    const int klient = List->viewport()->width() > 50 ? List->viewport()->width() : width() - 40;
    QHeaderView *h = List->horizontalHeader();
    const int pocet = List->columnCount();
    QList<int> sirky(pocet), nejmene(pocet);
    QList<bool> podleKlienta(pocet);
    int celkem = 0;
    for (int i = 0; i < pocet; ++i) {
        // A negative width means the list's width less that amount: with 800 available, -300 gives
        // 500.
        int w = m_tab->rSirkaSloupce(i);
        podleKlienta[i] = w < 0;
        if (w < 0)
            w = klient + w;
        // The widths of a table file are for the fonts it was drawn with;
        // a caption wider in this font keeps its whole text.
        nejmene[i] = std::max({podleKlienta[i] ? 60 : 0, h->sectionSizeHint(i),
                               std::min(int(m_nejdelsiSlovo.value(i)), klient / 4)});
        sirky[i] = std::max(w, nejmene[i]);
        celkem += sirky[i];
    }
    // The list never scrolls sideways: what the wider captions took, the
    // columns that follow the list's width give back, down to their own
    // caption (their texts wrap).
    for (int i = 0; i < pocet && celkem > klient; ++i)
        if (podleKlienta[i]) {
            // With 600 available, a fixed column of 80 widened to 120 by its caption and a
            // following one of -80, so 520, make 640; the second gives back 40 and ends at 480. A
            // column never goes below its own minimum.
            const int ubrat = std::min(celkem - klient, sirky[i] - nejmene[i]);
            sirky[i] -= ubrat;
            celkem -= ubrat;
        }
    bool zmena = false;
    // Keeps the sectionResized handler from passing these computed widths to m_tab, and from
    // laying the rows out once for each column.
    m_plnim = true;
    for (int i = 0; i < pocet; ++i) {
        zmena = zmena || List->columnWidth(i) != sirky[i];
        List->setColumnWidth(i, sirky[i]);
        Vyber->setColumnWidth(i, sirky[i]);
    }
    m_plnim = false;
    // Measuring all rows is skipped when the widths are as before and the rows already have
    // heights.
    if (!zmena && List->rowCount() > 0 && List->rowHeight(0) > 0) {
        // The list may only now have its height: the top row goes where
        // the user had it.
        horniRadek(m_horni);
        return;
    }
    rozvrhniRadky();
}

// Row heights depend on the column widths because the texts wrap, so this has to follow a change
// of width. The flag keeps scroll bar movements from changing m_horni, which is needed right
// after.
void T_Tabulka::rozvrhniRadky()
{
    m_rozvrhuji = true;
    List->resizeRowsToContents();
    Vyber->resizeRowsToContents();
    m_rozvrhuji = false;
    horniRadek(m_horni);
}

// Scrolls the row to the top and remembers it. m_horni keeps the wanted row even if it is too near
// the end to reach the top, so a later layout tries for the same row again. A row out of range, as
// in an empty table, is ignored.
void T_Tabulka::horniRadek(int r)
{
    if (r < 0 || r >= List->rowCount())
        return;
    m_horni = r;
    m_rozvrhuji = true;
    // Rows just laid out again have their new heights, but the scroll range
    // follows them only later: it is brought up to date first, or the
    // scroll would stop at the old end.
    List->doItemsLayout();
    List->scrollToItem(List->item(r, 0), QAbstractItemView::PositionAtTop);
    m_rozvrhuji = false;
}

// Loads a table and the earlier picks. The pointer is kept and used by later events, so iTab has
// to live as long as the dialog is in use.
void T_Tabulka::Priprav(TTabFile *iTab, const QStringList &Vybrano)
{
    m_tab = iTab;
    // Selecting rows below would otherwise run vyberZmenen in the middle of the filling;
    // obnovVyber is called once at the end instead.
    m_plnim = true;
    m_viceRadku = _Ini ? _Ini->ReadBool(kTabulky, kViceRadku, true) : true;
    const bool multi = iTab->Multiselect();
    const QString hint = multi ? QStringLiteral("Vybrané položky") : QStringLiteral("Vybraná položka");
    Vyber->setToolTip(hint);
    lbVyb->setText(hint + u':');
    setWindowTitle(iTab->Nadpis());
    const QString nedodana = NedodanaTabulka(*iTab);
    lbNedodana->setText(nedodana);
    lbNedodana->setVisible(!nedodana.isEmpty());
    // This mode is later the test for one or several picks, so it has to be set before any row is
    // selected.
    List->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);

    const int pocet = iTab->PocSloup();
    List->setColumnCount(pocet);
    Vyber->setColumnCount(pocet);
    QStringList popisy;
    for (int i = 0; i < pocet; ++i)
        popisy << iTab->rPopisSloupce(i);
    List->setHorizontalHeaderLabels(popisy);

    const QStringList &rows = *iTab->Tabulka;
    QList<int> zacatky;
    QStringList skupiny;
    // Each link holds a name and the group's first row. The caption is the text in column 1 of
    // that row, and the link's name is used where that text is empty.
    for (const auto &o : std::as_const(iTab->Odkazy)) {
        zacatky << o.second;
        const QString popis = RowColumnText(1, rows.value(o.second));
        skupiny << (popis.isEmpty() ? o.first : popis);
    }
    List->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        naplnRadek(List, r, rows.at(r), zacatky.contains(r));
    tcVyber->SetSkupiny(skupiny);
    tcVyber->SetZalamovat(m_viceRadku);

    QFont tucne = List->font();
    // Rows that start a group are bold, so all words are measured in bold, to leave room for those
    // rows too.
    tucne.setBold(true);
    const QFontMetrics fm(tucne);
    // Room beside the word: with a focus margin of 3 it is 2 * 3 + 6 = 12, so a word 50 wide asks
    // for 62.
    const int okraj = 2 * List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 6;
    m_nejdelsiSlovo = QList<int>(pocet, 0);
    for (const QString &row : rows)
        for (int c = 0; c < pocet; ++c)
            for (const QString &slovo : RowColumnText(c, row).split(u' ', Qt::SkipEmptyParts))
                m_nejdelsiSlovo[c] = std::max(int(m_nejdelsiSlovo[c]), fm.horizontalAdvance(slovo) + okraj);

    const QList<int> radky = PredvyberRadku(rows, Vybrano);
    m_vybrane.clear();
    for (int r : radky) {
        // The picks are held as row texts, not numbers, as this is also the form in which Execute
        // returns them.
        m_vybrane << rows.at(r);
        List->selectionModel()->select(List->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_horni = 0;
    if (!radky.isEmpty()) {
        // The cursor goes to the first picked row without scrolling to it,
        // now or when the list is first shown: the list opens at the
        // row's group.
        List->setAutoScroll(false);
        // NoUpdate moves the cursor and leaves the picks just made as they are.
        List->setCurrentCell(radky.first(), 0, QItemSelectionModel::NoUpdate);
        List->setAutoScroll(true);
        const int g = SkupinaRadku(*iTab, radky.first());
        if (g >= 0) {
            tcVyber->SetAktivni(g);
            // Only noted here; the scrolling is done by sirkySloupcu at the end, once the rows
            // have heights.
            m_horni = iTab->Odkazy.at(g).second;
        }
    }
    m_plnim = false;
    const int vyska = iTab->VyskaTabulky();
    // With a dialog 620 high and a lower part of 150, the list gets 620 - 150 - 100 = 370; it is
    // never asked for less than 100.
    splitter->setSizes({std::max(100, height() - vyska - 100), vyska});
    obnovVyber();
    // Comes last, since it needs the filled lists and the measured words.
    sirkySloupcu();
}

// R and Vybrano change only when the dialog is accepted; otherwise they keep the caller's values.
bool T_Tabulka::Execute(TTabFile *iTab, RResult &R, QStringList &Vybrano)
{
    Priprav(iTab, Vybrano);
    if (exec() != QDialog::Accepted)
        return false;
    Vybrano = m_vybrane;
    R = m_r;
    return true;
}

void T_Tabulka::resizeEvent(QResizeEvent *event)
{
    T_HelpDialog::resizeEvent(event);
    sirkySloupcu();
}

bool T_Tabulka::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport can change width without the dialog doing so, for example when the vertical
    // scroll bar appears.
    if (watched == List->viewport() && event->type() == QEvent::Resize && !m_plnim) {
        const int w = List->viewport()->width();
        if (w != m_sirkaKlienta) {
            // Stored before the call, as the new layout may itself resize the viewport; an event
            // with the same width then stops here.
            m_sirkaKlienta = w;
            sirkySloupcu();
        }
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// Brings m_vybrane in line with the rows selected in the upper list.
void T_Tabulka::vyberZmenen()
{
    if (m_plnim || !m_tab)
        return;
    // A pick of the user's own keeps the found row picked.
    if (!m_hledaniVybira)
        m_nalezeny = -1;
    const QStringList &rows = *m_tab->Tabulka;
    if (List->selectionMode() == QAbstractItemView::MultiSelection) {
        // Earlier picks keep the order in which they were made, and new ones are added in table
        // order: with rows 5 and 2 picked, adding 9 gives 5, 2, 9. Rows are compared by their
        // text, so equal rows selected together count once.
        QList<int> oznacene;
        for (const QModelIndex &i : List->selectionModel()->selectedRows())
            oznacene << i.row();
        std::sort(oznacene.begin(), oznacene.end());
        QStringList nove;
        for (const QString &v : std::as_const(m_vybrane)) {
            const int r = int(rows.indexOf(v));
            if (oznacene.contains(r))
                nove << v;
        }
        for (int r : std::as_const(oznacene))
            if (!nove.contains(rows.at(r)))
                nove << rows.at(r);
        m_vybrane = nove;
    } else {
        const QModelIndexList sel = List->selectionModel()->selectedRows();
        m_vybrane.clear();
        // A single selection may also be empty, and m_vybrane is then left empty.
        if (!sel.isEmpty())
            m_vybrane << rows.at(sel.first().row());
    }
    obnovVyber();
}

// Rebuilds the lower list from m_vybrane and recomputes the result. Code that changes m_vybrane
// has to end here, or the list, m_r and the OK button would no longer agree.
void T_Tabulka::obnovVyber()
{
    Vyber->setRowCount(int(m_vybrane.size()));
    for (int r = 0; r < m_vybrane.size(); ++r)
        naplnRadek(Vyber, r, m_vybrane.at(r), false);
    Vyber->resizeRowsToContents();
    prepocti();
}

void T_Tabulka::prepocti()
{
    // Without a table the calculation is not called and OK is disabled. Execute hands out m_r as
    // the last call left it.
    m_ok = m_tab && VypoctiVyber(*m_tab, m_vybrane, m_r);
    btOK->setEnabled(m_ok);
}

// Moves the cursor without picking. With nahoru the row goes to the top and is remembered in
// m_horni; otherwise the list scrolls only as far as needed to show it.
void T_Tabulka::prejdiNaRadek(int r, bool nahoru)
{
    List->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
    if (nahoru)
        horniRadek(r);
    else
        List->scrollToItem(List->item(r, 0));
}

void T_Tabulka::skupina(int g)
{
    if (!m_tab || g < 0 || g >= m_tab->Odkazy.size())
        return;
    horniRadek(m_tab->Odkazy.at(g).second);
}

void T_Tabulka::odstranVybrany()
{
    const int r = Vyber->currentRow();
    if (r < 0 || r >= m_vybrane.size())
        return;
    const QString row = m_vybrane.takeAt(r);
    // Picks exist only once Priprav has set m_tab, so the range test above also covers a dialog
    // without a table.
    const int i = int(m_tab->Tabulka->indexOf(row));
    if (i >= 0) {
        // Deselecting would run vyberZmenen, though m_vybrane is already right; the lower list is
        // refilled once below.
        m_plnim = true;
        List->selectionModel()->select(List->model()->index(i, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        m_plnim = false;
    }
    obnovVyber();
}

int T_Tabulka::AktualniRadek() const
{
    // With several rows to pick, a search goes on from the row it found last
    // (the cursor row, shown at the top); the top row serves only before
    // the cursor is anywhere, since rows near the end cannot scroll to the
    // top and the search would find the same row again and again.
    if (List->selectionMode() == QAbstractItemView::MultiSelection && List->currentRow() < 0)
        return List->rowAt(0);
    return List->currentRow();
}

void T_Tabulka::OtevriHledani()
{
    // The find window is made at first use and then kept, so its text and options are still there
    // when it is opened again.
    if (!FD) {
        FD = new T_HledatVTabulce(this);
        connect(FD, &T_HledatVTabulce::najdi, this, [this] { RunGuarded([this] { NajdiDalsi(); }); });
        // Closing the window by any of its ways ends in finished, which makes the button and the
        // menu item usable again.
        connect(FD, &QDialog::finished, this, [this] {
            sbFind->setEnabled(true);
            List->actions().constFirst()->setEnabled(true);
        });
    }
    sbFind->setEnabled(false);
    List->actions().constFirst()->setEnabled(false);
    FD->show();
    FD->raise();
    FD->activateWindow();
    FD->edText->setFocus();
}

void T_Tabulka::zobrazStav(const QString &s)
{
    m_stav = s;
    lbStav->setText(s);
}

QString T_Tabulka::StavHledani() const
{
    return m_stav;
}

// Searches from the current row in the chosen direction. With one pick allowed the found row
// becomes the pick; with several, the search manages one pick of its own, tracked in m_nalezeny.
void T_Tabulka::NajdiDalsi()
{
    if (!FD || !m_tab || FD->edText->text().isEmpty())
        return;
    const QString text = FD->edText->text();
    const int od = AktualniRadek();
    const tHledani h = HledejVTabulce(*m_tab->Tabulka, text, od, FD->rbDolu->isChecked(),
                                      FD->cbVelikost->isChecked());
    if (h.radek < 0) {
        QApplication::beep();
        zobrazStav(Format(QStringLiteral("Nenašel jsem \"%s\""), {text}));
        return;
    }
    if (h.odZacatku) {
        QApplication::beep();
        zobrazStav(FD->rbDolu->isChecked() ? QStringLiteral("Hledáno od začátku") : QStringLiteral("Hledáno od konce"));
    } else {
        zobrazStav(QString());
    }
    // The search came back to the row it began from, so cursor and picks stay; the message set
    // above remains shown.
    if (h.radek == od)
        return;
    const bool multi = List->selectionMode() == QAbstractItemView::MultiSelection;
    prejdiNaRadek(h.radek, multi);
    if (!multi) {
        // With one row to pick, the found row is the pick.
        List->selectRow(h.radek);
        return;
    }
    // With several, the found row is picked as a click picks it, and only
    // the one found last: a search passing rows takes back the row it
    // picked before, never a row the user picked.
    QItemSelectionModel *sel = List->selectionModel();
    // Tells vyberZmenen, which runs inside the select calls, to leave m_nalezeny alone.
    m_hledaniVybira = true;
    if (m_nalezeny >= 0 && m_nalezeny != h.radek)
        sel->select(List->model()->index(m_nalezeny, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    const bool uzVybrany = sel->isRowSelected(h.radek, QModelIndex());
    if (!uzVybrany)
        sel->select(List->model()->index(h.radek, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_hledaniVybira = false;
    // After finding row 4 and then row 9, 4 is unpicked and 9 becomes the search's pick. Had the
    // user already picked 9, m_nalezeny becomes -1 and the next search leaves 9 picked.
    if (!uzVybrany || m_nalezeny == h.radek)
        m_nalezeny = h.radek;
    else
        m_nalezeny = -1;
}

void T_Tabulka::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+F always opens the find window, F3 only while none has been made; later F3 continues
    // the search like Ctrl+N.
    if ((ctrl && event->key() == Qt::Key_F) || (event->key() == Qt::Key_F3 && !FD)) {
        OtevriHledani();
        return;
    }
    if ((ctrl && event->key() == Qt::Key_N) || event->key() == Qt::Key_F3) {
        // A find window that was closed is shown again first, so the user sees what is searched
        // for.
        if (FD && FD->isVisible())
            NajdiDalsi();
        else
            OtevriHledani();
        return;
    }
    // Delete works only with the focus in the lower list, so a key pressed elsewhere removes no
    // pick.
    if (event->key() == Qt::Key_Delete && Vyber->hasFocus()) {
        odstranVybrany();
        return;
    }
    T_HelpDialog::keyPressEvent(event);
}

// Accepting and rejecting both pass through here, so the find window does not outlast the dialog's
// run.
void T_Tabulka::done(int r)
{
    if (FD)
        FD->close();
    T_HelpDialog::done(r);
}

bool VyberZTabulky(TTabFile *iTab, RResult &R, QStringList &Vybrano, QWidget *parent)
{
    T_Tabulka d(parent);
    const bool ok = d.Execute(iTab, R, Vybrano);
    // Any result other than Accepted is recorded as 2.
    gPosledniVysledek = d.result() == QDialog::Accepted ? 1 : 2;
    return ok;
}

int PosledniVysledekTabulky()
{
    return gPosledniVysledek;
}
