// The picker of constructions used in other compartments: the mouse rules,
// OK and Storno, and a picker of closures alone.

#include "PickerJindeDlg.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

// Builds one result row keyed by column name. The text goes through fromUtf8 because the names
// carry Czech diacritics, while the other fields are plain Latin-1.
QVariantMap row(const char *pu, qint64 uqID, const char *name, const char *tab = "02.1.a")
{
    return {{"PU", QString::fromLatin1(pu)}, {"uqID", uqID}, {"FullNazev", QString::fromUtf8(name)},
            {"TabID", QString::fromLatin1(tab)}, {"FullOdolnost", QStringLiteral("REI 60")}};
}

// The rows are deliberately out of order, so a test that sees them sorted proves the dialog did
// it. Sorted by compartment and then name, view rows 0, 1 and 2 hold ids 13 (Překlad), 11 (Stěna)
// and 12 (Strop); the row numbers used in the tests below rely on this.
tProjectConstructionsList project()
{
    tProjectConstructionsList p;
    p.useky = {{"{A}", "N01.01 Sklad"}, {"{B}", "N01.02 Kancelář"}};
    p.material = QList<QVariantMap>{row("{B}", 12, "Strop"), row("{A}", 11, "Stěna"), row("{A}", 13, "Překlad")};
    p.uzavery = QList<QVariantMap>{row("{B}", 21, "Dveře EW 30")};
    return p;
}

// The centre of a grid row's name cell.
QPoint cell(QTreeView *view, int viewRow)
{
    // visualRect is in viewport coordinates, so clicks must be sent to view->viewport(), and the
    // view must be shown and laid out first.
    return view->visualRect(view->model()->index(viewRow, 2)).center();
}

} // namespace

TEST(PickerJindeDlgTest, GridsAreSortedByCompartmentAndName)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << dlg.grMaterial->model()->index(r, 1).data().toString() + " " +
                     dlg.grMaterial->model()->index(r, 2).data().toString();
    EXPECT_EQ(shown, (QStringList{"N01.01 Sklad Překlad", "N01.01 Sklad Stěna", "N01.02 Kancelář Strop"}));
    EXPECT_EQ(dlg.grMaterial->model()->headerData(2, Qt::Horizontal).toString(), "Název materiálu");
    EXPECT_EQ(dlg.grUzavery->model()->headerData(2, Qt::Horizontal).toString(), "Název uzávěru");
    EXPECT_TRUE(dlg.grMaterial->header()->isSectionHidden(12)); // "Lokální ID" waits in the chooser
    // No row is current after Prepare, hence position 0 of 3.
    EXPECT_EQ(dlg.lbNavMaterial->text(), "0 z 3");
}

TEST(PickerJindeDlgTest, ClicksMarkAsTheHintSays)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    showActive(&dlg);
    QTreeView *view = dlg.grMaterial;
    tPickerTable &table = dlg.Picker()->Material();
    EXPECT_FALSE(dlg.btOK->isEnabled());

    // A plain click only moves, and makes that row the one OK would take;
    // Ctrl+click toggles one row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(view, 2));
    EXPECT_TRUE(table.MarkedIds().isEmpty());
    EXPECT_EQ(dlg.lbNavMaterial->text(), "3 z 3");
    EXPECT_TRUE(dlg.btOK->isEnabled());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(view, 0));
    EXPECT_EQ(table.MarkedIds(), QStringList{"13"});
    EXPECT_TRUE(dlg.btOK->isEnabled());

    // Alt+click on an unmarked row marks its whole compartment...
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, cell(view, 1));
    // Row 1 is id 11 in compartment A, so its neighbour 13 is marked with it. The ids come back as
    // 11, 13 although the grid shows 13 above 11: the list does not follow the view order.
    EXPECT_EQ(table.MarkedIds(), (QStringList{"11", "13"}));
    // ...and on a marked row unmarks it, rows marked one by one included.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, cell(view, 0));
    EXPECT_TRUE(table.MarkedIds().isEmpty());
    // The check box in column 0 has to follow the marks, not just the id list.
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // A double click toggles.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(view, 2));
    // A real double click begins with a plain click, which marks nothing by the rule above, so the
    // row is toggled just once.
    EXPECT_EQ(table.MarkedIds(), QStringList{"12"});
}

TEST(PickerJindeDlgTest, ARowClickedOnceAndOkIsThePick)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    // The handler has to be set up before RunVyber, which does not return until the dialog is
    // closed.
    whenModal([](QDialog *d) {
        auto *v = static_cast<T_VyberKonstrukce *>(d);
        EXPECT_FALSE(v->btOK->isEnabled());
        QTest::mouseClick(v->grMaterial->viewport(), Qt::LeftButton, Qt::NoModifier, cell(v->grMaterial, 2));
        ASSERT_TRUE(v->btOK->isEnabled());
        QTest::mouseClick(v->btOK, Qt::LeftButton);
    });
    QStringList mat, uz;
    EXPECT_TRUE(dlg.RunVyber(mat, uz));
    // With nothing marked, the current row is the result: view row 2 is Strop, id 12.
    EXPECT_EQ(mat, QStringList{"12"});
    EXPECT_TRUE(uz.isEmpty());
}

