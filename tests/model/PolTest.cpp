/*
 * Exercises `tPol` and its descendants against an in-memory `tDataFile`: how an item finds its
 * section, reads and formats values, reports errors, exchanges values with panels and lists its
 * names. Inputs are stored under their plain name and results under the name in angle brackets,
 * both in the item's section, and much of the behaviour follows from which of the two a reader
 * looks at first. The file version decides whether sections are keyed by name or by GUID, so tests
 * set it before creating an item. Fakes stand in for project, list box, binder and panels.
 */
#include "ModelFakes.h"

#include "Common.h"
#include "Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Upper case and braces matter: generated GUIDs are expected in upper case, and a text without
// braces is taken for a name.
const QString kGuidU = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kGuidV = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
const QString kGuidP = QStringLiteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");

// A negative version leaves the key out altogether, which is not the same as version 0: the item
// then picks a version by itself.
tDataFile fileOfVersion(int verze)
{
    tDataFile f;
    if (verze >= 0)
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), verze);
    return f;
}

// An item with a section and no controls.
std::unique_ptr<tPol> item(tDataFile &f, const QString &name = QStringLiteral("Položka"))
{
    // The returned pointer owns the item, while the file is only passed by address. Callers
    // declare the file first so that it outlives the item.
    return std::unique_ptr<tPol>(NewPol<tPol>(name, QStringLiteral("\\Úsek"), &f, nullptr, QList<QObject *>()));
}

// Sets the global loading flag for one scope. The destructor puts back false, not the earlier
// value, so two of these must not be nested.
struct LoadingProject
{
    explicit LoadingProject(bool on) { gLoadingProject = on; }
    ~LoadingProject() { gLoadingProject = false; }
};

} // namespace

// --- identity and section paths ------------------------------------------------------

TEST(PolIdentity, SectionPathFollowsTheFileVersion)
{
    struct Case
    {
        int verze; // -1: no version key
        bool loading;
        QString expected; // %G the item's GUID
    };
    // Versions 0 and 1 key the section by name, 2 and later by GUID. Without a version key the
    // answer depends on the loading flag: during loading the file counts as version 0, otherwise
    // as 5.
    const Case cases[] = {
        {0, false, QStringLiteral("\\Úsek\\Sklad\\")},
        {1, false, QStringLiteral("\\Úsek\\Sklad\\")},
        {2, false, QStringLiteral("\\Úsek\\%G\\")},
        {5, false, QStringLiteral("\\Úsek\\%G\\")},
        {-1, true, QStringLiteral("\\Úsek\\Sklad\\")},
        {-1, false, QStringLiteral("\\Úsek\\%G\\")},
    };
    for (const Case &c : cases) {
        LoadingProject loading(c.loading);
        tDataFile f = fileOfVersion(c.verze);
        auto p = item(f, QStringLiteral("Sklad"));
        QString expected = c.expected;
        // The GUID is generated when the item is created, so the expected path can be completed
        // only now.
        expected.replace(QLatin1String("%G"), p->GUID());
        EXPECT_EQ(p->Section(), expected) << c.verze << " loading " << c.loading;
        EXPECT_EQ(p->Verze(), c.verze < 0 ? (c.loading ? 0 : 5) : c.verze);
    }
}

