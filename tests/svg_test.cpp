// The game's own SVG drawing: what each part of SVG the pictures use puts on the pixels, what
// files are refused, and that no damaged file does worse than be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/load.h"
#include "svg/draw.h"
#include "svg/read.h"

namespace tb::svg {
namespace {

struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool whole = false;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    // Covered pixels, each counted by its alpha (a pixel wholly covered counts 1).
    double area() const {
        double sum = 0;
        for (std::uint32_t p : pixels) sum += (p >> 24) / 255.0;
        return sum;
    }
};

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">" + body + "</svg>";
}

Drawn draw_text(const std::string& text, int w, int h) {
    std::string why;
    const auto picture = read(text, why);
    EXPECT_TRUE(picture) << why << "\n" << text;
    Drawn d;
    if (!picture) return d;
    const Fit f = fit(*picture, w, h);
    d.width = f.width;
    d.height = f.height;
    d.pixels.assign(static_cast<std::size_t>(f.width * f.height), 0);
    d.whole = draw(*picture, f.scale, {d.pixels.data(), f.width, f.height, f.width});
    return d;
}

TEST(Svg, EachPartOfSvgCoversWhatItShould) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        const char* what;
        std::string body;
        int size;  // the picture's side; drawn at that size unless `drawn` says
        int drawn;
        double area;    // pixels covered, counted by alpha
        double within;  // how far the area may be from that, as a share
    };
    const Case cases[] = {
        {"a rectangle", "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#f00\"/>", 20, 20,
         100, 0.001},
        {"a rectangle drawn twice the size", "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\"/>",
         20, 40, 400, 0.001},
        {"a circle", "<circle cx=\"20\" cy=\"20\" r=\"15\"/>", 40, 40, kPi * 225, 0.01},
        {"an ellipse turned",
         "<ellipse cx=\"20\" cy=\"20\" rx=\"16\" ry=\"6\" "
         "transform=\"rotate(30 20 20)\"/>",
         40, 40, kPi * 96, 0.01},
        {"a circle from two arcs", "<path d=\"M5 20 A15 15 0 0 1 35 20 A15 15 0 0 1 5 20 Z\"/>", 40,
         40, kPi * 225, 0.01},
        {"relative commands", "<path d=\"m5 5 h10 v10 h-10 z\"/>", 20, 20, 100, 0.001},
        {"a polygon", "<polygon points=\"0,0 20,0 0,20\"/>", 20, 20, 200, 0.005},
        {"a quadratic curve closed", "<path d=\"M0 20 Q10 0 20 20 Z\"/>", 20, 20, 2.0 / 3 * 20 * 10,
         0.01},
        {"even-odd leaves the hole",
         "<path fill-rule=\"evenodd\" d=\"M0 0 H20 V20 H0 Z M5 5 H15 V15 H5 Z\"/>", 20, 20, 300,
         0.001},
        {"nonzero fills the hole turning the same way",
         "<path d=\"M0 0 H20 V20 H0 Z M5 5 H15 V15 H5 Z\"/>", 20, 20, 400, 0.001},
        {"nonzero leaves a hole turning the other way",
         "<path d=\"M0 0 H20 V20 H0 Z M5 5 V15 H15 V5 Z\"/>", 20, 20, 300, 0.001},
        {"a stroked line with butt ends",
         "<line x1=\"4\" y1=\"10\" x2=\"36\" y2=\"10\" stroke=\"#000\" stroke-width=\"4\"/>", 40,
         40, 32 * 4, 0.005},
        {"a stroked line with round ends",
         "<line x1=\"4\" y1=\"10\" x2=\"36\" y2=\"10\" stroke=\"#000\" stroke-width=\"4\" "
         "stroke-linecap=\"round\"/>",
         40, 40, 32 * 4 + kPi * 4, 0.01},
        {"a dashed line",
         "<line x1=\"0\" y1=\"10\" x2=\"32\" y2=\"10\" stroke=\"#000\" "
         "stroke-width=\"2\" stroke-dasharray=\"4 4\"/>",
         40, 40, 16 * 2, 0.01},
        {"a stroke of a square, mitred",
         "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"#000\" "
         "stroke-width=\"4\"/>",
         40, 40, 24 * 24 - 16 * 16, 0.005},
        {"half opacity", "<rect width=\"10\" height=\"10\" opacity=\"0.5\"/>", 10, 10, 50, 0.01},
        {"a group's transform and fill",
         "<g transform=\"translate(10 0) scale(2)\" fill=\"#0f0\"><rect width=\"5\" "
         "height=\"5\"/></g>",
         20, 20, 100, 0.001},
        {"nothing in defs is drawn", "<defs><rect width=\"10\" height=\"10\"/></defs>", 10, 10, 0,
         0},
        {"fill none", "<rect width=\"10\" height=\"10\" fill=\"none\"/>", 10, 10, 0, 0},
        {"a rectangle of no width", "<rect width=\"-20\" height=\"20\" rx=\"3\"/>", 20, 20, 0, 0},
        {"paint given in a style attribute",
         "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" "
         "style=\"fill:none; stroke:#000;stroke-width : 2\"/>",
         20, 20, 12 * 12 - 8 * 8, 0.005},
    };
    for (const Case& c : cases) {
        const Drawn d = draw_text(svg(c.size, c.size, c.body), c.drawn, c.drawn);
        EXPECT_TRUE(d.whole) << c.what;
        EXPECT_NEAR(d.area(), c.area, c.area * c.within + 1e-9) << c.what;
    }
}

