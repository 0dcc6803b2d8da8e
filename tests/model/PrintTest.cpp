/*
 * Checks how a calculation item turns its inputs and results into protocol markup. Result lines go
 * through FormatVys, which formats the text and also stores each argument in the data file, where
 * later reads find it. Print descriptors tie an input or result name to a caption, a unit and a
 * kind, and ask the item for the value to show. Printing walks those descriptors and writes to a
 * tTisk over a RichDocument, whose Markup() the tests compare line by line. The item, its data
 * file and its descriptor list are shared by the steps of one test, so what an earlier step stored
 * is still there for the next.
 */
#include "ModelFakes.h"

#include "Errors.h"
#include "Numbers.h"
#include "RichDocument.h"
#include "Tabulka.h"
#include "markup/Tisk.h"

#include <gtest/gtest.h>

#include <type_traits>

// A protocol builder owns its renderer: a copy would free it twice.
static_assert(!std::is_copy_constructible_v<tTisk> && !std::is_copy_assignable_v<tTisk>);

namespace {

struct Printing : ::testing::Test
{
    void SetUp() override
    {
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        // The item gets the address of the still empty descriptor list. Tests add to the list
        // afterwards, and printing sees the additions.
        pol.reset(NewPol<tPol>(QStringLiteral("Sklad"), QStringLiteral("\\Úsek"), &f, &po, QList<QObject *>()));
        pol->Norma = 2;
    }

    // Each call prints into a new document, so lines of an earlier call cannot mix with the ones
    // compared now.
    QStringList printed()
    {
        RichDocument doc;
        tTisk tisk(&doc);
        tisk.BeginDoc();
        pol->Print(&tisk);
        return tisk.Markup();
    }

    // The item holds on to the addresses of the file and the list. It is declared last and so
    // destroyed first, while both still exist.
    tDataFile f;
    tPrintObjects po;
    FakeContainer edit, check, radio, combo;
    std::unique_ptr<tPol> pol;
};

} // namespace

// --- result lines ------------------------------------------------------------------------

TEST_F(Printing, ResultLineStoresEveryArgumentUnderItsKey)
{
    // Keys stand before the bar, separated by commas, and pair with the arguments in order: SPB
    // gets "II" and SPBext gets " (I)". The returned line keeps the key part.
    EXPECT_EQ(pol->FormatVys(QStringLiteral("SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"),
                             {QStringLiteral("II"), QStringLiteral(" (I)")}),
              QStringLiteral("SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=II (I)"));
    EXPECT_EQ(pol->ReadStr(QStringLiteral("<SPB>"), QString()), QStringLiteral("II"));
    // Results are stored under names in angle brackets, yet a read by the bare name must find them
    // too.
    EXPECT_EQ(pol->ReadStr(QStringLiteral("SPBext"), QString()), QStringLiteral(" (I)"));

    // Rounding affects the printed text alone: 35.256 prints as 35,26, while the table below
    // expects 35,256 in the file.
    EXPECT_EQ(pol->FormatVys(QStringLiteral("pvyp|Požární zatížení výpočtové pvyp=%n [kg/m2]"), {35.256}),
              QStringLiteral("pvyp|Požární zatížení výpočtové pvyp=35,26 [kg/m2]"));
    EXPECT_EQ(pol->FormatVys(QStringLiteral("Norma,Name|^7Požární úsek dle ČSN 73 08%2.2d : ^B%s^B"),
                             {4, QStringLiteral("Sklad")}),
              QStringLiteral("Norma,Name|^7Požární úsek dle ČSN 73 08%2.2d : ^B%s^B").replace(QLatin1String("%2.2d"), QLatin1String("04")).replace(QLatin1String("%s"), QLatin1String("Sklad")));
    // Two keys but only one placeholder: the second argument appears nowhere in the text and must
    // still be stored under its key.
    pol->FormatVys(QStringLiteral("ok,extra|%s"), {QStringLiteral("x"), true});

    const struct
    {
        const char *key;
        tDataType type;
        const char *stored;
    } stored[] = {
        {"<pvyp>", dtFloat, "35,256"},
        {"<Norma>", dtInteger, "4"},
        {"<Name>", dtString, "Sklad"},
        {"<extra>", dtBool, "1"},
    };
    for (const auto &s : stored) {
        EXPECT_EQ(pol->DataType(QString::fromUtf8(s.key)), s.type) << s.key;
        // Reads the file directly, past the item's own conversions, to pin the stored form: a
        // decimal comma for floats and "1" for true.
        EXPECT_EQ(f.ReadString(pol->Section(), QString::fromUtf8(s.key)), QString::fromUtf8(s.stored)) << s.key;
    }
}

