#include "picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "frontend/safe_file.h"
#include "svg_bands.h"

namespace tb::desktop {
namespace {

bool is_svg(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// Every drawn pixel becomes the shadow colour; its coverage is kept, at the shadow's strength.
void make_silhouette(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* p = row + 4 * x;
            p[0] = kShadowRed;
            p[1] = kShadowGreen;
            p[2] = kShadowBlue;
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * kShadowStrength));
        }
    }
    SDL_UnlockSurface(rgba);
}

// A band of at least this many rows, and no more bands than cores.
constexpr int kBandRows = 64;
constexpr int kMostBands = 8;

int band_count(int rows) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(cores, rows / kBandRows), 1, kMostBands);
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log,
                           std::size_t keep_bytes)
    : m_renderer(renderer), m_folder(std::move(folder)), m_log(log), m_keep_bytes(keep_bytes) {}

PictureCache::~PictureCache() {
    for (auto& [name, e] : m_entries) {
        for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
        if (e.bitmap) SDL_FreeSurface(e.bitmap);
    }
}

PictureCache::Entry& PictureCache::entry(const std::string& picture) {
    auto [it, inserted] = m_entries.try_emplace(picture);
    Entry& e = it->second;
    if (!inserted) return e;
    const std::filesystem::path file = m_folder / picture;
    frontend::FileBytes read =
        frontend::read_regular_file(file.string(), frontend::kMaxPictureBytes);
    if (!read.ok()) {
        fail(e, picture, read.problem);
        return e;
    }
    e.bytes = std::move(read.bytes);
    e.vector = is_svg(file);
    if (!e.vector) {
        // A bitmap is read once, at its own size.
        e.bitmap =
            IMG_Load_RW(SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size())), 1);
        e.bytes.clear();
        if (!e.bitmap) fail(e, picture, std::string("cannot be drawn (") + IMG_GetError() + ")");
    }
    return e;
}

void PictureCache::fail(Entry& e, const std::string& picture, const std::string& why) {
    e.failed = true;
    m_log.line("picture " + (m_folder / picture).string() + " " + why + ": it is not drawn");
}

SDL_Surface* PictureCache::rasterise(Entry& e, double want_w, double want_h, std::size_t& count) {
    auto at = [&](double w, double h) {
        const int iw = static_cast<int>(std::min<double>(kMaxSide, std::ceil(w)));
        const int ih = static_cast<int>(std::min<double>(kMaxSide, std::ceil(h)));
        SDL_Surface* s = nullptr;
        // A large one (a background) in bands side by side, as fast as the cores allow.
        if (static_cast<double>(iw) * ih >= kBandsFrom)
            s = rasterise_in_bands(e.bytes, iw, ih, band_count(ih));
        if (!s) {
            SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
            if (!rw) return static_cast<SDL_Surface*>(nullptr);
            s = IMG_LoadSizedSVG_RW(rw, iw, ih);
            SDL_RWclose(rw);
        }
        ++count;
        return s;
    };
    // An SVG keeps its own shape: it is rasterised at the scale that covers both sides asked
    // for. Its shape is known from its first raster.
    double w = want_w, h = want_h;
    if (e.aspect > 0) {
        const double scale = std::max(want_w / e.aspect, want_h);
        w = scale * e.aspect;
        h = scale;
    }
    SDL_Surface* s = at(w, h);
    if (!s) return nullptr;
    e.aspect = static_cast<double>(s->w) / s->h;
    if ((s->w < want_w - 1 || s->h < want_h - 1) && s->w < kMaxSide && s->h < kMaxSide) {
        const double f = std::max(want_w / s->w, want_h / s->h);
        const double sw = s->w * f, sh = s->h * f;
        SDL_FreeSurface(s);
        s = at(sw, sh);
    }
    return s;
}

SDL_Texture* PictureCache::texture_of(Entry& e, SDL_Surface* raster, Look look) {
    if (!raster) return nullptr;
    SDL_Texture* texture = nullptr;
    if (look == Look::Silhouette) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            make_silhouette(rgba);
            texture = SDL_CreateTextureFromSurface(m_renderer, rgba);
            SDL_FreeSurface(rgba);
        }
    } else {
        texture = SDL_CreateTextureFromSurface(m_renderer, raster);
    }
    if (raster != e.bitmap) SDL_FreeSurface(raster);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// A bitmap has one size: one raster of each look.
// An SVG: the smallest raster that is at least the size asked and not much above it.
PictureCache::Raster* PictureCache::find(Entry& e, double want_w, double want_h, Look look) {
    auto serves = [&](double w, double h) {
        return w >= want_w - 1 && h >= want_h - 1 && w <= want_w * kReuse + 1 &&
               h <= want_h * kReuse + 1;
    };
    Raster* best = nullptr;
    for (Raster& r : e.rasters) {
        if (r.look != look) continue;
        if (e.vector && !serves(r.width, r.height) && !serves(r.asked_width, r.asked_height))
            continue;
        if (!best || r.width < best->width) best = &r;
    }
    return best;
}

