// Draws the parental gate over the game: the game dimmed behind a card with its title, the
// number to type in words, two boxes for the digits typed and the keypad of ten digits in the
// gate's order; a close control in the card's corner; while it is locked, how long until the
// next try. Also the short note that the link was copied after sharing.
#pragma once

#include <string>

#include <SDL.h>

#include "parents/gate_layout.h"
#include "parents/parental_gate.h"
#include "text_painter.h"

namespace tb::desktop {

// The front end's own colours: the outline plum, the cream of paper, a blue dark enough for
// white text on it (6.9:1), the palette's green.
inline constexpr SDL_Color kInk{59, 42, 74, 255};
inline constexpr SDL_Color kCream{255, 244, 220, 255};
inline constexpr SDL_Color kBlue{36, 88, 168, 255};
inline constexpr SDL_Color kGreen{92, 193, 92, 255};
inline constexpr SDL_Color kWhite{255, 255, 255, 255};
// The gate's own: a key pressed, the boxes of the digits typed, the cover over the game, the
// strip of a note.
inline constexpr SDL_Color kPressed{22, 56, 112, 255};
inline constexpr SDL_Color kBox{255, 255, 255, 255};
inline constexpr SDL_Color kDim{20, 14, 30, 150};
inline constexpr SDL_Color kNoteStrip{59, 42, 74, 230};

// Each text the gate draws and what it is drawn on, as the view uses them: a test holds every
// pair to a contrast of at least 4.5:1 (the note's see-through strip over a white game).
struct TextOn {
    SDL_Color text, back;
};
inline constexpr TextOn kCardText{kInk, kCream};   // the title, the prompt
inline constexpr TextOn kCloseText{kCream, kInk};  // the close control's cross
inline constexpr TextOn kKeyText{kWhite, kBlue};   // a digit on its key
inline constexpr TextOn kPressedText{kWhite, kPressed};
inline constexpr TextOn kTypedText{kInk, kBox};  // a digit typed, in its box
inline constexpr TextOn kNoteText{kWhite, kNoteStrip};
inline constexpr TextOn kGateTexts[] = {kCardText,    kCloseText, kKeyText,
                                        kPressedText, kTypedText, kNoteText};

class GateView {
  public:
    GateView(SDL_Renderer* renderer, TextPainter& text) : m_renderer(renderer), m_text(text) {}

    void draw(const parents::ParentalGate& gate, const parents::GateLayout& layout);
    // The height a line is drawn at: `pixels`, or less where the line would be wider than
    // `most_width` at that height.
    double fitted(const std::string& line, double most_width, double pixels);
    // A line of text in a rounded strip near the bottom of the drawing area.
    void draw_note(const std::string& line, int out_width, int out_height);

  private:
    SDL_Renderer* m_renderer;
    TextPainter& m_text;
};

}  // namespace tb::desktop
