// Built into every executable of a build with the address sanitizer.
//
// The sanitizer runtime of GCC 12 (Debian's) watches __tls_get_addr to learn
// where the thread-local blocks of loaded plugins lie. A block whose address
// happens to sit 16 bytes into a page is taken for one of an old C library
// that keeps its bounds in the 16 bytes before it; the leak check then reads
// the allocator's own bookkeeping as those bounds and its tracer dies at exit
// ("Tracer caught signal 11"), failing a sound run. Where a block lands
// depends on every allocation before it, so the length of a path in the
// environment (LOCPATH, HOME) decides it: a run green on one machine is red
// on the next. With the C library the project builds against, the runtime
// learns nothing else from the hook (every other block is "can't guess",
// with no bounds, and never scanned), so the leak check loses nothing by
// going without it. The environment's ASAN_OPTIONS come after these and can
// still set anything else.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
