// A long script takes little more memory than its text: it is read line by line as the frames
// come, not held as a list of lines (a 65.8 MB script of taps once took 858 MB). This program
// counts every block the C++ heap gives out, so it is a program of its own.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "replay/replay.h"
#include "support.h"

namespace {

std::atomic<std::size_t> g_live{0}, g_peak{0};

void* take(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t live = g_live += malloc_usable_size(p);
    for (std::size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
    }
    return p;
}

void give(void* p) {
    if (!p) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    return take(n);
}
void* operator new[](std::size_t n) {
    return take(n);
}
void operator delete(void* p) noexcept {
    give(p);
}
void operator delete[](void* p) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}

namespace tb::test {
namespace {

TEST(ScriptMemory, AScriptOfManyTapsTakesLittleMoreThanItsText) {
    const Content content = load_fixture(fixture({{"rm_a", {}}}));
    constexpr int kFrames = 20000, kTapsAFrame = 10;
    std::string text;
    for (int frame = 1; frame <= kFrames; ++frame)
        for (int i = 0; i < kTapsAFrame; ++i) text += std::to_string(frame) + " tap 640 400\n";
    const std::size_t size = text.size();
    text.shrink_to_fit();
    // From here, what is held beyond the text is counted.
    const std::size_t start = g_live;
    g_peak = start;
    {
        replay::ScriptInput input = replay::ScriptInput::from_text(std::move(text), "taps.script");
        EXPECT_EQ(input.last_frame(), static_cast<std::uint64_t>(kFrames));
        std::ostream none(nullptr);
        replay::run_replay(game_registry(), content, frames(kFrames + 1), input, none);
    }
    const std::size_t beyond = g_peak - start;
    EXPECT_LT(beyond, size / 2) << "a script of " << size << " bytes took " << beyond
                                << " bytes more at the most";
    EXPECT_GT(size, std::size_t{2} << 20) << "the script is long enough to tell";
}

}  // namespace
}  // namespace tb::test
