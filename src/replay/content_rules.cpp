// The fairness rules of the rooms: sizes, distances from the ways out, touch sizes and looks.
#include "replay/content_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "drag/piece.h"
#include "flow/activity_runs.h"
#include "tap/answers.h"
#include "tap/word_pictures.h"

namespace tb::replay {
namespace {

// What an instance is to the child.
enum class Role : std::uint8_t { Other, Button, Answer, Piece, Shadow, Dummy, WordPicture };

// The buttons that leave the room, start it again or step through the rooms.
bool is_navigation_button(std::string_view name) {
    static const std::set<std::string_view> buttons{
        "obj_close_btn_1",  "obj_close_btn_2",    "obj_close_btn_3",
        "obj_menu_close",   "obj_main_close_btn", "obj_restart_btn",
        "obj_previous_btn", "obj_next_btn",       "obj_say_again_btn"};
    return buttons.count(name) > 0;
}

Role role_of(const ObjectKind& kind) {
    if (is_navigation_button(kind.name)) return Role::Button;
    if (tap::answer_kind(kind) != tap::AnswerKind::None) return Role::Answer;
    if (drag::piece_of(kind)) return Role::Piece;
    if (drag::shadow_of(kind)) return Role::Shadow;
    if (kind.behaviour == &drag::kDummy) return Role::Dummy;
    if (kind.behaviour == &tap::kWordPictureBehaviour) return Role::WordPicture;
    return Role::Other;
}

struct Rect {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// A placed instance with its sprite, as the rules see it: where its touch box and what it draws
// fall in the room.
struct Seen {
    const ObjectKind* kind;
    const Placement* at;
    const Sprite* sprite;
    Role role;
    Rect box;
    Rect ink;
};

Rect placed(const Placement& p, const Sprite& s, double l, double t, double r, double b) {
    const double x1 = p.x + (l - s.origin_x) * p.xscale, x2 = p.x + (r - s.origin_x) * p.xscale;
    const double y1 = p.y + (t - s.origin_y) * p.yscale, y2 = p.y + (b - s.origin_y) * p.yscale;
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

std::vector<Seen> seen_in(const Registry& registry, const Content& content, const Room& room) {
    std::vector<Seen> out;
    for (const Placement& p : room.instances) {
        if (p.sprite == kNoSprite) continue;
        const Sprite& s = content.sprites[p.sprite];
        const ObjectKind& kind = registry.at(p.kind);
        out.push_back({&kind, &p, &s, role_of(kind),
                       placed(p, s, s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom),
                       placed(p, s, s.ink_left, s.ink_top, s.ink_right, s.ink_bottom)});
    }
    return out;
}

std::string whole(double v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

std::string name_of(const Seen& s) {
    return s.kind->name + " (" + s.sprite->name + ") at (" + whole(s.at->x) + ", " +
           whole(s.at->y) + ")";
}

std::string ratio(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

bool is_target(Role r) {
    return r == Role::Answer || r == Role::Piece;
}
bool is_touched(Role r) {
    return is_target(r) || r == Role::Shadow || r == Role::Dummy || r == Role::WordPicture;
}

bool all_digits(const std::string& t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The small letters that stand between the base line and the x-height, with no ascender or
// descender.
bool short_small_letter(const std::string& t) {
    return t.size() == 1 && std::string_view("acemnorsuvwxz").find(t[0]) != std::string_view::npos;
}

bool small_letter(const std::string& t) {
    return t.size() == 1 && t[0] >= 'a' && t[0] <= 'z';
}

bool capital(const std::string& t) {
    return t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z';
}

bool glyph(const std::string& t) {
    return all_digits(t) || capital(t) || small_letter(t);
}

// One kind's drawn heights in one room must agree within kSameHeight.
void same_height(const std::string& room, const std::string& what,
                 const std::vector<const Seen*>& group, std::vector<std::string>& problems) {
    if (group.size() < 2) return;
    auto [lo, hi] = std::minmax_element(
        group.begin(), group.end(),
        [](const Seen* a, const Seen* b) { return a->ink.height() < b->ink.height(); });
    const double low = (*lo)->ink.height(), high = (*hi)->ink.height();
    if (high > low * (1 + kSameHeight))
        problems.push_back("room " + room + ": " + what +
                           " drawn at different heights: " + name_of(**hi) + " " + whole(high) +
                           " px, " + name_of(**lo) + " " + whole(low) + " px (" +
                           ratio(high / low) + " times, at most " + ratio(1 + kSameHeight) + ")");
}

enum class SizeQuestion : std::uint8_t { None, Biggest, Smallest };

SizeQuestion size_question(const Registry& registry, const Room& room) {
    for (const Placement& p : room.instances) {
        const std::string& n = registry.at(p.kind).name;
        if (n == "obj_find_the_biggest" || n == "obj_which_is_big") return SizeQuestion::Biggest;
        if (n == "obj_find_the_smallest" || n == "obj_which_is_small")
            return SizeQuestion::Smallest;
    }
    return SizeQuestion::None;
}

double area(const Rect& r) {
    return r.width() * r.height();
}

void size_rules(const std::string& room, SizeQuestion question, const std::vector<Seen>& seen,
                std::vector<std::string>& problems) {
    std::vector<const Seen*> numerals, capitals, small, short_small;
    for (const Seen& s : seen) {
        if (!is_target(s.role)) continue;
        const std::string& t = s.sprite->thing;
        if (all_digits(t))
            numerals.push_back(&s);
        else if (capital(t))
            capitals.push_back(&s);
        else if (small_letter(t))
            small.push_back(&s);
        if (short_small_letter(t)) short_small.push_back(&s);
    }
    same_height(room, "numerals", numerals, problems);
    same_height(room, "capital letters", capitals, problems);
    // Small letters follow the font: every letter's artboard is one size, so one font size
    // is one drawn artboard height (an x-height letter and a tall one differ as the font says).
    if (!small.empty()) {
        auto [lo, hi] =
            std::minmax_element(small.begin(), small.end(), [](const Seen* a, const Seen* b) {
                return a->sprite->height * std::abs(a->at->yscale) <
                       b->sprite->height * std::abs(b->at->yscale);
            });
        const double low = (*lo)->sprite->height * std::abs((*lo)->at->yscale);
        const double high = (*hi)->sprite->height * std::abs((*hi)->at->yscale);
        if (high > low * 1.01)
            problems.push_back("room " + room + ": small letters at different font sizes: " +
                               name_of(**hi) + " on a " + whole(high) + " px letter height, " +
                               name_of(**lo) + " on " + whole(low) + " px");
    }
    for (const Seen* c : capitals)
        for (const Seen* l : short_small)
            if (c->ink.height() < l->ink.height() * kCapitalOverSmall)
                problems.push_back(
                    "room " + room + ": capital " + name_of(*c) + " " + whole(c->ink.height()) +
                    " px is only " + ratio(c->ink.height() / l->ink.height()) +
                    " times as tall as small " + name_of(*l) + " " + whole(l->ink.height()) +
                    " px (needs " + ratio(kCapitalOverSmall) + ")");

    if (question == SizeQuestion::None) {
        // One picture at two sizes reads as a question about size.
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                const Seen &a = seen[i], &b = seen[j];
                if (!is_target(a.role) || !is_target(b.role) || a.sprite->pictures.empty() ||
                    a.sprite->pictures != b.sprite->pictures)
                    continue;
                const double ha = a.ink.height(), hb = b.ink.height();
                if (std::max(ha, hb) > std::min(ha, hb) * (1 + kSameHeight))
                    problems.push_back(
                        "room " + room +
                        ": one picture at two sizes in a room that does not ask about size: " +
                        name_of(a) + " " + whole(ha) + " px, " + name_of(b) + " " + whole(hb) +
                        " px");
            }
        return;
    }
    for (const Seen& right : seen) {
        if (tap::answer_kind(*right.kind) != tap::AnswerKind::Right) continue;
        for (const Seen& wrong : seen) {
            if (tap::answer_kind(*wrong.kind) != tap::AnswerKind::Wrong) continue;
            const bool agrees = question == SizeQuestion::Biggest
                                    ? area(right.ink) > area(wrong.ink)
                                    : area(right.ink) < area(wrong.ink);
            if (!agrees)
                problems.push_back("room " + room + ": asks for the " +
                                   (question == SizeQuestion::Biggest ? "biggest" : "smallest") +
                                   " but the right answer " + name_of(right) + " draws " +
                                   whole(area(right.ink)) + " px² against " + name_of(wrong) + " " +
                                   whole(area(wrong.ink)) + " px²");
        }
    }
}

// The distance between two boxes (0 when they touch or overlap).
double gap(const Rect& a, const Rect& b) {
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
    return std::hypot(dx, dy);
}

void reach_rules(const std::string& room, const std::vector<Seen>& seen,
                 std::vector<std::string>& problems) {
    for (const Seen& b : seen) {
        if (b.role != Role::Button) continue;
        if (b.box.width() < kButtonSide || b.box.height() < kButtonSide)
            problems.push_back("room " + room + ": button " + name_of(b) + " is " +
                               whole(b.box.width()) + " x " + whole(b.box.height()) +
                               " px (needs " + whole(kButtonSide) + " square)");
        for (const Seen& t : seen) {
            if (!is_touched(t.role)) continue;
            const double d = gap(b.box, t.box);
            if (d < kClearOfButtons)
                problems.push_back("room " + room + ": " + name_of(t) + " is " + whole(d) +
                                   " px from button " + name_of(b) + " (needs " +
                                   whole(kClearOfButtons) + ")");
        }
    }
    for (const Seen& t : seen)
        if (is_target(t.role) && std::min(t.box.width(), t.box.height()) < kTouchSide)
            problems.push_back("room " + room + ": " + name_of(t) + " has a touch box of " +
                               whole(t.box.width()) + " x " + whole(t.box.height()) +
                               " px (needs " + whole(kTouchSide) + " on its shorter side)");
}

void look_rules(const std::string& room, const std::vector<Seen>& seen,
                std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const Seen &a = seen[i], &b = seen[j];
            if (!is_target(a.role) || !is_target(b.role)) continue;
            // Two copies of one piece are one letter to place twice: either fits.
            if (a.kind == b.kind && a.sprite == b.sprite) continue;
            const auto d = look_distance(a.sprite->look, b.sprite->look);
            if (!d || d->bits > kAlikeBits || d->colour > kAlikeColour) continue;
            const double ha = a.ink.height(), hb = b.ink.height();
            if (std::max(ha, hb) > std::min(ha, hb) * (1 + kAlikeSize))
                continue;  // a size question
            problems.push_back("room " + room + ": " + name_of(a) + " and " + name_of(b) +
                               " look alike (their looks differ in " + std::to_string(d->bits) +
                               " bits, their colours by " + std::to_string(d->colour) + ")");
        }
}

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

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

}  // namespace

std::optional<LookDistance> look_distance(const std::string& a, const std::string& b) {
    if (a.empty() || a.size() != b.size() || a.size() <= 6) return std::nullopt;
    LookDistance d;
    const std::size_t hash = a.size() - 6;
    for (std::size_t i = 0; i < hash; ++i)
        d.bits += __builtin_popcount(static_cast<unsigned>(hex_value(a[i]) ^ hex_value(b[i])));
    for (std::size_t i = hash; i < a.size(); i += 2) {
        const int ca = hex_value(a[i]) * 16 + hex_value(a[i + 1]);
        const int cb = hex_value(b[i]) * 16 + hex_value(b[i + 1]);
        d.colour = std::max(d.colour, std::abs(ca - cb));
    }
    return d;
}

std::vector<std::string> check_room_rules(const Registry& registry, const Content& content) {
    std::vector<std::string> problems;
    for (const Room& room : content.rooms) {
        const std::vector<Seen> seen = seen_in(registry, content, room);
        size_rules(room.name, size_question(registry, room), seen, problems);
        reach_rules(room.name, seen, problems);
        look_rules(room.name, seen, problems);
    }
    game_look_rules(registry, content, problems);
    board_rules(registry, content, problems);
    return problems;
}

}  // namespace tb::replay
