// Sounds in order: each sound of a prompt ends some time before the next sound of that prompt
// starts, measured on the recordings themselves (their length) against the frames at which the
// prompt starts them. A prompt's frames are fixed; an overlap is mended in the recording.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate {

inline constexpr double kSoundGap = 0.1;  // seconds of quiet between two sounds of a prompt

// The length of a sound by its name, in seconds; nothing when there is no recording of it.
using SoundLength = std::function<std::optional<double>(const std::string& sound)>;

// Every prompt in every room whose sounds run into each other, one line each: the room, the
// prompt, the two sounds and by how much.
std::vector<std::string> check_sound_order(const Registry& registry, const Content& content,
                                           const SoundLength& length);

// The lengths of the content's recordings in a folder (its "sounds" list names the files).
SoundLength recordings_in(const Content& content, const std::string& folder);

// The playing time of an MP3 (MPEG audio layer III, the LAME header's encoder delay and padding
// taken off) or a PCM WAV file, in seconds; nothing if the file cannot be read as either.
std::optional<double> recording_seconds(const std::string& path);

}  // namespace tb::validate
