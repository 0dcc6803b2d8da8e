// What a compartment holds survives the changes the user makes around it: a
// change of its standard in the standards menu (also with a room chosen), and a change of the user's
// own extinguisher type its extinguishers name.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"
#include "Ini.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "tables/TabulkaPHP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

const QString kRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// A check box spanning the page takes the click at its square.
void clickSquare(QCheckBox *box)
{
    QStyleOptionButton square;
    square.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {},
                      box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &square, box).center());
}

class CompartmentInputs : public ProgramTest
{
protected:
    // The program started with the office example open as kancelar.vdn.
    T_MainVyp *open()
    {
        if (!startProgram())
            return nullptr;
        // A short rest before each calculation keeps the many steps quick.
        mainWindow()->Settings().WriteInteger(QStringLiteral("Program"), QStringLiteral("VypDelay"), 100);
        return openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"), &m_file);
    }
    // The project as its file holds it now.
    tDataFile saved() const { return tDataFile::CreateFromFile(m_file); }

    QString m_file;
};

// --- a compartment's room height -----------------------------------------------------------

// "výška místnosti hs:" ticked in a compartment fixes the height of its
// rooms: the room's height shows it greyed, with the two decimals the
// room's own height has beside the other inputs ("2,50", not "2,5").
TEST_F(CompartmentInputs, TheRoomHeightTheCompartmentFixesShowsTheRoomsDecimals)
{
    const struct {
        const char *fixture;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"vdcalc/02/kancelar.vdn", "2,5", "2,50"},
        {"vdcalc/04/vyroba.vdn", "3", "3,00"},
    };
    ASSERT_TRUE(startProgram());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        T_MainVyp *w = openCopyOf(QString::fromUtf8(c.fixture), &m_file);
        ASSERT_NE(w, nullptr);
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        auto *fixed = control<QCheckBox>(w, QStringLiteral("zHsu"));
        ASSERT_NE(fixed, nullptr);
        ASSERT_FALSE(fixed->isChecked());
        clickSquare(fixed);
        waitRecalculation();
        ASSERT_TRUE(fixed->isChecked());
        typeInto(control(w, QStringLiteral("Hsu")), QString::fromUtf8(c.typed));
        auto *height = control<TEditN>(w, QStringLiteral("VyskaM"));
        ASSERT_NE(height, nullptr);
        EXPECT_TRUE(height->isReadOnly());
        EXPECT_EQ(height->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(control<TEditN>(w, QStringLiteral("PlochaM"))->text().section(u',', 1).size(), 2)
            << "the room's area beside it has two decimals";
        onModal([](QWidget *box) { pressButton(box, QStringLiteral("Ne")); });
        closeProject();
        ASSERT_TRUE(modalsDone());
    }
}

// The focus moves on from the compartment's room height while another window
// is the active one (the keys reach the control, the window system activates
// a window between them and the Tab): once the program's window is active
// again the height has reached the rooms, as after an ordinary leaving.
TEST_F(CompartmentInputs, AHeightLeftWhileAnotherWindowWasActiveReachesTheRooms)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *fixed = control<QCheckBox>(w, QStringLiteral("zHsu"));
    ASSERT_NE(fixed, nullptr);
    clickSquare(fixed);
    waitRecalculation();
    ASSERT_TRUE(fixed->isChecked());
    auto *hsu = control<TEditN>(w, QStringLiteral("Hsu"));
    auto *height = control<TEditN>(w, QStringLiteral("VyskaM"));
    ASSERT_NE(hsu, nullptr);
    ASSERT_NE(height, nullptr);
    ASSERT_NE(height->text(), QStringLiteral("3,70"));

    ASSERT_TRUE(focusOn(hsu));
    hsu->selectAll();
    for (QChar c : QStringLiteral("3,7"))
        QTest::sendKeyEvent(QTest::KeyAction::Click, hsu, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(hsu->hasFocus());
    QTest::keyClick(hsu, Qt::Key_Tab);
    other.hide();
    ASSERT_TRUE(focusOn(w->window()->focusWidget() ? w->window()->focusWidget() : w->window()));
    waitRecalculation();
    EXPECT_EQ(hsu->text(), QStringLiteral("3,70"));
    EXPECT_EQ(height->text(), QStringLiteral("3,70"));
}

// --- a compartment's standard ------------------------------------------------------------

