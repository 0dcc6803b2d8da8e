// A plugin with a thread-local block of its own, which the C library
// allocates on the heap the first time a thread uses it.
#include <cstddef>

namespace {
thread_local unsigned char block[16];
}

extern "C" __attribute__((visibility("default"))) unsigned char *velodanTouchThreadLocalBlock()
{
    block[0] = 1;
    return block;
}
