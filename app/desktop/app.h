// The desktop game: one window showing the running room letterboxed, the frame loop at the room
// speed, the primary pointer fed into the game, the parental gate over it, and the scripted
// input and screenshots that let a session be watched without a person at the controls.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "log.h"
#include "options.h"
#include "renderer_choice.h"
#include "runtime/content.h"
#include "runtime/registry.h"
#include "start_clock.h"

namespace tb::desktop {

struct Folders {
    std::filesystem::path content;  // the content file's folder: pictures are relative to it
    std::filesystem::path sounds;   // where recordings are looked for by sound name
    std::filesystem::path data;     // the game's own files (the window icon)
};

// The time the frame loop runs its frames by: the machine's (SDL's counter and sleep) unless a
// test gives one of its own.
class LoopClock {
  public:
    virtual ~LoopClock() = default;
    virtual double now_seconds() = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;
};

// Runs the game until the window is closed, the game ends or the frame count is reached.
// Returns the exit status. Throws replay::ScriptError for a script line that cannot apply.
// `start_clock` holds the steps of the start before the call; with --verbose the steps up to the
// first frame on screen are told then.
int run_desktop(const Options& options, const Registry& registry, const Content& content,
                const Folders& folders, Renderer renderer, std::uint64_t seed, Log& log,
                std::chrono::steady_clock::time_point started, StartClock* start_clock = nullptr,
                LoopClock* loop_clock = nullptr);

}  // namespace tb::desktop
