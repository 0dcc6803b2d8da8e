// Computes a project and writes its complete report in the format of the
// output file's extension, without a display and without asking anything.
#include "KonstrukceProjektu.h"
#include "DocumentExport.h"
#include "Errors.h"
#include "PlainProtocol.h"
#include "ProjectDocument.h"
#include "NativeFormat.h"
#include "ProtocolPrint.h"
#include "ReportRun.h"
#include "RichDocument.h"
#include "items/ModelContext.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

class ConsolePrompt : public IPrompt
{
public:
    bool ZadejNazevPolozky(const QString &, const QString &, QString &, bool &) override { return true; }
    bool AskYesNo(const QString &, const QString &) override { return false; }
    void ShowError(const QString &message, const QString &caption) override
    {
        print(stderr, caption + QLatin1String(": ") + QString(message).replace(u'\r', u' '));
    }
};

class ConsoleDocumentPrompt : public IDocumentPrompt
{
public:
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    QString AskSaveAsFileName(const QString &) override { return QString(); }
    void ShowError(const QString &, const QString &text) override { print(stderr, text); }
};

int run(const QStringList &args)
{
    QStringList rest;
    QString templ;
    bool protokol = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--template") && i + 1 < args.size())
            templ = args[++i];
        else if (args[i] == QLatin1String("--protokol"))
            protokol = true;
        else
            rest << args[i];
    }
    if (rest.size() != 2) {
        print(stderr, QStringLiteral("Použití: vdreport PROJEKT VÝSTUP [--template ŠABLONA | --protokol]"));
        return kUsage;
    }
    const QString project = rest[0];
    const QString outFile = rest[1];
    const auto format = ExportFormatForPath(outFile);
    if (!format)
        throw Exception(QStringLiteral("Neznámý formát výstupu \"%1\" (.pdf, .odt, .docx, .rtf, .vdp).").arg(outFile));
    if (!QFileInfo(project).isFile())
        throw Exception(QStringLiteral("Soubor „%1“ neexistuje.").arg(project));
    if (!templ.isEmpty() && !QFileInfo(templ).isFile())
        throw Exception(QStringLiteral("Šablona „%1“ neexistuje.").arg(templ));

    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    // As the program says at start-up: the shipped table stands in for a bad one of the user's.
    for (const QString &notice : tabulky02->Upozorneni + tabulky04->Upozorneni)
        print(stderr, notice);
    ConsolePrompt prompt;
    SetPrompt(&prompt);
    ConsoleDocumentPrompt documentPrompt;
    DocumentSettings settings;
    settings.RecalcOnRead = false;
    ProjectDocument projekt(&documentPrompt, settings);
    projekt.Open(project, ProjectDocument::OpenMode::Read);
    if (projekt.Partial())
        throw Exception(projekt.PartialError());
    projekt.VypoctiVse();

    if (protokol) {
        // The plain protocol of all compartments, printed into a PDF file
        // with the margins, header and page numbers of a print.
        if (*format != ExportFormat::Pdf)
            throw Exception(QStringLiteral("Protokol se tiskne jen do PDF (.pdf)."));
        RichDocument doc;
        doc.styles() = ProtocolStyleSheet();
        tTisk prn(&doc);
        tProtokol p(projekt, prn, tProtokolNastaveni::FromSettings());
        p.PrintObjekt();
        // Printed as the program prints it: the results window holds the
        // protocol as it reads it back from the program's own format.
        RichDocument ulozeny;
        NativeFormat::Load(ulozeny, NativeFormat::Save(doc));
        tTiskProtokolu tisk(ulozeny, tOkrajeTisku::FromSettings());
        if (!tisk.TiskniDoPdf(outFile, TitulTiskuProtokolu(QFileInfo(project).fileName())))
            throw Exception(QStringLiteral("Protokol nelze vytisknout do „%1“.").arg(outFile));
        SetPrompt(nullptr);
        return 0;
    }

    tReportSource source(projekt, QFileInfo(project).absoluteFilePath());
    tKonstrukceProjektu konstrukce(&projekt);
    QStringList konstrukceErrors;
    konstrukce.Read(*source.Data, &konstrukceErrors);
    for (const QString &e : konstrukceErrors)
        print(stderr, e);
    // As the program's report: each row judged by the degree just computed.
    konstrukce.VyhodnotProjekt();
    source.Konstrukce = &konstrukce;
    source.TemplateDir = templ.isEmpty() ? QStringLiteral(":/templates") : QFileInfo(templ).absolutePath();
    source.ShowMessage = [](const QString &caption, const QString &text) {
        print(stderr, caption + QLatin1String(": ") + QString(text).replace(QLatin1String("\r\n"), QLatin1String("; ")));
    };
    const QString templateFile = templ.isEmpty() ? source.TemplateName() : QFileInfo(templ).absoluteFilePath();
    RichDocument out;
    tReportRunOptions run;
    run.printedNext = *format == ExportFormat::Pdf;
    const tReportRunResult r = RunReport(source, templateFile, out, run);
    for (const QString &w : r.warnings)
        if (!source.Messages.contains(w))
            print(stderr, w);

    ExportOptions options;
    options.title = QFileInfo(project).completeBaseName();
    // A protocol carries the project it was made from, as the report
    // window's protocols do, so that it opens as that project again.
    options.projectStream = ProtocolFile::ProjectStream(*projekt.Data());
    options.info = ProtocolFile::CurrentInfo(outFile);
    QString error;
    if (!ExportDocument(out, outFile, *format, options, &error))
        throw Exception(error);
    SetPrompt(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const Exception &e) {
        SetPrompt(nullptr);
        print(stderr, e.message());
        return kFailure;
    } catch (const std::exception &e) {
        SetPrompt(nullptr);
        print(stderr, QString::fromLocal8Bit(e.what()));
        return kFailure;
    }
}
