// A bitmap picture's size read from its header, before anything of it is decoded, so that a
// small file that would decode to a huge raster (a 76 KB PNG of 20000x20000) is refused before
// its pixels take memory. The kinds read are PNG, JPEG, GIF, BMP and WebP; a file of any other
// kind, or one whose header says no size, is not a bitmap the game draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb::desktop {

// The most pixels a bitmap picture may have: as many as the largest raster an SVG is drawn at.
inline constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{4096} * 4096;

struct BitmapSize {
    const char* kind = "";  // "PNG", "JPEG"...
    std::uint64_t width = 0, height = 0;
};

// Its kind and size; nothing, with why in a few words, when neither can be read.
std::optional<BitmapSize> bitmap_size(std::string_view bytes, std::string& why);

// Nothing when a bitmap of these bytes may be decoded; else why not, in a few words.
std::optional<std::string> bitmap_refusal(std::string_view bytes);

}  // namespace tb::desktop
