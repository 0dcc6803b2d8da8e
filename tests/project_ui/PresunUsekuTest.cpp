// Copying, pasting, duplicating, deleting, moving and renaming compartments
// and rooms in a project window's lists.

#include "ProjektOknoTest.h"
#include "ModalStep.h"
#include "StrankyNadDokumentem.h"
#include "CommaText.h"
#include "Budovy.h"
#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "HromadnePrejmenovani.h"
#include "MistnostDialogy.h"
#include "MistnostiUseku.h"
#include "ListBoxAdapter.h"
#include "PanelHost.h"
#include "PanelSizes.h"
#include "ProjectDocument.h"
#include "ProjectPages.h"
#include "ShowDialog.h"
#include "ShowForm.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "csn0802/Objekty02.h"
#include "csn0804/Objekty04.h"
#include "EditNew.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/ModelStartup.h"
#include "items/Seznam.h"
#include "ui/Osoba.h"
#include "ui/Otvor.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// GUIDs of objects in vdcalc/projekt.vdn. An object's section is named after its GUID, so tests
// can find both the object and its stored values whatever its name or place in the lists.
const QString kKancelar1 = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
const QString kKancelar2 = QStringLiteral("{A0000000-0000-4000-8000-000000000002}");
const QString kSklep = QStringLiteral("{A0000000-0000-4000-8000-000000000004}");
const QString kKancelare = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
const QString kSklad = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");

// One project window's compartment and room lists over a fixture.
struct Okno
{
    // Loads the fixture, lets the caller change the data, and only then builds and reads the
    // pages, so a change made by uprav looks as if it had been in the file. With sBudovami the
    // window also gets an area for the buildings page.
    explicit Okno(const QString &fixture, bool sBudovami = false, const std::function<void(tDataFile &)> &uprav = {})
    {
        data = tDataFile::CreateFromFile(testDataPath(fixture));
        if (uprav)
            uprav(data);
        root = new QWidget;
        auto *l = new QVBoxLayout(root);
        area = new QWidget;
        area->setObjectName(QStringLiteral("pnUseky"));
        l->addWidget(area);
        ProjektOknoHost h;
        // The host receives the address of the data member and lambdas that capture this, so an
        // Okno has to stay in place and outlive its pages.
        h.data = &data;
        h.usekyArea = area;
        h.zmena = [this] { ++zmeny; };
        h.tiskUseku = [this](int option) { tisky << option; };
        if (sBudovami) {
            stavba = new QWidget;
            stavba->setObjectName(QStringLiteral("tsInfoStavba"));
            l->addWidget(stavba);
            h.stavba = stavba;
        }
        p = std::make_unique<TProjektVypocty>(h);
        p->ReadData();
        // The window gets a size but is not shown; tests that depend on positions or laid-out
        // sizes call root->show() themselves.
        root->resize(1200, 800);
    }
    ~Okno()
    {
        // The pages go before the widgets they were built on. Without the reset, root would be
        // deleted first, since p as a member ends only after this body.
        p.reset();
        delete root;
    }

    // Returns the names in list order, so one comparison checks both which compartments there are
    // and how they are sorted.
    QStringList useky() const
    {
        QStringList r;
        for (int i = 0; i < p->lbUsekyBox().Count(); ++i)
            r << p->lbUsekyBox().Object(i)->Name;
        return r;
    }
    int indexUseku(const QString &name) const { return useky().indexOf(name); }
    void vyberUsek(const QString &name)
    {
        // lbUsekyClick takes no argument, so the index has to be set before it is called.
        p->lbUsekyBox().SetItemIndex(indexUseku(name));
        p->lbUsekyClick();
    }
    // The name must be in the list: indexUseku gives -1 for an unknown one, and that goes on to
    // Object() as it is. The object is looked up anew on each call, so it fits the list after a
    // paste or a delete.
    tUsek *usek(const QString &name) { return dynamic_cast<tUsek *>(p->lbUsekyBox().Object(indexUseku(name))); }
    QStringList mistnostiUseku(const QString &name)
    {
        QStringList r;
        for (const tLine &l : usek(name)->MojeMistnosti())
            r << l.obj->Name;
        return r;
    }
    // Looks the room up by GUID, which still works after a move has replaced the room's object.
    // The result is nullptr once the room is deleted.
    tMistnost *mistnost(const QString &guid) { return dynamic_cast<tMistnost *>(p->Mistnosti()->NajdiPodleGUID(guid)); }

    tDataFile data;
    QWidget *root = nullptr;
    QWidget *area = nullptr;
    QWidget *stavba = nullptr;
    std::unique_ptr<TProjektVypocty> p;
    int zmeny = 0;
    QList<int> tisky;   // the print options "Tisknout úsek" asked for
};

// Replaces the program's questions with scripted answers. What was asked collects in "asked",
// "answer" is the reply to give, and "names" is a queue of names for the input dialog.
class Seznamy : public ProjektOknoTest
{
protected:
    void SetUp() override
    {
        ProjektOknoTest::SetUp();
        // The question is logged as "caption|text", the form the tests compare. The reply is read
        // when the question comes, so a test can change it while a dialog is still open.
        TDialogPrompt::instance().Ask = [this](const QString &caption, const QString &text, unsigned) {
            asked << caption + u'|' + text;
            return answer;
        };
        TDialogPrompt::instance().Input = [this](const QString &, const QString &, QString &name) {
            // An empty queue stands for Storno: false is returned and the name is left alone.
            // Otherwise each call uses up one name, so a test must supply as many as it expects to
            // be asked for.
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
    }

    QStringList asked;
    int answer = mrYes;
    QStringList names;
};

} // namespace

TEST_F(Seznamy, CopyPutsTheMarkerAndTheSectionsOnTheClipboard)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    // 17 copies, 19 ("Vyjmout") does the same and keeps the compartment.
    for (int command : {17, 19}) {
        // Cleared before each command, otherwise the text left by 17 would let 19 pass without
        // copying anything.
        QGuiApplication::clipboard()->clear();
        // The second argument is the widget the command is meant for; it decides which list is
        // copied, and whether the pages handle the command at all.
        ASSERT_TRUE(o.p->RunCommand(command, o.p->lbUseky));
        const QString text = QGuiApplication::clipboard()->text();
        // The marker carries the number of the list in eight digits: 2 for compartments, 1 for
        // rooms. CopyToClipboard and PasteFromClipboard take the same numbers.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Velodan: SeznamID=00000002\r\n"))) << command;
        EXPECT_TRUE(text.contains(QStringLiteral("[\\Úsek\\") + kKancelare + QStringLiteral("\\]")));
        EXPECT_TRUE(text.contains(QStringLiteral("Name=Kanceláře")));
    }
    // Still three compartments, although command 19 has run as well.
    EXPECT_EQ(o.useky().size(), 3);
    // A room: list 1.
    o.p->lbMistnostiBox().SetItemIndex(0);
    o.p->lbMistnostiClick();
    ASSERT_TRUE(o.p->RunCommand(17, o.p->lbMistnosti));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Velodan: SeznamID=00000001\r\n")));
    // A widget that is not one of the lists is left to the main window.
    QLineEdit other;
    EXPECT_FALSE(o.p->RunCommand(17, &other));
}

TEST_F(Seznamy, PastingTwiceGivesTwoNewCompartmentsWithTheirOwnRooms)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    o.p->CopyToClipboard(2);
    // One name for each paste. The same clipboard text is used twice, so new GUIDs must be made
    // when pasting, not when copying.
    names = {QStringLiteral("Kopie A"), QStringLiteral("Kopie B")};
    o.p->PasteFromClipboard(2);
    o.p->PasteFromClipboard(2);
    EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad"), QStringLiteral("Dílna"),
                                      QStringLiteral("Kopie A"), QStringLiteral("Kopie B")}));
    // GUIDs are compared in upper case so that a difference in letter case alone does not pass for
    // a different object.
    const QString a = o.usek(QStringLiteral("Kopie A"))->GUID();
    const QString b = o.usek(QStringLiteral("Kopie B"))->GUID();
    EXPECT_NE(a.toUpper(), b.toUpper());
    EXPECT_NE(a.toUpper(), kKancelare);
    // Each copy has two rooms of its own, none shared with the original.
    QSet<QString> pokoje;
    for (const QString &u : {QStringLiteral("Kanceláře"), QStringLiteral("Kopie A"), QStringLiteral("Kopie B")}) {
        ASSERT_EQ(o.usek(u)->MojeMistnosti().size(), 2) << qPrintable(u);
        for (const tLine &l : o.usek(u)->MojeMistnosti())
            pokoje.insert(l.obj->GUID().toUpper());
    }
    // Three compartments with two rooms each give six different GUIDs; a room shared between any
    // two of them would make the set smaller.
    EXPECT_EQ(pokoje.size(), 6);
    // The fixture has four rooms and each of the two copies brings two, which makes eight.
    EXPECT_EQ(o.p->lbMistnostiBox().Count(), 4 + 4);
    EXPECT_GT(o.zmeny, 0);
}

