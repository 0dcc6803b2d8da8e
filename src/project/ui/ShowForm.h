#pragma once

#include "HelpDialog.h"

#include <QPointer>

// "Úprava místnosti": a floating window that hosts the project window's room
// panel for a while. The panel goes back where it came from whenever the
// window hides or goes, and a panel or parent that went meanwhile is left
// alone.
class T_ShowForm : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_ShowForm(QWidget *parent = nullptr);
    ~T_ShowForm() override;

    // W moves into the window, which shows without blocking; ActiveControl
    // gets the focus when it can.
    void ShowInForm(QWidget *W, QWidget *ActiveControl);
    QWidget *Hosted() const { return OldControl; }

    // The size the user last gave this window, as the settings keep it
    // ("_ShowForm"/"Sirka" and "Vyska"). Never stored yet: a window is made
    // and released once, so that its size is there from now on. Empty
    // without the program's settings.
    static QSize UlozenaVelikost(QWidget *parent);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void vrat();

    QPointer<QWidget> OldControl;
    QPointer<QWidget> OldParent;
    int m_index = -1;
};
