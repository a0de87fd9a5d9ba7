/*
 * Declares a tween that turns the base class's shaped factor into a position.
 */
#pragma once
#include "platform/math/Vector3.h"
#include "platform/ui/Tweener.h"

// Moves its object between two positions: local ones, or world ones with worldSpace.
class TweenPosition : public Tweener {
public:
    Vector3 from;
    Vector3 to;
    // value() and SetValue both follow this flag, while from and to are plain numbers: changing it
    // later reinterprets them in the other space without converting them.
    bool worldSpace = false;

    Vector3 value() const { return worldSpace ? transform().position() : transform().localPosition(); }
    void SetValue(Vector3 p) {
        if (worldSpace)
            transform().SetPosition(p);
        else
            transform().SetLocalPosition(p);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenPosition* Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace = false);

protected:
    // A factor of 1.1 from a curve goes a tenth of the way past `to`.
    void OnUpdate(float factor, bool) override { SetValue(Vector3::LerpUnclamped(from, to, factor)); }
};