TEST_F(Seznamy, ACompartmentPastedIntoAnotherProjectWindow)
{
    Okno from(QStringLiteral("vdcalc/projekt.vdn"));
    Okno to(QStringLiteral("vdcalc/02/kancelar.vdn"));
    // The counts are taken before the paste, so the test does not depend on how many items the
    // second fixture holds.
    const int predtim = to.p->lbUsekyBox().Count();
    const int mistnostiPredtim = to.p->lbMistnostiBox().Count();
    from.vyberUsek(QStringLiteral("Kanceláře"));
    from.p->CopyToClipboard(2);
    names = {QStringLiteral("Převzatý úsek")};
    to.p->PasteFromClipboard(2);
    ASSERT_EQ(to.p->lbUsekyBox().Count(), predtim + 1);
    // The rooms travel with their compartment: both are members of the pasted one, and both also
    // appear in the target project's overall room list.
    EXPECT_EQ(to.mistnostiUseku(QStringLiteral("Převzatý úsek")).size(), 2);
    EXPECT_EQ(to.p->lbMistnostiBox().Count(), mistnostiPredtim + 2);
    // The source project is untouched.
    EXPECT_EQ(from.useky().size(), 3);
    // A room list does not take a compartment.
    to.p->lbMistnostiBox().SetItemIndex(0);
    asked.clear();
    // The clipboard still holds a compartment, so pasting as list 1 throws. The count after it
    // shows that nothing was added before the exception.
    EXPECT_ANY_THROW(to.p->PasteFromClipboard(1));
    EXPECT_EQ(to.p->lbMistnostiBox().Count(), mistnostiPredtim + 2);
}

TEST_F(Seznamy, DuplicateWithAndWithoutRooms)
{
    // The expected number of rooms serves twice: as the rooms of the copy and as the growth of the
    // project's list, 4 + 2 = 6 with rooms and 4 + 0 = 4 without.
    struct Case { bool sMistnostmi; int rooms; };
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        Okno o(QStringLiteral("vdcalc/projekt.vdn"));
        o.vyberUsek(QStringLiteral("Kanceláře"));
        names = {QStringLiteral("Duplikát")};
        o.p->DuplikujUsek(c.sMistnostmi);
        ASSERT_EQ(o.useky().size(), 4);
        EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Duplikát")).size(), c.rooms) << c.sMistnostmi;
        EXPECT_EQ(o.p->lbMistnostiBox().Count(), 4 + c.rooms);
        // The original keeps its rooms, the project's setting is back.
        EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")).size(), 2);
        // The choice made for one duplicate does not last: after the run with false the project's
        // copyMistnosti is true again.
        EXPECT_TRUE(o.p->Projekt().copyMistnosti);
        // The new compartment becomes the current one, so what the user does next applies to the
        // copy.
        EXPECT_EQ(o.p->Useky()->AktUsek()->Name, QStringLiteral("Duplikát"));
    }
}

TEST_F(Seznamy, DuplicateRefusedByTheNameDialogChangesNothing)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    names.clear(); // Storno
    o.p->DuplikujUsek(false);
    EXPECT_EQ(o.useky().size(), 3);
    // The setting also has to be true after Storno, when the duplicate asked for without rooms is
    // never made.
    EXPECT_TRUE(o.p->Projekt().copyMistnosti);
}

TEST_F(Seznamy, DeleteWithOrWithoutRooms)
{
    {
        Okno o(QStringLiteral("vdcalc/projekt.vdn"));
        o.vyberUsek(QStringLiteral("Kanceláře"));
        o.p->DeleteUsek();
        EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Sklad"), QStringLiteral("Dílna")}));
        // Deleting the compartment alone keeps its rooms: all four stay in the project, and
        // Kancelář 1 now belongs to no compartment.
        EXPECT_EQ(o.p->lbMistnostiBox().Count(), 4);
        EXPECT_EQ(o.mistnost(kKancelar1)->Usek(), nullptr);
    }
    {
        Okno o(QStringLiteral("vdcalc/projekt.vdn"));
        o.vyberUsek(QStringLiteral("Kanceláře"));
        // With No nothing may be deleted. The log is cleared before the second try so that the
        // count below covers that one question.
        answer = mrNo;
        o.p->DeleteUsekSMistnostmi();
        EXPECT_EQ(o.useky().size(), 3);
        answer = mrYes;
        asked.clear();
        o.p->DeleteUsekSMistnostmi();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(), QStringLiteral("Pozor|Opravdu chcete vymazat \"Kanceláře\" včetně všech místností požárního úseku?"));
        EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Sklad"), QStringLiteral("Dílna")}));
        // Four rooms less the two of Kanceláře leave two.
        EXPECT_EQ(o.p->lbMistnostiBox().Count(), 2);
        EXPECT_EQ(o.mistnost(kKancelar1), nullptr);
        EXPECT_EQ(o.mistnost(kKancelar2), nullptr);
        // The stored section has to go along with the object, not just the line in the list.
        EXPECT_FALSE(o.data.SectionExists(QStringLiteral("\\Místnost\\") + kKancelar1 + u'\\'));
    }
}

TEST_F(Seznamy, DeletingACompartmentStopsItsCalculation)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    o.p->RunVypocet();
    // The run is still going when RunVypocet returns, so the deletion that follows really meets a
    // calculation in progress.
    ASSERT_TRUE(o.p->Pocita());
    o.p->DeleteUsek();
    EXPECT_FALSE(o.p->Pocita());
    EXPECT_EQ(o.useky().size(), 2);
    // Nothing of the stopped run comes back later.
    QTest::qWait(100);
    // The wait above runs the event loop, which gives anything still queued by the stopped run the
    // chance to arrive before the list is counted again.
    EXPECT_EQ(o.useky().size(), 2);
}

TEST_F(Seznamy, ARoomMovedToAnotherFamilyIsRecreatedWithItsValues)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    tMistnost *m = o.mistnost(kKancelar1);
    ASSERT_TRUE(dynamic_cast<tMistnost02 *>(m));
    // The area is read from the project data and must be above zero; otherwise the comparison
    // after the move could succeed with 0 on both sides.
    const double plocha = o.data.ReadFloat(m->Section(), QStringLiteral("PlochaM"), 0);
    ASSERT_GT(plocha, 0);
    // Arguments are the room, the compartment it leaves and the one it joins. Sklad is of the
    // other family, so m must not be used after this call: the room exists as a new object.
    o.p->MoveMistnost(m, o.usek(QStringLiteral("Kanceláře")), o.usek(QStringLiteral("Sklad")));
    // Found again by GUID, which the new object takes over from the old one. Its class is now
    // tMistnost04 and its Norma 4.
    tMistnost *n = o.mistnost(kKancelar1);
    ASSERT_TRUE(n);
    EXPECT_TRUE(dynamic_cast<tMistnost04 *>(n));
    EXPECT_EQ(n->Usek(), o.usek(QStringLiteral("Sklad")));
    EXPECT_EQ(n->Norma, 4);
    EXPECT_DOUBLE_EQ(o.data.ReadFloat(n->Section(), QStringLiteral("PlochaM"), 0), plocha);
    // The old compartment must have let the room go and the new one must hold it; the room's own
    // Usek() alone would not show that the two lists agree.
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")), QStringList{QStringLiteral("Kancelář 2")});
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Sklad")), QStringList{QStringLiteral("Kancelář 1")});
    // The membership is in the file, and both compartments were computed.
    EXPECT_EQ(ParseCommaText(o.data.ReadCommaString(o.usek(QStringLiteral("Kanceláře"))->Section(), QStringLiteral("Místnosti"))),
              QStringList{kKancelar2});
    EXPECT_EQ(ParseCommaText(o.data.ReadCommaString(o.usek(QStringLiteral("Sklad"))->Section(), QStringLiteral("Místnosti"))),
              QStringList{kKancelar1});
    // Results are expected on both sides, because the move changes the rooms of the compartment
    // left as well as of the one joined.
    EXPECT_FALSE(tProjekt::Vysledky(o.usek(QStringLiteral("Kanceláře"))).isEmpty());
    EXPECT_FALSE(tProjekt::Vysledky(o.usek(QStringLiteral("Sklad"))).isEmpty());
    // Within one family the object stays.
    tMistnost *k2 = o.mistnost(kKancelar2);
    o.vyberUsek(QStringLiteral("Kanceláře"));
    // The cellar belongs to no compartment, so the one it leaves is given as nullptr.
    o.p->MoveMistnost(o.mistnost(kSklep), nullptr, o.usek(QStringLiteral("Kanceláře")));
    EXPECT_EQ(o.mistnost(kKancelar2), k2);
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")).size(), 2);
}

