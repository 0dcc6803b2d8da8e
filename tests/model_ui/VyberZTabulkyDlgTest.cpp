/*
 * Exercises T_Tabulka, the dialog that picks rows of a table and adds up their values, and
 * VyberZTabulky, which runs it as a blocking call. Most tests build a small table in memory with
 * tabulka, hand it over through Priprav and then select rows in List by click, key or search. The
 * selection in List feeds the picked rows, read through Vybrane() and shown in Vyber, and those
 * give the sums in Vysledek() and decide whether OK is enabled. The dialog gets the table as a
 * bare pointer, so each test declares the table first and it outlives the dialog.
 */
#include "VyberZTabulkyDlg.h"

#include "Common.h"
#include "Ini.h"
#include "TabFile.h"

#include "SettingsHive.h"
#include "WidgetTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds the common table. A line starting with a backslash is a group heading and takes a row of
// its own, so row 0 is "Sklady", 1 to 3 are its items, 4 is "Dílny", 5 and 6 are its items. The
// tests count on these numbers. With dalsich set, the items 2.10, 2.11 and so on follow from row
// 7.
std::unique_ptr<TTabFile> tabulka(bool multi, bool povinne = false, int dalsich = 0)
{
    QStringList w = {
        QStringLiteral("[Definice]"),
        QStringLiteral("Name=Zkouška dialogu"),
        QStringLiteral("Typ tabulky=1"),
        QStringLiteral("Počet sloupců=4"),
        QStringLiteral("Nadpis=Zkušební tabulka"),
        QStringLiteral("Multiselect=%1").arg(multi ? 1 : 0),
        QStringLiteral("Povinný=%1").arg(povinne ? 1 : 0),
        QStringLiteral("Hodnoty=3,4"),
        QStringLiteral("1=Pol."),
        QStringLiteral("2=Popis"),
        QStringLiteral("3=an"),
        QStringLiteral("4=pn"),
        QStringLiteral("W1=50"),
        QStringLiteral("W2=-160"),
        QStringLiteral("W3=50"),
        QStringLiteral("W4=50"),
        QStringLiteral("[Tabulka]"),
        QStringLiteral("\\\tSklady"),
        QStringLiteral("1.1\tSklad papíru (1)\t1,5\t0,5 až 1,0"),
        QStringLiteral("1.2\tSklad dřeva\t2\t2,5 (3)"),
        QStringLiteral("1.3\tSklad kovů\t0\t-"),
        QStringLiteral("\\\tDílny"),
        QStringLiteral("2.1\tTruhlárna\t1\t40"),
        QStringLiteral("2.2\tZámečnická dílna\t1,1\t12"),
        QStringLiteral("[Poznámky]"),
        QStringLiteral("1)\tPlatí pro volné skladování."),
    };
    // Further rows of the last group, for scrolling.
    for (int i = 0; i < dalsich; ++i)
        w.insert(w.indexOf(QStringLiteral("[Poznámky]")), QStringLiteral("2.%1\tDílna %1\t1\t1").arg(i + 10));
    return std::make_unique<TTabFile>(w);
}

