/*
 * Runs the construction pages of a project window and the text store panel with real widgets, over
 * a project file and a temporary SQLite database. KonstrukceOkno adds rows, changes pages or edits
 * cells and then reads the evaluation columns; questions and name inputs are answered by hooks.
 * SkladPanel stacks connection, data set, store and panel, and takes them down in reverse.
 * StrankaTextyTest reuses that store for the page that hosts such a panel. The remaining tests
 * cover helpers for copying, content and titles.
 */
#include "ProjektOknoTest.h"
#include "ControlBinding.h"
#include "DataFile.h"
#include "DialogPrompt.h"
#include "KonstrukceOkna.h"
#include "KonstrukceVyhodnoceni.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "RichDocument.h"
#include "ShowDialog.h"
#include "SkladTextu.h"
#include "SkladTextuPanel.h"
#include "StrankaKonstrukce.h"
#include "StrankaTexty.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "items/Seznam.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QUuid>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The compartment of the office fixture; a row with this value in PU belongs to it.
const QString kGuid = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");

// The requirement tables answer as with an open database.
class OpenDatabase : public tOdolnostiHost
{
public:
    bool DatabaseEnabled() const override { return true; }
    // Returns false without touching the selection, so a request for one ends at once with nothing
    // picked.
    bool RunSelection(tVyberOdolnosti &) override { return false; }
};

