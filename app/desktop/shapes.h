// Plain shapes the front end draws itself: the parental gate's card and buttons, the soft
// placeholder of a picture that cannot be drawn.
#pragma once

#include <SDL.h>

#include "letterbox.h"

namespace tb::desktop {

void fill_rounded_rect(SDL_Renderer* renderer, const Rect& rect, double radius, SDL_Color colour);
void fill_rect(SDL_Renderer* renderer, const Rect& rect, SDL_Color colour);

}  // namespace tb::desktop
