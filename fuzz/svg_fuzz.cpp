// Fuzz target: the game's SVG reading and drawing. Any text is either refused, with a reason, or
// read into a picture that is then drawn at a small size; the drawing may stop at its bound on
// points, never go wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "svg/draw.h"
#include "svg/read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto picture = tb::svg::read(text, why);
    if (!picture) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const tb::svg::Fit f = tb::svg::fit(*picture, 48, 40);
    if (f.width < 1 || f.height < 1 || f.width > 48 || f.height > 40) std::abort();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(f.width * f.height), 0);
    tb::svg::draw(*picture, f.scale, {pixels.data(), f.width, f.height, f.width});
    return 0;
}
