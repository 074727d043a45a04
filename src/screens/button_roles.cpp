// The buttons' roles, one row a button.
#include "screens/button_roles.h"

#include <vector>

#include "flow/activity_runs.h"

namespace tb::screens {
namespace {

constexpr Sized kNav = Sized::AsNavigation;
constexpr Leads kOut = Leads::OutOfTheRoom;

inline constexpr ButtonRole kButtonRoles[] = {
    {"obj_close_btn_1", kNav, kOut},
    {"obj_close_btn_2", kNav, kOut},
    {"obj_close_btn_3", kNav, kOut},
    {"obj_menu_close", kNav, kOut},
    {"obj_close_btn_4", kNav, kOut},    // the tracing runs' menu page
    {"obj_menu_more_btn", kNav, kOut},  // from the third menu page to the fourth
    {"obj_menu_back_btn", kNav, kOut},  // and back
    {"obj_main_close_btn", kNav, kOut},
    {"obj_previous_btn", kNav, kOut},
    {"obj_next_btn", kNav, kOut},
    {"obj_restart_btn", kNav, Leads::Nowhere},
    {"obj_say_again_btn", kNav, Leads::Nowhere},
    {"obj_parents_btn", kNav, Leads::Nowhere},  // to the parents' corner, behind the gate
    {"obj_play_btn", Sized::Free, kOut},
    {"obj_rating_btn", Sized::Free, Leads::Nowhere},  // the store page, behind the gate
    {"obj_share_btn", Sized::Free, Leads::Nowhere},   // the share sheet, behind the gate
};

}  // namespace

std::span<const ButtonRole> button_roles() {
    return kButtonRoles;
}

const ButtonRole* button_role(std::string_view object) {
    for (const ButtonRole& row : kButtonRoles)
        if (row.object == object) return &row;
    // The category buttons, from the runs: each leads out of its menu page to its run.
    static const std::vector<ButtonRole> categories = [] {
        std::vector<ButtonRole> rows;
        for (const flow::ActivityRun& run : flow::kActivityRuns)
            rows.push_back({run.button, Sized::Free, kOut});
        return rows;
    }();
    for (const ButtonRole& row : categories)
        if (row.object == object) return &row;
    return nullptr;
}

bool is_navigation_button(std::string_view object) {
    const ButtonRole* role = button_role(object);
    return role && role->sized == Sized::AsNavigation;
}

bool leads_out(std::string_view object) {
    const ButtonRole* role = button_role(object);
    return role && role->leads == Leads::OutOfTheRoom;
}

}  // namespace tb::screens
