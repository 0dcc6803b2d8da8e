// A new user's walk through a hall (a warehouse after ČSN 73 0845, a
// collective garage of 40 places and a workshop after ČSN 73 0804): what
// the compartment list, the extinguisher page, the standards menu and the
// escape routes show and ask on the way.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "EditNew.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kGaraz = QStringLiteral("\\Úsek\\{07F86668-DB04-4250-9C4E-25A3BB44E4A0}\\");
const QString kDilna = QStringLiteral("\\Úsek\\{71C2EB9B-BCE5-484D-9E00-08DA2960B1EE}\\");

class HallWalk : public ProgramTest
{
protected:
    T_MainVyp *open()
    {
        if (!startProgram())
            return nullptr;
        T_MainVyp *w = openCopyOf(QStringLiteral("report/hala_sklad_garaz.vdn"), &m_file);
        if (w)
            showPage(w->pcMain, QStringLiteral("Požární úseky"));
        return w;
    }
    tDataFile saved() const { return tDataFile::CreateFromFile(m_file); }

    // Clicks the line of the compartment named Name in the list.
    void chooseCompartment(T_MainVyp *w, const QString &name)
    {
        auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
        ASSERT_NE(useky, nullptr);
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < useky->count() && !item; ++i)
            if (useky->item(i)->text().trimmed().startsWith(name))
                item = useky->item(i);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QApplication::setActiveWindow(w->window());
        useky->scrollToItem(item);
        QTest::mouseClick(useky->viewport(), Qt::LeftButton, {}, useky->visualItemRect(item).center());
        waitRecalculation();
    }
    // Clicks the compartment Name and shows its page Page.
    void showCompartmentPage(T_MainVyp *w, const QString &name, const QString &page)
    {
        chooseCompartment(w, name);
        auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
        ASSERT_NE(pcUseky, nullptr);
        showPage(pcUseky, page);
    }
    // "Nový úsek" by the button's own half: a compartment named Name of
    // the standard shown above the list.
    void newCompartment(T_MainVyp *w, const QString &name)
    {
        auto *novy = control<QToolButton>(w, QStringLiteral("sbNewUsek"));
        ASSERT_NE(novy, nullptr);
        answerName(name);
        QTest::mouseClick(novy, Qt::LeftButton, {}, QPoint(novy->width() / 4, novy->height() / 2));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
        waitRecalculation();
    }
    // Picks Standard in the standards menu above the compartments and gives
    // Answer to the question the choice asks (the menu runs until then).
    void chooseStandard(T_MainVyp *w, const QString &standard, const QString &question, const QString &answer)
    {
        auto *norma = control<QToolButton>(w, QStringLiteral("sbNorma"));
        ASSERT_NE(norma, nullptr);
        onModal([standard](QWidget *menu) { chooseMenuItem(menu, standard); });
        answerMessage(question, answer);
        norma->showMenu();
    }
    // The lines under the compartments with their colours.
    static QList<QPair<QString, QColor>> results(T_MainVyp *w)
    {
        QList<QPair<QString, QColor>> r;
        for (int i = 0; i < w->VysledkyPR->count(); ++i)
            r << qMakePair(w->VysledkyPR->item(i)->text(), w->VysledkyPR->item(i)->foreground().color());
        return r;
    }
    static QString joined(const QList<QPair<QString, QColor>> &lines)
    {
        QStringList t;
        for (const auto &l : lines)
            t << l.first;
        return t.join(u' ');
    }

    QString m_file;
};

