/*
 * Packs two enums into the one integer "TypeVD" and adds captions and bounds-checked key access on
 * top of tDefine. Nothing is cached here: getters read the definition again on each call.
 */
#include "DefineVD.h"

namespace {

// Indexed by tOpakovani, so a new kind needs its caption at the same position and a higher
// kOpakovaniCount.
const char *const kOpakovani[kOpakovaniCount] = {
    "objekt", "budovy", "místnosti", "požární úseky", "únikové cesty", "odstupy", "odvětrávání",
    "obsahy místností", "otvory v místnostech", "hasicí přístroje", "konstrukce", "uzávěry"};

const char *const kSumace[kTypSumaceCount] = {"žádná", "součet", "minimum", "maximum",
                                              "průměr", "text", "opakovat "};

const char *const kStrKeys[] = {"TextSum", "TypIO"};

} // namespace

QString OpakovaniCaption(int kind)
{
    return kind >= 0 && kind < kOpakovaniCount ? QString::fromUtf8(kOpakovani[kind]) : QString();
}

QString TypSumaceCaption(int kind)
{
    return kind >= 0 && kind < kTypSumaceCount ? QString::fromUtf8(kSumace[kind]) : QString();
}

tOpakovani tDefineVD::Opakovani() const
{
    return tOpakovani(typeVD() & 0xFF);
}

tTypOpakovani tDefineVD::TypOpakovani() const
{
    return tTypOpakovani(typeVD() / 256);
}

void tDefineVD::SetOpakovani(tOpakovani kind)
{
    // Only the low byte changes: 258 (tyoVstup, toMistnost) set to toUsek becomes 256 | 3 = 259.
    SetInteger(QStringLiteral("TypeVD"), (typeVD() & ~0xFF) | (int(kind) & 0xFF));
}

void tDefineVD::SetTypOpakovani(tTypOpakovani kind)
{
    // The source kind sits above the low byte: 258 set to tyoVystup becomes 2 | 512 = 514.
    SetInteger(QStringLiteral("TypeVD"), (typeVD() & 0xFF) | (int(kind) << 8));
}

tTypSumace tDefineVD::TypSumace() const
{
    return tTypSumace(AsInteger(QStringLiteral("TypeSum"), 0));
}

QString tDefineVD::StrProp(int index) const
{
    if (index < 0 || index > 1)
        return {};
    return AsString(QString::fromLatin1(kStrKeys[index]));
}

void tDefineVD::SetStrProp(int index, const QString &value)
{
    if (index >= 0 && index <= 1)
        SetString(QString::fromLatin1(kStrKeys[index]), value);
}
