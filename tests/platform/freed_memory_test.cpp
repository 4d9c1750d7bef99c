#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hl {
namespace {

// A picture freed once must not make its successors come out of the heap, which would then stay that large.
TEST(FreedMemory, LargeBlocksKeepMappingsOfTheirOwnAfterOneIsFreed)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the mapping threshold is glibc's";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer brings an allocator of its own";
#else
    keepLargeBlocksApart();
    constexpr std::size_t kPicture = 2 * 1024 * 1024;
    char* volatile first = static_cast<char*>(std::malloc(kPicture));
    ASSERT_NE(first, nullptr);
    first[0] = 1;
    std::free(first);
    const std::size_t mapped = mallinfo2().hblks;
    char* volatile second = static_cast<char*>(std::malloc(kPicture));
    ASSERT_NE(second, nullptr);
    second[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, mapped + 1) << "the second picture has a mapping of its own";
    std::free(second);
#endif
}

} // namespace
} // namespace hl
