/*
 * Lets the user rename and reorder the entries of a list box in a working copy and writes the
 * result back after a confirmation. Each row of chklst carries the tPol pointer of its entry, so
 * sorting and renaming rows never separates a name from its object. The buttons change the rows
 * alone; done() is the one place that touches fJLB and its objects. The enabled state of OKBtn
 * doubles as the mark that names were changed, which done() reads when the dialog is cancelled.
 */
#include "HromadnePrejmenovani.h"

#include "DialogPrompt.h"
#include "FormPlacement.h"
#include "IniFiles.h"
#include "Ini.h"
#include "Naming.h"
#include "ShowDialog.h"
#include "items/Pol.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kHelp = QStringLiteral(
    "Zadejte formát pro hromadné přejmenování požárních úseků a tlačítkem Přejmenovat přejmenujete vybrané "
    "požární úseky. \r\n\r\n* v textu nahrazuje další text názvu.    {PU} - makro, které bude nahrazeno číslem "
    "požárního úseku. Příklad formátu \"N 1.{PU} *\".\r\n\r\nProgram nejprve spočítá počet mezer N ve formátu "
    "před hvězdičkou, a potom ve jménu PU nahradí text před N-tou mezerou \r\ntextem formátu. Hvězdička bude "
    "nahrazena zbytkem textu.\r\n\r\nStiskem OK změny uložíte. Storno změny nezapíše.");
// Item data role that holds the row's tPol pointer.
constexpr int kPolozka = Qt::UserRole;

QPushButton *tlacitko(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

int zeptej(const QString &caption, const QString &text, unsigned style)
{
    // Goes through the shared prompt, so an Ask put in by a test also answers this dialog's
    // questions.
    return TDialogPrompt::instance().Ask(caption, text, style);
}

} // namespace