TEST_F(Printing, ResultLineWithTooFewKeysFailsAfterStoringThoseThere)
{
    try {
        // One key for two arguments: 1 is stored under a, then 2 has no key left and the call
        // throws.
        pol->FormatVys(QStringLiteral("a|%d %d"), {1, 2});
        FAIL() << "no exception";
    } catch (const EAbort &) {
        // Handlers are tried in order, so EAbort is ruled out before the general handler checks
        // the message.
        FAIL() << "not a calculation error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chyba v proměnných!"));
    }
    // The failure does not roll back what was stored before it.
    EXPECT_EQ(pol->ReadInteger(QStringLiteral("<a>")), 1);
}

TEST_F(Printing, InputLinesAndErrorLines)
{
    // The value is trimmed. With value and unit both empty only the caption remains; if just one
    // is empty, both tabs and the bold pair stay, so the columns still line up.
    const struct
    {
        const char *popis, *value, *rozmer, *expected;
    } lines[] = {
        {"Plocha", " 12,5 ", "[m2]", "^NPlocha\t^B12,5^B\t[m2]"},
        {"Sklad", "ano", "", "^NSklad\t^Bano^B\t"},
        {"Nadpis", "", "", "^NNadpis"},
        {"Jen jednotka", "", "[m]", "^NJen jednotka\t^B^B\t[m]"},
    };
    for (const auto &l : lines)
        EXPECT_EQ(pol->FormatPrint(QString::fromUtf8(l.popis), QString::fromUtf8(l.value), QString::fromUtf8(l.rozmer)),
                  QString::fromUtf8(l.expected));

    // Every line gets its own marker and keeps its own break, be it CR, LF or CR LF. An empty line
    // counts as well, so the last case yields four markers.
    const struct
    {
        const char *chyba, *tisk;
    } chyby[] = {
        {"Chyba", "^E! ! ! ! !  Chyba"},
        {"první\rdruhá\rtřetí", "^E! ! ! ! !  první\r^E! ! ! ! !  druhá\r^E! ! ! ! !  třetí"},
        // The model's two-line errors break with CR LF: the marker follows the pair.
        {"Nedostatečný počet\r\nChybí 3 jednotek!", "^E! ! ! ! !  Nedostatečný počet\r\n^E! ! ! ! !  Chybí 3 jednotek!"},
        {"a\nb\r\n\r\nc", "^E! ! ! ! !  a\n^E! ! ! ! !  b\r\n^E! ! ! ! !  \r\n^E! ! ! ! !  c"},
    };
    for (const auto &c : chyby)
        EXPECT_EQ(tPol::ErrorStrToPrint(QString::fromUtf8(c.chyba)), QString::fromUtf8(c.tisk)) << c.chyba;
}

// --- descriptors ------------------------------------------------------------------------------

