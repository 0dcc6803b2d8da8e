/*
 * Holds one opening of a room and moves it between three forms: the backslash-separated text of
 * the project, the key and value pairs of an imported record, and values asked for by name. The
 * constructor forgives damage by stopping at the first bad field, while Import refuses it with an
 * exception. AsString writes the field order the constructor reads, and NamesList declares the
 * names that ReadValue answers, so each pair has to stay in step.
 */
#include "items/Otvory.h"

#include "Common.h"
#include "DataFile.h"
#include "Errors.h"
#include "Format.h"
#include "Numbers.h"
#include "items/TextovaPole.h"

#include <QStringList>

#include <numbers>

namespace {

// A measure of the text form. Measures are written without digit grouping,
// but a grouped one (as older files hold for 1000 and more) reads back too.
bool readMeasure(const QString &field, double &v)
{
    QString s = RemoveBlanks(field);
    // Ordinary and narrow no-break spaces are taken out as well, so "1 234,50" reads as 1234.5.
    s.remove(u' ');
    s.remove(QChar(0x202F));
    return TryStrToFloat(s, v);
}

// Two decimals, decimal comma, no grouping.
QString measureText(double v)
{
    return Format(QStringLiteral("%.2f"), {v});
}

// A key that is missing from the record reads as an empty text and goes through the same check as
// a present one; the message quotes the text as it came.
double importFloat(const QHash<QString, QString> &values, const QString &key)
{
    const QString text = values.value(key);
    double v;
    if (!TryStrToFloat(RemoveBlanks(text), v))
        throw EConvertError(QStringLiteral("„%1“ není platné číslo").arg(text));
    return v;
}

} // namespace

tOtvor::tOtvor(const QString &S) : nValue(S)
{
    if (S.isEmpty())
        return;
    const QStringList f = S.split(u'\\');
    nNazev = TextZPole(f.value(0));
    double d;
    int i;
    // The size has to be tested first, since f[1] must not be touched in a shorter list; the same
    // holds for each step below.
    if (f.size() < 2 || !readMeasure(f[1], d))
        return;
    nPlocha = d;
    if (f.size() < 3 || !readMeasure(f[2], d))
        return;
    nVyska = d;
    if (f.size() < 4 || !TryStrToInt(f[3], i))
        return;
    nPocet = i;
    if (f.size() < 5 || !readMeasure(f[4], d))
        return;
    nSirka = d;
    // The shape is the rest of the text.
    if (f.size() < 6 || !TryStrToInt(f.mid(5).join(u'\\'), i))
        return;
    nTyp = i;
}

void tOtvor::Import(const QHash<QString, QString> &S2)
{
    const QString typ = S2.value(QStringLiteral("Typ")).toUpper();
    nTyp = 0;
    if (typ.startsWith(u'K'))
        nTyp = 2;
    else if (typ.startsWith(u'Č'))
        nTyp = 1;
    else if (typ.startsWith(u'O') && typ.size() >= 5 && typ[4] == u'C')
        nTyp = 3;
    // The area has to be a number even for shapes whose area is computed below. The members change
    // as the reading goes on, so after an exception the object holds a mix of old and new values.
    nPlocha = importFloat(S2, QStringLiteral("Plocha"));
    nVyska = importFloat(S2, QStringLiteral("Vyska"));
    nSirka = importFloat(S2, QStringLiteral("Sirka"));
    const QString pocet = S2.value(QStringLiteral("Pocet"));
    int n;
    if (!TryStrToInt(pocet, n))
        throw EConvertError(QStringLiteral("„%1“ není platné celé číslo").arg(pocet));
    nPocet = n;
    // Shapes 0 to 2 replace the imported area by one computed from the dimensions; a circle of
    // height 2 gets 3.14. The remaining shape keeps the imported area. An imported name is not
    // looked at, as each branch makes its own.
    switch (nTyp) {
    case 0:
        nPlocha = nSirka * nVyska;
        nNazev = Format(QStringLiteral("otvor %n x %n"), {nSirka, nVyska});
        break;
    case 1:
        nPlocha = nVyska * nVyska;
        nNazev = Format(QStringLiteral("otvor %n x %n"), {nVyska, nVyska});
        break;
    case 2:
        nPlocha = nVyska * nVyska * std::numbers::pi / 4;
        nNazev = Format(QStringLiteral("kruh %n"), {nVyska});
        break;
    default:
        nNazev = QStringLiteral("obecný průřez");
        break;
    }
}

QString tOtvor::AsString() const
{
    // Measures leave with two decimals, so 1.234 comes back from the text as 1.23.
    return Format(QStringLiteral("%s\\%s\\%s\\%d\\%s\\%d"),
                  {TextDoPole(nNazev), measureText(nPlocha), measureText(nVyska), nPocet, measureText(nSirka), nTyp});
}

QString tOtvor::NamesList() const
{
    QString r;
    const auto add = [&](const char *name, tDataType t) {
        r += tDataFile::NameDataType(QString::fromLatin1(name)) + u'=' + QString::number(int(t))
             + QLatin1String("\r\n");
    };
    add("Nazev", dtString);
    add("Vyska", dtFloat);
    add("Sirka", dtFloat);
    add("Plocha", dtFloat);
    add("Pocet", dtInteger);
    return r;
}

QString tOtvor::ReadValue(const QString &iName, const QString &iFormat) const
{
    const auto is = [&](const char *n) { return iName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const auto number = [&](double v) { return Format(iFormat.isEmpty() ? QStringLiteral("%n") : iFormat, {v}); };
    if (is("Nazev"))
        return iFormat.isEmpty() ? nNazev : Format(iFormat, {nNazev});
    if (is("Vyska"))
        return number(nVyska);
    if (is("Sirka"))
        return number(nSirka);
    if (is("Plocha"))
        return number(nPlocha);
    // The count is whole, so its default format is %d, while the measures use %n.
    if (is("Pocet"))
        return Format(iFormat.isEmpty() ? QStringLiteral("%d") : iFormat, {nPocet});
    return QString();
}

QString NazevOtvoru(const QString &S)
{
    // A text without a backslash is taken as the name alone: both "otvor 1 x 2" and "otvor 1 x
    // 2\2,00" give "otvor 1 x 2".
    const qsizetype i = S.indexOf(u'\\');
    return TextZPole(i < 0 ? S : S.left(i));
}
