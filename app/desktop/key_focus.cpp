#include "key_focus.h"

#include <algorithm>
#include <string_view>

#include "flow/activity_runs.h"

namespace tb::desktop {
namespace {

// The game's buttons a key can press: the ways round the menus and the rooms, the title's play
// button, the main menu's rate, share and parents' buttons, and each category button.
constexpr std::string_view kButtons[] = {
    "obj_play_btn",   "obj_close_btn_1",    "obj_close_btn_2", "obj_close_btn_3",
    "obj_menu_close", "obj_main_close_btn", "obj_restart_btn", "obj_previous_btn",
    "obj_next_btn",   "obj_say_again_btn",  "obj_parents_btn", "obj_rating_btn",
    "obj_share_btn",
};

bool is_button(std::string_view name) {
    if (std::find(std::begin(kButtons), std::end(kButtons), name) != std::end(kButtons))
        return true;
    return std::any_of(flow::kActivityRuns.begin(), flow::kActivityRuns.end(),
                       [name](const flow::ActivityRun& run) { return run.button == name; });
}

double centre_x(const Box& b) {
    return (b.left + b.right) / 2;
}
double centre_y(const Box& b) {
    return (b.top + b.bottom) / 2;
}

}  // namespace

std::vector<const Instance*> KeyFocus::buttons(const Game& game) {
    std::vector<std::pair<Box, const Instance*>> found;
    for (const auto& owned : game.instances()) {
        const Instance& inst = *owned;
        if (!inst.alive || !is_button(game.kind_of(inst).name)) continue;
        if (auto box = game.bounding_box(inst)) found.emplace_back(*box, &inst);
    }
    // Reading order: rows of buttons whose centres lie within half a button of each other.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const double rows_apart = (a.first.bottom - a.first.top) / 2;
        if (std::abs(centre_y(a.first) - centre_y(b.first)) > rows_apart)
            return centre_y(a.first) < centre_y(b.first);
        return centre_x(a.first) < centre_x(b.first);
    });
    std::vector<const Instance*> out;
    for (const auto& [box, inst] : found) out.push_back(inst);
    return out;
}

const Instance* KeyFocus::focused(const Game& game) const {
    if (!m_has_focus || m_room != game.room_index()) return nullptr;
    for (const Instance* inst : buttons(game))
        if (inst->id == m_focus) return inst;
    return nullptr;
}

std::vector<PointerEvent> KeyFocus::key(const Game& game, Key key) {
    const auto all = buttons(game);
    if (all.empty()) return {};
    const Instance* now = focused(game);
    if (key == Key::Choose) {
        if (!now || !m_shown) return {};
        const Box b = *game.bounding_box(*now);
        const double x = centre_x(b), y = centre_y(b);
        m_release = PointerEvent{PointerAction::Release, x, y};
        return {{PointerAction::Move, x, y}, {PointerAction::Press, x, y}};
    }
    // The first key shows the ring on the first button (or the last, going back).
    std::size_t at = key == Key::Next ? 0 : all.size() - 1;
    if (now && m_shown) {
        const auto it = std::find(all.begin(), all.end(), now);
        const std::size_t i = static_cast<std::size_t>(it - all.begin());
        at = key == Key::Next ? (i + 1) % all.size() : (i + all.size() - 1) % all.size();
    }
    m_focus = all[at]->id;
    m_has_focus = true;
    m_shown = true;
    m_room = game.room_index();
    return {};
}

std::optional<PointerEvent> KeyFocus::release() {
    std::optional<PointerEvent> out = m_release;
    m_release.reset();
    return out;
}

std::optional<Box> KeyFocus::ring(const Game& game) const {
    if (!m_shown) return std::nullopt;
    const Instance* inst = focused(game);
    if (!inst) return std::nullopt;
    return game.bounding_box(*inst);
}

}  // namespace tb::desktop