void klikni(QTableWidget *t, int row)
{
    // Toggle means that a second call on the same row takes its pick back, while other picked rows
    // stay. The current cell does not move, so the cursor and the picks can be tested apart.
    t->selectionModel()->select(t->model()->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

} // namespace

TEST(Tabulka, ShowsTheTableWithGroupsCaptionsAndNotes)
{
    auto t = tabulka(true);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Zkušební tabulka"));
    EXPECT_EQ(d.List->columnCount(), 4);
    EXPECT_EQ(d.List->horizontalHeaderItem(1)->text(), QStringLiteral("Popis"));
    // Five items and two group headings.
    EXPECT_EQ(d.List->rowCount(), 7);
    EXPECT_EQ(d.List->item(1, 1)->text(), QStringLiteral("Sklad papíru (1)"));
    EXPECT_EQ(d.List->item(1, 3)->text(), QStringLiteral("0,5 až 1,0"));
    EXPECT_TRUE(d.List->item(0, 1)->font().bold());
    EXPECT_FALSE(d.List->item(1, 1)->font().bold());
    // The "(1)" in the text refers to note 1 of the table, which becomes the hint. Row 2 has no
    // such mark in this column and gets none.
    EXPECT_EQ(d.List->item(1, 1)->toolTip(), QStringLiteral("1) Platí pro volné skladování."));
    EXPECT_EQ(d.List->item(2, 1)->toolTip(), QString());
    ASSERT_EQ(d.tcVyber->Count(), 2);
    EXPECT_EQ(d.tcVyber->Text(1), QStringLiteral("Dílny"));
    EXPECT_EQ(d.tcVyber->Aktivni(), 0);
    EXPECT_EQ(d.lbVyb->text(), QStringLiteral("Vybrané položky:"));
    EXPECT_FALSE(d.btOK->isEnabled());
    EXPECT_EQ(d.btCancel->text(), QStringLiteral("Storno"));

    auto s = tabulka(false);
    T_Tabulka jeden;
    jeden.Priprav(s.get(), {});
    EXPECT_EQ(jeden.lbVyb->text(), QStringLiteral("Vybraná položka:"));
}

TEST(Tabulka, ACaptionWiderThanItsColumnIsShownWhole)
{
    // A table file's widths fit the fonts it was drawn with.
    TTabFile t(QStringList{
        QStringLiteral("[Definice]"), QStringLiteral("Typ tabulky=1"), QStringLiteral("Počet sloupců=3"),
        QStringLiteral("Nadpis=Osoby"), QStringLiteral("Hodnoty=3"), QStringLiteral("1=Pol."),
        QStringLiteral("2=Popis prostoru"), QStringLiteral("3=plocha na os."), QStringLiteral("W1=50"),
        QStringLiteral("W2=-200"), QStringLiteral("W3=20"), QStringLiteral("[Tabulka]"),
        QStringLiteral("1\tKanceláře\t5")});
    T_Tabulka d;
    d.Priprav(&t, {});
    d.resize(600, 400);
    showActive(&d);
    const QFontMetrics fm(d.List->horizontalHeader()->font());
    // W3 asks for 20, too little for the caption, so the column has to grow beyond the width given
    // in the table.
    EXPECT_GT(d.List->columnWidth(2), fm.horizontalAdvance(QStringLiteral("plocha na os.")));
}

TEST(Tabulka, PickedRowsFollowTheSelectionAndGiveTheResult)
{
    auto t = tabulka(true);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    klikni(d.List, 2);
    klikni(d.List, 1);
    ASSERT_EQ(d.Vybrane().size(), 2);
    // In the order picked.
    EXPECT_TRUE(d.Vybrane().at(0).startsWith(QStringLiteral("1.2")));
    EXPECT_EQ(d.Vyber->rowCount(), 2);
    EXPECT_EQ(d.Vyber->item(0, 1)->text(), QStringLiteral("Sklad dřeva"));
    EXPECT_TRUE(d.btOK->isEnabled());
    // Rows 2 and 1 add up: an is 2 + 1.5 = 3.5. For pn the range "0,5 až 1,0" counts with its
    // upper end and the note mark in "2,5 (3)" is left out, so 2.5 + 1.0 gives 3.5 too.
    EXPECT_FLOAT_EQ(d.Vysledek().An(), 3.5f);
    EXPECT_FLOAT_EQ(d.Vysledek().Pn(), 3.5f);
    // A row no longer selected leaves the picked list.
    klikni(d.List, 2);
    ASSERT_EQ(d.Vybrane().size(), 1);
    EXPECT_FLOAT_EQ(d.Vysledek().An(), 1.5f);
    // Delete in the picked list removes the row under its cursor.
    d.Vyber->setCurrentCell(0, 0);
    d.Vyber->setFocus();
    showActive(&d);
    // Focus is set again because showing and activating the window can move it, and the key is
    // meant for the picked list.
    d.Vyber->setFocus();
    QTest::keyClick(d.Vyber, Qt::Key_Delete);
    EXPECT_TRUE(d.Vybrane().isEmpty());
    EXPECT_FALSE(d.btOK->isEnabled());
    // Removing a pick also clears the row's selection in the table, so the two lists stay in step.
    EXPECT_TRUE(d.List->selectionModel()->selectedRows().isEmpty());
}

// The keys walk the rows as in a list box; typing finds an item number
// wherever the cursor stood, also after End.
TEST(Tabulka, KeysMoveFromRowToRowAndTypingFindsAnItemNumber)
{
    auto t = tabulka(false);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    showActive(&d);
    d.List->setFocus();
    // Sends one key to the table and returns the item number in column 0 of the first pick. The
    // answer is empty both without a pick and for a heading, whose column 0 is blank.
    const auto klavesa = [&](Qt::Key k, const QString &text = {}) {
        QTest::sendKeyEvent(QTest::KeyAction::Click, d.List, k, text, Qt::NoModifier);
        return d.Vybrane().isEmpty() ? QString() : RowColumnText(0, d.Vybrane().first());
    };
    struct Krok
    {
        Qt::Key key;
        QString text;
        QString picked;
    };
    const Krok kroky[] = {
        {Qt::Key_End, {}, QStringLiteral("2.2")},
        {Qt::Key_Left, {}, QStringLiteral("2.1")},
        {Qt::Key_Home, {}, QString()},  // the group's heading row, column 0 empty
        {Qt::Key_Right, {}, QStringLiteral("1.1")},
        {Qt::Key_End, {}, QStringLiteral("2.2")},
        {Qt::Key_1, QStringLiteral("1"), QStringLiteral("1.1")},
    };
    // The steps share one dialog, each starting where the last one ended. Left and Right move by a
    // row, not by a column: from 2.2 in row 6 Left goes to 2.1, and from the heading in row 0
    // Right goes to 1.1.
    for (const Krok &k : kroky) {
        EXPECT_EQ(klavesa(k.key, k.text), k.picked) << QKeySequence(k.key).toString().toStdString();
        EXPECT_EQ(d.List->currentColumn(), 0);
    }
}

TEST(Tabulka, MandatoryValueMissingKeepsOkDisabled)
{
    auto t = tabulka(true, true);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    // Row 3 has "-" for pn, so the mandatory value is missing and the pick alone is not enough for
    // OK.
    klikni(d.List, 3);
    EXPECT_FALSE(d.btOK->isEnabled());
    // Toggles row 3 off again, which leaves row 5 with its pn of 40 as the only pick.
    klikni(d.List, 3);
    klikni(d.List, 5);
    EXPECT_TRUE(d.btOK->isEnabled());
}

TEST(Tabulka, PreselectsTheRowsPickedLastTimeAndItsGroup)
{
    auto t = tabulka(true);
    // A remembered row is its whole text, with control characters after the columns. No row of the
    // table matches this one, so it is dropped and only row 6 is picked.
    const QString zmizely = QStringLiteral("9.9") + QChar(1) + QStringLiteral("Zmizelý") + QChar(2);
    T_Tabulka d;
    d.Priprav(t.get(), {zmizely, t->Tabulka->at(6)});
    ASSERT_EQ(d.Vybrane().size(), 1);
    EXPECT_EQ(d.Vybrane().first(), t->Tabulka->at(6));
    EXPECT_EQ(d.tcVyber->Aktivni(), 1);
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_FLOAT_EQ(d.Vysledek().Pn(), 12.0f);
}

TEST(Tabulka, ExecuteReturnsTheResultOnOkOnly)
{
    auto t = tabulka(false);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QStringList vybrano = {t->Tabulka->at(5)};
        RResult R;
        whenModal([ok](QDialog *dlg) {
            auto *d = static_cast<T_Tabulka *>(dlg);
            // Row 6 replaces the preselected row 5, as this table allows one pick.
            d->List->selectRow(6);
            (ok ? d->btOK : d->btCancel)->click();
        });
        EXPECT_EQ(VyberZTabulky(t.get(), R, vybrano), ok);
        if (ok) {
            ASSERT_EQ(vybrano.size(), 1);
            EXPECT_TRUE(vybrano.first().startsWith(QStringLiteral("2.2")));
            EXPECT_FLOAT_EQ(R.An(), 1.1f);
            EXPECT_FLOAT_EQ(R.Pn(), 12.0f);
        } else {
            // Cancel leaves both outputs alone: the list still holds row 5 and R stays at zero,
            // even though row 5 has a pn of 40.
            EXPECT_EQ(vybrano, QStringList{t->Tabulka->at(5)});
            EXPECT_FLOAT_EQ(R.Pn(), 0.0f);
        }
    }
}

