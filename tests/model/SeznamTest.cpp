/*
 * Drives the lists of compartments, rooms and escape route variants through fakes of the project,
 * the list boxes and the name dialog. Answers are queued in the fake prompt before the call that
 * asks for them, and an item is reached through its line in the list box. Write stores the
 * members' GUIDs in the data file, from which a second FakeProject on the same file reads them
 * back. Copying turns an item into text lines headed by its list's marker, and pasting makes new
 * items with new GUIDs from them. The flags gAutoPaste and gLoadingProject are global, so they are
 * set back after use.
 */
#include "ModelFakes.h"

#include "Common.h"
#include "Errors.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

struct Lists : ::testing::Test
{
    void SetUp() override
    {
        // The flag is global and a paste can leave it on; a test that began with it on would skip
        // the name dialog and leave its queued answers unused.
        gAutoPaste = false;
        // Marks the file as version 5, the one the conversion test ends at. It is written before
        // the project is made on the file.
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(&f);
    }
    void TearDown() override { gAutoPaste = false; }

    tUseky &useky() { return *project->Useky(); }
    tMistnosti &mistnosti() { return *project->Mistnosti(); }

    // A new item named by the dialog.
    tPol *create(tSeznam &list, const QString &name)
    {
        // The answer is queued first because CreatePol asks during the call. The new item is then
        // the current one, which is what AktPol returns.
        prompt.answers.push_back({name});
        list.CreatePol();
        return list.AktPol();
    }

    // The marker line comes first and is made from the box's tag, by which PastePol tells its own
    // list's copies from others. An item must be selected, since WorkPol throws EAbort otherwise.
    QStringList clipboard(tSeznam &list)
    {
        QStringList S = {ListClipboardMarker(list.JLB->Tag())};
        list.WorkPol()->CopyTo(S);
        return S;
    }

    // Sections without lines are passed over, so a section that was emptied does not count as
    // present.
    QStringList sectionNames() const
    {
        QStringList r;
        for (qsizetype i = 0; i < f.Count(); ++i)
            if (!f.SectionLines(i).isEmpty())
                r << f.SectionName(i);
        return r;
    }

    // The compartment "Úsek" of P with its rooms Names, written.
    tUsek *usekSMistnostmi(FakeProject &p, const QStringList &names)
    {
        // The compartment is made first, so that it exists when the rooms are added to it one by
        // one. Both lists are written at the end, so the file holds the members as well as the
        // items.
        prompt.answers.push_back({QStringLiteral("Úsek")});
        p.Useky()->CreatePol();
        auto *u = p.Useky()->AktUsek();
        for (const QString &name : names) {
            prompt.answers.push_back({name});
            p.Mistnosti()->CreatePol();
            u->ApendMistnost(p.Mistnosti()->AktMistnost());
        }
        p.Mistnosti()->Write();
        p.Useky()->Write();
        return u;
    }

    // The clipboard's lines of usekSMistnostmi's compartment U, copied with
    // its rooms.
    QStringList copiedWithRooms(FakeProject &p, const QStringList &names, tUsek *&u)
    {
        // Must be on before CopyTo, or the rooms would not go into the lines. It stays on after
        // the return, and a test that wants a paste without rooms turns it off again.
        p.copyMistnosti = true;
        u = usekSMistnostmi(p, names);
        QStringList S = {ListClipboardMarker(p.usekBox.Tag())};
        u->CopyTo(S);
        return S;
    }

    // Members are destroyed from the last to the first, so the project goes before the data file
    // it points to and before the prompt.
    FakePrompt prompt;
    tDataFile f;
    std::unique_ptr<FakeProject> project;
};

// A compartment with variants of escape routes whose routes share one list box.
struct Variants
{
    Variants(tDataFile &f, tUsek *usek, FakeListBox &box, FakeListBox &subBox) : usek(usek)
    {
        // The function that makes the items keeps references to the data file and the route box
        // and the pointer to the compartment, so all three must outlive the list. The routes of
        // all variants go to that one box.
        list = std::make_unique<tSeznamVar>(
            usek->Section(), QStringLiteral("Cesty"), QStringLiteral("Cesta"), &f,
            [&f, usek, &subBox](const QString &n) -> tPol * { return NewPol<TestVarianta>(n, &f, usek, &subBox); },
            &box);
        list->Read();
    }
    tUsek *usek;
    std::unique_ptr<tSeznamVar> list;
};

} // namespace

// --- naming ---------------------------------------------------------------------------------

TEST_F(Lists, NewItemsAreNumberedByTheLineCount)
{
    // The number starts at the count of lines and goes up while the name is taken, whatever its
    // letter case. In the last case there are four lines with the placeholder; 4 and 5 are taken,
    // so the result is 6.
    const struct
    {
        QStringList lines;
        QString expected;
    } cases[] = {
        // The new item's placeholder line counts: the first item is number 1.
        {{}, QStringLiteral("Místnost 1")},
        {{"a", "b", "c"}, QStringLiteral("Místnost 4")},
        {{"a", "Místnost 4", "c"}, QStringLiteral("Místnost 5")},
        {{"a", "MÍSTNOST 4", "místnost 5"}, QStringLiteral("Místnost 6")},
    };
    for (const auto &c : cases) {
        project->roomBox.lines.clear();
        for (const QString &l : c.lines)
            project->roomBox.lines.append({l, nullptr});
        project->roomBox.lines.append({QStringLiteral("˙˙˙"), nullptr});
        // The qualified name calls the base class's version even if the room list has its own.
        EXPECT_EQ(mistnosti().tSeznam::GetNameNewPol(), c.expected) << c.lines.join(u',').toStdString();
    }
    project->roomBox.lines.clear();

    // The pattern equals the one line present, and without a number the next try would be the same
    // name again; it has to be returned although it is taken.
    FakeListBox fixed(5, QStringLiteral("Cesta"));
    fixed.lines = {{QStringLiteral("Cesta"), nullptr}};
    tSeznam plain(QString(), QString(), QString(), &f, nullptr, &fixed);
    EXPECT_EQ(plain.GetNameNewPol(), QStringLiteral("Cesta")) << "a pattern without a number must not loop";
}

