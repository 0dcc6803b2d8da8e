#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The coefficient tables of the standards ship as plain texts: lines of
// tab-separated fields with decimal commas. These classes read them; the
// per-standard tables derive from them.

// Marker of an empty table cell. It is practically zero, so it has to be
// recognised before it is used as a number; a two-way table keeps it rounded
// to single precision, and that counts as the marker too.
constexpr double NoValue = -9.917737485e-37;

bool IsNoValue(double v);

// A cursor over the lines of a table text and over the fields of one row.
class tTabulka
{
public:
    explicit tTabulka(const QStringList &S);
    virtual ~tTabulka() = default;

    // The lines of a table file, decoded by its byte-order mark, else as
    // Windows-1250. Raises Exception when the file cannot be read.
    static QStringList LinesOfFile(const QString &fileName);

    // The line at the cursor; the cursor moves on. Raises Exception past the
    // last line.
    QString AddLine();
    // The text after the first "=" of the line at the cursor.
    QString AddValue();
    // Trimmed, without tabs; "0" when nothing is left.
    static QString MyTrim(const QString &V);
    // -1 when the value is no integer or the text has ended.
    int AddInteger();
    // -1 when the value is no number or the text has ended.
    double AddFloat();

    // The next field of Radek. The last field stays in Radek, so a short row
    // repeats it for every field that is asked for beyond its end.
    QString GetString();
    // The next field as a number; NeniHodnota when it is empty. Raises
    // EConvertError, naming the line, when it is no number.
    virtual double Get();
    // The next `rows` lines, each read as `columns` fields in single precision.
    QList<QList<float>> GetRows(int rows, int columns);

    int aLine = 0;
    // The number (from 1) of the line Radek was taken from, for messages; 0
    // when unknown.
    int RadekCislo = 0;
    QStringList aStrings;
    double NeniHodnota = NoValue;
    QString Radek;
};

// A complete two-way table read from its text:
//   name=R              number of data lines
//   name=C              number of values per data line
//   name=k1<TAB>…<TAB>kC  header keys
//   key<TAB>v1<TAB>…<TAB>vC   R data lines; an empty field is an empty cell
// Keys ascend along both axes; keys and cells are kept in single precision.
class tTabulka3 : public tTabulka
{
public:
    // Raises EConvertError for a count or field that is no number, Exception
    // for a text shorter than its counts say.
    explicit tTabulka3(const QStringList &S);
    static tTabulka3 CreateFromFile(const QString &fileName);

    // Bilinear interpolation, clamped to the edges on each axis, never
    // extrapolated: sloupec along the data-line keys, radek along the header.
    double Hodnota(double sloupec, double radek) const;

    // Whether the values, rounded as they are displayed, lie within the keys.
    bool Plati(double sloupec, double radek) const;
    bool PlatiRadek(double radek) const;
    bool PlatiSloupec(double sloupec) const;

    double MinRadku() const { return fRadek.first(); }
    double MaxRadku() const { return fRadek.last(); }
    double MinSloupce() const { return fSloupec.first(); }
    double MaxSloupce() const { return fSloupec.last(); }

    QList<float> fSloupec;        // [0..fVyska] keys of the data lines
    QList<float> fRadek;          // [0..fSirka] keys of the header
    QList<QList<float>> fHodnota; // [0..fSirka][0..fVyska], header key first
    int fSirka = -1;
    int fVyska = -1;
};

// Indexes of the two ascending keys that enclose X. At or below the first key
// both are 0, above the last both are the last index: no extrapolation.
void FindBracket(const QList<float> &keys, double X, int &Lo, int &Hi);
void FindBracket(const QList<double> &keys, double X, int &Lo, int &Hi);

// Linear interpolation between (X1, Y1) and (X2, Y2) at X; NoValue when any
// of Y1, Y2, X1, X2 is the marker; Y1 when X1 equals X2.
double Interpolate(double Y1, double Y2, double X1, double X2, double X);
