#include "validate/validate.h"

#include <filesystem>
#include <sstream>

#include "content/load.h"
#include "flow/activity_runs.h"
#include "host/safe_file.h"
#include "screens/button_roles.h"
#include "trace/trace_glyph.h"
#include "validate/content_rules.h"
#include "validate/sound_order.h"
#include "validate/trace_rules.h"

namespace tb::validate {
namespace {

constexpr std::size_t kMaxSoundScriptBytes = 4 * host::kMiB;

// What is wrong with a picture file the content names: "is missing", or what keeps it from
// being read; nothing when it can be drawn.
std::optional<std::string> picture_problem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return "is missing";
    std::string problem = host::file_problem(file.string(), host::kMaxPictureBytes);
    if (problem.empty()) return std::nullopt;
    return problem;
}

}  // namespace

std::set<std::string> read_sound_rows(const std::string& path) {
    std::set<std::string> rows;
    // A sound script that is not a regular file of a sane size has no rows.
    std::istringstream f(host::read_regular_file(path, kMaxSoundScriptBytes).bytes);
    std::string line;
    std::getline(f, line);  // header
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        rows.insert(line.substr(0, line.find('\t')));
    }
    return rows;
}

std::vector<std::string> validate_content(const Registry& registry, const Content& content,
                                          const ValidateInputs& inputs) {
    std::vector<std::string> problems;

    // The runs: both ends present, in order, and no two runs sharing a room.
    std::vector<std::pair<int, int>> spans;
    for (const auto& run : flow::kActivityRuns) {
        const int first = content.room_index(run.first_room);
        const int last = content.room_index(run.last_room);
        if (first < 0)
            problems.push_back(std::string(run.name) + ": first room " +
                               std::string(run.first_room) + " is missing");
        if (last < 0)
            problems.push_back(std::string(run.name) + ": last room " + std::string(run.last_room) +
                               " is missing");
        if (first < 0 || last < 0) continue;
        if (first > last) {
            problems.push_back(std::string(run.name) +
                               ": its first room comes after its last room");
            continue;
        }
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (first <= spans[i].second && spans[i].first <= last)
                problems.push_back(std::string(run.name) + " and " +
                                   std::string(flow::kActivityRuns[i].name) +
                                   " are not separate stretches of the room order");
        }
        spans.emplace_back(first, last);
    }

    // Room rules the loader enforces, all collected here.
    for (const Room& room : content.rooms) {
        for (RoomCheck check : game_room_checks())
            if (auto problem = check(registry, room))
                problems.push_back("room " + room.name + ": " + *problem);
        bool way_out = false;
        for (const Placement& p : room.instances) {
            const ObjectKind& kind = registry.at(p.kind);
            way_out |= screens::leads_out(kind.name);
            const Behaviour& b = *kind.behaviour;
            if ((b.press || b.release) && p.sprite == kNoSprite)
                problems.push_back("room " + room.name + ": " + kind.name +
                                   " takes taps but has no sprite to tap");
        }
        if (!way_out) problems.push_back("room " + room.name + ": no button leads out of it");
    }

    for (std::string& p : check_room_rules(registry, content)) problems.push_back(std::move(p));
    if (!inputs.sounds_dir.empty())
        for (std::string& p :
             check_sound_order(registry, content, recordings_in(content, inputs.sounds_dir)))
            problems.push_back(std::move(p));

    // Every category button stands on a menu page (a room `rm_menu_<n>`).
    for (const auto& run : flow::kActivityRuns) {
        bool placed = false;
        for (const Room& page : content.rooms) {
            if (!page.name.starts_with("rm_menu_")) continue;
            for (const Placement& p : page.instances)
                placed |= registry.at(p.kind).name == run.button;
        }
        if (!placed) problems.push_back(std::string(run.button) + " stands on no menu page");
    }

    // Pictures on disk.
    if (inputs.check_pictures) {
        namespace fs = std::filesystem;
        for (const Sprite& s : content.sprites) {
            // The tracing glyph's touch pad alone draws nothing.
            if (s.pictures.empty() && s.name != trace::kPadSprite)
                problems.push_back("sprite " + s.name + " has no picture");
            for (const std::string& p : s.pictures)
                if (auto problem = picture_problem(fs::path(inputs.content_dir) / p))
                    problems.push_back("sprite " + s.name + ": picture " + p + " " + *problem);
        }
        for (const Room& room : content.rooms)
            if (!room.background.empty() && room.background[0] != '#')
                if (auto problem = picture_problem(fs::path(inputs.content_dir) / room.background))
                    problems.push_back("room " + room.name + ": background " + room.background +
                                       " " + *problem);
        for (std::string& p : check_trace_rules(registry, content, inputs.content_dir))
            problems.push_back(std::move(p));
    }

    // Every sound the objects can play has a recording file and a row in the sound script.
    for (const std::string& sound : registry.sounds().names()) {
        if (!content.sound_files.count(sound))
            problems.push_back("sound " + sound + " has no file in the content's sound list");
        if (!inputs.sound_rows.empty() && !inputs.sound_rows.count(sound))
            problems.push_back("sound " + sound + " has no row in the sound script");
    }
    return problems;
}

}  // namespace tb::validate
