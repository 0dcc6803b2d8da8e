#include "Packing.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

} // namespace

TEST(PackedHex, TextsSurviveTheRoundTrip)
{
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("Požární úsek – ²³ τ"),
        QStringLiteral("řádek 1\r\nřádek 2\t\"uvozovky\""),
        QString(QChar(0)) + QStringLiteral("nula uvnitř") + QChar(0xFFFF),
        QString(5000, u'x') + QStringLiteral("konec"),
    };
    for (const QString &t : texts) {
        const QString hex = PackTextToHex(t);
        EXPECT_TRUE(hex.startsWith(QLatin1String("789C"))) << hex.left(8).toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(UnpackHexText(hex), t);
    }
}

TEST(PackedHex, ReadsDataPackedByAnotherZlib)
{
    // Packed elsewhere from the UTF-16LE units of the text, default level.
    const QString hex = QStringLiteral(
        "789C0B60C867A8637CC850C490C7F0964181E1174331432A43369025ACA0C0B08961339075841900BA680909");
    const QString text = QStringLiteral("Požární úsek – ²³ τ");
    EXPECT_EQ(UnpackHexText(hex), text);
    EXPECT_EQ(UnpackHexText(hex.toLower()), text);
    EXPECT_EQ(UnpackHexText(QStringLiteral("  ") + hex + QStringLiteral("\r\n")), text);
    // A last single character is ignored.
    EXPECT_EQ(UnpackHexText(hex + u'F'), text);
    // zlib at the default level gives the same bytes here.
    EXPECT_EQ(PackTextToHex(text), hex);
}

TEST(PackedHex, StreamOfEveryByteValueRoundTrips)
{
    // The characters of the 256 bytes read through Windows-1250 (the five
    // unassigned bytes as the C1 controls), packed elsewhere.
    const QString foreign = QStringLiteral(
        "789C05C1694CCF011CC7F1F7E7D7E5E854F8FFFF1DBEFFBF247794E3FFA7E8A028E9A483EE28D1E1EE9EF5A4873DECA1"
        "07E658B16C8E368F98AD99F184B99B693633E309633336AF170887208209219430E6319F052C249C082289229A1816114B"
        "1C8B59C2525CB8F1104F028924B10CC38B8FE524B382145692CA2A56B386B5AC633D1B4863239B482783CD6C612BDBF013"
        "603B3BC8248B9DEC229B1C72C963377BC8A780BDECA39022F653CC014A28A58C722AA8E42087A8A29A1A6A39CC11EAA8A7"
        "81469A68A685568E728C36DA394E07273849275D74D3C3294E7386B39CE33C17E8A58F7E061864886126ED221E1B21C952"
        "CCCC6BA3A45983FC56A3160DAA5763B8CC6D0996683E8BB5381BC7E76D54C06AD5AA21F5E91233CE6B275B9709D615AE72"
        "8DEBD46982496E70937E4D718B774E8E6E7387BBDC639A10D5EB3E999A75B234A00A3DE0218E1EE157A86608D7635C7A82"
        "474F7946A4A295AB7C3DE705257AC92BAAD4A9B774EB3DB334E90395FAC81C41FA444061FA4C84BEE0D657E2F58DEF4429"
        "46792AD00F7E52AA5FFCA65A5DFA438FFEF28F66BD71FE03AE2360CA");
    const QByteArray bytes = allBytes();
    EXPECT_EQ(PackStreamToHex(bytes), foreign);
    EXPECT_EQ(UnpackHexToStream(foreign), bytes);
    EXPECT_EQ(UnpackHexToStream(PackStreamToHex(bytes)), bytes);
}

TEST(PackedHex, EmptyTextsAndStreams)
{
    EXPECT_TRUE(PackTextToHex(QString()).isEmpty());
    EXPECT_TRUE(PackStreamToHex(QByteArray()).isEmpty());
    EXPECT_TRUE(UnpackHexText(QString()).isEmpty());
    EXPECT_TRUE(UnpackHexText(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(UnpackHexToStream(QStringLiteral(" ")).isEmpty());

    // A given stream stays as it is when there is nothing to unpack.
    QByteArray empty;
    EXPECT_TRUE(UnpackHexToStream(QString(), empty).isEmpty());
    QByteArray kept("obsah");
    EXPECT_EQ(UnpackHexToStream(QStringLiteral(" \t"), kept), QByteArray("obsah"));
    // Otherwise its content is replaced.
    EXPECT_EQ(UnpackHexToStream(PackStreamToHex("nové"), kept), QByteArray("nové"));
}

TEST(PackedHex, BadInputRaises)
{
    const QString good = PackTextToHex(QStringLiteral("text"));
    struct Case { QString hex; bool conversion; };
    const Case cases[] = {
        {QStringLiteral("78G1"), true},                 // not a hex pair
        {good.left(4) + QStringLiteral("zz") + good.mid(6), true},
        {QStringLiteral("00112233"), false},            // no zlib header
        {good.left(good.size() - 10), false},           // cut short
        {QStringLiteral("789C"), false},                // header alone
        {QStringLiteral("7"), false},                   // one digit: no bytes at all
    };
    for (const Case &c : cases) {
        if (c.conversion) {
            EXPECT_THROW(UnpackHexText(c.hex), EConvertError) << c.hex.toStdString();
            EXPECT_THROW(UnpackHexToStream(c.hex), EConvertError) << c.hex.toStdString();
        } else {
            EXPECT_THROW(UnpackHexText(c.hex), EDecompressionError) << c.hex.toStdString();
            EXPECT_THROW(UnpackHexToStream(c.hex), EDecompressionError) << c.hex.toStdString();
        }
    }
    try {
        UnpackHexText(QStringLiteral("00112233"));
    } catch (const EDecompressionError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("poškozená")));
    }
}

