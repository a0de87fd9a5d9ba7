#pragma once
#include <string>

// What the game may ask about the device it runs on. A headless run knows little, so these are
// what the app (or a test) sets; 0 and the placeholder names mean "not known".
struct SystemInfo {
    static inline int systemMemorySize = 0;  // megabytes; 0: unknown
    static inline std::string deviceModel = "Desktop";
    static inline std::string graphicsDeviceName = "Software rasteriser";
};
