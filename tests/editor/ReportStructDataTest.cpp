/*
 * Checks that a report's chapter table survives storage as a binary stream and as packed text, and
 * pins the stream's layout down to single bytes. The output of WriteStructStream is read back with
 * ReadStructStream, compared with literal bytes, or spoiled in one place to see the reader refuse
 * it; sampleTable supplies the data for the round trips. The later tests cover neighbouring rules:
 * the edit stamp, conditions built from bit masks, and names for editors and templates. The tests
 * share no state, so they can run in any order.
 */
#include "Cp1250.h"
#include "Packing.h"
#include "ReportStructData.h"



#include <gtest/gtest.h>

namespace {

// A table of every column kind with nulls, empty texts and all byte values.
tStructTable sampleTable()
{
    tStructTable t;
    t.columns = ReportStructColumns();
    QByteArray allBytes;
    // The bytes include zero and some that code page 1250 leaves undefined, so a conversion to
    // text and back has to keep those too.
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));
    QVariantList first, second;
    // The first row has a value in every column. The second has false for a boolean, an empty text
    // for a string and a null for the other kinds.
    for (const tStructColumn &c : t.columns) {
        switch (c.type) {
        case sftInteger: first << -123456; second << QVariant(); break;
        case sftBoolean: first << true; second << false; break;
        case sftBlob: first << allBytes; second << QVariant(); break;
        case sftString: first << QStringLiteral("Požární úsek č. 1"); second << QStringLiteral(""); break;
        default: first << QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"); second << QVariant(); break;
        }
    }
    t.rows << first << second;
    return t;
}

// Reads a little-endian 16-bit number. The casts to uchar matter where char is signed: the size
// 128 is stored as 80 00, and a sign-extended 80 would give FF80 instead of 0080.
quint16 le16(const QByteArray &b, int at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }

TEST(StructStream, WritesTheFixedLayoutOfTheTableOfChapters)
{
    tStructTable t;
    t.columns = ReportStructColumns();
    ASSERT_EQ(t.columns.size(), 26);
    const QByteArray s = WriteStructStream(t);
    EXPECT_EQ(le16(s, 0), 4);
    EXPECT_EQ(le16(s, 2), 26);
    // "ID": name length 2, the name, type 3, size 0, precision 0.
    EXPECT_EQ(le16(s, 4), 2);
    EXPECT_EQ(s.mid(6, 2), "ID");
    EXPECT_EQ(le16(s, 8), 3);
    EXPECT_EQ(le16(s, 10), 0);
    // Four zero bytes close the description, so a column takes ten bytes plus its name, and the
    // second column starts at offset 16.
    EXPECT_EQ(s.mid(12, 4), QByteArray(4, '\0'));
    // "Jmeno" is the fourth column: text of 128.
    const int jmeno = s.indexOf("Jmeno");
    ASSERT_GT(jmeno, 0);
    EXPECT_EQ(le16(s, jmeno + 5), 1);
    EXPECT_EQ(le16(s, jmeno + 7), 128);
    // No field objects and no rows at the end.
    EXPECT_EQ(s.right(6), QByteArray(6, '\0'));
}

TEST(StructStream, ValuesComeBackWithTheirKinds)
{
    const tStructTable t = sampleTable();
    tStructTable back;
    QString error;
    ASSERT_TRUE(ReadStructStream(WriteStructStream(t), back, &error)) << error.toStdString();
    EXPECT_EQ(back, t);
    // Both checks look at the second row and state the difference between null and empty directly,
    // without relying on how the tables compare.
    EXPECT_FALSE(back.value(1, "Jmeno").isNull()) << "an empty text is not a null";
    EXPECT_TRUE(back.value(1, "ID").isNull());
}

TEST(StructStream, EncodesValuesAsTheTypesFixThem)
{
    tStructTable t;
    t.columns = {{"I", sftInteger, 0}, {"B", sftBoolean, 0}, {"S", sftString, 10}, {"N", sftString, 10}};
    t.rows << QVariantList{-2, true, QStringLiteral(""), QVariant()};
    const QByteArray s = WriteStructStream(t);
    // The sum follows the row: length 4 and the integer, length 2 and the boolean, length 1 and a
    // single zero byte for the empty text, then length 0 for the null. That one byte is what tells
    // an empty text from a null.
    const QByteArray values = s.right(4 + 4 + 4 + 2 + 4 + 1 + 4);
    EXPECT_EQ(values, QByteArray::fromHex("04000000feffffff" "020000000100" "0100000000" "00000000"));
}

