// The rules that keep every room fair and answerable for a child of two to six, measured on
// what the content draws (each sprite's ink box, its look), not on names:
//   - same kind, same size: numerals and capitals of one room stand at one drawn height, small
//     letters follow the font, a capital is clearly taller than a small letter; only a question
//     about size shows one picture at several sizes, and there the size agrees with it;
//   - nothing a child touches near a way out of the room;
//   - buttons, answers and pieces big enough for small fingers;
//   - told apart at a glance: no two answers or pieces of a room look alike, no two different
//     things of the game share a picture or a near copy of one, no two boards of a run alike.
#pragma once

#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb::validate {

inline constexpr double kSameHeight = 0.05;       // drawn heights of one kind, at most apart
inline constexpr double kCapitalOverSmall = 1.3;  // a capital against a small a, c, e, m...
inline constexpr double kClearOfButtons = 40;     // room pixels between a way out and a target
inline constexpr double kButtonSide = 120;        // a navigation button, at least, square
inline constexpr double kTouchSide = 130;         // the shorter side of an answer or a piece
inline constexpr int kAlikeBits = 4;              // looks this close are one picture
inline constexpr int kAlikeColour = 8;            // ...when their colours are this close
inline constexpr int kNearCopyBits = 12;          // two things' pictures this close: a copy
inline constexpr int kNearCopyColour = 24;
inline constexpr double kAlikeSize = 0.2;  // one picture at sizes this close: alike

// Every problem, one line each, naming the room, the instances and the figure measured.
std::vector<std::string> check_room_rules(const Registry& registry, const Content& content);

// The number of bits in which two looks' hashes differ and the largest difference of their
// mean colours' channels; nothing when they cannot be compared (not measured, other lengths).
struct LookDistance {
    int bits = 0;
    int colour = 0;
};
std::optional<LookDistance> look_distance(const std::string& a, const std::string& b);

}  // namespace tb::validate
