/*
 * Drives the section, variable and contents dialogs through their widgets, as a user would, and
 * checks what they give back. The section and variable editors take definition text and the
 * definitions of the enclosing sections in Load(), let these decide which choices are open, and
 * return new definition text from Result(). The contents dialog works on a tObsah instead: Load()
 * reads it, the widgets change a preview, and Store() writes the settings back. A stub data source
 * records the sections opened, and zero-delay timers operate the modal font dialog.
 */
#include "DefineDialogs.h"
#include "ReportGenerator.h"
#include "EditorObsahuDlg.h"

#include "Functions.h"
#include "HelpDialog.h"
#include "StubDataSource.h"
#include "../widgets/WidgetTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Gives the definition text of an enclosing section, which Load() takes as its second argument;
// the iteration kind set here decides what the section editor offers.
QString ownerOf(tOpakovani kind, tTypeSection type = tsRepeat)
{
    tDefineVD d;
    d.Name = "Vnejsi";
    d.SetTypeSection(type);
    d.SetOpakovani(kind);
    return d.AsText();
}

// A data source whose sections list the variables given.
class VariablesSource : public StubDataSource
{
public:
    // Calls itself a table whatever definition was opened; what differs for the editor is the list
    // of names, one per CR LF line.
    class Section : public tEmptySection
    {
    public:
        QString vars;
        tTypeSection TypeS() override { return tsTable; }
        QString GetVariableList() override { return vars; }
    };
    QStringList opened;
    tDataSectionPtr OpenSection(const QString &aDefine, const tDataSectionPtr &) override
    {
        // Kept in the order of the calls, so a test can check that outer sections are opened
        // before inner ones.
        opened << tDefine::GetName(aDefine);
        auto s = std::make_shared<Section>();
        s->vars = "Nazev\r\nPlocha\r\n";
        return s;
    }
};

} // namespace

TEST(SectionEditor, NewTopLevelSectionStartsWithoutTypeAndOffersBuildings)
{
    T_SectionEditor d;
    d.Load(QString(), QString());
    EXPECT_EQ(d.cbType->currentIndex(), -1);
    EXPECT_FALSE(d.btOK->isEnabled()) << "no type chosen yet";
    EXPECT_FALSE(d.cbOpakovani->isEnabled());
    EXPECT_FALSE(d.edPodminka->isEnabled());
    EXPECT_EQ(items(d.cbOpakovani), QStringList{"budovy"});
    // With no type chosen the space stays as typed; choosing a type below turns it into an
    // underscore.
    QTest::keyClicks(d.edName, "Popis stavby");
    EXPECT_EQ(d.edName->text(), "Popis stavby");
    // Index 2 is the third type, "opakovaný text", which Result() also stores as words in TextS.
    d.cbType->setCurrentIndex(2);
    EXPECT_EQ(d.edName->text(), "Popis_stavby");
    EXPECT_TRUE(d.cbOpakovani->isEnabled());
    EXPECT_EQ(d.cbOpakovani->currentText(), "budovy");
    EXPECT_TRUE(d.btOK->isEnabled());
    const tDefineVD r(d.Result());
    EXPECT_EQ(r.Name, "Popis_stavby");
    EXPECT_EQ(r.TypeSection(), tsRepeat);
    EXPECT_EQ(r.Opakovani(), toBudova);
    EXPECT_EQ(r.OpakovaniText(), "budovy");
    EXPECT_EQ(r.AsString("TextS"), "opakovaný text");
}

TEST(SectionEditor, TypeListAndIterationsFollowTheEnclosingSection)
{
    struct Case { QString owner; QStringList types; QStringList kinds; };
    // The first owner allows neither repeated text nor tables, so it has no iterations to offer.
    // The second allows all four types and two iterations of its own.
    const Case cases[] = {
        {ownerOf(toObjekt), {"text pro vložení", "volitelný text"}, {}},
        {ownerOf(toMistnost), {"text pro vložení", "volitelný text", "opakovaný text", "tabulka"},
         {"obsahy místností", "otvory v místnostech"}},
    };
    for (const Case &c : cases) {
        T_SectionEditor d;
        d.Load(QString(), c.owner);
        EXPECT_EQ(items(d.cbType), c.types);
        EXPECT_EQ(items(d.cbOpakovani), c.kinds);
        EXPECT_EQ(d.btCancel->toolTip(), c.owner);
    }
}

