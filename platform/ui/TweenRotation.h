#pragma once
#include "platform/math/Vector3.h"
#include "platform/ui/Tweener.h"

// Turns its object (local rotation) between two sets of Euler angles in degrees, each angle
// interpolated on its own, so from 0 to 360 is a full turn.
class TweenRotation : public Tweener {
public:
    Vector3 from;
    Vector3 to;

    Vector3 value() const { return transform().localEulerAngles(); }
    void SetValue(Vector3 euler) { transform().SetLocalEulerAngles(euler); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenRotation* Begin(SceneObject& object, float duration, Vector3 euler);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Vector3::LerpUnclamped(from, to, factor)); }
};
