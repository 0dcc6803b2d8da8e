// The portable fire extinguishers page: the grid of extinguisher types for
// the chosen fire class or building type, and the user's own types.

#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "MaleOvladace.h"
#include "RadioGroup.h"
#include "ShowDialog.h"
#include "StrankyInterni.h"
#include "StrankyVypoctu.h"
#include "VariantyRules.h"
#include "tables/TabulkaPHP.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QHash>
#include <QSet>
#include <QTableWidget>

#include <functional>

using namespace stranky;

namespace {

// Count cells take digits only.
class TPocetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *le = qobject_cast<QLineEdit *>(e))
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), le));
        return e;
    }
};

// A row whose type the table no longer holds: its name cell says so, while
// the cell's own text stays the name the compartment stores.
constexpr int kChybiTyp = Qt::UserRole + 1;

QString textChybejicihoTypu(const QString &nazev)
{
    return QStringLiteral("%1 (typ již neexistuje)").arg(nazev);
}

class TNazevDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kChybiTyp).toBool()) {
            option->text = textChybejicihoTypu(option->text);
            option->font.setItalic(true);
        }
    }
};

QTableWidgetItem *bunka(const QString &text, bool editovatelna)
{
    auto *it = new QTableWidgetItem(text);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editovatelna)
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    it->setData(Qt::UserRole, text.trimmed());
    return it;
}

// Only a count is chosen in the grid: a press on another column of a row
// chooses that row's count instead. The grid's own press would select the
// pressed cell after the current cell moved, and a double click passes
// through a press of its own.
class TJenPocty : public QObject
{
public:
    TJenPocty(QTableWidget *g, std::function<void(int row)> upravit)
        : QObject(g), m_grid(g), m_upravit(std::move(upravit))
    {
        g->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
            return false;
        const auto *me = static_cast<QMouseEvent *>(e);
        if (t == QEvent::MouseMove && me->buttons() == Qt::NoButton)
            return false;
        const QModelIndex i = m_grid->indexAt(me->position().toPoint());
        if (!i.isValid() || i.column() == 0)
            return false;
        if (t == QEvent::MouseMove)
            return true;
        m_grid->setFocus(Qt::MouseFocusReason);
        if (m_grid->currentRow() != i.row() || m_grid->currentColumn() != 0)
            m_grid->setCurrentCell(i.row(), 0);
        if (t == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
            m_upravit(i.row());
        // The right button's menu comes by its own event, for this row.
        return true;
    }

private:
    QTableWidget *m_grid;
    std::function<void(int row)> m_upravit;
};

} // namespace

QTableWidget *TStrankyVypoctu::grid() const
{
    return w->Ctl<QTableWidget>(QStringLiteral("PHP"));
}

QString TStrankyVypoctu::typPHP(int row) const
{
    QTableWidget *g = grid();
    const QTableWidgetItem *it = g && row > 0 ? g->item(row, 1) : nullptr;
    return it ? it->text() : QString();
}

void TStrankyVypoctu::initHasicaky()
{
    if (auto *c = w->Ctl<QComboBox>(QStringLiteral("TypPozaruPHP"))) {
        for (int i = 0; i < c->count(); ++i)
            c->setItemData(i, HintTypuPozaru(i), Qt::ToolTipRole);
        if (auto *my = qobject_cast<TMyComboBox *>(c))
            my->OnSelChage = [c](QObject *, int i) { c->setToolTip(HintTypuPozaru(i)); };
        connect(c, &QComboBox::activated, this, [this] { TypPozaruPHPClick(); });
    }
    QTableWidget *g = grid();
    if (!g)
        return;
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setColumnCount(4);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setItemDelegateForColumn(0, new TPocetDelegate(g));
    g->setItemDelegateForColumn(1, new TNazevDelegate(g));
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    connect(g, &QTableWidget::currentCellChanged, this, [this](int row, int column) { VyberBunkyPHP(row, column); });
    connect(g, &QTableWidget::cellChanged, this, [this](int row, int column) { ZmenaBunkyPHP(row, column); });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            UpravPHP();
    });
    new TJenPocty(g, [this](int row) {
        if (row > 0)
            UpravPHP();
    });
    auto *mn = new QMenu(g);
    mn->setObjectName(QStringLiteral("mnPHP"));
    QAction *pridat = mn->addAction(QStringLiteral("Přidat hasicí přístroj..."));
    QAction *odstranit = mn->addAction(QStringLiteral("Odstranit hasicí přístroj..."));
    QAction *upravit = mn->addAction(QStringLiteral("Upravit hasicí přístroj..."));
    connect(pridat, &QAction::triggered, this, [this] { PridejPHP(); });
    connect(odstranit, &QAction::triggered, this, [this] { SmazPHP(); });
    connect(upravit, &QAction::triggered, this, [this] { UpravPHP(); });
    connect(mn, &QMenu::aboutToShow, this, [this, odstranit, upravit] {
        const bool user = radekUpravitelny(ARow);
        odstranit->setEnabled(user);
        upravit->setEnabled(user);
    });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, mn, [mn, g](const QPoint &pt) { mn->popup(g->viewport()->mapToGlobal(pt)); });
    for (const char *n : {"btDelPHP", "btEditPHP"})
        if (QWidget *b = w->Ctl(QLatin1String(n)))
            b->setEnabled(false);
    // The buttons stay together at the top beside the grid.
    if (QWidget *pn = w->Ctl(QStringLiteral("pnPHPTlacitka"))) {
        if (auto *l = qobject_cast<QBoxLayout *>(pn->layout()))
            l->addStretch(1);
        if (auto *row = qobject_cast<QBoxLayout *>(pn->parentWidget() ? pn->parentWidget()->layout() : nullptr))
            row->setStretchFactor(pn, 0);
    }
    PocitatPHPClick();
    TypPozaruPHPClick();
}

