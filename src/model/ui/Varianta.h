#pragma once

#include "HelpDialog.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;
class TEditN;

// Names a new calculation variant and chooses its type; the base serves
// separation distances, the descendants escape routes and smoke venting.
class T_VariantaOdstupu : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_VariantaOdstupu(QWidget *parent = nullptr);

    // Offers the types of A; S holds the existing variant names and gets the
    // new name on OK.
    void Priprav(const QSet<int> &A, const QStringList &S);
    bool Execute(const QSet<int> &A, QStringList &S);

    QString Nazev() const;
    // The chosen type number, -1 when none is chosen.
    int Typ() const;

    QComboBox *edTyp;
    TEditN *edNazev;
    QPushButton *btOK;
    QPushButton *btCancel;
    QStringList AllVar;
    QStringList W;

protected:
    T_VariantaOdstupu(const QString &caption, const QStringList &typy, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typZmenen();
    void kontrola();
};

class T_VariantaCesty : public T_VariantaOdstupu
{
    Q_OBJECT

public:
    explicit T_VariantaCesty(QWidget *parent = nullptr);
};

class T_VariantaVetrani : public T_VariantaOdstupu
{
    Q_OBJECT

public:
    explicit T_VariantaVetrani(QWidget *parent = nullptr);
};

// Checks items of a list in columns.
class T_VyberPolozky : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_VyberPolozky(QWidget *parent = nullptr);

    void Priprav(const QString &caption, int columns, bool one, const QStringList &sel, const QStringList &all);
    // The checked items in the order of the list.
    QStringList Vybrane() const;
    void Inverze();

    QListWidget *cbMistnosti;
    QPushButton *btOK;
    QPushButton *btCancel;
    QPushButton *btInverze;
    bool fOne = false;
    bool JeResize = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mrizka();
    // The width one entry needs to be shown whole.
    int sirkaPolozky() const;
    int m_sloupcu = 1;
    bool m_plnim = false;
};

// Shows All as a check list in Columns columns with Sel checked; on OK Sel
// becomes the checked items in the order of All.
bool VyberZeSeznamu(const QString &Caption, int Columns, bool One, QStringList &Sel, const QStringList &All,
                    QWidget *parent = nullptr);

// Chooses the compartment whose previous state a change of a building uses.
class T_VyberUsek : public QDialog
{
    Q_OBJECT

public:
    explicit T_VyberUsek(QWidget *parent = nullptr);

    QListWidget *Useky;
    QPushButton *btOK;
    QPushButton *btCancel;
};

// List: the texts with their compartment GUIDs. Current is "name<TAB>GUID"
// or a name; on OK Result is the chosen text, a TAB and its GUID, otherwise
// Current.
void VyberPuvodniStav(const QString &Name, const QString &Current, const QList<QPair<QString, QString>> &List,
                      QString &Result, QWidget *parent = nullptr);
