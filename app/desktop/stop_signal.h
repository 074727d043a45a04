// SIGTERM and SIGINT end the desktop game: the first asks the frame loop to stop (it looks
// every frame, and nothing it does waits for long), a second one ends the program at once.
#pragma once

namespace tb::desktop {

// Takes over SIGTERM and SIGINT (SDL is told to leave them alone).
void catch_stop_signals();
// Whether a stop signal has come.
bool stop_signalled();

}  // namespace tb::desktop
