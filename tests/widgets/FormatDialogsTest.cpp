/*
 * Drives the editor's formatting and inserting actions through the dialogs they open and checks
 * the resulting document. A test binds an editor with UpdateEditor, arranges the answer to a modal
 * dialog with whenModal, then triggers the action. The answer has to be arranged first, because
 * trigger() comes back only after the modal dialog is closed. The find dialog is not modal, so
 * FindFixture opens it once and the tests then click in it directly. Error messages are collected
 * by a handler that Bench installs and takes down, and at most one Bench is alive at a time.
 */
#include "FindReplaceDialog.h"
#include "FormatDialogs.h"
#include "FormatTools.h"
#include "HyperlinkDialog.h"
#include "RichDocument.h"
#include "RichEditing.h"
#include "RichEditor.h"
#include "SlotGuard.h"
#include "StyleInspector.h"
#include "SymbolDialog.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A cursor without a selection reports the format of the character before it, or of the first
// character when it stands at the start of a block. Position 3 therefore reads the third
// character, and position 1 the first.
QTextCharFormat formatAt(const TRichEditor &e, int position)
{
    QTextCursor c(e.document());
    c.setPosition(position);
    return c.charFormat();
}

// Encodes in memory, with the buffer writing straight into bytes. Equal sizes must give equal
// bytes, because the native stream test compares a stored picture with a second call.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The file is closed when f goes out of scope at the return, so its content is on disk before
// anyone opens the returned path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Chooses a file in the file dialog that the action opens.
std::function<void(QDialog *)> pickFile(const QString &path)
{
    // The path is captured by value because the returned function runs later, when the caller's
    // string may be gone. ASSERT_TRUE leaves only this lambda, so with a wrong kind of dialog the
    // test itself goes on.
    return [path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        ASSERT_TRUE(fd);
        fd->selectFile(path);
        d->accept();
    };
}

void clickCell(QTableWidget *grid, int row, int column, bool twice = false)
{
    // Cells have their places only once the dialog is laid out and shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid->window()));
    // A cell scrolled out of view has no clickable place in the viewport, so scrolling comes
    // before the rectangle is taken. visualItemRect answers in viewport coordinates, which is why
    // the click goes to the viewport and not to the table.
    grid->scrollToItem(grid->item(row, column));
    const QRect r = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// A window with format tools and two editors holding the same small text;
// the first one is bound.
struct Bench {
    // The window is declared first, so it is built before the tools that take its address and
    // destroyed after them. It owns both editors as their parent, so they are never deleted by
    // hand.
    QWidget window;
    TFormatTools tools{&window};
    TRichEditor *bound = new TRichEditor(&window);
    TRichEditor *other = new TRichEditor(&window);
    QStringList errors;

    Bench()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(bound);
        layout->addWidget(other);
        // The explicit size gives the font actions a known start: from 10 points, growing must
        // give 11 and shrinking 9.
        QTextCharFormat ten;
        ten.setFontPointSize(10);
        for (TRichEditor *e : {bound, other}) {
            e->setPlainText(QStringLiteral("požární úsek"));
            QTextCursor all(e->document());
            all.select(QTextCursor::Document);
            all.mergeCharFormat(ten);
        }
        // The handler keeps a pointer to this Bench, so the destructor has to remove it before
        // errors is destroyed; a later message would otherwise be written into a dead list.
        SetExceptionDisplay([this](const QString &m) { errors << m; });
    }
    ~Bench() { SetExceptionDisplay(nullptr); }

    QAction *action(const char *name) const
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing action is
        // only reported here and null is returned. A caller that goes on to use the pointer
        // without a check would crash.
        QAction *a = tools.RichAction(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }
    TRichDialogs *dialogs() const { return tools.findChild<TRichDialogs *>(); }
};

// The same check runs on both editors: applied must be true for the bound one and false for the
// other. An empty answer means that no dialog is expected from the action.
struct ActionCase {
    const char *action;
    std::function<void(QDialog *)> answer; // for the dialog the action opens
    std::function<bool(TRichEditor &)> applied;
};

} // namespace

