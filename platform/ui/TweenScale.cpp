/*
 * Starts a scaling from the object's current local scale.
 */
#include "platform/ui/TweenScale.h"

TweenScale* TweenScale::Begin(SceneObject& object, float duration, Vector3 scale) {
    auto* t = Prepare<TweenScale>(object, duration);
    t->from = t->value();
    t->to = scale;
    FinishIfInstant(t);
    return t;
}
