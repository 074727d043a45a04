#include "replay/script.h"

#include <charconv>
#include <cmath>

#include "host/json_text.h"

namespace tb::replay {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view next_word(std::string_view& s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    s = trim(s);
    return word;
}

// The line up to its comment: a # outside a JSON string (an ad event's "note": "a # inside"
// keeps its #).
std::string_view without_comment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '#')
            return line.substr(0, i);
    }
    return line;
}

bool to_number(std::string_view word, double& out) {
    if (word.empty()) return false;
    std::string text(word);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool to_frame(std::string_view word, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && p == word.data() + word.size() && out >= 1;
}

}  // namespace

AdEvent read_ad_event(const nlohmann::ordered_json& map) {
    AdEvent event;
    const auto type = map.find("type");
    if (type == map.end())
        event.type = AdEventType::None;
    else if (type->is_string())
        event.type = ad_event_type(type->get_ref<const std::string&>());
    else
        event.type = AdEventType::Other;
    event.map = map.dump();
    return event;
}

ScriptReader::ScriptReader(std::string_view text, std::string file)
    : m_text(text), m_file(std::move(file)) {
    if (m_text.starts_with("\xEF\xBB\xBF")) m_text.remove_prefix(3);
}

std::vector<ScriptLine> parse_script(std::string_view text, const std::string& file) {
    std::vector<ScriptLine> lines;
    ScriptReader reader(text, file);
    for (ScriptLine line; reader.next(line);) lines.push_back(std::move(line));
    return lines;
}

bool ScriptReader::next(ScriptLine& out) {
    std::string_view& text = m_text;
    const std::string& file = m_file;
    int& number = m_number;
    std::uint64_t& last_frame = m_last_frame;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++number;
        auto fail = [&](const std::string& what) -> void {
            throw ScriptError(file + ":" + std::to_string(number) + ": " + what);
        };

        // A script is text: a NUL is told as itself, not as whatever the line then lacks.
        if (const std::size_t nul = raw.find('\0'); nul != std::string_view::npos)
            fail("a NUL byte at column " + std::to_string(nul + 1) + " (a script is text)");
        std::string_view s = trim(without_comment(raw));
        if (s.empty()) continue;

        ScriptLine line;
        line.line = number;
        const std::string_view frame_word = next_word(s);
        if (!to_frame(frame_word, line.frame))
            fail("expected a frame number (1 or more), found \"" + std::string(frame_word) + "\"");
        if (line.frame > kLastFrame)
            fail("frame " + std::to_string(line.frame) + ": frames go up to " +
                 std::to_string(kLastFrame));
        if (line.frame < last_frame)
            fail("frame " + std::to_string(line.frame) + " comes after frame " +
                 std::to_string(last_frame));
        last_frame = line.frame;

        const std::string_view verb = next_word(s);
        if (verb == "ad") {
            line.kind = LineKind::Ad;
            nlohmann::ordered_json map;
            try {
                map = parse_ordered_json_strictly(s);
            } catch (const JsonTextError& e) {
                fail(std::string("the ad event is not valid JSON: ") + e.what());
            }
            if (!map.is_object()) fail("the ad event must be a JSON object");
            line.ad = read_ad_event(map);
            out = std::move(line);
            return true;
        }
        if (verb == "press" || verb == "release" || verb == "move" || verb == "tap") {
            line.kind = verb == "press"     ? LineKind::Press
                        : verb == "release" ? LineKind::Release
                        : verb == "move"    ? LineKind::Move
                                            : LineKind::Tap;
            const std::string_view a = next_word(s);
            if (!a.empty() && a.front() == '@') {
                line.object = std::string(a.substr(1));
                if (line.object.empty()) fail("expected an object name after @");
            } else {
                const std::string_view b = next_word(s);
                if (!to_number(a, line.x) || !to_number(b, line.y))
                    fail(std::string(verb) + " needs a point: X Y or @OBJECT");
            }
        } else if (verb == "orientation") {
            line.kind = LineKind::Orientation;
            if (!to_number(next_word(s), line.number)) fail("orientation needs a number");
        } else if (verb == "sdk") {
            const std::string_view what = next_word(s);
            const std::string_view value = next_word(s);
            if (what == "interstitial_loaded") {
                line.kind = LineKind::SdkLoaded;
                if (value == "true")
                    line.number = 1;
                else if (value == "false")
                    line.number = 0;
                else
                    fail("sdk interstitial_loaded needs true or false");
            } else if (what == "interstitials") {
                line.kind = LineKind::SdkCount;
                if (!to_number(value, line.number) || line.number < 0 ||
                    line.number != std::floor(line.number) || line.number > 1000000)
                    fail("sdk interstitials needs a whole number from 0");
            } else {
                fail("sdk needs interstitial_loaded or interstitials");
            }
        } else {
            fail("unknown input \"" + std::string(verb) +
                 "\" (expected press, release, move, tap, ad, orientation or sdk)");
        }
        if (!trim(s).empty())
            fail("unexpected \"" + std::string(trim(s)) + "\" at the end of the line");
        out = std::move(line);
        return true;
    }
    return false;
}

}  // namespace tb::replay
