// What a user meets while working in a project window of the started
// program: the building's storeys and the splitters of the calculation pages.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "EditNew.h"
#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <iterator>
#include <utility>
#include <vector>

namespace {

class ProjectWindowUse : public ProgramTest
{
protected:
    // The program started with the fixture Relative open.
    T_MainVyp *open(const QString &relative)
    {
        return startProgram() ? openCopyOf(relative) : nullptr;
    }

    static QStringList rows(QListWidget *list)
    {
        QStringList r;
        for (int i = 0; list && i < list->count(); ++i)
            r << list->item(i)->text().trimmed();
        return r;
    }
    // Selects the row of List whose text starts with Text, as a click does.
    static void selectRow(QListWidget *list, const QString &text)
    {
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed().startsWith(text)) {
                const QRect r = list->visualItemRect(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                QTest::qWait(20);
                EXPECT_EQ(list->currentRow(), i) << text.toStdString();
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString() << " among: " << rows(list).join(u'|').toStdString();
    }
    // Drags the handle Index of Sp by Delta pixels along the splitter, as
    // the mouse does.
    static void drag(QSplitter *sp, int index, int delta)
    {
        QSplitterHandle *h = sp->handle(index);
        ASSERT_NE(h, nullptr);
        const QPoint from = h->rect().center();
        const QPoint to = from + (sp->orientation() == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0));
        auto send = [h](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, h->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(h, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QTest::qWait(20);
    }
    static int along(QSplitter *sp, QWidget *panel)
    {
        return sp->orientation() == Qt::Vertical ? panel->height() : panel->width();
    }
};

// A count of above-ground storeys is no more than the building's storeys only
// while those are given: with their box unticked the count stands as typed.
TEST_F(ProjectWindowUse, AboveGroundStoreysAreCheckedOnlyAgainstGivenStoreys)
{
    T_MainVyp *w = open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    auto *uzU = control<QCheckBox>(w, QStringLiteral("UzPodlU"));
    auto *uz = control<TEditN>(w, QStringLiteral("UzPodl"));
    auto *nadU = control<QCheckBox>(w, QStringLiteral("NadPodlU"));
    auto *nad = control<TEditN>(w, QStringLiteral("NadPodl"));
    ASSERT_TRUE(uzU && uz && nadU && nad);
    if (uzU->isChecked())
        click(uzU);
    ASSERT_FALSE(uzU->isChecked());
    if (!nadU->isChecked())
        click(nadU);
    typeInto(nad, QStringLiteral("3"));
    EXPECT_EQ(nad->text(), QStringLiteral("3"));
    EXPECT_FALSE(nad->hasFocus()) << "the focus stayed in the field";
    // Given storeys are a limit.
    click(uzU);
    typeInto(uz, QStringLiteral("4"));
    typeInto(nad, QStringLiteral("5"));
    EXPECT_EQ(nad->text(), QStringLiteral("4"));
}

// The user drags a splitter of a calculation page: the project keeps the
// size (an unsaved change), and the other standard's window shows the same.
TEST_F(ProjectWindowUse, AMovedSplitterIsKeptAndTheOtherStandardsPageFollows)
{
    T_MainVyp *w = open(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    // Both windows exist: a compartment of each standard was shown.
    tDataFile &data = w->Document().Data();
    auto normaRadku = [&](int row) {
        const QStringList guids = data.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), {}).split(u',');
        return data.ReadInteger(QStringLiteral("\\Úsek\\%1\\").arg(guids.value(row)), QStringLiteral("Norma"), 0);
    };
    int r02 = -1, r04 = -1;
    for (int i = 0; i < useky->count(); ++i) {
        const int n = normaRadku(i);
        if (r02 < 0 && n == 2)
            r02 = i;
        if (r04 < 0 && (n == 4 || n == 42))
            r04 = i;
    }
    ASSERT_TRUE(r02 >= 0 && r04 >= 0);
    selectRow(useky, rows(useky).at(r04));
    waitRecalculation();
    selectRow(useky, rows(useky).at(r02));
    waitRecalculation();
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    auto *sp = control<QSplitter>(w, QStringLiteral("spCesty"));
    QWidget *pnCesty = control(w, QStringLiteral("pnCesty"));
    ASSERT_TRUE(sp && pnCesty && sp->isVisible());
    ASSERT_FALSE(w->rZmena());
    const int pred = along(sp, pnCesty);
    // Up or down, whichever way the panels leave room.
    drag(sp, 1, -30);
    if (along(sp, pnCesty) == pred)
        drag(sp, 1, 30);
    const int po = along(sp, pnCesty);
    ASSERT_NE(po, pred) << "the handle did not move";
    EXPECT_TRUE(w->rZmena());
    EXPECT_EQ(data.ReadInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("pnCesty"), -1), po);
    // The compartment of the other standard shows its routes as high.
    selectRow(useky, rows(useky).at(r04));
    waitRecalculation();
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    sp = control<QSplitter>(w, QStringLiteral("spCesty"));
    pnCesty = control(w, QStringLiteral("pnCesty"));
    ASSERT_TRUE(sp && pnCesty && sp->isVisible());
    EXPECT_TRUE(waitFor([&] { return along(sp, pnCesty) == po; }, 2000)) << along(sp, pnCesty) << " != " << po;
}

// The splitters of the project window itself: the compartment list beside
// the compartment, the rooms beside it, the constructions over the closures.
// Moved by the user, they are as moved when the saved project opens again.
TEST_F(ProjectWindowUse, TheProjectWindowsOwnSplittersComeBackAsSaved)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"), &file);
    ASSERT_NE(w, nullptr);
    struct Panel
    {
        const char *splitter, *panel;
        QString page;     // of pcMain
        QString subpage;  // of pcStavba, or none
    };
    const Panel panels[] = {
        {"spUsekyList", "lbUseky", QStringLiteral("Požární úseky"), {}},
        {"spUsekMistnost", "pnMistnostXXX", QStringLiteral("Požární úseky"), {}},
        {"spKonstrukce", "grMaterialAll", QStringLiteral("Stavba a objekty"), QStringLiteral("Konstrukce")},
    };
    const auto show = [this](T_MainVyp *okno, const Panel &p) -> std::pair<QSplitter *, QWidget *> {
        showPage(okno->pcMain, p.page);
        if (!p.subpage.isEmpty())
            showPage(control<QTabWidget>(okno, QStringLiteral("pcStavba")), p.subpage);
        auto *sp = control<QSplitter>(okno, QLatin1String(p.splitter));
        QWidget *panel = sp ? sp->findChild<QWidget *>(QLatin1String(p.panel), Qt::FindDirectChildrenOnly) : nullptr;
        return {sp, panel && panel->isVisible() ? panel : nullptr};
    };
    std::vector<int> moved;
    for (const Panel &p : panels) {
        const auto [sp, panel] = show(w, p);
        ASSERT_TRUE(sp && panel) << p.panel;
        const int before = along(sp, panel);
        // Not so far that a neighbour is squeezed shut.
        drag(sp, 1, 30);
        if (along(sp, panel) == before)
            drag(sp, 1, -30);
        moved.push_back(along(sp, panel));
        ASSERT_NE(moved.back(), before) << p.panel << ": the handle did not move";
    }
    // The user's work, then "Uložit".
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Informace o stavbě"));
    typeInto(control(w, QStringLiteral("Zakazka")), QStringLiteral("2026/17"));
    ASSERT_TRUE(w->rZmena());
    saveProject();
    ASSERT_FALSE(w->rZmena());

