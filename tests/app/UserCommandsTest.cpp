// Buttons, keys and list commands of the started program as a user gives
// them: a click where the window shows the button, a key to the control that
// holds the focus, a command from the main window's menu.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "Common.h"
#include "EditNew.h"
#include "JustListBox.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "RichEditor.h"
#include "SkladTextuPanel.h"

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

class UserCommands : public ProgramTest
{
protected:
    // The program started with a copy of the test project Relative open.
    T_MainVyp *projekt(const QString &relative)
    {
        if (!startProgram())
            return nullptr;
        return openCopyOf(relative);
    }

    // "Nová konstrukce" of the database window that "acEditDB" opens: Work
    // runs in the new record's editor, whose record is then dropped.
    void inANewConstructionRecord(const std::function<void(T_EditRec *)> &work)
    {
        onModal([](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr);
            db->acNewKonstrukce->trigger();
            db->reject();
        });
        onModal([&](QWidget *dialog) {
            auto *rec = qobject_cast<T_EditRec *>(dialog);
            ASSERT_NE(rec, nullptr);
            work(rec);
            answerMessage(QStringLiteral("Opravdu chcete tyto"), QStringLiteral("Ano"));
            rec->reject();
        });
        trigger(QStringLiteral("acEditDB"));
        waitFor([] { return !QApplication::activeModalWidget(); }, 10000);
    }

    // Clicks line Row of List where the list shows it.
    static void clickLine(QListWidget *list, int row)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_LT(row, list->count()) << list->objectName().toStdString();
        QApplication::setActiveWindow(list->window());
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }

    // The room's "pn" of W, its page shown as a user finds it; null (and a
    // failure) when it is not shown.
    TEditN *shownRoomPn(T_MainVyp *w)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        auto *pn = control<TEditN>(w, QStringLiteral("PNM"));
        if (!pn)
            return nullptr;
        if (!pn->isVisible())
            showPage(w->pcMain, QStringLiteral("Místnosti"));
        EXPECT_TRUE(pn->isVisible());
        return pn->isVisible() ? pn : nullptr;
    }

    // The main window's action by its object name, its state brought up
    // to date as the main window's timer does.
    QAction *action(const QString &name)
    {
        auto *a = mainWindow()->findChild<QAction *>(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        mainWindow()->UpdateMenuItems();
        return a;
    }
};

// A room's contents after ČSN 73 0804: kp1's button beside its value opens
// the water-content dialog, whose result becomes the content's kp1.
TEST_F(UserCommands, Kp1ButtonOfARoomsContentOpensTheWaterContentDialog)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/04/vyroba.vdn"));
    ASSERT_NE(w, nullptr);
    TEditN *pn = shownRoomPn(w);
    ASSERT_NE(pn, nullptr);
    auto *pnTlacitko = pn->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
    ASSERT_NE(pnTlacitko, nullptr);

    QString dialogKp1, kp1Po, hintPo;
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Obsahem místnosti...")); });
    // A room without contents starts its first content at once.
    onModal([&](QWidget *obsah) {
        auto *kp1 = control<TEditN>(obsah, QStringLiteral("edAm"));
        ASSERT_NE(kp1, nullptr) << obsah->windowTitle().toStdString();
        auto *tlacitko = kp1->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
        ASSERT_NE(tlacitko, nullptr);
        ASSERT_TRUE(tlacitko->isVisible());
        onModal([&](QWidget *voda) {
            dialogKp1 = voda->windowTitle();
            typeInto(control(voda, QStringLiteral("ProcentoVodyProKp1")), QStringLiteral("20"));
            pressButton(voda, QStringLiteral("OK"));
        });
        QTest::mouseClick(tlacitko, Qt::LeftButton);
        waitFor([&] { return !dialogKp1.isEmpty(); }, 5000);
        kp1Po = kp1->text();
        hintPo = kp1->toolTip();
        // Then the contents' list, left as it was.
        onModal([](QWidget *seznam) { pressButton(seznam, QStringLiteral("Storno")); });
        pressButton(obsah, QStringLiteral("Storno"));
    });
    QTest::mouseClick(pnTlacitko, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    EXPECT_EQ(dialogKp1, QStringLiteral("Obsah vody v hořlavých látkách"));
    EXPECT_FALSE(kp1Po.isEmpty());
    EXPECT_NE(kp1Po, QStringLiteral("0,90")) << "kp1 of 20 % water is not the default";
    EXPECT_TRUE(hintPo.contains(QStringLiteral("vody"))) << hintPo.toStdString();
}

