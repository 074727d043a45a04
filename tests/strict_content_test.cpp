// Content is checked strictly: a misspelt field, a key given twice, a number out of its range, a
// path that leaves the content folder or a colour that is no colour is refused, naming the file,
// the room (or sprite) and what is wrong; and the built-in game keeps every rule.
#include "support.h"

namespace tb::test {
namespace {

// One fixture room of the given fields and one instance, with a sprite and a sound beside it.
struct Parts {
    std::string room = R"("name": "rm_q", "width": 100, "height": 100, "speed": 60)";
    std::string instance = R"("object": "obj_apple_main", "x": 1, "y": 2)";
    std::string sprite = R"("width": 10, "height": 10, "origin": [5, 5])";
    std::string sounds = R"("snd_yes": "yes.mp3")";
    std::string top;  // more fields of the document
};

std::string document(const Parts& p) {
    return "{" + p.top + R"("sprites": {"spr_box": {)" + p.sprite + R"(}}, "sounds": {)" +
           p.sounds + R"(}, "rooms": [{)" + p.room + R"(, "instances": [{)" + p.instance + "}]}]}";
}

struct Case {
    const char* what;
    Parts parts;
    std::string message;  // the whole message after the file's name
};

// The plain parts with one of them given more fields, or other fields.
Parts plus(std::string Parts::*part, const std::string& extra) {
    Parts p;
    p.*part += ", " + extra;
    return p;
}
Parts with(std::string Parts::*part, std::string fields) {
    Parts p;
    p.*part = std::move(fields);
    return p;
}
Parts top(const std::string& extra) {
    return with(&Parts::top, extra + ", ");
}
Parts room(const std::string& extra) {
    return plus(&Parts::room, extra);
}
Parts instance(const std::string& extra) {
    return plus(&Parts::instance, extra);
}
Parts sprite(const std::string& extra) {
    return plus(&Parts::sprite, extra);
}

TEST(StrictContent, EachFaultIsRefusedNamingTheFileThePlaceAndTheFault) {
    const std::vector<Case> cases{
        {"a misspelt room field", room(R"("backgound": "#ffffff")"),
         "room rm_q: backgound: unknown field, did you mean background?"},
        {"a misspelt instance field", instance(R"("xscal": 2)"),
         "room rm_q: instance 1: xscal: unknown field, did you mean xscale?"},
        {"a misspelt sprite field", sprite(R"("orign": [1, 1])"),
         "sprite spr_box: orign: unknown field, did you mean origin?"},
        {"a misspelt top field", top(R"("room": [])"),
         "the document: room: unknown field, did you mean rooms?"},
        {"a key twice in a room", room(R"("width": 200)"), "room 1: \"width\" is given twice"},
        {"a key twice in an instance", instance(R"("x": 5)"),
         "room 1: instance 1: \"x\" is given twice"},
        {"a sprite twice", top(R"("sprites": {})"), "the document: \"sprites\" is given twice"},
        {"a room 1e308 wide",
         with(&Parts::room, R"("name": "rm_q", "width": 1e308, "height": 100, "speed": 60)"),
         "room rm_q: \"width\" must be from 1 to 16384"},
        {"a room 5e-324 wide",
         with(&Parts::room, R"("name": "rm_q", "width": 5e-324, "height": 100, "speed": 60)"),
         "room rm_q: \"width\" must be from 1 to 16384"},
        {"a room too high",
         with(&Parts::room, R"("name": "rm_q", "width": 100, "height": 16385, "speed": 60)"),
         "room rm_q: \"height\" must be from 1 to 16384"},
        {"fields given as they should be", instance(R"("xscale": 1, "depth": 0)"), ""},
        {"an x of 1e300",
         with(&Parts::instance, R"("object": "obj_apple_main", "x": 1e300, "y": 2)"),
         "room rm_q: instance 1: \"x\" must be from -1000000 to 1000000"},
        {"a scale of 1e300", instance(R"("yscale": 1e300)"),
         "room rm_q: instance 1: \"yscale\" must be from -100 to 100"},
        {"a depth of 1e300", instance(R"("depth": -1e300)"),
         "room rm_q: instance 1: \"depth\" must be from -1000000 to 1000000"},
        {"a sprite 1e300 wide",
         with(&Parts::sprite, R"("width": 1e300, "height": 10, "origin": [5, 5])"),
         "sprite spr_box: \"width\" must be at most 16384"},
        {"an origin of 1e300",
         with(&Parts::sprite, R"("width": 10, "height": 10, "origin": [1e300, 5])"),
         "sprite spr_box: \"origin\" must be from -1000000 to 1000000"},
        {"a background outside the content", room(R"("background": "../../../../etc/passwd")"),
         "room rm_q: background \"../../../../etc/passwd\" must be a path inside the content "
         "folder"},
        {"an absolute background", room(R"("background": "/etc/passwd")"),
         "room rm_q: background \"/etc/passwd\" must be a path inside the content folder"},
        {"a picture outside the content", sprite(R"("picture": "pictures/../../x.svg")"),
         "sprite spr_box: picture \"pictures/../../x.svg\" must be a path inside the content "
         "folder"},
        {"a recording outside the content", with(&Parts::sounds, R"("snd_yes": "../../x.mp3")"),
         "sound snd_yes: \"../../x.mp3\" must be a path inside the content folder"},
        {"a bad colour", room(R"("background": "#gg0000")"),
         "room rm_q: background \"#gg0000\" must be a colour #rrggbb"},
        {"a short colour", room(R"("background": "#fff")"),
         "room rm_q: background \"#fff\" must be a colour #rrggbb"},
    };
    for (const Case& c : cases) {
        const std::string text = document(c.parts);
        if (c.message.empty()) {
            EXPECT_NO_THROW(load_fixture(text)) << c.what;
            continue;
        }
        try {
            load_fixture(text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "fixture.json: " + c.message) << c.what;
        }
    }
}

TEST(StrictContent, NestingAndSizeAreBounded) {
    // Nesting far deeper than any content needs, and a file far bigger than the game's.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    try {
        load_fixture(deep);
        ADD_FAILURE() << "deep nesting accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "fixture.json: not valid JSON: nested more than 64 deep", 0),
                  0u)
            << e.what();
    }
    const std::string huge = "{\"rooms\": []" + std::string(40 << 20, ' ') + "}";
    try {
        load_fixture(huge);
        ADD_FAILURE() << "a huge file accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("fixture.json: is larger than 32 MiB", 0), 0u)
            << e.what();
    }
}

TEST(StrictContent, ThePlainFixtureAndTheGameLoad) {
    EXPECT_NO_THROW(load_fixture(document(Parts{})));
    EXPECT_NO_THROW(load_content_file(builtin_content_path(), game_registry(), game_room_checks()));
}

}  // namespace
}  // namespace tb::test