// The compartment pages of a project window with its constructions, over
// the office fixture (one compartment of ČSN 73 0802).
class KonstrukceOkno : public ProjektOknoTest
{
protected:
    void SetUp() override
    {
        ProjektOknoTest::SetUp();
        SetOdolnostiHost(&database);
        // Answers Yes and keeps the question as "caption:text", so a test can check the number and
        // wording of the questions afterwards.
        TDialogPrompt::instance().Ask = [this](const QString &caption, const QString &text, unsigned) {
            asked << caption + u':' + text;
            return int(mrYes);
        };
        // Names are taken from the front of the queue; an empty queue acts like a cancelled input.
        TDialogPrompt::instance().Input = [this](const QString &, const QString &, QString &name) {
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
        data = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/kancelar.vdn")));
    }
    void TearDown() override
    {
        ProjektOknoTest::TearDown();
        // The host is a member of this fixture, so the registered pointer must be cleared before
        // the fixture is destroyed. This comes after the base teardown, which can still use the
        // host.
        SetOdolnostiHost(nullptr);
        tKonstrukceProjektu::SetVyberProc({});
        tKonstrukceProjektu::SetPickProc({});
    }
    // The project window with the building's page control of constructions.
    void open()
    {
        // The page control is made in the callback and handed to the host there. It is a new one
        // on each call, so pcStavba points at the control of the latest window.
        ProjektOknoTest::open(QString(), {}, [this](ProjektOknoHost &h, QVBoxLayout *l) {
            pcStavba = new QTabWidget;
            l->addWidget(pcStavba);
            h.pcStavba = pcStavba;
        });
    }
    // Goes through p on each call, so after a second open() it reaches the tables of the reopened
    // project.
    tKonstrukceProjektu &k() { return p->Konstrukce().Konstrukce(); }
    // Appends a row to the table chosen by dvere and returns its index. Post() follows the last
    // value to complete the record. TabID is the id the tests pass to DejPozadovanouOdolnost, so
    // the row and the expected resistance refer to the same table entry.
    int add(bool dvere, const QString &nazev, const QString &pu, const QString &odolnost)
    {
        tKonstrukceTable &t = k().Tabulka(dvere);
        const int r = t.Append();
        t.SetValue(r, "FullNazev", nazev);
        t.SetValue(r, "PU", pu);
        t.SetValue(r, "TabID", "02.1.a");
        t.SetValue(r, "TabNorma", 2);
        t.SetValue(r, "FullOdolnost", odolnost);
        t.Post();
        return r;
    }
    // ShownRows gives row numbers of the underlying table, so the names are read from the table
    // and not from the view.
    QStringList shown(TKonstrukceGrid *g)
    {
        QStringList n;
        for (int r : g->ShownRows())
            n << g->Table().Value(r, "FullNazev").toString();
        return n;
    }

    OpenDatabase database;
    QTabWidget *pcStavba = nullptr;
    QStringList asked, names;
};

TEST_F(KonstrukceOkno, PagesShowTheCompartmentsRowsAndAllRows)
{
    open();
    add(false, "Stěna kanceláře", kGuid, "REI 60 DP1");
    add(false, "Vzor", kVzor, "REI 30 DP1");
    add(true, "Dveře", kGuid, "EI 30 DP3");
    TStrankaKonstrukce *page = p->Konstrukce().Stranka(2);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(p->Vypocet()->Ctl(QStringLiteral("tsKonstrukce"))->isAncestorOf(page));
    EXPECT_EQ(shown(page->grMaterial), (QStringList{"Stěna kanceláře"}));
    EXPECT_EQ(shown(page->grUzavery), (QStringList{"Dveře"}));
    TStrankaKonstrukce *all = p->Konstrukce().StrankaAll();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(pcStavba->tabText(pcStavba->indexOf(all->parentWidget())), QStringLiteral("Konstrukce"));
    EXPECT_EQ(shown(all->grMaterial), (QStringList{"Stěna kanceláře", "Vzor"}));
    // The navigator's custom buttons and their hints.
    EXPECT_EQ(page->Tlacitko(0, 18)->toolTip(), QStringLiteral("Přidat použitou konstrukci"));
    EXPECT_EQ(page->Tlacitko(1, 19)->toolTip(), QStringLiteral("Aktualizovat vyhodnocení"));
    EXPECT_EQ(all->Tlacitko(1, 17)->toolTip(), QStringLiteral("Přidat uzávěr z databáze"));
    // Button 18 belongs to the compartment page, where its hint was checked above; the project
    // page must not have it.
    EXPECT_EQ(all->Tlacitko(0, 18), nullptr);
}

TEST_F(KonstrukceOkno, PageChangeEvaluatesTheRows)
{
    open();
    const int ok = add(false, "Stěna", kGuid, "REI 90 DP1");
    const int slaba = add(false, "Příčka", kGuid, "EI 15 DP1");
    // A degree the compartment had before its inputs changed: the rows are
    // judged by the one its inputs give now (the office is of degree II).
    p->Useky()->AktUsek()->StupenPozBezpecnosti = 3;
    QString required;
    ASSERT_TRUE(DejPozadovanouOdolnost("02.1.a", 2, required));
    auto *pc = p->Vypocet()->Ctl<QTabWidget>(QStringLiteral("pcUseky"));
    // A tab widget signals a change only when the index really changes. Another page is selected
    // first so that going to kKonstrukce is a change and starts the evaluation.
    pc->setCurrentIndex(T_Vypocet::kRiziko);
    pc->setCurrentIndex(T_Vypocet::kKonstrukce);
    const tKonstrukceTable &t = k().tbKonstrukce;
    // The page change also computed the degree anew: the 3 set by hand is 2 again.
    EXPECT_EQ(p->Useky()->AktUsek()->StupenPozBezpecnosti, 2);
    EXPECT_EQ(t.Value(ok, "TabSPB").toString(), "II");
    EXPECT_EQ(t.Value(ok, "TabOdolnost").toString(), required);
    // The expected verdict is computed and not written out, so the test checks which inputs reach
    // the row, not the wording of the verdict.
    EXPECT_EQ(t.Value(ok, "Vyhodnoceni").toString(), VyhodnotOdolnost(required, "REI 90 DP1"));
    EXPECT_EQ(t.Value(slaba, "Vyhodnoceni").toString(), VyhodnotOdolnost(required, "EI 15 DP1"));
}

TEST_F(KonstrukceOkno, TheProjectsPageJudgesEveryRowByTheDegreeOfItsCompartmentsInputs)
{
    open();
    const int r = add(false, "Stěna", kGuid, "EI 15 DP1");
    const int vzor = add(false, "Vzor", kVzor, "EI 15 DP1");
    // A page inserted in front and selected takes the control off the constructions page, so that
    // the later setCurrentWidget is a real change.
    pcStavba->insertTab(0, new QWidget, QStringLiteral("Informace o stavbě"));
    pcStavba->setCurrentIndex(0);
    // Judged while the compartment was of degree III; its inputs give II.
    p->Useky()->AktUsek()->StupenPozBezpecnosti = 3;
    tKonstrukceTable &t = k().tbKonstrukce;
    // Evaluates just the listed row, for degree 3, to leave an outdated "III" behind. The ASSERT
    // makes sure that the "II" found later comes from the page change.
    UpdateSPB(t, 3, {r});
    ASSERT_EQ(t.Value(r, "TabSPB").toString(), "III");
    // The three result columns of the sample row, read before and after the page change to show
    // that none of them moved.
    auto vzorRadek = [&] {
        return QStringList{t.Value(vzor, "TabSPB").toString(), t.Value(vzor, "TabOdolnost").toString(),
                           t.Value(vzor, "Vyhodnoceni").toString()};
    };
    const QStringList vzorPred = vzorRadek();
    pcStavba->setCurrentWidget(p->Konstrukce().StrankaAll()->parentWidget());
    QString required;
    ASSERT_TRUE(DejPozadovanouOdolnost("02.1.a", 2, required));
    EXPECT_EQ(t.Value(r, "TabSPB").toString(), "II");
    EXPECT_EQ(t.Value(r, "TabOdolnost").toString(), required);
    EXPECT_EQ(t.Value(r, "Vyhodnoceni").toString(), VyhodnotOdolnost(required, "EI 15 DP1"));
    EXPECT_EQ(vzorRadek(), vzorPred) << "a sample row belongs to no compartment";
}

TEST_F(KonstrukceOkno, EditInTheGridEvaluatesThatRow)
{
    open();
    const int r = add(false, "Stěna", kGuid, "REI 15 DP1");
    const int jiny = add(false, "Vzor", kVzor, "REI 15 DP1");
    // Set by hand, since this test makes no page change that would compute the degree.
    p->Useky()->AktUsek()->StupenPozBezpecnosti = 2;
    QString required;
    ASSERT_TRUE(DejPozadovanouOdolnost("02.1.a", 2, required));
    TKonstrukceGrid *g = p->Konstrukce().Stranka(2)->grMaterial;
    QAbstractItemModel *m = g->View->model();
    ASSERT_EQ(m->rowCount(), 1);
    const int col = tKonstrukceTable::ColumnOf("FullOdolnost");
    // Writing through the model takes the same path as an edit finished in a grid cell. Row 0 is
    // the one row this page shows.
    ASSERT_TRUE(m->setData(m->index(0, col), QStringLiteral("REI 180 DP1")));
    const tKonstrukceTable &t = k().tbKonstrukce;
    EXPECT_EQ(t.Value(r, "TabOdolnost").toString(), required);
    EXPECT_EQ(t.Value(r, "Vyhodnoceni").toString(), VyhodnotOdolnost(required, "REI 180 DP1"));
    EXPECT_GT(zmeny, 0);
    // A row of another compartment edited on the project page is left alone.
    QAbstractItemModel *all = p->Konstrukce().StrankaAll()->grMaterial->View->model();
    // The project page lists the rows as they were added, so the sample row has index 1.
    ASSERT_TRUE(all->setData(all->index(1, col), QStringLiteral("REI 30 DP1")));
    EXPECT_TRUE(t.Value(jiny, "Vyhodnoceni").toString().isEmpty());
}

TEST_F(KonstrukceOkno, NewCompartmentIsOfferedTheConstructionsUsedElsewhere)
{
    open();
    add(false, "Vzorová stěna", kVzor, "REI 60 DP1");
    add(false, "Stěna kanceláře", kGuid, "REI 60 DP1");
    add(true, "Vzorové dveře", kVzor, "EI 30 DP3");
    QString caption;
    QStringList offered;
    // Replaces the selection dialog and picks everything offered by its uqID, so that the copies
    // can be counted below.
    tKonstrukceProjektu::SetVyberProc([&](const QString &c, const tProjectConstructions &source,
                                          QStringList &idsUzavery, QStringList &idsMaterial) {
        caption = c;
        // Held in locals: a range over *source.Material() would walk a
        // destroyed temporary.
        const auto material = source.Material(), uzavery = source.Uzavery();
        for (const QVariantMap &row : *material) {
            offered << row.value("FullNazev").toString();
            idsMaterial << row.value("uqID").toString();
        }
        for (const QVariantMap &row : *uzavery)
            idsUzavery << row.value("uqID").toString();
        return true;
    });
    // The Input hook hands this name to NewUsek, and the caption of the selection must then
    // contain it.
    names << QStringLiteral("Sklad");
    p->NewUsek(2);
    const QString nova = p->Useky()->AktUsek()->GUID();
    ASSERT_NE(nova, kGuid);
    EXPECT_EQ(caption, QStringLiteral("Výběr konstrukce pro použití v PU \"Sklad\""));
    EXPECT_EQ(offered, (QStringList{"Vzorová stěna", "Stěna kanceláře"}));
    // Both rows were copied: the table now holds four, two originals and two with the new GUID.
    // Deleting the compartment brings it back to the 2 counted at the end.
    EXPECT_EQ(k().tbKonstrukce.RowsOfPU(nova).size(), 2);
    ASSERT_EQ(k().tbUzavery.RowsOfPU(nova).size(), 1);
    EXPECT_EQ(shown(p->Konstrukce().Stranka(2)->grMaterial), (QStringList{"Vzorová stěna", "Stěna kanceláře"}));

    // Deleting the compartment takes its rows with it.
    p->DeleteUsek();
    EXPECT_TRUE(k().tbKonstrukce.RowsOfPU(nova).isEmpty());
    EXPECT_TRUE(k().tbUzavery.RowsOfPU(nova).isEmpty());
    EXPECT_EQ(k().tbKonstrukce.Count(), 2);
}

TEST_F(KonstrukceOkno, TablesAreSavedWithTheProjectAndReadBack)
{
    open();
    add(false, "Stěna kanceláře", kGuid, "REI 60 DP1");
    add(true, "Dveře", kGuid, "EI 30 DP3");
    p->WriteData();
    // A second window over the same data, so the rows checked below come from what WriteData
    // stored.
    open();
    EXPECT_EQ(k().tbKonstrukce.Count(), 1);
    EXPECT_EQ(k().tbUzavery.Value(0, "FullNazev").toString(), "Dveře");
    EXPECT_EQ(shown(p->Konstrukce().Stranka(2)->grUzavery), (QStringList{"Dveře"}));
}

TEST_F(KonstrukceOkno, ForeignTableIsReportedOnceAndSavedUnchanged)
{
    data.WriteStream(kObjekt, "tbUzavery", QByteArray("<?xml version=\"1.0\"?><DATAPACKET/>"));
    // Read back after writing, so that the comparison uses the form in which the data file returns
    // the value.
    const QString stored = data.ReadString(kObjekt, "tbUzavery");
    open();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Pozor:")));
    // A table that could not be read must not be saved as an empty one; the stored text has to
    // survive.
    p->WriteData();
    EXPECT_EQ(data.ReadString(kObjekt, "tbUzavery"), stored);
}

// --- the text store beside a description editor -----------------------------------

class SkladPanel : public ::testing::Test
{
protected:
    // Builds from the bottom up: connection, data set, store, form with two editors, panel. The
    // hooks are set before the first text is stored and the first editor chosen.
    void SetUp() override
    {
        {
            // The inner block ends the life of this handle, since removeDatabase in TearDown
            // expects no handle to be left. The connection name is new for each fixture object, so
            // tests do not share a connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
            ASSERT_TRUE(db.open());
            // The key is the pair of editor and text name, so the same name can exist once under
            // each editor.
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE [Texty] ([ControlName] CHAR(50) NOT NULL, [Name] NCHAR(128) "
                                              "NOT NULL, [Text] BLOB, [Nahled] BLOB, PRIMARY KEY ([ControlName], [Name]))"));
        }
        const QString n = name;
        // The connection is looked up by name when needed and not held. The false keeps the lookup
        // from opening a closed connection. The lambda has its own copy of the name and does not
        // reach back to the fixture.
        ds = std::make_unique<tLiteDataSet>([n] { return QSqlDatabase::database(n, false); },
                                            QStringLiteral("select * from Texty"), QStringList{"ControlName", "Name"},
                                            QStringLiteral("Texty"));
        ds->Open();
        sklad = std::make_unique<tSkladTextu>(*ds);
        form = new QWidget;
        // The object names matter: StrankaTextyTest builds another window and editor with the same
        // names and expects the same key.
        form->setObjectName(QStringLiteral("T_MainVyp"));
        auto *l = new QVBoxLayout(form);
        editor = new TRichEditor(form);
        editor->setObjectName(QStringLiteral("PopisStavby"));
        jiny = new TRichEditor(form);
        jiny->setObjectName(QStringLiteral("PopisPU"));
        panel = new TSkladTextuPanel(*sklad, form);
        l->addWidget(editor);
        l->addWidget(jiny);
        l->addWidget(panel);
        // Called once the editors and the panel are in the form, so that focus moving between the
        // editors reaches the panel.
        InitEditPro(form, panel);
        panel->Input = [this](const QString &caption, const QString &, QString &value) {
            captions << caption;
            if (answers.isEmpty())
                return false;
            value = answers.takeFirst();
            return true;
        };
        panel->Ask = [this](const QString &caption, const QString &text, unsigned) {
            captions << caption;
            texts << text;
            // With no answer queued the reply is No, so an unexpected question cannot overwrite a
            // text.
            return yes.isEmpty() ? int(mrNo) : (yes.takeFirst() ? int(mrYes) : int(mrNo));
        };
        // Must be known before store(), which files the texts under this key.
        key = UniqueEditorName(editor);
        store("Úvod", "první text");
        store("Závěr", "druhý text");
        // Comes last, so that the list is filled with the two texts just stored.
        panel->SetEditor(editor);
    }
    void TearDown() override
    {
        // The form goes first because its panel refers to the store, the store to the data set,
        // and the data set to the connection.
        delete form;
        sklad.reset();
        ds.reset();
        // This handle is a temporary that ends with the statement, so it is gone before the
        // connection is removed.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // Writes straight to the store, past the panel and its questions. A text already stored under
    // the name is replaced.
    void store(const QString &n, const QString &text)
    {
        RichDocument d;
        QTextCursor(d.body()).insertText(text);
        sklad->Uloz(key, n, NativeFormat::Save(d));
    }
    // Decodes the stored bytes, so the tests compare what was saved and not what an editor shows.
    QString plain(const QString &n)
    {
        RichDocument d;
        NativeFormat::Load(d, sklad->Nacti(key, n));
        return d.body()->toPlainText();
    }
    QStringList list()
    {
        QStringList out;
        for (int i = 0; i < panel->grSkladObjektu->count(); ++i)
            out << panel->grSkladObjektu->item(i)->text();
        return out;
    }

    // Declared before the data set and the store, so the directory with the database file is
    // destroyed after them.
    QTemporaryDir dir;
    const QString name = QUuid::createUuid().toString();
    std::unique_ptr<tLiteDataSet> ds;
    std::unique_ptr<tSkladTextu> sklad;
    QWidget *form = nullptr;
    TRichEditor *editor = nullptr, *jiny = nullptr;
    TSkladTextuPanel *panel = nullptr;
    QString key;
    // Both hooks add to captions, which gives the order of the dialogs. Only Ask adds to texts, so
    // texts[0] is the first question even if an input came before it.
    QStringList answers, captions, texts;
    QList<bool> yes;
};

TEST_F(SkladPanel, TheTextPageKeepsTheStoresWidthInTheProjectFile)
{
    // The splitter has real widths only after layout, so the window is sized, shown, turned to the
    // page and given its events first. The window belongs to the caller and has to outlive the
    // returned page.
    auto shownPage = [this](QWidget &window) {
        auto *pc = new QTabWidget(&window);
        auto *l = new QVBoxLayout(&window);
        l->addWidget(pc);
        auto page = std::make_unique<TStrankaTexty>(&window, pc, sklad.get());
        window.resize(1000, 600);
        window.show();
        pc->setCurrentWidget(page->tsTEXTY());
        QCoreApplication::processEvents();
        return page;
    };
    auto storeWidth = [](TStrankaTexty &page) {
        return page.tsTEXTY()->findChild<QSplitter *>(QStringLiteral("Splitter5"))->sizes().value(1);
    };
    QWidget first;
    auto page = shownPage(first);
    // QSplitter fits the given sizes to its own width, so 500 and 340 act as proportions. The
    // width that results is read back instead of assuming 340.
    page->tsTEXTY()->findChild<QSplitter *>(QStringLiteral("Splitter5"))->setSizes({500, 340});
    const int width = storeWidth(*page);
    ASSERT_GT(width, 300);
    tDataFile data;
    // With true the widths are written to the data; with false, below, they are read from it and
    // applied.
    page->StoreDesktop(data, true);
    QStringList lines;
    data.SaveTo(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("pnTools=%1").arg(width))) << lines.join(u'|').toStdString();

