// The same content, input and seed give a byte-identical trace: played twice in one process, and
// by two runs of the headless game, which also agree with the run in the process. The seed does
// matter: another seed gives another trace.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/celebration.h"
#include "replay/autoplay.h"
#include "replay/monkey.h"
#include "support.h"

namespace tb::test {
namespace {

// A child from the title screen to two right answers, a slide off a button and a restart, with
// the ad network answering in between.
constexpr const char* kScript = R"(1 ad {"type": "initialised"}
5 tap @obj_play_btn
60 ad {"type": "banner_load_failed", "errorCode": 3}
70 tap @obj_numbers
130 tap @obj_alphabet_dump_a
140 tap @obj_alphabet_main_a
150 orientation 1
151 sdk interstitials 1
300 tap @obj_alphabet_main_a
400 press @obj_next_btn
401 move 10 10
402 release 10 10
410 tap @obj_restart_btn
)";

std::string script_trace(std::uint64_t seed) {
    replay::ScriptInput input(replay::parse_script(kScript, "script"), "script");
    replay::ReplayOptions options;
    options.seed = seed;
    options.frames = 600;
    std::ostringstream out;
    replay::run_replay(game_registry(), builtin_content(), options, input, out);
    return out.str();
}

std::string autoplay_trace(const std::string& room, std::uint64_t seed, std::uint64_t frames) {
    replay::Autoplay input;
    replay::ReplayOptions options;
    options.start_room = room;
    options.seed = seed;
    options.frames = frames;
    std::ostringstream out;
    replay::run_replay(game_registry(), builtin_content(), options, input, out);
    return out.str();
}

std::string monkey_trace(std::uint64_t seed, std::uint64_t frames) {
    replay::MonkeyOptions options;
    options.seed = seed;
    options.frames = frames;
    options.trace = true;
    std::ostringstream out;
    const auto report = replay::run_monkey(game_registry(), builtin_content(), options, out);
    EXPECT_FALSE(report.violation) << report.violation->rule << ": " << report.violation->detail;
    return out.str();
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t praise_voices(const std::string& text) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line);
        if (j["event"] != "sound") continue;
        for (const auto& voice : flow::kPraiseVoices) n += j["sound"] == voice;
    }
    return n;
}

TEST(Determinism, AScriptGivesTheSameTraceEveryTime) {
    const std::string first = script_trace(4);
    EXPECT_GT(lines(first), 20u);
    EXPECT_EQ(praise_voices(first), 2u) << "two right answers, each praised";
    for (int again = 0; again < 3; ++again) EXPECT_EQ(script_trace(4), first);
}

TEST(Determinism, AutoplayGivesTheSameTraceEveryTimeInEveryKindOfRun) {
    // A tap run, a drag run, a spelling run and a shadow board, each played for several of its
    // rooms and wrapped at least once where it is short.
    for (const char* room : {"rm_find_room_01", "rm_shadow_match_1", "rm_spell_ant",
                             "rm_shadow_match_alpha_1", "rm_clock_01"}) {
        const std::string first = autoplay_trace(room, 7, 6000);
        EXPECT_GT(lines(first), 100u) << room;
        EXPECT_EQ(autoplay_trace(room, 7, 6000), first) << room;
        EXPECT_EQ(autoplay_trace(room, 7, 6000), first) << room;
    }
}

TEST(Determinism, MonkeyPlayGivesTheSameTraceEveryTime) {
    const std::string first = monkey_trace(5, 30000);
    EXPECT_GT(lines(first), 1000u);
    EXPECT_EQ(monkey_trace(5, 30000), first);
}

TEST(Determinism, TheSeedMatters) {
    // Otherwise the checks above could pass on traces that ignore it.
    EXPECT_NE(monkey_trace(5, 30000), monkey_trace(6, 30000));
    EXPECT_NE(autoplay_trace("rm_find_room_01", 1, 6000),
              autoplay_trace("rm_find_room_01", 2, 6000));
}

// --- Two processes.

std::filesystem::path sim_program() {
    // The tests run from the build tree, where the headless game is built beside them.
    const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return here.parent_path() / "app" / "sim" / "tindlebox-sim";
}

std::string run_program(const std::string& args) {
    const std::string command = sim_program().string() + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 65536> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

TEST(Determinism, TwoRunsOfTheHeadlessGameGiveTheSameBytesAsThisProcess) {
    ASSERT_TRUE(std::filesystem::exists(sim_program())) << sim_program() << " is not built";
    const auto script = std::filesystem::temp_directory_path() /
                        ("tb_determinism_" + std::to_string(getpid()) + ".script");
    std::ofstream(script) << kScript;

    struct Case {
        std::string args;
        std::string in_process;
    };
    const std::vector<Case> cases{
        {"--script " + script.string() + " --frames 600 --seed 4", script_trace(4)},
        {"--autoplay --room rm_shadow_match_alpha_1 --frames 6000 --seed 7",
         autoplay_trace("rm_shadow_match_alpha_1", 7, 6000)},
        {"--monkey 30000 --seed 5 --trace", monkey_trace(5, 30000)},
    };
    for (const Case& c : cases) {
        const std::string first = run_program(c.args);
        const std::string second = run_program(c.args);
        EXPECT_GT(lines(first), 20u) << c.args;
        EXPECT_EQ(first, second) << c.args;
        EXPECT_EQ(first, c.in_process) << c.args;
    }
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace tb::test
