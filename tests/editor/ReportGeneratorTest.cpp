#include "NativeFormat.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ReportGenerator.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

TemplateDefs reportDefs()
{
    TemplateDefs d;
    d.sections = {
        {"Budovy", "TypeS=1"},       {"Mistnosti", "TypeS=1"},  {"Staticka", "TypeS=0"},
        {"StatickaNova", "TypeS=0\r\nNewP=1"}, {"Text", "TypeS=4"}, {"Skryta", "TypeS=0"},
        {"Prazdne", "TypeS=1"},      {"PrazdneTisk", "TypeS=1"}, {"PrazdnaTab", "TypeS=2"},
        {"Hodnoty", "TypeS=1"},      {"Protokoly", "TypeS=1"},
        {"PsaneProtokoly", "TypeS=1"}, {"PsaneProtokolyNaStranu", "TypeS=1\r\nNewP=1"},
    };
    return d;
}

struct Generation
{
    TemplateDefs defs = reportDefs();
    FakeDataSource source{FakeDataSource::LoadFixture(), reportDefs()};
    tReportGenerator generator{&source};
    RichDocument templ;
    RichDocument out;

    QStringList generate(const QString &tokens)
    {
        BuildTemplate(templ, tokens, defs);
        generator.DoGenerate(templ, out, source.Root(), 0, false);
        return DumpPart(out);
    }
    QString errorOf(const QString &tokens)
    {
        try {
            generate(tokens);
        } catch (const Exception &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }
};

// Every section opened by the walk was closed again.
void expectBalanced(const QStringList &events)
{
    QMap<QString, int> open;
    for (const QString &e : events) {
        if (e.startsWith("Open "))
            ++open[e.mid(5)];
        else if (e.startsWith("Close "))
            --open[e.mid(6)];
    }
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << "section " << it.key().toStdString() << " left open";
}

} // namespace

TEST(ReportGenerator, WalksTheFiveSectionKinds)
{
    struct Case { const char *tokens; QStringList expected; };
    const Case cases[] = {
        // Repeat: one copy per printed record (Budova C is not printed).
        {"Úvod | Budovy> | Objekt~ $Nazev | <Budovy | Konec",
         {"¶Úvod", "¶Objekt ", "Budova A", "¶Objekt ", "Budova B", "¶Konec"}},
        // Nested repeat over the records of the current building; Budova B hides it.
        {"Budovy> | $Nazev | Mistnosti> | -~ $Nazev | <Mistnosti | <Budovy",
         {"¶Budova A", "¶- ", "A.01", "¶- ", "A.02", "¶Budova B"}},
        // A repeat inside a paragraph: each record a paragraph, the rest follows the last.
        {"Seznam:~ Budovy> $Nazev ,~ <Budovy hotovo",
         {"¶Seznam: ", "¶Budova A", ", ", "¶Budova B", ", hotovo"}},
        // Static: labels go, the body stays.
        {"Před | Staticka> | Uvnitř | <Staticka | Po", {"¶Před", "¶Uvnitř", "¶Po"}},
        {"Před | StatickaNova> | Uvnitř | <StatickaNova", {"¶Před", "¶⤓Uvnitř"}},
        // Text sections and sections the data source does not print vanish with their body.
        {"A | Text> | pryč | <Text | B", {"¶A", "¶B"}},
        {"A | Skryta> | pryč | <Skryta | B", {"¶A", "¶B"}},
        // File sections stay with their labels; the body is generated in place.
        {"Soubor> | $Objekt | <Soubor",
         {"¶‹Soubor:Soubor»›", "¶Bytový dům Lipová", "¶‹Soubor:«Soubor›"}},
        // No records: one pass decided by print; a table section always makes it.
        {"A | Prazdne> | pryč | <Prazdne | B", {"¶A", "¶B"}},
        {"PrazdneTisk> | jednou | <PrazdneTisk", {"¶jednou"}},
        {"PrazdnaTab> | jednou | <PrazdnaTab", {"¶jednou"}},
    };
    for (const Case &c : cases) {
        Generation run;
        EXPECT_EQ(run.generate(QString::fromUtf8(c.tokens)), c.expected) << c.tokens;
        expectBalanced(run.source.log->events);
    }
}