// "Storno" in "Obsah místnosti" and then in "Výpočet pn" changes nothing and
// says nothing: no range of an input nobody typed into comes up in the status
// bar.
TEST_F(UserCommands, CancelledRoomContentsLeaveNoRangeMessage)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/04/vyroba.vdn"));
    ASSERT_NE(w, nullptr);
    TEditN *pn = shownRoomPn(w);
    ASSERT_NE(pn, nullptr);
    const QString pnPred = pn->text();
    auto *pnTlacitko = pn->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
    ASSERT_NE(pnTlacitko, nullptr);
    QStringList zpravy;
    auto *panel = mainWindow()->StatusPanel0;
    const auto zaznam = QObject::connect(qApp, &QApplication::focusChanged, panel, [&] { zpravy << panel->text(); });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Obsahem místnosti...")); });
    onModal([&](QWidget *obsah) {
        EXPECT_EQ(obsah->windowTitle(), QStringLiteral("Obsah místnosti"));
        onModal([&](QWidget *seznam) {
            EXPECT_EQ(seznam->windowTitle(), QStringLiteral("Výpočet pn"));
            zpravy << panel->text();
            pressButton(seznam, QStringLiteral("Storno"));
        });
        zpravy << panel->text();
        pressButton(obsah, QStringLiteral("Storno"));
    });
    QTest::mouseClick(pnTlacitko, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    QTest::qWait(50);
    zpravy << panel->text();
    QObject::disconnect(zaznam);
    for (const QString &z : std::as_const(zpravy))
        EXPECT_FALSE(z.contains(QStringLiteral("Hodnota musí být"))) << z.toStdString();
    EXPECT_EQ(pn->text(), pnPred);
    EXPECT_FALSE(w->rZmena());
}

// "Přidat do seznamu" and "Odstranit ze seznamu" of the construction record
// as keys, typed where the focus is after a click into the box.
TEST_F(UserCommands, PickListKeysOfTheRecordEditorWorkInTheFocusedBox)
{
    ASSERT_TRUE(startProgram());
    QStringList poPridani, poOdebrani;
    QString mezniPo = QStringLiteral("?");
    inANewConstructionRecord([&](T_EditRec *rec) {
        TfrEditDB *f = rec->Frame();
        const auto items = [](QComboBox *box) {
            QStringList r;
            for (int i = 0; i < box->count(); ++i)
                r << box->itemText(i);
            return r;
        };
        const auto napis = [](QComboBox *box, const QString &text) {
            QApplication::setActiveWindow(box->window());
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, box->lineEdit()->rect().center());
            QWidget *focus = QApplication::focusWidget();
            EXPECT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
            QTest::keyClicks(focus, text);
            return focus;
        };
        QTest::keyClick(napis(f->edOdolnost, QStringLiteral("35")), Qt::Key_Insert, Qt::ControlModifier);
        poPridani = items(f->edOdolnost);
        QTest::keyClick(napis(f->edOdolnost, QStringLiteral("35")), Qt::Key_Minus,
                        Qt::ControlModifier | Qt::KeypadModifier);
        poOdebrani = items(f->edOdolnost);
        QTest::keyClick(napis(f->edMezniStavy, QStringLiteral("RE")), Qt::Key_Delete, Qt::ControlModifier);
        mezniPo = f->edMezniStavy->currentText();
    });
    EXPECT_TRUE(poPridani.contains(QStringLiteral("35"))) << poPridani.join(u' ').toStdString();
    EXPECT_FALSE(poOdebrani.contains(QStringLiteral("35"))) << poOdebrani.join(u' ').toStdString();
    EXPECT_EQ(mezniPo, QString()) << "Ctrl+Del empties the limit states";
}

