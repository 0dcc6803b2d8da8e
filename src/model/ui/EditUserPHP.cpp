/*
 * Lets the user edit one extinguisher type in a modal dialog and writes the values back only after
 * a confirmed change. Each edit of a field runs the validity check, which switches the OK button,
 * so an unusable type cannot be confirmed with it. The type itself stays untouched until the
 * dialog has closed and Uloz is called. The host object at the end routes the requests of the
 * extinguisher table to these dialogs.
 */
#include "EditUserPHP.h"

#include "EditNew.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty units edit means no units.
int jednotky(const TEditN *edit)
{
    const int v = edit->GetInteger();
    return v == kEmptyInteger ? 0 : v;
}

TEditN *newEdit(TEditTypes type, QWidget *parent)
{
    auto *edit = new TEditN(parent);
    edit->SetEditType(type);
    edit->SetCheckType(ctMin);
    edit->SetCheckMinimum(0);
    edit->SetCheckInLine(true);
    if (type == etInteger) {
        edit->SetUpDown(true);
        edit->SetIncrement(1);
    }
    return edit;
}

class PHPDialogHost : public tPHPHost
{
public:
    // The leading :: is needed: inside the class the plain name would find this method, not the
    // free function.
    bool UpravPHP(tPHP &PHP, const tTabulkaPHP &Tabulka) override { return ::UpravPHP(&PHP, &Tabulka); }
    bool NovyPHP(tPHP &PHP, const tTabulkaPHP &Tabulka) override { return ::UpravPHP(&PHP, &Tabulka, true); }
    bool PotvrdSmazani(const QString &Otazka) override
    {
        // The second button, No, is the default, so a hasty Enter deletes nothing.
        return ShowDialogMessage(QStringLiteral("Potvrzení"), Otazka, QString(),
                                 MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) == mrYes;
    }
};

} // namespace

T_EditUserPHP::T_EditUserPHP(tPHP *iPHP, const tTabulkaPHP *iTabulka, QWidget *parent)
    : T_HelpDialog(parent), PHP(iPHP), fTabulka(iTabulka)
{
    setWindowTitle(QStringLiteral("Parametry hasicího přístroje"));

    nazev = newEdit(etString, this);
    nazev->setObjectName(QStringLiteral("nazev"));
    HJA = newEdit(etInteger, this);
    HJA->setObjectName(QStringLiteral("HJA"));
    HJB = newEdit(etInteger, this);
    HJB->setObjectName(QStringLiteral("HJB"));
    HaSchop = newEdit(etString, this);
    HaSchop->setObjectName(QStringLiteral("HaSchop"));

    auto *grid = new QGridLayout;
    const auto addRow = [&](int row, const QString &caption, TEditN *edit) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, QStringLiteral("Typ PHP:"), nazev);
    addRow(1, QStringLiteral("Počet HJ pro typ požáru A:"), HJA);
    addRow(2, QStringLiteral("Počet HJ pro typ požáru B:"), HJB);
    addRow(3, QStringLiteral("Hasicí chopnost:"), HaSchop);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Storno"), this);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The fields are filled before their signals are connected, so loading the type does not count
    // as a change.
    nazev->setText(PHP->Nazev);
    HJA->SetInteger(PHP->PocetHJA);
    HJB->SetInteger(PHP->PocetHJB);
    HaSchop->setText(PHP->HaSchop);

    for (TEditN *edit : {nazev, HJA, HJB, HaSchop})
        connect(edit, &QLineEdit::textChanged, this, &T_EditUserPHP::Zmena);
    connect(HaSchop, &QLineEdit::textEdited, this, &T_EditUserPHP::VelkaPismena);
    // Sets the initial state of OK for the loaded values. The call also marks a change, which is
    // why the flag is put back right after it.
    Zmena();
    JeZmena = false;
}

bool T_EditUserPHP::Platne() const
{
    const QString schop = HaSchop->text();
    if (nazev->text().trimmed().isEmpty() || schop.trimmed().isEmpty())
        return false;
    int hsA = 0;
    int hsB = 0;
    // Only the first kMaxHaSchop characters are read for the numbers; whatever is typed beyond
    // them cannot make the type valid.
    CislaHaSchop(schop.left(kMaxHaSchop), hsA, hsB);
    if (hsA == 0 && hsB == 0)
        return false;
    const int a = jednotky(HJA);
    const int b = jednotky(HJB);
    // Units below zero would make a type that never serves any fire class.
    if (a < 0 || b < 0)
        return false;
    // Units and rating must meet in the same class. Two units for A with a rating for B only (a =
    // 2, hsA = 0, b = 0, hsB = 55) fail both halves and are refused.
    if (!((a > 0 && hsA > 0) || (b > 0 && hsB > 0)))
        return false;
    return !fTabulka || fTabulka->IsUnique(nazev->text(), PHP);
}

void T_EditUserPHP::Zmena()
{
    // Any edit counts, even one that brings the old text back.
    JeZmena = true;
    btOK->setEnabled(Platne());
}

void T_EditUserPHP::VelkaPismena(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        // Only the letters a to z are raised, one character for one, so the length stays the same
        // and the saved cursor position still fits.
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
    }
    if (upper == text)
        return;
    const int pos = HaSchop->cursorPosition();
    // Setting the text moves the cursor to the end, so it is restored below; typing in the middle
    // would otherwise jump. It does not emit textEdited, so this slot is not entered again.
    HaSchop->setText(upper);
    HaSchop->setCursorPosition(pos);
}

bool T_EditUserPHP::Uloz()
{
    if (result() != QDialog::Accepted || !JeZmena)
        return false;
    PHP->Nazev = nazev->text();
    PHP->PocetHJA = jednotky(HJA);
    PHP->PocetHJB = jednotky(HJB);
    PHP->SetHaSchop(HaSchop->text());
    return true;
}

bool UpravPHP(tPHP *PHP, const tTabulkaPHP *Tabulka, bool Novy)
{
    if (!PHP)
        return false;
    T_EditUserPHP dialog(PHP, Tabulka, QApplication::activeWindow());
    // Must follow the constructor, which leaves the flag false. With Novy set, OK without any edit
    // is still saved.
    dialog.JeZmena = Novy;
    dialog.exec();
    return dialog.Uloz();
}

void InstallPHPDialogs()
{
    // The table keeps using the host after this function returns, so it has to be static.
    static PHPDialogHost host;
    SetPHPHost(&host);
}
