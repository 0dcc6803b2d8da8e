/*
 * Computes a table of distances at which the radiant flux from a burning wall falls to a limit,
 * and writes it as text. RadiantFlux and CornerViewFactor feed FluxAtDistance, which
 * DistanceTenths searches in steps of 0.1 m. The limit is not given but derived: LimitFlux takes
 * it from the quoted rows, and the caller passes it on to TableText or ComparisonText. Distances
 * are kept as whole tenths of a metre, and the values in a row follow the order of PvAxis.
 */
#include "HeatFluxTable.h"

#include "Numbers.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace tabulkaf {

namespace {

// Far beyond any distance of the table: a wall of 18 x 45 m at 180 kg/m2
// needs about 50 m. It only keeps a broken input from looping for ever.
constexpr int kMaxTenths = 100000;

// 25 tenths give 2.50, with the dot then replaced by kDecimalSeparator; zero is written as a bare
// 0 without decimals.
QString distanceText(int tenths)
{
    if (tenths == 0)
        return QStringLiteral("0");
    return QString::number(tenths / 10.0, 'f', 2).replace(u'.', kDecimalSeparator);
}

QString fluxText(double flux, int decimals)
{
    return QString::number(flux, 'f', decimals).replace(u'.', kDecimalSeparator);
}

// Comparing doubles with == works because both sides come from the same literals, not from
// arithmetic. The result points into the caller's list, so that list must outlive it; null means
// the row is not quoted.
const Row *findQuoted(const QList<Row> &quoted, double hu, double l, double po)
{
    for (const Row &row : quoted) {
        if (row.hu == hu && row.l == l && row.po == po)
            return &row;
    }
    return nullptr;
}

} // namespace

QList<double> HuAxis()
{
    return {3, 6, 12, 18};
}

// Both lists must have the same length, because TableText writes a single count for l, taken from
// the first hu.
QList<double> LAxis(double hu)
{
    if (hu <= 6)
        return {4.5, 9, 15, 24, 36};
    return {9, 15, 24, 36, 45};
}

QList<double> PoAxis()
{
    return {100, 80, 60, 40, 20};
}

QList<double> PvAxis()
{
    return {10, 20, 30, 40, 50, 60, 80, 100, 120, 180};
}

// View factor of a rectangle seen from a point opposite one of its corners, with x and y being the
// sides divided by the distance. For x = y = 1 it is about 0.139; for very large sides it nears
// 0.25, so four corners together never exceed 1.
double CornerViewFactor(double x, double y)
{
    const double rx = std::sqrt(x * x + 1);
    const double ry = std::sqrt(y * y + 1);
    return (x / rx * std::atan(y / rx) + y / ry * std::atan(x / ry)) / (2 * std::numbers::pi);
}

// Takes pv as minutes on the standard fire curve, adds 273 to get kelvins and applies the
// Stefan-Boltzmann law; the constant is scaled to give kW/m2. For pv = 100 this is about 1295 K
// and 159 kW/m2.
double RadiantFlux(double pv)
{
    const double t = 345 * std::log10(8 * pv + 1) + 20 + 273;
    return 5.67e-11 * t * t * t * t;
}

double FluxAtDistance(double hu, double l, double po, double pv, double d)
{
    const double wallFlux = RadiantFlux(pv) * po / 100;
    // Avoids dividing by zero below; the full wall flux is also what the formula tends to as d
    // nears 0.
    if (d <= 0)
        return wallFlux;
    // A point opposite the centre sees four corner rectangles of l/2 x hu/2.
    return wallFlux * 4 * CornerViewFactor(l / 2 / d, hu / 2 / d);
}

// Returns 0 when even the flux at the wall is not above the limit. A result of 25 means the flux
// is still above it at 2.4 m but not at 2.5 m.
int DistanceTenths(double hu, double l, double po, double pv, double limitFlux)
{
    // The flux falls with the distance, so the first tenth of a metre at
    // which it is no longer above the limit is the distance rounded up.
    int tenths = 0;
    while (FluxAtDistance(hu, l, po, pv, tenths / 10.0) > limitFlux && tenths < kMaxTenths)
        ++tenths;
    return tenths;
}

double ExactDistance(double hu, double l, double po, double pv, double limitFlux)
{
    const int tenths = DistanceTenths(hu, l, po, pv, limitFlux);
    if (tenths == 0)
        return 0;
    // The limit is crossed between the last two tenths, for 25 between 2.4 and 2.5 m. Halving
    // keeps near above the limit and far not above it; 60 rounds shrink the gap to the precision
    // of a double. A result of 0 has no lower tenth, hence the early return.
    double near = (tenths - 1) / 10.0;
    double far = tenths / 10.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (near + far) / 2;
        if (FluxAtDistance(hu, l, po, pv, mid) > limitFlux)
            near = mid;
        else
            far = mid;
    }
    return (near + far) / 2;
}

// The numbers are tenths of a metre, one for each value of PvAxis in the same order; the loops
// read them with at(i), so a row must not be shorter than that axis.
QList<Row> QuotedRows()
{
    return {
        {3, 4.5, 100, {25, 35, 40, 44, 47, 50, 54, 57, 60, 67}},
        {3, 4.5, 20, {0, 0, 0, 7, 10, 12, 15, 18, 19, 23}},
        {18, 45, 100, {178, 251, 294, 326, 351, 372, 405, 431, 453, 503}},
    };
}