T_RenamePU::T_RenamePU(IListBox *box, QWidget *parent) : T_HelpDialog(parent), fJLB(box)
{
    setObjectName(QStringLiteral("T_RenamePU"));
    setWindowTitle(QStringLiteral("Hromadné přejmenování požárních úseků"));
    setMinimumSize(667 - 16, 533 - 38);
    resize(651, 495);

    auto *l = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    lb1 = new QLabel(QStringLiteral("Formát"), this);
    lb1->setObjectName(QStringLiteral("lb1"));
    edPrefix = new QLineEdit(this);
    edPrefix->setObjectName(QStringLiteral("edPrefix"));
    edPrefix->setToolTip(QStringLiteral("Zadejte formát pro přejmenování. Viz. popis níže."));
    bt1 = tlacitko(this, "bt1", QStringLiteral("Přejmenovat"), QStringLiteral("Přejmenovat vybrané PU podle zadaného formátu"));
    bt1->setEnabled(false);
    top->addWidget(lb1, 0, 0);
    top->addWidget(edPrefix, 0, 1);
    top->addWidget(bt1, 0, 2);
    auto *lbOd = new QLabel(QStringLiteral("Číslování požárního úseku začít od: "), this);
    seOd = new QSpinBox(this);
    seOd->setObjectName(QStringLiteral("seOd"));
    // A spin box stops at 0 and 99 by default; the full int range lifts both limits.
    seOd->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    seOd->setValue(1);
    seOd->setToolTip(QStringLiteral("Číslo od kterého se začne přečíslování"));
    cbPred = new QCheckBox(QStringLiteral("vložit před stávající název"), this);
    cbPred->setObjectName(QStringLiteral("cbPred"));
    auto *od = new QHBoxLayout;
    od->addWidget(lbOd);
    od->addWidget(seOd);
    od->addSpacing(20);
    od->addWidget(cbPred);
    od->addStretch(1);
    top->addLayout(od, 1, 0, 1, 3);
    top->setColumnStretch(1, 1);
    l->addLayout(top);

    auto *mark = new QHBoxLayout;
    edHledat = new QLineEdit(this);
    edHledat->setObjectName(QStringLiteral("edHledat"));
    edHledat->setToolTip(QStringLiteral("Zadejte počáteční písmena názvu PU, které chcete označit. Prázdné pole označí všechny"));
    bt3 = tlacitko(this, "bt3", QStringLiteral("+"), QStringLiteral("Zaškrtnout požární úseky"));
    bt4 = tlacitko(this, "bt4", QStringLiteral("-"), QStringLiteral("Odškrtnout požární úseky"));
    bt5 = tlacitko(this, "bt5", QStringLiteral("/"), QStringLiteral("Změnit zaškrtnutí požárních úseků"));
    bt2 = tlacitko(this, "bt2", QStringLiteral("Setřídit"), QStringLiteral("Setřídit podle abecedy"));
    for (QPushButton *b : {bt3, bt4, bt5})
        b->setMaximumWidth(32);
    mark->addWidget(edHledat, 1);
    mark->addWidget(bt3);
    mark->addWidget(bt4);
    mark->addWidget(bt5);
    mark->addSpacing(20);
    mark->addWidget(bt2);
    l->addLayout(mark);

    chklst = new QListWidget(this);
    chklst->setObjectName(QStringLiteral("chklst"));
    chklst->setFlow(QListView::TopToBottom);
    chklst->setWrapping(true);
    chklst->setResizeMode(QListView::Adjust);
    l->addWidget(chklst, 1);

    lb2 = new QLabel(QString(kHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lb2->setObjectName(QStringLiteral("lb2"));
    lb2->setWordWrap(true);
    l->addWidget(lb2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = tlacitko(this, "OKBtn", QStringLiteral("OK"), QString());
    OKBtn->setEnabled(false);
    CancelBtn = tlacitko(this, "CancelBtn", QStringLiteral("Storno"), QString());
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    l->addLayout(buttons);

    // Without a list box the list stays empty and the dialog still opens.
    for (int i = 0; fJLB && i < fJLB->Count(); ++i) {
        tPol *p = fJLB->Object(i);
        // The row shows the plain Name, since the list box text may be the VisibleName that done()
        // sets. An entry without an object falls back to its text.
        auto *it = new QListWidgetItem(p ? p->Name : fJLB->Text(i), chklst);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        // The pointer is borrowed: it moves with the row when sorted, and the dialog never deletes
        // it. It is null for an entry without an object.
        it->setData(kPolozka, QVariant::fromValue(static_cast<void *>(p)));
    }

    connect(edPrefix, &QLineEdit::textChanged, this,
            [this](const QString &t) { bt1->setEnabled(Prejmenovani::FormatPlatny(t)); });
    connect(bt1, &QPushButton::clicked, this, [this] { Prejmenovat(); });
    connect(bt2, &QPushButton::clicked, this, [this] { Setridit(); });
    connect(bt3, &QPushButton::clicked, this, [this] { Oznac(1); });
    connect(bt4, &QPushButton::clicked, this, [this] { Oznac(-1); });
    connect(bt5, &QPushButton::clicked, this, [this] { Oznac(0); });
    connect(chklst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) { PrejmenujPolozku(chklst->row(it)); });
    // Both buttons end in done(), which may still refuse to close.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Must follow the textChanged connection above: setting the stored format then runs
    // FormatPlatny and enables bt1 if the format is valid. Set earlier, it would leave bt1
    // disabled until the user typed.
    if (_Ini && _Ini->Ini)
        edPrefix->setText(_Ini->ReadString(QStringLiteral("Program"), QStringLiteral("RenFormat"), QString()));
    chklst->viewport()->installEventFilter(this);
    sloupce();
}

void T_RenamePU::zmena()
{
    // Also tells done() that there are names to lose.
    OKBtn->setEnabled(true);
    // The columns take the new names' widths: a longer name is not cut.
    chklst->doItemsLayout();
}

void T_RenamePU::Prejmenovat()
{
    // Rows are copied to l and read back by index, so nothing may reorder chklst between the two
    // loops. Both the name and the check mark are taken back from l.
    QList<Prejmenovani::Polozka> l;
    for (int i = 0; i < chklst->count(); ++i)
        l.append({chklst->item(i)->text(), chklst->item(i)->checkState() == Qt::Checked});
    Prejmenovani::Prejmenuj(l, edPrefix->text(), seOd->value(), cbPred->isChecked());
    // Holds back repainting until all rows have their new text.
    chklst->setUpdatesEnabled(false);
    for (int i = 0; i < chklst->count(); ++i) {
        chklst->item(i)->setText(l[i].nazev);
        chklst->item(i)->setCheckState(l[i].oznacena ? Qt::Checked : Qt::Unchecked);
    }
    chklst->setUpdatesEnabled(true);
    zmena();
}

void T_RenamePU::Oznac(int jak)
{
    for (int i = 0; i < chklst->count(); ++i) {
        QListWidgetItem *it = chklst->item(i);
        // Rows that do not match the search text keep their check mark.
        if (!Prejmenovani::Odpovida(it->text(), edHledat->text()))
            continue;
        // With jak 0 a checked row becomes unchecked and an unchecked one checked; with -1 both
        // conditions fail and the row ends unchecked.
        const bool on = jak > 0 || (jak == 0 && it->checkState() != Qt::Checked);
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void T_RenamePU::Setridit()
{
    // Sorts by the row text as it is now, including new names. The tPol pointers move along, so
    // done() writes the new order with the right objects.
    chklst->sortItems();
}

void T_RenamePU::PrejmenujPolozku(int row)
{
    // item() gives null for a row outside the list.
    QListWidgetItem *it = chklst->item(row);
    if (!it)
        return;
    QString name = it->text();
    if (!TDialogPrompt::instance().Input(QStringLiteral("Přejmenování požárního úseku"),
                                         QStringLiteral("Zadejte nové jméno požárního úseku"), name))
        return;
    it->setText(name);
    zmena();
}

// Accepting and rejecting both pass through here. Returning before the base call keeps the dialog
// open with its rows intact, which is how a refused question is handled.
void T_RenamePU::done(int r)
{
    if (r == QDialog::Accepted) {
        if (zeptej(QStringLiteral("Potvrzení"), QStringLiteral("Opravdu chcete přejmenovat požární úseky na nové názvy?"),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != mrYes)
            return;
        if (fJLB) {
            // Built in the order of the rows, so a sorted list also reorders the list box.
            tLines lines;
            for (int i = 0; i < chklst->count(); ++i)
                lines.append({chklst->item(i)->text(), static_cast<tPol *>(chklst->item(i)->data(kPolozka).value<void *>())});
            // The compartment on screen stays selected wherever the new
            // order puts it: its inputs are written into the selected item.
            tPol *shown = fJLB->ItemIndex() >= 0 ? fJLB->Object(fJLB->ItemIndex()) : nullptr;
            // Used again when no object was selected; -1 stays -1.
            const int index = fJLB->ItemIndex();
            fJLB->Assign(lines);
            // If the object selected at index 2 was sorted to the top, the loop finds it at 0 and
            // that index is selected.
            int now = index;
            for (int i = 0; shown && i < fJLB->Count(); ++i)
                if (fJLB->Object(i) == shown)
                    now = i;
            fJLB->SetItemIndex(now);
            // Runs after the selection is restored. Entries without an object keep the text that
            // Assign gave them.
            for (int i = 0; i < fJLB->Count(); ++i)
                if (tPol *p = fJLB->Object(i)) {
                    // Text(i) is still the name from the dialog here; it has to be read before
                    // SetText below replaces it with the visible form.
                    p->Rename(fJLB->Text(i).trimmed());
                    // Only the shown item is written with its controls: the
                    // others keep their new names in their sections now.
                    p->WriteStr(QStringLiteral("Name"), p->Name);
                    fJLB->SetText(i, p->VisibleName());
                }
        }
    } else if (OKBtn->isEnabled()
               && zeptej(QStringLiteral("Pozor!"), QStringLiteral("Opravdu chcete zahodit všechny nynější přejmenování?"),
                         MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != mrYes) {
        return;
    }
    // The format is remembered after OK and after a cancel alike, but not when a question above
    // kept the dialog open.
    if (_Ini && _Ini->Ini)
        _Ini->WriteString(QStringLiteral("Program"), QStringLiteral("RenFormat"), edPrefix->text());
    T_HelpDialog::done(r);
}

// Sets the grid cell from the longest name and the viewport width. With 900 pixels and 200 needed,
// 4 columns would fit but the limit is 900 / 300 = 3, so cells are 298 wide. With 400 needed, 2
// columns of 448 result. With 1000 needed, one column of 1000 remains, wider than the viewport.
void T_RenamePU::sloupce()
{
    // One column per 300 pixels, each wide enough for the longest name with
    // its check box: a name is never cut, a long one takes a column more.
    const QStyle *st = chklst->style();
    int potreba = 0;
    const QFontMetrics fm = chklst->fontMetrics();
    for (int i = 0; i < chklst->count(); ++i)
        potreba = qMax(potreba, fm.horizontalAdvance(chklst->item(i)->text()));
    // Room for the check box and the margins around the text.
    potreba += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, chklst)
        + 4 * st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, chklst) + 8;
    const int sirka = chklst->viewport()->width();
    // The inner qMax keeps the upper bound at one or more in a viewport narrower than 300 pixels,
    // so the division by n below never meets zero.
    const int n = qBound(1, sirka / qMax(potreba, 1), qMax(1, sirka / 300));
    chklst->setGridSize(QSize(qMax(potreba, sirka / n - 2), chklst->fontMetrics().height() + 6));
}

void T_RenamePU::resizeEvent(QResizeEvent *event)
{
    T_HelpDialog::resizeEvent(event);
    sloupce();
}

bool T_RenamePU::eventFilter(QObject *watched, QEvent *event)
{
    // The columns follow the width the list shows its lines in, once the
    // layout has given it one (the list's own resize comes before it).
    if (watched == chklst->viewport() && event->type() == QEvent::Resize)
        sloupce();
    // The event is only observed; the viewport still gets it unless the base class stops it.
    return T_HelpDialog::eventFilter(watched, event);
}

bool RunRenamePU(IListBox *box, QWidget *parent)
{
    T_RenamePU d(box, parent);
    return d.exec() == QDialog::Accepted;
}