TEST(Svg, ColoursAndGradientsArePaintedAsWritten) {
    const Drawn flat =
        draw_text(svg(4, 4, "<rect width=\"4\" height=\"4\" fill=\"#3b2a4a\"/>"), 4, 4);
    EXPECT_EQ(flat.at(1, 1), 0xff3b2a4au);
    const Drawn shorthand =
        draw_text(svg(4, 4, "<rect width=\"4\" height=\"4\" fill=\"#fa0\"/>"), 4, 4);
    EXPECT_EQ(shorthand.at(2, 2), 0xffffaa00u);
    // A colour at part opacity keeps its own colour; its alpha is the opacity.
    const Drawn faint = draw_text(
        svg(4, 4, "<rect width=\"4\" height=\"4\" fill=\"#ff0000\" fill-opacity=\"0.35\"/>"), 4, 4);
    EXPECT_EQ(faint.at(1, 1) & 0xffffff, 0xff0000u);
    EXPECT_NEAR(faint.alpha(1, 1), 89, 1);
    // A later shape covers an earlier one.
    const Drawn covered = draw_text(svg(4, 4,
                                        "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/>"
                                        "<rect width=\"2\" height=\"4\" fill=\"#0000ff\"/>"),
                                    4, 4);
    EXPECT_EQ(covered.at(0, 0), 0xff0000ffu);
    EXPECT_EQ(covered.at(3, 0), 0xffff0000u);
    // A gradient from top to bottom.
    const Drawn sky = draw_text(
        svg(10, 100,
            "<defs><linearGradient id=\"sky\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
            "<stop offset=\"0\" stop-color=\"#000000\"/><stop offset=\"1\" style=\"stop-color: "
            "#ffffff\"/>"
            "</linearGradient></defs><rect width=\"10\" height=\"100\" fill=\"url(#sky)\"/>"),
        10, 100);
    auto grey = [&](int y) { return static_cast<int>(sky.at(5, y) & 0xff); };
    EXPECT_LE(grey(0), 4);
    EXPECT_NEAR(grey(50), 128, 4);
    EXPECT_GE(grey(99), 251);
    EXPECT_EQ(sky.alpha(5, 50), 255);
    // A radial one, from its centre out to its radius and as the last stop beyond.
    const Drawn sun =
        draw_text(svg(100, 100,
                      "<defs><radialGradient id=\"sun\"><stop offset=\"0\" stop-color=\"#000000\"/>"
                      "<stop offset=\"1\" stop-color=\"#ffffff\"/></radialGradient></defs>"
                      "<rect width=\"100\" height=\"100\" fill=\"url(#sun)\"/>"),
                  100, 100);
    auto sun_grey = [&](int x, int y) { return static_cast<int>(sun.at(x, y) & 0xff); };
    EXPECT_LE(sun_grey(50, 50), 4);
    EXPECT_NEAR(sun_grey(75, 50), 128, 6);
    EXPECT_NEAR(sun_grey(50, 25), 128, 6);
    EXPECT_EQ(sun_grey(2, 2), 255);
    // A diagonal gradient across a box that is not square runs corner to corner of the box:
    // the other two corners are half way.
    const Drawn across =
        draw_text(svg(200, 50,
                      "<defs><linearGradient id=\"d\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                      "<stop offset=\"0\" stop-color=\"#000000\"/><stop offset=\"1\" "
                      "stop-color=\"#ffffff\"/></linearGradient></defs>"
                      "<rect width=\"200\" height=\"50\" fill=\"url(#d)\"/>"),
                  200, 50);
    auto across_grey = [&](int x, int y) { return static_cast<int>(across.at(x, y) & 0xff); };
    EXPECT_NEAR(across_grey(199, 0), 128, 6);
    EXPECT_NEAR(across_grey(0, 49), 128, 6);
    EXPECT_LE(across_grey(0, 0), 6);
    EXPECT_GE(across_grey(199, 49), 249);
    // A gradient that is not there paints nothing.
    const Drawn missing =
        draw_text(svg(4, 4, "<rect width=\"4\" height=\"4\" fill=\"url(#no)\"/>"), 4, 4);
    EXPECT_EQ(missing.area(), 0);
}

