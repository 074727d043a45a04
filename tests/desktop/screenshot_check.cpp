// tb_screenshot_check: checks a screenshot of the desktop game for what must be in it.
//
//   tb_screenshot_check --content FILE [--script FILE] [--room NAME] [--seed N] --frame N
//                       --png FILE [--gate]
//
// It plays the same content and script headless to the same frame, so it knows which
// instances are where, and works out on its own where the room lies in the picture and where
// each sprite falls. Then it checks:
//   - the picture is not blank or of one colour;
//   - outside the room (the letterbox bars) it is the room's background carried on;
//   - the room's background shows where no instance is (its colour, or its picture);
//   - each instance's picture is drawn at its place, at its size, mirrored if its scale is
//     negative: the screenshot matches the picture rasterised here, pixel by pixel, where the
//     picture is opaque and nothing is drawn in front of it (a silhouette: its flat shadow);
//   - and crisp: as sharp as that picture (not rasterised smaller and scaled up).
// With --gate, the parental gate is up instead: the game is dimmed behind a cream card.
// Exit status 0 when everything holds, 1 with a line for each check that fails.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/load.h"
#include "parents/gate_layout.h"
#include "picture_cache.h"
#include "replay/replay.h"

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// A picture in memory, RGBA.
class Image {
  public:
    Image() = default;
    explicit Image(SDL_Surface* s) {
        if (!s) return;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return;
        m_w = rgba->w;
        m_h = rgba->h;
        m_pixels.resize(static_cast<std::size_t>(m_w) * m_h * 4);
        for (int y = 0; y < m_h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, m_w * 4,
                        m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_w * 4);
        SDL_FreeSurface(rgba);
    }
    bool empty() const { return m_pixels.empty(); }
    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgba at(int x, int y) const {
        x = std::clamp(x, 0, m_w - 1);
        y = std::clamp(y, 0, m_h - 1);
        const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    int m_w = 0, m_h = 0;
    std::vector<std::uint8_t> m_pixels;
};

Image rasterise(const fs::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return {};
    const bool svg = file.extension() == ".svg";
    Image out(svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    return out;
}

int difference(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Whether the screenshot has the colour at (x, y) or at a pixel next to it: rasterising at a
// slightly different size or offset moves an edge by a pixel.
bool near_match(const Image& shot, int x, int y, Rgba want, int tolerance) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (difference(shot.at(x + dx, y + dy), want) <= tolerance) return true;
    return false;
}

Rgba blend(Rgba under, Rgba over, double alpha) {
    auto mix = [&](int u, int o) {
        return static_cast<int>(std::lround(u * (1 - alpha) + o * alpha));
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

std::optional<Rgba> colour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned v = 0;
    if (std::sscanf(text.c_str() + 1, "%6x", &v) != 1) return std::nullopt;
    return Rgba{static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff),
                static_cast<int>(v & 0xff), 255};
}

struct Area {
    double left, top, right, bottom;  // screenshot pixels
    bool contains(double x, double y, double margin = 0) const {
        return x >= left - margin && x < right + margin && y >= top - margin && y < bottom + margin;
    }
};

class Checker {
  public:
    int failures = 0;
    void fail(const std::string& what) {
        ++failures;
        std::cerr << "FAIL: " << what << "\n";
    }
    void note(const std::string& what) { std::cout << what << "\n"; }
};

std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string fixed(double v) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << v;
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string content_path, script_path, room, png;
    std::uint64_t frame = 0, seed = 1;
    bool gate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--content")
            content_path = value();
        else if (a == "--script")
            script_path = value();
        else if (a == "--room")
            room = value();
        else if (a == "--seed")
            seed = std::stoull(value());
        else if (a == "--frame")
            frame = std::stoull(value());
        else if (a == "--png")
            png = value();
        else if (a == "--gate")
            gate = true;
        else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    if (content_path.empty() || png.empty()) {
        std::cerr << "usage: tb_screenshot_check --content FILE [--script FILE] [--room NAME] "
                     "[--seed N] --frame N --png FILE [--gate]\n";
        return 2;
    }
    SDL_Init(0);

    // The game, played headless to the frame of the screenshot.
    const tb::Registry& registry = tb::game_registry();
    const tb::Content content =
        tb::load_content_file(content_path, registry, tb::game_room_checks());
    std::vector<tb::replay::ScriptLine> lines;
    if (!script_path.empty()) lines = tb::replay::parse_script(read(script_path), script_path);
    tb::replay::ScriptInput input(std::move(lines), script_path);
    std::ostream none(nullptr);
    tb::replay::TraceRecorder platform(registry, none);
    tb::Game game(registry, content, tb::Platform{platform, platform, platform}, seed, &platform);
    platform.attach(game);
    game.start(room.empty() ? 0 : content.room_index(room));
    for (std::uint64_t f = 1; f <= frame && !game.ended(); ++f) {
        input.before_frame(game, platform, f);
        game.run_frame();
    }
    const fs::path folder = fs::absolute(content_path).parent_path();

    Checker check;
    const Image shot(IMG_Load(png.c_str()));
    if (shot.empty()) {
        std::cerr << png << ": cannot be read as a picture\n";
        return 1;
    }
    const int W = shot.width(), H = shot.height();
    const tb::Room& r = game.room();
    check.note(png + ": " + std::to_string(W) + "x" + std::to_string(H) + ", frame " +
               std::to_string(frame) + ", room " + r.name);

    // Not blank, not one colour.
    {
        std::map<std::uint32_t, int> counts;
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2) {
                const Rgba p = shot.at(x, y);
                ++counts[static_cast<std::uint32_t>((p.r >> 3) << 10 | (p.g >> 3) << 5 |
                                                    (p.b >> 3))];
            }
        int most = 0, total = 0;
        for (const auto& [c, n] : counts) {
            most = std::max(most, n);
            total += n;
        }
        if (counts.size() < 16)
            check.fail("only " + std::to_string(counts.size()) + " colours: the window is blank");
        if (most > total * 0.97) check.fail("one colour covers 97% of the window");
    }

