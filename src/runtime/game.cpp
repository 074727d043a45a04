#include "runtime/game.h"

#include <algorithm>
#include <cmath>

namespace tb {

int Content::room_index(std::string_view name) const {
    for (std::size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].name == name) return static_cast<int>(i);
    return -1;
}

SpriteId Content::sprite(std::string_view name) const {
    auto it = std::lower_bound(sprites.begin(), sprites.end(), name,
                               [](const Sprite& s, std::string_view n) { return s.name < n; });
    return it == sprites.end() || it->name != name ? kNoSprite
                                                   : static_cast<SpriteId>(it - sprites.begin());
}

Game::Game(const Registry& registry, const Content& content, Platform platform, std::uint64_t seed,
           Observer* observer)
    : m_registry(registry),
      m_content(content),
      m_platform(platform),
      m_random(seed),
      m_observer(observer),
      m_live_count(registry.kind_count(), 0),
      m_room_of_ref(registry.rooms().size(), -1) {
    for (std::size_t ref = 0; ref < m_room_of_ref.size(); ++ref)
        m_room_of_ref[ref] = content.room_index(registry.rooms().name(static_cast<RoomRef>(ref)));
    m_behaviours.reserve(registry.kind_count());
    for (std::size_t kind = 0; kind < registry.kind_count(); ++kind)
        m_behaviours.push_back(registry.at(static_cast<KindId>(kind)).behaviour);
    m_sprite_facts.reserve(content.sprites.size());
    for (const Sprite& s : content.sprites)
        m_sprite_facts.push_back(SpriteFacts{s.bbox_left - s.origin_x, s.bbox_top - s.origin_y,
                                             s.bbox_right - s.origin_x, s.bbox_bottom - s.origin_y,
                                             s.frame_count(), s.speed});
    // Room after room reuses these: a steady frame allocates nothing.
    m_instances.reserve(256);
    m_spare.reserve(256);
    m_due.reserve(64);
    m_pointer_queue.reserve(16);
}

Game::~Game() = default;

void Game::start(int room_index) {
    m_frame = 0;
    m_ended = false;
    m_change = Change::None;
    enter_room(room_index);
}

void Game::run_frame() {
    if (m_ended) return;
    ++m_frame;

    if (!m_ad_queue.empty()) {
        for (const AdEvent& event : m_ad_queue) {
            const std::size_t n = m_instances.size();
            for (std::size_t i = 0; i < n; ++i) {
                Instance& inst = *m_instances[i];
                AdHandler h = kind_of(inst).behaviour->ad_event;
                if (inst.alive && h) h(*this, inst, event);
            }
        }
        m_ad_queue.clear();
    }

    run_timers();
    run_pointer_events();
    run_steps();
    if (m_observer) m_observer->steps_done(*this);
    run_outside_and_animation();
    apply_room_change();
    collect_removed();
}

void Game::dispatch(Instance& inst, Handler handler) {
    if (inst.alive && handler) handler(*this, inst);
}

void Game::run_timers() {
    m_due.clear();
    for (auto& owned : m_instances) {
        Instance& inst = *owned;
        if (!inst.alive) continue;
        for (int t = 0; t < kTimerCount; ++t) {
            if (inst.timers[t] > 0 && --inst.timers[t] == 0) m_due.emplace_back(&inst, t);
        }
    }
    // A timer fires once per setting. One that an earlier handler of this frame has set
    // again is counting anew and does not fire now.
    for (std::size_t i = 0; i < m_due.size(); ++i) {
        auto [inst, t] = m_due[i];
        if (!inst->alive || inst->timers[t] != 0) continue;
        inst->timers[t] = kTimerOff;
        if (m_observer) m_observer->timer_firing(*this, *inst, t);
        dispatch(*inst, kind_of(*inst).behaviour->timer(t));
    }
}

void Game::run_pointer_events() {
    for (std::size_t e = 0; e < m_pointer_queue.size(); ++e) {
        const PointerEvent event = m_pointer_queue[e];
        m_pointer_x = event.x;
        m_pointer_y = event.y;
        if (event.action != PointerAction::Move) {
            const std::size_t n = m_instances.size();
            for (std::size_t i = 0; i < n; ++i) {
                Instance& inst = *m_instances[i];
                if (!inst.alive) continue;
                const Behaviour& b = behaviour(inst);
                Handler h = event.action == PointerAction::Press ? b.press : b.release;
                if (!h) continue;
                auto box = bounding_box(inst);
                if (box && box->contains(m_pointer_x, m_pointer_y)) h(*this, inst);
            }
            // Then the press is told to every instance that listens for one anywhere.
            if (event.action == PointerAction::Press) {
                for (std::size_t i = 0; i < n; ++i)
                    dispatch(*m_instances[i], behaviour(*m_instances[i]).global_press);
            }
        }
        check_pointer_leave();
    }
    m_pointer_queue.clear();
    check_pointer_leave();
}

