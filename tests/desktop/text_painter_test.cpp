// The text painter loads its library only when a line is first wanted, and a missing library
// is told once and leaves the game without text (and so without the gate), never stopped.
#include <SDL.h>

#include <sstream>

#include <gtest/gtest.h>

#include "desktop_support.h"
#include "log.h"
#include "text_painter.h"

namespace tb::desktop {
namespace {

TEST(TextPainter, LoadsItsLibraryOnlyWhenALineIsFirstWanted) {
    testing_support::SoftwareCanvas canvas(200, 60);
    ASSERT_NE(canvas.renderer, nullptr);
    std::ostringstream said;
    Log log(said);
    TextPainter text(canvas.renderer, kFontFile, log);
    EXPECT_FALSE(text.loaded()) << "made, nothing loaded yet";
    const double w = text.width("Link copied", 40);
    EXPECT_TRUE(text.loaded());
    EXPECT_GT(w, 100);
    EXPECT_TRUE(text.has_font());
    // A line drawn in white on black leaves white pixels.
    SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
    SDL_RenderClear(canvas.renderer);
    text.draw("Link copied", 100, 30, 40, SDL_Color{255, 255, 255, 255});
    SDL_RenderPresent(canvas.renderer);
    int lit = 0;
    auto* px = static_cast<const Uint8*>(canvas.target->pixels);
    for (int y = 0; y < canvas.target->h; ++y)
        for (int x = 0; x < canvas.target->w; ++x)
            lit += px[y * canvas.target->pitch + x * 4] > 200;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(said.str(), "");
}

// A window resized again and again asks for size after size: only a few fonts stay open (each
// holds the font file open), and text is still set at any size.
TEST(TextPainter, KeepsOnlyAFewSizesOfTheFontOpen) {
    testing_support::SoftwareCanvas canvas(200, 60);
    ASSERT_NE(canvas.renderer, nullptr);
    std::ostringstream said;
    Log log(said);
    TextPainter text(canvas.renderer, kFontFile, log);
    for (int pixels = 10; pixels < 400; pixels += 3) {
        EXPECT_GT(text.width("Link copied", pixels), 0) << pixels;
        EXPECT_LE(text.fonts_open(), 8u) << pixels;
    }
    EXPECT_GT(text.width("Link copied", 10), 0) << "a size let go is opened again";
    EXPECT_EQ(said.str(), "");
}

// A missing text library or font is told once, with the package that brings it, and then no
// line is measured or drawn; the game goes on.
TEST(TextPainter, AMissingLibraryOrFontIsToldOnceAndDrawsNothing) {
    struct Case {
        const char* font;
        const char* library;
        const char* told;
        bool library_loads;
    };
    const Case cases[] = {
        {kFontFile, "libtindlebox-no-such-text-2.0.so.0", "libsdl2-ttf-2.0-0", false},
        {"/nonexistent/Andika-Bold.ttf", nullptr, "fonts-sil-andika", true},
    };
    for (const Case& c : cases) {
        testing_support::SoftwareCanvas canvas(200, 60);
        ASSERT_NE(canvas.renderer, nullptr);
        std::ostringstream said;
        Log log(said);
        TextPainter text = c.library ? TextPainter(canvas.renderer, c.font, log, c.library)
                                     : TextPainter(canvas.renderer, c.font, log);
        EXPECT_FALSE(text.has_font()) << c.told;
        EXPECT_EQ(text.width("Link copied", 40), 0) << c.told;
        EXPECT_EQ(text.width("Link copied", 20), 0) << c.told;
        text.draw("Link copied", 100, 30, 40, SDL_Color{255, 255, 255, 255});
        EXPECT_FALSE(text.has_font()) << c.told;
        EXPECT_EQ(text.loaded(), c.library_loads) << c.told;
        const std::string told = said.str();
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(told.find('\n'), told.size() - 1) << "told once: " << told;
    }
}

}  // namespace
}  // namespace tb::desktop