    w = reopenProject(file);
    ASSERT_NE(w, nullptr);
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        const std::pair<QSplitter *, QWidget *> shown = show(w, panels[i]);
        QSplitter *sp = shown.first;
        QWidget *panel = shown.second;
        ASSERT_TRUE(sp && panel) << panels[i].panel;
        EXPECT_TRUE(waitFor([&] { return along(sp, panel) == moved[i]; }, 2000))
            << panels[i].panel << ": " << along(sp, panel) << " != " << moved[i];
    }
}

// A route variant is renamed as a user renames a line: a double click on it
// opens the line's editor, the new name and Return keep it.
TEST_F(ProjectWindowUse, ADoubleClickOnARouteVariantOpensItsNameForEditing)
{
    T_MainVyp *w = open(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_TRUE(useky && useky->count() > 0);
    selectRow(useky, rows(useky).at(0));
    waitRecalculation();
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    auto *varianty = control<QListWidget>(w, QStringLiteral("lbVariantyCesty"));
    ASSERT_TRUE(varianty && varianty->isVisible());
    ASSERT_EQ(varianty->count(), 0);
    // A new variant: Insert in the list, the variant dialog's OK.
    QApplication::setActiveWindow(mainWindow());
    QTest::mouseClick(varianty->viewport(), Qt::LeftButton, {}, varianty->viewport()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), varianty);
    onModal([](QWidget *d) { pressButton(d, QStringLiteral("OK")); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    ASSERT_TRUE(waitFor([&] { return modalsDone() && varianty->count() == 1; }));
    waitRecalculation();
    ASSERT_EQ(varianty->count(), 1);
    QApplication::setActiveWindow(mainWindow());

    const QPoint at = varianty->visualItemRect(varianty->item(0)).center();
    // A user's double click: a click, then the double click and its release.
    QTest::mouseClick(varianty->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(varianty->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(varianty->viewport(), Qt::LeftButton, {}, at);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor->objectName() == QStringLiteral("EditListBox1") && editor->isVisible())
        << "the double click opened no editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("Hlavní schodiště"));
    QTest::keyClick(editor, Qt::Key_Return);
    waitRecalculation();
    EXPECT_EQ(rows(varianty), QStringList{QStringLiteral("Hlavní schodiště")});
    EXPECT_TRUE(w->rZmena());
}

} // namespace
