/*
 * Drives a TDbGrid over a live dataset of constructions and checks what a user would see: order of
 * rows, filters, selection, column widths, check marks and groups. The tests act through the
 * grid's methods or through its child widgets, found by object name, and read the result from the
 * view's model and from the dataset. Grid and dataset act on each other: a filter changes the
 * dataset's record count, and a move in either moves the other. The dataset takes one grid filter
 * at a time, so a test that needs another grid destroys the fixture's grid before attaching it.
 */
#include "DbUiFixture.h"

#include "DbGrid.h"
#include "LiteDataSet.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Gives each test five constructions, a refreshed dataset and a visible grid sorted by Nazev. The
// keys in ids stay in the order of insertion, not in the order shown: ids[2] is "Strop C", which
// stands in the last row.
class DbGridTest : public DbUiFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because addKonstrukce and dm are used right after it.
        DbUiFixture::SetUp();
        for (const auto &[name, odolnost] : QList<QPair<QString, int>>{{QStringLiteral("Stěna A"), 60},
                                                                        {QStringLiteral("Stěna B"), 90},
                                                                        {QStringLiteral("Strop C"), 30},
                                                                        {QStringLiteral("Dveře D"), 45},
                                                                        {QStringLiteral("Příčka E"), 15}})
            ids << addKonstrukce(name, odolnost, QStringLiteral("EI"));
        dm->RefreshKonstrukce();
        grid = std::make_unique<TDbGrid>();
        grid->SetColumn(QStringLiteral("Nazev"), QStringLiteral("Název"));
        // The two kinds differ for the user: a ckHidden column can be switched on in the column
        // chooser, a ckNever one is not even offered there.
        grid->SetColumn(QStringLiteral("Poznamka"), QStringLiteral("Poznámka"), TDbGrid::ckHidden);
        grid->SetColumn(QStringLiteral("GUID"), QStringLiteral("Unikátní identifikátor"), TDbGrid::ckNever);
        grid->SetDefaultSort(QStringLiteral("Nazev"));
        // Columns and default sort are declared before the dataset is attached, so the grid knows
        // them when it first takes the data.
        grid->SetDataSet(dm->LiteKonstrukce);
        grid->resize(900, 400);
        grid->show();
    }
    void TearDown() override
    {
        // The grid goes while the dataset it is attached to still exists; the base's TearDown
        // follows.
        grid.reset();
        DbUiFixture::TearDown();
    }
    // Reads the view's model from top to bottom, so the list reflects sorting, filtering and
    // closed groups. A group's row gives an empty string.
    QStringList shownNames() const
    {
        QStringList out;
        QTableView *v = grid->View();
        const int c = grid->ColumnOf(QStringLiteral("Nazev"));
        for (int r = 0; r < v->model()->rowCount(); ++r)
            out << v->model()->index(r, c).data().toString();
        return out;
    }
    QList<qint64> ids; // A, B, C, D, E
    std::unique_ptr<TDbGrid> grid;
};

TEST_F(DbGridTest, RowsAreSortedByTheDefaultColumnAndByAClickedHeader)
{
    // The order is that of the Czech alphabet: "Stěna" stands before "Strop" because ě sorts with
    // e. A comparison of character codes would put r before ě and turn them round.
    EXPECT_EQ(shownNames(), (QStringList{"Dveře D", "Příčka E", "Stěna A", "Stěna B", "Strop C"}));
    const int c = grid->ColumnOf(QStringLiteral("Odolnost"));
    grid->View()->sortByColumn(c, Qt::DescendingOrder);
    EXPECT_EQ(shownNames(), (QStringList{"Stěna B", "Stěna A", "Dveře D", "Strop C", "Příčka E"}));
}

