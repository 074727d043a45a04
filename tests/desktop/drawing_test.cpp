// The desktop game's drawing of a room into a software renderer, and its picture cache.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "content/load.h"
#include "image_library.h"
#include "letterbox.h"
#include "picture_cache.h"
#include "replay/trace.h"
#include "room_view.h"

#include "desktop_support.h"

namespace tb::desktop {
namespace {

using namespace testing_support;

// --- Drawing a room.

// What drawing a room's first frame told.
struct Drawn {
    std::string said;                // the log's lines
    std::size_t rasterisations = 0;  // the pictures rasterised for it
};

// Draws the first frame of the content's first room (1280x800) as the desktop game draws it,
// fitted to the whole canvas on a black ground, its pictures read from `folder`.
Drawn draw_first_frame(const SoftwareCanvas& canvas, const Content& content, const fs::path& folder,
                       std::optional<Letterbox> box = std::nullopt) {
    const Registry& registry = game_registry();
    std::ostream none(nullptr);
    replay::TraceRecorder platform(registry, none);
    Game game(registry, content, Platform{platform, platform, platform}, 1);
    game.start();
    std::ostringstream said;
    Log log(said);
    PictureCache pictures(canvas.renderer, folder, log);
    RoomView view(canvas.renderer, pictures, log);
    SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
    SDL_RenderClear(canvas.renderer);
    view.draw(game, game.draw_list(),
              box ? *box : Letterbox::fit(1280, 800, canvas.target->w, canvas.target->h), 0);
    SDL_RenderPresent(canvas.renderer);
    return {said.str(), pictures.rasterisations()};
}

// A pixel of the canvas.
SDL_Color pixel_of(const SoftwareCanvas& canvas, int x, int y) {
    const auto* p =
        static_cast<const std::uint8_t*>(canvas.target->pixels) + y * canvas.target->pitch + 4 * x;
    return SDL_Color{p[0], p[1], p[2], p[3]};
}

class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        use_canvas(640, 400);
        m_folder.write("halves.svg", kHalves);
        m_folder.write("broken.svg", "<svg this is not");
    }
    void use_canvas(int width, int height) {
        m_canvas = std::make_unique<SoftwareCanvas>(width, height);
        ASSERT_NE(m_canvas->target, nullptr);
        ASSERT_NE(m_canvas->renderer, nullptr) << SDL_GetError();
    }

    // Draws the first room of the content into the canvas (640x400: a 1280x800 room at half
    // size) and returns what the log said.
    std::string draw(const std::string& content_json) {
        const Content content =
            parse_content(content_json, (m_folder.path() / "c.json").string(), game_registry());
        const Drawn drawn = draw_first_frame(*m_canvas, content, m_folder.path());
        m_rasterisations = drawn.rasterisations;
        return drawn.said;
    }
    SDL_Color pixel(int x, int y) const { return pixel_of(*m_canvas, x, y); }
    static std::string room(const std::string& instances, const std::string& sprites) {
        return R"({"rooms": [{"name": "rm_a", "width": 1280, "height": 800, "speed": 60,
                   "background": "#102030", "instances": [)" +
               instances + R"(]}], "sprites": {)" + sprites + "}}";
    }

    TempFolder m_folder;
    std::unique_ptr<SoftwareCanvas> m_canvas;
    std::size_t m_rasterisations = 0;
};

bool near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

