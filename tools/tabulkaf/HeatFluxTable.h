#pragma once

#include <QList>
#include <QString>

// Generator of the separation-distance table F. The standard quotes only a
// few rows of the table; every other row is derived here by the heat-flux
// method the program uses for its own distance calculation, with a limit
// heat flux fitted so that the derived cells of the quoted rows are never
// shorter than the quoted ones.
namespace tabulkaf {

// One row of the table: wall height hu [m], wall length l [m], fire-open
// share po [%], and the distances for the pv axis in tenths of a metre.
struct Row {
    double hu = 0;
    double l = 0;
    double po = 0;
    QList<int> tenths;
};

// Axes of the table, in the order of its text.
QList<double> HuAxis();
QList<double> LAxis(double hu);
QList<double> PoAxis();
QList<double> PvAxis();

// View factor of a rectangle seen from a point on the normal through one of
// its corners; x and y are the sides divided by the distance.
double CornerViewFactor(double x, double y);

// Radiant heat flux [kW/m2] of a fully open area with emissivity 1: the
// fire-temperature curve at the equivalent fire duration pv.
double RadiantFlux(double pv);

// Heat flux [kW/m2] received at distance d [m] opposite the centre of a wall
// hu x l whose fire-open share is po per cent; d = 0 gives the flux of the
// wall itself.
double FluxAtDistance(double hu, double l, double po, double pv, double d);

// The distance at which the flux falls to the limit, rounded up to 0,1 m,
// in tenths of a metre; 0 when the wall stays at or below the limit.
int DistanceTenths(double hu, double l, double po, double pv, double limitFlux);

// The same distance unrounded [m], for comparisons.
double ExactDistance(double hu, double l, double po, double pv, double limitFlux);

// The rows the standard quotes; they go into the table as printed.
QList<Row> QuotedRows();

// Every limit below this value keeps each derived cell of the quoted rows at
// or above its printed value; at this value one of them drops below.
double LimitFluxBound();

// The limit used for the table: the largest multiple of 0,01 kW/m2 below
// LimitFluxBound().
double LimitFlux();

// The rows of the whole table, hu slowest and po fastest; quoted rows as
// printed, all others derived with limitFlux.
QList<Row> TableRows(double limitFlux);

// The table as the program reads it ("rozsah hu=4", ..., one line per row,
// every field followed by a tab, decimal comma, lines ended by LF).
QString TableText(double limitFlux);

// Quoted against derived cells, the limit flux and the largest difference.
QString ComparisonText(double limitFlux);

// The largest difference [m] between a derived cell (rounded up to 0,1 m)
// and its quoted value over the quoted rows.
double LargestQuotedDifference(double limitFlux);

} // namespace tabulkaf