TEST_F(Seznamy, DroppingRoomsAndCompartments)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    QListWidget *rooms = o.p->lbMistnosti;
    QListWidget *useky = o.p->lbUseky;
    // The drop targets below are points in the list, so the window is shown before the positions
    // of the lines are measured.
    o.root->show();
    // What gets dropped is the selection of the source list, so anything selected earlier is
    // cleared before the first room is marked.
    rooms->clearSelection();
    rooms->item(0)->setSelected(true);
    const QPoint naSklad = useky->visualItemRect(useky->item(o.indexUseku(QStringLiteral("Sklad")))).center();
    // PrijmeDrop answers whether the drop is allowed and Drop carries it out. Both take the target
    // list, the source list and the point in the target, here the middle of the line Sklad.
    ASSERT_TRUE(o.p->PrijmeDrop(useky, rooms, naSklad));
    o.p->Drop(useky, rooms, naSklad);
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Sklad")), QStringList{QStringLiteral("Kancelář 1")});
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")), QStringList{QStringLiteral("Kancelář 2")});
    // Several rooms selected in the compartment's own list go together.
    o.vyberUsek(QStringLiteral("Kanceláře"));
    // The compartment's Owner is the calculation page that shows it, and that page has a room list
    // of its own. After the first drop it holds one line, Kancelář 2.
    QListWidget *vlastni = dynamic_cast<T_Vypocet *>(o.usek(QStringLiteral("Kanceláře"))->Owner)->MistnostiUBox().Box();
    ASSERT_EQ(vlastni->count(), 1);
    vlastni->item(0)->setSelected(true);
    ASSERT_TRUE(o.p->PrijmeDrop(useky, vlastni, naSklad));
    o.p->Drop(useky, vlastni, naSklad);
    // Sklad had Kancelář 1 from the first drop and now has both rooms, which leaves Kanceláře
    // empty.
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Sklad")).size(), 2);
    EXPECT_TRUE(o.mistnostiUseku(QStringLiteral("Kanceláře")).isEmpty());

    // A compartment line dropped on the first line becomes the first, selected.
    o.vyberUsek(QStringLiteral("Dílna"));
    const QPoint naPrvni = useky->visualItemRect(useky->item(0)).center();
    useky->item(2)->setSelected(true);
    ASSERT_TRUE(o.p->PrijmeDrop(useky, useky, naPrvni));
    o.p->Drop(useky, useky, naPrvni);
    EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Dílna"), QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}));
    EXPECT_EQ(o.p->lbUsekyBox().ItemIndex(), 0);
    // The first entry of the stored list must be the GUID of Dílna, so the new order is in the
    // project data and not just on the screen.
    EXPECT_EQ(o.data.ReadCommaString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky")).section(u',', 0, 0),
              QStringLiteral("{B0000000-0000-4000-8000-000000000003}"));
    // Onto itself, or from a list that is not a room list: refused.
    EXPECT_FALSE(o.p->PrijmeDrop(useky, useky, naPrvni));
    // This list belongs to no project window; neither the compartment list nor the room list may
    // accept a line from it.
    QListWidget cizi;
    cizi.addItem(QStringLiteral("x"));
    cizi.item(0)->setSelected(true);
    EXPECT_FALSE(o.p->PrijmeDrop(useky, &cizi, naPrvni));
    EXPECT_FALSE(o.p->PrijmeDrop(rooms, &cizi, QPoint()));
}

TEST_F(Seznamy, SortingTheRoomsWritesTheirOrder)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    // Kancelář 1 is made current first, since the sort has to keep the current room although its
    // line moves from 0 to 1.
    o.p->lbMistnostiBox().SetItemIndex(0);
    o.p->lbMistnostiClick();
    o.p->SortMistnosti();
    QStringList names;
    for (int i = 0; i < o.p->lbMistnostiBox().Count(); ++i)
        names << o.p->lbMistnostiBox().Object(i)->Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Dílna"), QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2"),
                                  QStringLiteral("Sklep")}));
    // Compared by GUID, because the index of the current room changes with the sort.
    EXPECT_EQ(o.p->Mistnosti()->AktMistnost()->GUID(), kKancelar1);
    // The stored order starts with the room Dílna, the first by name, whose GUID ends in 3.
    EXPECT_TRUE(o.data.ReadCommaString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"))
                    .startsWith(QStringLiteral("{A0000000-0000-4000-8000-000000000003}")));
}

TEST_F(Seznamy, RepairDataRelinksEveryRoom)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.p->RepairData();
    // The fixture is in order, so the repair must arrive at the same memberships it started from,
    // with the rooms in their old order.
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")),
              (QStringList{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2")}));
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Dílna")), QStringList{QStringLiteral("Dílna")});
    // The cellar had no compartment before the repair and must not be given one.
    EXPECT_EQ(o.mistnost(kSklep)->Usek(), nullptr);
}

namespace {

// Runs the bulk-rename dialog over the window's compartments with Act
// working it, then answering its questions.
void prejmenuj(Okno &o, const std::function<void(T_RenamePU &)> &act, bool &accepted)
{
    // The step is registered first, because RunRenamePU returns only when the dialog has been
    // closed, and act has to work the dialog before that.
    AnswerModal<T_RenamePU>([&act](T_RenamePU *d) { act(*d); });
    accepted = RunRenamePU(&o.p->lbUsekyBox(), o.root);
}

} // namespace

TEST_F(Seznamy, BulkRenameByHandAndSortedReordersTheProject)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    bool accepted = false;
    names = {QStringLiteral("Kancelářské prostory")};
    prejmenuj(o, [](T_RenamePU &d) {
        // The button follows the pattern as it is typed: "* {PU}" disables it and "P{PU} *"
        // enables it.
        d.edPrefix->setText(QStringLiteral("* {PU}"));
        EXPECT_FALSE(d.bt1->isEnabled());
        d.edPrefix->setText(QStringLiteral("P{PU} *"));
        ASSERT_TRUE(d.bt1->isEnabled());
        d.Oznac(1);
        // One blank is needed before the rest: one-word names stay marked.
        d.bt1->click();
        EXPECT_EQ(d.chklst->item(0)->text(), QStringLiteral("Kanceláře"));
        EXPECT_EQ(d.chklst->item(0)->checkState(), Qt::Checked);
        // Renaming a single line by hand asks for the name, which the Input hook takes from
        // "names".
        d.PrejmenujPolozku(0);
        EXPECT_EQ(d.chklst->item(0)->text(), QStringLiteral("Kancelářské prostory"));
        // Sorting changes the order within the dialog. Accepting it then renames the compartments
        // and also puts the project's own list into that order.
        d.Setridit();
        d.OKBtn->click();
    }, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(asked.last(), QStringLiteral("Potvrzení|Opravdu chcete přejmenovat požární úseky na nové názvy?"));
    // Two of the names are unchanged, yet their places are not: Dílna moves from third to first
    // and Sklad from second to third.
    EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Dílna"), QStringLiteral("Kancelářské prostory"), QStringLiteral("Sklad")}));
    EXPECT_EQ(o.data.ReadString(QStringLiteral("\\Úsek\\") + kKancelare + u'\\', QStringLiteral("Name"), QString()),
              QStringLiteral("Kancelářské prostory"));
}

TEST_F(Seznamy, BulkRenameWithPutBeforeAndCancel)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    bool accepted = false;
    prejmenuj(o, [](T_RenamePU &d) {
        d.edPrefix->setText(QStringLiteral("A{PU} *"));
        // With this box ticked the pattern goes before the whole old name, so the one-word "Sklad"
        // is renamed too, unlike in the test above.
        d.cbPred->setChecked(true);
        // Counting starts at 5 with the first line renamed, not with the first line of the list:
        // Sklad stands second and still gets "A5", not "A6".
        d.seOd->setValue(5);
        // The search text limits what Oznac marks. Of the three names only "Sklad" contains an
        // "s", so the other two stay as they are.
        d.edHledat->setText(QStringLiteral("s"));
        d.Oznac(1);
        d.bt1->click();
        d.OKBtn->click();
    }, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("A5 Sklad"), QStringLiteral("Dílna")}));
    EXPECT_EQ(o.data.ReadString(QStringLiteral("\\Úsek\\") + kSklad + u'\\', QStringLiteral("Name"), QString()),
              QStringLiteral("A5 Sklad"));

    // Storno after a change asks; No keeps the dialog, Yes drops the changes.
    asked.clear();
    // Starts as No and is switched to Yes inside the step below, between the two clicks on Storno.
    answer = mrNo;
    prejmenuj(o, [this](T_RenamePU &d) {
        d.edPrefix->setText(QStringLiteral("B *"));
        d.cbPred->setChecked(true);
        d.Oznac(1);
        d.bt1->click();
        d.CancelBtn->click();
        EXPECT_TRUE(d.isVisible());
        answer = mrYes;
        d.CancelBtn->click();
    }, accepted);
    EXPECT_FALSE(accepted);
    // One question for each click on Storno, the first answered No and the second Yes.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.first(), QStringLiteral("Pozor!|Opravdu chcete zahodit všechny nynější přejmenování?"));
    EXPECT_EQ(o.useky(), (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("A5 Sklad"), QStringLiteral("Dílna")}));

    // Storno without a change closes at once.
    asked.clear();
    prejmenuj(o, [](T_RenamePU &d) { d.CancelBtn->click(); }, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(asked.isEmpty());
}

