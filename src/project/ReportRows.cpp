/*
 * Turns printed values back into numbers and answers template variables for report rows that are
 * not items of the project's own lists. An extinguisher row is parsed from a comma text and falls
 * back on its compartment for names it does not hold. Route rows keep each value as it was
 * printed, and a sum row later reads those stored values from the rows before it in the same list.
 * AddValue must therefore have run on the segment rows before ReadValue is called on their sum
 * row.
 */
#include "ReportRows.h"

#include "CommaText.h"
#include "Common.h"
#include "DataFile.h"
#include "Format.h"
#include "Numbers.h"
#include "items/Pol.h"
#include "usek/Usek.h"

#include <cmath>

std::optional<double> CisloZTextu(const QString &text)
{
    // Digit groups are separated by blanks of any width; a blank elsewhere
    // (before a unit) keeps the text from being a number.
    QString s = text.trimmed();
    QString bare;
    bare.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool blank = c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
        // Only a single blank between two digits is dropped, so "1 234" becomes "1234". Two blanks
        // in a row both stay, because each has the other as a neighbour.
        if (blank && i > 0 && i + 1 < s.size() && s[i - 1].isDigit() && s[i + 1].isDigit())
            continue;
        bare += c;
    }
    double v = 0;
    // Infinity and NaN are refused too, since one of them would spoil a whole sum.
    if (bare.isEmpty() || !TryStrToFloat(bare, v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace MainVyp2 {

tPHP::tPHP(tUsek *U, const QString &aDef)
{
    // Leaving before Usek is set keeps it null, so ReadValue gives an empty string for names
    // outside the row's own fields.
    if (aDef.isEmpty())
        return;
    Usek = U;
    const QStringList f = ParseCommaText(aDef);
    // QStringList::value gives an empty string past the end, so a short definition needs no length
    // check and its missing counts become 0.
    Pocet = StrToIntDef(f.value(0), 0);
    Typ = f.value(1);
    PocetHJ = StrToIntDef(f.value(2), 0);
    HasSchop = f.value(3);
}

// The row's own four names are matched first, regardless of case, and so hide values of the same
// name in the compartment.
QString tPHP::ReadValue(const QString &iName, const QString &iFormat) const
{
    const auto cele = [&](int v) { return Format(iFormat.isEmpty() ? QStringLiteral("%d") : iFormat, {v}); };
    const auto text = [&](const QString &v) { return iFormat.isEmpty() ? v : Format(iFormat, {v}); };
    if (iName.compare(u"Pocet", Qt::CaseInsensitive) == 0)
        return cele(Pocet);
    if (iName.compare(u"Typ", Qt::CaseInsensitive) == 0)
        return text(Typ);
    if (iName.compare(u"PocetHJ", Qt::CaseInsensitive) == 0)
        return cele(PocetHJ);
    if (iName.compare(u"HasSchop", Qt::CaseInsensitive) == 0)
        return text(HasSchop);
    if (!Usek)
        return QString();
    QString name = iName;
    tDataType typ = Usek->DataType(name);
    // A name the compartment does not know as given is tried once more under its result key before
    // its type decides the reading and the default format.
    if (typ == dtNone) {
        name = ResultKey(iName);
        typ = Usek->DataType(name);
    }
    if (typ == dtFloat)
        return Format(iFormat.isEmpty() ? QStringLiteral("%n") : iFormat, {Usek->Data->ReadFloat(Usek->Section(), name, 0)});
    if (typ == dtInteger)
        return Format(iFormat.isEmpty() ? QStringLiteral("%d") : iFormat, {Usek->Data->ReadInteger(Usek->Section(), name, 0)});
    return Usek->ReadStr(iName, QString());
}

QString tPHP::NamesList()
{
    return QStringLiteral("Pocet.type=2\r\nTyp.type=3\r\nPocetHJ.type=2\r\nHasSchop.type=3\r\n");
}

} // namespace MainVyp2

tTiskCest::tTiskCest(tPol *iVarCesty, tPol *iCesta, tPol *iUsekCesty, bool iBreakMerge)
    : fVarCesty(iVarCesty), fCesta(iCesta), fUsekCesty(iUsekCesty), fBreakMerge(iBreakMerge)
{
}

std::unique_ptr<tTiskCest> tTiskCest::CreateSuma(int pocet, int index)
{
    // The index is the exclusive end of the range: pocet 3 and index 5 cover rows 2, 3 and 4.
    auto r = std::make_unique<tTiskCest>(nullptr, nullptr, nullptr, false);
    r->fSuma = true;
    r->fPocet = pocet;
    r->fINdex = index;
    return r;
}

void tTiskCest::AddValue(const QString &iName, const QString &iValue)
{
    // The upper-case key makes lookups ignore case, and adding a name again replaces its earlier
    // value.
    fValues.insert(iName.toUpper(), Value{iValue, CisloZTextu(iValue)});
}

QString tTiskCest::NamesList() const
{
    if (fSuma)
        return QString();
    QString r;
    for (tPol *p : {fUsekCesty, fCesta, fVarCesty})
        if (p)
            r += p->NamesList();
    return r;
}

QString tTiskCest::ReadValue(const QString &iName, const QString &iFormat, const QString &iText,
                             tTypeValue TypHodnoty, tTypSumace TypSumace,
                             const std::vector<std::unique_ptr<tTiskCest>> &rows) const
{
    const QString key = iName.toUpper();
    std::vector<const Value *> values;
    for (int i = fINdex - fPocet; i < fINdex; ++i) {
        // Static, because the vector keeps its address beyond the loop pass. A row out of range or
        // without the variable still takes its place as an empty value.
        static const Value empty;
        if (i < 0 || i >= int(rows.size())) {
            values.push_back(&empty);
            continue;
        }
        const auto it = rows[size_t(i)]->fValues.constFind(key);
        values.push_back(it == rows[size_t(i)]->fValues.cend() ? &empty : &*it);
    }
    const bool real = TypHodnoty == tvFloat;
    const bool integer = TypHodnoty == tvInteger;
    const QString fmt = !iFormat.isEmpty() ? iFormat : real ? QStringLiteral("%n") : QStringLiteral("%d");
    const auto intOf = [](const Value *v) -> std::optional<qint64> {
        // A fraction or a magnitude above 2e9 does not count as an integer, so "2,5" adds nothing
        // to an integer sum.
        if (!v->number || *v->number != std::floor(*v->number) || std::fabs(*v->number) > 2e9)
            return std::nullopt;
        return qint64(*v->number);
    };
    const QString blank = TypHodnoty == tvStream ? QString() : QStringLiteral(" ");

    switch (TypSumace) {
    case tsuText:
        return iText;
    case tsuOpak:
        // The first row's text is returned as it was printed, without applying iFormat again.
        return values.empty() ? QString() : values.front()->text;
    case tsuNeni:
        return blank;
    case tsuSuma:
    case tsuAvg:
        if (real) {
            double sum = 0;
            for (const Value *v : values)
                sum += v->number.value_or(0);
            // The divisor is the number of rows, not of readable values: 10, an empty value and 20
            // average 10.
            if (TypSumace == tsuAvg)
                sum = fPocet > 0 ? sum / fPocet : 0;
            return Format(fmt, {sum});
        }
        if (integer) {
            qint64 sum = 0;
            for (const Value *v : values)
                sum += intOf(v).value_or(0);
            // In the default rounding mode halves go to the even number: 5 over 2 rows gives 2, 7
            // over 2 gives 4.
            if (TypSumace == tsuAvg)
                sum = fPocet > 0 ? qint64(std::nearbyint(double(sum) / fPocet)) : 0;
            return Format(fmt, {sum});
        }
        if (TypHodnoty == tvString && TypSumace == tsuSuma) {
            QStringList texts;
            // Empty texts are joined as well, so "A", "" and "B" give "A, , B".
            for (const Value *v : values)
                texts << v->text;
            return texts.join(QStringLiteral(", "));
        }
        return QStringLiteral(" ");
    case tsuMin:
    case tsuMax: {
        const bool min = TypSumace == tsuMin;
        if (real || integer) {
            std::optional<double> best;
            for (const Value *v : values) {
                const std::optional<double> x = integer ? std::optional<double>(intOf(v) ? double(*intOf(v)) : std::optional<double>())
                                                        : v->number;
                // Unlike in a sum, unreadable values are skipped here instead of counting as 0.
                if (x && (!best || (min ? *x < *best : *x > *best)))
                    best = x;
            }
            // No readable value: nothing to show rather than a marker number.
            if (!best)
                return QString();
            return integer ? Format(fmt, {qint64(*best)}) : Format(fmt, {*best});
        }
        if (TypHodnoty == tvString) {
            std::optional<QString> best;
            // Texts compare by character code, so "10" comes before "9".
            for (const Value *v : values)
                if (!v->text.isEmpty() && (!best || (min ? v->text < *best : v->text > *best)))
                    best = v->text;
            return best.value_or(QString());
        }
        return QStringLiteral(" ");
    }
    }
    return QStringLiteral(" ");
}

QString tTiskOdstupu::NamesList() const
{
    // Both items are required here, whereas a route row lists whichever of its items it has.
    if (!fOdstup || !fVarOdstupu)
        return QString();
    return fOdstup->NamesList() + fVarOdstupu->NamesList();
}
