// The first start of the program in a fresh home folder.

#include "ProgramFixture.h"

#include "MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using FirstStart = ProgramTest;

TEST_F(FirstStart, ShowsTheMainWindowWithItsDatabaseAndTheShippedTemplates)
{
    ASSERT_TRUE(startProgram());
    T_MainVelodan *main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());

    // The data folders are made in the documents folder the session names.
    EXPECT_EQ(documents(), QDir(home()).filePath(QStringLiteral("Dokumenty")));
    for (const QString &sub : {QStringLiteral("Výpočty"), QStringLiteral("Výsledky"), QStringLiteral("Šablony"),
                               QStringLiteral("Databáze")})
        EXPECT_TRUE(QFileInfo(dataFile(sub, QString())).isDir()) << sub.toStdString();

    // The construction database is made and opened by the program itself.
    EXPECT_TRUE(QFileInfo::exists(dataFile(QStringLiteral("Databáze"), QStringLiteral("Velodan.db"))));
    ASSERT_NE(modules().database, nullptr);
    EXPECT_TRUE(modules().database->Enabled());

    // The shipped templates are unpacked and offered, the program's own first.
    EXPECT_TRUE(QFileInfo::exists(dataFile(QStringLiteral("Šablony"), QStringLiteral("Velodan Office.vdt"))));
    EXPECT_TRUE(QFileInfo::exists(dataFile(QStringLiteral("Šablony"), QStringLiteral("_Main.vdt"))));
    ASSERT_GT(main->edTemplate->count(), 0);
    EXPECT_EQ(main->edTemplate->currentText(), QStringLiteral("Velodan Office"));

    // The settings are the user's, under the fresh home.
    EXPECT_TRUE(QFileInfo::exists(QDir(home()).filePath(QStringLiteral(".config/velodan/registry.conf"))));
    // The open dialog of the first start was cancelled: no project is open.
    EXPECT_TRUE(main->ProjectWindows().isEmpty());
}

TEST_F(FirstStart, ASecondStartKeepsWhatTheFirstMade)
{
    ASSERT_TRUE(startProgram());
    const QString templates = mainWindow()->TemplateDir();
    endProgram();

    ASSERT_TRUE(startProgram());
    EXPECT_EQ(mainWindow()->TemplateDir(), templates);
    EXPECT_TRUE(modules().database->Enabled());
    EXPECT_EQ(mainWindow()->edTemplate->currentText(), QStringLiteral("Velodan Office"));
}

} // namespace