TEST_F(CompartmentInputs, TheRoomsOfACompartmentKeepTheirInputsWhenItsStandardChanges)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *norma = control<QToolButton>(w, QStringLiteral("sbNorma"));
    ASSERT_NE(norma, nullptr);
    ASSERT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0802"))) << norma->text().toStdString();
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("ČSN 73 0804")); });
    answerMessage(QStringLiteral("Převést požární úsek"), QStringLiteral("Ano"));
    norma->showMenu();
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    waitRecalculation();
    EXPECT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0804"))) << norma->text().toStdString();

    // The room as the compartment's page shows it (the rooms have no page
    // of their own by default).
    const struct
    {
        const char *control;
        const char *text;
    } shown[] = {{"PlochaM", "20,00"}, {"VyskaM", "3,00"}, {"PNM", "40,00"}, {"ANM", "0,90"}, {"PocetOsob", "2"}};
    for (const auto &c : shown) {
        auto *e = control<TEditN>(w, QString::fromLatin1(c.control));
        ASSERT_NE(e, nullptr) << c.control;
        EXPECT_TRUE(e->isVisible()) << c.control;
        EXPECT_EQ(e->text(), QString::fromUtf8(c.text)) << c.control;
    }

    saveProject();
    tDataFile f = saved();
    EXPECT_EQ(f.ReadInteger(kUsek, QStringLiteral("Norma"), 0), 4);
    EXPECT_EQ(f.ReadInteger(kRoom, QStringLiteral("Norma"), 0), 4);
    const struct
    {
        const char *key;
        double value;
    } stored[] = {{"PlochaM", 20}, {"VyskaM", 3}, {"PNM", 40}, {"ANM", 0.9}, {"PocetOsob", 2}, {"So", 2}, {"Ho", 3}};
    for (const auto &c : stored)
        EXPECT_DOUBLE_EQ(f.ReadFloat(kRoom, QString::fromLatin1(c.key), -1), c.value) << c.key;
    // The room is computed from those inputs, not stopped at a zero area.
    EXPECT_FALSE(f.ReadString(kRoom, QStringLiteral("<Error>")).contains(QStringLiteral("Plocha")))
        << f.ReadString(kRoom, QStringLiteral("<Error>")).toStdString();
    // The input only the ČSN 73 0802 room has waits in the file for a way back.
    EXPECT_DOUBLE_EQ(f.ReadFloat(kRoom, QStringLiteral("DodatkoveAsM"), -1), 1.0);
}

// A production compartment becomes a warehouse (ČSN 73 0804 → ČSN 73 0845, one
// calculation window) while a room is chosen in its room list: its rooms are
// made again for the warehouse, the list shows them with the same room chosen
// and the program goes on.
TEST_F(CompartmentInputs, AStandardChangeWithARoomChosenInTheCompartmentsListKeepsTheListWhole)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/vyroba.vdn"), &m_file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *rooms = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(rooms, nullptr);
    ASSERT_EQ(rooms->count(), 2);
    QApplication::setActiveWindow(w->window());
    QTest::mouseClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(1)).center());
    waitRecalculation();
    ASSERT_EQ(rooms->currentRow(), 1);
    const QString chosen = rooms->item(1)->text();

    auto *norma = control<QToolButton>(w, QStringLiteral("sbNorma"));
    ASSERT_NE(norma, nullptr);
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("ČSN 73 0845")); });
    answerMessage(QStringLiteral("Převést požární úsek"), QStringLiteral("Ano"));
    norma->showMenu();
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    waitRecalculation();
    EXPECT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0845"))) << norma->text().toStdString();

    rooms = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(rooms, nullptr);
    ASSERT_EQ(rooms->count(), 2);
    EXPECT_EQ(rooms->currentRow(), 1);
    EXPECT_EQ(rooms->item(1)->text(), chosen);
    // The warehouse's own inputs are there, and the list is drawn and hinted
    // with the rooms made again.
    auto *hsc = control<TEditN>(w, QStringLiteral("Hsc"));
    ASSERT_NE(hsc, nullptr);
    EXPECT_TRUE(hsc->isVisible());
    rooms->viewport()->repaint();
    QHelpEvent over(QEvent::ToolTip, rooms->visualItemRect(rooms->item(0)).center(),
                    rooms->viewport()->mapToGlobal(rooms->visualItemRect(rooms->item(0)).center()));
    QApplication::sendEvent(rooms->viewport(), &over);
    QToolTip::hideText();
}

// --- the user's own extinguisher type ------------------------------------------------------

