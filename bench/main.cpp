// tb_bench: the game's benchmarks (Google Benchmark). The first use of the game's object
// registry is timed once, before any benchmark, and written into the report's context as
// `registry_build_ms`.
#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench.h"
#include "runtime/registry.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const tb::Registry& registry = tb::game_registry();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms);
    benchmark::AddCustomContext("registry_build_ms", text);
    benchmark::AddCustomContext("object_kinds", std::to_string(registry.kind_count()));

    tb::bench::register_frame_benchmarks();
    tb::bench::register_room_change_benchmarks();
    tb::bench::register_content_benchmarks();
    tb::bench::register_svg_benchmarks();
    tb::bench::register_autoplay_benchmarks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
