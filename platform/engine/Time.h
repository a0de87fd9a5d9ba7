#pragma once

// The frame clock. The engine writes these at the start of each frame (and sets deltaTime to
// fixedDeltaTime inside fixed steps); game code reads them and may set timeScale and
// fixedDeltaTime.
struct Time {
    static inline float time = 0;       // game time of this frame, seconds
    static inline float deltaTime = 0;  // scaled frame time (fixed step inside FixedUpdate)
    static inline float unscaledTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedTime = 0;  // game time of the last fixed step
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long
    static inline float timeScale = 1;                   // 0 pauses game time, fixed steps and timers
    static inline int frameCount = 0;
    static inline double realtimeSinceStartup = 0;  // wall clock, for logs and the summary
    static inline bool inFixedTimeStep = false;
};