TEST(PolIdentity, VariantsAndSubItemsPutTheirOwnersBeforeThemselves)
{
    tDataFile f = fileOfVersion(5);
    FakeProject project(&f);
    FakeListBox subBox;
    // Owners are created before what they own, and locals are destroyed in reverse, so the
    // sub-item goes first and the project after the section.
    std::unique_ptr<tUsek> usek(NewPol<tUsek>(kGuidU, &project));
    std::unique_ptr<TestVarianta> v(NewPol<TestVarianta>(kGuidV, &f, usek.get(), &subBox));
    std::unique_ptr<TestPolozka> p(NewPol<TestPolozka>(kGuidP, &f, v.get()));
    // `Section` is the kind's own root followed by the chain of owners and the item itself; `Path`
    // is the same chain without the root. A sub-item therefore sits under its own root, not inside
    // the variant's section.
    EXPECT_EQ(v->Section(), "\\Varianta cesty\\" + kGuidU + "\\" + kGuidV + "\\");
    EXPECT_EQ(v->Path(), "\\" + kGuidU + "\\" + kGuidV + "\\");
    EXPECT_EQ(p->Section(), "\\Cesta\\" + kGuidU + "\\" + kGuidV + "\\" + kGuidP + "\\");

    // The same chain in a version 1 file is built of names, since the whole path follows the
    // version and not just its last part.
    tDataFile old = fileOfVersion(1);
    FakeProject oldProject(&old);
    std::unique_ptr<tUsek> u1(NewPol<tUsek>(QStringLiteral("Sklad"), &oldProject));
    std::unique_ptr<TestVarianta> v1(NewPol<TestVarianta>(QStringLiteral("A"), &old, u1.get(), &subBox));
    std::unique_ptr<TestPolozka> p1(NewPol<TestPolozka>(QStringLiteral("Chodba"), &old, v1.get()));
    EXPECT_EQ(v1->Section(), QStringLiteral("\\Varianta cesty\\Sklad\\A\\"));
    EXPECT_EQ(p1->Section(), QStringLiteral("\\Cesta\\Sklad\\A\\Chodba\\"));
}

TEST(PolIdentity, NameOrGuidGivenAtCreation)
{
    tDataFile f = fileOfVersion(5);
    // Stored before the item exists, because the name is fetched from the file during creation.
    f.WriteString("\\Úsek\\" + kGuidU + "\\", QStringLiteral("Name"), QStringLiteral("Kotelna"));
    auto byGuid = item(f, kGuidU);
    EXPECT_EQ(byGuid->GUID(), kGuidU);
    EXPECT_EQ(byGuid->Name, QStringLiteral("Kotelna"));

    // Text that is no GUID becomes the name, trimmed of outer spaces, and the item gets a fresh
    // GUID.
    auto byName = item(f, QStringLiteral("  Sklad  "));
    EXPECT_EQ(byName->Name, QStringLiteral("Sklad"));
    EXPECT_TRUE(JeGUID(byName->GUID()));
    EXPECT_NE(byName->GUID(), kGuidU);
    EXPECT_EQ(byName->GUID(), byName->GUID().toUpper());
}

