/*
 * Tests the dialog for one content of a room and the dialog that lists the contents and works out
 * pn and an. The single dialog is filled by Priprav, checks itself as its edits change and gives
 * the content back through Value() as text, which Obsahy::tObsah can read again. The list dialog
 * gets such texts from its Editor, which the tests replace with lambdas, and recomputes its
 * results after adding, editing and deleting. ZadejObsahMistnosti joins the list to a tDataFile,
 * so the storage test covers the whole path from stored text to returned numbers.
 */
#include "Obsah.h"

#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"
#include "RadioGroup.h"

#include "WidgetTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kSekce = QStringLiteral("\\Místnost\\{A}\\");

// A content of 100 kg with K 1 and Am as given, family 2.
QString obsah(const char *nazev, double Am)
{
    Obsahy::tObsah o;
    o.zNazev = QString::fromUtf8(nazev);
    o.zHmotnost = 100;
    o.zK = 1;
    o.zAm = Am;
    return o.Text();
}

} // namespace

TEST(Obsah, LayoutFollowsTheFamily)
{
    T_Obsah d;
    // The third and fourth arguments are the Sm and Hsc that the area button uses. That button is
    // hidden here, where the last argument is 2, and shows for 45 as long as the list is short
    // enough.
    d.Priprav(QString(), 2, 20, 3, {}, 2);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Obsah místnosti"));
    EXPECT_EQ(d.lbAm->text(), QStringLiteral("Součinitel Am"));
    EXPECT_TRUE(d.cbNeznKp1->isHidden());
    EXPECT_TRUE(d.edKp2->isHidden());
    EXPECT_TRUE(d.rgHorLatky->isHidden());
    EXPECT_TRUE(d.btPlocha->isHidden());
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_EQ(d.edNazev->text(), QStringLiteral("obsah 1"));

    T_Obsah d4;
    d4.Priprav(obsah("Stůl", 1), 4, 20, 3, {obsah("a", 1), obsah("b", 1)}, 45);
    EXPECT_EQ(d4.lbAm->text(), QStringLiteral("kp1"));
    EXPECT_FALSE(d4.cbNeznKp1->isHidden());
    EXPECT_FALSE(d4.edKp2->isHidden());
    EXPECT_FALSE(d4.rgHorLatky->isHidden());
    // An existing content offers no "Další"; two contents hide the area button.
    EXPECT_TRUE(d4.btDalsi->isHidden());
    EXPECT_TRUE(d4.btPlocha->isHidden());
    EXPECT_EQ(d4.edNazev->text(), QStringLiteral("Stůl"));
}