// "Nový úsek" in a project that counts extinguishers: the new compartment
// has no class of fire for them yet. The list under the compartments says
// so as a warning, in its own colour, with the page where the class is
// chosen, not as a red failure.
TEST_F(HallWalk, ANewCompartmentsMissingExtinguisherClassIsAWarningThatSaysWhereToChooseIt)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    // An office after ČSN 73 0802, computed whole from its first room.
    chooseCompartment(w, QStringLiteral("Dílna"));
    chooseStandard(w, QStringLiteral("ČSN 73 0802"), QStringLiteral("Převést požární úsek \"Dílna\" na ČSN 73 0802?"),
                   QStringLiteral("Ne"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    newCompartment(w, QStringLiteral("Sklad obalů"));
    // Its first room, from the compartment's own room list.
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Požární riziko"));
    answerRoom(QStringLiteral("Obaly"), {{QStringLiteral("PlochaM"), QStringLiteral("200")},
                                         {QStringLiteral("VyskaM"), QStringLiteral("4")},
                                         {QStringLiteral("PNM"), QStringLiteral("60")},
                                         {QStringLiteral("ANM"), QStringLiteral("1")}});
    click(control(w, QStringLiteral("sbMiU")));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 10000));
    waitRecalculation();
    QList<QPair<QString, QColor>> lines;
    ASSERT_TRUE(waitFor([&] {
        lines = results(w);
        return joined(lines).contains(QStringLiteral("hasicí přístroje"));
    }, 10000)) << joined(results(w)).toStdString();
    const QString text = joined(lines).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("vyberte ji na záložce \"Protipožární zásah\""))) << text.toStdString();
    // The finding's lines, wrapped, up to the page it names; the results the
    // calculation went on to give follow them.
    bool nalez = false, konec = false;
    for (const auto &l : lines) {
        if (l.first.contains(QStringLiteral("Není vybrána")))
            nalez = true;
        if (nalez && !konec) {
            EXPECT_NE(l.second, QColor(Qt::red)) << "a red line of the warning: " << l.first.toStdString();
            konec = l.first.contains(QStringLiteral("zásah\""));
        }
    }
    EXPECT_TRUE(nalez) << text.toStdString();
    EXPECT_TRUE(konec) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SPB="))) << "the results go on past the finding: " << text.toStdString();
}

// The garage's kind and places, typed on its risk page, are what the
// extinguisher page shows and counts with; they are not typed there again.
TEST_F(HallWalk, TheGaragesKindAndPlacesReachTheExtinguisherPage)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    showCompartmentPage(w, QStringLiteral("Garáž"), QStringLiteral("Požární riziko"));
    auto *stani = control<TEditN>(w, QStringLiteral("PocetStani"));
    ASSERT_NE(stani, nullptr);
    typeInto(stani, QStringLiteral("70"));

    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Protipožární zásah"));
    auto *typ = control<TRadioGroup>(w, QStringLiteral("TypGarazePHP"));
    auto *staniPHP = control<TEditN>(w, QStringLiteral("PocetStaniPHP"));
    ASSERT_TRUE(typ && staniPHP);
    EXPECT_EQ(typ->ItemIndex(), 2) << "hromadná";
    EXPECT_EQ(staniPHP->text(), QStringLiteral("70"));
    EXPECT_TRUE(staniPHP->isReadOnly());
    EXPECT_FALSE(typ->isEnabled());

    // The calculation and the saved project count with them.
    waitRecalculation();
    saveProject();
    tDataFile f = saved();
    EXPECT_EQ(f.ReadInteger(kGaraz, QStringLiteral("PocetStaniPHP"), -1), 70);
    EXPECT_EQ(f.ReadInteger(kGaraz, QStringLiteral("TypGarazePHP"), -1), 2);
}