// A name of megabytes in a file from elsewhere was copied into every list
// line, protocol and report paragraph naming the item; it is read cut to
// what the name box takes, a real name whole, and a character drawn with
// two code units is never split.
TEST(PolIdentity, ANameLongerThanTheNameBoxTakesIsReadCut)
{
    // Counted in UTF-16 code units, as `QString` counts, not in visible characters.
    const qsizetype box = 32767;
    const QString real = QStringLiteral("Kancelář vedoucího provozu 2.14");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x94\xA5");
    struct Case
    {
        const char *what;
        QString stored;
        QString read;
    };
    // In the last case 32766 letters and a two-unit character make 32768 units. A plain cut at
    // 32767 would keep half the pair, so the whole character goes and 32766 letters remain.
    const Case cases[] = {
        {"a real name", real, real},
        {"exactly what the box takes", QString(box, u'x'), QString(box, u'x')},
        {"one character more", QString(box + 1, u'x'), QString(box, u'x')},
        {"megabytes", QString(3 * 1024 * 1024, u'y'), QString(box, u'y')},
        {"a pair of code units across the end", QString(box - 1, u'z') + emoji, QString(box - 1, u'z')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tDataFile f = fileOfVersion(5);
        f.WriteString("\\Úsek\\" + kGuidU + "\\", QStringLiteral("Name"), c.stored);
        auto p = item(f, kGuidU);
        EXPECT_EQ(p->Name.size(), c.read.size());
        EXPECT_EQ(p->Name, c.read);
        // Reading again goes back to the stored long text, so the cut has to be applied here as
        // well as at creation.
        p->Read();
        EXPECT_EQ(p->Name, c.read);
    }
}

// Both letter cases are accepted, but the braces are required: `mid(1, 36)` strips just them and
// the text no longer counts as a GUID. Shape alone is not enough either, as the final X is no
// hexadecimal digit.
TEST(PolIdentity, GuidTexts)
{
    const struct
    {
        QString text;
        bool guid;
    } cases[] = {
        {kGuidU, true},
        {kGuidU.toLower(), true},
        {kGuidU.mid(1, 36), false},
        {QStringLiteral("{not-a-guid}"), false},
        {QStringLiteral("{11111111-2222-3333-4444-55555555555X}"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JeGUID(c.text), c.guid) << c.text.toStdString();
    EXPECT_NE(NovyGUID(), NovyGUID());
    EXPECT_TRUE(JeGUID(NovyGUID()));
}

// --- reading values --------------------------------------------------------------------

TEST(PolReadStr, LookupOrderTypesAndFormats)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    p->WriteFloat(QStringLiteral("F"), 1234.5);
    p->WriteInteger(QStringLiteral("I"), 42);
    p->WriteStr(QStringLiteral("S"), QStringLiteral("text"));
    p->WriteStr(QStringLiteral("SN"), QStringLiteral("2,5"));
    p->WriteBool(QStringLiteral("B"), true);
    p->WriteBool(QStringLiteral("BF"), false);
    // With the third argument set, the commas separate lines: `a,b` reads back as two lines, each
    // ended by CR LF.
    p->WriteStr(QStringLiteral("C"), QStringLiteral("a,b"), true);
    p->WriteResult(QStringLiteral("pvyp"), 35.25);
    // The same name is stored as input and as result, to show that the input wins.
    p->WriteStr(QStringLiteral("both"), QStringLiteral("vstup"));
    p->WriteResult(QStringLiteral("both"), QStringLiteral("výsledek"));
    p->WriteStr(QStringLiteral("U"), QStringLiteral("12,5 [m2]"));
    // Spelling out the angle brackets puts the text where a result would be, so unit stripping can
    // be tried on results too.
    p->WriteStr(QStringLiteral("<R>"), QStringLiteral("7 [kg/m2]"));

    // A format without a percent sign, such as `Hodnota:`, is ignored for text. For a Boolean, a
    // bar separates the words for true and false, and any percent format yields `ano` or `ne`,
    // even `%d`. Numeric text obeys number formats, but 2,5 under `%d` gives 0. A minus after the
    // name drops the unit in brackets and leaves the space before it, so `12,5 [m2]` becomes `12,5
    // ` with its blank.
    const struct
    {
        const char *name;
        const char *format;
        QString expected;
    } cases[] = {
        {"", "", QString()},
        {"F", "", QStringLiteral("1234,5")},
        {"F", "%0.2n", QStringLiteral("1\u00A0234,50")},
        {"I", "%3d", QStringLiteral(" 42")},
        {"S", "", QStringLiteral("text")},
        {"S", "<%s>", QStringLiteral("<text>")},
        {"S", "Hodnota:", QStringLiteral("text")},
        {"SN", "%0.1f", QStringLiteral("2,5")},
        {"SN", "%d", QStringLiteral("0")},
        {"B", "", QStringLiteral("1")},
        {"B", "zapnuto|vypnuto", QStringLiteral("zapnuto")},
        {"BF", "zapnuto|vypnuto", QStringLiteral("vypnuto")},
        {"B", "je %s", QStringLiteral("je ano")},
        {"BF", "je %s", QStringLiteral("je ne")},
        {"BF", "%d", QStringLiteral("ne")},
        {"C", "", QStringLiteral("a\r\nb\r\n")},
        {"C", "%s", QStringLiteral("a\r\nb\r\n")},
        {"pvyp", "", QStringLiteral("35,25")},
        {"pvyp", "%0.1f", QStringLiteral("35,3")},
        {"both", "", QStringLiteral("vstup")},
        {"missing", "", QString()},
        {"missing", "%n", QString()},
        {"U-", "", QStringLiteral("12,5 ")},
        {"<R->", "", QStringLiteral("7 ")},
        {"R-", "", QStringLiteral("7 ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p->ReadStr(QString::fromUtf8(c.name), QString::fromUtf8(c.format)), c.expected)
            << c.name << " / " << c.format;
}

TEST(PolReadStr, ComputedValuesComeLast)
{
    // Supplies a computed value for `x` alone and echoes the format it was given, so the test can
    // tell whether the format was passed on or applied.
    class Computed : public tPol
    {
    public:
        using tPol::tPol;
        QString ReadValue(const QString &iName, const QString &iFormat) override
        {
            return iName == QLatin1String("x") ? QStringLiteral("spočteno ") + iFormat : QString();
        }
    };
    tDataFile f = fileOfVersion(5);
    std::unique_ptr<Computed> p(NewPol<Computed>(QStringLiteral("A"), QStringLiteral("\\Úsek"), &f, nullptr, QList<QObject *>()));
    // The text comes back with `%s` still in it: `ReadStr` hands the format to `ReadValue` and
    // does not format the answer again.
    EXPECT_EQ(p->ReadStr(QStringLiteral("x"), QStringLiteral("%s")), QStringLiteral("spočteno %s"));
    // Each write covers the previous source, so the order of the steps shows the order of
    // precedence: stored result over computed value, then input over result.
    p->WriteResult(QStringLiteral("x"), QStringLiteral("uloženo"));
    EXPECT_EQ(p->ReadStr(QStringLiteral("x"), QString()), QStringLiteral("uloženo"));
    p->WriteStr(QStringLiteral("x"), QStringLiteral("vstup"));
    EXPECT_EQ(p->ReadStr(QStringLiteral("x"), QString()), QStringLiteral("vstup"));
}

TEST(PolReadStr, UnformattableValueNamesVariableFormatAndValue)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    p->WriteFloat(QStringLiteral("F"), 2.5);
    // Handlers are tried from the top, so `EAbort` has to stand before the general one to be told
    // apart. Unlike the text 2,5, which gives 0, a stored float under `%d` is an error.
    try {
        p->ReadStr(QStringLiteral("F"), QStringLiteral("%d"));
        FAIL() << "no exception";
    } catch (const EAbort &) {
        FAIL() << "a formatting error is no silent abort";
    } catch (const Exception &e) {
        // Parts of the message are separated by a bare CR. Only the beginning is compared; the
        // wording after the last label is left open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Proměnná: F (dtFloat)\rFormat: %d\rHodnota: 2,5\rChyba: ")))
            << e.message().toStdString();
    }
}

TEST(PolReadStr, TypedReadersAndReportReader)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f, QStringLiteral("Sklad"));
    p->WriteStr(QStringLiteral("F"), QStringLiteral(" 1 5,5"));
    p->WriteStr(QStringLiteral("bad"), QStringLiteral("abc"));
    p->WriteResult(QStringLiteral("r"), 3);
    p->WriteInteger(QStringLiteral("i"), 7);
    EXPECT_DOUBLE_EQ(p->ReadFloat(QStringLiteral("missing")), 0.0);
    // A float read falls back to the stored result, but an integer read does not: for the same `r`
    // it gives 0.
    EXPECT_DOUBLE_EQ(p->ReadFloat(QStringLiteral("r")), 3.0);
    EXPECT_EQ(p->ReadInteger(QStringLiteral("i")), 7);
    EXPECT_EQ(p->ReadInteger(QStringLiteral("r")), 0) << "integers are read as stored only";
    EXPECT_FALSE(p->ReadBool(QStringLiteral("missing")));
    // The name matches in lower case too, and results need no angle brackets here.
    EXPECT_EQ(p->Reader(QStringLiteral("name")), QStringLiteral("Sklad"));
    EXPECT_EQ(p->Reader(QStringLiteral("r")), QStringLiteral("3"));
    EXPECT_EQ(p->Reader(QStringLiteral("i")), QStringLiteral("7"));
    EXPECT_EQ(p->DataType(QStringLiteral("i")), dtInteger);
    EXPECT_EQ(p->ReadVar(QStringLiteral("i")).toInt(), 7);
}

// --- checks and errors --------------------------------------------------------------------

TEST(PolErrors, ANumberThatIsNoFiniteNumberInItsRangeEndsTheCalculation)
{
    // Floats are limited by magnitude, with 1E15 itself still allowed: -2E15 is out of range.
    // 1e309 overflows a double and so is reported as not finite, while 1e308 is finite but too
    // large. Integers must fit 32 bits and have no decimal part. Blank text passes in both
    // readers.
    const struct
    {
        const char *stored;
        bool integer;
        const char *error; // empty: read without an error
    } cases[] = {
        {"NaN", false, "Hodnota \"NaN\" v poli \"v\" není konečné číslo !"},
        {"INF", false, "Hodnota \"INF\" v poli \"v\" není konečné číslo !"},
        {"-INF", false, "Hodnota \"-INF\" v poli \"v\" není konečné číslo !"},
        {"1e309", false, "Hodnota \"1e309\" v poli \"v\" není konečné číslo !"},
        {"abc", false, "Hodnota \"abc\" v poli \"v\" není konečné číslo !"},
        {"1e308", false,
         "Hodnota \"1e308\" v poli \"v\" je mimo rozsah (nejvýše 1\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000,00) !"},
        {"-2E15", false,
         "Hodnota \"-2E15\" v poli \"v\" je mimo rozsah (nejvýše 1\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000,00) !"},
        {"1E15", false, ""},
        {"-20,5", false, ""},
        {"  ", false, ""},
        {"2147483648", true,
         "Hodnota \"2147483648\" v poli \"v\" není celé číslo v rozsahu -2147483648 až 2147483647 !"},
        {"-2147483649", true,
         "Hodnota \"-2147483649\" v poli \"v\" není celé číslo v rozsahu -2147483648 až 2147483647 !"},
        {"1,5", true, "Hodnota \"1,5\" v poli \"v\" není celé číslo v rozsahu -2147483648 až 2147483647 !"},
        {"-2147483648", true, ""},
        {"", true, ""},
    };
    for (const auto &c : cases) {
        tDataFile f = fileOfVersion(5);
        auto p = item(f);
        p->WriteStr(QStringLiteral("v"), QString::fromUtf8(c.stored));
        // Stays empty when nothing is thrown, so one comparison covers both the failing and the
        // passing cases.
        QString error;
        try {
            if (c.integer)
                p->ReadInteger(QStringLiteral("v"));
            else
                p->ReadFloat(QStringLiteral("v"));
        } catch (const EAbort &e) {
            error = e.message();
        }
        EXPECT_EQ(error.toStdString(), c.error) << c.stored;
    }

    // A computed value keeps a sentinel far beyond any input.
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    // The asterisks around the name exempt the value from the limit: 1e100 would be refused as an
    // ordinary input.
    p->WriteFloat(QStringLiteral("*MinSirka*"), 1e100);
    EXPECT_DOUBLE_EQ(p->ReadFloat(QStringLiteral("*MinSirka*")), 1e100);
}

// Equal zero bounds mean that no range is given, and then only an exact zero is refused; -5 and
// 1e-9 both pass. With real bounds, both ends belong to the range.
TEST(PolErrors, OverRozsah)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    const struct
    {
        double v, min, max;
        QString error; // empty: passes
    } cases[] = {
        {0, 0, 0, QStringLiteral("\"pn\" je rovno 0,00 !")},
        {-5, 0, 0, QString()},
        {1e-9, 0, 0, QString()},
        {5, 1, 10, QString()},
        {1, 1, 10, QString()},
        {10, 1, 10, QString()},
        {0.5, 1, 10, QStringLiteral("\"pn\" je mimo rozsah (1,00 až 10,00) !")},
        {1500, 1, 1000, QStringLiteral("\"pn\" je mimo rozsah (1,00 až 1\u00A0000,00) !")},
    };
    for (const auto &c : cases) {
        try {
            p->OverRozsah(c.v, c.min, c.max, QStringLiteral("pn"));
            // Reached only if nothing was thrown, so it fails when an error was expected. An
            // unexpected error fails in the handler, where its message is compared with empty
            // text.
            EXPECT_TRUE(c.error.isEmpty()) << c.v;
        } catch (const EAbort &e) {
            EXPECT_EQ(e.message(), c.error) << c.v;
        }
    }
}

TEST(PolErrors, ErrorTextsAreStoredAsResults)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    // `Error` never returns normally: it throws, with a space and an exclamation mark added to the
    // text.
    EXPECT_THROW(p->Error(QStringLiteral("Chyba")), EAbort);
    try {
        p->Error(QStringLiteral("Chyba"));
    } catch (const EAbort &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chyba !"));
    }
    // Unlike `Error`, this stores the text and throws nothing. The flag `<OkVypocet>` is written
    // along with it, so both keys are checked in the file itself.
    p->SetErrorStr(QStringLiteral("Špatně"));
    EXPECT_EQ(f.ReadString(p->Section(), QStringLiteral("<Error>")), QStringLiteral("Špatně"));
    EXPECT_EQ(f.ReadString(p->Section(), QStringLiteral("<OkVypocet>")), QStringLiteral("0"));
    EXPECT_FALSE(p->OkVypocet());
    // The second text is kept apart from the first, so emptying the first does not make the item
    // valid again. A new calculation clears both.
    p->ErrorEx(QStringLiteral("další"));
    p->SetErrorStr(QString());
    EXPECT_FALSE(p->OkVypocet()) << "the second error text counts too";
    p->Vypocet();
    EXPECT_TRUE(p->OkVypocet());
    EXPECT_TRUE(p->ErrorStrEx.isEmpty());
}

