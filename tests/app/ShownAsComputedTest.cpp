// What a compartment's pages show is what the calculation gives for the same
// file: a warehouse's separation distance with the warehouse's minimum, the
// group of a change of building that the file does not name, and the escape
// routes of a warehouse whose extinguishers are not entered yet.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "MainWindow.h"
#include "ProjectDocument.h"
#include "ProjectWindow.h"
#include "RadioGroup.h"
#include "items/Pol.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPrvniUsek = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");

QString sekcePrvnihoUseku() { return QStringLiteral("\\Úsek\\%1\\").arg(kPrvniUsek); }

class ShownAsComputed : public ProgramTest
{
protected:
    // The headless calculation of File, as vdcalc computes it: the result
    // text of each item whose section starts with Kind, by the item's name.
    static QMap<QString, QString> computedResults(const QString &file, const QString &kind)
    {
        const std::unique_ptr<ProjectDocument> doc = readAsTheTools(file);
        doc->VypoctiVse();
        QMap<QString, QString> r;
        for (tPol *p : doc->PolozkyVypoctu())
            if (p->Section().startsWith(kind))
                r.insert(p->Name, p->GetResult());
        return r;
    }
    // The result of each section of each route of File, as vdcalc prints
    // it once the compartment is computed, by "route/section" name.
    static QMap<QString, QString> computedRouteSections(const QString &file)
    {
        const std::unique_ptr<ProjectDocument> doc = readAsTheTools(file);
        doc->VypoctiVse();
        QMap<QString, QString> jmenaCest;
        for (tPol *p : doc->PolozkyVypoctu())
            if (p->Section().startsWith(QLatin1String("\\Cesta\\")))
                jmenaCest.insert(p->Section().mid(p->Section().indexOf(u'{')), p->Name);
        QMap<QString, QString> r;
        for (tPol *p : doc->PolozkyVypoctu())
            if (p->Section().startsWith(QStringLiteral("\\Úsek cesty\\"))) {
                // Its route's section is its own without its last identity.
                QString cesta = p->Section().mid(p->Section().indexOf(u'{'));
                cesta.chop(1);
                cesta.truncate(cesta.lastIndexOf(u'\\') + 1);
                p->Vypocet();
                r.insert(jmenaCest.value(cesta) + u'/' + p->Name, p->GetResult());
            }
        return r;
    }
    void showCompartmentPage(T_MainVyp *w, const QString &page)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), page);
    }
    // Chooses Standard for the compartment shown in the standards menu and
    // waits for its calculation.
    void switchStandard(T_MainVyp *w, const QString &standard)
    {
        auto *button = control<QToolButton>(w, QStringLiteral("sbNorma"));
        ASSERT_NE(button, nullptr);
        onModal([standard](QWidget *m) { chooseMenuItem(m, standard); });
        // The selected compartment is converted, as the user confirms.
        answerMessage(QStringLiteral("Převést požární úsek"), QStringLiteral("Ano"));
        button->showMenu();
        ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
        waitRecalculation();
        ASSERT_TRUE(button->text().startsWith(standard)) << button->text().toStdString();
    }
    // Clicks the row Name of List.
    static void clickRow(QListWidget *list, const QString &name)
    {
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem *> rows = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
    }
    // The warehouse of group III with its distance for open storage and two
    // escape routes, copied as Name.
    QString warehouse(const QString &name)
    {
        return copyFixture(QStringLiteral("vdcalc/04/sklad_odstup.vdn"), dataFile(QStringLiteral("Výpočty"), {}), name);
    }
};

// A ČSN 73 0845 warehouse of group III: its distance for open storage is at
// least 6,5 m, on the page as in the calculation and the protocol, also when
// the page is shown before the compartment's calculation came back.
TEST_F(ShownAsComputed, TheDistancePageOfAWarehouseShowsTheWarehouseMinimum)
{
    ASSERT_TRUE(startProgram());
    const QString file = warehouse(QStringLiteral("sklad.vdn"));
    ASSERT_FALSE(file.isEmpty());
    const QMap<QString, QString> vypocet = computedResults(file, QStringLiteral("\\Odstup\\"));
    const QString volnySklad = QStringLiteral("Stěna 15 min");
    ASSERT_TRUE(vypocet.value(volnySklad).contains(QStringLiteral("d = 6,50 [m]  (1,60 m)")))
        << vypocet.value(volnySklad).toStdString();

    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    showCompartmentPage(w, QStringLiteral("Odstupy"));
    clickRow(control<QListWidget>(w, QStringLiteral("lbOdstupy")), volnySklad);
    waitRecalculation();
    auto *vysledek = control<QLabel>(w, QStringLiteral("pnVysledekOdstupu"));
    ASSERT_NE(vysledek, nullptr);
    EXPECT_EQ(vysledek->text().trimmed(), vypocet.value(volnySklad).trimmed());
}

