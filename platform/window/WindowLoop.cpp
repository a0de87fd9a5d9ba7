/*
 * Drives a windowed run one frame at a time: show the last frame, wait for the next one's due
 * time, read events, then run the engine. The clock state is shared by all calls and lives until
 * ResetClock, where a zero time point means not set yet.
 */
#include "platform/window/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"

namespace {
using Clock = std::chrono::steady_clock;
struct State {
    Clock::time_point due{};   // when the next frame may start
    Clock::time_point last{};  // when the previous frame started
    int presentedFrame = -1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void WindowLoop::ResetClock() { S() = State(); }

void WindowLoop::BetweenFrames() {
    State& s = S();
    if (!Window::IsOpen()) return;
    // A frame number is presented once, even if this is called again before the engine advances.
    if (Time::frameCount != s.presentedFrame) {
        s.presentedFrame = Time::frameCount;
        if (RenderSystem::screenFrame() == Time::frameCount && !RenderSystem::screenImage().empty()) {
            Window::Present(RenderSystem::screenImage());
        } else {
            // Nothing drew the screen (no camera yet): a black one.
            static Image black;
            if (black.width() != Screen::width || black.height() != Screen::height)
                black.Resize(Screen::width, Screen::height, Color32(0, 0, 0, 255));
            Window::Present(black);
        }
    }
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : Application::kDefaultFrameRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto now = Clock::now();
    // At 60 frames a second the period is about 16.7 ms. Starting 5 ms late skips the sleep and
    // keeps the schedule, so the next wait is shorter; more than a period late restarts it from
    // now.
    if (s.due.time_since_epoch().count() == 0 || now > s.due + period) {
        s.due = now;  // first frame, or far behind: start counting afresh
    } else if (now < s.due) {
        std::this_thread::sleep_until(s.due);
    }
    s.due += period;
    // Read after the wait, so the coming frame gets the latest input.
    Window::PumpEvents();
}

void WindowLoop::Frame(float fixedFrameTime) {
    State& s = S();
    BetweenFrames();
    const auto now = Clock::now();
    float dt = fixedFrameTime;
    if (dt <= 0) {
        // Measured from start to start, pacing sleep included; the first frame takes the nominal
        // length.
        dt = s.last.time_since_epoch().count() == 0
                 ? 1.0f / std::max(1, Application::targetFrameRate > 0 ? Application::targetFrameRate
                                                                       : Application::kDefaultFrameRate)
                 : std::chrono::duration<float>(now - s.last).count();
    }
    s.last = now;
    Engine::Frame(dt);
}
