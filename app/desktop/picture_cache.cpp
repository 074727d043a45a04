#include "picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/safe_file.h"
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

// Every drawn pixel of 32-bit 0xAARRGGBB pixels becomes the shadow colour, at the shadow's
// strength of its coverage.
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

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log,
                           std::size_t keep_bytes, Drawing drawing)
    : m_renderer(renderer), m_folder(std::move(folder)), m_log(log), m_keep_bytes(keep_bytes) {
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_draw_in_place =
        drawing == Drawing::IntoTheTexture || (drawing == Drawing::AsTheRendererSuits && software);
}

PictureCache::~PictureCache() {
    for (auto& [name, e] : m_entries) {
        for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
        if (e.bitmap) SDL_FreeSurface(e.bitmap);
    }
}

PictureCache::Entry& PictureCache::entry(const std::string& picture) {
    auto [it, inserted] = m_entries.try_emplace(picture);
    Entry& e = it->second;
    // An SVG's text is held only while it has textures (trim lets it go with the last one).
    if (!inserted && !(e.vector && e.bytes.empty() && !e.failed)) return e;
    const std::filesystem::path file = m_folder / picture;
    host::FileBytes read = host::read_regular_file(file.string(), host::kMaxPictureBytes);
    if (!read.ok()) {
        fail(e, picture, read.problem);
        return e;
    }
    e.bytes = std::move(read.bytes);
    e.vector = is_svg(file);
    if (!e.vector) {
        // A bitmap is read once, at its own size.
        std::string why;
        SDL_Surface* read_in = image_library().read_bitmap(e.bytes, why);
        e.bytes.clear();
        // Kept as 32-bit 0xAARRGGBB, the pixels an SVG is drawn in.
        if (read_in) {
            e.bitmap = SDL_ConvertSurfaceFormat(read_in, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!e.bitmap) why = SDL_GetError();
            SDL_FreeSurface(read_in);
        }
        if (!e.bitmap) fail(e, picture, "cannot be drawn (" + why + ")");
    }
    return e;
}

void PictureCache::fail(Entry& e, const std::string& picture, const std::string& why) {
    e.failed = true;
    m_log.line("picture " + (m_folder / picture).string() + " " + why + ": it is not drawn");
}

SDL_Texture* PictureCache::make_vector(Entry& e, double want_w, double want_h, Look look,
                                       bool& opaque, std::string& why) {
    const std::optional<SvgPicture> svg = SvgPicture::read(e.bytes, why);
    if (!svg) return nullptr;
    // An SVG keeps its own shape: it is drawn at the scale that covers both sides asked for, at
    // most kMaxSide a side.
    e.aspect = svg->aspect();
    double h = std::max(want_w / e.aspect, want_h);
    double w = h * e.aspect;
    const double over = std::max(w, h) / kMaxSide;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    const PixelSize size =
        svg->fit(static_cast<int>(std::clamp(std::ceil(w - 1e-6), 1.0, double{kMaxSide})),
                 static_cast<int>(std::clamp(std::ceil(h - 1e-6), 1.0, double{kMaxSide})));
    ++m_rasterisations;
    auto paint = [&](std::uint32_t* pixels, int pitch) {
        if (!svg->draw(size, pixels, pitch, why)) return false;
        opaque = look == Look::Picture && fully_opaque(pixels, size, pitch);
        if (look == Look::Silhouette) make_silhouette(pixels, size, pitch);
        return true;
    };
    SDL_Texture* texture = nullptr;
    if (m_draw_in_place) {
        // The software renderer's texture is plain memory: the picture is drawn straight into
        // it, with no raster beside it.
        texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
            why = SDL_GetError();
            if (texture) SDL_DestroyTexture(texture);
            return nullptr;
        }
        for (int y = 0; y < size.height; ++y)
            std::memset(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                        0, static_cast<std::size_t>(size.width) * 4);
        const bool drawn = paint(static_cast<std::uint32_t*>(pixels), pitch);
        SDL_UnlockTexture(texture);
        if (!drawn) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    } else {
        // A renderer of the graphics card keeps a streaming texture's pixels twice: the picture
        // is drawn into a raster the texture is made from, and the raster freed.
        SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (!raster) {
            why = SDL_GetError();
            return nullptr;
        }
        if (paint(static_cast<std::uint32_t*>(raster->pixels), raster->pitch)) {
            texture = SDL_CreateTextureFromSurface(m_renderer, raster);
            if (!texture) why = SDL_GetError();
        }
        SDL_FreeSurface(raster);
        if (!texture) return nullptr;
    }
    return texture;
}

SDL_Texture* PictureCache::make_bitmap(Entry& e, Look look, bool& opaque, std::string& why) {
    SDL_Surface* bitmap = e.bitmap;
    const PixelSize size{bitmap->w, bitmap->h};
    opaque = look == Look::Picture &&
             fully_opaque(static_cast<const std::uint32_t*>(bitmap->pixels), size, bitmap->pitch);
    SDL_Surface* shown = look == Look::Silhouette ? SDL_DuplicateSurface(bitmap) : bitmap;
    if (!shown) {
        why = SDL_GetError();
        return nullptr;
    }
    if (shown != bitmap)
        make_silhouette(static_cast<std::uint32_t*>(shown->pixels), size, shown->pitch);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, shown);
    if (shown != bitmap) SDL_FreeSurface(shown);
    if (!texture) why = SDL_GetError();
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
        SDL_Texture* texture = e.vector ? make_vector(e, want_w, want_h, look, made_opaque, why)
                                        : make_bitmap(e, look, made_opaque, why);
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
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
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
        if (e.rasters.empty()) std::string().swap(e.bytes);  // read again when next drawn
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
        if (of->rasters.empty()) std::string().swap(of->bytes);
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
