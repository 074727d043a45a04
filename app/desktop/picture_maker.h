// SVG pictures made into pixels beside the frame loop: each is read and drawn on a thread of
// its own, one after another in the order asked, so that a picture that takes long to draw
// never holds up the frames. Only pixels are made there; textures are made by the frame loop's
// thread from what is made. What the game does never depends on it: it only changes when a
// picture shows.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "svg_picture.h"

namespace tb::desktop {

enum class Look : std::uint8_t {
    Picture,
    Silhouette,  // every drawn pixel in the one flat shadow colour
};

// The shadow colour of silhouettes: the outline plum, at a soft strength.
inline constexpr std::uint8_t kShadowRed = 0x3b, kShadowGreen = 0x2a, kShadowBlue = 0x4a;
inline constexpr double kShadowStrength = 0.4;

// Every drawn pixel of 32-bit 0xAARRGGBB pixels, `pitch` bytes a row, made the shadow colour at
// the shadow's strength of its coverage.
void make_silhouette(std::uint32_t* pixels, PixelSize size, int pitch);
bool fully_opaque(const std::uint32_t* pixels, PixelSize size, int pitch);

// What is asked: the SVG drawn to cover width x height keeping its shape, no side beyond
// max_side, in the look asked.
struct PictureAsk {
    double width = 0, height = 0;
    int max_side = 0;
    Look look = Look::Picture;
};

// What came of it: the pixels (32-bit 0xAARRGGBB, not premultiplied, row after row) or why
// not; the SVG's width over its height once it has been read (0 if it could not be).
struct MadePicture {
    bool made = false;
    std::string why;
    double aspect = 0;
    PixelSize size;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every pixel fully opaque (a picture, not a silhouette)
};

// The game's way to make a picture: read by svg_picture.h and drawn at its size.
MadePicture make_svg_picture(const std::string& svg, const PictureAsk& ask);

class PictureMaker {
  public:
    using Make = std::function<MadePicture(const std::string& svg, const PictureAsk& ask)>;

    // One picture being made or made.
    struct Job {
        std::shared_ptr<const std::string> svg;
        PictureAsk ask;
        MadePicture made;  // once done
        bool done = false;
    };

    explicit PictureMaker(Make make = make_svg_picture);
    // Waits for the picture being made, if any; the others asked are not made.
    ~PictureMaker();
    PictureMaker(const PictureMaker&) = delete;
    PictureMaker& operator=(const PictureMaker&) = delete;

    std::shared_ptr<Job> start(std::shared_ptr<const std::string> svg, const PictureAsk& ask);
    // Whether the job is done, waiting for it until `until` at the most.
    bool wait(const Job& job, std::chrono::steady_clock::time_point until);
    // Whether it is done, waiting as long as it takes.
    bool wait(const Job& job);
    bool done(const Job& job);

  private:
    void work();

    Make m_make;
    std::mutex m_mutex;
    std::condition_variable m_asked, m_made;
    std::deque<std::shared_ptr<Job>> m_queue;
    bool m_stop = false;
    std::thread m_thread;  // last: started once all the above is ready
};

}  // namespace tb::desktop
