// What a parent sets in the parents' corner, kept on the device: the loudness of the voices and
// of the effects, how long the game waits before it says a question again (off, 10, 15 or 30
// seconds), and whether full-screen ads are kept away. Each takes effect at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tb::parents {

inline constexpr std::array<int, 4> kSayAgainChoices{0, 10, 15, 30};  // seconds; 0: off
inline constexpr int kRoomSpeedForSettings = 60;  // frames a second of every room

struct Settings {
    int voice_volume = 100;    // percent
    int effects_volume = 100;  // percent
    int say_again_seconds = 15;
    bool no_full_screen_ads = false;

    bool operator==(const Settings&) const = default;
    // The say-again delay in game frames, 0 when off.
    int say_again_frames() const { return say_again_seconds * kRoomSpeedForSettings; }
};

// The settings as the text kept on the device, and back: nothing when the text is damaged (not
// JSON, a value of the wrong kind or out of range). Values a text does not hold keep their
// defaults.
std::string settings_text(const Settings& settings);
std::optional<Settings> settings_from_text(std::string_view text);

}  // namespace tb::parents