TEST(SectionEditor, NameFollowsTheTypeAndKeysAreMapped)
{
    T_SectionEditor d;
    d.Load("Popis_stavby\tTypeS=4\r\nPopis=x\r\n", QString());
    EXPECT_EQ(d.cbType->currentText(), "text pro vložení");
    // Text for insertion shows the stored underscore as a space; the other types show the
    // underscore itself.
    EXPECT_EQ(d.edName->text(), "Popis stavby");
    d.cbType->setCurrentIndex(1);
    EXPECT_EQ(d.edName->text(), "Popis_stavby");
    d.edName->clear();
    // Typed keys are replaced one by one: the space becomes "_", "(" becomes "[" and ")" becomes
    // "]".
    QTest::keyClicks(d.edName, "A (b)");
    EXPECT_EQ(d.edName->text(), "A_[b]");
    // Optional text needs a description or a condition.
    d.edPopis->clear();
    EXPECT_FALSE(d.btOK->isEnabled());
    // The description is still empty here, so the condition alone has to turn OK on.
    d.edPodminka->setText("Plocha > 10");
    EXPECT_TRUE(d.btOK->isEnabled());
    d.edName->setText("A=B");
    EXPECT_FALSE(d.btOK->isEnabled()) << "\"=\" would break the definition text";
}

TEST(SectionEditor, OnlyTheTypedKeyIsMappedNotTheNameAlreadyThere)
{
    // A name that came with brackets of its own (an older template, a
    // pasted name) keeps them while the user edits it.
    T_SectionEditor d;
    d.Load("Stena (A)\tTypeS=0\r\nPopis=x\r\n", QString());
    ASSERT_EQ(d.cbType->currentText(), "volitelný text");
    ASSERT_EQ(d.edName->text(), "Stena_(A)");
    // Puts the cursor behind the text without selecting it, so that typing adds to the name and
    // does not replace it.
    d.edName->end(false);
    QTest::keyClicks(d.edName, "x");
    EXPECT_EQ(d.edName->text(), "Stena_(A)x");
    QTest::keyClicks(d.edName, " (b)");
    EXPECT_EQ(d.edName->text(), "Stena_(A)x_[b]");
}

TEST(SectionEditor, AConditionThatDoesNotReadIsSaidInTheDialogAndKeepsOkOff)
{
    T_SectionEditor d;
    d.Load("Stena\tTypeS=2\r\nTypeVD=1\r\n", QString());
    // Both must hold at the start, or the disabled OK button below would prove nothing about the
    // condition.
    ASSERT_TRUE(d.edPodminka->isEnabled());
    ASSERT_TRUE(d.btOK->isEnabled());
    const struct { QLineEdit *edit; const char *prefix; } fields[] = {
        {d.edPodminka, "Podmínka sekce: "}, {d.edPodmR, "Podmínka opakování: "}};
    // Each field is left with a condition that reads, so when the second one fails, the message
    // can only come from that field.
    for (const auto &f : fields) {
        f.edit->setText("Plocha > ");
        EXPECT_FALSE(d.btOK->isEnabled()) << f.prefix;
        // The dialog is never shown in this test, so isVisible() would be false in any case;
        // isHidden() tells whether the label itself was hidden.
        EXPECT_FALSE(d.lbChyba->isHidden());
        EXPECT_TRUE(d.lbChyba->text().startsWith(QString::fromUtf8(f.prefix))) << d.lbChyba->text().toStdString();
        f.edit->setText("(Plocha > 10) and (SPB <> 'II')");
        EXPECT_TRUE(d.btOK->isEnabled()) << d.lbChyba->text().toStdString();
        EXPECT_TRUE(d.lbChyba->isHidden());
    }
}

