/*
 * Pins down the native rich-text stream by round trips: what is loaded must save back to the same
 * bytes, both for a stored fixture and for a document built in code. Loaded documents are
 * inspected through ItemList, which reads a part, or a table cell inside it, item by item. Streams
 * that fail to load must yield a status and still save back unchanged. The last tests carry a
 * fragment into another document and through clipboard data. The fixture and the sample builder
 * have to describe the same document, so a change to one needs the other changed too.
 */
#include "ItemList.h"
#include "NativeFormat.h"
#include "RichSamples.h"
#include "TestMain.h"

#include <QFile>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kFixture = QStringLiteral("richtext/every-item.vrt");

// Reads the file anew on each call, so a fixture rewritten during a test is what the next
// comparison sees.
QByteArray fixtureBytes()
{
    return readFileBytes(testDataPath(kFixture));
}

} // namespace

TEST(NativeFormat, FixtureSavesBackByteForByte)
{
    const QByteArray bytes = fixtureBytes();
    // An empty stream loads as Ok, so without this stop a missing file would only show up later as
    // a puzzling byte mismatch.
    ASSERT_FALSE(bytes.isEmpty()) << "missing fixture " << kFixture.toStdString();
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, bytes), LoadStatus::Ok);
    EXPECT_EQ(NativeFormat::Save(doc).toStdString(), bytes.toStdString());
}

TEST(NativeFormat, BuiltDocumentSavesLoadsAndSavesTheSame)
{
    RichDocument doc;
    BuildEveryItemDocument(doc);
    const QByteArray first = NativeFormat::Save(doc);
    RichDocument again;
    ASSERT_EQ(NativeFormat::Load(again, first), LoadStatus::Ok);
    const QByteArray second = NativeFormat::Save(again);
    // Catches whatever Load loses or alters. An item that Save itself leaves out would be absent
    // from both streams, and only the fixture comparison below can reveal that.
    EXPECT_EQ(first.toStdString(), second.toStdString());
    // After a deliberate change of the format, VELODAN_UPDATE_FIXTURES=1
    // writes the fixture anew.
    if (qEnvironmentVariableIsSet("VELODAN_UPDATE_FIXTURES")) {
        // The file object ends with this block, which flushes and closes it before the comparison
        // below reads the fixture again.
        QFile out(testDataPath(kFixture));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(second);
    }
    EXPECT_EQ(second.toStdString(), fixtureBytes().toStdString())
        << "the sample builder and the fixture disagree";
}

