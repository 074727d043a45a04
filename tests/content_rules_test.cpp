// The rules that keep rooms fair: each refuses a small room that breaks it and lets the same
// room pass once it is mended.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support.h"
#include "validate/content_rules.h"
#include "validate/sound_order.h"

namespace tb::test {
namespace {

// A look: the hash made of one repeated hex digit (so that two looks differ in as many bits as
// their digits do, times 64) and a mean colour.
std::string look(char digit, const std::string& colour = "808080") {
    return std::string(64, digit) + colour;
}

// A sprite of w x h with its origin at the centre and, centred in it, ink of ink_w x ink_h.
json sprite(double w, double h, double ink_w, double ink_h, const std::string& thing,
            const std::string& picture, const std::string& look_hex = "") {
    json s = {{"width", w},
              {"height", h},
              {"origin", {w / 2, h / 2}},
              {"ink", {(w - ink_w) / 2, (h - ink_h) / 2, (w + ink_w) / 2, (h + ink_h) / 2}},
              {"picture", picture}};
    if (!thing.empty()) s["thing"] = thing;
    if (!look_hex.empty()) s["look"] = look_hex;
    return s;
}

json standard_sprites() {
    json s;
    s["spr_btn"] = sprite(120, 120, 120, 120, "", "b.svg");
    s["spr_small_btn"] = sprite(100, 100, 100, 100, "", "b.svg");
    s["spr_5"] = sprite(200, 200, 120, 150, "5", "5.svg", look('1'));
    s["spr_11"] = sprite(200, 200, 180, 150, "11", "11.svg", look('3'));
    s["spr_11_small"] = sprite(200, 200, 130, 98, "11", "11.svg", look('3'));
    s["spr_A"] = sprite(200, 200, 140, 150, "A", "A.svg", look('7'));
    s["spr_W"] = sprite(200, 200, 140, 104, "W", "W.svg", look('f'));
    s["spr_A_short"] = sprite(200, 200, 140, 120, "A", "A.svg", look('7'));
    s["spr_a"] = sprite(200, 228, 130, 112, "a", "a.svg", look('c'));
    s["spr_b"] = sprite(200, 228, 130, 168, "b", "b2.svg", look('e'));
    s["spr_b_big"] = sprite(240, 274, 156, 202, "b", "b2.svg", look('e'));
    s["spr_ball_big"] = sprite(300, 300, 260, 260, "ball", "ball.svg", look('5'));
    s["spr_ball_small"] = sprite(150, 150, 130, 130, "ball", "ball.svg", look('5'));
    s["spr_cat"] = sprite(240, 240, 200, 200, "cat", "cat.svg", look('0'));
    s["spr_dog"] = sprite(240, 240, 200, 200, "dog", "dog.svg", look('f'));
    s["spr_cat_again"] =
        sprite(240, 240, 200, 200, "cat", "cat2.svg", std::string(63, '0') + "1808080");
    s["spr_red_cat"] = sprite(240, 240, 200, 200, "cat", "red_cat.svg", look('0', "e84a4a"));
    s["spr_thin"] = sprite(120, 200, 120, 200, "stick", "stick.svg", look('9'));
    s["spr_bear"] = sprite(240, 240, 200, 200, "bear", "bear.svg", look('6'));
    s["spr_toy"] = sprite(240, 240, 200, 200, "toy", "toy.svg", look('4'));
    s["spr_toy_teddy"] = sprite(240, 240, 200, 200, "toy", "bear.svg", look('6'));
    s["spr_toy_near"] =
        sprite(240, 240, 200, 200, "toy", "toy2.svg", std::string(62, '6') + "77808080");
    return s;
}

json put(const std::string& object, double x, double y, const std::string& sprite_name) {
    return {{"object", object}, {"x", x}, {"y", y}, {"sprite", sprite_name}};
}

json room(const std::string& name, json instances) {
    return {{"name", name},
            {"width", 1280},
            {"height", 800},
            {"speed", 60},
            {"instances", std::move(instances)}};
}

// A question room: next button in the corner, the prompt, a right answer and wrong answers.
json question(const std::string& prompt, const std::string& right, std::vector<std::string> wrong,
              double right_x = 400, const std::string& next_sprite = "spr_btn") {
    json list = {put("obj_next_btn", 1210, 730, next_sprite), put(prompt, 640, 90, "spr_btn"),
                 put("obj_alphabet_main_a", right_x, 430, right)};
    double x = 700;
    for (const std::string& w : wrong) {
        list.push_back(put("obj_alphabet_dump_a", x, 430, w));
        x += 300;
    }
    return list;
}

struct RuleCase {
    const char* what;
    json rooms;
    const char* refused;  // a part of the problem the rules report; empty: the rooms pass
};

std::vector<std::string> problems_of(json rooms) {
    json doc;
    doc["sprites"] = standard_sprites();
    doc["rooms"] = std::move(rooms);
    return validate::check_room_rules(game_registry(), load_fixture(doc.dump()));
}

TEST(ContentRules, EachRuleRefusesARoomThatBreaksIt) {
    const std::string p = "obj_find_num_title_5";
    const RuleCase cases[] = {
        {"numerals at one height, however many digits",
         json::array({room("rm_a", question(p, "spr_5", {"spr_11"}))}), ""},
        {"a two-digit numeral drawn smaller",
         json::array({room("rm_a", question(p, "spr_5", {"spr_11_small"}))}),
         "room rm_a: numerals drawn at different heights: obj_alphabet_main_a (spr_5) at (400, "
         "430) 150 px, obj_alphabet_dump_a (spr_11_small) at (700, 430) 98 px (1.53 times"},
        {"a capital at small-letter height",
         json::array({room("rm_a", question(p, "spr_A", {"spr_W"}))}),
         "capital letters drawn at different heights"},
        {"a capital hardly taller than a small a",
         json::array({room("rm_a", question(p, "spr_A_short", {"spr_a"}))}),
         "capital obj_alphabet_main_a (spr_A_short) at (400, 430) 120 px is only 1.07 times as "
         "tall as small"},
        {"a capital and small letters of one font",
         json::array({room("rm_a", question(p, "spr_A", {"spr_a", "spr_b"}))}), ""},
        {"small letters at two font sizes",
         json::array({room("rm_a", question(p, "spr_A", {"spr_a", "spr_b_big"}))}),
         "small letters at different font sizes"},
        {"one picture at two sizes where the question is not about size",
         json::array({room("rm_a", question(p, "spr_ball_big", {"spr_ball_small"}))}),
         "one picture at two sizes in a room that does not ask about size"},
        {"the biggest is the right answer",
         json::array(
             {room("rm_a", question("obj_find_the_biggest", "spr_ball_big", {"spr_ball_small"}))}),
         ""},
        {"asks for the biggest, the right answer is smaller",
         json::array(
             {room("rm_a", question("obj_find_the_biggest", "spr_ball_small", {"spr_ball_big"}))}),
         "asks for the biggest but the right answer obj_alphabet_main_a (spr_ball_small)"},
        {"asks for the small one, the right answer is bigger",
         json::array(
             {room("rm_a", question("obj_which_is_small", "spr_ball_big", {"spr_ball_small"}))}),
         "asks for the smallest"},
        {"an answer next to the next button",
         json::array({room("rm_a", {put("obj_next_btn", 1210, 730, "spr_btn"),
                                    put("obj_alphabet_main_a", 1000, 600, "spr_cat")})}),
         "room rm_a: obj_alphabet_main_a (spr_cat) at (1000, 600) is 30 px from button "
         "obj_next_btn (spr_btn) at (1210, 730) (needs 40)"},
        {"an answer clear of the next button",
         json::array({room("rm_a", {put("obj_next_btn", 1210, 730, "spr_btn"),
                                    put("obj_alphabet_main_a", 960, 600, "spr_cat")})}),
         ""},
        {"a piece on the restart button",
         json::array({room("rm_a", {put("obj_restart_btn", 1210, 70, "spr_btn"),
                                    put("obj_shadow_number_color_1", 1100, 150, "spr_5"),
                                    put("obj_shadow_number_01", 640, 400, "spr_5")})}),
         "obj_shadow_number_color_1 (spr_5) at (1100, 150) is 0 px from button obj_restart_btn"},
        {"a filled place near the previous button",
         json::array({room("rm_a", {put("obj_previous_btn", 70, 730, "spr_btn"),
                                    put("obj_shadow_number_dummy_1", 200, 600, "spr_cat")})}),
         "obj_shadow_number_dummy_1 (spr_cat) at (200, 600) is 0 px from button obj_previous_btn"},
        {"a small navigation button",
         json::array({room("rm_a", question(p, "spr_cat", {"spr_dog"}, 400, "spr_small_btn"))}),
         "button obj_next_btn (spr_small_btn) at (1210, 730) is 100 x 100 px (needs 120 square)"},
        {"an answer too narrow for a finger",
         json::array({room("rm_a", question(p, "spr_thin", {"spr_dog"}))}),
         "obj_alphabet_main_a (spr_thin) at (400, 430) has a touch box of 120 x 200 px (needs 130"},
        {"two answers that look alike",
         json::array({room("rm_a", question(p, "spr_cat", {"spr_cat_again"}))}),
         "obj_alphabet_main_a (spr_cat) at (400, 430) and obj_alphabet_dump_a (spr_cat_again) at "
         "(700, 430) look alike (their looks differ in 1 bits, their colours by 0)"},
        {"one thing in two colours is two answers",
         json::array({room("rm_a", question(p, "spr_cat", {"spr_red_cat"}))}), ""},
        {"two things of the game drawn alike",
         json::array({room("rm_a", question(p, "spr_bear", {"spr_dog"})),
                      room("rm_b", question(p, "spr_toy_near", {"spr_cat"}))}),
         "pictures bear.svg (bear, room rm_a) and toy2.svg (toy, room rm_b) are near copies (their "
         "looks differ in 2 bits, their colours by 0)"},
        {"one picture for two things",
         json::array({room("rm_a", question(p, "spr_bear", {"spr_dog"})),
                      room("rm_b", question(p, "spr_toy_teddy", {"spr_cat"}))}),
         "picture bear.svg stands for two things: bear in room rm_a and toy in room rm_b"},
        {"two things of the game with pictures of their own",
         json::array({room("rm_a", question(p, "spr_bear", {"spr_dog"})),
                      room("rm_b", question(p, "spr_toy", {"spr_cat"}))}),
         ""},
        {"one picture for two spoken words",
         json::array({room("rm_a", {put("obj_spell_bear", 250, 380, "spr_bear")}),
                      room("rm_b", {put("obj_spell_obj_toy", 250, 380, "spr_bear")})}),
         "picture bear.svg stands for two words: bear in room rm_a and toy in room rm_b"},
        {"two boards of a run alike",
         json::array(
             {room("rm_shadow_match_1", {put("obj_shadow_number_color_1", 640, 600, "spr_5"),
                                         put("obj_shadow_number_01", 640, 300, "spr_5")}),
              room("rm_shadow_match_15", {put("obj_shadow_number_color_1", 640, 600, "spr_5"),
                                          put("obj_shadow_number_01", 640, 300, "spr_5")})}),
         "room rm_shadow_match_15: the same board as room rm_shadow_match_1"},
        {"two boards of a run that differ",
         json::array(
             {room("rm_shadow_match_1", {put("obj_shadow_number_color_1", 640, 600, "spr_5"),
                                         put("obj_shadow_number_01", 640, 300, "spr_5")}),
              room("rm_shadow_match_15", {put("obj_shadow_number_color_11", 640, 600, "spr_11"),
                                          put("obj_shadow_number_11", 640, 300, "spr_11")})}),
         ""},
    };
    for (const RuleCase& c : cases) {
        const auto problems = problems_of(c.rooms);
        std::string all;
        for (const auto& line : problems) all += line + "\n";
        if (*c.refused == '\0') {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << all;
        } else {
            EXPECT_NE(all.find(c.refused), std::string::npos) << c.what << ":\n" << all;
        }
    }
}

TEST(ContentRules, LooksCompareBitsAndColours) {
    const auto d = validate::look_distance(look('0', "102030"), look('3', "10203a"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bits, 128);
    EXPECT_EQ(d->colour, 10);
    EXPECT_FALSE(validate::look_distance(look('0'), ""));
    EXPECT_FALSE(validate::look_distance(look('0'), "00808080"));
}

TEST(ContentRules, TheLoaderRefusesABadInkLookOrThing) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("ink": [10, 10, 5, 20])", "ink must be [left, top, right, bottom]"},
        {R"("ink": [0, 0, 150, 50])", "ink must lie inside the sprite"},
        {R"("look": "12zz56789a")", "\"look\" must be an even number of hex digits"},
        {R"("look": "abc")", "\"look\" must be an even number of hex digits"},
        {R"("thing": "")", "\"thing\" must not be empty"},
    };
    for (const auto& [field, message] : cases) {
        const std::string doc = std::string(R"({"sprites": {"spr_x": {"width": 100, "height": 100,
            "origin": [50, 50], )") +
                                field + R"(}}, "rooms": [{"name": "rm_a", "width": 1280,
            "height": 800, "speed": 60, "instances": []}]})";
        try {
            load_fixture(doc);
            ADD_FAILURE() << field << " was let through";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("sprite spr_x: ") + message),
                      std::string::npos)
                << e.what();
        }
    }
}