TEST(Obsah, OkNeedsACompleteContent)
{
    // One row is a full set of entries and the expected state of OK. The numbers are kept as text,
    // so that they pass through the same parsing as typed ones. typ 0 gives the content by mass,
    // typ 1 by area and m.
    struct Case { const char *what; int rodina, typ; const char *nazev, *hmotnost, *K, *plocha, *m, *am, *kp2; bool ok; };
    // Some rows fill the inputs of the other mode on purpose: "no mass" has area 5 and m 1,
    // "surface without m" has a mass of 100, and neither may enable OK. In family 4 both kp1 and
    // kp2 must lie above 0 and not exceed 1.
    const Case cases[] = {
        {"mass", 2, 0, "a", "100", "1", "0", "0", "0,8", "1", true},
        {"no name", 2, 0, "", "100", "1", "0", "0", "0,8", "1", false},
        {"no mass", 2, 0, "a", "0", "1", "5", "1", "0,8", "1", false},
        {"no K", 2, 0, "a", "100", "0", "0", "0", "0,8", "1", false},
        {"no Am", 2, 0, "a", "100", "1", "0", "0", "0", "1", false},
        {"surface", 2, 1, "a", "0", "1", "5", "0,5", "0,8", "1", true},
        {"surface without m", 2, 1, "a", "100", "1", "5", "0", "0,8", "1", false},
        {"family 4", 4, 0, "a", "100", "1", "0", "0", "0,9", "1", true},
        {"kp1 above 1", 4, 0, "a", "100", "1", "0", "0", "1,2", "1", false},
        {"kp2 above 1", 4, 0, "a", "100", "1", "0", "0", "0,9", "1,5", false},
        {"kp2 0", 4, 0, "a", "100", "1", "0", "0", "0,9", "0", false},
        {"big mass", 2, 0, "a", "12 500,00", "1", "0", "0", "0,8", "1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        T_Obsah d;
        d.Priprav(QString(), c.rodina, 20, 3, {}, c.rodina);
        d.cbTyp->setCurrentIndex(c.typ);
        d.edNazev->setText(QString::fromUtf8(c.nazev));
        d.edHmotnost->setText(QString::fromUtf8(c.hmotnost));
        d.edK->setText(QString::fromUtf8(c.K));
        d.edPlocha->setText(QString::fromUtf8(c.plocha));
        d.edM->setText(QString::fromUtf8(c.m));
        d.edAm->setText(QString::fromUtf8(c.am));
        d.edKp2->setText(QString::fromUtf8(c.kp2));
        EXPECT_EQ(d.btOK->isEnabled(), c.ok);
        EXPECT_EQ(d.btDalsi->isEnabled(), c.ok);
    }
}

TEST(Obsah, ModeEnablesItsInputsAndTheAreaIsComputedForWarehouses)
{
    T_Obsah d;
    d.Priprav(QString(), 4, 10, 8, {}, 45);
    EXPECT_FALSE(d.btPlocha->isHidden());
    EXPECT_EQ(d.btPlocha->toolTip(), QStringLiteral("Sm=10,00, Hsc=8,00"));
    EXPECT_TRUE(d.edHmotnost->isEnabled());
    EXPECT_FALSE(d.edPlocha->isEnabled());
    EXPECT_FALSE(d.btPlocha->isEnabled());
    // From code, setCurrentIndex sends only the index change and not activated(), so the inputs
    // must follow the change of index itself.
    d.cbTyp->setCurrentIndex(1);
    EXPECT_FALSE(d.edHmotnost->isEnabled());
    EXPECT_TRUE(d.edPlocha->isEnabled());
    EXPECT_TRUE(d.edM->isEnabled());
    d.btPlocha->click();
    // 4 × Sm × Hsc^(1/3) = 4 × 10 × 2.
    EXPECT_DOUBLE_EQ(d.edPlocha->GetFloat(), 80);
}

TEST(Obsah, TheModeListShowsWhetherItHasTheFocus)
{
    T_Obsah d;
    d.Priprav(QString(), 2, 10, 8, {}, 2);
    showActive(&d);
    // Reads the palette anew at each call, because the colour changes with the focus.
    const auto barva = [&d] { return d.cbTyp->palette().color(QPalette::Base); };
    d.edNazev->setFocus();
    // Lets pending focus and palette events run before the colour is compared.
    QApplication::processEvents();
    EXPECT_EQ(barva(), QApplication::palette().color(QPalette::ToolTipBase));
    d.cbTyp->setFocus();
    QApplication::processEvents();
    // Without the focus the colour check below would say nothing, so the test stops here if the
    // window system did not grant it.
    ASSERT_TRUE(d.cbTyp->hasFocus());
    EXPECT_EQ(barva(), QApplication::palette().color(QPalette::Base));
}

TEST(Obsah, DefaultCoefficientsFollowTheStateOfTheSubstance)
{
    T_Obsah d;
    d.Priprav(QString(), 4, 10, 3, {}, 4);
    EXPECT_TRUE(d.cbNeznKp1->isChecked());
    EXPECT_DOUBLE_EQ(d.edAm->GetFloat(), 0.9);
    EXPECT_DOUBLE_EQ(d.edKp2->GetFloat(), 1);
    d.rgHorLatky->SetItemIndex(1);
    // Sends the click signal by hand, as a user's choice in the group would. With "nezn." still
    // checked, Am then goes from the default 0,9 to 1.
    emit d.rgHorLatky->itemClicked();
    EXPECT_DOUBLE_EQ(d.edAm->GetFloat(), 1);
    EXPECT_EQ(d.edAm->Hint(), QStringLiteral("Výchozí hodnota"));
    // A value typed by the user unchecks "nezn.".
    showActive(&d);
    d.edKp2->setFocus();
    // The whole text is selected so that the typed 0,5 replaces the default instead of being added
    // to it. Only the box beside the edited coefficient may lose its check.
    d.edKp2->selectAll();
    typeText(d.edKp2, QStringLiteral("0,5"));
    EXPECT_FALSE(d.cbNeznKp2->isChecked());
    EXPECT_TRUE(d.cbNeznKp1->isChecked());
}

TEST(Obsah, ValueWritesTheEntriesWithoutDigitGrouping)
{
    Obsahy::tObsah o;
    o.zNazev = QStringLiteral("Regály");
    o.zTyp = 1;
    o.zK = 1.1;
    o.zPlocha = 1250;
    o.zM = 0.8;
    o.zAm = 0.9;
    // The characters 1 and 2 are separators inside the table reference. They have to survive the
    // way through the dialog unchanged, or the reference could not be compared as equal below.
    o.zTabulkaK = QStringLiteral("4") + QChar(1) + QStringLiteral("Papír") + QChar(2);
    const QString text = o.Text();
    T_Obsah d;
    d.Priprav(text, 2, 20, 3, {}, 2);
    EXPECT_EQ(d.Value(), text);
    d.edPlocha->SetFloat(12345.5);
    const Obsahy::tObsah r(d.Value());
    EXPECT_DOUBLE_EQ(r.zPlocha, 12345.5);
    // With digit grouping the field would hold a separator after 12, and this search would fail.
    EXPECT_TRUE(d.Value().contains(QStringLiteral("\\12345,50\\")));
    EXPECT_EQ(r.zTabulkaK, o.zTabulkaK);
    EXPECT_TRUE(d.btOK->isEnabled());
}

TEST(ZadaniObsahu, ListAddsEditsAndDeletesWithResults)
{
    T_ZadaniObsahu d(2, 2, 20, 3);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Výpočet pn a an"));
    QList<tKonecZadani> odpovedi = {kzDalsi, kzOK};
    QList<QString> nove = {obsah("první", 0.8), obsah("druhý", 1.0)};
    int volano = 0;
    // Plays a series of two dialogs: call 0 returns "první" with kzDalsi, call 1 returns "druhý"
    // with kzOK. volano is raised only in the return, after the text was chosen. A surplus call
    // would get kzStorno and show in the count.
    d.Editor = [&](const QString &in, QString &out) {
        EXPECT_TRUE(in.isEmpty());
        out = nove.value(volano);
        return odpovedi.value(volano++, kzStorno);
    };
    // An empty list starts adding at once; "Další" asks for another.
    d.Nastav({});
    EXPECT_EQ(volano, 2);
    ASSERT_EQ(d.lbSeznam->count(), 2);
    EXPECT_EQ(d.lbSeznam->item(1)->text(), QStringLiteral("druhý"));
    EXPECT_EQ(d.lbSeznam->currentRow(), 1);
    // Each content gives 100 kg × 1 / 20 m2 = 5, together 10. The mean of Am is weighted by these
    // shares: (5 × 0,8 + 5 × 1,0) / 10 = 0,9.
    EXPECT_DOUBLE_EQ(d.edPn->GetFloat(), 10);
    EXPECT_DOUBLE_EQ(d.edAn->GetFloat(), 0.9);

    d.Editor = [&](const QString &in, QString &out) {
        EXPECT_TRUE(in.startsWith(QStringLiteral("první")));
        out = obsah("upravený", 1.0);
        return kzOK;
    };
    d.lbSeznam->setCurrentRow(0);
    d.Uprav();
    EXPECT_EQ(d.lbSeznam->item(0)->text(), QStringLiteral("upravený"));
    // Both contents now have Am 1,0, so the weighted mean has to be recomputed to 1.
    EXPECT_DOUBLE_EQ(d.edAn->GetFloat(), 1.0);

    // Deleting selects the same position, or the last one.
    d.lbSeznam->setCurrentRow(1);
    // Key events and the focus need a shown, active window.
    showActive(&d);
    d.lbSeznam->setFocus();
    QTest::keyClick(d.lbSeznam, Qt::Key_Delete);
    ASSERT_EQ(d.lbSeznam->count(), 1);
    EXPECT_EQ(d.lbSeznam->currentRow(), 0);
    // One content of 100 kg on 20 m2 is left: 100 / 20 = 5.
    EXPECT_DOUBLE_EQ(d.edPn->GetFloat(), 5);
    d.Odstran();
    EXPECT_EQ(d.lbSeznam->count(), 0);
    // Nothing selected: nothing happens.
    QTest::keyClick(d.lbSeznam, Qt::Key_Delete);
    EXPECT_EQ(d.lbSeznam->count(), 0);
    EXPECT_DOUBLE_EQ(d.edPn->GetFloat(), 0);

    // In family 4 the dialog gives pn alone, so the field for an and its label are hidden.
    T_ZadaniObsahu d4(4, 4, 20, 3);
    EXPECT_EQ(d4.windowTitle(), QStringLiteral("Výpočet pn"));
    EXPECT_TRUE(d4.edAn->isHidden());
    EXPECT_TRUE(d4.lbAn->isHidden());
}

TEST(ZadaniObsahu, OkStoresTheListAndCancelKeepsTheProject)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        tDataFile data;
        data.WriteString(kSekce, QStringLiteral("PnAn"), CommaTextOf({obsah("první", 0.8)}), wsCommaSep);
        // A copy of the whole project text before the dialog, compared after a cancel to prove
        // that nothing was written.
        QStringList pred;
        data.SaveTo(pred);
        // A content given by its surface, so that vp gets a value other than zero; the stored
        // "první" is given by mass.
        Obsahy::tObsah povrch;
        povrch.zNazev = QStringLiteral("povrch");
        povrch.zTyp = 1;
        povrch.zK = 1;
        povrch.zPlocha = 2;
        povrch.zM = 0.5;
        povrch.zAm = 1;
        whenModal([ok, povrch](QDialog *dlg) {
            auto *d = static_cast<T_ZadaniObsahu *>(dlg);
            d->Editor = [povrch](const QString &, QString &out) {
                out = povrch.Text();
                return kzOK;
            };
            d->Pridej();
            (ok ? d->btOk : d->btStorno)->click();
        });
        // Start values that no real result can equal, so an untouched output can be told from a
        // written one.
        double vp = -1, an = -1, pn = -1;
        // Here the height 3 comes before the area 20, the other way round than in the constructor
        // of T_ZadaniObsahu.
        EXPECT_EQ(ZadejObsahMistnosti(2, 2, data, kSekce, 3, 20, vp, an, pn), ok);
        // vp = 2 × 0,5 × 1 / 20, returned also after a cancel.
        EXPECT_DOUBLE_EQ(vp, 0.05);
        if (ok) {
            // The mass content gives 100 / 20 = 5 and the surface content the remaining 7,5, which
            // is 150 × vp.
            EXPECT_DOUBLE_EQ(pn, 12.5);
            const QStringList ulozene = ParseCommaText(data.ReadCommaString(kSekce, QStringLiteral("PnAn")));
            ASSERT_EQ(ulozene.size(), 2);
            EXPECT_EQ(ulozene.at(1), povrch.Text());
            // OK also stores this derived value, with a decimal comma and 15 significant digits
            // instead of the fixed decimals of the edits.
            EXPECT_EQ(data.ReadString(kSekce, QStringLiteral("Q45vyp")), QStringLiteral("0,139583333333333"));
        } else {
            // After a cancel pn keeps its start value, although vp was returned.
            EXPECT_DOUBLE_EQ(pn, -1);
            QStringList po;
            data.SaveTo(po);
            EXPECT_EQ(po, pred);
        }
    }
}

