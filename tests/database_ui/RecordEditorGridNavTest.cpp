// The record editor moving through the rows in the order the grid shows them.

#include "DbGrid.h"
#include "DbUiFixture.h"
#include "EditDBPromptScript.h"
#include "RecordEditorGridNav.h"

#include <QTableView>

class RecordEditorGridNavTest : public DbUiFixture
{
};

// Rows are added as Beton, Atika, Cihla but shown as Cihla, Beton, Atika, so following the
// dataset's order instead of the grid's would fail.
TEST_F(RecordEditorGridNavTest, TheEditorFollowsTheGridsSortedRows)
{
    addKonstrukce("Beton", 90, "REI", 3);
    addKonstrukce("Atika", 30, "EI", 3);
    addKonstrukce("Cihla", 60, "REI", 3);
    dm->RefreshAll();
    TDbGrid grid;
    grid.SetDataSet(dm->LiteKonstrukce);
    const int nazev = grid.ColumnOf("Nazev");
    ASSERT_GE(nazev, 0);
    grid.View()->sortByColumn(nazev, Qt::DescendingOrder);
    grid.View()->setCurrentIndex(grid.View()->model()->index(0, nazev));

    tScriptedPrompt prompt;
    // The core edits qrEditKonstrukce while the grid shows LiteKonstrukce; the navigator links the
    // two.
    tEditDBCore core(*dm, dm->qrEditKonstrukce, prompt);
    tGridNavigator nav(&grid);
    core.SetNavigator(&nav);
    // Editing starts on the grid's current row, the top one, hence no prior record.
    core.Edit();
    EXPECT_EQ(core.Text("Nazev"), "Cihla");
    EXPECT_FALSE(core.CanPrior());
    ASSERT_TRUE(core.Next());
    EXPECT_EQ(core.Text("Nazev"), "Beton");
    ASSERT_TRUE(core.Next());
    EXPECT_EQ(core.Text("Nazev"), "Atika");
    EXPECT_FALSE(core.CanNext());
    ASSERT_TRUE(core.Prior());
    EXPECT_EQ(core.Text("Nazev"), "Beton");
}
