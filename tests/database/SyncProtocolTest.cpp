// The frame codec, the cells and the one timestamp format of the
// synchronisation protocol.

#include "SyncProtocol.h"

#include <QtEndian>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A small valid request that the good frames and most of the broken ones are built from, so a
// failure points at the framing and not at the message.
QCborMap hello()
{
    return Sync::Request(QStringLiteral("hello"), QStringLiteral("abc"));
}

TEST(SyncFrameTest, FramesArriveWholeWhateverTheCuts)
{
    // The second message carries "ř", two bytes in UTF-8, so that one-byte pieces split a
    // character as well as the length and the CBOR.
    const QByteArray two = Sync::EncodeFrame(hello()) + Sync::EncodeFrame(Sync::ErrorAnswer(QStringLiteral("ř")));
    // Pieces of 1 and 3 bytes cut inside the four-byte length, 4 delivers exactly the length
    // first, 7 drifts across the frame boundary, and the full size hands over both frames in a
    // single Feed.
    for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(7), two.size()}) {
        Sync::tFrameDecoder d;
        QList<QCborMap> got;
        for (qsizetype at = 0; at < two.size(); at += piece) {
            d.Feed(two.mid(at, piece));
            QCborMap m;
            QString error;
            Sync::tFrameDecoder::tResult r;
            // One Feed may complete several frames, so Next is called until it stops giving
            // messages. Running dry in the middle of a frame is the normal end of this loop; only
            // Error fails the test.
            while ((r = d.Next(m, error)) == Sync::tFrameDecoder::Message)
                got << m;
            ASSERT_NE(r, Sync::tFrameDecoder::Error) << error.toStdString();
        }
        ASSERT_EQ(got.size(), 2) << "pieces of " << piece;
        EXPECT_EQ(got[0], hello());
        EXPECT_EQ(got[1].value(Sync::Key::error).toString(), QStringLiteral("ř"));
    }
}

// Puts a four-byte big-endian length before the body. The length is passed separately so that a
// case can announce something other than what follows; 3 becomes 00 00 00 03.
QByteArray frameOf(const QByteArray &body, quint32 length)
{
    QByteArray f(4, '\0');
    qToBigEndian<quint32>(length, f.data());
    return f + body;
}

TEST(SyncFrameTest, BrokenFramesAreErrorsThatStay)
{
    const QByteArray map = QCborValue(hello()).toCbor();
    // Except for the first two, the announced length matches the bytes that follow, so the frame
    // is complete and the decoder has to judge its content instead of waiting for more. The array
    // [1, 2], for instance, is the three bytes 82 01 02.
    struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"length beyond the limit", frameOf(QByteArray(), Sync::kMaxFrame + 1)},
        {"the largest length", QByteArray(4, '\xff')},
        {"not CBOR", frameOf("\xff\xff\xff", 3)},
        {"an array, no map", frameOf(QCborValue(QCborArray{1, 2}).toCbor(), 3)},
        {"bytes after the map", frameOf(map + '\x01', quint32(map.size() + 1))},
        {"cut inside the map", frameOf(map.left(map.size() - 2), quint32(map.size() - 2))},
    };
    for (const auto &c : cases) {
        Sync::tFrameDecoder d;
        d.Feed(c.bytes);
        QCborMap m;
        QString error;
        EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // A stream once broken gives nothing more, even a good frame.
        d.Feed(Sync::EncodeFrame(hello()));
        EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error) << c.name;
    }
}

TEST(SyncFrameTest, AnAnnouncedHugeFrameIsRefusedBeforeItArrives)
{
    Sync::tFrameDecoder d;
    // The length announces 209,715,200 bytes while only ten of the body are there. The error has
    // to come from the length alone, otherwise the decoder would go on collecting.
    d.Feed(frameOf(QByteArray(10, 'x'), 200u * 1024u * 1024u));
    QCborMap m;
    QString error;
    EXPECT_EQ(d.Next(m, error), Sync::tFrameDecoder::Error);
    // The 14 bytes already fed are dropped with the error, so a refused stream holds no memory.
    EXPECT_EQ(d.Buffered(), 0);
}

