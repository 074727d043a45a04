// Checks of the web game's parts that need no browser: the frame steps, the sound channels, the
// letterbox, the picture table, the packed draw list, the sounds a room opens with, a bad content
// refused with its message, and the files the title waits for. Built with
// emscripten and run with node (scripts/test-web); prints one line per failed check and
// "N passed, N failed".
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/load.h"
#include "host/channel_plan.h"
#include "host/frame_clock.h"
#include "opening_sounds.h"
#include "runtime/game.h"
#include "runtime/null_platform.h"
#include "scene.h"
#include "title_files.h"

namespace {

int g_passed = 0, g_failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

bool near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// Refresh intervals (seconds) and the game frames each should run, at 60 frames a second.
struct StepCase {
    const char* name;
    std::vector<double> refreshes;
    std::vector<int> frames;
};

void frame_steps() {
    const StepCase cases[] = {
        {"60 Hz display: one frame per refresh", {1 / 60.0, 1 / 60.0, 1 / 60.0}, {1, 1, 1}},
        {"60 Hz with jitter", {0.0166, 0.0168, 0.0165, 0.0167}, {1, 1, 1, 1}},
        {"120 Hz display: every other refresh",
         {1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0},
         {0, 1, 0, 1}},
        {"30 Hz display: two frames per refresh", {1 / 30.0, 1 / 30.0}, {2, 2}},
        {"a stall runs at most five frames", {1.0, 1 / 60.0}, {5, 1}},
        {"time never runs backwards", {-1.0, 1 / 60.0}, {0, 1}},
        {"the first refresh runs nothing", {0.0}, {0}},
    };
    for (const StepCase& c : cases) {
        tb::host::FrameClock steps{0.002};
        std::vector<int> got;
        for (double t : c.refreshes) got.push_back(steps.frames_due(t, 60));
        check(got == c.frames, std::string("frame steps: ") + c.name);
    }
    // Over ten seconds of a 144 Hz display the game runs ten seconds of frames.
    tb::host::FrameClock steps{0.002};
    int total = 0;
    for (int i = 0; i < 1440; ++i) total += steps.frames_due(1 / 144.0, 60);
    check(total >= 599 && total <= 600,
          "frame steps: 144 Hz keeps 60 frames a second, got " + std::to_string(total));
    // Coming back after the page was hidden: nothing is caught up.
    steps.reset();
    check(steps.frames_due(0, 60) == 0, "frame steps: reset forgets the time under way");
}

void sound_channels() {
    using tb::host::ChannelPlan;
    // Which of the page's sixteen channels still play, as the page reports them: one bit each.
    auto bits = [](std::uint32_t mask) {
        std::array<bool, 16> playing{};
        for (int c = 0; c < 16; ++c) playing[c] = (mask >> c) & 1u;
        return playing;
    };
    const auto all = bits(0xffff);
    {
        ChannelPlan ch(16);
        check(ch.choose(0, bits(0)) == 0, "channels: the first idle channel");
        check(ch.choose(0, bits(0b111)) == 3, "channels: skips busy channels");
        check(ch.choose(0, all) == ChannelPlan::kNoChannel,
              "channels: all busy at priority 0: a priority-0 sound is not played");
    }
    {
        // Sixteen sounds: channel c holds sound c, priority 1 on even channels, 0 on odd ones.
        ChannelPlan ch(16);
        for (int c = 0; c < 16; ++c) ch.started(c, static_cast<tb::SoundId>(c), c % 2 == 0 ? 1 : 0);
        check(ch.choose(1, all) == 1, "channels: priority 1 takes the oldest priority-0 channel");
        check(ch.choose(0, all) == ChannelPlan::kNoChannel,
              "channels: priority 0 never cuts its own priority");
        ch.started(1, 99, 1);
        check(ch.choose(1, all) == 3, "channels: then the next oldest priority-0 channel");
        check(ch.playing(99, all) == std::vector<int>{1}, "channels: where a sound plays");
        check(ch.playing(99, bits(0xffff & ~0b10u)).empty(),
              "channels: a finished channel plays nothing");
        ch.started(5, 99, 1);
        check((ch.playing(99, all) == std::vector<int>{1, 5}), "channels: every copy of a sound");
    }
}

struct FitCase {
    const char* name;
    double out_w, out_h;
    double x, y, scale;
};

void letterbox() {
    const FitCase cases[] = {
        {"same shape", 1280, 800, 0, 0, 1},
        {"wide: bars left and right", 2000, 800, 360, 0, 1},
        {"tall: bars above and below", 800, 1200, 0, 350, 0.625},
        {"phone landscape at 3x", 2532, 1170, 330, 0, 1.4625},
        {"odd leftover: corner on a whole pixel", 1281, 800, 0, 0, 800.0 / 800},
    };
    for (const FitCase& c : cases) {
        const auto b = tb::web::Letterbox::fit(1280, 800, c.out_w, c.out_h);
        check(near(b.x, c.x) && near(b.y, c.y) && near(b.scale, c.scale),
              std::string("letterbox: ") + c.name + " got " + std::to_string(b.x) + "," +
                  std::to_string(b.y) + " x" + std::to_string(b.scale));
        check(near(b.room_x(b.x + 640 * b.scale), 640) && near(b.room_y(b.y + 400 * b.scale), 400),
              std::string("letterbox: the pointer maps back, ") + c.name);
    }
    const auto none = tb::web::Letterbox::fit(1280, 800, 0, 0);
    check(near(none.scale, 1), "letterbox: an empty canvas keeps scale 1");
}

void colours() {
    check(tb::web::parse_colour("#bfe6ff") == 0xbfe6ffu, "colour: lower case");
    check(tb::web::parse_colour("#BFE6FF") == 0xbfe6ffu, "colour: upper case");
    for (const char* bad : {"bfe6ff", "#bfe6f", "#bfe6fg", "", "pictures/x.svg"})
        check(!tb::web::parse_colour(bad), std::string("colour: refuses \"") + bad + "\"");
}

// A two-room content: the pictures of the first room come first; mirrored and silhouette
// sprites pack as the page must draw them.
constexpr const char* kFixture = R"({
  "rooms": [
    {"name": "rm_a", "width": 1280, "height": 800, "speed": 60, "background": "bg/a.svg",
     "instances": [{"object": "obj_play_btn", "x": 100, "y": 200, "sprite": "spr_two"},
                   {"object": "obj_play_btn", "x": 600, "y": 400, "sprite": "spr_shade",
                    "xscale": -2, "yscale": 0.5}]},
    {"name": "rm_b", "width": 1280, "height": 800, "speed": 60, "background": "#102030",
     "instances": [{"object": "obj_play_btn", "x": 0, "y": 0, "sprite": "spr_b"}]}
  ],
  "sprites": {
    "spr_two": {"width": 100, "height": 50, "origin": [50, 25], "pictures": ["p/one.svg", "p/two.svg"]},
    "spr_shade": {"width": 40, "height": 40, "origin": [10, 0], "picture": "p/one.svg", "silhouette": true},
    "spr_b": {"width": 10, "height": 10, "origin": [0, 0], "picture": "p/b.svg"}
  },
  "sounds": {}
})";

