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
            // A menu closing behind the command that asks for the name may
            // come first.
            waitFor([&] {
                d = QApplication::activeModalWidget();
                return d && findChild<QLineEdit>(d, QStringLiteral("Polozka"));
            }, 5000);
            auto *edit = findChild<QLineEdit>(d, QStringLiteral("Polozka"));
            ASSERT_NE(edit, nullptr) << "no naming dialog: " << (d ? d->metaObject()->className() : "none");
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
};

const QStringList kStavba{QStringLiteral("Nazev"), QStringLiteral("Investor"), QStringLiteral("UzPodlU"),
                          QStringLiteral("UzPodl"), QStringLiteral("Hu"), QStringLiteral("H")};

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

    // A warehouse compartment after ČSN 73 0804.
    newCompartment(w, QStringLiteral("ČSN 73 0804"), QStringLiteral("Sklad"));
    EXPECT_EQ(rows(useky), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}));

    // Back to the offices: the rooms and the short result.
    selectRow(useky, QStringLiteral("Kanceláře"));
    waitRecalculation();
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    const QStringList vysledek = rows(w->VysledkyPR);
    EXPECT_FALSE(vysledek.isEmpty());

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
    showPage(pcUseky, QStringLiteral("Odstupy"));
    QWidget *pnOdstupy = control(w, QStringLiteral("pnOdstupy"));
    EXPECT_GT(pnOdstupy->height(), 60);
    showPage(pcUseky, QStringLiteral("Požární riziko"));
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


TEST_F(OfficeProject, ARoomEnteredInItsEditorComesBackAfterReopening)
{
    ASSERT_TRUE(startProgram());
    onModal([](QWidget *wizard) { pressButton(wizard, QStringLiteral("Hotovo")); });
    trigger(QStringLiteral("acFileNewItem"));
    ASSERT_TRUE(waitFor([&] { return activeProject() != nullptr; }, 5000)) << "the wizard made no project";
    T_MainVyp *w = activeProject();
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    newCompartment(w, QStringLiteral("ČSN 73 0802"), QStringLiteral("Kanceláře"));

    // "+" beside the compartment's rooms: the name, then the room's own editor.
    const QStringList vstupy{QStringLiteral("PlochaM"), QStringLiteral("VyskaM"), QStringLiteral("PNM"),
                             QStringLiteral("ANM")};
    answerName(QStringLiteral("Kancelář 101"));
    QString titulek;
    onModal([&](QWidget *d) {
        waitFor([&] {
            d = QApplication::activeModalWidget();
            return d && control(d, QStringLiteral("PlochaM"));
        }, 5000);
        ASSERT_NE(d, nullptr);
        titulek = d->windowTitle();
        typeInto(control(d, QStringLiteral("PlochaM")), QStringLiteral("20"));
        typeInto(control(d, QStringLiteral("VyskaM")), QStringLiteral("3"));
        // The random fire load picked from the table of operations.
        click(control(control(d, QStringLiteral("PNM")), QStringLiteral("GlyphButton")));
        pressButton(d, QStringLiteral("Ok"));
    });
    onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tabulkou provozů...")); });
    QString provoz;
    onModal([&provoz](QWidget *d) {
        auto *seznam = d->findChild<QTableWidget *>();
        ASSERT_NE(seznam, nullptr);
        int radek = -1;
        for (int r = 0; r < seznam->rowCount() && radek < 0; ++r)
            for (int c = 0; c < seznam->columnCount(); ++c)
                if (seznam->item(r, c) && seznam->item(r, c)->text().startsWith(QStringLiteral("Kancelář")))
                    radek = r;
        ASSERT_GE(radek, 0) << "no office row in the table of operations";
        provoz = seznam->item(radek, 1) ? seznam->item(radek, 1)->text() : QString();
        seznam->selectRow(radek);
        pressButton(d, QStringLiteral("OK"));
    });
    click(control(w, QStringLiteral("sbMiU")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 5000));
    waitRecalculation();
    EXPECT_EQ(titulek, QStringLiteral("Úprava místnosti"));
    const QMap<QString, QString> mistnost = shown(w, vstupy);
    EXPECT_EQ(mistnost.value(QStringLiteral("PlochaM")), QStringLiteral("20,00"));
    EXPECT_EQ(mistnost.value(QStringLiteral("VyskaM")), QStringLiteral("3,00"));
    EXPECT_NE(mistnost.value(QStringLiteral("PNM")), QStringLiteral("0,00")) << provoz.toStdString();
    EXPECT_NE(mistnost.value(QStringLiteral("ANM")), QStringLiteral("0,00"));
    const QStringList vysledek = rows(w->VysledkyPR);

    const QString soubor = dataFile(QStringLiteral("Výpočty"), QStringLiteral("Místnosti"));
    answerSaveDialog(soubor);
    saveProject();
    w = reopenProject(soubor + QStringLiteral(".vdn"));
    ASSERT_NE(w, nullptr);
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    selectRow(useky, QStringLiteral("Kanceláře"));
    waitRecalculation();
    EXPECT_EQ(shown(w, vstupy), mistnost);
    EXPECT_EQ(rows(w->VysledkyPR), vysledek);
}

} // namespace
