#include "stop_signal.h"

#include <signal.h>

#include <csignal>

namespace tb::desktop {
namespace {

volatile std::sig_atomic_t g_stop = 0;

void on_stop(int signal) {
    if (g_stop) {
        // Asked twice: whatever the loop is doing, the program ends now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stop = 1;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in progress returns at once, and the loop sees the flag.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stop_signalled() {
    return g_stop != 0;
}

}  // namespace tb::desktop
