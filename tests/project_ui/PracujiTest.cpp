/*
 * Checks the busy window shared by opening a file and generating a protocol. ShowOpening and
 * ShowGenerating each begin a use of the one T_Pracuji instance, and HideWorking ends the latest
 * use, bringing back the outer texts or, after the last one, taking the instance away. Hints
 * follow the same nesting, since the window receives them from its first use to its last. Each
 * test has to end all its uses, or the window would still be up for the next one.
 */
#include "Pracuji.h"

#include "AppHint.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(Pracuji, NestedUsesRestoreTheOuterTexts)
{
    ShowOpening(QStringLiteral("/data/a.vdn"));
    T_Pracuji *w = T_Pracuji::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Otevírám soubor"));
    EXPECT_TRUE(w->Soubor->text().contains(QStringLiteral("a.vdn")));
    ShowGenerating(QStringLiteral("/data/b.vdp"));
    // The same pointer shows that a nested use changes the texts of the existing window and opens
    // no second one.
    EXPECT_EQ(T_Pracuji::Instance(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Generuji protokol"));
    EXPECT_TRUE(w->Soubor->text().contains(QStringLiteral("b.vdp")));
    HideWorking();
    ASSERT_EQ(T_Pracuji::Instance(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Otevírám soubor"));
    EXPECT_TRUE(w->Soubor->text().contains(QStringLiteral("a.vdn")));
    HideWorking();
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
    // One more end of use than uses changes nothing.
    HideWorking();
    EXPECT_EQ(T_Pracuji::Instance(), nullptr);
}

TEST(Pracuji, LongFileNameKeepsItsEnd)
{
    ShowOpening(QStringLiteral("/velmi/dlouha/cesta/k/souboru/ktera/se/nevejde/do/okna/nikdy/a/nikdy/Projekt.vdn"));
    T_Pracuji *w = T_Pracuji::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Soubor->text().startsWith(QStringLiteral("Soubor: ")));
    EXPECT_TRUE(w->Soubor->text().endsWith(QStringLiteral("Projekt.vdn")));
    // 0x2026 is the ellipsis character: the path is shortened between the label "Soubor: " and the
    // file name, which both stay whole.
    EXPECT_TRUE(w->Soubor->text().contains(QChar(0x2026)));
    w->HintInfo(QStringLiteral("Zpracovávám 1. úsek z 3"));
    EXPECT_EQ(w->Info->text(), QStringLiteral("Zpracovávám 1. úsek z 3"));
    HideWorking();
}

// While the busy window is shown, every hint of the program shows in it
// (nested uses included) instead of where hints went before; afterwards they
// go back there.
TEST(Pracuji, TakesTheProgramsHintsWhileShown)
{
    QStringList predtim;
    // SetHintHandler returns the handler it replaces. It is kept for the last line, because this
    // lambda refers to a local list that ends with the test.
    const tHintHandler puvodni = SetHintHandler([&predtim](const QString &t) { predtim << t; });
    ShowOpening(QStringLiteral("/data/a.vdn"));
    T_Pracuji *w = T_Pracuji::Instance();
    ASSERT_NE(w, nullptr);
    ShowAppHint(QStringLiteral("Vytvářím požární úsek \"Sklad\""));
    EXPECT_EQ(w->Info->text(), QStringLiteral("Vytvářím požární úsek \"Sklad\""));
    ShowGenerating(QStringLiteral("/data/b.vdp"));
    ShowAppHint(QStringLiteral("Zpracovávám 1. úsek z 3"));
    EXPECT_EQ(w->Info->text(), QStringLiteral("Zpracovávám 1. úsek z 3"));
    HideWorking();
    ShowAppHint(QStringLiteral("Odstraňuji..."));
    EXPECT_EQ(w->Info->text(), QStringLiteral("Odstraňuji..."));
    // Three hints were sent so far and none reached the outer handler, not even after the inner
    // use ended.
    EXPECT_TRUE(predtim.isEmpty());
    HideWorking();
    ASSERT_EQ(T_Pracuji::Instance(), nullptr);
    ShowAppHint(QStringLiteral("Soubor uložen"));
    EXPECT_EQ(predtim, QStringList{QStringLiteral("Soubor uložen")});
    SetHintHandler(puvodni);
}