void TStrankyVypoctu::PocitatPHPClick()
{
    w->SetZmena();
    auto *c = w->Ctl<QCheckBox>(QStringLiteral("PocitatPHP"));
    const bool on = c && c->isChecked();
    for (const char *n : {"TypPozaruPHP", "PHP"})
        if (QWidget *x = w->Ctl(QLatin1String(n)))
            x->setEnabled(on);
}

void TStrankyVypoctu::PHPZGaraze()
{
    tUsek *u = w->Usek();
    int typ = 0, stani = 0;
    const bool garaz = u && u->GarazProPHP(&typ, &stani);
    const QString hint = QStringLiteral("Převzato ze zadání garáže na záložce \"Požární riziko\"");
    // The controls' own hints come back when the compartment is no garage.
    const auto napoveda = [&](QWidget *c) {
        if (!c->property("HintVlastni").isValid())
            c->setProperty("HintVlastni", c->toolTip());
        c->setToolTip(garaz ? hint : c->property("HintVlastni").toString());
    };
    if (auto *g = w->Ctl<TRadioGroup>(QStringLiteral("TypGarazePHP"))) {
        if (garaz)
            g->SetItemIndex(typ);
        g->setEnabled(!garaz);
        napoveda(g);
    }
    if (auto *e = w->Ctl<TEditN>(QStringLiteral("PocetStaniPHP"))) {
        if (garaz)
            e->setText(QString::number(stani));
        e->SetReadOnly(garaz);
        napoveda(e);
    }
}