// The main window's clipboard commands on every item list of a
// compartment: a click on a line enables "Kopírovat" and "Vyjmout" at once,
// the copy names its own list, and only that list offers "Vložit".
TEST_F(UserCommands, ClipboardCommandsWorkOnEveryItemList)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    auto *copy = mainWindow()->findChild<QAction *>(QStringLiteral("acCopyButton"));
    auto *cut = mainWindow()->findChild<QAction *>(QStringLiteral("acCutButton"));
    auto *paste = mainWindow()->findChild<QAction *>(QStringLiteral("acPasteButton"));
    ASSERT_TRUE(copy && cut && paste);
    struct Case {
        const char *page, *list;
        int id;
    } cases[] = {
        {"", "lbUseky", 2},
        {"Únikové cesty", "lbVariantyCesty", 3},
        {"Únikové cesty", "lbCesty", 4},
        {"Únikové cesty", "lbUsekyCesty", 5},
        {"Odstupy", "lbVariantyOdstupu", 6},
        {"Odstupy", "lbOdstupy", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        if (*c.page)
            showPage(pcUseky, QString::fromUtf8(c.page));
        auto *list = control<QListWidget>(w, QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        clickLine(list, 0);
        ASSERT_EQ(QApplication::focusWidget(), list);
        // No other update than the click's own.
        EXPECT_TRUE(copy->isEnabled());
        EXPECT_TRUE(cut->isEnabled());
        copy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().section(u'\n', 0, 0).trimmed(), ListClipboardMarker(c.id));
        EXPECT_TRUE(paste->isEnabled());
    }
    // The distance just copied goes into its own list, not into another.
    auto *varianty = control<QListWidget>(w, QStringLiteral("lbVariantyOdstupu"));
    clickLine(varianty, 0);
    EXPECT_FALSE(paste->isEnabled()) << "a distance is no distance variant";
    auto *odstupy = control<QListWidget>(w, QStringLiteral("lbOdstupy"));
    clickLine(odstupy, 0);
    copy->trigger();
    ASSERT_TRUE(paste->isEnabled());
    const int pred = odstupy->count();
    paste->trigger();
    waitRecalculation();
    EXPECT_EQ(odstupy->count(), pred + 1);
    EXPECT_TRUE(w->rZmena());
}

// The Tools menu's list commands reach the compartment and room lists:
// "Tisknout položku" on the compartments prints the fire risk, "Odstranit
// položku" removes a room after asking, "Přidat položku" makes a compartment.
TEST_F(UserCommands, ListCommandsReachTheCompartmentAndRoomLists)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    clickLine(useky, 0);
    EXPECT_TRUE(action(QStringLiteral("acPrint"))->isEnabled()) << "the fire risk of the compartment";
    EXPECT_TRUE(action(QStringLiteral("acAddItem"))->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("acDelItem"))->isEnabled());
    const int useku = useky->count();
    answerName(QStringLiteral("Sklad"));
    trigger(QStringLiteral("acAddItem"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    waitRecalculation();
    EXPECT_EQ(useky->count(), useku + 1);

    auto *mistnosti = control<QListWidget>(w, QStringLiteral("lbMistnosti"));
    if (!mistnosti->isVisible())
        showPage(w->pcMain, QStringLiteral("Místnosti"));
    ASSERT_TRUE(mistnosti->isVisible());
    const int mistnosti0 = mistnosti->count();
    ASSERT_GT(mistnosti0, 0);
    clickLine(mistnosti, 0);
    EXPECT_FALSE(action(QStringLiteral("acPrint"))->isEnabled()) << "rooms print nothing of their own";
    ASSERT_TRUE(action(QStringLiteral("acDelItem"))->isEnabled());
    answerMessage(QStringLiteral("Opravdu chcete vymazat"), QStringLiteral("Ne"));
    trigger(QStringLiteral("acDelItem"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_EQ(mistnosti->count(), mistnosti0);
    clickLine(mistnosti, 0);
    answerMessage(QStringLiteral("Opravdu chcete vymazat"), QStringLiteral("Ano"));
    trigger(QStringLiteral("acDelItem"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_EQ(mistnosti->count(), mistnosti0 - 1);
}

// A key typed into the template box does not pick another template.
TEST_F(UserCommands, TypingIntoTheTemplateBoxKeepsTheTemplate)
{
    ASSERT_TRUE(startProgram());
    T_MainVelodan *main = mainWindow();
    const QString sablony = main->TemplateDir();
    const QStringList mame = QDir(sablony).entryList({QStringLiteral("*.vdt")}, QDir::Files);
    ASSERT_FALSE(mame.isEmpty());
    ASSERT_TRUE(QFile::copy(QDir(sablony).filePath(mame.first()), QDir(sablony).filePath(QStringLiteral("9cislo.vdt"))));
    trigger(QStringLiteral("acRefreshTemplate"));
    auto *box = main->findChild<QComboBox *>(QStringLiteral("edTemplate"));
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->findText(QStringLiteral("9cislo")), 0);
    if (box->currentText() == QStringLiteral("9cislo"))
        box->setCurrentIndex(box->findText(QStringLiteral("9cislo")) == 0 ? 1 : 0);
    const QString pred = box->currentText();
    QApplication::setActiveWindow(main);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, Qt::NoModifier);
    EXPECT_EQ(box->currentText(), pred);
}

// Up, Down and the other stepping keys, and the wheel, leave the closed
// template box as it is; only a choice from its opened list changes the
// template.
TEST_F(UserCommands, SteppingKeysInTheClosedTemplateBoxKeepTheTemplate)
{
    ASSERT_TRUE(startProgram());
    T_MainVelodan *main = mainWindow();
    const QString sablony = main->TemplateDir();
    const QStringList mame = QDir(sablony).entryList({QStringLiteral("*.vdt")}, QDir::Files);
    ASSERT_FALSE(mame.isEmpty());
    for (const char *name : {"2druha.vdt", "3treti.vdt"})
        ASSERT_TRUE(QFile::copy(QDir(sablony).filePath(mame.first()), QDir(sablony).filePath(QLatin1String(name))));
    trigger(QStringLiteral("acRefreshTemplate"));
    auto *box = main->findChild<QComboBox *>(QStringLiteral("edTemplate"));
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->count(), 3);
    box->setCurrentIndex(1);
    const QString pred = box->currentText();
    QApplication::setActiveWindow(main);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(box->currentText(), pred) << QKeySequence(key).toString().toStdString();
    }
    const QPointF mitte = QRectF(box->rect()).center();
    QWheelEvent wheel(mitte, box->mapToGlobal(mitte), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->currentText(), pred) << "the wheel";

    // Opened, the list takes the keys, and Enter chooses.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitFor([box] { return box->view()->isVisible(); }));
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([box] { return !box->view()->isVisible(); }));
    EXPECT_EQ(box->currentIndex(), 2);
}

