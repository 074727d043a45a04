#include "heap_use.h"

// Any C library header tells whether this is glibc (__GLIBC__); without one the test below would
// always fail.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb::desktop {

void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 128 * 1024;  // glibc's own starting threshold
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace tb::desktop