TEST(PolErrors, CalculationRemovesIntermediateValuesOnly)
{
    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    // Only a name with an asterisk at each end and something between them is intermediate. `**`
    // has nothing between and `*x` lacks the closing one, so both must survive, as must results
    // and inputs.
    p->WriteFloat(QStringLiteral("*Te*"), 1);
    p->WriteFloat(QStringLiteral("**"), 2);
    p->WriteFloat(QStringLiteral("*x"), 3);
    p->WriteResult(QStringLiteral("pvyp"), 4.0);
    p->WriteFloat(QStringLiteral("vstup"), 5);
    p->Vypocet();
    const QStringList lines = f.FindSection(p->Section());
    EXPECT_FALSE(lines.join(u'\n').contains(QLatin1String("*Te*")));
    for (const char *kept : {"**=2", "*x=3", "<pvyp>=4", "vstup=5"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(kept))) << kept;
}

// The step runs inside `CalculateStoringError`, which turns an exception into stored error text
// and a false return. Even standard library exceptions are caught, with their `what()` text
// stored.
TEST(PolErrors, ACalculationStepStoresItsErrorButLetsAStopThrough)
{
    const struct
    {
        const char *what;
        std::function<void()> step;
        bool ok;
        const char *error;
    } cases[] = {
        {"success", [] {}, true, ""},
        {"a Czech error", [] { throw EAbort(QStringLiteral("\"a\" je rovno 0,00 !")); }, false,
         "\"a\" je rovno 0,00 !"},
        {"a conversion error", [] { throw EConvertError(QStringLiteral("'x' není platné celé číslo")); },
         false, "'x' není platné celé číslo"},
        {"a library error", [] { throw std::out_of_range("mimo"); }, false, "mimo"},
    };
    for (const auto &c : cases) {
        tDataFile f = fileOfVersion(5);
        auto p = item(f);
        EXPECT_EQ(CalculateStoringError(p.get(), c.step), c.ok) << c.what;
        EXPECT_EQ(p->ErrorStr(), QString::fromUtf8(c.error)) << c.what;
        EXPECT_EQ(p->OkVypocet(), c.ok) << c.what;
    }

    tDataFile f = fileOfVersion(5);
    auto p = item(f);
    // A stop must reach the caller, or the calculations after this one would go on. Nothing is
    // stored, because the item itself did not fail.
    EXPECT_THROW(CalculateStoringError(p.get(), [] { throw EVypocetZastaven(); }), EVypocetZastaven);
    EXPECT_EQ(p->ErrorStr(), QString()) << "a stopped calculation has no error";
}