TEST(ReportGenerator, RepeatWithNewPageBreaksBeforeEveryCopy)
{
    Generation run;
    run.defs.sections["Budovy"] = "TypeS=1\r\nNewP=1";
    EXPECT_EQ(run.generate("Úvod | Budovy> | $Nazev | <Budovy"),
              (QStringList{"¶Úvod", "¶⤓Budova A", "¶⤓Budova B"}));
}

TEST(ReportGenerator, OpensChildSectionsWithTheirDefinitionAndOwner)
{
    Generation run;
    run.generate("Budovy> | Mistnosti> | $Nazev | <Mistnosti | <Budovy");
    // Mistnosti is opened for Budova A only: Budova B hides it, C is not printed.
    EXPECT_EQ(run.source.opened,
              (QStringList{"Budovy\tTypeS=1\r\n", "Mistnosti\tTypeS=1\r\n"}));
    const QStringList events = run.source.log->events;
    EXPECT_EQ(events, (QStringList{"Open Budovy", "Open Mistnosti", "Close Mistnosti", "Close Budovy"}));
}

TEST(ReportGenerator, ValuesByKind)
{
    struct Case { const char *tokens; QStringList expected; };
    const Case cases[] = {
        {"$Text", {"¶Požární úsek"}},
        // A value not turned into text stays a label showing the value.
        {"$Popisek", {"¶‹Popisek:REI 30›"}},
        // A variable the data source does not know: an empty label.
        {"$Neznama", {"¶‹Neznama:›"}},
        // Page fields stay labels, to show the page they land on.
        {"$Page ~/~ $PageCount", {"¶‹Page:‹Page››", " / ", "‹PageCount:‹PageCount››"}},
        // Formatted text: three pieces, the middle one bold.
        {"$Formatovany", {"¶a", "b", "c"}},
        // Two lines inside a paragraph: the paragraph goes on, the line breaks once.
        {"Před~ $Radky ~za", {"¶Před první", "↵druhý za"}},
        // A formatted text of commands alone leaves nothing behind.
        {"Před~ $JenPrikaz ~za", {"¶Před  za"}},
        // A stream: its own paragraphs, its variables replaced in the same pass.
        {"A | $Vlozeny | B", {"¶A", "¶Vložený text ", "Požární úsek", "¶B"}},
        // A document made for the value: the same.
        {"A | $VlozenyDokument | B", {"¶A", "¶Vložený text ", "Požární úsek", "¶B"}},
        // An empty stream inserts nothing.
        {"A~ $Prazdny B", {"¶A B"}},
    };
    for (const Case &c : cases) {
        Generation run;
        EXPECT_EQ(run.generate(QString("Hodnoty> | %1 | <Hodnoty").arg(QString::fromUtf8(c.tokens))),
                  c.expected)
            << c.tokens;
    }
}

// A compartment's protocol comes as a document, no longer as a stream; the
// report must not change with it. Empty paragraphs are as high as their
// marks, which a stream does not keep.
TEST(ReportGenerator, ADocumentValueGivesTheReportOfTheSameStream)
{
    Generation fromStream, fromDocument;
    fromStream.generate("Hodnoty> | $Vlozeny | | <Hodnoty");
    fromDocument.generate("Hodnoty> | $VlozenyDokument | | <Hodnoty");
    EXPECT_EQ(NativeFormat::Save(fromDocument.out).toStdString(), NativeFormat::Save(fromStream.out).toStdString());
    QTextBlock a = fromStream.out.body()->begin(), b = fromDocument.out.body()->begin();
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next())
        EXPECT_EQ(b.charFormat().fontPointSize(), a.charFormat().fontPointSize()) << "paragraph " << a.blockNumber();
    EXPECT_EQ(a.isValid(), b.isValid());
}

