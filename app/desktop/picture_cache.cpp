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

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log,
                           std::size_t keep_bytes, Drawing drawing, PictureMaking making)
    : m_renderer(renderer),
      m_folder(std::move(folder)),
      m_log(log),
      m_keep_bytes(keep_bytes),
      m_waiting(making.waiting),
      m_maker(std::move(making.make)) {
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_draw_in_place =
        drawing == Drawing::IntoTheTexture || (drawing == Drawing::AsTheRendererSuits && software);
}

// The picture thread ends after this, once the picture it is drawing, if any, is drawn; the
// pictures asked for and not yet begun are not drawn.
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
    if (!inserted && !(e.vector && !e.svg && !e.failed)) return e;
    const std::filesystem::path file = m_folder / picture;
    host::FileBytes read = host::read_regular_file(file.string(), host::kMaxPictureBytes);
    if (!read.ok()) {
        fail(e, picture, read.problem);
        return e;
    }
    e.vector = is_svg(file);
    if (e.vector) {
        e.svg = std::make_shared<const std::string>(std::move(read.bytes));
    } else {
        // A bitmap is read once, at its own size.
        std::string why;
        SDL_Surface* read_in = image_library().read_bitmap(read.bytes, why);
        std::string().swap(read.bytes);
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

SDL_Texture* PictureCache::make_texture(const MadePicture& made, std::string& why) {
    const PixelSize size = made.size;
    const int pitch = size.width * 4;
    SDL_Texture* texture = nullptr;
    if (m_draw_in_place) {
        // The software renderer's texture is plain memory: the picture is copied straight into
        // it.
        texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
        void* pixels = nullptr;
        int to_pitch = 0;
        if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &to_pitch) != 0) {
            why = SDL_GetError();
            if (texture) SDL_DestroyTexture(texture);
            return nullptr;
        }
        for (int y = 0; y < size.height; ++y)
            std::memcpy(
                static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * to_pitch,
                made.pixels.data() + static_cast<std::ptrdiff_t>(y) * size.width,
                static_cast<std::size_t>(pitch));
        SDL_UnlockTexture(texture);
        return texture;
    }
    // A renderer of the graphics card is given the pixels as a surface it makes its texture
    // from.
    SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(made.pixels.data()), size.width, size.height, 32, pitch,
        SDL_PIXELFORMAT_ARGB8888);
    if (!raster) {
        why = SDL_GetError();
        return nullptr;
    }
    texture = SDL_CreateTextureFromSurface(m_renderer, raster);
    if (!texture) why = SDL_GetError();
    SDL_FreeSurface(raster);
    return texture;
}