// --- standards -----------------------------------------------------------------------------

TEST(PolNorma, MainNormaAndConstructionStandard)
{
    // 342, 344 and 101 reduce to their last digit, while 100 and the two-digit values stay as they
    // are. The construction standard is 4 for 4, 45 and 344 and otherwise 2, so it can't be
    // derived from the main one by the same rule: 45 keeps main 45.
    const struct
    {
        int norma, main, konstrukce;
    } cases[] = {
        {2, 2, 2}, {4, 4, 4}, {33, 33, 2}, {35, 35, 2}, {42, 42, 2},
        {45, 45, 4}, {342, 2, 2}, {344, 4, 4}, {100, 100, 2}, {101, 1, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MainNormaOf(c.norma), c.main) << c.norma;
        EXPECT_EQ(NormaKontrukceOf(c.norma), c.konstrukce) << c.norma;
    }
}

// --- binding ---------------------------------------------------------------------------------

TEST(PolBinding, MissingSectionGivesDefaultsAndWritesNothing)
{
    FakeBinder binder;
    tDataFile f = fileOfVersion(5);
    FakeContainer panel;
    panel.values = {{QStringLiteral("PlochaM"), QStringLiteral("99")}};
    panel.defaults = {{QStringLiteral("PlochaM"), QStringLiteral("10")}};
    // The null control in the list must be dropped, as the size check below shows.
    std::unique_ptr<tPol> p(NewPol<tPol>(QStringLiteral("A"), QStringLiteral("\\Místnost"), &f, nullptr,
                                         QList<QObject *>{&panel, nullptr}));
    ASSERT_EQ(p->Ctrl.size(), 1);
    // With no section in the file, the default 10 replaces the 99 left in the panel. Reading must
    // not create the section, otherwise a mere look at an item would change the file.
    p->Read();
    EXPECT_EQ(panel.values[QStringLiteral("PlochaM")], QStringLiteral("10"));
    EXPECT_TRUE(f.FindSection(p->Section()).isEmpty());

    panel.values[QStringLiteral("PlochaM")] = QStringLiteral("25");
    p->Write();
    // Spoils the panel on purpose: only a value really taken from the file can bring back 25, as
    // the default would give 10.
    panel.values[QStringLiteral("PlochaM")] = QStringLiteral("0");
    p->Read();
    EXPECT_EQ(panel.values[QStringLiteral("PlochaM")], QStringLiteral("25"));
    EXPECT_EQ(f.ReadString(p->Section(), QStringLiteral("Name")), QStringLiteral("A"));
}