void Game::check_pointer_leave() {
    // Only the instances of objects that handle Pointer leave keep track of whether the pointer
    // is over them; in a room without any the check costs nothing.
    if (m_leave_watchers == 0) return;
    const std::size_t n = m_instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance& inst = *m_instances[i];
        if (!inst.alive) continue;
        const Handler leave = behaviour(inst).pointer_leave;
        if (!leave) continue;
        auto box = bounding_box(inst);
        const bool over = box && box->contains(m_pointer_x, m_pointer_y);
        if (inst.hovered && !over) {
            inst.hovered = false;
            dispatch(inst, leave);
        } else {
            inst.hovered = over;
        }
    }
}

void Game::run_steps() {
    const std::size_t n = m_instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance& inst = *m_instances[i];
        dispatch(inst, behaviour(inst).step);
    }
}

void Game::run_outside_and_animation() {
    const Room& r = room();
    const std::size_t n = m_instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance& inst = *m_instances[i];
        if (!inst.alive) continue;
        if (Handler h = behaviour(inst).outside_room) {
            auto box = bounding_box(inst);
            const Box b = box ? *box : Box{inst.x, inst.y, inst.x, inst.y};
            if (b.right < 0 || b.left > r.width || b.bottom < 0 || b.top > r.height) h(*this, inst);
        }
        if (inst.alive && inst.sprite != kNoSprite) {
            const SpriteFacts& s = m_sprite_facts[inst.sprite];
            const int frames = s.frames;
            if (frames > 1) {
                inst.image_index = std::fmod(inst.image_index + inst.image_speed * s.speed, frames);
                if (inst.image_index < 0) inst.image_index += frames;
            }
        }
    }
}

void Game::request(Change change, int room) {
    if (m_change != Change::None) return;  // the first request of a frame wins
    m_change = change;
    m_change_room = room;
}

void Game::go_to(RoomRef ref) {
    const int index = ref < m_room_of_ref.size() ? m_room_of_ref[ref] : -1;
    if (index >= 0) request(Change::GoTo, index);
}

void Game::go_next() {
    if (m_room + 1 < static_cast<int>(m_content.rooms.size())) request(Change::GoTo, m_room + 1);
}

void Game::go_previous() {
    if (m_room > 0) request(Change::GoTo, m_room - 1);
}

void Game::go_to_index(int index) {
    if (index >= 0 && index < static_cast<int>(m_content.rooms.size()))
        request(Change::GoTo, index);
}

void Game::restart_room() {
    request(Change::Restart, m_room);
}

void Game::end_game() {
    request(Change::End, -1);
}

void Game::apply_room_change() {
    const Change change = m_change;
    m_change = Change::None;
    switch (change) {
        case Change::None:
            return;
        case Change::GoTo:
            enter_room(m_change_room);
            return;
        case Change::Restart:
            clear_room(true);
            if (m_observer) m_observer->room_restarted(*this);
            spawn_room_content();
            return;
        case Change::End:
            clear_room(false);
            m_ended = true;
            if (m_observer) m_observer->game_ended(*this);
            return;
    }
}

void Game::clear_room(bool keep_persistent) {
    // Leaving a room removes its instances with their timers, without their Destroy.
    for (auto& owned : m_instances) {
        if (keep_persistent && owned->alive && m_registry.at(owned->kind).persistent) continue;
        if (owned->alive) {
            --m_live_count[owned->kind];
            if (behaviour(*owned).pointer_leave) --m_leave_watchers;
        }
        owned->alive = false;
    }
    m_removed_this_frame = true;
    collect_removed();
}

void Game::enter_room(int index) {
    clear_room(true);
    m_room = index;
    if (m_observer) m_observer->room_entered(*this);
    spawn_room_content();
}

void Game::spawn_room_content() {
    // A persistent object is created by the first room that holds it, and never again.
    for (const Placement& p : room().instances) {
        if (m_registry.at(p.kind).persistent && exists(p.kind)) continue;
        spawn(p, false);
    }
}