TEST(Svg, ThePictureKeepsItsShapeInTheSizeAsked) {
    std::string why;
    const auto wide = read(svg(512, 256, ""), why);
    ASSERT_TRUE(wide);
    const Fit in_square = fit(*wide, 200, 200);
    EXPECT_EQ(in_square.width, 200);
    EXPECT_EQ(in_square.height, 100);
    EXPECT_DOUBLE_EQ(in_square.scale, 200.0 / 512);
    const Fit in_tall = fit(*wide, 1088, 2000);
    EXPECT_EQ(in_tall.width, 1088);
    EXPECT_EQ(in_tall.height, 544);
    // A viewBox smaller than the picture's size scales what is in it.
    const Drawn doubled = draw_text(
        "<svg width=\"20\" height=\"20\" viewBox=\"0 0 10 10\"><rect width=\"5\" "
        "height=\"5\"/></svg>",
        20, 20);
    EXPECT_NEAR(doubled.area(), 100, 0.1);
    EXPECT_EQ(doubled.alpha(9, 9), 255);
    EXPECT_EQ(doubled.alpha(10, 10), 0);
    // A view box of another shape than the picture keeps its own, in the middle.
    const Drawn boxed = draw_text(
        "<svg width=\"200\" height=\"100\" viewBox=\"0 0 100 100\"><rect width=\"100\" "
        "height=\"100\"/></svg>",
        200, 100);
    EXPECT_EQ(boxed.alpha(10, 50), 0);
    EXPECT_EQ(boxed.alpha(60, 50), 255);
    EXPECT_EQ(boxed.alpha(190, 50), 0);
    EXPECT_NEAR(boxed.area(), 100 * 100, 1);
}