TEST(SectionEditor, TableRowsAndNoIterationStored)
{
    T_SectionEditor d;
    d.Load("Tab\tTypeS=2\r\nTypeVD=3\r\nTypeVDs=požární úseky\r\nHlav=2\r\n", ownerOf(toBudova));
    EXPECT_TRUE(d.edHlav->isEnabled());
    EXPECT_EQ(d.edHlav->value(), 2);
    EXPECT_EQ(d.cbOpakovani->currentText(), "požární úseky");
    // Index 1 is optional text, which has no use for the table's row count, so that field goes
    // off.
    d.cbType->setCurrentIndex(1);
    EXPECT_FALSE(d.edHlav->isEnabled());
    d.cbOpakovani->setCurrentIndex(-1);
    d.edPopis->setText("p");
    const tDefineVD r(d.Result());
    // With no iteration chosen the number is still written, as 0, while the line with its text,
    // TypeVDs, is left out.
    EXPECT_EQ(r.AsString("TypeVD"), "0");
    EXPECT_FALSE(r.Lines.join("|").contains("TypeVDs"));
}

TEST(VariableEditor, InATableFormattedTextCannotBeSummed)
{
    tDefine table("Tab\tTypeS=2\r\n");
    tDefine outer("Budovy\tTypeS=1\r\n");
    // The owner path lists the innermost section first, each definition escaped to stay on one
    // line. The editor has to read it backwards, because the outer section must be open before the
    // inner one.
    const QString owner = EscapeText(table.AsText()) + "\r\n" + EscapeText(outer.AsText());
    VariablesSource ds;
    T_VariableEditor d;
    d.Load("Plocha\tTypeV=1\r\nTypeSum=1\r\n", &ds, owner);
    EXPECT_EQ(ds.opened, QStringList({"Budovy", "Tab"})) << "outermost first";
    EXPECT_FALSE(d.lbNames->isHidden());
    EXPECT_EQ(d.lbNames->count(), 2);
    EXPECT_TRUE(d.cbSumace->isEnabled());
    EXPECT_TRUE(d.cbMerge->isEnabled());
    // The enum value is used as the list index, so the entries of cbType must keep the order of
    // the enum.
    d.cbType->setCurrentIndex(tvFormText);
    EXPECT_FALSE(d.cbSumace->isEnabled());
    // The definition came with TypeSum=1; a type that cannot be summed must also clear the stored
    // sum, not just disable the field.
    EXPECT_EQ(tDefineVD(d.Result()).TypSumace(), tsuNeni);
    d.cbType->setCurrentIndex(tvInteger);
    d.cbSumace->setCurrentIndex(tsuText);
    EXPECT_TRUE(d.edTextSum->isEnabled());
    // Choosing a row copies its name into the name field, replacing "Plocha".
    d.lbNames->setCurrentRow(0);
    EXPECT_EQ(d.edName->text(), "Nazev");
    const tDefineVD r(d.Result());
    EXPECT_EQ(r.Name, "Nazev");
    EXPECT_EQ(r.TypSumace(), tsuText);
    EXPECT_EQ(r.AsString("TextV"), "celé číslo");
}

TEST(VariableEditor, OutsideSectionsNoListAndOkNeedsAName)
{
    VariablesSource ds;
    T_VariableEditor d;
    d.Load(QString(), &ds, QString());
    // A data source was given, but without an owner there is no section to open and so no names to
    // list.
    EXPECT_TRUE(ds.opened.isEmpty());
    EXPECT_TRUE(d.lbNames->isHidden());
    EXPECT_TRUE(d.cbSumace->isEnabled());
    EXPECT_FALSE(d.btOK->isEnabled());
    d.edName->setText("Investor");
    EXPECT_TRUE(d.btOK->isEnabled());
    // The tab ends the name in definition text, so a name holding one could not be read back.
    d.edName->setText("In\tvestor");
    EXPECT_FALSE(d.btOK->isEnabled());
}

TEST(ContentsDialog, F1OpensItsHelpPage)
{
    QList<QUrl> opened;
    // Catches the address, so no browser starts.
    SetUrlOpener([&](const QUrl &u) { opened << u; });
    T_EditorObsahu d;
    QTest::keyClick(&d, Qt::Key_F1);
    // Reset before the checks: ASSERT_EQ leaves the test on failure, and the opener would then
    // keep a reference to the dead local `opened`.
    SetUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://napoveda.velodan.cz/index.php?title=Definice_obsahu"));
}