// The prompt of "find the number 5" says snd_lets_find_the_number 10 frames after the room
// starts (0.17 s) and snd_5 65 frames later (1.25 s).
TEST(ContentRules, ThePromptsSoundsMustNotRunIntoEachOther) {
    const Content c = load_fixture(fixture({{"rm_a", {{"obj_find_num_title_5", 640, 90}}}}));
    struct Case {
        double first_length;
        const char* refused;
    };
    const Case cases[] = {
        {0.95, ""},  // ends at 1.12 s, 0.13 s before the number
        {1.36,
         "room rm_a: obj_find_num_title_5: snd_lets_find_the_number (1.36 s) ends at 1.53 s, "
         "-0.28 s before snd_5 starts at 1.25 s (needs 0.10 s)"},
        {1.00, "snd_lets_find_the_number (1.00 s) ends at 1.17 s, 0.08 s before snd_5"},
    };
    for (const Case& k : cases) {
        const auto problems =
            validate::check_sound_order(game_registry(), c, [&](const std::string& s) {
                return std::optional<double>(s == "snd_lets_find_the_number" ? k.first_length
                                                                             : 0.5);
            });
        if (*k.refused == '\0') {
            EXPECT_TRUE(problems.empty()) << k.first_length;
        } else {
            ASSERT_EQ(problems.size(), 1u) << k.first_length;
            EXPECT_NE(problems[0].find(k.refused), std::string::npos) << problems[0];
        }
    }
    const auto missing = validate::check_sound_order(
        game_registry(), c, [](const std::string&) { return std::optional<double>(); });
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("no recording of snd_lets_find_the_number"), std::string::npos);
}

