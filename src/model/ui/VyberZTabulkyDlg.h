#pragma once

#include "HelpDialog.h"
#include "items/VyberZTabulky.h"

#include <QPointer>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QTabBar;
class QToolButton;
class TTabFile;

// The group tabs of the table: one tab per group, wrapped into several
// rows or kept in one scrolled row.
class tSkupinyTabulky : public QWidget
{
    Q_OBJECT

public:
    explicit tSkupinyTabulky(QWidget *parent = nullptr);

    void SetSkupiny(const QStringList &popisy);
    int Count() const;
    QString Text(int i) const;
    int Aktivni() const;
    void SetAktivni(int i);
    void SetZalamovat(bool on);
    bool Zalamovat() const { return m_zalamovat; }
    QAbstractButton *Tlacitko(int i) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void zvolena(int i);
    void zalamovaniZmeneno(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int rozmisti(int sirka, bool jenVyska) const;

    QList<QAbstractButton *> m_tlacitka;
    QButtonGroup *m_skupina;
    QTabBar *m_radek;
    bool m_zalamovat = true;
};

// The search of the table dialog: a small modeless window, downward by
// default, with match case and no whole-word option.
class T_HledatVTabulce : public QDialog
{
    Q_OBJECT

public:
    explicit T_HledatVTabulce(QWidget *parent);

    QLineEdit *edText;
    QCheckBox *cbVelikost;
    QRadioButton *rbNahoru;
    QRadioButton *rbDolu;
    QPushButton *btDalsi;

signals:
    void najdi();
};

// Picks one row (or several) of a pick-list table of the standards and
// computes the result of the picked rows.
class T_Tabulka : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Tabulka(QWidget *parent = nullptr);
    ~T_Tabulka() override;

    // Fills the dialog from the table with the rows picked last time.
    void Priprav(TTabFile *iTab, const QStringList &Vybrano);
    // Priprav, the modal run, and on OK the picked rows and the result.
    bool Execute(TTabFile *iTab, RResult &R, QStringList &Vybrano);

    // The rows picked now, in order, and their result.
    QStringList Vybrane() const { return m_vybrane; }
    const RResult &Vysledek() const { return m_r; }
    bool LzeVypocitat() const { return m_ok; }

    // The search: opens the find window; finds the next match.
    void OtevriHledani();
    void NajdiDalsi();
    // The row where a search starts: the top row with multiple selection,
    // the cursor row otherwise.
    int AktualniRadek() const;
    // The message of the last search ("Hledáno od začátku", …).
    QString StavHledani() const;

    bool ViceRadku() const { return m_viceRadku; }

    QTableWidget *List;
    QTableWidget *Vyber;
    QLabel *lbVyb;
    QToolButton *sbFind;
    QPushButton *btOK;
    QPushButton *btCancel;
    tSkupinyTabulky *tcVyber;
    QSplitter *splitter;
    QLabel *lbStav;
    QLabel *lbNedodana;     // why the list is empty, for a table not shipped
    QPointer<T_HledatVTabulce> FD;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void naplnRadek(QTableWidget *t, int r, const QString &row, bool bold);
    void sirkySloupcu();
    void vyberZmenen();
    void obnovVyber();
    void prepocti();
    void prejdiNaRadek(int r, bool nahoru);
    void horniRadek(int r);
    void rozvrhniRadky();
    void skupina(int g);
    void odstranVybrany();
    void zobrazStav(const QString &s);

    TTabFile *m_tab = nullptr;
    QStringList m_vybrane;
    RResult m_r;
    bool m_ok = false;
    bool m_viceRadku = true;
    bool m_plnim = false;
    int m_sirkaKlienta = -1;
    // The row the user sees at the top of the list: rows laid out again
    // (other widths, the dialog's first showing) keep it there.
    int m_horni = 0;
    bool m_rozvrhuji = false;
    // Per column, the width of its widest word: a column is never narrower
    // (up to a quarter of the list), so an item number such as
    // "soc.péče.ošetř." is shown whole, not cut where it cannot wrap.
    QList<int> m_nejdelsiSlovo;
    QString m_stav;
    // With several rows to pick, the row the last search picked (-1: none,
    // or the user has picked since): the next search takes it back.
    int m_nalezeny = -1;
    bool m_hledaniVybira = false;
};

// Runs the dialog on a table; on OK R holds the result and Vybrano the
// picked rows.
bool VyberZTabulky(TTabFile *iTab, RResult &R, QStringList &Vybrano, QWidget *parent = nullptr);
// The modal result of the last run.
int PosledniVysledekTabulky();
