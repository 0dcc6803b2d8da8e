/*
 * Lets the user pick one history copy of a file in a modal dialog and hands back the path of that
 * copy; nothing here copies or overwrites a file. Filling the list also sets the path prefix in
 * fFileName, selecting a row puts its revision in fExt and its date in fDate, and the dialog is
 * accepted only after a Yes to the confirmation. The result is fFileName and fExt joined, so the
 * list has to be filled before a row can be chosen.
 */
#include "ObnovaZHistorie.h"

#include "ShowDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

T_ObnovaZHistorie::T_ObnovaZHistorie(QWidget *parent, TAsk ask) : QDialog(parent), m_ask(std::move(ask))
{
    setObjectName(QStringLiteral("T_ObnovaZHistorie"));
    setWindowTitle(QStringLiteral("Obnova souboru z historie"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setHeaderLabels({QStringLiteral("Revize"), QStringLiteral("Datum a čas"), QStringLiteral("Velikost")});
    LV->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    LV->setColumnWidth(0, 80);
    LV->setColumnWidth(1, 150);
    layout->addWidget(LV);
    auto *buttons = new QDialogButtonBox(this);
    btOK = buttons->addButton(QStringLiteral("Obnovit"), QDialogButtonBox::AcceptRole);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setEnabled(false);
    QPushButton *storno = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    storno->setObjectName(QStringLiteral("btStorno"));
    layout->addWidget(buttons);
    connect(btOK, &QPushButton::clicked, this, &T_ObnovaZHistorie::confirm);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    // A row the user chose, by mouse or by key: the list's first row becomes
    // its current one as soon as the list takes the focus, without being
    // chosen, and must not enable "Obnovit".
    connect(LV, &QTreeWidget::itemSelectionChanged, this, &T_ObnovaZHistorie::rowClicked);
    resize(420, 300);
}

void T_ObnovaZHistorie::Fill(const QString &iFileName)
{
    Label1->setText(fontMetrics().elidedText(iFileName, Qt::ElideMiddle, 400));
    Label1->setToolTip(iFileName);
    const QFileInfo file(iFileName);
    // Prefix shared by the copies, ending in a dot: "/data/a.txt" becomes
    // "/data/__historie/a.txt.", and the revision text is appended straight after it.
    fFileName = file.absolutePath() + QStringLiteral("/__historie/") + file.fileName() + u'.';
    // Drops the choice made for an earlier file; its revision joined to the new prefix would name
    // the wrong copy.
    fExt.clear();
    fDate.clear();
    btOK->setEnabled(false);
    LV->clear();
    // Already ordered newest first.
    for (const tHistoryCopy &c : ListHistoryCopies(iFileName)) {
        auto *row = new QTreeWidgetItem(LV, {c.Revision, HistoryCopyDate(c), HistoryCopySize(c)});
        row->setData(0, Qt::UserRole, c.Number);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void T_ObnovaZHistorie::rowClicked()
{
    const QList<QTreeWidgetItem *> selected = LV->selectedItems();
    // An empty selection keeps the last choice and the state of the button.
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    fExt = row->text(0);
    fDate = row->text(1);
    btOK->setEnabled(!fExt.isEmpty());
}

void T_ObnovaZHistorie::confirm()
{
    if (fExt.isEmpty())
        return;
    // Both values go into one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    const QString text = QStringLiteral("Opravdu chcete stávající soubor přepsat verzí uloženou v souboru\r\n\r\n"
                                        "\"%1\" uloženou %2?")
                             .arg(QFileInfo(fFileName + fExt).fileName(), fDate);
    // The second button, No, is the default, so a stray Enter does not confirm the overwrite.
    const unsigned style = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    const int answer = m_ask ? m_ask(QStringLiteral("Potvrzení"), text, style)
                             : ShowDialogMessage(QStringLiteral("Potvrzení"), text, QString(), style);
    // After another answer the dialog stays open with the row still chosen, so a different copy
    // can be picked.
    if (answer == mrYes)
        accept();
}

bool T_ObnovaZHistorie::ObnovZHistorie(const QString &iFileName, QString &OldFile)
{
    Fill(iFileName);
    // On cancel OldFile keeps the value the caller gave it.
    if (exec() != QDialog::Accepted)
        return false;
    OldFile = fFileName + fExt;
    return true;
}

bool RestoreFromHistory(const QString &iFileName, QString &OldFile, QWidget *parent)
{
    T_ObnovaZHistorie d(parent);
    return d.ObnovZHistorie(iFileName, OldFile);
}
