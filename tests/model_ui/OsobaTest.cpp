/*
 * Tests the dialog that computes the persons of one area and the dialog that lists the areas and
 * adds them up. An area travels as the text of a tOsoba, from the single dialog's Value() through
 * the list's Editor into the list, and ZadejPocetOsob loads and stores that list in a tDataFile.
 * The modal dialogs are answered by callbacks that whenModal receives beforehand. Option "Zvysit"
 * is stored separately from the list and depends on the number of the standard.
 */
#include "Osoba.h"

#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"

#include "WidgetTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kSekce = QStringLiteral("\\Místnost\\{B}\\");

// An area with 10 m2 for a person, so the area always fits the count: 5 persons give 50 m2. The
// characters 1 and 2 separate the parts of the table reference.
QString plocha(const char *nazev, int osob)
{
    tOsoba o;
    o.zNazev = QString::fromUtf8(nazev);
    o.vPocetOsob = osob;
    o.zPlocha = osob * 10;
    o.zPlochaNO = 10;
    o.zTabulka = QStringLiteral("1.1") + QChar(1) + QStringLiteral("Kanceláře") + QChar(2);
    return o.Text();
}

} // namespace

TEST(Osoba, NewAreaIsNamedAndComputesItsPersons)
{
    T_Osoba d;
    d.Priprav(QString(), {plocha("a", 1)}, 120);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Zadání počtu osob dle ČSN 730818"));
    EXPECT_EQ(d.edNazev->text(), QStringLiteral("plocha 2"));
    EXPECT_DOUBLE_EQ(d.edPlocha->GetFloat(), 120);
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_FALSE(d.edKoef->isEnabled());
    EXPECT_FALSE(d.edPlochaNO->isEnabled());
    // No table row yet: nothing to compute.
    EXPECT_FALSE(d.btOK->isEnabled());
    // As a table row gives them: 10 m2 a person, coefficient 1,3.
    d.edPlochaNO->SetFloat(10);
    d.edKoef->SetFloat(1.3);
    d.edPocetOsob->SetInteger(5);
    // The larger of two counts wins: 120 / 10 = 12 by area against 5 × 1,3 = 6,5 by the entered
    // persons.
    EXPECT_EQ(d.edVypocteno->GetInteger(), 12);
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_TRUE(d.edPlocha->isEnabled());
    EXPECT_TRUE(d.edPocetOsob->isEnabled());
    d.edPocetOsob->SetInteger(10);
    // Now 10 × 1,3 = 13 exceeds the 12 given by the area.
    EXPECT_EQ(d.edVypocteno->GetInteger(), 13);
    d.edNazev->clear();
    EXPECT_FALSE(d.btOK->isEnabled());
}

TEST(Osoba, ConstantCoefficientMode)
{
    T_Osoba d;
    d.Priprav(QString(), {}, 0);
    d.cbTyp->setCurrentIndex(1);
    // QComboBox sends activated() only for a choice by the user, not for setCurrentIndex, so the
    // test emits it.
    emit d.cbTyp->activated(1);
    EXPECT_DOUBLE_EQ(d.edKoef->GetFloat(), 1.5);
    EXPECT_FALSE(d.sbTabulka->isEnabled());
    EXPECT_EQ(d.meTabulka->toPlainText(), QStringLiteral("Konstatní koeficient"));
    d.edPocetOsob->SetInteger(3);
    // 4,5 rounds to the even 4.
    EXPECT_EQ(d.edVypocteno->GetInteger(), 4);
    const tOsoba o(d.Value());
    EXPECT_EQ(o.zTyp, 1);
    EXPECT_EQ(o.vPocetOsob, 4);
    EXPECT_EQ(o.zTabulka, QStringLiteral("Konstatní koeficient"));
}

