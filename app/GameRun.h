#pragma once
#include <string>

struct Options;

// The frame loop of a plain run, the start-up scene's: headless on the fixed frame time, or in
// the window on the real clock. It ends after --frames or --seconds, on SIGINT or SIGTERM, or
// when the window is closed or its quit key pressed, and then prints one summary line: frames,
// game time and wall time (and the signal that stopped it).
class GameRun {
public:
    // Opens the window that options ask for (none without --window: true). false with error
    // set when it cannot be opened.
    static bool OpenWindow(const Options& options, std::string& error);
    // Runs the frames of the scene already loaded; the process's exit status.
    static int Run(const Options& options);
    // What the run is about to do, for its first line.
    static std::string Describe(const Options& options);
};
