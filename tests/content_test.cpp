// Bad content is refused with a message naming the file, the room and what is wrong.
#include "runtime/null_platform.h"
#include "support.h"

namespace tb::test {
namespace {

TEST(Content, BadFilesAreRefusedWithAClearMessage) {
    const std::string sprite =
        R"("sprites": {"spr_box": {"width": 10, "height": 10, "origin": [5, 5]}})";
    auto room = [](const std::string& body) {
        return R"({"name": "rm_q", "width": 100, "height": 100, "speed": 60, "instances": [)" +
               body + "]}";
    };
    struct Case {
        std::string text;
        std::vector<std::string> message;  // every piece must appear in the error
    };
    const std::vector<Case> cases{
        {"{\"rooms\": [", {"fixture.json", "not valid JSON"}},
        {"[]", {"fixture.json", "JSON object"}},
        {"{" + sprite + "}", {"missing field \"rooms\""}},
        {"{\"rooms\": []}", {"non-empty array"}},
        {"{\"rooms\": [" + room(R"({"object": "obj_nobody", "x": 1, "y": 2})") + "]}",
         {"room rm_q", "instance 1", "unknown object \"obj_nobody\""}},
        {"{" + sprite + ", \"rooms\": [" +
             room(R"({"object": "obj_apple_main", "x": 1, "y": 2, "sprite": "spr_none"})") + "]}",
         {"room rm_q", "unknown sprite \"spr_none\""}},
        {"{\"rooms\": [" + room("") + "," + room("") + "]}",
         {"room rm_q", "a room of this name comes earlier"}},
        {"{\"rooms\": [" + room(R"({"object": "obj_apple_main", "y": 2})") + "]}",
         {"room rm_q", "instance 1", "missing field \"x\""}},
        {"{\"rooms\": [" + room(R"({"object": "obj_apple_main", "x": "left", "y": 2})") + "]}",
         {"room rm_q", "\"x\" must be a number"}},
        {R"({"rooms": [{"name": "rm_q", "width": 100, "height": 100, "speed": 0, "instances": []}]})",
         {"room rm_q", "speed"}},
        {R"({"rooms": [{"width": 100, "height": 100, "speed": 60, "instances": []}]})",
         {"room 1", "missing field \"name\""}},
        {R"({"sprites": {"spr_box": {"width": 10, "height": 10, "origin": [5]}}, "rooms": []})",
         {"sprite spr_box", "origin"}},
        {R"({"sprites": {"spr_box": {"width": 10, "height": 10, "origin": [5, 5], "bbox": [9, 0, 1, 10]}}, "rooms": []})",
         {"sprite spr_box", "bbox"}},
        {R"({"objects": {"obj_apple_main": {"sprite": "spr_x"}}, "rooms": []})",
         {"object obj_apple_main", "unknown sprite"}},
    };
    for (const Case& c : cases) {
        try {
            load_fixture(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            for (const auto& piece : c.message)
                EXPECT_NE(std::string(e.what()).find(piece), std::string::npos)
                    << "message \"" << e.what() << "\" lacks \"" << piece << "\"";
        }
    }
}

TEST(Content, OptionalFieldsTakeTheirDefaults) {
    const Content c = load_fixture(
        R"({"sprites": {"spr_box": {"width": 10, "height": 20, "origin": [5, 5]}},
            "objects": {"obj_particle_controller": {"sprite": "spr_box"}},
            "rooms": [{"name": "rm_q", "width": 100, "height": 100, "speed": 30, "instances": [
              {"object": "obj_apple_main", "x": 1, "y": 2}]}]})");
    const Sprite& s = c.sprites.at(0);
    EXPECT_EQ(s.bbox_right, 10);
    EXPECT_EQ(s.bbox_bottom, 20);
    const Placement& p = c.rooms.at(0).instances.at(0);
    EXPECT_EQ(p.xscale, 1);
    EXPECT_EQ(p.depth, 0);
    EXPECT_EQ(p.sprite, kNoSprite);
    EXPECT_EQ(c.rooms[0].speed, 30);
    EXPECT_EQ(c.object_sprites[*game_registry().find_kind("obj_particle_controller")], 0);
}

TEST(Content, SpritesAreFoundByNameAndKeepTheirLooksAndThings) {
    const Content c = load_fixture(
        R"({"sprites": {
              "spr_m": {"width": 10, "height": 10, "origin": [5, 5], "thing": "bag"},
              "spr_a": {"width": 10, "height": 10, "origin": [5, 5],
                        "look": "00ff00ff00ff00ff123abc", "thing": "7"},
              "spr_z": {"width": 10, "height": 10, "origin": [5, 5], "look": "0123456789"}},
            "rooms": [{"name": "rm_q", "width": 100, "height": 100, "speed": 60, "instances": [
              {"object": "obj_apple_main", "x": 1, "y": 2, "sprite": "spr_z"}]}]})");
    struct Case {
        const char* name;
        SpriteId id;  // ids in the order of the names
        const char* look;
        const char* thing;
    };
    const Case cases[] = {{"spr_a", 0, "00ff00ff00ff00ff123abc", "7"},
                          {"spr_m", 1, "", "bag"},
                          {"spr_z", 2, "0123456789", ""}};
    ASSERT_EQ(c.sprites.size(), 3u);
    for (const Case& k : cases) {
        ASSERT_EQ(c.sprite(k.name), k.id) << k.name;
        const Sprite& s = c.sprites[static_cast<std::size_t>(k.id)];
        EXPECT_EQ(s.name, k.name);
        EXPECT_EQ(s.look, k.look) << k.name;
        EXPECT_EQ(s.thing, k.thing) << k.name;
    }
    EXPECT_EQ(c.rooms.at(0).instances.at(0).sprite, 2);
    for (const char* absent : {"", "spr_", "spr_0", "spr_b", "spr_mm", "spr_zz", "t"})
        EXPECT_EQ(c.sprite(absent), kNoSprite) << absent;
}

TEST(Content, BoundingBoxIsPlacedByTheOriginAndScaled) {
    const Content c = load_fixture(
        R"({"sprites": {"spr_b": {"width": 100, "height": 50, "origin": [20, 10], "bbox": [10, 0, 90, 50]}},
            "rooms": [{"name": "rm_q", "width": 1000, "height": 1000, "speed": 60, "instances": [
              {"object": "obj_alphabet_dump_a", "x": 500, "y": 500, "sprite": "spr_b", "xscale": 2, "yscale": -1}]}]})");
    NullPlatform q;
    Game g(game_registry(), c, Platform{q, q, q}, 1);
    g.start();
    const auto box = g.bounding_box(*g.instances()[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, 480);   // 500 + (10 - 20) * 2
    EXPECT_EQ(box->right, 640);  // 500 + (90 - 20) * 2
    EXPECT_EQ(box->top, 460);    // flipped: 500 - (50 - 10)
    EXPECT_EQ(box->bottom, 510);
}

}  // namespace
}  // namespace tb::test
