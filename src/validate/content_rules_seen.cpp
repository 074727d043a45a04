// What the content rules see of a room: roles, boxes and names.
#include "validate/content_rules_seen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drag/piece.h"
#include "tap/answers.h"
#include "tap/word_pictures.h"

namespace tb::validate::rules {
namespace {

// The buttons that leave the room, start it again, step through the rooms or do something
// else for the grown-up or the child: the button rules (size, room round them) hold for every
// object named here, so a new button is one more line.
constexpr std::string_view kNavigationButtons[] = {
    "obj_close_btn_1",    "obj_close_btn_2", "obj_close_btn_3",  "obj_menu_close",
    "obj_main_close_btn", "obj_restart_btn", "obj_previous_btn", "obj_next_btn",
    "obj_say_again_btn",  "obj_parents_btn", "obj_close_btn_4",  "obj_menu_more_btn",
    "obj_menu_back_btn",
};

bool is_navigation_button(std::string_view name) {
    return std::find(std::begin(kNavigationButtons), std::end(kNavigationButtons), name) !=
           std::end(kNavigationButtons);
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

Rect placed(const Placement& p, const Sprite& s, double l, double t, double r, double b) {
    const double x1 = p.x + (l - s.origin_x) * p.xscale, x2 = p.x + (r - s.origin_x) * p.xscale;
    const double y1 = p.y + (t - s.origin_y) * p.yscale, y2 = p.y + (b - s.origin_y) * p.yscale;
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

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

}  // namespace tb::validate::rules
