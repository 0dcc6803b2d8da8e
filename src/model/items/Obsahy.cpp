/*
 * Reads and writes the contents that make up a room's fire load and works out what they give
 * together. A tObsah is built from one item of the room's comma list and turned back by Text();
 * ReadValue and NamesList offer its values by name. PrepoctiMistnostPodleObsahu is the path
 * through all of it: it parses the list, hands the records with the room's area to VypoctiObsahy
 * and writes the results into the same section. The field order is shared by the constructor and
 * Text(), and the value names by ReadValue and NamesList, so each pair has to change together.
 */
#include "items/Obsahy.h"

#include "CommaText.h"
#include "Common.h"
#include "DataFile.h"
#include "Format.h"
#include "Numbers.h"
#include "items/TextovaPole.h"

#include <QStringList>

namespace Obsahy {

namespace {

// Has to equal the number of entries in Text(). A larger value would leave the surplus pieces of
// the last field unjoined, a smaller one would glue separate fields together.
constexpr int kPocetPoli = 19;

// How an empty field reads: as it stands, as "1", or with a "0" put in front.
enum class Prazdne { Jak, Jedna, Nula };

QString textCisla(const QString &pole, Prazdne prazdne)
{
    // Thousands may be grouped with any blank, as the edits show them.
    QString s = TextEditDoPole(pole);
    // Goes in front of every text, not just an empty one: an empty field becomes "0", and "12"
    // becomes "012", which is still 12.
    if (prazdne == Prazdne::Nula)
        return u'0' + s;
    if (prazdne == Prazdne::Jedna && s.isEmpty())
        return QStringLiteral("1");
    return s;
}

} // namespace

tObsah::tObsah(const QString &S) : zValue(S)
{
    if (S.isEmpty())
        return;
    // A text that is not empty starts these from 0 instead of the member defaults 0.9, 1, 1 and 1,
    // so a reading that stops early does not leave defaults that look as if they had been read.
    zKp1 = 0;
    zKp2 = 0;
    zDefKp1 = 0;
    zDefKp2 = 0;

    QStringList f = S.split(u'\\');
    // The last field is whatever remains, backslashes included.
    while (f.size() > kPocetPoli) {
        f[kPocetPoli - 1] += u'\\' + f.at(kPocetPoli);
        f.removeAt(kPocetPoli);
    }
    // Past the end of the list value() gives an empty text, so the missing fields of a short
    // record fall under the same Prazdne rules as empty ones.
    const auto pole = [&f](int i) { return f.value(i); };
    // The target changes only when the conversion succeeds; a field that fails keeps what it had
    // before.
    const auto cislo = [&pole](int i, double &out, Prazdne prazdne = Prazdne::Jak) {
        double v;
        if (!TryStrToFloat(textCisla(pole(i), prazdne), v))
            return false;
        out = v;
        return true;
    };
    const auto cele = [&pole](int i, int &out, Prazdne prazdne = Prazdne::Jak) {
        int v;
        if (!TryStrToInt(textCisla(pole(i), prazdne), v))
            return false;
        out = v;
        return true;
    };

    zNazev = TextZPole(pole(0));
    // The tests run from left to right and stop at the first failure, so their order must stay the
    // field order. A text with a name alone ends here with that name and zeros.
    if (f.size() < 2 || !cele(1, zTyp) || !cislo(2, zHmotnost) || !cislo(3, zK) || !cislo(4, zPlocha)
        || !cislo(5, zM) || !cislo(6, zAm))
        return;
    zTabulkaAm = UnmaskControlChars(pole(7));
    zTabulkaK = UnmaskControlChars(pole(8));
    zTabulkaM = UnmaskControlChars(pole(9));
    // An empty coefficient counts as 1, which leaves the product zKp1 * zKp2 unchanged in
    // VypoctiObsahy.
    if (!cislo(10, zKp1, Prazdne::Jedna) || !cislo(11, zKp2, Prazdne::Jedna))
        return;
    zTabulkaKp2 = UnmaskControlChars(pole(12));
    if (!cislo(13, zProcVody, Prazdne::Nula) || !cislo(14, zKp2T, Prazdne::Jedna)
        || !cislo(15, zKp2K, Prazdne::Jedna) || !cele(16, zHorLatky, Prazdne::Nula)
        || !cele(17, zDefKp1, Prazdne::Jedna) || !cele(18, zDefKp2, Prazdne::Jedna))
        return;
}

QString tObsah::ReadValue(const QString &iName, const QString &iFormat) const
{
    const auto text = [&iFormat](const QString &v) { return iFormat.isEmpty() ? v : Format(iFormat, {v}); };
    const auto cislo = [&iFormat](double v) {
        return Format(iFormat.isEmpty() ? QStringLiteral("%n") : iFormat, {v});
    };
    // Only the asked name is folded, so the names compared below have to be written in lower case.
    const QString n = iName.toLower();
    if (n == u"nazev")
        return text(zNazev);
    if (n == u"tabulkakp2")
        return text(zTabulkaKp2);
    if (n == u"tabulkaam")
        return text(zTabulkaAm);
    if (n == u"tabulkak")
        return text(zTabulkaK);
    if (n == u"tabulkam")
        return text(zTabulkaM);
    // Has no field of its own; the text is taken out of the zTabulkaAm row.
    if (n == u"popis")
        return text(RowColumnText(0, zTabulkaAm));
    // "hmotnost" goes through Hmotnost(), so it gives the mass the calculation uses, not the bare
    // zHmotnost field.
    const std::pair<const char16_t *, double> cisla[] = {
        {u"k", zK},       {u"kp1", zKp1},   {u"kp2", zKp2},           {u"kp2t", zKp2T},
        {u"kp2k", zKp2K}, {u"plocha", zPlocha}, {u"m", zM},           {u"procvody", zProcVody},
        {u"am", zAm},     {u"hmotnost", Hmotnost()},
    };
    for (const auto &[jmeno, hodnota] : cisla)
        if (n == jmeno)
            return cislo(hodnota);
    return {};
}

QString tObsah::NamesList()
{
    static const char *const texty[] = {"Nazev", "TabulkaKp2", "TabulkaAm", "TabulkaK", "TabulkaM"};
    static const char *const cisla[] = {"K", "Kp1", "Kp2", "Kp2T", "Kp2K", "Plocha", "M", "ProcVody", "Am",
                                        "Hmotnost"};
    QString s;
    const auto radek = [&s](const char *jmeno, int typ) {
        // One line reads for example "Nazev.type=3"; the texts carry type 3 and the numbers type
        // 1.
        s += Format(QStringLiteral("%s%s=%d"), {QString::fromLatin1(jmeno), QStringLiteral(".type"), typ})
             + QStringLiteral("\r\n");
    };
    for (const char *j : texty)
        radek(j, 3);
    for (const char *j : cisla)
        radek(j, 1);
    radek("Popis", 3);
    return s;
}

QString tObsah::Text() const
{
    // The position in this list is the index the constructor reads: zKp1 stands at 10 and zDefKp2
    // at 18.
    const QStringList f = {
        TextDoPole(zNazev),
        QString::number(zTyp),
        CisloDoPole(zHmotnost),
        CisloDoPole(zK),
        CisloDoPole(zPlocha),
        CisloDoPole(zM),
        CisloDoPole(zAm),
        MaskControlChars(zTabulkaAm),
        MaskControlChars(zTabulkaK),
        MaskControlChars(zTabulkaM),
        CisloDoPole(zKp1),
        CisloDoPole(zKp2),
        MaskControlChars(zTabulkaKp2),
        ObecneCisloDoPole(zProcVody),
        ObecneCisloDoPole(zKp2T),
        ObecneCisloDoPole(zKp2K),
        QString::number(zHorLatky),
        QString::number(zDefKp1),
        QString::number(zDefKp2),
    };
    return f.join(u'\\');
}

// One pass collects the sums for both families, and the divisions come after it. For masses 100
// and 300 with zK 1 and 0.5 and zAm 1.1 and 0.9, family 2 gives an = 245 / 250 = 0.98, the mean of
// zAm weighted by mass times zK. Family 4 gives 250 / 400 = 0.625, the mean of zK weighted by
// mass.
tVysledekObsahu VypoctiObsahy(const QList<tObsah> &obsahy, int rodina, double Sm)
{
    tVysledekObsahu r;
    double sumaPn = 0, citatelAn = 0, jmenovatelAn = 0, sumaHmotnosti = 0, sumaVp = 0;
    double sumaS = 0, sumaSM = 0, sumaSK = 0;
    for (const tObsah &o : obsahy) {
        const double m = o.Hmotnost();
        const double c = rodina == 4 ? o.zKp1 * o.zKp2 : 1.0;
        sumaPn += m * o.zK * c;
        if (rodina == 4) {
            citatelAn += m * o.zK;
            jmenovatelAn += m;
        } else {
            // The factor 16.75 stands in both sums and cancels out in an.
            citatelAn += m * 16.75 * o.zK * o.zAm;
            jmenovatelAn += m * 16.75 * o.zK;
        }
        sumaHmotnosti += m;
        // Just type 1 enters vp and Q45vyp, while Hmotnost() uses the surface formula for any type
        // other than 0.
        if (o.zTyp == 1) {
            sumaVp += o.zPlocha * o.zM * o.zK;
            sumaS += o.zPlocha;
            sumaSM += o.zPlocha * o.zM;
            sumaSK += o.zPlocha * o.zK * 16.75;
        }
    }
    r.pn = Sm > 0 ? sumaPn / Sm : 0;
    if (rodina == 4)
        r.an = sumaHmotnosti != 0 ? citatelAn / jmenovatelAn : 0;
    else
        r.an = jmenovatelAn > 0 ? citatelAn / jmenovatelAn : 0;
    r.vp = Sm != 0 ? sumaVp / Sm : 0;
    // One content with area 10, zM 0.6 and zK 2 gives 0.6 * 33.5 / 60 = 0.335.
    if (sumaS != 0)
        r.Q45vyp = ObecneCisloDoPole((sumaSM / sumaS) * (sumaSK / sumaS) / 60);
    return r;
}

bool PrepoctiMistnostPodleObsahu(tDataFile &Data, const QString &Section, int Rodina)
{
    const QStringList polozky = ParseCommaText(Data.ReadCommaString(Section, QStringLiteral("PnAn")));
    if (polozky.isEmpty())
        return false;
    QList<tObsah> obsahy;
    for (const QString &p : polozky)
        obsahy << tObsah(p);
    // A room without a stored area is calculated with 0, for which VypoctiObsahy returns pn and vp
    // as 0 instead of dividing.
    const tVysledekObsahu v = VypoctiObsahy(obsahy, Rodina, Data.ReadFloat(Section, QStringLiteral("PlochaM"), 0));
    Data.WriteFloat(Section, QStringLiteral("PNM"), v.pn);
    Data.WriteFloat(Section, QStringLiteral("ANM"), v.an);
    Data.WriteString(Section, QStringLiteral("Q45vyp"), v.Q45vyp);
    // In this family an is the mean zK, hence the same number under "ANM" and "K_". For family 2
    // both keys keep whatever the section held.
    if (Rodina == 4) {
        Data.WriteFloat(Section, QStringLiteral("K_"), v.an);
        Data.WriteFloat(Section, QStringLiteral("Vp"), v.vp);
    }
    return true;
}

} // namespace Obsahy