TEST(Tabulka, SearchFindsTheNextRowAndWrapsWithAHint)
{
    auto t = tabulka(false);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    d.OtevriHledani();
    ASSERT_TRUE(d.FD);
    EXPECT_FALSE(d.sbFind->isEnabled());
    d.FD->edText->setText(QStringLiteral("sklad"));
    // From the last row the search runs out and starts again at the top. Case does not matter and
    // headings are searched too, so "sklad" first meets "Sklady" in row 0.
    d.List->setCurrentCell(6, 0);
    d.NajdiDalsi();
    EXPECT_EQ(d.StavHledani(), QStringLiteral("Hledáno od začátku"));
    EXPECT_EQ(d.List->currentRow(), 0);
    d.NajdiDalsi();
    EXPECT_EQ(d.List->currentRow(), 1);
    // This step did not wrap, so the earlier hint is gone.
    EXPECT_EQ(d.StavHledani(), QString());
    // The found row counts as clicked.
    ASSERT_EQ(d.Vybrane().size(), 1);
    EXPECT_TRUE(d.Vybrane().first().startsWith(QStringLiteral("1.1")));
    d.FD->edText->setText(QStringLiteral("beton"));
    d.NajdiDalsi();
    EXPECT_EQ(d.StavHledani(), QStringLiteral("Nenašel jsem \"beton\""));
    // Without a match the cursor stays in the row found before.
    EXPECT_EQ(d.List->currentRow(), 1);
    d.FD->close();
    EXPECT_TRUE(d.sbFind->isEnabled());
}