TEST(Svg, AFileThatIsNotAnSvgOfThisKindIsRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"", "not an SVG"},
        {"just words", "not an SVG"},
        {"<html><body/></html>", "not an SVG"},
        {"<svg></svg>", "no size"},
        {"<svg width=\"0\" height=\"10\"></svg>", "no size"},
        {"<svg width=\"1e999\" height=\"10\"></svg>", "no size"},
        {"<svg width=\"10\" height=\"10\"><g><rect width=\"5\" height=\"5\"/>", "cut short"},
        {"<svg width=\"10\" height=\"10\"><rect width=\"5\" height=\"5", "cut short"},
        {"<svg width=\"10\" height=\"10\"><g></rect></g></svg>", "do not match"},
        {"<svg width=\"10\" height=\"10\">" + std::string(100, ' ') +
             [] {
                 std::string deep;
                 for (int i = 0; i < 100; ++i) deep += "<g>";
                 return deep;
             }(),
         "nested"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(read(c.text, why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every shortened copy and every copy with a byte spoiled of a real picture is read and drawn,
// or refused; an SVG cut before its end is always refused.
TEST(Svg, DamagedCopiesOfAPictureAreDrawnOrRefusedNeverWorse) {
    const std::filesystem::path path =
        std::filesystem::path(builtin_content_path()).parent_path() / "pictures/animals/bee.svg";
    const std::string whole = file_text(path);
    ASSERT_GT(whole.size(), 1000u) << path;
    const std::size_t end = whole.rfind("</svg>");
    std::vector<std::uint32_t> pixels(64 * 64);
    auto try_text = [&](const std::string& text) {
        std::string why;
        const auto picture = read(text, why);
        if (!picture) return false;
        const Fit f = fit(*picture, 64, 64);
        std::fill(pixels.begin(), pixels.end(), 0);
        draw(*picture, f.scale, {pixels.data(), f.width, f.height, 64});
        return true;
    };
    for (std::size_t n = 0; n < end; n += 13)
        EXPECT_FALSE(try_text(whole.substr(0, n))) << "cut at " << n;
    EXPECT_TRUE(try_text(whole));
    const char spoilers[] = {'<', '>', '"', '/', '-', 'e', '9', '\0'};
    int drawn = 0;
    for (std::size_t i = 0; i < whole.size(); i += 7) {
        std::string copy = whole;
        copy[i] = spoilers[i % sizeof spoilers];
        drawn += try_text(copy);
    }
    EXPECT_GT(drawn, 0);  // most spoiled bytes still leave a picture to draw
}

TEST(Svg, APictureThatWouldTakeTooManyPointsOrTooLongIsNotDrawnWhole) {
    std::string d = "M0 0";
    for (int i = 0; i < 40000; ++i) d += " C0 0 100000 100000 0 64";
    const Drawn d1 = draw_text(svg(64, 64, "<path d=\"" + d + "\"/>"), 64, 64);
    EXPECT_FALSE(d1.whole);
    // Curves wholly outside the picture cost only their control points.
    std::string far = "M-100 -100";
    for (int i = 0; i < 40000; ++i) far += " C-5000 -100 -100 -5000 -100 -100";
    const Drawn d2 = draw_text(svg(64, 64, "<path d=\"" + far + "\"/>"), 64, 64);
    EXPECT_TRUE(d2.whole);
    EXPECT_EQ(d2.area(), 0);
    // A short file whose drawing would take for ever (a wide stroke in dashes of an eighth of a
    // unit, each with round ends, back and forth across the picture) is given up.
    std::string back_and_forth = "M0 128";
    for (int i = 0; i < 8; ++i) back_and_forth += " L256 128 L0 128";
    const Drawn d3 = draw_text(svg(256, 256,
                                   "<path d=\"" + back_and_forth +
                                       "\" fill=\"none\" stroke=\"#000\" stroke-width=\"300\" "
                                       "stroke-dasharray=\"0.125\" stroke-linecap=\"round\"/>"),
                               1024, 1024);
    EXPECT_FALSE(d3.whole);
}

// A gradient of many stops painting many shapes: its stops are read once, into one table, and
// not again for each shape (a title of 50,000 stops on 2,000 circles once took seconds a frame).
TEST(Svg, AGradientsStopsAreReadOnceHoweverManyShapesUseIt) {
    constexpr int kStops = 3000, kCircles = 400;
    std::string body = "<defs><linearGradient id=\"many\">";
    for (int i = 0; i < kStops; ++i)
        body += "<stop offset=\"" + std::to_string(static_cast<double>(i) / kStops) +
                "\" stop-color=\"" + (i % 2 ? "#ff0000" : "#0000ff") + "\"/>";
    body +=
        "</linearGradient><linearGradient id=\"unused\"><stop offset=\"0\"/>"
        "<stop offset=\"1\" stop-color=\"#fff\"/></linearGradient></defs>";
    for (int i = 0; i < kCircles; ++i)
        body += "<circle cx=\"" + std::to_string(4 + (i % 20) * 6) + "\" cy=\"" +
                std::to_string(4 + (i / 20) * 6) +
                "\" r=\"3\" fill=\"url(#many)\" "
                "stroke=\"url(#many)\"/>";
    std::string why;
    const auto picture = read(svg(128, 128, body), why);
    ASSERT_TRUE(picture) << why;
    std::vector<std::uint32_t> pixels(128 * 128, 0);
    DrawWork work;
    EXPECT_TRUE(draw(*picture, 1, {pixels.data(), 128, 128, 128}, &work));
    EXPECT_EQ(work.gradient_tables, 1u) << "one table for the gradient used, none for the other";
    EXPECT_LE(work.stops_read, static_cast<std::size_t>(kStops));
    // And it is painted: a circle's middle is covered in a colour of the gradient.
    EXPECT_EQ(pixels[4 * 128 + 4] >> 24, 0xffu);
}

// Many gradients and many paints naming them: each paint finds its gradient in one look (150,000
// of each once took 25 s to read), the last gradient of an id with stops, or none.
TEST(Svg, EachPaintFindsTheGradientItNamesInOneLook) {
    constexpr int kGradients = 2000;
    std::string body = "<defs>";
    for (int i = 0; i < kGradients; ++i)
        body += "<linearGradient id=\"g" + std::to_string(i) +
                "\"><stop offset=\"0\" stop-color=\"#" + (i % 2 ? "ff0000" : "00ff00") +
                "\"/></linearGradient>";
    // A second "g7" with stops wins over the first; a "g8" with none does not.
    body +=
        "<linearGradient id=\"g7\"><stop stop-color=\"#0000ff\"/></linearGradient>"
        "<linearGradient id=\"g8\"></linearGradient></defs>";
    for (int i = 0; i < kGradients; ++i)
        body += "<rect width=\"1\" height=\"1\" fill=\"url(#g" + std::to_string(i) + ")\"/>";
    body += "<rect width=\"1\" height=\"1\" fill=\"url(#nothing)\"/>";
    std::string why;
    ReadWork work;
    const auto picture = read(svg(8, 8, body), why, &work);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(work.gradients_looked_at, static_cast<std::size_t>(kGradients + 1));
    ASSERT_EQ(picture->shapes.size(), static_cast<std::size_t>(kGradients + 1));
    auto painted_by = [&](int shape) {
        const Paint& p = picture->shapes[static_cast<std::size_t>(shape)].style.fill;
        return p.kind == Paint::Kind::Gradient
                   ? picture->gradients[static_cast<std::size_t>(p.gradient)].stops.front().rgb
                   : 0xdeadu;
    };
    EXPECT_EQ(painted_by(0), 0x00ff00u);
    EXPECT_EQ(painted_by(1999), 0xff0000u);
    EXPECT_EQ(painted_by(7), 0x0000ffu);
    EXPECT_EQ(painted_by(8), 0x00ff00u);
    EXPECT_EQ(picture->shapes.back().style.fill.kind, Paint::Kind::None);
}

}  // namespace
}  // namespace tb::svg
