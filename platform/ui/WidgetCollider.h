#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

// Makes its object take touches. By default its area is the rect of the widget on the same
// object (or the view of the panel there); with autoSize off it is `center` and `size` in the
// object's local space. Disabling it makes the object untouchable (a disabled button's, for
// instance). Buttons, toggles, sliders, scroll lists and listeners add one when missing.
class WidgetCollider : public Behaviour {
public:
    bool autoSize = true;
    Vector2 center;
    Vector2 size;

    // The touch area in local space.
    Rect localRect() const;
    // Whether a point of the interface space lies inside.
    bool Contains(Vector2 point) const;

    void OnEnable() override;

    // The collider of the object, added when missing.
    static WidgetCollider* Ensure(SceneObject& object);
};
