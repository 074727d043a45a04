// What the benchmarks share: a platform that does nothing, the built-in content, the fixture
// boards, and a game session that runs frames and fills its draw list.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/game.h"
#include "runtime/null_platform.h"

namespace tb::bench {

// The built-in game content, loaded once with every room rule.
const Content& builtin_content();

// The built-in content's sprites with two rooms of its own: `rm_bench_number_board`, the whole
// number shadow board (30 shadows and their 30 pieces) in one room, and `rm_bench_letter_board`,
// the whole alphabet shadow board (26 and 26); each also holds the buttons and the prompt of a
// built-in board room.
const Content& board_fixture();

// The room of that name, or the benchmark's failure.
int room_of(const Content& content, std::string_view name);

// A running game on the null platform, with a draw list that is filled after every frame and
// kept from frame to frame (as a front end keeps it).
class Session {
  public:
    Session(const Content& content, std::uint64_t seed = 1);

    Game& game() { return m_game; }
    void enter(int room) { m_game.start(room); }
    void frame() {
        m_game.run_frame();
        m_game.draw_list(m_draw);
        benchmark::DoNotOptimize(m_draw.data());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The centre of the bounding box of the first instance of the object (its position without
    // a sprite). Throws std::invalid_argument if the room holds none.
    std::pair<double, double> centre_of(std::string_view object) const;
    void tap(std::string_view object);
    void press(std::string_view object);

  private:
    NullPlatform m_platform;
    Game m_game;
    std::vector<DrawItem> m_draw;
};

// Time and allocations of the frames a benchmark measured, written as its counters:
// `frames` (per iteration), `ns_per_frame`, `allocs_per_frame`.
class FrameMeter {
  public:
    void begin();
    // Ends a batch of frames; returns its time in seconds.
    double end(int frames);
    void report(benchmark::State& state) const;
    std::uint64_t allocation_count() const { return m_allocations; }

  private:
    std::chrono::steady_clock::time_point m_started;
    std::uint64_t m_allocs_at_start = 0;
    std::chrono::nanoseconds m_total{0};
    std::uint64_t m_frames = 0;
    std::uint64_t m_allocations = 0;
    std::uint64_t m_batches = 0;
};

}  // namespace tb::bench