TEST(ContentsDialog, LevelsLayoutAndFontsGoIntoTheStyleObject)
{
    RichStyleSheet sheet;
    tObsah o(sheet);
    T_EditorObsahu d;
    d.Load(o);
    EXPECT_EQ(d.edUrovne->value(), 2);
    d.edUrovne->setValue(3);
    // Levels count from 1 and the button array from 0, so with three levels the buttons 0 to 2
    // stay.
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(!d.btNadpis[k - 1]->isHidden(), k <= 3) << k;
    EXPECT_EQ(d.rvObsah->document()->blockCount(), 3);
    d.edZacatek->setValue(10);
    d.edOdskok->setValue(30);
    d.edTab->setValue(600);
    d.edRadkovani->setCurrentIndex(1);
    d.SetLevelFont(2, QFont("Times New Roman", 14, QFont::Bold));
    d.Store(o);
    EXPECT_EQ(o.Level, 3);
    EXPECT_EQ(o.ParaStyles[0].leftIndent, 10);
    // The first level starts at 10 and each further one adds 30, so the third has 10 + 2 * 30 =
    // 70.
    EXPECT_EQ(o.ParaStyles[2].leftIndent, 70);
    EXPECT_EQ(o.ParaStyles[1].tabs.first().position, 600);
    EXPECT_EQ(o.ParaStyles[0].lineSpacing, 150);
    // SetLevelFont counts levels from 1, hence level 2 is TextStyles[1].
    EXPECT_EQ(o.TextStyles[1].fontName, "Times New Roman");
    EXPECT_TRUE(o.TextStyles[1].bold);
    // The packed form keeps what the dialog set.
    const tObsah back(sheet, o.ToString());
    EXPECT_EQ(back.Level, 3);
    EXPECT_EQ(back.ParaStyles[2].leftIndent, 70);
}

TEST(ContentsDialog, ThePreviewShowsEachEntryOnOneLineWithItsNumberInOneColumn)
{
    RichStyleSheet sheet;
    tObsah o(sheet);
    T_EditorObsahu d;
    d.Load(o);
    d.edUrovne->setValue(3);
    d.show();
    QTextDocument *doc = d.rvObsah->document();
    ASSERT_EQ(doc->blockCount(), 3);
    QList<qreal> ends;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Called for its effect, not its result: it makes the document lay out this block, without
        // which the layout may have no lines yet.
        doc->documentLayout()->blockBoundingRect(b);
        ASSERT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString() << ": the number wrapped";
        // length() includes the block's separator, so length() - 1 is the place just after the
        // last digit. Its x, added to the block's own position, gives the right edge of the
        // number.
        ends << b.layout()->position().x() + b.layout()->lineAt(0).cursorToX(b.length() - 1);
    }
    EXPECT_NEAR(ends[1], ends[0], 1.0);
    EXPECT_NEAR(ends[2], ends[0], 1.0);
}

TEST(ContentsDialog, ThePreviewDrawsTheLeaderFromEachTitleToItsNumber)
{
    RichStyleSheet sheet;
    tObsah o(sheet);
    T_EditorObsahu d;
    d.Load(o);
    d.edUrovne->setValue(2);
    d.show();
    // The leader dots are looked for in what the widget draws, so the window has to be on screen
    // and its events handled first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QApplication::processEvents();
    QTextDocument *doc = d.rvObsah->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        EXPECT_GT(DotsInTabGap(*d.rvObsah, b), 20) << b.text().toStdString() << ": no dots between the title and its number";
}

TEST(ContentsDialog, ThePreviewShowsEveryEntryWholeTitleAndNumberInSight)
{
    // The page numbers' column as the user sets it ("Čísla stránky", pixels).
    for (const int column : {520, 700}) {
        RichStyleSheet sheet;
        tObsah o(sheet);
        T_EditorObsahu d;
        d.Load(o);
        d.edUrovne->setValue(3);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Changed with the dialog open, as the user does.
        d.edTab->setValue(column);
        QApplication::processEvents();
        QTextDocument *doc = d.rvObsah->document();
        // The scroll value and the viewport width give the visible span in document coordinates,
        // the same ones the text lines use. Scrolled by 40 in a viewport 500 wide, for example, it
        // would run from 40 to 540.
        const int shownFrom = d.rvObsah->horizontalScrollBar()->value();
        const int shownTo = shownFrom + d.rvObsah->viewport()->width();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            doc->documentLayout()->blockBoundingRect(b);
            const QTextLine line = b.layout()->lineAt(0);
            const qreal left = b.layout()->position().x() + line.cursorToX(0);
            const qreal right = b.layout()->position().x() + line.cursorToX(b.length() - 1);
            EXPECT_GE(left, shownFrom) << column << ": the title of \"" << b.text().toStdString() << "\" is out of sight";
            EXPECT_LE(right, shownTo) << column << ": the number of \"" << b.text().toStdString() << "\" is out of sight";
        }
    }
}

