#pragma once

// One fire-load content of a room, as the contents dialog stores it in the
// room's comma list "PnAn".

#include <QList>
#include <QString>

class tDataFile;

namespace Obsahy {

class tObsah
{
public:
    // Parses the backslash-separated text form; an empty text gives the
    // defaults. An unreadable number stops the reading there: what was read
    // is kept and the later fields stay zero.
    explicit tObsah(const QString &S = QString());

    // Mass in kg: given, or burnt from the surface at rate m for the
    // table's 150 minutes.
    double Hmotnost() const { return zTyp != 0 ? 150 * zPlocha * zM : zHmotnost; }

    // The named value ("Nazev", "K", "Hmotnost", …, compared without regard
    // to case) as text, through iFormat when given; an unknown name gives
    // an empty text.
    QString ReadValue(const QString &iName, const QString &iFormat = QString()) const;
    // The text form: numbers without digit grouping, the table rows with
    // their column marks masked.
    QString Text() const;

    // The value names with their project-file data types, CR LF ended.
    static QString NamesList();

    QString zValue;
    QString zNazev;
    int zTyp = 0;
    double zHmotnost = 0;
    double zK = 0;
    double zPlocha = 0;
    double zM = 0;
    double zAm = 0;
    QString zTabulkaAm;
    QString zTabulkaK;
    QString zTabulkaM;
    QString zTabulkaKp2;
    double zKp1 = 0.9;
    double zKp2 = 1;
    double zProcVody = 0;
    double zKp2T = 0;
    double zKp2K = 0;
    int zHorLatky = 0;
    int zDefKp1 = 1;
    int zDefKp2 = 1;
};

// What a room's contents give: pn and an (after the family, 2 or 4), vp
// and the warehouse value "Q45vyp" (empty without contents burning from the
// surface). Sm is the room's area.
struct tVysledekObsahu
{
    double pn = 0;
    double an = 0;
    double vp = 0;
    QString Q45vyp;
};
tVysledekObsahu VypoctiObsahy(const QList<tObsah> &obsahy, int rodina, double Sm);

// A room whose fire load its contents give (its list "PnAn") takes what
// they give after the family Rodina (2 or 4), as the contents dialog of that
// family stores it: pn and an, and for ČSN 73 0804 the contents' K ("K_"),
// vp and the warehouse value. The two families weigh the contents
// differently, so a room made again in the other family recomputes them.
// False, with nothing written, for a room without contents.
bool PrepoctiMistnostPodleObsahu(tDataFile &Data, const QString &Section, int Rodina);

} // namespace Obsahy