TEST(PolBinding, PanelMovesOnlyWhenNotShownInItsPlace)
{
    FakeBinder binder;
    tDataFile f = fileOfVersion(5);
    FakeContainer panel, place, elsewhere;
    std::unique_ptr<tMain> m(NewPol<tMain>(QStringLiteral("A"), QStringLiteral("\\Úsek"), nullptr, &panel,
                                           &place, &f, QList<QObject *>{&panel}));
    // The panel stays put only if it is both in the right place and visible. A hidden panel is
    // moved even when its place is already right.
    const struct
    {
        QObject *at;
        bool visible;
        int moves;
    } cases[] = {
        {&place, true, 0},
        {&place, false, 1},
        {&elsewhere, true, 1},
        {nullptr, false, 1},
    };
    for (const auto &c : cases) {
        panel.parentPlace = c.at;
        panel.visible = c.visible;
        // The binder counts across calls, so the counter starts again for each case.
        binder.moves = 0;
        m->Show();
        EXPECT_EQ(binder.moves, c.moves);
        EXPECT_EQ(panel.parentPlace, &place);
        EXPECT_TRUE(panel.visible);
        EXPECT_TRUE(m->Active);
    }
    // Hiding clears the active mark together with visibility; the two have to change together.
    m->Hide();
    EXPECT_FALSE(panel.visible);
    EXPECT_FALSE(m->Active);
}

