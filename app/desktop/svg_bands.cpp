#include "svg_bands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace tb::desktop {
namespace {

// The value of attribute `name` inside the tag, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = 0; (at = tag.find(name, at)) != std::string_view::npos; ++at) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!starts || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Plain numbers, separated by spaces or commas, and nothing else.
std::vector<double> numbers(std::string_view text) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',') {
            ++i;
            continue;
        }
        double v = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc() || !std::isfinite(v)) return {};
        i = static_cast<std::size_t>(end - text.data());
        if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ',')
            return {};
        out.push_back(v);
    }
    return out;
}

}  // namespace

std::optional<SvgFrame> svg_frame(std::string_view svg) {
    const std::size_t begin = svg.find("<svg");
    if (begin == std::string_view::npos) return std::nullopt;
    const std::size_t end = svg.find('>', begin);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(begin, end + 1 - begin);
    if (attribute(tag, "preserveAspectRatio")) return std::nullopt;
    const auto w = attribute(tag, "width"), h = attribute(tag, "height"),
               box = attribute(tag, "viewBox");
    if (!w || !h || !box) return std::nullopt;
    const std::vector<double> wv = numbers(*w), hv = numbers(*h), bv = numbers(*box);
    if (wv.size() != 1 || hv.size() != 1 || bv.size() != 4) return std::nullopt;
    auto at = [&](std::string_view value) {
        return static_cast<std::size_t>(value.data() - svg.data());
    };
    SvgFrame f{static_cast<float>(wv[0]),
               static_cast<float>(hv[0]),
               bv[0],
               bv[1],
               bv[2],
               bv[3],
               at(*w),
               w->size(),
               at(*h),
               h->size(),
               at(*box),
               box->size()};
    if (!(f.width > 0 && f.height > 0 && f.view_w > 0 && f.view_h > 0)) return std::nullopt;
    // The same proportions: the viewBox fills the drawing with one scale, and nothing is centred.
    if (std::abs(f.width / f.view_w - f.height / f.view_h) > 1e-6 * (f.width / f.view_w))
        return std::nullopt;
    return f;
}

RasterSize svg_raster_size(const SvgFrame& frame, int width, int height) {
    // As SDL_image works it out, in floats.
    const float scale = std::min(static_cast<float>(width) / frame.width,
                                 static_cast<float>(height) / frame.height);
    return {static_cast<int>(std::ceil(frame.width * scale)),
            static_cast<int>(std::ceil(frame.height * scale)), scale};
}

std::string svg_band(std::string_view svg, const SvgFrame& frame, const RasterSize& size, int row,
                     int rows) {
    // Pixels per viewBox unit in the whole raster; the band's root is its own size in pixels
    // and shows the part of the viewBox those rows cover, at the same scale.
    const double k = static_cast<double>(size.scale) * frame.width / frame.view_w;
    auto text = [](auto v) {
        std::ostringstream o;
        o.precision(17);
        o << v;
        return o.str();
    };
    std::ostringstream box;
    box.precision(17);
    box << frame.view_x << ' ' << frame.view_y + row / k << ' ' << size.width / k << ' '
        << rows / k;
    struct Change {
        std::size_t at, len;
        std::string value;
    };
    std::vector<Change> changes{{frame.width_at, frame.width_len, text(size.width)},
                                {frame.height_at, frame.height_len, text(rows)},
                                {frame.box_at, frame.box_len, box.str()}};
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.at > b.at; });
    std::string out(svg);
    for (const Change& c : changes) out.replace(c.at, c.len, c.value);
    return out;
}

SDL_Surface* rasterise_in_bands(const std::string& svg, int width, int height, int bands) {
    const auto frame = svg_frame(svg);
    if (!frame || width < 1 || height < 1) return nullptr;
    const RasterSize size = svg_raster_size(*frame, width, height);
    if (size.width < 1 || size.height < 1) return nullptr;
    bands = std::clamp(bands, 1, size.height);
    // Each band goes into the whole as soon as it is done, and is let go: no more than the
    // whole and the bands being drawn are held at once.
    SDL_Surface* whole = nullptr;
    bool complete = true;
    std::mutex joining;
    auto band = [&](int i) {
        const int row = size.height * i / bands, rows = size.height * (i + 1) / bands - row;
        const std::string text = svg_band(svg, *frame, size, row, rows);
        SDL_Surface* part = nullptr;
        if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
            part = IMG_LoadSizedSVG_RW(rw, size.width, rows);
            SDL_RWclose(rw);
        }
        const std::lock_guard<std::mutex> lock(joining);
        if (complete && part && part->w == size.width && part->h == rows &&
            part->format->BytesPerPixel == 4 && !whole)
            whole = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                   part->format->format);
        if (!part || !whole || part->w != size.width || part->h != rows ||
            part->format->format != whole->format->format) {
            complete = false;
        } else {
            for (int r = 0; r < rows; ++r)
                std::memcpy(static_cast<std::uint8_t*>(whole->pixels) +
                                static_cast<std::ptrdiff_t>(row + r) * whole->pitch,
                            static_cast<const std::uint8_t*>(part->pixels) +
                                static_cast<std::ptrdiff_t>(r) * part->pitch,
                            static_cast<std::size_t>(size.width) * 4);
        }
        if (part) SDL_FreeSurface(part);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i) helpers.emplace_back(band, i);
    band(0);
    for (std::thread& t : helpers) t.join();
    if (!complete && whole) {
        SDL_FreeSurface(whole);
        whole = nullptr;
    }
    return whole;
}

}  // namespace tb::desktop
