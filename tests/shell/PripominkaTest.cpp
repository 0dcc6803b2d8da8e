/*
 * Checks the notes window: writing, solving, exporting and importing notes, its remembered place
 * and size, and the colours of its boxes. Notes live in the settings, so most tests let one
 * T_Pripominka store something and then open a second one over the same ShellSettings to see what
 * was really kept. Row 0 of Popis is the entry for a new note and saved notes follow from row 1.
 * Questions go to a lambda passed to the constructor.
 */
#include "Pripominka.h"
#include "ShellFakes.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kVerze = QStringLiteral("verze 20.1.3");

TEST(PripominkaWindow, NewNoteWithTwoLinesComesBackAsWritten)
{
    ShellSettings s;
    {
        // The inner scope destroys this window before the next one reads the settings.
        T_Pripominka p(s.ini, kVerze);
        p.Popis->setEditText(QStringLiteral("Tisk"));
        p.Obsah->setPlainText(QStringLiteral("ahoj\nsvěte"));
        ASSERT_TRUE(p.Changed());
        p.SaveNote();
    }
    T_Pripominka again(s.ini, kVerze);
    // One saved note plus the entry for a new one.
    ASSERT_EQ(again.Popis->count(), 2);
    again.ShowNote(1);
    EXPECT_EQ(again.Popis->currentText(), QStringLiteral("Tisk"));
    EXPECT_EQ(again.Obsah->toPlainText(), QStringLiteral("ahoj\nsvěte"));
    EXPECT_TRUE(again.Datum->text().startsWith(QStringLiteral("k verzi 20.1.3, ")));
    EXPECT_FALSE(again.Changed());
}

TEST(PripominkaWindow, SolvedNoteInWorkModeMovesToTheEnd)
{
    ShellSettings s;
    s.ini.WriteBool(QStringLiteral("Program"), QStringLiteral("WorkNote"), true);
    T_Pripominka p(s.ini, kVerze);
    for (const char *t : {"B", "A"}) {
        // Going back to row 0 makes each save create a new note instead of changing the one saved
        // before.
        p.ShowNote(0);
        p.Popis->setEditText(QString::fromLatin1(t));
        p.Obsah->setPlainText(QStringLiteral("x"));
        p.SaveNote();
    }
    // Row 1 has to be A, the note saved last: the expected list carries the bullet on A and has B
    // moved up in front of it.
    p.ShowNote(1);
    p.Hotovo->click();
    EXPECT_TRUE(p.KdyHotovo->text().startsWith(QStringLiteral("vyřešila verze 20.1.3, ")));
    p.SaveNote();
    QStringList titles;
    for (int i = 0; i < p.Popis->count(); ++i)
        titles << p.Popis->itemText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("(Nová poznámka)"), QStringLiteral("B"), QStringLiteral("\u2022A")}));
}

TEST(PripominkaWindow, ExportAndImportThroughAPznFile)
{
    ShellSettings s;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("moje.Pzn"));
    {
        T_Pripominka p(s.ini, kVerze);
        p.Popis->setEditText(QStringLiteral("Export"));
        p.Obsah->setPlainText(QStringLiteral("řádek 1\nřádek 2"));
        p.SaveNote();
        ASSERT_TRUE(p.WriteToFile(file));
    }
    ShellSettings other;
    int asked = 0;
    {
        T_Pripominka p(other.ini, kVerze, nullptr, [&](const QString &, const QString &, unsigned) {
            ++asked;
            return int(mrNo);
        });
        // Refusing the question returns false and leaves just the entry for a new note.
        EXPECT_FALSE(p.ReadFromFile(file)); // No changes nothing
        EXPECT_EQ(p.Popis->count(), 1);
    }
    {
        T_Pripominka p(other.ini, kVerze, nullptr, [](const QString &, const QString &, unsigned) { return int(mrYes); });
        ASSERT_TRUE(p.ReadFromFile(file));
        ASSERT_TRUE(p.AddFromFile(file)); // same titles: nothing added
        EXPECT_EQ(p.Popis->count(), 2);
    }
    // Only the first window's lambda counts, so this says that one import asks exactly once.
    EXPECT_EQ(asked, 1);
    T_Pripominka stored(other.ini, kVerze);
    stored.ShowNote(1);
    EXPECT_EQ(stored.Obsah->toPlainText(), QStringLiteral("řádek 1\nřádek 2"));
}

} // namespace

namespace {

TEST(PripominkaWindow, ReopensWhereItWasClosedWithTheSizeItHad)
{
    ShellSettings s;
    QPoint where;
    {
        T_Pripominka p(s.ini, kVerze);
        p.show();
        // Lets the window be shown before it is resized and moved. The position is then read back
        // from the window, since the platform may place it a little differently from what move
        // asked for.
        QApplication::processEvents();
        p.resize(610, 430);
        p.move(140, 120);
        QApplication::processEvents();
        where = p.pos();
        p.reject();
    }
    T_Pripominka again(s.ini, kVerze);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(610, 430));
    EXPECT_EQ(again.pos(), where);
}

TEST(PripominkaWindow, TheBoxBeingTypedInShowsTheWindowColourTheOtherTheInfoColour)
{
    ShellSettings s;
    T_Pripominka p(s.ini, kVerze);
    p.show();
    // Keyboard focus reaches a widget only in the active window, so without this setFocus would
    // change no colours.
    QApplication::setActiveWindow(&p);
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    // With equal colours the comparisons below would prove nothing.
    ASSERT_NE(window, info);
    // What is drawn: a corner of each box, away from its text (the note
    // window has a style sheet of its own, which decides what a box paints).
    const auto drawn = [](QWidget *box) {
        // Samples the pixel four in from the right and bottom edges. For Obsah the viewport is
        // passed, because that is the widget on which a scrolling text box paints its background.
        const QImage image = box->grab().toImage();
        return image.pixelColor(image.width() - 4, image.height() - 4);
    };
    p.Obsah->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(drawn(p.Obsah->viewport()), window);
    EXPECT_EQ(drawn(p.Popis->lineEdit()), info);
    p.Popis->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(drawn(p.Popis->lineEdit()), window);
    EXPECT_EQ(drawn(p.Obsah->viewport()), info);
}

} // namespace