void TStrankyVypoctu::TypPozaruPHPClick()
{
    auto *c = w->Ctl<QComboBox>(QStringLiteral("TypPozaruPHP"));
    QTableWidget *g = grid();
    if (!c || !g)
        return;
    const int i = c->currentIndex();
    ukaz(QStringLiteral("pnPHPex"), i > 4);
    for (const char *n : {"StrojovnaVytahuPHP", "RozvodnaPHP", "PlochaSkladuPHP"})
        ukaz(QLatin1String(n), i == 5 || i == 6);
    ukaz(QStringLiteral("PlochaBezBytuPHP"), i == 5);
    ukaz(QStringLiteral("OsobyPHP"), i == 6);
    for (const char *n : {"TypGarazePHP", "PocetStaniPHP", "PocPodlPHP"})
        ukaz(QLatin1String(n), i == 7);
    PHPZGaraze();

    const QSignalBlocker block(g);
    g->setRowCount(1);
    if (gTabulkaPHP)
        for (int k = 0; k < 4; ++k) {
            auto *it = bunka(gTabulkaPHP->GetPopis(k), false);
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
            g->setItem(0, k, it);
        }
    tUsek *u = w->Usek();
    // The compartment's stored rows ("PHP.0" = count, type, units,
    // capability) give the counts where no count is stored under a type's
    // name (a file written elsewhere may hold only the rows). A row names its
    // type, whose units for the class the table gives; its capability stays
    // the row's own (it may name less than the type), and a change of the
    // type itself rewrites its rows (tUsek::SrovnejRadkyPHP). A type the
    // table no longer holds keeps what its row stored.
    QHash<QString, QStringList> zRadku;
    QList<QStringList> ulozene;
    if (u) {
        const int radku = u->Data->ReadInteger(u->Section(), QStringLiteral("PHP.Rows"), 0);
        for (int r = 0; r < radku && r < 10000; ++r) {
            const QStringList f = PoleRadkuPHP(u->ReadStr(QStringLiteral("PHP.%1").arg(r), QString()));
            if (f.size() > 3 && !f[1].isEmpty() && !zRadku.contains(f[1].toUpper())) {
                zRadku.insert(f[1].toUpper(), f);
                ulozene << f;
            }
        }
    }
    const auto pocetTypu = [&](const QString &nazev) {
        if (!u)
            return QString();
        const QString klic = QStringLiteral("PHP.") + nazev;
        return u->Data->ReadString(u->Section(), klic, QStringLiteral("\x01")) != QLatin1String("\x01")
                   ? u->ReadStr(klic, QString())
                   : zRadku.value(nazev.toUpper()).value(0);
    };
    const auto schopnostRadku = [&](const QString &nazev, const QString &zTabulky) {
        const QString ulozena = zRadku.value(nazev.toUpper()).value(3);
        return ulozena.isEmpty() ? zTabulky : ulozena;
    };
    QSet<QString> ukazane;
    auto pridej = [&](const QString &pocet, const QString &nazev, const QString &jednotky, const QString &schopnost,
                      bool chybi) {
        const int row = g->rowCount();
        g->insertRow(row);
        g->setItem(row, 0, bunka(pocet, true));
        g->setItem(row, 1, bunka(nazev, false));
        g->setItem(row, 2, bunka(jednotky, false));
        g->setItem(row, 3, bunka(schopnost, false));
        if (chybi) {
            // One line each: a tooltip of plain text is not wrapped.
            const QString hint = QStringLiteral("Typ hasicího přístroje \"%1\" již v tabulce neexistuje;\n"
                                                "počet hasicích jednotek a hasicí schopnost jsou ty, které úsek uložil.\n"
                                                "Řádek lze odebrat (\"-\") nebo typ znovu vytvořit (\"E\").")
                                     .arg(nazev);
            g->item(row, 1)->setData(kChybiTyp, true);
            g->item(row, 1)->setData(Qt::AccessibleTextRole, textChybejicihoTypu(nazev));
            for (int k = 0; k < 4; ++k)
                g->item(row, k)->setToolTip(hint);
        }
        ukazane.insert(nazev.toUpper());
    };
    const tTypPozaru trida = TridaTypuPozaruPHP(i);
    if (gTabulkaPHP && i >= 0) {
        const QStringList schopnosti = SchopnostiTypuStavby(i);
        gTabulkaPHP->SetType(trida);
        for (gTabulkaPHP->First(); !gTabulkaPHP->eof(); gTabulkaPHP->Next()) {
            const rLinePHP r = gTabulkaPHP->GetRadek();
            if (i <= 2 || std::any_of(schopnosti.begin(), schopnosti.end(),
                                      [&r](const QString &s) { return MaSchopnost(r.HaSchop, s); }))
                pridej(pocetTypu(r.Nazev), r.Nazev, QString::number(r.PocetHJ), schopnostRadku(r.Nazev, r.HaSchop),
                       false);
        }
    }
    // A stored row with a count whose type the table does not offer here
    // (another class, a type no longer in the table) stays in the grid, or
    // the next save would drop extinguishers the calculation counts.
    for (const QStringList &f : std::as_const(ulozene)) {
        if (ukazane.contains(f[1].toUpper()) || f[0].isEmpty() || f[0] == u"0")
            continue;
        if (const tPHP *typ = gTabulkaPHP ? gTabulkaPHP->TypRadku(f[1]) : nullptr)
            pridej(f[0], f[1], QString::number(typ->Get(trida).PocetHJ), schopnostRadku(f[1], typ->HaSchop), false);
        else
            pridej(f[0], f[1], f[2], f[3], true);
    }
    // The head row is never a type of its own, also while the grid has no
    // other row, so the compartment stores no head as an extinguisher.
    g->setProperty("FixedRows", 1);
    ARow = -1;
    for (const char *n : {"btDelPHP", "btEditPHP"})
        if (QWidget *b = w->Ctl(QLatin1String(n)))
            b->setEnabled(false);
    w->SetZmena();
}

void TStrankyVypoctu::VyberBunkyPHP(int row, int column)
{
    QTableWidget *g = grid();
    if (m_inCanSelect || !g || row < 0)
        return;
    m_inCanSelect = true;
    // Only the counts are chosen.
    if (column != 0)
        g->setCurrentCell(row, 0);
    m_inCanSelect = false;
    ARow = row;
    const bool user = radekUpravitelny(row);
    for (const char *n : {"btDelPHP", "btEditPHP"})
        if (QWidget *b = w->Ctl(QLatin1String(n)))
            b->setEnabled(user);
}