// "Obnovit" waits until the user picks an older copy.
TEST_F(UserCommands, RestoreWaitsForTheUserToPickACopy)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    const QFileInfo file(w->FileName());
    QDir(file.absolutePath()).mkpath(QStringLiteral("__historie"));
    for (int n : {1, 2})
        ASSERT_TRUE(QFile::copy(file.absoluteFilePath(),
                                file.absolutePath() + QStringLiteral("/__historie/") + file.fileName()
                                    + QStringLiteral(".~%1~").arg(n)));
    bool predKliknutim = true, poKliknuti = false;
    onModal([&](QWidget *d) {
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("btOK"));
        auto *lv = d->findChild<QTreeWidget *>(QStringLiteral("LV"));
        ASSERT_TRUE(ok && lv);
        QApplication::processEvents();
        predKliknutim = ok->isEnabled();
        ASSERT_EQ(lv->topLevelItemCount(), 2);
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(1)).center());
        poKliknuti = ok->isEnabled();
        pressButton(d, QStringLiteral("Storno"));
    });
    trigger(QStringLiteral("acObnovit"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_FALSE(predKliknutim) << "no copy was picked yet";
    EXPECT_TRUE(poKliknuti);
}

// The rooms to pick for an escape route show, like every choice, whether
// they have the focus.
TEST_F(UserCommands, RoomPickerOfARouteShowsWhetherItHasTheFocus)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Únikové cesty"));
    clickLine(control<QListWidget>(w, QStringLiteral("lbCesty")), 0);
    auto *osoby = control<TEditN>(w, QStringLiteral("PocOsobSamPoh"));
    ASSERT_NE(osoby, nullptr);
    auto *tlacitko = osoby->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
    ASSERT_NE(tlacitko, nullptr);
    QColor sFokusem, bezFokusu;
    onModal([&](QWidget *d) {
        auto *seznam = d->findChild<QListWidget *>(QStringLiteral("cbMistnosti"));
        ASSERT_NE(seznam, nullptr);
        QApplication::setActiveWindow(d);
        seznam->setFocus(Qt::TabFocusReason);
        waitFor([seznam] { return seznam->hasFocus(); }, 2000);
        sFokusem = seznam->palette().color(QPalette::Base);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        waitFor([seznam] { return !seznam->hasFocus(); }, 2000);
        bezFokusu = seznam->palette().color(QPalette::Base);
        pressButton(d, QStringLiteral("Storno"));
    });
    QTest::mouseClick(tlacitko, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_EQ(sFokusem, QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(bezFokusu, QApplication::palette().color(QPalette::ToolTipBase));
}

// A click anywhere on an extinguisher row chooses only its count.
TEST_F(UserCommands, AClickOnAnExtinguisherRowChoosesItsCount)
{
    T_MainVyp *w = projekt(QStringLiteral("vdcalc/02/kancelar.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Protipožární zásah"));
    auto *pocitat = control<QAbstractButton>(w, QStringLiteral("PocitatPHP"));
    ASSERT_NE(pocitat, nullptr);
    if (!pocitat->isChecked())
        click(pocitat);
    auto *grid = control<QTableWidget>(w, QStringLiteral("PHP"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isEnabled());
    ASSERT_GT(grid->rowCount(), 2);
    for (int column : {2, 1, 3}) {
        SCOPED_TRACE(column);
        const QRect cell = grid->visualRect(grid->model()->index(2, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->currentColumn(), 0);
        const QList<QTableWidgetItem *> selected = grid->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first()->column(), 0);
        EXPECT_EQ(selected.first()->row(), 2);
    }
}

// The "Popisy" bar offers the long descriptions and the maker's web too.
TEST_F(UserCommands, DescriptionsBarOffersEveryCatalogueCommand)
{
    ASSERT_TRUE(startProgram());
    QStringList naListe;
    inANewConstructionRecord([&](T_EditRec *rec) {
        auto *bar = rec->findChild<QToolBar *>(QStringLiteral("barPopisy"));
        ASSERT_NE(bar, nullptr);
        for (QAction *a : bar->actions())
            if (!a->isSeparator())
                naListe << a->iconText();
    });
    for (const char *c : {"Web výrobce", "Přidat dlouhý popis", "Přejmenovat dlouhý popis", "Uložit dlouhý popis",
                          "Odstranit dlouhý popis"})
        EXPECT_TRUE(naListe.contains(QString::fromUtf8(c))) << c;
}

// The text store of "Texty pro PBŘ": a stored text chosen with the mouse is
// deleted by a click on "Vymazat" after the question, and renamed by a click
// on "Přejmenovat". The project window lies in a frame of the main window
// that takes the focus a button does not take: the list must keep it.
TEST_F(UserCommands, TextStoreButtonsWorkWhenClicked)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openOfficeExample();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Texty pro PBŘ"));
    auto *tree = control<QTreeWidget>(w, QStringLiteral("tvStruct"));
    ASSERT_NE(tree, nullptr);
    const QList<QTreeWidgetItem *> kapitola =
        tree->findItems(QStringLiteral("Popis stavby"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(kapitola.isEmpty());
    tree->scrollToItem(kapitola.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(kapitola.first()).center());
    auto *editor = control<TRichEditor>(w, QStringLiteral("RVEditor"));
    ASSERT_TRUE(editor && editor->isVisible());
    auto *panel = control<TSkladTextuPanel>(w, QStringLiteral("pnTools"));
    ASSERT_NE(panel, nullptr);
    const auto klikni = [](QWidget *widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        QApplication::processEvents();
    };
    // A text stored from the chapter (as its drop onto the store does).
    QApplication::setActiveWindow(w->window());
    klikni(editor->viewport());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    typeKeys(QApplication::focusWidget(), QStringLiteral("Zděná stavba."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    const auto vstup = panel->Input;
    panel->Input = [](const QString &, const QString &, QString &value) {
        value = QStringLiteral("Zdivo");
        return true;
    };
    panel->UlozVyber(QString());
    // From here on the program's own input box, answered as the user does.
    panel->Input = vstup;
    ASSERT_EQ(panel->grSkladObjektu->count(), 1);

    // The user's path: into the editor, onto the name, on the button.
    klikni(editor->viewport());
    QListWidget *list = panel->grSkladObjektu;
    klikni(list->viewport(), list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(list->currentRow(), 0);
    ASSERT_TRUE(panel->btPrejmenovat->isEnabled());
    QString otazka;
    onModal([&](QWidget *box) {
        otazka = textsOf(box);
        pressButton(box, QStringLiteral("Ne"));
    });
    klikni(panel->btSmazat);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_TRUE(otazka.contains(QStringLiteral("Opravdu chcete vymazat text \"Zdivo\""))) << otazka.toStdString();
    ASSERT_EQ(list->count(), 1) << "answered No";
    EXPECT_TRUE(panel->btSmazat->isEnabled());

    klikni(list->viewport(), list->visualItemRect(list->item(0)).center());
    onModal([](QWidget *vstup) {
        auto *edit = vstup->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Cihelné zdivo"));
        pressButton(vstup, QStringLiteral("OK"));
    });
    klikni(panel->btPrejmenovat);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cihelné zdivo"));
    // The renamed text stays chosen: the next button acts on it at once.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(panel->btPrejmenovat->isEnabled());

    answerMessage(QStringLiteral("Opravdu chcete vymazat text"), QStringLiteral("Ano"));
    klikni(panel->btSmazat);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_EQ(list->count(), 0);
}

} // namespace
