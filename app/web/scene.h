// What the web page draws, worked out on the game's side so that the page only draws pictures
// into rectangles: the table of every picture file of the content (the page loads each once, the
// start room's first), each room's background, and each frame's draw list as a flat array of
// numbers that the page reads straight out of the game's memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/game.h"

namespace tb::web {

// Where the room lies on the canvas: as large as the canvas allows with the room's aspect kept,
// centred, bars on the two sides the room does not reach. Drawing and the pointer use the same
// fit, so a tap lands on what is drawn under it.
struct Letterbox {
    // A room point (rx, ry) is drawn at canvas pixel (x + rx * scale, y + ry * scale).
    double x = 0, y = 0, scale = 1;

    // The fit of a room into an area of the canvas of the given size in pixels whose corner is
    // at (left, top) (the canvas less what an ad banner takes); the room's corner sits on a
    // whole pixel.
    static Letterbox fit(double room_width, double room_height, double out_width, double out_height,
                         double left = 0, double top = 0);
    double room_x(double px) const { return (px - x) / scale; }
    double room_y(double py) const { return (py - y) / scale; }
};

// One drawn instance, as the page reads it: kItemNumbers numbers in a row, at these places (the
// page asks the module for the places, tb_layout, and keeps no copy of them).
//   picture  index into the picture table, or -1: a soft placeholder of the area
//   look     0 the picture, 1 its flat silhouette
//   x y w h  the area the whole picture covers, in room pixels (w, h > 0)
//   flip     1: mirrored left to right, 2: upside down, 3: both
//   spare    0
inline constexpr int kItemPicture = 0, kItemLook = 1, kItemX = 2, kItemY = 3, kItemWidth = 4,
                     kItemHeight = 5, kItemFlip = 6, kItemSpare = 7;
inline constexpr int kItemNumbers = 8;
enum class Look : std::uint8_t { Picture = 0, Silhouette = 1 };

// A room's background: a picture of the table, else a colour.
struct Background {
    int picture = -1;
    std::uint32_t colour = 0xffffff;  // 0xrrggbb, when there is no picture
};

class Scene {
  public:
    explicit Scene(const Content& content);

    // Every picture file named by the content (paths relative to the content folder), each
    // once: first those the start room shows when it opens, then those of the objects the game
    // creates, then the rest in room order. The page loads them in this order.
    const std::vector<std::string>& pictures() const { return m_pictures; }
    // How many of pictures() the start room shows when it opens.
    int first_pictures() const { return m_first; }
    const Background& background(int room_index) const { return m_backgrounds[room_index]; }
    // The pictures of one room: its background and the sprites it places.
    std::vector<int> room_pictures(int room_index) const;
    // The pictures of the things the game creates as it runs (the celebration, the dummies).
    std::vector<int> created_pictures() const;

    // Fills `out` with the game's draw list, back to front, kItemNumbers numbers per item.
    void pack(const Game& game, std::vector<double>& out);
    // The same of a draw list the caller already has.
    void pack(const std::vector<DrawItem>& items, std::vector<double>& out) const;

  private:
    int add(const std::string& picture);
    void add_sprite(SpriteId sprite);
    void add_room(const Room& room);
    SpriteId placed_sprite(const Placement& p) const;

    const Content& m_content;
    std::vector<std::string> m_pictures;
    std::unordered_map<std::string, int> m_picture_index;
    std::vector<std::vector<int>> m_sprite_pictures;  // per sprite, per animation frame
    std::vector<Background> m_backgrounds;
    int m_first = 0;
    std::vector<DrawItem> m_items;
};

// The colour written "#rrggbb" as 0xrrggbb; nothing if it is not one.
std::optional<std::uint32_t> parse_colour(const std::string& text);

// A description of the running room for the page's read-only debug hook (JSON): the room, the
// frame, and each live instance's object, position, depth and bounding box.
std::string describe(const Game& game);

}  // namespace tb::web
