/*
 * Drives the engine for a plain run until a limit, a signal or a quit request ends it, then prints
 * the summary. OpenWindow comes before Describe and Run, as both ask whether a window is open to
 * choose their wording and their clock.
 */
#include "app/GameRun.h"

#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"

bool GameRun::OpenWindow(const Options& options, std::string& error) {
    if (!options.window) return true;
    WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen;
    if (!Window::Open(settings, error)) return false;
    WindowLoop::ResetClock();
    return true;
}

std::string GameRun::Describe(const Options& options) {
    // Room for the longest float that %g prints, 12 characters, plus the 16 of the text and the
    // terminator.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g s of frame time", static_cast<double>(options.seconds));
    const std::string frames = std::to_string(options.frames) + " frames";
    // A negative value means no limit, while 0 is a limit like any other.
    if (options.frames >= 0 && options.seconds >= 0) return frames + " or " + seconds + ", whichever ends first";
    if (options.frames >= 0) return "for " + frames;
    if (options.seconds >= 0) return std::string("for ") + seconds;
    if (Window::IsOpen()) return "until the window is closed (or F10, or Ctrl-C)";
    return "until Ctrl-C (stop on its own with --frames N or --seconds S)";
}

int GameRun::Run(const Options& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    const bool windowed = Window::IsOpen();
    // The window runs on the real clock unless a fixed frame time is asked for.
    const float frameTime = options.fixedDt > 0 ? options.fixedDt : (windowed ? 0.0f : 1.0f / 60.0f);
    Engine::Run(
        [&] {
            // Comes ahead of the quit test, so a quit request raised in here ends the run without
            // another frame.
            if (windowed) WindowLoop::BetweenFrames();
            if (StopSignal::Received() || Engine::QuitRequested()) return false;
            if (options.frames >= 0 && Time::frameCount >= options.frames) return false;
            // Unscaled time, so a changed time scale does not move the limit. It is tested between
            // frames, so the run can pass it by part of a frame.
            if (options.seconds >= 0 && Time::unscaledTime >= options.seconds) return false;
            return true;
        },
        frameTime);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int signal = StopSignal::Received();
    std::printf("hydrant: %d frames, %.3f s game time, %.6f s wall time%s%s\n", Time::frameCount,
                static_cast<double>(Time::time), wall, signal ? "; stopped by " : "",
                signal ? StopSignal::Name(signal) : "");
    std::fflush(stdout);
    return signal ? StopSignal::ExitStatus(signal) : 0;
}
