// The cost of one frame (timers, pointer events, Steps, the draw list) in the busiest rooms:
// a piece held and moving over the whole number and alphabet boards and over the built-in
// boards, a question with a wiggle and a shake running, a menu page, the title, and every room
// of the built-in game at rest.
#include <optional>
#include <stdexcept>

#include "bench.h"
#include "drag/piece.h"
#include "flow/wiggle.h"
#include "support.h"
#include "tap/answers.h"

namespace tb::bench {
namespace {

enum class Start : std::uint8_t { Once, EveryBatch };

struct Scene {
    std::string name;
    const Content& (*content)() = nullptr;
    std::string room;
    Start start = Start::Once;
    int warmup = 300;  // frames run after entering the room, before any input
    int batch = 64;    // frames timed together
    // After the warm-up: the input that sets the scene up (queued for the first timed frame or
    // run through frames of its own).
    std::function<void(Session&)> setup;
    // Before each timed frame.
    std::function<void(Session&, int)> input;
    // After each batch: what is wrong with the scene, if anything.
    std::function<std::optional<std::string>(Session&)> check;
};

Scene make_scene(std::string name, const Content& (*content)(), std::string room) {
    Scene scene;
    scene.name = std::move(name);
    scene.content = content;
    scene.room = std::move(room);
    return scene;
}

// A piece of the room and a shadow it fits.
struct Drag {
    const Instance* piece = nullptr;
    std::pair<double, double> from, to;
};

Drag first_drag(Session& s) {
    const Game& game = s.game();
    for (const auto& owned : game.instances()) {
        const drag::Piece* p = drag::piece_of(game.kind_of(*owned));
        if (!owned->alive || !p) continue;
        for (KindId shadow : p->shadows) {
            if (const Instance* target = game.first_instance(shadow)) {
                auto centre = [&](const Instance& inst) {
                    const Box b = *game.bounding_box(inst);
                    return std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
                };
                return Drag{owned.get(), centre(*owned), centre(*target)};
            }
        }
    }
    throw std::invalid_argument("no piece with a shadow in " + game.room().name);
}

// The piece is pressed and then carried back and forth between its start and its shadow, a
// new pointer position every frame, without being let go.
Scene held_piece(std::string name, const Content& (*content)(), std::string room) {
    auto drag = std::make_shared<Drag>();
    Scene scene = make_scene(std::move(name), content, std::move(room));
    scene.setup = [drag](Session& s) {
        *drag = first_drag(s);
        s.game().queue_pointer({PointerAction::Press, drag->from.first, drag->from.second});
        s.frame();
    };
    scene.input = [drag](Session& s, int f) {
        const double t = static_cast<double>(f % 16) / 16;
        const double x = drag->from.first + (drag->to.first - drag->from.first) * t;
        const double y = drag->from.second + (drag->to.second - drag->from.second) * t;
        s.game().queue_pointer({PointerAction::Move, x, y});
    };
    scene.check = [drag](Session& s) -> std::optional<std::string> {
        for (const auto& owned : s.game().instances())
            if (owned.get() == drag->piece && owned->alive &&
                (*owned->vars.get_if<drag::PieceVars>()).grab)
                return std::nullopt;
        return "the piece is no longer held";
    };
    return scene;
}

// The frame of a drop on the shadow: the piece's Release tests its shadow, removes itself and
// the shadow (which leaves its dummy) and asks whether any shadow of the board is left.
Scene drop_on_shadow(std::string name, const Content& (*content)(), std::string room) {
    auto drag = std::make_shared<Drag>();
    Scene scene = make_scene(std::move(name), content, std::move(room));
    scene.start = Start::EveryBatch;
    scene.warmup = 2;
    scene.batch = 1;
    scene.setup = [drag](Session& s) {
        *drag = first_drag(s);
        s.game().queue_pointer({PointerAction::Press, drag->from.first, drag->from.second});
        s.frame();
        s.game().queue_pointer({PointerAction::Move, drag->to.first, drag->to.second});
        s.frame();
    };
    scene.input = [drag](Session& s, int) {
        s.game().queue_pointer({PointerAction::Release, drag->to.first, drag->to.second});
    };
    scene.check = [drag](Session& s) -> std::optional<std::string> {
        for (const auto& owned : s.game().instances())
            if (owned.get() == drag->piece && owned->alive) return "the drop missed its shadow";
        return std::nullopt;
    };
    return scene;
}

// A piece pressed, carried off to an empty corner and let go there, again and again: the
// Release tests every shadow of its list and finds none, and the piece goes back.
Scene missed_drops(std::string name, const Content& (*content)(), std::string room) {
    auto drag = std::make_shared<Drag>();
    Scene scene = make_scene(std::move(name), content, std::move(room));
    scene.batch = 63;
    scene.setup = [drag](Session& s) { *drag = first_drag(s); };
    scene.input = [drag](Session& s, int f) {
        constexpr double kCornerX = 640, kCornerY = 790;
        switch (f % 3) {
            case 0:
                s.game().queue_pointer({PointerAction::Press, drag->from.first, drag->from.second});
                break;
            case 1:
                s.game().queue_pointer({PointerAction::Move, kCornerX, kCornerY});
                break;
            default:
                s.game().queue_pointer({PointerAction::Release, kCornerX, kCornerY});
                break;
        }
    };
    scene.check = [drag](Session& s) -> std::optional<std::string> {
        for (const auto& owned : s.game().instances())
            if (owned.get() == drag->piece && owned->alive &&
                !(*owned->vars.get_if<drag::PieceVars>()).grab)
                return std::nullopt;
        return "the piece was dropped on a shadow, or is still held";
    };
    return scene;
}

// The right answer and a wrong one are tapped together once the prompt has spoken: the frames
// timed are the first 19 of the wiggle (the 20th removes the answer), with the shake running.
Scene question(std::string name, std::string room, std::string right, std::string wrong) {
    Scene scene = make_scene(std::move(name), builtin_content, std::move(room));
    scene.start = Start::EveryBatch;
    scene.warmup = 120;
    scene.batch = 19;
    scene.setup = [right, wrong](Session& s) {
        s.tap(right);
        s.tap(wrong);
    };
    scene.check = [right, wrong](Session& s) -> std::optional<std::string> {
        const Game& game = s.game();
        const auto* answer = game.first_instance(*game.registry().find_kind(right));
        if (!answer || !(*answer->vars.get_if<flow::WiggleVars>()).wiggle)
            return "no wiggle is running";
        const auto* shaking = game.first_instance(*game.registry().find_kind(wrong));
        if (!shaking || !(*shaking->vars.get_if<tap::ShakeVars>()).anim_run)
            return "no shake is running";
        return std::nullopt;
    };
    return scene;
}

// The pointer moves to and fro over two objects of the room, a new position every frame.
Scene pointer_over(std::string name, std::string room, std::string a, std::string b) {
    auto points =
        std::make_shared<std::pair<std::pair<double, double>, std::pair<double, double>>>();
    Scene scene = make_scene(std::move(name), builtin_content, std::move(room));
    scene.setup = [points, a, b](Session& s) { *points = {s.centre_of(a), s.centre_of(b)}; };
    scene.input = [points](Session& s, int f) {
        const auto& [from, to] = *points;
        const double t = static_cast<double>(f % 16) / 16;
        s.game().queue_pointer({PointerAction::Move, from.first + (to.first - from.first) * t,
                                from.second + (to.second - from.second) * t});
    };
    return scene;
}

void run_scene(benchmark::State& state, const Scene& scene) {
    Session s(scene.content());
    const int room = room_of(s.game().content(), scene.room);
    FrameMeter meter;
    bool entered = false;
    for (auto _ : state) {
        if (!entered || scene.start == Start::EveryBatch) {
            s.enter(room);
            s.frames(scene.warmup);
            if (scene.setup) scene.setup(s);
            entered = true;
        }
        meter.begin();
        for (int f = 0; f < scene.batch; ++f) {
            if (scene.input) scene.input(s, f);
            s.frame();
        }
        state.SetIterationTime(meter.end(scene.batch));
        if (s.game().room_index() != room) {
            state.SkipWithError("the room changed during the timed frames");
            return;
        }
        if (scene.check) {
            if (auto problem = scene.check(s)) {
                state.SkipWithError(problem->c_str());
                return;
            }
        }
    }
    meter.report(state);
    state.SetLabel(scene.room + ", " + std::to_string(s.game().instances().size()) + " instances");
}

// Every room of the built-in game, entered and left alone for its prompt to speak, then timed
// at rest. A room's figure is its best batch of the iterations (the others were interrupted
// more by the machine); the worst room is the label, its time per frame `ns_per_frame`.
void every_room_at_rest(benchmark::State& state) {
    const Content& content = builtin_content();
    Session s(content);
    constexpr int kWarmup = 300, kTimed = 200;
    std::vector<double> best_ns(content.rooms.size(), 0);
    std::uint64_t allocations_seen = 0, rooms_timed = 0;
    for (auto _ : state) {
        double batch_seconds = 0;
        for (std::size_t r = 0; r < content.rooms.size(); ++r) {
            s.enter(static_cast<int>(r));
            s.frames(kWarmup);
            if (s.game().room_index() != static_cast<int>(r)) continue;  // it moved on by itself
            FrameMeter meter;
            meter.begin();
            s.frames(kTimed);
            const double seconds = meter.end(kTimed);
            batch_seconds += seconds;
            allocations_seen += meter.allocation_count();
            ++rooms_timed;
            const double ns = seconds * 1e9 / kTimed;
            if (best_ns[r] == 0 || ns < best_ns[r]) best_ns[r] = ns;
        }
        state.SetIterationTime(batch_seconds);
    }
    std::size_t worst = 0;
    double sum = 0;
    for (std::size_t r = 0; r < best_ns.size(); ++r) {
        sum += best_ns[r];
        if (best_ns[r] > best_ns[worst]) worst = r;
    }
    state.counters["ns_per_frame"] = best_ns[worst];
    state.counters["mean_ns_per_frame"] = sum / static_cast<double>(best_ns.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations_seen) / static_cast<double>(rooms_timed * kTimed);
    state.SetLabel("worst: " + content.rooms[worst].name);
}

}  // namespace

void register_frame_benchmarks() {
    std::vector<Scene> scenes;
    scenes.push_back(
        held_piece("frame/number_board_30_held_piece", board_fixture, "rm_bench_number_board"));
    scenes.push_back(
        held_piece("frame/letter_board_26_held_piece", board_fixture, "rm_bench_letter_board"));
    scenes.push_back(
        held_piece("frame/builtin_number_board_held_piece", builtin_content, "rm_shadow_match_1"));
    scenes.push_back(held_piece("frame/builtin_letter_board_held_piece", builtin_content,
                                "rm_shadow_match_alpha_1"));
    scenes.push_back(held_piece("frame/builtin_sequence_board_held_piece", builtin_content,
                                "rm_num_mising_seq_07"));
    scenes.push_back(
        held_piece("frame/builtin_spelling_board_held_piece", builtin_content, "rm_spell_bear"));
    scenes.push_back(held_piece("frame/builtin_picture_board_held_piece", builtin_content,
                                "rm_shadow_match_object_01"));
    scenes.push_back(drop_on_shadow("frame/number_board_30_drop_on_shadow", board_fixture,
                                    "rm_bench_number_board"));
    scenes.push_back(
        missed_drops("frame/number_board_30_missed_drops", board_fixture, "rm_bench_number_board"));
    scenes.push_back(question("frame/question_wiggle_and_shake", "rm_find_room_01",
                              "obj_alphabet_main_a", "obj_alphabet_dump_a"));
    scenes.push_back(question("frame/letter_question_wiggle_and_shake", "rm_find_alphabet_a",
                              "obj_alphabet_main_a", "obj_alphabet_dump_a"));
    scenes.push_back(pointer_over("frame/menu_page_pointer_moving", "rm_menu_01", "obj_numbers",
                                  "obj_next_btn"));
    scenes.push_back(pointer_over("frame/title_pointer_moving", "rm_title", "obj_character_sleep",
                                  "obj_play_btn"));
    for (Scene& scene : scenes) {
        const std::string name = scene.name;
        benchmark::RegisterBenchmark(name.c_str(), [scene =
                                                        std::move(scene)](benchmark::State& state) {
            run_scene(state, scene);
        })->UseManualTime();
    }
    benchmark::RegisterBenchmark("frame/every_builtin_room_at_rest", every_room_at_rest)
        ->UseManualTime()
        ->Iterations(5);
}

}  // namespace tb::bench
