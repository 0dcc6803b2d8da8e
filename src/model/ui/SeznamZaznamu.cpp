/*
 * Builds the shared frame of a record-list dialog and keeps its rows in step with a list of text
 * records. Row i of the list widget stands for entry i of m_hodnoty; every change goes to
 * m_hodnoty first and then through obnov, which rebuilds the rows and has the subclass recompute
 * its results. New and changed texts come from the Editor callback, so it has to be set before
 * Nastav is called with an empty list, because that starts adding at once.
 */
#include "SeznamZaznamu.h"

#include "EditNew.h"
#include "SlotGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

T_SeznamZaznamu::T_SeznamZaznamu(const Popisy &popisy, QWidget *parent) : T_HelpDialog(parent)
{
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    lbPopisSeznamu = new QLabel(popisy.seznam, this);
    lbPopisSeznamu->setObjectName(QStringLiteral("lbPopisSeznamu"));
    h->addWidget(lbPopisSeznamu, 1);
    tbMenu = new QToolButton(this);
    tbMenu->setObjectName(QStringLiteral("tbMenu"));
    tbMenu->setText(QStringLiteral("+"));
    // The mnemonic mark belongs to the menu only: "&Nový obsah..." gives the tooltip "Nový
    // obsah...".
    tbMenu->setToolTip(QString(popisy.novy).remove(u'&'));
    tbMenu->setPopupMode(QToolButton::MenuButtonPopup);
    h->addWidget(tbMenu);
    v->addLayout(h);

    lbSeznam = new QListWidget(this);
    lbSeznam->setObjectName(QStringLiteral("lbSeznam"));
    lbSeznam->setMinimumSize(360, 180);
    lbSeznam->setContextMenuPolicy(Qt::CustomContextMenu);
    lbPopisSeznamu->setBuddy(lbSeznam);
    v->addWidget(lbSeznam, 1);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    miNovy = pmMenu->addAction(popisy.novy);
    miNovy->setObjectName(QStringLiteral("miNovy"));
    pmMenu->setDefaultAction(miNovy);
    miUpravit = pmMenu->addAction(popisy.upravit);
    miUpravit->setObjectName(QStringLiteral("miUpravit"));
    miOdstranit = pmMenu->addAction(popisy.odstranit);
    miOdstranit->setObjectName(QStringLiteral("miOdstranit"));
    tbMenu->setMenu(pmMenu);
    // Enabled states are settled each time the menu opens, so the selection needs no tracking in
    // between. The same menu serves the button and the right click.
    connect(pmMenu, &QMenu::aboutToShow, this, [this] {
        const bool vybrano = lbSeznam->currentRow() >= 0;
        miUpravit->setEnabled(vybrano);
        miOdstranit->setEnabled(vybrano);
    });
    connect(tbMenu, &QToolButton::clicked, this, [this] { RunGuarded([this] { Pridej(); }); });
    connect(miNovy, &QAction::triggered, this, [this] { RunGuarded([this] { Pridej(); }); });
    connect(miUpravit, &QAction::triggered, this, [this] { RunGuarded([this] { Uprav(); }); });
    connect(miOdstranit, &QAction::triggered, this, [this] { RunGuarded([this] { Odstran(); }); });
    connect(lbSeznam, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { Uprav(); }); });
    connect(lbSeznam, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmMenu->popup(lbSeznam->viewport()->mapToGlobal(p)); });

    Vysledky = new QGridLayout;
    v->addLayout(Vysledky);

    auto *tl = new QHBoxLayout;
    tl->addStretch(1);
    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    tl->addWidget(btOk);
    tl->addWidget(btStorno);
    v->addLayout(tl);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
}

// Without an Editor the add step returns at once and the list stays empty.
void T_SeznamZaznamu::Nastav(const QStringList &hodnoty)
{
    m_hodnoty = hodnoty;
    obnov(m_hodnoty.isEmpty() ? -1 : 0);
    if (m_hodnoty.isEmpty())
        Pridej();
}

// Clearing the widget loses the current row, so the caller passes the row to select; -1 or a row
// past the end selects nothing. Prepocti runs last, when rows and records agree again.
void T_SeznamZaznamu::obnov(int vybrany)
{
    lbSeznam->clear();
    for (const QString &h : std::as_const(m_hodnoty))
        lbSeznam->addItem(Nazev(h));
    if (vybrany >= 0 && vybrany < lbSeznam->count())
        lbSeznam->setCurrentRow(vybrany);
    Prepocti();
}

// Each accepted record is stored before the next round, so a cancel drops only the one being
// entered: kzDalsi, kzDalsi, kzStorno leaves two new records.
void T_SeznamZaznamu::Pridej()
{
    if (!Editor)
        return;
    for (;;) {
        QString out;
        const tKonecZadani k = Editor(QString(), out);
        if (k == kzStorno)
            return;
        m_hodnoty << out;
        obnov(int(m_hodnoty.size()) - 1);
        if (k != kzDalsi)
            return;
    }
}

void T_SeznamZaznamu::Uprav()
{
    const int i = lbSeznam->currentRow();
    if (i < 0 || i >= m_hodnoty.size() || !Editor)
        return;
    QString out;
    if (Editor(m_hodnoty.at(i), out) == kzStorno)
        return;
    m_hodnoty[i] = out;
    obnov(i);
}

void T_SeznamZaznamu::Odstran()
{
    const int i = lbSeznam->currentRow();
    if (i < 0 || i >= m_hodnoty.size())
        return;
    // The selection stays on the same row or moves up from the end: deleting row 2 of three gives
    // min(2, 1) = 1, and deleting the sole record gives min(0, -1) = -1, no selection.
    m_hodnoty.removeAt(i);
    obnov(std::min(i, int(m_hodnoty.size()) - 1));
}

// The caller still has to place the box in a layout, usually Vysledky; the dialog owns it as its
// parent.
TEditN *T_SeznamZaznamu::VysledekEdit(const char *name)
{
    auto *e = new TEditN(this);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditType(etFloat);
    e->SetEditPrecision(2);
    e->SetNumFormat(QStringLiteral("%.2n"));
    e->SetReadOnly(true);
    return e;
}

// Both keys end here; others go on to the base class, which keeps its own key handling.
void T_SeznamZaznamu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert) {
        RunGuarded([this] { Pridej(); });
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        RunGuarded([this] { Odstran(); });
        return;
    }
    T_HelpDialog::keyPressEvent(event);
}
