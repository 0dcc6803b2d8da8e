// Builds a template document of the native format from its readable source;
// the build makes the shipped templates with it.
#include "NativeFormat.h"
#include "RichDocument.h"
#include "TemplateSource.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("Použití: vdtemplate ZDROJ SABLONA.vdt\n", stderr);
        return 2;
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Soubor \"%s\" nelze číst.\n", qPrintable(args[0]));
        return 1;
    }
    RichDocument doc;
    QString error;
    if (!BuildTemplateSource(doc, QString::fromUtf8(in.readAll()), &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[0]), error.toUtf8().constData());
        return 1;
    }
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(NativeFormat::Save(doc)) < 0 || !out.commit()) {
        std::fprintf(stderr, "Soubor \"%s\" nelze zapsat.\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
