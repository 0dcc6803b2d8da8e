/*
 * Checks the JSON tables that describe a window's controls and the builder that turns such a table
 * into Qt widgets. ParseControlTable reads the text, ApplyOverlay lays a family's changes over a
 * base table, CheckControlTable lists the faults as strings, and ControlBuilder makes the widgets
 * with handlers looked up by name in a HandlerRegistry. Text that cannot become a table and a
 * handler missing at build time end in an Exception, while faults inside a readable table come
 * back as a list. Most tests use short inline tables; the first two load the shipped ones.
 */
#include "ControlBinding.h"
#include "ControlBuilder.h"
#include "ControlTable.h"
#include "Errors.h"
#include "Vypocet.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for the handler registry: "A" and "B" exist, so a table naming "C" or "Z" must be
// reported.
bool known(const QString &h)
{
    return h == QLatin1String("A") || h == QLatin1String("B");
}

} // namespace

TEST(ControlTable, ShippedTablesOfBothFamiliesAreBuildable)
{
    EXPECT_EQ(CheckVypocetTables(), QStringList());
}

TEST(ControlTable, ShippedTablesKeepTheirNamesUnique)
{
    // Both overlays go over the same base, and a name clash may arise only once the two are
    // joined, so the merged table is checked.
    for (const QString &overlay : {QStringLiteral("T_Vypocet02"), QStringLiteral("T_Vypocet04")}) {
        const ControlTable t = LoadControlTable(QStringLiteral("T_Vypocet"), overlay);
        QSet<QString> names;
        for (const ControlSpec &c : t.controls)
            EXPECT_TRUE(!names.contains(c.name) && (names.insert(c.name), true)) << qPrintable(c.name);
        EXPECT_EQ(t.window, overlay);
    }
}

TEST(ControlTable, ErrorsOfATableAreFound)
{
    struct Case
    {
        const char *json;
        const char *error;
    };
    // Each table holds a single fault, and the check must answer with a single message: one fault
    // may not drag a second one behind it.
    const Case cases[] = {
        {R"({"window":"W","controls":[{"name":"a","kind":"panel"},{"name":"a","kind":"panel"}]})", "uveden dvakrát"},
        {R"({"window":"W","controls":[{"name":"a","kind":"panel","handler":"C"}]})", "neznámou obsluhu \"C\""},
        {R"({"window":"W","controls":[{"name":"a","kind":"int","onButton":"Z"}]})", "neznámou obsluhu \"Z\""},
        {R"({"window":"W","controls":[{"name":"a","kind":"int","container":"p"}]})", "neznámém kontejneru"},
        {R"({"window":"W","controls":[{"name":"p","kind":"panel"},{"name":"a","kind":"page","container":"p"}]})", "neleží v sadě stránek"},
        {R"({"window":"W","controls":[{"name":"a","kind":"slider"}]})", "neznámý druh"},
        {R"({"window":"W","controls":[{"kind":"panel"}]})", "bez jména"},
    };
    for (const Case &c : cases) {
        const ControlTable t = ParseControlTable(QByteArray(c.json), QStringLiteral("test"));
        const QStringList errors = CheckControlTable(t, known);
        ASSERT_EQ(errors.size(), 1) << c.json;
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.error))) << qPrintable(errors.first());
    }
    // The counterpart of the cases above: a page directly in a page-set, and known names in both
    // handler and onCheck, give no error.
    const ControlTable ok = ParseControlTable(
        R"({"window":"W","controls":[{"name":"p","kind":"page-set"},{"name":"s","kind":"page","container":"p"},
            {"name":"e","kind":"float","container":"s","handler":"A","onCheck":"B"}]})",
        QStringLiteral("test"));
    EXPECT_TRUE(CheckControlTable(ok, known).isEmpty());
}

TEST(ControlTable, TextThatIsNoTableIsRefused)
{
    // Three ways to fail: JSON cut off in the middle, valid JSON without "window", and a table
    // name that cannot be loaded.
    EXPECT_THROW(ParseControlTable("{\"controls\":[", QStringLiteral("x")), Exception);
    EXPECT_THROW(ParseControlTable("{\"controls\":[]}", QStringLiteral("x")), Exception);
    EXPECT_THROW(LoadControlTable(QStringLiteral("T_NeniTakova")), Exception);
}

TEST(ControlTable, OverlayChangesFieldsAndAddsBehindItsContainer)
{
    // The overlay's z names container g, so it must land after x, the last control of g, and
    // before h. Its entry for x holds just a new default, so kind and step must survive from here.
    const QByteArray base = R"({"window":"B","controls":[
        {"name":"g","kind":"group"},{"name":"x","kind":"float","container":"g","default":"0","step":0.1},
        {"name":"h","kind":"group"},{"name":"y","kind":"int","container":"h"}]})";
    const QByteArray over = R"({"window":"O","controls":[
        {"name":"x","default":"0,9"},{"name":"z","kind":"check","container":"g"}]})";
    const ControlTable t = ApplyOverlay(ParseControlTable(base, "b"), ParseControlTable(over, "o"), over);
    EXPECT_EQ(t.window, QStringLiteral("O"));
    QStringList order;
    for (const ControlSpec &c : t.controls)
        order << c.name;
    EXPECT_EQ(order, (QStringList{"g", "x", "z", "h", "y"}));
    // Only the fields the overlay names change.
    EXPECT_EQ(t.find("x")->def, QStringLiteral("0,9"));
    EXPECT_DOUBLE_EQ(t.find("x")->step, 0.1);
    EXPECT_EQ(t.find("x")->kind, QStringLiteral("float"));
}

TEST(ControlBuilder, MissingHandlerStopsTheBuildBeforeAnyControl)
{
    const ControlTable t = ParseControlTable(
        R"({"window":"W","controls":[{"name":"a","kind":"check","handler":"A"},{"name":"b","kind":"check","handler":"Chybi"}]})",
        "w");
    // Handler A exists and its control comes first, so a builder that looked handlers up one by
    // one would already have made "a" when it met "Chybi".
    HandlerRegistry r;
    r.add("A", [](QWidget *) {});
    ControlBuilder b(t, r);
    QWidget root;
    EXPECT_THROW(b.build(&root), Exception);
    EXPECT_EQ(root.findChildren<QWidget *>().size(), 0);
}

TEST(ControlBuilder, ControlsCarryTheirNamesTagsAndHandlers)
{
    const ControlTable t = ParseControlTable(
        R"({"window":"W","controls":[{"name":"g","kind":"group","caption":"G"},
           {"name":"PNM","kind":"float","container":"g","labels":["pn:"],"tag":444,"default":"12,5","handler":"A"},
           {"name":"L","kind":"label","container":"g","tag":-1}]})",
        "w");
    HandlerRegistry r;
    QStringList calls;
    // Records who called. The list must hold PNM once at the end, so filling in the default "12,5"
    // during the build does not run the handler, while the later setText() does.
    r.add("A", [&calls](QWidget *w) { calls << w->objectName(); });
    ControlBuilder b(t, r);
    QWidget root;
    b.build(&root);
    auto *e = root.findChild<QLineEdit *>("PNM");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ControlTag(e), 444);
    EXPECT_EQ(ControlTag(root.findChild<QWidget *>("L")), -1);
    EXPECT_EQ(e->text(), QStringLiteral("12,5"));
    e->setText(QStringLiteral("13"));
    EXPECT_EQ(calls, QStringList{"PNM"});
}
