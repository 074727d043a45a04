#include "image_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <utility>

#include "bitmap_size.h"
#include "loaded_library.h"

namespace tb::desktop {

#ifndef TB_IMG_LIBRARY
#define TB_IMG_LIBRARY "libSDL2_image-2.0.so.0"
#endif

// The calls of SDL2_image the game makes, found in the library once it is loaded.
struct ImageLibrary::Calls {
    void* handle = nullptr;
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_Quit) quit = nullptr;
    decltype(&IMG_Load_RW) load_rw = nullptr;
    decltype(&IMG_SavePNG) save_png = nullptr;
};

namespace {

constexpr const char* kNoLibrary = "no image library";

// The bytes as SDL reads them; null when SDL cannot make one (or they are beyond its size).
SDL_RWops* read_from(std::string_view bytes, std::string& why) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) why = SDL_GetError();
    return rw;
}

ImageLibrary* g_stand_in = nullptr;

}  // namespace

const char* default_image_library() {
    return TB_IMG_LIBRARY;
}

ImageLibrary::ImageLibrary(Log& log, std::string library)
    : m_log(log), m_library(std::move(library)) {}

ImageLibrary::~ImageLibrary() {
    if (m_img) {
        m_img->quit();
        SDL_UnloadObject(m_img->handle);
    }
}

bool ImageLibrary::load(std::string& why) {
    if (m_img) return true;
    why = kNoLibrary;
    if (m_failed) return false;
    m_failed = true;  // until everything below is found
    auto img = std::make_unique<Calls>();
    img->handle = SDL_LoadObject(m_library.c_str());
    if (!img->handle) {
        m_log.line(std::string("no pictures and no screenshots: ") + SDL_GetError() +
                   "; install the Debian package libsdl2-image-2.0-0");
        return false;
    }
    if (!(find_call(img->handle, "IMG_Init", img->init) &&
          find_call(img->handle, "IMG_Quit", img->quit) &&
          find_call(img->handle, "IMG_Load_RW", img->load_rw) &&
          find_call(img->handle, "IMG_SavePNG", img->save_png))) {
        m_log.line("no pictures and no screenshots: " + m_library + " lacks " + SDL_GetError());
        SDL_UnloadObject(img->handle);
        return false;
    }
    // PNG is the one format the game asks to be ready; the others start when first read.
    img->init(IMG_INIT_PNG);
    m_img = std::move(img);
    m_failed = false;
    return true;
}

SDL_Surface* ImageLibrary::read_bitmap(std::string_view bytes, std::string& why) {
    // Its size is read from its header first: a bitmap too large is not decoded.
    if (const std::optional<std::string> refused = bitmap_refusal(bytes)) {
        why = *refused;
        return nullptr;
    }
    if (!load(why)) return nullptr;
    SDL_RWops* rw = read_from(bytes, why);
    if (!rw) return nullptr;
    SDL_Surface* s = m_img->load_rw(rw, 1);
    if (!s) why = SDL_GetError();
    return s;
}

bool ImageLibrary::save_png(SDL_Surface* surface, const std::string& file, std::string& why) {
    if (!load(why)) return false;
    if (m_img->save_png(surface, file.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

ImageLibrary& image_library() {
    if (g_stand_in) return *g_stand_in;
    // Never destroyed: the library stays loaded until the process ends, after SDL's own end.
    static Log* const log = new Log();
    static ImageLibrary* const library = new ImageLibrary(*log);
    return *library;
}

ImageLibraryStandIn::ImageLibraryStandIn(ImageLibrary& library) : m_before(g_stand_in) {
    g_stand_in = &library;
}

ImageLibraryStandIn::~ImageLibraryStandIn() {
    g_stand_in = m_before;
}

}  // namespace tb::desktop
