// The content the game is built with: the room order, each room's instances, the sprites.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/ids.h"

namespace tb {

struct Sprite {
    std::string name;
    double width = 0, height = 0;
    double origin_x = 0, origin_y = 0;
    // Bounding box in sprite pixels; the whole image unless the content gives one.
    double bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
    // Picture files, one per animation frame (none for a headless-only sprite).
    std::vector<std::string> pictures;
    // Animation frames advanced per game frame at an instance animation speed of 1.
    double speed = 1;
    // Drawn as a flat silhouette of its pictures (the shadows of the drag boards).
    bool silhouette = false;
    // What is drawn, in sprite pixels (the content measures it); the whole image if not given.
    double ink_left = 0, ink_top = 0, ink_right = 0, ink_bottom = 0;
    // How the picture looks, for telling pictures apart: a difference hash of what is drawn
    // followed by its mean colour (the last six hex digits); empty if not measured.
    std::string look;
    // What the picture shows ("bag", "7", "A", "a"): a numeral or a letter as itself.
    std::string thing;
    int frame_count() const { return pictures.empty() ? 1 : static_cast<int>(pictures.size()); }
};

// The numbers first, then the ids: nothing is padded between them (48 bytes, not 56).
struct Placement {
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double depth = 0;
    SpriteId sprite = kNoSprite;
    KindId kind = 0;
};
static_assert(sizeof(Placement) == 48);

// A point of a stroke to trace, in room pixels.
struct TracePoint {
    double x = 0, y = 0;
};
// A stroke of a letter or number to trace: its points in drawing order, the first where it
// starts.
using TraceStroke = std::vector<TracePoint>;

struct Room {
    std::string name;
    double width = 0, height = 0;
    int speed = 60;
    std::string background;  // a picture file or a colour (#rrggbb); empty for none
    std::vector<Placement> instances;
    // The strokes the room's one tracing instance carries, in the order they are drawn (none in
    // a room without one); `tracer` is that instance's place in `instances`, or -1.
    std::vector<TraceStroke> strokes;
    int tracer = -1;
};

struct Content {
    std::string file;  // where it was loaded from, for messages
    std::vector<Room> rooms;
    // In the order of their names (as bytes): a sprite's id is its place, and sprite() finds
    // a name by halving the list.
    std::vector<Sprite> sprites;
    // The sprite of each object (by id) for the instances the game creates; kNoSprite if none.
    std::vector<SpriteId> object_sprites;
    // Recording files by sound name; may be empty (the headless driver plays nothing).
    std::unordered_map<std::string, std::string> sound_files;

    int room_index(std::string_view name) const;
    SpriteId sprite(std::string_view name) const;
};

}  // namespace tb
