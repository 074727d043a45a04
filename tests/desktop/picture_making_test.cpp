// Pictures that take long or cannot be drawn never hold up the frames nor are drawn again and
// again: the frames go on while a picture is being made, a size it cannot be drawn at is not
// tried again, and a picture on screen is not let go, however long it took to draw.
#include <SDL.h>

#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "picture_cache.h"

#include "desktop_support.h"

namespace tb::desktop {
namespace {

using namespace testing_support;

// A stand-in for the drawing that makes the picture only when let, counting what it is asked.
struct HeldMaker {
    std::promise<void> let;
    std::shared_future<void> go = let.get_future().share();
    std::atomic<int> asked = 0;

    PictureMaker::Make make() {
        return [this](const std::string& svg, const PictureAsk& ask) {
            ++asked;
            go.wait();
            return make_svg_picture(svg, ask);
        };
    }
};

TEST(PictureMaking, TheFramesGoOnWhileAPictureIsBeingMade) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    HeldMaker held;
    {
        PictureCache cache(canvas.renderer, folder.path(), log, PictureCache::kKeepBytes,
                           PictureCache::Drawing::AsTheRendererSuits,
                           {Waiting::AFrameAtMost, held.make()});
        // Thirty frames ask for the picture while it is being made: each is drawn without it,
        // and it is asked to be made once.
        for (std::uint32_t frame = 1; frame <= 30; ++frame) {
            EXPECT_EQ(cache.get("halves.svg", 100, 100, Look::Picture, frame), nullptr);
            cache.trim(frame);
            EXPECT_FALSE(cache.take_made());
        }
        EXPECT_TRUE(cache.making());
        EXPECT_EQ(cache.rasterisations(), 1u);
        // Once made, it is taken in and shows.
        held.let.set_value();
        cache.finish_making();
        EXPECT_FALSE(cache.making());
        SDL_Texture* made = cache.get("halves.svg", 100, 100, Look::Picture, 31);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(cache.rasterisations(), 1u);
        EXPECT_EQ(held.asked, 1);
        EXPECT_TRUE(said.str().empty()) << said.str();
    }
}

TEST(PictureMaking, APictureAtAnotherSizeStandsInUntilTheNewSizeIsMade) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    std::promise<void> let;
    std::shared_future<void> go = let.get_future().share();
    std::atomic<int> asked = 0;
    // The first size is made at once, the second only when let.
    auto make = [&](const std::string& svg, const PictureAsk& ask) {
        if (++asked > 1) go.wait();
        return make_svg_picture(svg, ask);
    };
    PictureCache cache(canvas.renderer, folder.path(), log, PictureCache::kKeepBytes,
                       PictureCache::Drawing::AsTheRendererSuits, {Waiting::AFrameAtMost, make});
    SDL_Texture* small = nullptr;
    for (std::uint32_t frame = 1; !small && frame < 100000; ++frame) {
        small = cache.get("halves.svg", 100, 100, Look::Picture, frame);
        if (!small) cache.finish_making();
    }
    ASSERT_NE(small, nullptr);
    for (std::uint32_t frame = 100001; frame <= 100010; ++frame)
        EXPECT_EQ(cache.get("halves.svg", 300, 300, Look::Picture, frame), small);
    let.set_value();
    cache.finish_making();
    SDL_Texture* large = cache.get("halves.svg", 300, 300, Look::Picture, 100011);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    EXPECT_EQ(asked, 2);
}

TEST(PictureMaking, APictureThatCannotBeDrawnAtASizeIsNotTriedAgain) {
    PictureBench bench;
    ASSERT_NE(bench.canvas.renderer, nullptr);
    std::atomic<int> asked = 0;
    // Read, but with too much in it to be drawn.
    auto make = [&](const std::string&, const PictureAsk&) {
        ++asked;
        MadePicture out;
        out.aspect = 1;
        out.why = "it has too much in it to be drawn";
        return out;
    };
    for (Waiting waiting : {Waiting::UntilMade, Waiting::AFrameAtMost}) {
        asked = 0;
        std::ostringstream said;
        Log log(said);
        PictureCache cache(bench.canvas.renderer, bench.folder.path(), log,
                           PictureCache::kKeepBytes, PictureCache::Drawing::AsTheRendererSuits,
                           {waiting, make});
        for (std::uint32_t frame = 1; frame <= 20; ++frame) {
            EXPECT_EQ(cache.get("halves.svg", 100, 100, Look::Picture, frame), nullptr);
            // Nor when it wiggles a little either way.
            EXPECT_EQ(cache.get("halves.svg", 104, 104, Look::Picture, frame), nullptr);
            EXPECT_EQ(cache.get("halves.svg", 96, 96, Look::Picture, frame), nullptr);
            cache.trim(frame);
            cache.finish_making();
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(cache.rasterisations(), 1u);
        const std::string told = said.str();
        EXPECT_NE(told.find("halves.svg cannot be drawn at 100x100 (it has too much"),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find('\n'), told.size() - 1) << "told once: " << told;
    }
}

// A picture that took longer to draw than the cache keeps pictures unused (a frame of 12 s):
// it is the one the latest frame shows, so it is not let go and drawn again at the next frame.
TEST(PictureMaking, APictureThatTookLongIsNotLetGoAndDrawnAgain) {
    PictureBench bench;
    auto& [folder, canvas, said, log] = bench;
    ASSERT_NE(canvas.renderer, nullptr);
    PictureCache cache(canvas.renderer, folder.path(), log);
    std::uint32_t now = 1000;
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_NE(cache.get("halves.svg", 100, 100, Look::Picture, now), nullptr);
        // The frame took longer than pictures are kept unused.
        now += PictureCache::kKeepMs + 2000;
        cache.trim(now);
        EXPECT_EQ(cache.texture_count(), 1u);
    }
    EXPECT_EQ(cache.rasterisations(), 1u);
    // One no longer shown is let go in its time.
    cache.get("other.svg", 10, 10, Look::Picture, now);
    cache.trim(now + 1);
    EXPECT_EQ(cache.texture_count(), 0u);
}

}  // namespace
}  // namespace tb::desktop
