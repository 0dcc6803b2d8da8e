// A new user's first project, built through the program's windows from its
// first start, saved, closed and opened again.

#include "ProgramFixture.h"

#include "DataFile.h"
#include "EditNew.h"
#include "JustListBox.h"
#include "MainWindow.h"
#include "ProjectWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class OfficeProject : public ProgramTest
{
protected:
    // Answers the table-row dialog of the table of operations with its office
    // row; Provoz, when given, gets the row's second cell.
    static void pickOfficeRow(QWidget *d, QString *provoz = nullptr)
    {
        auto *seznam = d->findChild<QTableWidget *>();
        ASSERT_NE(seznam, nullptr);
        int radek = -1;
        for (int r = 0; r < seznam->rowCount() && radek < 0; ++r)
            for (int c = 0; c < seznam->columnCount(); ++c)
                if (seznam->item(r, c) && seznam->item(r, c)->text().startsWith(QStringLiteral("Kancelář")))
                    radek = r;
        ASSERT_GE(radek, 0) << "no office row in the table of operations";
        if (provoz)
            *provoz = seznam->item(radek, 1) ? seznam->item(radek, 1)->text() : QString();
        seznam->selectRow(radek);
        pressButton(d, QStringLiteral("OK"));
    }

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

// A room as the user enters it in "Úprava místnosti": pn and an typed, or
// picked from the table of operations when Pn is empty; with Otvor, one
// opening through "s otvory".
struct Room
{
    QString nazev, plocha, vyska, pn, an, osoby;
    bool otvor = false;
};

const QStringList kMistnost{QStringLiteral("PlochaM"), QStringLiteral("VyskaM"),   QStringLiteral("PNM"),
                            QStringLiteral("ANM"),     QStringLiteral("PocetOsob"), QStringLiteral("SOtvory"),
                            QStringLiteral("lbOtvory")};
const QStringList kCesta{QStringLiteral("lbVariantyCesty"), QStringLiteral("lbCesty"), QStringLiteral("lbUsekyCesty"),
                         QStringLiteral("PocOsobSamPoh"),   QStringLiteral("DelkaCesty"), QStringLiteral("SirkaCesty")};
const QStringList kOdstup{QStringLiteral("lbVariantyOdstupu"), QStringLiteral("lbOdstupy"),
                          QStringLiteral("ZcelaOPlocha"),      QStringLiteral("DelkaOSteny"),
                          QStringLiteral("VyskaOSteny")};
const QList<Room> kKancelare{
    {QStringLiteral("Kancelář 101"), QStringLiteral("20"), QStringLiteral("3"), {}, {}, QStringLiteral("2"), true},
    {QStringLiteral("Chodba"), QStringLiteral("12,5"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("0,8"),
     QStringLiteral("0")},
    {QStringLiteral("Archiv"), QStringLiteral("8"), QStringLiteral("2,6"), QStringLiteral("120"), QStringLiteral("1,1"),
     QStringLiteral("1")},
};
const Room kRegaly{QStringLiteral("Regálový sklad"), QStringLiteral("150"), QStringLiteral("6"), QStringLiteral("250"),
                   QStringLiteral("1,2"), QStringLiteral("2")};
const QStringList kHasicaky{QStringLiteral("PocitatPHP"), QStringLiteral("TypPozaruPHP")};

class OfficeScenario : public OfficeProject
{
protected:
    // "+" beside the compartment's rooms: the name, then the room's own
    // editor, with the dialogs its buttons open.
    void newRoom(T_MainVyp *w, const Room &m)
    {
        answerName(m.nazev);
        onModal([this, m](QWidget *d) {
            waitFor([&] {
                d = QApplication::activeModalWidget();
                return d && d->findChild<QWidget *>(QStringLiteral("PlochaM"));
            }, 5000);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Úprava místnosti"));
            // Its buttons are on the screen, however tall the room's inputs.
            if (auto *ok = d->findChild<QPushButton *>(QStringLiteral("OkBtn"))) {
                const QRect r(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                EXPECT_TRUE(d->screen()->availableGeometry().contains(r))
                    << "\"Ok\" at " << r.y() << " of a screen " << d->screen()->availableGeometry().height() << " px high";
            }
            typeInto(control(d, QStringLiteral("PlochaM")), m.plocha);
            typeInto(control(d, QStringLiteral("VyskaM")), m.vyska);
            if (m.pn.isEmpty()) {
                click(control(control(d, QStringLiteral("PNM")), QStringLiteral("GlyphButton")));
            } else {
                typeInto(control(d, QStringLiteral("PNM")), m.pn);
                typeInto(control(d, QStringLiteral("ANM")), m.an);
            }
            typeInto(control(d, QStringLiteral("PocetOsob")), m.osoby);
            if (m.otvor)
                clickCaption(control<QAbstractButton>(d, QStringLiteral("SOtvory")));
            pressButton(d, QStringLiteral("Ok"));
        });
        if (m.pn.isEmpty()) {
            onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tabulkou provozů...")); });
            onModal([](QWidget *d) { pickOfficeRow(d); });
        }
        if (m.otvor)
            onModal([this](QWidget *d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Zadání otvoru"));
                typeInto(control(d, QStringLiteral("Vyska")), QStringLiteral("1,5"));
                typeInto(control(d, QStringLiteral("Sirka")), QStringLiteral("2"));
                typeInto(control(d, QStringLiteral("Pocet")), QStringLiteral("4"));
                pressButton(d, QStringLiteral("OK"));
            });
        click(control(w, QStringLiteral("sbMiU")));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000)) << m.nazev.toStdString();
        waitRecalculation();
    }
    // A new project through the wizard of a first start, with its building
    // of three storeys.
    T_MainVyp *newProject()
    {
        if (!startProgram())
            return nullptr;
        onModal([](QWidget *wizard) { pressButton(wizard, QStringLiteral("Hotovo")); });
        trigger(QStringLiteral("acFileNewItem"));
        if (!waitFor([&] { return activeProject() != nullptr; }, 5000))
            return nullptr;
        T_MainVyp *w = activeProject();
        showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
        typeInto(control(w, QStringLiteral("Nazev")), QStringLiteral("Administrativní budova"));
        click(control<QCheckBox>(w, QStringLiteral("UzPodlU")));
        typeInto(control<TEditN>(w, QStringLiteral("UzPodl")), QStringLiteral("3"));
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        return w;
    }
    // The offices after ČSN 73 0802 with Rooms.
    void officeCompartment(T_MainVyp *w, const QList<Room> &rooms)
    {
        newCompartment(w, QStringLiteral("ČSN 73 0802"), QStringLiteral("Kanceláře"));
        for (const Room &m : rooms)
            newRoom(w, m);
    }
    // The first opening of the room Nazev as its dialog shows it: height,
    // width and count; the dialog is left with "Storno".
    QString openingShown(T_MainVyp *w, const QString &nazev)
    {
        roomShown(w, nazev);
        auto *otvory = control<QListWidget>(w, QStringLiteral("lbOtvory"));
        if (!otvory || otvory->count() == 0)
            return {};
        auto shown = std::make_shared<QString>();
        onModal([shown](QWidget *d) {
            QStringList v;
            for (const char *n : {"Vyska", "Sirka", "Pocet"})
                if (auto *e = d->findChild<QLineEdit *>(QLatin1String(n)))
                    v << e->text();
            *shown = v.join(u'|');
            pressButton(d, QStringLiteral("Storno"));
        });
        const QRect r = otvory->visualItemRect(otvory->item(0));
        // The opening picked, then opened with a double click.
        QTest::mouseClick(otvory->viewport(), Qt::LeftButton, {}, r.center());
        QTest::qWait(20);
        QTest::mouseDClick(otvory->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_TRUE(waitFor([&] { return modalsDone(); }, 10000)) << "no opening dialog";
        return *shown;
    }
    // A new variant of a route or distance page through its "+" and the
    // variant dialog, its proposed type and name accepted.
    void newVariant(T_MainVyp *w, const QString &button, const QString &title)
    {
        onModal([title](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), title);
            pressButton(d, QStringLiteral("OK"));
        });
        click(control(w, button));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000)) << title.toStdString();
        waitRecalculation();
    }
    // What the user sees of a room, chosen in the compartment's room list.
    QMap<QString, QString> roomShown(T_MainVyp *w, const QString &nazev)
    {
        selectRow(control<QListWidget>(w, QStringLiteral("MistnostiU")), nazev);
        waitRecalculation();
        return shown(w, kMistnost);
    }
    // Every cell of a grid, row by row.
    static QStringList cells(QTableWidget *grid)
    {
        QStringList r;
        for (int i = 0; grid && i < grid->rowCount(); ++i) {
            QStringList row;
            for (int c = 0; c < grid->columnCount(); ++c)
                row << (grid->item(i, c) ? grid->item(i, c)->text() : QString());
            r << row.join(u';');
        }
        return r;
    }
    static QString labelText(QWidget *w, const QString &name)
    {
        auto *l = control<QLabel>(w, name);
        return l ? l->text() : QString();
    }
    // Clicks a check box or radio button on its caption, where a user
    // clicks: a wide one takes no click beside its text.
    void clickCaption(QAbstractButton *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        waitRecalculation();
    }
    // Drags the first handle of Splitter by Delta pixels, as the mouse does.
    static void drag(QSplitter *splitter, int delta)
    {
        ASSERT_NE(splitter, nullptr);
        QSplitterHandle *h = splitter->handle(1);
        ASSERT_NE(h, nullptr);
        const QPoint from = h->rect().center();
        const QPoint to = splitter->orientation() == Qt::Vertical ? from + QPoint(0, delta) : from + QPoint(delta, 0);
        QTest::mousePress(h, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), h->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(h, &move);
        QTest::mouseRelease(h, Qt::LeftButton, {}, to);
        QTest::qWait(20);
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
    onModal([&provoz](QWidget *d) { pickOfficeRow(d, &provoz); });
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


// The office project of a new user: first start, the wizard, the building,
// an office compartment with three rooms (one fire load from the table of
// operations, an opening, persons) and a warehouse with its room, with their
// short results; saved, closed, opened again: every input and result as the
// user left it.
TEST_F(OfficeScenario, TheCompartmentsAndTheirRoomsComeBackAfterReopening)
{
    T_MainVyp *w = newProject();
    ASSERT_NE(w, nullptr);
    officeCompartment(w, kKancelare);
    auto *mistnostiU = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    ASSERT_NE(mistnostiU, nullptr);
    const QStringList seznamKancelari = rows(mistnostiU);
    EXPECT_EQ(seznamKancelari.size(), 3) << seznamKancelari.join(u'|').toStdString();
    QMap<QString, QMap<QString, QString>> zadano;
    for (const Room &m : kKancelare)
        zadano[m.nazev] = roomShown(w, m.nazev);
    const QMap<QString, QString> prvni = zadano.value(QStringLiteral("Kancelář 101"));
    EXPECT_EQ(prvni.value(QStringLiteral("PlochaM")), QStringLiteral("20,00"));
    EXPECT_NE(prvni.value(QStringLiteral("PNM")), QStringLiteral("0,00"));
    EXPECT_EQ(prvni.value(QStringLiteral("PocetOsob")), QStringLiteral("2"));
    EXPECT_EQ(prvni.value(QStringLiteral("SOtvory")), QStringLiteral("zaškrtnuto"));
    EXPECT_FALSE(prvni.value(QStringLiteral("lbOtvory")).isEmpty());
    EXPECT_EQ(zadano.value(QStringLiteral("Archiv")).value(QStringLiteral("PNM")), QStringLiteral("120,00"));
    const QString otvor = openingShown(w, QStringLiteral("Kancelář 101"));
    EXPECT_EQ(otvor, QStringLiteral("1,50|2,00|4")) << otvor.toStdString();
    const QStringList vysledekKancelari = rows(w->VysledkyPR);
    EXPECT_FALSE(vysledekKancelari.isEmpty());

    newCompartment(w, QStringLiteral("ČSN 73 0804"), QStringLiteral("Sklad"));
    newRoom(w, kRegaly);
    const QMap<QString, QString> regaly = roomShown(w, kRegaly.nazev);
    EXPECT_EQ(regaly.value(QStringLiteral("PlochaM")), QStringLiteral("150,00"));
    const QStringList vysledekSkladu = rows(w->VysledkyPR);
    EXPECT_NE(vysledekSkladu, vysledekKancelari);

    const QString soubor = dataFile(QStringLiteral("Výpočty"), QStringLiteral("Kanceláře a sklad"));
    answerSaveDialog(soubor);
    saveProject();
    ASSERT_FALSE(w->rZmena());
    w = reopenProject(soubor + QStringLiteral(".vdn"));
    ASSERT_NE(w, nullptr);

    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    EXPECT_EQ(rows(useky), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}));
    selectRow(useky, QStringLiteral("Kanceláře"));
    waitRecalculation();
    EXPECT_EQ(rows(w->VysledkyPR), vysledekKancelari);
    EXPECT_EQ(rows(control<QListWidget>(w, QStringLiteral("MistnostiU"))), seznamKancelari);
    for (const Room &m : kKancelare)
        EXPECT_EQ(roomShown(w, m.nazev), zadano.value(m.nazev)) << m.nazev.toStdString();
    EXPECT_EQ(openingShown(w, QStringLiteral("Kancelář 101")), otvor);
    // The operation picked from the table is offered picked again.
    roomShown(w, QStringLiteral("Kancelář 101"));
    bool zTabulky = false;
    QString vybrano;
    onModal([&zTabulky](QWidget *menu) {
        for (QAction *a : menu->actions())
            if (a->objectName() == QStringLiteral("mnProvozy"))
                zTabulky = a->isChecked();
        chooseMenuItem(menu, QStringLiteral("mnProvozy"));
    });
    onModal([&vybrano](QWidget *d) {
        auto *seznam = d->findChild<QTableWidget *>();
        ASSERT_NE(seznam, nullptr);
        for (QTableWidgetItem *i : seznam->selectedItems())
            vybrano += i->text() + u'|';
        pressButton(d, QStringLiteral("Storno"));
    });
    click(control(control(w, QStringLiteral("PNM")), QStringLiteral("GlyphButton")));
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    EXPECT_TRUE(zTabulky) << "\"Tabulkou provozů...\" is not ticked";
    EXPECT_TRUE(vybrano.contains(QStringLiteral("Kancelář"))) << vybrano.toStdString();

    selectRow(useky, QStringLiteral("Sklad"));
    waitRecalculation();
    EXPECT_EQ(rows(w->VysledkyPR), vysledekSkladu);
    EXPECT_EQ(roomShown(w, kRegaly.nazev), regaly);
}

