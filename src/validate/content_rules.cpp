// The fairness rules of the rooms: sizes, distances from the ways out, touch sizes and looks.
#include "validate/content_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "tap/answers.h"
#include "validate/content_rules_seen.h"

namespace tb::validate {
namespace {

using namespace rules;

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

}  // namespace tb::validate
