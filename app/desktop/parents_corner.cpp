#include "parents_corner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "gate_view.h"
#include "shapes.h"

namespace tb::desktop {
namespace {

using host::Rect;
using parents::Control;
using parents::CornerPage;
using parents::CornerSpot;
using Align = CornerText::Align;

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

}  // namespace

void ParentsCorner::pointer(PointerAction action, double x, double y, int out_w, int out_h) {
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h);
    const CornerSpot spot = parents::corner_spot(c, m_page, x, y);
    if (action == PointerAction::Press) {
        m_pressed = spot;
        m_keyboard = false;  // the ring is for the keyboard; a finger or a mouse hides it
        // A finger (or the mouse) pressed on the Progress page's list drags it.
        m_drag = m_page == CornerPage::Progress && spot.kind == CornerSpot::Kind::Nothing &&
                 c.body.contains(x, y);
        m_drag_from = y;
        m_drag_scroll = m_scroll;
    }
    if (action == PointerAction::Move && m_drag)
        m_scroll = std::clamp(m_drag_scroll - (y - m_drag_from), 0.0, c.max_scroll());
    if (action != PointerAction::Release) return;
    m_drag = false;
    const CornerSpot pressed = m_pressed;
    m_pressed = {};
    if (pressed == spot) act(spot);
}

void ParentsCorner::scroll_by(double pixels, int out_w, int out_h) {
    if (m_page != CornerPage::Progress) return;
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h);
    m_scroll = std::clamp(m_scroll + pixels, 0.0, c.max_scroll());
}

void ParentsCorner::wheel(double notches, int out_w, int out_h) {
    // A notch of the wheel moves the list three lines.
    scroll_by(-notches * 3 * 34 * parents::corner_layout(out_w, out_h).scale, out_w, out_h);
}

void ParentsCorner::key(SDL_Keycode key, bool shift, int out_w, int out_h) {
    // On the Progress page the up and down keys scroll the list, a line or a page at a time.
    if (m_page == CornerPage::Progress) {
        const parents::CornerLayout c = parents::corner_layout(out_w, out_h);
        const double line = 34 * c.scale, page = c.body.height - line;
        const double by = key == SDLK_UP         ? -line
                          : key == SDLK_DOWN     ? line
                          : key == SDLK_PAGEUP   ? -page
                          : key == SDLK_PAGEDOWN ? page
                          : key == SDLK_HOME     ? -c.content_bottom
                          : key == SDLK_END      ? c.content_bottom
                                                 : 0;
        if (by != 0) {
            scroll_by(by, out_w, out_h);
            return;
        }
    }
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
            m_scroll = 0;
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

std::vector<CornerText> ParentsCorner::texts(int out_w, int out_h) const {
    std::vector<CornerText> out;
    if (!m_up) return out;
    const auto lines = parents::activity_lines(m_data.progress(), m_content, m_registry);
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h, lines.size());
    const auto add = [&](std::string line, const Rect& box, double size, Align align,
                         SDL_Color colour, bool scrolls = false) {
        out.push_back({std::move(line), box, size, align, colour, scrolls});
    };
    const char* tab_words[] = {"Settings", "Progress"};
    for (std::size_t t = 0; t < 2; ++t)
        add(tab_words[t], c.tab_words[t], c.text_size, Align::Left,
            static_cast<std::size_t>(m_page) == t ? kWhite : kInk);
    if (m_page == CornerPage::Settings) {
        const auto& rows = parents::control_rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            add(rows[row].word, c.row_words[row], c.text_size, Align::Left, kInk);
            const int picked = parents::chosen(m_data.settings(), rows[row].control);
            for (std::size_t k = 0; k < rows[row].choices.size(); ++k)
                add(rows[row].choices[k], c.choices[row][k], c.choice_text_size, Align::Centre,
                    static_cast<int>(k) == picked ? kWhite : kInk);
        }
        if (!m_data.settings_kept())
            add(parents::kNotKeptLine, c.not_kept, c.small_text_size, Align::Left, kInk);
        return out;
    }
    // Progress: the totals by the tabs; in the list, each activity's name and its rooms finished
    // out of its rooms ("3 of 50", never "3/50", which a parent reads as a date beside the day)
    // and the day last played, the key to the bars' colours and the hardest rooms.
    const parents::Totals totals = parents::totals(lines);
    add(std::to_string(totals.finished) + " of " + std::to_string(totals.rooms) + " rooms finished",
        c.totals[0], c.small_text_size, Align::Left, kInk);
    add(std::to_string(totals.first_try) + " of them right at the first try", c.totals[1],
        c.small_text_size, Align::Left, kInk);
    const char* legend[] = {"right at the first try", "finished after a wrong answer"};
    for (std::size_t k = 0; k < 2; ++k)
        add(legend[k], c.legend_words[k], c.small_text_size, Align::Left, kInk, true);
    for (std::size_t a = 0; a < lines.size(); ++a) {
        const parents::ActivityLine& line = lines[a];
        add(line.name, c.names[a], c.small_text_size, Align::Left, kInk, true);
        std::string figures =
            std::to_string(line.rooms_finished) + " of " + std::to_string(line.rooms);
        if (!line.record.last_played.empty())
            figures += " \u00b7 " + short_day(line.record.last_played);
        add(figures, c.figures[a], c.small_text_size, Align::Right, kInk, true);
    }
    add("Hardest rooms:", c.hardest_title, c.small_text_size, Align::Left, kInk, true);
    const auto hard = parents::hardest_rooms(m_data.progress(), m_content, parents::kHardestShown);
    if (hard.empty()) add("none yet", c.hardest[0], c.small_text_size, Align::Left, kInk, true);
    for (std::size_t h = 0; h < hard.size(); ++h) {
        const std::string name = parents::hard_room_name(hard[h], m_content, m_registry);
        const std::string wrong = " (" + std::to_string(hard[h].record.wrong) + " wrong)";
        // On two lines where the list is narrow: "Phonics (3 wrong):", then "c".
        const std::size_t colon = name.find(": ");
        if (c.hardest_more[h].width > 0 && colon != std::string::npos) {
            add(name.substr(0, colon) + wrong + ":", c.hardest[h], c.small_text_size, Align::Left,
                kInk, true);
            add(name.substr(colon + 2), c.hardest_more[h], c.small_text_size, Align::Left, kInk,
                true);
        } else {
            add(name + wrong, c.hardest[h], c.small_text_size, Align::Left, kInk, true);
        }
    }
    return out;
}

