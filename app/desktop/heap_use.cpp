#include "heap_use.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb::desktop {

void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 128 * 1024;  // glibc's own starting threshold
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    // The helpers that read the content and rasterise pictures beside the main thread take
    // from the one heap: an arena of their own each would keep its pages after they are done.
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tb::desktop
