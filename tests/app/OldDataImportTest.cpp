// "Import ..." of the file menu as the user runs it from the program: the
// tables of an old database become projects, converted by the map that
// comes with the program, and the projects open with their values.

#include "ProgramFixture.h"

#include "DataFile.h"
#include "Import.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

using OldDataImport = ProgramTest;

TEST_F(OldDataImport, TheOldTablesBecomeProjectsThatOpenWithTheirValues)
{
    // Tables the old exporter left, as the user keeps them.
    const QString tables = QDir(home()).filePath(QStringLiteral("stará data"));
    QDir().mkpath(tables);
    QDirIterator it(testDataPath(QStringLiteral("import/tabulky")), QDir::Files);
    while (it.hasNext()) {
        const QString f = it.next();
        ASSERT_TRUE(QFile::copy(f, QDir(tables).filePath(QFileInfo(f).fileName())));
    }
    const QString target = QDir(home()).filePath(QStringLiteral("převedené"));
    ASSERT_TRUE(QDir().mkpath(target));

    ASSERT_TRUE(startProgram());
    QString said;
    onModal([&](QWidget *modal) {
        auto *d = qobject_cast<T_Import *>(modal);
        if (!d) {
            ADD_FAILURE() << "not the import: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        typeInto(d->edZdroj, tables);
        typeInto(d->edCil, target);
        onModal([&said](QWidget *box) {
            said = textsOf(box);
            pressButton(box, QStringLiteral("OK"));
        });
        click(d->btStart);
        pressButton(d, QStringLiteral("Storno"));
    });
    trigger(QStringLiteral("acmnImport"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }, 30000));
    EXPECT_TRUE(said.contains(QStringLiteral("3 výpočtů importováno"))) << said.toStdString();

    // The house opens with its room as the old data held it.
    const QString house = QDir(target).filePath(QStringLiteral("Dům A.vdn"));
    ASSERT_TRUE(QFileInfo::exists(house)) << QDir(target).entryList(QDir::Files).join(u',').toStdString();
    T_MainVyp *w = openProject(house);
    ASSERT_TRUE(w);
    tDataFile &data = w->Document().Data();
    // The opened project is in the present layout: a room's section is
    // named by its GUID and holds its name.
    QString room;
    QStringList rooms;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QString section = data.SectionName(i);
        if (!section.startsWith(QStringLiteral("\\Místnost\\")))
            continue;
        const QString name = data.ReadString(section, QStringLiteral("Name"));
        rooms << name;
        if (name == QStringLiteral("Obývací pokoj"))
            room = section;
    }
    ASSERT_FALSE(room.isEmpty()) << rooms.join(u'|').toStdString();
    EXPECT_EQ(data.ReadString(room, QStringLiteral("PlochaM")), QStringLiteral("25,5"));
    EXPECT_EQ(data.ReadString(room, QStringLiteral("VyskaM")), QStringLiteral("2,6"));
}

} // namespace