namespace {

// What of each paragraph's mark two reports must share: its size, or all of it.
enum class Mark { Size, Whole };

// The actual report has the expected one's paragraphs, each with its look
// and its mark.
void expectSameParagraphs(const RichDocument &expected, const RichDocument &actual, Mark mark)
{
    QTextBlock a = expected.body()->begin(), b = actual.body()->begin();
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        if (mark == Mark::Whole)
            EXPECT_EQ(b.charFormat(), a.charFormat()) << "paragraph " << a.blockNumber();
        else
            EXPECT_EQ(b.charFormat().fontPointSize(), a.charFormat().fontPointSize()) << "paragraph " << a.blockNumber();
        EXPECT_EQ(b.blockFormat(), a.blockFormat()) << "paragraph " << a.blockNumber();
    }
    EXPECT_EQ(a.isValid(), b.isValid());
}

} // namespace

// A section whose record is a document value alone (the compartments'
// protocols) puts each document into the report straight away; the report
// must be the one the same values give as streams, paragraph marks included.
TEST(ReportGenerator, RecordsOfADocumentValueAloneGiveTheReportOfTheSameStreams)
{
    const char *const templates[] = {
        "Úvod | Protokoly> | %1 | <Protokoly | Závěr",
        "Úvod | Protokoly> | %1 | <Protokoly",
        "Protokoly> | %1 | <Protokoly | Závěr",
        "Úvod~ Protokoly> | %1 | <Protokoly ~konec | Závěr",
    };
    for (const char *t : templates) {
        SCOPED_TRACE(t);
        Generation fromStream, fromDocument;
        const QStringList streamed = fromStream.generate(QString::fromUtf8(t).arg("$ProtokolProud"));
        ASSERT_TRUE(streamed.join("").contains("Úsek 3")) << streamed.join(" | ").toStdString();
        EXPECT_EQ(fromDocument.generate(QString::fromUtf8(t).arg("$Protokol")), streamed);
        EXPECT_EQ(NativeFormat::Save(fromDocument.out).toStdString(), NativeFormat::Save(fromStream.out).toStdString());
        expectSameParagraphs(fromStream.out, fromDocument.out, Mark::Size);
    }
}

// A section's further records that are nothing but content its source
// writes itself (the compartments' protocols) have it written straight into
// the report; the report must be the one the same content gives as
// documents: restyled, paragraph marks reset, tables' cells keeping theirs,
// the page break before each record, an empty content (which leaves the
// paragraph before it as it was) and one with a label to fill in.
TEST(ReportGenerator, ContentWrittenIntoTheReportGivesTheReportOfTheSameDocuments)
{
    const char *const templates[] = {
        "Úvod | PsaneProtokoly> | %1 | <PsaneProtokoly | Závěr",
        "Úvod | PsaneProtokoly> | %1 | <PsaneProtokoly",
        "PsaneProtokoly> | %1 | <PsaneProtokoly | Závěr",
        "Úvod~ PsaneProtokoly> | %1 | <PsaneProtokoly ~konec | Závěr",
        "Úvod | PsaneProtokolyNaStranu> | %1 | <PsaneProtokolyNaStranu | Závěr",
        // Not the record alone: written the usual way.
        "Úvod | PsaneProtokoly> | Úsek: | %1 | <PsaneProtokoly | Závěr",
    };
    for (const char *t : templates) {
        SCOPED_TRACE(t);
        Generation fromDocument, written;
        const QStringList expected = fromDocument.generate(QString::fromUtf8(t).arg("$Dokument"));
        ASSERT_TRUE(expected.join("").contains("Úsek 6")) << expected.join(" | ").toStdString();
        EXPECT_EQ(written.generate(QString::fromUtf8(t).arg("$Psany")), expected);
        EXPECT_EQ(NativeFormat::Save(written.out).toStdString(), NativeFormat::Save(fromDocument.out).toStdString());
        expectSameParagraphs(fromDocument.out, written.out, Mark::Whole);
        EXPECT_EQ(written.out.styles().textStyles, fromDocument.out.styles().textStyles);
        EXPECT_EQ(written.out.styles().paraStyles, fromDocument.out.styles().paraStyles);
        // The records after the first but the labelled one were written in place.
        const bool alone = !QString::fromUtf8(t).contains("Úsek:");
        EXPECT_EQ(written.source.log->events.count("Written"), alone ? 4 : 0);
    }
}