    // The project opened again shows the store as wide as it was left.
    tDataFile reread;
    reread.AppendFrom(lines);
    QWidget second;
    auto again = shownPage(second);
    // The second page has to start with a different width, or the equality after reading would
    // prove nothing.
    EXPECT_NE(storeWidth(*again), width);
    again->StoreDesktop(reread, false);
    EXPECT_EQ(storeWidth(*again), width);

    // A hidden store keeps the width it had.
    again->SetCheckBoxSekce(false);
    // A hidden splitter pane reports size 0, so the width to save has to be the remembered one.
    again->StoreDesktop(reread, true);
    EXPECT_EQ(reread.ReadInteger(kDesktop, QStringLiteral("pnTools"), 0), width);
}

TEST_F(SkladPanel, FocusedEditorChoosesTheTexts)
{
    EXPECT_EQ(list(), (QStringList{"Úvod", "Závěr"}));
    // The event is sent directly, so the panel can be tested without a shown and active window.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(jiny, &in);
    EXPECT_EQ(panel->Klic(), UniqueEditorName(jiny));
    EXPECT_TRUE(list().isEmpty());
    QCoreApplication::sendEvent(editor, &in);
    EXPECT_EQ(list(), (QStringList{"Úvod", "Závěr"}));
}

TEST_F(SkladPanel, WithoutAFocusedEditorTheListIsEmptyButDropsKeepTheLastKey)
{
    panel->SkladOff();
    EXPECT_TRUE(list().isEmpty());
    editor->setPlainText(QStringLiteral("odstavec"));
    editor->selectAll();
    answers << "Poslední";
    // The text is filed under the key of the editor chosen last, although the list stays empty
    // until SetEditor fills it again.
    panel->UlozVyber(QString());
    EXPECT_EQ(plain("Poslední"), "odstavec");
    EXPECT_TRUE(list().isEmpty());
    panel->SetEditor(editor);
    EXPECT_EQ(list(), (QStringList{"Úvod", "Závěr", "Poslední"}));
}