void TStrankyVypoctu::ZmenaBunkyPHP(int row, int column)
{
    QTableWidget *g = grid();
    QTableWidgetItem *it = g ? g->item(row, column) : nullptr;
    if (!it || column != 0 || row == 0)
        return;
    const QString text = it->text().trimmed();
    if (text == it->data(Qt::UserRole).toString())
        return;
    it->setData(Qt::UserRole, text);
    if (tUsek *u = w->Usek())
        u->Write();
    w->SetZmena();
}

bool TStrankyVypoctu::chybiTyp(int row) const
{
    QTableWidget *g = grid();
    const QTableWidgetItem *it = g && row > 0 ? g->item(row, 1) : nullptr;
    return it && it->data(kChybiTyp).toBool();
}

QString TStrankyVypoctu::typUzivatele(int row) const
{
    const tPHP *typ = gTabulkaPHP ? gTabulkaPHP->TypRadku(typPHP(row)) : nullptr;
    return typ && gTabulkaPHP->IsUserPHP(typ->Nazev) ? typ->Nazev : QString();
}

bool TStrankyVypoctu::radekUpravitelny(int row) const
{
    return row > 0 && !typPHP(row).isEmpty() && (chybiTyp(row) || !typUzivatele(row).isEmpty());
}

void TStrankyVypoctu::PridejPHP()
{
    if (gTabulkaPHP && gTabulkaPHP->AddUserPHP())
        poZmeneTypu();
}

void TStrankyVypoctu::SmazPHP()
{
    const QString typ = typPHP(ARow);
    if (typ.isEmpty() || !gTabulkaPHP)
        return;
    if (chybiTyp(ARow)) {
        // The type is gone already: what goes is the compartment's row.
        tUsek *u = w->Usek();
        QTableWidget *g = grid();
        if (!u || !g || TDialogPrompt::instance().Ask(QStringLiteral("Potvrzení"),
                                                      QStringLiteral("Opravdu chcete odebrat hasicí přístroj \"%1\" "
                                                                     "z požárního úseku?")
                                                          .arg(typ),
                                                      MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2)
                                  != mrYes)
            return;
        {
            const QSignalBlocker block(g);
            g->removeRow(ARow);
        }
        u->DeleteValue(QStringLiteral("PHP.") + typ);
        u->Write();
        TypPozaruPHPClick();
        return;
    }
    if (const QString nazev = typUzivatele(ARow); !nazev.isEmpty() && gTabulkaPHP->DelUserPHP(nazev))
        poZmeneTypu();
}

void TStrankyVypoctu::UpravPHP()
{
    const QString typ = typPHP(ARow);
    if (typ.isEmpty() || !gTabulkaPHP)
        return;
    if (chybiTyp(ARow)) {
        // The type made again from what the row stored: its units serve the
        // classes its capability names.
        QTableWidget *g = grid();
        tPHP vzor;
        vzor.Nazev = typ;
        vzor.SetHaSchop(g->item(ARow, 3) ? g->item(ARow, 3)->text() : QString());
        const int jednotky = g->item(ARow, 2) ? g->item(ARow, 2)->text().trimmed().toInt() : 0;
        auto *c = w->Ctl<QComboBox>(QStringLiteral("TypPozaruPHP"));
        const tTypPozaru trida = TridaTypuPozaruPHP(c ? c->currentIndex() : -1);
        if (trida != tpB && (trida == tpA || vzor.hsA > 0))
            vzor.PocetHJA = jednotky;
        if (trida != tpA && (trida == tpB || vzor.hsB > 0))
            vzor.PocetHJB = jednotky;
        if (gTabulkaPHP->AddUserPHP(vzor))
            poZmeneTypu();
        return;
    }
    if (const QString nazev = typUzivatele(ARow); !nazev.isEmpty() && gTabulkaPHP->EditUserPHP(nazev))
        poZmeneTypu();
}

void TStrankyVypoctu::poZmeneTypu()
{
    // The project's rows followed the table already; the grid shows them
    // and the compartment stores what it shows.
    TypPozaruPHPClick();
    if (tUsek *u = w->Usek())
        u->Write();
}

namespace stranky {

void RegisterHasicaky(T_Vypocet *w, HandlerRegistry &r)
{
    obsluha(r, w, "PocitatPHPClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.PocitatPHPClick(); });
    obsluha(r, w, "TypPozaruPHPClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.TypPozaruPHPClick(); });
    obsluha(r, w, "btAddPHPClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.PridejPHP(); });
    obsluha(r, w, "btDelPHPClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.SmazPHP(); });
    obsluha(r, w, "btEditPHPClick", [](T_Vypocet *, TStrankyVypoctu &s, QWidget *) { s.UpravPHP(); });
}

} // namespace stranky