// The same office compartment's escape route, separation distance and
// extinguishers, the page the user left and the route lists as he sized them
// come back with their results after reopening.
TEST_F(OfficeScenario, TheRouteDistanceAndExtinguishersComeBackWithThePageAndPanelSizes)
{
    T_MainVyp *w = newProject();
    ASSERT_NE(w, nullptr);
    officeCompartment(w, kKancelare.mid(0, 1));

    // An escape route with its section.
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    showPage(pcUseky, QStringLiteral("Únikové cesty"));
    newVariant(w, QStringLiteral("sbNewVariantaC"), QStringLiteral("Nová varianta výpočtu únikové cesty"));
    typeInto(control(w, QStringLiteral("PocOsobSamPoh")), QStringLiteral("23"));
    typeInto(control(w, QStringLiteral("DelkaCesty")), QStringLiteral("25"));
    typeInto(control(w, QStringLiteral("SirkaCesty")), QStringLiteral("1,5"));
    const QMap<QString, QString> cesta = shown(w, kCesta);
    EXPECT_FALSE(cesta.value(QStringLiteral("lbCesty")).isEmpty());
    EXPECT_EQ(cesta.value(QStringLiteral("DelkaCesty")), QStringLiteral("25,00"));
    // The route is computed once the typing has settled.
    EXPECT_TRUE(waitFor([&] { return labelText(w, QStringLiteral("pnVysledkuCesty")).contains(QStringLiteral("Max.délka")); },
                        10000))
        << labelText(w, QStringLiteral("pnVysledkuCesty")).toStdString();
    const QString vysledekCesty = labelText(w, QStringLiteral("pnVysledkuCesty"));

    // A separation distance.
    showPage(pcUseky, QStringLiteral("Odstupy"));
    newVariant(w, QStringLiteral("sbNewVariantaO"), QStringLiteral("Nová varianta výpočtu"));
    typeInto(control(w, QStringLiteral("DelkaOSteny")), QStringLiteral("4"));
    typeInto(control(w, QStringLiteral("VyskaOSteny")), QStringLiteral("2,5"));
    typeInto(control(w, QStringLiteral("ZcelaOPlocha")), QStringLiteral("3"));
    // The distance is computed once the typing has settled.
    EXPECT_TRUE(waitFor([&] { return labelText(w, QStringLiteral("pnVysledekOdstupu")).contains(QStringLiteral("odstup d =")); },
                        10000))
        << labelText(w, QStringLiteral("pnVysledekOdstupu")).toStdString();
    const QMap<QString, QString> odstup = shown(w, kOdstup);
    EXPECT_FALSE(odstup.value(QStringLiteral("lbOdstupy")).isEmpty());
    const QString vysledekOdstupu = labelText(w, QStringLiteral("pnVysledekOdstupu"));

    // Extinguishers after the decree, two of one type.
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    auto *pocitat = control<QCheckBox>(w, QStringLiteral("PocitatPHP"));
    ASSERT_NE(pocitat, nullptr);
    if (!pocitat->isChecked())
        clickCaption(pocitat);
    choose(control(w, QStringLiteral("TypPozaruPHP")), QStringLiteral("A"));
    auto *php = control<QTableWidget>(w, QStringLiteral("PHP"));
    ASSERT_NE(php, nullptr);
    ASSERT_GT(php->rowCount(), 1);
    // The count typed into the type's first cell, opened by a double click.
    const QRect bunka = php->visualItemRect(php->item(1, 0));
    QTest::mouseClick(php->viewport(), Qt::LeftButton, {}, bunka.center());
    QTest::mouseDClick(php->viewport(), Qt::LeftButton, {}, bunka.center());
    auto *editor = php->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "no editor in the extinguisher grid";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    waitRecalculation();
    const QMap<QString, QString> hasicaky = shown(w, kHasicaky);
    const QStringList pristroje = cells(php);
    EXPECT_EQ(php->item(1, 0) ? php->item(1, 0)->text() : QString(), QStringLiteral("2"));

    // The short results, and the route page as the user sized it.
    const QStringList vysledek = rows(w->VysledkyPR);
    EXPECT_TRUE(vysledek.join(u'|').contains(QStringLiteral("zad. hasicí jednotky"))) << vysledek.join(u'|').toStdString();
    showPage(pcUseky, QStringLiteral("Únikové cesty"));
    auto *spCesty = control<QSplitter>(w, QStringLiteral("spCesty"));
    drag(spCesty, 40);
    // The page lays its inputs out for the width it has in posted layout
    // passes: the sizes are read once they have all run.
    settleLayouts();
    const QList<int> velikosti = spCesty->sizes();
    const int strana = pcUseky->currentIndex();

    const QString soubor = dataFile(QStringLiteral("Výpočty"), QStringLiteral("Kanceláře"));
    answerSaveDialog(soubor);
    saveProject();
    ASSERT_FALSE(w->rZmena());
    w = reopenProject(soubor + QStringLiteral(".vdn"));
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->ActivePage(), int(T_MainVyp::kUseky));
    // The compartment shown is computed once the window is open.
    waitFor([&] { return rows(w->VysledkyPR) == vysledek; }, 10000);
    pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    EXPECT_EQ(pcUseky->currentIndex(), strana);
    // The route page takes its final width only once the reopened window has
    // settled its layout, which a loaded machine can leave for a later event.
    auto *spZnovu = control<QSplitter>(w, QStringLiteral("spCesty"));
    waitFor([&] { return spZnovu->sizes() == velikosti; }, 5000);
    EXPECT_EQ(spZnovu->sizes(), velikosti);
    EXPECT_EQ(rows(w->VysledkyPR), vysledek);
    EXPECT_EQ(shown(w, kCesta), cesta);
    EXPECT_EQ(labelText(w, QStringLiteral("pnVysledkuCesty")), vysledekCesty);
    showPage(pcUseky, QStringLiteral("Odstupy"));
    EXPECT_EQ(shown(w, kOdstup), odstup);
    EXPECT_EQ(labelText(w, QStringLiteral("pnVysledekOdstupu")), vysledekOdstupu);
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    EXPECT_EQ(shown(w, kHasicaky), hasicaky);
    EXPECT_EQ(cells(control<QTableWidget>(w, QStringLiteral("PHP"))), pristroje);
}


