#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/ui/Widget.h"

class Texture;

// A widget that shows a texture (a picture, a rendered map tile, a camera's render texture)
// stretched over its rect and tinted by its colour. Without a texture it shows nothing.
class TextureWidget : public Widget {
public:
    std::shared_ptr<Texture> mainTexture;
    // The part of the texture shown, in 0..1 from its lower-left corner.
    Rect uvRect{0, 0, 1, 1};

    void Draw(UICanvas& canvas, float parentAlpha) const override;
};