TEST_F(Printing, DescriptorKindsAndDisplayTexts)
{
    const QStringList comboItems = {QStringLiteral("SPB dle tabulky"), QStringLiteral("Beton a zdivo"),
                                    QStringLiteral("&Ocel:"), QStringLiteral("První\nDruhý")};
    const QStringList radioItems = {QStringLiteral("Hořlavé Látky"), QStringLiteral("nehořlavé")};
    const tNormy all = Normy({2, 4});
    tPrintObj *e = AddPrintCtrl(po, QStringLiteral("Plocha"), QStringLiteral("&Plocha místnosti [m2]:"),
                                QStringLiteral("Plocha"), QStringLiteral("[m2]"), 10, &edit, pcEdit, {}, all);
    tPrintObj *c = AddPrintCtrl(po, QStringLiteral("Sprinkler"), QStringLiteral("Sprinkler"), QString(),
                                QStringLiteral("[-]"), 5, &check, pcCheckBox, {}, all);
    tPrintObj *g = AddPrintCtrl(po, QStringLiteral("Hor"), QStringLiteral("Hořlavost"), QString(), QString(), 5,
                                &radio, pcRadioGroup, radioItems, all);
    tPrintObj *k = AddPrintCtrl(po, QStringLiteral("Mat"), QStringLiteral("Materiál"), QString(), QString(), 5,
                                &combo, pcComboBox, comboItems, all);
    // No control and no kind are given here or for the next one. The kind comes from the name:
    // angle brackets make a result, "Name" makes the item's name.
    tPrintObj *r = AddPrintCtrl(po, QStringLiteral("<pvyp>"), QStringLiteral("pvyp"), QString(), QString(), 5,
                                nullptr, pcNone, {}, all);
    tPrintObj *n = AddPrintCtrl(po, QStringLiteral("Name"), QStringLiteral("Název"), QString(), QString(), 5,
                                nullptr, pcNone, {}, all);
    // Captured by reference, so the loop at the end can change what the descriptor returns without
    // adding a new one.
    QString custom;
    tPrintObj *u = AddPrintCust(po, QStringLiteral("Vlastni"), QStringLiteral("Vlastní"), QString(), QString(), 5,
                                [&](tPol *) { return custom; }, all);

    EXPECT_EQ(e->Typ, pcEdit);
    // The caption loses its ampersand, its bracketed unit and its final colon.
    EXPECT_EQ(e->LongPopis, QStringLiteral("Plocha místnosti"));
    EXPECT_EQ(e->Rozmer, ApplyPrintSubst(QStringLiteral("[m2]")));
    EXPECT_EQ(c->Typ, pcCheckBox);
    // The unit "[-]" stands for no unit and is dropped.
    EXPECT_TRUE(c->Rozmer.isEmpty());
    EXPECT_EQ(g->Typ, pcRadioGroup);
    EXPECT_EQ(k->Typ, pcComboBox);
    EXPECT_EQ(r->Typ, pcResult);
    EXPECT_EQ(n->Typ, pcName);
    EXPECT_EQ(u->Typ, pcCustom);

    pol->WriteFloat(QStringLiteral("Plocha"), 12.5);
    pol->WriteBool(QStringLiteral("Sprinkler"), true);
    pol->WriteResult(QStringLiteral("pvyp"), 35.5);
    EXPECT_EQ(e->Value(pol.get(), QString()), QStringLiteral("12,5"));
    EXPECT_EQ(e->Value(pol.get(), QStringLiteral("%0.2n")), QStringLiteral("12,50"));
    EXPECT_EQ(c->Value(pol.get(), QString()), QStringLiteral("ano"));
    // For a check box the format holds two texts split by a bar, the first being for true.
    EXPECT_EQ(c->Value(pol.get(), QStringLiteral("je|není")), QStringLiteral("je"));
    EXPECT_EQ(r->Value(pol.get(), QString()), QStringLiteral("35,5"));
    EXPECT_EQ(r->Value(pol.get(), QStringLiteral("%0.2n")), QStringLiteral("35,50"));
    EXPECT_EQ(n->Value(pol.get(), QStringLiteral("<%s>")), QStringLiteral("<Sklad>"));

    // Indexes count from zero, and one outside the list, such as 7 or -1, gives an empty text. The
    // first letter becomes lower case, but "SPB" keeps its capitals, and later words and lines
    // stay as they are.
    const struct
    {
        tPrintObj *obj;
        int index;
        const char *format;
        QString expected;
    } choices[] = {
        {k, 0, "", QStringLiteral("SPB dle tabulky")},
        {k, 1, "", QStringLiteral("beton a zdivo")},
        {k, 2, "", QStringLiteral("ocel")},
        {k, 3, "", QStringLiteral("první\nDruhý")},
        {k, 1, "(%s)", QStringLiteral("(beton a zdivo)")},
        {k, 7, "", QString()},
        {k, -1, "", QString()},
        {g, 0, "", QStringLiteral("hořlavé Látky")},
        {g, 1, "", QStringLiteral("nehořlavé")},
    };
    for (const auto &ch : choices) {
        pol->WriteInteger(ch.obj->Name, ch.index);
        EXPECT_EQ(ch.obj->Value(pol.get(), QString::fromUtf8(ch.format)), ch.expected) << ch.index;
    }

    // NoValue of either sign prints as a dash. Text that reads as a number is formatted as one, so
    // "2,5" becomes "2,50"; "abc" passes a numeric format unchanged, and empty text stays empty.
    const struct
    {
        QString text;
        const char *format;
        QString expected;
    } customs[] = {
        {FloatToStr(NoValue), "%0.2n", QStringLiteral("-")},
        {FloatToStr(-NoValue), "%0.2n", QStringLiteral("-")},
        {QStringLiteral("2,5"), "%0.2n", QStringLiteral("2,50")},
        {QStringLiteral("abc"), "%0.2n", QStringLiteral("abc")},
        {QStringLiteral("7"), "%3d", QStringLiteral("  7")},
        {QStringLiteral("Beton a zdivo"), "", QStringLiteral("beton a zdivo")},
        {QStringLiteral("SPB"), "[%s]", QStringLiteral("[SPB]")},
        {QString(), "%0.2n", QString()},
    };
    for (const auto &cu : customs) {
        custom = cu.text;
        EXPECT_EQ(u->Value(pol.get(), QString::fromUtf8(cu.format)), cu.expected) << cu.text.toStdString();
    }
}

// --- protocol ---------------------------------------------------------------------------------

