// Feeds arbitrary bytes to the decoder of the report structure stream that
// templates carry: any input must end in a table or a refusal, never a crash
// or a huge allocation; a decoded table must encode to a stream that decodes
// to the same table.

#include "ReportStructData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tStructTable table;
    QString error;
    if (!ReadStructStream(bytes, table, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    tStructTable again;
    if (!ReadStructStream(WriteStructStream(table), again, &error) || !(again == table))
        std::abort();
    return 0;
}
