/*
 * Starts a move from the object's current position.
 */
#include "platform/ui/TweenPosition.h"

TweenPosition* TweenPosition::Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace) {
    auto* t = Prepare<TweenPosition>(object, duration);
    // Must precede value(), which reads the world or local position by this flag.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = position;
    FinishIfInstant(t);
    return t;
}
