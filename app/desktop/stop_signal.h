// SIGTERM and SIGINT end the desktop game: the first asks the frame loop to stop (it looks
// every frame), and should the loop not have ended the program a second later (a picture that
// takes long to draw, a driver that waits), the program ends then all the same. A second signal
// ends it at once.
#pragma once

namespace tb::desktop {

// Takes over SIGTERM and SIGINT (SDL is told to leave them alone).
void catch_stop_signals();
// Whether a stop signal has come.
bool stop_signalled();

}  // namespace tb::desktop
