#pragma once

// What the game asks of the application around it.
struct Application {
    // Frames per second a windowed run aims for; 0 or less picks kDefaultFrameRate. Headless
    // runs step a fixed frame time and ignore it.
    static inline int targetFrameRate = -1;
    static constexpr int kDefaultFrameRate = 60;
};
