#include "FormatTools.h"
#include "RichActionTable.h"
#include "RichEditor.h"
#include "WidgetTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTextList>

#include <functional>
#include <QFontComboBox>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How far the darkest pixel of Icon drawn at 24 pixels in Mode over the
// window's colour stands from that colour, in grey levels.
int contrast(const QIcon &icon, QIcon::Mode mode)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    const QColor window = QApplication::palette().color(QPalette::Window);
    image.fill(window);
    QPainter p(&image);
    icon.paint(&p, image.rect(), Qt::AlignCenter, mode);
    p.end();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return qGray(window.rgb()) - darkest;
}

// A tool that is off looks off: its icon stands out from the tool bar at
// most half as much as while the tool is on. The style's own grey leaves a
// dark monochrome icon (bold, the alignments) nearly as dark as it was.
TEST(FormatTools, AnIconOfAToolThatIsOffIsDrawnFaded)
{
    QPixmap glyph(24, 24);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.fillRect(QRect(6, 4, 12, 16), QColor(0x2e, 0x34, 0x36));
    }
    const QIcon plain(glyph);
    const QIcon faded = FadedWhenOff(plain);
    EXPECT_EQ(contrast(faded, QIcon::Normal), contrast(plain, QIcon::Normal));
    EXPECT_LE(2 * contrast(faded, QIcon::Disabled), contrast(faded, QIcon::Normal));
    // A missing icon stays missing: the tool bar shows the tool's short
    // caption instead.
    EXPECT_TRUE(FadedWhenOff(QIcon()).isNull());
}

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

namespace {

// The first paragraph's format after one rich action on the bound editor.
struct RichActionCase {
    const char *action;
    std::function<bool(const QTextCursor &)> applied;
};

TEST(FormatTools, RichActionsWorkOnTheBoundEditorOnly)
{
    const RichActionCase cases[] = {
        {"acStrikeOut", [](const QTextCursor &c) { return c.charFormat().fontStrikeOut(); }},
        {"acSuperscript",
         [](const QTextCursor &c) { return c.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"acAlignCenter", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignHCenter; }},
        {"acIndentInc", [](const QTextCursor &c) { return c.blockFormat().indent() == 1; }},
        {"acLineSpacing150", [](const QTextCursor &c) { return qRound(c.blockFormat().lineHeight()) == 150; }},
        {"acBullets", [](const QTextCursor &c) { return c.currentList() != nullptr; }},
        {"acNumbering",
         [](const QTextCursor &c) { return c.currentList() && c.currentList()->format().style() == QTextListFormat::ListDecimal; }},
    };
    for (const RichActionCase &rc : cases) {
        QWidget window;
        TFormatTools tools(&window);
        TRichEditor bound(&window), other(&window);
        bound.setPlainText(QStringLiteral("požární úsek"));
        other.setPlainText(QStringLiteral("požární úsek"));
        QAction *a = tools.RichAction(QString::fromLatin1(rc.action));
        ASSERT_TRUE(a) << rc.action;
        EXPECT_FALSE(a->isEnabled()) << rc.action; // no editor bound yet
        tools.UpdateEditor(&bound);
        ASSERT_TRUE(a->isEnabled()) << rc.action;
        bound.selectAll();
        a->trigger();
        QTextCursor inBound(bound.document()), inOther(other.document());
        inBound.setPosition(3);
        inOther.setPosition(3);
        EXPECT_TRUE(rc.applied(inBound)) << rc.action;
        EXPECT_FALSE(rc.applied(inOther)) << rc.action;
        // Once more takes a list away again and a script back to normal.
        if (QByteArray(rc.action) == "acBullets" || QByteArray(rc.action) == "acSuperscript") {
            bound.selectAll();
            a->trigger();
            inBound.setPosition(3);
            EXPECT_FALSE(rc.applied(inBound)) << rc.action << " twice";
        }
    }
}

TEST(FormatTools, PasteAsTextDropsTheFormattingAndAReadOnlyTextIsOnlyCopied)
{
    QWidget window;
    TFormatTools tools(&window);
    TRichEditor e(&window);
    tools.UpdateEditor(&e);
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>tučně</b>"));
    mime->setText(QStringLiteral("tučně"));
    QApplication::clipboard()->setMimeData(mime);
    tools.RichAction(QStringLiteral("acEditPasteAsText"))->trigger();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("tučně"));
    QTextCursor c(e.document());
    c.setPosition(2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);

    e.setReadOnly(true);
    tools.RichAction(QStringLiteral("acSelectAll"))->trigger();
    tools.RichAction(QStringLiteral("acEditCut"))->trigger();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("tučně"));
    tools.RichAction(QStringLiteral("acEditCopy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("tučně"));
}

// A text shown read-only (a results page) is bound for reading: searching,
// copying and inspecting stay, the tools that change it are off and no
// spelling marks what cannot be corrected.
TEST(FormatTools, AReadOnlyEditorIsBoundForReadingOnly)
{
    QWidget window;
    TFormatTools tools(&window);
    TRichEditor results(&window);
    results.setPlainText(QStringLiteral("Plocha 20,00 m²"));
    results.setReadOnly(true);
    tools.UpdateEditor(&results);
    for (const char *name : {"acEditCopy", "acSelectAll", "acFind", "acStyleInspector"})
        EXPECT_TRUE(tools.RichAction(QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"acEditPaste", "acEditCut", "acUndo", "acAlignCenter", "acBullets", "acReplace",
                             "acInsertPicture", "acFontColor"})
        EXPECT_FALSE(tools.RichAction(QLatin1String(name))->isEnabled()) << name;
    for (QObject *o : {static_cast<QObject *>(tools.Bold), static_cast<QObject *>(tools.Font)})
        EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
    EXPECT_FALSE(results.LiveSpelling());

    TRichEditor popis(&window);
    tools.UpdateEditor(&popis);
    EXPECT_TRUE(tools.RichAction(QStringLiteral("acEditPaste"))->isEnabled());
    EXPECT_TRUE(tools.Bold->isEnabled());
    EXPECT_TRUE(popis.LiveSpelling());
}

} // namespace
