/*
 * Declares a tween that turns the base class's shaped factor into a local scale.
 */
#pragma once
#include "platform/math/Vector3.h"
#include "platform/ui/Tweener.h"

// Scales its object (local scale) between two scales.
class TweenScale : public Tweener {
public:
    Vector3 from = Vector3::one;
    Vector3 to = Vector3::one;

    Vector3 value() const { return transform().localScale(); }
    void SetValue(Vector3 s) { transform().SetLocalScale(s); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenScale* Begin(SceneObject& object, float duration, Vector3 scale);

protected:
    // Each axis is interpolated on its own and unclamped: from 1 to 2, a factor of 1.2 gives 2.2.
    void OnUpdate(float factor, bool) override { SetValue(Vector3::LerpUnclamped(from, to, factor)); }
};
