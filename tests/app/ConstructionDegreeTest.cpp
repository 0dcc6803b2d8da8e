// A construction picked for a compartment is judged by the degree of fire
// safety the compartment's inputs give now: an input that moves the degree
// (here the building's height) moves the requirement and the verdict of its
// rows at once, on the constructions pages, in the report and in vdreport's
// report of the saved file.

#include "ProgramFixture.h"
#include "ReportFigures.h"
#include "RunTool.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "DbGrid.h"
#include "EditNew.h"
#include "MainDB.h"
#include "NativeFormat.h"
#include "ProjectWindow.h"
#include "RecordEditorFrame.h"
#include "RichDocument.h"
#include "StrankaKonstrukce.h"
#include "T_PreviewForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

const QString kZkusebniStena = QStringLiteral("Požární stěna zkušební 30");

// The row's degree, requirement and verdict as a list, for one message.
QStringList stupenOdolnostVerdikt(const QStringList &cells)
{
    QStringList out;
    for (const QString &c : cells)
        if (c == u"II" || c == u"III" || c.endsWith(u'+') || c == u"vyhovuje" || c == u"NELZE POUŽÍT!!!")
            out << c;
    return out;
}

const QStringList kStenaPriSpbII{QStringLiteral("II"), QStringLiteral("30+"), QStringLiteral("vyhovuje")};
const QStringList kStenaPriSpbIII{QStringLiteral("III"), QStringLiteral("45+"), QStringLiteral("NELZE POUŽÍT!!!")};

class ConstructionDegree : public ProgramTest
{
protected:
    // The cells of the row of View that shows Name, or none.
    static QStringList rowOf(QTableView *view, const QString &name)
    {
        for (const QString &row : gridRows(view)) {
            const QStringList cells = row.split(u'|');
            if (cells.contains(name))
                return cells;
        }
        return {};
    }

    // The button the grid's bar shows for Action, clicked.
    static void clickButtonOf(QAction *action)
    {
        auto *bar = action ? qobject_cast<QToolBar *>(action->parent()) : nullptr;
        QWidget *button = bar ? bar->widgetForAction(action) : nullptr;
        ASSERT_NE(button, nullptr) << "no button for the command";
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << action->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // "Nová konstrukce" of the database window: a fire wall of 30 minutes.
    void createFireWall()
    {
        onModal([&](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
            db->acNewKonstrukce->trigger();
            waitFor([&] { return modalsDone(); }, 10000);
            waitFor([&] { return !rowOf(db->cxGrid1->View(), kZkusebniStena).isEmpty(); }, 10000);
            db->reject();
        });
        onModal([&](QWidget *dialog) {
            auto *rec = qobject_cast<T_EditRec *>(dialog);
            ASSERT_NE(rec, nullptr) << "not the construction dialog: " << dialog->metaObject()->className();
            TfrEditDB *f = rec->Frame();
            typeInto(f->edNazev, kZkusebniStena);
            typeInto(f->edOdolnost, QStringLiteral("30"));
            choose(f->edKratkyPopis, QStringLiteral("stěna protipožární"));
            ASSERT_TRUE(f->acOK->isEnabled()) << "\"Hotovo\" stays disabled";
            f->acOK->trigger();
        });
        trigger(QStringLiteral("acEditDB"));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    }

    // "Z databáze" of the compartment's constructions: the use 02.1.b, then
    // the fire wall.
    void pickFireWall(TStrankaKonstrukce *stranka)
    {
        onModal([](QWidget *tabulky) { chooseUse(tabulky, QStringLiteral("02.1.b")); });
        onModal([](QWidget *window) {
            auto *db = qobject_cast<T_MainDB *>(window);
            ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
            waitFor([&] { return clickRow(db->cxGrid1->View(), kZkusebniStena); }, 5000);
            ASSERT_TRUE(clickRow(db->cxGrid1->View(), kZkusebniStena, true)) << "the fire wall is not offered";
            pressButton(db, QStringLiteral("OK"));
        });
        clickButtonOf(stranka->Tlacitko(0, 17));
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
        waitRecalculation();
    }

    // The program started, the wall created, a copy of the mixed project
    // opened (File) and the wall picked for the offices on their
    // constructions page (Stranka), where "Kanceláře", one storey of 3 m,
    // is of SPB II: fire walls need 30 minutes.
    void startWithTheWallPicked(QString &file, T_MainVyp *&w, TStrankaKonstrukce *&stranka)
    {
        ASSERT_TRUE(startProgram());
        createFireWall();
        w = openCopyOf(QStringLiteral("report/smisene.vdn"), &file);
        ASSERT_NE(w, nullptr);
        stranka = showCompartmentConstructions(w);
        ASSERT_NE(stranka, nullptr) << "no constructions page in the compartment";
        pickFireWall(stranka);
        ASSERT_EQ(stupenOdolnostVerdikt(rowOf(stranka->grMaterial->View, kZkusebniStena)), kStenaPriSpbII)
            << "as picked";
    }

    // The compartment's constructions page shown again by coming back to
    // "Požární úseky": its tab was left current, so nothing else shows it.
    static TStrankaKonstrukce *backToTheCompartment(T_MainVyp *w)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        for (TStrankaKonstrukce *s : w->findChildren<TStrankaKonstrukce *>(QStringLiteral("pnKonstrukce")))
            if (s->isVisible())
                return s;
        return nullptr;
    }

