// The pictures of the content as textures, each rasterised at the size it is shown, so that
// pictures stay crisp at any window size and on high-density displays. An SVG is rasterised
// anew for a size it has not been drawn at; for a size a little below one it has (a wiggling
// button on its way back) that raster is used, scaled down. At rest a picture is drawn from a
// raster of its own size. A raster that came out smaller than asked (no side is rasterised
// beyond kMaxSide) serves every later asking of that size: it is the best there is. Textures not
// drawn for a while are let go, and beyond a number of bytes the ones drawn longest ago go
// first (never one of the frame drawn last), however fast the rooms go by.
//
// SVGs are drawn by the game's own drawing (svg_picture.h) beside the frame loop
// (picture_maker.h): a frame waits for a picture a frame's budget at the most, and until it
// comes shows the picture at another size it has, or nothing there; the picture shows in the
// frame after it is made. Bitmaps are read by the image library (image_library.h). A picture
// that is missing or cannot be read draws nothing and is told once, naming the file; so is
// every bitmap when the image library cannot be loaded. A picture with too much in it to be
// drawn at a size is told once and not tried again at that size, and a picture drawn in the
// latest frame is never let go, however long it took: no picture is drawn again and again.
// Only a regular file of a sane size is read (host/safe_file.h): an empty file, a
// folder or a FIFO in a picture's place is such a picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "log.h"
#include "picture_maker.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tb::desktop {

// How long a frame waits for the pictures it asks to be made: until each is made (a scripted
// session's screenshots show every picture), or a frame's budget at the most (play).
enum class Waiting : std::uint8_t { UntilMade, AFrameAtMost };

struct PictureMaking {
    Waiting waiting = Waiting::UntilMade;
    PictureMaker::Make make = make_svg_picture;
};

class PictureCache {
  public:
    // A raster up to this factor above the asked size is used, scaled down; the smallest that
    // serves is chosen.
    static constexpr double kReuse = 1.10;
    static constexpr int kMaxSide = 4096;
    static constexpr std::uint32_t kKeepMs = 10000;
    // Beside the pictures on screen: a background of a 1280x800 window and the pictures of a
    // room or so.
    static constexpr std::size_t kKeepBytes = std::size_t{5} << 20;
    // The most one frame waits for the pictures it asks, all told, while playing.
    static constexpr std::chrono::milliseconds kFrameWait{8};

    // Where an SVG is drawn: into the texture's own memory (the software renderer's, which is
    // plain memory), or into a raster the texture is then made from (a graphics card's).
    enum class Drawing : std::uint8_t { AsTheRendererSuits, IntoTheTexture, FromARaster };

    PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log,
                 std::size_t keep_bytes = kKeepBytes, Drawing drawing = Drawing::AsTheRendererSuits,
                 PictureMaking making = {});
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // A texture of the picture (a path relative to the content folder) for drawing at width x
    // height output pixels; null when the picture cannot be drawn. `opaque`, when given, is set
    // to whether every pixel of it is fully opaque (nothing under it shows through).
    SDL_Texture* get(const std::string& picture, double width, double height, Look look,
                     std::uint32_t now_ms, bool* opaque = nullptr);
    // Lets go of textures not drawn in the last kKeepMs, then of the ones drawn longest ago,
    // until the rest fit in keep_bytes; never of one drawn at the latest time a picture was
    // asked for.
    void trim(std::uint32_t now_ms);
    // Takes in the pictures made since the last frame; true if any came (the frame is drawn
    // again to show them).
    bool take_made();
    // Whether a picture asked for is still being made.
    bool making() const { return !m_jobs.empty(); }
    // Waits until every picture asked for is made, and takes them in.
    void finish_making();

    std::size_t texture_count() const;
    std::size_t texture_bytes() const;
    // Pictures asked to be made (the SVGs at each size and look), and bitmaps made textures.
    std::size_t rasterisations() const { return m_rasterisations; }

  private:
    struct Raster {
        int width = 0, height = 0;
        double asked_width = 0, asked_height = 0;  // what it was rasterised for
        Look look = Look::Picture;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::uint32_t last_used = 0;
    };
    static std::size_t raster_bytes(const Raster& r) {
        return static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
    }
    // A size an SVG has too much in it to be drawn at.
    struct TooMuch {
        double asked_width = 0, asked_height = 0;
        Look look = Look::Picture;
    };
    struct Entry {
        bool failed = false;
        bool vector = false;  // an SVG, rasterised at each size; else a bitmap of one size
        std::shared_ptr<const std::string> svg;  // the SVG text, while it has textures
        SDL_Surface* bitmap = nullptr;
        double aspect = 0;  // an SVG's width over its height, once it has been read whole
        std::vector<Raster> rasters;
        std::vector<TooMuch> too_much;
    };
    // A picture being made, for the entry of that name.
    struct Making {
        std::string picture;
        std::shared_ptr<PictureMaker::Job> job;
    };

    Entry& entry(const std::string& picture);
    void fail(Entry& e, const std::string& picture, const std::string& why);
    // What is made becomes a texture of the entry, or is remembered as what cannot be.
    void take(const Making& m);
    SDL_Texture* make_texture(const MadePicture& made, std::string& why);
    SDL_Texture* make_bitmap(Entry& e, Look look, bool& opaque, std::string& why);
    bool being_made(const std::string& picture) const;

    SDL_Renderer* m_renderer;
    // The software renderer's textures are plain memory, drawn into in place.
    bool m_draw_in_place = false;
    std::filesystem::path m_folder;
    Log& m_log;
    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_rasterisations = 0;
    std::size_t m_keep_bytes;
    std::uint32_t m_latest = 0;  // the time of the latest asking: the frame drawn last
    Waiting m_waiting;
    // How long the frame of m_wait_frame may still wait for pictures: until m_wait_until.
    std::optional<std::uint32_t> m_wait_frame;
    std::chrono::steady_clock::time_point m_wait_until;
    std::vector<Making> m_jobs;
    PictureMaker m_maker;  // last: its thread ends first
};

}  // namespace tb::desktop
