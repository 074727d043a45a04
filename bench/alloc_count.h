// Counts the heap allocations of the benchmark program: every global operator new of the
// program is replaced by one that counts, then calls malloc.
#pragma once

#include <cstdint>

namespace tb::bench {

// Allocations since the program started.
std::uint64_t allocations();

}  // namespace tb::bench
