/*
 * Checks the texts that tell the user which standards, version and update date the program has,
 * first through the functions that build them and then in the about window itself. The two lookups
 * of an edition write into a string passed to them, so what one call leaves there is the starting
 * point of the next. Lines in these texts end with a carriage return alone.
 */
#include "About.h"
#include "Functions.h"

#include "DrLabel.h"
#include "WidgetTestUtil.h"

#include <QLabel>

namespace {

TEST(VerzeNormy, GivesTheEditionOfAKnownCodeAndLeavesOthersAlone)
{
    // One string goes through all four calls, so their order matters. For the unlisted code 42
    // VerzeNormy leaves it as it was, while VerzeNormyRadek replaces it with a bare line end and
    // so wipes out the edition left by code 34.
    QString text = QStringLiteral("beze změny");
    VerzeNormy(42, text);
    EXPECT_EQ(text, QStringLiteral("beze změny"));
    VerzeNormy(34, text);
    EXPECT_EQ(text, QStringLiteral("ČSN 73 0834 vydání březen 2011"));
    VerzeNormyRadek(42, text);
    EXPECT_EQ(text, QStringLiteral("\r"));
    VerzeNormyRadek(45, text);
    EXPECT_EQ(text, QStringLiteral("ČSN 73 0845 vydání leden 2010\r"));
}

TEST(InfoONormach, ListsTheFiveStandardsThenAnEmptyLineAndTheOtherBlock)
{
    // The whole text is compared, so a changed edition, order or line end in any entry has to be
    // changed here as well.
    EXPECT_EQ(InfoONormachText(),
              QStringLiteral("Program byl vytvořen s použitím následujících verzí norem:\r\r"
                             "ČSN 73 0802 vydání únor 2020\r"
                             "ČSN 73 0804 vydání únor 2020\r"
                             "ČSN 73 0833 vydání únor 2020\r"
                             "ČSN 73 0834 vydání březen 2011\r"
                             "ČSN 73 0845 vydání leden 2010\r"
                             "\r"
                             "ČSN 73 0818 vydání červenec 1997, změna Z1 07/2002\r"
                             "ČSN 73 0824 vydání prosinec 1992\r"
                             "ČSN 73 0835 vydání únor 2020\r"
                             "ČSN 73 0873 vydání červen 2003\r"
                             "ČSN 73 0875 vydání duben 2011\r"
                             "\r"
                             "Vyhláška MV č. 23/2008 Sb. vydání červenec 2008 (novela 268/2011 sbírky 9/2011)\r"));
}

TEST(VerzeProgramu, DropsLeadingNonDigitsAndTrailingNulls)
{
    // Without a digit everything is dropped and only the prefix remains, with its trailing space.
    EXPECT_EQ(VerzeProgramuText(QStringLiteral("?")), QStringLiteral("verze "));
    // The nulls to be dropped are characters of value 0, not the digit: the last case keeps the
    // final 0 of 20.1.0.10.
    EXPECT_EQ(VerzeProgramuText(QStringLiteral("v20.1.0.0") + QChar(0) + QChar(0)), QStringLiteral("verze 20.1.0.0"));
    EXPECT_EQ(VerzeProgramuText(QStringLiteral("20.1.0.10")), QStringLiteral("verze 20.1.0.10"));
}

TEST(DatumAktualizace, UsesTheDayAPointAndTheCzechMonthName)
{
    // The day has no leading zero and no space after its point, so day 3 gives "3.prosinec".
    EXPECT_EQ(DatumAktualizace(QDate(2026, 12, 3)), QStringLiteral("3.prosinec 2026"));
    EXPECT_EQ(DatumAktualizace(QDate(2020, 2, 29)), QStringLiteral("29.únor 2020"));
}

TEST(AboutWindow, ShowsTheProductEditionAndVersionOnThePaleYellowPanel)
{
    T_About about;
    EXPECT_EQ(about.size(), QSize(630, 314));
    EXPECT_EQ(about.DRLabel1->text(), QStringLiteral("Velodan"));
    EXPECT_EQ(about.DRLabel5->text(), QStringLiteral("Office 2020"));
    EXPECT_EQ(about.DRLabel2->text(), QStringLiteral("Výpočet požárního zatížení dle ČSN 73 08xx"));
    EXPECT_EQ(about.Panel1->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xB4));
    EXPECT_TRUE(about.lbVerze->text().startsWith(QStringLiteral("verze: ")));
    // Together with the check above this requires some text after the prefix, whatever the version
    // is.
    EXPECT_NE(about.lbVerze->text(), QStringLiteral("verze: "));
    EXPECT_TRUE(about.LastAkt->text().startsWith(QStringLiteral("datum poslední aktualizace: ")));
    EXPECT_EQ(gRokVerze, QStringLiteral("2020"));
    EXPECT_TRUE(gVerzeProgramu.startsWith(QStringLiteral("verze ")));
    // Every caption fits its label whole.
    for (TDRLabel *l : {about.DRLabel1, about.DRLabel5, about.DRLabel2})
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
}

TEST(AboutWindow, AClickOnThePictureClosesIt)
{
    T_About about;
    about.show();
    // The click is delivered before the call returns, so the result can be checked at once. The
    // window lives on the stack, so closing may hide it but must not delete it.
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