// Each case passes through three states of the action: disabled with no editor, without effect on
// a read-only editor, and applied to a writable one. A new action is covered by adding a row to
// the table.
TEST(FormatDialogs, NewActionsChangeTheBoundEditorOnlyAndNeverAReadOnlyOne)
{
    QTemporaryDir dir;
    // The file has a Windows line end on purpose: the text expected after insertion has a single
    // \n, so the import must not leave the \r behind.
    const QString text = writeFile(dir, QStringLiteral("vložka.txt"), QStringLiteral("vložený\r\ntext").toUtf8());
    const QString picture = writeFile(dir, QStringLiteral("obr.png"), pngBytes(20, 10));
    auto color = [](QColor c) {
        return [c](QDialog *d) {
            auto *cd = qobject_cast<QColorDialog *>(d);
            ASSERT_TRUE(cd);
            cd->setCurrentColor(c);
            cd->accept();
        };
    };
    const ActionCase cases[] = {
        {"acOverline", nullptr, [](TRichEditor &e) { return formatAt(e, 3).fontOverline(); }},
        {"acFontGrow", nullptr, [](TRichEditor &e) { return formatAt(e, 3).fontPointSize() == 11; }},
        {"acFontShrink", nullptr, [](TRichEditor &e) { return formatAt(e, 3).fontPointSize() == 9; }},
        {"acInsertLine", nullptr,
         [](TRichEditor &e) {
             // The rule must become a block of its own in front of the text, which moves the
             // untouched text from block 0 to block 1.
             return RichEditing::IsHorizontalLine(e.document()->firstBlock().blockFormat())
                 && e.document()->findBlockByNumber(1).text() == QStringLiteral("požární úsek");
         }},
        {"acInsertPageBreak", nullptr,
         [](TRichEditor &e) {
             return e.document()->blockCount() == 2
                 && (e.document()->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
         }},
        {"acFontColor", color(Qt::red), [](TRichEditor &e) { return formatAt(e, 3).foreground().color() == QColor(Qt::red); }},
        {"acBackColor", color(Qt::cyan),
         [](TRichEditor &e) { return formatAt(e, 3).background().color() == QColor(Qt::cyan); }},
        {"acInsertSymbol",
         [](QDialog *d) {
             auto *common = d->findChild<QTableWidget *>(QStringLiteral("grCommon"));
             ASSERT_TRUE(common);
             clickCell(common, 0, 0);
             QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btInsert")), Qt::LeftButton);
         },
         [](TRichEditor &e) { return e.toPlainText().startsWith(QStringLiteral("°")); }},
        {"acInsertHyperlink",
         [](QDialog *d) {
             auto *target = d->findChild<QLineEdit *>(QStringLiteral("edTarget"));
             ASSERT_TRUE(target);
             QTest::keyClicks(target, QStringLiteral("https://example.cz"));
             QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
         },
         [](TRichEditor &e) { return formatAt(e, 3).anchorHref() == QStringLiteral("https://example.cz"); }},
        {"acInsertFile", pickFile(text),
         [](TRichEditor &e) { return e.toPlainText() == QStringLiteral("vložený\ntextpožární úsek"); }},
        {"acInsertPicture", pickFile(picture),
         [](TRichEditor &e) { return formatAt(e, 1).isImageFormat() && e.Document().pictureNames().size() == 1; }},
    };
    for (const ActionCase &c : cases) {
        // Every case gets a new Bench, so neither the text nor the errors of one action can
        // influence the next.
        Bench b;
        QAction *a = b.action(c.action);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->isEnabled()) << c.action << " without an editor";
        b.tools.UpdateEditor(b.bound);
        ASSERT_TRUE(a->isEnabled()) << c.action;

        // Read-only: no dialog, no change.
        b.bound->setReadOnly(true);
        bool asked = false;
        // A dialog opened by mistake would block trigger() for good. The timer also fires inside
        // the dialog's own event loop, so it can note the dialog and reject it, and the test fails
        // instead of hanging.
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&asked] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                asked = true;
                d->reject();
            }
        });
        poll->start();
        QTextCursor start(b.bound->document());
        start.setPosition(0);
        // Positions 0 to 7 cover the seven letters of "požární", so a format action that ignored
        // the read-only state would have text to change and the HTML would differ.
        start.setPosition(7, QTextCursor::KeepAnchor);
        b.bound->setTextCursor(start);
        const QString before = b.bound->toHtml();
        a->trigger();
        // The timer has to go before the second trigger, or it would reject the very dialog that
        // the case wants answered.
        delete poll;
        EXPECT_FALSE(asked) << c.action;
        EXPECT_EQ(b.bound->toHtml(), before) << c.action << " changed a read-only text";
        b.bound->setReadOnly(false);

        // For inserting actions the caret stands at the start; format actions
        // work on the selected first word.
        const bool inserts = QByteArray(c.action).startsWith("acInsert");
        // The checks rely on these places: an inserted picture is the first character and is read
        // at position 1, while format actions are read at position 3, inside the selected word.
        QTextCursor sel(b.bound->document());
        sel.setPosition(0);
        if (!inserts)
            sel.setPosition(7, QTextCursor::KeepAnchor);
        b.bound->setTextCursor(sel);
        if (c.answer)
            whenModal(c.answer);
        a->trigger();
        EXPECT_TRUE(c.applied(*b.bound)) << c.action << " " << b.bound->toPlainText().toStdString();
        EXPECT_FALSE(c.applied(*b.other)) << c.action;
        EXPECT_TRUE(b.errors.isEmpty()) << c.action << ": " << b.errors.join(u' ').toStdString();
    }
}