// A standard chosen above the list while a compartment of another standard
// is selected: the program asks before it converts that compartment. "Ne"
// leaves it as it is, and "Nový úsek" makes a compartment of the chosen
// standard; "Ano" converts it.
TEST_F(HallWalk, ChoosingAnotherStandardAsksBeforeConvertingTheCompartment)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    chooseCompartment(w, QStringLiteral("Dílna"));
    auto *norma = control<QToolButton>(w, QStringLiteral("sbNorma"));
    ASSERT_NE(norma, nullptr);
    ASSERT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0804"))) << norma->text().toStdString();

    chooseStandard(w, QStringLiteral("ČSN 73 0802"), QStringLiteral("Převést požární úsek \"Dílna\" na ČSN 73 0802?"),
                   QStringLiteral("Ne"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    EXPECT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0802"))) << norma->text().toStdString();

    newCompartment(w, QStringLiteral("Kanceláře"));

    // "Ano" converts the chosen compartment.
    chooseCompartment(w, QStringLiteral("Sklad"));
    chooseStandard(w, QStringLiteral("ČSN 73 0804"), QStringLiteral("Převést požární úsek \"Sklad\" na ČSN 73 0804?"),
                   QStringLiteral("Ano"));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    waitRecalculation();

    saveProject();
    tDataFile f = saved();
    EXPECT_EQ(f.ReadInteger(kDilna, QStringLiteral("Norma"), 0), 4) << "the workshop was converted unasked";
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\Úsek\\{E8CDBE4F-DB44-402D-81F2-9CBF98044638}\\"), QStringLiteral("Norma"), 0), 4);
    QStringList kancelare;
    for (qsizetype i = 0; i < f.Count(); ++i) {
        const QString s = f.SectionName(i);
        if (s.startsWith(QStringLiteral("\\Úsek\\")) && f.ReadString(s, QStringLiteral("Name")) == QStringLiteral("Kanceláře"))
            kancelare << s;
    }
    ASSERT_EQ(kancelare.size(), 1);
    EXPECT_EQ(f.ReadInteger(kancelare.first(), QStringLiteral("Norma"), 0), 2);
}

// A new escape-route variant comes with its first route ready to be
// entered: the route is chosen and its first input has the focus. The
// route list's menu renames a route in place, and deleting one asks a
// question that ends with its question mark.
TEST_F(HallWalk, ARouteVariantsFirstRouteIsReadyAndTheRouteMenuRenamesAndAsks)
{
    T_MainVyp *w = open();
    ASSERT_NE(w, nullptr);
    showCompartmentPage(w, QStringLiteral("Dílna"), QStringLiteral("Únikové cesty"));
    auto *cesty = control<QListWidget>(w, QStringLiteral("lbCesty"));
    ASSERT_NE(cesty, nullptr);
    onModal([](QWidget *d) { pressButton(d, QStringLiteral("OK")); });
    click(control(w, QStringLiteral("sbNewVariantaC")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    waitRecalculation();
    ASSERT_EQ(cesty->count(), 1);
    EXPECT_EQ(cesty->item(0)->text().trimmed(), QStringLiteral("Cesta 1"));
    EXPECT_EQ(cesty->currentRow(), 0);
    QWidget *osoby = control(w, QStringLiteral("PocOsobSamPoh"));
    ASSERT_NE(osoby, nullptr);
    EXPECT_TRUE(osoby->isVisible());
    // The window is the active one again once the dialog is gone.
    QApplication::setActiveWindow(w->window());
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == osoby; }, 3000))
        << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

    // "Přejmenovat..." of the route list's menu: the name typed in place.
    auto *menu = w->findChild<QMenu *>(QStringLiteral("mnSeznam4"));
    ASSERT_NE(menu, nullptr);
    QAction *prejmenovat = w->findChild<QAction *>(QStringLiteral("mnSeznam4_3"));
    ASSERT_NE(prejmenovat, nullptr);
    onModal([](QWidget *popup) { chooseMenuItem(popup, QStringLiteral("Přejmenovat...")); });
    QApplication::setActiveWindow(w->window());
    cesty->setFocus();
    menu->popup(cesty->viewport()->mapToGlobal(cesty->visualItemRect(cesty->item(0)).center()));
    QLineEdit *editor = nullptr;
    ASSERT_TRUE(waitFor([&] { return (editor = cesty->viewport()->findChild<QLineEdit *>()) != nullptr; }, 5000))
        << "no line to type the name into";
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("Ke vratum"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return cesty->item(0)->text().trimmed() == QStringLiteral("Ke vratum"); }, 5000))
        << cesty->item(0)->text().toStdString();

    // "+" makes the second route; deleting it asks first.
    click(control(w, QStringLiteral("sbNewCesta")));
    ASSERT_TRUE(waitFor([&] { return cesty->count() == 2; }, 5000));
    ASSERT_EQ(cesty->currentRow(), 1);
    const QString druha = cesty->item(1)->text().trimmed();
    onModal([](QWidget *popup) { chooseMenuItem(popup, QStringLiteral("Odstranit...")); });
    answerMessage(QStringLiteral("Opravdu chcete vymazat \"%1\"?").arg(druha), QStringLiteral("Ne"));
    menu->popup(cesty->viewport()->mapToGlobal(cesty->visualItemRect(cesty->item(1)).center()));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    EXPECT_EQ(cesty->count(), 2);
}

} // namespace
