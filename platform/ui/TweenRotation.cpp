/*
 * Starts a turn from the object's current local Euler angles.
 */
#include "platform/ui/TweenRotation.h"

TweenRotation* TweenRotation::Begin(SceneObject& object, float duration, Vector3 euler) {
    auto* t = Prepare<TweenRotation>(object, duration);
    t->from = t->value();
    t->to = euler;
    FinishIfInstant(t);
    return t;
}
