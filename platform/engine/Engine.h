#pragma once
#include <cstdint>
#include <functional>

class EngineSystem;

// The frame loop. One frame runs, in this order:
//  1. pending scene loads finish (new objects wake; OnSceneLoaded);
//  2. fixed steps while the physics clock lags game time: FixedUpdate, systems' FixedStep,
//     routines waiting for a fixed step;
//  3. input is sampled;
//  4. Start for components that have not started, then Update;
//  5. routines waiting for the next frame, a delay or a condition resume; due timers fire;
//  6. animation (systems' Animate: animators evaluate, clip events fire);
//  7. LateUpdate, then systems' LateStep (particles move and report collisions);
//  8. rendering (systems' Render);
//  9. routines waiting for the end of the frame resume;
// 10. objects marked for destruction are destroyed.
class Engine {
public:
    static void Frame(float deltaTime);
    // Runs frames until `keepGoing` says stop or Quit is asked for; with a fixed step each
    // frame lasts fixedFrameTime, else the wall clock sets it.
    static void Run(const std::function<bool()>& keepGoing, float fixedFrameTime);

    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);

    // The application loses or regains focus: OnApplicationPause on every active component.
    static void SetApplicationPaused(bool paused);
    static bool IsApplicationPaused();
    // Asks the loop to end; OnApplicationQuit runs on every active component.
    static void Quit();
    static bool QuitRequested();

    // Destroys every object, routine and timer, zeroes the clock, lets systems drop their state
    // (OnReset) and puts every process-wide setting back to its start-up value (SettingsReset):
    // Time, the physics and render settings, the screen, the listener, the device description.
    // Registered scenes, templates and clips stay, and so do the log and the random stream,
    // which the caller sets. For tests and for a clean shutdown.
    static void Reset();

    // How many components take part in the frame (for diagnostics and benchmarks).
    static std::size_t LiveComponentCount();
};
