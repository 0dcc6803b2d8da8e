// vdexport: converts a report from the command line.
//
//   vdexport [--posun N] [--projekt PROJECT.vdn] IN OUT
//
// IN is a document in the program's own format, a protocol file (".vdp") or
// an RTF file, recognised by its content. OUT's extension chooses the format:
// ".pdf", ".rtf", ".odt", ".docx" or ".vdp". --posun adds N to the page
// numbers painted into a PDF (the report's page offset). A protocol written
// from a protocol keeps the project it carries; --projekt packs that project
// file into it instead (a protocol needs one of the two).
//
// Exit code 0 when OUT was written; 1 with a message on the error output when
// IN cannot be read or OUT cannot be written; 2 for a wrong command line.

#include "DataFile.h"
#include "DocumentExport.h"
#include "NativeFormat.h"
#include "ProtocolFile.h"
#include "RtfFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void printError(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usage()
{
    printError(QStringLiteral("Použití: vdexport [--posun N] [--projekt PROJEKT.vdn] VSTUP VÝSTUP\n"
                              "VÝSTUP končí na .pdf, .rtf, .odt, .docx nebo .vdp."));
    return kUsage;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and the PDF writer need the GUI side of Qt; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    int offset = 0;
    QString projectPath;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--posun" && i + 1 < args.size()) {
            bool ok = false;
            offset = args[++i].toInt(&ok);
            if (!ok)
                return usage();
        } else if (a == u"--projekt" && i + 1 < args.size()) {
            projectPath = args[++i];
        } else if (a.startsWith(u"--")) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.size() != 2)
        return usage();
    const QString in = files[0], out = files[1];
    const std::optional<ExportFormat> format = ExportFormatForPath(out);
    if (!format)
        return usage();

    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("Soubor \"%1\" nelze otevřít: %2").arg(in, file.errorString()));
        return kFailure;
    }
    if (file.size() > ProtocolFile::kMaxFileBytes) {
        printError(QStringLiteral("Soubor \"%1\" je příliš velký.").arg(in));
        return kFailure;
    }
    const QByteArray bytes = file.readAll();

    RichDocument document;
    ExportOptions options;
    options.pageOffset = offset;
    options.title = QFileInfo(in).completeBaseName();
    bool haveProject = false;
    if (bytes.startsWith("{\\rtf")) {
        QString error;
        if (!RtfFormat::Read(document, bytes, &error)) {
            printError(error);
            return kFailure;
        }
    } else if (NativeFormat::IsNative(bytes)) {
        QString why;
        if (NativeFormat::Load(document, bytes, &why) != LoadStatus::Ok) {
            printError(QStringLiteral("Dokument \"%1\" nelze přečíst.").arg(in) + (why.isEmpty() ? QString() : u' ' + why));
            return kFailure;
        }
        if (document.hasProperty(ProtocolFile::kDataProperty)) {
            // A protocol: its project must be sound before it is passed on.
            QString error;
            if (!ProtocolFile::UnpackProject(document.property(ProtocolFile::kDataProperty),
                                             options.projectStream, &error)) {
                printError(QStringLiteral("%1: %2").arg(in, error));
                return kFailure;
            }
            haveProject = true;
        }
    } else {
        printError(QStringLiteral("Soubor \"%1\" není dokument programu Velodan Office ani RTF.").arg(in));
        return kFailure;
    }

    if (!projectPath.isEmpty()) {
        try {
            options.projectStream = ProtocolFile::ProjectStream(tDataFile::CreateFromFile(projectPath));
            haveProject = true;
        } catch (const std::exception &e) {
            printError(QStringLiteral("Projekt \"%1\" nelze přečíst: %2").arg(projectPath, QString::fromUtf8(e.what())));
            return kFailure;
        }
    }
    if (*format == ExportFormat::Protocol) {
        if (!haveProject) {
            printError(QStringLiteral("Protokol potřebuje projekt: zadejte --projekt SOUBOR.vdn."));
            return kUsage;
        }
        options.info = ProtocolFile::CurrentInfo(out);
    }

    QString error;
    if (!ExportDocument(document, out, *format, options, &error)) {
        printError(error);
        return kFailure;
    }
    return 0;
}