TEST(ReportGenerator, ValuesWithFormatExGoToTheDataSection)
{
    Generation run;
    run.generate("Hodnoty> | $Zvyrazneny ~a~ $Text | <Hodnoty");
    EXPECT_TRUE(run.source.log->events.contains("FormatItem tučně"));
    EXPECT_FALSE(run.source.log->events.contains("FormatItem Požární úsek"));
}

TEST(ReportGenerator, FormattedTextAtParagraphStartKeepsTheLabelsParagraphStyle)
{
    Generation run;
    ParaStyle heading;
    heading.name = "Nadpis";
    heading.spaceBefore = 12;
    const int para = run.templ.styles().findOrAddParaStyle(heading);
    BuildTemplate(run.templ, "Hodnoty> | $Radky | <Hodnoty", run.defs);
    QTextCursor c(run.templ.body()->findBlockByNumber(1));
    run.templ.setParaStyle(c, para);
    run.generator.DoGenerate(run.templ, run.out, run.source.Root(), 0, false);
    EXPECT_EQ(DumpPart(run.out), (QStringList{"¶první", "↵druhý"}));
    ItemList list(run.out, RichPart::Body);
    EXPECT_EQ(run.out.styles().paraStyle(list.paraStyle(0)).spaceBefore, 12);
}

TEST(ReportGenerator, ErrorsStopGenerationAndCloseTheSections)
{
    struct Case { const char *tokens; const char *message; };
    const Case cases[] = {
        {"Budovy> | x", "Sekce \"Budovy\" není uzavřena!"},
        {"Text> | x", "Sekce \"Text\" není uzavřena!"},
        {"Budovy> | Mistnosti> | x | <Budovy", "Sekce \"Mistnosti\" není uzavřena!"},
        {"Hodnoty> $Poskozeny <Hodnoty", "Chyba při načtení streamu proměnné \"Poskozeny\""},
        // A stream whose value holds its own variable would be inserted for ever.
        {"Hodnoty> $Smycka <Hodnoty", "Proměnná \"Smycka\" vkládá sama sebe"},
        {"Hodnoty> $SmyckaDokument <Hodnoty", "Proměnná \"SmyckaDokument\" vkládá sama sebe"},
    };
    for (const Case &c : cases) {
        Generation run;
        EXPECT_EQ(run.errorOf(QString::fromUtf8(c.tokens)), QString::fromUtf8(c.message)) << c.tokens;
        expectBalanced(run.source.log->events);
        EXPECT_EQ(run.generator.Hint(), "Zpracováno za 0 s") << "the hint is set also after an error";
    }
}

TEST(ReportGenerator, OutputKeepsWhatWasGeneratedBeforeAnError)
{
    Generation run;
    EXPECT_NE(run.errorOf("Hotovo | Hodnoty> $Poskozeny <Hodnoty"), "(no error)");
    EXPECT_EQ(DumpPart(run.out).value(0), "¶Hotovo");
}

TEST(ReportGenerator, DoGenerateHeaderFooterHintAndDataProperty)
{
    Generation run;
    BuildTemplate(run.templ, "Tělo~ $Objekt", run.defs);
    BuildTemplate(run.templ, "Záhlaví~ $Zpracovatel", run.defs, RichPart::Header);
    BuildTemplate(run.templ, "Strana~ $Page", run.defs, RichPart::Footer);
    run.generator.DoGenerate(run.templ, run.out, run.source.Root(), 2, false);
    EXPECT_EQ(DumpPart(run.out), (QStringList{"¶Tělo ", "Bytový dům Lipová"}));
    EXPECT_EQ(DumpPart(run.out, RichPart::Header), (QStringList{"¶Záhlaví ", "Ing. Jana Malá"}));
    EXPECT_EQ(DumpPart(run.out, RichPart::Footer), (QStringList{"¶Strana ", "‹Page:‹Page››"}));
    EXPECT_EQ(run.generator.Posun(), 2);
    EXPECT_EQ(run.generator.Hint(), "Zpracováno za 0 s");
    for (RichPart part : {RichPart::Body, RichPart::Header, RichPart::Footer})
        EXPECT_NE(run.out.part(part)->documentLayout()->handlerForObject(RichObject::Label), nullptr)
            << "the report is laid out again, labels drawn, once generation is done";

    // The data source refuses the template: nothing is generated, the hint still comes.
    Generation refused;
    refused.source.okData = false;
    BuildTemplate(refused.templ, "Tělo", refused.defs);
    BuildTemplate(refused.out, "staré", refused.defs);
    refused.generator.DoGenerate(refused.templ, refused.out, refused.source.Root(), 0, false);
    EXPECT_EQ(DumpPart(refused.out), (QStringList{"¶"}));
    EXPECT_EQ(refused.generator.Hint(), "Zpracováno za 0 s");

    // Without a data source nothing happens at all.
    tReportGenerator alone;
    RichDocument templ, out;
    BuildTemplate(templ, "Tělo", TemplateDefs());
    BuildTemplate(out, "staré", TemplateDefs());
    alone.DoGenerate(templ, out, nullptr, 0, false);
    EXPECT_EQ(DumpPart(out), (QStringList{"¶staré"}));
    EXPECT_TRUE(alone.Hint().isEmpty());
}