TEST(Tabulka, SearchInAMultiSelectTableMovesTheCursorAndKeepsThePicks)
{
    // Enough rows below the matches that the found rows can also sit at the
    // end, where the list cannot scroll them to its top.
    auto t = tabulka(true, false, 30);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    d.resize(500, 300);
    showActive(&d);
    // Row 5 does not contain "dílna", so the search does not land on it and its pn of 40 stays in
    // the sum.
    klikni(d.List, 5);
    ASSERT_EQ(d.Vybrane().size(), 1);
    const float pn = d.Vysledek().Pn();
    d.OtevriHledani();
    d.FD->edText->setText(QStringLiteral("dílna"));
    // Every "Dílna" row in turn, then round to the first one again.
    QList<int> nalezene;
    // Matches are row 6 and the added rows 7 to 36, 31 in all; the heading "Dílny" in row 4 is not
    // one. The 32nd search therefore goes round and ends on row 6 again.
    for (int i = 0; i < 32; ++i) {
        d.NajdiDalsi();
        nalezene << d.List->currentRow();
    }
    EXPECT_EQ(nalezene.first(), 6);
    EXPECT_EQ(nalezene.at(30), 36);
    EXPECT_EQ(nalezene.last(), 6);
    EXPECT_EQ(d.StavHledani(), QStringLiteral("Hledáno od začátku"));
    // The picks are the clicked row and the row found last, as if clicked;
    // the 31 rows the search passed on its way are not among them.
    ASSERT_EQ(d.Vybrane().size(), 2);
    EXPECT_TRUE(d.Vybrane().first().startsWith(QStringLiteral("2.1")));
    EXPECT_TRUE(d.Vybrane().last().startsWith(QStringLiteral("2.2")));
    EXPECT_EQ(d.List->selectionModel()->selectedRows().size(), 2);
    // 40 from the clicked row and 12 from the found one make 52. A mark left behind on one of the
    // added rows would put 1 more into the sum.
    EXPECT_FLOAT_EQ(d.Vysledek().Pn(), pn + 12.0f);
    d.FD->close();
}

