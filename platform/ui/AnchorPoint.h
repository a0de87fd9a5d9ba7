#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

// One side of an anchored rect, tied to a side of another rect (an object with a widget or a
// panel) or of the screen: the side lies at target edge min + relative * target size + absolute
// (pixels). relative 0 is the target's left or bottom edge, 1 its right or top edge.
struct AnchorPoint {
    bool active = false;
    bool toScreen = false;
    Ref<Transform> target;
    float relative = 0;
    float absolute = 0;

    void Set(Transform* rectObject, float rel, float abs) {
        active = true;
        toScreen = rectObject == nullptr;
        target = rectObject;
        relative = rel;
        absolute = abs;
    }
    void SetToScreen(float rel, float abs) { Set(nullptr, rel, abs); }
    void Clear() { *this = AnchorPoint(); }
};