TEST(FormatDialogs, ChosenColourBecomesTheSwatchAndCancelChangesNothing)
{
    Bench b;
    b.tools.UpdateEditor(b.bound);
    b.bound->selectAll();
    QAction *a = b.action("acFontColor");
    whenModal([](QDialog *d) { d->reject(); });
    // The cancelled dialog comes first, while the text does not have the green yet, so a colour
    // applied despite the cancel would show.
    a->trigger();
    EXPECT_NE(formatAt(*b.bound, 3).foreground().color(), QColor(0, 128, 0));
    whenModal([](QDialog *d) {
        static_cast<QColorDialog *>(d)->setCurrentColor(QColor(0, 128, 0));
        d->accept();
    });
    a->trigger();
    EXPECT_EQ(formatAt(*b.bound, 3).foreground().color(), QColor(0, 128, 0));
    // The pixel lies in the middle of the width and three rows above the last one, where the icon
    // must show the chosen colour and not its glyph.
    const QImage swatch = a->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(swatch.pixelColor(16, 28), QColor(0, 128, 0));
}

TEST(FormatDialogs, FileAndPictureThatCannotBeReadGiveACzechMessage)
{
    QTemporaryDir dir;
    // The native file breaks off after a key, so it starts like a valid one and fails only when
    // its content is read. The other two cases are a name that does not exist and a text with a
    // picture's extension.
    const QString broken = writeFile(dir, QStringLiteral("poškozený.vdt"), "VelodanRichText 1\n{\"kind\":");
    const QString notPicture = writeFile(dir, QStringLiteral("text.png"), "jen text");
    struct Case {
        const char *action;
        QString path;
        const char *mentions;
    };
    const Case cases[] = {
        {"acInsertFile", broken, "poškozený.vdt"},
        {"acInsertFile", dir.filePath(QStringLiteral("chybí.txt")), "chybí.txt"},
        {"acInsertPicture", notPicture, "text.png"},
    };
    for (const Case &c : cases) {
        Bench b;
        b.tools.UpdateEditor(b.bound);
        whenModal([path = c.path](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            ASSERT_TRUE(fd);
            // A name that is gone by the time it is read.
            fd->setFileMode(QFileDialog::AnyFile);
            fd->selectFile(path);
            d->accept();
        });
        b.action(c.action)->trigger();
        // One failure must give exactly one message, and the document must stay as it was. The
        // size is asserted because first() on an empty list is not allowed.
        ASSERT_EQ(b.errors.size(), 1) << c.action;
        EXPECT_TRUE(b.errors.first().contains(QString::fromUtf8(c.mentions))) << b.errors.first().toStdString();
        EXPECT_EQ(b.bound->toPlainText(), QStringLiteral("požární úsek")) << c.action;
    }
}

namespace {

// Opens the dialog through the action, as a user would, and then finds it by object name among the
// window's children. The pointer stays null if it is not found, and child() would then crash, so
// the dialog has to exist before any helper is used.
struct FindFixture {
    Bench b;
    TFindReplaceDialog *dialog = nullptr;

