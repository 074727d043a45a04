#include "content/load.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "content/fields.h"
#include "content/json_view.h"
#include "host/safe_file.h"

namespace tb {
namespace {

using json = JsonValue;
namespace fields = content_fields;
using fields::Range;

std::string text_of(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    // As a stream writes it: six significant digits, the shorter of fixed and scientific.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%g", v);
    return std::string(text, static_cast<std::size_t>(n));
}

std::string range_text(Range r) {
    return "from " + text_of(r.low) + " to " + text_of(r.high);
}

// A file the content names: a relative path that stays inside the content folder.
bool inside_the_folder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool is_colour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Where in the document a JSON path lies, in the words of the loader's messages.
std::string place_of(const std::vector<std::string>& path) {
    // Array places count from 1 in messages.
    auto counted = [&](std::size_t i) {
        std::size_t place = 0;
        const std::string& text = path[i];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), place);
        return ec == std::errc() && end == text.data() + text.size() ? std::to_string(place + 1)
                                                                     : "\"" + text + "\"";
    };
    if (path.empty()) return "the document";
    if (path[0] == "rooms" && path.size() >= 2) {
        std::string where = "room " + counted(1);
        if (path.size() >= 4 && path[2] == "instances") where += ": instance " + counted(3);
        return where;
    }
    if (path[0] == "sprites" && path.size() >= 2) return "sprite " + path[1];
    if (path[0] == "objects" && path.size() >= 2) return "object " + path[1];
    return "\"" + path[0] + "\"";
}

