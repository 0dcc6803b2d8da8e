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
    // A route's text is built as its page builds it, by computing the route
    // again once its compartment is computed.
    static QMap<QString, QString> computedResults(const QString &file, const QString &kind)
    {
        const std::unique_ptr<ProjectDocument> doc = readAsTheTools(file);
        doc->VypoctiVse();
        QMap<QString, QString> r;
        for (tPol *p : doc->PolozkyVypoctu())
            if (p->Section().startsWith(kind)) {
                if (kind == QLatin1String("\\Cesta\\"))
                    p->Vypocet();
                r.insert(p->Name, p->GetResult());
            }
        return r;
    }
    void showCompartmentPage(T_MainVyp *w, const QString &page)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), page);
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
    const QMap<QString, QString> cesty = computedResults(file, QStringLiteral("\\Cesta\\"));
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
    // The route the page shows, judged as the calculation judges it.
    showCompartmentPage(w, QStringLiteral("Únikové cesty"));
    waitRecalculation();
    auto *seznam = control<QListWidget>(w, QStringLiteral("lbCesty"));
    auto *vysledek = control<QLabel>(w, QStringLiteral("pnVysledkuCesty"));
    ASSERT_TRUE(seznam && seznam->currentItem() && vysledek);
    const QString cesta = seznam->currentItem()->text();
    ASSERT_TRUE(cesty.contains(cesta)) << cesta.toStdString();
    EXPECT_EQ(vysledek->text().trimmed(), cesty.value(cesta).trimmed());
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
            auto *norma = control<QToolButton>(w, QStringLiteral("sbNorma"));
            ASSERT_NE(norma, nullptr);
            onModal([](QWidget *m) { chooseMenuItem(m, QStringLiteral("ČSN 73 0834 + 02")); });
            norma->showMenu();
            ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 5000));
            waitRecalculation();
            ASSERT_TRUE(norma->text().startsWith(QStringLiteral("ČSN 73 0834"))) << norma->text().toStdString();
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
