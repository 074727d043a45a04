#include "content/load.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tb {
namespace {

using json = nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string file) : m_file(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ContentError(m_file + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    const json& field(const json& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end()) fail(where, std::string("missing field \"") + key + "\"");
        return *it;
    }

    double number(const json& obj, const char* key, const std::string& where) const {
        const json& v = field(obj, key, where);
        if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" must be finite");
        return d;
    }

    double number_or(const json& obj, const char* key, double fallback,
                     const std::string& where) const {
        return obj.contains(key) ? number(obj, key, where) : fallback;
    }

    std::string string(const json& obj, const char* key, const std::string& where) const {
        const json& v = field(obj, key, where);
        if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be a string");
        return v.get<std::string>();
    }

    void object(const json& v, const std::string& where) const {
        if (!v.is_object()) fail(where, "must be a JSON object");
    }

    std::array<double, 4> numbers(const json& v, std::size_t count, const char* key,
                                  const std::string& where) const {
        if (!v.is_array() || v.size() != count)
            fail(where, std::string("\"") + key + "\" must be an array of " +
                            std::to_string(count) + " numbers");
        std::array<double, 4> out{};
        for (std::size_t i = 0; i < count; ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
                fail(where, std::string("\"") + key + "\" must be an array of " +
                                std::to_string(count) + " numbers");
            out[i] = v[i].get<double>();
        }
        return out;
    }

  private:
    std::string m_file;
};

Sprite read_sprite(const Reader& in, const std::string& name, const json& v) {
    const std::string where = "sprite " + name;
    in.object(v, where);
    Sprite s;
    s.name = name;
    s.width = in.number(v, "width", where);
    s.height = in.number(v, "height", where);
    if (s.width <= 0 || s.height <= 0) in.fail(where, "width and height must be positive");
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
    if (v.contains("picture")) s.pictures.push_back(in.string(v, "picture", where));
    if (v.contains("pictures")) {
        const json& list = v["pictures"];
        if (!list.is_array() || list.empty())
            in.fail(where, "\"pictures\" must be a non-empty array of strings");
        for (const json& p : list) {
            if (!p.is_string()) in.fail(where, "\"pictures\" must be a non-empty array of strings");
            s.pictures.push_back(p.get<std::string>());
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
    s.speed = in.number_or(v, "speed", 1, where);
    if (v.contains("silhouette")) {
        if (!v["silhouette"].is_boolean()) in.fail(where, "\"silhouette\" must be true or false");
        s.silhouette = v["silhouette"].get<bool>();
    }
    return s;
}

}  // namespace

Content parse_content(std::string_view text, const std::string& file, const Registry& registry,
                      std::span<const RoomCheck> checks) {
    const Reader in(file);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // bad syntax, or a number too big for a double
        in.fail("", std::string("not valid JSON: ") + e.what());
    }
    in.object(doc, "the document");

    Content c;
    c.file = file;

    if (doc.contains("sprites")) {
        const json& sprites = doc["sprites"];
        in.object(sprites, "\"sprites\"");
        for (auto it = sprites.begin(); it != sprites.end(); ++it) {
            c.sprite_index.emplace(it.key(), static_cast<SpriteId>(c.sprites.size()));
            c.sprites.push_back(read_sprite(in, it.key(), it.value()));
        }
    }

    c.object_sprites.assign(registry.kind_count(), kNoSprite);
    if (doc.contains("objects")) {
        const json& objects = doc["objects"];
        in.object(objects, "\"objects\"");
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            const std::string where = "object " + it.key();
            auto kind = registry.find_kind(it.key());
            if (!kind) in.fail(where, "unknown object \"" + it.key() + "\"");
            in.object(it.value(), where);
            const std::string sprite = in.string(it.value(), "sprite", where);
            const SpriteId id = c.sprite(sprite);
            if (id == kNoSprite) in.fail(where, "unknown sprite \"" + sprite + "\"");
            c.object_sprites[*kind] = id;
        }
    }

    if (doc.contains("sounds")) {
        const json& sounds = doc["sounds"];
        in.object(sounds, "\"sounds\"");
        for (auto it = sounds.begin(); it != sounds.end(); ++it) {
            if (!it.value().is_string())
                in.fail("sound " + it.key(), "the file name must be a string");
            c.sound_files.emplace(it.key(), it.value().get<std::string>());
        }
    }

    const json& rooms = in.field(doc, "rooms", "");
    if (!rooms.is_array() || rooms.empty()) in.fail("", "\"rooms\" must be a non-empty array");
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const json& rv = rooms[r];
        std::string where = "room " + std::to_string(r + 1);
        in.object(rv, where);
        Room room;
        room.name = in.string(rv, "name", where);
        where = "room " + room.name;
        if (c.room_index(room.name) >= 0) in.fail(where, "a room of this name comes earlier");
        room.width = in.number(rv, "width", where);
        room.height = in.number(rv, "height", where);
        if (room.width <= 0 || room.height <= 0)
            in.fail(where, "width and height must be positive");
        const double speed = in.number(rv, "speed", where);
        if (speed < 1 || speed > 240 || speed != static_cast<int>(speed))
            in.fail(where, "\"speed\" must be a whole number of frames per second from 1 to 240");
        room.speed = static_cast<int>(speed);
        if (rv.contains("background")) room.background = in.string(rv, "background", where);
        const json& list = in.field(rv, "instances", where);
        if (!list.is_array()) in.fail(where, "\"instances\" must be an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& iv = list[i];
            const std::string iwhere = where + ": instance " + std::to_string(i + 1);
            in.object(iv, iwhere);
            const std::string object = in.string(iv, "object", iwhere);
            auto kind = registry.find_kind(object);
            if (!kind) in.fail(iwhere, "unknown object \"" + object + "\"");
            Placement p;
            p.kind = *kind;
            p.x = in.number(iv, "x", iwhere);
            p.y = in.number(iv, "y", iwhere);
            p.xscale = in.number_or(iv, "xscale", 1, iwhere);
            p.yscale = in.number_or(iv, "yscale", 1, iwhere);
            p.depth = in.number_or(iv, "depth", 0, iwhere);
            if (iv.contains("sprite")) {
                const std::string sprite = in.string(iv, "sprite", iwhere);
                p.sprite = c.sprite(sprite);
                if (p.sprite == kNoSprite) in.fail(iwhere, "unknown sprite \"" + sprite + "\"");
            } else {
                p.sprite = c.object_sprites[p.kind];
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
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ContentError(path + ": cannot be read");
    std::ostringstream text;
    text << f.rdbuf();
    return parse_content(text.str(), path, registry, checks);
}

}  // namespace tb
