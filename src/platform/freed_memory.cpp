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
