// A bitmap's size is read from its header before it is decoded, and a bitmap of more pixels
// than a picture may have is refused unread: a small file never becomes a huge raster.
#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bitmap_size.h"
#include "desktop_support.h"
#include "host/safe_file.h"
#include "image_library.h"
#include "picture_cache.h"

namespace tb::desktop {
namespace {

using namespace testing_support;

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

std::string little16(int v) {
    return bytes({v & 0xff, (v >> 8) & 0xff});
}

std::string big16(int v) {
    return bytes({(v >> 8) & 0xff, v & 0xff});
}

std::string big32(std::uint32_t v) {
    return big16(static_cast<int>(v >> 16)) + big16(static_cast<int>(v & 0xffff));
}

std::string png(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + big32(13) + "IHDR" + big32(w) + big32(h) +
           bytes({8, 6, 0, 0, 0}) + big32(0);
}

// A JPEG with a comment segment and fill bytes before its frame.
std::string jpeg(int w, int h) {
    return bytes({0xff, 0xd8, 0xff, 0xe0}) + big16(6) + "JFIF" + bytes({0xff, 0xff, 0xfe}) +
           big16(4) + "hi" + bytes({0xff, 0xc2}) + big16(11) + bytes({8}) + big16(h) + big16(w) +
           bytes({1, 1, 0x11, 0});
}

// A GIF whose first image, after an extension, is larger than its screen.
std::string gif(int screen_w, int screen_h, int image_w, int image_h) {
    return std::string("GIF89a") + little16(screen_w) + little16(screen_h) + bytes({0x80, 0, 0}) +
           std::string(6, '\0') + bytes({0x21, 0xf9, 4, 0, 0, 0, 0, 0}) + bytes({0x2c}) +
           little16(0) + little16(0) + little16(image_w) + little16(image_h) + bytes({0});
}

std::string webp_vp8x(int w, int h) {
    return std::string("RIFF") + std::string(4, '\0') + "WEBPVP8X" + std::string(4, '\0') +
           std::string(4, '\0') + bytes({(w - 1) & 0xff, ((w - 1) >> 8) & 0xff, (w - 1) >> 16}) +
           bytes({(h - 1) & 0xff, ((h - 1) >> 8) & 0xff, (h - 1) >> 16});
}

std::string webp_lossless(int w, int h) {
    const std::uint32_t bits = static_cast<std::uint32_t>(w - 1) | static_cast<std::uint32_t>(h - 1)
                                                                       << 14;
    return std::string("RIFF") + std::string(4, '\0') + "WEBPVP8L" + std::string(4, '\0') +
           bytes({0x2f, static_cast<int>(bits & 0xff), static_cast<int>((bits >> 8) & 0xff),
                  static_cast<int>((bits >> 16) & 0xff), static_cast<int>(bits >> 24)});
}

std::string webp_lossy(int w, int h) {
    return std::string("RIFF") + std::string(4, '\0') + "WEBPVP8 " + std::string(4, '\0') +
           std::string(3, '\0') + bytes({0x9d, 0x01, 0x2a}) + little16(w) + little16(h);
}

std::string bmp(int w, int h) {
    std::string b = "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0});
    for (int v : {w, h})
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    return b;
}

TEST(BitmapSize, IsReadFromTheHeaderOfEachKind) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t width, height;  // 0: no size read
    };
    const Case cases[] = {
        {"PNG", png(640, 480), 640, 480},
        {"PNG of 20000x20000", png(20000, 20000), 20000, 20000},
        {"JPEG", jpeg(1024, 768), 1024, 768},
        {"GIF, its image larger than its screen", gif(10, 10, 3000, 20), 3000, 20},
        {"WebP extended", webp_vp8x(5000, 300), 5000, 300},
        {"WebP lossless", webp_lossless(16000, 16000), 16000, 16000},
        {"WebP lossy", webp_lossy(320, 200), 320, 200},
        {"BMP from the bottom up", bmp(30, 20), 30, 20},
        {"BMP from the top down", bmp(30, -20), 30, 20},
        {"a PNG cut short", png(640, 480).substr(0, 20), 0, 0},
        {"a JPEG with no frame before its data", bytes({0xff, 0xd8, 0xff, 0xda, 0, 2}), 0, 0},
        {"a TIFF", "II*\0" + std::string(16, '\0'), 0, 0},
        {"text", "no picture at all", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto size = bitmap_size(c.bytes, why);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.what;
            EXPECT_FALSE(why.empty()) << c.what;
            continue;
        }
        ASSERT_TRUE(size) << c.what << ": " << why;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
    // Real files, as SDL and the image library write them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    std::vector<char> memory(4096);
    SDL_RWops* rw = SDL_RWFromMem(memory.data(), static_cast<int>(memory.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(s, rw, 0), 0) << SDL_GetError();
    const auto written = static_cast<std::size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    TempFolder folder;
    std::string why;
    ASSERT_TRUE(image_library().save_png(s, (folder.path() / "s.png").string(), why)) << why;
    SDL_FreeSurface(s);
    const host::FileBytes saved =
        host::read_regular_file((folder.path() / "s.png").string(), host::kMaxPictureBytes);
    ASSERT_TRUE(saved.ok());
    for (const std::string& file : {std::string(memory.data(), written), saved.bytes}) {
        const auto size = bitmap_size(file, why);
        ASSERT_TRUE(size) << why;
        EXPECT_EQ(size->width, 7u);
        EXPECT_EQ(size->height, 5u);
    }
}

// A small PNG of 20000x20000 once took 3.1 GB to decode: it is refused by its header, told once
// naming its size, and not tried again; a bitmap within the bound is still drawn.
TEST(BitmapSize, ABitmapOfTooManyPixelsIsRefusedBeforeItIsDecoded) {
    TempFolder folder;
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        std::string why;
        ASSERT_TRUE(image_library().save_png(s, (folder.path() / "small.png").string(), why))
            << why;
        SDL_FreeSurface(s);
    }
    // The same file, its header saying 20000x20000 (and the 4096x4096 at the bound).
    const host::FileBytes small =
        host::read_regular_file((folder.path() / "small.png").string(), host::kMaxPictureBytes);
    ASSERT_TRUE(small.ok());
    auto sized = [&](std::uint32_t w, std::uint32_t h) {
        std::string b = small.bytes;
        b.replace(16, 8, big32(w) + big32(h));
        return b;
    };
    folder.write("huge.png", sized(20000, 20000));
    folder.write("wide.png", sized(4097, 4096));
    std::string why;
    EXPECT_EQ(image_library().read_bitmap(sized(20000, 20000), why), nullptr);
    EXPECT_NE(why.find("a PNG of 20000x20000, over the 16777216 pixels"), std::string::npos) << why;
    EXPECT_EQ(bitmap_refusal(sized(4096, 4096)), std::nullopt);
    EXPECT_NE(bitmap_refusal(sized(4097, 4096)), std::nullopt);

    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    std::ostringstream said;
    Log log(said);
    PictureCache cache(canvas.renderer, folder.path(), log);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache.get("huge.png", 40, 40, Look::Picture, frame), nullptr);
        EXPECT_EQ(cache.get("wide.png", 40, 40, Look::Picture, frame), nullptr);
        EXPECT_NE(cache.get("small.png", 40, 40, Look::Picture, frame), nullptr);
    }
    const std::string told = said.str();
    EXPECT_NE(told.find("huge.png cannot be drawn (a PNG of 20000x20000"), std::string::npos)
        << told;
    EXPECT_NE(told.find("wide.png cannot be drawn (a PNG of 4097x4096"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << "each told once: " << told;
}

}  // namespace
}  // namespace tb::desktop
