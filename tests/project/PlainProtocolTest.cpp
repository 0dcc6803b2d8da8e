/*
 * Checks the printed protocol of a project on two levels: as the lines of markup that tTisk
 * collects, and as the finished rich document with its tables and styles. A test fills the
 * project's data, builds a tProtokol over the document, the printer and the settings, prints, and
 * then reads the result back. The shared state is the print option stored under "Tisky" in the
 * project itself, so it has to be written before the print, and several tests check what is left
 * of it afterwards. Tests that judge line breaks also need a page layout made after the print,
 * because only then do paragraphs have lines.
 */
#include "TwoBuildingsProject.h"

#include "PagedDocument.h"
#include "NativeFormat.h"
#include "EditInterfaces.h"
#include "PlainProtocol.h"
#include "ProtocolPrint.h"
#include "RichDocument.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Cesta.h"
#include "usek/Usek.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <memory>

namespace {

const QString kObjektTisku = QStringLiteral("\\Objekt\\");

// The fixture of the report tests: "Sál" (ČSN 73 0802) in "Objekt A" and
// "Sklad" (code 342, a change of building) in "Objekt B".
class PlainProtocol : public TwoBuildingsProject
{
protected:
    // GoogleTest skips the test body when SetUp fails fatally, so a project that doesn't open
    // can't lead a test into a null document.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openProject(true)); }

    // Searches by name and returns the first match, or null when no compartment has that name.
    // Tests that go on to use the pointer themselves assert on it first.
    tUsek *usek(const QString &name)
    {
        for (int i = 0; i < doc->Useky()->Count(); ++i)
            if (doc->Useky()->rPol(i)->Name == name)
                return static_cast<tUsek *>(doc->Useky()->rPol(i));
        return nullptr;
    }
    tDataFile &data() { return *doc->Data(); }
    // The project as the lines it would be saved with. Taken before and after a call, two such
    // lists show whether the call changed anything in the stored data.
    QStringList fileLines()
    {
        QStringList l;
        data().SaveTo(l);
        return l;
    }

    // Has to stay declared before the printer below: members are built in order and destroyed in
    // reverse, so the printer's pointer is valid for its whole life.
    RichDocument out;
    tTisk prn{&out};
};

// Finds the first line at or after "from" that begins with the given text, or -1. QStringList's
// own indexOf compares whole lines, so this one serves headings whose end a test doesn't spell
// out.
qsizetype indexOf(const QStringList &lines, const QString &start, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}

} // namespace

// The stored number and the setting meet in bit 0x40: whatever the project holds, the setting
// decides that bit. Without a stored number the base is -17. So -17 with the setting off gives
// -81, a stored 4 with it on gives 68, and a stored -81 with it on gives -17 again.
TEST_F(PlainProtocol, PrintOptionsDefaultToMinus17AndFollowFullSPB)
{
    struct Case
    {
        bool stored;
        int value;
        bool fullSPB;
        int expected;
    };
    // -17 has every bit but 0x10; 0x40 is the program's "FullSPB".
    const Case cases[] = {
        {false, 0, true, -17},
        {false, 0, false, -17 & ~0x40},
        {true, 4, true, 4 | 0x40},
        {true, 4 | 0x40, false, 4},
        {true, -81, true, -17},
    };
    for (const Case &c : cases) {
        // Each row starts without a stored number, so a row that stores nothing really reads the
        // default and not what another row wrote.
        data().DeleteValue(kObjektTisku, QStringLiteral("Tisky"), true);
        if (c.stored)
            WritePrintOption(data(), c.value);
        EXPECT_EQ(ReadPrintOption(data(), c.fullSPB), c.expected) << c.value << ' ' << c.fullSPB;
    }
}

