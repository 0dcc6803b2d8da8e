// What a compartment's pages show is what the calculation gives for the same
// file: a warehouse's separation distance with the warehouse's minimum, and
// the group of a change of building that the file does not name.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "MainWindow.h"
#include "ProjectDocument.h"
#include "ProjectWindow.h"
#include "RadioGroup.h"
#include "items/Pol.h"

#include <QDir>
#include <QLabel>
#include <QMap>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kUsek = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");

QString usekSection() { return QStringLiteral("\\Úsek\\%1\\").arg(kUsek); }

class ShownAsComputed : public ProgramTest
{
protected:
    // The headless calculation of File (as vdcalc computes it): the result
    // text of each item whose section starts with Kind, by the item's name.
    static QMap<QString, QString> computedResults(const QString &file, const QString &kind)
    {
        DocumentSettings s;
        s.RecalcOnRead = false;
        s.AutoSave = 0;
        ProjectDocument doc(nullptr, s);
        doc.Open(file, ProjectDocument::OpenMode::Read);
        doc.VypoctiVse();
        QMap<QString, QString> r;
        for (tPol *p : doc.PolozkyVypoctu())
            if (p->Section().startsWith(kind))
                r.insert(p->Name, p->GetResult());
        return r;
    }
    void showCompartmentPage(T_MainVyp *w, const QString &page)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), page);
        waitRecalculation();
    }
};

// A ČSN 73 0845 warehouse of group III: its distance for open storage is at
// least 6,5 m, on the page as in the calculation and the protocol.
TEST_F(ShownAsComputed, TheDistancePageOfAWarehouseShowsTheWarehouseMinimum)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/04/sklad_odstup.vdn"), &file);
    ASSERT_NE(w, nullptr);
    const QMap<QString, QString> vypocet = computedResults(file, QStringLiteral("\\Odstup\\"));
    const QString volnySklad = QStringLiteral("Stěna 15 min");
    ASSERT_TRUE(vypocet.value(volnySklad).contains(QStringLiteral("d = 6,50 [m]")))
        << vypocet.value(volnySklad).toStdString();

    showCompartmentPage(w, QStringLiteral("Odstupy"));
    auto *odstupy = control<QListWidget>(w, QStringLiteral("lbOdstupy"));
    ASSERT_NE(odstupy, nullptr);
    const QList<QListWidgetItem *> radek = odstupy->findItems(volnySklad, Qt::MatchExactly);
    ASSERT_EQ(radek.size(), 1);
    QTest::mouseClick(odstupy->viewport(), Qt::LeftButton, {}, odstupy->visualItemRect(radek.first()).center());
    waitRecalculation();
    auto *vysledek = control<QLabel>(w, QStringLiteral("pnVysledekOdstupu"));
    ASSERT_NE(vysledek, nullptr);
    EXPECT_EQ(vysledek->text().trimmed(), vypocet.value(volnySklad).trimmed());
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
                d.WriteInteger(usekSection(), QStringLiteral("Norma"), 342);
            d.DeleteValue(usekSection(), QStringLiteral("Skupina34"), false);
            d.SaveToFile(file);
        }
        T_MainVyp *w = openProject(file);
        ASSERT_NE(w, nullptr);
        showCompartmentPage(w, QStringLiteral("Požární riziko"));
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
        EXPECT_EQ(skupina->ItemIndex(), 2);
        w->Document().SetZmena(true);
        saveProject();
        EXPECT_EQ(tDataFile::CreateFromFile(file).ReadInteger(usekSection(), QStringLiteral("Skupina34"), -1), 2);
        // The saved file computes as the window showed it.
        const QString vypocet = computedResults(file, QStringLiteral("\\Úsek\\")).value(QStringLiteral("Kancelář"));
        EXPECT_TRUE(vypocet.contains(QStringLiteral("SPB=II (II)"))) << vypocet.toStdString();
        closeProject();
    }
}

} // namespace