TEST(PackedHex, PairsOfDigitsBecomeBytesAndTheFirstBadPairIsNamed)
{
    const struct
    {
        const char *hex;
        bool ok;
        QByteArray bytes;   // when ok
        qsizetype badAt;    // when not
    } cases[] = {
        {"", true, QByteArray(), 0},
        {"0aFf", true, QByteArray("\x0a\xff"), 0},
        {"0aF", true, QByteArray("\x0a"), 0},   // a last single digit is left over
        {"0a1G2h", false, {}, 2},
        {"zz00", false, {}, 0},
    };
    for (const auto &c : cases) {
        QByteArray bytes;
        qsizetype bad = -1;
        EXPECT_EQ(HexToBytes(QString::fromLatin1(c.hex), bytes, &bad), c.ok) << c.hex;
        if (c.ok)
            EXPECT_EQ(bytes, c.bytes) << c.hex;
        else
            EXPECT_EQ(bad, c.badAt) << c.hex;
    }
    // The packed text's error names the pair the user would look for.
    try {
        UnpackHexText(QStringLiteral("789C1G00"));
        ADD_FAILURE() << "a pair that is not hexadecimal raises";
    } catch (const EConvertError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'1G'"))) << e.message().toStdString();
    }
}

TEST(PackedBase64, RoundTripAndForeignData)
{
    const QString text = QStringLiteral("Hořlavost: ÚČINNÁ");
    // Packed elsewhere: Windows-1250 bytes, zlib, read as Windows-1250, UTF-8, Base64.
    const QString foreign = QStringLiteral("eMWbw7PEjMuZ4oCY4oCcWOKAk19cYsSEcMOr4oCewqfFusOfQQBHJAfDqw==");
    EXPECT_EQ(UnpackBase64Text(foreign), text);
    EXPECT_EQ(PackTextToBase64(text), foreign);
    EXPECT_TRUE(UnpackBase64Text(QString()).isEmpty());
    EXPECT_EQ(UnpackBase64Text(PackTextToBase64(QString())), QString());
}

TEST(PackedBase64, BreaksLinesAfterSeventySixCharacters)
{
    // Poorly compressible text so the Base64 runs over several lines.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QChar(u'A' + (i * 7919) % 26) + QString::number(i * 31 % 97);
    const QString packed = PackTextToBase64(text);
    const QStringList lines = packed.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_FALSE(lines.last().isEmpty());
    EXPECT_EQ(packed.count(u'\n'), packed.count(QStringLiteral("\r\n")));
    EXPECT_EQ(UnpackBase64Text(packed), text);
}

TEST(PackedBase64, BadInputRaises)
{
    EXPECT_THROW(UnpackBase64Text(QStringLiteral("@@@@")), EConvertError);
    EXPECT_THROW(UnpackBase64Text(QStringLiteral("AAAAAAAA")), EDecompressionError);
}

TEST(StringStream1250, HoldsWindows1250Bytes)
{
    EXPECT_EQ(CreateStringStream1250(QStringLiteral("Žluť")), QByteArray("\x8E" "lu\x9D"));
    EXPECT_TRUE(CreateStringStream1250(QString()).isEmpty());
}

TEST(PackedValues, ThatWouldUnpackPastTheBoundAreRefused)
{
    // A few tens of kilobytes of zlib data that claim more than the bound:
    // refused with a message, not unpacked into gigabytes.
    const QByteArray bomb = PackBytes(QByteArray(kMaxUnpackedBytes + 1, '\0'));
    ASSERT_LT(bomb.size(), 200 * 1024);
    const QString hex = QString::fromLatin1(bomb.toHex());
    // The blobs of the database and the packed text of projects and templates.
    const std::function<void()> unpackers[] = {
        [&] { UnpackBytes(bomb); },
        [&] { UnpackHexToStream(hex); },
    };
    for (const auto &unpack : unpackers) {
        try {
            unpack();
            ADD_FAILURE() << "a value past the bound is unpacked";
        } catch (const EDecompressionError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("víc než 64 MiB"))) << e.message().toStdString();
        }
    }
    // A value of a few megabytes, as a rich text with pictures, is no bomb.
    const QByteArray large(8 * 1024 * 1024, 'x');
    EXPECT_EQ(UnpackBytes(PackBytes(large)), large);
}