    explicit FindFixture(const QString &text)
    {
        b.bound->setPlainText(text);
        // Undo must be on for the check that one undo() takes back a whole Replace All.
        b.bound->document()->setUndoRedoEnabled(true);
        b.tools.UpdateEditor(b.bound);
        b.action("acReplace")->trigger();
        dialog = b.window.findChild<TFindReplaceDialog *>(QStringLiteral("FindReplaceDialog"));
    }
    template <typename T>
    T *child(const char *name) const
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Sets every option each time, including those left at their defaults, so a test does not
    // depend on what the dialog held before.
    void set(const QString &find, const QString &replace, bool matchCase = false, bool words = false, bool up = false)
    {
        child<QLineEdit>("edFind")->setText(find);
        child<QLineEdit>("edReplace")->setText(replace);
        child<QCheckBox>("cbMatchCase")->setChecked(matchCase);
        child<QCheckBox>("cbWholeWords")->setChecked(words);
        child<QRadioButton>(up ? "rbUp" : "rbDown")->setChecked(true);
    }
    void click(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    QString message() const { return child<QLabel>("lbMessage")->text(); }
    // Zero is a valid start of a hit, so no selection is reported as -1.
    int selected() const { return b.bound->textCursor().hasSelection() ? b.bound->textCursor().selectionStart() : -1; }
};

} // namespace

TEST(FormatDialogs, FindDialogFindsNextAndWrapsOnceWithAMessage)
{
    // "Úsek" 0, "úsek" 9, "úsekem" 29.
    const QString text = QStringLiteral("Úsek A a úsek B jsou spojeny úsekem");
    struct Case {
        const char *what;
        bool matchCase, words, up;
        int caret;
        std::vector<int> hits; // selection start after each click; -1 none
        const char *message;   // after the last click
    };
    // In the first row the search leaves caret 1, finds 9 and 29, then passes the end and finds 0.
    // With case matched the capital word at 0 is skipped, so the wrapped search lands on 9 again.
    // With whole words 29 is skipped, because "úsekem" is longer. Searching up from 20 finds 9,
    // then wraps from the end back to 9.
    const Case cases[] = {
        {"úsek", false, false, false, 1, {9, 29, 0}, "Hledání pokračovalo od začátku dokumentu."},
        {"úsek", true, false, false, 0, {9, 29, 9}, "Hledání pokračovalo od začátku dokumentu."},
        {"úsek", false, true, false, 1, {9, 0}, "Hledání pokračovalo od začátku dokumentu."},
        {"úsek", true, true, true, 20, {9, 9}, "Hledání pokračovalo od konce dokumentu."},
        {"úsek", false, false, false, 0, {0, 9}, ""},
        {"kouř", false, false, false, 3, {-1}, "Hledaný text nebyl nalezen."},
    };
    for (const Case &c : cases) {
        FindFixture f(text);
        ASSERT_TRUE(f.dialog);
        EXPECT_TRUE(f.dialog->isVisible());
        EXPECT_FALSE(f.dialog->isModal());
        f.set(QString::fromUtf8(c.what), {}, c.matchCase, c.words, c.up);
        QTextCursor caret(f.b.bound->document());
        // The caret decides where the search starts, so it is placed before the first click. Later
        // clicks go on from the hit selected by the previous one.
        caret.setPosition(c.caret);
        f.b.bound->setTextCursor(caret);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            f.click("btFindNext");
            EXPECT_EQ(f.selected(), c.hits[i]) << c.what << " click " << i;
        }
        EXPECT_EQ(f.message(), QString::fromUtf8(c.message)) << c.what;
        if (c.hits.back() < 0) {
            EXPECT_EQ(f.b.bound->textCursor().position(), c.caret); // the caret stays
        }
    }
}