class OwnExtinguisher : public CompartmentInputs
{
protected:
    // The extinguisher page of the office's compartment, counting for A+B.
    QTableWidget *extinguishers(T_MainVyp *w)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Protipožární zásah"));
        auto *pocitat = control<QCheckBox>(w, QStringLiteral("PocitatPHP"));
        if (pocitat && !pocitat->isChecked())
            click(pocitat);
        choose(control(w, QStringLiteral("TypPozaruPHP")), QStringLiteral("A+B"));
        return control<QTableWidget>(w, QStringLiteral("PHP"));
    }
    // The dialog "Parametry hasicího přístroje" filled and confirmed.
    void answerType(const QString &name, const QString &units, const QString &capability)
    {
        onModal([this, name, units, capability](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Parametry hasicího přístroje"));
            if (!name.isEmpty())
                typeInto(control(d, QStringLiteral("nazev")), name);
            typeInto(control(d, QStringLiteral("HJA")), units);
            typeInto(control(d, QStringLiteral("HJB")), units);
            if (!capability.isEmpty())
                typeInto(control(d, QStringLiteral("HaSchop")), capability);
            pressButton(d, QStringLiteral("OK"));
        });
    }
    static int rowOf(QTableWidget *g, const QString &type)
    {
        for (int r = 1; g && r < g->rowCount(); ++r)
            if (g->item(r, 1) && g->item(r, 1)->text() == type)
                return r;
        return -1;
    }
    // The compartment's stored row of the type: count, type, units, capability.
    static QStringList storedRow(tDataFile &f, const QString &type)
    {
        const int n = f.ReadInteger(kUsek, QStringLiteral("PHP.Rows"), 0);
        for (int i = 0; i < n; ++i) {
            const QStringList row = PoleRadkuPHP(f.ReadString(kUsek, QStringLiteral("PHP.%1").arg(i)));
            if (row.value(1) == type)
                return row;
        }
        return {};
    }
    void select(QTableWidget *g, int row)
    {
        // The grid takes the row, and the page its buttons, at once.
        g->setCurrentCell(row, 0);
        EXPECT_EQ(g->currentRow(), row);
    }
    // Adds the user's type MujPG9 (9 units for A and B) and enters two of it.
    int addMujPG9(T_MainVyp *w, QTableWidget *g)
    {
        answerType(QStringLiteral("MujPG9"), QStringLiteral("9"), QStringLiteral("27a,144b"));
        click(control(w, QStringLiteral("btAddPHP")));
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
        const int r = rowOf(g, QStringLiteral("MujPG9"));
        EXPECT_GT(r, 0);
        if (r <= 0)
            return r;
        EXPECT_EQ(g->item(r, 2)->text(), QStringLiteral("9"));
        select(g, r);
        g->item(r, 0)->setText(QStringLiteral("2"));
        waitRecalculation();
        return r;
    }
    // The office opened on its extinguisher page with two of MujPG9 added;
    // the row is not positive when any step failed.
    struct WithMujPG9
    {
        T_MainVyp *w = nullptr;
        QTableWidget *g = nullptr;
        int r = -1;
    };
    WithMujPG9 openWithMujPG9()
    {
        WithMujPG9 z;
        z.w = open();
        z.g = z.w ? extinguishers(z.w) : nullptr;
        EXPECT_NE(z.g, nullptr) << "no extinguisher page";
        if (z.g)
            z.r = addMujPG9(z.w, z.g);
        return z;
    }
};

