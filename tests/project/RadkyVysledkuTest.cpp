/*
 * Checks how RadkyVysledku turns the text of a calculation into the typed lines shown under a
 * compartment. One table-driven test passes a success flag and a text broken by CR LF, then
 * compares the returned list, in which each entry pairs a piece of text with its tDruhRadku. The
 * PrintTo overload makes such a list legible in a failure message.
 */
#include "RadkyVysledku.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand beside
// tRadekVysledku, outside the unnamed namespace below. A kind other than Vysledek or Varovani
// prints as E.
void PrintTo(const tRadekVysledku &r, std::ostream *os)
{
    *os << (r.druh == tDruhRadku::Vysledek ? "V " : r.druh == tDruhRadku::Varovani ? "W " : "E ")
        << r.text.toStdString();
}

namespace {

using D = tDruhRadku;

// The lines under the compartments: a computed result in its lines; the
// findings of the extinguisher count as warnings that say where to settle
// them, once per finding; any other failure as an error; all of a failure
// wrapped to the list's 30 characters.
TEST(RadkyVysledku, FindingsOfTheExtinguisherCountAreWarningsThatSayWhatToDo)
{
    struct Case
    {
        const char *name;
        bool ok;
        QString text;
        QList<tRadekVysledku> lines;
    };
    // A warning loses the closing " !" before its advice is added, while an error keeps it. "Chybí
    // ještě zadat 3 PHP 183B!" has 29 characters, so " -" would make 31 and the dash moves to the
    // next line. The last case shows that lines of one text are judged separately: the first stays
    // an error, the second becomes a warning.
    const Case cases[] = {
        {"results", true, QStringLiteral("SPB=II\r\npv=25,00"),
         {{QStringLiteral("SPB=II"), D::Vysledek}, {QStringLiteral("pv=25,00"), D::Vysledek}}},
        {"no class chosen", false, QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje !"),
         {{QStringLiteral("Není vybrána třída požáru"), D::Varovani},
          {QStringLiteral("nebo stavby pro hasicí"), D::Varovani},
          {QStringLiteral("přístroje - vyberte ji na"), D::Varovani},
          {QStringLiteral("záložce \"Protipožární zásah\""), D::Varovani}}},
        {"garage short of extinguishers", false, QStringLiteral("Chybí ještě zadat 3 PHP 183B! !"),
         {{QStringLiteral("Chybí ještě zadat 3 PHP 183B!"), D::Varovani},
          {QStringLiteral("- doplňte je na záložce"), D::Varovani},
          {QStringLiteral("\"Protipožární zásah\""), D::Varovani}}},
        {"a finding of two lines says it once", false,
         QStringLiteral("Nedostatečný počet hasicích jednotek (3 < 5)\r\nChybí 2 jednotek! !"),
         {{QStringLiteral("Nedostatečný počet hasicích"), D::Varovani},
          {QStringLiteral("jednotek (3 < 5)"), D::Varovani},
          {QStringLiteral("Chybí 2 jednotek! - doplňte"), D::Varovani},
          {QStringLiteral("je na záložce \"Protipožární"), D::Varovani},
          {QStringLiteral("zásah\""), D::Varovani}}},
        {"another failure stays an error", false, QStringLiteral("Chybí výška podlaží !"),
         {{QStringLiteral("Chybí výška podlaží !"), D::Chyba}}},
        {"a warning beside an error", false,
         QStringLiteral("V garážích skupiny 2 musí být SHZ nebo DHZ!\r\nMusí být zadán alespoň jeden hasicí přístroj!"),
         {{QStringLiteral("V garážích skupiny 2 musí být"), D::Chyba},
          {QStringLiteral("SHZ nebo DHZ!"), D::Chyba},
          {QStringLiteral("Musí být zadán alespoň jeden"), D::Varovani},
          {QStringLiteral("hasicí přístroj! - doplňte"), D::Varovani},
          {QStringLiteral("jej na záložce \"Protipožární"), D::Varovani},
          {QStringLiteral("zásah\""), D::Varovani}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RadkyVysledku(c.ok, c.text), c.lines) << c.name;
}

} // namespace
