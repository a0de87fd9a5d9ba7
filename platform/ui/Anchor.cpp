#include "platform/ui/Anchor.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/AnchoredRect.h"

void Anchor::Apply() {
    Rect r(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    if (container) r = AnchoredRect::WorldRectOf(*container);
    float fx = 0.5f, fy = 0.5f;
    switch (side) {
        case Side::BottomLeft:
            fx = 0, fy = 0;
            break;
        case Side::Left:
            fx = 0;
            break;
        case Side::TopLeft:
            fx = 0, fy = 1;
            break;
        case Side::Top:
            fy = 1;
            break;
        case Side::TopRight:
            fx = 1, fy = 1;
            break;
        case Side::Right:
            fx = 1;
            break;
        case Side::BottomRight:
            fx = 1, fy = 0;
            break;
        case Side::Bottom:
            fy = 0;
            break;
        case Side::Center:
            break;
    }
    const float x = r.x + (fx + relativeOffset.x) * r.width + pixelOffset.x;
    const float y = r.y + (fy + relativeOffset.y) * r.height + pixelOffset.y;
    const float z = transform().position().z;
    transform().SetPosition({x, y, z});
}

void Anchor::Update() {
    if (!runOnlyOnce) Apply();
}
