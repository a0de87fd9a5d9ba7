#pragma once
#include <string>

// How the desktop window opens.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // full screen at the desktop's size
    std::string title = "Hydrant";
};