void ParentsCorner::draw(SDL_Renderer* r, TextPainter& text, int out_w, int out_h) const {
    if (!m_up) return;
    const auto lines = parents::activity_lines(m_data.progress(), m_content, m_registry);
    const parents::CornerLayout c = parents::corner_layout(out_w, out_h, lines.size());
    const double u = c.unit;
    const double scroll = std::clamp(m_scroll, 0.0, c.max_scroll());
    // What the Progress page's list draws is clipped to its place.
    const SDL_Rect body_clip{
        static_cast<int>(std::floor(c.body.x)), static_cast<int>(std::floor(c.body.y)),
        static_cast<int>(std::ceil(c.body.width)), static_cast<int>(std::ceil(c.body.height))};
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
    for (int t = 0; t < 2; ++t) {
        const Rect& tab = c.tabs[static_cast<std::size_t>(t)];
        const bool open = static_cast<int>(m_page) == t;
        fill_rounded_rect(r, tab, 2 * u, open ? kBlue : kTrack);
        const Rect& picture = c.tab_pictures[static_cast<std::size_t>(t)];
        if (t == 0)
            draw_sliders(r, picture, open ? kWhite : kInk, kGreen);
        else
            draw_chart(r, picture, kGreen, kYellow);
    }

    if (m_page == CornerPage::Settings) {
        const auto& rows = parents::control_rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            draw_row_picture(r, rows[row].control, c.row_pictures[row]);
            const int picked = parents::chosen(m_data.settings(), rows[row].control);
            for (std::size_t k = 0; k < rows[row].choices.size(); ++k)
                fill_rounded_rect(r, c.choices[row][k], 2 * u,
                                  static_cast<int>(k) == picked ? kBlue : kTrack);
        }
    } else {
        // Progress: the list clipped to its place and moved up by the scroll. One bar per
        // activity, as long as its rooms finished beside the most finished activity's, green
        // for the part right at the first try, blue for the rest.
        SDL_RenderSetClipRect(r, &body_clip);
        const auto moved = [scroll](Rect a) {
            a.y -= scroll;
            return a;
        };
        const SDL_Color swatches[] = {kGreen, kBlue};
        for (std::size_t k = 0; k < 2; ++k)
            fill_rounded_rect(r, moved(c.legend_swatches[k]), c.legend_swatches[k].height / 2,
                              swatches[k]);
        int most = 1;
        for (const auto& line : lines) most = std::max(most, line.record.finished);
        for (std::size_t a = 0; a < lines.size(); ++a) {
            const auto& rec = lines[a].record;
            const Rect track = moved(c.bars[a]);
            fill_rounded_rect(r, track, track.height / 2, kTrack);
            if (rec.finished <= 0) continue;
            const double w = track.width * rec.finished / most;
            fill_rounded_rect(r, Rect{track.x, track.y, w, track.height}, track.height / 2, kBlue);
            if (rec.first_try > 0)
                fill_rounded_rect(
                    r, Rect{track.x, track.y, w * rec.first_try / rec.finished, track.height},
                    track.height / 2, kGreen);
        }
        SDL_RenderSetClipRect(r, nullptr);
        // Where the list is longer than its place, a bar at its side shows how far down it is.
        if (c.max_scroll() > 0) {
            const Rect rail{c.body.x + c.body.width + 8 * c.scale, c.body.y, 8 * c.scale,
                            c.body.height};
            fill_rounded_rect(r, rail, rail.width / 2, kTrack);
            const double shown = c.body.height / (c.body.height + c.max_scroll());
            const Rect thumb{rail.x, rail.y + rail.height * (1 - shown) * scroll / c.max_scroll(),
                             rail.width, rail.height * shown};
            fill_rounded_rect(r, thumb, thumb.width / 2, kInk);
        }
    }

    // The words, the list's clipped to its place as its bars are.
    for (const CornerText& t : texts(out_w, out_h)) {
        Rect box = t.box;
        if (t.scrolls) {
            box.y -= scroll;
            SDL_RenderSetClipRect(r, &body_clip);
        }
        const double half = text.width(t.line, t.size) / 2;
        const double cx = t.align == Align::Left    ? box.x + half
                          : t.align == Align::Right ? box.x + box.width - half
                                                    : box.centre_x();
        text.draw(t.line, cx, box.centre_y(), t.size, t.colour);
        if (t.scrolls) SDL_RenderSetClipRect(r, nullptr);
    }
}

}  // namespace tb::desktop
