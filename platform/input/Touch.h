#pragma once
#include "platform/input/TouchPhase.h"
#include "platform/math/Vector2.h"

// One finger on the screen, as sampled this frame. Positions are screen pixels from the
// lower-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};