// "Najít další" in a table of several picks marks the row it finds as the
// user's click does; going on to the next match takes that mark back, but
// never a row the user picked.
TEST(Tabulka, AFoundRowIsPickedUntilTheSearchGoesOn)
{
    auto t = tabulka(true, false, 3);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    d.resize(500, 400);
    showActive(&d);
    // The user's own pick of a row the search will pass.
    klikni(d.List, 6);
    ASSERT_EQ(d.Vybrane().size(), 1);
    QTest::mouseClick(d.sbFind, Qt::LeftButton);
    ASSERT_TRUE(d.FD);
    // Typed as the find line takes it (QTest types ASCII keys only).
    d.FD->edText->setText(QStringLiteral("dílna"));
    // selectedRows() promises no order, so the rows are sorted before they are compared.
    const auto picked = [&d] {
        QList<int> rows;
        for (const QModelIndex &i : d.List->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    struct Step
    {
        int found;
        QList<int> picked;
    };
    // From the top: row 6 (picked already), then the rows 7 to 9 in turn.
    const Step steps[] = {{6, {6}}, {7, {6, 7}}, {8, {6, 8}}, {9, {6, 9}}};
    // Row 7 shows the rule: it is picked when found and dropped once the search goes on to row 8,
    // while row 6, picked by hand beforehand, is still there after the search has left it.
    for (const Step &s : steps) {
        QTest::mouseClick(d.FD->btDalsi, Qt::LeftButton);
        EXPECT_EQ(d.List->currentRow(), s.found);
        EXPECT_EQ(picked(), s.picked) << "found row " << s.found;
        EXPECT_EQ(d.Vybrane().size(), s.picked.size()) << "found row " << s.found;
    }
    // Picked by the user after the search found it, it stays.
    klikni(d.List, 3);
    QTest::mouseClick(d.FD->btDalsi, Qt::LeftButton);
    EXPECT_EQ(d.List->currentRow(), 6);
    // The search goes round to row 6, yet row 9 keeps its mark: the click on row 3 came while row
    // 9 was marked, and from then on it counts as the user's pick.
    EXPECT_EQ(picked(), (QList<int>{3, 6, 9}));
    d.FD->close();
}

TEST(Tabulka, TabsWrapAndScrollTheTableToTheirGroup)
{
    // Forty more rows make the table long enough for row 4 to be scrolled right to the top.
    auto t = tabulka(false, false, 40);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    EXPECT_TRUE(d.tcVyber->Zalamovat());
    d.tcVyber->resize(60, 200);
    // At 60 pixels the tabs do not fit side by side, so the bar asks for more height than one
    // button needs.
    EXPECT_GT(d.tcVyber->heightForWidth(60), d.tcVyber->Tlacitko(0)->sizeHint().height());
    d.tcVyber->SetZalamovat(false);
    EXPECT_FALSE(d.tcVyber->Zalamovat());
    d.resize(700, 300);
    d.show();
    settle();
    emit d.tcVyber->zvolena(1);
    // rowAt(0) is the row at the top edge of the visible part; tab 1 leads to its group's heading
    // in row 4.
    EXPECT_EQ(d.List->rowAt(0), 4);
    emit d.tcVyber->zvolena(0);
    EXPECT_EQ(d.List->rowAt(0), 0);
}

// Narrowing the description column by its header's edge wraps the rows
// onto more lines: the row the user had at the top stays there.
TEST(Tabulka, AColumnResizedByItsHeaderKeepsTheTopRow)
{
    QStringList w = {QStringLiteral("[Definice]"),       QStringLiteral("Name=Zkouška šířek"),
                     QStringLiteral("Typ tabulky=1"),    QStringLiteral("Počet sloupců=3"),
                     QStringLiteral("Nadpis=Šířky"),     QStringLiteral("Multiselect=0"),
                     QStringLiteral("Hodnoty=3"),        QStringLiteral("1=Pol."),
                     QStringLiteral("2=Popis"),          QStringLiteral("3=pn"),
                     QStringLiteral("W1=50"),            QStringLiteral("W2=400"),
                     QStringLiteral("W3=50"),            QStringLiteral("[Tabulka]"),
                     QStringLiteral("\\\tPrvní"),        QStringLiteral("\\\tDruhá")};
    // The first 20 rows go in before the last line, the heading "Druhá", and the other 20 after
    // it. The first group thus fills rows 0 to 20 and "Druhá" is row 21, with enough rows below it
    // to be scrolled to the top.
    for (int i = 0; i < 40; ++i)
        w.insert(w.size() - (i < 20 ? 1 : 0),
                 QStringLiteral("%1.%2\tProstory s dlouhým popisem, který se v úzkém sloupci zalomí do několika "
                                "řádků\t%3")
                     .arg(i < 20 ? 1 : 2)
                     .arg(i)
                     .arg(i + 10));
    TTabFile t(w);
    T_Tabulka d;
    d.Priprav(&t, {});
    d.resize(700, 400);
    d.show();
    settle();
    // The second group chosen on its tab: its first row is at the top.
    QTest::mouseClick(d.tcVyber->Tlacitko(1), Qt::LeftButton);
    settle();
    const int horni = d.List->rowAt(0);
    ASSERT_EQ(d.List->item(horni, 1)->text(), QStringLiteral("Druhá"));
    // Taken from the row below the heading, because its long description will wrap and the heading
    // is too short for that.
    const int vyska = d.List->rowHeight(horni + 1);

    // The edge between the description and the value, dragged to the left.
    QHeaderView *h = d.List->horizontalHeader();
    // One pixel inside the right edge of column 1, where the header takes a press as the start of
    // resizing.
    const QPoint od(h->sectionViewportPosition(1) + h->sectionSize(1) - 1, h->height() / 2);
    const QPoint kam = od - QPoint(300, 0);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, od);
    // The move is built by hand so that it reports the left button as held; without that the
    // header would not treat it as part of a drag.
    QMouseEvent tah(QEvent::MouseMove, QPointF(kam), h->viewport()->mapToGlobal(QPointF(kam)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &tah);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, kam);
    settle();
    // These two checks guard the last one: had the column and the row heights not changed, the top
    // row would have stayed in place anyway.
    ASSERT_LT(h->sectionSize(1), 400);
    ASSERT_GT(d.List->rowHeight(horni + 1), vyska) << "the rows did not wrap onto more lines";
    EXPECT_EQ(d.List->rowAt(0), horni);
}

TEST(Tabulka, WrappingChoiceIsKeptInTheSettings)
{
    SettingsHive hive;
    T_Ini ini;
    // The global points to a local object here, so it is reset at the end and no later test meets
    // a dangling pointer.
    _Ini = &ini;
    auto t = tabulka(false);
    {
        T_Tabulka d;
        d.Priprav(t.get(), {});
        EXPECT_TRUE(d.ViceRadku());
        d.tcVyber->SetZalamovat(false);
        // The signal passes the choice on to the dialog. The block ends the first dialog before
        // the next one is prepared, so the second can know the choice only from what was stored.
        emit d.tcVyber->zalamovaniZmeneno(false);
    }
    T_Tabulka znovu;
    znovu.Priprav(t.get(), {});
    EXPECT_FALSE(znovu.ViceRadku());
    EXPECT_FALSE(znovu.tcVyber->Zalamovat());
    _Ini = nullptr;
}

TEST(Tabulka, DoubleClickOnAPickedRowShowsItInTheTable)
{
    auto t = tabulka(false, false, 40);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    d.resize(700, 400);
    d.show();
    settle();
    d.List->selectRow(20);
    // Row 20 is moved away from the top first, so the later check of the top row shows that the
    // double click scrolled the table.
    d.List->scrollToTop();
    ASSERT_EQ(d.Vybrane().size(), 1);
    emit d.Vyber->cellDoubleClicked(0, 0);
    EXPECT_EQ(d.List->currentRow(), 20);
    EXPECT_EQ(d.List->rowAt(0), 20);
}

TEST(Tabulka, NotesComeAsHintsWithoutTheUsualPause)
{
    auto t = tabulka(false);
    T_Tabulka d;
    d.Priprav(t.get(), {});
    // The delay is in milliseconds and is asked of each table's own style, with the table passed
    // as the widget.
    EXPECT_EQ(d.List->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, d.List), 10);
    EXPECT_EQ(d.Vyber->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, d.Vyber), 10);
    // The dialog itself and the rest of the program keep their pause.
    EXPECT_NE(d.btOK->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, d.btOK), 10);
}
