#include "options.h"

#include <algorithm>
#include <charconv>

#include "replay/script.h"

namespace tb::desktop {
namespace {

std::uint64_t whole_number(const std::string& option, std::string_view text) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw OptionError(option + " needs a whole number, not \"" + std::string(text) + "\"");
    return v;
}

// A frame number: no further than a script may go.
std::uint64_t frame_number(const std::string& option, std::string_view text, std::uint64_t low) {
    const std::uint64_t v = whole_number(option, text);
    if (v < low || v > replay::kLastFrame)
        throw OptionError(option + " needs a frame from " + std::to_string(low) + " to " +
                          std::to_string(replay::kLastFrame) + ", not " + std::string(text));
    return v;
}

Screenshot screenshot(const std::string& value) {
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon + 1 >= value.size())
        throw OptionError("--screenshot needs FRAME:FILE, not \"" + value + "\"");
    return {frame_number("--screenshot", std::string_view(value).substr(0, colon), 0),
            value.substr(colon + 1)};
}

std::pair<int, int> window_size(const std::string& value) {
    const auto x = value.find_first_of("xX");
    auto side = [&](std::string_view text) {
        const std::uint64_t v = x == std::string::npos ? 0 : whole_number("--window", text);
        if (v < 64 || v > 16384)
            throw OptionError("--window needs WIDTHxHEIGHT, each from 64 to 16384, not \"" + value +
                              "\"");
        return static_cast<int>(v);
    };
    if (x == std::string::npos) side("");
    return {side(std::string_view(value).substr(0, x)),
            side(std::string_view(value).substr(x + 1))};
}

}  // namespace

const char* const kUsage =
    "usage: tindlebox [--content FILE] [--sounds DIR] [--room NAME] [--seed N]\n"
    "                 [--fullscreen] [--window WxH]\n"
    "                 [--script FILE | --autoplay] [--trace FILE] [--screenshot FRAME:FILE]... "
    "[--frames N]\n"
    "                 [--unpaced] [--renderer software|accelerated|auto] [--verbose]\n"
    "  --renderer (or TINDLEBOX_RENDERER) forces SDL's software renderer or the accelerated one;\n"
    "  by default the accelerated one is used only with a graphics card.\n"
    "  --autoplay plays every activity through as a child who knows the answers, then ends.\n"
    "  F11 switches between a window and the full screen; Escape leaves the full screen.\n";

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionError(a + " needs a value");
            return args[++i];
        };
        if (a == "--content")
            o.content = value();
        else if (a == "--sounds")
            o.sounds = value();
        else if (a == "--room")
            o.room = value();
        else if (a == "--script")
            o.script = value();
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--trace")
            o.trace = value();
        else if (a == "--screenshot")
            o.screenshots.push_back(screenshot(value()));
        else if (a == "--frames")
            o.frames = frame_number(a, value(), 1);
        else if (a == "--seed")
            o.seed = whole_number(a, value());
        else if (a == "--window")
            o.window = window_size(value());
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--unpaced")
            o.pace = Pace::Unpaced;
        else if (a == "--renderer") {
            const std::string& v = value();
            const auto mode = parse_renderer_mode(v);
            if (!mode)
                throw OptionError("--renderer needs software, accelerated or auto, not \"" + v +
                                  "\"");
            o.renderer = *mode;
        } else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else
            throw OptionError("unknown option " + a);
    }
    if (o.autoplay && !o.script.empty())
        throw OptionError("--autoplay and --script cannot go together");
    std::stable_sort(o.screenshots.begin(), o.screenshots.end(),
                     [](const Screenshot& x, const Screenshot& y) { return x.frame < y.frame; });
    return o;
}

}  // namespace tb::desktop
