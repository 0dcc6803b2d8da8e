#pragma once

// Small readers and writers of the calculation window's controls that the
// window's sources share.

#include "EditNew.h"
#include "Vypocet.h"
#include "items/Pol.h"

#include <QAbstractButton>
#include <QLabel>

#include <cmath>

namespace vypocet {

// The number of a numeric edit; 0 when it is empty or no number.
inline double cislo(QWidget *w)
{
    auto *e = qobject_cast<TEditN *>(w);
    if (!e || e->text().trimmed().isEmpty())
        return 0;
    const double v = e->GetFloat();
    return std::isfinite(v) ? v : 0;
}

// A check box or radio button that is checked.
inline bool zaskrtnuto(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    return b && b->isChecked();
}

// The hint of an input; an edit keeps its range message after "|".
inline void nastavHint(QWidget *w, const QString &hint)
{
    if (auto *e = qobject_cast<TEditN *>(w)) {
        const QString old = e->Hint();
        e->SetHint(old.contains(u'|') ? hint + u'|' + old.section(u'|', 1) : hint);
    } else if (w) {
        w->setToolTip(hint);
    }
}

// A stored value of an item that may be missing (or have no such key).
inline int celeCislo(tPol *pol, const QString &key, int def)
{
    return pol ? pol->Data->ReadInteger(pol->Section(), key, def) : def;
}
inline double ulozene(tPol *pol, const QString &key, double def)
{
    return pol ? pol->Data->ReadFloat(pol->Section(), key, def) : def;
}

// The label the table put before an input, wherever its panel is lent.
inline QLabel *popisek(T_Vypocet *v, const QString &name)
{
    for (QObject *o : {v->pnZadani(), v->sxMistnost()})
        if (auto *w = qobject_cast<QWidget *>(o))
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lb") + name))
                return l;
    return v->findChild<QLabel *>(QStringLiteral("lb") + name);
}

// Shows or hides an input with its label.
inline void ukazSPopiskem(T_Vypocet *v, const QString &name, bool on)
{
    if (QWidget *w = v->Ctl(name))
        w->setVisible(on);
    if (QLabel *l = popisek(v, name))
        l->setVisible(on);
}

} // namespace vypocet
