#pragma once

#include "HelpDialog.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The dialog of one construction type: its text, whether it is a closure
// and the use set that constructions of this type take.
class T_EditKP : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_EditKP(QWidget *parent = nullptr);

    // Shows the dialog modally with the three values; on OK they take the
    // dialog's values. True when closed with OK.
    bool EditShortPopis(QString &Text, bool &Uzaver, quint64 &Pouziti);
    // Prepares the controls without running the dialog.
    void Prepare(const QString &Text, bool Uzaver, quint64 Pouziti);
    quint64 Pouziti() const { return aPouziti; }

    // How the use button lets the user choose (the requirement tables by
    // default); tests replace it.
    std::function<bool(quint64 &mask, bool uzaver)> ChooseUses;

    QLineEdit *edText;
    QLineEdit *edLzePouzitPro;
    QToolButton *btPouziti;
    QCheckBox *cbUzaver;
    QPushButton *btOK, *btStorno;

private:
    void updateOk();
    void uzaverClicked();
    void chooseUses();

    quint64 aPouziti = 0;
};

// Runs the type dialog; true when confirmed.
bool EditTypKonstrukce(QString &Text, bool &Uzaver, quint64 &Pouziti, QWidget *parent = nullptr);
