// Global press: the runtime's one event for a press anywhere, with small test objects.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/load.h"
#include "runtime/game.h"
#include "runtime/null_platform.h"

namespace tb {
namespace {

std::vector<std::string> g_said;

std::string tag(Game& g, const Instance& i) {
    return g.kind_of(i).name + "#" + std::to_string(i.id);
}

// Listens for a press anywhere, and for Press and Release on itself.
const Behaviour kListener{
    .press = [](Game& g, Instance& s) { g_said.push_back("press " + tag(g, s)); },
    .release = [](Game& g, Instance& s) { g_said.push_back("release " + tag(g, s)); },
    .global_press = [](Game& g, Instance& s) { g_said.push_back("global " + tag(g, s)); },
};

// A picture that only hears a Press on itself, and removes every listener when it does.
const Behaviour kSweeper{
    .press =
        [](Game& g, Instance& s) {
            g_said.push_back("press " + tag(g, s));
            g.remove_all(*g.registry().find_kind("obj_listener"));
        },
};

const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        reg.define("obj_listener", kListener);
        reg.define("obj_sweeper", kSweeper);
        reg.room("rm_a");
        return reg;
    }();
    return r;
}

Content content() {
    return parse_content(R"({
      "sprites": {"spr_box": {"width": 100, "height": 100, "origin": [50, 50]}},
      "rooms": [
        {"name": "rm_a", "width": 1000, "height": 800, "speed": 60, "instances": [
          {"object": "obj_listener", "x": 100, "y": 100, "sprite": "spr_box"},
          {"object": "obj_listener", "x": 0, "y": 0},
          {"object": "obj_sweeper", "x": 800, "y": 600, "sprite": "spr_box"}]}]})",
                         "global_press.json", registry());
}

struct Case {
    const char* what;
    std::vector<PointerEvent> events;
    std::vector<std::string> said;
};

TEST(GlobalPress, EveryListenerHearsEachPressAfterThePressHandlersAndNothingElse) {
    const std::vector<Case> cases{
        // On a listener: its own Press first, then Global press to both in creation order.
        {"a press on a listener",
         {{PointerAction::Press, 100, 100}},
         {"press obj_listener#1", "global obj_listener#1", "global obj_listener#2"}},
        // On nothing at all: still heard by every listener.
        {"a press on nothing",
         {{PointerAction::Press, 500, 400}},
         {"global obj_listener#1", "global obj_listener#2"}},
        // Releases and moves are no presses.
        {"a release and a move",
         {{PointerAction::Move, 500, 400}, {PointerAction::Release, 100, 100}},
         {"release obj_listener#1"}},
        // Two presses in one frame: each is told.
        {"two presses",
         {{PointerAction::Press, 500, 400}, {PointerAction::Press, 600, 400}},
         {"global obj_listener#1", "global obj_listener#2", "global obj_listener#1",
          "global obj_listener#2"}},
        // A listener that a Press handler removed hears nothing more.
        {"a press that removes the listeners",
         {{PointerAction::Press, 800, 600}},
         {"press obj_sweeper#3"}},
    };
    for (const Case& c : cases) {
        NullPlatform platform;
        const Content room = content();
        Game game(registry(), room, platform.platform(), 1);
        game.start();
        g_said.clear();
        for (const PointerEvent& e : c.events) game.queue_pointer(e);
        game.run_frame();
        EXPECT_EQ(g_said, c.said) << c.what;
    }
}

}  // namespace
}  // namespace tb
