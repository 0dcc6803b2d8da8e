/*
 * Checks the rules behind a report's export format through calls on ReportWindow, without creating
 * a window. A format is known by its index in the export list, and that index ties together the
 * stored choice, the default extension, the save filter and the decision whether a report can be
 * opened.
 */
#include "ReportWindowRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReportWindowRules, ExportListAndInitialChoice)
{
    EXPECT_EQ(ReportWindow::ExportItems().mid(0, 3),
              QStringList({"Velodan protokol", "RichText soubor", "Adobe PDF soubor"}));
    const int count = int(ReportWindow::ExportItems().size());
    EXPECT_GE(count, 5) << "the office formats follow";
    struct Case { std::optional<int> stored; int expected; };
    // With nothing stored the choice is 1, the RTF entry. A stored index is kept up to count - 1;
    // count itself and 99 lie past the end and give -1.
    const Case cases[] = {{std::nullopt, 1}, {0, 0}, {2, 2}, {count - 1, count - 1}, {count, -1}, {99, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(ReportWindow::InitialFormat(c.stored, count), c.expected) << c.stored.value_or(-100);
    EXPECT_EQ(ReportWindow::DefaultExtension(0), "vdp");
    EXPECT_EQ(ReportWindow::DefaultExtension(4), "docx");
    EXPECT_EQ(ReportWindow::SaveAsFilter(1), "RichText soubor (*.rtf)");
}

TEST(ReportWindowRules, OpenReportOnlyForAnExistingProtocolOrRtf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("Byt.vdn");
    // The files stay empty, since the rules ask for existence and not content. No Byt.rtf is made,
    // which gives index 1 its negative case.
    for (const char *ext : {".vdp", ".pdf"}) {
        QFile f(dir.filePath(QStringLiteral("Byt") + ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case { int index; bool previous; bool exists; bool canOpen; };
    const Case cases[] = {
        {0, false, true, true},     // the protocol exists
        {1, true, false, false},    // no RTF
        {2, false, true, false},    // a PDF is never opened
        {3, true, true, false},     // office formats keep the previous state
        {4, false, false, false},
        {-1, true, false, false},   // nothing chosen
    };
    for (const Case &c : cases) {
        const bool exists = ReportWindow::FileOfFormatExists(base, c.index, c.previous);
        EXPECT_EQ(exists, c.exists) << c.index;
        EXPECT_EQ(ReportWindow::CanOpenReport(c.index, exists), c.canOpen) << c.index;
    }
}

TEST(ReportWindowRules, MailArgumentsCarryTheSubjectAndAttachment)
{
    // The path contains a blank and must stay one unquoted list element.
    EXPECT_EQ(ReportWindow::MailArguments("/tmp/a b/Byt.rtf"),
              QStringList({"--utf8", "--subject", "Požární zpráva z programu Velodan Office.", "--attach",
                           "/tmp/a b/Byt.rtf"}));
}
