// The status bar names the variable under which a focused input is known to
// report templates. The chapters of "Texty pro PBŘ" share one editor; each is
// known by its own name, the one its text is saved under.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class ChapterVariableName : public ProgramTest
{
protected:
    // Clicks the chapter Name in the tree of "Texty pro PBŘ" and focuses its
    // editor; answers the name the status bar shows.
    QString focusChapter(T_MainVyp *w, const QString &name)
    {
        showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
        showPage(control<QTabWidget>(w, QStringLiteral("pcStavba")), QStringLiteral("Texty pro PBŘ"));
        auto *tree = control<QTreeWidget>(w, QStringLiteral("tvStruct"));
        if (!tree)
            return {};
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            QStringList all;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                all << (*it)->text(0);
            ADD_FAILURE() << "no chapter " << name.toStdString() << " among " << all.join(u'|').toStdString();
            return {};
        }
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        auto *editor = control<TRichEditor>(w, QStringLiteral("RVEditor"));
        if (!editor)
            return {};
        QApplication::setActiveWindow(editor->window());
        editor->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(waitFor([editor] { return editor->hasFocus(); })) << name.toStdString();
        QLabel *panel = mainWindow()->StatusPanel1;
        waitFor([panel] { return !panel->text().isEmpty(); });
        return panel->text();
    }
};

TEST_F(ChapterVariableName, EachChapterIsNamedAsItsTextIsSaved)
{
    ASSERT_TRUE(startProgram());
    QString file;
    T_MainVyp *w = openOfficeExample(&file);
    ASSERT_NE(w, nullptr);

    const QString popis = focusChapter(w, QStringLiteral("Popis stavby"));
    EXPECT_FALSE(popis.isEmpty());
    EXPECT_NE(popis, QStringLiteral("RVEditor"));
    typeKeys(control<TRichEditor>(w, QStringLiteral("RVEditor")), QStringLiteral("Zdeny objekt"));
    const QString jina = focusChapter(w, QStringLiteral("Popis únikových cest"));
    EXPECT_FALSE(jina.isEmpty());
    EXPECT_NE(jina, popis);

    // The name shown is the key the typed chapter's text is saved under.
    saveProject();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(u'\n' + popis + u'=')) << popis.toStdString();
}

} // namespace
