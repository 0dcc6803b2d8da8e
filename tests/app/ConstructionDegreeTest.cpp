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
#include "KonstrukceProjektu.h"
#include "KonstrukceTable.h"
#include "MainDB.h"
#include "NativeFormat.h"
#include "ProjectDocument.h"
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

    // The cells of the rows of the report (its lines as "a | b | …") that
    // name Name, the wall's by default.
    static QStringList reportRows(const RichDocument &doc, const QString &name = kZkusebniStena)
    {
        QStringList rows;
        for (const QString &l : ReportLines(doc))
            if (l.contains(name))
                rows << l;
        return rows;
    }
    // vdreport's report of File.
    static bool reportOfVdreport(const QString &file, RichDocument &doc)
    {
        QTemporaryDir dir;
        const QString vdp = dir.filePath(QStringLiteral("zprava.vdp"));
        const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, vdp}, 300000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(vdp);
        return r.exitCode == 0 && f.open(QIODevice::ReadOnly) && NativeFormat::Load(doc, f.readAll()) == LoadStatus::Ok;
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
    RichDocument nastroj;
    ASSERT_TRUE(reportOfVdreport(file, nastroj));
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

// A closure or construction of a compartment whose degree cannot be determined (its
// calculation stops: a compartment of more storeys than it may span) has no
// requirement to be judged by: its
// requirement reads "?", and so does its verdict, on the page, in the
// program's report and in vdreport's, where it read "vyhovuje" as a
// requirement of 0 minutes.
TEST_F(ConstructionDegree, ARowOfACompartmentWithoutADegreeIsNotSaidToComply)
{
    ASSERT_TRUE(startProgram());
    const QString kancelare = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
    // A closure and a construction of the offices, both judged when the
    // offices had a degree.
    struct Radek {
        bool dvere;
        QString nazev, tabID, odolnost, pozadavek;
    };
    const QList<Radek> radky{{true, QStringLiteral("Dveře zkušební EW 30"), QStringLiteral("02.2.b"),
                              QStringLiteral("EW 30 DP3"), QStringLiteral("15DP3")},
                             {false, QStringLiteral("Stěna zkušební REI 60"), QStringLiteral("02.1.b"),
                              QStringLiteral("REI 60 DP1"), QStringLiteral("45DP1")}};
    const QString file = copyFixture(QStringLiteral("report/smisene.vdn"), dataFile(QStringLiteral("Výpočty"), {}),
                                     QStringLiteral("bez_stupne.vdn"));
    ASSERT_FALSE(file.isEmpty());
    {
        // Judged when the offices were one storey: SPB II, 15 minutes.
        tDataFile d = tDataFile::CreateFromFile(file);
        d.WriteInteger(kancelare, QStringLiteral("PocPodl"), 40);
        tKonstrukceProjektu konstrukce;
        konstrukce.sledovani = [] { return false; };
        konstrukce.Read(d);
        for (const Radek &r : radky) {
            tKonstrukceTable &t = konstrukce.Tabulka(r.dvere);
            const int row = t.Append();
            const QMap<QString, QVariant> hodnoty{{QStringLiteral("FullNazev"), r.nazev},
                                                  {QStringLiteral("TabNorma"), 2},
                                                  {QStringLiteral("TabID"), r.tabID},
                                                  {QStringLiteral("TabSPB"), QStringLiteral("II")},
                                                  {QStringLiteral("TabOdolnost"), r.pozadavek},
                                                  {QStringLiteral("FullOdolnost"), r.odolnost},
                                                  {QStringLiteral("Vyhodnoceni"), QStringLiteral("vyhovuje")},
                                                  {QStringLiteral("PU"), d.ReadString(kancelare, QStringLiteral("GUID"))}};
            for (auto it = hodnoty.cbegin(); it != hodnoty.cend(); ++it)
                t.SetValue(row, it.key(), it.value());
            t.Post();
        }
        konstrukce.Write(d);
        d.SaveToFile(file);
    }
    {
        const std::unique_ptr<ProjectDocument> doc = readAsTheTools(file);
        doc->VypoctiVse();
        const QString chyba = doc->Data()->ReadString(kancelare, QStringLiteral("<Error>"));
        ASSERT_FALSE(chyba.isEmpty()) << "the offices are computed: SPB "
                                      << doc->Data()->ReadString(kancelare, QStringLiteral("<SPB>")).toStdString();
    }
    const QString nelze = QStringLiteral("?");
    // The report's requirement and verdict: the row's third and last cells.
    const auto posouzeni = [](const QString &radek) {
        const QStringList bunky = radek.split(QStringLiteral(" | "));
        return QStringList{bunky.value(2), bunky.last()};
    };

    RichDocument nastroj;
    ASSERT_TRUE(reportOfVdreport(file, nastroj));
    QMap<QString, QStringList> radkyNastroje;
    for (const Radek &r : radky) {
        radkyNastroje[r.nazev] = reportRows(nastroj, r.nazev);
        ASSERT_FALSE(radkyNastroje[r.nazev].isEmpty()) << r.nazev.toStdString() << " is not in vdreport's report";
        for (const QString &radek : radkyNastroje[r.nazev]) {
            EXPECT_FALSE(radek.contains(QStringLiteral("vyhovuje"))) << radek.toStdString();
            EXPECT_EQ(posouzeni(radek), (QStringList{nelze, nelze})) << radek.toStdString();
        }
    }

    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    waitRecalculation();
    TStrankaKonstrukce *stranka = showCompartmentConstructions(w);
    ASSERT_NE(stranka, nullptr);
    for (const Radek &r : radky) {
        const QStringList bunky = rowOf((r.dvere ? stranka->grUzavery : stranka->grMaterial)->View, r.nazev);
        ASSERT_FALSE(bunky.isEmpty()) << r.nazev.toStdString() << " is not on the offices' page";
        EXPECT_EQ(bunky.value(tKonstrukceTable::ColumnOf(QStringLiteral("TabOdolnost"))), nelze) << r.nazev.toStdString();
        EXPECT_EQ(bunky.value(tKonstrukceTable::ColumnOf(QStringLiteral("Vyhodnoceni"))), nelze) << r.nazev.toStdString();
    }
    T_PreviewForm *okno = reportWindowOf(w);
    ASSERT_NE(okno, nullptr);
    for (const Radek &r : radky)
        EXPECT_EQ(reportRows(okno->Document(), r.nazev), radkyNastroje[r.nazev]) << r.nazev.toStdString();
}

} // namespace
