/*
 * Checks the file side of the template editor: recent-file captions and lists, options read from
 * key=value lines, and loading and saving templates. The list and option tests work on plain
 * strings, while the save tests write real files into a temporary directory and compare their
 * bytes afterwards. A fake data source answers whether a save may go ahead and records the paths
 * it is told about, so one test can follow both a refusal and a success.
 */
#include "T_EditorFiles.h"

#include "HistoryCopies.h"
#include "NativeFormat.h"
#include "ReportFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty bytes, so comparing with non-empty content also
// proves that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, and the
// calling test runs on. The file is closed on return, so the code under test sees all the bytes.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The value of agree decides between tSaveResult::Refused and Saved, and saved shows whether and
// with which path SaveTemplate was called.
class SavingSource : public FakeDataSource
{
public:
    SavingSource() : FakeDataSource(QJsonObject()) {}
    bool agree = true;
    QStringList saved;
    bool FillDataProperty(RichDocument *, const QString &) override { return agree; }
    void SaveTemplate(const QString &f) override { saved << f; }
};

} // namespace

TEST(TemplateEditorFiles, RecentCaptions)
{
    struct Case { QString name; QString caption; };
    // The names are 26, 58 and 57 characters long, so only the first fits the limit of 40 and
    // stays whole.
    const Case cases[] = {
        {"/home/jana/sablony/Byt.vdt", "/home/jana/sablony/Byt.vdt"},
        {"C:\\Dokumenty\\Velodan\\Sablony\\Projekty\\2024\\Rodinny dum.vdt",
         "C:\\...\\Projekty\\2024\\Rodinny dum.vdt"},
        {"/home/jana/velmi/dlouha/cesta/k/sablonam/projektu/Byt.vdt", "/...dlouha/cesta/k/sablonam/projektu/Byt.vdt"},
    };
    for (const Case &c : cases) {
        const QString caption = RecentCaption(c.name);
        EXPECT_LE(caption.size(), 42) << c.name.toStdString();
        if (c.name.size() <= 40)
            EXPECT_EQ(caption, c.name);
        else
            EXPECT_TRUE(caption.endsWith(c.name.section(QRegularExpression("[\\\\/]"), -1))) << caption.toStdString();
        EXPECT_TRUE(caption.contains("...") == (c.name.size() > 40)) << caption.toStdString();
    }
    EXPECT_TRUE(RecentCaption(cases[1].name).startsWith("C:\\..."));
}

TEST(TemplateEditorFiles, RecentListKeepsFormatsAndOrder)
{
    // The line without a tab and the empty rest after the last line end give no entry, which
    // leaves two.
    const QString text = "0\t/a/Sablona.vdt\r\n1\t/b/Zprava.rtf\r\nbad line\r\n";
    QList<tRecentFile> files = ParseRecentFiles(text);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].format, TemplateFileFormat::Rtf);
    // Adding a listed file moves it to the front instead of listing it twice.
    AddRecentFile(files, {TemplateFileFormat::Rtf, "/b/Zprava.rtf"});
    EXPECT_EQ(files[0].fileName, "/b/Zprava.rtf");
    EXPECT_EQ(files.size(), 2);
    EXPECT_EQ(FormatRecentFiles(files), "1\t/b/Zprava.rtf\r\n0\t/a/Sablona.vdt");
}

TEST(TemplateEditorFiles, OptionsAndHideSections)
{
    struct Case { QStringList lines; bool hidden; };
    const Case cases[] = {
        {{"HideSections=1"}, true},
        {{"HideSections=0"}, false},
        {{"MainExt=vdt"}, false},
    };
    for (const Case &c : cases) {
        tEditorOptions o;
        // Starts as true so that the third case shows Apply resetting the option when its key is
        // absent, not keeping the earlier value.
        o.HideSections = true;
        o.Apply(c.lines);
        EXPECT_EQ(o.HideSections, c.hidden) << c.lines.join(",").toStdString();
    }
    tEditorOptions o;
    o.Apply({"MainFilter=Šablony (*.vdx)|*.vdx", "MainExt=vdx", "MainTitle=Šablony"});
    // The extension matches the filter's *.vdx whatever its case.
    EXPECT_EQ(FileFormatByExtension("/t/a.VDX", o.MainFilter), TemplateFileFormat::Native);
    EXPECT_TRUE(o.DialogFilter().startsWith("Šablony (*.vdx)"));
    EXPECT_EQ(TabImage(true, TemplateFileFormat::Rtf, false), 0);
    EXPECT_EQ(TabImage(false, TemplateFileFormat::Rtf, true), 6);
    EXPECT_EQ(TabImage(false, TemplateFileFormat::Text, false), 3);
}

TEST(TemplateEditorFiles, RefusedSaveWritesNothingAndASaveKeepsAHistoryCopy)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Sablona.vdt");
    writeAll(file, "puvodni");
    RichDocument doc;
    BuildTemplate(doc, "Nový~text", TemplateDefs());
    SavingSource source;
    tEditorOptions options;

    // A refusal must come before any side effect: old bytes stay, no history copy appears and the
    // source is not told.
    source.agree = false;
    EXPECT_EQ(SaveTemplateFile(doc, file, options, &source), tSaveResult::Refused);
    EXPECT_EQ(readAll(file), "puvodni");
    EXPECT_TRUE(ListHistoryCopies(file).isEmpty());
    EXPECT_TRUE(source.saved.isEmpty());

    source.agree = true;
    EXPECT_EQ(SaveTemplateFile(doc, file, options, &source), tSaveResult::Saved);
    const QList<tHistoryCopy> copies = ListHistoryCopies(file);
    ASSERT_EQ(copies.size(), 1);
    // The copy holds what the file contained before the save, not the new template.
    EXPECT_EQ(readAll(copies[0].Path), "puvodni");
    EXPECT_EQ(source.saved, QStringList{file});
    RichDocument back;
    EXPECT_EQ(LoadTemplateFile(back, file, options), tLoadResult::Ok);
    EXPECT_EQ(back.body()->toPlainText(), "Nový text");
}

TEST(TemplateEditorFiles, AnUndecodableTemplateIsNeverSavedBackEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Stara.vdt");
    // A stream of the old program: not this program's format.
    const QByteArray old = QByteArray("-8 1 3\r\n") + QByteArray(200, '\x01');
    writeAll(file, old);
    RichDocument doc;
    QString error;
    tEditorOptions options;
    EXPECT_EQ(LoadTemplateFile(doc, file, options, &error), tLoadResult::Unreadable);
    EXPECT_TRUE(error.contains("jen pro čtení"));
    EXPECT_TRUE(doc.isUnreadable());
    // Saving over the same path reports success yet leaves the original bytes, since the document
    // has no decoded content to write. Another format has nothing to convert, so that save fails
    // without creating a file.
    EXPECT_EQ(SaveTemplateFile(doc, file, options, nullptr), tSaveResult::Saved);
    EXPECT_EQ(readAll(file), old);
    const QString rtf = dir.filePath("Stara.rtf");
    EXPECT_EQ(SaveTemplateFile(doc, rtf, options, nullptr, &error), tSaveResult::Failed);
    EXPECT_FALSE(QFile::exists(rtf));
    // A missing file is Failed, distinct from Unreadable for one that opens but cannot be decoded.
    EXPECT_EQ(LoadTemplateFile(doc, dir.filePath("chybi.vdt"), options, &error), tLoadResult::Failed);
}
