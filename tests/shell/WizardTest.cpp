/*
 * Runs the new-file dialog against temporary folders and checks the file-name functions that go
 * with it. A test fills a TNewFileChoice with the folder, hands whenModal a handler that works the
 * dialog's widgets by object name, and then calls RunNewFileWizard. The handler has to be set up
 * first, because that call does not return before the handler has finished or rejected the dialog.
 * The result comes back through the return value and through the names written into the same
 * choice.
 */
#include "Errors.h"
#include "Wizard.h"
#include "WidgetTestUtil.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves an empty file behind; the QFile destructor closes it. A failed ASSERT_TRUE ends just this
// helper, not the calling test, and needs the void return type.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(NewFileWizard, PatternNamesAndTheNewFileName)
{
    QTemporaryDir dir;
    for (const char *n : {"Byt.vdpat", "administrativa.VDPAT", "Dum.vdn", "Sklad.vdpat.bak"})
        touch(dir.filePath(QString::fromLatin1(n)));
    // The extension matches in either case, while "Dum.vdn" and the ".bak" copy stay out. The
    // order ignores case too: by character code "B" (66) would come before "a" (97).
    EXPECT_EQ(PatternNames(dir.path()), (QStringList{QStringLiteral("administrativa"), QStringLiteral("Byt")}));
    EXPECT_TRUE(PatternNames(dir.filePath(QStringLiteral("nic"))).isEmpty());
    // The number passed in is one less than the number in the name: 2 gives "Nový soubor 3".
    EXPECT_EQ(NewProjectFileName(QStringLiteral("/d/Vypocty/"), QStringLiteral("Nový soubor"), 2, QStringLiteral("vdn")),
              QStringLiteral("/d/Vypocty/Nový soubor 3.vdn"));
}

TEST(NewFileWizard, TheSavedNameGetsTheExtensionOfTheChosenFilter)
{
    struct Case { const char *chosen; const QString &filter; const char *saved; };
    // The ".2" of "Stavba 1.2" is part of the name, so ".vdn" is still added. A name that already
    // ends in either known extension stays as typed, even when the other filter is chosen.
    const Case cases[] = {
        {"/d/Byt", kPatternFilter, "/d/Byt.vdpat"},
        {"/d/Byt", kProjectFilter, "/d/Byt.vdn"},
        {"/d/Stavba 1.2", kProjectFilter, "/d/Stavba 1.2.vdn"},
        {"/d/Byt.VDPAT", kProjectFilter, "/d/Byt.VDPAT"},
        {"/d/Dum.vdn", kPatternFilter, "/d/Dum.vdn"},
        {"", kProjectFilter, ""},   // the dialog was cancelled
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveNameWithExtension(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.saved)) << c.chosen;
}

TEST(NewFileWizard, ChoosingAPatternNamesTheFileAfterIt)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Byt.vdpat")));
    TNewFileChoice choice;
    choice.WorkDir = dir.path();
    // A leftover value, to show that the run replaces it.
    choice.PatternFileName = QStringLiteral("stale");
    whenModal([](QDialog *d) {
        auto *next = d->findChild<QPushButton *>(QStringLiteral("BtnNext"));
        auto *cb = d->findChild<QComboBox *>(QStringLiteral("cbVzor"));
        EXPECT_EQ(next->text(), QStringLiteral("Hotovo"));
        EXPECT_EQ(cb->count(), 2);
        cb->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it by hand.
        emit cb->activated(1);
        EXPECT_TRUE(next->isEnabled());
        next->click();
    });
    ASSERT_TRUE(RunNewFileWizard(choice));
    EXPECT_EQ(choice.NewFileName, QStringLiteral("Byt"));
    EXPECT_EQ(choice.PatternFileName, dir.path() + QStringLiteral("/Byt.vdpat"));
}

// The wizard opens ready to finish: the default settings chosen, "Hotovo"
// enabled, a Czech caption; one press makes a project from the defaults.
TEST(NewFileWizard, OpensWithTheDefaultSettingsChosenAndHotovoEnabled)
{
    QTemporaryDir dir;
    TNewFileChoice choice;
    choice.WorkDir = dir.path();
    whenModal([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Vytvoření nového souboru"));
        auto *cb = d->findChild<QComboBox *>(QStringLiteral("cbVzor"));
        EXPECT_EQ(cb->count(), 1); // only "(výchozí nastavení)"
        EXPECT_EQ(cb->currentText(), QStringLiteral("(výchozí nastavení)"));
        auto *next = d->findChild<QPushButton *>(QStringLiteral("BtnNext"));
        EXPECT_EQ(next->text(), QStringLiteral("Hotovo"));
        EXPECT_TRUE(next->isEnabled());
        // Clicking a disabled button does nothing and would leave the modal dialog open. Rejecting
        // it lets the test fail instead of hang.
        if (next->isEnabled())
            next->click();
        else
            d->reject();
    });
    ASSERT_TRUE(RunNewFileWizard(choice));
    EXPECT_EQ(choice.NewFileName, QStringLiteral("Nový soubor"));
    EXPECT_TRUE(choice.PatternFileName.isEmpty());
    EXPECT_EQ(TkorWizardClass().windowTitle(), QStringLiteral("Průvodce"));
}

TEST(NewFileWizard, DefaultSettingsOrClosingLeaveNoPattern)
{
    QTemporaryDir dir;
    TNewFileChoice choice;
    choice.WorkDir = dir.path();
    touch(dir.filePath(QStringLiteral("Byt.vdpat")));
    whenModal([](QDialog *d) {
        auto *cb = d->findChild<QComboBox *>(QStringLiteral("cbVzor"));
        cb->setCurrentIndex(1);
        emit cb->activated(1);
        // Going back to the first entry must undo the pattern choice made just before, in the name
        // as well as in the pattern path.
        cb->setCurrentIndex(0);
        emit cb->activated(0);
        d->findChild<QPushButton *>(QStringLiteral("BtnNext"))->click();
    });
    ASSERT_TRUE(RunNewFileWizard(choice));
    EXPECT_EQ(choice.NewFileName, QStringLiteral("Nový soubor"));
    EXPECT_TRUE(choice.PatternFileName.isEmpty());

    whenModal([](QDialog *d) { d->reject(); });
    EXPECT_FALSE(RunNewFileWizard(choice));
}

TEST(NewFileWizard, AWizardWithoutItsFirstPageFails)
{
    TkorWizardClass w;
    try {
        w.Start();
        // FAIL records the failure and returns from the test, so the handler below sees just what
        // Start throws.
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to locate the form class trida prvni stranky"));
    }
}

} // namespace
