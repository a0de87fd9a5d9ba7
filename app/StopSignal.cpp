/*
 * Installs one handler for SIGINT and SIGTERM that does nothing but store the signal's number,
 * which the running program polls.
 */
#include "app/StopSignal.h"

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) { received = signal; }
}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one is not caught
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal::Received() { return received; }

const char* StopSignal::Name(int signal) {
    if (signal == SIGINT) return "SIGINT";
    if (signal == SIGTERM) return "SIGTERM";
    // Static, so the returned pointer stays valid after the call; the next signal without a name
    // here overwrites the text.
    static char text[24];
    std::snprintf(text, sizeof text, "signal %d", signal);
    return text;
}
