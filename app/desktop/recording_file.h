// A recording decoded from its file, read through host/safe_file.h: only a regular file of a
// sane size is decoded, so an empty file, a folder or a FIFO in a recording's place is silence.
// An MP3 recording is decoded by libmpg123, a WAV one by SDL; either is then made mono 16-bit
// samples at the rate asked for (SDL's converter resamples when the recording's rate is another).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tb::desktop {

using Samples = std::vector<std::int16_t>;

// The recording as mono samples at `rate`; false, and what is wrong in words that follow the
// file's name, when it cannot be read or decoded or holds no sound.
bool load_recording(const std::filesystem::path& file, int rate, Samples& out,
                    std::string& problem);

// The same for a recording's bytes already read.
bool decode_recording(std::string_view bytes, int rate, Samples& out, std::string& problem);

}  // namespace tb::desktop