TEST(Obsah, LargeNumbersKeepAllTheirDigits)
{
    // The edits show fixed decimals whatever the program's default float
    // format is: a general two-digit format would turn 12 345,5 into 12 000.
    T_Obsah d;
    d.Priprav(QString(), 2, 20, 3, {}, 2);
    d.edHmotnost->SetFloat(12345.5);
    EXPECT_DOUBLE_EQ(d.edHmotnost->GetFloat(), 12345.5);
    EXPECT_DOUBLE_EQ(Obsahy::tObsah(d.Value()).zHmotnost, 12345.5);
}

TEST(Obsah, AnEmptyEditDoesNotCutTheStoredContent)
{
    // An empty field would stop the reading there and lose every later
    // value; an empty edit is stored as 0.
    T_Obsah d;
    d.Priprav(QString(), 2, 20, 3, {}, 2);
    // Mode 1 does not need the mass, so its edit may be empty in an otherwise complete content.
    // The later values must still be read back.
    d.cbTyp->setCurrentIndex(1);
    d.edHmotnost->clear();
    d.edK->SetFloat(1.2);
    d.edPlocha->SetFloat(5);
    d.edM->SetFloat(0.5);
    d.edAm->SetFloat(0.9);
    const Obsahy::tObsah o(d.Value());
    EXPECT_DOUBLE_EQ(o.zHmotnost, 0);
    EXPECT_DOUBLE_EQ(o.zK, 1.2);
    EXPECT_DOUBLE_EQ(o.zPlocha, 5);
    EXPECT_DOUBLE_EQ(o.zAm, 0.9);
}
