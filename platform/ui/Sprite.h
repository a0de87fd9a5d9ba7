#pragma once
#include <string>

#include "platform/ui/Widget.h"

// A picture from the sprite atlas, named, tinted by the widget's colour and cut by its fill
// amount. A name the atlas does not know is drawn as a flat rectangle with the name written on
// it; the empty name draws nothing.
class Sprite : public Widget {
public:
    enum class FillDirection { Horizontal, Vertical, Radial360 };

    std::string spriteName;
    float fillAmount = 1;  // 0..1 of the picture shown
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invert = false;  // fill from the right (top; clockwise for radial) instead

    // Whether the fill leaves the point (u, v) of the rect (0..1 from the lower-left) showing.
    bool Filled(float u, float v) const;

    void Draw(UICanvas& canvas, float parentAlpha) const override;
};