    // Where the room lies: as large as fits, centred.
    const double scale = std::min(W / r.width, H / r.height);
    const double room_w = r.width * scale, room_h = r.height * scale;
    const double ox = std::floor((W - room_w) / 2), oy = std::floor((H - room_h) / 2);
    const Area room_area{ox, oy, ox + room_w, oy + room_h};
    check.note("room at (" + fixed(ox) + ", " + fixed(oy) + ") scale " + fixed(scale * 100) + "%");

    // The room's background: its colour, or its picture.
    const std::optional<Rgba> ground = colour(r.background);
    Image ground_picture;
    if (!ground && !r.background.empty())
        ground_picture = rasterise(folder / r.background, static_cast<int>(std::lround(room_w)),
                                   static_cast<int>(std::lround(room_h)));
    auto background_at = [&](int x, int y) -> Rgba {
        if (ground) return *ground;
        if (!ground_picture.empty())
            return ground_picture.at(static_cast<int>((x - ox) / room_w * ground_picture.width()),
                                     static_cast<int>((y - oy) / room_h * ground_picture.height()));
        return Rgba{255, 255, 255, 255};
    };
    // The bars outside the room carry its background on: each is the colour of the room's edge
    // beside it. (With the gate up they are dimmed with the rest.)
    if (!gate) {
        int samples = 0, wrong = 0;
        const int left = static_cast<int>(std::ceil(ox)), right = static_cast<int>(ox + room_w) - 1;
        const int top = static_cast<int>(std::ceil(oy)), bottom = static_cast<int>(oy + room_h) - 1;
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2) {
                if (room_area.contains(x, y, 1.5)) continue;
                ++samples;
                const Rgba edge =
                    background_at(std::clamp(x, left, right), std::clamp(y, top, bottom));
                if (difference(shot.at(x, y), edge) > (ground ? 4 : 24)) ++wrong;
            }
        if (samples > 0)
            check.note("bars: " + std::to_string(samples) + " pixels checked, " +
                       std::to_string(wrong) + " not the room's edge");
        // A picture's edge is sampled here a pixel apart from where the game takes it: where the
        // picture changes along its edge (a flower at the bottom), a few bar pixels differ.
        if (wrong > (ground ? 0 : samples / 100))
            check.fail(std::to_string(wrong) + " pixels of the bars are not the room's background");
    }

    if (gate) {
        // The gate is up: a cream card in the middle, the game dimmed around it.
        const tb::parents::GateLayout g = tb::parents::gate_layout(W, H);
        int card = 0, cream = 0, around = 0, dimmed = 0;
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3) {
                const Rgba p = shot.at(x, y);
                if (g.card.contains(x, y)) {
                    ++card;
                    if (difference(p, Rgba{255, 244, 220, 255}) <= 6) ++cream;
                } else if (ground && room_area.contains(x, y, -2)) {
                    ++around;
                    // Dimmed: clearly darker than the room's own background.
                    const int lum = p.r + p.g + p.b, bg = ground->r + ground->g + ground->b;
                    if (lum < bg * 0.7) ++dimmed;
                }
            }
        check.note("gate card: " + std::to_string(cream) + " of " + std::to_string(card) +
                   " pixels cream; around it " + std::to_string(dimmed) + " of " +
                   std::to_string(around) + " dimmed");
        if (cream < card * 0.5) check.fail("no parental gate card in the middle of the window");
        if (around > 0 && dimmed < around * 0.9)
            check.fail("the game is not dimmed behind the gate");
        return check.failures == 0 ? 0 : 1;
    }

    // The instances as drawn: back to front, with the area each covers in the screenshot.
    const std::vector<tb::DrawItem> items = game.draw_list();
    std::vector<Area> areas;
    for (const tb::DrawItem& it : items) {
        const tb::Sprite& s = content.sprites[it.sprite];
        const double x0 = it.x - s.origin_x * it.xscale,
                     x1 = it.x + (s.width - s.origin_x) * it.xscale;
        const double y0 = it.y - s.origin_y * it.yscale,
                     y1 = it.y + (s.height - s.origin_y) * it.yscale;
        areas.push_back({ox + std::min(x0, x1) * scale, oy + std::min(y0, y1) * scale,
                         ox + std::max(x0, x1) * scale, oy + std::max(y0, y1) * scale});
    }

    // The background where no instance is.
    {
        int samples = 0, wrong = 0;
        for (int y = static_cast<int>(oy) + 2; y < room_area.bottom - 2; y += 4)
            for (int x = static_cast<int>(ox) + 2; x < room_area.right - 2; x += 4) {
                bool covered = false;
                for (const Area& a : areas) covered = covered || a.contains(x, y, 3);
                if (covered) continue;
                ++samples;
                if (!near_match(shot, x, y, background_at(x, y), ground ? 3 : 24)) ++wrong;
            }
        check.note("background: " + std::to_string(samples - wrong) + " of " +
                   std::to_string(samples) + " pixels as they should be");
        if (samples < 100)
            check.fail("too little background to check");
        else if (wrong > samples * 0.02)
            check.fail(std::to_string(wrong) + " of " + std::to_string(samples) +
                       " background pixels are not the background (something drawn where no "
                       "instance is?)");
    }

    // Each instance's picture at its place.
    int checked = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const tb::DrawItem& it = items[i];
        const tb::Sprite& s = content.sprites[it.sprite];
        const Area& a = areas[i];
        const std::string name = s.name + " at (" + fixed(it.x) + ", " + fixed(it.y) + ")";
        if (s.pictures.empty()) continue;
        const int frames = static_cast<int>(s.pictures.size());
        const std::string& picture = s.pictures[((it.frame % frames) + frames) % frames];
        const int pw = std::max(1, static_cast<int>(std::lround(a.right - a.left)));
        const int ph = std::max(1, static_cast<int>(std::lround(a.bottom - a.top)));
        const Image ref = rasterise(folder / picture, pw, ph);
        if (ref.empty()) {
            check.fail(name + ": its picture " + picture + " cannot be read here either");
            continue;
        }
        int tested = 0, matched = 0;
        double ref_change = 0, shot_change = 0;
        for (int y = static_cast<int>(a.top); y < a.bottom; y += 2) {
            for (int x = static_cast<int>(a.left); x < a.right; x += 2) {
                if (!room_area.contains(x, y, -1)) continue;
                bool hidden = false;
                for (std::size_t j = i + 1; j < items.size(); ++j)
                    hidden = hidden || areas[j].contains(x, y, 2);
                if (hidden) continue;
                // The picture's pixel for this screenshot pixel; a negative scale mirrors it.
                double u = (x + 0.5 - a.left) / (a.right - a.left);
                double v = (y + 0.5 - a.top) / (a.bottom - a.top);
                if (it.xscale < 0) u = 1 - u;
                if (it.yscale < 0) v = 1 - v;
                const int rx = static_cast<int>(u * ref.width());
                const int ry = static_cast<int>(v * ref.height());
                const Rgba p = ref.at(rx, ry);
                if (p.a < 250) continue;
                // Sharpness: how much the picture changes from one pixel to the next, here and
                // in the picture rasterised at the size it is shown. A picture rasterised
                // smaller and scaled up changes less.
                const Rgba next_x = ref.at(rx + (it.xscale < 0 ? -1 : 1), ry);
                const Rgba next_y = ref.at(rx, ry + (it.yscale < 0 ? -1 : 1));
                if (!s.silhouette && next_x.a >= 250 && next_y.a >= 250 && x + 1 < a.right &&
                    y + 1 < a.bottom) {
                    // Squared, so that an edge spread over two pixels counts for less than
                    // the same edge on one.
                    auto energy = [](Rgba m, Rgba n1, Rgba n2) {
                        const double d1 = difference(m, n1), d2 = difference(m, n2);
                        return d1 * d1 + d2 * d2;
                    };
                    ref_change += energy(p, next_x, next_y);
                    shot_change += energy(shot.at(x, y), shot.at(x + 1, y), shot.at(x, y + 1));
                }
                Rgba want = p;
                if (s.silhouette) {
                    // Over whatever lies behind it, which must then be the background alone.
                    bool behind = false;
                    for (std::size_t j = 0; j < i; ++j)
                        behind = behind || areas[j].contains(x, y, 2);
                    if (behind) continue;
                    want = blend(background_at(x, y),
                                 Rgba{tb::desktop::kShadowRed, tb::desktop::kShadowGreen,
                                      tb::desktop::kShadowBlue, 255},
                                 tb::desktop::kShadowStrength);
                }
                ++tested;
                if (near_match(shot, x, y, want, 40)) ++matched;
            }
        }
        if (tested < 30) {
            check.note(name + ": hidden or outside the room, not checked");
            continue;
        }
        ++checked;
        const double share = static_cast<double>(matched) / tested;
        const double sharp = ref_change > 0 ? shot_change / ref_change : 1;
        check.note(name + (s.silhouette ? " (silhouette)" : "") + ": " + fixed(share * 100) +
                   "% of " + std::to_string(tested) + " pixels match " + picture + ", " +
                   fixed(sharp * 100) + "% as sharp");
        if (share < 0.9)
            check.fail(name + ": only " + fixed(share * 100) +
                       "% of its picture is where it belongs");
        // Squashed and stretched (a wiggle), a picture keeps its own shape in its raster and
        // is drawn scaled along one side: only pictures at one scale on both sides are crisp.
        else if (tested >= 200 && std::abs(std::abs(it.xscale) - std::abs(it.yscale)) < 1e-9 &&
                 sharp < 0.8)
            check.fail(name + ": blurred, only " + fixed(sharp * 100) +
                       "% as sharp as its picture rasterised at the size it is shown");
    }
    if (checked == 0) check.fail("no instance's picture could be checked");
    return check.failures == 0 ? 0 : 1;
}