TEST_F(DbGridTest, TypedFilterPatternFiltersTheDataSetAfterTheDelay)
{
    // The editors of the filter row are named "edFilter_" plus the field name.
    auto *edit = grid->findChild<QLineEdit *>(QStringLiteral("edFilter_Nazev"));
    ASSERT_NE(edit, nullptr);
    auto *prompt = grid->findChild<QLabel *>(QStringLiteral("lbFilterPrompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->text(), QStringLiteral("klikněte zde pro zadání filtru"));
    edit->setFocus();
    // Real key presses take the delayed path. A pattern without a wildcard matches the start of
    // the text regardless of case, so "st" finds both walls and "Strop C".
    QTest::keyClicks(edit, QStringLiteral("st"));
    // Nothing happens before the delay has passed.
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 5);
    // The macro keeps the event loop running, without which the delay would never end, and gives
    // up after three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(dm->LiteKonstrukce->RecordCount(), 3, 3000);
    EXPECT_EQ(shownNames(), (QStringList{"Stěna A", "Stěna B", "Strop C"}));
    EXPECT_TRUE(grid->FilterActive());
    // Switched off, the criteria stay but every row shows.
    grid->SetFilterActive(false);
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 5);
    // The pattern outlives the switching off, so switching on again needs no typing; ClearFilter
    // below drops it together with the editor's text.
    EXPECT_EQ(grid->Filter().Pattern(QStringLiteral("Nazev")), QStringLiteral("st"));
    grid->SetFilterActive(true);
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 3);
    grid->ClearFilter();
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 5);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(DbGridTest, WildcardsInTheFilterRow)
{
    struct Case { const char *pattern; QStringList names; };
    // A star stands for any run of characters and a question mark for one. "*a ?" needs "a", a
    // space and one more character, so "Strop C" fails. "*e*" leaves out "Stěna", since ě does not
    // count as e, while "dve?e d" lets the question mark stand for ř.
    const QList<Case> cases{
        {"*a ?", {"Příčka E", "Stěna A", "Stěna B"}},
        {"STR", {"Strop C"}},
        {"*e*", {"Dveře D", "Příčka E"}},
        {"dve?e d", {"Dveře D"}},
        {"x*", {}},
    };
    auto *edit = grid->findChild<QLineEdit *>(QStringLiteral("edFilter_Nazev"));
    for (const Case &c : cases) {
        edit->setText(QString::fromUtf8(c.pattern));
        // Applies the pattern without waiting for the typing delay, so the names can be read at
        // once.
        grid->ApplyFilterNow();
        EXPECT_EQ(shownNames(), c.names) << c.pattern;
    }
}

