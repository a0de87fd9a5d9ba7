#pragma once
#include "platform/math/Rect.h"

class Image;
class Transform;

// The flat 2D pass of the interface: widgets drawn over the 3D picture, in draw order (panel
// depth, widget depth, hierarchy order), faded by their panels and parents and cut by clipping
// panels. It runs after the last on-screen camera's 3D pass and after each camera that renders
// an off-screen root (see UIRoot); it can also be called directly.
class UIRenderer {
public:
    // Draws the screen's widgets over an image that shows the whole screen.
    static void DrawScreen(Image& image);
    // Draws the tree below root over an image that shows `view` of the interface space.
    static void DrawTree(Image& image, const Transform& root, Rect view);
    // Hooks the pass into rendering; widgets do it when they are first enabled.
    static void EnsureOverlay();
};