class Reader {
  public:
    explicit Reader(std::string file) : m_file(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ContentError(m_file + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    json field(const json& obj, const char* key, const std::string& where) const {
        json found;
        if (!obj.find(key, found)) fail(where, std::string("missing field \"") + key + "\"");
        return found;
    }

    double number(const json& obj, const char* key, const std::string& where) const {
        const json v = field(obj, key, where);
        if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
        const double d = v.number();
        if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" must be finite");
        return d;
    }

    std::string string(const json& obj, const char* key, const std::string& where) const {
        const json v = field(obj, key, where);
        if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be a string");
        return std::string(v.text());
    }

    double number_in(const json& obj, const char* key, Range range,
                     const std::string& where) const {
        const double d = number(obj, key, where);
        if (d < range.low || d > range.high)
            fail(where, std::string("\"") + key + "\" must be " + range_text(range));
        return d;
    }

    double number_in_or(const json& obj, const char* key, double fallback, Range range,
                        const std::string& where) const {
        return obj.contains(key) ? number_in(obj, key, range, where) : fallback;
    }

    // An object of none but the known fields.
    void object(const json& v, std::span<const std::string_view> known,
                const std::string& where) const {
        if (!v.is_object()) fail(where, "must be a JSON object");
        // The first unknown field in the order of the names, so that the message does not
        // depend on the order of the text.
        std::string_view first;
        bool unknown = false;
        v.each_member([&](std::string_view key, const json&) {
            if (std::find(known.begin(), known.end(), key) == known.end() &&
                (!unknown || key < first)) {
                first = key;
                unknown = true;
            }
        });
        if (unknown)
            fail(where, std::string(first) + ": unknown field, did you mean " +
                            std::string(fields::nearest(first, known)) + "?");
    }

    void object(const json& v, const std::string& where) const {
        if (!v.is_object()) fail(where, "must be a JSON object");
    }

    // A file the content names, checked to stay inside the content folder.
    std::string path(const std::string& file, const std::string& what,
                     const std::string& where) const {
        if (!inside_the_folder(file))
            fail(where, what + "\"" + file + "\" must be a path inside the content folder");
        return file;
    }

    std::array<double, 4> numbers(const json& v, std::size_t count, const char* key,
                                  const std::string& where) const {
        const std::array<double, 4> out = any_numbers(v, count, key, where);
        for (std::size_t i = 0; i < count; ++i)
            if (out[i] < fields::kPosition.low || out[i] > fields::kPosition.high)
                fail(where,
                     std::string("\"") + key + "\" must be " + range_text(fields::kPosition));
        return out;
    }

  private:
    std::array<double, 4> any_numbers(const json& v, std::size_t count, const char* key,
                                      const std::string& where) const {
        if (!v.is_array() || v.size() != count)
            fail(where, std::string("\"") + key + "\" must be an array of " +
                            std::to_string(count) + " numbers");
        std::array<double, 4> out{};
        for (std::size_t i = 0; i < count; ++i) {
            const json element = v[i];
            if (!element.is_number() || !std::isfinite(element.number()))
                fail(where, std::string("\"") + key + "\" must be an array of " +
                                std::to_string(count) + " numbers");
            out[i] = element.number();
        }
        return out;
    }

    std::string m_file;
};

// The strokes of a tracing instance: a list of strokes, each a list of [x, y] points inside the
// room, at least two, that go somewhere.
std::vector<TraceStroke> read_strokes(const Reader& in, const json& v, const Room& room,
                                      const std::string& where) {
    const std::string list_shape =
        "\"strokes\" must be an array of 1 to " + std::to_string(fields::kMostStrokes) + " strokes";
    if (!v.is_array() || v.empty() || v.size() > fields::kMostStrokes) in.fail(where, list_shape);
    std::vector<TraceStroke> strokes;
    strokes.reserve(v.size());
    for (std::size_t s = 0; s < v.size(); ++s) {
        const std::string swhere = where + ": stroke " + std::to_string(s + 1);
        const json points = v[s];
        if (!points.is_array() || points.size() < 2 || points.size() > fields::kMostStrokePoints)
            in.fail(swhere, "must be an array of 2 to " +
                                std::to_string(fields::kMostStrokePoints) + " points [x, y]");
        TraceStroke stroke;
        stroke.reserve(points.size());
        double length = 0;
        for (const json& point : points.elements()) {
            const auto xy = in.numbers(point, 2, "point", swhere);
            if (xy[0] < 0 || xy[0] > room.width || xy[1] < 0 || xy[1] > room.height)
                in.fail(swhere, "point [" + text_of(xy[0]) + ", " + text_of(xy[1]) +
                                    "] lies outside the room");
            if (!stroke.empty())
                length += std::hypot(xy[0] - stroke.back().x, xy[1] - stroke.back().y);
            stroke.push_back({xy[0], xy[1]});
        }
        if (length < 1) in.fail(swhere, "must go somewhere: its points all lie in one place");
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

Sprite read_sprite(const Reader& in, const std::string& name, const json& v) {
    const std::string where = "sprite " + name;
    in.object(v, fields::kSprite, where);
    Sprite s;
    s.name = name;
    s.width = in.number(v, "width", where);
    s.height = in.number(v, "height", where);
    if (s.width <= 0 || s.height <= 0) in.fail(where, "width and height must be positive");
    for (const auto& [key, side] : {std::pair{"width", s.width}, std::pair{"height", s.height}})
        if (side > fields::kLargestSpriteSide)
            in.fail(where, std::string("\"") + key + "\" must be at most " +
                               text_of(fields::kLargestSpriteSide));
    const auto origin = in.numbers(in.field(v, "origin", where), 2, "origin", where);
    s.origin_x = origin[0];
    s.origin_y = origin[1];
    s.bbox_right = s.width;
    s.bbox_bottom = s.height;
    if (v.contains("bbox")) {
        const auto b = in.numbers(v["bbox"], 4, "bbox", where);
        if (b[0] > b[2] || b[1] > b[3]) in.fail(where, "bbox must be [left, top, right, bottom]");
        s.bbox_left = b[0];
        s.bbox_top = b[1];
        s.bbox_right = b[2];
        s.bbox_bottom = b[3];
    }
    if (v.contains("picture"))
        s.pictures.push_back(in.path(in.string(v, "picture", where), "picture ", where));
    if (v.contains("pictures")) {
        const json list = v["pictures"];
        if (!list.is_array() || list.empty())
            in.fail(where, "\"pictures\" must be a non-empty array of strings");
        s.pictures.reserve(s.pictures.size() + list.size());
        for (const json& p : list.elements()) {
            if (!p.is_string()) in.fail(where, "\"pictures\" must be a non-empty array of strings");
            s.pictures.push_back(in.path(std::string(p.text()), "picture ", where));
        }
    }
    s.ink_right = s.width;
    s.ink_bottom = s.height;
    if (v.contains("ink")) {
        const auto b = in.numbers(v["ink"], 4, "ink", where);
        if (b[0] > b[2] || b[1] > b[3]) in.fail(where, "ink must be [left, top, right, bottom]");
        if (b[0] < -0.5 || b[1] < -0.5 || b[2] > s.width + 0.5 || b[3] > s.height + 0.5)
            in.fail(where, "ink must lie inside the sprite");
        s.ink_left = b[0];
        s.ink_top = b[1];
        s.ink_right = b[2];
        s.ink_bottom = b[3];
    }
    if (v.contains("look")) {
        s.look = in.string(v, "look", where);
        const bool hex = std::all_of(s.look.begin(), s.look.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        });
        if (!hex || s.look.size() <= 6 || s.look.size() % 2 != 0)
            in.fail(where, "\"look\" must be an even number of hex digits, more than six");
    }
    if (v.contains("thing")) {
        s.thing = in.string(v, "thing", where);
        if (s.thing.empty()) in.fail(where, "\"thing\" must not be empty");
    }
    s.speed = in.number_in_or(v, "speed", 1, fields::kScale, where);
    if (v.contains("silhouette")) {
        if (!v["silhouette"].is_boolean()) in.fail(where, "\"silhouette\" must be true or false");
        s.silhouette = v["silhouette"].truth();
    }
    return s;
}

}  // namespace

Content parse_content(std::string_view text, const std::string& file, const Registry& registry,
                      std::span<const RoomCheck> checks) {
    const Reader in(file);
    if (text.size() > fields::kMaxContentBytes)
        in.fail("", host::larger_than(fields::kMaxContentBytes));
    std::optional<JsonDoc> parsed;
    try {
        parsed.emplace(text);
    } catch (const JsonTextError& e) {
        if (!e.duplicate_key()) in.fail("", std::string("not valid JSON: ") + e.what());
        in.fail(place_of(e.path()), e.what());
    }
    const json doc = parsed->root();
    in.object(doc, fields::kDocument, "the document");

    Content c;
    c.file = file;

    if (doc.contains("sprites")) {
        const json sprites = doc["sprites"];
        in.object(sprites, "\"sprites\"");
        // In the order of their names: a sprite's id is its place in that order.
        const auto members = sprites.members();
        c.sprites.reserve(members.size());
        for (const auto& [key, value] : members) {
            c.sprites.push_back(read_sprite(in, std::string(key), value));
        }
    }

    c.object_sprites.assign(registry.kind_count(), kNoSprite);
    if (doc.contains("objects")) {
        const json objects = doc["objects"];
        in.object(objects, "\"objects\"");
        for (const auto& [key, value] : objects.members()) {
            const std::string name(key);
            const std::string where = "object " + name;
            auto kind = registry.find_kind(name);
            if (!kind) in.fail(where, "unknown object \"" + name + "\"");
            in.object(value, fields::kObject, where);
            const std::string sprite = in.string(value, "sprite", where);
            const SpriteId id = c.sprite(sprite);
            if (id == kNoSprite) in.fail(where, "unknown sprite \"" + sprite + "\"");
            c.object_sprites[*kind] = id;
        }
    }

    if (doc.contains("sounds")) {
        const json sounds = doc["sounds"];
        in.object(sounds, "\"sounds\"");
        for (const auto& [key, value] : sounds.members()) {
            const std::string name(key);
            if (!value.is_string()) in.fail("sound " + name, "the file name must be a string");
            c.sound_files.emplace(name, in.path(std::string(value.text()), "", "sound " + name));
        }
    }

    const json rooms = in.field(doc, "rooms", "");
    if (!rooms.is_array() || rooms.empty()) in.fail("", "\"rooms\" must be a non-empty array");
    const std::vector<json> room_list = rooms.elements();
    // Each list is made as long as the text says, with no room to grow: the content is kept
    // as loaded for the whole game.
    c.rooms.reserve(room_list.size());
    for (std::size_t r = 0; r < room_list.size(); ++r) {
        const json& rv = room_list[r];
        std::string where = "room " + std::to_string(r + 1);
        in.object(rv, where);
        if (rv.contains("name") && rv["name"].is_string())
            where = "room " + std::string(rv["name"].text());
        in.object(rv, fields::kRoom, where);
        Room room;
        room.name = in.string(rv, "name", where);
        where = "room " + room.name;
        if (c.room_index(room.name) >= 0) in.fail(where, "a room of this name comes earlier");
        room.width = in.number_in(rv, "width", fields::kRoomSide, where);
        room.height = in.number_in(rv, "height", fields::kRoomSide, where);
        const double speed = in.number(rv, "speed", where);
        if (speed < 1 || speed > 240 || speed != static_cast<int>(speed))
            in.fail(where, "\"speed\" must be a whole number of frames per second from 1 to 240");
        room.speed = static_cast<int>(speed);
        if (rv.contains("background")) {
            room.background = in.string(rv, "background", where);
            if (room.background.starts_with('#')) {
                if (!is_colour(room.background))
                    in.fail(where,
                            "background \"" + room.background + "\" must be a colour #rrggbb");
            } else {
                in.path(room.background, "background ", where);
            }
        }
        const json list = in.field(rv, "instances", where);
        if (!list.is_array()) in.fail(where, "\"instances\" must be an array");
        const std::vector<json> instances = list.elements();
        room.instances.reserve(instances.size());
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const json& iv = instances[i];
            const std::string iwhere = where + ": instance " + std::to_string(i + 1);
            in.object(iv, fields::kInstance, iwhere);
            const std::string object = in.string(iv, "object", iwhere);
            auto kind = registry.find_kind(object);
            if (!kind) in.fail(iwhere, "unknown object \"" + object + "\"");
            Placement p;
            p.kind = *kind;
            p.x = in.number_in(iv, "x", fields::kPosition, iwhere);
            p.y = in.number_in(iv, "y", fields::kPosition, iwhere);
            p.xscale = in.number_in_or(iv, "xscale", 1, fields::kScale, iwhere);
            p.yscale = in.number_in_or(iv, "yscale", 1, fields::kScale, iwhere);
            p.depth = in.number_in_or(iv, "depth", 0, fields::kPosition, iwhere);
            if (iv.contains("sprite")) {
                const std::string sprite = in.string(iv, "sprite", iwhere);
                p.sprite = c.sprite(sprite);
                if (p.sprite == kNoSprite) in.fail(iwhere, "unknown sprite \"" + sprite + "\"");
            } else {
                p.sprite = c.object_sprites[p.kind];
            }
            if (iv.contains("strokes")) {
                if (room.tracer >= 0)
                    in.fail(iwhere, "a room holds one instance with strokes at most; instance " +
                                        std::to_string(room.tracer + 1) + " has them already");
                room.strokes = read_strokes(in, iv["strokes"], room, iwhere);
                room.tracer = static_cast<int>(i);
            }
            room.instances.push_back(p);
        }
        for (RoomCheck check : checks)
            if (auto problem = check(registry, room)) in.fail(where, *problem);
        c.rooms.push_back(std::move(room));
    }
    return c;
}

Content load_content_file(const std::string& path, const Registry& registry,
                          std::span<const RoomCheck> checks) {
    // An empty file is read, and refused as JSON.
    const host::FileBytes file =
        host::read_regular_file(path, fields::kMaxContentBytes, host::EmptyFile::Allowed);
    if (!file.ok()) throw ContentError(path + ": " + file.problem);
    return parse_content(file.bytes, path, registry, checks);
}

}  // namespace tb