// The largest messages a real synchronisation sends: a `put` of the most
// rows of the widest table, and whole lists of an older server that does not
// answer in pages, each as large as a message may be.
TEST(SyncBudgetTest, TheLargestRealMessagesAreWithinTheirBudgets)
{
    QCborArray rows;
    for (int r = 0; r < Sync::kMaxPutRows; ++r) {
        QCborMap values;
        // Every third column is a text and the others are integers: 12 texts and 24 numbers in
        // each row.
        for (int c = 0; c < 36; ++c)
            values[QStringLiteral("Sloupec%1").arg(c)] = c % 3 ? QCborValue(r) : QCborValue(QStringLiteral("text"));
        QCborMap row;
        row[Sync::Key::isNew] = true;
        row[Sync::Key::values] = values;
        rows.append(row);
    }
    QCborMap put = Sync::Request(QStringLiteral("put"), QStringLiteral("t"));
    put[Sync::Key::rows] = rows;
    QCborArray keys;
    // The loop ends by the number of keys, not by the id, which runs from 100000 to 399999. Each
    // key is an array of three, so this list weighs on the container limit as well as on the item
    // limit.
    for (qint64 id = 100000; keys.size() < 300000; ++id)
        keys.append(QCborArray{id, QStringLiteral("2026-03-01 10:00:00.000"), QStringLiteral("2026-03-01 10:00:00.000")});
    QCborMap keyList;
    keyList[Sync::Key::ok] = true;
    keyList[Sync::Key::keys] = keys;
    // Three million keys of five bytes each, written as the server writes them.
    QByteArray tombstones = QCborValue(QCborMap{{Sync::Key::ok, true}}).toCbor();
    // A map of one pair starts with a1. Raising it to a2 announces a second pair, which the bytes
    // appended below supply.
    tombstones[0] = char(0xa2);
    // 63 opens a text of three bytes, the key "ids", and 9a an array whose count follows in four
    // bytes.
    tombstones += QByteArray("\x63ids\x9a", 5);
    QByteArray count(4, '\0');
    qToBigEndian<quint32>(3000000, count.data());
    tombstones += count;
    tombstones.reserve(tombstones.size() + 3000000 * 5);
    // All these ids are above 65535, so the shortest CBOR form is 1a and four big-endian bytes;
    // 100000 becomes 1a 00 01 86 a0.
    for (quint32 id = 100000; id < 100000 + 3000000; ++id) {
        char item[5] = {char(0x1a)};
        qToBigEndian<quint32>(id, item + 1);
        tombstones.append(item, 5);
    }
    const struct
    {
        const char *name;
        QByteArray cbor;
        Sync::tDecodeBudget budget;
    } cases[] = {
        {"a put of the most rows", QCborValue(put).toCbor(), Sync::kRequestBudget},
        {"a whole key list", QCborValue(keyList).toCbor(), Sync::kAnswerBudget},
        {"a whole list of tombstones", tombstones, Sync::kAnswerBudget},
    };
    for (const auto &c : cases) {
        const QByteArray &cbor = c.cbor;
        // Checks the test data itself: a message too large for a frame would say nothing about the
        // budgets.
        ASSERT_LE(cbor.size(), qsizetype(Sync::kMaxFrame)) << c.name;
        QCborMap back;
        QString error;
        EXPECT_TRUE(Sync::DecodeMessage(cbor, back, error, c.budget)) << c.name << ": " << error.toStdString();
    }
}

