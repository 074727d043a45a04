#include "stop_signal.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace tb::desktop {
namespace {

volatile std::sig_atomic_t g_stop = 0;

// The program ends by the signal it was given, as it would have without a handler.
[[noreturn]] void end_by(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

void on_stop(int signal) {
    if (g_stop) end_by(signal);
    g_stop = signal;
    alarm(1);
}

// A second after the stop signal the loop has not ended the program.
void on_late(int) {
    end_by(g_stop);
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
    action.sa_handler = on_late;
    sigaction(SIGALRM, &action, nullptr);
}

bool stop_signalled() {
    return g_stop != 0;
}

}  // namespace tb::desktop
