#pragma once

#include "DialogyVypoctu.h"
#include "HelpDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class TEditN;

// One opening of a room: name, shape, dimensions, area and count.
class T_Otvor : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Otvor(QWidget *parent = nullptr);

    // Fills the dialog from the value string (empty: a new opening).
    void Priprav(const QString &iValue, const QStringList &iOtvory);
    tKonecZadani Execute(const QString &iValue, const QStringList &iOtvory);
    // As Execute, without the way to the openings catalogue (the catalogue
    // runs it itself).
    tKonecZadani DBExecute(const QString &iValue, const QStringList &iOtvory);
    QString Value() const;
    bool Platny() const;

    // Loads an opening's value string into the boxes.
    void Nacti(const QString &value);
    void PrevzitZDatabaze();
    void VlozitDoDatabaze();

    TEditN *Nazev;
    QComboBox *cbTyp;
    QLabel *lbVyska;
    TEditN *Vyska;
    QLabel *lbSirka;
    TEditN *Sirka;
    TEditN *Pocet;
    TEditN *Plocha;
    QPushButton *btOK;
    QPushButton *btCancel;
    QPushButton *btDalsi;
    QToolButton *btOtvory;
    QAction *miPrevzit;
    QAction *miVlozit;
    QStringList Otvory;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tvarZmenen();
    void plocha();
    void nazev();
    void platnost();

    bool m_plnim = false;
};

// The catalogue window, for tests and for the program's main menu.
class QListWidget;
class tDatabazeOtvoru;

class T_DatabazeOtvoru : public T_HelpDialog
{
    Q_OBJECT

public:
    // dbName: the catalogue file; vedleProgramu: a catalogue shipped beside
    // the program, copied when dbName does not exist yet.
    T_DatabazeOtvoru(const QString &dbName, const QString &vedleProgramu, QWidget *parent = nullptr);
    ~T_DatabazeOtvoru() override;

    // Pick mode: Value is the chosen entry's line, empty without a choice.
    bool VyberOtvor(QString &Value);
    void PridejOtvor(const QString &iValue);
    void Edit();

    // The commands.
    void Novy();
    void Kopie();
    void Upravit();
    void Odstranit();
    void SetSloupcu(int n);
    int Sloupcu() const { return m_sloupcu; }

    // Closes the window: writes the file when the list changed.
    void Uloz();

    // Replaceable for tests: the opening dialog and the Yes/No questions.
    using tEditor = std::function<tKonecZadani(const QString &in, QString &out)>;
    tEditor Editor;
    using tOtazka = std::function<bool(const QString &caption, const QString &text, bool defaultNo)>;
    tOtazka Otazka;

    QListWidget *DataBase;
    QToolButton *btPridat;
    QMenu *pmMenu;
    QAction *miNovy;
    QAction *miKopie;
    QAction *miUpravit;
    QAction *miOdstranit;
    QList<QAction *> miSloupce;
    QWidget *pnTlacitka;
    QPushButton *btOK;
    QPushButton *btCancel;

    QString DBname;
    bool ChangeData = false;
    bool inEdit = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void pridej(bool sDialogem, const QString &hodnota);
    void obnov(int vybrany);
    void mrizka();

    std::unique_ptr<tDatabazeOtvoru> m_db;
    int m_sloupcu = 2;
    bool m_ulozeno = false;
};

// Where the catalogue lives: the database folder (set by the main window),
// a fixed one or the one a function names at each use, since the user may
// move the database folder in the settings.
void SetSlozkaDatabaze(const QString &dir);
void SetSlozkaDatabaze(std::function<QString()> folder);
QString SouborDatabazeOtvoru();

// The entry points: pick an opening (Value empty unless chosen), add one
// without showing anything unless the name exists, edit the catalogue.
void VyberZDatabazeOtvoru(QString &Value, QWidget *parent = nullptr);
void PridejDoDatabazeOtvoru(const QString &Value, QWidget *parent = nullptr);
void EditujDatabaziOtvoru(QWidget *parent = nullptr);
// The opening dialog of a room's opening list; true unless cancelled, Value
// the entered opening.
tKonecZadani EditujOtvor(QString &Value, const QStringList &iOtvory, QWidget *parent = nullptr);
