#pragma once

#include <QDateTime>
#include <QPointer>
#include <QDialog>

class QFrame;
class QLabel;
class TDRLabel;

// The editions of the standards the program implements.
// VerzeNormy: the edition of code; any other code leaves text as it was.
void VerzeNormy(int code, QString &text);
// The edition of code followed by a carriage return (a lone carriage return
// for other codes).
void VerzeNormyRadek(int code, QString &text);
// The text of the message box "Informace o použitých normách".
QString InfoONormachText();
// Shows that message box.
void InfoONormach();

// Set by the creation of the About window: the edition year and the version
// text printed in protocols.
extern QString gRokVerze;
extern QString gVerzeProgramu;

// A date as "d.mmmm yyyy" with the Czech month name.
QString DatumAktualizace(const QDate &date);

// The About window; also the start-up splash.
class T_About : public QDialog
{
    Q_OBJECT

public:
    explicit T_About(QWidget *parent = nullptr);

    void SetToForeground();

    QFrame *Panel1;
    QLabel *Image2;
    TDRLabel *DRLabel1, *DRLabel5, *DRLabel2;
    QLabel *lbVerze, *LastAkt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The one About window, splash or information window; null when none.
extern QPointer<T_About> _About;

// Shows the About window modally as information; a click closes it.
void ShowAbout(QWidget *parent);

// The product picture, drawn once.
QPixmap ProductPicture(int size);
