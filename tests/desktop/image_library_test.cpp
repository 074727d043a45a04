// The image library is loaded only when a picture or a screenshot first wants it, and a missing
// library is told once and leaves every picture undrawn and every screenshot unwritten, the game
// never stopped. SVGs are rasterised to fit the size asked, keeping their shape.
#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "desktop_support.h"
#include "host/safe_file.h"
#include "image_library.h"
#include "log.h"
#include "picture_cache.h"
#include "svg_picture.h"

namespace tb::desktop {
namespace {

using namespace testing_support;

constexpr const char* kMissing = "libtindlebox-no-such-image-2.0.so.0";

// A 200x100 picture: a red left half, a blue right half, a transparent strip along the top.
constexpr const char* kWide =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="0" y="10" width="100" height="90" fill="#ff0000"/>)"
    R"(<rect x="100" y="10" width="100" height="90" fill="#0000ff"/></svg>)";

// The pixel at (x, y) as RGBA, whatever the surface's own format.
SDL_Color pixel(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
    const SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

bool near(SDL_Color c, int r, int g, int b, int a) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b) && close(c.a, a);
}

// The picture fits the size asked with its own shape: one side as asked, the other no larger
// (either a pixel over at most);
// the colours are where the picture has them, and what it leaves undrawn is transparent.
TEST(SvgPicture, FitsTheSizeAskedKeepingItsShape) {
    struct Case {
        int width, height;  // asked
        int out_w, out_h;   // given
    };
    const Case cases[] = {
        {200, 100, 200, 100},  // its own size
        {400, 400, 400, 200},  // a square twice as large: the width decides
        {100, 300, 100, 50},   // tall: the width decides
        {600, 60, 120, 60},    // wide: the height decides
    };
    std::ostringstream said;
    Log log(said);
    ImageLibrary images(log);
    ImageLibraryStandIn in_place(images);
    for (const Case& c : cases) {
        std::string why;
        SDL_Surface* s = rasterise_svg(kWide, c.width, c.height, why);
        ASSERT_NE(s, nullptr) << c.width << "x" << c.height << ": " << why;
        // Each side is rounded up: a pixel over is the rounding of the scale.
        EXPECT_GE(s->w, c.out_w) << c.width << "x" << c.height;
        EXPECT_LE(s->w, c.out_w + 1) << c.width << "x" << c.height;
        EXPECT_GE(s->h, c.out_h) << c.width << "x" << c.height;
        EXPECT_LE(s->h, c.out_h + 1) << c.width << "x" << c.height;
        EXPECT_NE(s->format->Amask, 0u);
        const int below = s->h * 6 / 10;
        EXPECT_TRUE(near(pixel(s, s->w / 4, below), 255, 0, 0, 255)) << c.width << "x" << c.height;
        EXPECT_TRUE(near(pixel(s, s->w * 3 / 4, below), 0, 0, 255, 255))
            << c.width << "x" << c.height;
        EXPECT_EQ(pixel(s, s->w / 2, 0).a, 0) << c.width << "x" << c.height;
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(said.str(), "");
}

TEST(SvgPicture, TextThatIsNoSvgIsToldWhy) {
    std::ostringstream said;
    Log log(said);
    ImageLibrary images(log);
    ImageLibraryStandIn in_place(images);
#if defined(__SANITIZE_ADDRESS__)
    // SDL_image 2.6 keeps the text of an SVG it cannot parse; that is its leak, not ours.
    __lsan_disable();
#endif
    for (const char* text : {"", "<svg this is not", "just words"}) {
        std::string why;
        EXPECT_EQ(rasterise_svg(text, 100, 100, why), nullptr) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    EXPECT_EQ(said.str(), "");
}

TEST(ImageLibrary, LoadsOnlyWhenFirstWantedAndWritesWhatItReadsBack) {
    TempFolder folder;
    std::ostringstream said;
    Log log(said);
    ImageLibrary images(log);
    EXPECT_FALSE(images.loaded()) << "made, nothing loaded yet";
    // A screenshot written and read back as a bitmap picture: the same size and colours.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(shot, nullptr);
    SDL_FillRect(shot, nullptr, SDL_MapRGBA(shot->format, 0, 255, 0, 255));
    const SDL_Rect left{0, 0, 20, 20};
    SDL_FillRect(shot, &left, SDL_MapRGBA(shot->format, 255, 0, 255, 255));
    const std::string file = (folder.path() / "shot.png").string();
    std::string why;
    EXPECT_TRUE(images.save_png(shot, file, why)) << why;
    SDL_FreeSurface(shot);
    EXPECT_TRUE(images.loaded());
    const host::FileBytes read = host::read_regular_file(file, host::kMaxPictureBytes);
    ASSERT_TRUE(read.ok()) << read.problem;
    SDL_Surface* back = images.read_bitmap(read.bytes, why);
    ASSERT_NE(back, nullptr) << why;
    EXPECT_EQ(back->w, 40);
    EXPECT_EQ(back->h, 20);
    EXPECT_TRUE(near(pixel(back, 5, 10), 255, 0, 255, 255));
    EXPECT_TRUE(near(pixel(back, 35, 10), 0, 255, 0, 255));
    SDL_FreeSurface(back);
    // Bytes that are no picture, and a file that cannot be written, each say why.
    why.clear();
    EXPECT_EQ(images.read_bitmap("no picture at all", why), nullptr);
    EXPECT_FALSE(why.empty());
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    why.clear();
    EXPECT_FALSE(images.save_png(small, (folder.path() / "no-folder" / "x.png").string(), why));
    EXPECT_FALSE(why.empty());
    SDL_FreeSurface(small);
    EXPECT_EQ(said.str(), "");
}

// Every call on a library that cannot be loaded fails with a reason; the library is told once,
// with the package that brings it.
TEST(ImageLibrary, AMissingLibraryIsToldOnceAndEveryCallFails) {
    std::ostringstream said;
    Log log(said);
    ImageLibrary images(log, kMissing);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(shot, nullptr);
    TempFolder folder;
    for (int round = 0; round < 2; ++round) {
        std::string why;
        EXPECT_EQ(images.read_bitmap("\x89PNG", why), nullptr);
        EXPECT_FALSE(why.empty());
        why.clear();
        EXPECT_FALSE(images.save_png(shot, (folder.path() / "shot.png").string(), why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(images.loaded());
    }
    SDL_FreeSurface(shot);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png"));
    const std::string told = said.str();
    EXPECT_NE(told.find("libsdl2-image-2.0-0"), std::string::npos) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "told once: " << told;
}

// The game's pictures, an SVG and a PNG, with no image library: the game draws its SVGs itself,
// so only the bitmap is a picture that cannot be drawn (nothing drawn, told once naming it), as
// a missing file is; the library is told once.
TEST(ImageLibrary, WithoutItTheSvgsAreDrawnAndTheBitmapsFailAsMissingOnes) {
    TempFolder folder;
    folder.write("halves.svg", kHalves);
    {
        // A real PNG, written while the library is there.
        std::ostringstream quiet;
        Log log(quiet);
        ImageLibrary images(log);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        std::string why;
        ASSERT_TRUE(images.save_png(s, (folder.path() / "square.png").string(), why)) << why;
        SDL_FreeSurface(s);
    }
    std::ostringstream said;
    Log log(said);
    ImageLibrary missing(log, kMissing);
    ImageLibraryStandIn in_place(missing);
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    PictureCache cache(canvas.renderer, folder.path(), log);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        EXPECT_NE(cache.get("halves.svg", 40, 40, Look::Picture, frame), nullptr);
        for (const char* picture : {"square.png", "gone.svg"})
            EXPECT_EQ(cache.get(picture, 40, 40, Look::Picture, frame), nullptr) << picture;
    }
    EXPECT_EQ(cache.texture_count(), 1u);
    const std::string told = said.str();
    std::vector<std::string> lines;
    std::istringstream in(told);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << told;
    EXPECT_NE(lines[0].find("libsdl2-image-2.0-0"), std::string::npos) << told;
    EXPECT_EQ(told.find("halves.svg"), std::string::npos) << told;
    for (const char* picture : {"square.png", "gone.svg"}) {
        EXPECT_EQ(told.find(picture), told.rfind(picture)) << "told more than once: " << told;
        EXPECT_NE(told.find(picture), std::string::npos) << told;
    }
}

}  // namespace
}  // namespace tb::desktop
