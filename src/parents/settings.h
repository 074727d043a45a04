// What a parent sets in the parents' corner, kept on the device: the loudness of the voices and
// of the effects, how long the game waits before it says a question again (off, 10, 15 or 30
// seconds), and whether full-screen ads are kept away. Each takes effect at once. The parental
// gate's lock is kept in the same text (GateKept), so that a restart or a reload does not open
// a locked gate.
#pragma once

#include <array>
#include <cstdint>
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
// JSON, a key twice, a value of the wrong kind or out of range). Values a text does not hold
// keep their defaults; fields the game does not know are left as they are.
std::string settings_text(const Settings& settings);
std::optional<Settings> settings_from_text(std::string_view text);
// The kept text `current` (nullptr: none) with these settings written into it, its other fields
// kept; nothing when `current` is damaged.
std::optional<std::string> settings_text_over(const Settings& settings, const std::string* current);

// The gate's lock as kept, in the wall clock's seconds (the front end's; the core reads no
// clock): the wrong answers since the last lock or pass, the locks since the last pass, how long
// the next lock lasts, and when the last lock began and how long it lasts.
struct GateKept {
    int wrong = 0;
    int lockouts = 0;
    std::int64_t next_lock_seconds = 60;
    std::int64_t locked_at = 0;  // seconds since 1970
    std::int64_t lock_seconds = 0;
    bool operator==(const GateKept&) const = default;
    // Seconds of the lock still to run at `now`. A clock set back before the lock began gives
    // the whole lock again, from now.
    std::int64_t seconds_left(std::int64_t now) const;
};

// The gate's lock kept in the settings' text, under "gate" (nothing there, or damaged: none).
std::optional<GateKept> gate_from_text(std::string_view text);
std::optional<std::string> gate_text_over(const GateKept& gate, const std::string* current);

}  // namespace tb::parents
