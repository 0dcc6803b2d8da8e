#pragma once

// The naming rules of a new calculation variant.

#include <QStringList>

// The name a type proposes: its text, or "%s (varianta %d)" with the
// smallest number from 2 that no existing variant has (letter case ignored).
QString NazevNoveVarianty(const QString &typ, const QStringList &existujici);

// The offered type to preselect: the one after the type the last existing
// variant is named after (-1 beyond the last), else the first.
int PredvybranyTypVarianty(const QStringList &nabizene, const QStringList &existujici);

// A new name is usable when it is not empty and not yet taken.
bool NazevVariantyVolny(const QString &nazev, const QStringList &existujici);
