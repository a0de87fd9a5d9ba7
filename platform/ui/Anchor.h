#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"

class Transform;

// Keeps its object at a side or corner of a container (an object with a widget or panel, or the
// screen), plus an offset in fractions of the container's size and one in pixels. It places the
// object every frame unless runOnlyOnce.
class Anchor : public Behaviour {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side side = Side::Center;
    Ref<Transform> container;  // none: the screen
    Vector2 relativeOffset;
    Vector2 pixelOffset;
    bool runOnlyOnce = false;

    // Places the object now.
    void Apply();

    void Start() override { Apply(); }
    void Update() override;
};
