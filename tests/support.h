// Helpers for tests that drive the game through the replay driver, as a child would, and read
// the trace it writes.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/load.h"
#include "replay/replay.h"

namespace tb::test {

using nlohmann::json;

// One placed instance of a fixture room.
struct Put {
    std::string object;
    double x = 0, y = 0;
    std::string sprite = "spr_box";
    double xscale = 1, yscale = 1;
};

struct FixtureRoom {
    std::string name;
    std::vector<Put> instances;
    double width = 1280, height = 800;
};

// A content document with the given rooms (in this order) and a 100x100 box sprite whose
// origin is its centre.
std::string fixture(std::initializer_list<FixtureRoom> rooms);

struct Trace {
    std::vector<json> lines;

    std::vector<json> of(const std::string& event) const;
    // The trace lines of one event kind, each as "frame:value" of one field, for compact checks.
    std::vector<std::string> frames_of(const std::string& event, const std::string& field) const;
    // Sounds as "frame:name" (priority left out) or "frame:name@priority".
    std::vector<std::string> sounds(bool with_priority = false) const;
    std::vector<std::string> rooms() const { return frames_of("room", "room"); }
    std::string text() const;
};

// Options for a run of `n` frames, watching the given objects.
replay::ReplayOptions frames(std::uint64_t n, std::vector<std::string> watch = {});

Trace run(const std::string& content_json, const std::string& script,
          replay::ReplayOptions options = {});
Trace run_builtin(const std::string& script, replay::ReplayOptions options);

// The built-in content (content/game.json) with every room rule, loaded once.
const Content& builtin_content();

// The game's registry with every room rule, for parsing fixture content.
Content load_fixture(const std::string& content_json);

// What a run of the headless game printed (standard output and error together) and its exit
// status (-1 when it did not exit by itself: a crash, or killed after two minutes).
struct Ran {
    int status;
    std::string out;
};
// Runs the built tindlebox-sim with the arguments, a shell command line (redirections allowed).
Ran run_sim(const std::string& args);

}  // namespace tb::test