TEST(FormatDialogs, ReplaceAndReplaceAllOnTheBoundEditor)
{
    const QString text = QStringLiteral("úsek, Úsek a úsekem");
    {
        FindFixture f(text);
        f.set(QStringLiteral("úsek"), QStringLiteral("prostor"));
        f.click("btReplace"); // finds the first
        EXPECT_EQ(f.b.bound->toPlainText(), text);
        EXPECT_EQ(f.selected(), 0);
        f.click("btReplace"); // replaces it and finds the next
        EXPECT_EQ(f.b.bound->toPlainText(), QStringLiteral("prostor, Úsek a úsekem"));
        // The next hit stood at 6. The replacement has seven letters instead of four, so it moves
        // by three to 9.
        EXPECT_EQ(f.selected(), 9);
    }
    struct Case {
        bool matchCase, words;
        int count;
        const char *result, *message;
    };
    // Without options the beginning of "úsekem" is replaced too and keeps its ending, giving
    // "prostorem". Matching case leaves out "Úsek", and whole words leave out "úsekem", so both
    // give 2.
    const Case cases[] = {
        {false, false, 3, "prostor, prostor a prostorem", "Počet nahrazení: 3"},
        {true, false, 2, "prostor, Úsek a prostorem", "Počet nahrazení: 2"},
        {false, true, 2, "prostor, prostor a úsekem", "Počet nahrazení: 2"},
    };
    for (const Case &c : cases) {
        FindFixture f(text);
        f.set(QStringLiteral("úsek"), QStringLiteral("prostor"), c.matchCase, c.words);
        f.click("btReplaceAll");
        EXPECT_EQ(f.b.bound->toPlainText(), QString::fromUtf8(c.result));
        EXPECT_EQ(f.message(), QString::fromUtf8(c.message));
        f.b.bound->undo();
        EXPECT_EQ(f.b.bound->toPlainText(), text) << "one undo step";
    }

    // A read-only text is searched, never changed; without an editor nothing runs.
    FindFixture f(text);
    f.set(QStringLiteral("úsek"), QStringLiteral("prostor"));
    f.b.bound->setReadOnly(true);
    // The read-only state changed while the editor was already bound, so the buttons are brought
    // up to date explicitly here.
    f.dialog->UpdateButtons();
    EXPECT_FALSE(f.child<QPushButton>("btReplaceAll")->isEnabled());
    // Called directly, because a click on the disabled button would do nothing and would not test
    // the refusal in the method itself.
    EXPECT_EQ(f.dialog->ReplaceAll(), 0);
    f.dialog->Replace();
    EXPECT_EQ(f.b.bound->toPlainText(), text);
    f.click("btFindNext");
    EXPECT_EQ(f.selected(), 0);
    f.b.tools.UpdateEditor(nullptr);
    EXPECT_FALSE(f.child<QPushButton>("btFindNext")->isEnabled());
    // Rebound to another editor, the dialog works there.
    f.b.bound->setReadOnly(false);
    // The dialog keeps its search and replacement texts over the change of editor, so Replace All
    // works in the other one without setting them again.
    f.b.tools.UpdateEditor(f.b.other);
    EXPECT_TRUE(f.child<QPushButton>("btReplaceAll")->isEnabled());
    f.click("btReplaceAll");
    EXPECT_EQ(f.b.other->toPlainText(), QStringLiteral("požární prostor"));
    EXPECT_EQ(f.b.bound->toPlainText(), text);
}

TEST(FormatDialogs, SymbolDialogOffersCommonSymbolsFirstAndTheFontsCharacters)
{
    QWidget parent;
    QString symbol;
    whenModal([](QDialog *d) {
        auto *common = d->findChild<QTableWidget *>(QStringLiteral("grCommon"));
        auto *all = d->findChild<QTableWidget *>(QStringLiteral("grSymbols"));
        ASSERT_TRUE(common && all);
        auto *insert = d->findChild<QPushButton *>(QStringLiteral("btInsert"));
        QString first;
        for (int i = 0; i < 16; ++i)
            first += common->item(0, i)->text();
        EXPECT_EQ(first, QStringLiteral("°²³±×÷µΩ≤≥≈∅–—§€"));
        // The font's own characters, Latin and Czech letters among them.
        QString drawn;
        for (int r = 0; r < all->rowCount(); ++r)
            for (int c = 0; c < all->columnCount(); ++c)
                if (all->item(r, c))
                    drawn += all->item(r, c)->text();
        EXPECT_TRUE(drawn.contains(u'A'));
        EXPECT_TRUE(drawn.contains(u'ř'));
        clickCell(common, 0, 7); // Ω
        ASSERT_TRUE(insert->isEnabled());
        // The code shown must be that of the Greek capital letter; the ohm sign looks the same but
        // is U+2126.
        EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("lbPreview"))->text().contains(QStringLiteral("U+03A9")));
        QTest::mouseClick(insert, Qt::LeftButton);
    });
    ASSERT_TRUE(SelectSymbol(&parent, QFont(QStringLiteral("DejaVu Sans")), symbol));
    EXPECT_EQ(symbol, QStringLiteral("Ω"));

    // A double click inserts at once; cancel gives nothing.
    whenModal([](QDialog *d) { clickCell(d->findChild<QTableWidget *>(QStringLiteral("grCommon")), 0, 1, true); });
    ASSERT_TRUE(SelectSymbol(&parent, QFont(), symbol));
    EXPECT_EQ(symbol, QStringLiteral("²"));
    whenModal([](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton); });
    // The marker text would be lost if a cancelled dialog wrote to the result, even if it wrote an
    // empty string.
    symbol = QStringLiteral("beze změny");
    EXPECT_FALSE(SelectSymbol(&parent, QFont(), symbol));
    EXPECT_EQ(symbol, QStringLiteral("beze změny"));
}

