// Builds a template document of the native format from its readable source;
// the build makes the shipped templates with it. A source divided into
// chapters is built as the structure window builds a template, and also
// gives the script of its structure (--reportdefine) and its introduction
// page (--intro).
#include "NativeFormat.h"
#include "ReportStructSource.h"
#include "RichDocument.h"
#include "TemplateSource.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>


#include <cstdio>

namespace {

bool write(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit()) {
        std::fprintf(stderr, "Soubor \"%s\" nelze zapsat.\n", qPrintable(fileName));
        return false;
    }
    return true;
}

// The stamp of a shipped template: fixed, so that a build gives the same bytes.
tReportInfo shippedInfo()
{
    tReportInfo info;
    info.version = 1;
    info.lastEdit = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    info.lastEditor = QStringLiteral("Velodan Office");
    return info;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString mode;
    if (!args.isEmpty() && (args[0] == u"--reportdefine" || args[0] == u"--intro"))
        mode = args.takeFirst();
    if (args.size() != 2) {
        std::fputs("Použití: vdtemplate [--reportdefine | --intro] ZDROJ CIL\n", stderr);
        return 2;
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Soubor \"%s\" nelze číst.\n", qPrintable(args[0]));
        return 1;
    }
    const QString source = QString::fromUtf8(in.readAll());
    QString error;
    if (!mode.isEmpty() || HasChapters(source)) {
        tReportStructSource parsed;
        if (!ParseReportStructSource(source, parsed, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[0]), error.toUtf8().constData());
            return 1;
        }
        if (mode == u"--reportdefine")
            return write(args[1], ReportDefineSql(parsed).toUtf8()) ? 0 : 1;
        if (mode == u"--intro")
            return write(args[1], parsed.intro) ? 0 : 1;
        RichDocument doc;
        BuildTemplateDocument(doc, BuildInputOf(parsed, shippedInfo()));
        return write(args[1], NativeFormat::Save(doc)) ? 0 : 1;
    }
    RichDocument doc;
    if (!BuildTemplateSource(doc, source, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[0]), error.toUtf8().constData());
        return 1;
    }
    return write(args[1], NativeFormat::Save(doc)) ? 0 : 1;
}
