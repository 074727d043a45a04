// A recording decoded from its file, read through frontend/safe_file.h: only a regular file of a
// sane size is decoded, so an empty file, a folder or a FIFO in a recording's place is silence.
#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <string>

namespace tb::desktop {

// The decoded recording (the caller frees it with Mix_FreeChunk); nothing, and what is wrong
// in words that follow the file's name, when it cannot be read or decoded.
Mix_Chunk* load_recording(const std::filesystem::path& file, std::string& problem);

}  // namespace tb::desktop
