#pragma once

#include <QList>
#include <QString>

// The lines of a compartment's short result as the project window lists
// them under its compartments.
enum class tDruhRadku {
    Vysledek, // a computed value (teal)
    Varovani, // a finding of the extinguisher count: the compartment is
              // computed, its extinguishers are still to be entered
    Chyba,    // what stopped the calculation (red)
};

struct tRadekVysledku
{
    QString text;
    tDruhRadku druh = tDruhRadku::Vysledek;

    bool operator==(const tRadekVysledku &o) const { return text == o.text && druh == o.druh; }
};

// The lines of Text, the short result (Ok) or the failure text. A failure's
// findings of the extinguisher count are warnings that end with where the
// user settles them; its other lines are errors. The lines of a failure are
// wrapped at 30 characters, as the narrow list shows them.
QList<tRadekVysledku> RadkyVysledku(bool ok, const QString &text);

// What the user does about a line of the extinguisher count (its page and
// what to do there), beginning with " - "; empty when the line is no finding
// of that count.
QString RadaKNalezuPHP(const QString &line);
