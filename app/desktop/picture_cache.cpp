#include "picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/safe_file.h"
#include "image_library.h"
#include "svg_picture.h"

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

// Whether no pixel of the surface lets anything under it show through.
bool fully_opaque(SDL_Surface* s) {
    const Uint32 alpha = s->format->Amask;
    if (alpha == 0) return true;
    if (s->format->BytesPerPixel != 4) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & alpha) != alpha) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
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
        std::string why;
        e.bitmap = image_library().read_bitmap(e.bytes, why);
        e.bytes.clear();
        if (!e.bitmap) fail(e, picture, "cannot be drawn (" + why + ")");
    }
    return e;
}

void PictureCache::fail(Entry& e, const std::string& picture, const std::string& why) {
    e.failed = true;
    m_log.line("picture " + (m_folder / picture).string() + " " + why + ": it is not drawn");
}

SDL_Surface* PictureCache::rasterise(Entry& e, double want_w, double want_h, std::string& why) {
    auto at = [&](double w, double h) {
        ++m_rasterisations;
        return rasterise_svg(e.bytes, static_cast<int>(std::min<double>(kMaxSide, std::ceil(w))),
                             static_cast<int>(std::min<double>(kMaxSide, std::ceil(h))), why);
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

SDL_Texture* PictureCache::make(Entry& e, double want_w, double want_h, Look look, bool& opaque,
                                std::string& why) {
    SDL_Surface* raster = e.vector ? rasterise(e, want_w, want_h, why) : e.bitmap;
    if (!raster) return nullptr;
    opaque = look == Look::Picture && fully_opaque(raster);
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
    } else {
        why = SDL_GetError();
    }
    return texture;
}

SDL_Texture* PictureCache::get(const std::string& picture, double width, double height, Look look,
                               std::uint32_t now_ms, bool* opaque) {
    Entry& e = entry(picture);
    if (e.failed) return nullptr;
    const double want_w = std::clamp(std::ceil(width), 1.0, static_cast<double>(kMaxSide));
    const double want_h = std::clamp(std::ceil(height), 1.0, static_cast<double>(kMaxSide));

    // A bitmap has one size: one raster of each look.
    // An SVG: the smallest raster that is at least the size asked and not much above it.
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
    if (!best) {
        bool made_opaque = false;
        std::string why;
        SDL_Texture* texture = make(e, want_w, want_h, look, made_opaque, why);
        if (!texture) {
            if (e.vector && e.aspect == 0) {
                // It never rasterised: the file is not an SVG that can be drawn.
                fail(e, picture, "cannot be drawn (" + why + ")");
            } else {
                m_log.once("raster " + picture,
                           "picture " + (m_folder / picture).string() + " cannot be drawn at " +
                               std::to_string(static_cast<int>(want_w)) + "x" +
                               std::to_string(static_cast<int>(want_h)) + " (" + why + ")");
            }
            return nullptr;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        e.rasters.push_back(Raster{tw, th, want_w, want_h, look, texture, made_opaque, now_ms});
        best = &e.rasters.back();
    }
    best->last_used = now_ms;
    m_latest = now_ms;
    if (opaque) *opaque = best->opaque;
    return best->texture;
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
