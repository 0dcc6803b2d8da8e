// The tables' pick lists worked from the keyboard, as a user opens them from
// a room's inputs: the keys go to the widget that holds the focus, and the
// row they reach is what the room takes.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "EditNew.h"
#include "ProjectWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

class PickListKeys : public ProgramTest
{
protected:
    T_MainVyp *open(const QString &fixture, const QString &name, QString *path = nullptr)
    {
        const QString file = copyFixture(fixture, dataFile(QStringLiteral("Výpočty"), {}), name);
        if (file.isEmpty())
            return nullptr;
        if (path)
            *path = file;
        T_MainVyp *w = openProject(file);
        if (w)
            showPage(w->pcMain, QStringLiteral("Požární úseky"));
        return w;
    }

    // The key at the widget of the pick list that holds the focus.
    static void key(QWidget *dialog, Qt::Key k, const QString &text = {})
    {
        QWidget *f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->window(), dialog) << "the focus is outside the pick list";
        QTest::sendKeyEvent(QTest::KeyAction::Click, f, k, text, Qt::NoModifier);
    }

    // Column 0 (the item number) of the rows picked so far.
    static QStringList picked(QWidget *dialog)
    {
        QStringList r;
        if (auto *vyber = dialog->findChild<QTableWidget *>(QStringLiteral("Vyber")))
            for (int i = 0; i < vyber->rowCount(); ++i)
                r << (vyber->item(i, 0) ? vyber->item(i, 0)->text().trimmed() : QString());
        return r;
    }

    // Closes the pick list with Storno when a step left it open, so that a
    // failed step fails the test instead of leaving the program waiting.
    static void leave(QWidget *dialog)
    {
        if (dialog->isVisible())
            pressButton(dialog, QStringLiteral("Storno"));
    }
};

