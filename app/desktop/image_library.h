// SDL2_image: the bitmap pictures of the content are read with it and the screenshots written
// with it. The SVGs are not: the game draws them itself (svg_picture.h).
//
// The game is not linked with it: Debian's SDL2_image brings libtiff, libwebp, libjpeg, libpng
// and more, some 0.8 MiB of memory at start whether anything of theirs is used or not. It is
// opened the first time a bitmap picture is read or a screenshot written, from the library file
// TB_IMG_LIBRARY names (the build sets it). A library that cannot be loaded is told once, in one
// line; every bitmap picture then fails as a missing one does (told, not drawn) and no screenshot
// is written. The game plays on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "log.h"

struct SDL_Surface;

namespace tb::desktop {

// The file name the dynamic loader knows the image library by.
const char* default_image_library();

class ImageLibrary {
  public:
    explicit ImageLibrary(Log& log, std::string library = default_image_library());
    ~ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    // Whether the library has been loaded (by the first call below).
    bool loaded() const { return m_img != nullptr; }

    // Each call loads the library if need be. On failure `why` says why, in a few words for a
    // log line (the library's own error, or that there is no image library).

    // A bitmap picture (PNG, JPEG, GIF, BMP or WebP) read from its bytes, at its own size; null
    // on failure. One whose header says it is larger than kMaxBitmapPixels (bitmap_size.h) is
    // refused before anything is decoded, or the library loaded. The caller frees it
    // (SDL_FreeSurface).
    SDL_Surface* read_bitmap(std::string_view bytes, std::string& why);
    // Writes the surface to the file as a PNG; false on failure.
    bool save_png(SDL_Surface* surface, const std::string& file, std::string& why);

  private:
    struct Calls;
    bool load(std::string& why);

    Log& m_log;
    std::string m_library;
    std::unique_ptr<Calls> m_img;  // the library's calls, once loaded
    bool m_failed = false;         // the library could not be loaded: told, not tried again
};

// The game's one image library, loaded by whichever of the pictures, the window's icon and the
// screenshots first wants it. It tells on standard error, as the game's log does, and lives until
// the process ends.
ImageLibrary& image_library();

// For the tests: while one lives, image_library() is the one it was given.
class ImageLibraryStandIn {
  public:
    explicit ImageLibraryStandIn(ImageLibrary& library);
    ~ImageLibraryStandIn();
    ImageLibraryStandIn(const ImageLibraryStandIn&) = delete;
    ImageLibraryStandIn& operator=(const ImageLibraryStandIn&) = delete;

  private:
    ImageLibrary* m_before;
};

}  // namespace tb::desktop