void PictureCache::take(const Making& m) {
    Entry& e = m_entries[m.picture];
    const MadePicture& made = m.job->made;
    const PictureAsk& ask = m.job->ask;
    if (made.aspect > 0) e.aspect = made.aspect;
    std::string why = made.why;
    SDL_Texture* texture = made.made ? make_texture(made, why) : nullptr;
    if (!texture) {
        if (e.aspect == 0) {
            // It never rasterised: the file is not an SVG that can be drawn.
            if (!e.failed) fail(e, m.picture, "cannot be drawn (" + why + ")");
            return;
        }
        // Not tried again at this size.
        e.too_much.push_back({ask.width, ask.height, ask.look});
        m_log.once("raster " + m.picture,
                   "picture " + (m_folder / m.picture).string() + " cannot be drawn at " +
                       std::to_string(static_cast<int>(ask.width)) + "x" +
                       std::to_string(static_cast<int>(ask.height)) + " (" + why + ")");
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Made for the latest frame: it is held at least until that frame is no longer the latest.
    e.rasters.push_back(Raster{made.size.width, made.size.height, ask.width, ask.height, ask.look,
                               texture, made.opaque, m_latest});
}

bool PictureCache::take_made() {
    bool any = false;
    std::erase_if(m_jobs, [&](const Making& m) {
        if (!m_maker.done(*m.job)) return false;
        take(m);
        any = true;
        return true;
    });
    return any;
}

void PictureCache::finish_making() {
    for (const Making& m : m_jobs) m_maker.wait(*m.job);
    take_made();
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
    m_latest = now_ms;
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
    auto best_raster = [&]() -> Raster* {
        Raster* best = nullptr;
        for (Raster& r : e.rasters) {
            if (r.look != look) continue;
            if (e.vector && !serves(r.width, r.height) && !serves(r.asked_width, r.asked_height))
                continue;
            if (!best || r.width < best->width) best = &r;
        }
        return best;
    };
    auto shown = [&](Raster* r) -> SDL_Texture* {
        if (!r) return nullptr;
        r->last_used = now_ms;
        if (opaque) *opaque = r->opaque;
        return r->texture;
    };
    Raster* best = best_raster();
    if (best) return shown(best);
    if (!e.vector) {
        bool made_opaque = false;
        std::string why;
        SDL_Texture* texture = make_bitmap(e, look, made_opaque, why);
        if (!texture) {
            // Told once, and not tried again.
            m_log.once("raster " + picture,
                       "picture " + (m_folder / picture).string() + " cannot be drawn at " +
                           std::to_string(static_cast<int>(want_w)) + "x" +
                           std::to_string(static_cast<int>(want_h)) + " (" + why + ")");
            e.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        e.rasters.push_back(
            Raster{e.bitmap->w, e.bitmap->h, want_w, want_h, look, texture, made_opaque, now_ms});
        return shown(&e.rasters.back());
    }

    // Until it is made, the picture is shown from a raster it has at another size, the nearest.
    auto stand_in = [&]() -> SDL_Texture* {
        Raster* nearest = nullptr;
        for (Raster& r : e.rasters)
            if (r.look == look &&
                (!nearest || std::fabs(r.width - want_w) < std::fabs(nearest->width - want_w)))
                nearest = &r;
        return shown(nearest);
    };
    // Nor is it tried again at a size near one it could not be drawn at.
    auto near = [&](double w, double h) {
        return w * kReuse + 1 >= want_w && h * kReuse + 1 >= want_h && w <= want_w * kReuse + 1 &&
               h <= want_h * kReuse + 1;
    };
    for (const TooMuch& t : e.too_much)
        if (t.look == look && near(t.asked_width, t.asked_height)) return stand_in();
    auto making = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Making& m) {
        return m.picture == picture && m.job->ask.look == look &&
               serves(m.job->ask.width, m.job->ask.height);
    });
    if (making == m_jobs.end()) {
        ++m_rasterisations;
        m_jobs.push_back({picture, m_maker.start(e.svg, {want_w, want_h, kMaxSide, look})});
        making = m_jobs.end() - 1;
    }
    if (m_waiting == Waiting::UntilMade) {
        m_maker.wait(*making->job);
    } else {
        // The frame's budget starts with its first asking.
        if (m_wait_frame != now_ms) {
            m_wait_frame = now_ms;
            m_wait_until = std::chrono::steady_clock::now() + kFrameWait;
        }
        if (!m_maker.wait(*making->job, m_wait_until)) return stand_in();
    }
    const Making done = *making;
    m_jobs.erase(making);
    take(done);
    if (e.failed) return nullptr;
    best = best_raster();
    return best ? shown(best) : stand_in();
}

void PictureCache::trim(std::uint32_t now_ms) {
    for (auto& [name, e] : m_entries) {
        std::erase_if(e.rasters, [&](const Raster& r) {
            if (now_ms - r.last_used < kKeepMs || r.last_used == m_latest) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
        // Read again when next drawn.
        if (e.rasters.empty() && !being_made(name)) e.svg.reset();
    }
    std::size_t bytes = texture_bytes();
    while (bytes > m_keep_bytes) {
        Raster* oldest = nullptr;
        Entry* of = nullptr;
        std::string name_of;
        for (auto& [name, e] : m_entries)
            for (Raster& r : e.rasters)
                if (r.last_used != m_latest && (!oldest || r.last_used < oldest->last_used)) {
                    oldest = &r;
                    of = &e;
                    name_of = name;
                }
        if (!oldest) return;  // all that is held is on screen
        bytes -= raster_bytes(*oldest);
        SDL_DestroyTexture(oldest->texture);
        of->rasters.erase(of->rasters.begin() + (oldest - of->rasters.data()));
        if (of->rasters.empty() && !being_made(name_of)) of->svg.reset();
    }
}

bool PictureCache::being_made(const std::string& picture) const {
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [&](const Making& m) { return m.picture == picture; });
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
