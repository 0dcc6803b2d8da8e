#pragma once

#include "Define.h"

// The definition of the report's sections and variables as the project's
// data source reads it: what a repeated section iterates and how a table
// column is summed up.

// What a repeated or table section iterates ("TypeVD", low byte).
enum tOpakovani {
    toObjekt = 0, toBudova, toMistnost, toUsek, toCesty, toOdstupy, toOdvetravani, toObsah,
    toOtvory, toPHP, toKonstrukce, toUzavery
};
constexpr int kOpakovaniCount = 12;

// The source kind of the iteration ("TypeVD" divided by 256).
enum tTypOpakovani { tyoCustom = 0, tyoVstup, tyoVystup };

// Summation of a table column variable ("TypeSum").
enum tTypSumace { tsuNeni = 0, tsuSuma, tsuMin, tsuMax, tsuAvg, tsuText, tsuOpak };
constexpr int kTypSumaceCount = 7;

// The captions the definition dialogs show; empty for a number out of range.
QString OpakovaniCaption(int kind);
QString TypSumaceCaption(int kind);

class tDefineVD : public tDefine
{
public:
    tDefineVD() = default;
    explicit tDefineVD(const QString &iDefine) : tDefine(iDefine) {}

    tOpakovani Opakovani() const;
    tTypOpakovani TypOpakovani() const;
    // Each keeps the other half of "TypeVD".
    void SetOpakovani(tOpakovani kind);
    void SetTypOpakovani(tTypOpakovani kind);
    QString OpakovaniText() const { return AsString(QStringLiteral("TypeVDs")); }

    tTypSumace TypSumace() const;
    void SetTypSumace(tTypSumace kind) { SetInteger(QStringLiteral("TypeSum"), int(kind)); }

    // The indexed properties over their own key table: 0 "TextSum", 1 "TypIO".
    QString StrProp(int index) const;
    void SetStrProp(int index, const QString &value);
    QString TextSumace() const { return StrProp(0); }
    void SetTextSumace(const QString &text) { SetStrProp(0, text); }
    int TypIO() const { return AsInteger(QStringLiteral("TypIO"), 0); }
    void SetTypIO(int value) { SetInteger(QStringLiteral("TypIO"), value); }

private:
    int typeVD() const { return AsInteger(QStringLiteral("TypeVD"), 0); }
};
