// The construction type dialog.

#include "TypDlg.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TEST(TypDlgTest, OkNeedsAText)
{
    T_EditKP dlg;
    dlg.Prepare(QString(), false, 0);
    EXPECT_FALSE(dlg.btOK->isEnabled());
    typeText(dlg.edText, "příčka");
    EXPECT_TRUE(dlg.btOK->isEnabled());
    dlg.edText->clear();
    EXPECT_FALSE(dlg.btOK->isEnabled());
    // Spaces alone count as no text, so the button has to look at the trimmed value.
    typeText(dlg.edText, "   ");
    EXPECT_FALSE(dlg.btOK->isEnabled());
    EXPECT_EQ(dlg.edText->placeholderText(), "Zadejte výstižný popis typu konstrukce ");
}

// The flag is clicked twice and ends where it began, but the uses stay empty: clearing them is not
// undone by clicking back.
TEST(TypDlgTest, TogglingTheClosureFlagClearsTheUses)
{
    T_EditKP dlg;
    // Stands in for the dialog that picks the uses. It fills the mask and returns true for a
    // confirmed choice; 3 is the two lowest bits, shown as "02.1.a,02.1.b".
    dlg.ChooseUses = [](quint64 &mask, bool) {
        mask = 3;
        return true;
    };
    dlg.Prepare("stěna", false, 0);
    dlg.btPouziti->click();
    EXPECT_EQ(dlg.Pouziti(), 3u);
    EXPECT_EQ(dlg.edLzePouzitPro->text(), "02.1.a,02.1.b");
    dlg.cbUzaver->click();
    dlg.cbUzaver->click();
    EXPECT_FALSE(dlg.cbUzaver->isChecked());
    EXPECT_EQ(dlg.Pouziti(), 0u);
    EXPECT_EQ(dlg.edLzePouzitPro->text(), "");
}

// The arguments serve as input and output. OK writes back the trimmed text, and the mask falls
// from 1 to 0 because the closure box was clicked; Storno leaves the caller's values alone.
TEST(TypDlgTest, OkReturnsTheValuesAndStornoKeepsThem)
{
    T_EditKP dlg;
    QString text = "strop";
    bool uzaver = false;
    quint64 mask = 1;
    // Registered first, as EditShortPopis() blocks in its modal dialog.
    whenModal([](QDialog *d) {
        auto *kp = static_cast<T_EditKP *>(d);
        kp->edText->setText("  strop podhledový ");
        kp->cbUzaver->click();
        kp->btOK->click();
    });
    EXPECT_TRUE(dlg.EditShortPopis(text, uzaver, mask));
    EXPECT_EQ(text, "strop podhledový");
    EXPECT_TRUE(uzaver);
    EXPECT_EQ(mask, 0u);

    whenModal([](QDialog *d) {
        static_cast<T_EditKP *>(d)->edText->setText("jiný");
        static_cast<T_EditKP *>(d)->btStorno->click();
    });
    EXPECT_FALSE(dlg.EditShortPopis(text, uzaver, mask));
    EXPECT_EQ(text, "strop podhledový");
}

// Choosing the entry must call ChooseUses exactly once and show the mask it returned.
TEST(TypDlgTest, TheUseBoxOffersANewCombination)
{
    T_EditKP dlg;
    int asked = 0;
    dlg.ChooseUses = [&asked](quint64 &mask, bool) {
        ++asked;
        mask = 3;
        return true;
    };
    dlg.Prepare("stěna", false, 0);
    auto *item = dlg.edLzePouzitPro->findChild<QAction *>("acNovaKombinace");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "<zadat novou kombinaci>");
    // The drop-down at the box's end offers it.
    auto *drop = dlg.edLzePouzitPro->findChild<QAction *>("acPouzitiSeznam");
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(dlg.edLzePouzitPro->actions().contains(drop));
    item->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dlg.edLzePouzitPro->text(), "02.1.a,02.1.b");
}