TEST(StructStream, DamagedStreamsAreRefused)
{
    const QByteArray good = WriteStructStream(sampleTable());
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // Numbers are little-endian, so changing the byte at the lower offset is enough to turn
    // version 4 into 5.
    QByteArray wrongVersion = good;
    wrongVersion[0] = 5;
    QByteArray unknownType = good;
    unknownType[8] = 7;   // the type of "ID"
    // With no rows the stream ends in the row count, so replacing the last four bytes claims
    // 4294967295 rows with no data behind them.
    QByteArray hugeRows = WriteStructStream(tStructTable{ReportStructColumns(), {}});
    hugeRows.chop(4);
    hugeRows.append(QByteArray::fromHex("ffffffff"));
    // One integer makes the last eight bytes its length and its value, which the next two cases
    // replace.
    tStructTable oneInt{{{"I", sftInteger, 0}}, {{7}}};
    QByteArray shortInt = WriteStructStream(oneInt);
    shortInt.chop(8);
    shortInt.append(QByteArray::fromHex("0200000007"));
    shortInt.append('\0');
    QByteArray longValue = WriteStructStream(oneInt);
    longValue.chop(8);
    // The length is 2147483647, the largest signed 32-bit number, so a bounds check that adds it
    // to the position in 32 bits would overflow.
    longValue.append(QByteArray::fromHex("ffffff7f07000000"));
    QByteArray fieldObjects = WriteStructStream(tStructTable{{{"I", sftInteger, 0}}, {}});
    // Six bytes from the end is the low byte of the field object count, just before the row count.
    fieldObjects[fieldObjects.size() - 6] = 1;
    const Case cases[] = {
        {"empty", QByteArray()},
        {"version only", good.left(2)},
        {"wrong version", wrongVersion},
        {"no columns", QByteArray::fromHex("04000000")},
        {"cut in the column descriptions", good.left(40)},
        {"unknown type", unknownType},
        {"field objects", fieldObjects},
        {"row count beyond the bytes", hugeRows},
        {"cut in the rows", good.left(good.size() - 3)},
        {"integer of two bytes", shortInt},
        {"value longer than the stream", longValue},
    };
    for (const Case &c : cases) {
        // The target starts filled, so a reader that cleared or partly overwrote it before failing
        // would be noticed.
        tStructTable t = sampleTable();
        QString error;
        EXPECT_FALSE(ReadStructStream(c.bytes, t, &error)) << c.what;
        EXPECT_TRUE(error.startsWith("Struktura šablony je poškozena")) << c.what;
        EXPECT_EQ(t, sampleTable()) << c.what << ": a failed read leaves the table";
    }
}

TEST(StructProperty, PackedStructureComesBackByteForByte)
{
    const tStructTable t = sampleTable();
    const QString packed = PackReportStruct(t);
    // The packed text holds the stream as characters of code page 1250; encoding them again must
    // give the same bytes, including those of the blob with all 256 values.
    EXPECT_EQ(UnicodeToCp1250(UnpackBase64Text(packed)), WriteStructStream(t));
    tStructTable back;
    ASSERT_TRUE(UnpackReportStruct(packed, back));
    EXPECT_EQ(back, t);

    tStructTable empty = t;
    // An empty property counts as a valid structure without columns, so the call succeeds and
    // clears what the table held.
    EXPECT_TRUE(UnpackReportStruct(QString(), empty));
    EXPECT_TRUE(empty.columns.isEmpty());
    QString error;
    EXPECT_FALSE(UnpackReportStruct(QStringLiteral("eJzLSM3JyVcozy/KSQEAGgQEXQ=="), back, &error));
    // The character @ is outside the Base64 alphabet, so this text cannot be decoded.
    EXPECT_FALSE(UnpackReportStruct(QStringLiteral("@@@"), back, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportInfo, StampKeepsItsMembersInOrder)
{
    tReportInfo info;
    info.version = 7;
    info.lastEdit = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9), Qt::UTC);
    info.lastEditor = QStringLiteral("novák \"ing\"");
    info.lastComputer = QStringLiteral("pc-01");
    const QString packed = PackReportInfo(info);
    // The whole text is compared, which fixes the member order, the absence of spaces, the escaped
    // quotes and the 9 milliseconds written as .9 without padding.
    EXPECT_EQ(UnpackBase64Text(packed),
              QStringLiteral("{\"version\":7,\"lastEdit\":\"2024-03-05T06:07:08.9Z\","
                             "\"lastEditor\":\"novák \\\"ing\\\"\",\"lastComputer\":\"pc-01\"}"));
    tReportInfo back;
    ASSERT_TRUE(UnpackReportInfo(packed, back));
    EXPECT_EQ(back.version, 7);
    EXPECT_EQ(back.lastEditor, info.lastEditor);
    EXPECT_EQ(back.lastComputer, info.lastComputer);
    // Unlike the structure, an empty stamp is refused, and so is valid JSON whose top level is an
    // array instead of an object.
    EXPECT_FALSE(UnpackReportInfo(QString(), back));
    EXPECT_FALSE(UnpackReportInfo(PackTextToBase64(QStringLiteral("[1]")), back));
}

