/*
 * Decides what the record editor accepts and stores, as free functions whose results depend on
 * their arguments alone. While the user types, MaskOf supplies a pattern and CheckMask grades the
 * text against it; when a box is left, StoredValue turns its text into the value for the record.
 * MissingForSave then inspects that record, and both CanSave and the text of MissingText build on
 * its list. The pick-list functions supply the box names, the starting items and the numeric order
 * that the stored lists use.
 */
#include "RecordEditorRules.h"

#include "LiteDataSet.h"

#include <algorithm>

namespace RecordRules {

bool IsChosen(const QVariant &ref)
{
    // NULL is tested first; text that is no number converts to 0 and counts as not chosen as well.
    // An ID of -5 is chosen, 1 is not.
    if (tLiteDataSet::IsNullValue(ref))
        return false;
    const qint64 id = ref.toLongLong();
    return id != 0 && id != 1;
}

bool CanSave(bool editing, const QSqlRecord &record)
{
    // Uses the same list the user is shown, so the save state and the message cannot disagree.
    return editing && MissingForSave(record).isEmpty();
}

QStringList MissingForSave(const QSqlRecord &record)
{
    static const struct {
        const char *field, *name;
    } required[] = {{"Nazev", "název"}, {"Odolnost", "odolnost"}, {"LzePouzitPro", "použití"}};
    QStringList missing;
    for (const auto &r : required)
        if (tLiteDataSet::IsNullValue(record.value(QLatin1String(r.field))))
            missing << QString::fromUtf8(r.name);
    // The type needs its own test because a reference to row 1 is not NULL and would pass the loop
    // above.
    if (!IsChosen(record.value(QStringLiteral("KratkyPopis"))))
        missing << QStringLiteral("typ konstrukce");
    return missing;
}

QString MissingText(const QStringList &missing)
{
    return missing.isEmpty() ? QString() : QStringLiteral("Pro uložení chybí: ") + missing.join(QStringLiteral(", "));
}

QString MaskOf(const QString &field, bool uzaver)
{
    static const QString stavy = QStringLiteral("[R]?[E]?[I]?[W]?[M]?['/']?[R]?[E]?[I]?[W]?[M]?");
    // Closures may add a space, S and C at the end: "EW C" is accepted for a closure and invalid
    // for other records.
    if (field == QLatin1String("MezniStavy"))
        return uzaver ? stavy + QStringLiteral("[' ']?[S]?[C]?") : stavy;
    if (field == QLatin1String("DruhKonstrukce"))
        return QStringLiteral("[D][P][1-3]");
    if (field == QLatin1String("HoriciKapky"))
        return QStringLiteral("d[0-2]");
    if (field == QLatin1String("Odolnost"))
        return QStringLiteral("\\d+");
    if (field == QLatin1String("ReakceNaPozar"))
        return QStringLiteral("[A,B,C,D,E,F][1-9]?");
    if (field == QLatin1String("VyvinKoure"))
        return QStringLiteral("s[1-3]");
    return {};
}

tMaskState CheckMask(const QString &mask, const QString &text)
{
    if (mask.isEmpty() || text.isEmpty())
        return tMaskState::Acceptable;
    // Anchoring makes the mask cover the whole text. With "s[1-3]", "s" is Intermediate, "s2"
    // Acceptable and "s4" Invalid.
    const QRegularExpression re(QRegularExpression::anchoredPattern(mask));
    // Preferring a complete match matters for open-ended masks such as "\d+": "15" could still
    // grow, yet must count as Acceptable.
    const QRegularExpressionMatch m = re.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasMatch())
        return tMaskState::Acceptable;
    return m.hasPartialMatch() ? tMaskState::Intermediate : tMaskState::Invalid;
}

const QStringList &NullWhenEmptyFields()
{
    static const QStringList fields{
        QStringLiteral("DruhKonstrukce"), QStringLiteral("HoriciKapky"), QStringLiteral("MezniStavy"),
        QStringLiteral("ReakceNaPozar"),  QStringLiteral("VyvinKoure"),  QStringLiteral("Kabely"),
        QStringLiteral("StresniPlast"),   QStringLiteral("Podlaha")};
    return fields;
}

QVariant StoredValue(const QString &field, const QString &text)
{
    // The index is stored as a number: " 12 " gives 12, while "0", an empty text and anything that
    // is not an integer give NULL.
    if (field == QLatin1String("IndexSireniPlamene")) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok && v != 0 ? QVariant(v) : QVariant();
    }
    // A record without a name or a resistance cannot be saved, which the
    // save rule sees as NULL.
    if (text.isEmpty()
        && (NullWhenEmptyFields().contains(field) || field == QLatin1String("Nazev")
            || field == QLatin1String("Odolnost")))
        return QVariant();
    return text;
}

const QStringList &StoredPickLists()
{
    static const QStringList names{
        QStringLiteral("edNazev"),      QStringLiteral("edTyp"),           QStringLiteral("edVelikost"),
        QStringLiteral("edCisloCertifikatu"), QStringLiteral("edMezniStavy"), QStringLiteral("edOdolnost"),
        QStringLiteral("edReakceNaPozar"), QStringLiteral("edVyvinKoure"), QStringLiteral("edHoriciKapky")};
    return names;
}

QString PickListField(const QString &component)
{
    // "edNazev" gives "Nazev"; a name without the prefix comes back unchanged.
    return component.startsWith(QLatin1String("ed")) ? component.mid(2) : component;
}

QStringList DefaultPickList(const QString &component)
{
    if (component == QLatin1String("edOdolnost"))
        return {"15", "30", "45", "60", "90", "120", "180", "240", "360"};
    if (component == QLatin1String("edMezniStavy"))
        return {"", "R", "RE", "RI"};
    // This box and edPodlaha are not among the stored lists, so their items start from here in
    // every session.
    if (component == QLatin1String("edStresniPlast"))
        return {"", "Broof(t1)", "Broof(t2)"};
    if (component == QLatin1String("edPodlaha"))
        return {"", "fl"};
    return {};
}

void SortNumerically(QStringList &items)
{
    // Comparing as text would put "120" before "15". The stable sort keeps items of equal value in
    // their existing order.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return a.trimmed().toLongLong() < b.trimmed().toLongLong();
    });
}

} // namespace RecordRules