TEST(PickerJindeDlgTest, OkReturnsTheMarkedIdsAndStornoLeavesTheLists)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    whenModal([](QDialog *d) {
        auto *v = static_cast<T_VyberKonstrukce *>(d);
        // The first argument of ClickRow chooses the grid: false for materials, true for closures.
        v->ClickRow(false, 1, Qt::AltModifier, false); // compartment A: 11 and 13
        v->ClickRow(true, 0, Qt::ControlModifier, false);
        v->btOK->click();
    });
    // The placeholder values show that OK replaces the contents of the lists instead of appending
    // to them.
    QStringList mat{"x"}, uz{"y"};
    EXPECT_TRUE(dlg.RunVyber(mat, uz));
    EXPECT_EQ(mat, (QStringList{"11", "13"}));
    EXPECT_EQ(uz, QStringList{"21"});

    // A fresh dialog, so no marks carry over from the first run.
    T_VyberKonstrukce again;
    again.Prepare(p);
    whenModal([](QDialog *d) {
        auto *v = static_cast<T_VyberKonstrukce *>(d);
        // A row is marked before Storno, so there is a real choice to be discarded.
        v->ClickRow(false, 0, Qt::ControlModifier, false);
        v->btStorno->click();
    });
    QStringList mat2{"x"}, uz2{"y"};
    EXPECT_FALSE(again.RunVyber(mat2, uz2));
    EXPECT_EQ(mat2, QStringList{"x"});
    EXPECT_EQ(uz2, QStringList{"y"});
}

TEST(PickerJindeDlgTest, ClosuresAloneFillTheDialog)
{
    auto p = project();
    // An absent material list, as opposed to an empty one, is what makes this a picker of closures
    // alone.
    p.material.reset();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    // isVisible is true only when the parents are shown too; without this the check on pnMaterial
    // would pass for the wrong reason and the one on pnUzavery would fail.
    showActive(&dlg);
    EXPECT_FALSE(dlg.pnMaterial->isVisible());
    EXPECT_TRUE(dlg.pnUzavery->isVisible());
    EXPECT_EQ(dlg.grUzavery->model()->rowCount(), 1);
}

TEST(PickerJindeDlgTest, StromGroupsTheRowsByCompartment)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    showActive(&dlg);
    dlg.acStrom->trigger();
    EXPECT_TRUE(dlg.Strom());
    QTreeView *view = dlg.grMaterial;
    // Fetched after the switch to the tree, and asked for again after switching back, so the test
    // does not depend on both modes sharing one model.
    QAbstractItemModel *m = view->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), "N01.01 Sklad (2)");
    EXPECT_EQ(m->index(1, 0).data().toString(), "N01.02 Kancelář (1)");
    EXPECT_TRUE(view->isFirstColumnSpanned(0, QModelIndex()));
    // Children hang under column 0 of their node and keep the name order: under compartment A,
    // Překlad is row 0 and Stěna row 1.
    const QModelIndex stena = m->index(1, 2, m->index(0, 0));
    EXPECT_EQ(stena.data().toString(), "Stěna");

    // Clicks on rows mark as in the flat grid; a click on a node marks nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(stena).center());
    EXPECT_EQ(dlg.Picker()->Material().MarkedIds(), QStringList{"11"});
    EXPECT_EQ(stena.siblingAtColumn(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(m->index(1, 2)).center());
    // Node 1 is compartment B; had the click counted, id 12 would have joined the list.
    EXPECT_EQ(dlg.Picker()->Material().MarkedIds(), QStringList{"11"});
    // The compartment commands act on the focused row's compartment.
    view->setCurrentIndex(stena);
    dlg.acVyberK->trigger();
    // Id 11 was already marked and stays so: the command marks the whole compartment and does not
    // toggle its rows.
    EXPECT_EQ(dlg.Picker()->Material().MarkedIds(), (QStringList{"11", "13"}));

    dlg.acStrom->trigger();
    // Triggering the action again returns to the flat grid, with three rows instead of two nodes.
    EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST(PickerJindeDlgTest, TheFilterRowNarrowsTheGrid)
{
    const auto p = project();
    T_VyberKonstrukce dlg;
    dlg.Prepare(p);
    // The lower-case text matches "N01.02 Kancelář", so the filter ignores case and looks at the
    // compartment as well as the name. Only Strop is left.
    dlg.edFiltrMaterial->setText("kancelář");
    EXPECT_EQ(dlg.grMaterial->model()->rowCount(), 1);
    // The total counts the rows that pass the filter, not all that were loaded.
    EXPECT_EQ(dlg.lbNavMaterial->text(), "0 z 1");
    dlg.edFiltrMaterial->clear();
    EXPECT_EQ(dlg.grMaterial->model()->rowCount(), 3);
}
