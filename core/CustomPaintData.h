#pragma once
#include <string>

// A material slot of a named renderer that takes the custom colour.
struct CustomPaintData {
    int MaterialSlot = 0;
    std::string RendererObject;  // the name of a scene object
};
