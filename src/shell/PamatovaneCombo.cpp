/*
 * Keeps the item lists of registered combo boxes in the database settings and lets the user edit
 * them from a popup menu. Registering a combo loads its list and installs the event filter, which
 * opens the menu on a label click and recolours the combo as the focus moves. One menu serves all
 * the combos: fComboBox holds the one it was last prepared for. Added and removed items live only
 * in the combo until Uloz() writes them.
 */
#include "PamatovaneCombo.h"

#include "CommaText.h"
#include "DBIniFiles.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QString kSekce = QStringLiteral("ComboBoxs");

QStringList polozky(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

} // namespace

TPamatovaneCombo::TPamatovaneCombo(QObject *parent) : QObject(parent)
{
    pmProjektant = new QMenu;
    pmProjektant->setObjectName(QStringLiteral("pmProjektant"));
    acPridat = pmProjektant->addAction(QStringLiteral("Přidat do seznamu"));
    acOdebrat = pmProjektant->addAction(QStringLiteral("Odebrat ze seznamu"));
    // fComboBox is read when the action fires, not here, so PripravMenu() must have set it before
    // the menu opens.
    connect(acPridat, &QAction::triggered, this, [this] { PridatDoSeznamu(fComboBox); });
    connect(acOdebrat, &QAction::triggered, this, [this] { OdebratZeSeznamu(fComboBox); });
    // The menu has no parent widget to delete it, so it goes when this object does.
    connect(this, &QObject::destroyed, pmProjektant, &QObject::deleteLater);
}

void TPamatovaneCombo::Pridej(QComboBox *combo, QLabel *label)
{
    fCombos << combo;
    if (gDBIni) {
        // Refilling replaces the shown text: with stored items A and B and the text X, the combo
        // would end up showing A. The text is therefore saved and put back.
        const QString text = combo->currentText();
        const QStringList items = ParseCommaText(gDBIni->ReadString(kSekce, combo->objectName(), QString()));
        combo->clear();
        combo->addItems(items);
        combo->setCurrentText(text);
    }
    combo->installEventFilter(this);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    obarvi(combo, false);
    if (label) {
        label->setProperty("PamatovaneCombo", QVariant::fromValue<QObject *>(combo));
        label->installEventFilter(this);
    }
}

void TPamatovaneCombo::Uloz()
{
    if (!gDBIni)
        return;
    // A combo destroyed in the meantime has become null here and is skipped, so its stored list
    // stays as it was.
    for (const QPointer<QComboBox> &c : std::as_const(fCombos))
        if (c)
            gDBIni->WriteString(kSekce, c->objectName(), CommaTextOf(polozky(c)));
}

void TPamatovaneCombo::PripravMenu(QComboBox *combo)
{
    fComboBox = combo;
    const QString text = combo ? combo->currentText() : QString();
    // Decides which action applies: with items A and B, the text C can be added and A can be
    // removed. A null combo disables both.
    const bool inList = combo && combo->findText(text, Qt::MatchExactly) >= 0;
    acPridat->setEnabled(combo && !text.isEmpty() && !inList);
    acOdebrat->setEnabled(combo && inList);
}

void TPamatovaneCombo::PridatDoSeznamu(QComboBox *combo)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    if (text.isEmpty() || combo->findText(text, Qt::MatchExactly) >= 0)
        return;
    combo->addItem(text);
    combo->setCurrentText(text);
}

void TPamatovaneCombo::OdebratZeSeznamu(QComboBox *combo)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i < 0)
        return;
    combo->removeItem(i);
    // Removing the current item changes the edit text; putting it back lets the user add the same
    // text again.
    combo->setCurrentText(text);
}

void TPamatovaneCombo::obarvi(QComboBox *combo, bool focus)
{
    QPalette pal = combo->palette();
    pal.setColor(QPalette::Base, focus ? combo->style()->standardPalette().color(QPalette::Base)
                                       : combo->style()->standardPalette().color(QPalette::ToolTipBase));
    combo->setPalette(pal);
}

bool TPamatovaneCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            auto *combo = qobject_cast<QComboBox *>(label->property("PamatovaneCombo").value<QObject *>());
            if (combo) {
                PripravMenu(combo);
                // popup() returns at once and the action fires later, which is why the combo is
                // remembered in fComboBox.
                pmProjektant->popup(combo->mapToGlobal(QPoint(0, combo->height())));
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        QObject *o = watched;
        // Focus events of the inner line edit are applied to the combo that owns it.
        if (auto *le = qobject_cast<QLineEdit *>(o))
            o = le->parent();
        if (auto *combo = qobject_cast<QComboBox *>(o))
            obarvi(combo, event->type() == QEvent::FocusIn);
    }
    return QObject::eventFilter(watched, event);
}
