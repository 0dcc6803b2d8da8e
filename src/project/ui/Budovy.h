#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class QCheckBox;
class QMenu;
class QToolButton;
class QWidget;
class TEditN;
class TProjektVypocty;
class TRadioGroup;
class tBudova;

// The buildings of a project on the page "Informace o stavbě": the combo of
// the current building with its buttons, the kind of construction (one
// building or several), the current building's values (panel pn5, stored in
// its section and, as the current one, in "\Objekt\"), and the assignment of
// the selected compartment to a building.
class TBudovy : public QObject
{
    Q_OBJECT

public:
    TBudovy(TProjektVypocty &pages, QWidget *page, QObject *parent = nullptr);

    // "\Objekt\": "Budovy", "Budova", "TypVypoctu".
    void ReadBudovy();
    void WriteBudovy();

    tBudova *aBudova() const;
    int Index() const { return m_index; }
    QList<tBudova *> Seznam() const;

    // The combo's change: the current building writes its values and the
    // chosen one shows its own.
    void BudovyChange(int index);
    // The index without reading values (the list commands).
    void VyberIndex(int index);
    void TypVypoctuClick();
    void UpdateBtns();
    // "rodinný domek" in a project without compartments makes its one.
    void TypObjektuStavbyChange();
    // Every building's compartments and their rooms.
    void UpdateBudovy();
    // True once after the user changed the current building's values.
    bool VzitZmenu();

    // The commands behind the buttons, after their input box or question.
    // A name that exists already is refused with the Czech message.
    void Pridat(const QString &name);
    void Prejmenovat(const QString &name);
    void Odstranit();
    void Posun(int smer);
    // The selected compartment goes to the building of that index.
    void PriradUsek(int index);

    QComboBox *TypVypoctu, *Budovy, *TypObjektuStavby;
    QWidget *pn5, *pn6;
    QToolButton *btPlus, *btMinus, *btRename, *bt1, *bt2;
    QCheckBox *UzPodlU, *NadPodlU, *Hu, *MaterialU, *ZjednodusenyVypocet, *PocitatPHP, *Historicky;
    TEditN *UzPodl, *NadPodl, *H, *PVyp;
    TRadioGroup *Material;
    QMenu *pmBudovy;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(QWidget *page);
    void zapisHodnoty();
    // With zObjektu the values kept in "\Objekt\" come first.
    void nactiHodnoty(bool zObjektu = false);
    void naplnCombo();
    void zmena();
    void povoleni();
    void ptejSePridat();
    void ptejSePrejmenovat();
    void ptejSeOdstranit();
    void popupBudov(const QPoint &at);
    // The compartments' header and lines: their visible names carry the
    // building's name while the project has several.
    void nazvyUseku();

    TProjektVypocty &m_pages;
    int m_index = 0;
    bool m_cteni = false;
    // The user changed the current building's values since VzitZmenu.
    bool m_zmena = false;
};
