#include "recording_file.h"

#include "frontend/safe_file.h"

namespace tb::desktop {

Mix_Chunk* load_recording(const std::filesystem::path& file, std::string& problem) {
    const frontend::FileBytes read =
        frontend::read_regular_file(file.string(), frontend::kMaxRecordingBytes);
    if (!read.ok()) {
        problem = read.problem;
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(
        SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
    if (!chunk) problem = std::string("cannot be played (") + Mix_GetError() + ")";
    return chunk;
}

}  // namespace tb::desktop