TEST(ReportGenerator, LoadConfigTakesHeaderFooterAndPageFromTheSettings)
{
    Generation run;
    BuildTemplate(run.templ, "Tělo", run.defs);
    BuildTemplate(run.templ, "Vlastní~záhlaví", run.defs, RichPart::Header);
    BuildTemplate(run.templ, "Vlastní~zápatí", run.defs, RichPart::Footer);
    RichDocument header, page;
    BuildTemplate(header, "Záhlaví~ze~nastavení~ $Objekt", run.defs);
    page.page.leftMm = 20;
    page.page.landscape = true;
    tGenerateConfig config;
    config.HeaderConfig = NativeFormat::SaveFragment(header);
    config.PageConfig = NativeFormat::Save(page);
    run.generator.SetConfig(config);
    run.generator.DoGenerate(run.templ, run.out, run.source.Root(), 0, true);
    EXPECT_EQ(DumpPart(run.out, RichPart::Header),
              (QStringList{"¶Záhlaví ze nastavení ", "Bytový dům Lipová"}));
    EXPECT_EQ(DumpPart(run.out, RichPart::Footer), (QStringList{"¶Vlastní zápatí"}))
        << "an empty stored footer leaves the template's own";
    EXPECT_EQ(run.out.page.leftMm, 20);
    EXPECT_TRUE(run.out.page.landscape);
}

// ------------------------------------------------------------------ includes

namespace {

void writeTemplate(const QString &path, const QString &tokens, const TemplateDefs &defs)
{
    RichDocument doc;
    BuildTemplate(doc, tokens, defs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NativeFormat::Save(doc));
}

TemplateDefs fileDefs(const QMap<QString, QString> &files)
{
    TemplateDefs d = reportDefs();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        d.variables[it.key()] = "TypeV=6\r\nFile=" + it.value();
    return d;
}

} // namespace

TEST(ReportGenerator, IncludedFilesResolveAgainstTheTemplatesFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sablony");
    const QString folder = dir.path() + "/sablony";
    const TemplateDefs defs = fileDefs({{"Kapitola", "kapitola.vdt"}, {"Chybi", "neni.vdt"}});
    writeTemplate(folder + "/kapitola.vdt", "Kapitola~ $Objekt", defs);
    // A file of the same name in the working folder must not be taken.
    writeTemplate(QDir::currentPath() + "/kapitola.vdt", "Špatná~kapitola", defs);
    writeTemplate(folder + "/hlavni.vdt", "Začátek | @Kapitola | @Chybi | Konec", defs);

    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument out;
    ASSERT_TRUE(generator.GenerateFromFile(folder + "/hlavni.vdt", out, source.Root()));
    QFile::remove(QDir::currentPath() + "/kapitola.vdt");
    EXPECT_EQ(DumpPart(out), (QStringList{"¶Začátek", "¶Kapitola ", "Bytový dům Lipová",
                                          "¶‹Chybi:neni.vdt›", "¶Konec"}));

    // The same through DoGenerate with the template's file name.
    RichDocument templ, out2;
    BuildTemplate(templ, "@Kapitola", defs);
    generator.DoGenerate(templ, out2, source.Root(), 0, false, folder + "/hlavni.vdt");
    EXPECT_EQ(DumpPart(out2), (QStringList{"¶Kapitola ", "Bytový dům Lipová"}));

    // Without a template file a relative name is not looked for at all.
    RichDocument out3;
    generator.DoGenerate(templ, out3, source.Root(), 0, false);
    EXPECT_EQ(DumpPart(out3), (QStringList{"¶‹Kapitola:kapitola.vdt›"}));
}

