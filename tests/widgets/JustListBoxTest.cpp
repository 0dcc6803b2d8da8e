/*
 * Drives a TJustListBox through real key and mouse events in an active window, then checks its
 * lines, selection, inline editor, notifications and drawing. A ListForm fills and selects the
 * list first and hooks its callbacks afterwards, so the log holds what the test itself triggers.
 * Keys go to the list or to its open editor, whichever is in use, and pending events are processed
 * before the results are read. The alignment test works without the form and measures painted
 * pixels instead.
 */
#include "JustListBox.h"
#include "SlotGuard.h"
#include "WidgetTestUtil.h"

#include "Errors.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list box in an active window, its lines given, with every event recorded.
struct ListForm
{
    // The window comes before the list because the list's initializer takes its address; as the
    // parent it also deletes the list.
    QWidget window;
    TJustListBox *list = new TJustListBox(&window);
    QStringList events;

    explicit ListForm(const QStringList &lines = {}, int selected = -1)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        list->addItems(lines);
        // Each line gets an object equal to its starting row plus 100, so row 1 carries 101. A
        // test can then tell whether the object moved along with its text.
        for (int i = 0; i < lines.size(); ++i)
            list->SetItemObject(i, i + 100);
        if (selected >= 0)
            list->setCurrentRow(selected);
        // Builds a handler that logs the event name and who sent it, "(edit)" for the inline
        // editor and "(list)" for anything else. The handlers keep a pointer to this form, so a
        // ListForm must stay where it was built and not be copied.
        auto record = [this](const char *name) {
            return [this, name](QObject *sender) {
                events << QString::fromLatin1(name)
                        + (qobject_cast<TEditListBox *>(sender) ? QStringLiteral("(edit)")
                                                                : QStringLiteral("(list)"));
            };
        };
        list->OnBeforeInsert = record("BeforeInsert");
        list->OnAfterInsert = record("AfterInsert");
        list->OnBeforeDelete = record("BeforeDelete");
        list->OnAfterDelete = record("AfterDelete");
        list->OnBeforeChange = record("BeforeChange");
        list->OnAfterChange = record("AfterChange");
        // Focus is given only after the window is shown and active, since key() chooses its target
        // by asking the list whether it has the focus.
        showActive(&window);
        list->setFocus();
        settle();
    }

    QStringList lines() const
    {
        QStringList r;
        for (int i = 0; i < list->count(); ++i)
            r << list->item(i)->text();
        return r;
    }

    void key(Qt::Key k)
    {
        // With an editor open the list has lost the focus, so the key goes to the editor. Without
        // focus on the list an editor must exist. The cast gives both branches one type.
        QTest::keyClick(list->hasFocus() ? static_cast<QWidget *>(list) : list->Editor(), k);
        settle();
    }
};

} // namespace

TEST(JustListBoxInsert, InsertIntoEmptyListThenEscapeRemovesTheLine)
{
    // Escape on a line just inserted takes the whole line back. The log shows this as a delete
    // sent by the editor, with no AfterChange, because the text was never accepted.
    ListForm f;
    f.list->SetCanInsert(true);
    f.key(Qt::Key_Insert);
    EXPECT_EQ(f.lines(), QStringList{QStringLiteral("New item")});
    ASSERT_TRUE(f.list->IsEditing());
    EXPECT_EQ(f.list->Editor()->text(), QStringLiteral("New item"));
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.list->IsEditing());
    EXPECT_EQ(f.lines(), QStringList());
    EXPECT_EQ(f.events, (QStringList{"BeforeInsert(list)", "AfterInsert(list)", "BeforeChange(edit)",
                                     "BeforeDelete(edit)", "AfterDelete(edit)"}));
}

TEST(JustListBoxInsert, InsertBeforeTheSelectedLineAndName)
{
    // The new line takes the selected row, 1, and pushes "B" down to row 2. Typing replaces the
    // default text, so the result is "Sklad" with nothing of "New item" left in it.
    ListForm f({"A", "B", "C"}, 1);
    f.list->SetCanInsert(true);
    f.key(Qt::Key_Insert);
    typeText(f.list->Editor(), QStringLiteral("Sklad"));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.lines(), (QStringList{"A", "Sklad", "B", "C"}));
    EXPECT_EQ(f.list->currentRow(), 1);
    EXPECT_TRUE(f.list->hasFocus());
    EXPECT_EQ(f.events, (QStringList{"BeforeInsert(list)", "AfterInsert(list)", "BeforeChange(edit)",
                                     "AfterChange(edit)"}));
}

