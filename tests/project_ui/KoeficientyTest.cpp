/*
 * Opens the coefficient dialogs, works their controls as a user would and checks the number, the
 * enabled controls and the description that result. Clicks go through klik, which finds a button
 * by its position in the group. The suite fixture loads the model data and builds the tables once,
 * before the first dialog is made. The tests build their own dialogs, so a choice made in one does
 * not reach the next.
 */
#include "EditNew.h"
#include "Koeficienty.h"
#include "ModalStep.h"
#include "RadioGroup.h"
#include "items/ModelStartup.h"
#include "tables/Tabulky04.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The user's click on the item of a radio group.
void klik(TRadioGroup *g, int i)
{
    // The buttons come in child order, and that position is taken as the item index. A failed
    // ASSERT here leaves klik alone; the calling test goes on.
    const QList<QRadioButton *> b = g->findChildren<QRadioButton *>();
    ASSERT_LT(i, b.size());
    b.at(i)->click();
}

class Koeficienty : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LoadModelData();
        s_04 = std::make_unique<T_Tabulky04>();
    }
    static void TearDownTestSuite() { s_04.reset(); }
    static inline std::unique_ptr<T_Tabulky04> s_04;
};

} // namespace

TEST_F(Koeficienty, C02BrigadeFollowsTheChoiceOfC2AndComesBack)
{
    T_KoeficientC02 d;
    // Set before show() so that the brigade choice 3 survives it: with no measure chosen, show()
    // resets the brigade to -1, as the next test checks.
    d.Cx->SetItemIndex(4);
    d.c2t->SetItemIndex(3);
    d.show();
    klik(d.Cx, 1);
    // "c2 - možnost zásahu pož. jednotek" sets the arrival in 7 minutes and EPS.
    EXPECT_EQ(d.c2t->ItemIndex(), 1);
    EXPECT_TRUE(d.cEps->isChecked());
    EXPECT_FALSE(d.c2t->isEnabled());
    // Item 1 forced the brigade to 1 and locked it. Leaving it must bring back the user's 3, so
    // the forced value may not replace the remembered one.
    klik(d.Cx, 2);
    EXPECT_EQ(d.c2t->ItemIndex(), 3);
    EXPECT_TRUE(d.c2t->isEnabled());
    EXPECT_FALSE(d.CSHZ->isEnabled());
    klik(d.Cx, 7);
    EXPECT_TRUE(d.CSHZ->isEnabled());
    EXPECT_EQ(d.GetHint(), QStringLiteral("C4 - zařízení pro odvod kouře a tepla"));
}

TEST_F(Koeficienty, C02OkNeedsAMeasureAndForSprinklersABrigade)
{
    T_KoeficientC02 d;
    d.c2t->SetItemIndex(2);
    d.show();
    // Nothing chosen: the stored brigade is dropped and OK waits.
    EXPECT_EQ(d.c2t->ItemIndex(), -1);
    EXPECT_FALSE(d.btOK->isEnabled());
    klik(d.Cx, 3);
    EXPECT_FALSE(d.btOK->isEnabled());
    klik(d.c2t, 0);
    EXPECT_TRUE(d.btOK->isEnabled());
    klik(d.Cx, 0);
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_EQ(d.GetHint(), QStringLiteral("C1 - elektrická požární signalizace"));
}

TEST_F(Koeficienty, C04PartsEnableTheirOptionsAndDescribeTheChoice)
{
    T_KoeficientC04 d;
    EXPECT_FALSE(d.c2t->isEnabled());
    EXPECT_FALSE(d.DC2xx->isEnabled());
    d.dC3x->setChecked(true);
    // A description that would start with the separator loses it.
    EXPECT_EQ(d.GetHint(), QStringLiteral("Samočinné odvětrávací zařízení c3"));
    d.dC1x->setChecked(true);
    d.c2t->SetItemIndex(1);
    EXPECT_TRUE(d.c2t->isEnabled());
    EXPECT_FALSE(d.DC2xx->isEnabled());
    // The description follows the order c1, c2, c3 whatever was ticked first: c3 was ticked before
    // the others and still comes last.
    d.dC2x->setChecked(true);
    EXPECT_TRUE(d.DC2xx->isEnabled());
    EXPECT_EQ(d.GetHint(), QStringLiteral("Zásah požárních jednotek c1 + EPS(zásah do 15 min).\r"
                                          "Samočinné hasicí zařízení c2.\rSamočinné odvětrávací zařízení c3"));
    d.dC1x->setChecked(false);
    d.dC2x->setChecked(false);
    EXPECT_FALSE(d.c2t->isEnabled());
}