TEST(NativeFormat, LoadKeepsEveryKindOfItem)
{
    RichDocument doc;
    ASSERT_EQ(NativeFormat::Load(doc, fixtureBytes()), LoadStatus::Ok);

    EXPECT_EQ(doc.page.leftMm, 20);
    // Compared as an ordered list of pairs, so the order of the properties counts and one with an
    // empty value must survive.
    const QList<QPair<QString, QString>> props{{"VelodanInfo", "A1B2"}, {"ReportStruct", ""},
                                               {"Autor", "Ing. Novák"}};
    EXPECT_EQ(doc.properties(), props);

    ItemList body(doc, RichPart::Body);
    int labels = 0, pictures = 0, tables = 0, pageBreaks = 0, lineBreaks = 0;
    for (int i = 0; i < body.count(); ++i) {
        labels += body.isLabel(i);
        pictures += body.kind(i) == ItemKind::Picture;
        tables += body.kind(i) == ItemKind::Table;
        pageBreaks += body.item(i).pageBreak;
        lineBreaks += body.item(i).lineBreak;
    }
    // These counts also guard the loop below: its checks sit inside conditions and would pass
    // silently if the label, picture or table were gone.
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(pageBreaks, 1);
    EXPECT_EQ(lineBreaks, 1);

    for (int i = 0; i < body.count(); ++i) {
        if (body.isLabel(i)) {
            const LabelInfo l = body.label(i);
            EXPECT_EQ(l.caption, "Místnosti»");
            EXPECT_EQ(l.tag, "Místnosti\tTypeS=1\r\n");
            EXPECT_EQ(l.hint, "ZAČÁTEK\r\nopakování");
            EXPECT_EQ(l.name, "Místnosti");
            EXPECT_EQ(l.kind, 1);
            EXPECT_TRUE(l.protectedStyle);
            EXPECT_TRUE(doc.styles().textStyle(l.textStyle).bold);
        }
        if (body.kind(i) == ItemKind::Picture) {
            const QByteArray png = doc.picture(body.pictureName(i));
            EXPECT_EQ(png, SamplePng());
        }
        if (body.kind(i) == ItemKind::Table) {
            QTextTable *t = body.table(i);
            const QList<QTextLength> widths = t->format().columnWidthConstraints();
            ASSERT_EQ(widths.size(), 3);
            EXPECT_EQ(widths[1].rawValue(), 240);
            EXPECT_EQ(t->format().headerRowCount(), 1);
            // For a position covered by a merge Qt returns the merged cell, whose row() is its
            // first row: asking for row 2 gives 1, and the span of 2 covers rows 1 and 2.
            EXPECT_EQ(t->cellAt(2, 0).row(), 1) << "merged cell spans two rows";
            EXPECT_EQ(t->cellAt(1, 0).rowSpan(), 2);
            const ItemList cell = body.cell(i, 1, 1);
            ASSERT_EQ(cell.count(), 1);
            EXPECT_EQ(cell.label(0).name, "Plocha");
            // This cell's only item is itself a table, so the list is descended once more to reach
            // the text.
            const ItemList withTable = body.cell(i, 2, 2);
            ASSERT_EQ(withTable.count(), 1);
            EXPECT_EQ(withTable.kind(0), ItemKind::Table);
            EXPECT_EQ(withTable.cell(0, 0, 1).text(0), "vnořená");
        }
    }
    ItemList header(doc, RichPart::Header);
    ASSERT_EQ(header.count(), 2);
    EXPECT_EQ(header.label(1).name, "Page");
}

TEST(NativeFormat, UnreadableStreamIsKeptByteForByte)
{
    struct Case { const char *what; QByteArray bytes; LoadStatus status; };
    // Holds each byte value once, from 255 down to 0, so zero bytes and invalid UTF-8 have to
    // survive as well.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(255 - i));
    // Foreign is for streams that don't open with the native signature. Once it is there, a bad
    // version, an unfinished header or an unusable body is Corrupt. The version 7 case has a
    // well-formed body, so the number alone makes it TooNew.
    const Case cases[] = {
        {"old program's stream", QByteArray("-8 1 3\r\n0 0 0 0 0 0 1\r\n\x01\x02\xff", 18), LoadStatus::Foreign},
        {"RTF", "{\\rtf1\\ansi Hello}", LoadStatus::Foreign},
        {"binary", binary, LoadStatus::Foreign},
        {"bad JSON", "VelodanRichText 1\n{\"kind\":\"document\",\"body\":[", LoadStatus::Corrupt},
        {"not an object", "VelodanRichText 1\n[1,2]\n", LoadStatus::Corrupt},
        {"unknown kind", "VelodanRichText 1\n{\"kind\":\"x\",\"body\":[]}\n", LoadStatus::Corrupt},
        {"bad version", "VelodanRichText x\n{}\n", LoadStatus::Corrupt},
        {"no header end", "VelodanRichText 1", LoadStatus::Corrupt},
        {"newer version", "VelodanRichText 7\n{\"kind\":\"document\",\"body\":[]}\n", LoadStatus::TooNew},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDocument doc;
        // Filled beforehand so that a failed load has old content to clear away.
        BuildEveryItemDocument(doc);
        EXPECT_EQ(NativeFormat::Load(doc, c.bytes), c.status);
        EXPECT_TRUE(doc.isUnreadable());
        EXPECT_EQ(NativeFormat::Save(doc), c.bytes);
        EXPECT_TRUE(doc.properties().isEmpty()) << "nothing of the previous document stays";
    }
}

