// The content rules of the whole game: no two different things share a picture or a near copy
// of one, and no two boards of a run are alike.
#include <algorithm>
#include <map>
#include <set>

#include "flow/activity_runs.h"
#include "tap/word_pictures.h"
#include "validate/content_rules.h"
#include "validate/content_rules_seen.h"

namespace tb::validate::rules {
namespace {

// The word a word picture says: its sound's name without "snd_", "_" read as a space.
std::string word_of(const Registry& registry, const ObjectKind& kind) {
    std::string w = registry.sounds().name(static_cast<const tap::WordPicture*>(kind.row)->word);
    if (w.rfind("snd_", 0) == 0) w.erase(0, 4);
    std::replace(w.begin(), w.end(), '_', ' ');
    return w;
}

std::string_view family(std::string_view thing) {
    return thing.substr(0, thing.find(':'));
}

}  // namespace

// Across the game: each picture shows one thing, and two things never share a near copy.
void game_look_rules(const Registry& registry, const Content& content,
                     std::vector<std::string>& problems) {
    struct Use {
        std::string thing;
        std::string room;
        const Sprite* sprite;
    };
    std::map<std::string, Use> by_picture;
    std::set<std::string> reported;
    for (const Room& room : content.rooms)
        for (const Seen& s : seen_in(registry, content, room)) {
            if (!(is_target(s.role) || s.role == Role::WordPicture) || s.sprite->pictures.empty())
                continue;
            std::string thing = s.sprite->thing;
            if (s.role == Role::WordPicture) thing = word_of(registry, *s.kind);
            // Letters and numerals are the font's, told apart where they stand together.
            if (thing.empty() || glyph(thing)) continue;
            const std::string& picture = s.sprite->pictures.front();
            auto [it, fresh] = by_picture.emplace(picture, Use{thing, room.name, s.sprite});
            if (!fresh && family(it->second.thing) != family(thing) &&
                reported.insert(picture).second)
                problems.push_back("picture " + picture + " stands for two " +
                                   (s.role == Role::WordPicture ? "words" : "things") + ": " +
                                   it->second.thing + " in room " + it->second.room + " and " +
                                   thing + " in room " + room.name);
        }
    std::vector<std::pair<std::string, Use>> uses(by_picture.begin(), by_picture.end());
    for (std::size_t i = 0; i < uses.size(); ++i)
        for (std::size_t j = i + 1; j < uses.size(); ++j) {
            const Use &a = uses[i].second, &b = uses[j].second;
            // Variants of one thing (a clock at 3 and at 4: "clock:3", "clock:4") are told
            // apart where they stand side by side, by the rule of the room.
            if (a.thing == b.thing || family(a.thing) == family(b.thing)) continue;
            const auto d = look_distance(a.sprite->look, b.sprite->look);
            if (!d || d->bits > kNearCopyBits || d->colour > kNearCopyColour) continue;
            problems.push_back("pictures " + uses[i].first + " (" + a.thing + ", room " + a.room +
                               ") and " + uses[j].first + " (" + b.thing + ", room " + b.room +
                               ") are near copies (their looks differ in " +
                               std::to_string(d->bits) + " bits, their colours by " +
                               std::to_string(d->colour) + ")");
        }
}

// Every board of a run differs from the others: its pieces, shadows and filled places.
void board_rules(const Registry& registry, const Content& content,
                 std::vector<std::string>& problems) {
    for (const auto& run : flow::kActivityRuns) {
        const int first = content.room_index(run.first_room),
                  last = content.room_index(run.last_room);
        if (first < 0 || last < first) continue;
        std::map<std::vector<std::string>, std::string> boards;
        for (int r = first; r <= last; ++r) {
            std::vector<std::string> board;
            for (const Seen& s : seen_in(registry, content, content.rooms[r]))
                if (s.role == Role::Piece || s.role == Role::Shadow || s.role == Role::Dummy)
                    board.push_back(s.kind->name + " " + s.sprite->name);
            if (board.empty()) continue;
            std::sort(board.begin(), board.end());
            auto [it, fresh] = boards.emplace(board, content.rooms[r].name);
            if (!fresh)
                problems.push_back("room " + content.rooms[r].name + ": the same board as room " +
                                   it->second + " (" + std::to_string(board.size()) +
                                   " pieces, shadows and filled places)");
        }
    }
}

}  // namespace tb::validate::rules