double LimitFluxBound()
{
    // A derived cell reaches its quoted value q exactly when the flux at
    // q - 0,1 m is still above the limit; the tightest of these fluxes
    // bounds the limit from above.
    const QList<double> pvAxis = PvAxis();
    double bound = INFINITY;
    for (const Row &row : QuotedRows()) {
        for (int i = 0; i < pvAxis.size(); ++i) {
            const int quoted = row.tenths.at(i);
            // A quoted 0 has no tenth before it, so it gives no bound.
            if (quoted == 0)
                continue;
            const double flux = FluxAtDistance(row.hu, row.l, row.po, pvAxis.at(i), (quoted - 1) / 10.0);
            bound = std::min(bound, flux);
        }
    }
    return bound;
}

// Rounds the bound down to two decimals and keeps the result strictly below it, as DistanceTenths
// goes on only while the flux is greater than the limit. A bound of 18.537 would give 18.53, and
// one of exactly 18.5 would give 18.49.
double LimitFlux()
{
    const double bound = LimitFluxBound();
    double limit = std::floor(bound * 100) / 100;
    if (limit >= bound)
        limit -= 0.01;
    return limit;
}

QList<Row> TableRows(double limitFlux)
{
    const QList<Row> quoted = QuotedRows();
    const QList<double> pvAxis = PvAxis();
    QList<Row> rows;
    for (double hu : HuAxis()) {
        for (double l : LAxis(hu)) {
            for (double po : PoAxis()) {
                // Quoted rows go into the table unchanged, even where the derived distance would
                // differ; the other rows are calculated.
                if (const Row *printed = findQuoted(quoted, hu, l, po)) {
                    rows.append(*printed);
                    continue;
                }
                Row row{hu, l, po, {}};
                for (double pv : pvAxis)
                    row.tenths.append(DistanceTenths(hu, l, po, pv, limitFlux));
                rows.append(row);
            }
        }
    }
    return rows;
}

QString TableText(double limitFlux)
{
    const QList<double> pvAxis = PvAxis();
    QString text;
    text += QStringLiteral("rozsah hu=%1\n").arg(HuAxis().size());
    text += QStringLiteral("rozsah l=%1\n").arg(LAxis(HuAxis().first()).size());
    text += QStringLiteral("rozsah po=%1\n").arg(PoAxis().size());
    text += QStringLiteral("rozsah pv=%1\n").arg(pvAxis.size());
    text += QStringLiteral("pv=");
    for (double pv : pvAxis)
        text += FloatToStr(pv) + u'\t';
    text += u'\n';
    for (const Row &row : TableRows(limitFlux)) {
        text += FloatToStr(row.hu) + u'\t' + FloatToStr(row.l) + u'\t' + FloatToStr(row.po) + u'\t';
        for (int tenths : row.tenths)
            text += distanceText(tenths) + u'\t';
        text += u'\n';
    }
    return text;
}

// Largest gap in metres between derived and quoted values, in either direction. With the limit
// from LimitFlux a derived value cannot fall below the quoted one, so what remains is how far it
// lies above.
double LargestQuotedDifference(double limitFlux)
{
    const QList<double> pvAxis = PvAxis();
    double largest = 0;
    for (const Row &row : QuotedRows()) {
        for (int i = 0; i < pvAxis.size(); ++i) {
            const int derived = DistanceTenths(row.hu, row.l, row.po, pvAxis.at(i), limitFlux);
            largest = std::max(largest, std::abs(derived - row.tenths.at(i)) / 10.0);
        }
    }
    return largest;
}

QString ComparisonText(double limitFlux)
{
    const QList<double> pvAxis = PvAxis();
    QStringList lines;
    lines << QStringLiteral("Mezní hustota tepelného toku: %1 kW/m2 (horní mez %2 kW/m2)")
                 .arg(fluxText(limitFlux, 2), fluxText(LimitFluxBound(), 4));
    for (const Row &row : QuotedRows()) {
        lines << QStringLiteral("hu=%1 l=%2 po=%3")
                     .arg(FloatToStr(row.hu), FloatToStr(row.l), FloatToStr(row.po));
        lines << QStringLiteral("  pv\tnorma\todvozeno\tpřesně");
        for (int i = 0; i < pvAxis.size(); ++i) {
            const double pv = pvAxis.at(i);
            // The columns are pv, the quoted distance, the derived one rounded up to a tenth, and
            // the exact crossing, which shows how close the rounding came to the next tenth.
            lines << QStringLiteral("  %1\t%2\t%3\t%4")
                         .arg(FloatToStr(pv), distanceText(row.tenths.at(i)),
                              distanceText(DistanceTenths(row.hu, row.l, row.po, pv, limitFlux)),
                              fluxText(ExactDistance(row.hu, row.l, row.po, pv, limitFlux), 3));
        }
    }
    lines << QStringLiteral("Největší rozdíl od citovaných řádků: %1 m")
                 .arg(fluxText(LargestQuotedDifference(limitFlux), 2));
    return lines.join(u'\n') + u'\n';
}

} // namespace tabulkaf
