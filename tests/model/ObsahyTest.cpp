/*
 * Checks one entry of a room's contents (tObsah) and the sums made from several of them. An entry
 * is read from a text of fields separated by backslashes, can be asked for values by name and is
 * written back with Text(). VypoctiObsahy then turns a list of entries and a floor area into the
 * loads of the room. Much of the care goes to three kinds of input that give different results: no
 * text at all, empty fields, and a number that cannot be read.
 */
#include "items/Obsahy.h"

#include <gtest/gtest.h>

using Obsahy::tObsah;

TEST(Obsahy, EmptyTextGivesTheDefaults)
{
    // Without a text the coefficients start at 0,9 and 1. These differ from what empty fields of
    // an existing text give, so the two cases are tested apart.
    const tObsah o;
    EXPECT_EQ(o.zNazev, QString());
    EXPECT_DOUBLE_EQ(o.zKp1, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_EQ(o.zDefKp2, 1);
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 0);
}

// Fields are known only by their position, so empty ones must keep their separators. In this text
// two fields between the table row and 0,85 are empty, and so is one between 0,7 and 40.
TEST(Obsahy, ReadsEveryFieldOfTheTextForm)
{
    // Table rows are stored with their column marks masked.
    const tObsah o(QStringLiteral("Regály\\1\\0\\1,1\\12,5\\0,8\\0,9\\6.1#1Sklad\\\\\\0,85\\0,7\\\\40\\0,7\\0,9\\1\\0\\1"));
    EXPECT_EQ(o.zNazev, QStringLiteral("Regály"));
    // Type 1 makes Hmotnost() ignore the stored mass, 0 here, and compute it from area and m; the
    // last check expects 1500 kg.
    EXPECT_EQ(o.zTyp, 1);
    EXPECT_DOUBLE_EQ(o.zK, 1.1);
    EXPECT_DOUBLE_EQ(o.zPlocha, 12.5);
    EXPECT_DOUBLE_EQ(o.zM, 0.8);
    EXPECT_DOUBLE_EQ(o.zAm, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp1, 0.85);
    EXPECT_DOUBLE_EQ(o.zKp2, 0.7);
    EXPECT_DOUBLE_EQ(o.zProcVody, 40);
    EXPECT_DOUBLE_EQ(o.zKp2T, 0.7);
    EXPECT_DOUBLE_EQ(o.zKp2K, 0.9);
    EXPECT_EQ(o.zHorLatky, 1);
    EXPECT_EQ(o.zDefKp1, 0);
    EXPECT_EQ(o.zDefKp2, 1);
    // Burnt from the surface: 150 minutes at m over the area.
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 150 * 12.5 * 0.8);
}

TEST(Obsahy, EmptyCoefficientFieldsReadAsOneAndEmptyStateAsZero)
{
    // The text breaks off into separators after Am. An empty kp1 reads as 1 and not as the default
    // 0,9, while an empty water share reads as 0.
    const tObsah o(QStringLiteral("Papír\\0\\100\\1\\0\\0\\1\\\\\\\\\\\\\\\\\\\\\\\\"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 100);
    EXPECT_DOUBLE_EQ(o.zKp1, 1);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_DOUBLE_EQ(o.zProcVody, 0);
    EXPECT_DOUBLE_EQ(o.zKp2T, 1);
    EXPECT_EQ(o.zHorLatky, 0);
    EXPECT_EQ(o.zDefKp1, 1);
    // With type 0 the stored mass is returned as it is.
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 100);
}

