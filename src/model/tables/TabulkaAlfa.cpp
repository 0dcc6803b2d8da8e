#include "tables/TabulkaAlfa.h"

#include "Errors.h"
#include "Format.h"
#include "Numbers.h"
#include "tables/TableTexts.h"

#include <QDir>

namespace {

// Texts of the program's own far exceed no table of venting coefficients.
constexpr int kMaxCount = 10000;

int countOf(tTabulka &t)
{
    const int n = t.AddInteger();
    if (n < 1 || n > kMaxCount)
        throw EConvertError(QStringLiteral("Tabulka součinitele alfa má neplatné záhlaví."));
    return n;
}

const QString kMarkUplne = QStringLiteral("tabulek uplne=");

// A height as the tables print it: decimal comma, one decimal or two where
// the second one counts.
QString vyska(double h)
{
    QString s = Format(QStringLiteral("%.2f"), {h});
    if (s.endsWith(u'0'))
        s.chop(1);
    return s;
}

} // namespace

tTabAlfa::tTabAlfa(const QStringList &S)
    : tTabulka(S)
{
    Tabulek = countOf(*this) - 1;
    Sloupcu = countOf(*this) - 1;
    for (int t = 0; t <= Tabulek; ++t) {
        const int rows = countOf(*this);
        const double h = AddFloat();
        if (h < 0)
            throw EConvertError(QStringLiteral("Tabulka součinitele alfa má neplatnou výšku."));
        Hx.append(float(h));
        QList<QList<float>> values(Sloupcu);
        QList<float> keys;
        for (int r = 0; r < rows; ++r) {
            Radek = AddLine();
            keys.append(float(Get()));
            for (int c = 0; c < Sloupcu; ++c)
                values[c].append(float(Get()));
        }
        Ax.append(values);
        Hfx.append(keys);
    }
    // The mark of a text that ships in part; a text without it is whole.
    for (int i = aLine; i < aStrings.size(); ++i) {
        const QString line = aStrings[i].trimmed();
        if (line.startsWith(kMarkUplne, Qt::CaseInsensitive))
            Uplnych = qMax(0, StrToIntDef(MyTrim(line.mid(kMarkUplne.size())), 0));
    }
}

QString tTabAlfa::ChybiVyska(double H) const
{
    const QString name = Nazev.isEmpty() ? QStringLiteral("Alfa") : Nazev;
    const QString shipped = Tabulek == 0 ? vyska(Hx.first())
                                         : vyska(Hx.first()) + QStringLiteral(" až ") + vyska(Hx.last());
    return QStringLiteral("Tabulka %1 je dodána jen pro h = %2 m; pro h = %3 m doplňte úplnou tabulku "
                          "do souboru %1.txt ve složce %4.")
        .arg(name, shipped, vyska(H), QDir::toNativeSeparators(TablesDataFolder()));
}

double tTabAlfa::GetAlfa(double H, double Hf, int Skupina, bool PodleSloupce1) const
{
    if (!(H >= 2.5) || Tabulek < 0)
        throw Exception(Format(QStringLiteral("Rozměr h (%n m) mimo rozsah tabulky!"), {H}));
    CheckTableIndex(Skupina, Sloupcu);
    // The heights above the last shipped sub-table have their own values in
    // the printed table; the last shipped ones would be a wrong answer.
    if (Neuplna() && H > Hx.last())
        throw Exception(ChybiVyska(H));

    int lower = Tabulek;
    for (int i = 0; i < Tabulek; ++i) {
        if (Hx[i] <= H && H < Hx[i + 1]) {
            lower = i;
            break;
        }
    }
    int upper = H == Hx[lower] ? lower : lower + 1;
    if (upper > Tabulek)
        upper = lower;
    if (H < Hx[0]) {
        // Below the first table's h the nearest table serves, as every other
        // coefficient table clamps at its ends.
        lower = upper = 0;
    }

    const double vLower = inSubTable(lower, Hf, Skupina, PodleSloupce1);
    const double vUpper = inSubTable(upper, Hf, Skupina, PodleSloupce1);
    return Interpolate(vLower, vUpper, Hx[lower], Hx[upper], H);
}

double tTabAlfa::inSubTable(int t, double X, int Skupina, bool PodleSloupce1) const
{
    const QList<float> &keys = PodleSloupce1 ? Hfx[t] : Ax[t][0];
    const QList<float> &values = Ax[t][Skupina];
    const int last = int(keys.size()) - 1;
    if (last < 0)
        throw Exception(Format(QStringLiteral("Rozměr h (%n m) mimo rozsah tabulky!"), {double(Hx[t])}));

    int lo = last, hi = last;
    if (PodleSloupce1) {
        if (keys[0] <= X) {
            lo = hi = 0;
        } else {
            for (int r = 0; r < last; ++r) {
                if (keys[r] >= X && X > keys[r + 1]) {
                    lo = r;
                    hi = keys[r] == X ? r : r + 1;
                    break;
                }
            }
        }
    } else if (X < keys[0]) {
        // Below the first d the first row serves, clamped like the rest.
        lo = hi = 0;
    } else {
        for (int r = 0; r < last; ++r) {
            if (keys[r] <= X && X < keys[r + 1]) {
                lo = r;
                hi = keys[r] == X ? r : r + 1;
                break;
            }
        }
    }
    return Interpolate(values[lo], values[hi], keys[lo], keys[hi], X);
}
