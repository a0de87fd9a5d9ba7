#pragma once

// Ctrl-C (SIGINT) and SIGTERM ask a run to stop: the frame loops poll Received() and end with
// their summary instead of dying mid-frame. A second signal of the same kind ends the process
// at once, so a run that no longer polls can still be stopped.
class StopSignal {
public:
    static void Install();
    // The signal number received, 0 while none has come.
    static int Received();
    // "SIGINT", "SIGTERM" (or "signal N").
    static const char* Name(int signal);
    // The exit status of a run that a signal stopped: 128 plus the signal number, as shells expect.
    static int ExitStatus(int signal) { return 128 + signal; }
};
