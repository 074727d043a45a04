// The parents' corner as both front ends show it: two pages, Settings and Progress, each opened
// by a tab with a picture and its word; on Settings one row per setting (a picture, its word,
// then its choices, the chosen one marked); on Progress a bar per activity and the hardest
// rooms. This file holds the choices and, for the front ends that draw the corner themselves
// (the desktop) and for tests that tap it as a finger would, where its parts lie.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/rect.h"
#include "parents/settings.h"

namespace tb::parents {

using host::Rect;

enum class CornerPage : std::uint8_t { Settings, Progress };
enum class Control : std::uint8_t { Voice, Effects, SayAgain, Ads };

struct ControlRow {
    Control control;
    const char* word;  // the row's word, after its picture
    std::vector<std::string> choices;
};

inline constexpr std::array<int, 5> kVolumeSteps{0, 25, 50, 75, 100};  // percent
// The most choices a row has room for on the desktop's card.
inline constexpr std::size_t kMostChoices = 5;

// The four rows in the order shown.
const std::array<ControlRow, 4>& control_rows();
// Which choice of the row the settings hold, and the settings with a choice taken.
int chosen(const Settings& settings, Control control);
Settings choose(Settings settings, Control control, int choice);

inline constexpr std::size_t kHardestShown = 3;

// Where the corner's parts lie in a window of out_width x out_height pixels. A window wider than
// it is tall gets a wide card, one taller than wide a tall one; either is drawn at `unit`, so
// that at a phone's size held either way (915 x 412, 412 x 915) and anything larger its words
// are at least 16 pixels (Andika at 0.8 of the line's height), what a finger taps at least
// 48 x 48 with 8 between, and nothing runs past the card. The Progress page's list lies below
// the tabs in `body`, placed as it is at the top; where it is taller than `body` it scrolls
// (max_scroll) and is drawn clipped to it.
struct CornerLayout {
    double scale = 1;  // window pixels per pixel of the corner at a phone's size
    double unit = 1;   // a measure for rounding and the small pictures: 6.5 pixels at scale 1
    Rect card, close;
    std::array<Rect, 2> tabs;  // Settings, Progress
    std::array<Rect, 2> tab_pictures, tab_words;
    // Settings: each row's picture, its word's place and its choices.
    std::array<Rect, 4> row_pictures;
    std::array<Rect, 4> row_words;
    std::array<std::array<Rect, kMostChoices>, 4> choices;
    // Progress: the totals over every activity, two lines below or beside the tabs; then, in
    // `body`, what the bars' two colours mean (a swatch of each and its words), each activity's
    // name (from the left of its box), its figures (from the right of the same line) and its
    // bar below them, in columns; the hardest rooms' title and their lines, one room a line.
    std::array<Rect, 2> totals;
    Rect body;
    std::array<Rect, 2> legend_swatches, legend_words;
    std::vector<Rect> names, bars, figures;
    // A hardest room on one line, or (where `hardest_more` is not empty) on two: its activity
    // on the first, what it asks on the second.
    Rect hardest_title;
    std::array<Rect, kHardestShown> hardest, hardest_more;
    double content_bottom = 0;  // the foot of the Progress page's list, unscrolled
    // Settings: the line that says the settings cannot be kept on this device.
    Rect not_kept;
    // Line heights: the tabs' and rows' words, the choices' words and the rest.
    double text_size = 0, small_text_size = 0, choice_text_size = 0;

    // How far the Progress page's list scrolls, at most.
    double max_scroll() const;
};

// `activities` lines on the Progress page (the game's runs, by default).
CornerLayout corner_layout(int out_width, int out_height, std::size_t activities);
CornerLayout corner_layout(int out_width, int out_height);

// What lies under (x, y): the close control, a tab, or a setting's choice.
struct CornerSpot {
    enum class Kind : std::uint8_t { Nothing, Close, Tab, Choice } kind = Kind::Nothing;
    int index = 0;   // the tab (CornerPage) or the row
    int choice = 0;  // for a choice
};
CornerSpot corner_spot(const CornerLayout& layout, CornerPage page, double x, double y);
bool operator==(const CornerSpot& a, const CornerSpot& b);

// The line the Settings page shows when the settings cannot be kept.
inline constexpr const char* kNotKeptLine = "Settings can't be kept on this device.";

// Where a spot lies (an empty rectangle for Nothing).
Rect spot_rect(const CornerLayout& layout, const CornerSpot& spot);

// The order in which the keyboard's focus goes round a page's parts with Tab: the two tabs,
// then (on Settings) each row's choices from left to right, row by row, then the close control.
std::vector<CornerSpot> corner_focus_order(CornerPage page);

}  // namespace tb::parents