// The pages over an open document: what they change is what it saves, and
// the calculation is the document's.
TEST_F(Seznamy, PagesOverADocumentChangeTheProjectItSaves)
{
    DocumentSettings s;
    // No calculation on reading, so the run seen below is the one this test starts.
    s.RecalcOnRead = false;
    s.AutoSave = 0;
    StrankyNadDokumentem o(QStringLiteral("vdcalc/projekt.vdn"), s);
    ProjectDocument &doc = o.doc;
    const QString &path = o.path;
    {
        // This reference is good only inside the block; zavriStranky() below takes the pages away
        // while the document lives on.
        TProjektVypocty &p = *o.p;
        // One set of lists: the document's are the pages'.
        EXPECT_EQ(doc.Useky(), p.Useky());
        // The document's compartments are displayed by the list box of the pages, so a change on
        // either side is at once a change on the other.
        EXPECT_EQ(doc.Useky()->JLB, &p.lbUsekyBox());
        EXPECT_TRUE(dynamic_cast<T_Vypocet *>(doc.Useky()->GetUsek(0)->Owner));

        p.lbUsekyBox().SetItemIndex(0);
        p.lbUsekyClick();
        names = {QStringLiteral("Kopie")};
        p.DuplikujUsek(true);
        ASSERT_EQ(doc.Useky()->Count(), 4);

        // The calculation runs once, in the document, and its results land
        // in the project file.
        QSignalSpy hotovo(&p, &TProjektVypocty::VypocetHotov);
        p.RunVypocet();
        // Started through the pages, the run is reported by the document: both share one
        // calculation.
        EXPECT_TRUE(doc.Pocita());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hotovo.isEmpty(); }, 20000));
        EXPECT_FALSE(doc.VysledkyPR.isEmpty());
        EXPECT_FALSE(tProjekt::Vysledky(p.Useky()->AktUsek()).isEmpty());

        // The order matters: the pages write what they show into the project data, then the
        // document adds its own, and the file is written last.
        p.WriteData();
        doc.WriteData();
        ASSERT_TRUE(doc.SaveToFile(path, false));
    }
    o.zavriStranky();
    // The pages gone, the document has its own lists back.
    EXPECT_EQ(doc.Useky()->JLB, &doc.usekBox);
    // Empty after the pages close, which is why the saving had to be done while they were still
    // open.
    EXPECT_EQ(doc.Useky()->Count(), 0);
    doc.Close();

    // The saved file is read by a project of its own, without document or pages, so what follows
    // was truly stored and not just kept in memory.
    tDataFile saved = tDataFile::CreateFromFile(path);
    tProjekt again(&saved);
    again.ReadData();
    QStringList useky;
    for (int i = 0; i < again.Useky()->Count(); ++i)
        useky << again.Useky()->GetUsek(i)->Name;
    EXPECT_EQ(useky, (QStringList{QStringLiteral("Kanceláře"), QStringLiteral("Sklad"), QStringLiteral("Dílna"),
                                  QStringLiteral("Kopie")}));
    EXPECT_EQ(again.Useky()->GetUsek(3)->MojeMistnosti().size(), 2);
    // Four rooms of the fixture and two copied with the compartment.
    EXPECT_EQ(again.Mistnosti()->Count(), 6);
}

// --- buildings ----------------------------------------------------------------------------

namespace {

// Names in the order of the buildings, so adding, renaming and moving can each be checked with one
// comparison.
QStringList budovy(Okno &o)
{
    QStringList r;
    for (tBudova *b : o.p->Budovy()->Seznam())
        r << b->Name;
    return r;
}

} // namespace

TEST_F(Seznamy, AProjectWithoutBuildingsHasTheMainOne)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    ASSERT_TRUE(b);
    EXPECT_EQ(budovy(o), QStringList{QStringLiteral("Hlavní budova")});
    // Index 0 means a project with one building: the choice of building is disabled and the panel
    // pn6 with its buttons is hidden. Index 1, used by the next tests, brings the panel back.
    EXPECT_EQ(b->TypVypoctu->currentIndex(), 0);
    EXPECT_FALSE(b->Budovy->isEnabled());
    EXPECT_TRUE(b->pn6->isHidden());
    // Found from the area handed over by the host, which shows that the page was built into that
    // area.
    EXPECT_EQ(o.stavba->findChild<QComboBox *>(QStringLiteral("Budovy")), b->Budovy);
}

TEST_F(Seznamy, AddingAndRenamingBuildings)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    b->TypVypoctu->setCurrentIndex(1);
    // The handler is called by hand after the index is set, as it would run after the user's
    // choice.
    b->TypVypoctuClick();
    EXPECT_FALSE(b->pn6->isHidden());
    const int predtim = o.zmeny;
    b->Pridat(QStringLiteral("Garáž"));
    EXPECT_EQ(budovy(o), (QStringList{QStringLiteral("Hlavní budova"), QStringLiteral("Garáž")}));
    // The new building goes to the end and becomes the current one, so the renaming further down
    // applies to it.
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(b->Budovy->currentText(), QStringLiteral("Garáž"));
    // A new building marks the project changed, so closing does not lose it.
    EXPECT_GT(o.zmeny, predtim);

    struct Case { const char *jmeno; bool rename; };
    // "garáž" differs from the existing "Garáž" in one capital and is refused, so names are
    // compared without regard to case. The third case renames the current building, Garáž, to the
    // name of the first.
    for (const Case c : {Case{"garáž", false}, Case{"Hlavní budova", false}, Case{"Hlavní budova", true}}) {
        try {
            if (c.rename)
                b->Prejmenovat(QString::fromUtf8(c.jmeno));
            else
                b->Pridat(QString::fromUtf8(c.jmeno));
            // Reached only when the name was accepted. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.jmeno << " accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Stavební objekt \"%1\" již existuje!").arg(QString::fromUtf8(c.jmeno)));
        }
    }
    EXPECT_EQ(budovy(o).size(), 2);
    b->Prejmenovat(QStringLiteral("Dílny"));
    EXPECT_EQ(budovy(o), (QStringList{QStringLiteral("Hlavní budova"), QStringLiteral("Dílny")}));
    EXPECT_EQ(b->Budovy->itemText(1), QStringLiteral("Dílny"));

    o.p->WriteData();
    // The project keeps a list of GUIDs, and each building's name is in its own section. Entry 1
    // is therefore used to find the section that must hold the new name.
    const QStringList stored = ParseCommaText(o.data.ReadCommaString(QStringLiteral("\\Objekt\\"), QStringLiteral("Budovy")));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(o.data.ReadString(QStringLiteral("\\Budova\\") + stored[1] + u'\\', QStringLiteral("Name"), QString()),
              QStringLiteral("Dílny"));
    EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("TypVypoctu"), 0), 1);
}

TEST_F(Seznamy, EachBuildingKeepsItsOwnValues)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    b->TypVypoctu->setCurrentIndex(1);
    b->TypVypoctuClick();
    b->Pridat(QStringLiteral("Sklad"));
    // A new building shows the form's values, in the program's number format.
    EXPECT_EQ(b->H->text(), QStringLiteral("2,00"));
    EXPECT_EQ(b->PVyp->text(), QStringLiteral("40,00"));
    // The box decides whether the count applies: ticking it enables the edit beside it.
    b->UzPodlU->setChecked(true);
    b->UzPodl->setText(QStringLiteral("3"));
    EXPECT_TRUE(b->UzPodl->isEnabled());
    // Switching to the first building has to load its values over those just typed: box unticked,
    // count 1, edit disabled. Switching back must bring the tick and the 3 again.
    b->BudovyChange(0);
    EXPECT_FALSE(b->UzPodlU->isChecked());
    EXPECT_EQ(b->UzPodl->text(), QStringLiteral("1"));
    EXPECT_FALSE(b->UzPodl->isEnabled());
    b->BudovyChange(1);
    EXPECT_TRUE(b->UzPodlU->isChecked());
    EXPECT_EQ(b->UzPodl->text(), QStringLiteral("3"));
    // Stored in the building's section as soon as they change, where the
    // calculation windows read them.
    EXPECT_EQ(o.data.ReadInteger(b->aBudova()->Section(), QStringLiteral("UzPodl"), 0), 3);
}

