#include "parents/corner.h"

#include <algorithm>

#include "flow/activity_runs.h"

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

double CornerLayout::max_scroll() const {
    return std::max(0.0, content_bottom - (body.y + body.height));
}

namespace {

// The Progress page's list from the top of `body` down: the key to the colours, the activities
// in `columns` columns (down the first, then the next), the hardest rooms.
void lay_out_list(CornerLayout& c, std::size_t activities, int columns, bool key_on_one_line,
                  bool hardest_on_two_lines) {
    const double s = c.scale;
    const Rect& b = c.body;
    const double line = 28 * s, pitch = 50 * s, gap = 24 * s;
    double y = b.y + 6 * s;
    for (std::size_t k = 0; k < 2; ++k) {
        const double x = key_on_one_line ? b.x + static_cast<double>(k) * (b.width + gap) / 2 : b.x;
        const double width = (key_on_one_line ? (b.width - gap) / 2 : b.width) - 26 * s;
        c.legend_swatches[k] = {x, y + 6 * s, 16 * s, 16 * s};
        c.legend_words[k] = {x + 26 * s, y, width, line};
        if (!key_on_one_line) y += 34 * s;
    }
    if (key_on_one_line) y += 34 * s;
    y += 10 * s;
    const std::size_t rows =
        (activities + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    const double column = (b.width - gap * (columns - 1)) / columns;
    c.names.assign(activities, {});
    c.bars.assign(activities, {});
    c.figures.assign(activities, {});
    for (std::size_t a = 0; a < activities; ++a) {
        const double x = b.x + static_cast<double>(a / rows) * (column + gap);
        const double top = y + static_cast<double>(a % rows) * pitch;
        c.names[a] = c.figures[a] = {x, top, column, line};
        c.bars[a] = {x, top + 31 * s, column, 10 * s};
    }
    y += static_cast<double>(rows) * pitch + 12 * s;
    c.hardest_title = {b.x, y, b.width, line};
    y += 34 * s;
    for (std::size_t h = 0; h < kHardestShown; ++h) {
        c.hardest[h] = {b.x + 16 * s, y, b.width - 16 * s, line};
        y += 34 * s;
        if (!hardest_on_two_lines) continue;
        c.hardest_more[h] = {b.x + 40 * s, y - 6 * s, b.width - 40 * s, line};
        y += 34 * s;
    }
    c.content_bottom = y + 6 * s;
}

}  // namespace

CornerLayout corner_layout(int out_width, int out_height) {
    return corner_layout(out_width, out_height, flow::kActivityRuns.size());
}

CornerLayout corner_layout(int out_width, int out_height, std::size_t activities) {
    const double w = out_width, h = out_height;
    const bool tall = h > w;
    // At scale 1 the card fills a phone's screen (915 x 412 sideways, 412 x 915 upright) but
    // for a margin of 6 pixels.
    const double s = tall ? std::min(w / 412, h / 915) : std::min(w / 915, h / 412);
    CornerLayout c;
    c.scale = s;
    c.unit = 6.5 * s;
    c.text_size = 24 * s;
    c.choice_text_size = 22 * s;
    c.small_text_size = 20 * s;
    const double margin = 6 * s;
    const double card_w = tall ? w - 2 * margin : 903 * s;
    const double card_h = std::min(h - 2 * margin, (tall ? 903 : 560) * s);
    const double left = (w - card_w) / 2, top = (h - card_h) / 2;
    const double right = left + card_w, bottom = top + card_h;
    c.card = {left, top, card_w, card_h};
    c.close = {right - 64 * s, top + 10 * s, 52 * s, 52 * s};
    const double tab_w = tall ? (c.close.x - 12 * s - (left + 12 * s) - 12 * s) / 2 : 190 * s;
    for (std::size_t t = 0; t < 2; ++t) {
        const Rect tab{left + 12 * s + static_cast<double>(t) * (tab_w + 12 * s), top + 10 * s,
                       tab_w, 52 * s};
        c.tabs[t] = tab;
        c.tab_pictures[t] = {tab.x + 8 * s, tab.y + 8 * s, 36 * s, 36 * s};
        c.tab_words[t] = {tab.x + 52 * s, tab.y, tab.width - 60 * s, tab.height};
    }
    const double settings_top = top + 80 * s;
    const auto& rows = control_rows();
    if (tall) {
        // Upright: each row's picture and word, its choices on a line of their own below.
        const double gap = 10 * s;
        const double place = (card_w - 32 * s - gap * (kMostChoices - 1)) / kMostChoices;
        for (std::size_t r = 0; r < 4; ++r) {
            const double y = settings_top + static_cast<double>(r) * 128 * s;
            c.row_pictures[r] = {left + 16 * s, y, 44 * s, 44 * s};
            c.row_words[r] = {left + 72 * s, y, card_w - 88 * s, 44 * s};
            const std::size_t span = rows[r].choices.size() <= 2 ? 2 : 1;
            for (std::size_t k = 0; k < kMostChoices; ++k)
                c.choices[r][k] = {
                    left + 16 * s + static_cast<double>(k * span) * (place + gap), y + 56 * s,
                    static_cast<double>(span) * place + static_cast<double>(span - 1) * gap,
                    56 * s};
        }
        c.not_kept = {left + 16 * s, settings_top + 4 * 128 * s, card_w - 32 * s, 28 * s};
        for (std::size_t k = 0; k < 2; ++k)
            c.totals[k] = {left + 16 * s, top + 72 * s + static_cast<double>(k) * 28 * s,
                           card_w - 32 * s, 26 * s};
        c.body = {left + 16 * s, top + 132 * s, card_w - 46 * s, bottom - 10 * s - (top + 132 * s)};
        lay_out_list(c, activities, card_w >= 880 * s ? 2 : 1, false, true);
    } else {
        // Sideways: a row's picture, its word and its choices on one line. A row of two choices
        // (Shown, Kept away) spreads them over two places each, so that their words stand as
        // large as the volumes' figures.
        for (std::size_t r = 0; r < 4; ++r) {
            const double y = settings_top + static_cast<double>(r) * 72 * s;
            c.row_pictures[r] = {left + 16 * s, y + 2 * s, 52 * s, 52 * s};
            c.row_words[r] = {left + 80 * s, y, 200 * s, 56 * s};
            const std::size_t span = rows[r].choices.size() <= 2 ? 2 : 1;
            for (std::size_t k = 0; k < kMostChoices; ++k)
                c.choices[r][k] = {left + 290 * s + static_cast<double>(k * span) * 122 * s, y,
                                   (static_cast<double>(span) * 122 - 10) * s, 56 * s};
        }
        c.not_kept = {left + 16 * s, settings_top + 4 * 72 * s, card_w - 32 * s, 28 * s};
        // The totals between the tabs and the close control.
        const double x = c.tabs[1].x + tab_w + 20 * s;
        for (std::size_t k = 0; k < 2; ++k)
            c.totals[k] = {x, top + 10 * s + static_cast<double>(k) * 26 * s,
                           c.close.x - 12 * s - x, 26 * s};
        c.body = {left + 16 * s, top + 74 * s, card_w - 46 * s, bottom - 10 * s - (top + 74 * s)};
        lay_out_list(c, activities, 2, true, false);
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
