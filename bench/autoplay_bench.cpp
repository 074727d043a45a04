// The whole game played end to end by the autoplay child: every activity run from its first
// room, through each of its rooms, until it wraps back to its first room. Reported as frames
// of simulated play per second (the autoplay's own choices included).
#include <ostream>

#include "bench.h"
#include "flow/activity_runs.h"
#include "replay/autoplay.h"
#include "support.h"

namespace tb::bench {
namespace {

void whole_game(benchmark::State& state) {
    const Content& content = builtin_content();
    std::ostream nowhere(nullptr);
    replay::TraceRecorder unused(game_registry(), nowhere);  // what the input source is handed
    Session s(content);  // one game plays every run, as a child who goes from one to the next
    FrameMeter meter;
    std::uint64_t rooms_played = 0, frames_played = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (const auto& run : flow::kActivityRuns) {
            const int first = room_of(content, run.first_room);
            const int last = room_of(content, run.last_room);
            const int rooms = last - first + 1;
            replay::Autoplay autoplay;
            meter.begin();
            s.enter(first);
            int entered = 1, at = first;
            std::uint64_t frame = 0;
            const std::uint64_t limit = static_cast<std::uint64_t>(rooms + 1) * 400;
            while (entered <= rooms && frame < limit) {
                autoplay.before_frame(s.game(), unused, ++frame);
                s.frame();
                if (s.game().room_index() != at) {
                    at = s.game().room_index();
                    ++entered;
                }
            }
            seconds += meter.end(static_cast<int>(frame));
            frames_played += frame;
            if (at != first || entered != rooms + 1) {
                state.SkipWithError((std::string(run.name) + " did not play through").c_str());
                return;
            }
            rooms_played += static_cast<std::uint64_t>(rooms);
        }
        state.SetIterationTime(seconds);
    }
    meter.report(state);
    const double iterations = static_cast<double>(state.iterations());
    const double frames = static_cast<double>(frames_played) / iterations;
    state.counters["frames"] = frames;
    state.counters["frames_per_second"] = 1e9 / state.counters["ns_per_frame"];
    state.counters["rooms"] = static_cast<double>(rooms_played) / iterations;
    // At the rooms' 60 frames a second, how long the same play takes a child.
    state.counters["played_minutes"] = frames / 60 / 60;
}

}  // namespace

void register_autoplay_benchmarks() {
    benchmark::RegisterBenchmark("autoplay/whole_game", whole_game)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace tb::bench
