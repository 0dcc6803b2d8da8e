// Feeds arbitrary bytes to the readers of files that come from outside: RTF
// (a report opened again) and protocol files (sent by mail). Neither may crash
// or take memory without bound; a document read from RTF must write and read
// again. What was read is then laid out and exported as the program would,
// since a small file can describe a document whose layout is the costly part
// (tables nested deep, huge grids): such inputs show up as timeouts.

#include "DocumentExport.h"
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
    // The first byte picks the reader (bit 0) and the export (bits 1 and 2),
    // the rest is the file.
    const bool rtf = (data[0] & 1) == 0;
    static const ExportFormat exports[] = {ExportFormat::Pdf, ExportFormat::Docx, ExportFormat::Odt,
                                           ExportFormat::Rtf};
    const ExportFormat format = exports[(data[0] >> 1) & 3];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    RichDocument doc;
    bool read = false;
    if (rtf) {
        read = RtfFormat::Read(doc, QByteArrayLiteral("{\\rtf1") + bytes);
        if (read) {
            RichDocument again;
            RtfFormat::Read(again, RtfFormat::Write(doc));
        }
    } else {
        QByteArray project;
        read = ProtocolFile::Read(bytes, doc, project, nullptr, 1024 * 1024);
    }
    if (read)
        (void)ExportBytes(doc, format, ExportOptions());
    return 0;
}
