// Feeds arbitrary text to the expression parser: it may report errors or raise
// the conversion error of a bad degrees group, but never crash or hang.

#include "Errors.h"
#include "Parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    TMathParser parser;
    // The first byte picks the angle unit, the rest is the text.
    parser.setStupen(tStupen(data[0] % 3));
    parser.setOnGetVar([](TMathParser &, const QString &name, long double &value, bool &found) {
        if (name.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0) {
            value = 2.5L;
            found = true;
        }
    });
    parser.setParseString(QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    try {
        parser.Parse();
    } catch (const EConvertError &) {
    }
    if (!parser.ParseError)
        (void)FormatDegMinSec(parser.ParseValue);
    return 0;
}
