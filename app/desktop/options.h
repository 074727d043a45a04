// The command line of the desktop game.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "renderer_choice.h"

namespace tb::desktop {

class OptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A frame to save as a picture: what the window showed after that frame ran (0: the start
// room as it first appears, before frame 1).
struct Screenshot {
    std::uint64_t frame = 0;
    std::string file;
};

enum class Pace : std::uint8_t {
    RoomSpeed,  // game frames at the room speed, whatever the display does
    Unpaced,    // one game frame per drawn frame, as fast as they come (for tests)
};

struct Options {
    std::string content;    // empty: the built-in game
    std::string sounds;     // empty: the folder the build recorded them into
    std::string room;       // empty: the first room of the order
    std::string script;     // the replay driver's input script, if any
    bool autoplay = false;  // instead of a script: every activity autoplayed, then the end
    std::string trace;      // where to write the replay driver's trace, if anywhere
    std::vector<Screenshot> screenshots;  // in frame order
    std::optional<std::uint64_t> frames;  // quit after this many frames
    // The seed of the game's random source; without one, 1 with a script (as the replay
    // driver) and a fresh one each start without.
    std::optional<std::uint64_t> seed;
    bool fullscreen = false;
    std::optional<std::pair<int, int>> window;  // width, height in screen points
    Pace pace = Pace::RoomSpeed;
    RendererMode renderer = RendererMode::Auto;  // Auto: as the machine allows
    bool verbose = false;                        // report start-up timing on standard error
    bool help = false;
};

// Reads the arguments after the program name. Throws OptionError with a message that names the
// option and what is wrong with it.
Options parse_options(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace tb::desktop
