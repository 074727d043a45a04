// Loading and checking the game's content file.
//
// The content is one JSON document:
//   {"rooms":   [{"name": "rm_x", "width": 1280, "height": 800, "speed": 60,
//                 "background": "#bfe6ff" or "backgrounds/quiz.svg" (optional),
//                 "instances": [{"object": "obj_x", "x": 1, "y": 2, "sprite": "spr_y",
//                                "xscale": 1, "yscale": 1, "depth": 0,
//                                "strokes": [[[x, y], [x, y], ...], ...]}]}],
//    "sprites": {"spr_y": {"width": 100, "height": 100, "origin": [50, 50],
//                          "bbox": [l, t, r, b], "picture": "file.svg" or "pictures": [...],
//                          "speed": 1, "ink": [l, t, r, b], "look": "hex", "thing": "bag"}},
//    "objects": {"obj_x": {"sprite": "spr_y"}},   the sprite of instances the game creates
//    "sounds":  {"snd_x": "file.mp3"}}
// The room order is the order of "rooms"; the game starts in the first. "xscale", "yscale",
// "depth", "sprite" (of an instance: else its object's), "strokes" (of a tracing instance, one
// per room: each stroke its points in room pixels in drawing order, from its start), "bbox",
// "picture(s)", "speed", "ink" (what is drawn, in sprite pixels), "look" (a difference hash of the
// picture and its mean colour, hex), "thing" (what it shows; a numeral or a letter as itself; a
// variant of one thing after a colon, "clock:3"), "objects" and "sounds" are optional. Anything
// wrong is refused with a message that names the file, the room and what is wrong. The checks are
// strict (src/content/fields.h holds the known fields of each part and the ranges of the numbers):
// a field that is not known is refused, naming the known one nearest to it; so is a key given
// twice, nesting deeper than 64, a number out of its range, a picture or recording path that is
// absolute or goes up out of the content folder, a colour that is not #rrggbb, and a file larger
// than 32 MiB.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/content.h"
#include "runtime/registry.h"

namespace tb {

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A rule about a whole room that the loader enforces (for example that every shadow has a
// piece that fits it). Returns a description of the problem, or nothing.
using RoomCheck = std::optional<std::string> (*)(const Registry&, const Room&);

// Parses and checks content text. Throws ContentError.
Content parse_content(std::string_view text, const std::string& file, const Registry& registry,
                      std::span<const RoomCheck> checks = {});
// Reads a content file. Throws ContentError.
Content load_content_file(const std::string& path, const Registry& registry,
                          std::span<const RoomCheck> checks = {});

// The rules that every room of the game's content must keep.
std::span<const RoomCheck> game_room_checks();

// Where the built-in game content lies (set at build time).
std::string builtin_content_path();

}  // namespace tb