void scene() {
    const tb::Registry& registry = tb::game_registry();
    const tb::Content content = tb::parse_content(kFixture, "fixture", registry);
    tb::web::Scene scene(content);
    const auto& p = scene.pictures();
    check(scene.first_pictures() == 3, "scene: the first room needs three pictures");
    check(p.size() == 4 && p[0] == "bg/a.svg" && p[3] == "p/b.svg",
          "scene: the first room's pictures come first, each picture once");
    check(scene.background(0).picture == 0, "scene: a picture background");
    check(scene.background(1).picture == -1 && scene.background(1).colour == 0x102030u,
          "scene: a colour background");
    check(scene.room_pictures(1) == std::vector<int>{3}, "scene: a room's own pictures");

    tb::NullPlatform quiet;
    tb::Game game(registry, content, quiet.platform(), 1);
    game.start();
    std::vector<double> items;
    scene.pack(game, items);
    check(items.size() == 2 * tb::web::kItemNumbers, "pack: two items");
    if (items.size() != 2 * tb::web::kItemNumbers) return;
    // Depth 0 both: drawn in creation order. The two-frame sprite at frame 0, its origin at
    // (100, 200).
    const std::vector<double> first(items.begin(), items.begin() + 8);
    check((first == std::vector<double>{1, 0, 50, 175, 100, 50, 0, 0}), "pack: a plain sprite");
    // Mirrored twice as wide, half as tall: the area keeps its place about the origin.
    const std::vector<double> second(items.begin() + 8, items.end());
    check((second == std::vector<double>{1, 1, 600 - 60, 400, 80, 20, 1, 0}),
          "pack: a mirrored, scaled silhouette");
    // The wasm reads the numbers straight out of memory: they must be contiguous doubles.
    check(&items[8] == items.data() + 8, "pack: contiguous");
}

