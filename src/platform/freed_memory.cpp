#include "platform/freed_memory.h"

#include <QTimer>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hl {

namespace {

constexpr int kDelayMs = 500;

} // namespace

void returnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void keepLargeBlocksApart()
{
#if defined(__GLIBC__)
    // glibc raises its mapping threshold to the largest block freed so far: once a picture of a couple of
    // megabytes has been freed (a resize, a new minute's redraw of a different size), its successors are cut
    // from the heap, which then stays that much larger for the rest of the day (2 MB more resident some
    // twenty minutes into a quiet run). Thresholds set by hand stay where they are.
    constexpr int kLarge = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kLarge);
    ::mallopt(M_TRIM_THRESHOLD, kLarge);
#endif
}

void returnFreedMemorySoon()
{
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(kDelayMs, [] {
        pending = false;
        returnFreedMemory();
    });
}

} // namespace hl
