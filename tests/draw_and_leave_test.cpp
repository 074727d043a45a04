// The draw list's order and the Pointer leave check, on objects of their own: the draw list is
// by depth, back to front, with equal depths in creation order, however the depths come; Pointer
// leave reaches an instance that handles it however it came into the room, and whatever else the
// room holds.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/load.h"
#include "runtime/game.h"
#include "runtime/null_platform.h"

namespace tb {
namespace {

std::vector<std::string> g_leaves;

const Behaviour kPicture{};
const Behaviour kLeaver{
    .pointer_leave =
        [](Game&, Instance& self) { g_leaves.push_back("leave #" + std::to_string(self.id)); },
};

struct World {
    World() {
        picture = registry.define("obj_picture", kPicture);
        leaver = registry.define("obj_leaver", kLeaver);
        content = parse_content(R"({
            "sprites": {"spr_box": {"width": 100, "height": 100, "origin": [50, 50]}},
            "objects": {"obj_picture": {"sprite": "spr_box"}, "obj_leaver": {"sprite": "spr_box"}},
            "rooms": [{"name": "rm_a", "width": 1280, "height": 800, "speed": 60,
                       "instances": [{"object": "obj_picture", "x": 640, "y": 400,
                                      "sprite": "spr_box"}]}]})",
                                "world.json", registry);
    }
    Registry registry;
    KindId picture = 0, leaver = 0;
    Content content;
    NullPlatform silent;
};

struct OrderCase {
    const char* name;
    std::vector<double> depths;  // in creation order
};

TEST(DrawList, IsBackToFrontWithEqualDepthsInCreationOrder) {
    std::vector<double> big_board;  // shadows, pieces, buttons and dummies of a 30-number board
    for (int i = 0; i < 70; ++i) big_board.push_back((i * 7) % 5 - 2);
    const std::vector<OrderCase> cases{
        {"nothing", {}},
        {"one", {0}},
        {"all the same depth", {1, 1, 1, 1}},
        {"front to back", {-2, -1, 0, 1, 2}},
        {"back to front already", {2, 1, 0, -1, -2}},
        {"runs of one depth", {-1, -1, 2, 2, 2, -2, -2, 1}},
        {"interleaved", {0, 2, 0, 2, 1, -1, 1, 0.5, 2}},
        {"fractions and far depths", {5, -5, 5, -5, 0, 0.25, -0.25, 100, -100}},
        {"a big board", big_board},
    };
    for (const OrderCase& c : cases) {
        World w;
        Game game(w.registry, w.content, Platform{w.silent, w.silent, w.silent}, 1);
        game.start();
        game.remove_all(w.picture);  // the room's own picture
        for (std::size_t i = 0; i < c.depths.size(); ++i)
            game.create(w.picture, static_cast<double>(i), 0, c.depths[i]);

        std::vector<std::size_t> expected(c.depths.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return c.depths[a] > c.depths[b]; });

        // A list kept from an earlier frame, longer than this one, is filled afresh.
        std::vector<DrawItem> list(80, DrawItem{0, 0, -1, -1, 1, 1, 0});
        game.draw_list(list);
        std::vector<std::size_t> order;
        for (const DrawItem& item : list) order.push_back(static_cast<std::size_t>(item.x));
        EXPECT_EQ(order, expected) << c.name;
    }
}

// Steps of a Pointer leave case: put a leaver under the pointer (made by the game, or the room's
// own after a restart), move the pointer, remove the leaver, restart the room.
enum class Do { CreateLeaver, MoveOver, MoveAway, RemoveLeavers, Restart };

struct LeaveCase {
    const char* name;
    std::vector<Do> steps;  // each step is one frame
    std::vector<std::string> leaves;
};

TEST(PointerLeave, ReachesTheInstancesThatHandleItWhateverElseTheRoomHolds) {
    const std::vector<LeaveCase> cases{
        {"the pointer leaves a leaver",
         {Do::CreateLeaver, Do::MoveOver, Do::MoveAway},
         {"leave #2"}},
        {"the pointer never came", {Do::CreateLeaver, Do::MoveAway}, {}},
        {"only once however long it stays away",
         {Do::CreateLeaver, Do::MoveOver, Do::MoveAway, Do::MoveAway},
         {"leave #2"}},
        {"a leaver created under the pointer",
         {Do::MoveOver, Do::CreateLeaver, Do::MoveOver, Do::MoveAway},
         {"leave #2"}},
        {"a removed leaver hears nothing",
         {Do::CreateLeaver, Do::MoveOver, Do::RemoveLeavers, Do::MoveAway},
         {}},
        {"a leaver after a removed one",
         {Do::CreateLeaver, Do::RemoveLeavers, Do::CreateLeaver, Do::MoveOver, Do::MoveAway},
         {"leave #3"}},
        {"a leaver after a restart",
         {Do::CreateLeaver, Do::Restart, Do::CreateLeaver, Do::MoveOver, Do::MoveAway},
         {"leave #4"}},
        {"two leavers, each once",
         {Do::CreateLeaver, Do::CreateLeaver, Do::MoveOver, Do::MoveAway, Do::MoveOver},
         {"leave #2", "leave #3"}},
    };
    for (const LeaveCase& c : cases) {
        World w;
        Game game(w.registry, w.content, Platform{w.silent, w.silent, w.silent}, 1);
        game.start();
        g_leaves.clear();
        for (Do step : c.steps) {
            switch (step) {
                case Do::CreateLeaver:
                    game.create(w.leaver, 200, 200, 0);
                    break;
                case Do::MoveOver:
                    game.queue_pointer({PointerAction::Move, 210, 190});
                    break;
                case Do::MoveAway:
                    game.queue_pointer({PointerAction::Move, 640, 400});  // over the picture
                    break;
                case Do::RemoveLeavers:
                    game.remove_all(w.leaver);
                    break;
                case Do::Restart:
                    game.restart_room();
                    break;
            }
            game.run_frame();
        }
        EXPECT_EQ(g_leaves, c.leaves) << c.name;
    }
}

}  // namespace
}  // namespace tb
