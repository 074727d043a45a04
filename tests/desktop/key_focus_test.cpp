// The keyboard on the game's own buttons: Tab reaches every button of the main menu in reading
// order, the parents' button among them, and Enter on it does what a tap does.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/local_sdk.h"
#include "content/load.h"
#include "key_focus.h"
#include "replay/trace.h"

namespace tb::desktop {
namespace {

struct MainMenu {
    MainMenu()
        : content(load_content_file(builtin_content_path(), game_registry(), game_room_checks())),
          recorder(game_registry(), trace),
          game(game_registry(), content, Platform{recorder, recorder, sdk}, 1) {
        game.start();
        game.go_to_index(content.room_index("rm_main_menu"));
        run(60);
    }
    // Runs frames as the desktop does: the pointer events of a key, then a key's release in
    // the frame after its press.
    void run(int frames, std::vector<PointerEvent> events = {}) {
        for (int f = 0; f < frames; ++f) {
            for (const PointerEvent& e : events) game.queue_pointer(e);
            events.clear();
            game.run_frame();
            if (auto release = focus.release()) events.push_back(*release);
        }
    }
    std::string focused() const {
        const auto ring = focus.ring(game);
        if (!ring) return "";
        for (const auto& inst : game.instances())
            if (inst->alive && game.bounding_box(*inst) &&
                game.bounding_box(*inst)->left == ring->left &&
                game.bounding_box(*inst)->top == ring->top)
                return std::string(game.kind_of(*inst).name);
        return "?";
    }
    Content content;
    std::ostringstream trace;
    replay::TraceRecorder recorder;
    ads::LocalAdSdk sdk;
    Game game;
    KeyFocus focus;
};

TEST(KeyFocus, TabGoesRoundTheMainMenuAndEnterOpensTheParentsCorner) {
    MainMenu m;
    ASSERT_EQ(m.game.room().name, "rm_main_menu");
    EXPECT_EQ(m.focused(), "") << "no ring before a key";
    EXPECT_TRUE(m.focus.key(m.game, KeyFocus::Key::Choose).empty()) << "Enter alone does nothing";
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(m.focus.key(m.game, KeyFocus::Key::Next).empty());
        order.push_back(m.focused());
    }
    // Top row left to right, then the row below; round again to the first.
    EXPECT_EQ(order,
              (std::vector<std::string>{"obj_parents_btn", "obj_main_close_btn", "obj_close_btn_1",
                                        "obj_rating_btn", "obj_share_btn", "obj_parents_btn"}));
    m.focus.key(m.game, KeyFocus::Key::Previous);
    EXPECT_EQ(m.focused(), "obj_share_btn");
    m.focus.key(m.game, KeyFocus::Key::Next);
    ASSERT_EQ(m.focused(), "obj_parents_btn");
    EXPECT_EQ(m.trace.str().find("parents_corner"), std::string::npos);
    const auto tap = m.focus.key(m.game, KeyFocus::Key::Choose);
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[1].action, PointerAction::Press);
    m.run(120, tap);
    EXPECT_NE(m.trace.str().find("parents_corner"), std::string::npos)
        << "Enter on the parents' button asks for the corner, as a tap does";
    // A pointer takes the ring away.
    m.focus.pointer_used();
    EXPECT_EQ(m.focused(), "");
}

}  // namespace
}  // namespace tb::desktop
