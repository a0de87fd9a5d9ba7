#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Tweener.h"

// Moves its object between the world poses (position, rotation, scale) of two other objects.
// Without `from`, the start is the pose the object had when the tween first applied a value.
// The poses are read each time a value is applied, so moving `from` or `to` moves the path.
class TweenTransform : public Tweener {
public:
    Ref<Transform> from;
    Ref<Transform> to;

    static TweenTransform* Begin(SceneObject& object, float duration, Transform* from, Transform* to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    bool _hasStart = false;
    Vector3 _startPosition;
    Quaternion _startRotation;
    Vector3 _startScale;
};
