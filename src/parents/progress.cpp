#include "parents/progress.h"

#include <algorithm>
#include <cmath>

#include "drag/piece.h"
#include "flow/activity_runs.h"
#include "parents/kept.h"
#include "parents/kept_text.h"

namespace tb::parents {
namespace {

using nlohmann::json;

// A piece dragged this far from where it stands and let go off its shadows is a wrong answer;
// a tap on a piece, or a small slip of the finger, is not.
constexpr double kDraggedAway = 40;

// A count as kept: any number, clamped to [0, kMostCounted] (a whole one: its whole part), so
// that whatever a writer wrote is read back; nothing when it is no number.
std::optional<int> count_in(const json& record, const char* key) {
    if (!record.contains(key)) return 0;
    const json& v = record[key];
    if (v.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), kMostCounted));
    if (v.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), 0, kMostCounted));
    if (v.is_number_float())
        return static_cast<int>(std::clamp(v.get<double>(), 0.0, double{kMostCounted}));
    return std::nullopt;
}

int add_counts(int a, int b) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{a} + b, kMostCounted));
}

// The progress in a kept text's JSON (nothing: damaged).
std::optional<Progress> progress_of(const json& j) {
    if (!j.is_object()) return std::nullopt;
    Progress p;
    if (j.contains("activities")) {
        if (!j["activities"].is_object()) return std::nullopt;
        for (const auto& [key, a] : j["activities"].items()) {
            if (!a.is_object()) return std::nullopt;
            const auto finished = count_in(a, "finished"), first_try = count_in(a, "first_try");
            if (!finished || !first_try) return std::nullopt;
            if (a.contains("last_played") && !a["last_played"].is_string()) return std::nullopt;
            std::string day = a.value("last_played", std::string());
            // A day is a few letters; anything longer is no day the game wrote.
            if (day.size() > kLongestDay) day.clear();
            p.activities[key] = {*finished, std::min(*first_try, *finished), std::move(day)};
        }
    }
    if (j.contains("rooms")) {
        if (!j["rooms"].is_object()) return std::nullopt;
        for (const auto& [key, r] : j["rooms"].items()) {
            if (!r.is_object()) return std::nullopt;
            const auto finished = count_in(r, "finished"), wrong = count_in(r, "wrong");
            if (!finished || !wrong) return std::nullopt;
            p.rooms[key] = {*finished, *wrong};
        }
    }
    return p;
}

// The progress's text within the reader's limit: fields of a later version that do not fit
// beside ours are let go first, then rooms last in the text other than those just counted.
std::string progress_dump(json& j, const Progress& added) {
    std::string text = kept_dump(j, 1);
    if (!text.empty()) return text;
    json ours = {{"version", 1}, {"activities", json::object()}, {"rooms", json::object()}};
    for (const auto& [key, a] : j["activities"].items())
        ours["activities"][key] = {{"finished", a["finished"]},
                                   {"first_try", a["first_try"]},
                                   {"last_played", a["last_played"]}};
    std::size_t size = ours["activities"].dump().size();
    json& rooms = ours["rooms"];
    auto keep = [&](const std::string& key) {
        if (rooms.contains(key)) return true;
        const json& r = j["rooms"][key];
        json room = {{"finished", r["finished"]}, {"wrong", r["wrong"]}};
        size += json(key).dump().size() + room.dump().size() + 2;
        if (size > kLargestKept - 1024) return false;
        rooms[key] = std::move(room);
        return true;
    };
    for (const auto& [key, r] : added.rooms) keep(key);
    for (const auto& [key, r] : j["rooms"].items())
        if (!keep(key)) break;
    return kept_dump(ours, 1);
}

}  // namespace

std::string progress_text(const Progress& p) {
    return *progress_text_over(p, nullptr, nullptr);
}

std::optional<std::string> progress_text_over(const Progress& added, const std::string* current,
                                              Progress* merged) {
    json j = json::object();
    Progress sum;
    if (current) {
        std::optional<json> read = kept_json(*current);
        if (!read) return std::nullopt;
        std::optional<Progress> kept = progress_of(*read);
        if (!kept) return std::nullopt;
        j = std::move(*read);
        sum = std::move(*kept);
    }
    add_progress(sum, added);
    // Ours written into what was kept, so that what a later version keeps beside them stays.
    if (!j.contains("version") || !j["version"].is_number() || j["version"] < 1) j["version"] = 1;
    if (!j.contains("activities")) j["activities"] = json::object();
    if (!j.contains("rooms")) j["rooms"] = json::object();
    for (const auto& [first_room, r] : sum.activities) {
        json& at = j["activities"][first_room];
        at["finished"] = r.finished;
        at["first_try"] = r.first_try;
        at["last_played"] = r.last_played;
    }
    for (const auto& [room, r] : sum.rooms) {
        json& at = j["rooms"][room];
        at["finished"] = r.finished;
        at["wrong"] = r.wrong;
    }
    if (merged) *merged = std::move(sum);
    return progress_dump(j, added);
}

std::optional<Progress> progress_from_text(std::string_view text) {
    const std::optional<json> j = kept_json(text);
    if (!j) return std::nullopt;
    return progress_of(*j);
}

void add_progress(Progress& sum, const Progress& added) {
    for (const auto& [first_room, a] : added.activities) {
        ActivityRecord& r = sum.activities[first_room];
        r.finished = add_counts(r.finished, a.finished);
        r.first_try = std::min(r.finished, add_counts(r.first_try, a.first_try));
        if (a.last_played.size() <= kLongestDay && a.last_played > r.last_played)
            r.last_played = a.last_played;
    }
    for (const auto& [room, a] : added.rooms) {
        RoomRecord& r = sum.rooms[room];
        r.finished = add_counts(r.finished, a.finished);
        r.wrong = add_counts(r.wrong, a.wrong);
    }
}

Progress progress_since(const Progress& now, const Progress& before) {
    Progress since;
    for (const auto& [first_room, a] : now.activities) {
        ActivityRecord b;
        if (auto it = before.activities.find(first_room); it != before.activities.end())
            b = it->second;
        ActivityRecord d{std::max(0, a.finished - b.finished),
                         std::max(0, a.first_try - b.first_try),
                         a.last_played != b.last_played ? a.last_played : std::string()};
        if (!(d == ActivityRecord{})) since.activities[first_room] = std::move(d);
    }
    for (const auto& [room, a] : now.rooms) {
        RoomRecord b;
        if (auto it = before.rooms.find(room); it != before.rooms.end()) b = it->second;
        RoomRecord d{std::max(0, a.finished - b.finished), std::max(0, a.wrong - b.wrong)};
        if (!(d == RoomRecord{})) since.rooms[room] = d;
    }
    return since;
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
