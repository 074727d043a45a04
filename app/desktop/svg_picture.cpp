#include "svg_picture.h"

#include "image_library.h"

namespace tb::desktop {

SDL_Surface* rasterise_svg(std::string_view svg, int width, int height, std::string& why) {
    return image_library().read_svg(svg, width, height, why);
}

}  // namespace tb::desktop