// Extinguishers counted but none entered: the warehouse's results, its
// smoke-filling time te among them, stand beside what the extinguishers
// lack, and its routes are judged by that te as the calculation judges them
// (they all failed against te = 0).
TEST_F(ShownAsComputed, AWarehouseWithoutItsExtinguishersJudgesItsRoutesByItsTe)
{
    ASSERT_TRUE(startProgram());
    const QString file = warehouse(QStringLiteral("bez_php.vdn"));
    ASSERT_FALSE(file.isEmpty());
    {
        tDataFile d = tDataFile::CreateFromFile(file);
        d.WriteBool(sekcePrvnihoUseku(), QStringLiteral("PocitatPHP"), true);
        d.WriteInteger(sekcePrvnihoUseku(), QStringLiteral("TypPozaruPHP"), 0);
        d.SaveToFile(file);
    }
    const QMap<QString, QString> cesty = computedRouteSections(file);
    ASSERT_FALSE(cesty.isEmpty());
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    showCompartmentPage(w, QStringLiteral("Požární riziko"));
    waitRecalculation();
    auto *vysledky = control<QListWidget>(mainWindow(), QStringLiteral("VysledkyPR"));
    ASSERT_NE(vysledky, nullptr);
    QStringList radky;
    for (int i = 0; i < vysledky->count(); ++i)
        radky << vysledky->item(i)->text();
    const QString usek = radky.join(u' ');
    for (const QString &text : {QStringLiteral("Nedostatečný počet hasicích jednotek"), QStringLiteral("te="),
                                QStringLiteral("SPB=")})
        EXPECT_TRUE(usek.contains(text)) << text.toStdString() << " in " << usek.toStdString();

    for (auto it = cesty.cbegin(); it != cesty.cend(); ++it)
        EXPECT_FALSE(it.value().contains(QStringLiteral("Nutno řešit odvětrání"))) << it.key().toStdString() << ": "
                                                                                   << it.value().toStdString();
    // The route section the page shows, judged as the calculation judges it.
    showCompartmentPage(w, QStringLiteral("Únikové cesty"));
    waitRecalculation();
    auto *seznam = control<QListWidget>(w, QStringLiteral("lbCesty"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUsekyCesty"));
    auto *vysledek = control<QLabel>(w, QStringLiteral("pnVysledkuCesty"));
    ASSERT_TRUE(seznam && seznam->currentItem() && useky && useky->currentItem() && vysledek);
    const QString cesta = seznam->currentItem()->text() + u'/' + useky->currentItem()->text();
    ASSERT_TRUE(cesty.contains(cesta)) << cesta.toStdString();
    EXPECT_EQ(vysledek->text().trimmed(), cesty.value(cesta).trimmed());
}

// A hall of a ČSN 73 0845 warehouse (storage heights 6 and 4 m), a garage
// and a workshop, worked through the program: the warehouse shown after the
// garage in the same window, or switched to another standard and back,
// shows the values its file holds, is computed with them, and a save keeps
// them.
TEST_F(ShownAsComputed, TheWarehouseKeepsItsStorageHeightsWhateverWasShownBefore)
{
    ASSERT_TRUE(startProgram());
    const QString sklad = QStringLiteral("Sklad");
    const QString sekceSkladu = QStringLiteral("\\Úsek\\{E8CDBE4F-DB44-402D-81F2-9CBF98044638}\\");
    struct Pripad
    {
        const char *nazev;
        // The compartments clicked in the list, the warehouse last, on the
        // page the project was saved on (its routes).
        QStringList useky;
        // The standards the warehouse is switched to then, in turn.
        QStringList normy;
    };
    const Pripad pripady[] = {
        {"the garage shown first", {QStringLiteral("Garáž"), sklad}, {}},
        {"switched to ČSN 73 0804 and back", {sklad}, {QStringLiteral("ČSN 73 0804"), QStringLiteral("ČSN 73 0845")}},
        {"switched to ČSN 73 0802 and back", {sklad}, {QStringLiteral("ČSN 73 0802"), QStringLiteral("ČSN 73 0845")}},
    };
    struct Vyska
    {
        const char *pole;
        QString ukazano;
        QString ulozeno;
    };
    const Vyska vysky[] = {{"Hsc", QStringLiteral("6,00"), QStringLiteral("6")},
                           {"Hsp", QStringLiteral("4,00"), QStringLiteral("4")}};
    int n = 0;
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString file = copyFixture(QStringLiteral("report/hala_sklad_garaz.vdn"),
                                         dataFile(QStringLiteral("Výpočty"), {}),
                                         QStringLiteral("hala%1.vdn").arg(++n));
        ASSERT_FALSE(file.isEmpty());
        const QString vypocet = computedResults(file, QStringLiteral("\\Úsek\\")).value(sklad);
        ASSERT_TRUE(vypocet.contains(QStringLiteral("te="))) << vypocet.toStdString();
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
        for (const QString &usek : p.useky) {
            clickRow(useky, usek);
            waitRecalculation();
        }
        for (const QString &norma : p.normy) {
            switchStandard(w, norma);
            ASSERT_FALSE(HasFatalFailure());
        }
        showCompartmentPage(w, QStringLiteral("Požární riziko"));
        for (const Vyska &v : vysky) {
            auto *pole = control<QLineEdit>(w, QString::fromLatin1(v.pole));
            ASSERT_NE(pole, nullptr) << v.pole;
            EXPECT_TRUE(pole->isVisible()) << v.pole;
            EXPECT_EQ(pole->text(), v.ukazano) << v.pole;
        }
        waitRecalculation();
        auto *vysledky = control<QListWidget>(w, QStringLiteral("VysledkyPR"));
        ASSERT_NE(vysledky, nullptr);
        QStringList radky;
        for (int i = 0; i < vysledky->count(); ++i)
            radky << vysledky->item(i)->text().trimmed();
        EXPECT_FALSE(radky.join(u' ').contains(QStringLiteral("?????"))) << radky.join(u'|').toStdString();
        w->Document().SetZmena(true);
        saveProject();
        tDataFile ulozeno = tDataFile::CreateFromFile(file);
        for (const Vyska &v : vysky)
            EXPECT_EQ(ulozeno.ReadString(sekceSkladu, QString::fromLatin1(v.pole)), v.ulozeno) << v.pole;
        // The saved warehouse computes as the file it was opened from.
        EXPECT_EQ(computedResults(file, QStringLiteral("\\Úsek\\")).value(sklad), vypocet);
        closeProject();
    }
}

// A compartment of a change of building (ČSN 73 0834) whose file does not
// name its group, read as such or switched to that standard in the window:
// the window shows the group the calculation takes, and the save writes it.
TEST_F(ShownAsComputed, AChangeOfBuildingWithoutItsGroupShowsAndSavesTheGroupComputed)
{
    ASSERT_TRUE(startProgram());
    const QString folder = dataFile(QStringLiteral("Výpočty"), {});
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "switched in the standards menu" : "read from the file");
        const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"), folder,
                                         menu ? QStringLiteral("prepnuta.vdn") : QStringLiteral("zmena.vdn"));
        ASSERT_FALSE(file.isEmpty());
        {
            tDataFile d = tDataFile::CreateFromFile(file);
            if (!menu)
                d.WriteInteger(sekcePrvnihoUseku(), QStringLiteral("Norma"), 342);
            d.DeleteValue(sekcePrvnihoUseku(), QStringLiteral("Skupina34"), false);
            d.SaveToFile(file);
        }
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        showCompartmentPage(w, QStringLiteral("Požární riziko"));
        // The compartment computed as the standard it was read with.
        waitRecalculation();
        if (menu) {
            switchStandard(w, QStringLiteral("ČSN 73 0834 + 02"));
            if (HasFatalFailure())
                return;
        }
        auto *skupina = control<TRadioGroup>(w, QStringLiteral("Skupina34"));
        ASSERT_NE(skupina, nullptr);
        EXPECT_TRUE(skupina->isVisible());
        EXPECT_EQ(skupina->ItemIndex(), 2) << "skupina II";
        w->Document().SetZmena(true);
        saveProject();
        EXPECT_EQ(tDataFile::CreateFromFile(file).ReadInteger(sekcePrvnihoUseku(), QStringLiteral("Skupina34"), -1), 2);
        // The saved file computes as the window showed it: a change of
        // group II, its degree lowered from the one in brackets.
        const QString vypocet = computedResults(file, QStringLiteral("\\Úsek\\")).value(QStringLiteral("Kancelář"));
        EXPECT_TRUE(vypocet.contains(QStringLiteral("SPB=II (II)"))) << vypocet.toStdString();
        closeProject();
    }
}

} // namespace