TEST_F(Seznamy, RemovingABuildingMovesItsCompartmentsToTheFirst)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    b->TypVypoctu->setCurrentIndex(1);
    b->TypVypoctuClick();
    b->Pridat(QStringLiteral("Přístavba"));
    tBudova *pristavba = b->aBudova();
    // The section name is copied now, because the building itself is gone by the time the section
    // is looked for.
    const QString sekce = pristavba->Section();
    o.vyberUsek(QStringLiteral("Sklad"));
    // Assigns the current compartment, Sklad, to the building with index 1. Kanceláře, never
    // assigned, counts as part of the first building.
    b->PriradUsek(1);
    EXPECT_EQ(o.usek(QStringLiteral("Sklad"))->Budova(), pristavba);
    EXPECT_EQ(o.usek(QStringLiteral("Kanceláře"))->Budova(), b->Seznam().first());
    // Brings the buildings' own lists of compartments up to date before fUseky is read.
    b->UpdateBudovy();
    ASSERT_EQ(pristavba->fUseky.size(), 1);
    EXPECT_EQ(pristavba->fUseky.first().obj, o.usek(QStringLiteral("Sklad")));

    // The first building cannot go.
    b->BudovyChange(0);
    // With the first building current this must do nothing, as there always has to be a building
    // left to take over the compartments.
    b->Odstranit();
    EXPECT_EQ(budovy(o).size(), 2);

    b->BudovyChange(1);
    // The compartment is moved before its building disappears. From here on the pointer pristavba
    // must not be used.
    b->Odstranit();
    EXPECT_EQ(budovy(o), QStringList{QStringLiteral("Hlavní budova")});
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(o.usek(QStringLiteral("Sklad"))->Budova(), b->Seznam().first());
    // The new building is also written to the compartment's section, so the stored reference does
    // not point to a section that no longer exists.
    EXPECT_EQ(o.data.ReadString(o.usek(QStringLiteral("Sklad"))->Section(), QStringLiteral("Budova"), QString()),
              b->Seznam().first()->GUID());
    EXPECT_FALSE(o.data.SectionExists(sekce));
}

