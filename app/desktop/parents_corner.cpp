#include "parents_corner.h"

#include <algorithm>
#include <array>
#include <utility>

#include "gate_view.h"
#include "shapes.h"

namespace tb::desktop {
namespace {

using host::Rect;
using parents::Control;
using parents::CornerPage;
using parents::CornerSpot;

constexpr SDL_Color kTrack{222, 210, 190, 255};
constexpr SDL_Color kRed{232, 74, 74, 255};
constexpr SDL_Color kYellow{255, 210, 63, 255};
constexpr SDL_Color kSkin{246, 200, 159, 255};

Rect part(const Rect& r, double x, double y, double w, double h) {
    return {r.x + x * r.width, r.y + y * r.height, w * r.width, h * r.height};
}

// The small pictures before the words, in the palette, from plain shapes.
void draw_sliders(SDL_Renderer* r, const Rect& at, SDL_Color line, SDL_Color knob) {
    for (int i = 0; i < 3; ++i) {
        fill_rounded_rect(r, part(at, 0.1, 0.2 + 0.27 * i, 0.8, 0.08), at.width * 0.04, line);
        const double k = i == 1 ? 0.55 : 0.2 + 0.25 * i;
        fill_rounded_rect(r, part(at, k, 0.13 + 0.27 * i, 0.22, 0.22), at.width * 0.11, knob);
    }
}
void draw_chart(SDL_Renderer* r, const Rect& at, SDL_Color a, SDL_Color b) {
    fill_rect(r, part(at, 0.1, 0.88, 0.8, 0.06), kInk);
    fill_rounded_rect(r, part(at, 0.15, 0.5, 0.18, 0.38), at.width * 0.04, a);
    fill_rounded_rect(r, part(at, 0.41, 0.15, 0.18, 0.73), at.width * 0.04, b);
    fill_rounded_rect(r, part(at, 0.67, 0.35, 0.18, 0.53), at.width * 0.04, a);
}
void draw_row_picture(SDL_Renderer* r, Control control, const Rect& at) {
    fill_rounded_rect(r, at, at.width / 2, kInk);
    const Rect in = part(at, 0.07, 0.07, 0.86, 0.86);
    switch (control) {
        case Control::Voice:  // a face with an open mouth
            fill_rounded_rect(r, in, in.width / 2, kSkin);
            fill_rounded_rect(r, part(in, 0.28, 0.3, 0.12, 0.12), in.width, kInk);
            fill_rounded_rect(r, part(in, 0.6, 0.3, 0.12, 0.12), in.width, kInk);
            fill_rounded_rect(r, part(in, 0.35, 0.58, 0.3, 0.2), in.width * 0.1, kRed);
            break;
        case Control::Effects:  // a bell
            fill_rounded_rect(r, in, in.width / 2, kGreen);
            fill_rounded_rect(r, part(in, 0.28, 0.22, 0.44, 0.5), in.width * 0.2, kYellow);
            fill_rect(r, part(in, 0.2, 0.62, 0.6, 0.1), kYellow);
            fill_rounded_rect(r, part(in, 0.43, 0.72, 0.14, 0.14), in.width, kInk);
            break;
        case Control::SayAgain:  // a clock
            fill_rounded_rect(r, in, in.width / 2, kCream);
            fill_rect(r, part(in, 0.47, 0.18, 0.07, 0.34), kInk);
            fill_rect(r, part(in, 0.47, 0.46, 0.28, 0.07), kInk);
            break;
        case Control::Ads:  // a screen, crossed out
            fill_rounded_rect(r, in, in.width / 2, kCream);
            fill_rounded_rect(r, part(in, 0.18, 0.26, 0.64, 0.46), in.width * 0.06, kBlue);
            fill_rect(r, part(in, 0.12, 0.45, 0.76, 0.1), kRed);
            break;
    }
}

std::string short_day(const std::string& day) {
    // "2026-12-24" -> "24 Dec"
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (day.size() != 10) return day;
    const int month = std::atoi(day.substr(5, 2).c_str());
    if (month < 1 || month > 12) return day;
    return std::to_string(std::atoi(day.substr(8, 2).c_str())) + " " + kMonths[month - 1];
}

// Text drawn from the left edge of a box: the painter centres lines, so a line is placed by its
// measured half width.
void draw_left(TextPainter& text, const std::string& line, const Rect& box, double size,
               SDL_Color colour) {
    const double half = text.width(line, size) / 2;
    text.draw(line, box.x + half, box.centre_y(), size, colour);
}

// The size a line is set at so that it is no wider than `room`: `size`, or less.
double size_within(TextPainter& text, const std::string& line, double size, double room) {
    const double wide = text.width(line, size);
    return wide > room ? size * room / wide : size;
}

// A line drawn from the left of its box, set smaller where it would run past the box.
void draw_left_within(TextPainter& text, const std::string& line, const Rect& box, double size,
                      SDL_Color colour) {
    draw_left(text, line, box, size_within(text, line, size, box.width), colour);
}

}  // namespace

void ParentsCorner::pointer(PointerAction action, double x, double y, int out_w, int out_h) {
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h);
    const CornerSpot spot = parents::corner_spot(c, m_page, x, y);
    if (action == PointerAction::Press) {
        m_pressed = spot;
        m_keyboard = false;  // the ring is for the keyboard; a finger or a mouse hides it
    }
    if (action != PointerAction::Release) return;
    const CornerSpot pressed = m_pressed;
    m_pressed = {};
    if (pressed == spot) act(spot);
}

