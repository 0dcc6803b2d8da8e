#pragma once

#include "DialogyVypoctu.h"
#include "HelpDialog.h"

#include <QStringList>

#include <functional>

class QAction;
class QGridLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class TEditN;

// The list dialog of small records (room contents, occupied areas, stored
// goods): a list by name, results under it, a menu to add, edit and delete,
// Insert and Delete keys. The records are kept as their text forms.
class T_SeznamZaznamu : public T_HelpDialog
{
    Q_OBJECT

public:
    struct Popisy
    {
        QString seznam;   // label of the list
        QString novy;     // "&Nový obsah..."
        QString upravit;
        QString odstranit;
    };
    T_SeznamZaznamu(const Popisy &popisy, QWidget *parent);

    // Edits one record: in is empty for a new one; out is the edited text.
    using tEditor = std::function<tKonecZadani(const QString &in, QString &out)>;
    tEditor Editor;

    // Sets the records; with none, adding starts at once.
    void Nastav(const QStringList &hodnoty);
    QStringList Hodnoty() const { return m_hodnoty; }

    // The commands: adding runs the editor until it ends with OK or cancel.
    void Pridej();
    void Uprav();
    void Odstran();

    QListWidget *lbSeznam;
    QLabel *lbPopisSeznamu;
    QToolButton *tbMenu;
    QMenu *pmMenu;
    QAction *miNovy;
    QAction *miUpravit;
    QAction *miOdstranit;
    QPushButton *btOk;
    QPushButton *btStorno;

protected:
    // The name a record is listed by.
    virtual QString Nazev(const QString &hodnota) const = 0;
    // Recomputes the results after a change of the list.
    virtual void Prepocti() = 0;
    // Where subclasses put their results and options.
    QGridLayout *Vysledky;
    // A computed value shown under the list: read-only, two decimals.
    TEditN *VysledekEdit(const char *name);

    void keyPressEvent(QKeyEvent *event) override;

private:
    void obnov(int vybrany);

    QStringList m_hodnoty;
};
