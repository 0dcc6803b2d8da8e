#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QPushButton;
class QScrollArea;

// A window that shows a panel of another window for a while, modally or
// modelessly, and always gives it back: to its old parent at the place it
// held there.
class T_TempForm : public QDialog
{
    Q_OBJECT

public:
    // Btn bits of ShowPanel.
    enum { kOk = 1, kStorno = 2, kDalsi = 4, kJenZavrit = 8 };

    explicit T_TempForm(QWidget *parent = nullptr);
    ~T_TempForm() override;

    // Shows Control captioned Nadpis, AControl focused; a width or height of
    // 0 takes the control's. Without aProc: modal, the modal result is
    // returned (mrOk, mrRetry for "&Další", mrCancel, mrIgnore for
    // "&Zavřít") and the control is back when it returns. With aProc:
    // modeless, 0 is returned; aProc runs when the window closes.
    int ShowPanel(const QString &nadpis, QWidget *control, QWidget *aControl, int iWidth, int iHeight, int btn,
                  std::function<void()> aProc = {});

    QPushButton *OkBtn, *btDalsi, *CancelBtn, *btClose;

    // Escape and the window's close button answer as "&Storno" (as
    // "&Zavřít" when only that is shown).
    void reject() override;
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void giveBack();
    void nactiUmisteni();
    void ulozUmisteni();

    QWidget *Panel1;
    // Holds the panel: a panel taller than the screen (the room editor on a
    // 768 px screen) scrolls, and the buttons stay in reach.
    QScrollArea *m_scroll;
    QWidget *pnTlacitek;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_oldParent;
    int m_oldIndex = -1;
    bool m_wasScrollWidget = false;
    std::function<void()> m_proc;
};

// A modeless T_TempForm of its own, released when closed; returned so that
// the panel's owner can close it before the panel's home goes.
T_TempForm *ShowTempPanel(const QString &nadpis, QWidget *control, QWidget *aControl, int iWidth, int iHeight,
                          std::function<void()> aProc);
