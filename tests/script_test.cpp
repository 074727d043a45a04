// The replay script: what it accepts and how it says what is wrong.
#include "support.h"

namespace tb::test {
namespace {

TEST(Script, ParsesEveryKindOfLine) {
    const auto lines = replay::parse_script(
        "# a comment\n"
        "1 tap 10 20\n"
        "1 press @obj_apple_main   # trailing comment\n"
        "2 move 1.5 -3\n"
        "3 release 0 0\n"
        "4 ad {\"type\": \"initialised\", \"note\": \"a # inside\"}\n"
        "5 orientation 90\n"
        "6 sdk interstitial_loaded true\n"
        "6 sdk interstitials 2\n"
        "7 ad {\"type\": \"x\"} # a comment after an ad event, \"quoted\" # twice\n"
        "8 ad {\"type\": \"y\", \"note\": \"\\\" # still inside\"}#\n",
        "s");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].kind, replay::LineKind::Tap);
    EXPECT_EQ(lines[0].x, 10);
    EXPECT_EQ(lines[1].object, "obj_apple_main");
    EXPECT_EQ(lines[2].y, -3);
    EXPECT_EQ(lines[4].ad.type, AdEventType::Initialised);
    EXPECT_EQ(lines[4].ad.map, R"({"type":"initialised","note":"a # inside"})");
    EXPECT_EQ(lines[5].number, 90);
    EXPECT_EQ(lines[6].number, 1);
    EXPECT_EQ(lines[7].number, 2);
    EXPECT_EQ(lines[7].line, 9);
    EXPECT_EQ(lines[8].ad.map, R"({"type":"x"})");
    EXPECT_EQ(lines[9].ad.map, R"({"type":"y","note":"\" # still inside"})");
}

TEST(Script, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string text, message;
    };
    const std::vector<Case> cases{
        {"x tap 1 2", "s:1: expected a frame number"},
        {"0 tap 1 2", "s:1: expected a frame number"},
        {"\n\n3 jump 1 2", "s:3: unknown input \"jump\""},
        {"1 tap 1", "s:1: tap needs a point"},
        {"1 tap @", "s:1: expected an object name"},
        {"1 tap 1 2 3", "s:1: unexpected \"3\""},
        {"5 tap 1 2\n4 tap 1 2", "s:2: frame 4 comes after frame 5"},
        {"1 ad [1, 2]", "s:1: the ad event must be a JSON object"},
        {"1 ad {oops", "s:1: the ad event is not valid JSON"},
        {"1 orientation up", "s:1: orientation needs a number"},
        {"1 sdk interstitial_loaded yes", "s:1: sdk interstitial_loaded needs true or false"},
        {"1 sdk interstitials -1", "s:1: sdk interstitials needs a whole number"},
        {"1 sdk banner 1", "s:1: sdk needs"},
        // A NUL is told as what it is, wherever it is.
        {std::string("1 tap 1\0 2", 10), "s:1: a NUL byte at column 8 (a script is text)"},
        {std::string("1 tap 1 2\n# \0", 14), "s:2: a NUL byte at column 3"},
    };
    for (const Case& c : cases) {
        try {
            replay::parse_script(c.text, "s");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const replay::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "\"" << e.what() << "\" lacks \"" << c.message << "\"";
        }
    }
}

TEST(Script, NumbersAndNestingAreBoundedAndAByteOrderMarkIsSkipped) {
    struct Case {
        std::string text, message;
    };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<Case> cases{
        // Nothing can wrap round when 200 frames are added to the last one.
        {"18446744073709551515 tap 1 2",
         "s:1: frame 18446744073709551515: frames go up to 1000000000"},
        {"1000000000001 tap 1 2", "s:1: frame 1000000000001: frames go up to 1000000000"},
        {"1 ad {\"type\": " + deep + "}",
         "s:1: the ad event is not valid JSON: nested more than 64 deep"},
        {"1 ad {\"type\": \"initialised\", \"type\": \"x\"}",
         "s:1: the ad event is not valid JSON: \"type\" is given twice"},
    };
    for (const Case& c : cases) {
        try {
            replay::parse_script(c.text, "s");
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const replay::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
                << "\"" << e.what() << "\" does not start with \"" << c.message << "\"";
        }
    }
    // The deepest an ad event may go, and the last frame there may be.
    const std::string nested = std::string(63, '[') + std::string(63, ']');
    const auto lines = replay::parse_script(
        "\xEF\xBB\xBF"
        "5 tap 1 2\n6 ad {\"type\": " +
            nested + "}\n1000000000 tap 1 2\n",
        "s");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].frame, 5u);
    EXPECT_EQ(lines[2].frame, 1000000000u);
}

TEST(Script, AnObjectWithNoInstanceIsAnErrorAtItsFrame) {
    const std::string content = fixture({{"rm_a", {{"obj_alphabet_main_a", 400, 300}}}});
    replay::ReplayOptions o;
    o.frames = 10;
    EXPECT_THROW(run(content, "3 tap @obj_apple_main\n", o), replay::ScriptError);
    // A tap on an object goes to the centre of its bounding box.
    o.watch = {"obj_alphabet_main_a"};
    const Trace t = run(content, "1 tap @obj_alphabet_main_a\n", o);
    EXPECT_EQ(t.of("watch").front()["xscale"], 0.99);
}

}  // namespace
}  // namespace tb::test