void ParentsCorner::key(SDL_Keycode key, bool shift) {
    const auto order = parents::corner_focus_order(m_page);
    auto at = std::find(order.begin(), order.end(), m_focus);
    if (at == order.end()) at = order.begin();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t i = at - order.begin();
    const bool back = (key == SDLK_TAB && shift) || key == SDLK_LEFT || key == SDLK_UP;
    const bool forward = (key == SDLK_TAB && !shift) || key == SDLK_RIGHT || key == SDLK_DOWN;
    if (back || forward) {
        // The first key shows where the focus is before it moves it.
        if (m_keyboard) i = (i + (back ? n - 1 : 1)) % n;
        m_keyboard = true;
        m_focus = order[static_cast<std::size_t>(i)];
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
        m_keyboard = true;
        act(order[static_cast<std::size_t>(i)]);
    }
}

void ParentsCorner::act(const CornerSpot& spot) {
    switch (spot.kind) {
        case CornerSpot::Kind::Close:
            close();
            break;
        case CornerSpot::Kind::Tab:
            m_page = static_cast<CornerPage>(spot.index);
            break;
        case CornerSpot::Kind::Choice: {
            const Control control =
                parents::control_rows()[static_cast<std::size_t>(spot.index)].control;
            m_data.change(parents::choose(m_data.settings(), control, spot.choice));
            break;
        }
        case CornerSpot::Kind::Nothing:
            break;
    }
}