TEST(Obsahy, AnUnreadableNumberStopsTheReadingThere)
{
    // The "x" stands in the place of K. The fields after it are readable numbers, yet they are not
    // read: the area stays 0 and not 3, and Am stays 0 and not 1,2.
    const tObsah o(QStringLiteral("Dřevo\\0\\50\\x\\3\\0,5\\1,2"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 50);
    EXPECT_DOUBLE_EQ(o.zK, 0);
    EXPECT_DOUBLE_EQ(o.zPlocha, 0);
    EXPECT_DOUBLE_EQ(o.zAm, 0);
    // The rest keeps zero, not the defaults of an empty text.
    EXPECT_DOUBLE_EQ(o.zKp1, 0);
    EXPECT_DOUBLE_EQ(o.zKp2, 0);
}

TEST(Obsahy, ValuesByName)
{
    const tObsah o(QStringLiteral("Dřevo\\0\\1500\\1\\0\\0\\0,9\\"));
    // Names are matched without regard to letter case.
    EXPECT_EQ(o.ReadValue(QStringLiteral("NAZEV")), QStringLiteral("Dřevo"));
    // Without a format a number gets two decimals and its thousands are grouped by a non-breaking
    // space. This form is for display; the stored text must not be grouped.
    EXPECT_EQ(o.ReadValue(QStringLiteral("hmotnost")), QStringLiteral("1\u00A0500,00"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("Am"), QStringLiteral("%4.3n")), QStringLiteral("0,900"));
    EXPECT_EQ(o.ReadValue(QStringLiteral("Nazev"), QStringLiteral("<%s>")), QStringLiteral("<Dřevo>"));
    // An unknown name gives an empty text and no error.
    EXPECT_EQ(o.ReadValue(QStringLiteral("neznamy")), QString());
    // The lines are separated by CR LF. Only the start and the end of the list are fixed here, so
    // names added in the middle do not break the test.
    EXPECT_TRUE(tObsah::NamesList().startsWith(QStringLiteral("Nazev.type=3\r\nTabulkaKp2.type=3\r\n")));
    EXPECT_TRUE(tObsah::NamesList().endsWith(QStringLiteral("Hmotnost.type=1\r\nPopis.type=3\r\n")));
}

// --- Text form written back and the formulas of a room's contents ---

namespace {

// Builds an entry directly, without the text form. The default kp1 and kp2 equal those of a new
// tObsah, so a case names them only when they matter.
tObsah obsah(int typ, double hmotnost, double K, double plocha, double m, double Am, double kp1 = 0.9,
             double kp2 = 1)
{
    tObsah o;
    o.zNazev = QStringLiteral("x");
    o.zTyp = typ;
    o.zHmotnost = hmotnost;
    o.zK = K;
    o.zPlocha = plocha;
    o.zM = m;
    o.zAm = Am;
    o.zKp1 = kp1;
    o.zKp2 = kp2;
    return o;
}

} // namespace

TEST(Obsahy, TextFormRoundTripsWithoutDigitGrouping)
{
    tObsah o;
    o.zNazev = QStringLiteral("Knihy v regálech");
    o.zTyp = 1;
    o.zHmotnost = 12500;
    o.zK = 1.1;
    o.zPlocha = 1234.5;
    o.zM = 0.8;
    o.zAm = 0.9;
    // The characters 1 and 2 are column marks. They must come back unchanged after reading,
    // although the stored text may not contain them in raw form.
    o.zTabulkaAm = QStringLiteral("1.6") + QChar(1) + QStringLiteral("Archivy") + QChar(2);
    o.zKp1 = 0.85;
    o.zKp2 = 0.7;
    o.zProcVody = 1500;
    o.zKp2T = 0.7;
    o.zKp2K = 0.9;
    o.zHorLatky = 2;
    o.zDefKp1 = 0;
    o.zDefKp2 = 1;
    const QString text = o.Text();
    // Thousands are never grouped inside the stored form.
    EXPECT_TRUE(text.contains(QStringLiteral("\\12500,00\\"))) << text.toStdString();
    // Areas are written with two decimals, so 1234,5 becomes "1234,50", while the water share
    // below is written as the whole number "1500".
    EXPECT_TRUE(text.contains(QStringLiteral("\\1234,50\\"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\\1500\\"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x00A0)));
    EXPECT_FALSE(text.contains(QChar(1)));
    const tObsah r(text);
    EXPECT_EQ(r.zNazev, o.zNazev);
    EXPECT_EQ(r.zTyp, 1);
    EXPECT_DOUBLE_EQ(r.zHmotnost, 12500);
    EXPECT_DOUBLE_EQ(r.zPlocha, 1234.5);
    EXPECT_EQ(r.zTabulkaAm, o.zTabulkaAm);
    EXPECT_DOUBLE_EQ(r.zKp1, 0.85);
    EXPECT_DOUBLE_EQ(r.zProcVody, 1500);
    EXPECT_EQ(r.zHorLatky, 2);
    EXPECT_EQ(r.zDefKp1, 0);
    EXPECT_EQ(r.zDefKp2, 1);
    // Writing the entry that was read gives the same text again, so repeated saving does not
    // change the data.
    EXPECT_EQ(r.Text(), text);
}

TEST(Obsahy, GroupedNumbersOfOlderFormsReadBack)
{
    struct Case { const char *hmotnost; double expected; };
    // The thousands may be separated by a non-breaking space, a plain space or a narrow
    // non-breaking space, also more than once: "12 345 678,5" reads as 12345678,5.
    const Case cases[] = {
        {"1\u00A0500,00", 1500}, {"1 500,00", 1500}, {"1\u202F500", 1500}, {"1500", 1500}, {"12\u00A0345\u00A0678,5", 12345678.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hmotnost);
        // Valid fields follow the mass on purpose. An unreadable number stops the reading and
        // leaves zeros behind it, so K and Am equal to 1 prove that the mass was taken in full.
        const tObsah o(QStringLiteral("Dřevo\\0\\") + QString::fromUtf8(c.hmotnost) + QStringLiteral("\\1\\0\\0\\1"));
        EXPECT_DOUBLE_EQ(o.zHmotnost, c.expected);
        EXPECT_DOUBLE_EQ(o.zK, 1);
        EXPECT_DOUBLE_EQ(o.zAm, 1);
    }
}

TEST(Obsahy, BrokenTextKeepsWhatWasReadAndLosesNothingOnWriteBack)
{
    // The reading stops at the area. K, which stands before it, keeps the value 1 that was read.
    const tObsah o(QStringLiteral("Stůl\\0\\80\\1\\x"));
    EXPECT_EQ(o.zNazev, QStringLiteral("Stůl"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 80);
    EXPECT_DOUBLE_EQ(o.zK, 1);
    EXPECT_DOUBLE_EQ(o.zPlocha, 0);
    // The original text stays with the record.
    EXPECT_EQ(o.zValue, QStringLiteral("Stůl\\0\\80\\1\\x"));
}

TEST(Obsahy, FormulasOfARoomsContents)
{
    struct Case {
        const char *what;
        QList<tObsah> obsahy;
        int rodina;
        double Sm, pn, an, vp;
        const char *q45;
    };
    // In family 2, pn = (100 + 100) / 20 = 10 and an = (100 × 0,8 + 100 × 1,0) / 200 = 0,9. In
    // family 4 the second load gives 300 × 2 × 1 × 0,5 = 300, so pn = (90 + 300) / 10 = 39, while
    // an leaves out kp1 and kp2. A floor area of 0 gives pn and vp of 0 and no division, but an
    // and Q45vyp stay the same. An empty list gives zeros in both families.
    const Case cases[] = {
        // Two loads of 100 kg with K 1 and Am 0,8 and 1,0 in 20 m2.
        {"family 2", {obsah(0, 100, 1, 0, 0, 0.8), obsah(0, 100, 1, 0, 0, 1.0)}, 2, 20, 10, 0.9, 0, ""},
        // kp1 0,9 × kp2 1 scales the contribution; an is the mass-weighted K.
        {"family 4", {obsah(0, 100, 1, 0, 0, 0, 0.9, 1), obsah(0, 300, 2, 0, 0, 0, 1, 0.5)}, 4, 10, (90 + 300) / 10.0,
         (100 + 600) / 400.0, 0, ""},
        // Area 2 m2, m 0,5: 150 kg burnt from the surface; vp = 2 × 0,5 × 1 / 10.
        {"surface", {obsah(1, 0, 1, 2, 0.5, 1)}, 2, 10, 15, 1, 0.1, "0,139583333333333"},
        {"room of area 0", {obsah(1, 0, 1, 2, 0.5, 1)}, 2, 0, 0, 1, 0, "0,139583333333333"},
        {"nothing", {}, 2, 20, 0, 0, 0, ""},
        {"nothing, family 4", {}, 4, 20, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Obsahy::tVysledekObsahu r = Obsahy::VypoctiObsahy(c.obsahy, c.rodina, c.Sm);
        EXPECT_NEAR(r.pn, c.pn, 1e-12);
        EXPECT_NEAR(r.an, c.an, 1e-12);
        EXPECT_NEAR(r.vp, c.vp, 1e-12);
        // Q45vyp is a text, compared digit by digit. It is empty unless an entry burns from the
        // surface.
        EXPECT_EQ(r.Q45vyp, QString::fromUtf8(c.q45));
    }
}
