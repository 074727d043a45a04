// A library the game loads only when it is first needed (SDL2_image for bitmaps and screenshots,
// SDL2_ttf for text): its calls are found by name once it is open.
#pragma once

#include <SDL.h>

namespace tb::desktop {

// Sets `call` to the library's function of that name; false if it has none.
template <typename F>
bool find_call(void* handle, const char* name, F& call) {
    call = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    return call != nullptr;
}

}  // namespace tb::desktop