void game_content() {
    const tb::Registry& registry = tb::game_registry();
    const tb::Content content =
        tb::load_content_file(TB_SOURCE_DIR "/content/game.json", registry, tb::game_room_checks());
    tb::web::Scene scene(content);
    // Everything the title screen shows is among the first pictures; the rest of the game is
    // loaded after it.
    const auto title = scene.room_pictures(0);
    bool all_first = !title.empty();
    for (int i : title) all_first = all_first && i < scene.first_pictures();
    check(all_first, "game: the title's pictures are the first to load");
    check(scene.first_pictures() < static_cast<int>(scene.pictures().size()) / 10,
          "game: the title needs a small part of the pictures (" +
              std::to_string(scene.first_pictures()) + " of " +
              std::to_string(scene.pictures().size()) + ")");

    // Every question room speaks its prompt by itself as it opens: the page fetches those sounds
    // with the room's pictures, so none may be missed.
    int questions = 0;
    std::string silent;
    for (int r = 0; r < static_cast<int>(content.rooms.size()); ++r) {
        const std::string& name = content.rooms[r].name;
        if (name.rfind("rm_find_", 0) != 0) continue;
        ++questions;
        if (tb::web::opening_sounds(registry, content, r).empty()) silent += " " + name;
    }
    check(questions > 20 && silent.empty(), "game: every question room opens with a sound (" +
                                                std::to_string(questions) +
                                                " rooms; none found in:" + silent + ")");
    const int past_the_end = static_cast<int>(content.rooms.size());
    check(tb::web::opening_sounds(registry, content, -1).empty() &&
              tb::web::opening_sounds(registry, content, past_the_end).empty(),
          "game: no room, no sounds");
}

// The module's exceptions carry a bad content's message out to the page: the file, the room and
// what is wrong.
void bad_content() {
    const tb::Registry& registry = tb::game_registry();
    struct Case {
        const char* name;
        std::string from, to, message;
    };
    const Case cases[] = {
        {"an unknown field", "\"speed\": 60, \"background\": \"#102030\"",
         "\"speed\": 60, \"backgrond\": \"#102030\"", "room rm_b"},
        {"a number out of range", "\"x\": 100", "\"x\": 1e9", "must be from -1000000 to 1000000"},
        {"bad syntax", "\"sounds\": {}", "\"sounds\": {", "fixture"},
    };
    for (const Case& c : cases) {
        std::string text = kFixture;
        const std::size_t at = text.find(c.from);
        if (at == std::string::npos) {
            check(false, std::string("bad content: the fixture has no ") + c.from);
            continue;
        }
        text.replace(at, c.from.size(), c.to);
        std::string got;
        try {
            tb::parse_content(text, "fixture", registry);
        } catch (const tb::ContentError& e) {
            got = e.what();
        }
        check(got.find("fixture") != std::string::npos && got.find(c.message) != std::string::npos,
              std::string("bad content: ") + c.name + " is refused, told as: " + got);
    }
}

// The files the title waits for: the start room's pictures, then the click and the "no".
void title_files() {
    const tb::Registry& registry = tb::game_registry();
    const tb::Content content =
        tb::load_content_file(TB_SOURCE_DIR "/content/game.json", registry, tb::game_room_checks());
    const tb::web::Scene scene(content);
    const auto files = tb::web::title_files(registry, content, scene);
    std::vector<std::string> want;
    for (int i : scene.room_pictures(0)) want.push_back("content/" + scene.pictures()[i]);
    for (const char* sound : {"snd_button", "snd_no"})
        want.push_back("sounds/" + content.sound_files.at(sound));
    std::vector<std::string> got = files, wanted = want;
    std::sort(got.begin(), got.end());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    check(got == wanted, "title files: the start room's pictures and the two effects (" +
                             std::to_string(files.size()) + " files)");
    check(files.size() > 2 && files.front().rfind("content/", 0) == 0 &&
              files.back().rfind("sounds/", 0) == 0,
          "title files: pictures first, then sounds");
}

}  // namespace

int main() {
    try {
        frame_steps();
        sound_channels();
        letterbox();
        colours();
        scene();
        game_content();
        bad_content();
        title_files();
    } catch (const std::exception& e) {
        check(false, std::string("threw: ") + e.what());
    }
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
