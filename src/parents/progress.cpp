#include "parents/progress.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "drag/piece.h"
#include "flow/activity_runs.h"

namespace tb::parents {
namespace {

using nlohmann::json;

// A piece dragged this far from where it stands and let go off its shadows is a wrong answer;
// a tap on a piece, or a small slip of the finger, is not.
constexpr double kDraggedAway = 40;

bool is_count(const json& j, const char* key) {
    return !j.contains(key) || (j[key].is_number_integer() && j[key].get<long long>() >= 0 &&
                                j[key].get<long long>() <= 1'000'000'000);
}

int count_of(const json& j, const char* key) {
    return j.contains(key) ? static_cast<int>(j[key].get<long long>()) : 0;
}

}  // namespace

std::string progress_text(const Progress& p) {
    json activities = json::object(), rooms = json::object();
    for (const auto& [first_room, a] : p.activities)
        activities[first_room] = {
            {"finished", a.finished}, {"first_try", a.first_try}, {"last_played", a.last_played}};
    for (const auto& [room, r] : p.rooms)
        rooms[room] = {{"finished", r.finished}, {"wrong", r.wrong}};
    return json{{"version", 1}, {"activities", activities}, {"rooms", rooms}}.dump(1) + "\n";
}

std::optional<Progress> progress_from_text(std::string_view text) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Progress p;
    if (j.contains("activities")) {
        if (!j["activities"].is_object()) return std::nullopt;
        for (const auto& [key, a] : j["activities"].items()) {
            if (!a.is_object() || !is_count(a, "finished") || !is_count(a, "first_try"))
                return std::nullopt;
            if (a.contains("last_played") && !a["last_played"].is_string()) return std::nullopt;
            ActivityRecord r{count_of(a, "finished"), count_of(a, "first_try"),
                             a.value("last_played", std::string())};
            if (r.first_try > r.finished) return std::nullopt;
            p.activities[key] = r;
        }
    }
    if (j.contains("rooms")) {
        if (!j["rooms"].is_object()) return std::nullopt;
        for (const auto& [key, r] : j["rooms"].items()) {
            if (!r.is_object() || !is_count(r, "finished") || !is_count(r, "wrong"))
                return std::nullopt;
            p.rooms[key] = {count_of(r, "finished"), count_of(r, "wrong")};
        }
    }
    return p;
}

std::vector<ActivityLine> activity_lines(const Progress& progress) {
    std::vector<ActivityLine> lines;
    for (const flow::ActivityRun& run : flow::kActivityRuns) {
        ActivityLine line{std::string(run.name), std::string(run.first_room), {}};
        if (auto it = progress.activities.find(run.first_room); it != progress.activities.end())
            line.record = it->second;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<HardRoom> hardest_rooms(const Progress& progress, const Content& content,
                                    std::size_t count) {
    std::vector<HardRoom> hard;
    for (const flow::ActivityRun& run : flow::kActivityRuns) {
        const int first = content.room_index(run.first_room);
        const int last = content.room_index(run.last_room);
        if (first < 0 || last < first) continue;
        for (int i = first; i <= last; ++i) {
            const std::string& name = content.rooms[static_cast<std::size_t>(i)].name;
            auto it = progress.rooms.find(name);
            if (it == progress.rooms.end() || it->second.wrong == 0) continue;
            hard.push_back({std::string(run.name), i - first + 1, name, it->second});
        }
    }
    auto per_finish = [](const HardRoom& h) {
        return static_cast<double>(h.record.wrong) / std::max(1, h.record.finished);
    };
    std::stable_sort(hard.begin(), hard.end(), [&](const HardRoom& a, const HardRoom& b) {
        if (per_finish(a) != per_finish(b)) return per_finish(a) > per_finish(b);
        return a.record.wrong > b.record.wrong;
    });
    if (hard.size() > count) hard.resize(count);
    return hard;
}

ProgressWatcher::ProgressWatcher(const Registry& registry, const Content& content,
                                 Progress& progress)
    : m_progress(progress),
      m_activity_of_room(content.rooms.size(), -1),
      m_celebration(registry.find_kind("obj_particle_controller")),
      m_no(registry.find_sound("snd_no")) {
    for (std::size_t a = 0; a < flow::kActivityRuns.size(); ++a) {
        const int first = content.room_index(flow::kActivityRuns[a].first_room);
        const int last = content.room_index(flow::kActivityRuns[a].last_room);
        if (first < 0 || last < first) continue;
        for (int i = first; i <= last; ++i)
            m_activity_of_room[static_cast<std::size_t>(i)] = static_cast<int>(a);
    }
}

void ProgressWatcher::room_entered(const Game&) {
    m_wrong_here = 0;
    m_finished_here = false;
    m_held.clear();
}

// A room played again from its start can be finished again; its wrong answers still count.
void ProgressWatcher::room_restarted(const Game&) {
    m_finished_here = false;
    m_held.clear();
}

void ProgressWatcher::wrong_answer(const Game& game) {
    const std::size_t room = static_cast<std::size_t>(game.room_index());
    if (room >= m_activity_of_room.size() || m_activity_of_room[room] < 0) return;
    ++m_wrong_here;
    ++m_progress.rooms[game.room().name].wrong;
}

void ProgressWatcher::sound_played(const Game& game, SoundId sound, int) {
    if (m_no && sound == *m_no && !m_finished_here) wrong_answer(game);
}

void ProgressWatcher::instance_created(const Game& game, const Instance& inst) {
    if (!m_celebration || inst.kind != *m_celebration || m_finished_here) return;
    const std::size_t room = static_cast<std::size_t>(game.room_index());
    if (room >= m_activity_of_room.size() || m_activity_of_room[room] < 0) return;
    m_finished_here = true;
    const flow::ActivityRun& run =
        flow::kActivityRuns[static_cast<std::size_t>(m_activity_of_room[room])];
    ActivityRecord& a = m_progress.activities[std::string(run.first_room)];
    ++a.finished;
    if (m_wrong_here == 0) ++a.first_try;
    if (!m_today.empty()) a.last_played = m_today;
    ++m_progress.rooms[game.room().name].finished;
    if (changed) changed();
}

// A piece taken onto its shadow is removed while held: that is no wrong answer.
void ProgressWatcher::instance_removed(const Game&, const Instance& inst) {
    m_held.erase(inst.id);
}

void ProgressWatcher::steps_done(const Game& game) {
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        if (!inst.alive || !drag::piece_of(game.kind_of(inst))) continue;
        const auto* vars = inst.vars.get_if<drag::PieceVars>();
        const bool held = vars && vars->grab;
        auto it = m_held.find(inst.id);
        if (held) {
            const double away = std::hypot(inst.x - inst.xstart, inst.y - inst.ystart);
            m_held[inst.id] = std::max(it == m_held.end() ? 0.0 : it->second, away);
        } else if (it != m_held.end()) {
            // Let go and still in the room: it missed every shadow and went back.
            if (it->second >= kDraggedAway && !m_finished_here) wrong_answer(game);
            m_held.erase(it);
        }
    }
}

}  // namespace tb::parents