TEST_F(SkladPanel, RenameRefusesAnExistingNameAndAsksAgain)
{
    panel->grSkladObjektu->setCurrentRow(0);
    // "závěr" differs from the stored "Závěr" in case alone and is refused; the second answer is
    // accepted. The captions record this as input, error, input.
    answers << "závěr" << "Úvod stavby";
    panel->Prejmenuj();
    EXPECT_EQ(captions, (QStringList{"Přejmenování textu", "Chyba", "Přejmenování textu"}));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\"závěr\"")));
    EXPECT_EQ(list(), (QStringList{"Úvod stavby", "Závěr"}));
}

TEST_F(SkladPanel, DropOnARecordAsksBeforeOverwriting)
{
    editor->setPlainText(QStringLiteral("nový obsah"));
    editor->selectAll();
    // No must leave the stored text as it was; the Yes queued further down replaces it.
    yes << false;
    panel->UlozVyber("Úvod");
    EXPECT_EQ(plain("Úvod"), "první text");
    ASSERT_EQ(captions, (QStringList{"Potvrzení"}));
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Opravdu chcete přepsat text s názvem")));
    yes << true;
    panel->UlozVyber("Úvod");
    EXPECT_EQ(plain("Úvod"), "nový obsah");
}

TEST_F(SkladPanel, DropElsewhereNamesTheNewText)
{
    editor->setPlainText(QStringLiteral("vybraný odstavec"));
    editor->selectAll();
    // An existing name: the warning, No asks for another name.
    answers << "ZÁVĚR" << "Nový";
    // "ZÁVĚR" clashes with "Závěr" although the accented letters differ in case too, so the
    // comparison has to fold more than ASCII. After No the name is asked for again and "Nový" is
    // taken.
    yes << false;
    panel->UlozVyber(QString());
    EXPECT_EQ(captions, (QStringList{"Identifikace vkládaného textu", "Varování", "Identifikace vkládaného textu"}));
    EXPECT_EQ(list(), (QStringList{"Úvod", "Závěr", "Nový"}));
    EXPECT_EQ(plain("Nový"), "vybraný odstavec");
    EXPECT_EQ(plain("Závěr"), "druhý text");
}

