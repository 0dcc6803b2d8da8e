// A construction picked for a compartment is judged by the degree of fire
// safety the compartment has now: an input that moves the degree (here the
// building's height) moves the requirement and the verdict of its rows at
// once, in the window, in the report and in the saved file.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DbGrid.h"
#include "EditNew.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "StrankaKonstrukce.h"
#include "DataFile.h"
#include "NativeFormat.h"
#include "ReportFigures.h"
#include "RichDocument.h"
#include "RunTool.h"
#include "T_PreviewForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

namespace {

class ConstructionDegree : public ProgramTest
{
protected:
    // The cells of the row of View that shows Name, or none.
    static QStringList rowOf(QTableView *view, const QString &name)
    {
        QAbstractItemModel *m = view ? view->model() : nullptr;
        for (int r = 0; m && r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            if (cells.contains(name))
                return cells;
        }
        return {};
    }
    static bool clickRow(QTableView *view, const QString &text, bool twice = false)
    {
        QAbstractItemModel *m = view ? view->model() : nullptr;
        for (int r = 0; m && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == text) {
                    view->scrollTo(m->index(r, c));
                    const QPoint at = view->visualRect(m->index(r, c)).center();
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                    if (twice)
                        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                    return true;
                }
        return false;
    }

    // "Nová konstrukce" of the database window: a fire wall of Minutes.
    void createFireWall(const QString &name, const QString &minutes)
    {
        onModal([&](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
            db->acNewKonstrukce->trigger();
            waitFor([&] { return modalsDone(); }, 10000);
            waitFor([&] { return !rowOf(db->cxGrid1->View(), name).isEmpty(); }, 10000);
            db->reject();
        });
        onModal([&](QWidget *dialog) {
            auto *rec = qobject_cast<T_EditRec *>(dialog);
            ASSERT_NE(rec, nullptr) << "not the construction dialog: " << dialog->metaObject()->className();
            TfrEditDB *f = rec->Frame();
            typeInto(f->edNazev, name);
            typeInto(f->edOdolnost, minutes);
            choose(f->edKratkyPopis, QStringLiteral("stěna protipožární"));
            ASSERT_TRUE(f->acOK->isEnabled()) << "\"Hotovo\" stays disabled";
            f->acOK->trigger();
        });
        trigger(QStringLiteral("acEditDB"));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    }

    // "Z databáze" of the compartment's constructions: the use 02.1.b, then
    // the construction Name.
    void pickFireWall(TStrankaKonstrukce *stranka, const QString &name)
    {
        onModal([](QWidget *tabulky) { chooseUse(tabulky, QStringLiteral("02.1.b")); });
        onModal([name](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
            waitFor([&] { return clickRow(db->cxGrid1->View(), name); }, 5000);
            ASSERT_TRUE(clickRow(db->cxGrid1->View(), name, true)) << "the fire wall is not offered";
            pressButton(db, QStringLiteral("OK"));
        });
        stranka->Tlacitko(0, 17)->trigger();
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
        waitRecalculation();
    }

