/*
 * Checks how tDefineVD reads and rewrites the keys of a definition text, which is a name, a tab
 * and key=value lines. The number TypeVD holds two values, so each of its setters must keep the
 * other's part. The summation keys are reached by named accessors and by index alike, and the
 * captions are compared letter by letter.
 */
#include "DefineVD.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(DefineVD, IterationIsTheLowByteAndItsSourceTheHighByte)
{
    struct Case { const char *text; tOpakovani opak; tTypOpakovani typ; };
    const Case cases[] = {
        {"S\t", toObjekt, tyoCustom},
        {"S\tTypeVD=3", toUsek, tyoCustom},
        {"S\tTypeVD=523", toUzavery, tyoVystup},     // 2 * 256 + 11
        {"S\tTypeVD=258", toMistnost, tyoVstup},     // 256 + 2
        {"S\tTypeVD=x", toObjekt, tyoCustom},
    };
    for (const Case &c : cases) {
        const tDefineVD d(QString::fromUtf8(c.text));
        EXPECT_EQ(d.Opakovani(), c.opak) << c.text;
        EXPECT_EQ(d.TypOpakovani(), c.typ) << c.text;
    }
    // 258 is 1 * 256 + 2. The first setter swaps the 2 for 10 and gives 266, the second swaps the
    // 1 for 2 and gives 522.
    tDefineVD d("S\tTypeVD=258");
    d.SetOpakovani(toKonstrukce);
    EXPECT_EQ(d.AsInteger("TypeVD", -1), 256 + 10) << "the source kind stays";
    d.SetTypOpakovani(tyoVystup);
    EXPECT_EQ(d.AsInteger("TypeVD", -1), 512 + 10) << "the iteration stays";
}

TEST(DefineVD, SummationAndItsKeys)
{
    tDefineVD d("Plocha\tTypeV=1\r\nTypeSum=4\r\nTextSum=celkem\r\n");
    EXPECT_EQ(d.TypSumace(), tsuAvg);
    EXPECT_EQ(d.TextSumace(), "celkem");
    EXPECT_EQ(d.StrProp(0), "celkem");
    EXPECT_EQ(d.TypIO(), 0);
    // Index 1 writes the key TypIO reads, as index 0 above read TextSum.
    d.SetStrProp(1, "7");
    EXPECT_EQ(d.TypIO(), 7);
    d.SetTextSumace("");
    EXPECT_FALSE(d.AsText().contains("TextSum")) << "an empty text removes the key";
    EXPECT_EQ(d.StrProp(2), "") << "only two indexed keys";
    EXPECT_EQ(tDefineVD("P\t").TypSumace(), tsuNeni);
}

TEST(DefineVD, Captions)
{
    EXPECT_EQ(OpakovaniCaption(toObjekt), "objekt");
    EXPECT_EQ(OpakovaniCaption(toUsek), "požární úseky");
    EXPECT_EQ(OpakovaniCaption(toOtvory), "otvory v místnostech");
    EXPECT_EQ(OpakovaniCaption(toUzavery), "uzávěry");
    EXPECT_EQ(OpakovaniCaption(12), "");
    EXPECT_EQ(TypSumaceCaption(tsuNeni), "žádná");
    EXPECT_EQ(TypSumaceCaption(tsuOpak), "opakovat ") << "with its trailing blank";
    EXPECT_EQ(TypSumaceCaption(-1), "");
}