TEST(JustListBoxInsert, MovingPastTheLastLineAppends)
{
    // Down from row 0 of two lines only moves the selection, while from row 1 there is nowhere to
    // go and a line is added. Return does the same in an empty list. SetEditable is the only
    // permission given here; without it the list stays as it was.
    struct Case { bool editable; Qt::Key key; QStringList lines; int selected; QStringList after; bool editing; };
    const Case cases[] = {
        {true, Qt::Key_Down, {"A", "B"}, 1, {"A", "B", "New item"}, true},
        {true, Qt::Key_Right, {"A", "B"}, 1, {"A", "B", "New item"}, true},
        {true, Qt::Key_Down, {"A", "B"}, 0, {"A", "B"}, false},
        {true, Qt::Key_Return, {}, -1, {"New item"}, true},
        {false, Qt::Key_Down, {"A", "B"}, 1, {"A", "B"}, false},
    };
    for (const Case &c : cases) {
        ListForm f(c.lines, c.selected);
        f.list->SetEditable(c.editable);
        f.key(c.key);
        EXPECT_EQ(f.lines(), c.after);
        EXPECT_EQ(f.list->IsEditing(), c.editing);
    }
}

TEST(JustListBoxDelete, DeleteRemovesTheSelectedLineAndSelectsTheFirst)
{
    // The refused first key leaves no trace in the log, which holds a single delete pair at the
    // end. After row 2 is gone the selection jumps to row 0, not to the neighbouring row.
    ListForm f({"A", "B", "C"}, 2);
    f.key(Qt::Key_Delete);   // not allowed yet
    EXPECT_EQ(f.lines().size(), 3);
    f.list->SetCanDelete(true);
    // Allowing deletion makes the list report itself editable, though SetEditable is not called
    // here.
    EXPECT_TRUE(f.list->Editable());
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.lines(), (QStringList{"A", "B"}));
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_EQ(f.events, (QStringList{"BeforeDelete(list)", "AfterDelete(list)"}));
}

TEST(JustListBoxEdit, EmptiedLineIsDeletedAndTheLastSelected)
{
    // Accepting an empty text deletes the line. Two lines remain and row 1, the last, is selected,
    // unlike the Delete key, which goes to row 0.
    ListForm f({"A", "B", "C"}, 0);
    f.list->SetEditable(true);
    f.key(Qt::Key_F2);
    f.list->Editor()->clear();
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.lines(), (QStringList{"B", "C"}));
    EXPECT_EQ(f.list->currentRow(), 1);
}

TEST(JustListBoxEdit, F2OpensEvenWhenNotEditableButTypingDoesNot)
{
    // Typing needs the editable switch, but F2 does not, and it opens with the line's present
    // text.
    ListForm f({"A", "B"}, 0);
    typeText(f.list, QStringLiteral("x"));
    EXPECT_FALSE(f.list->IsEditing());
    f.key(Qt::Key_F2);
    EXPECT_TRUE(f.list->IsEditing());
    EXPECT_EQ(f.list->Editor()->text(), QStringLiteral("A"));
}

TEST(JustListBoxEdit, TypingOpensTheEditorWithTheCharacter)
{
    // A letter or a digit opens the editor, the punctuation tried here does not. The character
    // replaces the old text: "x" typed on "B" gives "x", not "Bx".
    struct Case { QString typed; bool opens; };
    const Case cases[] = {{"x", true}, {"7", true}, {"-", false}, {".", false}, {"(", false}};
    for (const Case &c : cases) {
        ListForm f({"A", "B"}, 1);
        f.list->SetEditable(true);
        typeText(f.list, c.typed);
        ASSERT_EQ(f.list->IsEditing(), c.opens) << c.typed.toStdString();
        if (c.opens) {
            EXPECT_EQ(f.list->Editor()->text(), c.typed);
            f.key(Qt::Key_Return);
            EXPECT_EQ(f.lines(), (QStringList{"A", c.typed}));
        }
    }
}

TEST(JustListBoxEdit, DoubleClickOpensTheEditorUnlessTheOwnerHandlesIt)
{
    // A handler connected to itemDoubleClicked takes the double click over: it runs once and the
    // editor stays shut, even in an editable list.
    struct Case { bool editable; bool ownHandler; bool opens; };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case &c : cases) {
        ListForm f({"A", "B"}, 0);
        f.list->SetEditable(c.editable);
        int handled = 0;
        if (c.ownHandler)
            QObject::connect(f.list, &QListWidget::itemDoubleClicked, f.list, [&handled] { ++handled; });
        // Row 1 is clicked while row 0 is selected, so the editor has to follow the mouse and not
        // the earlier selection.
        const QPoint at = f.list->visualItemRect(f.list->item(1)).center();
        // A user's double click: a click, then the double click and its release.
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(f.list->viewport(), Qt::LeftButton, {}, at);
        settle();
        ASSERT_EQ(f.list->IsEditing(), c.opens) << c.editable << c.ownHandler;
        EXPECT_EQ(handled, c.ownHandler ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(f.list->currentRow(), 1);
            EXPECT_EQ(f.list->Editor()->text(), QStringLiteral("B"));
        }
    }
}

TEST(JustListBoxEdit, TrimmingOfTheEditedText)
{
    // Only the outer spaces are affected: teLeft drops the two in front and keeps the two behind,
    // and the space between "x" and "y" stays in all four cases.
    struct Case { tTrimEdit trim; QString text; };
    const Case cases[] = {{teAll, "x y"}, {teLeft, "x y  "}, {teRight, "  x y"}, {teNone, "  x y  "}};
    for (const Case &c : cases) {
        ListForm f({"A"}, 0);
        f.list->SetTrimEdit(c.trim);
        f.key(Qt::Key_F2);
        f.list->Editor()->setText(QStringLiteral("  x y  "));
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.lines(), QStringList{c.text});
    }
}