class Recording : public ::testing::Test {
  protected:
    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("tb_recording_" + std::to_string(::getpid()));
    void TearDown() override { std::filesystem::remove(m_path); }
    void write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream f(m_path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
};

void le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

TEST_F(Recording, AWavePlaysForItsDataOverItsByteRate) {
    // 22050 Hz, mono, 16 bit: 44100 bytes a second; 33075 bytes of data are 0.75 s.
    std::vector<std::uint8_t> w{'R', 'I', 'F', 'F'};
    le(w, 36 + 33075, 4);
    for (char ch : std::string("WAVEfmt ")) w.push_back(static_cast<std::uint8_t>(ch));
    le(w, 16, 4), le(w, 1, 2), le(w, 1, 2), le(w, 22050, 4), le(w, 44100, 4), le(w, 2, 2),
        le(w, 16, 2);
    for (char ch : std::string("data")) w.push_back(static_cast<std::uint8_t>(ch));
    le(w, 33075, 4);
    w.resize(w.size() + 33075);
    write(w);
    ASSERT_TRUE(validate::recording_seconds(m_path.string()));
    EXPECT_NEAR(*validate::recording_seconds(m_path.string()), 0.75, 1e-9);
}

// MPEG-1 layer III, 44100 Hz, 128 kbit/s, mono: 417-byte frames of 1152 samples. The first frame
// is the encoder's "Info" header with a LAME tag that asks for 576 samples of delay and 1000 of
// padding to be taken off.
std::vector<std::uint8_t> mp3(int sound_frames, bool with_tag) {
    std::vector<std::uint8_t> out;
    auto frame = [&](bool tag) {
        const std::size_t at = out.size();
        out.insert(out.end(), {0xff, 0xfb, 0x90, 0xc4});
        out.resize(at + 417);
        if (!tag) return;
        const std::size_t info = at + 4 + 17;
        std::memcpy(&out[info], "Info", 4);
        out[info + 7] = 0x01;  // only the frame count follows
        const std::size_t lame = info + 8 + 4;
        std::memcpy(&out[lame], "LAME", 4);
        const std::uint32_t v = 576u << 12 | 1000u;
        out[lame + 21] = static_cast<std::uint8_t>(v >> 16);
        out[lame + 22] = static_cast<std::uint8_t>(v >> 8);
        out[lame + 23] = static_cast<std::uint8_t>(v);
    };
    for (char ch : std::string("ID3\x03")) out.push_back(static_cast<std::uint8_t>(ch));
    out.insert(out.end(), {0, 0, 0, 0, 0, 20});  // a 20-byte ID3 tag
    out.resize(out.size() + 20);
    if (with_tag) frame(true);
    for (int i = 0; i < sound_frames; ++i) frame(false);
    for (char ch : std::string("TAG")) out.push_back(static_cast<std::uint8_t>(ch));
    out.resize(out.size() + 125);
    return out;
}

TEST_F(Recording, AnMp3PlaysForItsFramesLessTheEncodersDelayAndPadding) {
    write(mp3(40, true));
    ASSERT_TRUE(validate::recording_seconds(m_path.string()));
    EXPECT_NEAR(*validate::recording_seconds(m_path.string()), (40 * 1152 - 1576) / 44100.0, 1e-9);
    write(mp3(40, false));
    EXPECT_NEAR(*validate::recording_seconds(m_path.string()), 40 * 1152 / 44100.0, 1e-9);
    write({'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
    EXPECT_FALSE(validate::recording_seconds(m_path.string()));
}

}  // namespace
}  // namespace tb::test
