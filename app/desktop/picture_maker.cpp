#include "picture_maker.h"

#include <algorithm>
#include <cmath>

#include <optional>

namespace tb::desktop {

void make_silhouette(std::uint32_t* pixels, PixelSize size, int pitch) {
    constexpr std::uint32_t shadow =
        std::uint32_t{kShadowRed} << 16 | std::uint32_t{kShadowGreen} << 8 | kShadowBlue;
    for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < size.width; ++x) {
            const auto a =
                static_cast<std::uint32_t>(std::lround((row[x] >> 24) * kShadowStrength));
            row[x] = a << 24 | shadow;
        }
    }
}

bool fully_opaque(const std::uint32_t* pixels, PixelSize size, int pitch) {
    for (int y = 0; y < size.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < size.width; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

MadePicture make_svg_picture(const std::string& svg, const PictureAsk& ask) {
    MadePicture out;
    const std::optional<SvgPicture> picture = SvgPicture::read(svg, out.why);
    if (!picture) return out;
    // An SVG keeps its own shape: it is drawn at the scale that covers both sides asked for, at
    // most max_side a side.
    out.aspect = picture->aspect();
    double h = std::max(ask.width / out.aspect, ask.height);
    double w = h * out.aspect;
    const double side = static_cast<double>(ask.max_side);
    const double over = std::max(w, h) / side;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    out.size = picture->fit(static_cast<int>(std::clamp(std::ceil(w - 1e-6), 1.0, side)),
                            static_cast<int>(std::clamp(std::ceil(h - 1e-6), 1.0, side)));
    // A raster that starts clear.
    out.pixels.assign(
        static_cast<std::size_t>(out.size.width) * static_cast<std::size_t>(out.size.height), 0);
    const int pitch = out.size.width * 4;
    if (!picture->draw(out.size, out.pixels.data(), pitch, out.why)) {
        std::vector<std::uint32_t>().swap(out.pixels);
        return out;
    }
    out.opaque = ask.look == Look::Picture && fully_opaque(out.pixels.data(), out.size, pitch);
    if (ask.look == Look::Silhouette) make_silhouette(out.pixels.data(), out.size, pitch);
    out.made = true;
    return out;
}

PictureMaker::PictureMaker(Make make) : m_make(std::move(make)), m_thread([this] { work(); }) {}

PictureMaker::~PictureMaker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_asked.notify_all();
    m_thread.join();
}

std::shared_ptr<PictureMaker::Job> PictureMaker::start(std::shared_ptr<const std::string> svg,
                                                       const PictureAsk& ask) {
    auto job = std::make_shared<Job>();
    job->svg = std::move(svg);
    job->ask = ask;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(job);
    }
    m_asked.notify_one();
    return job;
}

bool PictureMaker::wait(const Job& job, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(m_mutex);
    return m_made.wait_until(lock, until, [&] { return job.done; });
}

bool PictureMaker::wait(const Job& job) {
    std::unique_lock lock(m_mutex);
    m_made.wait(lock, [&] { return job.done; });
    return true;
}

bool PictureMaker::done(const Job& job) {
    std::lock_guard lock(m_mutex);
    return job.done;
}

void PictureMaker::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        const std::shared_ptr<Job> job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        // The job's inputs are not changed once it is asked, nor its result read before done.
        MadePicture made = m_make(*job->svg, job->ask);
        lock.lock();
        job->made = std::move(made);
        job->done = true;
        m_made.notify_all();
    }
}

}  // namespace tb::desktop
