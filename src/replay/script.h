// The replay driver's input script: one line per input, each stamped with its frame.
//
//   F press X Y | F release X Y | F move X Y | F tap X Y     (X Y may be @OBJECT)
//   F ad {JSON object}          an Ad event delivered between frame F-1 and frame F
//   F orientation N             the display orientation from frame F on
//   F sdk interstitial_loaded true|false
//   F sdk interstitials N       what the scripted advertising SDK answers from frame F on
//   # a comment (also after a line's content)
// Frames go from 1 to kLastFrame; an Ad event's JSON nests at most 64 deep and has no key twice.
// A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/ad_event.h"

namespace tb::replay {

// The last frame a script or a run may name: far more than any run plays (over half a year at
// 60 frames a second), and far from where adding to it could wrap.
inline constexpr std::uint64_t kLastFrame = 1000000000;

// The size limit of a script file.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class LineKind : std::uint8_t {
    Press,
    Release,
    Move,
    Tap,
    Ad,
    Orientation,
    SdkLoaded,
    SdkCount
};

struct ScriptLine {
    int line = 0;  // 1-based line number in the file
    std::uint64_t frame = 0;
    LineKind kind = LineKind::Move;
    // A point: either coordinates, or the object whose first instance's bounding-box centre
    // is taken at the frame the line applies.
    double x = 0, y = 0;
    std::string object;
    AdEvent ad;         // for Ad lines
    double number = 0;  // orientation, interstitial count, or loaded (0/1)
};

// An SDK result given as JSON, as the game reads it: the type its "type" names (None without
// one, Other when it is not text or not a name the game knows), and the map as compact JSON.
AdEvent read_ad_event(const nlohmann::ordered_json& map);

// Reads a script line by line, holding nothing but where it is in the text (which must outlive
// it): a script of millions of lines takes no more memory than its text. Lines must not go back
// in frame. Throws ScriptError("FILE:LINE: ...").
class ScriptReader {
  public:
    ScriptReader(std::string_view text, std::string file);
    // The next line of input into `line` (comments and empty lines passed over); false at the end.
    bool next(ScriptLine& line);

  private:
    std::string_view m_text;
    std::string m_file;
    int m_number = 0;  // of the line read last
    std::uint64_t m_last_frame = 0;
};

// Parses a whole script, as the reader does.
std::vector<ScriptLine> parse_script(std::string_view text, const std::string& file);

}  // namespace tb::replay
