#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Modal results of the program's dialogs.
enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// Parts of a Windows message-box style: buttons (style & 0xF), icon (& 0xF0),
// default button (& 0xF00).
enum TMessageStyle : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40, MB_USERICON = 0x80,
    MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200
};

// The Czech question and message box, configured by a message-box style,
// optionally with an edit box and a link to further information.
class T_korShowInfo : public QDialog
{
    Q_OBJECT

public:
    explicit T_korShowInfo(QWidget *parent = nullptr);

    void FillButtons(unsigned style);
    int RunShowInfo(const QString &caption, const QString &text, const QString &info,
                    unsigned style);

    QPushButton *btn1, *btn2, *btn3;
    QLabel *lbText, *lbInfo, *img1;
    QLineEdit *Edit;
    QString fURL;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

int ShowDialogMessage(const QString &caption, const QString &text, const QString &info,
                      unsigned style);
// The edit box shows Value; on Yes or OK Value takes the edited text.
int ShowDialogInput(QString &value, const QString &caption, const QString &text, unsigned style,
                    const QString &info);