std::string rgb(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST_F(Drawing, ASpriteIsScaledAboutItsOriginAndMirroredByANegativeScale) {
    // Origin (50, 100): the bottom middle. Scale -2 x 1.5 at (400, 600) covers room x 300..500,
    // y 450..600 (its picture from y 480), drawn at half size: x 150..250, y 240..300.
    draw(room(R"({"object": "obj_apple_main", "x": 400, "y": 600, "sprite": "spr_h",
                  "xscale": -2, "yscale": 1.5})",
              R"("spr_h": {"width": 100, "height": 100, "origin": [50, 100],
                           "picture": "halves.svg"})"));
    struct Probe {
        int x, y;
        int r, g, b;
        const char* what;
    };
    for (const Probe& p : std::vector<Probe>{
             {160, 280, 0, 0, 255, "mirrored: blue on the left"},
             {240, 280, 255, 0, 0, "mirrored: red on the right"},
             {200, 232, 0x10, 0x20, 0x30, "the transparent top shows the background"},
             {145, 280, 0x10, 0x20, 0x30, "left of the sprite"},
             {255, 280, 0x10, 0x20, 0x30, "right of the sprite"},
             {200, 305, 0x10, 0x20, 0x30, "below the origin"},
         })
        EXPECT_TRUE(near(pixel(p.x, p.y), p.r, p.g, p.b))
            << p.what << ": (" << p.x << ", " << p.y << ") is " << rgb(pixel(p.x, p.y));
}

TEST_F(Drawing, InstancesAreDrawnBackToFrontByDepth) {
    // The same place: the red-left instance at depth -1 is in front of the mirrored one at 5,
    // although it was placed first.
    draw(room(
        R"({"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_h", "depth": -1},
                 {"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_h", "depth": 5,
                  "xscale": -1})",
        R"("spr_h": {"width": 100, "height": 100, "origin": [50, 50], "picture": "halves.svg"})"));
    EXPECT_TRUE(near(pixel(305, 210), 255, 0, 0)) << rgb(pixel(305, 210));
    EXPECT_TRUE(near(pixel(335, 210), 0, 0, 255)) << rgb(pixel(335, 210));
}

// A piece dragged off the room, or sparks flown beyond it, are not rasterised: nothing of them
// would show. One reaching into the room by a little is.
TEST_F(Drawing, APictureOffTheRoomIsNotRasterised) {
    struct Case {
        double x, y;
        std::size_t rasterised;
    };
    for (const Case& c : std::vector<Case>{{-60, 400, 0},
                                           {1340, 400, 0},
                                           {640, -51, 0},
                                           {640, 5000, 0},
                                           {-40, 400, 1},
                                           {640, 840, 1}}) {
        const std::string said =
            draw(room(R"({"object": "obj_apple_main", "x": )" + std::to_string(c.x) + R"(, "y": )" +
                          std::to_string(c.y) + R"(, "sprite": "spr_h"})",
                      R"("spr_h": {"width": 100, "height": 100, "origin": [50, 50],
                                   "picture": "halves.svg"})"));
        EXPECT_EQ(m_rasterisations, c.rasterised) << c.x << ", " << c.y;
        EXPECT_TRUE(said.empty()) << said;
    }
}

TEST_F(Drawing, ASilhouetteIsOneFlatShadowColour) {
    draw(room(R"({"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_s"})",
              R"("spr_s": {"width": 100, "height": 100, "origin": [50, 50], "picture": "halves.svg",
                           "silhouette": true})"));
    auto shadow = [](int ground, int shade) {
        return static_cast<int>(
            std::lround(ground * (1 - kShadowStrength) + shade * kShadowStrength));
    };
    // Red and blue halves alike come out as the shadow over the background.
    for (int x : {305, 335})
        EXPECT_TRUE(near(pixel(x, 210), shadow(0x10, kShadowRed), shadow(0x20, kShadowGreen),
                         shadow(0x30, kShadowBlue), 3))
            << rgb(pixel(x, 210));
}

TEST_F(Drawing, APictureThatCannotBeDrawnIsToldOnceAndLeavesASoftPlaceholder) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL_image 2.6 keeps the text of an SVG it cannot parse; that is its leak, not ours.
    __lsan_disable();