TEST(PolBinding, NormaTravelsWithPanelItems)
{
    tDataFile f = fileOfVersion(5);
    std::unique_ptr<tMain> m(NewPol<tMain>(QStringLiteral("A"), QStringLiteral("\\Úsek"), nullptr, nullptr,
                                           nullptr, &f, QList<QObject *>()));
    // Set after creation, so it gets into the file only through `Write`.
    m->Norma = 344;
    m->Write();
    // Created with the GUID instead of the name, which points it at the section just written. No
    // `Read` is called: creation alone restores the standard and the name.
    std::unique_ptr<tMain> again(NewPol<tMain>(m->GUID(), QStringLiteral("\\Úsek"), nullptr, nullptr,
                                               nullptr, &f, QList<QObject *>()));
    EXPECT_EQ(again->Norma, 344);
    EXPECT_EQ(again->Name, QStringLiteral("A"));
    EXPECT_EQ(again->MainNorma(), 4);
}

// --- report names and published properties ---------------------------------------------------

TEST(PolNames, InputsFirstThenStoredValues)
{
    FakeBinder binder;
    tDataFile f = fileOfVersion(5);
    FakeContainer panel;
    // Present in the panel only and never written, so that the list has to take it from there.
    panel.values = {{QStringLiteral("Vstup"), QStringLiteral("1")}};
    std::unique_ptr<tPol> p(NewPol<tPol>(QStringLiteral("A"), QStringLiteral("\\Úsek"), &f, nullptr,
                                         QList<QObject *>{&panel}));
    p->WriteResult(QStringLiteral("pvyp"), 2.0);
    const QString names = p->NamesList();
    // Name and GUID come first, then panel inputs, then stored values. Inputs are listed as text,
    // type 3, even when they hold a number; the stored result keeps its angle brackets and is type
    // 1.
    EXPECT_EQ(names, QStringLiteral("Name.type=3\r\nGUID.type=3\r\nVstup.type=3\r\n<pvyp>.type=1\r\n"));
    // Building the list must leave no section with `TEMP` in its name behind.
    for (qsizetype i = 0; i < f.Count(); ++i)
        EXPECT_FALSE(f.SectionName(i).contains(QLatin1String("TEMP")));
    EXPECT_TRUE(f.ReadString(p->Section(), QStringLiteral("Vstup")).isEmpty()) << "inputs are not written";
}

