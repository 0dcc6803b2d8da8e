// A new user's first project, built through the program's windows from its
// first start, saved, closed and opened again.

#include "ProgramFixture.h"

#include "EditNew.h"
#include "JustListBox.h"
#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class OfficeProject : public ProgramTest
{
protected:
    // The texts and states the user sees in the named controls of Root.
    static QMap<QString, QString> shown(QWidget *root, const QStringList &names)
    {
        QMap<QString, QString> values;
        for (const QString &name : names) {
            QWidget *w = findControl(root, name, &QWidget::staticMetaObject);
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                values[name] = b->isChecked() ? QStringLiteral("zaškrtnuto") : QStringLiteral("-");
            else if (auto *c = qobject_cast<QComboBox *>(w))
                values[name] = c->currentText();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                values[name] = e->text();
            else if (auto *l = qobject_cast<QListWidget *>(w))
                values[name] = rows(l).join(u'|');
        }
        return values;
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
    // The name of a new item, typed into the naming dialog.
    void answerName(const QString &name)
    {
        onModal([name](QWidget *d) {
            auto *edit = findChild<QLineEdit>(d, QStringLiteral("Polozka"));
            ASSERT_NE(edit, nullptr) << "no naming dialog: " << textsOf(d).toStdString();
            edit->selectAll();
            edit->insert(name);
            pressButton(d, QStringLiteral("OK"));
        });
    }
    template<class T> static T *findChild(QWidget *root, const QString &name)
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }
    // A new compartment of Standard named Name through "Nový úsek".
    void newCompartment(T_MainVyp *w, const QString &standard, const QString &name)
    {
        auto *button = control<QToolButton>(w, QStringLiteral("sbNewUsek"));
        ASSERT_NE(button, nullptr);
        onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Nový úsek")); });
        onModal([standard](QWidget *menu) { chooseMenuItem(menu, standard); });
        answerName(name);
        button->showMenu();
        waitFor([&] { return modalsDone(); }, 5000);
        waitRecalculation();
    }
    // Types into a control of a modal window without waiting for the
    // calculation, which runs once the window is closed.
    static void fill(QWidget *dialog, const QString &name, const QString &text)
    {
        auto *e = qobject_cast<QLineEdit *>(findControl(dialog, name, &QLineEdit::staticMetaObject));
        ASSERT_NE(e, nullptr) << name.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
};

const QStringList kStavba{QStringLiteral("Nazev"), QStringLiteral("Investor"), QStringLiteral("UzPodlU"),
                          QStringLiteral("UzPodl"), QStringLiteral("Hu"), QStringLiteral("H")};
const QStringList kMistnost{QStringLiteral("PlochaM"), QStringLiteral("VyskaM"), QStringLiteral("PNM"),
                            QStringLiteral("ANM"), QStringLiteral("PocetOsob"), QStringLiteral("SOtvory")};

TEST_F(OfficeProject, BuiltFromTheFirstStartAndOpenedAgainAsItWasSaved)
{
    ASSERT_TRUE(startProgram());

    // "Nový" through the wizard: the default settings are offered chosen.
    onModal([](QWidget *wizard) {
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Vytvoření nového souboru"));
        auto *vzor = findChild<QComboBox>(wizard, QStringLiteral("cbVzor"));
        ASSERT_NE(vzor, nullptr);
        EXPECT_EQ(vzor->currentText(), QStringLiteral("(výchozí nastavení)"));
        pressButton(wizard, QStringLiteral("Hotovo"));
    });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000)) << "the wizard made no project";
    T_MainVyp *w = activeProject();
    ASSERT_TRUE(modalsDone());

    // The project and its building: three storeys, 9,5 m high.
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    typeInto(control(w, QStringLiteral("Nazev")), QStringLiteral("Administrativní budova"));
    typeInto(control(w, QStringLiteral("Investor")), QStringLiteral("Město Žďár"));
    click(control<QCheckBox>(w, QStringLiteral("UzPodlU")));
    typeInto(control<TEditN>(w, QStringLiteral("UzPodl")), QStringLiteral("3"));
    click(control<QCheckBox>(w, QStringLiteral("Hu")));
    typeInto(control<TEditN>(w, QStringLiteral("H")), QStringLiteral("9,5"));
    const QMap<QString, QString> stavba = shown(w->tsStavba, kStavba);
    EXPECT_EQ(stavba.value(QStringLiteral("UzPodl")), QStringLiteral("3"));
    EXPECT_EQ(stavba.value(QStringLiteral("H")), QStringLiteral("9,50"));

    // An office compartment after ČSN 73 0802.
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    newCompartment(w, QStringLiteral("ČSN 73 0802"), QStringLiteral("Kanceláře"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    EXPECT_EQ(rows(useky), QStringList{QStringLiteral("Kanceláře")});
    // The building's storeys reach the compartment.
    auto *podlazi = control<TEditN>(w, QStringLiteral("UzPodlU"));
    ASSERT_NE(podlazi, nullptr);
    EXPECT_EQ(podlazi->text(), QStringLiteral("3"));

    // Three rooms: the first one's fire load picked from the table of
    // occupancies, the second typed, the third with an opening and persons.
    auto *plus = control<QToolButton>(w, QStringLiteral("sbMiU"));
    ASSERT_NE(plus, nullptr);
    answerName(QStringLiteral("Kancelář 1"));
    onModal([this](QWidget *form) {
        fill(form, QStringLiteral("PlochaM"), QStringLiteral("24"));
        fill(form, QStringLiteral("VyskaM"), QStringLiteral("3"));
        auto *pn = qobject_cast<TEditN *>(findControl(form, QStringLiteral("PNM"), &TEditN::staticMetaObject));
        ASSERT_NE(pn, nullptr);
        auto *button = pn->findChild<QToolButton *>();
        ASSERT_NE(button, nullptr) << "the fire load has no button";
        onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("mnProvozy")); });
        onModal([](QWidget *table) {
            auto *list = table->findChild<QTableWidget *>(QStringLiteral("List"));
            if (!list)
                list = table->findChild<QTableWidget *>();
            ASSERT_NE(list, nullptr);
            int row = -1;
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->item(r, 0) && list->item(r, 0)->text().trimmed() == QStringLiteral("1.1"))
                    row = r;
            ASSERT_GE(row, 0) << "no row 1.1 in the table of occupancies";
            list->scrollToItem(list->item(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
            pressButton(table, QStringLiteral("OK"));
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(qobject_cast<QLineEdit *>(findControl(form, QStringLiteral("PNM"), &QLineEdit::staticMetaObject))->text(),
                  QStringLiteral("40,00"));
        fill(form, QStringLiteral("PocetOsob"), QStringLiteral("4"));
        pressButton(form, QStringLiteral("Další"));
    });
    answerName(QStringLiteral("Kancelář 2"));
    onModal([](QWidget *form) {
        fill(form, QStringLiteral("PlochaM"), QStringLiteral("18"));
        fill(form, QStringLiteral("VyskaM"), QStringLiteral("3"));
        fill(form, QStringLiteral("PNM"), QStringLiteral("40"));
        fill(form, QStringLiteral("PocetOsob"), QStringLiteral("3"));
        pressButton(form, QStringLiteral("Další"));
    });
    answerName(QStringLiteral("Zasedací místnost"));
    onModal([this](QWidget *form) {
        fill(form, QStringLiteral("PlochaM"), QStringLiteral("30"));
        fill(form, QStringLiteral("VyskaM"), QStringLiteral("3,2"));
        fill(form, QStringLiteral("PNM"), QStringLiteral("30"));
        fill(form, QStringLiteral("PocetOsob"), QStringLiteral("12"));
        // "s otvory" asks for the first opening at once.
        onModal([](QWidget *otvor) {
            fill(otvor, QStringLiteral("Vyska"), QStringLiteral("1,5"));
            fill(otvor, QStringLiteral("Sirka"), QStringLiteral("2"));
            fill(otvor, QStringLiteral("Pocet"), QStringLiteral("3"));
            pressButton(otvor, QStringLiteral("OK"));
        });
        auto *sOtvory = qobject_cast<QAbstractButton *>(findControl(form, QStringLiteral("SOtvory"), &QAbstractButton::staticMetaObject));
        ASSERT_NE(sOtvory, nullptr);
        QTest::mouseClick(sOtvory, Qt::LeftButton, {}, QPoint(5, sOtvory->height() / 2));
        pressButton(form, QStringLiteral("OK"));
    });
    QTest::mouseClick(plus, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 20000));
    waitRecalculation();
    auto *mistnostiU = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(mistnostiU, nullptr);
    EXPECT_EQ(rows(mistnostiU), (QStringList{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2"),
                                             QStringLiteral("Zasedací místnost")}));

    // A warehouse compartment after ČSN 73 0804.
    newCompartment(w, QStringLiteral("ČSN 73 0804"), QStringLiteral("Sklad"));
    EXPECT_EQ(rows(useky), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}));

    // Back to the offices: the rooms and the short result.
    selectRow(useky, QStringLiteral("Kanceláře"));
    waitRecalculation();
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    QMap<QString, QMap<QString, QString>> mistnosti;
    for (const QString &m : rows(mistnostiU)) {
        selectRow(mistnostiU, m);
        mistnosti[m] = shown(w, kMistnost);
    }
    EXPECT_EQ(mistnosti[QStringLiteral("Kancelář 1")].value(QStringLiteral("PNM")), QStringLiteral("40,00"));
    EXPECT_EQ(mistnosti[QStringLiteral("Zasedací místnost")].value(QStringLiteral("SOtvory")), QStringLiteral("zaškrtnuto"));
    const QStringList vysledek = rows(w->VysledkyPR);
    EXPECT_FALSE(vysledek.isEmpty());

    // An escape route with one section.
    showPage(pcUseky, QStringLiteral("Únikové cesty"));
    onModal([](QWidget *d) { pressButton(d, QStringLiteral("OK")); });
    click(control(w, QStringLiteral("sbNewVariantaC")));
    answerName(QStringLiteral("Cesta z kanceláří"));
    click(control(w, QStringLiteral("sbNewCesta")));
    answerName(QStringLiteral("Chodba"));
    click(control(w, QStringLiteral("sbNewUsekCesty")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    typeInto(control(w, QStringLiteral("DelkaCesty")), QStringLiteral("25"));
    typeInto(control(w, QStringLiteral("SirkaCesty")), QStringLiteral("1,5"));
    const QStringList kCesta{QStringLiteral("lbVariantyCesty"), QStringLiteral("lbCesty"), QStringLiteral("lbUsekyCesty"),
                             QStringLiteral("DelkaCesty"), QStringLiteral("SirkaCesty")};
    const QMap<QString, QString> cesta = shown(w, kCesta);
    EXPECT_EQ(cesta.value(QStringLiteral("lbUsekyCesty")), QStringLiteral("Chodba"));

    // A separation distance.
    showPage(pcUseky, QStringLiteral("Odstupy"));
    onModal([](QWidget *d) { pressButton(d, QStringLiteral("OK")); });
    click(control(w, QStringLiteral("sbNewVariantaO")));
    answerName(QStringLiteral("Průčelí"));
    click(control(w, QStringLiteral("sbNewOdstup")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    const QStringList kOdstup{QStringLiteral("lbVariantyOdstupu"), QStringLiteral("lbOdstupy")};
    const QMap<QString, QString> odstup = shown(w, kOdstup);
    EXPECT_EQ(odstup.value(QStringLiteral("lbOdstupy")), QStringLiteral("Průčelí"));

    // The portable extinguishers after the decree.
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    click(control<QCheckBox>(w, QStringLiteral("PocitatPHP")));
    choose(control<QComboBox>(w, QStringLiteral("TypPozaruPHP")), QStringLiteral("A"));
    const QStringList kHasicaky{QStringLiteral("PocitatPHP"), QStringLiteral("TypPozaruPHP")};
    const QMap<QString, QString> hasicaky = shown(w, kHasicaky);

    // The route page is where the user leaves the compartment.
    showPage(pcUseky, QStringLiteral("Únikové cesty"));
    QWidget *pnCesty = control(w, QStringLiteral("pnCesty"));
    ASSERT_NE(pnCesty, nullptr);
    EXPECT_GT(pnCesty->height(), 60);
    const int vyskaCest = pnCesty->height();
    const int strana = pcUseky->currentIndex();

    // Save through "Uložit jako" with a name typed without its extension.
    const QString soubor = dataFile(QStringLiteral("Výpočty"), QStringLiteral("Administrativa"));
    answerSaveDialog(soubor);
    saveProject();
    ASSERT_TRUE(QFileInfo::exists(soubor + QStringLiteral(".vdn")));
    EXPECT_EQ(w->FileName(), soubor + QStringLiteral(".vdn"));
    EXPECT_FALSE(w->rZmena());

    // Closed and opened again: what the user left is what he finds.
    w = reopenProject(soubor + QStringLiteral(".vdn"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ActivePage(), int(T_MainVyp::kUseky));
    useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    EXPECT_EQ(rows(useky), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}));
    selectRow(useky, QStringLiteral("Kanceláře"));
    waitRecalculation();
    pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    EXPECT_EQ(pcUseky->currentIndex(), strana);
    pnCesty = control(w, QStringLiteral("pnCesty"));
    EXPECT_EQ(pnCesty->height(), vyskaCest);
    EXPECT_EQ(rows(w->VysledkyPR), vysledek);
    EXPECT_EQ(shown(w, kCesta), cesta);
    showPage(pcUseky, QStringLiteral("Odstupy"));
    EXPECT_EQ(shown(w, kOdstup), odstup);
    QWidget *pnOdstupy = control(w, QStringLiteral("pnOdstupy"));
    EXPECT_GT(pnOdstupy->height(), 60);
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    EXPECT_EQ(shown(w, kHasicaky), hasicaky);
    showPage(pcUseky, QStringLiteral("Požární riziko"));
    mistnostiU = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    for (const QString &m : mistnosti.keys()) {
        selectRow(mistnostiU, m);
        EXPECT_EQ(shown(w, kMistnost), mistnosti[m]) << m.toStdString();
    }
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    EXPECT_EQ(shown(w->tsStavba, kStavba), stavba);

    // A further save keeps the building's values in the file.
    typeInto(control(w, QStringLiteral("Investor")), QStringLiteral("Kraj Vysočina"));
    saveProject();
    w = reopenProject(soubor + QStringLiteral(".vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    QMap<QString, QString> poDruhe = stavba;
    poDruhe[QStringLiteral("Investor")] = QStringLiteral("Kraj Vysočina");
    EXPECT_EQ(shown(w->tsStavba, kStavba), poDruhe);

    // The report of the reopened project names both compartments.
    const QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Kanceláře"))) << zprava.left(2000).toStdString();
    EXPECT_TRUE(zprava.contains(QStringLiteral("Sklad")));
}

} // namespace