#endif
    const std::string said =
        draw(room(R"({"object": "obj_apple_main", "x": 200, "y": 200, "sprite": "spr_gone"},
                     {"object": "obj_apple_main", "x": 600, "y": 200, "sprite": "spr_gone"},
                     {"object": "obj_apple_main", "x": 1000, "y": 200, "sprite": "spr_broken"})",
                  R"("spr_gone": {"width": 100, "height": 100, "origin": [50, 50],
                                  "picture": "pictures/gone.svg"},
                     "spr_broken": {"width": 100, "height": 100, "origin": [50, 50],
                                    "picture": "broken.svg"})"));
    EXPECT_NE(said.find("gone.svg"), std::string::npos) << said;
    EXPECT_EQ(said.find("gone.svg"), said.rfind("gone.svg")) << "told more than once: " << said;
    EXPECT_NE(said.find("broken.svg"), std::string::npos) << said;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // The placeholder is lighter than the background where the picture would be; the room
    // around it is untouched.
    const SDL_Color inside = pixel(100, 100), outside = pixel(100, 60);
    EXPECT_GT(inside.r, 0x10 + 40) << rgb(inside);
    EXPECT_TRUE(near(outside, 0x10, 0x20, 0x30, 2)) << rgb(outside);
}

TEST_F(Drawing, ASpriteWithNoPictureShowsNothing) {
    // A sprite that has no picture at all (a touch pad, wider than the room) leaves the room as
    // it is: no placeholder over it.
    const std::string said =
        draw(room(R"({"object": "obj_apple_main", "x": 640, "y": 400, "sprite": "spr_pad"})",
                  R"("spr_pad": {"width": 1520, "height": 1040, "origin": [760, 520]})"));
    for (const auto& [x, y] : {std::pair{320, 200}, {10, 10}, {630, 390}})
        EXPECT_TRUE(near(pixel(x, y), 0x10, 0x20, 0x30, 2))
            << x << "," << y << ": " << rgb(pixel(x, y)) << said;
    EXPECT_EQ(m_rasterisations, 0u);
}

TEST_F(Drawing, NothingIsDrawnOutsideTheRoom) {
    // In a target wider than the room, with bars at the sides, a sprite half outside the room's
    // left edge does not spill into the bar.
    use_canvas(800, 400);
    const Letterbox box = Letterbox::fit(1280, 800, 800, 400);
    ASSERT_DOUBLE_EQ(box.x, 80);
    draw(room(
        R"({"object": "obj_apple_main", "x": 0, "y": 400, "sprite": "spr_h"})",
        R"("spr_h": {"width": 200, "height": 200, "origin": [100, 100], "picture": "halves.svg"})"));
    // The bar carries the room's background colour on, not the sprite.
    EXPECT_TRUE(near(pixel(70, 200), 0x10, 0x20, 0x30, 0)) << "the bar: " << rgb(pixel(70, 200));
    EXPECT_TRUE(near(pixel(90, 200), 0, 0, 255)) << "the room: " << rgb(pixel(90, 200));
}

// A background picture's edges, each its own colour: the sky along the top, the grass along the
// bottom, a red left edge and a yellow right one.
constexpr const char* kEdges =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800" viewBox="0 0 1280 800">)"
    R"(<rect width="1280" height="400" fill="#80c0ff"/><rect y="400" width="1280" height="400" )"
    R"(fill="#40a040"/><rect width="40" height="800" fill="#ff0000"/>)"
    R"(<rect x="1240" width="40" height="800" fill="#ffff00"/></svg>)";