TEST_F(OwnExtinguisher, AChangedTypeReachesTheGridTheCalculationAndTheFile)
{
    auto [w, g, r] = openWithMujPG9();
    ASSERT_GT(r, 0);
    saveProject();
    {
        tDataFile f = saved();
        EXPECT_EQ(storedRow(f, QStringLiteral("MujPG9")),
                  QStringList({QStringLiteral("2"), QStringLiteral("MujPG9"), QStringLiteral("9"), QStringLiteral("27A,144B")}));
        EXPECT_EQ(f.ReadInteger(kUsek, QStringLiteral("ZadanHJ"), -1), 18);
    }

    // "E" on the type: 11 units instead of 9.
    select(g, r);
    ASSERT_TRUE(control(w, QStringLiteral("btEditPHP"))->isEnabled());
    answerType(QString(), QStringLiteral("11"), QString());
    click(control(w, QStringLiteral("btEditPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    waitRecalculation();
    r = rowOf(g, QStringLiteral("MujPG9"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(g->item(r, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(g->item(r, 2)->text(), QStringLiteral("11"));
    tDataFile &data = w->Document().Data();
    EXPECT_EQ(storedRow(data, QStringLiteral("MujPG9")).value(2), QStringLiteral("11"));
    EXPECT_EQ(data.ReadInteger(kUsek, QStringLiteral("ZadanHJ"), -1), 22);
    saveProject();
    tDataFile f = saved();
    EXPECT_EQ(storedRow(f, QStringLiteral("MujPG9")).value(2), QStringLiteral("11"));
    EXPECT_EQ(f.ReadInteger(kUsek, QStringLiteral("ZadanHJ"), -1), 22);
}

// Enter in the units just typed confirms the type as OK does.
TEST_F(OwnExtinguisher, EnterInTheTypesDialogConfirmsItWithTheUnitsJustTyped)
{
    auto [w, g, r] = openWithMujPG9();
    ASSERT_GT(r, 0);
    select(g, r);
    bool stayed = true;
    onModal([&stayed](QWidget *d) {
        auto *units = control<TEditN>(d, QStringLiteral("HJA"));
        ASSERT_NE(units, nullptr);
        ASSERT_TRUE(focusOn(units));
        units->selectAll();
        QTest::keyClicks(units, QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        stayed = d->isVisible();
        if (stayed)
            static_cast<QDialog *>(d)->reject();
    });
    click(control(w, QStringLiteral("btEditPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_FALSE(stayed) << "Enter left the dialog open";
    waitRecalculation();
    r = rowOf(g, QStringLiteral("MujPG9"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(g->item(r, 2)->text(), QStringLiteral("12"));
}

TEST_F(OwnExtinguisher, ARemovedTypesRowSaysSoAndCanBeMadeAgainOrRemoved)
{
    auto [w, g, r] = openWithMujPG9();
    ASSERT_GT(r, 0);

    // The type goes from the table; the compartment's two extinguishers stay.
    select(g, r);
    answerMessage(QStringLiteral("Opravdu chcete vymazat \"MujPG9\" z tabulky?"), QStringLiteral("Ano"));
    click(control(w, QStringLiteral("btDelPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    ASSERT_FALSE(gTabulkaPHP->FindPHP(QStringLiteral("MujPG9")));
    r = rowOf(g, QStringLiteral("MujPG9"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(g->item(r, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(g->item(r, 2)->text(), QStringLiteral("9"));
    EXPECT_TRUE(g->item(r, 1)->toolTip().contains(QStringLiteral("již v tabulce neexistuje")))
        << g->item(r, 1)->toolTip().toStdString();
    EXPECT_EQ(g->item(r, 1)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("MujPG9 (typ již neexistuje)"));
    select(g, r);
    EXPECT_TRUE(control(w, QStringLiteral("btDelPHP"))->isEnabled());
    EXPECT_TRUE(control(w, QStringLiteral("btEditPHP"))->isEnabled());
    saveProject();
    {
        tDataFile f = saved();
        EXPECT_EQ(storedRow(f, QStringLiteral("MujPG9")).value(0), QStringLiteral("2"));
    }

    // "E" makes the type again from the row, confirmed as it stands.
    onModal([](QWidget *d) {
        EXPECT_EQ(qobject_cast<TEditN *>(control(d, QStringLiteral("nazev")))->text(), QStringLiteral("MujPG9"));
        EXPECT_EQ(qobject_cast<TEditN *>(control(d, QStringLiteral("HaSchop")))->text(), QStringLiteral("27A,144B"));
        pressButton(d, QStringLiteral("OK"));
    });
    click(control(w, QStringLiteral("btEditPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    ASSERT_TRUE(gTabulkaPHP->IsUserPHP(QStringLiteral("MujPG9")));
    r = rowOf(g, QStringLiteral("MujPG9"));
    ASSERT_GT(r, 0);
    EXPECT_FALSE(g->item(r, 1)->toolTip().contains(QStringLiteral("neexistuje")));
    EXPECT_EQ(g->item(r, 0)->text(), QStringLiteral("2"));

    // Gone again, "-" takes the row out of the compartment.
    select(g, r);
    answerMessage(QStringLiteral("z tabulky?"), QStringLiteral("Ano"));
    click(control(w, QStringLiteral("btDelPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    r = rowOf(g, QStringLiteral("MujPG9"));
    ASSERT_GT(r, 0);
    select(g, r);
    answerMessage(QStringLiteral("odebrat hasicí přístroj \"MujPG9\" z požárního úseku"), QStringLiteral("Ano"));
    click(control(w, QStringLiteral("btDelPHP")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
    EXPECT_LT(rowOf(g, QStringLiteral("MujPG9")), 0);
    saveProject();
    tDataFile f = saved();
    EXPECT_TRUE(storedRow(f, QStringLiteral("MujPG9")).isEmpty());
    EXPECT_TRUE(f.ReadString(kUsek, QStringLiteral("PHP.MujPG9")).isEmpty());
}

} // namespace