TEST_F(SkladPanel, StoredTextGoesIntoTheEditorOfItsKeyOnly)
{
    editor->setPlainText(QStringLiteral("začátek"));
    editor->moveCursor(QTextCursor::End);
    EXPECT_TRUE(panel->VlozDoEditoru(editor, "Závěr", 1));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("začátek\ndruhý text"));
    // This editor has another key, so the call returns false and inserts nothing.
    EXPECT_FALSE(panel->VlozDoEditoru(jiny, "Závěr", 0));
    EXPECT_TRUE(jiny->toPlainText().isEmpty());
}

TEST_F(SkladPanel, HoveringAStoredTextShowsItUnderItsNameWithTheInformationIcon)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QListWidget *list = panel->grSkladObjektu;
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // Item views handle tooltips on their viewport, so the event goes there with a position in
    // viewport coordinates.
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString hint = QToolTip::text();
    EXPECT_TRUE(hint.contains(QStringLiteral("<b>Závěr</b>"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("druhý text"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("<img src=\"data:image/png;base64,"))) << "no information icon";
    // The tooltip is shared by the whole application and would otherwise stay visible into the
    // next test.
    QToolTip::hideText();
}

TEST_F(SkladPanel, HintPreviewsTheStoredText)
{
    EXPECT_EQ(panel->HintTextu("Závěr"), "druhý text");
    store("Závěr", QString(3000, u'x'));
    // Cached for the same name and key.
    EXPECT_EQ(panel->HintTextu("Závěr"), "druhý text");
    // Asking for another name displaces the cached entry, so the next call reads "Závěr" from the
    // store again. Its 3000 characters come back as 1027, which shows that the preview is cut.
    EXPECT_EQ(panel->HintTextu("Úvod"), "první text");
    EXPECT_EQ(panel->HintTextu("Závěr").size(), 1027);
}

} // namespace