TEST(DrawingBars, TheBarsCarryTheBackgroundPictureOnToTheWindowsEdges) {
    struct Case {
        int width, height;
        int x, y, r, g, b;  // a pixel in a bar and the colour the background's edge gives it
        int strip = 0;      // an ad banner's strip along the bottom (or, below 0, the top)
    };
    const Case cases[] = {
        {800, 400, 10, 100, 0xff, 0, 0},      // a phone's shape: bars at the sides, red on the left
        {800, 400, 795, 300, 0xff, 0xff, 0},  // and yellow on the right
        {640, 520, 320, 4, 0x80, 0xc0, 0xff},    // a tablet's: the sky above the room
        {640, 520, 320, 515, 0x40, 0xa0, 0x40},  // and the grass below
        // A phone with a banner along the bottom: the strip's ends, beside the banner, carry
        // the room's bottom corners on (red on the left, yellow on the right), as the strip
        // under the room carries its bottom row (the grass).
        {915, 412, 20, 400, 0xff, 0, 0, 50},
        {915, 412, 900, 405, 0xff, 0xff, 0, 50},
        {915, 412, 457, 390, 0x40, 0xa0, 0x40, 50},
        {915, 412, 20, 10, 0xff, 0, 0, -50},  // the banner along the top
        {915, 412, 900, 40, 0xff, 0xff, 0, -50},
    };
    TempFolder folder;
    folder.write("edges.svg", kEdges);
    const Registry& registry = game_registry();
    const Content content = parse_content(
        R"({"rooms": [{"name": "rm_a", "width": 1280, "height": 800, "speed": 60,
            "background": "edges.svg", "instances": []}], "sprites": {}})",
        (folder.path() / "c.json").string(), registry);
    for (const Case& c : cases) {
        SoftwareCanvas canvas(c.width, c.height);
        ASSERT_NE(canvas.target, nullptr);
        ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
        const int strip = std::abs(c.strip);
        const Letterbox box =
            Letterbox::fit(1280, 800, c.width, c.height - strip, 0, c.strip < 0 ? strip : 0);
        const Drawn drawn = draw_first_frame(canvas, content, folder.path(), box);
        const SDL_Color seen = pixel_of(canvas, c.x, c.y);
        EXPECT_TRUE(near(seen, c.r, c.g, c.b, 3))
            << c.width << "x" << c.height << " at " << c.x << "," << c.y << ": " << rgb(seen);
        EXPECT_EQ(drawn.said, "");
    }
}

// --- The picture cache.

TEST(PictureCache, RasterisesEachSizeOnceAndReusesOneJustAbove) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        PictureCache cache(renderer, folder.path(), log);
        auto size = [](SDL_Texture* t) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            return std::pair{w, h};
        };
        SDL_Texture* a = cache.get("halves.svg", 200, 200, Look::Picture, 0);
        ASSERT_NE(a, nullptr);
        // At rest, a raster of exactly the size shown.
        EXPECT_EQ(size(a), (std::pair{200, 200}));
        // A wiggle to 1.05 and back rasterises once more, for its largest size; on the way back
        // that raster serves, and at rest the first one again.
        SDL_Texture* grown = cache.get("halves.svg", 210, 210, Look::Picture, 1);
        EXPECT_NE(grown, a);
        for (double s : {1.04, 1.02, 1.01})
            EXPECT_EQ(cache.get("halves.svg", 200 * s, 200 * s, Look::Picture, 1), grown) << s;
        for (double s : {0.96, 0.98, 1.0})
            EXPECT_EQ(cache.get("halves.svg", 200 * s, 200 * s, Look::Picture, 1), a) << s;
        EXPECT_EQ(cache.rasterisations(), 2u);
        // A window twice as large rasterises anew, crisp at that size; the silhouette too.
        SDL_Texture* big = cache.get("halves.svg", 400, 400, Look::Picture, 2);
        EXPECT_NE(big, a);
        EXPECT_GE(size(big).first, 400);
        EXPECT_NE(cache.get("halves.svg", 200, 200, Look::Silhouette, 2), a);
        EXPECT_EQ(cache.rasterisations(), 4u);
        // Stretched wider than its own shape, it still covers the width asked for, in one go
        // now that its shape is known.
        SDL_Texture* wide = cache.get("halves.svg", 300, 150, Look::Picture, 2);
        EXPECT_GE(size(wide).first, 300);
        EXPECT_GE(size(wide).second, 150);
        EXPECT_EQ(cache.rasterisations(), 5u);
        // A fresh picture stretched at its first drawing too: its shape is read before it is
        // drawn.
        folder.write("copy.svg", kHalves);
        SDL_Texture* first = cache.get("copy.svg", 150, 300, Look::Picture, 2);
        EXPECT_GE(size(first).first, 150);
        EXPECT_GE(size(first).second, 300);
        EXPECT_EQ(cache.rasterisations(), 6u);
        // A picture not drawn for a while is let go; the one in use stays.
        cache.get("halves.svg", 400, 400, Look::Picture, PictureCache::kKeepMs);
        cache.trim(PictureCache::kKeepMs + 5);
        EXPECT_EQ(cache.texture_count(), 1u);
        // One let go is made again when it is drawn again.
        EXPECT_NE(cache.get("copy.svg", 150, 300, Look::Picture, PictureCache::kKeepMs + 6),
                  nullptr);
        EXPECT_EQ(cache.rasterisations(), 7u);
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