TEST_F(Printing, PrintMaskAndStandardDecideWhichInputsPrint)
{
    AddPrintCtrl(po, QStringLiteral("Plocha"), QStringLiteral("Plocha"), QString(), QStringLiteral("[m]"), 10, &edit,
                 pcEdit, {}, Normy({2}));
    AddPrintCtrl(po, QStringLiteral("Jen04"), QStringLiteral("Jen 0804"), QString(), QString(), 10, &edit, pcEdit, {},
                 Normy({4}));
    // Gets no value below, so it must not print although its standard matches.
    AddPrintCtrl(po, QStringLiteral("Prazdne"), QStringLiteral("Prázdné"), QString(), QString(), 10, &edit, pcEdit, {},
                 Normy({2}));
    // Gets a value but has no caption, which also keeps it out of the protocol.
    AddPrintCtrl(po, QStringLiteral("BezPopisu"), QString(), QString(), QString(), 10, &edit, pcEdit, {}, Normy({2}));
    for (const char *name : {"Plocha", "Jen04", "BezPopisu"})
        pol->WriteFloat(QString::fromLatin1(name), 3);
    const QString plocha = QStringLiteral("^NPlocha\t^B3^B\t[m]");
    const QString jen04 = QStringLiteral("^NJen 0804\t^B3^B\t");

    // The bit worth 8 decides: 8 and -1 (all bits set) print the inputs, 0 and 7 (bits 1, 2 and 4)
    // do not. A missing value acts like -1. Standard 342 prints the inputs meant for 2.
    const struct
    {
        int mask; // 1000: no value stored
        int norma;
        QString input; // empty: no input printed
    } cases[] = {
        {1000, 2, plocha}, {-1, 2, plocha}, {0, 2, QString()}, {8, 2, plocha},
        {7, 2, QString()}, {-1, 342, plocha}, {-1, 4, jen04}, {0, 4, QString()},
    };
    for (const auto &c : cases) {
        // The file keeps the mask between cases, so the case without a stored value has to come
        // first.
        if (c.mask != 1000)
            f.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Tisky"), c.mask);
        pol->Norma = c.norma;
        // The heading with the item's name and the results heading print whatever the mask; only
        // the input line between them comes and goes.
        QStringList expected = {QStringLiteral("^N^U^KSklad^U")};
        if (!c.input.isEmpty())
            expected << c.input;
        expected << QStringLiteral("\n^1^KVýsledky výpočtu:") << QString();
        EXPECT_EQ(printed(), expected) << c.mask << " " << c.norma;
    }
}

TEST_F(Printing, CompactTableHeadAndRows)
{
    // The bar splits the column caption over two head lines.
    AddPrintCtrl(po, QStringLiteral("Name"), QString(), QStringLiteral("Název|místnosti"), QString(), 20, nullptr,
                 pcNone, {}, 0, tbaLeft);
    AddPrintCtrl(po, QStringLiteral("Plocha"), QString(), QStringLiteral("Plocha"), QStringLiteral("[m]"), 10,
                 &edit, pcEdit, {}, 0, tbaDecimal);
    // A column without a caption adds nothing to the head, but its value still appears in the row.
    AddPrintCtrl(po, QStringLiteral("Skryte"), QString(), QString(), QString(), 10, &edit, pcEdit, {}, 0);
    pol->WriteFloat(QStringLiteral("Plocha"), 12.5);
    pol->WriteStr(QStringLiteral("Skryte"), QStringLiteral("x"));

    RichDocument doc;
    tTisk tisk(&doc);
    tisk.BeginDoc();
    // The table is opened with its head, filled with one row per ShortPrint call, and closed at
    // the end; the last check confirms that it is closed.
    pol->BeginShortPrint(&tisk);
    pol->ShortPrint(&tisk);
    pol->EndShortprint(&tisk);
    const QStringList m = tisk.Markup();
    ASSERT_GE(m.size(), 4);
    EXPECT_TRUE(m.contains(QStringLiteral("^2^2Název\tPlocha")));
    EXPECT_TRUE(m.contains(QStringLiteral("^2^2místnosti")));
    EXPECT_TRUE(m.contains(QStringLiteral("^2^2\t[m]^3")));
    EXPECT_TRUE(m.contains(QStringLiteral("^3Sklad\t12,5\tx")));
    EXPECT_FALSE(tisk.IsInTable());

    // Without second captions the second head line is left out.
    tPrintObjects plain;
    AddPrintCtrl(plain, QStringLiteral("Name"), QString(), QStringLiteral("Název"), QString(), 20, nullptr, pcNone,
                 {}, 0);
    RichDocument doc2;
    tTisk tisk2(&doc2);
    tisk2.BeginDoc();
    // Takes the descriptor list as an argument, so the item's own list, with its two-line caption,
    // plays no part here.
    pol->CreatePrintTable(&plain, &tisk2);
    tisk2.CloseTable();
    EXPECT_TRUE(tisk2.Markup().contains(QStringLiteral("^2^2Název")));
    EXPECT_TRUE(tisk2.Markup().contains(QStringLiteral("^2^2^3")));
    // The filter matches substrings and so counts the head lines: the captions and the units line,
    // which stays even when empty. A second caption line would make it three.
    EXPECT_EQ(tisk2.Markup().filter(QStringLiteral("^2")).size(), 2);
}