#include "EditorUtils.h"

#include <QMimeData>

namespace {

TEST(EditorUtils, ResultsCopyTakesTheSelectionOrEverything)
{
    TRichEditor rve;
    rve.setPlainText(QStringLiteral("Požární úsek N1.01\nSPB = II"));
    // The caller owns the returned object.
    std::unique_ptr<QMimeData> all(ProtokolMime(&rve));
    EXPECT_EQ(all->text(), QStringLiteral("Požární úsek N1.01\nSPB = II"));
    EXPECT_TRUE(all->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
    // Copying everything must not leave a selection behind in the editor.
    EXPECT_FALSE(rve.textCursor().hasSelection());
    QTextCursor c = rve.textCursor();
    c.setPosition(0);
    // Positions 0 to 12 cover "Požární úsek": seven letters, a space and four letters.
    c.setPosition(12, QTextCursor::KeepAnchor);
    rve.setTextCursor(c);
    std::unique_ptr<QMimeData> part(ProtokolMime(&rve));
    EXPECT_EQ(part->text(), QStringLiteral("Požární úsek"));
    EXPECT_EQ(rve.textCursor().selectedText(), QStringLiteral("Požární úsek"));
}

TEST(EditorUtils, ContentAndTitle)
{
    TRichEditor rve;
    EXPECT_FALSE(MaObsah(&rve));
    // A lone newline already counts as content; an editor that was never filled does not.
    rve.setPlainText(QStringLiteral("\n"));
    EXPECT_TRUE(MaObsah(&rve));
    rve.setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(MaObsah(&rve));
    // The title keeps the file name with its extension and drops the directories.
    EXPECT_EQ(ReportTitle(QStringLiteral("/data/projekty/Bytový dům.vdn")),
              QStringLiteral("Požární zpráva ze souboru \"Bytový dům.vdn\""));
}

} // namespace

// --- the page "Texty pro PBŘ" with the store beside the report texts -------------------

class StrankaTextyTest : public SkladPanel
{
protected:
    // Qt gives a widget the focus only in an active window, so the window is shown and activated
    // first and the events are then processed.
    void focus(QWidget *w)
    {
        w->window()->show();
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(StrankaTextyTest, PageSitsBehindTheProjectInformationAndRegistersLateEditors)
{
    QWidget window;
    window.setObjectName(QStringLiteral("T_MainVyp"));
    auto *l = new QVBoxLayout(&window);
    auto *pcStavba = new QTabWidget(&window);
    l->addWidget(pcStavba);
    pcStavba->addTab(new QWidget, QStringLiteral("Informace o stavbě"));
    pcStavba->addTab(new QWidget, QStringLiteral("Konstrukce"));
    // The page inserts itself at index 1, which moves "Konstrukce" to index 2.
    TStrankaTexty texty(&window, pcStavba, sklad.get());
    ASSERT_EQ(pcStavba->count(), 3);
    EXPECT_EQ(pcStavba->tabText(1), QStringLiteral("Texty pro PBŘ"));
    EXPECT_EQ(pcStavba->widget(1)->objectName(), QStringLiteral("tsTEXTY"));
    ASSERT_TRUE(texty.pnTools());
    // The editor added below can take the focus only if its tab is the current one.
    pcStavba->setCurrentIndex(1);

    // An editor made after the page (as the chapter editor is) joins the
    // store when it first gets the focus; its key is the one of the form the
    // fixture's texts were stored under.
    auto *later = new TRichEditor(texty.pnTexty());
    later->setObjectName(QStringLiteral("PopisStavby"));
    texty.pnTexty()->layout()->addWidget(later);
    focus(later);
    EXPECT_EQ(texty.pnTools()->Klic(), key);
    EXPECT_EQ(texty.pnTools()->grSkladObjektu->count(), 2);
    EXPECT_TRUE(later->property(kEditProRegistered).toBool());

    // An editor of another window leaves this store alone.
    focus(editor);
    EXPECT_EQ(texty.pnTools()->Editor(), later);

    EXPECT_TRUE(texty.CheckBoxSekce());
    texty.SetCheckBoxSekce(false);
    EXPECT_FALSE(texty.CheckBoxSekce());
    texty.SetCheckBoxSekce(true);
    EXPECT_TRUE(texty.CheckBoxSekce());
    window.hide();
    form->hide();
}

TEST_F(StrankaTextyTest, WithoutADatabaseThePageHasNoStore)
{
    QTabWidget pcStavba;
    QWidget window;
    // Without a store the page is still added, but pnTools() is null and CheckBoxSekce() stays
    // false.
    TStrankaTexty texty(&window, &pcStavba, nullptr);
    EXPECT_EQ(pcStavba.count(), 1);
    EXPECT_FALSE(texty.pnTools());
    EXPECT_FALSE(texty.CheckBoxSekce());
    texty.SetCheckBoxSekce(true); // nothing to show, nothing breaks
}

TEST_F(StrankaTextyTest, TestFillingWritesEachEditorsNameAfterYes)
{
    QWidget window;
    auto *info = new QWidget(&window);
    // The page looks for a widget of this name and puts the menu mnExtra into it, so it has to
    // exist before the page is made.
    info->setObjectName(QStringLiteral("tsInfoStavba"));
    auto *pcStavba = new QTabWidget(&window);
    TStrankaTexty texty(&window, pcStavba, sklad.get());
    auto *popis = new TRichEditor(texty.pnTexty());
    popis->setObjectName(QStringLiteral("PopisStavby"));
    auto *cizi = new TRichEditor(texty.pnTexty());
    cizi->setObjectName(QStringLiteral("Cizi"));
    cizi->setPlainText(QStringLiteral("neznámý obsah"));
    cizi->setReadOnly(true); // a text the program cannot read stays as it is
    // The first run is declined and must write nothing; the second is accepted. There is one
    // answer for each of the two calls.
    QList<bool> answers = {false, true};
    QStringList asked;
    texty.Ask = [&](const QString &, const QString &text, unsigned) {
        asked << text;
        return answers.takeFirst() ? int(mrYes) : int(mrNo);
    };
    ASSERT_TRUE(info->findChild<QMenu *>(QStringLiteral("mnExtra")));
    EXPECT_FALSE(texty.NaplnEditory());
    EXPECT_TRUE(popis->toPlainText().isEmpty());
    EXPECT_TRUE(texty.NaplnEditory());
    EXPECT_EQ(asked.first(), QStringLiteral("Opravdu chcete naplnit všechna editační okna náhodnými texty?"));
    // The first line holds the editor's name 50 times with four spaces between the copies.
    const QString line = popis->toPlainText().split(u'\n').first();
    EXPECT_EQ(line.count(QStringLiteral("PopisStavby")), 50);
    EXPECT_TRUE(line.contains(QStringLiteral("PopisStavby    PopisStavby")));
    EXPECT_EQ(cizi->toPlainText(), QStringLiteral("neznámý obsah"));
}