void ParentsCorner::draw(SDL_Renderer* r, TextPainter& text, int out_w, int out_h) const {
    if (!m_up) return;
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h);
    const double u = c.unit;
    fill_rect(r, Rect{0, 0, static_cast<double>(out_w), static_cast<double>(out_h)}, kDim);
    fill_rounded_rect(r, c.card, 3 * u, kCream);
    if (m_keyboard) {
        // The focus ring: ink a little apart from the part it is on, which is drawn over it.
        const Rect at = parents::spot_rect(c, m_focus);
        const bool round = m_focus.kind == CornerSpot::Kind::Close;
        const auto grown = [](const Rect& a, double by) {
            return Rect{a.x - by, a.y - by, a.width + 2 * by, a.height + 2 * by};
        };
        const Rect ring = grown(at, 0.8 * u), gap = grown(at, 0.4 * u);
        fill_rounded_rect(r, ring, round ? ring.width / 2 : 2.8 * u, kInk);
        fill_rounded_rect(r, gap, round ? gap.width / 2 : 2.4 * u, kCream);
    }
    fill_rounded_rect(r, c.close, c.close.width / 2, kInk);
    text.draw("\u00d7", c.close.centre_x(), c.close.centre_y(), c.close.height * 1.1, kCream);

    // The tabs: a picture, then the word; the open page's tab filled.
    const char* tab_words[] = {"Settings", "Progress"};
    for (int t = 0; t < 2; ++t) {
        const Rect& tab = c.tabs[static_cast<std::size_t>(t)];
        const bool open = static_cast<int>(m_page) == t;
        fill_rounded_rect(r, tab, 2 * u, open ? kBlue : kTrack);
        const Rect picture{tab.x + 1 * u, tab.y + 1 * u, 6 * u, 6 * u};
        if (t == 0)
            draw_sliders(r, picture, open ? kWhite : kInk, kGreen);
        else
            draw_chart(r, picture, kGreen, kYellow);
        draw_left(text, tab_words[t], Rect{tab.x + 8.5 * u, tab.y, 16 * u, tab.height}, c.text_size,
                  open ? kWhite : kInk);
    }

    if (m_page == CornerPage::Settings) {
        const auto& rows = parents::control_rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            draw_row_picture(r, rows[row].control, c.row_pictures[row]);
            draw_left(text, rows[row].word, c.row_words[row], c.text_size, kInk);
            const int picked = parents::chosen(m_data.settings(), rows[row].control);
            // One size for a row's words: the choice size, or less where the longest of them
            // would not fit its box with a margin on either side.
            double size = c.choice_text_size;
            for (std::size_t k = 0; k < rows[row].choices.size(); ++k)
                size = std::max(c.small_text_size, size_within(text, rows[row].choices[k], size,
                                                               c.choices[row][k].width - 2 * u));
            for (std::size_t k = 0; k < rows[row].choices.size(); ++k) {
                const Rect& box = c.choices[row][k];
                const bool on = static_cast<int>(k) == picked;
                fill_rounded_rect(r, box, 2 * u, on ? kBlue : kTrack);
                text.draw(rows[row].choices[k], box.centre_x(), box.centre_y(), size,
                          on ? kWhite : kInk);
            }
        }
        if (!m_data.settings_kept())
            draw_left_within(text, parents::kNotKeptLine, c.not_kept, c.text_size * 0.8, kInk);
        return;
    }

    // Progress: one bar per activity, as long as its rooms finished beside the most finished
    // activity's, green for the part right at the first try, blue for the rest.
    const auto lines = parents::activity_lines(m_data.progress());
    int most = 1;
    for (const auto& line : lines) most = std::max(most, line.record.finished);
    for (std::size_t a = 0; a < lines.size() && a < c.bars.size(); ++a) {
        const auto& rec = lines[a].record;
        draw_left(text, lines[a].name, c.names[a], c.small_text_size, kInk);
        const Rect& track = c.bars[a];
        fill_rounded_rect(r, track, track.height / 2, kTrack);
        if (rec.finished > 0) {
            const double w = track.width * rec.finished / most;
            fill_rounded_rect(r, Rect{track.x, track.y, w, track.height}, track.height / 2, kBlue);
            if (rec.first_try > 0)
                fill_rounded_rect(
                    r, Rect{track.x, track.y, w * rec.first_try / rec.finished, track.height},
                    track.height / 2, kGreen);
            // "3 of 5" (right at the first try of the rooms finished), never "3/5", which a
            // parent reads as a date beside the day.
            draw_left_within(text,
                             std::to_string(rec.first_try) + " of " + std::to_string(rec.finished) +
                                 " \u00b7 " + short_day(rec.last_played),
                             c.figures[a], c.small_text_size, kInk);
        }
    }
    const std::array<std::pair<SDL_Color, const char*>, 2> legend{
        {{kGreen, "right at the first try"}, {kBlue, "finished after a wrong answer"}}};
    for (std::size_t k = 0; k < legend.size(); ++k) {
        fill_rounded_rect(r, c.legend_swatches[k], c.legend_swatches[k].height / 2,
                          legend[k].first);
        draw_left(text, legend[k].second, c.legend_words[k], c.small_text_size, kInk);
    }
    draw_left(text, "Hardest rooms:", c.hardest_title, c.small_text_size, kInk);
    const auto hard = parents::hardest_rooms(m_data.progress(), m_content, parents::kHardestShown);
    if (hard.empty()) draw_left(text, "none yet", c.hardest[0], c.small_text_size, kInk);
    for (std::size_t h = 0; h < hard.size(); ++h)
        draw_left(text,
                  hard[h].activity + " " + std::to_string(hard[h].number) + " (" +
                      std::to_string(hard[h].record.wrong) + " wrong)",
                  c.hardest[h], c.small_text_size, kInk);
}

}  // namespace tb::desktop