TEST_F(Lists, CreateAsksForTheNameWithTheListsTexts)
{
    // The blanks around the typed name are cut off before it reaches the item and the list box.
    tPol *u = create(useky(), QStringLiteral("  Sklad  "));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Name, QStringLiteral("Sklad"));
    EXPECT_EQ(project->usekBox.texts(), QStringList{QStringLiteral("Sklad")});
    EXPECT_EQ(prompt.captions.last(), QStringLiteral("Nový požární úsek"));
    // The first item of a list is number 1.
    EXPECT_EQ(prompt.proposed.last(), QStringLiteral("Úsek 1"));
    create(mistnosti(), QStringLiteral("Kancelář"));
    EXPECT_EQ(prompt.captions.last(), QStringLiteral("Nová místnost"));
    EXPECT_EQ(mistnosti().PopisNewPol(), QStringLiteral("Vložte název nové místnosti:"));
    EXPECT_EQ(useky().PopisNewPol(), QStringLiteral("Vložte název nového požárního úseku:"));

    // Names need not be unique: the identity is the GUID.
    tPol *twin = create(mistnosti(), QStringLiteral("Kancelář"));
    EXPECT_EQ(mistnosti().Count(), 2);
    EXPECT_NE(twin->GUID(), mistnosti().rPol(0)->GUID());

    // A cancelled dialog leaves the list as it was.
    prompt.answers.push_back({QString(), false});
    // CreatePol has to take its placeholder line out again and select the item selected before, at
    // index 1.
    EXPECT_THROW(mistnosti().CreatePol(), EAbort);
    EXPECT_EQ(project->roomBox.texts(), QStringList({QStringLiteral("Kancelář"), QStringLiteral("Kancelář")}));
    EXPECT_EQ(mistnosti().Index(), 1);

    // A fixed name skips the dialog.
    mistnosti().NewItemName = QStringLiteral("Chodba");
    // The count is kept to show that the next CreatePol asked nothing; no answer is queued for it
    // either.
    const int asked = int(prompt.captions.size());
    mistnosti().CreatePol();
    EXPECT_EQ(mistnosti().AktPol()->Name, QStringLiteral("Chodba"));
    EXPECT_EQ(prompt.captions.size(), asked);
}

