// A room change into each kind of room: the room before it in the order is left (its instances
// removed with their timers) and the room's instances are created, each running its Create.
#include "bench.h"
#include "support.h"

namespace tb::bench {
namespace {

struct Case {
    const char* kind;
    const Content& (*content)();
    const char* room;
};

constexpr Case kCases[] = {
    {"title", builtin_content, "rm_title"},
    {"menu_page", builtin_content, "rm_menu_02"},
    {"main_menu", builtin_content, "rm_main_menu"},
    {"first_question_of_a_run", builtin_content, "rm_find_room_01"},
    {"number_question", builtin_content, "rm_find_room_02"},
    {"letter_question", builtin_content, "rm_find_alphabet_b"},
    {"shape_question", builtin_content, "rm_find_shape_circle"},
    {"clock_question", builtin_content, "rm_clock_02"},
    {"phonics_question", builtin_content, "rm_phonics_b"},
    {"number_board", builtin_content, "rm_shadow_match_2"},
    {"letter_board", builtin_content, "rm_shadow_match_alpha_2"},
    {"picture_board", builtin_content, "rm_shadow_match_object_02"},
    {"sequence_board", builtin_content, "rm_num_mising_seq_07"},
    {"spelling_board", builtin_content, "rm_spell_bear"},
    {"missing_letters_board", builtin_content, "rm_spell_missing_bear"},
    {"number_board_30", board_fixture, "rm_bench_number_board"},
    {"letter_board_26", board_fixture, "rm_bench_letter_board"},
};

void room_change(benchmark::State& state, const Case& c) {
    const Content& content = c.content();
    Session s(content);
    const int to = room_of(content, c.room);
    const int from = to > 0 ? to - 1 : to + 1;
    // Once untimed: the instances the two rooms need are then in hand, as in a game that has run.
    s.enter(from);
    s.enter(to);
    FrameMeter meter;
    for (auto _ : state) {
        s.enter(from);
        s.frames(2);
        meter.begin();
        s.enter(to);
        state.SetIterationTime(meter.end(1));
    }
    meter.report(state);
    state.counters.erase("frames");
    state.SetLabel(content.rooms[from].name + " -> " + c.room + ", " +
                   std::to_string(s.game().instances().size()) + " instances");
}

}  // namespace

void register_room_change_benchmarks() {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("room_change/") + c.kind).c_str(),
                                     [&c](benchmark::State& state) { room_change(state, c); })
            ->UseManualTime();
    }
}

}  // namespace tb::bench