TEST(ContentsDialog, ApplyAndOkOfTheFontDialogBothWriteTheLevelsFont)
{
    RichStyleSheet sheet;
    tObsah o(sheet);
    T_EditorObsahu d;
    d.Load(o);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QString before = o.TextStyles[0].fontName;
    QString other;
    // Any public family other than the current one will do; the loop ends with the last of them.
    for (const QString &family : QFontDatabase::families())
        if (family != before && !QFontDatabase::isPrivateFamily(family))
            other = family;
    ASSERT_FALSE(other.isEmpty()) << "one font family only";
    // Reads the first fragment of the first block, which is the entry of level 1.
    const auto previewFamily = [&d] {
        return d.rvObsah->document()->begin().begin().fragment().charFormat().font().family();
    };

    // "Nadpis 1", a new family and "Použít": the preview shows it while the
    // font dialog stays open; "Storno" then keeps what was applied.
    QString shownOnApply;
    bool applied = false;
    // Queued before the click on the level's button, because that click does not return until the
    // font dialog closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (!fonts) {
            // If some other modal window came up, it is closed; otherwise the click below would
            // wait for ever.
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
            return;
        }
        auto *apply = fonts->findChild<QPushButton *>(QStringLiteral("btApply"));
        if (apply) {
            fonts->setCurrentFont(QFont(other, 15));
            QTest::mouseClick(apply, Qt::LeftButton);
            // Read straight after the click and before "Storno", so it tells whether applying left
            // the dialog open.
            applied = fonts->isVisible();
            shownOnApply = previewFamily();
        }
        QPushButton *storno = nullptr;
        // Found by caption, with the "&" of the shortcut removed; if there is no such button,
        // reject() still ends the dialog.
        for (QPushButton *b : fonts->findChildren<QPushButton *>())
            if (b->text().remove(u'&') == QStringLiteral("Storno"))
                storno = b;
        if (storno)
            QTest::mouseClick(storno, Qt::LeftButton);
        else
            fonts->reject();
    });
    QTest::mouseClick(d.btNadpis[0], Qt::LeftButton);
    EXPECT_TRUE(applied) << "the font dialog has no \"Použít\" that keeps it open";
    EXPECT_EQ(shownOnApply, other);
    // Store() runs after "Storno", so the new font can only have come from the earlier "Použít".
    d.Store(o);
    EXPECT_EQ(o.TextStyles[0].fontName, other) << "\"Storno\" undid the applied font";
    EXPECT_EQ(o.TextStyles[0].size, 15);

    // OK writes the font too.
    QString third;
    // Takes the first public family that differs from the one now applied; it may be the original
    // one again.
    for (const QString &family : QFontDatabase::families())
        if (family != other && !QFontDatabase::isPrivateFamily(family) && third.isEmpty())
            third = family;
    QTimer::singleShot(0, [&] {
        auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (!fonts)
            return;
        fonts->setCurrentFont(QFont(third, 11));
        for (QPushButton *b : fonts->findChildren<QPushButton *>())
            if (b->text().remove(u'&') == QStringLiteral("OK"))
                QTest::mouseClick(b, Qt::LeftButton);
        // If OK was not found or did not close the dialog, this ends it, so that the test fails on
        // the font instead of hanging.
        if (fonts->isVisible())
            fonts->reject();
    });
    QTest::mouseClick(d.btNadpis[0], Qt::LeftButton);
    d.Store(o);
    EXPECT_EQ(o.TextStyles[0].fontName, third);
    EXPECT_EQ(o.TextStyles[0].size, 11);
}