TEST_F(DbGridTest, SelectionGivesKeysInShownOrderAndTheDataSetFollowsTheFocus)
{
    EXPECT_TRUE(grid->SelectKey(ids[2]));
    EXPECT_EQ(dm->LiteKonstrukce->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("Strop C"));
    EXPECT_EQ(grid->FocusedKey().toLongLong(), ids[2]);
    auto *info = grid->findChild<QLabel *>(QStringLiteral("lbNavigatorInfo"));
    // "Strop C" is third in ids but last in the sorted view, so the counter goes by shown
    // position.
    EXPECT_EQ(info->text(), QStringLiteral("5 z 5"));
    QTest::mouseClick(grid->findChild<QToolButton *>(QStringLiteral("btFirst")), Qt::LeftButton);
    EXPECT_EQ(dm->LiteKonstrukce->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("Dveře D"));
    EXPECT_EQ(info->text(), QStringLiteral("1 z 5"));
    // Ctrl+click adds rows to the selection.
    QTableView *v = grid->View();
    const int c = grid->ColumnOf(QStringLiteral("Nazev"));
    // The button has left "Dveře D" in row 0 selected. Rows 2 and 4 add "Stěna A" and "Strop C",
    // which gives ids[3], ids[0], ids[2].
    for (int row : {2, 4}) {
        const QRect r = v->visualRect(v->model()->index(row, c));
        // Item views take mouse events on their viewport, and visualRect gives its coordinates in
        // the same system.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    }
    EXPECT_EQ(grid->SelectedKeys(), (QVariantList{ids[3], ids[0], ids[2]}));
    grid->ClearSelection();
    EXPECT_TRUE(grid->SelectedKeys().isEmpty());
    // A moved dataset moves the grid.
    dm->LiteKonstrukce->Locate(QStringLiteral("ID"), ids[1]);
    EXPECT_EQ(grid->FocusedKey().toLongLong(), ids[1]);
}

TEST_F(DbGridTest, LayoutRoundTripsThroughItsBytes)
{
    QHeaderView *h = grid->View()->horizontalHeader();
    const int odolnost = grid->ColumnOf(QStringLiteral("Odolnost"));
    // moveSection works with visual positions, while resizeSection and the sort take the logical
    // column number, which a move does not change.
    h->moveSection(h->visualIndex(odolnost), 0);
    h->resizeSection(odolnost, 77);
    grid->SetColumnVisible(QStringLiteral("Typ"), false);
    grid->SetColumnVisible(QStringLiteral("Poznamka"), true);
    grid->View()->sortByColumn(odolnost, Qt::DescendingOrder);
    tGridFilter f;
    f.SetPattern(QStringLiteral("Nazev"), QStringLiteral("s*"));
    grid->SetFilter(f);
    // Two copies of one state, differing only in whether the filter is kept, so that each can be
    // restored on its own below.
    const QByteArray withFilter = grid->SaveLayout(true);
    const QByteArray without = grid->SaveLayout(false);

    TDbGrid other;
    other.SetColumn(QStringLiteral("Poznamka"), QStringLiteral("Poznámka"), TDbGrid::ckHidden);
    other.SetColumn(QStringLiteral("GUID"), QString(), TDbGrid::ckNever);
    grid.reset(); // the dataset has one grid filter at a time
    other.SetDataSet(dm->LiteKonstrukce);
    ASSERT_TRUE(other.RestoreLayout(without));
    QHeaderView *oh = other.View()->horizontalHeader();
    // The logical number found in the first grid can be used here because both grids show the same
    // dataset.
    EXPECT_EQ(oh->logicalIndex(0), odolnost);
    EXPECT_EQ(oh->sectionSize(odolnost), 77);
    EXPECT_FALSE(other.IsColumnVisible(QStringLiteral("Typ")));
    EXPECT_TRUE(other.IsColumnVisible(QStringLiteral("Poznamka")));
    EXPECT_FALSE(other.IsColumnVisible(QStringLiteral("GUID")));
    EXPECT_EQ(oh->sortIndicatorSection(), odolnost);
    EXPECT_EQ(oh->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(other.FilterEmpty());
    ASSERT_TRUE(other.RestoreLayout(withFilter));
    EXPECT_EQ(other.Filter().Pattern(QStringLiteral("Nazev")), QStringLiteral("s*"));
    // The restored filter reaches the dataset as well: "s*" leaves "Stěna A", "Stěna B" and "Strop
    // C".
    EXPECT_EQ(dm->LiteKonstrukce->RecordCount(), 3);
    // Bytes that are no layout change nothing.
    EXPECT_FALSE(other.RestoreLayout(QByteArray("garbage")));
    EXPECT_EQ(oh->logicalIndex(0), odolnost);
}

TEST_F(DbGridTest, YesNoValuesShowAsCheckMarks)
{
    ASSERT_TRUE(grid->SelectKey(ids[0])); // Stěna A, limit states EI
    QAbstractItemModel *m = grid->View()->model();
    // SelectKey has moved the focus, so the current index gives the row of "Stěna A" wherever the
    // sort has put it.
    const int row = grid->View()->currentIndex().row();
    struct Case { const char *field; QVariant check; };
    const Case cases[] = {{"E", Qt::Checked}, {"R", Qt::Unchecked}, {"I", Qt::Checked}};
    for (const Case &c : cases) {
        const QModelIndex i = m->index(row, grid->ColumnOf(QString::fromLatin1(c.field)));
        EXPECT_EQ(i.data(Qt::CheckStateRole), c.check) << c.field;
        EXPECT_FALSE(i.data(Qt::DisplayRole).isValid()) << c.field;
    }
    // A number column declared as yes/no before the dataset is set.
    TDbGrid other;
    other.SetCheckColumn(QStringLiteral("JeUzaver"));
    grid.reset();
    other.SetDataSet(dm->LiteKonstrukce);
    const QModelIndex uzaver = other.View()->model()->index(0, other.ColumnOf(QStringLiteral("JeUzaver")));
    // Unchecked is a valid value and draws an empty box; an ordinary column such as Nazev returns
    // an invalid variant and draws none.
    EXPECT_EQ(uzaver.data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(uzaver.data(Qt::DisplayRole).isValid());
    const QModelIndex nazev = other.View()->model()->index(0, other.ColumnOf(QStringLiteral("Nazev")));
    EXPECT_FALSE(nazev.data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(nazev.data().toString().isEmpty());
}

TEST_F(DbGridTest, AGridOpensWithItsColumnsWideEnoughForTheirTexts)
{
    // Columns sized before the rows reached the grid were as wide as their
    // captions: "Stěna…" for a name, "zaká…" for a text shown for a number.
    addKonstrukce(QStringLiteral("Požárně dělicí stěna z pórobetonu tl. 150 mm"), 120, QStringLiteral("REI"));
    dm->RefreshKonstrukce();
    grid.reset();
    TDbGrid fresh;
    // One-letter captions cannot make a column wide, so the width must come from the texts in the
    // rows.
    fresh.SetColumn(QStringLiteral("Nazev"), QStringLiteral("N"));
    fresh.SetColumn(QStringLiteral("Odolnost"), QStringLiteral("O"));
    QStringList texts;
    // The number in the record picks the text by its position. The largest value here is 120, so
    // the list needs 121 entries, 0 to 120.
    for (int i = 0; i <= 120; ++i)
        texts << QStringLiteral("zakázány všem");
    fresh.SetValueTexts(QStringLiteral("Odolnost"), texts);
    fresh.SetDataSet(dm->LiteKonstrukce);
    fresh.resize(1400, 400);
    fresh.show();
    QTableView *v = fresh.View();
    const QFontMetrics fm(v->font());
    for (const char *field : {"Nazev", "Odolnost"}) {
        const int c = fresh.ColumnOf(QString::fromLatin1(field));
        int widest = 0;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(v->model()->index(r, c).data().toString()));
        // Guards the next check: with no rows, widest would stay 0 and any column width would
        // pass.
        EXPECT_GT(widest, fm.horizontalAdvance(QStringLiteral("Stěna A"))) << field;
        EXPECT_GE(v->columnWidth(c), widest) << field;
    }
}

TEST_F(DbGridTest, ColumnChooserOffersHiddenColumnsButNotTheWithheldOnes)
{
    grid->ShowColumnChooser();
    auto *list = grid->ColumnChooser()->findChild<QListWidget *>(QStringLiteral("lbColumns"));
    ASSERT_NE(list, nullptr);
    QListWidgetItem *poznamka = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        // An item keeps the field name in UserRole and shows the caption as its text, so the
        // search goes by field.
        EXPECT_NE(list->item(i)->data(Qt::UserRole).toString(), QStringLiteral("GUID"));
        if (list->item(i)->data(Qt::UserRole).toString() == QStringLiteral("Poznamka"))
            poznamka = list->item(i);
    }
    ASSERT_NE(poznamka, nullptr);
    EXPECT_EQ(poznamka->text(), QStringLiteral("Poznámka"));
    EXPECT_EQ(poznamka->checkState(), Qt::Unchecked);
    EXPECT_FALSE(grid->IsColumnVisible(QStringLiteral("Poznamka")));
    // The tick takes effect at once, with no confirmation, and brings the column's filter editor
    // with it.
    poznamka->setCheckState(Qt::Checked);
    EXPECT_TRUE(grid->IsColumnVisible(QStringLiteral("Poznamka")));
    EXPECT_TRUE(grid->findChild<QLineEdit *>(QStringLiteral("edFilter_Poznamka"))->isVisible());
}

TEST_F(DbGridTest, GroupingPutsARowWithTheCountBeforeEachGroup)
{
    // A second construction with 60 gives one group two records, which the counts, the plural
    // "záznamy" and the order inside a group need.
    ids << addKonstrukce(QStringLiteral("Stěna F"), 60, QStringLiteral("REI"));
    dm->RefreshKonstrukce();
    grid->SetGrouping({QStringLiteral("Odolnost")});
    EXPECT_EQ(grid->GroupTexts(),
              (QStringList{"▼ Odolnost: 15 (1 záznam)", "▼ Odolnost: 30 (1 záznam)", "▼ Odolnost: 45 (1 záznam)",
                           "▼ Odolnost: 60 (2 záznamy)", "▼ Odolnost: 90 (1 záznam)"}));
    // Within a group the user's order holds; a group's row is no record.
    EXPECT_EQ(shownNames(), (QStringList{QString(), "Příčka E", QString(), "Strop C", QString(), "Dveře D", QString(),
                                         "Stěna A", "Stěna F", QString(), "Stěna B"}));
    // Eleven rows stand here, five of groups and six of records. Row 6 heads the group of 60, with
    // "Stěna A" in row 7 and "Stěna F" in row 8.
    EXPECT_TRUE(grid->IsGroupRow(6));
    grid->View()->selectAll();
    // selectAll covers the group rows too, but they have no key, so six keys come back.
    EXPECT_EQ(grid->SelectedKeys().size(), 6);
    // The focus and the dataset still follow each other.
    ASSERT_TRUE(grid->SelectKey(ids[5]));
    EXPECT_EQ(grid->View()->currentIndex().row(), 8);
    EXPECT_EQ(dm->LiteKonstrukce->Value(QStringLiteral("Nazev")).toString(), QStringLiteral("Stěna F"));
    // The counter counts records, not the groups' rows.
    auto *info = grid->findChild<QLabel *>(QStringLiteral("lbNavigatorInfo"));
    // Row 8 has four group rows above it, those of 15, 30, 45 and 60, so "Stěna F" is the fifth
    // record.
    EXPECT_EQ(info->text(), QStringLiteral("5 z 6"));
    dm->LiteKonstrukce->Locate(QStringLiteral("ID"), ids[3]);
    EXPECT_EQ(grid->FocusedKey(), QVariant(ids[3]));

    // A click on the group's row closes it, another opens it again.
    const QModelIndex groupRow = grid->View()->model()->index(6, grid->ColumnOf(QStringLiteral("Nazev")));
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, {}, grid->View()->visualRect(groupRow).center());
    EXPECT_EQ(grid->GroupTexts().value(3), QStringLiteral("▶ Odolnost: 60 (2 záznamy)"));
    EXPECT_FALSE(shownNames().contains(QStringLiteral("Stěna A")));
    // A record inside a closed group has no row to focus, so the call reports failure.
    EXPECT_FALSE(grid->SelectKey(ids[0]));
    // The row number still holds, because closing a group removes only rows below its own.
    grid->ToggleGroup(6);
    EXPECT_TRUE(shownNames().contains(QStringLiteral("Stěna A")));

    // Sorted the other way, the records turn within their groups; the groups stay.
    grid->View()->sortByColumn(grid->ColumnOf(QStringLiteral("Nazev")), Qt::DescendingOrder);
    EXPECT_EQ(shownNames().mid(6, 3), (QStringList{QString(), "Stěna F", "Stěna A"}));
    EXPECT_EQ(grid->GroupTexts().value(0), QStringLiteral("▼ Odolnost: 15 (1 záznam)"));
}

TEST_F(DbGridTest, NestedGroupsWithSummariesAndAnEmptyValue)
{
    sql(QStringLiteral("UPDATE Konstrukce SET MezniStavy = 'REI' WHERE Nazev LIKE 'Stěna%'"));
    // An empty text forms a group of its own, shown as "(prázdné)" and placed first.
    sql(QStringLiteral("UPDATE Konstrukce SET MezniStavy = '' WHERE Nazev = 'Dveře D'"));
    dm->RefreshKonstrukce();
    grid->SetSummaries({{QStringLiteral("Odolnost"), tGridSummary::skSum},
                        {QStringLiteral("Odolnost"), tGridSummary::skMax}});
    grid->SetGrouping({QStringLiteral("MezniStavy"), QStringLiteral("Odolnost")});
    const QStringList texts = grid->GroupTexts();
    // Three outer groups (empty, EI, REI) hold one, two and two inner ones, so there are eight
    // group rows. Texts come in shown order with outer and inner mixed, which puts EI at 2 and REI
    // at 5.
    ASSERT_EQ(texts.size(), 8) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("▼ MezniStavy: (prázdné) (1 záznam; součet Odolnost: 45; max. Odolnost: 45)"));
    // EI holds 15 and 30, hence the sum 45 and the maximum 30. An outer group sums up the records
    // of all its inner groups.
    EXPECT_EQ(texts[2], QStringLiteral("▼ MezniStavy: EI (2 záznamy; součet Odolnost: 45; max. Odolnost: 30)"));
    EXPECT_EQ(texts[3], QStringLiteral("    ▼ Odolnost: 15 (1 záznam; součet Odolnost: 15; max. Odolnost: 15)"));
    EXPECT_EQ(texts[5], QStringLiteral("▼ MezniStavy: REI (2 záznamy; součet Odolnost: 150; max. Odolnost: 90)"));
    // Closing an outer group hides its inner groups too.
    const int rei = int(grid->View()->model()->rowCount()) - 5;
    ASSERT_TRUE(grid->IsGroupRow(rei));
    grid->ToggleGroup(rei);
    EXPECT_EQ(grid->GroupTexts().size(), 6);
    EXPECT_EQ(grid->View()->model()->rowCount(), rei + 1);
}

