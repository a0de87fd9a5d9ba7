#pragma once

// The frame loop of a windowed run, on the real clock: frames are paced to
// Application::targetFrameRate and the physics keeps its fixed step inside each frame.
class WindowLoop {
public:
    // Between two frames: presents the screen rendered in the frame just run, waits until the
    // next frame is due and reads the window's events. Call it before each frame.
    static void BetweenFrames();
    // BetweenFrames, then one frame as long as the real time since the previous one (or
    // fixedFrameTime when it is above 0).
    static void Frame(float fixedFrameTime = 0);
    // Forgets the last frame's time (a new run starts now).
    static void ResetClock();
};
