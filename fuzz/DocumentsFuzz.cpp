// Feeds arbitrary bytes to the readers of files that come from outside: RTF
// (a report opened again) and protocol files (sent by mail). Neither may crash
// or take memory without bound; a document read from RTF must write and read
// again.

#include "ProtocolFile.h"
#include "RtfFormat.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text layout needs fonts, and fonts need the GUI side of Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the reader, the rest is the file.
    const bool rtf = (data[0] & 1) == 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    RichDocument doc;
    if (rtf) {
        if (RtfFormat::Read(doc, QByteArrayLiteral("{\\rtf1") + bytes)) {
            RichDocument again;
            RtfFormat::Read(again, RtfFormat::Write(doc));
        }
    } else {
        QByteArray project;
        ProtocolFile::Read(bytes, doc, project, nullptr, 1024 * 1024);
    }
    return 0;
}