TEST(FormatDialogs, HyperlinkDialogEditsTheLinkUnderTheCaret)
{
    Bench b;
    b.bound->clear();
    QTextCursor c(b.bound->document());
    // The cursor moves on with each insertion, so the three runs follow one another: "Viz " from
    // 0, the linked "normu" from 4 and " dále" from 9.
    b.bound->Document().insertText(c, QStringLiteral("Viz "), 0);
    b.bound->Document().insertText(c, QStringLiteral("normu"), 0, RunMarks{{}, QStringLiteral("https://a.cz")});
    b.bound->Document().insertText(c, QStringLiteral(" dále"), 0);
    b.tools.UpdateEditor(b.bound);
    QTextCursor caret(b.bound->document());
    // Position 6 is inside the link and nothing is selected, so the dialog has to find the whole
    // linked run by itself to offer "normu".
    caret.setPosition(6);
    b.bound->setTextCursor(caret);

    QString shownText, shownTarget;
    whenModal([&](QDialog *d) {
        auto *text = d->findChild<QLineEdit *>(QStringLiteral("edText"));
        auto *target = d->findChild<QLineEdit *>(QStringLiteral("edTarget"));
        shownText = text->text();
        shownTarget = target->text();
        text->selectAll();
        // QTest::keyClicks sends Latin-1 characters only and would lose the Č, so this text goes
        // through typeText. The address is plain ASCII and needs no such care.
        typeText(text, QStringLiteral("normu ČSN"));
        target->selectAll();
        QTest::keyClicks(target, QStringLiteral("https://b.cz"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
    });
    b.action("acInsertHyperlink")->trigger();
    EXPECT_EQ(shownText, QStringLiteral("normu"));
    EXPECT_EQ(shownTarget, QStringLiteral("https://a.cz"));
    EXPECT_EQ(b.bound->toPlainText(), QStringLiteral("Viz normu ČSN dále"));
    // The new link text takes characters 4 to 12. Position 8 reads a letter inside it, 13 reads
    // its last letter, and 15 reads the "d" of "dále", which must stay outside the link.
    EXPECT_EQ(formatAt(*b.bound, 8).anchorHref(), QStringLiteral("https://b.cz"));
    EXPECT_EQ(formatAt(*b.bound, 13).anchorHref(), QStringLiteral("https://b.cz"));
    EXPECT_FALSE(formatAt(*b.bound, 15).isAnchor());

    // Cancel keeps the link; "Odebrat odkaz" makes the text plain.
    caret.setPosition(8);
    b.bound->setTextCursor(caret);
    whenModal([](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton); });
    b.action("acInsertHyperlink")->trigger();
    EXPECT_EQ(formatAt(*b.bound, 8).anchorHref(), QStringLiteral("https://b.cz"));
    // Removing works from a caret inside the link, with no selection. Only the link may go: the
    // text is compared again below.
    b.bound->setTextCursor(caret);
    whenModal([](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btRemove")), Qt::LeftButton); });
    b.action("acInsertHyperlink")->trigger();
    EXPECT_FALSE(formatAt(*b.bound, 8).isAnchor());
    EXPECT_EQ(b.bound->toPlainText(), QStringLiteral("Viz normu ČSN dále"));
}

TEST(FormatDialogs, EveryNewElementSurvivesTheEditorsNativeStream)
{
    QTemporaryDir dir;
    const QString picture = writeFile(dir, QStringLiteral("obr.png"), pngBytes(16, 8));
    Bench b;
    b.bound->setPlainText(QStringLiteral("barva"));
    b.tools.UpdateEditor(b.bound);
    b.bound->selectAll();
    for (const char *name : {"acFontColor", "acBackColor"}) {
        whenModal([name](QDialog *d) {
            static_cast<QColorDialog *>(d)->setCurrentColor(qstrcmp(name, "acFontColor") == 0 ? QColor(200, 0, 0) : QColor(255, 255, 0));
            d->accept();
        });
        b.action(name)->trigger();
    }
    b.action("acOverline")->trigger();
    // Moving to the end also drops the selection, so the insertions below add to the coloured word
    // instead of acting on it.
    b.bound->moveCursor(QTextCursor::End);
    b.action("acInsertLine")->trigger();
    whenModal([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("edText"))->setText(QStringLiteral("odkaz"));
        d->findChild<QLineEdit *>(QStringLiteral("edTarget"))->setText(QStringLiteral("https://example.cz"));
        d->accept();
    });
    b.action("acInsertHyperlink")->trigger();
    b.action("acInsertPageBreak")->trigger();
    whenModal(pickFile(picture));
    b.action("acInsertPicture")->trigger();
    ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join(u' ').toStdString();

    TRichEditor loaded;
    loaded.LoadNative(b.bound->SaveNative());
    ASSERT_FALSE(loaded.isReadOnly());
    const QTextCharFormat f = formatAt(loaded, 2);
    EXPECT_EQ(f.foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(f.background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(f.fontOverline());
    const QTextDocument *d = loaded.document();
    // The four blocks are the coloured word, the rule, the link, and the page break's block with
    // the picture.
    ASSERT_EQ(d->blockCount(), 4) << loaded.toPlainText().toStdString();
    EXPECT_TRUE(RichEditing::IsHorizontalLine(d->findBlockByNumber(1).blockFormat()));
    const QTextBlock link = d->findBlockByNumber(2);
    EXPECT_EQ(link.text(), QStringLiteral("odkaz"));
    // One past the start of a block reads its first character. The picture below is read the same
    // way.
    EXPECT_EQ(formatAt(loaded, link.position() + 1).anchorHref(), QStringLiteral("https://example.cz"));
    const QTextBlock last = d->lastBlock();
    EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat image = formatAt(loaded, last.position() + 1);
    ASSERT_TRUE(image.isImageFormat());
    EXPECT_EQ(loaded.Document().picture(image.toImageFormat().name()), pngBytes(16, 8));
    // Saved again, the same stream.
    EXPECT_EQ(loaded.SaveNative().toStdString(), b.bound->SaveNative().toStdString());
}

TEST(FormatDialogs, StyleInspectorFollowsTheCaretAndTheBinding)
{
    Bench b;
    b.bound->clear();
    QTextCursor c(b.bound->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    c.insertText(QStringLiteral("tučně"), bold);
    c.insertText(QStringLiteral(" obyčejně"), QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // textCursor() returns a copy, but a format set through it changes the document, so it need
    // not be set back on the editor.
    b.other->textCursor().setBlockFormat(centred);
    b.tools.UpdateEditor(b.bound);

    QAction *a = b.action("acStyleInspector");
    a->trigger();
    TStyleInspector *inspector = b.dialogs()->Inspector();
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspector->windowTitle(), QStringLiteral("Inspektor stylů"));

    QTextCursor caret(b.bound->document());
    caret.setPosition(3);
    b.bound->setTextCursor(caret);
    // The value is read right after the caret moves, without running the event loop, so it must be
    // current at once. Position 3 is in the bold "tučně" (0 to 4), position 10 in the plain text
    // after it.
    EXPECT_EQ(inspector->Value(QStringLiteral("Tučné")), QStringLiteral("ano"));
    EXPECT_EQ(inspector->Value(QStringLiteral("Velikost")), QStringLiteral("14 b."));
    caret.setPosition(10);
    b.bound->setTextCursor(caret);
    EXPECT_EQ(inspector->Value(QStringLiteral("Tučné")), QStringLiteral("ne"));
    EXPECT_EQ(inspector->Value(QStringLiteral("Zarovnání")), QStringLiteral("vlevo"));

    b.tools.UpdateEditor(b.other);
    // The caret does not move here, so the new alignment can come only from the change of the
    // bound editor.
    EXPECT_EQ(inspector->Editor(), b.other);
    EXPECT_EQ(inspector->Value(QStringLiteral("Zarovnání")), QStringLiteral("na střed"));
    b.tools.UpdateEditor(nullptr);
    EXPECT_TRUE(inspector->Value(QStringLiteral("Písmo")).isEmpty());

    // The action's tick must follow the window even when the window is closed directly and not
    // through the action.
    inspector->close();
    EXPECT_FALSE(a->isChecked());
}
