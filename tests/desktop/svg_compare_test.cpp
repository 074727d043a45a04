// Every picture of the content, drawn by the game's own SVG drawing, against the same picture
// drawn by SDL_image's SVG reader: the same size, and pixel by pixel alike but for the edges.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/load.h"
#include "svg/draw.h"
#include "svg/read.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How far two pixels are apart, seen over white: the largest difference of a colour channel
// or of the alpha, 0 to 255.
double apart(std::uint32_t a, std::uint32_t b) {
    const double aa = (a >> 24) / 255.0, ab = (b >> 24) / 255.0;
    double d = std::fabs(static_cast<double>(a >> 24) - static_cast<double>(b >> 24));
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = ((a >> shift) & 0xff) * aa + 255 * (1 - aa);
        const double cb = ((b >> shift) & 0xff) * ab + 255 * (1 - ab);
        d = std::max(d, std::fabs(ca - cb));
    }
    return d;
}

TEST(SvgAgainstSdlImage, EveryContentPictureIsDrawnAlike) {
    const fs::path pictures = fs::path(tb::builtin_content_path()).parent_path() / "pictures";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(pictures))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 500u);
    // Small pictures are mostly edge: there the smoothing of the two differs most.
    struct Size {
        int side;
        double mean_at_most;
    };
    for (const auto [side, mean_at_most] : {Size{48, 4.0}, Size{200, 2.0}}) {
        double worst_mean = 0;
        std::string worst;
        for (const fs::path& file : files) {
            const std::string text = file_text(file);
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SDL_Surface* theirs_raw = IMG_LoadSizedSVG_RW(rw, side, side);
            SDL_RWclose(rw);
            ASSERT_NE(theirs_raw, nullptr) << file;
            SDL_Surface* theirs = SDL_ConvertSurfaceFormat(theirs_raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(theirs_raw);

            std::string why;
            const auto picture = tb::svg::read(text, why);
            ASSERT_TRUE(picture) << file << ": " << why;
            const tb::svg::Fit f = tb::svg::fit(*picture, side, side);
            // SDL_image rounds its size up from a float: 800 x 48/1280 comes to 31, not 30.
            EXPECT_NEAR(f.width, theirs->w, 1) << file;
            EXPECT_NEAR(f.height, theirs->h, 1) << file;
            std::vector<std::uint32_t> ours(static_cast<std::size_t>(f.width * f.height), 0);
            ASSERT_TRUE(
                tb::svg::draw(*picture, f.scale, {ours.data(), f.width, f.height, f.width}));

            const int w = std::min(f.width, theirs->w), h = std::min(f.height, theirs->h);
            double sum = 0;
            long far = 0;
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const char*>(theirs->pixels) + y * theirs->pitch);
                for (int x = 0; x < w; ++x) {
                    const double d = apart(row[x], ours[static_cast<std::size_t>(y * f.width + x)]);
                    sum += d;
                    far += d > 64;
                }
            }
            SDL_FreeSurface(theirs);
            const double mean = sum / (w * h);
            // Edges are smoothed a little differently; nothing else may differ.
            EXPECT_LT(mean, mean_at_most) << file << " at " << side;
            EXPECT_LT(static_cast<double>(far) / (w * h), 0.012) << file << " at " << side;
            if (mean > worst_mean) {
                worst_mean = mean;
                worst = file.filename().string();
            }
        }
        std::printf("at %d px the most different picture is %s, %.2f levels on average\n", side,
                    worst.c_str(), worst_mean);
    }
}

}  // namespace
