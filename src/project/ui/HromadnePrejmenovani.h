#pragma once

#include "HelpDialog.h"

class IListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "Hromadné přejmenování požárních úseků": the compartments of a list box
// renamed by a format with a running number. The dialog's list is a working
// copy; the project changes only when OK is confirmed.
class T_RenamePU : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_RenamePU(IListBox *box, QWidget *parent = nullptr);

    void Prejmenovat();
    // +1 checks, -1 unchecks, 0 toggles the entries the search text begins.
    void Oznac(int jak);
    void Setridit();
    void PrejmenujPolozku(int row);

    QLineEdit *edPrefix, *edHledat;
    QSpinBox *seOd;
    QCheckBox *cbPred;
    QPushButton *bt1, *bt2, *bt3, *bt4, *bt5, *OKBtn, *CancelBtn;
    QListWidget *chklst;
    QLabel *lb1, *lb2;

protected:
    void done(int r) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zmena();
    void sloupce();
    // The size and place the user gave the dialog last time.

    IListBox *fJLB;
};

// Runs the dialog over the list box; true when the compartments were renamed.
bool RunRenamePU(IListBox *box, QWidget *parent = nullptr);