// A compartment the user makes has no fire class or kind of building until
// the user chooses one: the page shows no choice and only the grid's head,
// the calculation says what is missing instead of counting for class A, the
// report tells the same, and the file keeps the missing choice; once the user
// chooses "A" the grid offers its types and the calculation counts.
TEST_F(OfficeScenario, ANewCompartmentCountsExtinguishersForNoClassUntilTheUserChoosesOne)
{
    const QString chybi = QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje");
    T_MainVyp *w = newProject();
    ASSERT_NE(w, nullptr);
    officeCompartment(w, kKancelare.mid(0, 1));
    auto *pcUseky = control<QTabWidget>(w, QStringLiteral("pcUseky"));
    ASSERT_NE(pcUseky, nullptr);
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    auto *typ = control<QComboBox>(w, QStringLiteral("TypPozaruPHP"));
    auto *php = control<QTableWidget>(w, QStringLiteral("PHP"));
    ASSERT_NE(typ, nullptr);
    ASSERT_NE(php, nullptr);
    EXPECT_FALSE(typ->isEnabled()) << "disabled until the extinguishers are counted";
    clickCaption(control<QCheckBox>(w, QStringLiteral("PocitatPHP")));
    EXPECT_TRUE(typ->isEnabled());
    EXPECT_EQ(typ->currentIndex(), -1) << typ->currentText().toStdString();
    EXPECT_EQ(php->rowCount(), 1) << "the grid shows only its head";
    waitRecalculation();
    // The short results wrap the message over their lines.
    EXPECT_TRUE(rows(w->VysledkyPR).join(u' ').simplified().contains(chybi));
    // The finding stands beside the compartment's results as a warning;
    // its calculation goes on.
    const auto vysledek = [w](const QString &klic) {
        tDataFile &d = w->Document().Data();
        for (qsizetype i = 0; i < d.Count(); ++i)
            if (d.SectionName(i).startsWith(QStringLiteral("\\Úsek\\"))
                && d.ReadString(d.SectionName(i), QStringLiteral("Name")) == QStringLiteral("Kanceláře"))
                return d.ReadString(d.SectionName(i), klic);
        return QStringLiteral("(žádný úsek)");
    };
    const QString varovani = QStringLiteral("<Varovani>");
    EXPECT_EQ(vysledek(varovani), chybi);
    EXPECT_EQ(vysledek(QStringLiteral("<Error>")), QString());
    // The report reads the compartment as the calculation left it: chapter
    // 4 gives the reason, and no class is printed that the user never chose.
    const QString zprava = generateReport(w);
    const qsizetype od = zprava.lastIndexOf(QStringLiteral("4. Požární riziko"));
    ASSERT_GE(od, 0);
    const QString kapitola4 = zprava.mid(od, zprava.indexOf(QStringLiteral("5. Stavební"), od) - od);
    EXPECT_TRUE(kapitola4.contains(chybi)) << kapitola4.toStdString();
    EXPECT_FALSE(zprava.contains(QStringLiteral("Třída požáru")));

    // Saved, the file holds the missing choice, not a class.
    const QString soubor = dataFile(QStringLiteral("Výpočty"), QStringLiteral("Kanceláře"));
    const auto ulozeno = [&soubor] {
        tDataFile d = tDataFile::CreateFromFile(soubor + QStringLiteral(".vdn"));
        for (qsizetype i = 0; i < d.Count(); ++i)
            if (d.SectionName(i).startsWith(QStringLiteral("\\Úsek\\"))
                && d.ReadString(d.SectionName(i), QStringLiteral("Name")) == QStringLiteral("Kanceláře"))
                return d.ReadString(d.SectionName(i), QStringLiteral("TypPozaruPHP"), QStringLiteral("(chybí)"));
        return QStringLiteral("(žádný úsek)");
    };
    answerSaveDialog(soubor);
    saveProject();
    EXPECT_EQ(ulozeno(), QStringLiteral("-1"));

    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(pcUseky, QStringLiteral("Protipožární zásah"));
    choose(typ, QStringLiteral("A"));
    EXPECT_GT(php->rowCount(), 1) << "the types of class A are offered";
    waitRecalculation();
    EXPECT_NE(vysledek(varovani), chybi);
    EXPECT_NE(vysledek(varovani), QStringLiteral("(žádný úsek)"));
    saveProject();
    EXPECT_EQ(ulozeno(), QStringLiteral("0"));
}

} // namespace