TEST(NativeFormat, EmptyStreamIsAnEmptyDocument)
{
    RichDocument doc;
    EXPECT_EQ(NativeFormat::Load(doc, QByteArray()), LoadStatus::Ok);
    EXPECT_FALSE(doc.isUnreadable());
    // Unlike an unreadable stream, the empty one is not handed back as it came: saving writes a
    // proper native stream.
    EXPECT_TRUE(NativeFormat::IsNative(NativeFormat::Save(doc)));
}

TEST(NativeFormat, RecognisedByContent)
{
    RichDocument doc;
    BuildEveryItemDocument(doc);
    EXPECT_TRUE(NativeFormat::IsNative(NativeFormat::Save(doc)));
    EXPECT_TRUE(NativeFormat::IsNative(NativeFormat::SaveFragment(doc)));
    EXPECT_FALSE(NativeFormat::IsNative("{\\rtf1}"));
    // The signature must start at the very first byte; one leading space is enough to refuse it.
    EXPECT_FALSE(NativeFormat::IsNative(" VelodanRichText 1\n"));
}

TEST(NativeFormat, FragmentTakesItsStylesIntoTheTarget)
{
    RichDocument source;
    BuildEveryItemDocument(source);
    ItemList items(source, RichPart::Body);
    // The second paragraph: text, the section label, bold text, a new line.
    int from = -1, to = -1;
    for (int i = 0; i < items.count(); ++i) {
        if (items.text(i) == "Začátek ")
            from = i;
        if (items.text(i) == "nový řádek")
            to = i;
    }
    // Both indexes start at -1, so a text that isn't found stops the test here, before the range
    // is used.
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    // The range includes both ends: the item at the second index is among the four expected below.
    const QByteArray fragment = items.saveItems(from, to);
    EXPECT_TRUE(NativeFormat::IsNative(fragment));

    RichDocument target;
    TextStyle big = target.styles().textStyle(0);
    big.size = 20;
    // The former style 0 moves to number 1, hence the 1 in the insertion below. Fragment numbers
    // taken over unmapped would pick up the wrong look.
    target.styles().textStyles.prepend(big);  // style numbers differ from the source's
    QTextCursor c(target.body());
    target.insertText(c, QStringLiteral("Před "), 1);
    ASSERT_TRUE(NativeFormat::InsertFragment(target, c, fragment));

    ItemList got(target, RichPart::Body);
    QStringList texts;
    for (int i = 0; i < got.count(); ++i)
        texts << (got.isLabel(i) ? "[" + got.label(i).name + "]" : got.text(i));
    // The fragment's first text joins the run before the cursor in one item, so insertion starts
    // no new paragraph.
    EXPECT_EQ(texts, QStringList({"Před Začátek ", "[Místnosti]", " tučně", "nový řádek"}));
    const TextStyle &boldStyle = target.styles().textStyle(got.textStyle(2));
    EXPECT_TRUE(boldStyle.bold);
    // Size 10 rather than 20 shows that the style came from the source and not from the enlarged
    // one at the front.
    EXPECT_EQ(boldStyle.size, 10);
    EXPECT_EQ(target.styles().textStyle(got.label(1).textStyle).bold, true);
}

TEST(NativeFormat, ClipboardCarriesTheFragment)
{
    RichDocument doc;
    BuildEveryItemDocument(doc);
    const QByteArray fragment = NativeFormat::SaveFragment(doc);
    // The caller owns the returned object, so the test has to delete it.
    std::unique_ptr<QMimeData> data(NativeFormat::MimeDataOf(fragment));
    EXPECT_TRUE(data->hasFormat("application/x-velodan-richtext"));
    EXPECT_EQ(NativeFormat::FragmentOf(data.get()), fragment);
    QMimeData plain;
    plain.setText("text");
    // Clipboard data without the native format gives an empty array, which is how a caller tells
    // that there is no fragment.
    EXPECT_TRUE(NativeFormat::FragmentOf(&plain).isEmpty());
}
