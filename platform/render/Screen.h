#pragma once

// The size of the game's screen in pixels. Headless runs have no display: the size is what the
// game or a test sets (640 x 360 unless told), and on-screen cameras render at this size.
struct Screen {
    static inline int width = 640;
    static inline int height = 360;
    static inline float dpi = 160.0f;

    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};
