// Feeds arbitrary bytes to the unpacking of packed values: the zlib blobs of
// the database and the packed hexadecimal and Base64 texts of projects and
// templates. None may crash or grow past the bound; what unpacks must pack
// and unpack again to the same value.

#include "Errors.h"
#include "Packing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the form, the rest is the packed value.
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 3) {
        case 0: {
            const QByteArray unpacked = UnpackBytes(bytes);
            if (unpacked.size() > kMaxUnpackedBytes || UnpackBytes(PackBytes(unpacked)) != unpacked)
                std::abort();
            break;
        }
        case 1: {
            // The bytes as the hexadecimal text a project stores.
            const QString text = UnpackHexText(QString::fromLatin1(bytes.toHex()));
            if (text.size() * 2 > kMaxUnpackedBytes || UnpackHexText(PackTextToHex(text)) != text)
                std::abort();
            const QByteArray stream = UnpackHexToStream(QString::fromLatin1(bytes.toHex()));
            if (UnpackHexToStream(PackStreamToHex(stream)) != stream)
                std::abort();
            break;
        }
        default:
            (void)UnpackBase64Text(QString::fromLatin1(bytes));
            break;
        }
    } catch (const Exception &) {
        // Damaged or too large: a message, which is what is wanted.
    }
    return 0;
}
