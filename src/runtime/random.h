// The game's one random source: seeded, the same numbers on every platform.
#pragma once

#include <cstdint>

namespace tb {

class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // splitmix64: small, fast, and identical everywhere.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A uniform whole number from 0 to n - 1 (n > 0), without modulo bias.
    std::uint64_t below(std::uint64_t n) {
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
        std::uint64_t r;
        do r = next();
        while (r >= limit);
        return r % n;
    }

  private:
    std::uint64_t m_state;
};

}  // namespace tb
