#pragma once

// The size of the game's screen in pixels. Headless runs have no display: the size is what the
// game or a test sets (640 x 360 unless told), and on-screen cameras render at this size. With
// a window open, the window follows a size the game sets and sets it when the player resizes
// the window.
struct Screen {
    static inline int width = 640;
    static inline int height = 360;
    static inline float dpi = 160.0f;
    static inline bool fullScreen = false;
    // Seconds of inactivity before the display may sleep: kNeverSleep keeps it awake,
    // kSystemSetting leaves it to the system.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static inline int sleepTimeout = kSystemSetting;

    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static void SetResolution(int w, int h, bool fullscreen) {
        SetResolution(w, h);
        fullScreen = fullscreen;
    }
};
