/*
 * Holds the decisions of the section and variable dialogs as free functions over plain values,
 * with no shared state beyond constant tables. Load turns a definition into list indexes and
 * strings, the enable and name functions judge such values, and Store writes them back under the
 * definition's keys. List positions double as codes, so the caption lists, kTypeKinds and the
 * numeric tests on typeIndex must change together.
 */
#include "DefineDialogsCore.h"

#include "Podminka.h"

#include "Functions.h"

namespace {

// The position is the type index: the order follows SectionTypeCaptions, and SectionTypeEnables
// relies on 1 being static, 2 repeat and 3 table. The literal 4 in the two lookups is this array's
// length.
const tTypeSection kTypeKinds[] = {tsText, tsStatic, tsRepeat, tsTable};

QStringList captions(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

bool IsValidDefineName(const QString &name)
{
    // Trimming serves this test alone: a name with blanks around it passes and keeps them, one
    // made only of blanks does not.
    if (name.trimmed().isEmpty())
        return false;
    for (QChar c : name)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == u'=')
            return false;
    return true;
}

QStringList SectionTypeCaptions()
{
    return captions({"text pro vložení", "volitelný text", "opakovaný text", "tabulka"});
}

tTypeSection SectionKindOfType(int typeIndex)
{
    // tsFile is not in the table, so "no type" survives a round trip: -1 gives tsFile, for which
    // SectionTypeOfKind finds no match and gives -1 again.
    return typeIndex >= 0 && typeIndex < 4 ? kTypeKinds[typeIndex] : tsFile;
}

int SectionTypeOfKind(tTypeSection kind)
{
    for (int i = 0; i < 4; ++i)
        if (kTypeKinds[i] == kind)
            return i;
    return -1;
}

QList<tOpakovani> AllowedOpakovani(const QString &ownerDefine, bool newSection, tOpakovani current)
{
    if (ownerDefine.isEmpty())
        return newSection ? QList<tOpakovani>{toBudova} : QList<tOpakovani>{current};
    // Inside a section only the owner's kind decides; newSection and current no longer count. An
    // owner without a case here, such as toOtvory, leaves no kind to choose.
    switch (tDefineVD(ownerDefine).Opakovani()) {
    case toBudova:
        return {toMistnost, toUsek, toCesty, toOdstupy, toObsah, toOtvory, toPHP, toKonstrukce, toUzavery};
    case toMistnost:
        return {toObsah, toOtvory};
    case toUsek:
        return {toMistnost, toCesty, toOdstupy, toOdvetravani, toObsah, toOtvory, toPHP, toKonstrukce, toUzavery};
    default:
        return {};
    }
}

tSectionEnables SectionTypeEnables(int typeIndex)
{
    tSectionEnables e;
    if (typeIndex < 0)
        return e;
    // Type 1 ends up with condition and newPage alone, type 0 with nothing, and only a table (3)
    // has all five.
    e.iteration = typeIndex == 2 || typeIndex == 3;
    e.headerFooter = typeIndex == 3;
    e.recordCondition = e.iteration;
    e.condition = typeIndex >= 1;
    e.newPage = typeIndex >= 1;
    return e;
}

QString SectionNameForType(const QString &name, int typeIndex)
{
    QString out = name;
    // The change cannot be undone by switching back: "a_b c" becomes "a b c" for type 0 and then
    // "a_b_c" for type 1.
    if (typeIndex == 0)
        out.replace(QLatin1Char('_'), QLatin1Char(' '));
    else
        out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

QChar SectionNameKey(QChar typed, int typeIndex)
{
    if (typeIndex < 1)
        return typed;
    if (typed == u' ')
        return u'_';
    if (typed == u'(')
        return u'[';
    if (typed == u')')
        return u']';
    return typed;
}

QString ConditionSyntaxError(const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return {};
    // Parsed only for the exception a malformed condition raises; the names found are dropped.
    // Exceptions other than EPodminka pass on to the caller.
    try {
        (void)tPodminka::Identifiers(condition);
    } catch (const EPodminka &e) {
        return e.Message();
    }
    return {};
}

bool SectionOkEnabled(const QString &name, int typeIndex, const QString &popis, const QString &podminka)
{
    if (!IsValidDefineName(name) || typeIndex < 0)
        return false;
    if (typeIndex == 1)
        return !popis.isEmpty() || !podminka.isEmpty();
    return true;
}

tSectionFields tSectionFields::Load(const tDefineVD &data)
{
    tSectionFields f;
    f.name = data.Name;
    f.typeIndex = SectionTypeOfKind(data.TypeSection());
    f.popis = data.Popis();
    f.podminka = data.Podminka();
    f.podminkaRec = data.PodminkaRec();
    f.hlav = data.AsInteger(QStringLiteral("Hlav"), 1);
    f.pata = data.AsInteger(QStringLiteral("Pata"), 0);
    f.newPage = data.NewPageBefore();
    // The -1 fallback tells a definition without the key from a stored 0, which is toObjekt.
    // Otherwise the low byte counts: 258 gives 2, toMistnost.
    f.opakovani = data.AsInteger(QStringLiteral("TypeVD"), -1) < 0 ? -1 : int(data.Opakovani());
    return f;
}

void tSectionFields::Store(tDefineVD &data) const
{
    data.Name = name;
    data.SetTypeSection(SectionKindOfType(typeIndex));
    // at() requires an index inside the list, so typeIndex must stay below 4; a negative one
    // stores an empty text with the kind tsFile.
    data.SetString(QStringLiteral("TextS"), typeIndex >= 0 ? SectionTypeCaptions().at(typeIndex) : QString());
    data.SetString(QStringLiteral("Popis"), popis);
    data.SetString(QStringLiteral("Podminka"), podminka);
    data.SetInteger(QStringLiteral("Hlav"), hlav);
    data.SetInteger(QStringLiteral("Pata"), pata);
    data.SetString(QStringLiteral("PodmR"), podminkaRec);
    data.SetBool(QStringLiteral("NewP"), newPage);
    if (opakovani < 0) {
        data.SetInteger(QStringLiteral("TypeVD"), 0);
        data.SetString(QStringLiteral("TypeVDs"), QString());
    } else {
        data.SetInteger(QStringLiteral("TypeVD"), opakovani);
        data.SetString(QStringLiteral("TypeVDs"), OpakovaniCaption(opakovani));
    }
}

QStringList ValueTypeCaptions()
{
    return captions({"variant", "číslo", "celé číslo", "text", "víceřádkový text", "formátovaný text"});
}

QStringList MergeCaptions()
{
    return captions({"nespojovat", "spojit záznam", "spojit vše"});
}

QStringList SumaceCaptions()
{
    QStringList out;
    // Taking the captions by number keeps the list position equal to the tTypSumace value, which
    // tVariableFields stores directly.
    for (int i = 0; i < kTypSumaceCount; ++i)
        out << TypSumaceCaption(i);
    return out;
}

bool IsTableMode(const QString &ownerPath)
{
    if (ownerPath.isEmpty())
        return false;
    // A path with a single owner has no line break, and section() then returns it whole.
    const QString first = ownerPath.section(QStringLiteral("\r\n"), 0, 0);
    return tDefine(UnescapeText(first)).TypeSection() == tsTable;
}

tVariableEnables VariableEnables(bool hasOwner, bool tableMode, int valueType, int sumace)
{
    tVariableEnables e;
    // Without an owner merge and sum keep their defaults of true; inside a section both need table
    // mode, and sum also a number or plain text type. sumText depends on the summation alone.
    if (hasOwner) {
        e.merge = tableMode;
        e.sum = tableMode && (valueType == tvFloat || valueType == tvInteger || valueType == tvString);
    }
    e.sumText = sumace == tsuText;
    return e;
}

tVariableFields tVariableFields::Load(const tDefineVD &data)
{
    tVariableFields f;
    f.name = data.Name;
    // Clamped so that the index fits the six captions: a stored 9 loads as 5. The summation and
    // merge numbers are bounded the same way, to 6 and 2.
    f.valueType = qBound(0, int(data.TypeValue()), 5);
    f.textSum = data.TextSumace();
    f.format = data.OutFormat();
    f.popis = data.Popis();
    f.sumace = qBound(0, int(data.TypSumace()), kTypSumaceCount - 1);
    f.formEx = data.FormatEx();
    f.merge = qBound(0, data.RunCMerge(), 2);
    f.sirka = data.Sirka();
    return f;
}

void tVariableFields::Store(tDefineVD &data) const
{
    data.Name = name;
    data.SetTypeValue(valueType);
    // Unlike at(), value() gives an empty text for an index outside the list.
    data.SetString(QStringLiteral("TextV"), ValueTypeCaptions().value(valueType));
    data.SetString(QStringLiteral("FormV"), format);
    data.SetString(QStringLiteral("Popis"), popis);
    data.SetSirka(sirka);
    data.SetBool(QStringLiteral("FormEx"), formEx);
    data.SetInteger(QStringLiteral("CMerge"), merge);
    data.SetTypSumace(tTypSumace(sumace));
    data.SetTextSumace(textSum);
}
