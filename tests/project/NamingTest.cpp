// Names of new items from a mask, and the bulk rename of fire compartments.

#include "Naming.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The dialog's fields as the mask sees them: S, floor 1, number 5, no
// variant, "kuchyň", second number 0.
std::optional<QString> pole(const QString &ctl, const QMap<QString, QString> &extra = {})
{
    QMap<QString, QString> f{{QStringLiteral("edtyp"), QStringLiteral("S")},
                             {QStringLiteral("edpodlazi"), QStringLiteral("1")},
                             {QStringLiteral("edcislo"), QStringLiteral("5")},
                             {QStringLiteral("edvar"), QString()},
                             {QStringLiteral("ednazev"), QStringLiteral("kuchyň")},
                             {QStringLiteral("edcislo2"), QStringLiteral("0")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f[it.key()] = it.value();
    const auto it = f.constFind(ctl.toLower());
    if (it == f.constEnd())
        return std::nullopt;
    return *it;
}

struct MaskCase
{
    const char *mask;
    QMap<QString, QString> extra;
    const char *expected;
};

} // namespace

TEST(NazevZMasky, BuildsTheNameFromTheFields)
{
    const MaskCase cases[] = {
        // Width 2 pads the number; the empty variant leaves its blanks inside.
        {"{TYP} {PODLAŽÍ}.{ČÍSLO:2} {VAR} {NÁZEV}", {}, "S 1.05  kuchyň"},
        {"{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}", {}, "S 1.5  kuchyň"},
        // A second number of 0 is left out, another one is kept.
        {"{ČÍSLO} {NÁZEV} {ČÍSLO2}", {{QStringLiteral("edcislo2"), QStringLiteral("3")}}, "5 kuchyň 3"},
        {"{ČÍSLO:3}", {{QStringLiteral("edcislo"), QStringLiteral("1234")}}, "1234"},
        // Tokens in any case, a token used twice.
        {"{typ}{Typ}-{čÍsLo}", {}, "SS-5"},
        {"{FOO} {NÁZEV}", {}, "?edFOO? kuchyň"},
        // A value holding a token of its own is taken as typed, once.
        {"{NÁZEV} {ČÍSLO}", {{QStringLiteral("ednazev"), QStringLiteral("{NÁZEV}x")}}, "{NÁZEV}x 5"},
        {"{NÁZEV}", {{QStringLiteral("ednazev"), QStringLiteral("{TYP")}}, "{TYP"},
        // Braces that close nothing stay as they are.
        {"A {TYP", {}, "A {TYP"},
        {"} {TYP} {", {}, "} S {"},
        {"", {}, ""},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(NazevZMasky(QString::fromUtf8(c.mask), [&](const QString &ctl) { return pole(ctl, c.extra); }),
                  QString::fromUtf8(c.expected))
            << c.mask;
}

TEST(NazevZMasky, TokenNamesTheControlWithoutDiacritics)
{
    EXPECT_EQ(OvladacTokenu(QStringLiteral("PODLAŽÍ")), QStringLiteral("edPODLAZI"));
    EXPECT_EQ(OvladacTokenu(QStringLiteral("ČÍSLO2:3")), QStringLiteral("edCISLO2"));
    EXPECT_EQ(OvladacTokenu(QStringLiteral("NÁZEV")), QStringLiteral("edNAZEV"));
}

TEST(VycistiNazev, DropsTheTrailingCounter)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Kuchyň (2)", "Kuchyň"}, {"Sklad 12", "Sklad"}, {"(3)", ""},
        // Digits inside the name stay once a blank ends the counter.
        {"A1 (2)", "A1"}, {"1.01 kuchyň", "1.01 kuchyň"}, {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(VycistiNazev(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(PrejmenovaniFormat, EnablesRenameOnlyForAUsableFormat)
{
    const std::pair<const char *, bool> cases[] = {
        {"N 1.{PU} *", true}, {"A{PU} *", true}, {"{pu} *", true}, {"{Pu} *", true},
        {"* {PU}", false}, {"{PU}*", false}, {"{PU} x", false},
        {"*", true}, {"Sklad *", true}, {"* Sklad", false}, {"Sklad", false}, {"", false},
    };
    for (const auto &[format, ok] : cases)
        EXPECT_EQ(Prejmenovani::FormatPlatny(QString::fromUtf8(format)), ok) << format;
}

namespace {

struct RenameCase
{
    const char *format;
    int od;
    bool pred;
    QList<Prejmenovani::Polozka> before;
    QList<Prejmenovani::Polozka> after;
};

Prejmenovani::Polozka P(const char *name, bool marked)
{
    return {QString::fromUtf8(name), marked};
}

} // namespace

TEST(Prejmenovani, RenamesTheMarkedEntries)
{
    const RenameCase cases[] = {
        {"N 1.{PU} *", 1, false,
         {P("N 1.7 Sklad", true), P("N 1.8 Kancelář", true)},
         {P("N 1.1 Sklad", false), P("N 1.2 Kancelář", false)}},
        // Too few blanks: unchanged, still marked, and it takes no number.
        {"N 1.{PU} *", 1, false,
         {P("N 1.7 Sklad", true), P("Sklad", true), P("N 2.1 Chodba", true), P("X Y Z", false)},
         {P("N 1.1 Sklad", false), P("Sklad", true), P("N 1.2 Chodba", false), P("X Y Z", false)}},
        {"A{PU} *", 5, true, {P("X", true), P("Y", true)}, {P("A5 X", false), P("A6 Y", false)}},
        {"B *", 1, true, {P("X 1", true)}, {P("B X 1", false)}},
        {"*", 1, false, {P("Sklad 2", true)}, {P("Sklad 2", false)}},
        // "{Pu}" passes the check and is a number like "{PU}".
        {"{Pu} *", 3, false, {P("1 Sklad", true)}, {P("3 Sklad", false)}},
        // A percent sign of the user's is text, not a placeholder.
        {"50% {PU} *", 1, false, {P("a b Sklad", true)}, {P("50% 1 Sklad", false)}},
        // Text of the old name that looks like the format is kept.
        {"N *", 1, false, {P("A {PU} %s", true)}, {P("N {PU} %s", false)}},
        {"  N *  ", 1, false, {P("A Sklad", true)}, {P("N Sklad", false)}},
    };
    for (const RenameCase &c : cases) {
        QList<Prejmenovani::Polozka> l = c.before;
        Prejmenovani::Prejmenuj(l, QString::fromUtf8(c.format), c.od, c.pred);
        ASSERT_EQ(l.size(), c.after.size());
        for (qsizetype i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].nazev, c.after[i].nazev) << c.format << " #" << i;
            EXPECT_EQ(l[i].oznacena, c.after[i].oznacena) << c.format << " #" << i;
        }
    }
}

TEST(Prejmenovani, MarkingMatchesTheBeginningInAnyCase)
{
    EXPECT_TRUE(Prejmenovani::Odpovida(QStringLiteral("N 1.1 Sklad"), QString()));
    EXPECT_TRUE(Prejmenovani::Odpovida(QStringLiteral("N 1.1 Sklad"), QStringLiteral("n 1")));
    EXPECT_FALSE(Prejmenovani::Odpovida(QStringLiteral("N 1.1 Sklad"), QStringLiteral("Sklad")));
}