TEST(SyncBudgetTest, AMessageIsCountedBeforeItIsBuiltAndRefusedPastItsBudget)
{
    const QByteArray head = QCborValue(Sync::Request(QStringLiteral("rows"), QStringLiteral("tajné"))).toCbor();
    // The request's map with one more entry, "ids", written by hand.
    const auto with = [&](const QByteArray &ids) { return QByteArray(1, char(0xa4)) + head.mid(1) + QByteArray("\x63ids", 4) + ids; };
    // An array of indefinite length: 9f, then n items of one byte each, then the break ff. No
    // count has to be written, and leaving off the last byte gives the unfinished list.
    const auto run = [](char item, qsizetype n) { return QByteArray(1, char(0x9f)) + QByteArray(n, item) + QByteArray(1, char(0xff)); };
    // Items, containers and depth, in this order. 900 integers fit; 1000 do not, because the
    // request's own entries count too. Likewise 100 empty lists come on top of the map and the
    // list around them, and four nested arrays inside the map make five levels.
    const Sync::tDecodeBudget small{1000, 100, 4};
    // A count or text length larger than the remaining bytes has to be reported as invalid CBOR.
    // The count case announces 2^63 - 1 items and the text case 1,048,576 bytes, with nothing
    // behind either.
    const struct
    {
        const char *name;
        QByteArray cbor;
        const char *error; // empty: within the budget
    } cases[] = {
        {"within", with(run(0x01, 900)), ""},
        {"integers past the items", with(run(0x01, 1000)), "příliš mnoho položek"},
        {"empty arrays past the containers", with(run(char(0x80), 100)), "příliš mnoho seznamů a map"},
        {"empty maps past the containers", with(run(char(0xa0), 100)), "příliš mnoho seznamů a map"},
        {"nested past the depth", with(QByteArray(4, char(0x81)) + QByteArray(1, char(0x01))), "příliš hluboko"},
        {"a count past the bytes", with(QByteArray("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff", 9)), "není platné CBOR"},
        {"a text past the bytes", with(QByteArray("\x7a\x00\x10\x00\x00", 5)), "není platné CBOR"},
        {"an unfinished list", with(run(0x01, 10).chopped(1)), "není platné CBOR"},
        {"a break outside a list", with(QByteArray(1, char(0xff))), "není platné CBOR"},
        {"bytes after the map", with(run(0x01, 3)) + QByteArray(1, 0x01), "Za zprávou"},
        {"an array, no map", QCborValue(QCborArray{1, 2}).toCbor(), "není mapa"},
    };
    for (const auto &c : cases) {
        QString error;
        Sync::tEnvelope envelope;
        const bool ok = Sync::ScanMessage(c.cbor, small, error, &envelope);
        EXPECT_EQ(ok, !*c.error) << c.name << ": " << error.toStdString();
        if (*c.error) {
            EXPECT_THAT(error.toStdString(), ::testing::HasSubstr(c.error)) << c.name;
        }
        QCborMap m;
        // Decoding must come to the same verdict as the scan, for refused messages as well as
        // accepted ones.
        EXPECT_EQ(Sync::DecodeMessage(c.cbor, m, error, small), !*c.error) << c.name;
        if (ok) {
            // What the server dispatches by, read without building the message.
            EXPECT_EQ(envelope.op, QStringLiteral("rows"));
            EXPECT_EQ(envelope.token, QStringLiteral("tajné"));
            // A request without the page entry reads as not paged.
            EXPECT_FALSE(envelope.page);
        }
    }
    QCborMap paged = Sync::Request(QStringLiteral("keys"), QStringLiteral("t"));
    paged[Sync::Key::page] = true;
    Sync::tEnvelope envelope;
    QString error;
    ASSERT_TRUE(Sync::ScanMessage(QCborValue(paged).toCbor(), Sync::kRequestBudget, error, &envelope));
    EXPECT_TRUE(envelope.page);
}

TEST(SyncCellTest, CellsRoundTripAndOtherKindsAreRefused)
{
    // The first integer is -(2^53 + 1), which a double cannot hold, so a detour through floating
    // point would change it. The byte array has an explicit length because its first byte is zero.
    const QVariantList cells{QVariant(), QVariant(qint64(-9007199254740993LL)), QVariant(2846275205649661952LL),
                             QVariant(0.5), QVariant(QStringLiteral("d'Artagnan ř")), QVariant(QByteArray("\0\1", 2))};
    for (const QVariant &v : cells) {
        QVariant back;
        // The value goes through encoded bytes and back, so the encoding is tested along with the
        // conversion.
        ASSERT_TRUE(Sync::FromCbor(QCborValue::fromCbor(Sync::ToCbor(v).toCbor()), back)) << v.toString().toStdString();
        EXPECT_EQ(back, v);
    }
    QVariant out;
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborArray{1}), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborMap{}), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(true), out));
    EXPECT_FALSE(Sync::FromCbor(QCborValue(QCborSimpleType(99)), out));
}