    static void expectRow(const QStringList &cells, const QStringList &expected, const char *where)
    {
        ASSERT_FALSE(cells.isEmpty()) << where << ": no row of the fire wall";
        for (const QString &e : expected)
            EXPECT_TRUE(cells.contains(e)) << where << ": " << e.toStdString() << " not in "
                                           << cells.join(u'|').toStdString();
    }
};

TEST_F(ConstructionDegree, AHigherBuildingRaisesTheRequirementOfAPickedWallAtOnce)
{
    ASSERT_TRUE(startProgram());
    const QString stena = QStringLiteral("Požární stěna zkušební 30");
    createFireWall(stena, QStringLiteral("30"));

    QString file;
    T_MainVyp *w = openCopyOf(QStringLiteral("report/smisene.vdn"), &file);
    ASSERT_NE(w, nullptr);
    TStrankaKonstrukce *stranka = showCompartmentConstructions(w);
    ASSERT_NE(stranka, nullptr) << "no constructions page in the compartment";
    pickFireWall(stranka, stena);
    // "Kanceláře", one storey of 3 m: SPB II, fire walls 30 minutes.
    expectRow(rowOf(stranka->grMaterial->View, stena),
              {QStringLiteral("II"), QStringLiteral("30+"), QStringLiteral("vyhovuje")}, "as picked");

    // The building 9,5 m high: the offices are SPB III, where fire walls
    // need 45 minutes.
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    click(control<QCheckBox>(w, QStringLiteral("Hu")));
    typeInto(control<TEditN>(w, QStringLiteral("H")), QStringLiteral("9,5"));
    const QStringList vysledek{QStringLiteral("III"), QStringLiteral("45+"), QStringLiteral("NELZE POUŽÍT!!!")};
    // The project's own constructions page shows every compartment's rows.
    showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Konstrukce"));
    TStrankaKonstrukce *vse = w->findChild<TStrankaKonstrukce *>(QStringLiteral("pnKonstrukceAll"));
    ASSERT_NE(vse, nullptr);
    expectRow(rowOf(vse->grMaterial->View, stena), vysledek, "the project's constructions page");
    stranka = showCompartmentConstructions(w);
    ASSERT_NE(stranka, nullptr);
    expectRow(rowOf(stranka->grMaterial->View, stena), vysledek, "the compartment's constructions page");

    // The report's constructions table holds the row as the grid has it.
    const QString zprava = generateReport(w);
    const qsizetype kapitola = zprava.lastIndexOf(QStringLiteral("Stavební konstrukce a požární uzávěry"));
    ASSERT_GE(kapitola, 0);
    const QString tabulka = zprava.mid(kapitola, 3000);
    const qsizetype radek = tabulka.indexOf(stena);
    ASSERT_GE(radek, 0) << tabulka.toStdString();
    const QStringList bunky = tabulka.mid(radek).split(u'\n').mid(0, 8);
    EXPECT_TRUE(bunky.contains(QStringLiteral("45+"))) << bunky.join(u'|').toStdString();
    EXPECT_TRUE(bunky.contains(QStringLiteral("NELZE POUŽÍT!!!"))) << bunky.join(u'|').toStdString();
    EXPECT_FALSE(bunky.contains(QStringLiteral("vyhovuje"))) << bunky.join(u'|').toStdString();

    // Saved and opened again, the row is the same.
    saveProject();
    w = reopenProject(file);
    ASSERT_NE(w, nullptr);
    waitRecalculation();
    vse = w->findChild<TStrankaKonstrukce *>(QStringLiteral("pnKonstrukceAll"));
    ASSERT_NE(vse, nullptr);
    expectRow(rowOf(vse->grMaterial->View, stena), vysledek, "after reopening");

    // The file with the building 3 m high again, as an older version or
    // another tool leaves it: its stored row still reads III, 45+. The
    // program's report and vdreport's judge the row by the degree the
    // calculation gives now, and alike.
    const QString nizsi = QFileInfo(file).absoluteDir().filePath(QStringLiteral("nizsi.vdn"));
    {
        tDataFile d = tDataFile::CreateFromFile(file);
        QStringList budovy;
        for (qsizetype i = 0; i < d.Count(); ++i)
            if (d.SectionName(i) == QLatin1String("\\Objekt\\") || d.SectionName(i).startsWith(QLatin1String("\\Budova\\")))
                budovy << d.SectionName(i);
        for (const QString &sekce : budovy)
            d.WriteFloat(sekce, QStringLiteral("H"), 3);
        d.SaveToFile(nizsi);
    }
    QTemporaryDir dir;
    const QString vdp = dir.filePath(QStringLiteral("zprava.vdp"));
    const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {nizsi, vdp}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    RichDocument nastroj;
    {
        QFile f(vdp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(nastroj, f.readAll()), LoadStatus::Ok);
    }
    const QStringList radkyNastroje = ReportLines(nastroj).filter(stena);
    closeProject();
    w = openProject(nizsi);
    ASSERT_NE(w, nullptr);
    T_PreviewForm *okno = reportWindowOf(w);
    ASSERT_NE(okno, nullptr);
    const QStringList radkyProgramu = ReportLines(okno->Document()).filter(stena);
    ASSERT_FALSE(radkyProgramu.isEmpty());
    for (const QString &radek : radkyProgramu) {
        const QStringList bunky = radek.split(QStringLiteral(" | "));
        EXPECT_TRUE(bunky.contains(QStringLiteral("30+"))) << radek.toStdString();
        EXPECT_TRUE(bunky.contains(QStringLiteral("vyhovuje"))) << radek.toStdString();
    }
    EXPECT_EQ(radkyNastroje, radkyProgramu);
}

} // namespace
