#include "FormatTools.h"
#include "RichEditor.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QFontComboBox>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(FormatTools, FollowTheFocusedEditorAndActOnIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    TFormatTools tools(&window);
    auto *a = new TRichEditor(&window);
    auto *b = new TRichEditor(&window);
    a->setObjectName(QStringLiteral("reA"));
    b->setObjectName(QStringLiteral("reB"));
    layout->addWidget(a);
    layout->addWidget(b);
    tools.FollowFocus();
    QStringList names;
    tools.EditorNameChanged = [&](const QString &n) { names << n; };
    EXPECT_FALSE(tools.Font->isEnabled());
    EXPECT_FALSE(tools.Bold->isEnabled());

    a->setPlainText(QStringLiteral("první"));
    b->setPlainText(QStringLiteral("druhý"));
    showActive(&window);
    b->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(tools.ActiveEditor(), b);
    EXPECT_TRUE(tools.Bold->isEnabled());
    b->selectAll();
    tools.Bold->trigger();
    QTextCursor inB(b->document());
    inB.setPosition(2);
    EXPECT_EQ(inB.charFormat().fontWeight(), QFont::Bold);
    QTextCursor inA(a->document());
    inA.setPosition(2);
    EXPECT_NE(inA.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(b->LiveSpelling());

    bool blocked = true;
    tools.Blocked = [&] { return blocked; };
    a->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tools.ActiveEditor(), b); // a template edit keeps the tools where they are
    blocked = false;
    EXPECT_EQ(tools.UpdateEditor(nullptr), b);
    EXPECT_FALSE(tools.Font->isEnabled());
    EXPECT_EQ(tools.ActiveEditorName, QStringLiteral("QWidget.reB")); // kept when unbound
    // The window's first focus went to reA, then the user chose reB.
    EXPECT_EQ(names, (QStringList{QStringLiteral("QWidget.reA"), QStringLiteral("QWidget.reB")}));
    window.hide();
}

} // namespace
