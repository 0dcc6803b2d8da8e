#include "AppHint.h"

#include <utility>

namespace {

tHintHandler &handler()
{
    static tHintHandler h;
    return h;
}

} // namespace

tHintHandler SetHintHandler(tHintHandler h)
{
    return std::exchange(handler(), std::move(h));
}

void ShowAppHint(const QString &text)
{
    // A copy: the handler may hand the hints on while it runs.
    if (const tHintHandler h = handler())
        h(text);
}