TEST(ReportGenerator, IncludedContentTakesTheReportsEqualStylesAndDropsLooseFormats)
{
    QTemporaryDir dir;
    const TemplateDefs defs = fileDefs({{"Kapitola", "kapitola.vdt"}});
    // The included file's sheet has a style the report's lacks, at a number
    // the report gives another style; one run carries a size of its own.
    RichDocument part;
    TextStyle bold = part.styles().textStyle(0);
    bold.name = QStringLiteral("Zvýrazněný");
    bold.bold = true;
    part.styles().textStyles.insert(1, bold);
    QTextCursor c(part.body());
    c.insertText(QStringLiteral("obyčejný "), part.styles().charFormat(0));
    QTextCharFormat loose = part.styles().charFormat(0);
    loose.setFontPointSize(30);
    c.insertText(QStringLiteral("velký "), loose);
    c.insertText(QStringLiteral("tučný"), part.styles().charFormat(1));
    {
        QFile f(dir.path() + "/kapitola.vdt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NativeFormat::Save(part));
    }
    writeTemplate(dir.path() + "/hlavni.vdt", "@Kapitola", defs);

    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument out;
    ASSERT_TRUE(generator.GenerateFromFile(dir.path() + "/hlavni.vdt", out, source.Root()));

    const QString text = out.body()->toPlainText();
    ASSERT_EQ(text.toStdString(), "obyčejný velký tučný");
    const auto formatOf = [&](const char *word) {
        QTextCursor at(out.body());
        at.setPosition(int(text.indexOf(QString::fromUtf8(word))) + 1);
        return at.charFormat();
    };
    const int boldNo = formatOf("tučný").property(RichProperty::TextStyleNo).toInt();
    EXPECT_EQ(out.styles().textStyle(boldNo).name.toStdString(), "Zvýrazněný");
    EXPECT_EQ(formatOf("tučný"), out.styles().charFormat(boldNo));
    EXPECT_EQ(formatOf("velký"), out.styles().charFormat(0)) << "the run of its own size takes its style's look";
    EXPECT_EQ(formatOf("obyčejný"), out.styles().charFormat(0));
}

TEST(ReportGenerator, FilesThatIncludeThemselvesFailFast)
{
    QTemporaryDir dir;
    const TemplateDefs defs = fileDefs({{"Sama", "sama.vdt"}, {"Prvni", "prvni.vdt"},
                                        {"Druhy", "druhy.vdt"}, {"Text", "text.txt"}});
    writeTemplate(dir.path() + "/sama.vdt", "znovu @Sama", defs);
    writeTemplate(dir.path() + "/prvni.vdt", "první @Druhy", defs);
    writeTemplate(dir.path() + "/druhy.vdt", "druhý @Prvni", defs);
    QFile text(dir.path() + "/text.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("jen text, žádná šablona");
    text.close();

    struct Case { const char *tokens; const char *message; };
    const Case cases[] = {
        {"@Sama", "Soubor \"sama.vdt\" vkládá sám sebe"},
        {"@Prvni", "Soubor \"prvni.vdt\" vkládá sám sebe"},
        {"@Text", "Chyba při načtení souboru \"text.txt\""},
    };
    for (const Case &c : cases) {
        FakeDataSource source(FakeDataSource::LoadFixture(), defs);
        tReportGenerator generator(&source);
        RichDocument templ, out;
        BuildTemplate(templ, c.tokens, defs);
        QString message;
        try {
            generator.DoGenerate(templ, out, source.Root(), 0, false, dir.path() + "/hlavni.vdt");
        } catch (const EGenerateError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.tokens;
    }

    // A long chain of different files ends at a fixed depth.
    QMap<QString, QString> chain;
    for (int k = 0; k < 20; ++k)
        chain.insert(QString("F%1").arg(k), QString("f%1.vdt").arg(k));
    const TemplateDefs chainDefs = fileDefs(chain);
    for (int k = 0; k < 20; ++k)
        writeTemplate(dir.path() + QString("/f%1.vdt").arg(k), QString("úroveň @F%1").arg(k + 1), chainDefs);
    {
        FakeDataSource source(FakeDataSource::LoadFixture(), chainDefs);
        tReportGenerator generator(&source);
        RichDocument templ, out;
        BuildTemplate(templ, "@F0", chainDefs);
        QString message;
        try {
            generator.DoGenerate(templ, out, source.Root(), 0, false, dir.path() + "/hlavni.vdt");
        } catch (const EGenerateError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString("Vkládané soubory a proměnné jsou vnořeny příliš hluboko (\"f%1.vdt\")")
                               .arg(tReportGenerator::kMaxIncludeDepth - 1));
    }

    // A template file that includes itself by its own name.
    writeTemplate(dir.path() + "/hlavni.vdt", "@Hlavni", fileDefs({{"Hlavni", "hlavni.vdt"}}));
    FakeDataSource source(FakeDataSource::LoadFixture(), defs);
    tReportGenerator generator(&source);
    RichDocument out;
    EXPECT_THROW(generator.GenerateFromFile(dir.path() + "/hlavni.vdt", out, source.Root()), EGenerateError);
}

TEST(ReportGenerator, GenerateFromStreamNeedsTheNativeFormat)
{
    FakeDataSource source(FakeDataSource::LoadFixture(), reportDefs());
    tReportGenerator generator(&source);
    RichDocument out;
    BuildTemplate(out, "staré", TemplateDefs());
    EXPECT_FALSE(generator.GenerateFromStream("{\\rtf1 cizí}", out, source.Root()));
    EXPECT_EQ(DumpPart(out), (QStringList{"¶staré"})) << "an unreadable template changes nothing";

    RichDocument templ;
    BuildTemplate(templ, "Budovy> | $Nazev | <Budovy", reportDefs());
    EXPECT_TRUE(generator.GenerateFromStream(NativeFormat::Save(templ), out, source.Root()));
    EXPECT_EQ(DumpPart(out), (QStringList{"¶Budova A", "¶Budova B"}));
}

TEST(ReportGenerator, SectionsNestedFromOutsideEndInACzechErrorNotAHang)
{
    // "Kolo" has three records wherever it stands, "Jedno" one: a template
    // that nests them deep multiplies the copies or deepens the walk.
    const QJsonObject script = QJsonDocument::fromJson(R"({"root": {}, "sections": {
        "Kolo": {"records": [{"vars": {"N": "a"}}, {"vars": {"N": "b"}}, {"vars": {"N": "c"}}]},
        "Jedno": {"records": [{"vars": {"N": "x"}}]}}})").object();
    TemplateDefs defs;
    defs.sections = {{"Kolo", "TypeS=1"}, {"Jedno", "TypeS=1"}};
    const auto nested = [](const QString &section, int depth) {
        return (section + "> ").repeated(depth) + "x" + (" <" + section).repeated(depth);
    };
    struct Case
    {
        const char *what;
        QString tokens;
        QString error;
    };
    const Case cases[] = {
        {"3 records in 12 levels: 531 441 copies", nested("Kolo", 12),
         "Šablona opakuje sekce příliš mnohokrát (\"Kolo\")"},
        {"one record in 40 levels", nested("Jedno", 40), "Sekce jsou vnořeny příliš hluboko (\"Jedno\")"},
        {"3 records in 5 levels", nested("Kolo", 5), "(no error)"},
        {"one record in 30 levels", nested("Jedno", 30), "(no error)"},
    };
    for (const Case &c : cases) {
        FakeDataSource source(script, defs);
        tReportGenerator generator(&source);
        RichDocument templ, out;
        BuildTemplate(templ, c.tokens, defs);
        QString error = "(no error)";
        try {
            generator.DoGenerate(templ, out, source.Root(), 0, false);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error) << c.what;
        if (c.error == "(no error)") {
            EXPECT_EQ(out.body()->toPlainText().count(u'x'), c.tokens.startsWith("Kolo") ? 243 : 1) << c.what;
        }
    }
}