TEST_F(DbGridTest, GroupingTravelsWithTheLayoutAndTheBoxUngroups)
{
    auto *box = grid->findChild<QWidget *>(QStringLiteral("pnGroupBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    grid->SetGroupBoxVisible(true);
    EXPECT_TRUE(box->isVisible());
    // The prompt shows while the box is open and nothing is grouped yet.
    EXPECT_TRUE(grid->findChild<QLabel *>(QStringLiteral("lbGroupPrompt"))->isVisible());
    grid->SetGrouping({QStringLiteral("Odolnost")});
    grid->SetSummary(QStringLiteral("Odolnost"), tGridSummary::skAverage);
    // Leaving out the filter does not leave out the grouping, the summaries or the visibility of
    // the box.
    const QByteArray bytes = grid->SaveLayout(false);

    // All three settings are taken back first, so what is found after RestoreLayout can come only
    // from the bytes.
    grid->SetGrouping({});
    grid->SetSummaries({});
    grid->SetGroupBoxVisible(false);
    EXPECT_TRUE(grid->GroupTexts().isEmpty());
    ASSERT_TRUE(grid->RestoreLayout(bytes));
    EXPECT_EQ(grid->Grouping(), QStringList{QStringLiteral("Odolnost")});
    EXPECT_TRUE(grid->GroupBoxVisible());
    EXPECT_EQ(grid->GroupTexts().value(0), QStringLiteral("▼ Odolnost: 15 (1 záznam; průměr Odolnost: 15)"));

    // The box's button of a group column ungroups by it.
    auto *button = box->findChild<QToolButton *>(QStringLiteral("btGroup_Odolnost"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(grid->Grouping().isEmpty());
    EXPECT_TRUE(grid->GroupTexts().isEmpty());
    // With the groups gone, the rows are back in the default order by Nazev.
    EXPECT_EQ(shownNames(), (QStringList{"Dveře D", "Příčka E", "Stěna A", "Stěna B", "Strop C"}));
}

} // namespace