TEST(JustListBoxEdit, EditorIsOverTheLineAndLimited)
{
    // The editor's Tag holds the row being edited, here 2. The limit of 3 cuts typed input, so
    // "abcdef" ends as "abc".
    ListForm f({"A", "B", "C"}, 2);
    f.list->SetMaxLength(3);
    f.key(Qt::Key_F2);
    const QRect line = f.list->visualItemRect(f.list->item(2));
    EXPECT_EQ(f.list->Editor()->geometry().top(), line.top());
    EXPECT_EQ(f.list->Editor()->Tag, 2);
    typeText(f.list->Editor(), QStringLiteral("abcdef"));
    EXPECT_EQ(f.list->Editor()->text(), QStringLiteral("abc"));
}

TEST(JustListBoxEdit, RefusedChangeKeepsTheEditorAndTheOldLine)
{
    QStringList shown;
    // The display is shared by the whole program and this handler refers to a local list, so it is
    // reset at the end of the test.
    SetExceptionDisplay([&](const QString &m) { shown << m; });
    ListForm f({"A", "B"}, 0);
    int attempts = 0;
    // An exception from OnAfterChange vetoes the change: its message is displayed, the line keeps
    // "A" and the editor keeps the focus. This replaces the form's recording handler.
    f.list->OnAfterChange = [&](QObject *) {
        if (++attempts == 1)
            throw Exception(QStringLiteral("Název už existuje"));
    };
    f.key(Qt::Key_F2);
    f.list->Editor()->setText(QStringLiteral("B"));
    f.key(Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Název už existuje")});
    EXPECT_TRUE(f.list->IsEditing());
    EXPECT_TRUE(f.list->Editor()->hasFocus());
    EXPECT_EQ(f.lines(), (QStringList{"A", "B"}));
    // The same text again is tried again, and now accepted.
    f.key(Qt::Key_Return);
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(f.list->IsEditing());
    // The list itself accepts duplicate lines; only the owner's handler had refused the first
    // attempt.
    EXPECT_EQ(f.lines(), (QStringList{"B", "B"}));
    SetExceptionDisplay({});
}

TEST(JustListBoxSort, SortKeepsTheSelectedObject)
{
    // Sorting moves "Sklad" from row 1 to row 3, and the selection follows the line instead of
    // staying on the row. OnClick fires exactly once for it.
    ListForm f({"Chodba", "Sklad", "Archiv", "Kancelář"}, 1);   // "Sklad", object 101
    int clicks = 0;
    f.list->OnClick = [&](QObject *) { ++clicks; };
    f.list->SortList();
    EXPECT_EQ(f.lines(), (QStringList{"Archiv", "Chodba", "Kancelář", "Sklad"}));
    EXPECT_EQ(f.list->currentItem()->text(), QStringLiteral("Sklad"));
    EXPECT_EQ(f.list->ItemObject(f.list->currentRow()).toInt(), 101);
    EXPECT_EQ(clicks, 1);
}

// The lines are drawn as the list's alignment says: against the left edge,
// against the right edge less the text margin, or in the middle.
TEST(JustListBoxDrawing, LinesFollowTheListsAlignment)
{
    struct Case
    {
        Qt::Alignment alignment;
        const char *name;
    };
    for (const Case &c : {Case{Qt::AlignLeft, "left"}, Case{Qt::AlignRight, "right"}, Case{Qt::AlignHCenter, "centre"}}) {
        TJustListBox list;
        list.resize(300, 80);
        list.addItem(QStringLiteral("Kuchyně"));
        list.SetAlignment(c.alignment);
        // Black on white makes the grey threshold of 128 below separate text from background
        // whatever the system theme.
        QPalette p = list.palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        list.setPalette(p);
        showActive(&list);
        settle();
        const QImage img = list.viewport()->grab().toImage();
        const int row = list.visualItemRect(list.item(0)).center().y();
        // Minus one means no dark pixel was found. The scan covers nine pixel rows around the
        // line's middle and keeps the outermost dark columns.
        int first = -1, last = -1;
        for (int y = row - 4; y <= row + 4; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    first = first < 0 ? x : qMin(first, x);
                    last = qMax(last, x);
                }
        ASSERT_GE(first, 0) << c.name;
        // In an image 296 wide, left text must start before column 37 and right text must end
        // after column 259; centred text may be off by 6 pixels.
        const int width = img.width();
        if (c.alignment == Qt::AlignLeft)
            EXPECT_LT(first, width / 8) << c.name;
        else if (c.alignment == Qt::AlignRight)
            EXPECT_GT(last, width - width / 8) << c.name;
        else
            EXPECT_LE(std::abs((first + last) / 2 - width / 2), 6) << c.name;
    }
}