TEST_F(Lists, MembersAndSelectionAreStoredAndReadBack)
{
    create(useky(), QStringLiteral("A"));
    create(useky(), QStringLiteral("B"));
    // SetIndex just marks the line; Click is what a user's choice does. Both happen before Write,
    // which stores the index 0 along with the GUIDs.
    useky().SetIndex(0);
    project->usekBox.Click();
    useky().Write();
    const QString a = useky().rPol(0)->GUID(), b = useky().rPol(1)->GUID();
    EXPECT_EQ(f.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky")), a + u',' + b);
    // The default -9 tells a stored 0 from a missing entry.
    EXPECT_EQ(f.ReadInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Úsek"), -9), 0);
    EXPECT_EQ(project->nameUpdates, QList<bool>({true, false}));

    FakeProject again(&f);
    again.Useky()->Read();
    EXPECT_EQ(again.usekBox.texts(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // The GUID is passed in lower case although it is stored otherwise; the look-up must not
    // depend on the case.
    EXPECT_EQ(again.Useky()->UsekByGUID(b.toLower())->Name, QStringLiteral("B"));
    EXPECT_EQ(again.Useky()->IndexOfGUID(a), 0);
    // Text with a tab is taken by the GUID behind it, so the "x" in front does not matter. Text
    // without one is compared with the names, again without regard to case.
    EXPECT_EQ(again.Useky()->UsekByName(QStringLiteral("x\t") + b)->Name, QStringLiteral("B"));
    EXPECT_EQ(again.Useky()->UsekByName(QStringLiteral("b"))->Name, QStringLiteral("B"));
    EXPECT_EQ(again.Useky()->UsekByGUID(NovyGUID()), nullptr);

    // Stored selections beyond the lines are clamped.
    for (const auto &[stored, expected] : {std::pair{-1, 0}, std::pair{7, 1}, std::pair{1, 1}}) {
        // There are two items, so the valid places are 0 and 1: -1 becomes 0, 7 becomes 1, and 1
        // stays.
        f.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("Úsek"), stored);
        again.Useky()->Read();
        EXPECT_EQ(again.Useky()->Index(), expected) << stored;
    }
}

TEST_F(Lists, ReadingAgainFreesTheItemsReadBefore)
{
    create(useky(), QStringLiteral("A"));
    create(useky(), QStringLiteral("B"));
    useky().Write();

    FakeProject again(&f);
    again.Useky()->Read();
    // A QPointer turns null when its object is destroyed, so it can be asked after the second
    // Read, where a plain pointer would dangle.
    const QPointer<tPol> first = again.Useky()->rPol(0), second = again.Useky()->rPol(1);
    again.Useky()->Read();
    // The sanitizer run shows a leak as well; here the objects are gone.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(again.usekBox.texts(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(Lists, AnItemNamedSeveralTimesIsHeldOnce)
{
    create(useky(), QStringLiteral("A"));
    create(useky(), QStringLiteral("B"));
    useky().Write();
    const QString a = useky().rPol(0)->GUID(), b = useky().rPol(1)->GUID();
    // Repeated in another letter case and with blanks, as an edited file may have it.
    QStringList repeated;
    // Makes 1500 entries for two items: A as stored, B in lower case with a blank in front, and B
    // as stored.
    for (int i = 0; i < 500; ++i)
        repeated << a << u' ' + b.toLower() << b;
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), repeated.join(u','), wsCommaSep);

    FakeProject again(&f);
    again.Useky()->Read();
    EXPECT_EQ(again.usekBox.texts(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    again.Useky()->Write();
    // Writing stores what the list holds, so the repeated entries are gone from the file too.
    EXPECT_EQ(f.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky")), a + u',' + b);
}

TEST_F(Lists, HighestSafetyDegreeOfTwoCompartments)
{
    create(useky(), QStringLiteral("A"))->setProperty("x", 0);
    create(useky(), QStringLiteral("B"));
    useky().GetUsek(0)->StupenPozBezpecnosti = 3;
    useky().GetUsek(1)->StupenPozBezpecnosti = 5;
    const QString a = useky().rPol(0)->GUID(), b = useky().rPol(1)->GUID();
    // A GUID that is empty or belongs to no compartment counts as degree 0: with 3 for A the pair
    // gives 3, and two unknown ones give 0.
    const struct
    {
        QString u1, u2;
        int expected;
    } cases[] = {
        {a, b, 5}, {b, a, 5}, {a, QString(), 3}, {a, a, 3}, {a, NovyGUID(), 3}, {NovyGUID(), b, 5}, {NovyGUID(), NovyGUID(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(useky().MaxSPB(c.u1, c.u2), c.expected);
}

// --- deleting -----------------------------------------------------------------------------

TEST_F(Lists, DeletingMovesTheSelection)
{
    // The selection keeps its line number, so the item that moved up gets it. If the last line was
    // deleted, it goes to the new last one, and in an empty list it is -1.
    const struct
    {
        int count, deleted;
        QStringList left;
        int selected;
    } cases[] = {
        {3, 2, {"0", "1"}, 1},
        {3, 0, {"1", "2"}, 0},
        {3, 1, {"0", "2"}, 1},
        {1, 0, {}, -1},
    };
    for (const auto &c : cases) {
        // A project of its own for each case: its lists are not read, so they start empty although
        // the file is shared.
        FakeProject p(&f);
        for (int i = 0; i < c.count; ++i) {
            prompt.answers.push_back({QString::number(i)});
            p.Mistnosti()->CreatePol();
        }
        p.Mistnosti()->SetIndex(c.deleted);
        // Kept before the deletion because the item is gone afterwards, while the test still has
        // to ask the file for its section.
        const QString section = p.Mistnosti()->AktPol()->Section();
        ASSERT_TRUE(f.SectionExists(section));
        prompt.yes = true;
        EXPECT_TRUE(p.Mistnosti()->ErasePol());
        // The items are named by their numbers, so the name in the question is the deleted index.
        EXPECT_EQ(prompt.questions.last(),
                  QStringLiteral("Opravdu chcete vymazat \"%1\"?|Pozor").arg(c.deleted));
        EXPECT_EQ(p.roomBox.texts(), c.left);
        EXPECT_EQ(p.Mistnosti()->Index(), c.selected);
        EXPECT_FALSE(f.SectionExists(section));
    }
    FakeProject p(&f);
    create(*p.Mistnosti(), QStringLiteral("zůstane"));
    prompt.yes = false;
    EXPECT_FALSE(p.Mistnosti()->ErasePol());
    EXPECT_EQ(p.Mistnosti()->Count(), 1);
    // With nothing selected WorkPol ends the action by EAbort instead of giving a null pointer to
    // the caller.
    p.Mistnosti()->SetIndex(-1);
    EXPECT_THROW(p.Mistnosti()->WorkPol(), EAbort);
}

TEST_F(Lists, DeletingARoomReleasesItFromItsCompartment)
{
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    auto *m = static_cast<tMistnost *>(create(mistnosti(), QStringLiteral("Sklad")));
    u->ApendMistnost(m);
    EXPECT_EQ(m->Usek(), u);
    // Adding the room also writes the compartment's name into the room's own section.
    EXPECT_EQ(f.ReadString(m->Section(), QStringLiteral("NazevUseku")), QStringLiteral("Úsek"));
    mistnosti().DeletePol();
    // The compartment must drop the room by itself during the deletion, or it would go on counting
    // an object that no longer exists.
    EXPECT_EQ(u->PocMistnosti(), 0);
}

TEST_F(Lists, RoomsAreFoundByGuidAfterTheListChanged)
{
    tPol *a = create(mistnosti(), QStringLiteral("Sklad"));
    tPol *b = create(mistnosti(), QStringLiteral("Dílna"));
    // These look-ups come before the list changes, so that an index kept from them would be out of
    // date below.
    EXPECT_EQ(mistnosti().NajdiPodleGUID(b->GUID().toLower()), b);
    EXPECT_EQ(mistnosti().NajdiPodleGUID(a->GUID()), a);
    // Deleting the first room moves the second to its place; the index of
    // the earlier look-ups must not give the deleted one or a wrong one.
    const QString guidA = a->GUID();
    mistnosti().JLB->SetItemIndex(0);
    mistnosti().DeletePol();
    EXPECT_EQ(mistnosti().NajdiPodleGUID(guidA), nullptr);
    EXPECT_EQ(mistnosti().NajdiPodleGUID(b->GUID()), b);
    // An item added after earlier look-ups must be found as well, so an index may not be taken as
    // complete just because it was filled once.
    tPol *c = create(mistnosti(), QStringLiteral("Kancelář"));
    EXPECT_EQ(mistnosti().NajdiPodleGUID(c->GUID()), c);
    // A room stored by its name, as files before GUIDs kept them.
    EXPECT_EQ(mistnosti().NajdiPodleGUID(QStringLiteral("Dílna")), b);
    EXPECT_EQ(mistnosti().NajdiPodleGUID(QStringLiteral("Chodba")), nullptr);
}

// The calculation and the report look a compartment up by GUID through an
// index kept between look-ups: after a deletion or a move of the lines it
// gives the compartment and the place it has now, never a gone one.
TEST_F(Lists, CompartmentsAreFoundByGuidAfterTheListChanged)
{
    tPol *a = create(useky(), QStringLiteral("A"));
    tPol *b = create(useky(), QStringLiteral("B"));
    tPol *c = create(useky(), QStringLiteral("C"));
    const QString guidA = a->GUID();
    // Asks for the object and its line together, as the two could go wrong separately: the right
    // compartment may come with the place it had before.
    const auto found = [&](const QString &guid) { return std::pair{useky().UsekByGUID(guid), useky().IndexOfGUID(guid)}; };
    EXPECT_EQ(found(b->GUID().toLower()), std::pair(static_cast<tUsek *>(b), 1));
    EXPECT_EQ(found(guidA), std::pair(static_cast<tUsek *>(a), 0));

    const tLines l = project->usekBox.lines;
    // The lines are moved in the box directly and the list is not told, so it has to notice the
    // new order at the next look-up. The order is now C, A, B.
    project->usekBox.lines = {l[2], l[0], l[1]};
    EXPECT_EQ(found(c->GUID()), std::pair(static_cast<tUsek *>(c), 0));
    EXPECT_EQ(found(guidA), std::pair(static_cast<tUsek *>(a), 1));
    EXPECT_EQ(found(b->GUID()), std::pair(static_cast<tUsek *>(b), 2));

    useky().JLB->SetItemIndex(1);
    useky().DeletePol();
    EXPECT_EQ(found(guidA), std::pair(static_cast<tUsek *>(nullptr), -1));
    EXPECT_EQ(found(b->GUID()), std::pair(static_cast<tUsek *>(b), 1));
    tPol *d = create(useky(), QStringLiteral("D"));
    EXPECT_EQ(found(d->GUID()), std::pair(static_cast<tUsek *>(d), 2));
    EXPECT_EQ(found(c->GUID()), std::pair(static_cast<tUsek *>(c), 0));
}

// --- copying and pasting ---------------------------------------------------------------------

TEST_F(Lists, PastedTwiceGivesTwoItemsWithTheirSubItems)
{
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    FakeListBox varBox(21, QStringLiteral("Varianta %d")), subBox(22, QStringLiteral("Cesta %d"));
    Variants v(f, u, varBox, subBox);
    // This list works the other way round: the line is in the box first, selected and without an
    // item, and CreatePol makes the item for it under the line's text, without a dialog.
    varBox.lines.append({QStringLiteral("Varianta A"), nullptr});
    varBox.index = 0;
    v.list->CreatePol();
    auto *va = static_cast<TestVarianta *>(v.list->AktPol());
    ASSERT_NE(va, nullptr);
    va->Polozky->Read();
    // Sub-items are named by the list box's pattern, without a dialog.
    va->Polozky->CreatePol();
    va->Polozky->CreatePol();
    EXPECT_EQ(subBox.texts(), QStringList({QStringLiteral("Cesta 1"), QStringLiteral("Cesta 2")}));
    // The one dialog so far was that of the compartment.
    EXPECT_TRUE(prompt.captions.size() == 1);
    // The result is stored under the key <delka>, which is read again below: the copies must not
    // carry it over.
    va->WriteResult(QStringLiteral("delka"), 12.0);
    v.list->Write();

    const QStringList S = clipboard(*v.list);
    // The tag 21 is written in hexadecimal, as 15.
    EXPECT_EQ(S.first(), QStringLiteral("Velodan: SeznamID=00000015"));
    gAutoPaste = true; // the dialog's "vložit bez dotazování" of an earlier paste
    v.list->PastePol(S);
    // Pasting the same lines again must draw new GUIDs again; reusing those of the first paste
    // would make two items share one section.
    v.list->PastePol(S);
    ASSERT_EQ(v.list->Count(), 3);
    QSet<QString> guids, subGuids;
    for (int i = 0; i < 3; ++i) {
        auto *var = static_cast<TestVarianta *>(v.list->rPol(i));
        guids.insert(var->GUID().toUpper());
        EXPECT_EQ(var->Name, QStringLiteral("Varianta A"));
        ASSERT_EQ(var->Polozky->Count(), 2) << i;
        for (int k = 0; k < 2; ++k) {
            tPol *p = var->Polozky->rPol(k);
            subGuids.insert(p->GUID().toUpper());
            // The path of a route contains its variant's GUID, so pasting has to replace that in
            // the paths below as well as in the variant itself.
            EXPECT_TRUE(p->Section().contains(var->GUID())) << p->Section().toStdString();
            EXPECT_TRUE(f.SectionExists(p->Section()));
        }
        if (i > 0) {
            EXPECT_TRUE(var->ReadStr(QStringLiteral("<delka>"), QString()).isEmpty()) << "pasted items are calculated anew";
        }
    }
    EXPECT_EQ(guids.size(), 3);
    // Three variants with two routes each: six different GUIDs, the original's among them.
    EXPECT_EQ(subGuids.size(), 6);
    const QStringList names = sectionNames();
    // A set drops repeated names, so equal sizes mean that no section is in the file twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

TEST_F(Lists, VariantPastedIntoAnotherCompartmentTakesItsPath)
{
    tUsek *u1 = static_cast<tUsek *>(create(useky(), QStringLiteral("První")));
    tUsek *u2 = static_cast<tUsek *>(create(useky(), QStringLiteral("Druhý")));
    FakeListBox varBox(21), subBox(22);
    Variants v1(f, u1, varBox, subBox);
    varBox.lines = {{QStringLiteral("A"), nullptr}};
    varBox.index = 0;
    v1.list->CreatePol();
    auto *va = static_cast<TestVarianta *>(v1.list->AktPol());
    va->Polozky->Read();
    va->Polozky->CreatePol();
    v1.list->Write();
    // The copied lines hold paths with the first compartment's GUID, which the paste below has to
    // exchange for the second's.
    const QStringList S = clipboard(*v1.list);

    // The boxes are new but have the same tags, so the marker of the first list is accepted by the
    // second.
    FakeListBox varBox2(21), subBox2(22);
    Variants v2(f, u2, varBox2, subBox2);
    v2.list->Read();
    prompt.answers.push_back({QStringLiteral("Kopie")});
    v2.list->PastePol(S);
    auto *copy = static_cast<TestVarianta *>(v2.list->AktPol());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, QStringLiteral("Kopie"));
    EXPECT_TRUE(copy->Section().startsWith("\\Varianta cesty\\" + u2->GUID() + "\\"));
    ASSERT_EQ(copy->Polozky->Count(), 1);
    // The route lies two levels down: both the compartment's and the variant's GUID in its path
    // must be the new ones.
    EXPECT_TRUE(copy->Polozky->rPol(0)->Section().startsWith("\\Cesta\\" + u2->GUID() + "\\" + copy->GUID() + "\\"));
    // The route box was given no name pattern here, so the name is not "Cesta 1" as in the test
    // before.
    EXPECT_EQ(copy->Polozky->rPol(0)->Name, QStringLiteral("Položka 1"));
    for (const QString &name : sectionNames()) {
        // Looks at whatever sections belong to the copy; one that still names the first
        // compartment would tie the copy to a foreign owner.
        if (name.contains(copy->GUID())) {
            EXPECT_FALSE(name.contains(u1->GUID())) << name.toStdString();
        }
    }
}

TEST_F(Lists, DuplicateWithoutMarkerKeepsTheOwner)
{
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    FakeListBox varBox(21), subBox(22);
    Variants v(f, u, varBox, subBox);
    varBox.lines = {{QStringLiteral("A"), nullptr}};
    varBox.index = 0;
    v.list->CreatePol();
    v.list->Write();
    prompt.answers.push_back({QStringLiteral("A2")});
    // Duplicating goes through the same naming dialog as a paste but needs no clipboard lines from
    // the caller. The copy must land under the compartment of its original.
    v.list->DuplikPol();
    ASSERT_EQ(v.list->Count(), 2);
    EXPECT_EQ(v.list->AktPol()->Name, QStringLiteral("A2"));
    EXPECT_TRUE(v.list->AktPol()->Section().contains(u->GUID()));
    EXPECT_NE(v.list->rPol(0)->GUID(), v.list->rPol(1)->GUID());
}

TEST_F(Lists, GuidsAreReplacedWhateverTheirLetterCase)
{
    create(mistnosti(), QStringLiteral("Sklad"));
    mistnosti().Write();
    QStringList S = clipboard(mistnosti());
    // A copy edited by hand or by an older program: the GUID in lower case.
    for (QString &line : S)
        if (line.startsWith(u'['))
            line = line.toLower();
    // Without this each paste would ask for a name, and no answers are queued.
    gAutoPaste = true;
    mistnosti().PastePol(S);
    mistnosti().PastePol(S);
    ASSERT_EQ(mistnosti().Count(), 3);
    QSet<QString> sections;
    // Upper case makes names that differ just in letter case count as one, so a lower-case GUID
    // that was not replaced cannot pass as a new section.
    for (int i = 0; i < 3; ++i)
        sections.insert(mistnosti().rPol(i)->Section().toUpper());
    EXPECT_EQ(sections.size(), 3);
}

TEST_F(Lists, ClipboardOfAnotherListIsRefused)
{
    create(mistnosti(), QStringLiteral("Sklad"));
    const QStringList S = clipboard(mistnosti());
    // The first matching handler runs, so EAbort stands before the more general Exception. A
    // refusal has to carry a message the user can read.
    try {
        useky().PastePol(S);
        FAIL() << "pasted";
    } catch (const EAbort &) {
        FAIL() << "a silent abort hides the reason";
    } catch (const Exception &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(useky().Count(), 0);
    EXPECT_EQ(mistnosti().Count(), 1);
}

TEST_F(Lists, CompartmentPastedWithOrWithoutItsRooms)
{
    for (bool withRooms : {false, true}) {
        // Each round has its own file, since the round without rooms would leave its items to the
        // next one.
        tDataFile file;
        file.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        FakeProject p(&file);
        tUsek *u = nullptr;
        const QStringList S = copiedWithRooms(p, {QStringLiteral("Sklad"), QStringLiteral("Dílna")}, u);

        // The copied lines hold the rooms in both rounds; the flag at the time of pasting decides
        // whether they are taken.
        p.copyMistnosti = withRooms;
        // "vložit bez dotazování": the rooms follow without further questions.
        prompt.answers.push_back({QStringLiteral("Úsek kopie"), true, true});
        const int asked = int(prompt.captions.size());
        p.Useky()->PastePol(S);
        EXPECT_EQ(prompt.captions.size(), asked + 1);
        // The answer turned asking off for this paste; the flag is global and would still hold in
        // the next round.
        gAutoPaste = false;
        tUsek *copy = p.Useky()->AktUsek();
        ASSERT_NE(copy, u);
        EXPECT_EQ(copy->Name, QStringLiteral("Úsek kopie"));
        // The materials are copied from the old compartment's GUID to the new one's, once, whether
        // or not the rooms come along.
        EXPECT_EQ(p.materialCopies, QStringList{u->GUID() + QStringLiteral("->") + copy->GUID()});
        EXPECT_EQ(p.closureCopies.size(), 1);
        if (!withRooms) {
            EXPECT_EQ(p.Mistnosti()->Count(), 2);
            EXPECT_EQ(copy->PocMistnosti(), 0);
            continue;
        }
        // Two original rooms and two pasted ones. The pasted ones follow at places 2 and 3, in the
        // order of the originals.
        ASSERT_EQ(p.Mistnosti()->Count(), 4);
        ASSERT_EQ(copy->PocMistnosti(), 2);
        for (int i = 0; i < 2; ++i) {
            tMistnost *m = copy->rMistnostI(i);
            EXPECT_EQ(m, p.Mistnosti()->rMistnost(2 + i));
            EXPECT_EQ(m->Usek(), copy);
            EXPECT_NE(m->GUID(), p.Mistnosti()->rPol(i)->GUID());
        }
        EXPECT_EQ(u->PocMistnosti(), 2) << "the rooms pasted with a compartment stay out of the selected one";
        // The list of rooms in the file must name the new GUIDs; with the old ones the copy would
        // claim the original's rooms when read again.
        EXPECT_EQ(file.ReadString(copy->Section(), QStringLiteral("Místnosti")),
                  copy->rMistnostI(0)->GUID() + u',' + copy->rMistnostI(1)->GUID());
    }
}

TEST_F(Lists, CompartmentPasteCancelledAtARoomAddsNothing)
{
    tDataFile &file = f;
    FakeProject &p = *project;
    tUsek *u = nullptr;
    const QStringList S =
        copiedWithRooms(p, {QStringLiteral("Sklad"), QStringLiteral("Dílna"), QStringLiteral("Chodba")}, u);
    // Takes the sections without lines too, so even an empty section left by the cancelled paste
    // would show.
    const auto sekceSouboru = [&file] {
        QStringList n;
        for (qsizetype i = 0; i < file.Count(); ++i)
            n << file.SectionName(i);
        return n;
    };
    const QStringList sekce = sekceSouboru();
    gAutoPaste = false;
    // The compartment and its first two rooms named, the third cancelled.
    prompt.answers.push_back({QStringLiteral("Úsek kopie")});
    prompt.answers.push_back({QStringLiteral("Sklad 2")});
    prompt.answers.push_back({QStringLiteral("Dílna 2")});
    prompt.answers.push_back({QString(), false});
    EXPECT_THROW(p.Useky()->PastePol(S), EAbort);
    // All four answers are used up, so the cancel did come at the third room, after two had been
    // pasted and had to be taken back.
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_EQ(p.Useky()->Count(), 1);
    ASSERT_EQ(p.Mistnosti()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.Mistnosti()->rMistnost(i)->Usek(), u);
    EXPECT_EQ(u->PocMistnosti(), 3);
    EXPECT_EQ(sekceSouboru(), sekce);
    // The copy pattern is switched on for the length of a paste. Left on after a cancel, it would
    // go on changing names.
    EXPECT_FALSE(CopyFlag.Active);
}

TEST_F(Lists, CompartmentPasteFailsForARoomItDoesNotList)
{
    project->copyMistnosti = true;
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    u->Write();
    QStringList S = {ListClipboardMarker(project->usekBox.Tag())};
    u->CopyTo(S);
    // A room section with a GUID of its own, added to the lines of a compartment that has no
    // rooms, so nothing in the compartment refers to it.
    const QString stray = QStringLiteral("[\\Místnost\\%1\\]").arg(NovyGUID());
    S << stray << QStringLiteral("Name=Cizí") << QStringLiteral("GUID=") + NovyGUID();
    gAutoPaste = true;
    try {
        useky().PastePol(S);
        FAIL() << "pasted";
    } catch (const Exception &e) {
        // The message names the whole section line with its brackets, which lets the user find it
        // in the copied text.
        EXPECT_EQ(e.message(), QStringLiteral("Nenašel jsem \"%1\"").arg(stray));
    }
    // A failure must clean up just like a cancel: the pattern is off, the half-pasted compartment
    // is gone and the name kept for it is empty.
    EXPECT_FALSE(CopyFlag.Active);
    EXPECT_EQ(useky().Count(), 1);
    EXPECT_TRUE(useky().NewName.isEmpty());
}

TEST_F(Lists, RoomPastedAloneJoinsTheSelectedCompartment)
{
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    create(mistnosti(), QStringLiteral("Sklad"));
    mistnosti().Write();
    const QStringList S = clipboard(mistnosti());
    prompt.answers.push_back({QStringLiteral("Sklad 2")});
    mistnosti().PastePol(S);
    // The count is 1 and not 2: the first room was created without being added to a compartment,
    // and the paste adds its new room to the selected one.
    EXPECT_EQ(u->PocMistnosti(), 1);
    EXPECT_EQ(u->rMistnostI(0)->Name, QStringLiteral("Sklad 2"));
}

// --- the copy pattern ---------------------------------------------------------------------------

TEST(CopyPattern, ChangesTheNamesLikeTheFirstRename)
{
    TCopyFlag flag;
    flag.StartCopy();
    // The two names differ in their beginning, 1 against 2, and share the rest. So "1.05 Sklad"
    // becomes "2.05 Sklad", while "3.01" does not begin with 1 and stays as it is.
    flag.Puvodni = QStringLiteral("1.01");
    flag.Zmeneny = QStringLiteral("2.01");
    EXPECT_EQ(flag.Oprav(QStringLiteral("1.05 Sklad")), QStringLiteral("2.05 Sklad"));
    EXPECT_EQ(flag.Oprav(QStringLiteral("3.01")), QStringLiteral("3.01"));
    // An addition set besides the pattern goes to the end of the changed name, so "1" becomes "2
    // (kopie)".
    flag.Navic = QStringLiteral(" (kopie)");
    EXPECT_EQ(flag.Oprav(QStringLiteral("1")), QStringLiteral("2 (kopie)"));
    flag.StopCopy();
    EXPECT_FALSE(flag.Active);
    EXPECT_TRUE(flag.Puvodni.isEmpty());
}

// --- versions -------------------------------------------------------------------------------------

TEST(ListVersions, ItemsMoveFromNamesToGuidsStepByStep)
{
    tDataFile f;
    // In a file of version 1 the names serve as identities: they stand in the member lists and in
    // the section paths, down to compartment, variant and route.
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), QStringLiteral("Sklad,Dílna"));
    f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Hala"));
    f.WriteString(QStringLiteral("\\Místnost\\Sklad\\"), QStringLiteral("PlochaM"), QStringLiteral("20"));
    f.WriteString(QStringLiteral("\\Místnost\\Dílna\\"), QStringLiteral("PlochaM"), QStringLiteral("30"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Místnosti"), QStringLiteral("Sklad,Dílna"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Cesty"), QStringLiteral("A"));
    f.WriteString(QStringLiteral("\\Varianta cesty\\Hala\\A\\"), QStringLiteral("Cesty"), QStringLiteral("Chodba"));
    f.WriteString(QStringLiteral("\\Cesta\\Hala\\A\\Chodba\\"), QStringLiteral("Delka"), QStringLiteral("12"));

    FakeBinder binder;
    FakePrompt prompt;
    // Set while old data is read and converted, and set back before the results are checked, since
    // it is global.
    gLoadingProject = true;
    FakeProject p(&f);
    p.Mistnosti()->Read();
    p.Useky()->Read();
    tUsek *u = p.Useky()->AktUsek();
    ASSERT_NE(u, nullptr);
    // Checked before the conversion: the rooms are found by the names in the compartment's list.
    EXPECT_EQ(u->PocMistnosti(), 2);
    // Goes through the steps 1 to 2, 2 to 3, 3 to 4 and 4 to 5. In each step the rooms come before
    // the compartments, whose lists refer to them.
    for (int v = 1; v < 5; ++v) {
        p.Mistnosti()->PrevedVerzi(v, v + 1, QString());
        p.Useky()->PrevedVerzi(v, v + 1, QString());
    }
    gLoadingProject = false;
    // The new version is written after the last step, so that the project made below reads the
    // file as a current one.
    f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);

    for (const char *old : {"\\Místnost\\Sklad\\", "\\Místnost\\Dílna\\", "\\Úsek\\Hala\\",
                            "\\Varianta cesty\\Hala\\A\\", "\\Cesta\\Hala\\A\\Chodba\\"})
        EXPECT_TRUE(f.FindSection(QString::fromUtf8(old)).isEmpty()) << old;
    tMistnost *sklad = p.Mistnosti()->rMistnost(0);
    EXPECT_EQ(sklad->Section(), "\\Místnost\\" + sklad->GUID() + "\\");
    EXPECT_EQ(f.ReadString(sklad->Section(), QStringLiteral("PlochaM")), QStringLiteral("20"));
    EXPECT_EQ(f.ReadString(sklad->Section(), QStringLiteral("Name")), QStringLiteral("Sklad"));
    EXPECT_EQ(f.ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti")),
              sklad->GUID() + u',' + p.Mistnosti()->rPol(1)->GUID());
    // The compartment's own list of rooms is changed to GUIDs along with the project's list; both
    // must give the same two in the same order.
    EXPECT_EQ(f.ReadString(u->Section(), QStringLiteral("Místnosti")),
              sklad->GUID() + u',' + p.Mistnosti()->rPol(1)->GUID());

    auto *var = static_cast<TestVarianta *>(u->VCesty->rPol(0));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->Section(), "\\Varianta cesty\\" + u->GUID() + "\\" + var->GUID() + "\\");
    tPol *route = var->Polozky->rPol(0);
    ASSERT_NE(route, nullptr);
    // Each level of the path is converted: the GUIDs of compartment, variant and route stand where
    // the three names were.
    EXPECT_EQ(route->Section(), "\\Cesta\\" + u->GUID() + "\\" + var->GUID() + "\\" + route->GUID() + "\\");
    EXPECT_EQ(f.ReadString(route->Section(), QStringLiteral("Delka")), QStringLiteral("12"));

    // Read back as a current file, every item finds its section by GUID.
    FakeProject again(&f);
    again.Mistnosti()->Read();
    again.Useky()->Read();
    EXPECT_EQ(again.Useky()->AktUsek()->PocMistnosti(), 2);
    EXPECT_EQ(again.Mistnosti()->rPol(1)->Name, QStringLiteral("Dílna"));
}

// --- recalculation and renaming ------------------------------------------------------------------

TEST_F(Lists, RecalculationVisitsEveryItemAndRestoresTheSelection)
{
    tUsek *u = static_cast<tUsek *>(create(useky(), QStringLiteral("Úsek")));
    for (const char *name : {"A", "B", "C"}) {
        auto *m = static_cast<tMistnost *>(create(mistnosti(), QString::fromUtf8(name)));
        u->ApendMistnost(m);
        // Gives the room some input values; together with its compartment they let the run get
        // through all three rooms.
        for (const char *key : {"PlochaM", "VyskaM", "PNM"})
            m->WriteFloat(QString::fromUtf8(key), 2);
    }
    mistnosti().SetIndex(1);
    project->roomBox.Click();
    mistnosti().Recalc();
    EXPECT_EQ(mistnosti().Index(), 1);
    // The entry is written by the calculation, so finding it in each room shows that none was left
    // out.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.DataType(mistnosti().rPol(i)->Section(), QStringLiteral("<Error>")), dtString) << i;

    // A failing item ends the run, and the selection still comes back.
    u->ReleaseMistnost(mistnosti().rMistnost(2));
    EXPECT_THROW(mistnosti().Recalc(), EAbort);
    EXPECT_EQ(mistnosti().Index(), 1);
    EXPECT_EQ(mistnosti().AktPol()->Name, QStringLiteral("B"));
}

TEST_F(Lists, RenamingInPlace)
{
    create(mistnosti(), QStringLiteral("Sklad"));
    // The text is changed in the box first, as editing in place does; ChangeName then takes it
    // into the item and cuts the blanks.
    project->roomBox.lines[0].text = QStringLiteral("  Archiv ");
    mistnosti().ChangeName();
    EXPECT_EQ(mistnosti().AktPol()->Name, QStringLiteral("Archiv"));
    EXPECT_THROW(mistnosti().ChangeName(), EAbort) << "an unchanged name";
    mistnosti().SetIndex(-1);
    EXPECT_THROW(mistnosti().ChangeName(), EAbort) << "nothing selected";
}

TEST_F(Lists, ItemsOnOnePanelKeepItShown)
{
    create(mistnosti(), QStringLiteral("A"));
    create(mistnosti(), QStringLiteral("B"));
    FakeBinder binder;
    // Both rooms use the one panel. When the second is chosen, the first must become inactive
    // without hiding the panel the second now needs.
    mistnosti().SetIndex(0);
    project->roomBox.Click();
    EXPECT_TRUE(project->roomPanel.visible);
    EXPECT_EQ(project->roomPanel.parentPlace, &project->roomPlace);
    EXPECT_TRUE(mistnosti().rPol(0)->Active);
    EXPECT_FALSE(mistnosti().rPol(1)->Active);
    mistnosti().SetIndex(1);
    project->roomBox.Click();
    EXPECT_TRUE(project->roomPanel.visible);
    EXPECT_TRUE(mistnosti().rPol(1)->Active);
    EXPECT_FALSE(mistnosti().rPol(0)->Active);
}

// The panel's inputs belong to the item it shows. A line marked before its
// item is shown (the press a drag starts with) and a shown item whose line
// moves (a drop within the list, a sort) must give them to no other item.
TEST_F(Lists, ThePanelIsWrittenOnlyIntoTheItemItShows)
{
    FakeBinder binder;
    tPol *a = create(mistnosti(), QStringLiteral("A"));
    tPol *b = create(mistnosti(), QStringLiteral("B"));
    tPol *c = create(mistnosti(), QStringLiteral("C"));
    // Stands for the input on the panel: assigning to it is what typing would be, and reading it
    // shows what the panel displays.
    QString &plocha = project->roomPanel.values[QStringLiteral("PlochaM")];
    // Searches for the item's present line instead of keeping a number, because the lines are
    // moved further down. The Click then shows the item.
    const auto show = [&](tPol *p) {
        for (int i = 0; i < mistnosti().Count(); ++i)
            if (mistnosti().rPol(i) == p)
                mistnosti().SetIndex(i);
        project->roomBox.Click();
    };
    const auto stored = [&](tPol *p) { return f.ReadString(p->Section(), QStringLiteral("PlochaM"), QStringLiteral("?")); };
    for (const auto &[p, v] : {std::pair{a, "40"}, std::pair{b, "12"}, std::pair{c, "7"}}) {
        show(p);
        // Each room gets a value of its own, so a value written into the wrong room can be told by
        // whose it is.
        plocha = QLatin1String(v);
        mistnosti().WritePol();
    }
    ASSERT_EQ(stored(a), QStringLiteral("40"));
    ASSERT_EQ(stored(b), QStringLiteral("12"));

    // B marked while A is on the panel; a copy writes the panel first.
    show(a);
    // Without a Click the line is marked but A stays on the panel. WritePol has to write into A,
    // the item shown; going by the selected line would put 40 into B.
    mistnosti().SetIndex(1);
    mistnosti().WritePol();
    EXPECT_EQ(stored(b), QStringLiteral("12"));
    EXPECT_EQ(stored(a), QStringLiteral("40"));
    EXPECT_EQ(mistnosti().OldPol(), a);

    // A's line goes to the end while A is shown; then B is chosen.
    show(a);
    const tLines l = project->roomBox.lines;
    project->roomBox.lines = {l[1], l[2], l[0]};
    project->roomBox.index = 2;
    // Showing B first writes the panel back into A. If the item were remembered by its line
    // number, A's 40 would end up in B.
    show(b);
    EXPECT_EQ(stored(b), QStringLiteral("12"));
    EXPECT_EQ(stored(a), QStringLiteral("40"));
    EXPECT_EQ(plocha, QStringLiteral("12"));
    EXPECT_EQ(mistnosti().OldPol(), b);

    // A freed item leaves no binding behind.
    show(c);
    mistnosti().DeletePol();
    // The deleted room was the one shown, so the panel must pass to the room selected next and not
    // keep a pointer to the freed one.
    EXPECT_NE(mistnosti().OldPol(), nullptr);
    EXPECT_EQ(mistnosti().OldPol(), mistnosti().AktPol());
}

// A compartment paste cancelled at a room takes the pasted rooms out again
// and marks the room selected before: that room is the one on the panel.
TEST_F(Lists, ACancelledCompartmentPasteShowsTheRoomItSelectsAgain)
{
    FakeProject &p = *project;
    tUsek *u = nullptr;
    const QStringList S =
        copiedWithRooms(p, {QStringLiteral("Sklad"), QStringLiteral("Dílna"), QStringLiteral("Chodba")}, u);
    // The last room made is the current one, so another is chosen and shown here; otherwise
    // falling back to the last line would look like a correct return.
    p.Mistnosti()->SetIndex(0);
    p.roomBox.Click();
    ASSERT_EQ(p.Mistnosti()->OldPol()->Name, QStringLiteral("Sklad"));
    gAutoPaste = false;
    prompt.answers.push_back({QStringLiteral("Úsek kopie")});
    prompt.answers.push_back({QStringLiteral("Sklad 2")});
    // The cancel comes at the second room, when one pasted room is already in the list and has to
    // be removed again.
    prompt.answers.push_back({QString(), false});
    EXPECT_THROW(p.Useky()->PastePol(S), EAbort);
    ASSERT_EQ(p.Mistnosti()->Count(), 3);
    EXPECT_EQ(p.Mistnosti()->AktPol()->Name, QStringLiteral("Sklad"));
    // The selected room and the room on the panel must be the same object; otherwise the next
    // input would go to a room other than the marked one.
    EXPECT_EQ(p.Mistnosti()->OldPol(), p.Mistnosti()->AktPol());
}
