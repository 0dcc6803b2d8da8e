// Projects and templates arrive by mail: the report tool, run as the user
// runs it, refuses what would hang it or fill the memory, with a message.

#include "Packing.h"
#include "RunTool.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ToolResult vdreport(const QStringList &args)
{
    // A tool that does not refuse these inputs runs for many minutes; the
    // process timeout is only the failure mode, never a measured time.
    return runTool(QStringLiteral(VDREPORT_TOOL_PATH), args, 120000);
}

QString fixture()
{
    return testDataPath(QStringLiteral("report/dve_budovy.vdn"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(VdreportHostile, APackedValueThatUnpacksPastTheBoundIsRefused)
{
    // The table of constructions as a project keeps it: packed text, here
    // of a little more than the bound (a bomb of 130 kB).
    const QByteArray bomb = PackBytes(QByteArray(kMaxUnpackedBytes + 2, '\0'));
    const QByteArray hex = bomb.toHex().toUpper();
    QByteArray project = readFileBytes(fixture());
    const QByteArray objekt = QByteArrayLiteral("[\\Objekt\\]\r\n");
    ASSERT_TRUE(project.contains(objekt));
    project.replace(objekt, objekt + "tbKonstrukce=" + hex + "\r\ntbKonstrukce.type=6\r\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bomba.vdn"));
    writeFile(file, project);

    const ToolResult r = vdreport({file, dir.filePath(QStringLiteral("zprava.pdf"))});
    // The report is written; the table is kept as it is and said so.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("víc než 64 MiB"))) << r.err.left(400).toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Zůstane v souboru beze změny"))) << r.err.left(400).toStdString();
}

TEST(VdreportHostile, ATemplateWithPageGeometryNoPrinterHasIsRefused)
{
    struct Case
    {
        const char *what;
        const char *json;       // of the template besides its body
        const char *message;
    };
    const Case cases[] = {
        {"margins wider than the page",
         R"("page":{"width":210,"height":297,"left":300,"right":300,"top":25,"bottom":25})",
         "nenechávají místo pro text"},
        {"a page of a hundredth of a millimetre",
         R"("page":{"width":0.01,"height":0.01,"left":0,"right":0,"top":0,"bottom":0})", "nevytiskne žádná tiskárna"},
        {"paragraphs two billion pixels apart",
         R"("paraStyles":[{"name":"Normální","spaceBefore":2000000000,"spaceAfter":2000000000}])",
         "dál než výška stránky"},
    };
    QByteArray body = "[";
    for (int i = 0; i < 20; ++i)
        body += QByteArray(i ? "," : "") + R"({"runs":[{"text":")" + QByteArray("Zpráva o požární bezpečnosti ").repeated(20)
            + R"("}]})";
    body += "]";
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString templ = dir.filePath(QStringLiteral("sablona.vdt"));
        writeFile(templ, QByteArray("VelodanRichText 1\n{\"kind\":\"document\",\"body\":") + body + "," + c.json + "}\n");
        const QString out = dir.filePath(QStringLiteral("zprava.pdf"));
        const ToolResult r = vdreport({fixture(), out, QStringLiteral("--template"), templ});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("nelze načíst"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A project listing one room in many compartments printed it in each (one
// room in 5 000 compartments: 80 s and 8 345 pages), and one listing
// thousands of rooms that do not exist took time that grew with their
// square. A room stays in the first compartment that lists it; what is
// dropped is said on the error output once for the whole project, the first
// few by name and the rest counted, and the report is written with every
// compartment, those left without rooms too.
TEST(VdreportHostile, RoomsListedManyTimesOrMissingAreDroppedAndSaid)
{
    const QByteArray sal = "{A0000000-0000-4000-8000-000000000001}";
    const QByteArray sklad = "{A0000000-0000-4000-8000-000000000002}";
    QByteArray project = readFileBytes(fixture());
    const QByteArray own = "Místnosti=" + sklad + "\r\n";
    ASSERT_TRUE(project.contains(own));
    QByteArray missing;
    for (int i = 0; i < 20000; ++i)
        missing += ",{F0000000-0000-4000-8000-" + QByteArray::number(i).rightJustified(12, '0') + "}";
    project.replace(own, "Místnosti=" + sklad + missing + "\r\n");
    // Forty more compartments, each listing the room of "Sál".
    QByteArray more, sections;
    for (int i = 0; i < 40; ++i) {
        const QByteArray guid = "{B1000000-0000-4000-8000-" + QByteArray::number(i).rightJustified(12, '0') + "}";
        more += "," + guid;
        sections += "[\\Úsek\\" + guid + "\\]\r\nName=Kopie " + QByteArray::number(i) + "\r\nGUID=" + guid
            + "\r\nNorma=2\r\nNorma.type=2\r\nMístnosti=" + sal + "\r\nMístnosti.type=3\r\n";
    }
    const QByteArray useky = "Úseky={B0000000-0000-4000-8000-000000000001},{B0000000-0000-4000-8000-000000000002}";
    ASSERT_TRUE(project.contains(useky));
    project.replace(useky, useky + more);
    project += sections;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mnohokrat.vdn"));
    writeFile(file, project);

    const QString out = dir.filePath(QStringLiteral("zprava.pdf"));
    const ToolResult r = vdreport({file, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.left(2000).toStdString();
    const std::string err = r.err.left(3000).toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("nenalezena!")), 5) << err;
    EXPECT_EQ(r.err.count(QStringLiteral("už patří do úseku")), 0) << err;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Dalších 20035 místností ze seznamů 41 úseků nebylo nalezeno"))) << err;
    const ToolResult text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Požární úsek Sál")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("Požární úsek Sklad")));
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(text.out.contains(QStringLiteral("Požární úsek Kopie %1").arg(i))) << i;
}