    // The cells of the wall's row of the report (its lines as "a | b | …").
    static QStringList reportRows(const RichDocument &doc)
    {
        QStringList rows;
        for (const QString &l : ReportLines(doc))
            if (l.contains(kZkusebniStena))
                rows << l;
        return rows;
    }
};

TEST_F(ConstructionDegree, AHigherBuildingRaisesTheRequirementOfAPickedWallOnEveryPageAndInTheReport)
{
    QString file;
    T_MainVyp *w = nullptr;
    TStrankaKonstrukce *stranka = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithTheWallPicked(file, w, stranka));

    // The building 9,5 m high: the offices are SPB III, where fire walls
    // need 45 minutes.
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    click(control<QCheckBox>(w->tsInfoStavba, QStringLiteral("Hu")));
    typeInto(control<TEditN>(w->tsInfoStavba, QStringLiteral("H")), QStringLiteral("9,5"));
    stranka = backToTheCompartment(w);
    ASSERT_NE(stranka, nullptr) << "the compartment's constructions page is not shown";
    clickButtonOf(stranka->Tlacitko(0, 19));
    EXPECT_EQ(stupenOdolnostVerdikt(rowOf(stranka->grMaterial->View, kZkusebniStena)), kStenaPriSpbIII) << "after \"Vyhodnotit\"";

    // The project's own constructions page shows every compartment's rows.
    showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Konstrukce"));
    TStrankaKonstrukce *vse = w->findChild<TStrankaKonstrukce *>(QStringLiteral("pnKonstrukceAll"));
    ASSERT_NE(vse, nullptr);
    EXPECT_EQ(stupenOdolnostVerdikt(rowOf(vse->grMaterial->View, kZkusebniStena)), kStenaPriSpbIII) << "the project's constructions page";

    // The report prints the row as the pages show it.
    T_PreviewForm *zprava = reportWindowOf(w);
    ASSERT_NE(zprava, nullptr);
    const QStringList radky = reportRows(zprava->Document());
    ASSERT_FALSE(radky.isEmpty()) << "the wall is not in the report";
    for (const QString &r : radky)
        EXPECT_EQ(stupenOdolnostVerdikt(r.split(QStringLiteral(" | "))), (QStringList{"45+", "NELZE POUŽÍT!!!"})) << r.toStdString();
}

// A file whose rows were judged for another height (an older version, a
// change made by another tool): the program's report and vdreport judge the
// rows by the degree they compute, and print the same rows.
TEST_F(ConstructionDegree, TheProgramAndVdreportJudgeAStaleRowAlike)
{
    QString file;
    T_MainVyp *w = nullptr;
    TStrankaKonstrukce *stranka = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithTheWallPicked(file, w, stranka));
    saveProject();
    closeProject();

    // The offices made 9,5 m high in the file alone: the stored row still
    // reads SPB II, 30 minutes, "vyhovuje".
    {
        tDataFile d = tDataFile::CreateFromFile(file);
        d.WriteFloat(QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\"), QStringLiteral("Hu"), 9.5);
        d.SaveToFile(file);
    }
    QTemporaryDir dir;
    const QString vdp = dir.filePath(QStringLiteral("zprava.vdp"));
    const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, vdp}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    RichDocument nastroj;
    {
        QFile f(vdp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_EQ(NativeFormat::Load(nastroj, f.readAll()), LoadStatus::Ok);
    }
    const QStringList radkyNastroje = reportRows(nastroj);
    ASSERT_FALSE(radkyNastroje.isEmpty()) << "the wall is not in vdreport's report";
    for (const QString &radek : radkyNastroje)
        EXPECT_EQ(stupenOdolnostVerdikt(radek.split(QStringLiteral(" | "))), (QStringList{"45+", "NELZE POUŽÍT!!!"}))
            << radek.toStdString();

    w = openProject(file);
    ASSERT_NE(w, nullptr);
    waitRecalculation();
    T_PreviewForm *okno = reportWindowOf(w);
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(reportRows(okno->Document()), radkyNastroje);
}

} // namespace