TEST_F(Koeficienty, K4AndK7ComeFromTheirTables)
{
    struct Case
    {
        int radek, sloupec;
        // The expected value; the second loop uses the same field for K7.
        float k4;
    };
    // Column 3 gives 1.41 in row 2 but 0.66 in row 3, so a dialog that ignored the row would be
    // caught.
    for (const Case &c : {Case{0, 4, 0.95f}, Case{2, 3, 1.41f}, Case{3, 3, 0.66f}, Case{1, 2, 1.17f}, Case{0, 1, 0.65f}}) {
        T_KoeficientK4 d;
        klik(d.rgTypSteny, c.radek);
        klik(d.rgTypPodlahyAStropu, c.sloupec);
        EXPECT_FLOAT_EQ(d.K4(), c.k4) << c.radek << "," << c.sloupec;
    }
    for (const Case &c : {Case{0, 0, 1.0f}, Case{2, 4, 4.5f}, Case{2, 1, 1.8f}, Case{1, 3, 3.0f}, Case{0, 2, 1.8f}}) {
        T_KoeficientK7 d;
        klik(d.PouzitZK7, c.radek);
        klik(d.rgSkody, c.sloupec);
        EXPECT_FLOAT_EQ(d.K7(), c.k4) << c.radek << "," << c.sloupec;
    }
}

TEST_F(Koeficienty, DefaultsAndDescriptionsOfK4AndK7)
{
    T_KoeficientK4 k4;
    EXPECT_FLOAT_EQ(k4.K4(), 0.95f);
    EXPECT_EQ(k4.GetHint(), QStringLiteral(" Typ stěnových konstrukcí : [plné pálené cihly], [lehký beton]. \r"
                                           " Typ střešní (stropní) konstrukce a typ podlahy : "
                                           "[senfviče C], [betonová podlaha s tep. izolací]"));
    T_KoeficientK7 k7;
    EXPECT_FLOAT_EQ(k7.K7(), 1.8f);
    EXPECT_EQ(k7.GetHint(),
              QStringLiteral(" Charakter následných škod : Nahraditelné v rámci pracoviště (Maximální hodnoty)"));
}

TEST_F(Koeficienty, Kp1FromTheWaterContent)
{
    T_KoeficientKp1 d;
    d.SetProcento(80);
    EXPECT_EQ(d.Kp1(), 0);
    d.SetProcento(0);
    EXPECT_DOUBLE_EQ(d.Kp1(), gTabulkaKP1->KP1(0));
    EXPECT_GT(d.Kp1(), 0);
    // The slider holds whole numbers: 12.5 shows as 12, and the 0.5 left over is added to the next
    // slider position, 40 + 0.5 = 40.5.
    d.SetProcento(12.5);
    EXPECT_EQ(d.tbProcento->value(), 12);
    // The bar keeps the typed fraction.
    d.tbProcento->setValue(40);
    EXPECT_DOUBLE_EQ(d.Procento(), 40.5);
    EXPECT_TRUE(d.Vysledek->text().startsWith(QStringLiteral("kp1 = ")));
    EXPECT_TRUE(d.GetHint().endsWith(QStringLiteral(" % vody"))) << qPrintable(d.GetHint());
    EXPECT_TRUE(d.GetHint().startsWith(QStringLiteral("40"))) << qPrintable(d.GetHint());
}

TEST_F(Koeficienty, FreelyStoredSubstancesPreselectTheirValue)
{
    struct Case
    {
        double dano;
        int polozka;
    };
    // 50 and 120 select items 1 and 2; 15 and 30 both end on item 0.
    for (const Case &c : {Case{50, 1}, Case{120, 2}, Case{15, 0}, Case{30, 0}}) {
        T_SkladLatky d;
        d.SetTau(c.dano);
        EXPECT_EQ(d.Zatizeni->ItemIndex(), c.polozka) << c.dano;
    }
    double tau = 50;
    // The answer is prepared first, because the call below does not return until the dialog is
    // closed. tau goes in as 50 and is changed in place to 120.
    AnswerModal<T_SkladLatky>([](T_SkladLatky *d) {
        klik(d->Zatizeni, 2);
        d->btOK->click();
    });
    ASSERT_TRUE(VyberSkladLatky(tau));
    EXPECT_EQ(tau, 120);
}
