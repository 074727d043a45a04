#include "scene.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tb::web {

Letterbox Letterbox::fit(double room_width, double room_height, double out_width, double out_height,
                         double left, double top) {
    Letterbox b;
    if (room_width <= 0 || room_height <= 0 || out_width <= 0 || out_height <= 0) return b;
    b.scale = std::min(out_width / room_width, out_height / room_height);
    // Never before the area's corner, when rounding makes the room a hair larger than it.
    b.x = std::max(left, std::floor(left + (out_width - room_width * b.scale) / 2));
    b.y = std::max(top, std::floor(top + (out_height - room_height * b.scale) / 2));
    return b;
}

std::optional<std::uint32_t> parse_colour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

Scene::Scene(const Content& content)
    : m_content(content), m_sprite_pictures(content.sprites.size()) {
    for (std::size_t s = 0; s < content.sprites.size(); ++s)
        m_sprite_pictures[s].assign(content.sprites[s].pictures.size(), -1);

    if (!content.rooms.empty()) add_room(content.rooms[0]);
    m_first = static_cast<int>(m_pictures.size());
    for (SpriteId s : content.object_sprites) add_sprite(s);
    for (const Room& room : content.rooms) add_room(room);
    for (std::size_t s = 0; s < content.sprites.size(); ++s) add_sprite(static_cast<SpriteId>(s));

    m_backgrounds.reserve(content.rooms.size());
    for (const Room& room : content.rooms) {
        Background b;
        if (auto colour = parse_colour(room.background))
            b.colour = *colour;
        else if (!room.background.empty())
            b.picture = add(room.background);
        m_backgrounds.push_back(b);
    }
}

int Scene::add(const std::string& picture) {
    auto [it, added] = m_picture_index.try_emplace(picture, static_cast<int>(m_pictures.size()));
    if (added) m_pictures.push_back(picture);
    return it->second;
}

void Scene::add_sprite(SpriteId sprite) {
    if (sprite < 0 || sprite >= static_cast<SpriteId>(m_content.sprites.size())) return;
    const Sprite& s = m_content.sprites[sprite];
    for (std::size_t f = 0; f < s.pictures.size(); ++f)
        m_sprite_pictures[sprite][f] = add(s.pictures[f]);
}

SpriteId Scene::placed_sprite(const Placement& p) const {
    if (p.sprite != kNoSprite) return p.sprite;
    return p.kind < m_content.object_sprites.size() ? m_content.object_sprites[p.kind] : kNoSprite;
}

void Scene::add_room(const Room& room) {
    if (!room.background.empty() && !parse_colour(room.background)) add(room.background);
    for (const Placement& p : room.instances) add_sprite(placed_sprite(p));
}

std::vector<int> Scene::room_pictures(int room_index) const {
    std::vector<int> out;
    const Room& room = m_content.rooms[room_index];
    if (m_backgrounds[room_index].picture >= 0) out.push_back(m_backgrounds[room_index].picture);
    for (const Placement& p : room.instances) {
        const SpriteId s = placed_sprite(p);
        if (s == kNoSprite) continue;
        for (int picture : m_sprite_pictures[s])
            if (std::find(out.begin(), out.end(), picture) == out.end()) out.push_back(picture);
    }
    return out;
}

std::vector<int> Scene::created_pictures() const {
    std::vector<int> out;
    for (SpriteId s : m_content.object_sprites) {
        if (s == kNoSprite) continue;
        for (int picture : m_sprite_pictures[s])
            if (std::find(out.begin(), out.end(), picture) == out.end()) out.push_back(picture);
    }
    return out;
}

void Scene::pack(const Game& game, std::vector<double>& out) {
    game.draw_list(m_items);
    pack(m_items, out);
}

void Scene::pack(const std::vector<DrawItem>& items, std::vector<double>& out) const {
    out.clear();
    for (const DrawItem& item : items) {
        if (item.sprite < 0 || item.sprite >= static_cast<SpriteId>(m_content.sprites.size()))
            continue;
        const Sprite& sprite = m_content.sprites[item.sprite];
        const double x0 = item.x - sprite.origin_x * item.xscale;
        const double x1 = item.x + (sprite.width - sprite.origin_x) * item.xscale;
        const double y0 = item.y - sprite.origin_y * item.yscale;
        const double y1 = item.y + (sprite.height - sprite.origin_y) * item.yscale;
        const double w = std::abs(x1 - x0), h = std::abs(y1 - y0);
        if (w <= 0 || h <= 0) continue;
        // A sprite with no picture (the tracing glyph's touch pad) draws nothing, as on the
        // desktop.
        if (sprite.pictures.empty()) continue;
        int picture = -1;
        const auto& frames = m_sprite_pictures[item.sprite];
        if (!frames.empty()) {
            const int n = static_cast<int>(frames.size());
            picture = frames[((item.frame % n) + n) % n];
        }
        const int flip = (item.xscale < 0 ? 1 : 0) | (item.yscale < 0 ? 2 : 0);
        double row[kItemNumbers]{};
        row[kItemPicture] = static_cast<double>(picture);
        row[kItemLook] = static_cast<double>(sprite.silhouette ? Look::Silhouette : Look::Picture);
        row[kItemX] = std::min(x0, x1);
        row[kItemY] = std::min(y0, y1);
        row[kItemWidth] = w;
        row[kItemHeight] = h;
        row[kItemFlip] = static_cast<double>(flip);
        row[kItemSpare] = 0;
        out.insert(out.end(), row, row + kItemNumbers);
    }
}

std::string describe(const Game& game) {
    nlohmann::json instances = nlohmann::json::array();
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        if (!inst.alive) continue;
        nlohmann::json i{{"object", game.kind_of(inst).name},
                         {"id", inst.id},
                         {"x", inst.x},
                         {"y", inst.y},
                         {"depth", inst.depth},
                         {"sprite", inst.sprite >= 0 ? game.content().sprites[inst.sprite].name
                                                     : std::string()}};
        if (auto box = game.bounding_box(inst))
            i["box"] = {box->left, box->top, box->right, box->bottom};
        instances.push_back(std::move(i));
    }
    const Room& room = game.room();
    return nlohmann::json{{"room", room.name},     {"frame", game.frame()},
                          {"width", room.width},   {"height", room.height},
                          {"ended", game.ended()}, {"instances", std::move(instances)}}
        .dump();
}

}  // namespace tb::web