// Rooms going by faster than pictures age (the game played unpaced): the pictures held stay
// within the cache's bound, beside those of the frame drawn last, which are never let go.
TEST(PictureCache, HoldsNoMoreThanItsBoundHoweverFastPicturesChange) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        constexpr std::size_t kKeep = 200 * 200 * 4;
        PictureCache cache(renderer, folder.path(), log, kKeep);
        for (std::uint32_t frame = 1; frame <= 40; ++frame) {
            // Each frame a picture at a size of its own, and a small one in every frame.
            const double side = 100 + 20 * frame;
            ASSERT_NE(cache.get("halves.svg", side, side, Look::Picture, frame), nullptr);
            ASSERT_NE(cache.get("halves.svg", 30, 30, Look::Silhouette, frame), nullptr);
            cache.trim(frame);
            // A raster may come out a pixel or so above the size asked.
            const std::size_t on_screen =
                static_cast<std::size_t>((side + 2) * (side + 2) * 4) + 32 * 32 * 4;
            EXPECT_LE(cache.texture_bytes(), std::max(kKeep, on_screen)) << "frame " << frame;
            // The frame drawn last is all still held: drawing it again rasterises nothing.
            const std::size_t made = cache.rasterisations();
            cache.get("halves.svg", side, side, Look::Picture, frame);
            cache.get("halves.svg", 30, 30, Look::Silhouette, frame);
            EXPECT_EQ(cache.rasterisations(), made) << "frame " << frame;
        }
        EXPECT_LT(cache.texture_count(), 5u);
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

