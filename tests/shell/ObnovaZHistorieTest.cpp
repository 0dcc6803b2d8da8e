/*
 * Checks the window that offers older copies of a project file and the call that opens it. One
 * test drives T_ObnovaZHistorie directly, with a lambda answering its question, through selection,
 * a refusal and a confirmation. The other goes through RestoreFromHistory, which blocks in its own
 * modal window until the callback given to whenModal closes it.
 */
#include "ObnovaZHistorie.h"
#include "ShowDialog.h"
#include "WidgetTestUtil.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

struct HistoryFixture {
    QTemporaryDir dir;
    // Uses dir, so dir has to be declared before it.
    QString file = dir.filePath(QStringLiteral("Byt.vdn"));
    HistoryFixture()
    {
        writeFile(file, "dnes");
        QDir().mkpath(dir.filePath(QStringLiteral("__historie")));
        // The numbers tell numeric order from text order: sorted as text, newest first would give
        // 9, 2, 10 instead of 10, 9, 2. The size of 1023 bytes is one short of a kilobyte, so the
        // expected "0 kB" shows that sizes are rounded down.
        for (int n : {2, 10, 9})
            writeFile(dir.filePath(QStringLiteral("__historie/Byt.vdn.~%1~").arg(n)), QByteArray(1023, 'x'));
    }
};

TEST(ObnovaZHistorie, ListsNewestFirstAndRestoresTheConfirmedRow)
{
    HistoryFixture h;
    QStringList asked;
    int answer = mrNo;
    T_ObnovaZHistorie d(nullptr, [&](const QString &, const QString &text, unsigned) {
        asked << text;
        return answer;
    });
    d.Fill(h.file);
    QStringList rows;
    for (int i = 0; i < d.LV->topLevelItemCount(); ++i)
        rows << d.LV->topLevelItem(i)->text(0) + u' ' + d.LV->topLevelItem(i)->text(2);
    EXPECT_EQ(rows, (QStringList{"~10~   0 kB", "~9~   0 kB", "~2~   0 kB"}));
    EXPECT_FALSE(d.btOK->isEnabled());

    d.LV->setCurrentItem(d.LV->topLevelItem(1));
    ASSERT_TRUE(d.btOK->isEnabled());
    d.btOK->click(); // answered No: stays open with the row chosen
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("\"Byt.vdn.~9~\" uloženou ")));
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(d.fExt, QStringLiteral("~9~"));

    answer = mrYes;
    d.btOK->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.fFileName + d.fExt, QFileInfo(h.file).absolutePath() + QStringLiteral("/__historie/Byt.vdn.~9~"));
}

TEST(ObnovaZHistorie, NoCopiesMeansNothingToRestore)
{
    QTemporaryDir dir;
    whenModal([](QDialog *d) {
        EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("btOK"))->isEnabled());
        EXPECT_EQ(d->findChild<QTreeWidget *>()->topLevelItemCount(), 0);
        d->reject();
    });
    // A False return has to leave the caller's string alone.
    QString old = QStringLiteral("unchanged");
    EXPECT_FALSE(RestoreFromHistory(dir.filePath(QStringLiteral("a.vdn")), old));
    EXPECT_EQ(old, QStringLiteral("unchanged"));
}

} // namespace
