#include "parents/corner.h"

#include <algorithm>

namespace tb::parents {
namespace {

std::vector<std::string> volume_words() {
    std::vector<std::string> out;
    for (int v : kVolumeSteps) out.push_back(v == 0 ? "Off" : std::to_string(v) + "%");
    return out;
}

std::vector<std::string> say_again_words() {
    std::vector<std::string> out;
    for (int s : kSayAgainChoices) out.push_back(s == 0 ? "Off" : std::to_string(s) + " s");
    return out;
}

int index_of(const auto& values, int value) {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

// A volume between the steps (from a kept file) shows as the nearest step below it.
int volume_choice(int percent) {
    int best = 0;
    for (std::size_t i = 0; i < kVolumeSteps.size(); ++i)
        if (kVolumeSteps[i] <= percent) best = static_cast<int>(i);
    return best;
}

static_assert(kVolumeSteps.size() <= kMostChoices && kSayAgainChoices.size() <= kMostChoices,
              "every row's choices fit on the card");

}  // namespace

const std::array<ControlRow, 4>& control_rows() {
    static const std::array<ControlRow, 4> rows{{
        {Control::Voice, "Voice", volume_words()},
        {Control::Effects, "Sounds", volume_words()},
        {Control::SayAgain, "Say again", say_again_words()},
        {Control::Ads, "Full-screen ads", {"Shown", "Kept away"}},
    }};
    return rows;
}

int chosen(const Settings& s, Control control) {
    switch (control) {
        case Control::Voice:
            return volume_choice(s.voice_volume);
        case Control::Effects:
            return volume_choice(s.effects_volume);
        case Control::SayAgain:
            return index_of(kSayAgainChoices, s.say_again_seconds);
        case Control::Ads:
            return s.no_full_screen_ads ? 1 : 0;
    }
    return 0;
}

Settings choose(Settings s, Control control, int choice) {
    const auto at = [&](const auto& values) {
        return values[static_cast<std::size_t>(
            std::clamp(choice, 0, static_cast<int>(values.size()) - 1))];
    };
    switch (control) {
        case Control::Voice:
            s.voice_volume = at(kVolumeSteps);
            break;
        case Control::Effects:
            s.effects_volume = at(kVolumeSteps);
            break;
        case Control::SayAgain:
            s.say_again_seconds = at(kSayAgainChoices);
            break;
        case Control::Ads:
            s.no_full_screen_ads = choice == 1;
            break;
    }
    return s;
}

CornerLayout corner_layout(int out_width, int out_height) {
    const double u = std::min(out_width / 100.0, out_height / 62.5);
    CornerLayout c;
    c.unit = u;
    const double left = out_width / 2.0 - 49 * u, top = out_height / 2.0 - 30.25 * u;
    c.card = {left, top, 98 * u, 60.5 * u};
    c.close = {left + 88 * u, top + 2 * u, 8 * u, 8 * u};
    c.tabs = {Rect{left + 3 * u, top + 2 * u, 26 * u, 8 * u},
              Rect{left + 31 * u, top + 2 * u, 26 * u, 8 * u}};
    c.text_size = 3.4 * u;
    c.small_text_size = 2.1 * u;
    c.choice_text_size = 2.9 * u;
    for (std::size_t r = 0; r < 4; ++r) {
        const double y = top + 15 * u + static_cast<double>(r) * 11 * u;
        c.row_pictures[r] = {left + 4 * u, y, 8 * u, 8 * u};
        c.row_words[r] = {left + 14 * u, y, 22 * u, 8 * u};
        // A row of two choices (Shown, Kept away) spreads them over two places each, so
        // their words stand as large as the volumes' figures.
        const double span = control_rows()[r].choices.size() <= 2 ? 2 : 1;
        for (std::size_t k = 0; k < kMostChoices; ++k)
            c.choices[r][k] = {left + 37 * u + static_cast<double>(k) * span * 12 * u, y,
                               (span * 12 - 1) * u, 8 * u};
    }
    // Two columns of twelve activities.
    for (std::size_t a = 0; a < kActivitiesShown; ++a) {
        const double x = left + 3 * u + static_cast<double>(a / 12) * 47.5 * u;
        const double y = top + 13 * u + static_cast<double>(a % 12) * 3.3 * u;
        c.names[a] = {x, y, 22 * u, 3 * u};
        c.bars[a] = {x + 22.5 * u, y + 0.5 * u, 12 * u, 2 * u};
        c.figures[a] = {x + 35 * u, y, 11 * u, 3 * u};
    }
    c.hardest_title = {left + 3 * u, top + 57 * u, 20 * u, 3 * u};
    c.not_kept = {left + 4 * u, top + 57 * u, 90 * u, 3 * u};
    for (std::size_t h = 0; h < kHardestShown; ++h)
        c.hardest[h] = {left + 22 * u + static_cast<double>(h) * 24.5 * u, top + 57 * u, 24 * u,
                        3 * u};
    for (std::size_t k = 0; k < 2; ++k) {
        const double x = left + 3 * u + static_cast<double>(k) * 30 * u;
        c.legend_swatches[k] = {x, top + 53.5 * u, 2 * u, 2 * u};
        c.legend_words[k] = {x + 3 * u, top + 53 * u, 26 * u, 3 * u};
    }
    return c;
}

CornerSpot corner_spot(const CornerLayout& c, CornerPage page, double x, double y) {
    using Kind = CornerSpot::Kind;
    if (c.close.contains(x, y)) return {Kind::Close};
    for (int t = 0; t < 2; ++t)
        if (c.tabs[static_cast<std::size_t>(t)].contains(x, y)) return {Kind::Tab, t};
    if (page != CornerPage::Settings) return {};
    const auto& rows = control_rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].choices.size(); ++k)
            if (c.choices[r][k].contains(x, y))
                return {Kind::Choice, static_cast<int>(r), static_cast<int>(k)};
    return {};
}

bool operator==(const CornerSpot& a, const CornerSpot& b) {
    return a.kind == b.kind && a.index == b.index && a.choice == b.choice;
}

Rect spot_rect(const CornerLayout& c, const CornerSpot& spot) {
    switch (spot.kind) {
        case CornerSpot::Kind::Close:
            return c.close;
        case CornerSpot::Kind::Tab:
            return c.tabs[static_cast<std::size_t>(spot.index)];
        case CornerSpot::Kind::Choice:
            return c.choices[static_cast<std::size_t>(spot.index)]
                            [static_cast<std::size_t>(spot.choice)];
        case CornerSpot::Kind::Nothing:
            break;
    }
    return {};
}

std::vector<CornerSpot> corner_focus_order(CornerPage page) {
    using Kind = CornerSpot::Kind;
    std::vector<CornerSpot> order{{Kind::Tab, 0}, {Kind::Tab, 1}};
    if (page == CornerPage::Settings) {
        const auto& rows = control_rows();
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < rows[r].choices.size(); ++k)
                order.push_back({Kind::Choice, static_cast<int>(r), static_cast<int>(k)});
    }
    order.push_back({Kind::Close});
    return order;
}

}  // namespace tb::parents