TEST_F(Seznamy, MovingABuildingKeepsItCurrent)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    b->TypVypoctu->setCurrentIndex(1);
    b->TypVypoctuClick();
    b->Pridat(QStringLiteral("B"));
    b->Pridat(QStringLiteral("C"));
    // Makes B current, the middle one of three. Posun(1) then moves it one place down, from index
    // 1 to 2, past C.
    b->BudovyChange(1);
    b->Posun(1);
    EXPECT_EQ(budovy(o), (QStringList{QStringLiteral("Hlavní budova"), QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(b->Budovy->currentText(), QStringLiteral("B"));
    // B is now last and cannot go further, so bt2 is disabled, while bt1 for the way back is
    // enabled.
    EXPECT_FALSE(b->bt2->isEnabled());
    EXPECT_TRUE(b->bt1->isEnabled());
    // One building only: the first is selected and the buttons hide.
    b->TypVypoctu->setCurrentIndex(0);
    b->TypVypoctuClick();
    EXPECT_EQ(b->Index(), 0);
    EXPECT_TRUE(b->pn6->isHidden());
}

TEST_F(Seznamy, FloorCountsCheckEachOther)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    TBudovy *b = o.p->Budovy();
    // A count whose box is unticked is no value of the building and limits
    // nothing.
    struct Case { bool uzU, nadU; const char *uz, *nad; bool nadChyba, uzChyba; };
    // UzPodl must not be lower than NadPodl, and an empty count is the largest: "2" with "" fails
    // like 2 with 3, "" with "2" passes. Each edit is measured against the other only if the
    // other's box is ticked. With 2 and 3 and only NadPodl ticked, the error therefore shows at
    // UzPodl, and with only UzPodl ticked at NadPodl.
    const Case cases[] = {
        {true, true, "3", "2", false, false},
        {true, true, "2", "3", true, true},
        {true, true, "2", "", true, true},  // empty: the largest count
        {true, true, "", "2", false, false},
        {false, true, "2", "3", false, true},
        {true, false, "2", "3", true, false},
        {false, false, "2", "3", false, false},
    };
    for (const Case &c : cases) {
        b->UzPodlU->setChecked(c.uzU);
        b->NadPodlU->setChecked(c.nadU);
        b->UzPodl->setText(QString::fromUtf8(c.uz));
        b->NadPodl->setText(QString::fromUtf8(c.nad));
        // The check is called directly for both edits, and "show" tells whether an error is to be
        // displayed. The message text is not compared.
        for (const auto &[edit, chyba] : {std::pair{b->NadPodl, c.nadChyba}, std::pair{b->UzPodl, c.uzChyba}}) {
            QString msg;
            bool show = false;
            double mm = 0;
            edit->OnCheck(edit, true, msg, show, mm);
            EXPECT_EQ(show, chyba) << c.uzU << c.nadU << " " << c.uz << "/" << c.nad << " "
                                   << qPrintable(edit->objectName());
        }
    }
}

// --- the room page's dialogs ----------------------------------------------------------------

namespace {

const QString kKancelarRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");

// Selects the room at index i and returns the calculation page that owns it, or nullptr when the
// owner is not such a page.
T_Vypocet *ukazMistnost(Okno &o, int i = 0)
{
    o.p->lbMistnostiBox().SetItemIndex(i);
    o.p->lbMistnostiClick();
    return dynamic_cast<T_Vypocet *>(o.p->Mistnosti()->AktMistnost()->Owner);
}

// Counts the dialogs of type T that open, and closes every modal dialog
// with Storno (a persons list without entries opens its entry dialog first).
template<class T>
QList<QObject *> *zavirej(QObject *owner)
{
    // The list belongs to the timer and the timer to the owner, so the returned pointer is good as
    // long as the owner lives, and callers do not delete it.
    auto *seen = new QList<QObject *>;
    auto *t = new QTimer(owner);
    t->setInterval(10);
    // A timer is used because a modal dialog blocks the code that opened it, while its own event
    // loop still fires timers. Each tick first records new dialogs of type T and then closes the
    // active one, so a dialog is counted before it goes.
    QObject::connect(t, &QTimer::timeout, t, [seen] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible() && !seen->contains(d))
                seen->append(d);
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    QObject::connect(t, &QObject::destroyed, [seen] { delete seen; });
    t->start();
    return seen;
}

} // namespace

TEST_F(Seznamy, OneClickOnThePersonsButtonOpensOneDialog)
{
    Okno o(QStringLiteral("vdcalc/02/kancelar.vdn"));
    T_Vypocet *v = ukazMistnost(o);
    ASSERT_TRUE(v);
    auto *e = v->Ctl<TEditN>(QStringLiteral("PocetOsob"));
    ASSERT_TRUE(e);
    auto *glyph = e->findChild<QToolButton *>(QStringLiteral("GlyphButton"));
    ASSERT_TRUE(glyph);
    // Started before the click, since the click may not return until the dialog is closed.
    QList<QObject *> *seen = zavirej<T_ZadaniOsob>(o.root);
    glyph->click();
    // Leaves time for a second dialog to open, if one were still to come, before the count is
    // compared.
    QTest::qWait(100);
    EXPECT_EQ(seen->size(), 1);
}

TEST_F(Seznamy, TypingPersonsDropsTheirListButALateSameNumberKeepsIt)
{
    struct Case { const char *text; bool keeps; };
    for (const Case c : {Case{"7", true}, Case{"8", false}}) {
        Okno o(QStringLiteral("vdcalc/02/kancelar.vdn"), false, [](tDataFile &d) {
            // The stored number and the persons list agree on 7, so typing 7 again matches the
            // list and typing 8 does not.
            d.WriteInteger(kKancelarRoom, QStringLiteral("PocetOsob"), 7);
            d.WriteString(kKancelarRoom, QStringLiteral("Osoby"), QStringLiteral("kanceláře\\0\\7"), wsCommaSep);
        });
        T_Vypocet *v = ukazMistnost(o);
        auto *e = v->Ctl<TEditN>(QStringLiteral("PocetOsob"));
        ASSERT_EQ(e->GetInteger(), 7);
        // The edit's change event as it arrives after tracking is back on.
        e->setText(QString::fromUtf8(c.text));
        // The handler is taken from the page's registry by name and called directly, so the text
        // is already set when it runs. With 7 the stored list must survive; with 8 it must be
        // empty.
        v->Registry().handler(QStringLiteral("PocetOsobChange"))(e);
        EXPECT_EQ(o.data.ReadString(kKancelarRoom, QStringLiteral("Osoby"), QString()).isEmpty(), !c.keeps) << c.text;
    }
}

TEST_F(Seznamy, TheMultiStoreyQuestionStoresTheAnswer)
{
    Okno o(QStringLiteral("vdcalc/02/kancelar.vdn"));
    T_Vypocet *v = ukazMistnost(o);
    QString text;
    // The dialog is taken as a plain QWidget, so its parts are found by their type or object name.
    AnswerModal<QWidget>([&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Vícepodlažní požární úseky"));
        if (auto *l = d->findChild<QLabel *>())
            text = l->text();
        auto *cb = d->findChild<QCheckBox *>(QStringLiteral("cbSchodiste"));
        ASSERT_TRUE(cb);
        EXPECT_EQ(cb->text(), QStringLiteral("ano, místnost splňuje podmínky článku 5.2.4"));
        cb->setChecked(true);
        d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    // Returns after the step above has pressed OK, so by the next line the label's text is filled
    // in and the answer is stored.
    v->Registry().handler(QStringLiteral("OtvorMBtnClick"))(v->Ctl(QStringLiteral("OtvorM")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("(viz. ČSN 730802 článek 5.2.4)")));
    EXPECT_TRUE(o.data.ReadBool(kKancelarRoom, QStringLiteral("Schodiste"), false));
}

TEST_F(Seznamy, OpeningsListedSummedAndDeleted)
{
    Okno o(QStringLiteral("vdcalc/02/kancelar.vdn"), false, [](tDataFile &d) {
        // Each opening is one entry with its fields parted by backslashes, the name first. "1,5"
        // contains a comma itself, so CommaTextOf has to build the list; a plain join would split
        // that entry in two.
        d.WriteString(kKancelarRoom, QStringLiteral("Otvory"),
                      CommaTextOf({QStringLiteral("Okno\\1,5\\2\\2\\1\\0"), QStringLiteral("Dveře\\3\\1\\1\\1\\0")}),
                      wsCommaSep);
    });
    T_Vypocet *v = ukazMistnost(o);
    auto *lb = v->Ctl<QListWidget>(QStringLiteral("lbOtvory"));
    ASSERT_TRUE(lb);
    ASSERT_EQ(lb->count(), 2);
    // The name, and the count apart from it to be drawn on the right.
    EXPECT_EQ(lb->item(0)->text(), QStringLiteral("Okno"));
    EXPECT_EQ(lb->item(0)->data(kRolePoctuOtvoru).toString(), QStringLiteral(" 2 ks"));
    EXPECT_EQ(lb->item(1)->data(kRolePoctuOtvoru).toString(), QStringLiteral(" 1 ks"));
    EXPECT_TRUE(lb->parentWidget()->findChild<QToolButton *>(QStringLiteral("sbOtvory")));
    // The Delete key acts on the current line, so one is chosen first. Answering No must leave
    // both openings in place.
    lb->setCurrentRow(0);
    answer = mrNo;
    QTest::keyClick(lb, Qt::Key_Delete);
    EXPECT_EQ(lb->count(), 2);
    answer = mrYes;
    asked.clear();
    QTest::keyClick(lb, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QStringLiteral("Potvrzení|Opravdu chcete otvor \"%1\" odstranit?").arg(QStringLiteral("Okno")));
    ASSERT_EQ(lb->count(), 1);
    // So and ho of what is left: one door of 3 m² at 1 m.
    EXPECT_DOUBLE_EQ(v->Ctl<TEditN>(QStringLiteral("So"))->GetFloat(), 3);
    EXPECT_DOUBLE_EQ(v->Ctl<TEditN>(QStringLiteral("Ho"))->GetFloat(), 1);
}

TEST_F(Seznamy, PastedRoomsInsertedWithoutAskingJoinTheirCompartment)
{
    Okno from(QStringLiteral("vdcalc/projekt.vdn"));
    Okno to(QStringLiteral("vdcalc/02/kancelar.vdn"));
    from.vyberUsek(QStringLiteral("Kanceláře"));
    from.p->CopyToClipboard(2);
    int asks = 0;
    // Question 1 is for the compartment and question 2 for its first room, where autoPaste is
    // switched on. The second room then goes in without a question, so the count ends at 2 and
    // both rooms keep their names.
    TDialogPrompt::instance().Naming = [&](const QString &, const QString &, QString &name, bool &autoPaste) {
        if (++asks == 1) {
            name = QStringLiteral("Kanceláře z A");
            autoPaste = false;
        } else {
            // A dialog runs the event loop: the timers of the window fire.
            QTest::qWait(700);
        }
        if (asks == 2)
            autoPaste = true; // "vložit bez dotazování" on the first room
        return true;
    };
    to.p->PasteFromClipboard(2);
    // The hook is shared by the whole program and the lambda refers to local variables, so it must
    // be taken out before the test ends.
    TDialogPrompt::instance().Naming = nullptr;
    EXPECT_EQ(asks, 2);
    const QStringList rooms = to.mistnostiUseku(QStringLiteral("Kanceláře z A"));
    EXPECT_EQ(rooms, (QStringList{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2")}));
    // Goes through all rooms of the target project: none may be left without a compartment,
    // neither the pasted ones nor those it had before.
    for (int i = 0; i < to.p->lbMistnostiBox().Count(); ++i)
        EXPECT_TRUE(dynamic_cast<tMistnost *>(to.p->lbMistnostiBox().Object(i))->Usek()) << i;
}

TEST_F(Seznamy, PastedRoomsJoinTheirCompartmentInADocument)
{
    Okno from(QStringLiteral("vdcalc/projekt.vdn"));
    from.vyberUsek(QStringLiteral("Kanceláře"));
    from.p->CopyToClipboard(2);

    DocumentSettings s;
    s.AutoSave = 0;
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/kancelar.vdn"), s);
    TProjektVypocty &p = *o.p;
    // The window is shown and given time, so that whatever it starts on a timer is already running
    // when the paste begins.
    o.root->show();
    QTest::qWait(100);

    int asks = 0;
    TDialogPrompt::instance().Naming = [&](const QString &, const QString &, QString &name, bool &autoPaste) {
        if (++asks == 1) {
            name = QStringLiteral("Kanceláře z A");
            autoPaste = false;
        } else {
            // The wait lets those timers fire in the middle of the paste, when the compartment
            // exists and its rooms are still being added.
            QTest::qWait(700);
            autoPaste = true;
        }
        return true;
    };
    p.lbUsekyBox().SetItemIndex(0);
    p.PasteFromClipboard(2);
    TDialogPrompt::instance().Naming = nullptr;
    // A second wait, after the paste, in case something delayed still changes the memberships
    // before they are compared.
    QTest::qWait(700);
    EXPECT_EQ(asks, 2);
    QStringList rooms;
    tUsek *u = p.Useky()->UsekByName(QStringLiteral("Kanceláře z A"));
    ASSERT_TRUE(u);
    for (const tLine &line : u->MojeMistnosti())
        rooms << line.obj->Name;
    EXPECT_EQ(rooms, (QStringList{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2")}));
    for (int i = 0; i < p.lbMistnostiBox().Count(); ++i)
        EXPECT_TRUE(dynamic_cast<tMistnost *>(p.lbMistnostiBox().Object(i))->Usek()) << i;
    // The pages are closed before the document they show, so p and u are not used past this point.
    o.zavriStranky();
    o.doc.Close();
}

// --- the compartment's own room list ----------------------------------------------------

TEST_F(Seznamy, CompartmentRoomsCopiedSortedAndDroppedIn)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    T_Vypocet *v = dynamic_cast<T_Vypocet *>(o.usek(QStringLiteral("Kanceláře"))->Owner);
    ASSERT_TRUE(v);
    TListBoxAdapter &vlastni = v->MistnostiUBox();
    ASSERT_EQ(vlastni.Count(), 2);
    auto *mn = vlastni.Box()->findChild<QMenu *>(QStringLiteral("mnMistnosti"));
    ASSERT_TRUE(mn);
    // Finds a menu entry by object name. Triggering it runs the same action as choosing it from
    // the menu, without opening the menu.
    const auto akce = [mn](const char *name) { return mn->findChild<QAction *>(QLatin1String(name)); };

    // Copy of the second room: a third room of the compartment.
    vlastni.SetItemIndex(1);
    names = {QStringLiteral("A kopie")};
    // The copy goes to the end of the compartment's list and also into the project's rooms, which
    // grow from four to five.
    akce("mnKopieMistnosti")->trigger();
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")),
              (QStringList{QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2"), QStringLiteral("A kopie")}));
    EXPECT_EQ(o.p->lbMistnostiBox().Count(), 5);

    // Sorted: the compartment's own order follows, and is written.
    v->NaplnMistnostiU();
    vlastni.SetItemIndex(0);
    akce("mnSortMistnostiU")->trigger();
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")),
              (QStringList{QStringLiteral("A kopie"), QStringLiteral("Kancelář 1"), QStringLiteral("Kancelář 2")}));
    // After the sort "A kopie" is at position 0, so position 1 of the stored list must be the GUID
    // of Kancelář 1.
    EXPECT_EQ(ParseCommaText(o.data.ReadCommaString(o.usek(QStringLiteral("Kanceláře"))->Section(), QStringLiteral("Místnosti"))).value(1),
              kKancelar1);

    // The cellar of no compartment dropped in from the project's rooms.
    QListWidget *rooms = o.p->lbMistnosti;
    rooms->clearSelection();
    rooms->item(o.p->lbMistnostiBox().IndexOfText(QStringLiteral("Sklep")))->setSelected(true);
    // Takes over the rooms selected in the other list, hence the cleared selection and the single
    // line marked above. The compartment goes from three rooms to four.
    Prijmi(v, rooms);
    EXPECT_EQ(o.mistnostiUseku(QStringLiteral("Kanceláře")).size(), 4);
    EXPECT_EQ(o.mistnost(kSklep)->Usek(), o.usek(QStringLiteral("Kanceláře")));
}

TEST_F(Seznamy, AFamilyHouseWithoutCompartmentsGetsItsOne)
{
    // Without compartments: one "Rodinný domek" after ČSN 73 0833.
    {
        Okno o(QStringLiteral("vdcalc/projekt.vdn"), true, [](tDataFile &d) {
            // Empties the project's list of compartments before the pages read it, so the window
            // opens with none.
            d.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QString(), wsCommaSep);
        });
        ASSERT_EQ(o.p->lbUsekyBox().Count(), 0);
        // Setting the index is enough here: the new compartment comes from the combo box's own
        // signal, with no handler called by hand.
        o.p->Budovy()->TypObjektuStavby->setCurrentIndex(2);
        ASSERT_EQ(o.useky(), QStringList{QStringLiteral("Rodinný domek")});
        EXPECT_EQ(o.usek(QStringLiteral("Rodinný domek"))->Norma, 33);
        // The name must not stay behind once the compartment exists.
        EXPECT_TRUE(o.p->Useky()->NewItemName.isEmpty());
    }
    // With compartments it only marks the change.
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true);
    // Counted just before the choice, so the later comparison sees the change made by the choice
    // and not one from opening the project.
    const int zmeny = o.zmeny;
    o.p->Budovy()->TypObjektuStavby->setCurrentIndex(2);
    EXPECT_EQ(o.useky().size(), 3);
    EXPECT_GT(o.zmeny, zmeny);
}

TEST_F(Seznamy, ChoosingOpeningsForARoomWithoutThemStartsTheFirst)
{
    Okno o(QStringLiteral("vdcalc/02/kancelar.vdn"), false, [](tDataFile &d) {
        // The room starts on the choice without openings, so ticking SOtvory below is a real
        // change and emits its signal.
        d.WriteInteger(kKancelarRoom, QStringLiteral("SOtvory"), 0);
        d.WriteInteger(kKancelarRoom, QStringLiteral("BezOtvoru"), 1);
    });
    T_Vypocet *v = ukazMistnost(o);
    auto *s = v->Ctl<QRadioButton>(QStringLiteral("SOtvory"));
    ASSERT_TRUE(s);
    ASSERT_FALSE(s->isChecked());
    // The helper closes the opening's dialog with Storno as soon as it shows, so the test is not
    // held up by it.
    QList<QObject *> *seen = zavirej<T_Otvor>(o.root);
    s->setChecked(true);
    QTest::qWait(50);
    EXPECT_EQ(seen->size(), 1);
    // The list of openings appears by the choice itself, even though the dialog was cancelled.
    EXPECT_FALSE(v->Ctl(QStringLiteral("lbOtvory"))->isHidden());
    // Shown by the program (a room being read), it asks nothing.
    s->setChecked(false);
    // Between EditOff and EditOn a change counts as the program's own. The same tick that opened a
    // dialog before must open none now, so the count stays at 1.
    o.p->EditOff();
    s->setChecked(true);
    o.p->EditOn();
    QTest::qWait(50);
    EXPECT_EQ(seen->size(), 1);
}

TEST_F(Seznamy, TheFloatingRoomWindowLendsTheRoomPanelAndGivesItBack)
{
    // The rooms on their own page of the project window.
    tDataFile data = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/projekt.vdn")));
    // Built by hand because Okno has no separate page for the rooms. The pages p live in an inner
    // block, so they end before root and data do.
    QWidget root;
    auto *l = new QVBoxLayout(&root);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("pnUseky"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsMistnosti"));
    l->addWidget(area);
    l->addWidget(page);
    ProjektOknoHost h;
    h.data = &data;
    h.usekyArea = area;
    h.mistnostiPage = page;
    h.mistnostiNaStrance = true;
    {
        TProjektVypocty p(h);
        p.ReadData();
        // True while the rooms are on their page. Once the floating window has borrowed the panel
        // it is false, as there is nothing left to show there.
        ASSERT_TRUE(p.JdouZobrazitMistnosti());
        p.UpravitMistnosti();
        ASSERT_TRUE(p.ShowForm());
        EXPECT_TRUE(p.ShowForm()->isVisible());
        // The panel is moved, not copied: its top-level window is now the floating one.
        EXPECT_EQ(p.pnMistnostXXX->window(), p.ShowForm());
        EXPECT_FALSE(p.JdouZobrazitMistnosti());
        // Again: the window hides and the panel is back on its page.
        p.UpravitMistnosti();
        EXPECT_FALSE(p.ShowForm()->isVisible());
        EXPECT_EQ(p.pnMistnostXXX->parentWidget(), page);
        // Lent once more and the pages go: the panel is home first.
        p.UpravitMistnosti();
    }
    // The panel must have survived the end of p as a child of the page; left in the floating
    // window, it would not be found here.
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("pnMistnostXXX")));
}

TEST_F(Seznamy, APageChosenInOneFamilyIsShownInTheOther)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    // Both compartments are selected once, so that the page of each family has been shown before
    // the two are compared.
    o.vyberUsek(QStringLiteral("Sklad"));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    T_Vypocet *v02 = dynamic_cast<T_Vypocet *>(o.usek(QStringLiteral("Kanceláře"))->Owner);
    T_Vypocet *v04 = dynamic_cast<T_Vypocet *>(o.usek(QStringLiteral("Sklad"))->Owner);
    ASSERT_TRUE(v02 && v04);
    ASSERT_NE(v02, v04);
    auto *pc02 = v02->Ctl<QTabWidget>(QStringLiteral("pcUseky"));
    auto *pc04 = v04->Ctl<QTabWidget>(QStringLiteral("pcUseky"));
    // Changed on the page of one family only; the other page and the value stored in the project
    // must follow without a further call.
    pc02->setCurrentIndex(T_Vypocet::kCesty);
    EXPECT_EQ(pc04->currentIndex(), int(T_Vypocet::kCesty));
    EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("pcUseky"), -1), int(T_Vypocet::kCesty));
}

namespace {

// --- The panel sizes of the calculation pages --------------------------------

const QString kCestyKey = QStringLiteral("T_Vypocet02.pnCesty");
// The keys join the name of the window's table and the name of the panel, so each window keeps its
// own sizes.
const QString kVariantyKey = QStringLiteral("T_Vypocet02.pnVariantyCesty");

// The route page of the office compartment, shown as the user opens it.
QWidget *ukazCesty(Okno &o)
{
    // Sizes mean something only after a layout, so the window is shown first, then the compartment
    // is selected, and the route page opened last. The short wait lets the splitter settle before
    // the caller measures.
    o.root->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(o.root));
    o.vyberUsek(QStringLiteral("Kanceláře"));
    auto *v = dynamic_cast<T_Vypocet *>(o.usek(QStringLiteral("Kanceláře"))->Owner);
    v->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kCesty);
    QTest::qWait(50);
    return v->Ctl(QStringLiteral("pnCesty"));
}

// A page never shown has no size worth keeping: the next opening must not
// squeeze its lists to Qt's 30 pixels of a panel never laid out.
TEST_F(Seznamy, APageNeverShownStoresNoPanelSizes)
{
    Okno o(QStringLiteral("vdcalc/projekt.vdn"));
    o.root->show();
    o.vyberUsek(QStringLiteral("Kanceláře"));
    QTest::qWait(20);
    // Kanceláře was selected but its route page never opened. The -1 read back is the default,
    // which shows that neither key was written.
    o.p->WriteData();
    EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Desktop\\"), kCestyKey, -1), -1);
    EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Desktop\\"), kVariantyKey, -1), -1);
}

// The lists sit in splitters the user moves; a stored size is their share,
// not a fixed limit, and the sizes of a never-laid-out panel that older
// saves wrote are ignored.
TEST_F(Seznamy, StoredPanelSizesAreSplitterSharesAndTheUnlaidOutOnesAreIgnored)
{
    // 100 by 30 is the size Qt gives a child widget before its first layout, so the first pair
    // must be ignored. The second pair is a real choice and must be applied.
    const struct {
        int cesty, varianty;
        bool applied;
    } cases[] = {{30, 100, false}, {260, 240, true}};
    for (const auto &c : cases) {
        Okno o(QStringLiteral("vdcalc/projekt.vdn"), false, [&](tDataFile &d) {
            d.WriteInteger(QStringLiteral("\\Desktop\\"), kCestyKey, c.cesty);
            d.WriteInteger(QStringLiteral("\\Desktop\\"), kVariantyKey, c.varianty);
        });
        QWidget *pnCesty = ukazCesty(o);
        ASSERT_TRUE(pnCesty);
        auto *split = qobject_cast<QSplitter *>(pnCesty->parentWidget());
        ASSERT_TRUE(split) << "the route lists are in no splitter";
        EXPECT_EQ(split->orientation(), Qt::Vertical);
        // With no upper limit on the panel the stored number cannot have been set as a fixed size,
        // so the user can still move the splitter.
        EXPECT_EQ(pnCesty->maximumHeight(), QWIDGETSIZE_MAX);
        EXPECT_GT(pnCesty->height(), 60) << c.cesty;
        QWidget *varianty = pnCesty->findChild<QWidget *>(QStringLiteral("pnVariantyCesty"));
        ASSERT_TRUE(varianty);
        EXPECT_EQ(varianty->maximumWidth(), QWIDGETSIZE_MAX);
        EXPECT_GT(varianty->width(), 100);
        // The stored share, as near as the page's own layout lets it be.
        if (c.applied) {
            // A tenth is allowed either way: 260 may come out between 234 and 286, and 240 between
            // 216 and 264.
            EXPECT_NEAR(pnCesty->height(), c.cesty, c.cesty / 10);
            EXPECT_NEAR(varianty->width(), c.varianty, c.varianty / 10);
        }
        // The user moves the splitter: that size is what the file keeps.
        const QList<int> sizes = split->sizes();
        // What the first panel gains the second loses, so the total is unchanged and the splitter
        // need not scale the sizes.
        split->setSizes({sizes[0] + 40, sizes[1] - 40});
        QTest::qWait(20);
        o.p->WriteData();
        // Compared with the panel's real height, not with the size asked for, as minimum sizes may
        // have kept the splitter from going the full 40 pixels.
        EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Desktop\\"), kCestyKey, -1), pnCesty->height());
        EXPECT_EQ(o.data.ReadInteger(QStringLiteral("\\Desktop\\"), kVariantyKey, -1), varianty->width());
    }
}

// A page laid out anew (the route's inputs going below the pictures on a
// narrow side) and a window of another height share the splitter's space out
// again: the panel keeps the size the file gave it, the other panel takes
// the difference, and a panel squeezed for a moment gets its size back.
TEST(PanelSizes, AStoredSizeStaysWhenTheSplitterIsSharedOutAnew)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *sp = new QSplitter(Qt::Vertical, &host);
    layout->addWidget(sp);
    auto *lists = new QWidget(sp);
    auto *inputs = new QWidget(sp);
    inputs->setMinimumHeight(100);
    TPanelSizes sizes;
    // The size is given before the window is shown, when the splitter has no height to share out
    // yet, so it has to be applied later, on layout.
    sizes.Load(lists, 200);
    host.resize(400, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists->height() == 200; }, 2000)) << lists->height();

    const struct
    {
        // One step is a window height, the minimum height of the inputs and the height the lists
        // must then have. The steps run one after another on the same splitter, so each starts
        // from what the last one left.
        int height, inputsMinimum, lists;
    } steps[] = {
        {900, 100, 200}, {500, 100, 200}, {800, 100, 200},
        // The inputs in a column need more than is left: the lists give way
        // for as long as that lasts.
        {600, 480, 600 - 480 - sp->handleWidth() - 2 * layout->contentsMargins().top()},
        {900, 480, 200}, {700, 100, 200},
    };
    for (const auto &s : steps) {
        // The minimum is set before the resize, so the new height is shared out with the new
        // demand already in force.
        inputs->setMinimumHeight(s.inputsMinimum);
        host.resize(400, s.height);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lists->height() == s.lists; }, 1000))
            << s.height << " px, inputs from " << s.inputsMinimum << ": lists " << lists->height();
    }
    // The remembered size is still 200, so the squeezed height of one step was never taken for the
    // user's choice.
    EXPECT_EQ(sizes.Size(lists), 200);
}

