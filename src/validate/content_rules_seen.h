// What the content rules see of a room: each placed instance with its role for the child, its
// touch box and what it draws, in room pixels. Shared by the rules of a room and those of the
// whole game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate::rules {

// What an instance is to the child.
enum class Role : std::uint8_t { Other, Button, Answer, Piece, Shadow, Dummy, WordPicture };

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

// Every instance of a room that draws a sprite.
std::vector<Seen> seen_in(const Registry& registry, const Content& content, const Room& room);

// An instance named for a problem line: its object, sprite and place.
std::string name_of(const Seen& s);
std::string whole(double v);
std::string ratio(double v);

// Answers and pieces; and those with everything else a child touches (shadows, filled places,
// word pictures).
bool is_target(Role r);
bool is_touched(Role r);

// What a sprite's thing is: a numeral, a capital, a small letter (one with no ascender or
// descender), any of them.
bool all_digits(const std::string& t);
bool capital(const std::string& t);
bool small_letter(const std::string& t);
bool short_small_letter(const std::string& t);
bool glyph(const std::string& t);

// The rules of the whole game: pictures told apart across the game, boards of a run.
void game_look_rules(const Registry& registry, const Content& content,
                     std::vector<std::string>& problems);
void board_rules(const Registry& registry, const Content& content,
                 std::vector<std::string>& problems);

}  // namespace tb::validate::rules
