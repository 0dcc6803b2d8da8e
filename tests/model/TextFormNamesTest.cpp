// Names and descriptions typed by the user inside the backslash-separated text
// forms of contents, warehouse contents, persons and openings.

#include "items/Obsah45.h"
#include "items/Obsahy.h"
#include "items/OtvorVstup.h"
#include "items/Otvory.h"
#include "items/Osoby.h"

#include <gtest/gtest.h>

namespace {

const QString kNazvy[] = {
    QStringLiteral("stul\\zidle"),
    QStringLiteral("\\"),
    QStringLiteral("sklad\\\\2\\"),
    QStringLiteral("vlhkost 50 %"),
    // What the escaped form of a backslash looks like, typed by hand.
    QStringLiteral("kód %5C a %25"),
};

} // namespace

TEST(TextFormNames, EveryRecordKeepsANameWithBackslashesAndItsValues)
{
    for (const QString &nazev : kNazvy) {
        SCOPED_TRACE(nazev.toStdString());

        Obsahy::tObsah o;
        o.zNazev = nazev;
        o.zHmotnost = 100;
        o.zK = 1.2;
        o.zAm = 0.9;
        const Obsahy::tObsah o2(o.Text());
        EXPECT_EQ(o2.zNazev, nazev);
        EXPECT_DOUBLE_EQ(o2.zHmotnost, 100);
        EXPECT_DOUBLE_EQ(o2.zK, 1.2);
        EXPECT_DOUBLE_EQ(o2.zAm, 0.9);

        tObsah45 s;
        s.zNazev = nazev;
        s.zH = 17.5;
        s.zPlocha = 40;
        s.zM = 0.8;
        const tObsah45 s2(s.Text());
        EXPECT_EQ(s2.zNazev, nazev);
        EXPECT_DOUBLE_EQ(s2.zH, 17.5);
        EXPECT_DOUBLE_EQ(s2.zPlocha, 40);
        EXPECT_DOUBLE_EQ(s2.zM, 0.8);

        tOsoba p;
        p.zNazev = nazev;
        p.vPocetOsob = 12;
        p.zPlocha = 60;
        p.zTyp = 1;
        const tOsoba p2(p.Text());
        EXPECT_EQ(p2.zNazev, nazev);
        EXPECT_EQ(p2.vPocetOsob, 12);
        EXPECT_DOUBLE_EQ(p2.zPlocha, 60);
        EXPECT_EQ(p2.zTyp, 1);

        // An opening as its dialog writes it and as the record writes it.
        const QString zDialogu = HodnotaOtvoru(nazev, QStringLiteral("1,50"), QStringLiteral("1,20"),
                                               QStringLiteral("2"), QStringLiteral("1,25"), 0);
        const tOtvor w(zDialogu);
        EXPECT_EQ(w.nNazev, nazev);
        EXPECT_EQ(NazevOtvoru(zDialogu), nazev);
        EXPECT_DOUBLE_EQ(w.nPlocha, 1.5);
        EXPECT_DOUBLE_EQ(w.nVyska, 1.2);
        EXPECT_EQ(w.nPocet, 2);
        EXPECT_DOUBLE_EQ(w.nSirka, 1.25);
        const tOtvor w2(w.AsString());
        EXPECT_EQ(w2.nNazev, nazev);
        EXPECT_DOUBLE_EQ(w2.nPlocha, 1.5);
        EXPECT_EQ(w2.nPocet, 2);
    }
}

TEST(TextFormNames, ABackslashInADescriptionCountsItsFireLoad)
{
    // 100 kg of K 1,0 on 50 m2 is 2 kg/m2 more, whatever the description.
    Obsahy::tObsah a;
    a.zNazev = QStringLiteral("stul");
    a.zHmotnost = 100;
    a.zK = 1;
    a.zAm = 1;
    Obsahy::tObsah b = a;
    b.zNazev = QStringLiteral("stul\\zidle");
    const double sNazvem = Obsahy::VypoctiObsahy({Obsahy::tObsah(b.Text())}, 2, 50).pn;
    EXPECT_DOUBLE_EQ(sNazvem, Obsahy::VypoctiObsahy({Obsahy::tObsah(a.Text())}, 2, 50).pn);
    EXPECT_DOUBLE_EQ(sNazvem, 2);
}

TEST(TextFormNames, TextsOfOlderFilesReadAsBefore)
{
    // Written before a backslash could be kept: a percent sign stands as
    // typed, and a name is whatever comes before the first backslash.
    const Obsahy::tObsah o(QStringLiteral("sušina 20 %\\0\\100\\1\\0\\0\\1"));
    EXPECT_EQ(o.zNazev, QStringLiteral("sušina 20 %"));
    EXPECT_DOUBLE_EQ(o.zHmotnost, 100);
    const tOtvor w(QStringLiteral("okno 50%\\1,50\\1,20\\2\\1,25\\0"));
    EXPECT_EQ(w.nNazev, QStringLiteral("okno 50%"));
    EXPECT_EQ(w.nPocet, 2);
    const tOsoba p(QStringLiteral("hala\\10\\100\\10\\0\\1\\0\\"));
    EXPECT_EQ(p.zNazev, QStringLiteral("hala"));
    EXPECT_EQ(p.vPocetOsob, 10);
}
