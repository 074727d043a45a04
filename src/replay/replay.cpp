#include "replay/replay.h"

#include <algorithm>
#include <stdexcept>

#include "session/session.h"

namespace tb::replay {

std::optional<std::pair<double, double>> object_point(const Game& game, KindId kind) {
    const Instance* inst = game.first_instance(kind);
    if (!inst) return std::nullopt;
    if (auto box = game.bounding_box(*inst))
        return std::pair{(box->left + box->right) / 2, (box->top + box->bottom) / 2};
    return std::pair{inst->x, inst->y};
}

ScriptInput::ScriptInput(std::vector<ScriptLine> lines, std::string file)
    : m_lines(std::move(lines)),
      m_file(std::move(file)),
      m_last_frame(m_lines.empty() ? 0 : m_lines.back().frame) {}

ScriptInput::ScriptInput(std::string text, std::string file, std::uint64_t last_frame)
    : m_text(std::make_unique<const std::string>(std::move(text))),
      m_file(std::move(file)),
      m_last_frame(last_frame) {
    m_reader.emplace(*m_text, m_file);
}

ScriptInput ScriptInput::from_text(std::string text, std::string file) {
    std::uint64_t last = 0;
    ScriptReader check(text, file);
    for (ScriptLine line; check.next(line);) last = line.frame;
    return ScriptInput(std::move(text), std::move(file), last);
}

const ScriptLine* ScriptInput::peek() {
    if (m_taken) {
        m_taken = false;
        if (m_reader)
            m_due.reset();
        else
            ++m_next;
    }
    if (!m_reader) return m_next < m_lines.size() ? &m_lines[m_next] : nullptr;
    if (!m_due) {
        ScriptLine line;
        if (m_reader->next(line)) m_due = std::move(line);
    }
    return m_due ? &*m_due : nullptr;
}

void ScriptInput::before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) {
    for (const ScriptLine* due = peek(); due && due->frame == frame; due = peek()) {
        const ScriptLine& line = *due;
        m_taken = true;
        auto fail = [&](const std::string& what) {
            throw ScriptError(m_file + ":" + std::to_string(line.line) + ": " + what);
        };
        switch (line.kind) {
            case LineKind::Ad:
                game.queue_ad_event(line.ad);
                break;
            case LineKind::Orientation:
                platform.display_orientation = line.number;
                break;
            case LineKind::SdkLoaded:
                platform.interstitial_loaded = line.number != 0;
                break;
            case LineKind::SdkCount:
                platform.interstitials = static_cast<int>(line.number);
                break;
            case LineKind::Press:
            case LineKind::Release:
            case LineKind::Move:
            case LineKind::Tap: {
                double x = line.x, y = line.y;
                if (!line.object.empty()) {
                    auto kind = game.registry().find_kind(line.object);
                    if (!kind) fail("unknown object \"" + line.object + "\"");
                    auto point = object_point(game, *kind);
                    if (!point)
                        fail("frame " + std::to_string(frame) + ": no instance of " + line.object +
                             " in room " + game.room().name);
                    std::tie(x, y) = *point;
                }
                if (line.kind == LineKind::Move || line.kind == LineKind::Press ||
                    line.kind == LineKind::Tap)
                    game.queue_pointer(
                        {line.kind == LineKind::Move ? PointerAction::Move : PointerAction::Press,
                         x, y});
                if (line.kind == LineKind::Release || line.kind == LineKind::Tap)
                    game.queue_pointer({PointerAction::Release, x, y});
                break;
            }
        }
    }
}

void run_replay(const Registry& registry, const Content& content, const ReplayOptions& options,
                InputSource& input, std::ostream& trace) {
    int start = 0;
    if (!options.start_room.empty()) {
        start = content.room_index(options.start_room);
        if (start < 0) throw std::invalid_argument("no room named " + options.start_room);
    }
    TraceRecorder platform(registry, trace);
    for (const std::string& name : options.watch) {
        auto kind = registry.find_kind(name);
        if (!kind) throw std::invalid_argument("--watch: unknown object " + name);
        platform.watch(*kind);
    }
    // The recorder is the platform itself: it carries out nothing and writes down every call.
    session::Session session({
        .registry = registry,
        .content = content,
        .services = Platform{platform, platform, platform},
        .watchers = {&platform, options.observer},
        .input = [&](Game& game,
                     std::uint64_t frame) { input.before_frame(game, platform, frame); },
    });
    Game& game = session.new_game(options.seed);
    platform.attach(game);
    tap::set_say_again_delay(game, options.say_again_delay);
    game.start(start);

    const std::uint64_t frames =
        options.frames ? *options.frames : std::max<std::uint64_t>(600, input.last_frame() + 200);
    for (std::uint64_t f = 1; f <= frames && !game.ended(); ++f) session.step();
}

}  // namespace tb::replay