TEST(SyncCellTest, KeyListsTakeIntegersOnly)
{
    QList<qint64> ids;
    EXPECT_TRUE(Sync::ReadIds(QCborValue(QCborArray{1, -3, 815}), ids));
    EXPECT_EQ(ids, (QList<qint64>{1, -3, 815}));
    // One element of another kind refuses the whole list. Negative keys pass, since rows not yet
    // numbered by the server have them.
    EXPECT_FALSE(Sync::ReadIds(QCborValue(QCborArray{1, QStringLiteral("2) OR 1=1")}), ids));
    EXPECT_FALSE(Sync::ReadIds(QCborValue(QStringLiteral("1,2")), ids));
}

TEST(SyncStampTest, OneFormatWhateverWroteTheStamp)
{
    // The result is either the full 23 characters or empty. A fraction is read as a fraction: ".5"
    // is 500 milliseconds, not 5. Trailing text makes the whole stamp invalid instead of being cut
    // off.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"2020-02-19 16:28:09.5", "2020-02-19 16:28:09.500"},
        {"2020-02-19 16:28:09", "2020-02-19 16:28:09.000"},
        {"2020-02-19T16:28:09.123", "2020-02-19 16:28:09.123"},
        {"2020-02-19 16:28", "2020-02-19 16:28:00.000"},
        {"2020-02-19", "2020-02-19 00:00:00.000"},
        {"2020-02-19 16:28:09.123456", "2020-02-19 16:28:09.123"},
        {"", ""},
        {"19.2.2020", ""},
        {"2020-02-19 16:28:09'; DROP TABLE x", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Sync::NormStamp(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Written with and without milliseconds, the same second sorts as one.
    EXPECT_EQ(Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09")), Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09.000")));
    // Stamps are compared as text, which gives the order in time only because every field has a
    // fixed width.
    EXPECT_LT(Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09")), Sync::NormStamp(QStringLiteral("2020-02-19 16:28:09.001")));
}

TEST(SyncStampTest, TheClockIsUtcWithMilliseconds)
{
    const QDateTime t(QDate(2020, 2, 19), QTime(16, 28, 9, 500), Qt::UTC);
    EXPECT_EQ(Sync::FormatStamp(t), QStringLiteral("2020-02-19 16:28:09.500"));
    // The same moment shown one hour ahead, as 17:28:09.5, must be turned back to UTC before it is
    // written.
    EXPECT_EQ(Sync::FormatStamp(t.toOffsetFromUtc(3600)), QStringLiteral("2020-02-19 16:28:09.500"));
    EXPECT_EQ(Sync::NowStamp().size(), 23);
}

TEST(SyncTableTest, OnlyTheKnownTablesTravelInTheirOrder)
{
    // The order matters: constructions refer to manufacturers and kinds by key, so their table
    // comes last, after those rows have received their final numbers.
    QStringList names;
    for (const Sync::tTableInfo &t : Sync::Tables())
        names << t.name;
    EXPECT_EQ(names, (QStringList{"Zdroje", "Vyrobci", "Popisy", "Podklady", "KratkePopisy", "Konstrukce"}));
    EXPECT_EQ(Sync::FindTable(QStringLiteral("Konstrukce"))->unique,
              (QStringList{"Nazev", "Typ", "Velikost", "Odolnost", "MezniStavy", "Zdroj"}));
    // The lookup is exact and case-sensitive, and an unknown name gives a null pointer.
    for (const char *bad : {"Config", "konstrukce", "Konstrukce; DROP TABLE System", "sqlite_master", ""})
        EXPECT_EQ(Sync::FindTable(QString::fromUtf8(bad)), nullptr) << bad;
}

} // namespace
