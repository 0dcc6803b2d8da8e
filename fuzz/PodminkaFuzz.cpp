// Feeds arbitrary text to the evaluator of section conditions, which templates
// from outside carry: it may answer a value or raise its Czech error, never
// crash, overflow the stack or hang.

#include "Podminka.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString expression = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A few values of each type, as a section declares them.
    const auto lookup = [](const QString &name, tHodnota &value) {
        const QString n = name.toUpper();
        if (n == u"S")
            value = tHodnota::Extended(250.5);
        else if (n == u"SPB")
            value = tHodnota::String(QStringLiteral("III"));
        else if (n == u"B")
            value = tHodnota::Boolean(true);
        else if (n == u"N")
            value = tHodnota::Integer(-3);
        else
            return false;
        return true;
    };
    try {
        (void)tPodminka::EvaluateBool(expression, lookup);
    } catch (const EPodminka &e) {
        if (e.Message().isEmpty())
            std::abort();
    }
    try {
        (void)tPodminka::Identifiers(expression);
    } catch (const EPodminka &) {
    }
    return 0;
}
