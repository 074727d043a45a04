// Loading the whole built-in content: reading and parsing the file with every room rule (what
// each start of the game does), the JSON parse alone, and the whole-content checks of
// `tindlebox-sim --validate` (the runs, every picture file, every sound).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "alloc_count.h"
#include "bench.h"
#include "content/json_view.h"
#include "content/load.h"
#include "support.h"
#include "validate/validate.h"

namespace tb::bench {
namespace {

std::string builtin_text() {
    std::ifstream f(builtin_content_path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

validate::ValidateInputs validate_inputs() {
    validate::ValidateInputs inputs;
    const auto dir = std::filesystem::path(builtin_content_path()).parent_path();
    inputs.content_dir = dir.string();
    inputs.sound_rows = validate::read_sound_rows((dir / "sounds.tsv").string());
    return inputs;
}

void count_allocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void load(benchmark::State& state) {
    const std::uint64_t before = allocations();
    std::size_t rooms = 0;
    for (auto _ : state) {
        Content c = load_content_file(builtin_content_path(), game_registry(), game_room_checks());
        rooms = c.rooms.size();
        benchmark::DoNotOptimize(c.rooms.data());
    }
    count_allocations(state, before);
    state.SetLabel(std::to_string(rooms) + " rooms");
}

void parse_json_only(benchmark::State& state) {
    const std::string text = builtin_text();
    const std::uint64_t before = allocations();
    for (auto _ : state) {
        const JsonDoc doc(text);
        benchmark::DoNotOptimize(doc.root().size());
    }
    count_allocations(state, before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}

void validate(benchmark::State& state) {
    const Content& content = builtin_content();
    const validate::ValidateInputs inputs = validate_inputs();
    const std::uint64_t before = allocations();
    for (auto _ : state) {
        const auto problems = validate::validate_content(game_registry(), content, inputs);
        if (!problems.empty()) {
            state.SkipWithError(problems.front().c_str());
            return;
        }
    }
    count_allocations(state, before);
}

void load_and_validate(benchmark::State& state) {
    const validate::ValidateInputs inputs = validate_inputs();
    const std::uint64_t before = allocations();
    for (auto _ : state) {
        Content c = load_content_file(builtin_content_path(), game_registry(), game_room_checks());
        const auto problems = validate::validate_content(game_registry(), c, inputs);
        if (!problems.empty()) {
            state.SkipWithError(problems.front().c_str());
            return;
        }
    }
    count_allocations(state, before);
}

}  // namespace

void register_content_benchmarks() {
    benchmark::RegisterBenchmark("content/load_with_room_rules", load)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("content/json_parse_only", parse_json_only)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("content/validate_whole_content", validate)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("content/load_and_validate", load_and_validate)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace tb::bench
