// Lays out documents of any page geometry: the page setup, one paragraph
// style and the text come from the input. A document the geometry check
// lets through must be laid out and painted in bounded time (a timeout,
// -timeout=10, is a finding); one it refuses must say why.

#include "DocumentExport.h"
#include "PagedDocument.h"
#include "RichDocument.h"

#include <QGuiApplication>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Input
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    // Mostly ordinary values, sometimes anything at all: a float of four
    // bytes read as it is, the others scaled to millimetres or pixels.
    double number(double scale)
    {
        if (at + 4 > size)
            return 0;
        uint32_t raw = 0;
        std::memcpy(&raw, data + at, 4);
        at += 4;
        if ((raw & 0xF) == 0) {
            float f;
            std::memcpy(&f, &raw, 4);
            return f;
        }
        return double(int32_t(raw) >> 4) / double(1 << 20) * scale;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    RichDocument doc;
    PageSetup &p = doc.page;
    p.widthMm = in.number(2000);
    p.heightMm = in.number(2000);
    p.leftMm = in.number(500);
    p.rightMm = in.number(500);
    p.topMm = in.number(500);
    p.bottomMm = in.number(500);
    p.headerMm = in.number(500);
    p.footerMm = in.number(500);
    p.landscape = in.at < size && (data[in.at++] & 1);
    ParaStyle &para = doc.styles().paraStyles[0];
    para.spaceBefore = int(std::clamp(in.number(4000), -2e9, 2e9));
    para.spaceAfter = int(std::clamp(in.number(4000), -2e9, 2e9));
    para.leftIndent = int(std::clamp(in.number(4000), -2e9, 2e9));
    para.firstIndent = int(std::clamp(in.number(4000), -2e9, 2e9));
    para.lineSpacing = int(std::clamp(in.number(2000), -2e9, 2e9));
    doc.styles().textStyles[0].size = in.number(200);
    // The rest is the text, a few times over.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + in.at), qsizetype(size - in.at));
    {
        // The text goes in as the readers put it: without a layout, which
        // only a document the geometry check lets through gets.
        LayoutPause pause(doc, false);
        QTextCursor c(doc.body());
        c.setBlockFormat(doc.styles().blockFormat(0));
        c.setBlockCharFormat(doc.styles().charFormat(0));
        for (int i = 0; i < 4; ++i) {
            doc.insertText(c, text, 0);
            c.insertBlock();
        }
    }

    const QString problem = GeometryProblem(doc);
    QString error;
    const QByteArray pdf = ExportBytes(doc, ExportFormat::Pdf, ExportOptions(), &error);
    if (!problem.isEmpty() && (error != problem || !pdf.isEmpty()))
        std::abort();
    if (problem.isEmpty() && pdf.isEmpty())
        std::abort();
    return 0;
}
