#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;
class QMenu;
class QAction;

// The remembered-value combos of the project information ("Projektant",
// "Stupen"): their item lists live in the database settings, section
// "ComboBoxs", under the combo's name as comma text; the label pops up
// "Přidat do seznamu" and "Odebrat ze seznamu"; the combo shows the window
// colour while it has the focus and the info background otherwise.
class TPamatovaneCombo : public QObject
{
    Q_OBJECT
public:
    explicit TPamatovaneCombo(QObject *parent = nullptr);

    // Takes a combo (and its label) under care and reads its items.
    void Pridej(QComboBox *combo, QLabel *label);
    // Writes the items of every combo.
    void Uloz();
    // The popup's actions for a combo, enabled as its text allows.
    void PripravMenu(QComboBox *combo);
    void PridatDoSeznamu(QComboBox *combo);
    void OdebratZeSeznamu(QComboBox *combo);

    QMenu *pmProjektant;
    QAction *acPridat, *acOdebrat;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void obarvi(QComboBox *combo, bool focus);

    QList<QPointer<QComboBox>> fCombos;
    QPointer<QComboBox> fComboBox;
};
