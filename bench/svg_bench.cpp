// The game's SVG drawing (src/svg): the title's full-window background at the size the
// desktop opens on a 1280x800 screen, and every picture of the content at a button's size,
// each read from its text and drawn as the desktop's picture cache does.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench.h"
#include "content/load.h"
#include "svg/draw.h"
#include "svg/read.h"

namespace tb::bench {
namespace {

namespace fs = std::filesystem;

fs::path pictures_folder() {
    return fs::path(builtin_content_path()).parent_path() / "pictures";
}

std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads and draws the text at w x h; the number of pixels drawn.
std::size_t read_and_draw(const std::string& text, int w, int h, std::vector<std::uint32_t>& px) {
    std::string why;
    const auto picture = svg::read(text, why);
    if (!picture) return 0;
    const svg::Fit f = svg::fit(*picture, w, h);
    px.assign(static_cast<std::size_t>(f.width * f.height), 0);
    svg::draw(*picture, f.scale, {px.data(), f.width, f.height, f.width});
    return px.size();
}

void title_background(benchmark::State& state) {
    const std::string text = text_of(pictures_folder() / "backgrounds" / "title.svg");
    std::vector<std::uint32_t> px;
    std::size_t drawn = 0;
    for (auto _ : state) {
        drawn = read_and_draw(text, 1088, 680, px);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetLabel(std::to_string(drawn) + " pixels");
}

void every_picture(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& entry : fs::recursive_directory_iterator(pictures_folder()))
        if (entry.path().extension() == ".svg") texts.push_back(text_of(entry.path()));
    std::vector<std::uint32_t> px;
    for (auto _ : state) {
        for (const std::string& t : texts) {
            read_and_draw(t, 136, 136, px);
            benchmark::DoNotOptimize(px.data());
        }
    }
    state.counters["pictures"] = static_cast<double>(texts.size());
    state.SetLabel(std::to_string(texts.size()) + " pictures");
}

// A title of a hostile kind: one gradient of 50,000 stops painting 2,000 small circles (1 MB),
// drawn at the title's size.
void many_stops(benchmark::State& state) {
    std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800"><defs>)"
                       R"(<linearGradient id="g">)";
    for (int i = 0; i < 50000; ++i)
        text += "<stop offset=\"" + std::to_string(i / 50000.0) + "\" stop-color=\"#" +
                (i % 2 ? "ff0000" : "0000ff") + "\"/>";
    text += "</linearGradient></defs>";
    for (int i = 0; i < 2000; ++i)
        text += "<circle cx=\"" + std::to_string(10 + (i % 50) * 25) + "\" cy=\"" +
                std::to_string(10 + (i / 50) * 19) + "\" r=\"8\" fill=\"url(#g)\"/>";
    text += "</svg>";
    std::vector<std::uint32_t> px;
    for (auto _ : state) {
        read_and_draw(text, 1088, 680, px);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB of SVG");
}

// 150,000 gradients, each named by a shape: read only.
void many_references(benchmark::State& state) {
    std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
    for (int i = 0; i < 150000; ++i)
        text += "<linearGradient id=\"g" + std::to_string(i) + "\"><stop/></linearGradient>";
    for (int i = 0; i < 150000; ++i)
        text += "<rect width=\"1\" height=\"1\" fill=\"url(#g" + std::to_string(i) + ")\"/>";
    text += "</svg>";
    for (auto _ : state) {
        std::string why;
        auto picture = svg::read(text, why);
        benchmark::DoNotOptimize(picture);
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB of SVG");
}

}  // namespace

void register_svg_benchmarks() {
    benchmark::RegisterBenchmark("svg/many_stops_1088x680", many_stops)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("svg/many_references_read", many_references)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("svg/title_background_1088x680", title_background)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("svg/every_picture_136x136", every_picture)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace tb::bench
