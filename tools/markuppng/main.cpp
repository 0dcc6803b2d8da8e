// markuppng <markup file> <picture.png> [text width]
// Renders result markup (UTF-8, one line per line) with the protocol styles
// into a PNG, so that the look of a protocol can be checked without a window.

#include "markup/ProtocolStyles.h"
#include "RichPaint.h"
#include "markup/Tisk.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: markuppng <markup file> <picture.png> [text width]\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    RichDocument doc;
    doc.styles() = ProtocolStyleSheet();
    tTisk tisk(&doc);
    tisk.Clear();
    tisk.BeginDoc();
    tisk.AddStrings(lines);
    tisk.EndDoc();

    const int width = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 660;
    const QImage image = RenderDocument(doc.body(), width > 0 ? width : 660);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