namespace {

// Properties are found through Qt's meta-object, which needs `Q_OBJECT` and, for a class defined
// in a source file, the `.moc` include at the end. A `default:` entry names the text of a
// property's default value; `Flag`, `Value` and `Text` have none. `ReadOnly` has no setter, so it
// could not be restored from a file.
class Published : public tPol
{
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER flag)
    Q_PROPERTY(bool Quiet MEMBER quiet)
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(double Value MEMBER value)
    Q_PROPERTY(QString Text MEMBER text)
    Q_PROPERTY(int ReadOnly READ readOnly)
    Q_CLASSINFO("default:Quiet", "false")
    Q_CLASSINFO("default:Count", "3")

public:
    using tPol::tPol;
    int readOnly() const { return 1; }

    // `quiet` and `count` start at the defaults declared above and have to be kept equal to them,
    // or the first write in the test would store them.
    bool flag = false;
    bool quiet = false;
    int count = 3;
    double value = 0.5;
    QString text = QStringLiteral("t");
};

} // namespace

TEST(PolNames, PublishedPropertiesAreStoredUnlessDefault)
{
    tDataFile f = fileOfVersion(5);
    std::unique_ptr<Published> p(NewPol<Published>(QStringLiteral("A"), QStringLiteral("\\Úsek"), &f, nullptr,
                                                   QList<QObject *>()));
    p->WriteProperty();
    const QStringList lines = f.FindSection(p->Section());
    // `Flag` is false just like `Quiet`, but has no declared default, so it is written as 0.
    EXPECT_TRUE(lines.contains(QStringLiteral("Flag=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Value=0,5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Text=t")));
    // `objectName` is inherited from `QObject` and is not one of the item's own properties, so it
    // must not get into the file.
    for (const char *absent : {"Quiet=", "Count=", "ReadOnly=", "objectName="})
        EXPECT_FALSE(lines.join(u'\n').contains(QString::fromLatin1(absent))) << absent;
    // Once the values differ from their defaults, the same call has to store them.
    p->quiet = true;
    p->count = 4;
    p->WriteProperty();
    EXPECT_TRUE(f.FindSection(p->Section()).contains(QStringLiteral("Quiet=1")));
    EXPECT_TRUE(f.FindSection(p->Section()).contains(QStringLiteral("Count=4")));
}

#include "PolTest.moc"