TEST_F(PlainProtocol, WholeProtocolHasItsPartsInOrderBetweenTheWarnings)
{
    // Just two fields are filled, so the introduction must show exactly these two lines one after
    // the other, as checked below.
    data().WriteString(kObjektTisku, QStringLiteral("Nazev"), QStringLiteral("Administrativa"));
    data().WriteString(kObjektTisku, QStringLiteral("Investor"), QStringLiteral("Město Brno"));
    tProtokolNastaveni n;
    n.PozorNaNormy = QStringLiteral("Pozor na nové normy!");
    n.TiskCSN = true;
    n.FullSPB = true;
    tProtokol p(*doc, prn, n);
    QStringList hints;
    // Collects the progress messages. They tell which steps the print went through even where a
    // step printed nothing.
    p.Hint = [&](const QString &h) { hints << h; };
    p.PrintObjekt();
    const QStringList m = prn.Markup();

    // Guards the fixed indexes that follow: reading past the end of the list would stop the whole
    // test program instead of failing one test.
    ASSERT_GE(m.size(), 4);
    EXPECT_EQ(m[0], QStringLiteral("^9^CPožární bezpečnost staveb"));
    EXPECT_EQ(m[1], QStringLiteral("^L"));
    EXPECT_EQ(m[2], QStringLiteral("^EPozor na nové normy!"));
    EXPECT_EQ(m.last(), QStringLiteral("^EPozor na nové normy!"));
    // The marker "/\/" of the introduction's heading is removed; empty
    // fields print no line.
    const qsizetype uvod = m.indexOf(QStringLiteral("^7Informace o objektu:^N"));
    ASSERT_GE(uvod, 0);
    EXPECT_EQ(m[uvod + 1], QStringLiteral("^NNázev objektu:\t^BAdministrativa^B"));
    EXPECT_EQ(m[uvod + 2], QStringLiteral("^NInvestor:\t^BMěsto Brno^B"));
    // Looked up by its beginning, while the table and the list of standards are looked up as whole
    // lines. Each search gives -1 for a missing line, which the comparisons of order below turn
    // into a failure.
    const qsizetype sal = indexOf(m, QStringLiteral("^7^KPožární úsek dle ČSN 73 0802 : ^BSál^B"));
    const qsizetype tabulka = m.indexOf(QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3"));
    const qsizetype normy = m.indexOf(QStringLiteral("\r^N^1^KPoužité normy:^N"));
    // The chain also proves that the parts exist: the introduction is at 0 or later, so a part
    // that is missing, at -1, breaks the comparison with the one before it.
    EXPECT_LT(uvod, sal);
    EXPECT_LT(sal, tabulka);
    EXPECT_LT(tabulka, normy);
    // The comparisons above only record a failure and carry on, so this one has to stop the test
    // before the index is used to read the next lines.
    ASSERT_GE(normy, 0);
    EXPECT_EQ(m[normy + 1], QStringLiteral("ČSN 73 0802 vydání únor 2020"));
    EXPECT_TRUE(m[normy + 2].startsWith(QStringLiteral("\rČSN 73 0818")));
    // "Sklad" of code 342 with "Skupina34" 0 is left out everywhere.
    EXPECT_EQ(indexOf(m, QStringLiteral("^7^KPožární úsek dle ČSN 73 0834")), -1);
    // The sets are indexed by the code of the standard, 2 for ČSN 73 0802 and 34 for ČSN 73 0834.
    // A compartment that is left out must not bring its standard into the printed list.
    EXPECT_FALSE(p.NormyProTisk.test(34));
    EXPECT_TRUE(p.NormyProTisk.test(2));
    EXPECT_FALSE(p.Normy.test(4));
    // The skipped compartment is still announced, so a progress message is no proof that something
    // was printed for it.
    EXPECT_TRUE(hints.contains(QStringLiteral("USEK: Generuji úsek \"Sklad\"")));
    EXPECT_TRUE(hints.contains(QStringLiteral("ZAVER: Generuji závěr protokolu")));
}

// Bit 0x80 of the option governs the introduction and bit 0x20 the resistance table, while the
// list of standards and the warnings follow the settings. Each row after the first switches off
// one bit together with some settings: -17 without 0x80 is -145, and -17 without 0x20 is -49.
TEST_F(PlainProtocol, OptionBitsAndSettingsChooseTheParts)
{
    struct Case
    {
        int tisky;
        bool tiskCSN;
        QString pozor;
        bool uvod, tabulka, normy, varovani;
    };
    const Case cases[] = {
        {-17, true, QStringLiteral("Pozor"), true, true, true, true},
        {-17 & ~0x80, true, QString(), false, true, true, false},
        {-17 & ~0x20, false, QString(), true, false, false, false},
    };
    data().WriteString(kObjektTisku, QStringLiteral("Nazev"), QStringLiteral("Administrativa"));
    for (const Case &c : cases) {
        WritePrintOption(data(), c.tisky);
        tProtokolNastaveni n;
        n.TiskCSN = c.tiskCSN;
        n.FullSPB = true;
        n.PozorNaNormy = c.pozor;
        // The same printer serves every row. The first row leaves two warnings in it and the next
        // expects none, so the test also relies on PrintObjekt beginning with an empty printout.
        tProtokol p(*doc, prn, n);
        p.PrintObjekt();
        const QStringList m = prn.Markup();
        EXPECT_EQ(m.contains(QStringLiteral("^7Informace o objektu:^N")), c.uvod) << c.tisky;
        EXPECT_EQ(m.contains(QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3")), c.tabulka) << c.tisky;
        EXPECT_EQ(m.contains(QStringLiteral("\r^N^1^KPoužité normy:^N")), c.normy) << c.tisky;
        // Counts whole lines equal to the warning: one before the protocol and one after it, or
        // none when the setting is an empty text.
        EXPECT_EQ(m.count(QStringLiteral("^EPozor")), c.varovani ? 2 : 0) << c.tisky;
    }
}

TEST_F(PlainProtocol, ChangeOfBuildingInGroupOneJoinsTheProtocol)
{
    tUsek *sklad = usek(QStringLiteral("Sklad"));
    ASSERT_NE(sklad, nullptr);
    // Written straight into the compartment's section of the project data, under the key whose
    // value 0 keeps this compartment out of the protocol in the test of the whole protocol. It has
    // to be there before the print starts.
    data().WriteInteger(sklad->Section(), QStringLiteral("Skupina34"), 1);
    tProtokolNastaveni n;
    n.TiskCSN = true;
    tProtokol p(*doc, prn, n);
    QStringList current;
    // Records the compartments in the order in which the print takes them up, which shows that the
    // added one comes after the first and not in its place.
    p.SetCurrent = [&](tUsek *u) { current << u->Name; };
    p.PrintObjekt();
    EXPECT_TRUE(p.NormyProTisk.test(34));
    EXPECT_TRUE(p.Normy.test(2));
    EXPECT_EQ(current, (QStringList{QStringLiteral("Sál"), QStringLiteral("Sklad")}));
    EXPECT_TRUE(prn.Markup().contains(QStringLiteral("ČSN 73 0834 vydání březen 2011")));
}

// The print is asked to stop as soon as the first compartment has been taken up. It must not go on
// to the second, must not print the closing list of standards, and must still clear its mark of a
// running print.
TEST_F(PlainProtocol, ClosingProgramStopsBetweenCompartments)
{
    tProtokol p(*doc, prn, {});
    QStringList current;
    p.SetCurrent = [&](tUsek *u) { current << u->Name; };
    // Answers from the list that SetCurrent fills: false until the first compartment is announced
    // and true from then on. A constant true couldn't show that the compartment begun before the
    // stop is still taken up.
    p.Terminating = [&] { return !current.isEmpty(); };
    p.PrintObjekt();
    EXPECT_EQ(current, QStringList{QStringLiteral("Sál")});
    EXPECT_FALSE(prn.Markup().contains(QStringLiteral("\r^N^1^KPoužité normy:^N")));
    EXPECT_FALSE(p.inPrint);
}

// PrintUsek puts the caller's choice of parts into the project for the length of the print and
// then puts the former number back. The rows choose parts through the bits: 32 is 0x20, the
// resistance table alone; 9 is 8 + 1 and leaves the table out; -81 is every bit but 0x10 and 0x40.
TEST_F(PlainProtocol, CompartmentProtocolPrintsTheChosenPartsAndRestoresTheOptions)
{
    tUsek *sal = usek(QStringLiteral("Sál"));
    ASSERT_NE(sal, nullptr);
    struct Case
    {
        const char *command;
        int value;
        bool riziko, tabulka;
    };
    const Case cases[] = {
        {"Všechno", -81, true, true},
        {"Jen riziko", 9, true, false},
        {"Jen tabulku odolností", 32, false, true},
    };
    for (const Case &c : cases) {
        // Written anew for each row, because the row before leaves 68 behind, which is 4 with bit
        // 0x40.
        WritePrintOption(data(), 4);
        tProtokolNastaveni n;
        n.FullSPB = true;
        n.PrintHQ = true;
        tProtokol p(*doc, prn, n);
        int during = 0;
        // Looks into the project while the print is running. The default of 0 makes a missing
        // value differ from what is expected, and so does a print that never calls the hint.
        p.Hint = [&](const QString &) { during = data().ReadInteger(kObjektTisku, QStringLiteral("Tisky"), 0); };
        p.PrintUsek(sal, c.value);
        const QStringList m = prn.Markup();
        // While it prints, the stored choice also has the top bit set. The OR is done on unsigned
        // numbers, since 0x80000000 doesn't fit an int: 9 becomes -2147483639 and 32 becomes
        // -2147483616, while -81 has that bit already and stays as it is.
        EXPECT_EQ(during, int(unsigned(c.value) | 0x80000000u)) << c.command;
        EXPECT_EQ(m.first(), QStringLiteral("^L")) << c.command;
        EXPECT_EQ(m.last(), QStringLiteral("^N^P")) << c.command;
        EXPECT_EQ(indexOf(m, QStringLiteral("^7^KPožární úsek dle ČSN 73 0802 : ^BSál^B")) >= 0, c.riziko) << c.command;
        EXPECT_EQ(m.contains(QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3")), c.tabulka) << c.command;
        // The stored options come back, with 0x40 as FullSPB gives it.
        EXPECT_EQ(data().ReadInteger(kObjektTisku, QStringLiteral("Tisky"), 0), 4 | 0x40) << c.command;
    }
}

TEST_F(PlainProtocol, CompartmentProtocolRestoresTheOptionsAfterAnError)
{
    WritePrintOption(data(), 4);
    tProtokolNastaveni n;
    n.PrintHQ = false;
    tProtokol p(*doc, prn, n);
    // The hint is called while the caller's choice stands in the project, so throwing from it
    // leaves PrintUsek at the moment when the stored number is a temporary one. Both that number
    // and the mark of a running print must be put back on this way out too.
    p.Hint = [](const QString &) { throw Exception(QStringLiteral("přerušeno")); };
    EXPECT_THROW(p.PrintUsek(usek(QStringLiteral("Sál")), 32), Exception);
    EXPECT_EQ(data().ReadInteger(kObjektTisku, QStringLiteral("Tisky"), 0), 4);
    EXPECT_FALSE(p.inPrint);
}

TEST_F(PlainProtocol, ResistanceTableKeepsTheDegreesInUse)
{
    // The source form of a table, with tabs between fields: a head, a group row whose number
    // begins with a backslash, a row of values, and after an empty line the notes. The value for
    // degree k is field k + 1 counted from 0, so degree 2 of the row is 45 and degree 4 is 90.
    const QStringList tab{
        QStringLiteral("Pol.\tKonstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII."),
        QStringLiteral("\\1\tStěny a stropy"),
        QStringLiteral("\ta) v podzemí\t30\t45\t60\t90\t120\t180\t180"),
        QString(),
        QStringLiteral("Hodnoty s označením:"),
    };
    struct Case
    {
        std::set<int> stupne;
        int tisky;
        QString head, row;
    };
    // Without bit 0x40 only the columns of the degrees in use remain, here II and IV, and both
    // values are bold. With the bit all seven columns stay, and bold alone marks the one in use,
    // here 30 for degree I.
    const Case cases[] = {
        {{2, 4}, 4, QStringLiteral("^2^3Pol.\tKonstrukce\tII.\tIV."), QStringLiteral("^3\ta) v podzemí\t^B45^B\t^B90^B")},
        {{1}, 4 | 0x40, QStringLiteral("^2^3Pol.\tKonstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII."),
         QStringLiteral("^3\ta) v podzemí\t^B30^B\t45\t60\t90\t120\t180\t180")},
    };
    for (const Case &c : cases) {
        WritePrintOption(data(), c.tisky);
        tProtokolNastaveni n;
        // Has to agree with the bit just stored, because the setting overrides that bit when the
        // option is read.
        n.FullSPB = (c.tisky & 0x40) != 0;
        tProtokol p(*doc, prn, n);
        prn.Clear();
        p.PrintTabXY(c.stupne, tab, 12, 2);
        const QStringList m = prn.Markup();
        ASSERT_GE(m.size(), 9);
        EXPECT_EQ(m[0], QStringLiteral("^7^KTabulka 12 z ČSN 73 0802^3"));
        // Only the beginning that both rows share is compared: the widths of the first columns
        // don't depend on how many degrees are printed.
        EXPECT_TRUE(m[1].startsWith(QStringLiteral("<CreateTable>\t3\t4,1\t42,0\t6,1\t")));
        EXPECT_EQ(m[2], c.head);
        EXPECT_EQ(m[3], QStringLiteral("<OpenTable>"));
        EXPECT_EQ(m[4], QStringLiteral("1\t^>Stěny a stropy"));
        EXPECT_EQ(m[5], c.row);
        EXPECT_EQ(m[6], QStringLiteral("<EndTable>"));
        EXPECT_TRUE(m.contains(QStringLiteral("Hodnoty s označením:")));
    }
}

TEST_F(PlainProtocol, ReportVariableHoldsTheCompartmentProtocolAndLeavesTheProjectAlone)
{
    // Making the protocol goes through the same stored print option as a print does, so the saved
    // lines are compared to show that nothing of it stays in the project.
    const QStringList before = fileLines();
    const std::shared_ptr<RichDocument> protocol = ProtokolUsekuJakoDokument(*doc, usek(QStringLiteral("Sál")));
    EXPECT_EQ(fileLines(), before);
    ASSERT_TRUE(protocol);
    const QString text = protocol->body()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Požární úsek dle ČSN 73 0802 : Sál"))) << text.left(300).toStdString();
    // Without a compartment the result is an empty pointer, not an empty document, and callers
    // have to test for it.
    EXPECT_FALSE(ProtokolUsekuJakoDokument(*doc, nullptr));
}

namespace {

// A format as it looks, whatever its style's number in its sheet.
template <typename Format>
Format withoutStyleNumber(Format f)
{
    // Works on its own copy of the format. The number is only a position in one style sheet, so
    // equal looks from two documents may carry different numbers. Clearing a property that a
    // format lacks does nothing, which lets one function serve text and paragraphs.
    f.clearProperty(RichProperty::TextStyleNo);
    f.clearProperty(RichProperty::ParaStyleNo);
    return f;
}

// Whether two formats have styles of the same look in their sheets, or
// both none.
bool sameStyle(const QTextFormat &a, const RichStyleSheet &sa, const QTextFormat &b, const RichStyleSheet &sb)
{
    const int property = a.isBlockFormat() ? int(RichProperty::ParaStyleNo) : int(RichProperty::TextStyleNo);
    // With the property missing on either side there is no style to look up: the answer is true
    // when both lack it and false when only one does.
    if (!a.hasProperty(property) || !b.hasProperty(property))
        return a.hasProperty(property) == b.hasProperty(property);
    // Each number is looked up in the sheet it belongs to. Style 0 of one document and style 3 of
    // the other therefore count as the same when they look alike.
    const int na = a.property(property).toInt(), nb = b.property(property).toInt();
    return a.isBlockFormat() ? sb.paraStyle(nb).sameLook(sa.paraStyle(na))
                             : sb.textStyle(nb).sameLook(sa.textStyle(na));
}

} // namespace

// The protocol a report has written straight into itself is the protocol
// as a document of its own, paragraph for paragraph and run for run, each in
// the report's style of the same look as the document's, with what stood
// around the place left as it was.
TEST_F(PlainProtocol, AProtocolWrittenIntoAReportIsTheProtocolAsADocument)
{
    // Making the content must leave the stored data as it was, just as the variant that returns a
    // document does.
    const QStringList before = fileLines();
    const std::shared_ptr<const IWrittenContent> written = ProtokolUsekuKZapsani(*doc, usek(QStringLiteral("Sál")));
    EXPECT_EQ(fileLines(), before);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->MayHoldLabels());
    EXPECT_FALSE(ProtokolUsekuKZapsani(*doc, nullptr));
    const std::shared_ptr<RichDocument> own = written->Document();
    const RichStyleSheet &ownStyles = own->styles();

    RichDocument report;
    // The report's sheet differs from the protocol's: its first styles are
    // another look, so that a style taken by number would show.
    report.styles().textStyles[0].size = 17;
    report.styles().paraStyles[0].spaceBefore = 33;
    QTextCursor c(report.body());
    report.insertText(c, QStringLiteral("Před"), 0);
    c.insertBlock();
    report.insertText(c, QStringLiteral("Za"), 0);
    // A copy taken before the writing, to tell the styles the report had from those added to it.
    const RichStyleSheet reportStyles = report.styles();
    // "Před" takes positions 0 to 3, so 4 is the end of its paragraph. The block inserted there is
    // empty and starts at 5, the position handed to WriteInto, with "Za" in the paragraph after
    // it. Plain formats keep the new block from taking over the look of "Před".
    c.setPosition(4);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const IWrittenContent::Styles used = written->WriteInto(report, 5);
    EXPECT_TRUE(used.inTargetStyles);
    EXPECT_EQ(used.own, ownStyles);
    // The report keeps its styles and gains those it lacked.
    const RichStyleSheet &styles = report.styles();
    // Ends the test if text styles have disappeared, so that the loop doesn't ask for numbers
    // beyond the sheet. Styles may be added, but the old ones keep their numbers, because the
    // report's own paragraphs refer to them.
    ASSERT_GE(styles.textStyleCount(), reportStyles.textStyleCount());
    for (int k = 0; k < reportStyles.textStyleCount(); ++k)
        EXPECT_EQ(styles.textStyle(k), reportStyles.textStyle(k)) << "text style " << k;
    for (int k = 0; k < reportStyles.paraStyleCount(); ++k)
        EXPECT_EQ(styles.paraStyle(k), reportStyles.paraStyle(k)) << "paragraph style " << k;

    const QTextDocument *body = report.body();
    EXPECT_EQ(body->firstBlock().text(), QStringLiteral("Před"));
    EXPECT_EQ(body->lastBlock().text(), QStringLiteral("Za"));
    // The two extra blocks are "Před" and "Za". The empty paragraph made for the writing is used
    // up by the protocol's first one and must not remain as a third.
    EXPECT_EQ(body->blockCount(), own->body()->blockCount() + 2);
    QTextBlock a = own->body()->begin(), b = body->firstBlock().next();
    // Walks both documents in step and stops before "Za". The text check is fatal, since after one
    // differing paragraph the rest would be compared out of step.
    for (; a.isValid() && b.isValid() && b != body->lastBlock(); a = a.next(), b = b.next()) {
        ASSERT_EQ(b.text(), a.text()) << "paragraph " << a.blockNumber();
        EXPECT_EQ(withoutStyleNumber(b.blockFormat()), withoutStyleNumber(a.blockFormat()))
            << "paragraph " << a.blockNumber();
        EXPECT_TRUE(sameStyle(a.blockFormat(), ownStyles, b.blockFormat(), styles)) << "paragraph " << a.blockNumber();
        // The protocol's first paragraph takes the place of a block that was already in the
        // report, so the format of its paragraph mark is not compared.
        if (a.blockNumber() > 0) {
            // A cell's first paragraph has the cell's mark, which names the
            // table by its number in its own document.
            QTextCharFormat ma = a.charFormat(), mb = b.charFormat();
            ma.clearProperty(QTextFormat::ObjectIndex);
            mb.clearProperty(QTextFormat::ObjectIndex);
            EXPECT_EQ(withoutStyleNumber(mb), withoutStyleNumber(ma)) << "paragraph " << a.blockNumber();
        }
        // A fragment is a run of characters in one format. Comparing run by run also shows text
        // that is the same but split up differently, and the check after the loop catches
        // additional runs on either side.
        QTextBlock::iterator fa = a.begin(), fb = b.begin();
        for (; !fa.atEnd() && !fb.atEnd(); ++fa, ++fb) {
            const QTextCharFormat ca = fa.fragment().charFormat(), cb = fb.fragment().charFormat();
            EXPECT_EQ(fb.fragment().text(), fa.fragment().text()) << "paragraph " << a.blockNumber();
            EXPECT_EQ(withoutStyleNumber(cb), withoutStyleNumber(ca)) << "paragraph " << a.blockNumber();
            EXPECT_TRUE(sameStyle(ca, ownStyles, cb, styles)) << "paragraph " << a.blockNumber();
        }
        EXPECT_EQ(fa.atEnd(), fb.atEnd()) << "paragraph " << a.blockNumber();
    }
    // The loop may end because either side ran out. Only with the document used up and the report
    // standing at "Za" was everything compared.
    EXPECT_FALSE(a.isValid());
    EXPECT_EQ(b, body->lastBlock());
}

TEST_F(PlainProtocol, AnEditedSubstitutionFileTakesEffectAtTheNextProtocol)
{
    const QString path = PrintSubstFileName();
    ASSERT_FALSE(path.isEmpty());
    // The file is closed, and so written out, when the lambda ends. The fatal check inside leaves
    // only the lambda and not the test.
    const auto zapis = [&path](const QByteArray &text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Makes a new document, printer and protocol each time, so text that comes through in a later
    // print can only come from the substitutions in force and not from an earlier printout.
    const auto protokol = [this] {
        RichDocument d;
        tTisk t(&d);
        tProtokol p(*doc, t, tProtokolNastaveni());
        p.PrintObjekt();
        return t.Markup().join(u'\n');
    };
    zapis("pvyp=PRVNI\r\n");
    const QString prvni = protokol();
    // Has the same length as the first content, so the change can't be noticed by the size of the
    // file alone.
    zapis("pvyp=DRUHY\r\n");
    const QString druhy = protokol();
    // The substitutions outlive this test within the process. The file is removed and the rest
    // loaded again before the results are judged, so that other tests print with the usual texts.
    QFile::remove(path);
    LoadPrintSubst();
    EXPECT_TRUE(prvni.contains(QStringLiteral("PRVNI"))) << prvni.toStdString();
    EXPECT_TRUE(druhy.contains(QStringLiteral("DRUHY"))) << druhy.toStdString();
    EXPECT_FALSE(druhy.contains(QStringLiteral("PRVNI")));
}

// The rooms' table of a compartment after ČSN 73 0842 has the most columns
// of any: on the page each caption of its head still stands on one line
// ("Plocha" broke in two).
TEST(PlainProtocolRooms, EveryCaptionOfTheRoomsHeadFitsItsColumn)
{
    // Kept in variables although they are not used by name: the tables then exist before the
    // document is opened and calculated, and outlive it.
    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    FakeDocumentPrompt prompt;
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(testDataPath(QStringLiteral("vdcalc/projekt.vdn")), ProjectDocument::OpenMode::Read);
    doc.VypoctiVse();
    tUsek *dilna = nullptr;
    // There is no break, so the last compartment with code 42 is taken if there are more.
    for (int i = 0; i < doc.Useky()->Count(); ++i)
        if (auto *u = static_cast<tUsek *>(doc.Useky()->rPol(i)); u && u->Norma == 42)
            dilna = u;
    ASSERT_NE(dilna, nullptr);
    const std::shared_ptr<RichDocument> protocol = ProtokolUsekuJakoDokument(doc, dilna);
    ASSERT_TRUE(protocol);
    // Blocks have no lines until the document has been laid out on a page; without this step the
    // line counts below would mean nothing.
    PagedDocument paged(*protocol);
    paged.layout();
    QTextTable *rooms = nullptr;
    // The table is recognised by the caption in the second cell of its head. If it is gone or
    // moved to another column, no table is found and the assertion below says so.
    for (QTextFrame *f : protocol->body()->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f); t && t->cellAt(0, 1).firstCursorPosition().block().text() == u"Plocha")
            rooms = t;
    ASSERT_NE(rooms, nullptr);
    for (int c = 0; c < rooms->columns(); ++c) {
        const QTextTableCell cell = rooms->cellAt(0, c);
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock b = it.currentBlock();
            // Skips positions that are no paragraph, blocks without a layout and empty paragraphs,
            // so that only a real caption is held to one line.
            if (b.isValid() && b.layout() && !b.text().isEmpty()) {
                EXPECT_EQ(b.layout()->lineCount(), 1) << "column " << c << ": " << b.text().toStdString();
            }
        }
    }
}

// A route extended after article 9.10.3 has the note under its name in the
// routes' table, on a line of its own after an empty one, never run into the
// name.
TEST_F(PlainProtocol, ARoutesProlongationNoteStandsUnderItsName)
{
    tProtokolNastaveni n;
    tProtokol p(*doc, prn, n);
    // The choice 2 brings the routes' table into the printout.
    p.PrintUsek(usek(QStringLiteral("Sál")), 2);
    QString cell;
    // The chain of blocks runs through table cells too, so no search for the table is needed. If
    // the note is missing, the text stays empty and the check below fails.
    for (QTextBlock b = out.body()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(QStringLiteral("Prodlouženo dle čl. 9.10.3")))
            cell = b.text();
    // A line separator breaks the line without ending the paragraph. Two in a row give the empty
    // line between the name and the note, all within one block.
    const QString ls(QChar::LineSeparator);
    EXPECT_TRUE(cell.startsWith(QStringLiteral("schodiště") + ls + ls + QStringLiteral("Prodlouženo dle čl. 9.10.3 b."),
                                Qt::CaseInsensitive))
        << cell.toStdString();
}

namespace {

// The text of one line of a laid-out block.
QString lineText(const QTextBlock &b, int i)
{
    // Needs a block that has been laid out and an index below its line count. The start is counted
    // within the block's text, so it serves directly for cutting the line out.
    const QTextLine l = b.layout()->lineAt(i);
    return b.text().mid(l.textStart(), l.textLength());
}

// The paragraph over a table, as its caption ("Únikové cesty:").
QString captionOver(QTextDocument *doc, QTextTable *t)
{
    // The position just before the table's first cell belongs to the block above it. Blank
    // paragraphs are passed over on the way up, and the result is empty if there is no text before
    // the table. Cells are blocks too, so a table directly above would give the text of its last
    // filled cell.
    for (QTextBlock b = doc->findBlock(t->firstPosition() - 1); b.isValid(); b = b.previous())
        if (!b.text().trimmed().isEmpty())
            return b.text().trimmed();
    return {};
}

QString firstLine(const QTextTableCell &cell)
{
    // Takes the cell's first paragraph up to the first line separator, so a route's cell gives
    // just the name without the note under it.
    const QString text = cell.firstCursorPosition().block().text();
    return text.section(QChar::LineSeparator, 0, 0).trimmed();
}

// The whole object's protocol as the program and vdreport print it: in the
// protocol's styles, read back from the program's own format as the report
// reads it.
void PrintedObjectProtocol(ProjectDocument &doc, RichDocument &out)
{
    RichDocument tisk;
    // The styles have to be in the document before anything is printed into it, since the printer
    // works on this very document.
    tisk.styles() = ProtocolStyleSheet();
    tTisk prn(&tisk);
    tProtokol p(doc, prn, tProtokolNastaveni());
    p.PrintObjekt();
    // The fatal check returns only from this helper, which is why its callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE: otherwise they would go on with an empty document.
    ASSERT_EQ(NativeFormat::Load(out, NativeFormat::Save(tisk)), LoadStatus::Ok);
}

} // namespace

// The routes' and distances' tables of the protocol, which the program and
// vdreport print alike from the same descriptors: a caption breaks only
// between words, a unit stays whole with its brackets; each column of
// numbers, typed or computed, keeps one number of decimals, the route's sum
// too; and the names of variants and routes print as the engineer typed
// them.
TEST(PlainProtocolTables, RoutesAndDistancesReadAsAnEngineerWritesThem)
{
    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    // Accepts an optional minus, digits that may be grouped by ordinary or no-break spaces, and
    // decimals after a comma: "1 250" and "12,50" are numbers, while "12.5" and "3 m" are not and
    // take no part in the check of decimals.
    static const QRegularExpression cislo(QStringLiteral("^-?\\d[\\d \\x{00A0}]*(,\\d+)?$"));
    for (const char *fixture : {"vdcalc/02/cesty_odstupy.vdn", "vdcalc/04/cesty_odstupy.vdn", "report/dve_budovy.vdn"}) {
        SCOPED_TRACE(fixture);
        FakeDocumentPrompt prompt;
        ProjectDocument doc(&prompt, testSettings());
        doc.Open(testDataPath(QString::fromLatin1(fixture)), ProjectDocument::OpenMode::Read);
        doc.VypoctiVse();
        QStringList jmena; // variants and routes as typed
        for (int i = 0; i < doc.Useky()->Count(); ++i) {
            auto *u = static_cast<tUsek *>(doc.Useky()->rPol(i));
            // A compartment may have no list of variants and a variant no list of routes; both
            // loops test the pointer before they count.
            for (int v = 0; u->VCesty && v < u->VCesty->Count(); ++v) {
                auto *var = qobject_cast<tVarCesty *>(u->VCesty->rPol(v));
                if (!var)
                    continue;
                jmena << var->Name;
                for (int c = 0; var->rCesty() && c < var->rCesty()->Count(); ++c)
                    jmena << var->rCesty()->rPol(c)->Name;
            }
        }
        // Printed as the program and vdreport print it, on the page of a
        // print.
        RichDocument out;
        ASSERT_NO_FATAL_FAILURE(PrintedObjectProtocol(doc, out));
        const tOkrajeTisku okraje;
        // The margins decide the width of the columns and with it where captions break, so they
        // are set before the layout is made.
        out.page.topMm = okraje.horni;
        out.page.bottomMm = okraje.dolni;
        out.page.leftMm = okraje.levy;
        out.page.rightMm = okraje.pravy;
        PagedDocument paged(out);
        paged.layout();
        int tabulek = 0;
        for (QTextFrame *f : out.body()->rootFrame()->childFrames()) {
            auto *t = qobject_cast<QTextTable *>(f);
            const QString nadpis = t ? captionOver(out.body(), t) : QString();
            // A frame that is no table has an empty caption and is skipped here as well, so the
            // table pointer is valid from this point on.
            if (nadpis != u"Únikové cesty:" && nadpis != u"Odstupy:")
                continue;
            ++tabulek;
            SCOPED_TRACE(nadpis.toStdString());
            QMap<int, QMap<int, QString>> desetiny; // column → decimals → a cell
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell head = t->cellAt(0, c);
                for (auto it = head.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid() || !b.layout())
                        continue;
                    // The last line is left out, as it ends with the caption and not at a break.
                    // Any earlier line must end with a space: a line ending in a letter or a
                    // bracket would mean a word or a unit cut in two.
                    for (int i = 0; i + 1 < b.layout()->lineCount(); ++i)
                        EXPECT_TRUE(lineText(b, i).endsWith(u' '))
                            << "column " << c << " breaks \"" << b.text().toStdString() << "\" after \""
                            << lineText(b, i).toStdString() << "\"";
                }
                const QString sloupec = firstLine(head);
                for (int r = 1; r < t->rows(); ++r) {
                    const QString text = firstLine(t->cellAt(r, c));
                    if (cislo.match(text).hasMatch()) {
                        // The decimals are the characters after the comma: "12,50" has 5 - 2 - 1 =
                        // 2, and a number without a comma has 0. An equal count overwrites the
                        // example kept before, so the inner map grows only when a column shows
                        // another number of decimals.
                        const qsizetype carka = text.lastIndexOf(u',');
                        desetiny[c].insert(carka < 0 ? 0 : int(text.size() - carka - 1), text);
                    }
                    if (nadpis == u"Únikové cesty:" && (sloupec == u"Varianta" || sloupec == u"Cesta") && !text.isEmpty()) {
                        // Compares the beginning only, so a cell may carry something after the
                        // name, but the name itself has to match letter for letter, including its
                        // case.
                        const bool jakoZadano = std::any_of(jmena.cbegin(), jmena.cend(),
                                                            [&](const QString &j) { return text.startsWith(j); });
                        EXPECT_TRUE(jakoZadano) << sloupec.toStdString() << " \"" << text.toStdString()
                                                << "\" is none of the names typed: " << jmena.join(u',').toStdString();
                    }
                }
            }
            // Columns without a number never get into the map and are not judged. The map is
            // sorted by decimals, so the message shows the examples with the fewest and the most.
            for (auto c = desetiny.cbegin(); c != desetiny.cend(); ++c)
                EXPECT_EQ(c.value().size(), 1) << "column " << c.key() << " \"" << firstLine(t->cellAt(0, c.key())).toStdString()
                                               << "\" prints \"" << c.value().first().toStdString() << "\" and \""
                                               << c.value().last().toStdString() << "\"";
        }
        // Without this the test would pass on a printout in which no table was recognised.
        EXPECT_GE(tabulek, 2) << "tables of routes and of distances";
    }
}

// The captions of the protocol's tables read in one size: a Greek letter of
// a caption ("τe" of the distances after ČSN 73 0804) stands in the size of
// the words beside it, and the captions after it in the same line of the
// head keep theirs; only indices are smaller.
TEST(PlainProtocolTables, EveryCaptionOfATableReadsInTheSizeOfTheOthers)
{
    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    for (const char *fixture : {"vdcalc/04/cesty_odstupy.vdn", "vdcalc/02/cesty_odstupy.vdn", "vdcalc/02/kancelar.vdn"}) {
        SCOPED_TRACE(fixture);
        FakeDocumentPrompt prompt;
        ProjectDocument doc(&prompt, testSettings());
        doc.Open(testDataPath(QString::fromLatin1(fixture)), ProjectDocument::OpenMode::Read);
        doc.VypoctiVse();
        RichDocument out;
        ASSERT_NO_FATAL_FAILURE(PrintedObjectProtocol(doc, out));
        bool recke = false;
        for (QTextFrame *f : out.body()->rootFrame()->childFrames()) {
            auto *t = qobject_cast<QTextTable *>(f);
            if (!t)
                continue;
            SCOPED_TRACE(captionOver(out.body(), t).toStdString());
            double velikost = 0; // the caption's size, from its first word
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell head = t->cellAt(0, c);
                for (auto it = head.begin(); !it.atEnd(); ++it) {
                    for (auto fr = it.currentBlock().begin(); !fr.atEnd(); ++fr) {
                        const QTextFragment frag = fr.fragment();
                        const QString text = frag.text().trimmed();
                        if (!frag.isValid() || text.isEmpty())
                            continue;
                        const QTextCharFormat cf = frag.charFormat();
                        const double size = cf.fontPointSize();
                        // A shifted baseline marks an index. It is compared with the size taken
                        // from the caption's first word, so a head has to begin with a word:
                        // before one, the size is still 0 and the check fails.
                        if (cf.baselineOffset() != 0) {
                            EXPECT_LT(size, velikost) << "index \"" << text.toStdString() << "\"";
                            continue;
                        }
                        recke = recke || text.contains(u'τ');
                        // The first word met in a table sets the size for all its columns; the
                        // variable starts from 0 again for the next table.
                        if (velikost == 0)
                            velikost = size;
                        EXPECT_EQ(size, velikost) << "\"" << text.toStdString() << "\" in the caption of column " << c
                                                  << " \"" << firstLine(head).toStdString() << "\"";
                    }
                }
            }
        }
        // Here the Greek letter has to be found, or the check would have passed without meeting
        // the case it is for. QLatin1String compares the characters, where plain pointers would
        // compare addresses.
        if (QLatin1String(fixture) == QLatin1String("vdcalc/04/cesty_odstupy.vdn")) {
            EXPECT_TRUE(recke) << "the distances' τe";
        }
    }
}
