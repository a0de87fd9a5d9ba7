/*
 * Blends the object's pose between two transforms that are read afresh at each step, or from a
 * remembered pose when there is no start transform.
 */
#include "platform/ui/TweenTransform.h"

void TweenTransform::OnUpdate(float factor, bool) {
    Transform* end = to.get();
    if (!end) return;
    Transform& self = transform();
    Vector3 p0, s0;
    Quaternion r0;
    if (Transform* start = from.get()) {
        p0 = start->position();
        r0 = start->rotation();
        s0 = start->localScale();
    } else {
        // Taken once and kept: reading the object's own pose at each step would start from the
        // already moved one. This also takes over if `from` goes away midway.
        if (!_hasStart) {
            _hasStart = true;
            _startPosition = self.position();
            _startRotation = self.rotation();
            _startScale = self.localScale();
        }
        p0 = _startPosition;
        r0 = _startRotation;
        s0 = _startScale;
    }
    self.SetPosition(Vector3::LerpUnclamped(p0, end->position(), factor));
    self.SetRotation(Quaternion::SlerpUnclamped(r0, end->rotation(), factor));
    // Position and rotation are blended in world space, but scale is the local one on both sides.
    self.SetLocalScale(Vector3::LerpUnclamped(s0, end->localScale(), factor));
}

TweenTransform* TweenTransform::Begin(SceneObject& object, float duration, Transform* from, Transform* to) {
    auto* t = Prepare<TweenTransform>(object, duration);
    t->from = from;
    t->to = to;
    // Prepare may hand back a tween used before, whose remembered pose would otherwise be the
    // start.
    t->_hasStart = false;
    FinishIfInstant(t);
    return t;
}