// --- The building's values ---------------------------------------------------------

// The values of the current building come back into the page, and the next
// save writes them, not the form's defaults.
TEST_F(Seznamy, TheBuildingsValuesComeBackAndTheNextSaveKeepsThem)
{
    // The values are put into the project's own section before the pages read it; they have to
    // appear as those of the current building.
    Okno o(QStringLiteral("vdcalc/projekt.vdn"), true, [](tDataFile &d) {
        d.WriteBool(QStringLiteral("\\Objekt\\"), QStringLiteral("UzPodlU"), true);
        d.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("UzPodl"), 3);
        d.WriteBool(QStringLiteral("\\Objekt\\"), QStringLiteral("Hu"), true);
        d.WriteFloat(QStringLiteral("\\Objekt\\"), QStringLiteral("H"), 9.5);
    });
    TBudovy *b = o.p->Budovy();
    EXPECT_TRUE(b->UzPodlU->isChecked());
    EXPECT_EQ(b->UzPodl->text(), QStringLiteral("3"));
    EXPECT_TRUE(b->UzPodl->isEnabled());
    EXPECT_TRUE(b->Hu->isChecked());
    EXPECT_EQ(b->H->text(), QStringLiteral("9,50"));
    // Filling the page from the file must not count as a change, or merely opening a project would
    // mark it as edited.
    EXPECT_EQ(o.zmeny, 0);

    o.p->WriteData();
    const QString sekce = b->aBudova()->Section();
    // Read back from the section of the current building after the save. A page that had kept its
    // defaults would have written an unticked box and a count of 1 here.
    EXPECT_TRUE(o.data.ReadBool(sekce, QStringLiteral("UzPodlU"), false));
    EXPECT_EQ(o.data.ReadInteger(sekce, QStringLiteral("UzPodl"), 0), 3);
    EXPECT_DOUBLE_EQ(o.data.ReadFloat(sekce, QStringLiteral("H"), 0), 9.5);
}

} // namespace

TEST_F(Seznamy, TisknoutUsekOffersEveryPartWithItsPrintOption)
{
    Okno w(QStringLiteral("vdcalc/projekt.vdn"));
    auto *menu = w.root->findChild<QMenu *>(QStringLiteral("mnTiskUseku"));
    ASSERT_NE(menu, nullptr) << "the compartment list's menu has \"Tisknout úsek\"";
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    // The order matters as well as the wording, because the entries are triggered in this order
    // below and matched with the print options by position.
    EXPECT_EQ(captions, (QStringList{"Všechno", "Jen riziko", "Jen cesty", "Jen odstupy", "Jen odvětrávání",
                                     "Jen tabulku odolností"}));
    // A compartment is selected first, as the entries print the current one.
    w.vyberUsek(QStringLiteral("Sklad"));
    for (QAction *a : menu->actions())
        a->trigger();
    // The numbers pair up with the captions above: "Všechno" gives -81, "Jen riziko" 9, "Jen
    // cesty" 2, "Jen odstupy" 4, "Jen odvětrávání" 256 and "Jen tabulku odolností" 32. Each entry
    // must call the host once.
    EXPECT_EQ(w.tisky, (QList<int>{-81, 9, 2, 4, 256, 32}));
}
