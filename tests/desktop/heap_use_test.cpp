// Large blocks go straight to the system and back, however many came and went before: a block
// freed does not raise glibc's threshold, so the next one is not left in the heap.
#include <gtest/gtest.h>

#include <cstdlib>

#include "heap_use.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb::desktop {
namespace {

TEST(HeapUse, ALargeBlockAfterALargerOneFreedIsTheSystemsStill) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own heap only";
#else
    keep_large_blocks_apart();
    // Left to itself glibc would take blocks up to this one's size from the heap once it is
    // freed.
    char* volatile larger = static_cast<char*>(std::malloc(std::size_t{4} << 20));
    ASSERT_NE(larger, nullptr);
    larger[0] = 1;
    std::free(larger);
    const auto before = mallinfo2().hblks;
    char* volatile block = static_cast<char*>(std::malloc(std::size_t{1} << 20));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, before + 1);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, before);
#endif
}

}  // namespace
}  // namespace tb::desktop
