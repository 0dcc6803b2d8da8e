// Lays the heap out so that a plugin's thread-local block lands 16 bytes
// into a page, then ends as any program does, leak check and all. The
// sanitizer runtime of the compiler the project builds with takes such a
// block for one of an old C library and reads its bounds from the bytes
// before it; unless the build keeps it from doing so, the leak check's
// tracer dies on those bounds at exit.
//
// Exit codes: 0 ended soundly; 77 the layout could not be made (another
// allocator, nothing to test); anything else is the runtime's failure.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 16;
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kOldHeaderBytes = 16;
constexpr int kLayoutNotMade = 77;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    // Loading the module allocates on its own; the block itself is only
    // allocated at the thread's first use, right after the heap is laid out.
    void *module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Touch = unsigned char *(*)();
    const auto touch = reinterpret_cast<Touch>(dlsym(module, "velodanTouchThreadLocalBlock"));
    if (!touch)
        return 2;

    // Allocations of the block's size until one sits 16 bytes into a page;
    // freed with the quarantine off, it is the very next one handed out.
    std::vector<void *> held;
    held.reserve(20000);
    void *target = nullptr;
    for (int i = 0; i < 20000 && !target; ++i) {
        void *p = std::malloc(kBlockBytes);
        if (reinterpret_cast<std::uintptr_t>(p) % kPage == kOldHeaderBytes)
            target = p;
        else
            held.push_back(p);
    }
    if (!target)
        return kLayoutNotMade;
    std::free(target);
    unsigned char *block = touch();
    for (void *p : held)
        std::free(p);
    if (block != target)
        return kLayoutNotMade;
    std::printf("block %p\n", static_cast<void *>(block));
    return 0;
}