TEST(StructCondition, MasksBecomeConditionsOfTheProjectSettings)
{
    struct Case
    {
        int typStavby, typObjektu, stupen, vystup;
        const char *expected;
    };
    // Bit n of a mask allows the value n: 5 has bits 0 and 2 set, giving the values 0 and 2 joined
    // by "or". Masks of 0 and -1 add no condition. Parentheses go round each comparison and again
    // round a group of several.
    const Case cases[] = {
        {0, 0, 0, 0, ""},
        {-1, -1, -1, -1, ""},
        {1, 0, 0, 0, "(TypVypoctu=0)"},
        {3, 0, 0, 0, "((TypVypoctu=0) or (TypVypoctu=1))"},
        {2, 5, 0, 0, "((TypVypoctu=1) and ((TypObjektuStavby=0) or (TypObjektuStavby=2)))"},
        {0, 0, 4, 0, "(StupenDokumentace=2)"},
        {0, 0, 0, 2, "(RozsahVystupu=1)"},
        {-1, 0, 2, 1, "((StupenDokumentace=1) and (RozsahVystupu=0))"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StructCondition(c.typStavby, c.typObjektu, c.stupen, c.vystup), QString::fromUtf8(c.expected))
            << c.typStavby << " " << c.typObjektu << " " << c.stupen << " " << c.vystup;
}

TEST(ChapterEditorName, LegacyNameThenEditorThenGuid)
{
    const QVariant none;
    struct Case
    {
        QVariant oldEditor, editor, guid;
        const char *expected;
    };
    // An empty old name is passed over just like a null one. Spaces become underscores, and a GUID
    // loses its braces and hyphens and gets the prefix RVE_.
    const Case cases[] = {
        {QStringLiteral("Popis Stavby"), QStringLiteral("Jiny"), none, "Popis_Stavby"},
        {none, QStringLiteral("Vlastni text"), none, "Vlastni_text"},
        {QStringLiteral(""), QStringLiteral("Zaver"), none, "Zaver"},
        {none, none, QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"), "RVE_0F1E2D3C4B5A69788796A5B4C3D2E1F0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChapterEditorName(c.oldEditor, c.editor, c.guid), QString::fromUtf8(c.expected));
}

TEST(Names, EditorAndTemplateNamesThatWouldBreakFilesAreRefused)
{
    // An empty name is accepted but one of spaces alone is not. A leading digit and characters
    // such as =, [, a dot, a hyphen or a line break are refused, while inner spaces and accented
    // letters pass.
    const std::pair<const char *, bool> editors[] = {
        {"PopisStavby", true}, {"Popis Stavby", true}, {"Požár_2", true}, {"", true},
        {"2Popis", false},     {"Popis=1", false},     {"[Objekt]", false}, {"Popis\r\nX", false},
        {"Popis.X", false},    {"Popis-X", false},     {"   ", false},
    };
    for (const auto &[name, ok] : editors)
        EXPECT_EQ(IsValidChapterEditorName(QString::fromUtf8(name)), ok) << name;
    // Here the empty name is refused. Slashes of both kinds would lead into another directory, and
    // a leading dot or space is refused as well.
    const std::pair<const char *, bool> templates[] = {
        {"Moje šablona", true}, {"PBŘ 2024", true}, {"", false},      {"../Velodan", false},
        {"a/b", false},         {"a\\b", false},    {".skryta", false}, {" mezera", false},
    };
    for (const auto &[name, ok] : templates)
        EXPECT_EQ(IsValidTemplateName(QString::fromUtf8(name)), ok) << name;
}

} // namespace
