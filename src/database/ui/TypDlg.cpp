/*
 * Edits one construction type in a modal dialog: its text, a closure flag and a set of uses held
 * as a 64-bit mask. Prepare loads the values, the controls and aPouziti hold them while the dialog
 * runs, and the caller's references change only after acceptance. The mask is what counts; the
 * read-only box merely shows it as converted by MaskaNaID, so the two have to change together.
 */
#include "TypDlg.h"
#include "UseBox.h"

#include "odolnosti/TabulkyOdolnosti.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

T_EditKP::T_EditKP(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("_EditKP"));
    setWindowTitle(QStringLiteral("Typ konstrukce"));
    ChooseUses = [](quint64 &mask, bool uzaver) { return EditUseMask(mask, tzPouziti, true, uzaver); };

    auto *grid = new QGridLayout(this);
    auto *lbText = new QLabel(QStringLiteral("Text"), this);
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setPlaceholderText(QStringLiteral("Zadejte výstižný popis typu konstrukce "));
    edText->setMaxLength(100);
    edText->setMinimumWidth(420);
    lbText->setBuddy(edText);

    auto *lbPouziti = new QLabel(QStringLiteral("Použití"), this);
    edLzePouzitPro = new QLineEdit(this);
    edLzePouzitPro->setObjectName(QStringLiteral("edLzePouzitPro"));
    edLzePouzitPro->setPlaceholderText(QStringLiteral("Vyberte z tabulek oblasti použití zadávaného typu konstrukce"));
    // Typed text is not taken over; the set comes from the tables only.
    edLzePouzitPro->setReadOnly(true);
    btPouziti = new QToolButton(this);
    btPouziti->setObjectName(QStringLiteral("btPouziti"));
    btPouziti->setText(QStringLiteral("…"));
    btPouziti->setToolTip(QStringLiteral("Výběr použití"));
    auto *useRow = new QHBoxLayout;
    useRow->setSpacing(2);
    useRow->addWidget(edLzePouzitPro, 1);
    useRow->addWidget(btPouziti);

    cbUzaver = new QCheckBox(QStringLiteral("uzávěr"), this);
    cbUzaver->setObjectName(QStringLiteral("cbUzaver"));

    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);

    grid->addWidget(lbText, 0, 0);
    grid->addWidget(edText, 0, 1);
    grid->addWidget(lbPouziti, 1, 0);
    grid->addLayout(useRow, 1, 1);
    grid->addWidget(cbUzaver, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(edText, &QLineEdit::textChanged, this, &T_EditKP::updateOk);
    // The clicked signal comes from the user's action and not from setChecked, so loading a type
    // in Prepare does not count as changing its closure flag.
    connect(cbUzaver, &QCheckBox::clicked, this, &T_EditKP::uzaverClicked);
    connect(btPouziti, &QToolButton::clicked, this, &T_EditKP::chooseUses);
    AddNewCombinationItem(edLzePouzitPro, [this] { chooseUses(); });
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    // No textChanged has arrived for the still empty box, so the button's first state is set here.
    updateOk();
}

void T_EditKP::Prepare(const QString &Text, bool Uzaver, quint64 Pouziti)
{
    edText->setText(Text);
    cbUzaver->setChecked(Uzaver);
    aPouziti = Pouziti;
    edLzePouzitPro->setText(MaskaNaID(aPouziti));
    updateOk();
}

bool T_EditKP::EditShortPopis(QString &Text, bool &Uzaver, quint64 &Pouziti)
{
    Prepare(Text, Uzaver, Pouziti);
    if (exec() != QDialog::Accepted)
        return false;
    // Trimmed the same way as in updateOk, so the returned text is the one that enabled OK: "
    // Stěna " comes back as "Stěna".
    Text = edText->text().trimmed();
    Uzaver = cbUzaver->isChecked();
    Pouziti = aPouziti;
    return true;
}

void T_EditKP::updateOk()
{
    // A type of blanks only would be a row nobody can tell from an empty one.
    btOK->setEnabled(!edText->text().trimmed().isEmpty());
}

// Runs on ticking and unticking alike. Ticking back does not bring the former set of uses back.
void T_EditKP::uzaverClicked()
{
    // A type's uses depend on whether it is a closure.
    aPouziti = 0;
    edLzePouzitPro->clear();
}

void T_EditKP::chooseUses()
{
    // The chooser works on a copy, so a cancelled choice leaves aPouziti as it was even if the
    // copy was already altered. An empty ChooseUses makes the command do nothing.
    quint64 mask = aPouziti;
    if (ChooseUses && ChooseUses(mask, cbUzaver->isChecked())) {
        aPouziti = mask;
        edLzePouzitPro->setText(MaskaNaID(aPouziti));
    }
}

bool EditTypKonstrukce(QString &Text, bool &Uzaver, quint64 &Pouziti, QWidget *parent)
{
    T_EditKP dlg(parent);
    return dlg.EditShortPopis(Text, Uzaver, Pouziti);
}