PictureCache::Raster* PictureCache::keep(Entry& e, SDL_Texture* texture, double want_w,
                                         double want_h, Look look, std::uint32_t now_ms) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    e.rasters.push_back(Raster{tw, th, want_w, want_h, look, texture, now_ms});
    return &e.rasters.back();
}

namespace {

double clamped_side(double side) {
    return std::clamp(std::ceil(side), 1.0, static_cast<double>(PictureCache::kMaxSide));
}

}  // namespace

SDL_Texture* PictureCache::get(const std::string& picture, double width, double height, Look look,
                               std::uint32_t now_ms) {
    Entry& e = entry(picture);
    if (e.failed) return nullptr;
    const double want_w = clamped_side(width);
    const double want_h = clamped_side(height);
    Raster* best = find(e, want_w, want_h, look);
    if (!best) {
        SDL_Texture* texture = texture_of(
            e, e.vector ? rasterise(e, want_w, want_h, m_rasterisations) : e.bitmap, look);
        if (!texture) {
            if (e.vector && e.aspect == 0) {
                // It never rasterised: the file is not an SVG that can be drawn.
                fail(e, picture, std::string("cannot be drawn (") + IMG_GetError() + ")");
            } else {
                m_log.once("raster " + picture, "picture " + (m_folder / picture).string() +
                                                    " cannot be drawn at " +
                                                    std::to_string(static_cast<int>(want_w)) + "x" +
                                                    std::to_string(static_cast<int>(want_h)) +
                                                    " (" + SDL_GetError() + ")");
            }
            return nullptr;
        }
        best = keep(e, texture, want_w, want_h, look, now_ms);
    }
    best->last_used = now_ms;
    m_latest = now_ms;
    return best->texture;
}

void PictureCache::prepare(const std::vector<Wanted>& wanted, std::uint32_t now_ms) {
    struct Job {
        Entry* entry;
        double width, height;
        Look look;
        SDL_Surface* raster = nullptr;
        std::size_t rasterisations = 0;
    };
    std::vector<Job> jobs;
    for (const Wanted& w : wanted) {
        Entry& e = entry(*w.picture);
        const double want_w = clamped_side(w.width), want_h = clamped_side(w.height);
        // One job an entry: a second size of the same picture is left to get().
        if (e.failed || !e.vector || find(e, want_w, want_h, w.look) ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.entry == &e; }))
            continue;
        jobs.push_back(Job{&e, want_w, want_h, w.look});
    }
    if (jobs.size() < 2) return;  // one alone gains nothing: get() rasterises it
    // The largest first, so that the last to start are the quick ones.
    std::sort(jobs.begin(), jobs.end(),
              [](const Job& a, const Job& b) { return a.width * a.height > b.width * b.height; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            j.raster = rasterise(*j.entry, j.width, j.height, j.rasterisations);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < std::min(cores, jobs.size()); ++i) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (Job& j : jobs) {
        // One that did not rasterise is left to get(), which tells why on this thread.
        if (!j.raster) continue;
        m_rasterisations += j.rasterisations;
        if (SDL_Texture* texture = texture_of(*j.entry, j.raster, j.look))
            keep(*j.entry, texture, j.width, j.height, j.look, now_ms);
    }
}

void PictureCache::trim(std::uint32_t now_ms) {
    for (auto& [name, e] : m_entries) {
        std::erase_if(e.rasters, [&](const Raster& r) {
            if (now_ms - r.last_used < kKeepMs) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
    std::size_t bytes = texture_bytes();
    while (bytes > m_keep_bytes) {
        Raster* oldest = nullptr;
        Entry* of = nullptr;
        for (auto& [name, e] : m_entries)
            for (Raster& r : e.rasters)
                if (r.last_used != m_latest && (!oldest || r.last_used < oldest->last_used)) {
                    oldest = &r;
                    of = &e;
                }
        if (!oldest) return;  // all that is held is on screen
        bytes -= raster_bytes(*oldest);
        SDL_DestroyTexture(oldest->texture);
        of->rasters.erase(of->rasters.begin() + (oldest - of->rasters.data()));
    }
}

std::size_t PictureCache::texture_count() const {
    std::size_t n = 0;
    for (const auto& [name, e] : m_entries) n += e.rasters.size();
    return n;
}

std::size_t PictureCache::texture_bytes() const {
    std::size_t n = 0;
    for (const auto& [name, e] : m_entries)
        for (const Raster& r : e.rasters) n += raster_bytes(r);
    return n;
}

}  // namespace tb::desktop