TEST(Osoba, ExistingAreaRoundTrips)
{
    const QString text = plocha("Kanceláře", 250);
    T_Osoba d;
    d.Priprav(text, {}, 0);
    EXPECT_TRUE(d.btDalsi->isHidden());
    // The separators of the table reference are shown as a space, while Value() must still return
    // them unchanged.
    EXPECT_EQ(d.meTabulka->toPlainText(), QStringLiteral("1.1 Kanceláře"));
    EXPECT_EQ(d.Value(), text);
}

TEST(ZadaniOsob, TotalIncreaseAndStorage)
{
    // norma picks the standard, ok and zvysit say what the user does, and expected is the count
    // afterwards, where -1 means untouched.
    struct Case { int norma; bool ok, zvysit; int expected; };
    const Case cases[] = {
        {2, true, false, 15},
        {342, true, true, 20},   // 19,5 to the even 20
        {344, false, true, -1},  // cancelled: persons untouched, the option still stored
        {4, true, true, 15},     // no option outside ČSN 73 0834
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.norma);
        tDataFile data;
        data.WriteString(kSekce, QStringLiteral("Osoby"), CommaTextOf({plocha("a", 10), plocha("b", 5)}), wsCommaSep);
        whenModal([c](QDialog *dlg) {
            auto *d = static_cast<T_ZadaniOsob *>(dlg);
            EXPECT_EQ(d->lbSeznam->count(), 2);
            // The integer division puts 342 and 344 together as 34; 2 and 4 give 0, and the option
            // is hidden for them.
            EXPECT_EQ(d->cbZvysit->isHidden(), c.norma / 10 != 34);
            if (!d->cbZvysit->isHidden() && c.zvysit)
                d->cbZvysit->click();
            if (c.ok)
                d->btOk->click();
            else
                d->btStorno->click();
        });
        int po = -1;
        EXPECT_EQ(ZadejPocetOsob(c.norma, data, kSekce, po, 50), c.ok);
        // The areas hold 10 + 5 = 15 persons. The increase gives 15 × 1,3 = 19,5, rounded to 20.
        EXPECT_EQ(po, c.expected);
        // Where the option is hidden, its key must not appear in the data at all.
        EXPECT_EQ(data.ReadString(kSekce, QStringLiteral("Zvysit")).isEmpty(), c.norma / 10 != 34);
        if (c.norma / 10 == 34) {
            EXPECT_EQ(data.ReadBool(kSekce, QStringLiteral("Zvysit"), false), c.zvysit);
        }
        EXPECT_EQ(ParseCommaText(data.ReadCommaString(kSekce, QStringLiteral("Osoby"))).size(), 2);
    }
}

TEST(ZadaniOsob, EmptyListStartsAddingWithTheRoomsArea)
{
    T_ZadaniOsob d(75);
    int volano = 0;
    d.Editor = [&](const QString &in, QString &out) {
        ++volano;
        EXPECT_TRUE(in.isEmpty());
        out = plocha("x", 7);
        return kzOK;
    };
    d.Nastav({});
    EXPECT_EQ(volano, 1);
    EXPECT_EQ(d.Celkem(), 7);
    // The hint is built from the stored area: 7 persons at 10 m2 make 70 m2.
    EXPECT_EQ(d.lbSeznam->item(0)->toolTip(), QStringLiteral("7 osob, plocha 70,00 m2, 1.1 Kanceláře"));
}

TEST(ZadaniOsob, TheDefaultEditorOpensTheAreaDialogWithItsName)
{
    // Editor is left as it is, so a real T_Osoba opens. It must receive the 75 from the
    // constructor, and its cancel must end the adding with an empty list.
    T_ZadaniOsob d(75);
    whenModal([](QDialog *dlg) {
        auto *o = static_cast<T_Osoba *>(dlg);
        EXPECT_EQ(o->edNazev->text(), QStringLiteral("plocha 1"));
        EXPECT_DOUBLE_EQ(o->edPlocha->GetFloat(), 75);
        o->btCancel->click();
    });
    d.Nastav({});
    EXPECT_EQ(d.lbSeznam->count(), 0);
    EXPECT_EQ(d.Celkem(), 0);
}