TEST_F(PickListKeys, TheProductionGroupsListGoesToItsEndsAndToATypedItemNumber)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = open(QStringLiteral("vdcalc/04/vyroba.vdn"), QStringLiteral("vyroba.vdn"));
    ASSERT_NE(w, nullptr);
    auto *p1 = control<TEditN>(w, QStringLiteral("P1M"));
    auto *p2 = control<TEditN>(w, QStringLiteral("P2M"));
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);

    QStringList poKoncich, poHome, poMezere, poPsani;
    onModal([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Skupiny výrob a provozů"));
        key(d, Qt::Key_End);
        poKoncich = picked(d);
        key(d, Qt::Key_Home);
        poHome = picked(d);
        key(d, Qt::Key_Down);
        key(d, Qt::Key_Space, QStringLiteral(" "));
        poMezere = picked(d);
        key(d, Qt::Key_8, QStringLiteral("8"));
        poPsani = picked(d);
        key(d, Qt::Key_Return);
        leave(d);
    });
    click(control(p1, QStringLiteral("GlyphButton")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    waitRecalculation();

    EXPECT_EQ(poKoncich, QStringList{QStringLiteral("8.3.2")}) << "End did not reach the last row";
    EXPECT_EQ(poHome, QStringList{QStringLiteral("1")}) << "Home did not reach the first row";
    EXPECT_EQ(poMezere, QStringList{QStringLiteral("1.1")}) << "Space moved the pick away from 1.1";
    EXPECT_EQ(poPsani, QStringList{QStringLiteral("8.3.2")}) << "typing 8 did not find the item 8.3.2";
    EXPECT_EQ(p1->text(), QStringLiteral("1,00"));
    EXPECT_EQ(p2->text(), QStringLiteral("0,20"));
}

TEST_F(PickListKeys, TheOperationsListOfARoomPicksTheTypedRowWithSpace)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = open(QStringLiteral("vdcalc/02/kancelar.vdn"), QStringLiteral("kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    auto *pn = control<TEditN>(w, QStringLiteral("PNM"));
    auto *an = control<TEditN>(w, QStringLiteral("ANM"));
    ASSERT_NE(pn, nullptr);
    ASSERT_NE(an, nullptr);

    QStringList poKonci, poHledani, poPsani;
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tabulkou provozů...")); });
    onModal([&](QWidget *d) {
        // Several rows may be picked here: the keys move the cursor, Space
        // picks the row under it.
        key(d, Qt::Key_End);
        key(d, Qt::Key_Space, QStringLiteral(" "));
        poKonci = picked(d);
        key(d, Qt::Key_Space, QStringLiteral(" "));
        key(d, Qt::Key_Home);
        key(d, Qt::Key_S, QStringLiteral("s"));
        poHledani = picked(d);
        key(d, Qt::Key_Space, QStringLiteral(" "));
        poPsani = picked(d);
        key(d, Qt::Key_Return);
        leave(d);
    });
    click(control(pn, QStringLiteral("GlyphButton")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    waitRecalculation();

    EXPECT_EQ(poKonci, QStringList{QStringLiteral("Jesle")}) << "End and Space did not pick the last row";
    EXPECT_TRUE(poHledani.isEmpty()) << "typing picked " << poHledani.join(u',').toStdString();
    EXPECT_EQ(poPsani, QStringList{QStringLiteral("soc.péče.ošetř.")}) << "typing s did not find the row";
    // "Sociální péče – ošetřovny": an 0,9, pn 23.
    EXPECT_EQ(pn->text(), QStringLiteral("23,00"));
    EXPECT_EQ(an->text(), QStringLiteral("0,90"));
}

// The kinds of assembly spaces: the chosen kind fills the route variant's
// edit, which shows the item number and the kind's first words, also after
// the project is opened again.
TEST_F(PickListKeys, TheChosenAssemblySpaceShowsFromItsItemNumber)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = open(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"), QStringLiteral("cesty.vdn"), &file);
    ASSERT_NE(w, nullptr);
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    auto *csn31 = control<QCheckBox>(w, QStringLiteral("CSN31"));
    ASSERT_NE(csn31, nullptr);
    if (!csn31->isChecked())
        click(csn31);
    auto *sp = control<TEditN>(w, QStringLiteral("ShromProst"));
    ASSERT_NE(sp, nullptr);
    ASSERT_TRUE(sp->isEnabled());

    onModal([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Druhy shromažďovacích prostorů"));
        key(d, Qt::Key_Home);
        EXPECT_EQ(picked(d), QStringList{QStringLiteral("1.1")});
        key(d, Qt::Key_Return);
        leave(d);
    });
    click(control(sp, QStringLiteral("GlyphButton")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    waitRecalculation();

    const QString kind =
        QStringLiteral("1.1 Zasedací, konferenční, přednáškové a jednací síně, velkoprostorové kanceláře");
    EXPECT_EQ(sp->text(), kind);
    EXPECT_EQ(sp->cursorPosition(), 0) << "the edit shows the kind's last words";

    saveProject();
    {
        // The row's column marks are kept as printable characters: the
        // project stays a text file.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(std::any_of(bytes.begin(), bytes.end(), [](char c) { return c > 0 && c < 9; }))
            << "control characters in the saved project";
    }
    w = reopenProject(file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    sp = control<TEditN>(w, QStringLiteral("ShromProst"));
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->text(), kind);
    EXPECT_EQ(sp->cursorPosition(), 0) << "the reopened edit shows the kind's last words";
}

// Item numbers have no blank to wrap at ("soc.péče.ošetř.", "AZ2 vyšet"):
// their column is wide enough to show every word whole.
TEST_F(PickListKeys, TheOperationsListShowsEveryWordOfItsCellsWhole)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = open(QStringLiteral("vdcalc/02/kancelar.vdn"), QStringLiteral("kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    auto *pn = control<TEditN>(w, QStringLiteral("PNM"));
    ASSERT_NE(pn, nullptr);

    QStringList cut;
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tabulkou provozů...")); });
    onModal([&](QWidget *d) {
        auto *list = d->findChild<QTableWidget *>(QStringLiteral("List"));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->rowCount(), 300);
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c) {
                const QTableWidgetItem *item = list->item(r, c);
                if (!item)
                    continue;
                const QFontMetrics fm(item->font());
                for (const QString &word : item->text().split(u' ', Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > list->columnWidth(c) - 4)
                        cut << word;
            }
        pressButton(d, QStringLiteral("Storno"));
    });
    click(control(pn, QStringLiteral("GlyphButton")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }));
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " words cut, as " << cut.mid(0, 5).join(u", ").toStdString();
}

} // namespace
