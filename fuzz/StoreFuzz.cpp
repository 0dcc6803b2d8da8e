// Feeds arbitrary bytes to the sectioned text store as a stream: any text, any
// encoding mark and any packed payload must read without a crash, and what
// was read must save and read back to the same text.

#include "Errors.h"
#include "KorvalisDataFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the mode bits, the rest is the stream.
    const int mode = data[0] & 0x7F;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto d = Korvalis::tDataFile::CreateFromStream(buffer, mode);

    for (int i = 0; i < d->SectionCount(); ++i) {
        const QString section = d->SectionName(i);
        const Korvalis::tLines *lines = d->GetSection(i);
        for (int k = 0; k < lines->count() && k < 8; ++k) {
            const QString name = lines->nameAt(k);
            (void)d->ReadString(section, name, QString());
            (void)d->ReadInt64(section, name, 0);
            (void)d->ReadEscString(section, name, QString());
            try {
                (void)d->ReadFloat(section, name, 0);
                (void)d->ReadInteger(section, name, 0);
            } catch (const EConvertError &) {
            }
        }
    }
    (void)d->ROInteger(1);
    (void)d->ROBool(2);

    const QString text = d->SaveToText();
    auto back = Korvalis::tDataFile::CreateFromText(text, mode);
    if (back->SaveToText() != text)
        std::abort();
    return 0;
}