Instance& Game::spawn(const Placement& p, bool traced) {
    std::unique_ptr<Instance> owned;
    if (!m_spare.empty()) {
        owned = std::move(m_spare.back());
        m_spare.pop_back();
        *owned = Instance{};
    } else {
        owned = std::make_unique<Instance>();
    }
    Instance& inst = *owned;
    inst.id = m_next_id++;
    inst.kind = p.kind;
    inst.x = inst.xstart = p.x;
    inst.y = inst.ystart = p.y;
    inst.depth = p.depth;
    inst.xscale = p.xscale;
    inst.yscale = p.yscale;
    inst.sprite = p.sprite;
    m_instances.push_back(std::move(owned));
    ++m_live_count[inst.kind];
    if (behaviour(inst).pointer_leave) ++m_leave_watchers;
    if (traced && m_observer) m_observer->instance_created(*this, inst);
    dispatch(inst, behaviour(inst).create);
    return inst;
}

Instance& Game::create(KindId kind, double x, double y, double depth) {
    Placement p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.depth = depth;
    p.sprite = kind < m_content.object_sprites.size() ? m_content.object_sprites[kind] : kNoSprite;
    return spawn(p, true);
}

void Game::remove(Instance& inst) {
    if (!inst.alive) return;
    if (m_observer) m_observer->instance_removed(*this, inst);
    inst.alive = false;
    --m_live_count[inst.kind];
    if (behaviour(inst).pointer_leave) --m_leave_watchers;
    m_removed_this_frame = true;
    // Destroy runs at once, while the instance still has its position.
    if (Handler h = behaviour(inst).destroy) h(*this, inst);
}

void Game::remove_all(KindId kind) {
    const std::size_t n = m_instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance& inst = *m_instances[i];
        if (inst.alive && inst.kind == kind) remove(inst);
    }
}

bool Game::point_in(KindId kind, double x, double y, const Instance* except) const {
    if (!exists(kind)) return false;
    for (const auto& owned : m_instances) {
        const Instance& inst = *owned;
        if (!inst.alive || inst.kind != kind || &inst == except) continue;
        auto box = bounding_box(inst);
        if (box && box->contains(x, y)) return true;
    }
    return false;
}

void Game::set_timer(Instance& inst, int timer, int frames) {
    inst.timers[timer] = frames > 0 ? frames : kTimerOff;
}

const Instance* Game::first_instance(KindId kind) const {
    for (const auto& owned : m_instances)
        if (owned->alive && owned->kind == kind) return owned.get();
    return nullptr;
}

std::optional<Box> Game::bounding_box(const Instance& inst) const {
    if (inst.sprite == kNoSprite) return std::nullopt;
    const SpriteFacts& s = m_sprite_facts[inst.sprite];
    double l = inst.x + s.left * inst.xscale;
    double r = inst.x + s.right * inst.xscale;
    double t = inst.y + s.top * inst.yscale;
    double b = inst.y + s.bottom * inst.yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return Box{l, t, r, b};
}

void Game::draw_list(std::vector<DrawItem>& out) const {
    out.clear();
    for (const auto& owned : m_instances) {
        const Instance& inst = *owned;
        if (!inst.alive || inst.sprite == kNoSprite) continue;
        out.push_back(DrawItem{inst.sprite, static_cast<int>(inst.image_index), inst.x, inst.y,
                               inst.xscale, inst.yscale, inst.depth});
    }
    // Larger depth is further back and drawn first; equal depths keep creation order. An
    // insertion sort: stable, in place (no allocation), and quick on the few dozen instances of
    // a room, which come in runs of one depth: an item goes after every item before it of the
    // same or a larger depth, and the items after that place move up one, all at once.
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (out[i - 1].depth >= out[i].depth) continue;
        const DrawItem item = out[i];
        const auto end = out.begin() + static_cast<std::ptrdiff_t>(i);
        const auto place = std::partition_point(
            out.begin(), end, [&](const DrawItem& d) { return d.depth >= item.depth; });
        std::move_backward(place, end, end + 1);
        *place = item;
    }
}

std::vector<DrawItem> Game::draw_list() const {
    std::vector<DrawItem> out;
    draw_list(out);
    return out;
}

void Game::collect_removed() {
    if (!m_removed_this_frame) return;
    m_removed_this_frame = false;
    // The live instances close up in their order; the removed ones are kept for reuse.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        if (m_instances[i]->alive) {
            if (kept != i) m_instances[kept] = std::move(m_instances[i]);
            ++kept;
        } else {
            m_spare.push_back(std::move(m_instances[i]));
        }
    }
    m_instances.erase(m_instances.begin() + static_cast<std::ptrdiff_t>(kept), m_instances.end());
}

}  // namespace tb