// A picture asked for beyond the largest raster (a background in a huge window, a sprite
// stretched far from its shape) comes out smaller than asked; that raster serves each later
// frame instead of being made again.
TEST(PictureCache, APictureClampedInSizeIsRasterisedOnce) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    SDL_Renderer* renderer = canvas.renderer;
    {
        PictureCache cache(renderer, folder.path(), log);
        struct Case {
            double width, height;
        };
        for (const Case& c :
             std::vector<Case>{{6000, 6000}, {8000, 100}, {100, 9000}, {5000, 3000}}) {
            ASSERT_NE(cache.get("halves.svg", c.width, c.height, Look::Picture, 0), nullptr);
            const std::size_t made = cache.rasterisations();
            for (std::uint32_t frame = 1; frame <= 5; ++frame)
                cache.get("halves.svg", c.width, c.height, Look::Picture, frame);
            EXPECT_EQ(cache.rasterisations(), made) << c.width << "x" << c.height;
        }
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

// Drawn into the texture's own memory or into a raster the texture is made from, a picture
// looks the same to the pixel, as itself and as a shadow, and is told opaque alike.
TEST(PictureCache, DrawnIntoTheTextureOrFromARasterAPictureIsTheSame) {
    TempFolder folder;
    folder.write("halves.svg", kHalves);
    folder.write("full.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                             R"(<rect width="10" height="10" fill="#30a050"/></svg>)");
    std::ostringstream said;
    Log log(said);
    // What the picture puts on a grey canvas, row by row.
    auto shown = [&](PictureCache::Drawing drawing, const char* picture, Look look, bool& opaque) {
        SoftwareCanvas canvas;
        PictureCache cache(canvas.renderer, folder.path(), log, PictureCache::kKeepBytes, drawing);
        SDL_Texture* t = cache.get(picture, 64, 64, look, 0, &opaque);
        EXPECT_NE(t, nullptr) << picture;
        SDL_SetRenderDrawColor(canvas.renderer, 128, 128, 128, 255);
        SDL_RenderClear(canvas.renderer);
        if (t) SDL_RenderCopy(canvas.renderer, t, nullptr, nullptr);
        std::vector<std::uint32_t> px(64 * 64);
        SDL_RenderReadPixels(canvas.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 64 * 4);
        return px;
    };
    for (const char* picture : {"halves.svg", "full.svg"}) {
        for (Look look : {Look::Picture, Look::Silhouette}) {
            bool in_place_opaque = false, raster_opaque = false;
            const auto in_place =
                shown(PictureCache::Drawing::IntoTheTexture, picture, look, in_place_opaque);
            const auto raster =
                shown(PictureCache::Drawing::FromARaster, picture, look, raster_opaque);
            EXPECT_EQ(in_place, raster) << picture;
            EXPECT_EQ(in_place_opaque, raster_opaque) << picture;
            EXPECT_EQ(in_place_opaque, look == Look::Picture && std::string(picture) == "full.svg")
                << picture;
            if (std::string(picture) == "halves.svg" && look == Look::Picture) {
                EXPECT_EQ(in_place[10 * 64 + 10], 0xff808080u);  // the ground above shows
                EXPECT_EQ(in_place[40 * 64 + 10], 0xffff0000u);
                EXPECT_EQ(in_place[40 * 64 + 50], 0xff0000ffu);
            }
        }
    }
    EXPECT_TRUE(said.str().empty()) << said.str();
}

// A bitmap picture (a PNG, read by the image library) is shown at its own size, as itself and
// as a shadow of its drawn pixels; it is opaque only where every pixel is.
TEST(PictureCache, ABitmapIsShownAsItselfAndAsAShadow) {
    TempFolder folder;
    {
        // 4x4: the left half opaque green, the right half clear.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                    x < 2 ? 0xff30a050u : 0x00000000u;
        std::string why;
        ASSERT_TRUE(image_library().save_png(s, (folder.path() / "half.png").string(), why)) << why;
        SDL_FreeSurface(s);
    }
    std::ostringstream said;
    Log log(said);
    struct Case {
        Look look;
        std::uint32_t left;  // what the left half shows on a grey canvas
    };
    const std::uint32_t g = 128;
    const auto a = static_cast<std::uint32_t>(std::lround(255 * kShadowStrength));
    auto mix = [&](std::uint32_t c) { return (c * a + g * (255 - a) + 127) / 255; };
    const Case cases[] = {
        {Look::Picture, 0xff30a050u},
        {Look::Silhouette,
         0xff000000u | mix(kShadowRed) << 16 | mix(kShadowGreen) << 8 | mix(kShadowBlue)},
    };
    for (const Case& c : cases) {
        SoftwareCanvas canvas(4, 4);
        PictureCache cache(canvas.renderer, folder.path(), log);
        bool opaque = true;
        SDL_Texture* t = cache.get("half.png", 4, 4, c.look, 0, &opaque);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(opaque);
        SDL_SetRenderDrawColor(canvas.renderer, g, g, g, 255);
        SDL_RenderClear(canvas.renderer);
        SDL_RenderCopy(canvas.renderer, t, nullptr, nullptr);
        std::uint32_t px[16];
        SDL_RenderReadPixels(canvas.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px, 16);
        for (int ch = 0; ch < 24; ch += 8)
            EXPECT_NEAR(static_cast<int>((px[4 + 0] >> ch) & 0xff),
                        static_cast<int>((c.left >> ch) & 0xff), 2);  // SDL's blending rounds
        EXPECT_EQ(px[4 + 3], 0xff808080u);
    }
    EXPECT_TRUE(said.str().empty()) << said.str();
}

}  // namespace
}  // namespace tb::desktop
